// The pie chart: the categories' shares of the positive total as slices of a disc (an ellipse where the axes scale
// differently), pushed outwards by their style's displacement, with labels inside at a fraction of the radius or
// outside at a pixel distance; new slices get pastel colours of their own.
#pragma once

#include "CategoryChart.h"

class TPieChart : public TCategoryChart {
 public:
  // Centre (0, 0), radius 1, from angle 0; labels at 80 % of the radius, value labels 10 pixels outside.
  TPieChart(TDiagramHost* ACtl, TView2D* AView);
  String ClassName() const override { return u"TPieChart"; }

  TCategoryElements& Slices() const { return Categories(); }
  TCategoryElement& AddSlice(const String& ALabel, double AValue) { return AddCategory(ALabel, AValue); }
  // The new slice's colour: hue (n·30 + 120) mod 360 for the n-th slice, saturation 0.28, value 0.88.
  TCategoryElement& AddCategory(const String& ALabel, double AValue) override;
  TPointD Origin() const { return FOrigin; }
  void SetOrigin(TPointD AValue);
  double Radius() const { return FRadius; }
  void SetRadius(double AValue);
  // In turns, counter-clockwise from the positive x axis.
  double StartAngle() const { return FStartAngle; }
  void SetStartAngle(double AValue);

  // Each positive value over the sum of the positive values, 0 for the others, so that a negative value takes no
  // room from the slices after it.
  std::vector<double> Shares() const;

  // Every slice, then every slice's labels, then the legend.
  void Draw() override;
  void WriteSVG(TSVGBuilder& ABuilder) override;
  // The chart's keys, then "startangle", "x", "y", "position" (two components) and "radius".
  void Configure(const TQuorbexStructure& ASettings) override;

 private:
  TPointD FOrigin;
  double FRadius = 1;
  double FStartAngle = 0;

  // Slice i as the drawing sees it.
  struct TSlice {
    double Share, T0, T1, Phi;
    // The displacement in pixels.
    TPointD Offset;
  };
  std::vector<TSlice> SliceGeometry() const;
  // The disc's radii in pixels.
  TPointD PixelRadii() const;
  // The canvas point of the text's top-left corner of size (AW, AH) at position P along the mid-angle.
  TPointD LabelPoint(double APhi, double P, double AW, double AH) const;
  // The SVG point of the text's centre, likewise.
  TPointD SvgLabelPoint(const TViewBox& AViewBox, double APhi, double P, double AW, double AH) const;
  void DrawLabels(TCanvas2D& ACanvas, const TCategoryElement& ASlice, const TSlice& AGeometry);
  void WriteLabelsSVG(TSVGBuilder& ABuilder, const TCategoryElement& ASlice, const TSlice& AGeometry);
};
