// qbfe-probe: starts the front end's main window as the program does, plays a script of typed text and keys on its
// console, waits for the kernel between jobs and prints the console as "class|text" lines; optionally a PNG of the
// window. Runs on the X display, or offscreen when there is none.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTest>
#include <QEventLoop>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>

#include "FrontEndUnit.h"
#include "MainForm.h"
#include "QtText.h"
#include "TextEditor.h"
#include "qbfe-probe-program.h"

namespace {

void Usage() {
  std::cerr << "usage: qbfe-probe [--script FILE|-] [-o SHOT.png]\n"
               "Script lines (# starts a comment):\n"
               "  type TEXT          types the characters of TEXT on the console\n"
               "  key [MODS+]NAME    one key: Enter, Left, Right, Up, Down, Home, End, Backspace, Delete, Tab, Escape\n"
               "                     or a letter; MODS: ctrl, shift, alt joined by +\n"
               "  select N           extends the selection N characters to the left of the caret (Shift+Left)\n"
               "  idle               waits until every job sent from the console has printed its output\n"
               "  wait MS            runs the event loop for MS milliseconds\n"
               "  dump               prints the console lines as class|text, then caret|X,Y and selend|X,Y\n"
               "  history            prints kernel|TEXT for every command the kernel received, oldest first\n"
               "  shot FILE          writes a PNG of the window\n"
               "  ftype TEXT, fkey [MODS+]NAME   the same into the widget that has the focus\n"
               "  answer BUTTON      the next message box: printed as box|CAPTION|MAIN|SECOND|BUTTON, closed by BUTTON;\n"
               "                     or the next input dialog: input|TITLE|PROMPT|INITIAL|BUTTON, BUTTON entered\n"
               "  caret X,Y          the focused editor's caret (0-based)\n"
               "  popup              the identifier pop-up: popup|TITLE, item|TEXT per line, selected|TEXT\n"
               "  popup kinds|toggle N   its kind menu: kind|CAPTION|0|1 as on opening; item N clicked\n"
               "  popup shot FILE    a PNG of the pop-up\n"
               "                     (the lines after the key that opens the pop-up run inside it)\n"
               "  program new|open FILE|list|N|save|saveas FILE|close|tree|width W|menu [again]|dump|shot FILE|\n"
               "          dblclick 0|1|zoom LEVEL\n"
               "                     the program windows: new or opened (error|MESSAGE), listed, the N-th made the\n"
               "                     target, saved, closed, the tree pane toggled, resized, the Program menu, dumped\n"
               "The console is dumped once more at the end; -o writes a last shot.\n";
}

void Pump(int AMs) {
  QElapsedTimer t;
  t.start();
  do QApplication::processEvents(QEventLoop::AllEvents, 20);
  while (t.elapsed() < AMs);
}

bool WaitIdle(TQuorbexMainForm& AForm) {
  QElapsedTimer t;
  t.start();
  while (AForm.JobsInFlight() > 0 || AForm.Kernel()->AsyncRunning() || !AForm.Kernel()->WorkQueue().empty()) {
    if (t.elapsed() > 60000) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  Pump(50);
  return true;
}

void Dump(TQuorbexMainForm& AForm) {
  TTextEditor& c = *AForm.teConsole;
  for (int32_t i = 0; i < c.LineCount(); ++i)
    std::cout << Utf16ToUtf8(c.TextFile()->GetClass(i)) << '|' << Utf16ToUtf8(c.GetLine(i)) << '\n';
  std::cout << "caret|" << c.CaretPos().X << ',' << c.CaretPos().Y << '\n';
  std::cout << "selend|" << c.SelEndPos().X << ',' << c.SelEndPos().Y << '\n';
  std::cout.flush();
}

void History(TQuorbexMainForm& AForm) {
  TQBKernel& k = *AForm.Kernel();
  for (int32_t i = 0; i < k.CommandHistoryLength(); ++i)
    if (auto item = k.GetCommandHistoryItem(i)) std::cout << "kernel|" << Utf16ToUtf8(item->Cmd) << '\n';
  std::cout.flush();
}

// Printable ASCII as key clicks; other characters as key events that carry only their text, as an input method
// delivers them.
void TypeText(QWidget* AWidget, const QString& AText) {
  for (QChar c : AText) {
    if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
      QTest::keyClicks(AWidget, QString(c));
    } else {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(AWidget, &press);
      QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(AWidget, &release);
    }
  }
}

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
      {"Insert", Qt::Key_Insert}, {"PageUp", Qt::Key_PageUp},     {"PageDown", Qt::Key_PageDown}, {"Space", Qt::Key_Space}};
  for (const auto& [n, k] : named)
    if (name == n) {
      QTest::keyClick(AWidget, k, mods);
      return true;
    }
  if (name.size() == 1 && name[0].isLetter()) {
    QTest::keyClick(AWidget, static_cast<Qt::Key>(Qt::Key_A + (name[0].toUpper().unicode() - 'A')), mods);
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QString script = "-", shot;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--script" && i + 1 < argc) script = QString::fromLocal8Bit(argv[++i]);
    else if (a == "-o" && i + 1 < argc) shot = QString::fromLocal8Bit(argv[++i]);
    else {
      Usage();
      return a == "--help" || a == "-h" ? 0 : 2;
    }
  }
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorbex"));
  InitializeFrontEndUnit();
  int code = 0;
  {
    TQuorbexMainForm form;
    form.show();
    form.activateWindow();
    Pump(200);
    std::cout << "caption|" << form.windowTitle().toStdString() << '\n';

    QFile in;
    const bool opened = script == "-" ? in.open(stdin, QIODevice::ReadOnly) : (in.setFileName(script), in.open(QIODevice::ReadOnly));
    if (!opened) {
      std::cerr << "qbfe-probe: cannot read the script\n";
      return 2;
    }
    QTextStream in8(&in);
    in8.setEncoding(QStringConverter::Utf8);
    QStringList script;
    while (!in8.atEnd()) {
      const QString line = in8.readLine();
      if (!line.trimmed().isEmpty() && !line.startsWith('#')) script << line;
    }
    QWidget* console = form.teConsole;
    StartBoxAnswerer(&form);
    auto run = [&](const QString& line) {
      const QString cmd = line.section(' ', 0, 0);
      const QString arg = line.section(' ', 1);
      if (cmd == "type") {
        TypeText(console, arg);
      } else if (cmd == "key") {
        if (!Key(console, arg)) {
          std::cerr << "qbfe-probe: unknown key " << arg.toStdString() << '\n';
          code = 2;
        }
      } else if (cmd == "ftype" || cmd == "fkey") {
        QWidget* focused = QApplication::focusWidget();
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
        for (QWidget* w = QApplication::focusWidget(); w && !editor; w = w->parentWidget())
          editor = dynamic_cast<TTextEditor*>(w);
        if (editor) editor->SetCaretPos(TPoint{arg.section(',', 0, 0).toInt(), arg.section(',', 1, 1).toInt()});
        else code = 2;
      } else if (cmd == "answer") {
        AnswerNextBox(arg);
      } else if (cmd == "program") {
        if (!ProgramCommand(form, arg, code)) {
          std::cerr << "qbfe-probe: unknown program command " << arg.toStdString() << '\n';
          code = 2;
        }
      } else if (cmd == "popup") {
        if (!PopupCommand(arg, code)) {
          std::cerr << "qbfe-probe: unknown popup command " << arg.toStdString() << '\n';
          code = 2;
        }
      } else if (cmd == "select") {
        for (int n = arg.toInt(); n > 0; --n) QTest::keyClick(console, Qt::Key_Left, Qt::ShiftModifier);
      } else if (cmd == "idle") {
        if (!WaitIdle(form)) {
          std::cerr << "qbfe-probe: the kernel did not become idle\n";
          code = 1;
        }
      } else if (cmd == "wait") {
        Pump(arg.toInt());
      } else if (cmd == "dump") {
        Dump(form);
      } else if (cmd == "history") {
        History(form);
      } else if (cmd == "shot") {
        Pump(100);
        if (!form.grab().save(arg, "PNG")) code = 1;
      } else {
        std::cerr << "qbfe-probe: unknown command " << cmd.toStdString() << '\n';
        code = 2;
      }
    };
    // The script runs from the event loop, one line a tick. A line that opens the identifier pop-up waits in its
    // modal loop, and the lines after it run inside the pop-up until it closes; other modal windows hold the
    // script until they are answered.
    int next = 0;
    bool busy = false;
    QWidget* busyModal = nullptr;
    QEventLoop finished;
    // Each tick arms the next before it runs its line (a timer is never delivered again while its own tick runs,
    // so a line's modal loop needs a fresh one).
    std::function<void()> tick = [&] {
      QWidget* modal = QApplication::activeModalWidget();
      const bool inPopup = modal && modal->isVisible() && IsIdentifierPopup(modal);
      // Inside a pop-up, the keys go where the user's would once the window system has activated it.
      if (busy && (!inPopup || modal == busyModal || QApplication::activeWindow() != modal)) {
        QTimer::singleShot(5, tick);
        return;
      }
      if (code != 0 || next >= static_cast<int>(script.size())) {
        // A pop-up the script left open is cancelled, so the line that opened it can end.
        if (!busy) {
          finished.quit();
          return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        QTimer::singleShot(5, tick);
        return;
      }
      QTimer::singleShot(5, tick);
      const bool outerBusy = busy;
      QWidget* outerModal = busyModal;
      busy = true;
      busyModal = modal;
      run(script[next++]);
      busy = outerBusy;
      busyModal = outerModal;
    };
    QTimer::singleShot(0, tick);
    finished.exec();
    std::cout << "--\n";
    Dump(form);
    if (!shot.isEmpty()) {
      Pump(100);
      if (!form.grab().save(shot, "PNG")) code = 1;
    }
  }
  FinalizeFrontEndUnit();
  return code;
}
