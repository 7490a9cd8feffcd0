// The histogram.
#include "Histogram.h"

#include <algorithm>
#include <cmath>

#include "DrawableConverters.h"
#include "SVGBuilder.h"

// Counts samples into bins of equal width and shows one bar per bin on the canvas or in SVG. The
// setters store their value, rebuild the counts through Recompute and only then fire the change,
// so listeners find counts that match the settings. Drawing and export just read the counts and
// take each bar from BinRect. SetData resets the start, so a chosen start has to be set after the
// data.
THistogram::THistogram(TDiagramHost* ACtl, TView2D* AView)
    : TDrawable(ACtl, AView), FStyle(std::make_unique<TElementStyle>(ACtl, AView)) {
  FName = u"Histogram";
  FOptionsFrmClass = u"TVis2D_HistogramSettingsFrm";
  FStyle->OnChange = [this](void* Sender) { ChildChanged(Sender); };
  Recompute();
}

THistogram::~THistogram() = default;

void THistogram::SetData(const std::vector<double>& AValue) {
  FData = AValue;
  bool any = false;
  FMinDataValue = FMaxDataValue = 0;
  for (double v : FData) {
    if (std::isnan(v)) continue;
    FMinDataValue = any ? std::min(FMinDataValue, v) : v;
    FMaxDataValue = any ? std::max(FMaxDataValue, v) : v;
    any = true;
  }
  FDataSpan = FMaxDataValue - FMinDataValue;
  FStartAt = FMinDataValue;
  Recompute();
  Changed();
}

// The negated comparison turns away NaN too, so Recompute does not divide by a zero or negative
// width.
void THistogram::SetBinWidth(double AValue) {
  if (!(AValue > 0) || AValue == FBinWidth) return;
  FBinWidth = AValue;
  Recompute();
  Changed();
}

void THistogram::SetStartAt(double AValue) {
  if (AValue == FStartAt) return;
  FStartAt = AValue;
  Recompute();
  Changed();
}

int64_t THistogram::MaxBinValue() const {
  return FBinValues.empty() ? 0 : *std::max_element(FBinValues.begin(), FBinValues.end());
}

void THistogram::Recompute() {
  FBinValues.clear();
  const double s = FStartAt;
  // Moves the start down by whole bins until it covers the smallest sample, which keeps the chosen
  // edges: start 5, smallest 1.2 and width 2 give 5 - ceil(1.9) · 2 = 1.
  FActualStartAt = FMinDataValue < s ? s - std::ceil((s - FMinDataValue) / FBinWidth) * FBinWidth : s;
  if (!(FBinWidth > 0)) return;
  const double x = (FMaxDataValue - FActualStartAt) / FBinWidth;
  // A count that is not finite (an infinite sample, a NaN start) means no bins, as the guard does.
  if (!(x <= MaxBinCount)) return;
  // With an actual start of 1, width 2 and a largest sample of 9.5 this is trunc(4.25) + 1 = 5
  // bins.
  const int64_t n = std::max<int64_t>(static_cast<int64_t>(std::trunc(x)) + 1, 1);
  FBinValues.assign(static_cast<size_t>(n), 0);
  for (double v : FData) {
    if (std::isnan(v)) continue;
    const double i = std::floor((v - FActualStartAt) / FBinWidth);
    // Clamped while still a double, because casting an out-of-range value to an integer is
    // undefined. A sample rounded past an edge lands in the first or last bin.
    const int64_t at = i <= 0 ? 0 : i >= static_cast<double>(n - 1) ? n - 1 : static_cast<int64_t>(i);
    ++FBinValues[static_cast<size_t>(at)];
  }
}

TRectD THistogram::BinRect(size_t I) const {
  const double left = FActualStartAt + static_cast<double>(I) * FBinWidth;
  return FCtl->SpaceToCanvas(
      TRectD(left, static_cast<double>(FBinValues[I]), FActualStartAt + (static_cast<double>(I) + 1) * FBinWidth, 0),
      false);
}

void THistogram::Draw() {
  TCanvas2D* canvas = Canvas();
  if (!canvas) return;
  FStyle->ApplyTo(*canvas);
  for (size_t i = 0; i < FBinValues.size(); ++i) {
    // A bar whose corners cannot be turned into integers is left out.
    TRect r;
    if (BinRect(i).TryToInt(r))
      canvas->Rectangle({static_cast<float>(r.Left), static_cast<float>(r.Top), static_cast<float>(r.Right),
                         static_cast<float>(r.Bottom)});
  }
}

void THistogram::WriteSVG(TSVGBuilder& B) {
  FStyle->WithAttributes(B.BeginGroup().Class(u"histogram")).Append();
  B.GroupTitle(FTitle).Append();
  B.GroupDescription(FDescription).Append();
  for (size_t i = 0; i < FBinValues.size(); ++i) {
    const TRectD r = BinRect(i);
    B.Rect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top).Append();
  }
  B.EndGroup().Append();
}

void THistogram::Configure(const TQuorbexStructure& ASettings) {
  TDrawable::Configure(ASettings);
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    if (m.Name == u"binwidth") SetBinWidth(ConfigReal(*m.Value));
    else if (m.Name == u"startat") SetStartAt(ConfigReal(*m.Value));
  });
  FStyle->Configure(ASettings);
}
