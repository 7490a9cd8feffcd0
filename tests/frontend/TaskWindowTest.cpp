// The task window in the main window: docked into the Tasks panel at the first show, the list of the kernel's jobs
// with its classes and status texts, Del and the menu acting on the selected job, the balloon, the menu's items,
// the sizes at another resolution; and the done-when run of the probe under the X server.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include "MainForm.h"
#include "MainFormFixture.h"
#include "ProbeRunner.h"
#include "SProgressIndicator.h"
#include "TaskForm.h"
#include "TextEditor.h"
#include "UxPanel.h"

namespace {

// Puts a task window into a main form and checks that its list, status texts and progress wheel
// follow the kernel's jobs. Tests queue expressions directly in the kernel, wait until the whole
// list reads as expected, then act through keys or menu actions and wait for the next state. The
// window has to be created before the main form is shown, since docking happens at that first
// show. A last test drives the same steps through the probe program.
class TaskWindowTest : public TMainFormFixture {
 protected:
  TTaskFrm* Tasks = nullptr;
  void SetUp() override {
    NewForm();
    Tasks = new TTaskFrm(Form.get());
    ShowForm();
  }
  void TearDown() override {
    // Aborting comes first, or the wait below would last as long as a running wait(5000). The form
    // is destroyed once the kernel is at rest.
    Form->Kernel()->AbortAll();
    WaitUntil([&] { return !Form->Kernel()->AsyncRunning() && Form->Kernel()->WorkQueue().empty(); });
    Form.reset();
    // Destroying the main form takes the docked task window with it, and the global pointer is
    // cleared.
    EXPECT_EQ(TaskFrm, nullptr);
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> r;
    TTextEditor& t = *Tasks->teTasks;
    for (int32_t i = 0; i < t.LineCount(); ++i)
      r.push_back(Utf16ToUtf8(t.TextFile()->GetClass(i) + u"|" + t.GetLine(i)));
    return r;
  }
  void Queue(const char16_t* AExpr) { Form->Kernel()->EvaluateAsync(AExpr); }
  bool Shows(const std::vector<std::string>& ALines) {
    // Compares the complete list, so a left-over or extra line keeps it waiting until the time
    // runs out and the result is false.
    return WaitUntil([&] { return Lines() == ALines; });
  }
};

TEST_F(TaskWindowTest, DockedIntoTheTasksPanelWithNoTasks) {
  EXPECT_EQ(TaskFrm, Tasks);
  EXPECT_EQ(Tasks->parentWidget(), Form->TaskPanel);
  EXPECT_FALSE(Tasks->isWindow());
  EXPECT_EQ(Tasks->windowTitle(), "Tasks");
  // The placeholder has the class of a queued task, so the class alone doesn't prove that there is
  // a job.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Queued task|(No tasks)"}));
  EXPECT_EQ(Tasks->StatusBar->text(), "0 task(s)");
  EXPECT_EQ(Form->StatusText(), u"Ready");
  // The console's font, taken when shown.
  EXPECT_EQ(Tasks->teTasks->Font(), Form->teConsole->Font());
  QStringList items;
  for (QAction* a : Tasks->pmTasks->actions()) items << (a->isSeparator() ? "-" : a->text());
  // The list of actions includes hidden ones, so Pause and Resume both appear here whatever the
  // state.
  EXPECT_EQ(items, (QStringList{"-", "Pause", "Resume", "-", "Abort\tDel", "Remove\tDel", "(Selection was changed.)",
                                "Remove all"}));
  EXPECT_FALSE(Tasks->mnuSelChWarning->isEnabled());
  EXPECT_EQ(Tasks->mnuRemoveAll->statusTip(), "Aborts the current computation and removes all queued jobs.");
}

TEST_F(TaskWindowTest, JobsDelAndTheBalloon) {
  // Keeps the kernel busy, so the two short jobs stay queued while the test works on them.
  Queue(u"wait(5000)");
  Queue(u"1+1");
  Queue(u"2+2");
  // A queued job has no status text, which leaves the blank at the end of its line.
  ASSERT_TRUE(Shows({"Active task|\u25B6 wait(5000) Running", "Queued task|1+1 ", "Queued task|2+2 "}))
      << ::testing::PrintToString(Lines());
  EXPECT_EQ(Tasks->StatusBar->text(), "3 task(s)");
  EXPECT_EQ(Form->StatusText(), u"Running");
  EXPECT_EQ(Tasks->ProgressWheel->State(), TSProgressIndicator::sRunning);

  // Del without a selection does nothing; on a queued job it removes that one.
  QTest::keyClick(Tasks->teTasks, Qt::Key_Delete);
  QApplication::processEvents();
  // The work queue counts the running job too: one active and two queued make 3.
  EXPECT_EQ(Form->Kernel()->WorkQueue().size(), 3u);
  Tasks->teTasks->SetListBoxItemIndex(2);
  QTest::keyClick(Tasks->teTasks, Qt::Key_Return);
  ASSERT_TRUE(Tasks->teTasks->BalloonVisible());
  EXPECT_EQ(Tasks->teTasks->BalloonTitle(), u"Job Details");
  const QString balloon = QString::fromStdU16String(Tasks->teTasks->BalloonText());
  EXPECT_TRUE(balloon.contains("Status: Queued") && balloon.contains("Dequeued: Not yet") &&
              balloon.contains("Command: 2+2"))
      << balloon.toStdString();
  Tasks->teTasks->SetListBoxItemIndex(1);
  QTest::keyClick(Tasks->teTasks, Qt::Key_Delete);
  ASSERT_TRUE(Shows({"Active task|\u25B6 wait(5000) Running", "Queued task|2+2 "}));
  EXPECT_EQ(Tasks->StatusBar->text(), "2 task(s)");
  // Right after the refresh there is no selection: Del does nothing.
  QTest::keyClick(Tasks->teTasks, Qt::Key_Delete);
  QApplication::processEvents();
  EXPECT_EQ(Form->Kernel()->WorkQueue().size(), 2u);
}

TEST_F(TaskWindowTest, PauseResumeAndRemoveAllFromTheMenu) {
  Queue(u"wait(5000)");
  Queue(u"3+3");
  ASSERT_TRUE(Shows({"Active task|\u25B6 wait(5000) Running", "Queued task|3+3 "}));
  // Called directly, since no popup opens here. It sets which items are visible for the job's
  // present state, so it must run again after the pause before Resume can be checked.
  Tasks->teTasksBeforeContextPopup();
  ASSERT_TRUE(Tasks->mnuPause->isVisible());
  EXPECT_FALSE(Tasks->mnuResume->isVisible());
  Tasks->mnuPause->trigger();
  ASSERT_TRUE(Shows({"Active task|\u25B6 wait(5000) Paused", "Queued task|3+3 "}));
  EXPECT_EQ(Tasks->ProgressWheel->State(), TSProgressIndicator::sPaused);
  Tasks->teTasksBeforeContextPopup();
  ASSERT_TRUE(Tasks->mnuResume->isVisible());
  Tasks->mnuResume->trigger();
  ASSERT_TRUE(Shows({"Active task|\u25B6 wait(5000) Running", "Queued task|3+3 "}));
  // Removes the running job as well as the queued one.
  Tasks->mnuRemoveAllClick();
  ASSERT_TRUE(Shows({"Queued task|(No tasks)"}));
  // The main window's status text gets a wait of its own, as it need not change together with the
  // list.
  EXPECT_TRUE(WaitUntil([&] { return Form->StatusText() == u"Ready"; }));
  // The aborted job ended with an error: the wheel keeps its failure look.
  EXPECT_EQ(Tasks->ProgressWheel->State(), TSProgressIndicator::sFailureStopped);
}

TEST(TaskWindowSizes, At144PixelsPerInch) {
  TTaskFrm f(nullptr, 144);
  // 144 is 1.5 times 96 pixels per inch, so 12 stands for 8 and the limit of 375 for 250.
  EXPECT_EQ(f.teTasks->MarginLeft(), 12);
  f.resize(900, 600);
  f.show();
  QApplication::processEvents();
  EXPECT_LE(f.ProgressWheel->width(), 375);
  // The wheel is square up to its limit: a height of 300 gives a width of 300, a height of 400
  // gives 375.
  EXPECT_EQ(f.ProgressWheel->width(), std::min(375, f.ProgressWheel->height()));
}

class TaskWindowShot : public TProbeShot {};

// The probe's run under the X server, as the issue states it.
TEST_F(TaskWindowShot, ThreeJobsDeletePauseAndRemoveAll) {
  // Prints the state four times: after queueing, after the deletion, while paused and after
  // removing everything. The pauses add up to far less than the 4 seconds of the first job, so it
  // is still active when it is removed.
  QStringList out = Probe("layout mixed\ntype wait(4000)\nkey Enter\ntype 1+1\nkey Enter\ntype 2+2\nkey Enter\nwait 300\ntasks\n"
          "taskselect 1\ntaskkey Delete\ntasks\ntaskselect 0\ntaskcommand Pause\nwait 500\ntasks\n"
          "taskcommand Resume\ntaskcommand Remove all\nwait 1000\ntasks\n");
  // Keeps what comes before the first "--" line; without one, indexOf gives -1 and mid returns the
  // whole list.
  out = out.mid(0, out.indexOf("--"));
  QStringList rounds;
  for (const QString& l : out)
    if (l.startsWith("task|") || l.startsWith("taskstatus|") || l.startsWith("wheel|") || l.startsWith("status|"))
      rounds << l;
  const QStringList expected = {
      QString::fromUtf8("task|Active task|▶ wait(4000) Running"), "task|Queued task|1+1 ", "task|Queued task|2+2 ",
      "taskstatus|3 task(s)", "wheel|sRunning", "status|Running",
      QString::fromUtf8("task|Active task|▶ wait(4000) Running"), "task|Queued task|2+2 ", "taskstatus|2 task(s)",
      "wheel|sRunning", "status|Running",
      QString::fromUtf8("task|Active task|▶ wait(4000) Paused"), "task|Queued task|2+2 ", "taskstatus|2 task(s)",
      "wheel|sPaused", "status|Paused",
      "task|Queued task|(No tasks)", "taskstatus|0 task(s)"};
  // The four rounds give 6, 5, 5 and 2 lines, 18 in all. The cut leaves the wheel and status lines
  // of the last round out of the comparison.
  EXPECT_EQ(rounds.mid(0, 18), expected) << rounds.join('\n').toStdString();
}

}  // namespace
