// The progress wheel on a clock of the test's own: state bookkeeping, animations, the duration text and the
// painted clock face.
#include <cmath>

#include "ControlsFixture.h"
#include "SProgressIndicator.h"

#include <QTimer>

namespace {
// The wheel with both clocks in the test's hands.
class TFakeWheel : public TSProgressIndicator {
 public:
  using TSProgressIndicator::TSProgressIndicator;
  // In days, so Advance divides seconds by 86400; the durations are taken from this clock.
  TDateTime Wall = 46000.5;
  // In milliseconds, used for the animations alone. Advance moves both clocks together, so 0.25
  // seconds adds 250 here.
  int64_t Steady = 100000;
  void Advance(double ASeconds) {
    Wall += ASeconds / 86400;
    Steady += std::llround(ASeconds * 1000);
  }
  // Lets the animations run to their ends.
  void Settle() {
    // Longer than the half second an animation takes, so one Tick afterwards finds it at its end.
    Advance(0.6);
    Tick();
  }
  void Step() { Tick(); }
  double Size() const { return FZ.Value; }
  double LastDuration() const { return FLastDurationSeconds; }
  bool TimerActive() const { return FAnimator->isActive(); }

 protected:
  TDateTime Now() const override { return Wall; }
  int64_t AnimationClock() const override { return Steady; }
};

// The point at the middle of tick k (6° pieces clockwise from twelve o'clock) at the radius factor of R.
QPoint TickPoint(int k, double ARadius, double R = 90, QPointF ACentre = {100, 100}) {
  // The 3 added degrees lead from the edge of a 6° piece to its middle. For k = 0 and factor 1.05
  // the radius is 94.5 and the angle 3°, which gives (104.9, 5.6), rounded to (105, 6). The cosine
  // is subtracted because y grows downwards.
  const double a = qDegreesToRadians(6.0 * k + 3);
  return QPointF(ACentre.x() + ARadius * R * std::sin(a), ACentre.y() - ARadius * R * std::cos(a)).toPoint();
}
}  // namespace

TEST(ProgressWheel, NewWheelIsStoppedWithoutSizeAndItsTimerStopsAfterTheFirstPaint) {
  TFakeWheel wheel;
  wheel.resize(200, 200);
  wheel.SetColor(0xFFFFFF);
  EXPECT_EQ(wheel.State(), TSProgressIndicator::sStopped);
  EXPECT_EQ(wheel.Size(), 0);
  EXPECT_TRUE(wheel.TimerActive());
  // grab paints the wheel, and that paint is what stops the timer when there is nothing to
  // animate.
  const QImage image = wheel.grab().toImage();
  EXPECT_FALSE(wheel.TimerActive());
  EXPECT_EQ(FromQColor(image.pixelColor(100, 100)), 0xFFFFFFu);
  EXPECT_EQ(FromQColor(image.pixelColor(10, 10)), 0xFFFFFFu);
}

TEST(ProgressWheel, StartGrowsTheWheelWithinHalfASecondAndRestartsTheTime) {
  TFakeWheel wheel;
  wheel.Start();
  EXPECT_EQ(wheel.State(), TSProgressIndicator::sRunning);
  EXPECT_EQ(wheel.Size(), 0);
  wheel.Advance(0.25);
  wheel.Step();
  // Half of the half second has passed, so growth is linear in time.
  EXPECT_NEAR(wheel.Size(), 0.5, 1e-9);
  wheel.Settle();
  EXPECT_EQ(wheel.Size(), 1);
  wheel.Advance(10);
  wheel.Pause();
  wheel.Resume();
  // The pause had saved 10 whole seconds. Start on a running wheel must drop them and count from
  // now, unlike Resume, which keeps them.
  wheel.Start();
  EXPECT_EQ(wheel.SavedSeconds(), 0);
  EXPECT_EQ(wheel.StartTime(), wheel.Wall);
}

TEST(ProgressWheel, PauseAddsWholeSecondsAndPausingTwiceChangesNothing) {
  TFakeWheel wheel;
  wheel.Start();
  wheel.Advance(2.9);
  wheel.Pause();
  EXPECT_EQ(wheel.State(), TSProgressIndicator::sPaused);
  EXPECT_EQ(wheel.SavedSeconds(), 2);
  EXPECT_EQ(wheel.StartTime(), 0);
  wheel.Advance(5);
  wheel.Pause();
  EXPECT_EQ(wheel.SavedSeconds(), 2);
  wheel.Resume();
  EXPECT_EQ(wheel.StartTime(), wheel.Wall);
  wheel.Advance(1.5);
  wheel.Pause();
  // Each running stretch is cut to whole seconds on its own: 2.9 gives 2 and 1.5 gives 1, so 3 is
  // saved and not the 4 that the sum of 4.4 would give.
  EXPECT_EQ(wheel.SavedSeconds(), 3);
}

TEST(ProgressWheel, StateSetterAndOperationsOnlyActInTheirStates) {
  TFakeWheel wheel;
  // None of the three has anything to act on in a stopped wheel, so the state must not move.
  wheel.Pausing();
  wheel.Stopping();
  wheel.Resume();
  EXPECT_EQ(wheel.State(), TSProgressIndicator::sStopped);
  wheel.SetState(TSProgressIndicator::sRunning);
  EXPECT_EQ(wheel.State(), TSProgressIndicator::sRunning);
  wheel.SetState(TSProgressIndicator::sPausing);
  EXPECT_EQ(wheel.State(), TSProgressIndicator::sPausing);
  const TDateTime started = wheel.StartTime();
  wheel.Advance(3);
  wheel.SetState(TSProgressIndicator::sRunning);  // resumes: the running stretch goes on, its time kept
  EXPECT_EQ(wheel.State(), TSProgressIndicator::sRunning);
  EXPECT_EQ(wheel.StartTime(), started);
  wheel.SetState(TSProgressIndicator::sStopping);
  wheel.SetState(TSProgressIndicator::sRunning);  // a stopping wheel starts anew
  EXPECT_EQ(wheel.SavedSeconds(), 0);
  EXPECT_EQ(wheel.LastDuration(), 0);
}

TEST(ProgressWheel, StopWhileStoppedKeepsTheLastDuration) {
  TFakeWheel wheel;
  wheel.Start();
  wheel.Advance(75.25);
  wheel.Stop();
  // Compared with a tolerance because a double near 46000 days resolves only about 6e-7 seconds.
  EXPECT_NEAR(wheel.LastDuration(), 75.25, 1e-4);
  EXPECT_EQ(wheel.StartTime(), 0);
  EXPECT_EQ(TSProgressIndicator::DurationText(wheel.LastDuration()), u"1 m 15 s 250 ms");
  wheel.Advance(10);
  // The clock has moved on by 10 seconds, so a second stop that measured again would change the
  // duration.
  wheel.Stop();
  wheel.FailureStop();
  EXPECT_NEAR(wheel.LastDuration(), 75.25, 1e-4);
  // The burst: fifteen times the size, then gone.
  wheel.Settle();
  EXPECT_EQ(wheel.Size(), 15);
  // The end of the burst takes a paint: Tick leaves the size at 15, and only painting that last
  // step sets it to 0 and lets the timer stop.
  wheel.grab();
  EXPECT_EQ(wheel.Size(), 0);
  EXPECT_FALSE(wheel.TimerActive());
}

TEST(ProgressWheel, DurationText) {
  const struct {
    double Seconds;
    const char16_t* Text;
  } cases[] = {
      {75.25, u"1 m 15 s 250 ms"}, {3725, u"1 h 2 m 5 s"},   {90061.5, u"1 d 1 h 1 m 1 s"},
      {0.5, u"500 ms"},            {120, u"2 m"},            {59.9996, u"1 m"},  // the milliseconds round up
  };
  for (const auto& c : cases) EXPECT_EQ(TSProgressIndicator::DurationText(c.Seconds), c.Text) << c.Seconds;
}

TEST(ProgressWheel, AfterNinetySecondsTheSecondRingShowsItsSecondHalfAndOneMinute) {
  TFakeWheel wheel;
  wheel.resize(200, 200);
  // The sampled points assume a radius of 90 pixels at this resolution, so another one would read
  // beside the ticks.
  ASSERT_EQ(wheel.logicalDpiX(), 96);
  wheel.SetColor(0xFFFFFF);
  wheel.SetAccentColor(0x000000);
  wheel.Start();
  wheel.Settle();
  // Moves the start back instead of the clocks, so the wheel stays at full size with exactly 90
  // seconds, one minute and a half turn of the second ring. In the second minute the passed ticks
  // 0 to 29 are cleared and 30 to 59 remain.
  wheel.SetStartTime(wheel.Wall - 90.0 / 86400);
  const QImage image = wheel.grab().toImage();
  for (int k : {0, 15, 29}) EXPECT_EQ(FromQColor(image.pixelColor(TickPoint(k, 1.05))), 0xFFFFFFu) << k;
  for (int k : {30, 45, 59}) {
    const QColor c = image.pixelColor(TickPoint(k, 1.05));
    EXPECT_NEAR(c.red(), 128, 20) << k;  // half-opaque black on white
  }
  EXPECT_LT(image.pixelColor(TickPoint(0, 0.855)).red(), 30);  // the one minute tick, at full opacity
  EXPECT_GT(image.pixelColor(TickPoint(1, 0.855)).red(), 200);
  EXPECT_GT(image.pixelColor(TickPoint(30, 0.855)).red(), 200);
}

TEST(ProgressWheel, DurationTextReadsOnTheBackgroundAndFailureShowsNone) {
  const struct {
    TColor Background;
    bool Failure;
    int WhiteText, BlackText;  // whether glyph pixels of that colour must be there (1) or absent (0)
  } cases[] = {
      {0x000000, false, 1, 0},
      {0xFFFFFF, false, 0, 1},
      {0x000000, true, 0, 0},
  };
  for (const auto& c : cases) {
    TFakeWheel wheel;
    wheel.resize(200, 200);
    wheel.SetColor(c.Background);
    wheel.Start();
    wheel.Advance(75.25);
    if (c.Failure) wheel.FailureStop();
    else wheel.Stop();
    wheel.Settle();
    // This paint shows the last step of the burst and removes the wheel. The next grab then holds
    // the background and any duration text, without parts of the wheel among the pixels searched.
    wheel.grab();  // the burst is over: the wheel goes
    const QImage image = wheel.grab().toImage();
    bool white = false, black = false;
    for (int y = 80; y < 120; ++y)
      for (int x = 20; x < 180; ++x) {
        const QColor p = image.pixelColor(x, y);
        white |= p.red() > 245 && p.green() > 245 && p.blue() > 245;
        // On a black background each empty pixel would pass for a glyph, so black is not looked
        // for there.
        black |= p.red() < 10 && p.green() < 10 && p.blue() < 40 && c.Background != 0x000000;
      }
    EXPECT_EQ(white, c.WhiteText == 1) << std::hex << c.Background << " failure " << c.Failure;
    EXPECT_EQ(black, c.BlackText == 1) << std::hex << c.Background << " failure " << c.Failure;
  }
}

TEST(ProgressWheel, FailureStopPaintsTheBurstAndTheCentreDiscRed) {
  TFakeWheel wheel;
  wheel.resize(200, 200);
  wheel.SetColor(0xFFFFFF);
  wheel.SetFilled(true);
  wheel.Start();
  wheel.Settle();
  const QColor running = wheel.grab().toImage().pixelColor(100, 100);
  EXPECT_GT(running.blue(), running.red() + 50);  // the accent colour, navy
  wheel.FailureStop();
  // The clocks have not moved since FailureStop, so this is the very start of the burst and the
  // parts must already have changed colour.
  const QImage image = wheel.grab().toImage();
  const QColor centre = image.pixelColor(100, 100);
  EXPECT_GT(centre.red(), 180);
  EXPECT_LT(centre.green(), 100);
  // The parts burst in red: no navy pixel is left.
  bool navy = false;
  for (int y = 0; y < 200; y += 2)
    for (int x = 0; x < 200; x += 2) {
      const QColor p = image.pixelColor(x, y);
      // White has equal blue and red, and red blended with it has less blue than red, so only
      // remains of the navy accent can meet this.
      navy |= p.blue() > p.red() + 30;
    }
  EXPECT_FALSE(navy);
}
