// qbfe-probe's program windows and message boxes: the "program …" commands on the main window's program editors
// and the answer given to the next message box.
#include "qbfe-probe-program.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <iostream>

#include "EditorStatusBar.h"
#include "IdentSearch.h"
#include "MainForm.h"
#include "ProgramEditorForm.h"
#include "QtText.h"
#include "StartMenuPopup.h"
#include "TaskDialog.h"
#include "TextEditor.h"
#include "UxPanel.h"
#include "ZoomControl.h"

namespace {

// Runs script commands on program editors, their Program menu and the identifier pop-up, and
// answers modal dialogs from a timer. The sub-commands "new", "open" and a number choose the
// target editor, and the later ones act on it until another is chosen or its window is destroyed.
// An answer is stored ahead of time and given to the first dialog it fits, so it can be left ready
// before the command that opens the dialog. Waits run the event loop, so timers and window events
// go on meanwhile.
QPointer<TProgramEditor> GTarget;
QString GAnswer;
// Kept apart from the answer's text, because an empty string is a valid answer to an input dialog.
bool GAnswerPending = false;

void Pump(int AMs) {
  QElapsedTimer t;
  t.start();
  // The body runs before the test, so events are processed at least once even for 0 ms.
  do QApplication::processEvents(QEventLoop::AllEvents, 20);
  while (t.elapsed() < AMs);
}

// Runs the event loop until ADone holds, at most AMs milliseconds.
template <typename F>
bool PumpUntil(F ADone, int AMs = 5000) {
  QElapsedTimer t;
  t.start();
  while (!ADone()) {
    if (t.elapsed() > AMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

std::string Text(const QString& AText) { return AText.toStdString(); }

// Drops the mnemonic marks, so a button "&Save" is matched and printed as "Save".
QString Stripped(QString ACaption) { return ACaption.remove('&'); }

QString LabelText(QWidget* AForm, const char* AName) {
  auto* l = AForm->findChild<QLabel*>(QString::fromLatin1(AName));
  // A label that is missing or hidden within the form gives an empty text, so its field in the
  // output stays empty.
  return l && l->isVisibleTo(AForm) ? l->text() : QString();
}

// Looks for the next message box while an answer is pending; prints it and presses the named button.
// The one-value input dialog: printed as input|TITLE|PROMPT|INITIAL|VALUE, the value entered, OK when it is
// enabled, else Cancel.
bool AnswerInput() {
  QWidget* form = QApplication::activeModalWidget();
  auto* edit = form ? form->findChild<QLineEdit*>("edit") : nullptr;
  auto* ok = form ? form->findChild<QPushButton*>("ok") : nullptr;
  // The dialog is recognised by its children named "edit" and "ok"; anything else returns false
  // and is left to the message box search.
  if (!edit || !ok || !form->isVisible()) return false;
  // Cleared before any click: the click can run other code and further timer ticks, which must not
  // use the same answer twice.
  GAnswerPending = false;
  std::cout << "input|" << Text(form->windowTitle()) << '|' << Text(form->accessibleDescription()) << '|'
            << Text(edit->text()) << '|' << Text(GAnswer) << std::endl;
  edit->setText(GAnswer);
  // Read after the text is set, so that handlers reacting to the new value have already enabled or
  // disabled OK.
  if (ok->isEnabled()) ok->click();
  else if (auto* cancel = form->findChild<QPushButton*>("cancel")) cancel->click();
  return true;
}

void AnswerBox() {
  // An input dialog is tried first, and when it takes the answer nothing is left for a box.
  if (!GAnswerPending || AnswerInput()) return;
  auto* box = qobject_cast<TTaskDialogForm*>(QApplication::activeModalWidget());
  if (!box || !box->isVisible()) return;
  for (QPushButton* b : box->findChildren<QPushButton*>()) {
    // When no button has the wanted caption, the box stays open and the answer stays pending for
    // the next tick.
    if (Stripped(b->text()) != GAnswer) continue;
    GAnswerPending = false;
    // Printed before the click, since the click may close the box and its texts are read from it.
    std::cout << "box|" << Text(box->windowTitle()) << '|' << Text(LabelText(box, "Title")) << '|'
              << Text(LabelText(box, "Text")) << '|' << Text(GAnswer) << std::endl;
    b->click();
    return;
  }
}

void Rect(const char* AName, const QRect& R) {
  std::cout << AName << '|' << R.x() << ',' << R.y() << ',' << R.width() << ',' << R.height() << '\n';
}

void Dump(TProgramEditor& E) {
  TTextEditor& t = *E.teProgram;
  std::cout << "editor|" << Text(E.windowTitle()) << '\n';
  std::cout << "modified|" << (E.Modified() ? 1 : 0) << '\n';
  for (int32_t i = 0; i < t.LineCount(); ++i) std::cout << "line|" << Utf16ToUtf8(t.GetLine(i)) << '\n';
  std::cout << "pcaret|" << t.CaretPos().X << ',' << t.CaretPos().Y << '\n';
  std::cout << "pselend|" << t.SelEndPos().X << ',' << t.SelEndPos().Y << '\n';
  if (E.TreeShown()) std::cout << "treepane|shown " << E.teAST->width() << '\n';
  else std::cout << "treepane|hidden\n";
  std::cout << "execute|" << (E.aExecute->isEnabled() ? "on" : "off") << '\n';
  const QString simple = QStr(E.sbProgram->SimpleText());
  // A simple text, when there is one, takes the place of the first panel's text.
  std::cout << "pstatus|" << Text(simple.isEmpty() ? E.sbProgram->Panel(0)->text() : simple) << '|'
            << Text(E.sbProgram->Panel(1)->text()) << '\n';
  std::cout << "parser|" << Utf16ToUtf8(E.sbParser->Caption()) << '\n';
  // Without a tree there is no "tree|" line at all, rather than one empty line.
  if (!E.AST().empty())
    for (const QString& line : QStr(E.AST()).split(QStringLiteral("\r\n"))) std::cout << "tree|" << Text(line) << '\n';
  std::cout << "pzoom|" << t.Zoom() << '|' << Text(QString::number(E.zcProgram->ZoomLevel())) << '\n';
  std::cout.flush();
}

// Clicks the Program button through the window system, as the mouse does; the menu's loop runs inside. While it is
// open, its place and items are printed and it is closed by Escape or, with AAgain, by a second click on the button.
void Menu(TProgramEditor& E, bool AAgain) {
  TUxButton* button = E.btnProgram;
  TPopupMenu* menu = E.ProgramMenu;
  QWindow* window = E.windowHandle();
  // In window coordinates, because the clicks go to the QWindow and Qt then finds the widget, as
  // for real mouse input.
  const QPoint at = button->mapTo(&E, button->rect().center());
  bool seen = false;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (seen || !menu->isVisible()) return;
    // Set first, so that later ticks neither print the menu again nor send a second closing input.
    seen = true;
    Rect("button", QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
    Rect("pmenu", menu->geometry());
    std::cout << "down|" << (button->Down() ? 1 : 0) << '\n';
    for (QAction* a : menu->actions())
      std::cout << "item|" << (a->isSeparator() ? std::string("-") : Text(Stripped(a->text()))) << '\n';
    std::cout.flush();
    if (AAgain) {
      QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
      QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
    } else {
      QTest::keyClick(menu, Qt::Key_Escape);
    }
  });
  // Must run before the click, which does not return while the menu is open; only the timer can
  // look at the menu and close it.
  poll.start();
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
  poll.stop();
  if (!seen) std::cout << "pmenu|none\n";
  // Gives a menu that reopens after closing time to appear, so "open|1" reveals one that stayed or
  // came back. It is then closed, so that the next command does not meet it.
  Pump(300);
  std::cout << "open|" << (menu->isVisible() ? 1 : 0) << std::endl;
  if (menu->isVisible()) menu->close();
}

bool Activate(TProgramEditor* AEditor) {
  // Set before the wait, so the editor is the target even if it does not become active in time.
  GTarget = AEditor;
  return PumpUntil([AEditor] { return QApplication::activeWindow() == AEditor; });
}

}  // namespace

void StartBoxAnswerer(QObject* AOwner) {
  // The timer also ticks inside a modal dialog's own event loop, which is how a dialog is answered
  // while the command that opened it is still blocked. It lives as long as AOwner.
  auto* t = new QTimer(AOwner);
  t->setInterval(10);
  QObject::connect(t, &QTimer::timeout, [] { AnswerBox(); });
  t->start();
}

void AnswerNextBox(const QString& AButton) {
  // The button's caption without "&", or the value for an input dialog. A second call before any
  // dialog replaces the first answer.
  GAnswer = AButton;
  GAnswerPending = true;
}

// The return value tells whether the command was understood, and failures go to ACode. An unknown
// word or a number out of range gives false. The sub-commands handled before the target check work
// without a target editor.
bool ProgramCommand(TQuorbexMainForm& AForm, const QString& AArgs, int& ACode) {
  const QString sub = AArgs.section(' ', 0, 0);
  // The rest keeps its spaces: "open my file.x" gives the path "my file.x".
  const QString arg = AArgs.section(' ', 1);
  if (sub == "new") {
    if (!Activate(AForm.NewProgram())) std::cerr << "qbfe-probe: the program window did not become active\n";
    return true;
  }
  if (sub == "open") {
    // An error while opening is reported as an "error|" line on the normal output and leaves ACode
    // unchanged, so a script can expect it.
    try {
      if (!Activate(AForm.OpenProgram(FromQStr(arg)))) std::cerr << "qbfe-probe: the program window did not become active\n";
    } catch (const Exception& e) {
      std::cout << "error|" << Utf16ToUtf8(e.Message()) << std::endl;
    }
    return true;
  }
  if (sub == "list") {
    int n = 0;
    // Numbered from 1 in the order of ProgramEditors(), the same numbers that select an editor
    // below.
    for (TProgramEditor* e : AForm.ProgramEditors()) std::cout << "program|" << ++n << '|' << Text(e->windowTitle()) << '\n';
    std::cout.flush();
    return true;
  }
  bool isIndex = false;
  // For a word that is no number isIndex stays false and the named sub-commands are tried; "2"
  // picks editors[1].
  const int index = sub.toInt(&isIndex);
  if (isIndex) {
    const auto editors = AForm.ProgramEditors();
    if (index < 1 || index > static_cast<int>(editors.size())) return false;
    editors[static_cast<size_t>(index - 1)]->activateWindow();
    Activate(editors[static_cast<size_t>(index - 1)]);
    return true;
  }
  // GTarget turns null by itself when its window is destroyed, so a command after that ends here
  // with code 2 and does not touch a dead editor.
  if (!GTarget) {
    std::cerr << "qbfe-probe: no program window\n";
    ACode = 2;
    return true;
  }
  TProgramEditor& e = *GTarget;
  if (sub == "save") {
    e.Save();
  } else if (sub == "saveas") {
    e.SaveAsFile(FromQStr(arg));
  } else if (sub == "close") {
    QPointer<TProgramEditor> editor(&e);
    // Closing can destroy the editor, so e must not be used after this line.
    editor->close();
    Pump(50);
  } else if (sub == "tree") {
    e.aShowAST->trigger();
  } else if (sub == "width") {
    const int w = arg.toInt();
    e.resize(w, e.height());
    // The window system may refuse or delay the new size. After 5 s this is only a warning, and
    // ACode is unchanged.
    if (!PumpUntil([&] { return e.width() == w; })) std::cerr << "qbfe-probe: the window kept its width\n";
    Pump(50);
  } else if (sub == "menu") {
    Menu(e, arg == "again");
  } else if (sub == "dblclick") {
    // On panel 0 or 1, as the mouse double-clicks there.
    const int x = arg == "1" ? e.sbProgram->PanelWidth(0) + 10 : 10;
    // The click lands 10 pixels inside the panel, at half height: with a first panel of 120
    // pixels, panel 1 is hit at x = 130.
    QTest::mouseDClick(e.sbProgram, Qt::LeftButton, Qt::NoModifier, QPoint(x, e.sbProgram->height() / 2));
  } else if (sub == "zoom") {
    // The slider moved as by the mouse: its change reaches the editor.
    e.zcProgram->SetZoomLevel(arg.toDouble());
  } else if (sub == "dump") {
    Dump(e);
  } else if (sub == "shot") {
    // Lets pending repaints finish before the picture is taken.
    Pump(100);
    if (!e.grab().save(arg, "PNG")) ACode = 1;
  } else {
    return false;
  }
  return true;
}

bool IsIdentifierPopup(QWidget* AWidget) { return dynamic_cast<TIdentSearchForm*>(AWidget) != nullptr; }

bool PopupCommand(const QString& AArgs, int& ACode) {
  // The pop-up is found as the active modal widget, so this has to be called while its own event
  // loop is running.
  auto* form = dynamic_cast<TIdentSearchForm*>(QApplication::activeModalWidget());
  if (!form) {
    std::cerr << "qbfe-probe: no identifier pop-up is open\n";
    ACode = 2;
    return true;
  }
  const QString sub = AArgs.section(' ', 0, 0);
  if (sub.isEmpty()) {
    TTextEditor& lb = *form->lb;
    std::cout << "popup|" << Text(form->windowTitle()) << '\n';
    // A text editor serves as the list, and a single empty line stands for no items.
    const bool empty = lb.LineCount() == 1 && lb.GetLine(0).empty();
    if (!empty)
      for (int32_t i = 0; i < lb.LineCount(); ++i) std::cout << "item|" << Utf16ToUtf8(lb.GetLine(i)) << '\n';
    const int32_t selected = lb.ListBoxItemIndex();
    // A negative index means no selection and prints an empty name.
    std::cout << "selected|" << (selected < 0 ? std::string() : Utf16ToUtf8(lb.GetLine(selected))) << std::endl;
    return true;
  }
  if (sub == "kinds") {
    form->pmListPopup();  // the check marks as the menu shows them on opening
    for (QAction* a : form->pmList->actions())
      std::cout << "kind|" << Text(a->text()) << '|' << (a->isChecked() ? 1 : 0) << '\n';
    std::cout.flush();
    return true;
  }
  if (sub == "shot") {
    if (!form->grab().save(AArgs.section(' ', 1), "PNG")) ACode = 1;
    return true;
  }
  if (sub == "toggle") {
    const int n = AArgs.section(' ', 1, 1).toInt();
    const auto items = form->pmList->actions();
    // Counts from 1 in the order "kinds" prints. A word that is no number reads as 0 and is
    // refused too.
    if (n < 1 || n > items.size()) return false;
    items[n - 1]->trigger();
    return true;
  }
  return false;
}
