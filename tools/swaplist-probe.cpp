// swaplist-probe: Swaplist's window as the program makes it, driven by a script read from standard input and run
// from the event loop. The close question, the error box and the shell's opening of the folder print what they
// would show instead of showing it. Runs on the X display, or offscreen when there is none.
//
//   type TEXT                    the characters typed into the list
//   key [MODS+]NAME              one key into the list (Enter, Up, Down, Home, End, Backspace, a letter; ctrl+, shift+)
//   click apply|ok|cancel        a button; after OK and Cancel close|accepted or close|refused
//   hover apply|ok|cancel|list   the pointer onto a control: the application's hint becomes its status tip
//   link                         the folder link activated: open|FOLDER
//   close                        the close box: close|accepted or close|refused
//   answer yes|no                the answer to the next question, each printed box|CAPTION|TEXT|ANSWER
//   dump                         status|PANEL0, simple|0 or 1|TEXT, modified|0 or 1, linktext|TEXT, notice|TEXT,
//                                line|TEXT per line
//   shot FILE                    a PNG of the window
// Error boxes print box|Swaplist Editor|MESSAGE|ok. The window closed, the probe ends with 0.
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <string>
#include <vector>

#include "ApplicationEvents.h"
#include "ControlsUnit.h"
#include "QtText.h"
#include "Swaplist.h"
#include "SwaplistApp.h"
#include "TextEditor.h"
#include "TextFile.h"
#include "mainWin.h"

namespace {

std::deque<bool> GAnswers;

void Print(const QString& ALine) {
  const QByteArray b = ALine.toUtf8();
  std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void Key(QWidget* ATarget, int AKey, Qt::KeyboardModifiers AMods, const QString& AText) {
  QKeyEvent press(QEvent::KeyPress, AKey, AMods, AText);
  QApplication::sendEvent(ATarget, &press);
  QKeyEvent release(QEvent::KeyRelease, AKey, AMods, AText);
  QApplication::sendEvent(ATarget, &release);
}

QPushButton* Button(TmainFrm& AForm, const QString& AName) {
  if (AName == "apply") return AForm.ApplyButton();
  if (AName == "ok") return AForm.OkButton();
  if (AName == "cancel") return AForm.CancelButton();
  return nullptr;
}

// The label's text without its markup.
QString QTextDocumentFragmentText(const QString& AHtml) {
  QString s = AHtml;
  s.remove(QRegularExpression("<[^>]*>"));
  return s.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"");
}

void ReportClose(TmainFrm& AForm) { Print(AForm.isVisible() ? "close|refused" : "close|accepted"); }

void Dump(TmainFrm& AForm) {
  Print("status|" + AForm.StatusPanelText());
  Print(QString("simple|%1|%2").arg(AForm.SimplePanel() ? 1 : 0).arg(AForm.SimpleText()));
  Print(QString("modified|%1").arg(AForm.List()->TextFile()->FileModified ? 1 : 0));
  Print("linktext|" + QTextDocumentFragmentText(AForm.LinkLabel()->text()));
  Print("notice|" + AForm.EncodingNotice());
  for (int32_t i = 0; i < AForm.List()->LineCount(); ++i) Print("line|" + QStr(AForm.List()->GetLine(i)));
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  TSwaplistApplication app(argc, argv);
  InitializeControlsUnit();
  LeaveSwaplistUnread();
  ErrorBox = [](const String& ACaption, const String& AMessage) {
    Print("box|" + QStr(ACaption) + "|" + QStr(AMessage) + "|ok");
  };
  TmainFrm::AskQuestion = [](const String& ACaption, const String& AText) {
    const bool yes = !GAnswers.empty() && GAnswers.front();
    if (!GAnswers.empty()) GAnswers.pop_front();
    Print("box|" + QStr(ACaption) + "|" + QStr(AText) + "|" + (yes ? "yes" : "no"));
    return yes;
  };
  TmainFrm::OpenFolder = [](const String& AFolder) { Print("open|" + QStr(AFolder)); };

  std::vector<std::string> script;
  for (std::string line; std::getline(std::cin, line);)
    if (!line.empty() && line[0] != '#') script.push_back(line);

  int code = 0;
  {
    TmainFrm form;
    form.show();
    form.List()->setFocus();
    QTimer::singleShot(0, &form, [&] {
      for (const std::string& raw : script) {
        QApplication::processEvents();
        const QString line = QString::fromStdString(raw);
        const QString verb = line.section(' ', 0, 0), arg = line.section(' ', 1);
        try {
          if (verb == "type") {
            for (QChar c : arg) Key(form.List(), 0, Qt::NoModifier, QString(c));
          } else if (verb == "key") {
            const QKeyCombination k = QKeySequence::fromString(arg)[0];
            const QString text = k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter ? QString("\r") : QString();
            Key(form.List(), k.key(), k.keyboardModifiers(), text);
          } else if (verb == "click" && Button(form, arg)) {
            Button(form, arg)->click();
            if (arg != "apply") ReportClose(form);
          } else if (verb == "hover") {
            QPushButton* b = Button(form, arg);
            TApplicationEvents::SetHint(b ? b->statusTip() : QString());
          } else if (verb == "link") {
            emit form.LinkLabel()->linkActivated(QStringLiteral("#dfn"));
          } else if (verb == "close") {
            form.close();
            ReportClose(form);
          } else if (verb == "answer") {
            GAnswers.push_back(arg == "yes");
          } else if (verb == "dump") {
            Dump(form);
          } else if (verb == "shot") {
            if (!form.grab().save(arg, "PNG")) Print("error|cannot write " + arg);
          } else {
            Print("error|unknown command " + line);
            code = 2;
          }
        } catch (...) {
          ShowApplicationError(std::current_exception());
        }
        if (!form.isVisible()) break;
      }
      // The script's end ends the probe without a further question (quit would ask the window to close).
      QCoreApplication::exit(code);
    });
    QApplication::exec();
  }
  FinalizeControlsUnit();
  return code;
}
