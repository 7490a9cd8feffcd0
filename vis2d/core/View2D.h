// The visible rectangle of a diagram: validated and plain setters, normalisation, distances from the
// origin, and the animated moves of its centre and of the whole rectangle.
#pragma once

#include <array>
#include <memory>

#include "Drawable.h"

enum class TCartesianAxis { X, Y };

class TView2D : public TDrawable {
 public:
  static constexpr int32_t FrameCount = 15;

  explicit TView2D(TDiagramHost* ACtl);
  ~TView2D() override;
  String ClassName() const override { return u"TView2D"; }

  double XMin() const { return FBounds[0]; }
  double XMax() const { return FBounds[1]; }
  double YMin() const { return FBounds[2]; }
  double YMax() const { return FBounds[3]; }
  double Bound(int32_t AIndex) const { return FBounds[static_cast<size_t>(AIndex)]; }
  // Indexed setter (0 XMin … 3 YMax): stores a differing value unchecked.
  void SetBound(int32_t AIndex, double AValue);
  void SetXMin(double AValue) { SetBound(0, AValue); }
  void SetXMax(double AValue) { SetBound(1, AValue); }
  void SetYMin(double AValue) { SetBound(2, AValue); }
  void SetYMax(double AValue) { SetBound(3, AValue); }

  // The validated setter: with APreferAxes an axis just outside the range is pulled inside; refuses
  // ranges of 1e-15 or less and fires nothing when the values are the current ones.
  void Set(double AXFrom, double AXTo, double AYFrom, double AYTo, bool APreferAxes);
  // One range unchecked, when it differs.
  void SetX(double AFrom, double ATo);
  void SetY(double AFrom, double ATo);

  TPointD CenterPoint() const { return {XMin() + XSpan() / 2, YMin() + YSpan() / 2}; }
  void SetCenterPoint(TPointD AValue);
  double XSpan() const { return XMax() - XMin(); }
  double YSpan() const { return YMax() - YMin(); }
  double Area() const { return XSpan() * YSpan(); }
  // The lower-left and upper-right corners.
  TPointD TopLeft() const { return {XMin(), YMin()}; }
  TPointD BottomRight() const { return {XMax(), YMax()}; }
  // Diagram lengths in DIPs; unscaled when the span is 0.
  double ScaleX(double X) const;
  double ScaleY(double Y) const;
  // A diagram vector as a canvas vector (y flipped).
  TPointD Scale(TPointD P) const { return {ScaleX(P.X), -ScaleY(P.Y)}; }
  double MaxDistFromZero() const;
  double MinDistFromZero() const;
  // One unit equally long on both axes, changing the flexible axis; nothing below 8 client pixels.
  void Normalize(TCartesianAxis AFlexibleAxis);

  // Glides the centre to a point in 15 frames over 500 ms; AMoveCursor keeps the cursor over the target.
  void AnimateTo(TPointD ACenterPoint, bool AMoveCursor);
  // Glides the rectangle to the one spanned by two corners.
  void AnimateTo(TPointD ACorner1, TPointD ACorner2);
  // The easing weight of frame i: 0 at 0, 1/2 at 7, 1 at 14.
  static double FrameWeight(int32_t i);
  TTimer& TranslationTimer() const { return *FTranslationTimer; }
  TTimer& ZoomTranslationTimer() const { return *FZoomTranslationTimer; }

  // From another view: copies bounds that differ bitwise and fires; other sources are refused.
  void Assign(const TPersistent* Source) override;
  void Configure(const TQuorbexStructure& ASettings) override;

 private:
  std::array<double, 4> FBounds{-10, 10, -10, 10};
  std::unique_ptr<TTimer> FTranslationTimer;
  std::unique_ptr<TTimer> FZoomTranslationTimer;
  uint64_t FAnimationBegin = 0;
  uint64_t FAnimationEnd = 0;
  bool FMoveCursor = false;
  std::array<TPointD, FrameCount> FTranslationAnimation{};
  std::array<std::pair<TPointD, TPointD>, FrameCount> FZoomTranslationAnimation{};

  // The frame the clock has reached; disables ATimer once the animation is over.
  int32_t CurrentFrame(TTimer& ATimer) const;
  void TranslationTick();
  void ZoomTranslationTick();
};
