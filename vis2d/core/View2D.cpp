// The diagram view.
#include "View2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "DrawableConverters.h"

namespace {
// Holds the visible rectangle as four bounds and moves it, at once or in timed glides. Changes go
// through a few setters that store the bounds and call Changed; Set checks its ranges, while
// SetBound, SetX and SetY store what they get. A glide computes its frames in advance, starts a
// timer, and lets each tick choose a frame by the clock and apply it through Set. Both kinds of
// glide share one begin and end time.
constexpr uint32_t FrameInterval = 50;
// At 50 ms per tick about ten ticks fit in, fewer than the 15 frames, so some frames are skipped.
constexpr uint64_t AnimationLength = 500;
}  // namespace

TView2D::TView2D(TDiagramHost* ACtl) : TDrawable(ACtl, nullptr) {
  FName = u"View";
  FOptionsFrmClass = u"TVis2D_ViewSettingsFrm";
  if (ACtl) {
    FTranslationTimer = ACtl->CreateTimer();
    FZoomTranslationTimer = ACtl->CreateTimer();
  }
  for (TTimer* t : {FTranslationTimer.get(), FZoomTranslationTimer.get()}) {
    if (!t) continue;
    t->SetInterval(FrameInterval);
    t->SetEnabled(false);
  }
  if (FTranslationTimer) FTranslationTimer->OnTimer = [this](TTimer*) { TranslationTick(); };
  if (FZoomTranslationTimer) FZoomTranslationTimer->OnTimer = [this](TTimer*) { ZoomTranslationTick(); };
}

TView2D::~TView2D() {
  // The timers' handlers capture this object, so they go first, while its other members still
  // exist.
  FTranslationTimer.reset();
  FZoomTranslationTimer.reset();
}

void TView2D::SetBound(int32_t AIndex, double AValue) {
  // An index outside 0 to 3 throws std::out_of_range.
  double& b = FBounds.at(static_cast<size_t>(AIndex));
  if (b == AValue) return;
  b = AValue;
  Changed();
}

void TView2D::Set(double AXFrom, double AXTo, double AYFrom, double AYTo, bool APreferAxes) {
  if (APreferAxes) {
    if (!(AXFrom < AXTo) || !(AYFrom < AYTo)) return;
    // The axis at 0 is pulled just inside an edge when the range seen before keeps half of the new span.
    const auto snap = [](double& From, double& To) {
      // Widening to -To / 15 makes the span 16 * To / 15, and the quotient is the old span's share
      // of it. The range 1 to 10 keeps 135 / 160 = 0.84 and becomes -0.67 to 10; 5 to 10 would
      // keep only 0.47 and stays.
      if (To > 0 && From > -To / 15 && 15 * (To - From) / (16 * To) >= 0.5) From = -To / 15;
      if (From < 0 && To < -From / 15 && 15 * (To - From) / (-16 * From) >= 0.5) To = -From / 15;
    };
    snap(AXFrom, AXTo);
    snap(AYFrom, AYTo);
  }
  if (AXFrom == XMin() && AXTo == XMax() && AYFrom == YMin() && AYTo == YMax()) return;
  if (AXTo - AXFrom <= 1e-15 || AYTo - AYFrom <= 1e-15) return;
  FBounds = {AXFrom, AXTo, AYFrom, AYTo};
  Changed();
}

void TView2D::SetX(double AFrom, double ATo) {
  if (AFrom == XMin() && ATo == XMax()) return;
  FBounds[0] = AFrom;
  FBounds[1] = ATo;
  Changed();
}

void TView2D::SetY(double AFrom, double ATo) {
  if (AFrom == YMin() && ATo == YMax()) return;
  FBounds[2] = AFrom;
  FBounds[3] = ATo;
  Changed();
}

void TView2D::SetCenterPoint(TPointD AValue) {
  const double hx = XSpan() / 2, hy = YSpan() / 2;
  // Going through Set means a view whose span is 1e-15 or less, or reversed, is not moved.
  Set(AValue.X - hx, AValue.X + hx, AValue.Y - hy, AValue.Y + hy, false);
}

double TView2D::ScaleX(double X) const {
  const double span = XSpan();
  if (span == 0 || !FCtl) return X;
  // The right edge serves as the canvas width: with 800 DIPs and a span of 20, a length of 2
  // becomes 80.
  return X * FCtl->CanvasRect().Right / span;
}

double TView2D::ScaleY(double Y) const {
  const double span = YSpan();
  if (span == 0 || !FCtl) return Y;
  return Y * FCtl->CanvasRect().Bottom / span;
}

// The point of a rectangle farthest from the origin is one of its corners, so four candidates are
// enough.
double TView2D::MaxDistFromZero() const {
  double d = 0;
  for (double x : {XMin(), XMax()})
    for (double y : {YMin(), YMax()}) d = std::max(d, TPointD(x, y).Norm());
  return d;
}

namespace {
// The sign of 0 is 0, so a range ending at 0 is not one-sided.
int Sign(double X) { return (X > 0) - (X < 0); }
}  // namespace

double TView2D::MinDistFromZero() const {
  const bool sx = Sign(XMin()) == Sign(XMax());
  const bool sy = Sign(YMin()) == Sign(YMax());
  // Neither range contains 0, so the nearest point is a corner: x from 3 to 5 and y from 4 to 6
  // give 5.
  if (sx && sy) {
    double d = TPointD(XMin(), YMin()).Norm();
    for (double x : {XMin(), XMax()})
      for (double y : {YMin(), YMax()}) d = std::min(d, TPointD(x, y).Norm());
    return d;
  }
  // The y range contains 0, so the nearest point lies on the x axis, at the edge closer to 0: x
  // from 3 to 5 gives 3.
  if (sx) return std::min(std::fabs(XMin()), std::fabs(XMax()));
  if (sy) return std::min(std::fabs(YMin()), std::fabs(YMax()));
  return 0;
}

void TView2D::Normalize(TCartesianAxis AFlexibleAxis) {
  if (!FCtl) return;
  const int32_t w = FCtl->ClientWidth(), h = FCtl->ClientHeight();
  if (h < 8 || w < 8) return;
  const TPointD c = CenterPoint();
  if (AFlexibleAxis == TCartesianAxis::X) {
    // A client area of 800 by 400 with a y span of 20 gives a half width of 20, so x spans 40
    // around the unchanged centre.
    const double half = static_cast<double>(w) * YSpan() / h / 2;
    SetX(c.X - half, c.X + half);
  } else {
    const double half = static_cast<double>(h) * XSpan() / w / 2;
    SetY(c.Y - half, c.Y + half);
  }
}

double TView2D::FrameWeight(int32_t i) {
  // The arctangent makes the glide slow at both ends and fast in the middle: the first step covers
  // about 1.5 percent of the way, the step from frame 7 to 8 about 20.
  return (std::atan(4 * (2.0 * i / (FrameCount - 1) - 1)) / std::atan(4.0) + 1) / 2;
}

void TView2D::AnimateTo(TPointD ACenterPoint, bool AMoveCursor) {
  if (!FCtl || !FTranslationTimer) return;
  const TPointD c = CenterPoint();
  for (int32_t i = 0; i < FrameCount; ++i) {
    const double w = FrameWeight(i);
    // Frames start at the current centre, so a call made during a glide continues from where the
    // view is.
    FTranslationAnimation[static_cast<size_t>(i)] = (1 - w) * c + w * ACenterPoint;
  }
  FAnimationBegin = FCtl->NowMs();
  FAnimationEnd = FAnimationBegin + AnimationLength;
  FMoveCursor = AMoveCursor;
  FTranslationTimer->SetInterval(FrameInterval);
  FTranslationTimer->SetEnabled(true);
}

void TView2D::AnimateTo(TPointD ACorner1, TPointD ACorner2) {
  if (!FCtl || !FZoomTranslationTimer) return;
  if (ACorner1 == ACorner2) return;
  const TPointD lo(std::min(ACorner1.X, ACorner2.X), std::min(ACorner1.Y, ACorner2.Y));
  const TPointD hi(std::max(ACorner1.X, ACorner2.X), std::max(ACorner1.Y, ACorner2.Y));
  // Flat rectangles are refused, and the negated tests also refuse NaN differences.
  if (!(hi.X - lo.X >= 1e-38) || !(hi.Y - lo.Y >= 1e-38)) return;
  const TPointD tl = TopLeft(), br = BottomRight();
  for (int32_t i = 0; i < FrameCount; ++i) {
    const double w = FrameWeight(i);
    // Despite its name, TopLeft is the corner with the smaller coordinates, which is why it is
    // paired with lo.
    FZoomTranslationAnimation[static_cast<size_t>(i)] = {(1 - w) * tl + w * lo, (1 - w) * br + w * hi};
  }
  FAnimationBegin = FCtl->NowMs();
  FAnimationEnd = FAnimationBegin + AnimationLength;
  FZoomTranslationTimer->SetInterval(FrameInterval);
  FZoomTranslationTimer->SetEnabled(true);
}

int32_t TView2D::CurrentFrame(TTimer& ATimer) const {
  const uint64_t now = FCtl->NowMs();
  // The timer stops only after the end has passed, and that last tick still yields frame 14, so
  // the glide lands exactly on its target.
  if (now > FAnimationEnd) ATimer.SetEnabled(false);
  // The times are unsigned, so a clock behind the start must not be subtracted.
  const double elapsed = now >= FAnimationBegin ? static_cast<double>(now - FAnimationBegin) : 0.0;
  const double total = static_cast<double>(FAnimationEnd - FAnimationBegin);
  const double t = total > 0 ? std::clamp(elapsed / total, 0.0, 1.0) : 1.0;
  // After 100 of 500 ms, 14 * 0.2 = 2.8 rounds to frame 3.
  return std::clamp(static_cast<int32_t>(std::nearbyint((FrameCount - 1) * t)), 0, FrameCount - 1);
}

void TView2D::TranslationTick() {
  const int32_t k = CurrentFrame(*FTranslationTimer);
  SetCenterPoint(FTranslationAnimation[static_cast<size_t>(k)]);
  // The cursor stays over the target, converted with the bounds the control has now.
  if (FMoveCursor)
    FCtl->MoveCursor(FCtl->DipsToPixels(FCtl->SpaceToCanvas(FTranslationAnimation[FrameCount - 1])));
}

void TView2D::ZoomTranslationTick() {
  const auto& f = FZoomTranslationAnimation[static_cast<size_t>(CurrentFrame(*FZoomTranslationTimer))];
  Set(f.first.X, f.second.X, f.first.Y, f.second.Y, false);
}

void TView2D::Assign(const TPersistent* Source) {
  const auto* view = dynamic_cast<const TView2D*>(Source);
  if (!view) {
    TDrawable::Assign(Source);
    return;
  }
  // Comparing bytes treats identical NaN bounds as equal, but 0 and -0 as different.
  if (std::memcmp(FBounds.data(), view->FBounds.data(), sizeof FBounds) == 0) return;
  FBounds = view->FBounds;
  Changed();
}

void TView2D::Configure(const TQuorbexStructure& ASettings) {
  TDrawable::Configure(ASettings);
  static constexpr const char16_t* BoundKeys[4] = {u"xmin", u"xmax", u"ymin", u"ymax"};
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    // Bounds are stored one at a time and unchecked, because a new xmin may exceed the old xmax
    // until its own key is read.
    for (int32_t b = 0; b < 4; ++b)
      if (m.Name == BoundKeys[b]) SetBound(b, ConfigReal(*m.Value));
    if (m.Name == u"centerpoint") {
      const TRealVector v = ConfigVector(*m.Value);
      // The centre is applied with the spans in force when this key is reached; vectors of another
      // dimension are ignored.
      if (v.Dimension() == 2) SetCenterPoint(TPointD(v));
    }
  });
}
