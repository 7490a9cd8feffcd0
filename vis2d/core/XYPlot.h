// Point lists of the plane as dots, a polyline and the area down to the x axis; regions between a lower and an
// upper boundary sampled along one axis, each side bounded or pushed to the control's edge.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "ElementStyle.h"
#include "View2D.h"

class TXYPlot : public TDrawable {
 public:
  TXYPlot(TDiagramHost* ACtl, TView2D* AView);
  ~TXYPlot() override;
  String ClassName() const override { return u"TXYPlot"; }

  TElementStyle& Style() const { return *FStyle; }
  TElementStyle* StyleObject() const override { return FStyle.get(); }
  void SetStyle(const TElementStyle& AValue) { FStyle->Assign(&AValue); }
  const std::vector<TPointD>& Data() const { return FData; }
  void SetData(const std::vector<TPointD>& AValue);
  // Takes a list over without copying it (a sampled curve may hold millions of points).
  void SetData(std::vector<TPointD>&& AValue);
  // The dot diameter in pixels.
  int32_t PointSize() const { return FPointSize; }
  void SetPointSize(int32_t AValue);
  bool Points() const { return FPoints; }
  void SetPoints(bool AValue);
  bool Lines() const { return FLines; }
  void SetLines(bool AValue);
  bool Area() const { return FArea; }
  void SetArea(bool AValue);

  // Area, polyline, dots; a point that is not finite or cannot be mapped is left out and breaks the polyline and
  // the area, so a curve's separate branches stay apart.
  void Draw() override;
  // A group of class "xy-plot" when there is something to write.
  void WriteSVG(TSVGBuilder& ABuilder) override;
  // The base keys, "pointsize", "points", "lines", "area"; then the style's keys.
  void Configure(const TQuorbexStructure& ASettings) override;

 protected:
  // Dots of radius R around canvas points, filled and outlined.
  void DrawDots(const std::vector<TPointF>& APoints, float R);
  // Circles of the dots' radius at the view-box points whose circle touches the view box.
  void WriteSvgCircles(TSVGBuilder& ABuilder, const std::vector<TPointD>& APoints) const;
  // A figure through the points.
  static TPathGeometry Figure(const std::vector<TPointF>& APoints, bool AClosed);
  static void AddFigure(TPathGeometry& AGeometry, const TPointF* APoints, size_t ACount, bool AClosed);
  // The index ranges [first, last) of the data's consecutive points for which AShown holds.
  std::vector<std::pair<size_t, size_t>> Runs(const std::function<bool(size_t)>& AShown) const;

 private:
  std::unique_ptr<TElementStyle> FStyle;
  std::vector<TPointD> FData;
  int32_t FPointSize = 2;
  bool FPoints = true, FLines = false, FArea = false;
};

struct TSlice {
  double t = 0, a = 0, b = 0;
  static TSlice Create(double T, double A, double B) { return {T, A, B}; }
};

class TRegion : public TXYPlot {
 public:
  TRegion(TDiagramHost* ACtl, TView2D* AView);
  String ClassName() const override { return u"TRegion"; }

  TCartesianAxis Axis() const { return FAxis; }
  void SetAxis(TCartesianAxis AValue);
  bool UnboundedMin() const { return FUnboundedMin; }
  void SetUnboundedMin(bool AValue);
  bool UnboundedMax() const { return FUnboundedMax; }
  void SetUnboundedMax(bool AValue);
  const std::vector<TSlice>& SliceData() const { return FSliceData; }
  void SetSliceData(const std::vector<TSlice>& AValue);
  // Where the lower bound exceeds the upper one the band collapses to the lower value.
  bool ValidateRegion() const { return FValidateRegion; }
  void SetValidateRegion(bool AValue);

  void Draw() override;
  // The plot's export of Data, then the band's polygon, boundaries and dots without a group of their own.
  void WriteSVG(TSVGBuilder& ABuilder) override;

 private:
  TCartesianAxis FAxis = TCartesianAxis::X;
  bool FUnboundedMin = false, FUnboundedMax = false;
  std::vector<TSlice> FSliceData;
  bool FValidateRegion = true;

  // The diagram points of the slices' lower (AUpper false) or upper side, validated.
  std::vector<TPointD> Side(bool AUpper) const;
  // The canvas points of a side with an unbounded side pushed to the edge; false when one cannot be mapped.
  bool CanvasSide(bool AUpper, std::vector<TPointF>& APoints) const;
  // Pushes an unbounded side's canvas point to the edge of the control.
  void PushToEdge(bool AUpper, TPointD& P) const;
  bool Bounded(bool AUpper) const { return AUpper ? !FUnboundedMax : !FUnboundedMin; }
};
