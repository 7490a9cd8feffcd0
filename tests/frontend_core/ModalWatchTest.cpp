// The modal-dialog watch on a fake clock: chains of dialogs, gaps, the full ring, nesting, the warning's own
// dialog; and the warning's decisions (running job, muting, abort).
#include <gtest/gtest.h>

#include <stdexcept>

#include "ModalProtection.h"
#include "ModalityWarning.h"

namespace {

class ModalWatchTest : public ::testing::Test {
 protected:
  double Now = 1000.0;
  TModalWatch Watch{[this] { return Now; }};
  int32_t Warnings = 0;

  void SetUp() override { Watch.OnModalWarning = [this] { ++Warnings; }; }
  // One dialog open for AOpen seconds, then AAfter seconds until the next thing happens.
  void Dialog(double AOpen, double AAfter = 0.25) {
    Watch.NotifyModalBegin();
    Now += AOpen;
    Watch.NotifyModalEnd();
    Now += AAfter;
  }
};

TEST_F(ModalWatchTest, FiveDialogsNeverWarnHoweverLongTheyStayOpen) {
  for (int i = 0; i < 5; ++i) Dialog(30.0);
  EXPECT_EQ(Warnings, 0);
  const TModalHistoryStats s = Watch.ScanModalHistory();
  EXPECT_EQ(s.Count, 5);
  EXPECT_GT(s.Span, 20.0);
}

TEST_F(ModalWatchTest, TheSixthDialogWarnsOnceTheChainSpansMoreThanTwentySeconds) {
  // Six quick dialogs stay within 20 s: no warning; the chain goes on until its span passes 20 s.
  for (int i = 0; i < 6; ++i) Dialog(1.0, 1.9);
  EXPECT_EQ(Warnings, 0);
  EXPECT_LE(Watch.ScanModalHistory().Span, 20.0);
  int32_t dialogs = 6;
  while (Warnings == 0 && dialogs < 20) {
    Dialog(1.0, 1.9);
    ++dialogs;
  }
  EXPECT_EQ(Warnings, 1);
  EXPECT_EQ(dialogs, 8);  // begins at 0, 2.9, … 20.3: the eighth dialog's end is the first above 20 s
  // Answered No: the chain still qualifies, so the next end warns again.
  Dialog(1.0);
  EXPECT_EQ(Warnings, 2);
}

TEST_F(ModalWatchTest, AGapOfTwoSecondsBreaksTheChain) {
  for (int i = 0; i < 6; ++i) Dialog(5.0);
  EXPECT_EQ(Warnings, 1);
  Warnings = 0;
  Now += 1.75;  // 2.0 s after the last end, counting the 0.25 s already passed
  Dialog(1.0);
  EXPECT_EQ(Watch.ScanModalHistory().Count, 1);
  EXPECT_EQ(Warnings, 0);
  // Just under the gap keeps the chain.
  Now += 1.5;
  Dialog(1.0);
  EXPECT_EQ(Watch.ScanModalHistory().Count, 2);
}

TEST_F(ModalWatchTest, AFullRingSpansTwentyOneSeconds) {
  Watch.OnModalWarning = nullptr;
  for (int i = 0; i < TModalWatch::HistorySize / 2; ++i) Dialog(0.001, 0.001);
  const TModalHistoryStats s = Watch.ScanModalHistory();
  EXPECT_EQ(s.Span, 21.0);
  EXPECT_EQ(s.Count, TModalWatch::HistorySize / 2);
  // A ring that wrapped around still reads back newest first.
  Watch.OnModalWarning = [this] { ++Warnings; };
  Dialog(0.001);
  EXPECT_EQ(Warnings, 1);
}

TEST_F(ModalWatchTest, NestedBeginsRecordOnlyTheOutermostButEveryEndScans) {
  Watch.OnModalWarning = [this] { ++Warnings; };
  for (int i = 0; i < 5; ++i) Dialog(5.0);
  Watch.NotifyModalBegin();
  Watch.NotifyModalBegin();
  EXPECT_EQ(Watch.ModalNesting(), 2);
  Now += 1.0;
  // The inner end records nothing, yet its scan already sees the sixth begin.
  Watch.NotifyModalEnd();
  EXPECT_EQ(Warnings, 1);
  EXPECT_EQ(Watch.ScanModalHistory().Count, 6);
  Watch.NotifyModalEnd();
  EXPECT_EQ(Watch.ModalNesting(), 0);
  EXPECT_EQ(Watch.ScanModalHistory().Count, 6);
}

TEST_F(ModalWatchTest, TheWarningsOwnDialogIsNeitherRecordedNorWarnedAbout) {
  int32_t nestedWarnings = 0;
  Watch.OnModalWarning = [this, &nestedWarnings] {
    EXPECT_TRUE(Watch.ModalWarningActive());
    ++Warnings;
    const TModalHistoryStats before = Watch.ScanModalHistory();
    Watch.NotifyModalBegin();
    Watch.NotifyModalEnd();
    EXPECT_EQ(Watch.ScanModalHistory().Count, before.Count);
    nestedWarnings += Warnings - 1;
  };
  for (int i = 0; i < 6; ++i) Dialog(5.0);
  EXPECT_EQ(Warnings, 1);
  EXPECT_EQ(nestedWarnings, 0);
  EXPECT_FALSE(Watch.ModalWarningActive());
}

TEST_F(ModalWatchTest, AnExceptionFromTheWarningClearsTheFlagAndPassesOn) {
  Watch.OnModalWarning = [] { throw std::runtime_error("boom"); };
  for (int i = 0; i < 5; ++i) Dialog(5.0);
  Watch.NotifyModalBegin();
  Now += 5.0;
  EXPECT_THROW(Watch.NotifyModalEnd(), std::runtime_error);
  EXPECT_FALSE(Watch.ModalWarningActive());
}

// The warning's decisions with a queue of job UIDs.
class ModalWatchWarningTest : public ::testing::Test {
 protected:
  bool Running = true;
  std::vector<TGUID> Queue{TGUID{1}, TGUID{2}};
  bool AnswerYes = false, Tick = false;
  int32_t Asked = 0, Aborts = 0;
  TGUID Muted{};
  TModalityWarningPorts Ports{
      [this] { return Running; }, [this] { return Queue; },
      [this](bool& AMute) {
        ++Asked;
        AMute = Tick;
        return AnswerYes;
      },
      [this] { ++Aborts; }};
};

TEST_F(ModalWatchWarningTest, NoJobRunningNeverAsks) {
  Running = false;
  ShowModalityWarning(Ports, Muted);
  EXPECT_EQ(Asked, 0);
}

TEST_F(ModalWatchWarningTest, YesAbortsAndRemembersNothingEvenWithTheBoxTicked) {
  AnswerYes = Tick = true;
  ShowModalityWarning(Ports, Muted);
  EXPECT_EQ(Aborts, 1);
  EXPECT_EQ(Muted, TGUID{});
}

TEST_F(ModalWatchWarningTest, AMutedJobIsNotAskedAgainButTheNextJobIs) {
  Tick = true;
  ShowModalityWarning(Ports, Muted);
  EXPECT_EQ(Asked, 1);
  EXPECT_EQ(Muted, TGUID{1});
  ShowModalityWarning(Ports, Muted);
  EXPECT_EQ(Asked, 1);
  Queue.erase(Queue.begin());
  Tick = false;
  ShowModalityWarning(Ports, Muted);
  EXPECT_EQ(Asked, 2);
  EXPECT_EQ(Muted, TGUID{1});  // No without the box remembers nothing new
  EXPECT_EQ(Aborts, 0);
}

TEST_F(ModalWatchWarningTest, AQueueEmptiedWhileAskingRemembersNothing) {
  Tick = true;
  Ports.Ask = [this](bool& AMute) {
    AMute = true;
    Queue.clear();
    return false;
  };
  ShowModalityWarning(Ports, Muted);
  EXPECT_EQ(Muted, TGUID{});
}

}  // namespace
