// The progress wheel's state machine, animations and painting on QPainter.
#include "SProgressIndicator.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <random>

#include "QtText.h"
#include "UxPanel.h"
#include "qbcolors.h"

namespace {
constexpr int64_t AnimationMs = 500;
constexpr int TickMs = 30;
constexpr double Ring0Inner = 0.18874368;  // 0.8 of ring 0's radius scale 0.2359296

// A piece of the ring between the two radii: from twelve o'clock (or from three o'clock for the segment) a
// clockwise arc of the outer radius, a line inward and the inner arc back. Qt's arc angles run counter-clockwise
// from three o'clock on the screen.
QPainterPath RingPiece(double AInner, double AOuter, double AStartQtAngle, double ASweep) {
  QPainterPath p;
  p.setFillRule(Qt::WindingFill);
  // The sweep is subtracted because Qt's angles grow counter-clockwise, and y is negated below
  // because the screen's y grows downward. With start 90 and sweep 6 the piece runs from 90 to 84
  // degrees, just right of twelve o'clock.
  const double a0 = qDegreesToRadians(AStartQtAngle), a1 = qDegreesToRadians(AStartQtAngle - ASweep);
  p.moveTo(AOuter * std::cos(a0), -AOuter * std::sin(a0));
  p.arcTo(QRectF(-AOuter, -AOuter, 2 * AOuter, 2 * AOuter), AStartQtAngle, -ASweep);
  p.lineTo(AInner * std::cos(a1), -AInner * std::sin(a1));
  p.arcTo(QRectF(-AInner, -AInner, 2 * AInner, 2 * AInner), AStartQtAngle - ASweep, ASweep);
  p.closeSubpath();
  return p;
}

// The five unit shapes, built once and placed by transforms.
struct TShapes {
  QPainterPath Part = RingPiece(0.8, 1.0, 0, 90);
  // Used for small wheels, where the mark is 0.3 wide instead of 0.2. The 6 degrees are a sixtieth
  // of the circle, the 15 of Hour a twenty-fourth.
  QPainterPath LargeSecond = RingPiece(0.8, 1.1, 90, 6);
  QPainterPath Second = RingPiece(0.9, 1.1, 90, 6);
  QPainterPath Minute = RingPiece(0.9, 1.0, 90, 6);
  QPainterPath Hour = RingPiece(0.9, 1.0, 90, 15);
};
const TShapes& Shapes() {
  static const TShapes s;
  return s;
}

QColor WithOpacity(TColor AColor, double AOpacity) {
  QColor c = ToQColor(AColor);
  // Clamped because the disc's opacity can come from a handler and need not lie within 0 to 1.
  c.setAlphaF(static_cast<float>(std::clamp(AOpacity, 0.0, 1.0)));
  return c;
}

// Rotation about the origin, then uniform scaling, then translation to the centre.
QTransform Placed(double AAngle, double AScale, QPointF ACentre) {
  QTransform t;
  // Qt applies the call made last to the point first, so the calls stand in reverse order.
  t.translate(ACentre.x(), ACentre.y());
  t.scale(AScale, AScale);
  t.rotate(AAngle);
  return t;
}

void FillDisc(QPainter& P, QPointF ACentre, double ARadius, const QColor& AColor) {
  P.setPen(Qt::NoPen);
  P.setBrush(AColor);
  P.drawEllipse(ACentre, ARadius, ARadius);
}
}  // namespace

void TSProgressIndicator::TAnimated::SetTarget(double ATarget, int64_t ANow) {
  // An unchanged target must not restart an animation under way.
  if (ATarget == Target) return;
  // Starting from the value reached so far avoids a jump: an opacity of 0.4 sent to 0 stands at
  // 0.2 after 250 ms.
  Old = Value;
  Target = ATarget;
  Begin = ANow;
  End = ANow + AnimationMs;
}

double TSProgressIndicator::TAnimated::At(int64_t ANow) const {
  // From End onwards t stays 1 and the result is exactly Target, which the equality test in
  // paintEvent needs. The division is reached only between Begin and End, so its divisor is never
  // zero.
  double t = 1;
  if (ANow <= Begin) t = Begin == End ? 1 : 0;
  else if (ANow < End) t = static_cast<double>(ANow - Begin) / static_cast<double>(End - Begin);
  return (1 - t) * Old + t * Target;
}

TSProgressIndicator::TSProgressIndicator(QWidget* AParent)
    : QWidget(AParent), FAnimator(new QTimer(this)), FColor(clBtnFace) {
  // Qt no longer clears the background, so paintEvent has to fill the whole rectangle itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  std::mt19937 random(std::random_device{}());
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_real_distribution<double> degrees(0.0, 360.0);
  double scale = 0.72;
  for (int ring = 5; ring >= 0; --ring) {
    for (TPartData& part : FPartDataArr[ring]) {
      part.RadiusScale = scale;
      part.Angle = degrees(random);
      // Between -10 and 10 degrees per tick at speed 1, so parts turn both ways.
      part.AngularSpeed = (unit(random) - 0.5) * 20;
      part.Opacity = unit(random);
    }
    // The scales run 0.72, 0.576, 0.4608 and so on down to 0.2359296 for ring 0. Part spans 0.8 to
    // 1.0 of its scale, so each ring's outer edge meets the inner edge of the next one out.
    scale *= 0.8;
  }
  FAnimator->setInterval(TickMs);
  connect(FAnimator, &QTimer::timeout, this, [this] { Tick(); });
  // Running from the start: the first paint decides whether anything moves.
  FAnimator->start();
}

TDateTime TSProgressIndicator::Now() const { return NowDateTime(); }

int64_t TSProgressIndicator::AnimationClock() const {
  // Monotonic and shared by all the wheels, so setting the system's clock does not disturb an
  // animation. Run times come from Now instead.
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return clock.elapsed();
}

void TSProgressIndicator::SetAccentColor(TColor AValue) {
  if (AValue == FAccentColor) return;
  FAccentColor = AValue;
  update();
}

void TSProgressIndicator::SetColor(TColor AValue) {
  if (AValue == FColor) return;
  FColor = AValue;
  update();
}

void TSProgressIndicator::SetFilled(bool AValue) {
  if (AValue == FFilled) return;
  FFilled = AValue;
  update();
}

// Start zeroes this value, so it has to be set after Start to count towards the clock.
void TSProgressIndicator::SetSavedSeconds(int64_t AValue) {
  if (AValue == FSavedSeconds) return;
  FSavedSeconds = AValue;
  update();
}

void TSProgressIndicator::SetState(TState AValue) {
  // FState is left to the transition methods, which ignore a step that does not fit, such as
  // pausing a stopped wheel. Asking a running wheel to run does not reset its clock.
  switch (AValue) {
    case sStopped: Stop(); break;
    case sRunning:
      if (FState == sStopped || FState == sStopping || FState == sFailureStopped) Start();
      else if (FState == sPausing || FState == sPaused) Resume();
      break;
    case sPausing: Pausing(); break;
    case sPaused: Pause(); break;
    case sStopping: Stopping(); break;
    case sFailureStopped: FailureStop(); break;
  }
}

void TSProgressIndicator::SetTargets(double AZ, double ASpeed, double AOpacity) {
  // One reading of the clock keeps the three animations in step.
  const int64_t now = AnimationClock();
  FZ.SetTarget(AZ, now);
  FSpeed.SetTarget(ASpeed, now);
  FOpacity.SetTarget(AOpacity, now);
}

int64_t TSProgressIndicator::WholeSecondsSince(TDateTime AStart) const {
  // A date-time counts days, and its fractions are inexact. Rounding to milliseconds first keeps 3
  // seconds from being cut to 2; a start in the future gives 0.
  const double ms = std::round((Now() - AStart) * 86400000.0);
  return ms > 0 ? static_cast<int64_t>(ms) / 1000 : 0;
}

void TSProgressIndicator::Start() {
  FState = sRunning;
  // Has to come before SetTargets, which takes Value as the starting point: the wheel grows from
  // nothing to full size.
  FZ.Value = 0;
  SetTargets(1, 1, 1);
  FStartTime = Now();
  FSavedSeconds = 0;
  FLastDurationSeconds = 0;
  update();
}

void TSProgressIndicator::Pausing() {
  if (FState != sRunning) return;
  // FStartTime stays set, so the clock goes on counting until Pause.
  FState = sPausing;
  SetTargets(1, 5, 1);
  update();
}

void TSProgressIndicator::Pause() {
  if (FState != sRunning && FState != sPausing) return;
  FState = sPaused;
  SetTargets(1, 0, 1);
  // Banks the stretch in whole seconds, so 61.7 seconds add 61. FStartTime is cleared only
  // afterwards; 0 means that no stretch is running.
  if (FStartTime != 0) FSavedSeconds += WholeSecondsSince(FStartTime);
  FStartTime = 0;
  update();
}

void TSProgressIndicator::Resume() {
  if (FState != sPausing && FState != sPaused) return;
  FState = sRunning;
  SetTargets(1, 1, 1);
  // A pausing wheel never ended its running stretch; only a paused one starts a new one.
  if (FStartTime == 0) FStartTime = Now();
  update();
}

void TSProgressIndicator::Stopping() {
  if (FState != sRunning && FState != sPausing && FState != sPaused) return;
  // Coming from a pause, FStartTime is still 0 and the clock stands still while the parts spin;
  // coming from a run it goes on counting.
  FState = sStopping;
  SetTargets(1, 5, 1);
  update();
}

void TSProgressIndicator::FinishRun() {
  // A run is closed only once. Stop after FailureStop thus keeps the duration of the failed run
  // instead of overwriting it with 0.
  if (FState == sStopped || FState == sFailureStopped) return;
  double seconds = static_cast<double>(FSavedSeconds);
  // The last stretch keeps its fraction here: 61 saved seconds and 2.5 running ones make 63.5.
  if (FStartTime != 0) seconds += std::max(0.0, (Now() - FStartTime) * 86400.0);
  FLastDurationSeconds = seconds;
  FStartTime = 0;
  FSavedSeconds = 0;
}

void TSProgressIndicator::Stop() {
  // Must precede the change of FState, by which FinishRun tells whether a run is open.
  FinishRun();
  FState = sStopped;
  // The rings leave by growing, not fading: at 15 even the innermost edge lies at 0.19 * 15, about
  // 2.8 R, beyond the corners of a square widget at about 1.6 R.
  SetTargets(15, 0, 0);
  update();
}

void TSProgressIndicator::FailureStop() {
  FinishRun();
  FState = sFailureStopped;
  SetTargets(15, 0, 0);
  update();
}

void TSProgressIndicator::Restart() {
  // Closes the old run and moves the size target away from 1; otherwise SetTarget would see no
  // change and the wheel would not grow anew.
  Stop();
  Start();
}

void TSProgressIndicator::Tick() {
  const int64_t now = AnimationClock();
  // Painting reads Value, so this is where the animations advance.
  for (TAnimated* a : {&FZ, &FSpeed, &FOpacity})
    if (a->Moving()) a->Value = a->At(now);
  for (auto& ring : FPartDataArr)
    for (TPartData& part : ring) part.Angle = std::fmod(part.Angle + FSpeed.Value * part.AngularSpeed, 360.0);
  // The paint that follows also decides whether the timer goes on.
  update();
}

// Units that are zero are left out, and milliseconds appear only below an hour: 63.5 gives "1 m 3
// s 500 ms", 3605.5 gives "1 h 5 s" and 0 an empty text.
String TSProgressIndicator::DurationText(double ASeconds) {
  double whole = std::trunc(ASeconds);
  double ms = std::nearbyint((ASeconds - whole) * 1000);
  // A fraction that rounds up to a whole second is that second.
  if (std::abs(ms) >= 1000) {
    // 59.9996 has 1000 rounded milliseconds, so it becomes 60 and reads "1 m".
    whole += ms > 0 ? 1 : -1;
    ms = 0;
  }
  const int64_t t = static_cast<int64_t>(whole);
  const int64_t counts[4] = {t / 86400, t % 86400 / 3600, t % 3600 / 60, t % 60};
  static constexpr const char16_t* units[4] = {u"d", u"h", u"m", u"s"};
  String text;
  auto add = [&text](int64_t ACount, const char16_t* AUnit) {
    if (ACount == 0) return;
    if (!text.empty()) text += u' ';
    text += FromQStr(QString::number(ACount)) + u' ' + AUnit;
  };
  for (int i = 0; i < 4; ++i) add(counts[i], units[i]);
  if (counts[0] == 0 && counts[1] == 0) add(static_cast<int64_t>(ms), u"ms");
  return text;
}

void TSProgressIndicator::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // Drawn in pixels at 96 per inch, scaled to the screen's.
  const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
  const double W = width() * 96 / dpi, H = height() * 96 / dpi;
  // The second marks reach 1.1 R, which is 0.495 of the shorter side and so just fits.
  const double R = 0.45 * std::min(W, H);
  // Wheels with a radius below 100 are drawn paler in proportion.
  const double d = std::min(R / 100, 1.0);
  const QPointF centre(W / 2, H / 2);

  // Once the wheel has flown out, a size of 0 makes the drawing below skip it.
  if ((FState == sStopped || FState == sFailureStopped) && FZ.Value == FZ.Target) FZ.Value = FZ.Target = 0;
  p.fillRect(rect(), ToQColor(FColor));
  p.scale(dpi / 96, dpi / 96);

  if (FState == sStopped && FLastDurationSeconds != 0) {
    // Fades in as the wheel's own disc fades out, since FOpacity runs to 0 after Stop.
    FillDisc(p, centre, R, WithOpacity(FAccentColor, 0.1 * (1 - FOpacity.Value)));
    p.save();
    // The point size already follows the screen's resolution and rect() is in widget units; the
    // scale set above would enlarge both again.
    p.resetTransform();
    QFont f = font();
    f.setPointSize(std::max(9, static_cast<int>(std::nearbyint(24.0 / 200 * R))));
    p.setFont(f);
    p.setPen(IsDarkColor(FColor) ? Qt::white : Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, QStr(DurationText(FLastDurationSeconds)));
    p.restore();
  }

  const double Z = FZ.Value;
  if (Z != 0) {
    const TShapes& shapes = Shapes();
    p.setPen(Qt::NoPen);
    FillDisc(p, centre, Z * R, WithOpacity(FAccentColor, 0.1 * FOpacity.Value));
    for (const auto& ring : FPartDataArr) {
      for (const TPartData& part : ring) {
        QColor c;
        // Half strength marks a wheel on its way to a pause or stop. TColor keeps red in its low
        // byte, so 0x0000FF is red.
        if (FState == sPausing || FState == sStopping) c = WithOpacity(FAccentColor, 0.5 * d * part.Opacity);
        else if (FState == sFailureStopped) c = WithOpacity(0x0000FF, d * part.Opacity);
        else c = WithOpacity(FAccentColor, d * part.Opacity);
        p.fillPath(Placed(part.Angle, Z * R * part.RadiusScale, centre).map(shapes.Part), c);
      }
    }
    double discOpacity = 1;  // Filled alone shows the disc as a handler answering 1 would
    // The handler is asked only while FFilled is off.
    const bool disc = FFilled || (OnDynGetFilled && OnDynGetFilled(*this, discOpacity));
    if (disc)
      FillDisc(p, centre, Ring0Inner * Z * R,
               WithOpacity(FState == sFailureStopped ? 0x0000FF : FAccentColor, 0.75 * discOpacity));

    const bool clockState = FState == sRunning || FState == sPausing || FState == sPaused || FState == sStopping;
    // No clock without counted time, as after a pause within the first second.
    if (clockState && !(FStartTime == 0 && FSavedSeconds == 0)) {
      const int64_t T = FSavedSeconds + (FStartTime != 0 ? WholeSecondsSince(FStartTime) : 0);
      p.setPen(QPen(QColor(160, 160, 160), 1));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(centre, Z * R, Z * R);
      p.setPen(Qt::NoPen);
      const int64_t s = T % 60;
      // Even minutes add marks and odd ones take them away, so the ring never jumps: 59 seconds
      // show 59 marks, 60 show all 60, 75 show 45 and 120 none.
      const bool evenMinute = (T / 60) % 2 == 0;
      const QPainterPath& second = d < 0.5 ? shapes.LargeSecond : shapes.Second;
      const QColor secondColor = WithOpacity(FAccentColor, 0.5);
      for (int k = 0; k < 60; ++k)
        if (evenMinute ? k < s : k >= s) p.fillPath(Placed(6.0 * k, Z * R, centre).map(second), secondColor);
      const int64_t m = (T / 60) % 60;
      for (int k = 0; k < m; ++k) {
        // The latest mark is solid and the earlier ones alternate, so they can be counted: three
        // minutes give 0.35 d, 0.25 d and 1. Scaled by 0.9, the minutes fill 0.81 to 0.9 R,
        // between the hours and the seconds.
        const double o = k == m - 1 ? 1 : d * (k % 2 ? 0.25 : 0.35);
        p.fillPath(Placed(6.0 * k, 0.9 * Z * R, centre).map(shapes.Minute), WithOpacity(FAccentColor, o));
      }
      // The hours start over after a day, so 25 hours show one mark.
      const int64_t h = (T / 3600) % 24;
      for (int k = 0; k < h; ++k) {
        const double o = k == h - 1 ? 1 : d * (k % 2 ? 0.1 : 0.2);
        p.fillPath(Placed(15.0 * k, 0.81 * Z * R, centre).map(shapes.Hour), WithOpacity(FAccentColor, o));
      }
    }
  }

  // The timer stops when nothing moves. The state methods need only call update(), as the paint
  // starts it again.
  const bool moving = FZ.Moving() || FSpeed.Moving() || FOpacity.Moving();
  const bool active = FState == sRunning || FState == sPausing || FState == sStopping;
  if (moving || active) {
    if (!FAnimator->isActive()) FAnimator->start();
  } else {
    FAnimator->stop();
  }
}

void TSProgressIndicator::mouseReleaseEvent(QMouseEvent* AEvent) {
  QWidget::mouseReleaseEvent(AEvent);
  // A button released outside the wheel does not count as a click.
  if (AEvent->button() != Qt::LeftButton || !rect().contains(AEvent->position().toPoint())) return;
  // The wheel takes no focus of its own: a click hands it to the parent.
  QWidget* parent = parentWidget();
  if (parent && parent->isVisible() && parent->isEnabled() && parent->focusPolicy() != Qt::NoFocus)
    parent->setFocus(Qt::MouseFocusReason);
}
