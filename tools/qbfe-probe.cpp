// qbfe-probe: starts the front end's main window as the program does, plays a script of typed text and keys on its
// console, waits for the kernel between jobs and prints the console as "class|text" lines; optionally a PNG of the
// window. Runs on the X display, or offscreen when there is none.
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QImage>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QDialog>
#include <QFileDialog>
#include <QTest>
#include <QTextStream>
#include <QWindow>

#include <cxxabi.h>

#include <deque>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>

#include "ApplicationEvents.h"
#include "FormFader.h"
#include "FrontEndUnit.h"
#include "QBModalLevel.h"
#include "HueSelector.h"
#include "IdentForm.h"
#include "ImageSizeForm.h"
#include "VisForm.h"
#include "ImagingPanel.h"
#include "ListViewEx.h"
#include "VisualRegistries.h"
#include "QBClipboardText.h"
#include "QuorbexApplication.h"
#include "TableDialog.h"
#include "TaskDialog.h"
#include "MainForm.h"
#include "StartMenuPopup.h"
#include "TaskForm.h"
#include "MainFormSettings.h"
#include "ZoomControl.h"
#include "QBKernelCommands.h"
#include "QuorbexApplication.h"
#include "QtText.h"
#include "SProgressIndicator.h"
#include "SVColorMap.h"
#include "TextEditor.h"
#include "UxForm.h"
#include "UxThemeForm.h"
#include "Zux.h"
#include "qbcolors.h"
#include "qbfe-probe-doc.h"
#include "qbfe-probe-grphtest.h"
#include "qbfe-probe-objects.h"
#include "qbfe-probe-point.h"
#include "qbfe-probe-program.h"
#include "qbfe-probe-wndmgr.h"
#include "qbfe-probe-vismgr.h"
#include "QBDocFolder.h"

namespace {

// Runs the main window under a script and reports what it shows as tagged text lines. main reads
// the options, builds the window with its identifier and task panels, and then runs one script
// line per timer event, so a script goes on inside modal loops that its own commands open. A
// second timer, with an event filter beside it, answers boxes from the queue GAnswers. A command
// either finishes and lets the next line be scheduled, or returns after passing that duty on to a
// wait or a helper; exactly one continuation may be pending. The first nonzero code ends the
// script and becomes the exit code.
void Usage() {
  std::cerr << "usage: qbfe-probe [--script FILE|-] [-o SHOT.png] [--answer BUTTON]... [--args ARG...]\n"
               "       qbfe-probe --grphtest DIR   runs the graphics test as \"/GrphTest\" does (see qbfe-probe-grphtest.h)\n"
               "--answer queues an answer as the line answer does; --args ends the options, the rest is the main\n"
               "window's command line.\n"
               "Script lines (# starts a comment):\n"
               "  type TEXT          types the characters of TEXT on the console\n"
               "  key [MODS+]NAME    one key: Enter, Left, Right, Up, Down, Home, End, Backspace, Delete, Tab, Escape\n"
               "                     or a letter; MODS: ctrl, shift, alt joined by +\n"
               "  select N           extends the selection N characters to the left of the caret (Shift+Left)\n"
               "  idle               waits until every job sent from the console has printed its output\n"
               "  running            waits until the kernel runs a job\n"
               "  wait MS            runs the event loop for MS milliseconds\n"
               "  dump               prints the console lines as class|text, then caret|X,Y and selend|X,Y\n"
               "  modal              waits up to 10 s for a modal dialog; endmodal rejects it and waits for its end\n"
               "  faders             fader|CAPTION|faded 0|1|rect X,Y,W,H|color #RRGGBB per registered fader, in order\n"
               "  active             active|CAPTION of the active window\n"
               "  history            prints kernel|TEXT for every command the kernel received, oldest first\n"
               "  shot FILE          writes a PNG of the window\n"
               "  screen FILE        a PNG of the whole screen (the X display's root window)\n"
               "  windows            one line per top-level window: window|CAPTION|CLASS|X,Y,W,H|CW×CH|visible or hidden\n"
               "  shotwin CAPTION FILE  a PNG of the newest window with the caption\n"
               "  uxform W H         a bare tool window \"Tool\" with a client window of W × H, shown modeless\n"
               "  uicolour           opens a \"UI Colour\" dialog as the command does; with status: uistatus|TEXT of\n"
               "                     the newest one; click X Y: a left click at its client point; restore: its menu item\n"
               "  layout console|mixed  the main window's layout; without an argument layout|MODE|CONSOLE WIDTH|SIDEBAR\n"
               "                     WIDTH|IDENT HEIGHT|TASK HEIGHT|CLIENT WIDTH|SIDEBAR HEIGHT (- for a hidden part),\n"
               "                     then divider|N|X,Y,W,H for the three dividers in window coordinates\n"
               "  resizemode         resizemode|N, the part being resized from the keyboard (0 for none)\n"
               "  postmode N         posts the layout change with the raw value N\n"
               "  cursor             cursor|X,Y, the mouse cursor in the main window's coordinates\n"
               "  cbar               cbar|PANEL0|PANEL1|SIMPLE of the console's status bar (SIMPLE: the notification)\n"
               "  barclick X         a double click on the console's status bar at x (as input)\n"
               "  slider N           the console's zoom slider moved to N as the mouse moves it\n"
               "  zoom               zoom|CONSOLE|SLIDER\n"
               "  ctxmenu            menu|CAPTION|VISIBLE per item of the console's menu after its preparation\n"
               "  findbar            findbar|VISIBLE|TEXT|MATCHES of the find bar under the console\n"
               "  tasks              task|CLASS|TEXT per line of the task window, then taskstatus|TEXT, wheel|STATE and\n"
               "                     status|MAIN STATUS TEXT; taskselect N, taskkey [MODS+]NAME, taskmenu (menu|CAPTION per\n"
               "                     visible item as it opens), taskcommand CAPTION, balloon (balloon|TITLE and its lines),\n"
               "                     taskshot FILE, taskline N (taskline|X,Y|…: a screen point inside line N)\n"
               "  answer TEXT        the answer of the next box (a button's caption, an input box's text), printed as\n"
               "                     box|CAPTION|MAIN|SECOND|BUTTON, box|CAPTION|TITLE|NAME=VALUE; …|BUTTON or\n"
               "                     input|TITLE|PROMPT|INITIAL|TEXT; a box's details follow as details|TEXT; - lets a\n"
               "                     message box close by itself (the next answer waits for it to go)\n"
               "  idents             ident|NAME|TYPE|VALUE per row of the identifier panel, then identstatus|TEXT;\n"
               "                     ident-select NAME…, ident-menu CAPTION, ident-key [MODS+]KEY\n"
               "  identrow NAME      identrow|X,Y|…: the screen point of the name's first row\n"
               "  panel              layout|console|gallery|mixed, then panel|CLASS|NAME|visible or hidden per child of\n"
               "                     the imaging panel (its own flag, whatever the layout)\n"
               "  menu CAPTION ITEM  the context-menu item of the diagram or scene control in the newest window with the\n"
               "                     caption, as the menu opens (menu|hidden when it is not offered); menu panel ITEM:\n"
               "                     of the imaging panel's visible control\n"
               "  waitfile FILE      waits up to 10 s for the file to exist (an image a scene writes at its next paint)\n"
               "  mainwin X Y W H    the main window's bounds\n"
               "  visfrm CAPTION     an empty visualisation window, shown\n"
               "  winkey CAPTION KEY, syscommand CAPTION N, winresize CAPTION W H, close [shift] CAPTION: to the newest\n"
               "                     window with the caption\n"
               "  setsize W H ASPECT the next size dialog answers OK with these\n"
               "  button CAPTION     button|X,Y|…: the screen point of the open box's button\n"
               "  clipboard          clipboard|TEXT\n"
               "  mark               prints mark| (a driver reading the output knows the lines before it are complete)\n"
               "  menu               the start menu opened by a click: menu|CAPTION|SHORTCUT|CHECKED|ENABLED per command,\n"
               "                     menu|- per separator, Programs>CAPTION inside a submenu\n"
               "  focus              focus|CLASS|NAME of the control that has the focus\n"
               "  openfiles FILE…    the next file dialog chooses these files\n"
               "  popups             popup|ITEM,ITEM,… for each open pop-up menu (separators as -)\n"
               "  theme              theme|ACTIVE|INACTIVE, the current theme's caption colours as #RRGGBB\n"
               "  popup              the identifier pop-up: popup|TITLE, item|TEXT per line, selected|TEXT\n"
               "  popup kinds|toggle N   its kind menu: kind|CAPTION|0|1 as on opening; item N clicked\n"
               "  popup shot FILE    a PNG of the pop-up\n"
               "                     (the lines after the key that opens the pop-up run inside it)\n"
               "  msgbox N|cancel    the language's next MessageBox presses button N (0-based) or is cancelled; each\n"
               "                     one prints msgbox|ICON|TEXT|BUTTONS|default N|cancel N\n"
               "  inputbox TEXT|cancel  the language's next InputBox returns TEXT or is cancelled; each one prints\n"
               "                     inputbox|PROMPT|DEFAULT\n"
               "  clipboard text TEXT          puts TEXT on the system clipboard\n"
               "  clipboard image W H RRGGBB   puts a W×H image of one colour on the system clipboard\n"
               "  ftype TEXT, fkey [MODS+]NAME   the same into the widget that has the focus\n"
               "  close              (no caption) closes the main window as its close button does, the script going on\n"
               "                     inside the boxes it opens: close|accepted (the window closed) or close|refused\n"
               "  status             status|TEXT, what the main window's bottom bar shows\n"
               "  hint TEXT          sets the application's hint (\\r\\n in TEXT is CR LF)\n"
               "  geometry           window|X,Y,W,H|none or sizeable|normal, maximized or minimized of the main window\n"
               "  settings           setting|NAME|VALUE for each kept setting, as the window has it now\n"
               "  caret X,Y          the focused editor's caret (0-based)\n"
               "  program new|open FILE|list|N|save|saveas FILE|close|tree|width W|menu [again]|dump|shot FILE|\n"
               "          dblclick 0|1|zoom LEVEL\n"
               "                     the program windows: new or opened (error|MESSAGE), listed, the N-th made the\n"
               "                     target, saved, closed, the tree pane toggled, resized, the Program menu, dumped\n"
               "  help TOPIC, open TOPIC [new]   context help, a topic in the current or a new browser window\n"
               "  doc                the current browser: doc|CAPTION|SIDEBAR|INDEX|HISTORY;…, docindex|TEXT (* selected),\n"
               "                     docmatch|TEXT, docaction|NAME|enabled|disabled; doc-action NAME, doc-key CONTROL\n"
               "                     [MODS+]KEY, doc-type CONTROL TEXT, doc-link URL [shift], doc-point CONTROL\n"
               "                     (docpoint|X,Y|…: its middle on the screen);\n"
               "                     a text with outer blanks in\n"
               "                     double quotes; addresses print opened|URL; doc-status (status|P0|P1|P2 or\n"
               "                     status-simple|TEXT, zoom|EDITOR|SLIDER, slider|X|W|BAR, panels|W0|W1|W2|W3),\n"
               "                     doc-zoom LEVEL, doc-dblclick X, doc-sel (sel|X,Y|X,Y, marks|N|FINDLEN), doc-menu ITEM;\n"
               "                     wintext CAPTION (wintext|LINE per line of its text)\n"
               "  player CAPTION     player|stopped|playing|paused|TIME TEXT of the window's player; playerwait CAPTION\n"
               "                     STATE waits up to 10 s for the state\n"
               "  menu CAPTION ITEM  the item of the window's context menu (menu|disabled when it is)\n"
               "  eval EXPR          EXPR in the main window's kernel on the GUI thread, the console untouched:\n"
               "                     eval|LINE per line of the result's text, or eval|failure: REASON\n"
               "  doced              the documentation editor as its command opens it; doced-list (ed|CLASS|LINE, then\n"
               "                     ed-status|TEXT), doced-select LINE, doced-type TEXT, doced-key [MODS+]KEY (to the\n"
               "                     markup), doced-state (ed-topic|NAME|FILE|enabled|disabled, ed-content|LINE,\n"
               "                     ed-preview|enabled|disabled|LINE;…), doced-point (docedpoint|X,Y|…),\n"
               "                     doced-close\n"
               "  wndmgr             row|NAME|TYPE|MARKER per row of the window manager, then wmstatus|TEXT\n"
               "  action NAME        runs the main window's action; texts CAPTION: text|TEXT per label of the window;\n"
               "                     widget CAPTION|TEXT: widget|TEXT|X,Y,W,H in its client area, then client|W,H;\n"
               "                     click TEXT: a button or check box of the active window; shot-window CAPTION FILE\n"
               "  vismgr [dump|select N,…|key Enter|Delete|menu|metadata TITLE|DESCRIPTION|shot FILE]  the manager\n"
               "                     of visual objects: opened as its command does, vismgr|STATUS and vmrow|NAME|TYPE|\n"
               "                     TITLE|DESCRIPTION, rows selected (from 1), a key, item|CAPTION|on|off as the menu\n"
               "                     opens, Set metadata... answered with OK, a PNG; vismgr rowpoint N (vmpoint|X,Y|…: row N's\n"
               "                     screen point), vismgr menupoint CAPTION (menupoint|X,Y of a shown menu's item)\n"
               "  clientpoint CAPTION X Y  clientpoint|X,Y|…: the screen point of a client point of the newest window with\n"
               "                     the caption\n"
               "Screen points for clicks end in |WINID|CX,CY: the window's X id and its client area's corner as Qt knows\n"
               "it, which a driver compares with the X server's answer before it clicks.\n"
               "The console is dumped once more at the end; -o writes a last shot.\n";
}

// Handles events for at least AMs milliseconds, and one pass even for 0, since the test comes
// after the work. Timers run here too, so a box that opens meanwhile can still be answered.
void Pump(int AMs) {
  QElapsedTimer t;
  t.start();
  do QApplication::processEvents(QEventLoop::AllEvents, 20);
  while (t.elapsed() < AMs);
}

// All three must hold: no job counted as in flight, no asynchronous run in the kernel, and an
// empty work queue. One of them alone could be true while another part still has work to do.
bool IsIdle(TQuorbexMainForm& AForm) {
  return AForm.JobsInFlight() == 0 && !AForm.Kernel()->AsyncRunning() && AForm.Kernel()->WorkQueue().empty();
}

// One line per registered fader, in list order: its window's caption, whether it is dimmed, the overlay's place in
// the window and its colour.
void Faders() {
  // A missing list prints nothing. A fader without an overlay still gets its line, with the
  // rectangle 0,0,0,0 and the colour #000000, so the number of lines equals the number of
  // registered faders.
  if (FaderList)
    for (const TFormFader* f : *FaderList) {
      const QRect r = f->Shadow() ? f->Shadow()->geometry() : QRect();
      const QColor c = f->Shadow() ? f->Shadow()->Color() : QColor();
      std::cout << "fader|" << (f->Owner() ? f->Owner()->windowTitle().toStdString() : std::string()) << "|faded "
                << (f->Faded() ? 1 : 0) << "|rect " << r.x() << ',' << r.y() << ',' << r.width() << ',' << r.height()
                << "|color " << c.name(QColor::HexRgb).toUpper().toStdString() << '\n';
    }
  std::cout.flush();
}

void Dump(TQuorbexMainForm& AForm) {
  TTextEditor& c = *AForm.teConsole;
  // The class and the text come from the same line index, so the two halves of an output line
  // belong together. The caret and the selection's end follow as 0-based or 1-based exactly as the
  // editor reports them, without conversion.
  for (int32_t i = 0; i < c.LineCount(); ++i)
    std::cout << Utf16ToUtf8(c.TextFile()->GetClass(i)) << '|' << Utf16ToUtf8(c.GetLine(i)) << '\n';
  std::cout << "caret|" << c.CaretPos().X << ',' << c.CaretPos().Y << '\n';
  std::cout << "selend|" << c.SelEndPos().X << ',' << c.SelEndPos().Y << '\n';
  std::cout.flush();
}

void History(TQuorbexMainForm& AForm) {
  TQBKernel& k = *AForm.Kernel();
  // An index for which the kernel returns no item is left out without a gap or a message, so the
  // position of an output line need not equal the history index.
  for (int32_t i = 0; i < k.CommandHistoryLength(); ++i)
    if (auto item = k.GetCommandHistoryItem(i)) std::cout << "kernel|" << Utf16ToUtf8(item->Cmd) << '\n';
  std::cout.flush();
}

// Printable ASCII as key clicks; other characters as key events that carry only their text, as an input method
// delivers them.
void TypeText(QWidget* AWidget, const QString& AText) {
  // Goes through the text by UTF-16 units. The key-click branch covers 0x20 to 0x7E, space to
  // tilde; a tab or an é takes the other branch.
  for (QChar c : AText) {
    if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
      QTest::keyClicks(AWidget, QString(c));
    } else {
      // Key code 0 with a text makes the widget insert the text without seeing a known key.
      // sendEvent returns after the event was handled, so press and release are both done before
      // the next character starts.
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(AWidget, &press);
      QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(AWidget, &release);
    }
  }
}

// Splits the name at each plus sign: the last part is the key and the ones before it are
// modifiers. "ctrl+shift+Left" gives the modifiers ctrl and shift and the name Left. False means
// that nothing was sent, because a modifier or the key is unknown; the callers turn it into an
// error code.
bool Key(QWidget* AWidget, const QString& ASpec) {
  Qt::KeyboardModifiers mods;
  QStringList parts = ASpec.split('+');
  const QString name = parts.takeLast();
  for (const QString& m : parts) {
    if (m == "ctrl") mods |= Qt::ControlModifier;
    else if (m == "shift") mods |= Qt::ShiftModifier;
    else if (m == "alt") mods |= Qt::AltModifier;
    else return false;
  }
  static const std::pair<const char*, Qt::Key> named[] = {
      {"Enter", Qt::Key_Return}, {"Left", Qt::Key_Left},         {"Right", Qt::Key_Right}, {"Up", Qt::Key_Up},
      {"Down", Qt::Key_Down},    {"Home", Qt::Key_Home},         {"End", Qt::Key_End},     {"Tab", Qt::Key_Tab},
      {"Delete", Qt::Key_Delete}, {"Backspace", Qt::Key_Backspace}, {"Escape", Qt::Key_Escape},
      {"Insert", Qt::Key_Insert}, {"PageUp", Qt::Key_PageUp},     {"PageDown", Qt::Key_PageDown}, {"Space", Qt::Key_Space},
      {"Del", Qt::Key_Delete},
      {"F1", Qt::Key_F1},        {"F2", Qt::Key_F2},             {"F3", Qt::Key_F3},       {"F4", Qt::Key_F4},
      {"F5", Qt::Key_F5},        {"F6", Qt::Key_F6},             {"F7", Qt::Key_F7},       {"F8", Qt::Key_F8},
      {"F9", Qt::Key_F9},        {"F10", Qt::Key_F10},           {"F11", Qt::Key_F11},     {"F12", Qt::Key_F12}};
  // Names are compared exactly, with their case, so "enter" is not found here. Del and Delete both
  // stand for the same key.
  for (const auto& [n, k] : named)
    if (name == n) {
      QTest::keyClick(AWidget, k, mods);
      return true;
    }
  // A letter becomes its key code by its distance from A: "c" is raised to C, the distance is 2,
  // and Key_A + 2 is Key_C. The case is lost on the way, so a capital needs shift+ in front of it.
  if (name.size() == 1 && name[0].isLetter()) {
    QTest::keyClick(AWidget, static_cast<Qt::Key>(Qt::Key_A + (name[0].toUpper().unicode() - 'A')), mods);
    return true;
  }
  return false;
}

// The class a window was made as, also for classes without meta-object.
std::string ClassNameOf(const QWidget* AWidget) {
  // className() gives the name of the nearest class that has the Q_OBJECT macro. A name that
  // starts with Q may therefore be just the Qt base of a class without the macro, and only then is
  // the run-time type asked.
  const std::string meta = AWidget->metaObject()->className();
  if (!meta.starts_with('Q')) return meta;
  int status = 0;
  // __cxa_demangle allocates the result with malloc, so the pointer carries std::free as its
  // deleter. On a failure it returns null and a nonzero status, and the Qt name is used instead.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(*AWidget).name(), nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && name ? name.get() : meta;
}

// The start menu's commands as menu|CAPTION|SHORTCUT|CHECKED|ENABLED, menu|- for a separator, a submenu's
// commands after its caption and ">".
void PrintStartMenu(QMenu* AMenu, const QString& APrefix) {
  // Calls itself for a submenu with the caption added to the prefix, so an item Open in Programs
  // prints as Programs>Open. The submenu's own entry gets no line of its own.
  for (QAction* a : AMenu->actions()) {
    if (a->isSeparator()) {
      std::cout << "menu|-\n";
    } else if (a->menu()) {
      PrintStartMenu(a->menu(), APrefix + a->text() + ">");
    } else {
      const QString caption = a->text().section('\t', 0, 0);
      // A shortcut written into the caption after a tab wins over the action's shortcut property.
      // The portable form keeps the output the same whatever the platform's way of writing keys.
      const QString key = a->text().contains('\t') ? a->text().section('\t', 1)
                                                     : a->shortcut().toString(QKeySequence::PortableText);
      std::cout << "menu|" << (APrefix + caption).toStdString() << '|' << key.toStdString() << '|'
                << a->isChecked() << '|' << a->isEnabled() << '\n';
    }
  }
  std::cout.flush();
}

// The next file dialog gets these files (from its current folder, or absolute) and is accepted.
void AnswerNextFileDialog(QObject* AOwner, const QStringList& AFiles) {
  // The timer belongs to AOwner and ticks every 20 ms until a visible file dialog is the active
  // modal widget. It has no time limit: without such a dialog it keeps waiting for as long as the
  // owner lives.
  auto* timer = new QTimer(AOwner);
  QObject::connect(timer, &QTimer::timeout, AOwner, [timer, AFiles] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    // Stopped before the dialog is accepted, since accepting may run a loop of its own, for
    // example for a warning, in which another tick would answer the same dialog again.
    timer->stop();
    timer->deleteLater();
    QStringList quoted;
    // Qt's file dialog reads several names from its edit line when each is in quotes: a.txt and
    // b.txt become "a.txt" "b.txt".
    for (const QString& f : AFiles) quoted << '"' + f + '"';
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) edit->setText(quoted.join(' '));
    // accept() is protected in QFileDialog, so it is called by its name through the meta-object.
    QMetaObject::invokeMethod(dialog, "accept");
  });
  timer->start(20);
}


// The windows a user sees as windows: no menus, tool tips or other pop-ups.
QWidgetList Windows() {
  QWidgetList result;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = w->windowType();
    // The type is compared as a whole and not as a bit test, because Qt's window types share bits:
    // Popup and ToolTip both contain the Window bit.
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop) continue;
    result.push_back(w);
  }
  return result;
}

// A TUxForm draws its own frame inside the widget, so its size would include that frame; the inner
// client window is measured instead. For other windows size() already leaves the system's frame
// out.
QSize ClientSizeOf(const QWidget* AWindow) {
  if (auto* f = qobject_cast<const TUxForm*>(AWindow)) return f->GetClientWindow()->size();
  return AWindow->size();
}

void ListWindows() {
  for (const QWidget* w : Windows()) {
    // frameGeometry() includes the window system's frame, while the size after it is the client
    // area alone, so the difference between the two shows how much the frame takes.
    const QRect r = w->frameGeometry();
    const QSize c = ClientSizeOf(w);
    std::cout << "window|" << w->windowTitle().toStdString() << '|' << ClassNameOf(w) << '|' << r.x() << ','
              << r.y() << ',' << r.width() << ',' << r.height() << '|' << c.width() << "\u00D7" << c.height() << '|'
              << (w->isVisible() ? "visible" : "hidden") << '\n';
  }
  std::cout.flush();
}

// The newest window with the caption: the last one created among those listed.
QWidget* WindowNamed(const QString& ACaption) {
  // Compares the whole title, with its case, and looks at hidden windows too. Null when no window
  // has the caption; the callers must test for it.
  QWidget* found = nullptr;
  for (QWidget* w : Windows())
    if (w->windowTitle() == ACaption) found = w;
  return found;
}

// Blocks its caller but keeps events running, unlike waitThen in main, which goes back to the
// event loop between its checks. The condition is tested first, so one that already holds returns
// true without handling events, and it gets a last test before the time limit counts.
bool WaitFor(const std::function<bool()>& ACondition, int AMs = 10000) {
  QElapsedTimer t;
  t.start();
  while (!ACondition()) {
    if (t.elapsed() > AMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Instances() is read anew on each call and the last entry taken, so a dialog closed in the
// meantime is not held here. Null when none is open.
TUxThemeFrm* NewestThemeDialog() {
  const auto& dialogs = TUxThemeFrm::Instances();
  return dialogs.empty() ? nullptr : dialogs.back();
}

// The commands of the "UI Colour" dialog; false for a wrong one.
bool UiColour(TQuorbexMainForm& AForm, const QStringList& AArgs) {
  if (AArgs.isEmpty()) {
    TUxThemeFrm* d = ShowUxThemeDialog(&AForm);
    // The result is ignored on purpose of the flow: where the window never becomes active the
    // command goes on after 5 seconds, and the dialog is still there for the next line.
    WaitFor([d] { return d->isActiveWindow(); }, 5000);
    Pump(50);
    return true;
  }
  TUxThemeFrm* d = NewestThemeDialog();
  if (!d) return false;
  if (AArgs[0] == "status" && AArgs.size() == 1) {
    std::cout << "uistatus|" << d->StatusBar->text().toStdString() << '\n';
  } else if (AArgs[0] == "click" && AArgs.size() == 3) {
    // The point is relative to the dialog. The click goes to the child under it, as a real one
    // would, with the point converted to that child's coordinates; where no child lies, the dialog
    // itself gets it.
    const QPoint p(AArgs[1].toInt(), AArgs[2].toInt());
    QWidget* target = d->childAt(p);
    if (!target) target = d;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(d, p));
    Pump(50);
  } else if (AArgs[0] == "restore" && AArgs.size() == 1) {
    d->mnuRestoreDefaultColor->trigger();
    Pump(50);
  } else {
    return false;
  }
  std::cout.flush();
  return true;
}

// The caption of a command's arguments when ATrailing arguments follow it.
QString CaptionOf(const QString& AArgs, int ATrailing, QStringList& ATrailingArgs) {
  // Captions may hold blanks, so the arguments are taken from the end. "Plot 1 640 480" with two
  // trailing arguments gives the caption "Plot 1" and the list 640, 480; prepending keeps their
  // order. Too few words give a shorter list, which callers detect by its size.
  QStringList parts = AArgs.split(' ');
  for (int i = 0; i < ATrailing && !parts.isEmpty(); ++i) ATrailingArgs.prepend(parts.takeLast());
  return parts.join(' ');
}

// The task window's list, status, wheel and the main window's status text.
void Tasks(TQuorbexMainForm& AForm) {
  // Works on the global TaskFrm, so the task window must exist; main creates it before the script
  // starts. The wheel's numeric state is turned into a name for the output.
  TTextEditor& t = *TaskFrm->teTasks;
  for (int32_t i = 0; i < t.LineCount(); ++i)
    std::cout << "task|" << Utf16ToUtf8(t.TextFile()->GetClass(i)) << '|' << Utf16ToUtf8(t.GetLine(i)) << '\n';
  std::cout << "taskstatus|" << TaskFrm->StatusBar->text().toStdString() << '\n'
            << "wheel|" << Utf16ToUtf8(TaskWheelName(static_cast<TTaskWheel>(TaskFrm->ProgressWheel->State()))) << '\n'
            << "status|" << Utf16ToUtf8(AForm.StatusText()) << std::endl;
}

QString CaptionBeforeTab(const QAction* AItem) { return AItem->text().section('\t', 0, 0); }

// The task menu as it opens: each visible item.
void TaskMenu() {
  // The preparation that belongs to the menu's opening is called directly, so the items'
  // visibility can be read without showing a menu, which would start its own handling of mouse and
  // keys.
  TaskFrm->teTasksBeforeContextPopup();
  for (const QAction* a : TaskFrm->pmTasks->actions())
    if (!a->isSeparator() && a->isVisible()) std::cout << "menu|" << CaptionBeforeTab(a).toStdString() << '\n';
  std::cout.flush();
}

// A click on the item of the menu as it opens.
bool TaskCommand(const QString& ACaption) {
  // Prepares the menu first, so that an item is judged by its present state. A hidden or disabled
  // item counts as not found, and false comes back without anything being triggered.
  TaskFrm->teTasksBeforeContextPopup();
  for (QAction* a : TaskFrm->pmTasks->actions())
    if (!a->isSeparator() && CaptionBeforeTab(a) == ACaption && a->isVisible() && a->isEnabled()) {
      a->trigger();
      return true;
    }
  return false;
}

// Answers given before their box opens, oldest first; each modal box takes the next one. "-" leaves a message box to
// close by itself; the next answer waits until it has.
std::deque<QString> GAnswers;
// Set to the box that was left to close by itself. QPointer turns null when the box is destroyed,
// not when it is merely hidden, and AnswerBox takes no queued answer until then.
QPointer<QWidget> GSelfClosing;

// The pair CR LF is replaced first. With the order turned round, its LF would be replaced alone
// and the CR would stay in the output line.
QString OneLine(QString AText) { return AText.replace(QStringLiteral("\r\n"), QStringLiteral("\\n")).replace('\n', QStringLiteral("\\n")); }

// Hidden buttons are skipped, so a box with a fixed set of buttons only matches those it offers.
// The access-key mark is removed before comparing: "&Yes" is found as Yes.
QPushButton* ButtonNamed(QWidget* ABox, const QString& ACaption) {
  for (QPushButton* b : ABox->findChildren<QPushButton*>())
    if (b->isVisible() && b->text().remove('&') == ACaption) return b;
  return nullptr;
}

// The next size dialog's answer: width, height and ratio, confirmed with OK.
struct TSizeAnswer {
  int32_t Width, Height;
  double Aspect;
};
// Holds for one dialog: AnswerBox empties it when it is used, and an unused value waits for the
// next size dialog.
std::optional<TSizeAnswer> GSetSize;

// The open modal box, printed and answered when an answer waits for it.
// AShown: a task dialog being shown, answered at once since it may close again before the answer timer sees it
// (the waiting dialog of an abort); its button is clicked once its loop runs.
void AnswerBox(QWidget* AShown = nullptr) {
  // Called by the 20 ms timer without an argument and by the event filter with a box that is just
  // being shown. It then tells the kind of box by its class or by its named child widgets, since
  // each kind prints different fields.
  QWidget* box = AShown ? AShown : QApplication::activeModalWidget();
  // A size dialog is served before the answer queue is looked at and takes nothing from it, so
  // setsize and answer can be armed in any order.
  if (auto* size = qobject_cast<TImageSizeFrm*>(box); size && GSetSize && size->isVisible()) {
    size->Setup(GSetSize->Width, GSetSize->Height, GSetSize->Aspect);
    // Emptied before the click, because the click may lead straight to another size dialog, which
    // must not take the same values.
    GSetSize.reset();
    size->btnOk->click();
    return;
  }
  // Nothing is taken while a self-closing box still exists, while no box is open or while the
  // queue is empty. The visibility test is left out for a box passed in by the event filter, which
  // is being shown at this moment.
  if (GSelfClosing || !box || GAnswers.empty() || (!AShown && !box->isVisible())) return;
  const QString answer = GAnswers.front();
  const std::string caption = box->windowTitle().toStdString();
  if (qobject_cast<TTaskDialogForm*>(box)) {
    auto text = [box](const char* AName) {
      const QLabel* l = box->findChild<QLabel*>(AName);
      // A label that is missing or hidden gives an empty field, so the number of fields in the box
      // line stays the same.
      return l && l->isVisibleTo(box) ? OneLine(l->text()).toStdString() : std::string();
    };
    QPushButton* b = ButtonNamed(box, answer);
    // A box without the wanted button is left open and the answer stays in the queue. The timer
    // tries again at its next tick, so a button that appears later is still found.
    if (!b && answer != "-") return;
    // The answer leaves the queue before the click. The click may open the next box within this
    // very call, and that box must find the following answer at the front.
    GAnswers.pop_front();
    std::cout << "box|" << caption << '|' << text("Title") << '|' << text("Text") << '|' << answer.toStdString() << '\n';
    // Collapsed details count too.
    if (const QLabel* details = box->findChild<QLabel*>("ExpandedText"); details && !details->text().isEmpty())
      std::cout << "details|" << OneLine(details->text()).toStdString() << '\n';
    std::cout.flush();
    // At the show event the dialog's loop has not started, so the click is put off to the first
    // pass of that loop. The button is the timer's context object: if it is destroyed before then,
    // the click is dropped.
    if (b && AShown) QTimer::singleShot(0, b, [b] { b->click(); });
    else if (b) b->click();
    else GSelfClosing = box;
  } else if (auto* table = qobject_cast<TTableDialogForm*>(box)) {
    QPushButton* b = nullptr;
    // The table dialog hands out its own buttons, so they are searched there; when several have
    // the same caption the last one is taken.
    for (QPushButton* p : table->Buttons())
      if (p->text().remove('&') == answer) b = p;
    if (!b) return;
    GAnswers.pop_front();
    QStringList rows;
    // Each row of the list becomes NAME=VALUE from its first two columns, joined by semicolons, so
    // a table with the rows A, 1 and B, 2 prints as A=1; B=2. Without a list the field is empty.
    if (QTreeWidget* list = table->Data().ListView)
      for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0) + '=' + list->topLevelItem(i)->text(1);
    std::cout << "box|" << caption << '|' << OneLine(QString::fromStdU16String(table->Data().Title)).toStdString() << '|'
              << rows.join(QStringLiteral("; ")).toStdString() << '|' << answer.toStdString() << std::endl;
    // Printed before it is clicked, since the click can end the dialog and start other output.
    b->click();
  } else if (auto* edit = box->findChild<QLineEdit*>(QStringLiteral("edit"))) {
    // An input box is recognised by a line edit named edit and a button named ok. Without the
    // button the answer stays queued for a later tick.
    QPushButton* ok = box->findChild<QPushButton*>(QStringLiteral("ok"));
    if (!ok) return;
    GAnswers.pop_front();
    std::cout << "input|" << caption << '|' << OneLine(box->accessibleDescription()).toStdString() << '|'
              << edit->text().toStdString() << '|' << answer.toStdString() << std::endl;
    // The initial text is printed above before it is overwritten. Setting the new text may enable
    // or disable OK, so its state is looked at afterwards; a text the box refuses ends it through
    // its cancel button.
    edit->setText(answer);
    if (ok->isEnabled()) ok->click();
    else if (QPushButton* cancel = box->findChild<QPushButton*>(QStringLiteral("cancel"))) cancel->click();
  }
}

// Task dialogs as they show, for the answer "-".
class TShownBoxes : public QObject {
 protected:
  // Installed on the application, so it sees the events of every object in the main thread. The
  // type is tested first to keep the cast off all but show events, and the event then goes on to
  // its receiver.
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    if (AEvent->type() == QEvent::Show)
      if (auto* box = qobject_cast<TTaskDialogForm*>(AWatched)) AnswerBox(box);
    return QObject::eventFilter(AWatched, AEvent);
  }
};

// The identifier panel's rows and status.
void Idents() {
  // Each row must have at least two cells, since both are read with at(); they are printed as the
  // type and the value after the caption.
  const TListViewEx& l = *IdentFrm->lvIdents;
  for (int32_t i = 0; i < l.ItemCount(); ++i) {
    const TListItem item = l.Item(i);
    std::cout << "ident|" << Utf16ToUtf8(item.Caption) << '|' << Utf16ToUtf8(item.SubItems.at(0)) << '|'
              << Utf16ToUtf8(item.SubItems.at(1)) << '\n';
  }
  std::cout << "identstatus|" << IdentFrm->StatusBar->text().toStdString() << std::endl;
}

// The first row of each name selected, every other row not.
void IdentSelect(const QStringList& ANames) {
  TListViewEx& l = *IdentFrm->lvIdents;
  // Rows are cleared first, so the selection afterwards depends on the names alone. A name without
  // a row is passed over silently.
  for (int32_t i = 0; i < l.ItemCount(); ++i) l.SetSelected(i, false);
  bool first = true;
  for (const QString& n : ANames)
    for (int32_t i = 0; i < l.ItemCount(); ++i)
      if (QString::fromStdU16String(l.Item(i).Caption) == n) {
        l.SetSelected(i, true);
        // The first name found also becomes the current row, where keys such as the arrows start.
        // NoUpdate moves the current row without touching the selection just made; the default
        // would replace it.
        if (first) l.View()->selectionModel()->setCurrentIndex(l.View()->model()->index(i, 0), QItemSelectionModel::NoUpdate);
        first = false;
        break;
      }
}

QAction* MenuItemNamed(QMenu* AMenu, const QString& ACaption) {
  // Searches depth first: an entry that opens a submenu is compared by its own caption before its
  // items are searched. The first match wins, so an item further up hides one of the same name
  // below it.
  for (QAction* a : AMenu->actions()) {
    if (a->isSeparator()) continue;
    if (a->text().section('\t', 0, 0) == ACaption) return a;
    if (a->menu())
      if (QAction* inner = MenuItemNamed(a->menu(), ACaption)) return inner;
  }
  return nullptr;
}

// Message and input boxes that answer as the script armed them and print what they were asked; an unarmed box is
// cancelled. The other dialogs are the program's own.
class TScriptedDialogs : public IKernelDialogs {
 public:
  // Keeps the pointer without owning it. The wrapped object must live as long as this one, and
  // null is allowed: the dialogs passed on then report false, as if cancelled.
  explicit TScriptedDialogs(IKernelDialogs* AOthers) : FOthers(AOthers) {}
  // Good for one box. It is a button index from 0, and MessageBox empties it after use, so an old
  // answer cannot press a button in a later box.
  std::optional<int32_t> Answer;    // nullopt: cancel
  std::optional<String> InputText;  // nullopt: cancel

  void MessageBox(TMsgBoxInfo& AInfo) override {
    std::string buttons;
    for (size_t i = 0; i < AInfo.Buttons.size(); ++i) buttons += (i ? "," : "") + Utf16ToUtf8(AInfo.Buttons[i]);
    std::cout << "msgbox|" << Utf16ToUtf8(AInfo.Icon) << '|' << Utf16ToUtf8(AInfo.Text) << '|' << buttons
              << "|default " << (AInfo.DefButton < 0 ? 0 : AInfo.DefButton) << "|cancel " << AInfo.CancelButton << '\n';
    std::cout.flush();
    // With Answer holding 1 the result is 1; with none it is the box's own cancel value. The
    // number is not compared with the number of buttons.
    AInfo.Result = Answer ? *Answer : AInfo.CancelButton;
    Answer.reset();
  }
  bool InputBox(const String& APrompt, const String& ADefault, String& AText) override {
    std::cout << "inputbox|" << Utf16ToUtf8(APrompt) << '|' << Utf16ToUtf8(ADefault) << '\n';
    std::cout.flush();
    // Remembered before the reset, since it is also the return value. After a cancel AText keeps
    // what the caller put into it.
    const bool confirmed = InputText.has_value();
    if (confirmed) AText = *InputText;
    InputText.reset();
    return confirmed;
  }
  bool FileDialog(const TFileDialogInfo& AInfo, const std::vector<TFileType>& ATypes, const String& ADefaultExt,
                  std::vector<String>& AChosen) override {
    return FOthers && FOthers->FileDialog(AInfo, ATypes, ADefaultExt, AChosen);
  }
  bool ColorDialog(uint32_t& AColor) override { return FOthers && FOthers->ColorDialog(AColor); }
  bool FontDialog(TFontRequest& AFont) override { return FOthers && FOthers->FontDialog(AFont); }

 private:
  IKernelDialogs* FOthers;
};

// The main window's layout: the mode, the parts' sizes and the dividers' places.
void Layout(TQuorbexMainForm& AForm) {
  // The order follows the numeric value of GUIMode(): 0 is console, 1 gallery, 2 mixed. A change
  // in that enumeration needs the same change here and in Panel.
  const char* modes[] = {"console", "gallery", "mixed"};
  auto size = [&AForm](const QWidget* AControl, bool AHeight) {
    // isVisibleTo asks whether the part would show if the main window did, so the answer does not
    // change while the window itself is hidden.
    if (!AControl->isVisibleTo(&AForm)) return std::string("-");
    return std::to_string(AHeight ? AControl->height() : AControl->width());
  };
  std::cout << "layout|" << modes[AForm.GUIMode()] << '|' << size(AForm.pnConsole, false) << '|'
            << size(AForm.Sidebar, false) << '|' << size(AForm.IdentPanel, true) << '|' << size(AForm.TaskPanel, true)
            << '|' << AForm.width() << '|' << AForm.SidebarClientHeight() << '\n';
  const QWidget* dividers[] = {AForm.VDivider(), AForm.HDivider(1), AForm.HDivider(2)};
  for (int i = 0; i < 3; ++i) {
    // The divider may lie inside nested panels, so its corner is converted to the main window's
    // coordinates. All three are listed, numbered from 1, whether or not the layout shows them.
    const QRect r(dividers[i]->mapTo(&AForm, QPoint(0, 0)), dividers[i]->size());
    std::cout << "divider|" << i + 1 << '|' << r.x() << ',' << r.y() << ',' << r.width() << ',' << r.height() << '\n';
  }
  std::cout.flush();
}

// The kept settings as the window holds them now.
void Settings(TQuorbexMainForm& AForm) {
  // The values are read through the same kind of target object that the settings code uses, and
  // not from a stored file, so they are the window's present state.
  TMainFormSettingsTarget t(AForm);
  // Indexed by the numeric value of FormState(), so the order must follow that enumeration:
  // normal, minimized, maximized.
  const char* state[] = {"normal", "minimized", "maximized"};
  auto row = [](const char* AName, const std::string& AValue) { std::cout << "setting|" << AName << '|' << AValue << '\n'; };
  auto flag = [](bool AValue) { return std::string(AValue ? "1" : "0"); };
  row("ConsoleZoom", std::to_string(t.ConsoleZoom()));
  row("ConsoleOverwrite", flag(t.ConsoleOverwrite()));
  row("MathInputMode", flag(t.MathInputMode()));
  row("ConsoleHiddenChars", flag(t.ConsoleHiddenChars()));
  // Flags print as 1 or 0. The size row further down joins three values with commas, for example
  // 900,700,maximized, so it is still a single setting.
  row("ConsoleLineHighlight", flag(t.ConsoleLineHighlight()));
  row("ConsoleCaretBeyondEOL", flag(t.ConsoleCaretBeyondEOL()));
  row("FormSize", std::to_string(t.FormWidth()) + "," + std::to_string(t.FormHeight()) + "," +
                      state[static_cast<int>(t.FormState())]);
  row("StatusBarVisible", flag(t.StatusBarVisible()));
  row("SaveHistory", flag(t.SaveHistory()));
  row("UxColor", Utf16ToUtf8(ColorToHex(t.UxColor())));
  row("FirstRun", flag(AForm.FirstRun()));
  std::cout.flush();
}

// "text TEXT" or "image W H RRGGBB" onto the system clipboard.
bool FillClipboard(const QString& AArg) {
  // For text, everything after the first blank is kept as it stands, with double or trailing
  // blanks. The image form is split with empty parts skipped, so extra blanks between its numbers
  // do no harm.
  const QString kind = AArg.section(' ', 0, 0);
  if (kind == "text") {
    QApplication::clipboard()->setText(AArg.section(' ', 1));
    return true;
  }
  const QStringList p = AArg.split(' ', Qt::SkipEmptyParts);
  bool okW = false, okH = false, okC = false;
  if (kind != "image" || p.size() != 4) return false;
  const int w = p[1].toInt(&okW), h = p[2].toInt(&okH);
  // Read as a hexadecimal number: FF8000 gives red 255, green 128 and blue 0. fromRgb() ignores
  // the alpha bits, so the colour is opaque.
  const uint rgb = p[3].toUInt(&okC, 16);
  // A width or height below 1 would make a null image, so it is refused together with words that
  // are no numbers. Nothing has been put on the clipboard at this point.
  if (!okW || !okH || !okC || w < 1 || h < 1) return false;
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(QColor::fromRgb(rgb));
  QApplication::clipboard()->setImage(image);
  return true;
}

// The class a control was made as (the visual controls' subclasses have no meta-object of their own).
std::string DynamicClassName(const QObject* AObject) {
  // Asks the run-time type first, unlike ClassNameOf, which trusts a Qt name that does not start
  // with Q. The buffer comes from malloc, hence std::free; the meta-object's name is used only if
  // demangling fails.
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(*AObject).name(), nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && name ? name.get() : AObject->metaObject()->className();
}

// The imaging panel's children with their own visibility flag.
void Panel(TQuorbexMainForm& AForm) {
  const char* modes[] = {"console", "gallery", "mixed"};
  std::cout << "layout|" << modes[AForm.GUIMode()] << '\n';
  for (QObject* child : AForm.GalleryPanel->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    // Layouts and other children that are no widgets have no visibility, and a child that is a
    // window of its own, such as a dialog, is not part of the panel's surface.
    if (!w || w->isWindow()) continue;
    std::cout << "panel|" << DynamicClassName(w) << '|' << Utf16ToUtf8(VisualControlName(w)) << '|'
              << (w->isHidden() ? "hidden" : "visible") << '\n';
  }
  std::cout.flush();
}

// The context-menu item of a diagram or scene control as the menu would offer it when it opens; nullptr when the
// control has none of that caption, AHidden when it has one the menu does not show.
QAction* ControlMenuItem(QWidget* AControl, const QString& ACaption, bool& AHidden) {
  // The result and AHidden belong together: null means no such caption, an item with AHidden true
  // means that a user could not choose it. Callers must look at both before they trigger the item.
  AHidden = false;
  QAction* item = nullptr;
  for (QAction* a : VisualControlMenuItems(AControl)) {
    if (a->isSeparator()) continue;
    if (CaptionBeforeTab(a) == ACaption) item = a;
    else if (a->menu() && !item) item = MenuItemNamed(a->menu(), ACaption);
    if (item) break;
  }
  // Disabled counts the same as invisible here, so both are reported as hidden by the menu
  // command.
  if (item && (!item->isVisible() || !item->isEnabled())) AHidden = true;
  return item;
}

// The diagram or scene control in the window with the caption, or the imaging panel's visible one ("panel").
QWidget* VisualControlOf(TQuorbexMainForm& AForm, const QString& AWhere) {
  // The word panel is reserved for the imaging panel, so a window with exactly that title cannot
  // be reached by this function.
  QWidget* host = AWhere == "panel" ? AForm.GalleryPanel : WindowNamed(AWhere);
  if (!host) return nullptr;
  // findChildren goes through the nested levels too, so the control may sit inside other panels.
  // In the imaging panel those with their own hidden flag are passed over, since it keeps several
  // controls of which one is shown.
  for (QWidget* w : host->findChildren<QWidget*>())
    if (IsVisualControl(w) && (AWhere != "panel" || !w->isHidden())) return w;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  // Without --script the lines come from standard input. An empty shot means that no picture is
  // written at the end.
  QString script = "-", shot;
  QStringList answers;
  // Stays empty unless an option sets it, and the main window then keeps the command line it has
  // by itself. An empty list would be something else: a command line without words.
  std::optional<QStringList> commandLine;
  QString grphtest;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--script" && i + 1 < argc) script = QString::fromLocal8Bit(argv[++i]);
    else if (a == "-o" && i + 1 < argc) shot = QString::fromLocal8Bit(argv[++i]);
    else if (a == "--answer" && i + 1 < argc) answers << QString::fromLocal8Bit(argv[++i]);
    else if (a == "--grphtest" && i + 1 < argc) {
      grphtest = QString::fromLocal8Bit(argv[++i]);
      // The graphics test brings its own sequence of steps, so the script is an empty file; the
      // run ends at once after the driver instead of waiting for standard input.
      script = "/dev/null";
      commandLine = QStringList{QString::fromLocal8Bit(argv[0]), QStringLiteral("/GrphTest")};
    }
    else if (a == "--args") {
      // The program's own name comes first, as in a real command line. The inner loop uses up the
      // remaining arguments, so options of this tool must stand before --args.
      commandLine = QStringList{QString::fromLocal8Bit(argv[0])};
      while (++i < argc) *commandLine << QString::fromLocal8Bit(argv[i]);
    } else {
      Usage();
      return a == "--help" || a == "-h" ? 0 : 2;
    }
  }
  // Must come before the application object is made, since Qt picks its platform plugin in that
  // constructor. A platform chosen by the caller is left alone.
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");

  // Exceptions that reach the event loop show the program's exception box, as in the program.
  TQuorbexApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorbex"));
  // The clean-up at the end of main runs the other way round: the documentation probe ends first,
  // then the front-end unit, then the fader.
  InitializeFormFader();
  InitializeDocFolder();
  InitializeFrontEndUnit();
  StartDocProbe();
  int code = 0;
  // From before the window's creation: the boxes of the start-up (a settings error, the welcome) take the answers of
  // the options, the later ones those of the script.
  for (const QString& a : answers) GAnswers.push_back(a);
  CreateVisualRegistries();
  QTimer boxes;
  // Polling works inside every modal loop, as timers run there too, so a box needs no hook of its
  // own. Twenty milliseconds is the longest a shown box normally waits for its answer while the
  // loop is free.
  QObject::connect(&boxes, &QTimer::timeout, &app, [] { AnswerBox(); });
  boxes.start(20);
  TShownBoxes shownBoxes;
  app.installEventFilter(&shownBoxes);
  {
    // The window lives in this inner block, so its destructor, and with it those of the panels it
    // owns, runs before the finalizers that follow the block.
    TQuorbexMainForm form;
    // The pointers are not kept: the window is the owner, and the commands reach these two through
    // the globals IdentFrm and TaskFrm. Both must exist before the window is shown and the script
    // uses them.
    new TIdentFrm(&form);
    new TTaskFrm(&form);
    if (commandLine) form.CommandLine = *commandLine;
    // Takes the present dialogs before the next line replaces them, so that file, colour and font
    // dialogs still reach the program's own.
    TScriptedDialogs dialogs(KernelDialogs());
    SetKernelDialogs(&dialogs);
    form.show();
    form.activateWindow();
    // Lets the window appear and the start-up events run before the caption is printed. Boxes that
    // open in this time are answered from the command line's answers.
    Pump(200);
    std::cout << "caption|" << form.windowTitle().toStdString() << std::endl;
    // A failure here sets code, and the first call of step then ends the run without reading a
    // line.
    if (!grphtest.isEmpty()) code = RunGraphicsTestDriver(form, grphtest);

    QFile in;
    // The comma expression sets the file name and then gives the result of open(), so both
    // branches yield whether the script can be read.
    const bool opened = script == "-" ? in.open(stdin, QIODevice::ReadOnly) : (in.setFileName(script), in.open(QIODevice::ReadOnly));
    if (!opened) {
      std::cerr << "qbfe-probe: cannot read the script\n";
      return 2;
    }
    QTextStream lines(&in);
    // The script is UTF-8 whatever the locale, while the command line's words above are read in
    // the local encoding.
    lines.setEncoding(QStringConverter::Utf8);
    QWidget* console = form.teConsole;
    // The script runs from timer events, one line each, so that it goes on inside a modal dialog's loop; commands
    // that wait poll without blocking the event loop.
    std::function<void()> step;
    // Schedules the next line instead of calling step, so the call stack does not grow with the
    // script. The timer fires in whichever event loop runs next, a modal dialog's included, and is
    // dropped if the window is gone.
    auto next = [&] { QTimer::singleShot(0, &form, [&] { step(); }); };
    // Starts a check every 20 ms and returns at once. On success it runs AThen, lets ASettleMs
    // pass and continues the script. On a timeout it prints AFailure and sets code to 1, and the
    // step that follows ends the run. It does the scheduling itself, so its caller must not call
    // next() as well.
    auto waitThen = [&](std::function<bool()> ACondition, int ATimeoutMs, std::string AFailure, int ASettleMs,
                        std::function<void()> AThen = nullptr) {
      auto* timer = new QTimer(&form);
      // Shared between this call and the timer's function, because the call has returned long
      // before the last tick. The parameters are captured by value for the same reason.
      auto started = std::make_shared<QElapsedTimer>();
      started->start();
      QObject::connect(timer, &QTimer::timeout, &form, [&, timer, started, ACondition, ATimeoutMs, AFailure, ASettleMs, AThen] {
        const bool reached = ACondition();
        // The condition was tested before the time, so one that becomes true just at the limit
        // still counts as reached.
        if (!reached && started->elapsed() <= ATimeoutMs) return;
        // Stopped before AThen runs, since that function may enter another event loop, where a
        // further tick would run it a second time and schedule two steps.
        timer->stop();
        timer->deleteLater();
        if (!reached) {
          std::cerr << "qbfe-probe: " << AFailure << '\n';
          code = 1;
        } else if (AThen) {
          AThen();
        }
        QTimer::singleShot(ASettleMs, &form, [&] { step(); });
      });
      timer->start(20);
    };
    QString carried;  // a line that waits for its turn
    bool closing = false;  // inside the close command's call, whose boxes come and go
    // Runs one line. The branches are tried in order, and several commands share a first word:
    // close and menu without an argument must be tested before their forms with one.
    step = [&] {
      // An error ends the script at the next step, with the rest of the lines unread. A carried
      // line counts as work left, even when the stream is at its end.
      if (code != 0 || (carried.isEmpty() && lines.atEnd())) {
        // Leaving from inside a modal dialog's loop would end that loop too: the script's end waits for it, and for
        // a close still under way, between whose boxes (a question answered, the waiting box not yet shown) no
        // dialog may be open for a moment.
        if (code == 0 && (QApplication::activeModalWidget() || closing)) {
          // Looks again in 20 ms instead of blocking, so the dialog's own loop can go on and
          // finish. After an error this wait is skipped.
          QTimer::singleShot(20, &form, [&] { step(); });
          return;
        }
        // The value given to the loop is not used; main returns code.
        QApplication::exit(0);
        return;
      }
      // exchange() hands over the waiting line and empties carried in one go, so it runs once and
      // the stream is read again afterwards.
      const QString line = carried.isEmpty() ? lines.readLine() : std::exchange(carried, QString());
      if (line.trimmed().isEmpty() || line.startsWith('#')) return next();
      const QString cmd = line.section(' ', 0, 0);
      // Everything after the first blank, unchanged: "type  a" with two blanks types a blank and
      // then a.
      const QString arg = line.section(' ', 1);
      // Input goes on after the events are sent: a dialog it opens runs while the script continues. Keys into the
      // identifier pop-up wait instead: the key that closes it hands the choice back before the script goes on.
      QPointer<QWidget> popup = QApplication::activeModalWidget();
      if (popup && !IsIdentifierPopup(popup)) popup = nullptr;
      // These five send keys or text to a widget and share the order of scheduling below; a new
      // command of this kind must be added here as well.
      const bool input = cmd == "type" || cmd == "key" || cmd == "select" || cmd == "ftype" || cmd == "fkey";
      if (input && popup && QApplication::activeWindow() != popup) {
        // The window system activates the pop-up a moment after it shows; the keys wait for it, as a user's do.
        carried = line;
        return waitThen([popup] { return !popup || QApplication::activeWindow() == popup; }, 5000,
                        "the identifier pop-up was not activated", 0);
      }
      // Scheduled before the keys are sent: a key that opens a modal dialog does not return until
      // the dialog ends, and the waiting step runs in its loop. With the pop-up open the step is
      // scheduled after the keys instead.
      if (input && !popup) next();
      if (cmd == "type") {
        TypeText(console, arg);
      } else if (cmd == "key") {
        if (!Key(console, arg)) {
          std::cerr << "qbfe-probe: unknown key " << arg.toStdString() << '\n';
          code = 2;
        }
      } else if (cmd == "ftype" || cmd == "fkey") {
        // Without a focused control (the keyboard resize mode) the keys go to the active window itself.
        QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        if (!focused) {
          std::cerr << "qbfe-probe: no widget has the focus\n";
          code = 2;
        } else if (cmd == "ftype") {
          TypeText(focused, arg);
        } else if (!Key(focused, arg)) {
          std::cerr << "qbfe-probe: unknown key " << arg.toStdString() << '\n';
          code = 2;
        }
      } else if (cmd == "caret") {
        // The focused editor's caret, 0-based, without a selection.
        TTextEditor* editor = nullptr;
        // The focus may be on an inner widget of the editor, so the search climbs through the
        // parents until one is a TTextEditor.
        for (QWidget* w = QApplication::focusWidget(); w && !editor; w = w->parentWidget())
          editor = dynamic_cast<TTextEditor*>(w);
        // X comes before Y: "3,0" puts the caret after three characters in the first line. Without
        // an editor around the focus the command fails.
        if (editor) editor->SetCaretPos(TPoint{arg.section(',', 0, 0).toInt(), arg.section(',', 1, 1).toInt()});
        else code = 2;
      } else if (cmd == "popup") {
        if (!PopupCommand(arg, code)) {
          std::cerr << "qbfe-probe: unknown popup command " << arg.toStdString() << '\n';
          code = 2;
        }
      } else if (cmd == "close" && arg.isEmpty()) {
        // As input: the boxes the close opens run while the script goes on. A nested close (the aborted job's
        // output) may close the window while the first close still waits.
        next();
        closing = true;
        // close() returns only when the window has decided, with its boxes answered meanwhile by
        // other steps. The flag around it keeps the script's end from leaving the loop during that
        // time.
        form.close();
        closing = false;
        // Judged by the window itself and not by close()'s result, since a nested close may have
        // hidden it.
        std::cout << "close|" << (form.isVisible() ? "refused" : "accepted") << std::endl;
        return;
      } else if (cmd == "status") {
        std::cout << "status|" << Utf16ToUtf8(form.BarText()) << std::endl;
      } else if (cmd == "hint") {
        // The script holds one line per command, so a line break in the hint is written as the
        // four characters \r\n and turned into CR LF here.
        TApplicationEvents::SetHint(QString(arg).replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n")));
      } else if (cmd == "geometry") {
        const QRect r = form.frameGeometry();
        const char* state = form.isMinimized() ? "minimized" : form.isMaximized() ? "maximized" : "normal";
        std::cout << "window|" << r.x() << ',' << r.y() << ',' << r.width() << ',' << r.height() << '|'
                  << (form.IsFullscreen() ? "none" : "sizeable") << '|' << state << std::endl;
      } else if (cmd == "settings") {
        Settings(form);
      } else if (cmd == "program") {
        if (!ProgramCommand(form, arg, code)) {
          std::cerr << "qbfe-probe: unknown program command " << arg.toStdString() << '\n';
          code = 2;
        }
      } else if (cmd == "select") {
        // One Shift+Left per character, so the selection grows exactly as it does for a user. A
        // count of 0, a negative one or a word that is no number sends nothing.
        for (int n = arg.toInt(); n > 0; --n) QTest::keyClick(console, Qt::Key_Left, Qt::ShiftModifier);
      } else if (cmd == "running") {
        // Must return: waitThen will schedule the next step, and the next() at the end of this
        // function would start a second chain of steps beside it. The same holds for the other
        // waits below.
        return waitThen([&] { return form.Kernel()->AsyncRunning(); }, 60000, "no job started", 0);
      } else if (cmd == "idle") {
        // The 50 ms afterwards give the window time for the events that the last job left behind,
        // before a dump reads the console.
        return waitThen([&] { return IsIdle(form); }, 60000, "the kernel did not become idle", 50);
      } else if (cmd == "wait") {
        // Schedules step itself, so the script pauses while the event loop keeps running and boxes
        // are answered.
        QTimer::singleShot(arg.toInt(), &form, [&] { step(); });
        return;
      } else if (cmd == "modal") {
        return waitThen([] { return QApplication::activeModalWidget() != nullptr; }, 10000, "no modal dialog opened", 50);
      } else if (cmd == "endmodal") {
        // A QDialog is rejected, as Escape does; another modal widget is closed. With neither open
        // the command just waits for the level to be 0, which holds for nested dialogs only when
        // the outermost has ended too.
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
        else if (modal) modal->close();
        return waitThen([] { return ModalLevel() == 0; }, 10000, "the modal dialog did not end", 50);
      } else if (cmd == "faders") {
        Faders();
      } else if (cmd == "active") {
        // The window system activates a window a moment after it is asked to.
        return waitThen([] { return QApplication::activeWindow() != nullptr; }, 5000, "no active window", 0, [] {
          std::cout << "active|" << QApplication::activeWindow()->windowTitle().toStdString() << std::endl;
        });
      } else if (cmd == "dump") {
        Dump(form);
      } else if (cmd == "history") {
        History(form);
      } else if (cmd == "shot") {
        // Gives pending paints and layout changes time to finish, so the picture shows the settled
        // window. The other shots wait in the same way.
        Pump(100);
        if (!form.grab().save(arg, "PNG")) code = 1;
      } else if (cmd == "screen") {
        Pump(100);
        QScreen* screen = QGuiApplication::primaryScreen();
        // Window id 0 stands for the whole screen, so menus and other windows are included, unlike
        // grab(), which draws one widget.
        if (!screen || !screen->grabWindow(0).save(arg, "PNG")) code = 1;
      } else if (cmd == "windows") {
        ListWindows();
      } else if (cmd == "shotwin") {
        QStringList file;
        QWidget* w = WindowNamed(CaptionOf(arg, 1, file));
        Pump(100);
        if (!w || file.isEmpty() || !w->grab().save(file[0], "PNG")) {
          std::cerr << "qbfe-probe: no window to shoot\n";
          code = 1;
        }
      } else if (cmd == "uxform") {
        auto* tool = new TUxForm(&form);
        // The tool window is not kept here; closing it deletes it, and until then the main window
        // owns it.
        tool->setAttribute(Qt::WA_DeleteOnClose);
        tool->setWindowTitle(QStringLiteral("Tool"));
        tool->SetClientSize(QSize(arg.section(' ', 0, 0).toInt(), arg.section(' ', 1, 1).toInt()));
        tool->show();
        // Waits until the window system has exposed the window, because before that its position
        // and size may not be final for a windows line that follows.
        WaitFor([tool] { return tool->isVisible() && tool->windowHandle() && tool->windowHandle()->isExposed(); });
        Pump(50);
      } else if (cmd == "uicolour") {
        if (!UiColour(form, arg.isEmpty() ? QStringList() : arg.split(' '))) {
          std::cerr << "qbfe-probe: no dialog or a wrong uicolour command\n";
          code = 2;
        }
      } else if (cmd == "mark") {
        std::cout << "mark|" << std::endl;
      } else if (cmd == "layout" && arg.isEmpty()) {
        Layout(form);
      } else if (cmd == "layout") {
        // The gallery layout is not offered here and gives the error code, as does any other word.
        if (arg == "console") form.SetGUIMode(guiConsole);
        else if (arg == "mixed") form.SetGUIMode(guiMixed);
        else code = 2;
      } else if (cmd == "cbar") {
        // The notification text is read only while the bar is in its simple mode; a leftover text
        // from before would otherwise be reported as showing.
        const QString simple = form.ConsoleStatusSimpleMode() ? form.ConsoleStatusSimple->text() : QString();
        std::cout << "cbar|" << form.ConsoleStatusPanels[0]->text().toStdString() << '|'
                  << form.ConsoleStatusPanels[1]->text().toStdString() << '|' << simple.toStdString() << std::endl;
      } else if (cmd == "barclick") {
        // As input: the go-to box it opens runs while the script goes on.
        next();
        // Sent after next(), since the box it opens runs its loop inside this call. The height is
        // the middle of the bar; only x comes from the script.
        QTest::mouseDClick(form.ConsoleStatusBar, Qt::LeftButton, Qt::NoModifier,
                           QPoint(arg.toInt(), form.ConsoleStatusBar->height() / 2));
        return;
      } else if (cmd == "slider") {
        form.ZoomControl->SetZoomLevel(arg.toDouble());
      } else if (cmd == "zoom") {
        std::cout << "zoom|" << form.teConsole->Zoom() << '|' << form.ZoomControl->ZoomLevel() << std::endl;
      } else if (cmd == "findbar") {
        std::cout << "findbar|" << (form.pnFind->isVisible() ? 1 : 0) << '|'
                  << Utf16ToUtf8(form.eFind->TextFile()->GetPlainText()) << '|' << form.FindMatchCount() << std::endl;
      } else if (cmd == "ctxmenu") {
        // Prepares the menu as its opening would and then lists three fixed items with 1 or 0, so
        // hidden ones are reported too, unlike taskmenu.
        form.teConsoleBeforeContextPopup();
        for (QAction* a : {form.mnuNewCodeBlock, form.mnuExecCodeBlock, form.mnuRemoveCodeBlock})
          std::cout << "menu|" << a->text().section('\t', 0, 0).toStdString() << '|' << (a->isVisible() ? 1 : 0) << '\n';
        std::cout.flush();
      } else if (cmd == "resizemode") {
        std::cout << "resizemode|" << form.ResizeMode() << std::endl;
      } else if (cmd == "postmode") {
        bool ok = false;
        // Only checked for being a number; its range is not, so values outside the known layouts
        // reach the window as well.
        const int mode = arg.toInt(&ok);
        if (ok) form.PostGUIMode(mode);
        else code = 2;
      } else if (cmd == "cursor") {
        const QPoint p = form.mapFromGlobal(QCursor::pos());
        std::cout << "cursor|" << p.x() << ',' << p.y() << std::endl;
      } else if (cmd == "tasks") {
        Tasks(form);
      } else if (cmd == "taskselect") {
        TaskFrm->teTasks->SetListBoxItemIndex(arg.toInt());
      } else if (cmd == "taskkey") {
        if (!Key(TaskFrm->teTasks, arg)) code = 2;
      } else if (cmd == "taskmenu") {
        TaskMenu();
      } else if (cmd == "taskcommand") {
        if (!TaskCommand(arg)) {
          std::cerr << "qbfe-probe: no task command " << arg.toStdString() << '\n';
          code = 2;
        }
      } else if (cmd == "balloon") {
        TTextEditor& t = *TaskFrm->teTasks;
        if (t.BalloonVisible()) {
          std::cout << "balloon|" << Utf16ToUtf8(t.BalloonTitle()) << '\n';
          // The text uses CR LF between lines and each becomes an output line without a tag.
          // Nothing is printed while no balloon is visible.
          for (const QString& l : QString::fromStdU16String(t.BalloonText()).split(QStringLiteral("\r\n")))
            std::cout << l.toStdString() << '\n';
        }
        std::cout.flush();
      } else if (cmd == "taskline") {
        // A point inside line N of the task list on the screen, for a driver's clicks.
        TTextEditor& t = *TaskFrm->teTasks;
        // Asks for the pixel of column 0 in line N, counted from 0. The 4 pixels added move the
        // point off the corner, where rounding could put a click on the line above.
        const TPoint at = t.PhysicalPixelAtChar({0, arg.toInt()});
        PrintClickPoint("taskline", *t.viewport(), QPoint(at.X + 4, at.Y + 4));
      } else if (cmd == "taskshot") {
        Pump(100);
        if (!TaskFrm->grab().save(arg, "PNG")) code = 1;
      } else if (cmd == "answer") {
        // Queued behind the answers already waiting, those of the command line first. The script
        // does not stop here, so an answer is normally given before the line that opens its box.
        GAnswers.push_back(arg);
      } else if (cmd == "idents") {
        Idents();
      } else if (cmd == "ident-select") {
        IdentSelect(arg.split(' ', Qt::SkipEmptyParts));
      } else if (cmd == "ident-menu" || cmd == "ident-key") {
        // As input: the script goes on while a box the command opens runs.
        next();
        if (cmd == "ident-menu") {
          // The menu's preparation runs first, so that the test for an enabled item sees the
          // present selection.
          IdentFrm->pmIdentsPopup();
          QAction* a = MenuItemNamed(IdentFrm->pmIdents, arg);
          if (!a) {
            std::cerr << "qbfe-probe: no identifier menu item " << arg.toStdString() << '\n';
            code = 2;
          } else if (!a->isEnabled()) {
            // A disabled item is a result to print and not an error, so a script can check for it;
            // only a missing item ends the run.
            std::cout << "menu|disabled" << std::endl;
          } else {
            a->trigger();
          }
        } else if (!Key(IdentFrm->lvIdents->View(), arg)) {
          code = 2;
        }
        return;
      } else if (cmd == "identrow") {
        // The screen point at the middle of the first row of the name, for a driver's clicks.
        TListViewEx& l = *IdentFrm->lvIdents;
        // Prints nothing when no row has the name, so a driver can ask again until it appears.
        for (int32_t i = 0; i < l.ItemCount(); ++i)
          if (QString::fromStdU16String(l.Item(i).Caption) == arg) {
            const QRect r = l.View()->visualRect(l.View()->model()->index(i, 0));
            PrintClickPoint("identrow", *l.View()->viewport(), r.center());
            break;
          }
      } else if (cmd == "clientpoint") {
        // CAPTION X Y: the caption may hold blanks.
        const QStringList v = arg.split(' ');
        // The last two words are the point and the rest is the caption: "Plot 1 10 20" is the
        // point 10,20 in the window Plot 1. At least three words are needed.
        QWidget* w = v.size() >= 3 ? WindowNamed(v.mid(0, v.size() - 2).join(' ')) : nullptr;
        if (w) PrintClickPoint("clientpoint", *w, QPoint(v[v.size() - 2].toInt(), v.last().toInt()));
        else code = 2;
      } else if (cmd == "button") {
        // The screen point of the modal box's button with the caption, for a driver's clicks.
        if (QWidget* box = QApplication::activeModalWidget())
          if (QPushButton* b = ButtonNamed(box, arg)) PrintClickPoint("button", *b, b->rect().center());
      } else if (cmd == "waitfile") {
        return waitThen([arg] { return QFile::exists(arg); }, 10000, "no file " + arg.toStdString(), 0);
      } else if (cmd == "panel") {
        Panel(form);
      } else if (cmd == "menu" && arg.isEmpty()) {
        // The start menu opened by a click on its button, listed, then closed.
        // A click within 100 ms of the menu's closing belongs to the closing click and opens nothing: the next
        // click waits that long after the last listing closed it.
        static QElapsedTimer sinceClose;
        // Measured from the last Escape sent to the menu: 40 ms after it the click waits another
        // 110 ms, after 150 ms or more, or the first time, it does not wait.
        const qint64 wait = sinceClose.isValid() ? std::max<qint64>(0, 150 - sinceClose.elapsed()) : 0;
        QTimer::singleShot(wait, &form, [&form] { QTest::mouseClick(form.btnQuorbex, Qt::LeftButton); });
        // Listed and closed once it shows; the script goes on when the main window is active again.
        auto listed = std::make_shared<bool>(false);
        return waitThen(
            [&form, listed] {
              // The condition does work of its own, once: the tick that first sees the menu prints
              // it, sends Escape and asks for activation. The shared flag stops later ticks from
              // repeating that.
              if (!*listed && form.QuorbexMenu->isVisible()) {
                PrintStartMenu(form.QuorbexMenu, QString());
                QTest::keyClick(form.QuorbexMenu, Qt::Key_Escape);
                sinceClose.start();
                form.activateWindow();
                *listed = true;
              }
              // Being listed is not enough. The next line may type, and its keys need the main
              // window active again.
              return *listed && QApplication::activeWindow() == &form;
            },
            5000, "the start menu did not open and close", 0);
      } else if (cmd == "focus") {
        QWidget* w = QApplication::focusWidget();
        std::cout << "focus|" << (w ? ClassNameOf(w) : std::string()) << '|'
                  << (w ? w->objectName().toStdString() : std::string()) << std::endl;
      } else if (cmd == "openfiles") {
        AnswerNextFileDialog(&form, arg.split(' ', Qt::SkipEmptyParts));
      } else if (cmd == "menu" && !VisualControlOf(form, arg.section(' ', 0, -2))) {
        // A window without a diagram or scene: its own context menu (object windows, players).
        if (ObjectWindowCommand(cmd, arg, code, WindowNamed, next)) return;
      } else if (cmd == "menu") {
        // As input: a dialog the item opens runs while the script goes on.
        next();
        // The last word is the item and the words before it are the caption, so an item of this
        // command is named by one word: "Plot 1 Copy" means Copy in Plot 1.
        const QString item = arg.section(' ', -1);
        QWidget* ctl = VisualControlOf(form, arg.section(' ', 0, -2));
        bool hidden = false;
        QAction* a = ctl ? ControlMenuItem(ctl, item, hidden) : nullptr;
        if (!a) {
          std::cerr << "qbfe-probe: no menu item for " << line.toStdString() << '\n';
          code = 2;
        } else if (hidden) {
          std::cout << "menu|hidden" << std::endl;
        } else {
          a->trigger();
        }
        return;
      } else if (cmd == "mainwin") {
        const QStringList v = arg.split(' ');
        if (v.size() != 4) code = 2;
        else form.setGeometry(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt());
      } else if (cmd == "visfrm") {
        // As the selectors make it: owned by the main window, captioned, shown.
        auto* w = new TVisFrm(&form);
        w->setWindowTitle(arg);
        w->show();
        // Waits for the window to be exposed, up to the 10 seconds that WaitFor allows, so that
        // later lines find it painted. The line goes on even if that time runs out.
        WaitFor([w] { return w->windowHandle() && w->windowHandle()->isExposed(); });
      } else if (cmd == "setsize") {
        const QStringList v = arg.split(' ');
        if (v.size() != 3) code = 2;
        else GSetSize = TSizeAnswer{v[0].toInt(), v[1].toInt(), v[2].toDouble()};
      } else if (cmd == "winkey" || cmd == "syscommand" || cmd == "winresize" || cmd == "close") {
        // As input: a dialog the command opens runs while the script goes on.
        next();
        QStringList rest;
        const bool shift = cmd == "close" && arg.startsWith("shift ");
        // Drops the six characters of "shift " so that only the caption remains: "shift Plot 1"
        // closes the window Plot 1 as if Shift were held.
        const QString args = shift ? arg.mid(6) : arg;
        // Says how many words after the caption belong to the command: the key or the number is
        // one, a width and a height are two, and close has none.
        const int trailing = cmd == "winkey" || cmd == "syscommand" ? 1 : cmd == "winresize" ? 2 : 0;
        QWidget* w = WindowNamed(CaptionOf(args, trailing, rest));
        if (!w || rest.size() != trailing) {
          std::cerr << "qbfe-probe: no window for " << line.toStdString() << '\n';
          code = 2;
          return;
        }
        if (cmd == "winkey") {
          QWidget* target = w->focusWidget() ? w->focusWidget() : w;
          // A single lower-case letter is clicked as a character, so the window receives its text;
          // names, capitals and combinations such as ctrl+c go through Key.
          if (rest[0].size() == 1 && rest[0][0].isLower()) QTest::keyClick(target, rest[0][0].toLatin1());
          else if (!Key(target, rest[0])) code = 2;
        } else if (cmd == "syscommand") {
          // Only a visualisation window has this call. Another window with the caption ignores the
          // command without an error.
          if (auto* v = qobject_cast<TVisFrm*>(w)) v->SysCommand(rest[0].toInt());
        } else if (cmd == "winresize") {
          w->resize(rest[0].toInt(), rest[1].toInt());
        } else {
          // The hook is shared by all windows of the class, so the old one is put back after the
          // close. close() works before it returns, which keeps the replacement limited to this
          // one call.
          const std::function<bool()> held = TVisFrm::ShiftHeld;
          TVisFrm::ShiftHeld = [shift] { return shift; };
          w->close();
          TVisFrm::ShiftHeld = held;
        }
        return;
      } else if (cmd == "clipboard" && arg.isEmpty()) {
        String text;
        GetClipboardText(text);
        std::cout << "clipboard|" << Utf16ToUtf8(text) << std::endl;
      } else if (cmd == "popups") {
        for (QWidget* w : QApplication::topLevelWidgets()) {
          auto* menu = qobject_cast<QMenu*>(w);
          if (!menu || !menu->isVisible()) continue;
          QStringList items;
          // Captions are printed as they are, with access-key marks and the shortcut after a tab,
          // unlike the other menu listings.
          for (QAction* a : menu->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
          std::cout << "popup|" << items.join(',').toStdString() << '\n';
        }
        std::cout.flush();
      } else if (cmd == "theme") {
        const TUxTheme t = TUx::CurrentTheme();
        std::cout << "theme|" << Utf16ToUtf8(ColorToHex(t.ActiveCaptionColor)) << '|'
                  << Utf16ToUtf8(ColorToHex(t.InactiveCaptionColor)) << '\n';
        std::cout.flush();
      } else if (cmd == "msgbox") {
        bool ok = false;
        const int n = arg.toInt(&ok);
        // Cancel empties the answer, which is also the state without this command, so it can take
        // back a number armed earlier. Each use arms one box only.
        if (arg == "cancel") dialogs.Answer.reset();
        else if (ok) dialogs.Answer = n;
        else code = 2;
      } else if (cmd == "inputbox") {
        if (arg == "cancel") dialogs.InputText.reset();
        else dialogs.InputText = FromQStr(arg);
      } else if (cmd == "clipboard" && !arg.isEmpty()) {
        // The empty argument was handled further up as the command that prints the clipboard, so
        // only filling it is left here.
        if (!FillClipboard(arg)) {
          std::cerr << "qbfe-probe: bad clipboard command " << arg.toStdString() << '\n';
          code = 2;
        }
      } else if (IsDocCommand(cmd)) {
        // The script goes on once the command is done, also when its error leaves for the error box; boxes it
        // opens take the answers given before it.
        struct TThen {
          // Called from the destructor, which also runs while an exception leaves this block. A
          // plain call after DocCommand would be skipped then, and the script would stop without
          // an end.
          std::function<void()> Next;
          ~TThen() { Next(); }
        } then{next};
        // The two typing functions are passed in, so documentation commands send keys in the same
        // way as this script does.
        DocCommand(cmd, arg, {TypeText, Key}, code);
        return;
      } else if (cmd == "vismgr") { VisMgrCommand(form, arg, code);
      } else if (cmd == "eval") {
        EvalCommand(form, arg);
      } else if (ObjectWindowCommand(cmd, arg, code, WindowNamed, next)) {
        return;
      } else if (WndMgrCommand(form, cmd, arg, code, WindowNamed, next)) {
        return;
      } else {
        std::cerr << "qbfe-probe: unknown command " << cmd.toStdString() << '\n';
        // The next() below still runs, and the step it schedules sees the code and ends the
        // script.
        code = 2;
      }
      if (input && popup) {
        // Still open after the key: the next line continues inside it. Otherwise the wait ends
        // when the pop-up object is destroyed, which the QPointer shows by turning null.
        if (popup->isVisible()) return next();
        // The pop-up has closed: the line that opened it ends when the pop-up is gone.
        return waitThen([popup] { return popup.isNull(); }, 10000, "the identifier pop-up stayed", 0);
      }
      // For the commands that neither returned nor scheduled the step themselves. Input outside
      // the pop-up has called next() before its keys, and a second call would run two lines for
      // one.
      if (!input) next();
    };
    // Only queued here; the first line runs once exec() has started the loop, so exit() always has
    // a loop to end.
    next();
    app.exec();
    // Separates the script's output from the last dump, which is printed after an error too.
    std::cout << "--\n";
    Dump(form);
    if (!shot.isEmpty()) {
      Pump(100);
      if (!form.grab().save(shot, "PNG")) code = 1;
    }
    // The scripted dialogs are a local of this block, so the program must let go of them before
    // the block ends and their memory with it.
    SetKernelDialogs(nullptr);
    // Done while the main window still exists, since the block's end, which destroys it, comes
    // after this call.
    SweepVisualRegistries();
  }
  EndDocProbe();
  FinalizeFrontEndUnit();
  FinalizeFormFader();
  // Lets a driver that sees only the output read the graphics test's result; the same number is
  // the process's exit code.
  if (!grphtest.isEmpty()) std::cout << "exit|" << code << std::endl;
  return code;
}
