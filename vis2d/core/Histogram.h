// The histogram: samples counted into bins of equal width, recomputed eagerly on every change, one bar per bin.
#pragma once

#include <memory>
#include <vector>

#include "ElementStyle.h"

class THistogram : public TDrawable {
 public:
  THistogram(TDiagramHost* ACtl, TView2D* AView);
  ~THistogram() override;
  String ClassName() const override { return u"THistogram"; }

  TElementStyle& Style() const { return *FStyle; }
  TElementStyle* StyleObject() const override { return FStyle.get(); }
  void SetStyle(const TElementStyle& AValue) { FStyle->Assign(&AValue); }
  const std::vector<double>& Data() const { return FData; }
  // Copies the samples; the start becomes the smallest sample (NaN samples take no part).
  void SetData(const std::vector<double>& AValue);
  double BinWidth() const { return FBinWidth; }
  // Values not greater than 0 are ignored.
  void SetBinWidth(double AValue);
  double StartAt() const { return FStartAt; }
  void SetStartAt(double AValue);
  double ActualStartAt() const { return FActualStartAt; }
  const std::vector<int64_t>& BinValues() const { return FBinValues; }
  double MinDataValue() const { return FMinDataValue; }
  double MaxDataValue() const { return FMaxDataValue; }
  double DataValueSpan() const { return FDataSpan; }
  int32_t DataLength() const { return static_cast<int32_t>(FData.size()); }
  // 0 when there are no bins.
  int64_t MaxBinValue() const;

  void Draw() override;
  // Its own group of class "histogram" with the style, then one rect per bin.
  void WriteSVG(TSVGBuilder& ABuilder) override;
  // The base keys, "binwidth", "startat"; then the style's keys.
  void Configure(const TQuorbexStructure& ASettings) override;

  // Bins beyond this many make the histogram empty.
  static constexpr double MaxBinCount = 10000000;

 private:
  std::unique_ptr<TElementStyle> FStyle;
  std::vector<double> FData;
  double FBinWidth = 1;
  std::vector<int64_t> FBinValues;
  double FMinDataValue = 0, FMaxDataValue = 0, FDataSpan = 0;
  double FStartAt = 0, FActualStartAt = 0;

  void Recompute();
  // The canvas rectangle of bin I.
  TRectD BinRect(size_t I) const;
};
