// The bar chart: one vertical bar per category standing on y = 0, with its label and value label inside the bar at
// a fraction of its height or outside at a pixel distance.
#pragma once

#include "CategoryChart.h"

class TBarChart : public TCategoryChart {
 public:
  // Bars 1 wide from x = 0.5, 0.25 apart; labels 8 pixels below the base line, value labels (hidden) 8 above the
  // bar's end.
  TBarChart(TDiagramHost* ACtl, TView2D* AView);
  String ClassName() const override { return u"TBarChart"; }

  TCategoryElements& Bars() const { return Categories(); }
  TCategoryElement& AddBar(const String& ALabel, double AValue) { return AddCategory(ALabel, AValue); }
  double BarOffset() const { return FBarOffset; }
  void SetBarOffset(double AValue);
  double BarWidth() const { return FBarWidth; }
  void SetBarWidth(double AValue);
  double BarSpacing() const { return FBarSpacing; }
  void SetBarSpacing(double AValue);

  // The bars, their labels, then the legend.
  void Draw() override;
  // A group of class "bar" per bar, then the legend.
  void WriteSVG(TSVGBuilder& ABuilder) override;
  // The chart's keys, then "baroffset", "barwidth", "barspacing".
  void Configure(const TQuorbexStructure& ASettings) override;

 private:
  double FBarOffset = 0.5, FBarWidth = 1, FBarSpacing = 0.25;

  // The left edge of bar I.
  double BarLeft(int32_t I) const { return FBarOffset + I * (FBarWidth + FBarSpacing); }
  // The canvas point of a text's top-left corner of size (AW, AH) placed by position P at the bar centred on C
  // with value V.
  TPointD LabelPoint(double C, double V, double P, int32_t AW, int32_t AH) const;
  // A text of the bar in SVG: a label of AFont (the control's font when null) at its baseline, centred in the bar or beside its end.
  TTag SvgLabel(TSVGBuilder& ABuilder, double C, double V, double P, const String& AText, const TFont* AFont) const;
};
