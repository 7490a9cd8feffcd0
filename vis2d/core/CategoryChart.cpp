// The category chart and its legend.
#include "CategoryChart.h"

#include <algorithm>
#include <cmath>

#include "DrawableConverters.h"
#include "QBFormatFloat.h"
#include "SVGBuilder.h"

// Holds a list of labelled, valued categories with display settings, and draws a legend of them on
// a canvas or writes it as SVG. Setters and category edits end in a change notification, while
// setting a value that is already there fires nothing. LegendLayout measures the labels, and Draw
// and WriteSVG both step through their rows from its result, so a new row spacing has to go into
// all three. The label, legend and value fonts stay unmade until asked for.
TCategoryChart::TCategoryChart(TDiagramHost* ACtl, TView2D* AView)
    : TDrawable(ACtl, AView),
      FCategories(std::make_unique<TCategoryElements>()),
      FLegendStyle(std::make_unique<TElementStyle>(ACtl, AView)) {
  FName = u"Category chart";
  FOptionsFrmClass = u"TVis2D_CategoryChartSettingsFrm";
  // The name and colour are set before OnChange is attached, so building the chart reports no
  // change from its legend style.
  FLegendStyle->SetName(u"Legend");
  FLegendStyle->SetColor(clWhite);
  FLegendStyle->OnChange = [this](void* Sender) { ChildChanged(Sender); };
}

TCategoryChart::~TCategoryChart() = default;

// The handler keeps a raw pointer to the chart, so it suits elements that live in the chart's own
// list.
void TCategoryChart::Adopt(TCategoryElement& AElement) {
  AElement.OnChange = [this](void* Sender) { ChildChanged(Sender); };
}

TCategoryElement& TCategoryChart::AddCategory(const String& ALabel, double AValue) {
  TCategoryElement& e = FCategories->Add(std::make_unique<TCategoryElement>(FCtl, FView));
  // Label and value go in before Adopt attaches the handler, so the addition is reported once, by
  // the call to Changed below.
  e.SetLabel(ALabel);
  e.SetValue(AValue);
  Adopt(e);
  Changed();
  return e;
}

void TCategoryChart::Clear() {
  if (FCategories->Count() == 0) return;
  FCategories->Clear();
  Changed();
}

// Clearing a non-empty list reports one change and every copied element another: replacing two
// categories with three reports four.
void TCategoryChart::SetCategories(const TCategoryElements* AValue) {
  Clear();
  if (!AValue) return;
  for (int32_t i = 0; i < AValue->Count(); ++i) {
    TCategoryElement& e = FCategories->Add(std::make_unique<TCategoryElement>(FCtl, FView));
    e.Assign(&AValue->Item(i));
    Adopt(e);
    Changed();
  }
}

void TCategoryChart::SetReal(double& AField, double AValue) {
  if (AField == AValue) return;
  AField = AValue;
  Changed();
}

void TCategoryChart::SetShowLegend(bool AValue) {
  if (FShowLegend == AValue) return;
  FShowLegend = AValue;
  Changed();
}

void TCategoryChart::SetLabelVisible(bool AValue) {
  if (FLabelVisible == AValue) return;
  FLabelVisible = AValue;
  Changed();
}

void TCategoryChart::SetValueLabelVisible(bool AValue) {
  if (FValueLabelVisible == AValue) return;
  FValueLabelVisible = AValue;
  Changed();
}

void TCategoryChart::SetValueFormat(const String& AValue) {
  if (FValueFormat == AValue) return;
  FValueFormat = AValue;
  Changed();
}

void TCategoryChart::SetLabelPosition(double AValue) { SetReal(FLabelPosition, AValue); }
void TCategoryChart::SetValueLabelPosition(double AValue) { SetReal(FValueLabelPosition, AValue); }

// The control's font is copied in before OnChange is attached, so a mere read fires no change.
// From then on the font is the chart's own and no longer follows the control's.
TFont& TCategoryChart::MadeFont(std::unique_ptr<TFont>& AFont) {
  if (!AFont) {
    AFont = std::make_unique<TFont>();
    if (FCtl) AFont->Assign(FCtl->Font());
    AFont->OnChange = [this](void* Sender) { ChildChanged(Sender); };
  }
  return *AFont;
}

// Makes no font, unlike MadeFont, so drawing leaves an unset font tied to the control's.
const TFont& TCategoryChart::FontOrControls(const std::unique_ptr<TFont>& AFont) const {
  return AFont ? *AFont : FCtl->Font();
}

String TCategoryChart::ValueLabelText(double AValue) const {
  String format = FValueFormat;
  if (format.empty()) {
    const double nearest = std::nearbyint(AValue);
    const bool inRange = AValue >= -9223372036854775808.0 && AValue < 9223372036854775808.0;
    // For large values the relative part is below a double's precision, so the test amounts to
    // equality; the floor of 1e-16 matters near zero, where 5e-17 still counts as whole. So 3 gets
    // "#" and 2.5, which is 0.5 from its nearest integer, gets "#.00". Infinities, NaN and values
    // outside the 64-bit integer range fail inRange and get "#.00" too.
    const double tolerance = std::max(1e-16, 1e-16 * std::min(std::fabs(AValue), std::fabs(nearest)));
    format = inRange && std::fabs(AValue - nearest) <= tolerance ? u"#" : u"#.00";
  }
  String s = FormatFloat(format, AValue);
  // Runs over the finished text, so a hyphen that came from the format is replaced as well.
  for (char16_t& c : s)
    if (c == u'-') c = u'\u2212';
  return s;
}

// Leaves the legend font set on the canvas, since the measuring depends on it.
std::optional<TCategoryChart::TLegendLayout> TCategoryChart::LegendLayout(TCanvas2D& ACanvas) const {
  ACanvas.Font.Assign(FontOrControls(FLegendFont));
  const TSize m = ACanvas.TextExtent(u"M");
  const double s = std::max(m.cx, m.cy);
  int32_t w = 0, h = 0;
  for (int32_t i = 0; i < FCategories->Count(); ++i) {
    const TSize e = ACanvas.TextExtent(FCategories->Item(i).Label());
    // A label without height must not reset h to 0. It still counts as a row in n below.
    if (e.cy == 0) continue;
    w = std::max(w, e.cx);
    h = e.cy;
  }
  const int32_t n = FCategories->Count();
  // The width is the widest label plus an icon of side s and a gap of s; the height is n rows with
  // quarter-row gaps. With s = 16, a widest label of 40 and three rows of 16, that gives 72 by 56.
  double width = w + 2 * s, height = (n - 1) * 0.25 * h + n * h;
  const TRect r = FCtl->CanvasRect();
  const int32_t rw = r.Right - r.Left, rh = r.Bottom - r.Top;
  width = std::min<double>(width, rw / 2);
  height = std::min<double>(height, rh);
  TRect box;
  // Pads the content by 20 on each side and keeps the box 20 from the top and right edges. On a
  // canvas 800 wide, 72 by 56 becomes 668 to 780 across and 20 to 116 down. With no categories the
  // height is 0 and there is no legend.
  if (!(height > 0 && width > 0) || !TRectD(rw - width - 60, 20, rw - 20, height + 60).TryToInt(box)) return std::nullopt;
  return TLegendLayout{box, s, static_cast<double>(h)};
}

void TCategoryChart::Draw() {
  TCanvas2D* canvas = Canvas();
  if (!canvas || !FShowLegend) return;
  const std::optional<TLegendLayout> l = LegendLayout(*canvas);
  if (!l) return;
  FLegendStyle->ApplyTo(*canvas);
  canvas->Rectangle({static_cast<float>(l->Box.Left), static_cast<float>(l->Box.Top),
                     static_cast<float>(l->Box.Right), static_cast<float>(l->Box.Bottom)});
  double x = l->Box.Left + 20, y = l->Box.Top + 20;
  // The step is one row plus the quarter gap counted in LegendLayout: with H = 16 and the box top
  // at 20, rows start at 40, 60 and 80.
  for (int32_t i = 0; i < FCategories->Count(); ++i, y += 1.25 * l->H) {
    const TCategoryElement& e = FCategories->Item(i);
    canvas->Brush = {e.Style().Color(), e.Style().Opacity(), TBrushStyle::bsSolid};
    canvas->Pen.Style = TPenStyle::psClear;
    TRect square;
    // Each edge is rounded to a whole coordinate by itself, because 1.25 times H can be
    // fractional.
    if (TRectD(std::nearbyint(x), std::nearbyint(y), std::nearbyint(x + l->S), std::nearbyint(y + l->S)).TryToInt(square))
      canvas->Rectangle({static_cast<float>(square.Left), static_cast<float>(square.Top),
                         static_cast<float>(square.Right), static_cast<float>(square.Bottom)});
    // Text uses the brush too, so the category's fill is switched off before its label; the next
    // row sets a solid brush again.
    canvas->Brush.Style = TBrushStyle::bsClear;
    TextOutAt(e.Label(), x + 2 * l->S, y);
  }
}

void TCategoryChart::BeginSVG(TSVGBuilder& B) {
  String type = FChartTypeName;
  // Lowers ASCII letters alone and leaves other characters as they are, independent of the locale.
  std::transform(type.begin(), type.end(), type.begin(),
                 [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; });
  B.BeginGroup().Class(u"category-chart").Class(type).Append();
  B.GroupTitle(FTitle).Append();
  B.GroupDescription(FDescription).Append();
}

void TCategoryChart::EndSVG(TSVGBuilder& B) { B.EndGroup().Append(); }

void TCategoryChart::WriteSVG(TSVGBuilder& B) {
  // SVG output needs the canvas as well, because the legend is measured on it. The early returns
  // come before the group is opened, so no empty legend group is written.
  TCanvas2D* canvas = Canvas();
  if (!canvas || !FShowLegend) return;
  const std::optional<TLegendLayout> l = LegendLayout(*canvas);
  if (!l) return;
  B.BeginGroup().Class(u"legend").Append();
  FLegendStyle
      ->WithAttributes(B.Rect(l->Box.Left, l->Box.Top, l->Box.Right - l->Box.Left, l->Box.Bottom - l->Box.Top))
      .Append();
  double x = l->Box.Left + 20, y = l->Box.Top + 20;
  for (int32_t i = 0; i < FCategories->Count(); ++i, y += 1.25 * l->H) {
    const TCategoryElement& e = FCategories->Item(i);
    B.BeginGroup().Append();
    B.Rect(x, y, l->S, l->S).Class(u"category-icon").Fill(e.Style().Color()).FillOpacity(e.Style().OpacityFraction()).Append();
    const TFont& font = SvgFont(FLegendFont.get());
    // The label is centred on the middle of the icon, half of S below the row's top.
    B.Text(x + 2 * l->S, SvgBaselineY(y + l->S / 2, TVerticalAlignment::taVerticalCenter, &font), e.Label())
        .Font(&font)
        .Append();
    B.EndGroup().Append();
  }
  B.EndGroup().Append();
}

// A null source fails the cast as well and goes to the base class.
void TCategoryChart::Assign(const TPersistent* Source) {
  const auto* style = dynamic_cast<const TElementStyle*>(Source);
  if (!style) {
    TDrawable::Assign(Source);
    return;
  }
  for (int32_t i = 0; i < FCategories->Count(); ++i) FCategories->Item(i).SetStyle(*style);
}

void TCategoryChart::Configure(const TQuorbexStructure& ASettings) {
  // The base takes its settings first; the names below then go through the setters, so a setting
  // equal to the present value fires no change.
  TDrawable::Configure(ASettings);
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    const TQuorbexObject& v = *m.Value;
    if (m.Name == u"legend") SetShowLegend(ConfigBoolean(v));
    else if (m.Name == u"labels") SetLabelVisible(ConfigBoolean(v));
    else if (m.Name == u"labelposition") SetLabelPosition(ConfigReal(v));
    else if (m.Name == u"valuelabels") SetValueLabelVisible(ConfigBoolean(v));
    else if (m.Name == u"valuelabelposition") SetValueLabelPosition(ConfigReal(v));
    else if (m.Name == u"valueformat") SetValueFormat(ConfigText(v));
  });
}

std::unique_ptr<TQuorbexReference> TCategoryChart::CreateReference() const {
  std::unique_ptr<TQuorbexReference> ref = TDrawable::CreateReference();
  ref->AddSubref(u"legend", FLegendStyle->CreateReference());
  // The label is the key, so relabelling a category changes the name under which it is referenced.
  for (int32_t i = 0; i < FCategories->Count(); ++i)
    ref->AddSubref(FCategories->Item(i).Label(), FCategories->Item(i).CreateReference());
  return ref;
}
