// beep and wait as a user meets them: timings on the null audio device, device failures, and a wait on the worker
// that answers abort and pause at once.
#include <gtest/gtest.h>

#include <chrono>

#include "AudioOut.h"
#include "KernelSession.h"
#include "WorkerKernel.h"

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

namespace {

double SecondsSince(TClock::time_point AStart) {
  return std::chrono::duration<double>(TClock::now() - AStart).count();
}

// A device that refuses to open.
class TRefusingDevice : public AudioOut {
 public:
  // Opening fails with AO_NODRIVER, and every call that would need an open device answers
  // AO_INVALHANDLE, in line with IsOpen() staying false.
  int Open(const TAudioFormat&, TMessageWindow*) override { return AO_NODRIVER; }
  int OpenStream(const TAudioFormat&, TAudioFill) override { return AO_NODRIVER; }
  int Close() override { return AO_INVALHANDLE; }
  int Write(TAudioHeader&) override { return AO_INVALHANDLE; }
  int Pause() override { return AO_INVALHANDLE; }
  int Restart() override { return AO_INVALHANDLE; }
  int Reset() override { return AO_INVALHANDLE; }
  int GetPosition(TAudioTime&) override { return AO_INVALHANDLE; }
  bool IsOpen() const override { return false; }
};

class Beep : public ::testing::Test {
 protected:
  void SetUp() override { SetAudioOutFactory(CreateNullAudioOut); }
  // The factory outlives the fixture, so it is reset here; this also drops one that a test body
  // installed over the null device.
  void TearDown() override { SetAudioOutFactory(nullptr); }
  TKernelSession S;
};

TEST_F(Beep, ReturnsWhenTheSoundHasEnded) {
  struct TCase {
    const char* Program;
    double Min, Max;
  };
  // The second argument is the length in milliseconds: 200 must take at least 0.19 s, just under
  // nominal, and at most 0.4 s, which leaves room for a busy machine.
  for (const TCase& c : {TCase{"beep(200, 200)", 0.19, 0.4}, TCase{"beep(600, 50)", 0.04, 0.25},
                         TCase{"beep(4000, 0)", 0, 0.05}, TCase{"beep(\"Warning\")", 0.05, 0.5},
                         TCase{"beep()", 0.05, 0.5}}) {
    const auto start = TClock::now();
    EXPECT_EQ(S.Eval(c.Program), "null") << c.Program;
    const double t = SecondsSince(start);
    EXPECT_GE(t, c.Min) << c.Program;
    EXPECT_LE(t, c.Max) << c.Program;
  }
}

TEST_F(Beep, DeviceFailureIsAnOSError) {
  SetAudioOutFactory([] { return std::make_unique<TRefusingDevice>(); });
  EXPECT_EQ(S.Eval("beep(440, 100)"), "failure: Couldn't produce sinusoidal beep using the native OS API.");
  EXPECT_EQ(S.Eval("beep(\"error\")"), "failure: Couldn't produce message beep using the native OS API.");
  // Nothing to play: the device is not asked.
  EXPECT_EQ(S.Eval("beep(440, 0)"), "null");
}

TEST(WaitOnWorker, AbortEndsTheWaitAtOnce) {
  TWorkerKernel w;
  w.K.EvaluateAsync(u"wait(10)");
  // Queued behind the wait: its answer shows that the abort ends only the running evaluation.
  w.K.EvaluateAsync(u"1+1");
  // Gives the worker time to get into the wait before the abort.
  w.PumpFor(200ms);
  const auto aborted = TClock::now();
  w.K.AbortCurrent();
  // The 5 s limit is shorter than the 10 s wait, so a wait that ran on to its end would fail here.
  ASSERT_TRUE(w.PumpUntil([&] { return w.Deliveries.size() == 2; }, 5000ms));
  EXPECT_EQ(w.Result(0), "failure: Evaluation aborted on request.");
  EXPECT_LT(std::chrono::duration<double>(w.Deliveries[0].first - aborted).count(), 0.5);
  EXPECT_EQ(w.Result(1), "2");
}

TEST(WaitOnWorker, TimePausedCountsTowardTheWait) {
  TWorkerKernel w;
  w.K.EvaluateAsync(u"wait(2)");
  w.PumpFor(100ms);
  w.K.Pause();
  // The state is polled because the worker may not have paused yet when Pause() returns.
  ASSERT_TRUE(w.PumpUntil([&] { return w.K.State() == esPaused; }, 2000ms));
  // Paused for longer than the whole 2 s wait, yet nothing may be delivered before Resume().
  w.PumpFor(3000ms);
  EXPECT_TRUE(w.Deliveries.empty());
  const auto resumed = TClock::now();
  w.K.Resume();
  ASSERT_TRUE(w.PumpUntil([&] { return !w.Deliveries.empty(); }, 5000ms));
  EXPECT_EQ(w.Result(0), "null");
  // If paused time did not count, about 1.9 s of the wait would still remain here.
  EXPECT_LT(std::chrono::duration<double>(w.Deliveries[0].first - resumed).count(), 0.3);
}

}  // namespace
