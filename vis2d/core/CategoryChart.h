// The base of the bar and the pie chart: the categories, the label and value-label switches, positions, fonts and
// format, and the legend on the canvas and in SVG.
#pragma once

#include <memory>
#include <optional>

#include "ElementStyle.h"

class TCategoryChart : public TDrawable {
 public:
  TCategoryChart(TDiagramHost* ACtl, TView2D* AView);
  ~TCategoryChart() override;
  String ClassName() const override { return u"TCategoryChart"; }

  TCategoryElements& Categories() const { return *FCategories; }
  // New elements copied from the list's (which stays with the caller); nullptr clears.
  void SetCategories(const TCategoryElements* AValue);
  // Appends an element with this label and value whose changes fire the chart's.
  virtual TCategoryElement& AddCategory(const String& ALabel, double AValue);
  void Clear();

  bool ShowLegend() const { return FShowLegend; }
  void SetShowLegend(bool AValue);
  TElementStyle& LegendStyle() const { return *FLegendStyle; }
  void SetLegendStyle(const TElementStyle& AValue) { FLegendStyle->Assign(&AValue); }
  const String& ChartTypeName() const { return FChartTypeName; }
  bool LabelVisible() const { return FLabelVisible; }
  void SetLabelVisible(bool AValue);
  bool ValueLabelVisible() const { return FValueLabelVisible; }
  void SetValueLabelVisible(bool AValue);
  const String& ValueFormat() const { return FValueFormat; }
  void SetValueFormat(const String& AValue);
  double LabelPosition() const { return FLabelPosition; }
  void SetLabelPosition(double AValue);
  double ValueLabelPosition() const { return FValueLabelPosition; }
  void SetValueLabelPosition(double AValue);
  const String& DetailsOptionsFormClass() const { return FDetailsOptionsFrmClass; }
  // Made on first read as a copy of the control's font; writing makes it and copies the font into it.
  TFont& LabelFont() { return MadeFont(FLabelFont); }
  void SetLabelFont(const TFont& AValue) { MadeFont(FLabelFont).Assign(AValue); }
  TFont& LegendFont() { return MadeFont(FLegendFont); }
  void SetLegendFont(const TFont& AValue) { MadeFont(FLegendFont).Assign(AValue); }
  TFont& ValueFont() { return MadeFont(FValueFont); }
  void SetValueFont(const TFont& AValue) { MadeFont(FValueFont).Assign(AValue); }
  bool HasLabelFont() const { return FLabelFont != nullptr; }
  bool HasLegendFont() const { return FLegendFont != nullptr; }
  bool HasValueFont() const { return FValueFont != nullptr; }

  // The value by ValueFormat, or by "#" for a whole number and "#.00" otherwise; every "-" as U+2212.
  String ValueLabelText(double AValue) const;

  // The legend on top (the subclasses draw their elements first).
  void Draw() override;
  // A group of classes "category-chart" and the chart type, with the title and description.
  void BeginSVG(TSVGBuilder& ABuilder) override;
  void EndSVG(TSVGBuilder& ABuilder) override;
  // The legend.
  void WriteSVG(TSVGBuilder& ABuilder) override;
  // A style recolours every category; other sources are refused.
  void Assign(const TPersistent* Source) override;
  // "legend", "labels", "labelposition", "valuelabels", "valuelabelposition", "valueformat".
  void Configure(const TQuorbexStructure& ASettings) override;
  // "legend", then one per category named by its label.
  std::unique_ptr<TQuorbexReference> CreateReference() const override;

 protected:
  String FChartTypeName = u"Category chart";
  String FDetailsOptionsFrmClass;
  bool FLabelVisible = false;
  bool FValueLabelVisible = false;
  double FLabelPosition = 0;
  double FValueLabelPosition = 0;

  // The font a label kind is drawn with: its own when it exists, else the control's.
  const TFont& FontOrControls(const std::unique_ptr<TFont>& AFont) const;
  std::unique_ptr<TFont> FLegendFont, FLabelFont, FValueFont;

 private:
  std::unique_ptr<TCategoryElements> FCategories;
  bool FShowLegend = false;
  std::unique_ptr<TElementStyle> FLegendStyle;
  String FValueFormat;

  // The legend's box and rows as the canvas measures them; none without a box.
  struct TLegendLayout {
    TRect Box;
    double S, H;
  };
  std::optional<TLegendLayout> LegendLayout(TCanvas2D& ACanvas) const;
  TFont& MadeFont(std::unique_ptr<TFont>& AFont);
  void Adopt(TCategoryElement& AElement);
  void SetReal(double& AField, double AValue);
};
