// The main window offscreen, as a user meets it: the banner and the first prompt, a line evaluated through the
// kernel's worker and printed, a blank line repeating it, text typed during a job, failures, the symbol keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "GraphicsTest.h"
#include "GrphTest.h"
#include "JobOutput.h"
#include "MainForm.h"
#include "VisMgrForm.h"
#include "QBExecutionContext.h"
#include "TextBufWin.h"
#include "TextEditor.h"
#include "UxPanel.h"
#include "colorWin.h"

namespace {

struct TNoDialogs : IStartupDialogs {
  std::vector<String> Shown;
  void Fatal(const String& AMainText, const String& ADetails) override { Shown.push_back(AMainText + u": " + ADetails); }
  void Info(const String& AMainText, const String& ADetails) override { Shown.push_back(AMainText + u": " + ADetails); }
};

class MainFormTest : public ::testing::Test {
 protected:
  TNoDialogs Dialogs;
  std::unique_ptr<TQuorbexMainForm> Form;

  void SetUp() override {
    Form = std::make_unique<TQuorbexMainForm>(&Dialogs, [](int ACode) { FAIL() << "exit " << ACode; });
    Form->show();
    QApplication::processEvents();
  }
  void TearDown() override { Form.reset(); }

  TTextEditor& Console() { return *Form->teConsole; }
  void Type(const char* AText) { QTest::keyClicks(&Console(), QString::fromUtf8(AText)); }
  void Key(Qt::Key AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier) { QTest::keyClick(&Console(), AKey, AModifiers); }
  void WaitIdle() {
    QElapsedTimer t;
    t.start();
    while ((Form->JobsInFlight() > 0 || Form->Kernel()->AsyncRunning()) && t.elapsed() < 30000)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(Form->JobsInFlight(), 0) << "the job's output did not arrive";
  }
  // The console's lines from AFrom on as "class|text".
  std::vector<std::string> Lines(int32_t AFrom = 0) {
    std::vector<std::string> d;
    for (int32_t i = std::max(AFrom, 0); i < Console().LineCount(); ++i)
      d.push_back(Utf16ToUtf8(Console().TextFile()->GetClass(i) + u"|" + Console().GetLine(i)));
    return d;
  }
  std::vector<std::string> LastLines(int32_t ACount) { return Lines(Console().LineCount() - ACount); }
  std::string KernelCommand(int32_t AIndex) {
    auto item = Form->Kernel()->GetCommandHistoryItem(AIndex);
    return item ? Utf16ToUtf8(item->Cmd) : "<none>";
  }
};

using TLines = std::vector<std::string>;

TEST_F(MainFormTest, OpensWithTheBannerAndAnEmptyPrompt) {
  EXPECT_EQ(Form->windowTitle().toStdString(), "Quorbex");
  EXPECT_TRUE(Dialogs.Shown.empty());
  ASSERT_GE(Console().LineCount(), 2);
  EXPECT_EQ(Lines()[0], "|Quorbex kernel 3.1.0");
  EXPECT_EQ(Lines().back(), "Prompt|");
  EXPECT_EQ(Console().EditMode(), emConsole);
  // The console-only layout: the sidebar's panels stay out of view.
  EXPECT_FALSE(Form->Sidebar->isVisible());
  EXPECT_TRUE(Form->pnConsole->isVisible());
  TClassRecord output, error;
  ASSERT_TRUE(Console().GetClassFromName(u"Output", output));
  ASSERT_TRUE(Console().GetClassFromName(u"Error", error));
  EXPECT_EQ(output.Format.Color, 0x808080u);
  EXPECT_EQ(error.Format.Color, 0x0000FFu);
  EXPECT_TRUE(Console().GetClassFromName(u"Separator", output));
}

TEST_F(MainFormTest, ALineIsEvaluatedAndABlankLineRepeatsIt) {
  Type("2*3");
  Key(Qt::Key_Return);
  WaitIdle();
  EXPECT_EQ(LastLines(4), (TLines{"Prompt|2⋅3", "Output|6", "|", "Prompt|"}));
  EXPECT_EQ(KernelCommand(0), "2⋅3");

  // The blank input line stays the input line (it is already an empty prompt), so the output takes its place.
  Key(Qt::Key_Return);
  WaitIdle();
  EXPECT_EQ(LastLines(4), (TLines{"|", "Output|6", "|", "Prompt|"}));
  EXPECT_EQ(KernelCommand(1), "2⋅3");
  EXPECT_EQ(Console().CliHistoryCount(), 1);
}

TEST_F(MainFormTest, TextTypedDuringAJobIsPutBackWithItsCaret) {
  Type("wait(0.5)");
  Key(Qt::Key_Return);
  Type("abc");
  Key(Qt::Key_Left);
  ASSERT_GT(Form->JobsInFlight(), 0) << "the job ended before the typing";
  WaitIdle();
  EXPECT_EQ(Lines().back(), "Prompt|abc");
  EXPECT_EQ(Console().CaretPos(), (TPoint{2, Console().LineCount() - 1}));
}

TEST_F(MainFormTest, AFailurePrintsItsReasonAndCallStack) {
  Type("1.5/0");
  Key(Qt::Key_Return);
  WaitIdle();
  const TLines tail = LastLines(5);
  EXPECT_EQ(tail[0], "Error|failure");
  EXPECT_EQ(tail[1], "|Floating point division by zero");
  EXPECT_EQ(tail[2].rfind("|Call stack: ", 0), 0u) << tail[2];
  EXPECT_EQ(tail[3], "|");
  EXPECT_EQ(tail[4], "Prompt|");
}

TEST_F(MainFormTest, SymbolKeysArriveThroughTheConsole) {
  Type("a ");
  Key(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
  Key(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Lines().back(), "Prompt|a ∧ ❨❩");
  Type("1-2");
  EXPECT_EQ(Lines().back(), "Prompt|a ∧ ❨1−2❩");
}

TEST_F(MainFormTest, TabCompletesTheWordThroughTheIdentifierSearch) {
  Type("1 + sqr");
  QString title;
  int rows = -1;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return;
    title = dialog->windowTitle();
    auto* list = dynamic_cast<TTextEditor*>(dialog->findChild<QWidget*>(QStringLiteral("lb")));
    rows = list ? list->LineCount() : -1;
    // The filter grows as the user types; the first match is chosen with Enter.
    if (list) {
      QTest::keyClicks(list, QStringLiteral("t"));
      QTest::keyClick(list, Qt::Key_Return);
    }
  });
  Key(Qt::Key_Tab);
  EXPECT_EQ(title.toStdString(), "Identifiers: sqr");
  EXPECT_GT(rows, 0);
  EXPECT_EQ(Lines().back(), "Prompt|1 + sqrt");
  EXPECT_EQ(Console().CaretPos().X, 8);
  // The completion is one step of the undo history.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Lines().back(), "Prompt|1 + sqr");
}

// Running code writes to named buffers: a window per exact name, fed line by line, emptied when its buffer is
// cleared and closed when the buffer is removed; the console stays as it was.
TEST_F(MainFormTest, BufferWindowsFollowTheirBuffers) {
  const auto run = [this](const char* ALine) {
    Type(ALine);
    Key(Qt::Key_Return);
    WaitIdle();
  };
  const auto shown = [this](const char16_t* AName) -> std::string {
    auto* w = dynamic_cast<TTextBufFrm*>(Form->TextBufferWnds()->Find(AName));
    return w ? Utf16ToUtf8(w->teBuffer->PlainText()) : "<no window>";
  };
  run("print(\"log\", 1)");
  run("print(\"log\", \"two  \")");
  run("print(\"log\", 3)");
  run("print(\"Log\", 4)");
  EXPECT_EQ(Form->TextBufferWnds()->Count(), 2u);
  EXPECT_EQ(shown(u"log"), "1\r\ntwo  \r\n3");
  EXPECT_EQ(shown(u"Log"), "4");
  auto* log = dynamic_cast<TTextBufFrm*>(Form->TextBufferWnds()->Find(u"log"));
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(log->windowTitle().toStdString(), "log");
  EXPECT_TRUE(log->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(log->teBuffer->EditMode(), emReadOnly);
  run("cls(\"log\")");
  EXPECT_EQ(shown(u"log"), "");
  run("print(\"log\", 5)");
  EXPECT_EQ(shown(u"log"), "5");
  run("RemoveBuffer(\"Log\")");
  QApplication::processEvents();
  EXPECT_EQ(Form->TextBufferWnds()->Find(u"Log"), nullptr);
  EXPECT_EQ(Form->TextBufferWnds()->Count(), 1u);
}

// The control word of the GUI thread after a reset, through the kernel's command channel as a job's would come.
TEST_F(MainFormTest, ControlWordAfterResetOnTheGuiThread) {
  uint16_t word = 0;
  EXPECT_TRUE(Form->Kernel()->Perform(pcResetFPUControlWord));
  EXPECT_TRUE(Form->Kernel()->Perform(pcGetFPUControlWord, reinterpret_cast<intptr_t>(&word)));
  EXPECT_EQ(word, 0x133F);
  EXPECT_FALSE(Form->Kernel()->Perform(pcGetFPUControlWord, 0));
}

// The delayed exception answers at once and is raised afterwards from the GUI thread's queue, where the
// application's handler shows it: a client exception by its message, a plain one under the generic text.
TEST_F(MainFormTest, DelayedExceptionReachesTheApplicationsBox) {
  const struct {
    intptr_t Kind;
    const char *Title, *Text;
  } cases[] = {{1, "(Delayed) front-end exception triggered programmatically.", ""},
               {0, "Unfortunately, an error has occurred.", "(Delayed) front-end exception triggered programmatically."}};
  for (const auto& c : cases) {
    bool shown = false;
    std::string title, text;
    auto watch = std::make_shared<std::function<void()>>();
    *watch = [&, watch] {
      QWidget* dlg = QApplication::activeModalWidget();
      if (!dlg) return QTimer::singleShot(10, *watch);
      shown = true;
      const auto label = [dlg](const char* AName) {
        auto* l = dlg->findChild<QLabel*>(AName);
        return l && l->isVisibleTo(dlg) ? l->text().toStdString() : std::string();
      };
      title = label("Title");
      text = label("Text");
      dlg->findChild<QPushButton*>("Button1")->click();
    };
    EXPECT_TRUE(Form->Kernel()->Perform(pcRaiseFrontEndException, c.Kind));
    EXPECT_FALSE(shown);  // never inside the command
    QTimer::singleShot(0, *watch);
    for (int i = 0; i < 50 && !shown; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(shown) << c.Kind;
    EXPECT_EQ(title, c.Title);
    EXPECT_EQ(text, c.Text);
  }
}

// The graphics test as its user meets it: the window maximised beside the visualization object manager, the first
// test's number, text and prompt in the console; F9 anywhere queues the next test, and the console no longer
// evaluates typed lines.
TEST_F(MainFormTest, GraphicsTestAdvancesWithF9) {
  TGrphTest::RunTests(*Form);
  ASSERT_NE(TGrphTest::Current(), nullptr);
  EXPECT_TRUE(Form->windowState() & Qt::WindowMaximized);
  ASSERT_NE(VisMgr, nullptr);
  EXPECT_TRUE(VisMgr->isVisible());
  WaitIdle();
  const auto has = [this](const std::string& ALine) {
    const std::vector<std::string> lines = Lines();
    return std::find(lines.begin(), lines.end(), ALine) != lines.end();
  };
  EXPECT_TRUE(has("|Test 1 of 112.")) << ::testing::PrintToString(Lines());
  EXPECT_TRUE(has("|plot(y = sin(x), −π, π)"));
  EXPECT_TRUE(has("|Press F9 to continue."));
  Key(Qt::Key_F9);
  WaitIdle();
  EXPECT_EQ(TGrphTest::Current()->Position(), 1);
  EXPECT_TRUE(has("|Test 2 of 112.")) << ::testing::PrintToString(Lines());
  Type("1+1");
  Key(Qt::Key_Return);
  WaitIdle();
  EXPECT_FALSE(has("Output|2"));
}

// A message box that running code asks for is the program's task dialog: a scripted click on a custom button
// answers its index; closing the window answers the cancel button.
TEST_F(MainFormTest, MessageBoxCommandIsAnsweredByTheUser) {
  TMsgBoxInfo box;
  box.Text = u"Continue?";
  box.Icon = u"WARNING";
  box.Buttons = {u"&Yes", u"&No", u"&Later"};
  box.CancelButton = 1;
  std::string caption, text;
  const auto answer = [&](const char* AButton) {
    QTimer::singleShot(100, [&, AButton] {
      QWidget* dlg = QApplication::activeModalWidget();
      ASSERT_NE(dlg, nullptr);
      caption = dlg->windowTitle().toStdString();
      if (!*AButton) {
        dlg->close();
        return;
      }
      auto* b = dlg->findChild<QPushButton*>(AButton);
      ASSERT_NE(b, nullptr);
      text = b->text().toStdString();
      b->click();
    });
  };
  answer("Button1002");
  EXPECT_TRUE(Form->Kernel()->Perform(pcMessageBox, reinterpret_cast<intptr_t>(&box)));
  EXPECT_EQ(box.Result, 2);
  EXPECT_EQ(text, "&Later");
  EXPECT_EQ(caption, QApplication::applicationName().toStdString());
  answer("");
  box.Result = 0;
  EXPECT_TRUE(Form->Kernel()->Perform(pcMessageBox, reinterpret_cast<intptr_t>(&box)));
  EXPECT_EQ(box.Result, 1);
}

// The save dialog is Qt's own: a name typed without extension gets the default one, its leading full stops dropped.
TEST_F(MainFormTest, SaveDialogCommandAddsTheDefaultExtension) {
  TFileDialogInfo save;
  save.DialogKind = fdkSave;
  save.DefaultExt = u"..txt";
  save.Filters = {u"Text|*.txt"};
  save.FileName = (QDir::tempPath() + QStringLiteral("/qbsave-start")).toStdU16String();
  QTimer::singleShot(100, [] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(QStringLiteral("qbsave-result"));
    QTest::keyClick(edit, Qt::Key_Return);
  });
  EXPECT_TRUE(Form->Kernel()->Perform(pcFileDialog, reinterpret_cast<intptr_t>(&save)));
  EXPECT_FALSE(save.Canceled);
  EXPECT_EQ(QString::fromStdU16String(save.FileName), QDir::tempPath() + QStringLiteral("/qbsave-result.txt"));
}

// Acts once on the next modal dialog, whenever it opens (the language's dialogs open from the worker's command).
void OnNextModal(std::function<void(QWidget*)> AAct) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, AAct] {
    QWidget* dlg = QApplication::activeModalWidget();
    if (!dlg) return;
    poll->stop();
    poll->deleteLater();
    AAct(dlg);
  });
  poll->start(20);
}

// The language's font and colour dialogs are the program's: the font dialog opens with the structure's bold font
// and returns the accepted one; the colour selector returns the confirmed colour; cancelling either fails.
TEST_F(MainFormTest, TheLanguagesFontAndColourDialogsAreAnsweredByTheUser) {
  bool openedBold = false;
  OnNextModal([&](QWidget* AWidget) {
    auto* dlg = qobject_cast<QFontDialog*>(AWidget);
    ASSERT_NE(dlg, nullptr);
    openedBold = dlg->currentFont().bold();
    dlg->accept();
  });
  const int32_t before = Console().LineCount();
  Type("FontDialog(struct(\"size\": 14, \"bold\": true))");
  Key(Qt::Key_Return);
  WaitIdle();
  EXPECT_TRUE(openedBold);
  const TLines shown = Lines(before);
  for (const char* member : {"Output|size: 14", "Output|bold: true", "Output|italic: false"})
    EXPECT_NE(std::find(shown.begin(), shown.end(), member), shown.end()) << member << "\n" << ::testing::PrintToString(shown);

  OnNextModal([](QWidget* AWidget) {
    auto* form = qobject_cast<TcolorDlg*>(AWidget);
    ASSERT_NE(form, nullptr);
    form->SetColor(0x00FF00);
    form->findChild<QPushButton*>("btnOk")->click();
  });
  Type("HexColorCode(ColorDialog())");
  Key(Qt::Key_Return);
  WaitIdle();
  EXPECT_EQ(LastLines(3)[0], "Output|#00FF00");

  OnNextModal([](QWidget* AWidget) { qobject_cast<QDialog*>(AWidget)->reject(); });
  Type("FontDialog()");
  Key(Qt::Key_Return);
  WaitIdle();
  EXPECT_EQ(LastLines(5)[1], "|The operation was cancelled by the user.");
}

}  // namespace
