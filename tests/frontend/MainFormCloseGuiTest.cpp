// The main window's close with its real dialogs and kernel, the modal handlers, the bottom bar's texts and
// fullscreen.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include "ApplicationEvents.h"
#include "MainForm.h"
#include "MainFormStatus.h"
#include "ProgramEditorForm.h"
#include "TaskDialog.h"
#include "TDMB.h"
#include "TextEditor.h"
#include "UxPanel.h"
#include "QBTestPaths.h"

namespace {

struct TNoDialogs : IStartupDialogs {
  void Fatal(const String&, const String&) override {}
  void Info(const String&, const String&) override {}
};

bool PumpUntil(const std::function<bool()>& ADone, int AMs = 20000) {
  QElapsedTimer t;
  t.start();
  while (!ADone()) {
    if (t.elapsed() > AMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// Answers each task dialog as it opens with the next caption of the list, recording the main text of each.
class TBoxAnswers : public QObject {
 public:
  explicit TBoxAnswers(std::vector<QString> AAnswers) : FAnswers(std::move(AAnswers)) { qApp->installEventFilter(this); }
  std::vector<std::string> Seen;

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    auto* box = qobject_cast<TTaskDialogForm*>(AWatched);
    if (box && AEvent->type() == QEvent::Show) {
      const QLabel* title = box->findChild<QLabel*>("Title");
      Seen.push_back(title ? title->text().toStdString() : std::string());
      const QString answer = FAnswers.empty() ? QString() : FAnswers.front();
      if (!FAnswers.empty()) FAnswers.erase(FAnswers.begin());
      // Clicked once the dialog's loop runs; "-" leaves the dialog to close by itself.
      for (QPushButton* b : box->findChildren<QPushButton*>())
        if (b->text().remove('&') == answer) QTimer::singleShot(0, b, [b] { b->click(); });
    }
    return QObject::eventFilter(AWatched, AEvent);
  }

 private:
  std::vector<QString> FAnswers;
};

class MainFormCloseGuiTest : public ::testing::Test {
 protected:
  QTemporaryDir Data;
  TNoDialogs Dialogs;
  std::vector<int> Exits;
  std::unique_ptr<TQuorbexMainForm> Form;

  void SetUp() override {
    setenv("XDG_DATA_HOME", Data.path().toLocal8Bit().constData(), 1);
    std::filesystem::create_directories(Data.path().toStdString() + "/Kestrane/Quorbex");
    Form = std::make_unique<TQuorbexMainForm>(&Dialogs, [this](int ACode) { Exits.push_back(ACode); });
    Form->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    Form.reset();
    unsetenv("XDG_DATA_HOME");
  }
  void WriteExitPrg(const std::string& AText) {
    std::ofstream(Data.path().toStdString() + "/Kestrane/Quorbex/exit.prg", std::ios::binary) << AText;
  }
  bool Close() {
    QCloseEvent e;
    QApplication::sendEvent(Form.get(), &e);
    return e.isAccepted();
  }
  bool Defined(const char16_t* AName) { return Form->Kernel()->VariableExists(AName); }
  void Run(const char* ALine) {
    QTest::keyClicks(Form->teConsole, QString::fromUtf8(ALine));
    QTest::keyClick(Form->teConsole, Qt::Key_Return);
    ASSERT_TRUE(PumpUntil([this] { return Form->Kernel()->AsyncRunning(); })) << "the job did not start";
  }
};

TEST_F(MainFormCloseGuiTest, TheFirstCancelledEditorStopsTheWalkAndExitPrgIsNotRun) {
  WriteExitPrg("ExitRan ≔ 1; true");
  for (int i = 0; i < 2; ++i) QTest::keyClicks(Form->NewProgram()->teProgram, "1");
  TBoxAnswers answers({"Cancel"});
  EXPECT_FALSE(Close());
  EXPECT_EQ(answers.Seen.size(), 1u) << "the second editor was asked";
  EXPECT_FALSE(Defined(u"ExitRan"));
}

TEST_F(MainFormCloseGuiTest, ExitPrgFalseKeepsTheWindowOpenABrokenOneLetsItClose) {
  WriteExitPrg("false");
  EXPECT_FALSE(Close());
  EXPECT_FALSE(Close());
  WriteExitPrg("1+");
  TBoxAnswers answers({"OK"});
  EXPECT_TRUE(Close());
  ASSERT_EQ(answers.Seen.size(), 1u) << "the syntax error is shown";
  EXPECT_EQ(answers.Seen[0], "Operand missing after operator + at column 2.");
}

TEST_F(MainFormCloseGuiTest, NoDuringAJobLeavesItRunning) {
  Run("sleep(10)");
  TBoxAnswers answers({"No"});
  EXPECT_FALSE(Close());
  EXPECT_EQ(answers.Seen, (std::vector<std::string>{
                              "Do you want to terminate the current computation and remove any queued jobs?"}));
  EXPECT_TRUE(Form->Kernel()->AsyncRunning());
  Form->Kernel()->AbortAll();
}

TEST_F(MainFormCloseGuiTest, YesWaitsForTheAbortedJobThenClosesOnTheIdleRoad) {
  WriteExitPrg("ExitRan ≔ 1; true");
  Run("sleep(10)");
  Form->Kernel()->EvaluateAsync(u"Queued ≔ 1");
  TBoxAnswers answers({"Yes", "-"});
  // The first close waits; the aborted job's output closes the waiting dialog and the window inside it.
  EXPECT_TRUE(Close());
  EXPECT_EQ(answers.Seen,
            (std::vector<std::string>{
                "Do you want to terminate the current computation and remove any queued jobs?",
                "Waiting for the current computation to be aborted..."}));
  EXPECT_TRUE(Defined(u"ExitRan"));
  EXPECT_FALSE(Defined(u"Queued")) << "the queue was emptied";
  EXPECT_EQ(Form->QuittingWindow(), nullptr);
  EXPECT_TRUE(Exits.empty());
}

TEST_F(MainFormCloseGuiTest, TerminateEndsTheProcessWithExitCodeOne) {
  // A job that outlasts its abort, so that the waiting box and its Terminate button are sure to come: a read of a
  // named pipe that nobody writes blocks in the system, where no abort request reaches it (an aborted sleep could
  // end before the button is taken). Its folder's name has no hyphen, which the console would type as a minus sign.
  QTemporaryDir folder(QDir::tempPath() + "/qbclosejobXXXXXX");
  const QByteArray pipe = folder.filePath("job.txt").toUtf8();
  ASSERT_EQ(mkfifo(pipe.constData(), 0600), 0);
  Run(("LoadFromFile(\"" + pipe + "\")").constData());
  TBoxAnswers answers({"Yes", "Terminate Quorbex immediately"});
  Close();
  EXPECT_EQ(Exits, (std::vector<int>{1}));
  // A writer that comes and goes lets the read end, so that the worker can be joined.
  EXPECT_TRUE(PumpUntil([&] {
    if (const int writer = open(pipe.constData(), O_WRONLY | O_NONBLOCK); writer >= 0) close(writer);
    return !Form->Kernel()->AsyncRunning();
  }));
}

TEST_F(MainFormCloseGuiTest, AJobEndingWhileTheQuestionIsOpenLetsYesCloseWithoutWaiting) {
  WriteExitPrg("ExitRan ≔ 1; true");
  Run("sleep(0.2)");
  bool endedWhileAsked = false;
  TBoxAnswers answers({});
  // Yes once the job's output has been handled; a waiting dialog (nothing left to wait for) would be cancelled.
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<TTaskDialogForm*>(QApplication::activeModalWidget());
    if (!box || Form->Kernel()->AsyncRunning() || Form->JobsInFlight() > 0) return;
    for (QPushButton* b : box->findChildren<QPushButton*>()) {
      const QString caption = b->text().remove('&');
      if (caption == "Yes") endedWhileAsked = true, b->click();
      else if (caption == "Cancel" && Form->QuittingWindow() == box) b->click();
    }
  });
  answer.start(20);
  EXPECT_TRUE(Close());
  EXPECT_TRUE(endedWhileAsked);
  EXPECT_EQ(answers.Seen, (std::vector<std::string>{
                              "Do you want to terminate the current computation and remove any queued jobs?"}));
  EXPECT_TRUE(Defined(u"ExitRan")) << "the idle road ran";
}

TEST_F(MainFormCloseGuiTest, AnAcceptedCloseFlushesThePendingSettings) {
  Form->DelaySaveSettings(csConsoleZoom);
  ASSERT_NE(Form->PendingSettings(), 0);
  EXPECT_TRUE(Close());
  EXPECT_EQ(Form->PendingSettings(), 0);
}

// The modal handlers: the start button and the grip are off while a box runs, the fader's own handler after.
TEST(ModalWatchGuiTest, AModalBoxSwitchesTheStartButtonAndTheGrip) {
  TNoDialogs dialogs;
  TQuorbexMainForm form(&dialogs, [](int) {});
  form.show();
  bool enabledDuring = true, gripDuring = true;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<TTaskDialogForm*>(QApplication::activeModalWidget())) {
      enabledDuring = form.btnQuorbex->isEnabled();
      gripDuring = form.FrontEndStatusBar->SizeGrip();
      box->reject();
    }
  });
  probe.start(10);
  MsgBox(u"A box").Execute(nullptr);
  EXPECT_FALSE(enabledDuring);
  EXPECT_FALSE(gripDuring);
  EXPECT_TRUE(form.btnQuorbex->isEnabled());
  EXPECT_TRUE(form.FrontEndStatusBar->SizeGrip());
}

class StatusTextTest : public ::testing::Test {
 protected:
  TNoDialogs Dialogs;
  TQuorbexMainForm Form{&Dialogs, [](int) {}};
  std::string Bar() const { return Utf16ToUtf8(Form.BarText()); }
};

TEST_F(StatusTextTest, AHintCoversTheStatusUntilAnEmptyHint) {
  Form.SetStatusText(u"Running\r\njob", false);
  EXPECT_EQ(Bar(), "Running job");
  Form.SetStatusText(u"a\r\nb\r\n\r\nc", true);
  EXPECT_EQ(Bar(), "a b  c");
  // A status text set while a hint shows replaces it at once.
  Form.SetStatusText(u"Ready", false);
  EXPECT_EQ(Bar(), "Ready");
  Form.SetStatusText(u"hint", true);
  Form.SetStatusText(u"", true);
  EXPECT_EQ(Bar(), "Ready");
  // An empty status text empties the bar even under a hint.
  Form.SetStatusText(u"hint", true);
  Form.SetStatusText(u"", false);
  EXPECT_EQ(Bar(), "");
}

TEST_F(StatusTextTest, TheApplicationsHintReachesTheBar) {
  Form.SetStatusText(u"Ready", false);
  TApplicationEvents::SetHint(QStringLiteral("Displays Quorbex in a fullscreen window."));
  EXPECT_EQ(Bar(), "Displays Quorbex in a fullscreen window.");
  TApplicationEvents::SetHint(QString());
  EXPECT_EQ(Bar(), "Ready");
}

TEST(FullscreenTest, TheNearestScreenIsTheOneOverlappedMost) {
  const std::vector<QRect> screens{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)};
  const struct {
    QRect Window;
    int Screen;
  } cases[] = {
      {QRect(100, 100, 500, 400), 0},
      {QRect(1000, 100, 500, 400), 0},   // 280 on the first, 220 on the second
      {QRect(1100, 100, 500, 400), 1},   // 180 against 320
      {QRect(4000, 100, 500, 400), 1},   // on none: the nearer
      {QRect(-900, 2000, 500, 400), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(NearestScreenRect(c.Window, screens), screens[c.Screen]) << c.Window.x();
  EXPECT_EQ(NearestScreenRect(QRect(1, 2, 3, 4), {}), QRect(1, 2, 3, 4));
}

TEST(FullscreenTest, F11CoversTheScreenAndComesBackToTheSavedBounds) {
  TNoDialogs dialogs;
  TQuorbexMainForm form(&dialogs, [](int) {});
  form.setGeometry(50, 60, 700, 500);
  form.show();
  ASSERT_TRUE(PumpUntil([&] { return form.isVisible(); }));
  const QRect before = form.geometry();
  const QRect screen = form.screen()->geometry();
  EXPECT_EQ(form.aFullscreen->shortcut(), QKeySequence(Qt::Key_F11));
  form.aFullscreen->trigger();
  EXPECT_TRUE(form.IsFullscreen());
  EXPECT_TRUE(form.aFullscreen->isChecked());
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.geometry(), screen);
  // Moved or resized while fullscreen, it snaps back.
  form.move(screen.x() + 30, screen.y() + 40);
  EXPECT_EQ(form.geometry(), screen);
  form.resize(600, 400);
  EXPECT_EQ(form.geometry(), screen);
  form.aFullscreen->trigger();
  EXPECT_FALSE(form.IsFullscreen());
  EXPECT_FALSE(form.aFullscreen->isChecked());
  EXPECT_EQ(form.geometry(), before);
}

}  // namespace

// The probe on the X display, as a user closes the program, points at things and presses F11.
class MainFormCloseProbeShot : public ::testing::Test {
 protected:
  QTemporaryDir Home;
  QProcess Probe;
  void SetUp() override {
    if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "no X display (./test.sh provides one)";
  }
  void WriteExitPrg(const char* AText) {
    const QString folder = Home.filePath(".local/share/Kestrane/Quorbex");
    std::filesystem::create_directories(folder.toStdString());
    std::ofstream(folder.toStdString() + "/exit.prg") << AText;
  }
  // The probe's lines before the final dump.
  QStringList Run(const QByteArray& AScript, const QStringList& AAnswers) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("HOME", Home.path());
    env.remove("XDG_CONFIG_HOME");
    env.remove("XDG_DATA_HOME");
    Probe.setProcessEnvironment(env);
    QStringList args;
    for (const QString& a : AAnswers) args << "--answer" << a;
    Probe.start(QBBuildPath(QB_FEPROBE), args);
    Probe.write(AScript);
    Probe.closeWriteChannel();
    if (!Probe.waitForFinished(60000)) {
      Probe.kill();
      Probe.waitForFinished();
      return {"<timed out>"};
    }
    QStringList lines = QString::fromUtf8(Probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    const qsizetype end = lines.indexOf("--");
    return end < 0 ? lines : lines.mid(0, end);
  }
};

TEST_F(MainFormCloseProbeShot, YesWaitsForTheAbortAndTheProgramEnds) {
  const QStringList out = Run("type sleep(10)\nkey Enter\nrunning\nclose\n", {"Yes", "-"});
  EXPECT_EQ(Probe.exitCode(), 0) << Probe.readAllStandardError().toStdString();
  // The waiting box shows only while the aborted job still runs: on a busy machine it may have ended before Yes is
  // taken, and the close goes on at once.
  const QString question =
      "box|Quorbex|Do you want to terminate the current computation and remove any queued jobs?||Yes";
  const QString waiting = "box|Quorbex|Waiting for the current computation to be aborted...||-";
  const QStringList seen = out.mid(1);
  EXPECT_TRUE(seen == (QStringList{question, waiting, "close|accepted"}) ||
              seen == (QStringList{question, "close|accepted"}))
      << seen.join('\n').toStdString();
}

TEST_F(MainFormCloseProbeShot, TerminateEndsTheProcessWithExitCodeOne) {
  const QStringList out = Run("type sleep(10)\nkey Enter\nrunning\nclose\n", {"Yes", "Terminate Quorbex immediately"});
  EXPECT_EQ(Probe.exitStatus(), QProcess::NormalExit);
  // On a busy machine the aborted sleep may end before the probe's click on Terminate takes: the close then goes on
  // as after any ended job, which is the program's right answer. The in-process twin above, whose job cannot end,
  // checks Terminate itself.
  if (Probe.exitCode() == 0)
    EXPECT_TRUE(out.contains("box|Quorbex|Waiting for the current computation to be aborted...||"
                             "Terminate Quorbex immediately"))
        << out.join('\n').toStdString();
  else
    EXPECT_EQ(Probe.exitCode(), 1);
}

TEST_F(MainFormCloseProbeShot, ExitPrgFalseKeepsTheWindowOpen) {
  WriteExitPrg("false");
  EXPECT_EQ(Run("close\nclose\n", {}).mid(1), (QStringList{"close|refused", "close|refused"}));
}

TEST_F(MainFormCloseProbeShot, ABrokenExitPrgIsReportedAndTheWindowCloses) {
  WriteExitPrg("1+");
  EXPECT_EQ(Run("close\n", {"OK"}).mid(1),
            (QStringList{"box|Quorbex|Operand missing after operator + at column 2.||OK", "close|accepted"}));
}

TEST_F(MainFormCloseProbeShot, HintsStatusAndFullscreen) {
  const QStringList out = Run("hint a\\r\\nb\nstatus\nhint\nstatus\ngeometry\nkey F11\ngeometry\nkey F11\ngeometry\n", {});
  ASSERT_EQ(out.size(), 6) << out.join('\n').toStdString();
  EXPECT_EQ(out[1], "status|a b");
  EXPECT_EQ(out[2], "status|Ready");
  EXPECT_EQ(out[4], "window|0,0,1280,1024|none|normal");
  EXPECT_EQ(out[5], out[3]) << "the bounds from before";
  EXPECT_TRUE(out[3].contains("|sizeable|normal"));
}
