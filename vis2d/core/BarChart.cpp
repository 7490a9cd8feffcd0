// The bar chart.
#include "BarChart.h"

#include <cmath>

#include "DrawableConverters.h"
#include "SVGBuilder.h"

namespace {
// Zero and NaN both give 0, so a bar of value 0 gets its labels without a pixel shift.
double Sign(double X) { return X > 0 ? 1 : X < 0 ? -1 : 0; }
// To the nearest integer, ties to even.
double RoundPixels(double X) { return std::nearbyint(X); }
}  // namespace

TBarChart::TBarChart(TDiagramHost* ACtl, TView2D* AView) : TCategoryChart(ACtl, AView) {
  // The fields are written directly, not through the setters, so these lines fire no change.
  FChartTypeName = FName = u"Bar chart";
  FLabelVisible = true;
  FValueLabelVisible = false;
  FLabelPosition = -8;
  FValueLabelPosition = 8;
  FDetailsOptionsFrmClass = u"TVis2D_BarChartSettingsFrm";
}

void TBarChart::SetBarOffset(double AValue) {
  if (FBarOffset == AValue) return;
  FBarOffset = AValue;
  Changed();
}

void TBarChart::SetBarWidth(double AValue) {
  if (FBarWidth == AValue) return;
  FBarWidth = AValue;
  Changed();
}

void TBarChart::SetBarSpacing(double AValue) {
  if (FBarSpacing == AValue) return;
  FBarSpacing = AValue;
  Changed();
}

// A position from 0 to 1 centres the text at that fraction of the value; above 1 it goes beyond
// the bar's end, below 0 beyond the base line, by the rounded number of pixels. The sign of V
// mirrors the direction for negative bars. For V = 5, P = 8 and a text 16 high the y offset is -16
// - 8 = -24, above the end; with P = -8 it is 0 + 8, below the base.
TPointD TBarChart::LabelPoint(double C, double V, double P, int32_t AW, int32_t AH) const {
  // Integer division drops the half pixel: a width of 25 gives -12.
  const double dx = (-AW) / 2;
  if (P >= 0 && P <= 1) return FCtl->SpaceToCanvas(TPointD(C, P * V), dx, static_cast<double>((-AH) / 2));
  const double shift = -Sign(V) * RoundPixels(P);
  if (P > 1) return FCtl->SpaceToCanvas(TPointD(C, V), dx, (V >= 0 ? -AH : 0) + shift);
  return FCtl->SpaceToCanvas(TPointD(C, 0), dx, (V < 0 ? -AH : 0) + shift);
}

void TBarChart::Draw() {
  TCanvas2D* canvas = Canvas();
  if (!canvas) return;
  for (int32_t i = 0; i < Bars().Count(); ++i) {
    const TCategoryElement& bar = Bars().Item(i);
    const double x = BarLeft(i), v = bar.Value(), c = x + FBarWidth / 2;
    bar.Style().ApplyTo(*canvas);
    TRect r;
    // A bar whose corners do not convert to integers is left out, but its labels are still tested
    // on their own.
    if (FCtl->SpaceToCanvas(TRectD(x, v, x + FBarWidth, 0), false).TryToInt(r))
      canvas->Rectangle({static_cast<float>(r.Left), static_cast<float>(r.Top), static_cast<float>(r.Right),
                         static_cast<float>(r.Bottom)});
    canvas->Font.Assign(FontOrControls(FLabelFont));
    // This must follow the rectangle, which needs the bar's own brush; cleared, it lets the text
    // stand without a filled background.
    canvas->Brush.Style = TBrushStyle::bsClear;
    TPoint base1, base2;
    if (FLabelVisible && FCtl->SpaceToCanvas(TPointD(x, 0)).TryToInt(base1) &&
        FCtl->SpaceToCanvas(TPointD(x + FBarWidth, 0)).TryToInt(base2)) {
      const TSize e = canvas->TextExtent(bar.Label());
      const TPointD p = LabelPoint(c, v, FLabelPosition, e.cx, e.cy);
      TextOutAt(bar.Label(), p.X, p.Y);
    }
    if (FValueLabelVisible) {
      if (FValueFont) canvas->Font.Assign(*FValueFont);
      const String text = ValueLabelText(v);
      const TSize e = canvas->TextExtent(text);
      const TPointD p = LabelPoint(c, v, FValueLabelPosition, e.cx, e.cy);
      TextOutAt(text, p.X, p.Y);
    }
  }
  TCategoryChart::Draw();
}

// Follows the same position rules as LabelPoint, but y ends up as a text baseline and no text is
// measured. The tag comes back unappended so that the caller can add its class and anchor first.
TTag TBarChart::SvgLabel(TSVGBuilder& B, double C, double V, double P, const String& AText, const TFont* AFont) const {
  const TFont& font = SvgFont(AFont);
  if (P >= 0 && P <= 1) {
    const TPointD at = FCtl->SpaceToSvg(B.ViewBox, TPointD(C, P * V));
    return B.Text(at.X, SvgBaselineY(at.Y, TVerticalAlignment::taVerticalCenter, &font), AText).Font(&font);
  }
  const double shift = -Sign(V) * RoundPixels(P);
  const TPointD anchor = FCtl->SpaceToSvg(B.ViewBox, TPointD(C, P > 1 ? V : 0));
  double y = anchor.Y + shift;
  // The text hangs from the anchor where it lies below it, else stands on it.
  if (P > 1 ? V < 0 : V >= 0) y = SvgBaselineY(y, TVerticalAlignment::taAlignTop, &font);
  return B.Text(anchor.X, y, AText).Font(&font);
}

void TBarChart::WriteSVG(TSVGBuilder& B) {
  for (int32_t i = 0; i < Bars().Count(); ++i) {
    const TCategoryElement& bar = Bars().Item(i);
    const double x = BarLeft(i), v = bar.Value(), c = x + FBarWidth / 2;
    B.BeginGroup().Class(u"bar").Append();
    // Ordering value and 0 keeps the rectangle's height from turning negative, which SVG does not
    // allow: a value of -3 gives a top at 0 and a bottom at -3.
    const TPointD tl = FCtl->SpaceToSvg(B.ViewBox, TPointD(x, std::max(v, 0.0)));
    const TPointD br = FCtl->SpaceToSvg(B.ViewBox, TPointD(x + FBarWidth, std::min(v, 0.0)));
    bar.Style().WithAttributes(B.Rect(tl.X, tl.Y, br.X - tl.X, br.Y - tl.Y)).Append();
    if (FLabelVisible)
      SvgLabel(B, c, v, FLabelPosition, bar.Label(), FLabelFont.get())
          .Class(u"category-label")
          .TextAnchor(u"middle")
          .Append();
    if (FValueLabelVisible)
      SvgLabel(B, c, v, FValueLabelPosition, ValueLabelText(v), FValueFont.get())
          .Class(u"value-label")
          .TextAnchor(u"middle")
          .Append();
    B.EndGroup().Append();
  }
  TCategoryChart::WriteSVG(B);
}

void TBarChart::Configure(const TQuorbexStructure& ASettings) {
  TCategoryChart::Configure(ASettings);
  // Each setter fires its own change when its value differs, so one call may notify several times.
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    if (m.Name == u"baroffset") SetBarOffset(ConfigReal(*m.Value));
    else if (m.Name == u"barwidth") SetBarWidth(ConfigReal(*m.Value));
    else if (m.Name == u"barspacing") SetBarSpacing(ConfigReal(*m.Value));
  });
}
