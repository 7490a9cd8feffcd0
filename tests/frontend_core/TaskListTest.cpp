// The task window's logic on a fake work-queue snapshot and clock: lines and classes, the refresh's status texts
// and wheel, the menu at a refresh and as it opens, the selection-changed warning, the flash.
#include <gtest/gtest.h>

#include "TaskList.h"

namespace {

using TItem = TQBKernel::TWorkQueueItem;

TItem Job(uint32_t AId, const char16_t* ACmd, bool AActive) {
  TItem j;
  j.UID.D1 = AId;
  j.Cmd = ACmd;
  j.Enqueued = 46000;
  j.Dequeued = AActive ? 46000.5 : 0;
  return j;
}

const std::vector<TItem> RunningAndTwoQueued = {Job(1, u"wait(4000)", true), Job(2, u"1+1", false),
                                                 Job(3, u"2+2", false)};

TEST(TaskListLines, JobsAndTheirClasses) {
  EXPECT_EQ(TTaskList::LinesOf({}, esReady), (std::vector<TTaskLine>{{u"(No tasks)", QueuedTaskClass}}));
  EXPECT_EQ(TTaskList::LinesOf({Job(1, u"x", true)}, esRunning),
            (std::vector<TTaskLine>{{u"\u25B6 x Running", ActiveTaskClass}}));
  EXPECT_EQ(TTaskList::LinesOf(RunningAndTwoQueued, esRunning),
            (std::vector<TTaskLine>{{u"\u25B6 wait(4000) Running", ActiveTaskClass},
                                    {u"1+1 ", QueuedTaskClass},
                                    {u"2+2 ", QueuedTaskClass}}));
  // A first job still waiting: no prefix, the queued class, and still the state's name.
  EXPECT_EQ(TTaskList::LinesOf({Job(1, u"y", false)}, esPaused),
            (std::vector<TTaskLine>{{u"y Paused", QueuedTaskClass}}));
}

TEST(TaskListRefresh, StateReportsAndQueueNotices) {
  TTaskList l;
  TTaskList::TRefresh r = l.Refresh(RunningAndTwoQueued, esReady, esRunning, false, twStopped, -1);
  EXPECT_TRUE(r.Changed);
  EXPECT_EQ(r.StateName, u"Running");
  EXPECT_EQ(r.CountText, u"3 task(s)");
  ASSERT_TRUE(r.Wheel);
  EXPECT_EQ(*r.Wheel, twRunning);
  // A queue notice shows the kernel's own state and leaves the wheel.
  r = l.Refresh({Job(1, u"a", true)}, esPaused, QueueChangedState, false, twRunning, -1);
  EXPECT_EQ(r.State, esPaused);
  EXPECT_EQ(r.CountText, u"1 task(s)");
  EXPECT_FALSE(r.Wheel);
  // Without a kernel a queue notice changes nothing.
  r = l.Refresh({}, std::nullopt, QueueChangedState, false, twRunning, 0);
  EXPECT_FALSE(r.Changed);
  ASSERT_EQ(l.Tasks().size(), 1u);
  EXPECT_EQ(l.Tasks()[0].Cmd, u"a");
  EXPECT_EQ(l.Refresh({}, std::nullopt, esReady, false, twRunning, -1).CountText, u"0 task(s)");
}

TEST(TaskListWheel, TheFailureLookSticksUntilARunStarts) {
  const struct {
    TExecState State;
    bool Error;
    TTaskWheel Current, Expected;
  } cases[] = {
      {esReady, true, twRunning, twFailureStopped},        {esReady, false, twFailureStopped, twFailureStopped},
      {esReady, false, twRunning, twStopped},              {esRunning, false, twFailureStopped, twRunning},
      {esPausing, false, twRunning, twPausing},            {esPaused, false, twPausing, twPaused},
      {esAborting, false, twRunning, twStopping},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TTaskList::WheelFor(c.State, c.Error, c.Current), c.Expected) << int(c.State) << ' ' << c.Error;
}

TEST(TaskListMenu, AtARefreshAndAsItOpens) {
  TTaskList l;
  l.Refresh(RunningAndTwoQueued, esRunning, esRunning, false, twStopped, -1);
  // The new list has no selection: Abort and Remove wait for one.
  EXPECT_FALSE(l.Menu().Abort);
  EXPECT_FALSE(l.Menu().Remove);
  EXPECT_TRUE(l.Menu().RemoveAll);
  l.BeforePopup(0, esRunning);
  EXPECT_TRUE(l.Menu().Pause && l.Menu().Abort && l.Menu().RemoveAll);
  EXPECT_FALSE(l.Menu().Resume || l.Menu().Remove || l.Menu().SelChWarning);
  l.BeforePopup(2, esPaused);
  EXPECT_TRUE(l.Menu().Resume && l.Menu().Remove);
  EXPECT_FALSE(l.Menu().Pause || l.Menu().Abort);
  EXPECT_EQ(l.JobAt(2)->Cmd, u"2+2");
  EXPECT_EQ(l.JobAt(3), nullptr);
  EXPECT_EQ(l.JobAt(-1), nullptr);

  // Another job under the selection after the refresh: a warning in place of the commands.
  l.Refresh({Job(1, u"wait(4000)", true), Job(3, u"2+2", false)}, esRunning, QueueChangedState, false, twRunning, 1,
            1);
  EXPECT_TRUE(l.Menu().SelChWarning);
  EXPECT_FALSE(l.Menu().Abort || l.Menu().Remove);
  EXPECT_TRUE(l.Menu().RemoveAll);

  // One job: no Remove all; none at all: nothing but the warning's hiding as the menu opens.
  l.Refresh({Job(1, u"x", true)}, esRunning, esRunning, false, twRunning, -1);
  EXPECT_FALSE(l.Menu().RemoveAll);
  l.Refresh({}, esReady, esReady, false, twRunning, -1);
  l.BeforePopup(0, std::nullopt);
  const TTaskMenu& m = l.Menu();
  EXPECT_FALSE(m.Pause || m.Resume || m.Abort || m.Remove || m.RemoveAll || m.SelChWarning);
  EXPECT_EQ(l.JobAt(0), nullptr) << "the (No tasks) line is no job";
  EXPECT_EQ(l.FirstKernel(), nullptr);
}

TEST(TaskListFlash, FadesWithin200Milliseconds) {
  const uint64_t sent = 1'000'000;
  EXPECT_EQ(TTaskList::FlashOpacity(sent, sent), 1.0);
  EXPECT_EQ(TTaskList::FlashOpacity(sent + 100, sent), 0.5);
  EXPECT_EQ(TTaskList::FlashOpacity(sent + 199, sent), 1.0 - 199 / 200.0);
  EXPECT_FALSE(TTaskList::FlashOpacity(sent + 200, sent));
  // Nothing answered yet (the stamp is 0).
  EXPECT_FALSE(TTaskList::FlashOpacity(sent, 0));
}

}  // namespace
