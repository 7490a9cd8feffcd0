// The axes of a diagram.
#include "Axes.h"

#include <cmath>

#include "DrawableConverters.h"
#include "QBFormat.h"
#include "QBFormatFloat.h"
#include "SVGBuilder.h"
#include "View2D.h"

namespace {

constexpr int32_t MaxSteps = 1000;
constexpr char16_t MinusSign = u'\u2212';

// False for NaN, infinity, zero and negative values, so what passes can be a divisor or go into a
// logarithm.
bool Usable(double X) { return std::isfinite(X) && X > 0; }

// Every "-" as the minus sign.
String WithMinusSigns(String S) {
  // Runs on the finished text, so the minus of an exponent is replaced too.
  for (char16_t& c : S)
    if (c == u'-') c = MinusSign;
  return S;
}

// The size of a rectangle.
TSize SizeOf(const TRect& R) { return {R.Right - R.Left, R.Bottom - R.Top}; }

}  // namespace

// --- TAxis ---

TAxis::TAxis(TDiagramHost* ACtl, TView2D* AView) : TDrawable(ACtl, AView) {
  FName = u"Axis";
  FOptionsFrmClass = u"TVis2D_AxisSettingsFrm";
  FNumberFont.OnChange = [this](void* Sender) { ChildChanged(Sender); };
  FTextFont.OnChange = [this](void* Sender) { ChildChanged(Sender); };
}

void TAxis::SetReal(double& AField, double AValue) {
  // A NaN always counts as a change.
  if (AField == AValue) return;
  AField = AValue;
  Changed();
}

void TAxis::SetAutomatic(bool AValue) { SetField(FAutomatic, AValue); }
void TAxis::SetPosition(double AValue) { SetReal(FAxisPosition, AValue); }
void TAxis::SetColor(TColor AValue) { SetField(FColor, AValue); }
void TAxis::SetWidth(int32_t AValue) { SetField(FWidth, AValue); }
void TAxis::SetAxMin(double AValue) { SetReal(FMin, AValue); }
void TAxis::SetAxMax(double AValue) { SetReal(FMax, AValue); }
void TAxis::SetTickDistance(double AValue) { SetReal(FTickDistance, AValue); }
void TAxis::SetTickLength(int32_t AValue) { SetField(FTickLength, AValue); }
void TAxis::SetTickWidth(int32_t AValue) { SetField(FTickWidth, AValue); }
void TAxis::SetTickColor(TColor AValue) { SetField(FTickColor, AValue); }
void TAxis::SetTickSide(TTickSide AValue) { SetField(FTickSide, AValue); }
void TAxis::SetTicksVisible(bool AValue) { SetField(FTicksVisible, AValue); }
void TAxis::SetNumberDistance(double AValue) { SetReal(FNumberDistance, AValue); }
void TAxis::SetNumberUnitValue(double AValue) { SetReal(FNumberUnitValue, AValue); }
void TAxis::SetNumberUnitSymbol(const String& AValue) { SetField(FNumberUnitSymbol, AValue); }
void TAxis::SetNumberFormat(const String& AValue) { SetField(FNumberFormat, AValue); }
void TAxis::SetNumbersVisible(bool AValue) { SetField(FNumbersVisible, AValue); }
void TAxis::SetText(const String& AValue) { SetField(FText, AValue); }
void TAxis::SetTextOffset(int32_t AValue) { SetField(FTextOffset, AValue); }

// With ALim the result is the overlap of the axis' own limits and the visible range: limits 0 to 5
// in a view from -2 to 3 give 0 to 3. Without it the visible range alone counts, even on a limited
// axis.
double TAxis::amin(bool ALim) const { return ALim && Limited() ? std::max(FMin, RangeMin()) : RangeMin(); }

double TAxis::amax(bool ALim) const { return ALim && Limited() ? std::min(FMax, RangeMax()) : RangeMax(); }

// A limited axis uses its full limits, not the visible part, so its caption moves with the axis:
// for limits 0 to 10 it stands at 5 even when the view ends at 4.
double TAxis::CaptionCentre() const { return Limited() ? (FMin + FMax) / 2 : (RangeMin() + RangeMax()) / 2; }

bool TAxis::Drawable() const {
  // A span that is not a finite number (a bound of NaN or ∞) counts as a non-positive one; the view's own spans
  // map every point to the canvas.
  if (!FVisible || !FCtl || !Usable(aspan(false)) || !Usable(FView->XSpan()) || !Usable(FView->YSpan())) return false;
  // Labels divides by the canvas length, so an empty canvas has to be refused here.
  const TRect c = FCtl->CanvasRect();
  return c.Right > c.Left && c.Bottom > c.Top;
}

void TAxis::Distances(double& ATick, double& ANumber) const {
  if (!FAutomatic) {
    ATick = FTickDistance;
    ANumber = FNumberDistance;
    return;
  }
  const double span = aspan(false);
  // Ties to even under the default rounding mode.
  const double d = std::pow(10.0, std::nearbyint(std::log10(span / 10)));
  // d is the power of ten nearest to a tenth of the span on a logarithmic scale, so span / d lies
  // between about 3.2 and 31.6. Too few marks halve both distances, too many thin out the numbers
  // only: a span of 8 gives 1 and 1, 40 gives 5 and 5 (d = 10), 20 gives ticks at 1 and numbers at
  // 2.
  ATick = ANumber = d;
  if (span / d < 5)
    ATick = ANumber = d / 2;
  else if (span / d > 15)
    ANumber = 2 * d;
}

std::vector<double> TAxis::Steps(double ADistance) const {
  std::vector<double> r;
  if (!Usable(ADistance) || !(aspan(false) / ADistance < MaxSteps)) return r;
  // Multiples of the distance rather than a running sum, so that no drift builds up; one that lies on the upper
  // end within rounding (15 × 0.2 for 3) still counts.
  const double first = std::trunc(amin(true) / ADistance), last = amax(true) + ADistance * 1e-9;
  for (int32_t i = 0; i < MaxSteps; ++i) {
    const double s = (first + i) * ADistance;
    if (!(s <= last)) break;
    r.push_back(s);
  }
  return r;
}

// AInner is the side of the numbers, AOuter the opposite one; a side other than the two named gets
// ticks both ways. With length 8, tsPositive gives 0 and 8. The numbers keep their distance of
// FTickLength in any case.
void TAxis::TickExtents(int32_t& AInner, int32_t& AOuter) const {
  AInner = FTickSide == TTickSide::tsPositive ? 0 : FTickLength;
  AOuter = FTickSide == TTickSide::tsNegative ? 0 : FTickLength;
}

String TAxis::LabelText(double S, int32_t ADecimals, bool AExponentForm) const {
  // An explicit format wins over both the exponent form and the fixed one, and gets S as computed,
  // without the rounding below.
  if (!FNumberFormat.empty()) return WithMinusSigns(FormatFloat(FNumberFormat, S));
  if (AExponentForm) return WithMinusSigns(FormatFloat(u"0.0E+0", S));
  // Eight significant digits first, so that sums of steps lose their last bits.
  const TDecimalDigits digits = RealToDecimalDigits(S, 8);
  long double rounded = 0;
  // The digits are read back as a fraction times a power of ten, so 0.30000000000000004 returns as
  // 0.3. They carry no sign, so it is put back afterwards; an empty digit string leaves zero.
  if (!digits.Digits.empty() && TryCStrToReal("0." + digits.Digits + "e" + std::to_string(digits.Exponent), rounded) &&
      digits.Negative)
    rounded = -rounded;
  if (std::fabs(rounded) >= 1e8L) return WithMinusSigns(FormatFloat(u"0.#######E+0", rounded));
  const String pattern = ADecimals > 0 ? u"0." + String(static_cast<size_t>(ADecimals), u'0') : String(u"0");
  return WithMinusSigns(FormatFloat(pattern, rounded));
}

// Chooses the distance, the decimals and the notation once for the whole axis, then makes one
// entry per step. It leaves the number font and a clear brush in the canvas, on which Draw relies
// when it writes the labels.
std::vector<TAxis::TLabel> TAxis::Labels(TCanvas2D& ACanvas, double ANumber) {
  std::vector<TLabel> r;
  FNumberWidth = 0;
  if (!FNumbersVisible || !Usable(ANumber) || !(aspan(false) / ANumber < MaxSteps)) return r;
  ACanvas.Font.Assign(FNumberFont);
  ACanvas.Brush.Style = TBrushStyle::bsClear;
  const double span = aspan(false);
  const double length = SizePrimary(SizeOf(FCtl->CanvasRect()));
  // The room one label is allowed.
  const double w0 = SizePrimary(ACanvas.TextExtent(u"500000"));
  if (FAutomatic && span / ANumber * w0 > length) {
    // The smallest of 1, 2 and 5 times a power of ten that is not below the room the labels need.
    const double a = 1.2 * span * w0 / length;
    // With a span of 10, a sample 40 wide and a length of 200, a is 1.2 * 10 * 40 / 200 = 2.4, p
    // is 10 and the distance becomes p / 2 = 5. The factor 1.2 keeps a gap between neighbours.
    const double p = std::pow(10.0, std::ceil(std::log10(a)));
    ANumber = a < p / 5 ? p / 5 : a < p / 2 ? p / 2 : p;
  }
  // The places follow from a quarter of the span: 0.5 / 4 = 0.125 gives one, while a span of 4 or
  // more gives none.
  int32_t decimals = static_cast<int32_t>(std::max(0.0, std::ceil(-std::log10(span / 4))));
  if (FAutomatic) {
    // A halved distance (0.05 in a span of 0.4) needs one place more than the span suggests, else neighbouring
    // labels read the same.
    int32_t places = 0;
    // Multiplies by ten until x is whole within rounding: 0.05, 0.5, 5 makes two places. The cap
    // of 15 ends the loop for a distance that doesn't get there.
    for (double x = ANumber; places < 15 && std::fabs(x - std::nearbyint(x)) > 1e-9 * x; x *= 10) ++places;
    decimals = std::max(decimals, places);
  }
  const double lower = amin(false), upper = amax(false);
  double l;
  // l becomes the decimal logarithm of the larger bound by magnitude; a bound next to zero is left
  // out, as its logarithm runs to minus infinity.
  if (std::fabs(lower) <= 1e-12)
    l = std::log10(std::fabs(upper));
  else if (std::fabs(upper) <= 1e-12)
    l = std::log10(std::fabs(lower));
  else
    l = std::max(std::log10(std::fabs(lower)), std::log10(std::fabs(upper)));
  // Fixed notation holds for a largest magnitude from 0.0001 to 10,000,000; outside that, or when
  // l is NaN, the negated test picks the exponent form.
  const bool exponentForm = !(l >= -4 && l <= 7);
  // The origin test is relative, so it works at any zoom: in a view from -5 to 10, steps within
  // 0.001 of zero are left out.
  const double m = std::max(std::fabs(lower), std::fabs(upper));
  for (double s : Steps(ANumber)) {
    // The label at the origin is never written.
    if (std::fabs(s) <= m / 10000) continue;
    TLabel label{s, LabelText(s, decimals, exponentForm), {}};
    label.Extent = ACanvas.TextExtent(label.Text);
    // Kept for the caption: the widest number beside a y axis, the tallest below an x axis.
    // Numbers that FitLabel later drops count as well.
    FNumberWidth = std::max(FNumberWidth, SizeSecondary(label.Extent));
    r.push_back(std::move(label));
  }
  return r;
}

// Later parts are painted over earlier ones, and the caption comes last because its offset needs
// the FNumberWidth that Labels sets.
void TAxis::Draw() {
  TCanvas2D* canvas = Canvas();
  if (!canvas || !Drawable()) return;
  double tick, number;
  Distances(tick, number);
  canvas->Pen = {FColor, static_cast<float>(FWidth), TPenStyle::psSolid};
  DrawLine(AxisScrPoint(amin(true), 0, 0), AxisScrPoint(amax(true), 0, 0));
  if (FTicksVisible) {
    canvas->Pen = {FTickColor, static_cast<float>(FTickWidth), TPenStyle::psSolid};
    int32_t inner, outer;
    TickExtents(inner, outer);
    for (double s : Steps(tick)) DrawLine(AxisScrPoint(s, -inner, 0), AxisScrPoint(s, outer, 0));
  }
  const std::vector<TLabel> labels = Labels(*canvas, number);
  if (!labels.empty()) {
    // Digits, not the minus sign, stand centred under the tick.
    const int32_t halfMinus = LabelAcross() ? 0 : canvas->TextExtent(String(1, MinusSign)).cx / 2;
    const TRect c = FCtl->CanvasRect();
    const TRectD bounds(c.Left, c.Top, c.Right, c.Bottom);
    for (const TLabel& label : labels) {
      // The point is the top left corner of the box. For the y axis, ticks of 5 and a label 30
      // wide place it 5 + 30 + 2 = 37 pixels to the left; for the x axis LabelAcross is 0 and the
      // box hangs 7 pixels below.
      const TPointD p = AxisScrPoint(label.S, -FTickLength - SizeSecondary(label.Extent) * LabelAcross() - 2,
                                     -(SizePrimary(label.Extent) / 2));
      TRectD box(p.X, p.Y, p.X + label.Extent.cx, p.Y + label.Extent.cy);
      if (!FitLabel(box, bounds, !LabelAcross())) continue;
      // A label moved inside from the edge keeps its place there.
      if (label.S < 0 && box.Left == p.X && halfMinus <= box.Left - bounds.Left) box.Left -= halfMinus;
      TextOutAt(label.Text, box.Left, box.Top);
    }
  }
  if (!FText.empty()) {
    canvas->Font.Assign(FTextFont);
    canvas->Brush.Style = TBrushStyle::bsClear;
    DrawCaption(*canvas);
  }
}

void TAxis::BeginSVG(TSVGBuilder& B) {
  if (Drawable()) B.BeginGroup().Class(u"axis").Class(FName).Append(u"axis");
}

void TAxis::EndSVG(TSVGBuilder& B) {
  // Closed only when BeginSVG opened it.
  if (B.Undefine(u"axis")) B.EndGroup().Append();
}

void TAxis::WriteSVG(TSVGBuilder& B) {
  if (!Drawable()) return;
  double tick, number;
  Distances(tick, number);
  B.Line(AxisSvgPoint(B.ViewBox, amin(true), 0, 0), AxisSvgPoint(B.ViewBox, amax(true), 0, 0))
      .Stroke(FColor)
      .StrokeWidthPx(FWidth)
      .Append();
  const std::vector<double> ticks = FTicksVisible ? Steps(tick) : std::vector<double>();
  if (!ticks.empty()) {
    int32_t inner, outer;
    TickExtents(inner, outer);
    B.BeginGroup().Class(u"ticks").Stroke(FTickColor).StrokeWidthPx(FTickWidth).Append();
    for (double s : ticks) B.Line(AxisSvgPoint(B.ViewBox, s, -inner, 0), AxisSvgPoint(B.ViewBox, s, outer, 0)).Append();
    B.EndGroup().Append();
  }
  TCanvas2D* canvas = Canvas();
  // Labels resets this too, but is skipped without a canvas; the caption would then use the width
  // left by the last painting.
  FNumberWidth = 0;
  // The labels are measured on the canvas; without one none are written.
  const std::vector<TLabel> labels = canvas ? Labels(*canvas, number) : std::vector<TLabel>();
  if (!labels.empty()) {
    const bool across = LabelAcross() != 0;
    B.BeginGroup()
        .Class(u"axis-labels")
        .Font(&FNumberFont)
        .TextAnchor(across ? u"end" : u"middle")
        .Append();
    const TRectD bounds(B.ViewBox.Xmin, B.ViewBox.Ymin, B.ViewBox.Xmin + B.ViewBox.Width,
                        B.ViewBox.Ymin + B.ViewBox.Height);
    for (const TLabel& label : labels) {
      // The box the text covers: hanging below the x axis' ticks, centred beside the y axis' ones.
      const TPointD q = AxisSvgPoint(B.ViewBox, label.S, -FTickLength - 2, 0);
      const double w = label.Extent.cx, h = label.Extent.cy;
      TRectD box = across ? TRectD(q.X - w, q.Y - h / 2, q.X, q.Y + h / 2) : TRectD(q.X - w / 2, q.Y, q.X + w / 2, q.Y + h);
      if (!FitLabel(box, bounds, !across)) continue;
      // The x given is the right end or the middle, matching the group's text anchor, so the text
      // stays aligned even if the viewer's font is wider than the measured one. Negative numbers
      // get the class neg instead of Draw's shift by half a minus sign.
      B.Text(across ? box.Right : (box.Left + box.Right) / 2,
             SvgBaselineY(box.Top, TVerticalAlignment::taAlignTop, &FNumberFont), label.Text)
          .Class(label.S >= 0 ? u"" : u"neg")
          .Append();
    }
    B.EndGroup().Append();
  }
  if (!FText.empty()) WriteCaptionSVG(B);
}

void TAxis::Assign(const TPersistent* Source) {
  const auto* axis = dynamic_cast<const TAxis*>(Source);
  if (!axis) {
    TDrawable::Assign(Source);
    return;
  }
  // The fields are written directly rather than through the setters, so that listeners get a
  // single Changed at the end.
  FAutomatic = axis->FAutomatic;
  FVisible = axis->FVisible;
  FColor = axis->FColor;
  FWidth = axis->FWidth;
  FMin = axis->FMin;
  FMax = axis->FMax;
  FTickDistance = axis->FTickDistance;
  FTickLength = axis->FTickLength;
  FTickWidth = axis->FTickWidth;
  FTickColor = axis->FTickColor;
  FTickSide = axis->FTickSide;
  FTicksVisible = axis->FTicksVisible;
  FNumberDistance = axis->FNumberDistance;
  FNumberUnitValue = axis->FNumberUnitValue;
  FNumberUnitSymbol = axis->FNumberUnitSymbol;
  FNumberFormat = axis->FNumberFormat;
  {
    // The font's own notification would fire a second change.
    TNotifyEvent handler = std::move(FNumberFont.OnChange);
    // A moved-from handler is in an unspecified state, so it is emptied explicitly before the font
    // changes.
    FNumberFont.OnChange = nullptr;
    FNumberFont.Assign(axis->FNumberFont);
    FNumberFont.OnChange = std::move(handler);
  }
  FNumbersVisible = axis->FNumbersVisible;
  Changed();
}

void TAxis::Configure(const TQuorbexStructure& ASettings) {
  TDrawable::Configure(ASettings);
  // Every value goes through its setter, so a real change is announced as usual; a name without a
  // branch is passed over here without an error.
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    const TQuorbexObject& v = *m.Value;
    if (m.Name == u"automatic") SetAutomatic(ConfigBoolean(v));
    else if (m.Name == u"color") SetColor(ConfigColor(v));
    else if (m.Name == u"axmin") SetAxMin(ConfigReal(v));
    else if (m.Name == u"axmax") SetAxMax(ConfigReal(v));
    else if (m.Name == u"numberdistance") SetNumberDistance(ConfigReal(v));
    else if (m.Name == u"numberformat") SetNumberFormat(ConfigText(v));
    else if (m.Name == u"numberunitsymbol") SetNumberUnitSymbol(ConfigText(v));
    else if (m.Name == u"numberunitvalue") SetNumberUnitValue(ConfigReal(v));
    else if (m.Name == u"numbersvisible") SetNumbersVisible(ConfigBoolean(v));
    else if (m.Name == u"position") SetPosition(ConfigReal(v));
    else if (m.Name == u"width") SetWidth(ConfigInt32(v));
    else if (m.Name == u"textoffset") SetTextOffset(ConfigInt32(v));
    else if (m.Name == u"tickdistance") SetTickDistance(ConfigReal(v));
    else if (m.Name == u"ticklength") SetTickLength(ConfigInt32(v));
    else if (m.Name == u"tickwidth") SetTickWidth(ConfigInt32(v));
    else if (m.Name == u"tickcolor") SetTickColor(ConfigColor(v));
    else if (m.Name == u"ticksvisible") SetTicksVisible(ConfigBoolean(v));
    else if (m.Name == u"visible") SetVisible(ConfigBoolean(v));
  });
}

// --- THorizontalAxis ---

double THorizontalAxis::RangeMin() const { return FView->XMin(); }
double THorizontalAxis::RangeMax() const { return FView->XMax(); }

TPointD THorizontalAxis::AxisScrPoint(double A, int32_t D, int32_t D2) const {
  // D counts upwards from the axis, canvas y downwards, hence the minus: D = 8 lies 8 pixels above
  // the line, and the numbers' negative D below it. D2 shifts along the axis.
  return FCtl->SpaceToCanvas(TPointD(A, FAxisPosition), D2, -D);
}

TPointD THorizontalAxis::AxisSvgPoint(const TViewBox& AViewBox, double A, double D, double D2) const {
  const TPointD p = FCtl->SpaceToSvg(AViewBox, TPointD(A, FAxisPosition));
  return {p.X + D2, p.Y - D};
}

TPointD THorizontalAxis::FirstScrPoint(double A, int32_t, int32_t) const {
  // Only X is used, so the 0 for y is arbitrary. Together with LastScrPoint this gives a vertical
  // line through A over the full canvas height.
  return {FCtl->SpaceToCanvas(TPointD(A, 0)).X, 0};
}

TPointD THorizontalAxis::LastScrPoint(double A, int32_t, int32_t) const {
  return {FCtl->SpaceToCanvas(TPointD(A, 0)).X, static_cast<double>(FCtl->CanvasRect().Bottom)};
}

void THorizontalAxis::DrawCaption(TCanvas2D& ACanvas) {
  const TSize ext = ACanvas.TextExtent(FText);
  const TPointD p = FCtl->SpaceToCanvas(TPointD(CaptionCentre(), 0), -(ext.cx / 2), FNumberWidth + FTextOffset);
  TextOutAt(FText, p.X, p.Y);
}

void THorizontalAxis::WriteCaptionSVG(TSVGBuilder& B) {
  const TPointD p = FCtl->SpaceToSvg(B.ViewBox, TPointD(CaptionCentre(), 0), 0, FNumberWidth + FTextOffset);
  B.Text(p.X, SvgBaselineY(p.Y, TVerticalAlignment::taAlignTop, &FTextFont), FText)
      .Class(u"axis-text")
      .TextAnchor(u"middle")
      .Font(&FTextFont)
      .Append();
}

// --- TVerticalAxis ---

TVerticalAxis::TVerticalAxis(TDiagramHost* ACtl, TView2D* AView) : TAxis(ACtl, AView) { FVertFlag = true; }

void TVerticalAxis::SetRotateAxisText(bool AValue) { SetField(FRotateAxisText, AValue); }

double TVerticalAxis::RangeMin() const { return FView->YMin(); }
double TVerticalAxis::RangeMax() const { return FView->YMax(); }

TPointD TVerticalAxis::AxisScrPoint(double A, int32_t D, int32_t D2) const {
  // D counts to the right, so the numbers' negative D puts them left of the axis; D2 counts down
  // the canvas.
  return FCtl->SpaceToCanvas(TPointD(FAxisPosition, A), D, D2);
}

TPointD TVerticalAxis::AxisSvgPoint(const TViewBox& AViewBox, double A, double D, double D2) const {
  const TPointD p = FCtl->SpaceToSvg(AViewBox, TPointD(FAxisPosition, A));
  return {p.X + D, p.Y + D2};
}

TPointD TVerticalAxis::FirstScrPoint(double A, int32_t, int32_t) const {
  return {0, FCtl->SpaceToCanvas(TPointD(0, A)).Y};
}

TPointD TVerticalAxis::LastScrPoint(double A, int32_t, int32_t) const {
  return {static_cast<double>(FCtl->CanvasRect().Right), FCtl->SpaceToCanvas(TPointD(0, A)).Y};
}

void TVerticalAxis::DrawCaption(TCanvas2D& ACanvas) {
  const TSize ext = ACanvas.TextExtent(FText);
  const TPointD p = FCtl->SpaceToCanvas(TPointD(0, CaptionCentre()), -FNumberWidth - FTextOffset, 0);
  if (!FRotateAxisText) {
    TextOutAt(FText, p.X - ext.cx, p.Y - ext.cy / 2.0);
    return;
  }
  // Reads upwards, centred on P, to its left.
  ACanvas.SetTransform(TMatrix2D::Rotation(-90, {static_cast<float>(p.X), static_cast<float>(p.Y)}));
  // The destructor puts the identity back even if TextOutAt throws, so whatever is drawn next
  // isn't rotated.
  struct TResetTransform {
    TCanvas2D& C;
    ~TResetTransform() { C.SetTransform(TMatrix2D::Identity()); }
  } reset{ACanvas};
  TextOutAt(FText, p.X - ext.cx / 2.0, p.Y - ext.cy);
}

void TVerticalAxis::WriteCaptionSVG(TSVGBuilder& B) {
  const TPointD p = FCtl->SpaceToSvg(B.ViewBox, TPointD(0, CaptionCentre()), -FNumberWidth - FTextOffset, 0);
  // Rotated, the line stands on P (its bottom there, as on the canvas); upright, it is centred beside the numbers.
  const double y = SvgBaselineY(p.Y, FRotateAxisText ? TVerticalAlignment::taAlignBottom : TVerticalAlignment::taVerticalCenter,
                                &FTextFont);
  TTag t = B.Text(p.X, y, FText).Class(u"axis-text").Font(&FTextFont);
  if (FRotateAxisText)
    t = t.TextAnchor(u"middle").Transform(TTransform::Rotation(-90, static_cast<float>(p.X), static_cast<float>(p.Y)));
  else
    t = t.TextAnchor(u"end");
  t.Append();
}

void TVerticalAxis::Configure(const TQuorbexStructure& ASettings) {
  TAxis::Configure(ASettings);
  // A second pass over the same settings, for the one name that TAxis::Configure has no branch
  // for.
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    if (m.Name == u"rotatetext") SetRotateAxisText(ConfigBoolean(*m.Value));
  });
}

// --- TAxes ---

TAxes::TAxes(TDiagramHost* ACtl, TView2D* AView)
    : TDrawable(ACtl, AView),
      FX(std::make_unique<THorizontalAxis>(ACtl, AView)),
      FY(std::make_unique<TVerticalAxis>(ACtl, AView)) {
  FName = u"Axes";
  FOptionsFrmClass = u"TVis2D_AxesSettingsFrm";
  // Named before OnChange is connected, so naming the parts can't reach this object's listeners.
  FX->SetName(u"X axis");
  FY->SetName(u"Y axis");
  FX->OnChange = [this](void* Sender) { ChildChanged(Sender); };
  FY->OnChange = [this](void* Sender) { ChildChanged(Sender); };
}

TAxes::~TAxes() = default;

void TAxes::Draw() {
  // The y axis comes second and so covers the x axis where they cross; WriteSVG keeps this order.
  FX->Draw();
  FY->Draw();
}

void TAxes::WriteSVG(TSVGBuilder& ABuilder) {
  // ExportSVG rather than WriteSVG, since WriteSVG alone doesn't open the group that BeginSVG
  // provides.
  FX->ExportSVG(ABuilder);
  FY->ExportSVG(ABuilder);
}

void TAxes::Assign(const TPersistent* Source) {
  if (const auto* other = dynamic_cast<const TAxes*>(Source)) {
    FX->Assign(other->FX.get());
    FY->Assign(other->FY.get());
  } else if (const auto* axis = dynamic_cast<const TAxis*>(Source)) {
    FX->Assign(axis);
    FY->Assign(axis);
  } else {
    TDrawable::Assign(Source);
  }
}

std::unique_ptr<TQuorbexReference> TAxes::CreateReference() const {
  std::unique_ptr<TQuorbexReference> ref = TDrawable::CreateReference();
  ref->AddSubref(u"x", FX->CreateReference());
  ref->AddSubref(u"y", FY->CreateReference());
  return ref;
}
