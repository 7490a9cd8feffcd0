// The diagram's grid lines: one family draws a line at every multiple of its distance (horizontal and vertical
// lines, rays from the origin, circles around it); the collection holds the seven families a diagram has.
#pragma once

#include <array>
#include <memory>

#include "Drawable.h"

class TGridLineFamily : public TDrawable {
 public:
  // Hidden, distance 1, width 1, black, solid, unlimited.
  TGridLineFamily(TDiagramHost* ACtl, TView2D* AView);
  String ClassName() const override { return u"TGridLineFamily"; }

  double AxMin() const { return FMin; }
  void SetAxMin(double AValue);
  double AxMax() const { return FMax; }
  void SetAxMax(double AValue);
  double LineBegin() const { return FBegin; }
  void SetLineBegin(double AValue);
  double LineEnd() const { return FEnd; }
  void SetLineEnd(double AValue);
  double Distance() const { return FDistance; }
  void SetDistance(double AValue);
  int32_t Width() const { return FWidth; }
  void SetWidth(int32_t AValue);
  TColor Color() const { return FColor; }
  void SetColor(TColor AValue);
  TPenStyle PenStyle() const { return FPenStyle; }
  void SetPenStyle(TPenStyle AValue);
  // The two values of a pair act together: either one non-zero limits.
  bool Limited() const { return FMin != 0 || FMax != 0; }
  bool LineLimited() const { return FBegin != 0 || FEnd != 0; }

  // The limits of the family's coordinate: the view's range (ALim false) or narrowed by AxMin and AxMax.
  double amin(bool ALim) const override;
  double amax(bool ALim) const override;
  // One line per multiple of the distance, at most 200; nothing when hidden, with a distance that is not a
  // positive finite number, or when the span is not positive and finite or holds 200 distances or more.
  void Draw() override;
  // The same lines in a group of classes "grid" and the name.
  void WriteSVG(TSVGBuilder& ABuilder) override;
  // From another family: limits, distance, visibility, width, colour and pen style (not the line limits), then
  // one change; other sources are refused.
  void Assign(const TPersistent* Source) override;
  void Configure(const TQuorbexStructure& ASettings) override;

 protected:
  double FMin = 0, FMax = 0, FBegin = 0, FEnd = 0, FDistance = 1;
  int32_t FWidth = 1;
  TColor FColor = clBlack;
  TPenStyle FPenStyle = TPenStyle::psSolid;

  // The range of the coordinate before limits: the view's along y, x, the angle or the distance from the origin.
  virtual double RangeMin() const = 0;
  virtual double RangeMax() const = 0;
  // The span and the distance allow drawing with fewer than AMaxCount lines.
  bool Drawable(int32_t AMaxCount) const;
  // The line's canvas end points: the line limits, else FirstScrPoint and LastScrPoint.
  void LineEnds(double S, TPointD& P1, TPointD& P2) const;
  void SetReal(double& AField, double AValue);
};

// Lines y = s.
class THorizontalGridLineFamily : public TGridLineFamily {
 public:
  using TGridLineFamily::TGridLineFamily;
  String ClassName() const override { return u"THorizontalGridLineFamily"; }
  TPointD AxP(double A, double B) const override { return {B, A}; }
  TPointD FirstScrPoint(double A, int32_t D, int32_t D2) const override;
  TPointD LastScrPoint(double A, int32_t D, int32_t D2) const override;
  TPointD AxisScrPoint(double A, int32_t D, int32_t D2) const override;
  int32_t SizePrimary(TSize S) const override { return S.cy; }
  int32_t SizeSecondary(TSize S) const override { return S.cx; }

 protected:
  double RangeMin() const override;
  double RangeMax() const override;
};

// Lines x = s.
class TVerticalGridLineFamily : public TGridLineFamily {
 public:
  using TGridLineFamily::TGridLineFamily;
  String ClassName() const override { return u"TVerticalGridLineFamily"; }
  TPointD AxP(double A, double B) const override { return {A, B}; }
  TPointD FirstScrPoint(double A, int32_t D, int32_t D2) const override;
  TPointD LastScrPoint(double A, int32_t D, int32_t D2) const override;
  TPointD AxisScrPoint(double A, int32_t D, int32_t D2) const override;
  int32_t SizePrimary(TSize S) const override { return S.cx; }
  int32_t SizeSecondary(TSize S) const override { return S.cy; }

 protected:
  double RangeMin() const override;
  double RangeMax() const override;
};

// Rays from the origin at angle s (−π … π), reaching the farthest corner.
class TRadialGridLineFamily : public TGridLineFamily {
 public:
  using TGridLineFamily::TGridLineFamily;
  String ClassName() const override { return u"TRadialGridLineFamily"; }
  TPointD AxP(double A, double B) const override;
  TPointD FirstScrPoint(double A, int32_t D, int32_t D2) const override;
  TPointD LastScrPoint(double A, int32_t D, int32_t D2) const override;

 protected:
  double RangeMin() const override;
  double RangeMax() const override;
};

// Circles of radius s about the origin (ellipses in a view that is not normalised), or counter-clockwise arcs
// from angle LineBegin to LineEnd; at most 1000.
class TCircularGridLineFamily : public TGridLineFamily {
 public:
  using TGridLineFamily::TGridLineFamily;
  String ClassName() const override { return u"TCircularGridLineFamily"; }
  TPointD AxP(double A, double B) const override;
  void Draw() override;
  void WriteSVG(TSVGBuilder& ABuilder) override;

 protected:
  double RangeMin() const override;
  double RangeMax() const override;

 private:
  // Hidden, reversed arc limits, or a span and distance that do not allow drawing.
  bool ArcsDrawable() const;
  // The canvas radii of radius R: R·W/XSpan and R·H/YSpan, R itself along a span of 0.
  TPointD CanvasRadii(double R) const;
};

// The seven families of a diagram, drawn and exported circular first and primary above secondary.
class TGridLineFamilies : public TDrawable {
 public:
  TGridLineFamilies(TDiagramHost* ACtl, TView2D* AView);
  ~TGridLineFamilies() override;
  String ClassName() const override { return u"TGridLineFamilies"; }

  THorizontalGridLineFamily& HorizontalPrimary() const { return *FHorizontalPrimary; }
  THorizontalGridLineFamily& HorizontalSecondary() const { return *FHorizontalSecondary; }
  TVerticalGridLineFamily& VerticalPrimary() const { return *FVerticalPrimary; }
  TVerticalGridLineFamily& VerticalSecondary() const { return *FVerticalSecondary; }
  TRadialGridLineFamily& RadialPrimary() const { return *FRadialPrimary; }
  TRadialGridLineFamily& RadialSecondary() const { return *FRadialSecondary; }
  TCircularGridLineFamily& Circular() const { return *FCircular; }

  void Draw() override;
  void WriteSVG(TSVGBuilder& ABuilder) override;
  // From another collection family by family; from one family into all seven; other sources are refused.
  void Assign(const TPersistent* Source) override;
  // "horizontal", "horizontal2", "vertical", "vertical2", "radial", "radial2", "circular".
  std::unique_ptr<TQuorbexReference> CreateReference() const override;

 private:
  std::unique_ptr<THorizontalGridLineFamily> FHorizontalPrimary, FHorizontalSecondary;
  std::unique_ptr<TVerticalGridLineFamily> FVerticalPrimary, FVerticalSecondary;
  std::unique_ptr<TRadialGridLineFamily> FRadialPrimary, FRadialSecondary;
  std::unique_ptr<TCircularGridLineFamily> FCircular;

  // In drawing order.
  std::array<TGridLineFamily*, 7> DrawingOrder() const;
};
