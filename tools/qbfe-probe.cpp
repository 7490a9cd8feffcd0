// qbfe-probe: starts the front end's main window as the program does, plays a script of typed text and keys on its
// console, waits for the kernel between jobs and prints the console as "class|text" lines; optionally a PNG of the
// window. Runs on the X display, or offscreen when there is none.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTest>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "FrontEndUnit.h"
#include "QBKernelCommands.h"
#include "MainForm.h"
#include "QtText.h"
#include "TextEditor.h"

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
               "  answer N|cancel    the next message box presses button N (0-based) or is cancelled; every message\n"
               "                     box prints msgbox|ICON|TEXT|BUTTONS|default N|cancel N\n"
               "  input TEXT|cancel  the next input box returns TEXT or is cancelled; it prints inputbox|PROMPT|DEFAULT\n"
               "  clipboard text TEXT          puts TEXT on the system clipboard\n"
               "  clipboard image W H RRGGBB   puts a W×H image of one colour on the system clipboard\n"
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
      {"Delete", Qt::Key_Delete}, {"Backspace", Qt::Key_Backspace}, {"Escape", Qt::Key_Escape}};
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

// Message and input boxes that answer as the script armed them and print what they were asked; an unarmed box is
// cancelled. The other dialogs are the program's own.
class TScriptedDialogs : public IKernelDialogs {
 public:
  explicit TScriptedDialogs(IKernelDialogs* AOthers) : FOthers(AOthers) {}
  std::optional<int32_t> Answer;   // nullopt: cancel
  std::optional<String> InputText;  // nullopt: cancel

  void MessageBox(TMsgBoxInfo& AInfo) override {
    std::string buttons;
    for (size_t i = 0; i < AInfo.Buttons.size(); ++i) buttons += (i ? "," : "") + Utf16ToUtf8(AInfo.Buttons[i]);
    std::cout << "msgbox|" << Utf16ToUtf8(AInfo.Icon) << '|' << Utf16ToUtf8(AInfo.Text) << '|' << buttons
              << "|default " << (AInfo.DefButton < 0 ? 0 : AInfo.DefButton) << "|cancel " << AInfo.CancelButton << '\n';
    std::cout.flush();
    AInfo.Result = Answer ? *Answer : AInfo.CancelButton;
    Answer.reset();
  }
  bool InputBox(const String& APrompt, const String& ADefault, String& AText) override {
    std::cout << "inputbox|" << Utf16ToUtf8(APrompt) << '|' << Utf16ToUtf8(ADefault) << '\n';
    std::cout.flush();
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

// "text TEXT" or "image W H RRGGBB" onto the system clipboard.
bool FillClipboard(const QString& AArg) {
  const QString kind = AArg.section(' ', 0, 0);
  if (kind == "text") {
    QApplication::clipboard()->setText(AArg.section(' ', 1));
    return true;
  }
  const QStringList p = AArg.split(' ', Qt::SkipEmptyParts);
  bool okW = false, okH = false, okC = false;
  if (kind != "image" || p.size() != 4) return false;
  const int w = p[1].toInt(&okW), h = p[2].toInt(&okH);
  const uint rgb = p[3].toUInt(&okC, 16);
  if (!okW || !okH || !okC || w < 1 || h < 1) return false;
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(QColor::fromRgb(rgb));
  QApplication::clipboard()->setImage(image);
  return true;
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
    TScriptedDialogs dialogs(KernelDialogs());
    SetKernelDialogs(&dialogs);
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
    QTextStream lines(&in);
    lines.setEncoding(QStringConverter::Utf8);
    QWidget* console = form.teConsole;
    while (!lines.atEnd() && code == 0) {
      const QString line = lines.readLine();
      if (line.trimmed().isEmpty() || line.startsWith('#')) continue;
      const QString cmd = line.section(' ', 0, 0);
      const QString arg = line.section(' ', 1);
      if (cmd == "type") {
        TypeText(console, arg);
      } else if (cmd == "key") {
        if (!Key(console, arg)) {
          std::cerr << "qbfe-probe: unknown key " << arg.toStdString() << '\n';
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
      } else if (cmd == "answer") {
        bool ok = false;
        const int n = arg.toInt(&ok);
        if (arg == "cancel") dialogs.Answer.reset();
        else if (ok) dialogs.Answer = n;
        else code = 2;
      } else if (cmd == "input") {
        if (arg == "cancel") dialogs.InputText.reset();
        else dialogs.InputText = FromQStr(arg);
      } else if (cmd == "clipboard") {
        if (!FillClipboard(arg)) {
          std::cerr << "qbfe-probe: bad clipboard command " << arg.toStdString() << '\n';
          code = 2;
        }
      } else {
        std::cerr << "qbfe-probe: unknown command " << cmd.toStdString() << '\n';
        code = 2;
      }
      QApplication::processEvents();
    }
    std::cout << "--\n";
    Dump(form);
    if (!shot.isEmpty()) {
      Pump(100);
      if (!form.grab().save(shot, "PNG")) code = 1;
    }
    SetKernelDialogs(nullptr);
  }
  FinalizeFrontEndUnit();
  return code;
}
