// Element styles, category elements and their list.
#include "ElementStyle.h"

#include <algorithm>
#include <cmath>

#include "DrawableConverters.h"

// --- TElementStyle ---

TElementStyle::TElementStyle(TDiagramHost* ACtl, TView2D* AView) : TDrawable(ACtl, AView) {
  FName = u"Style";
  FOptionsFrmClass = u"TVis2D_ElementSettingsFrm";
}

void TElementStyle::SetColor(TColor AValue) {
  if (FColor == AValue) return;
  FColor = AValue;
  Changed();
}

void TElementStyle::SetOpacity(uint8_t AValue) {
  if (FOpacity == AValue) return;
  FOpacity = AValue;
  Changed();
}

void TElementStyle::SetOpacityFraction(double AValue) {
  // NaN stays out of the byte: it counts as 0.
  const double f = std::isnan(AValue) ? 0 : std::clamp(AValue, 0.0, 1.0);
  // A fraction of 0.5 gives 127.5, which the default rounding mode takes to the even 128, so
  // OpacityFraction then returns about 0.502 and not 0.5.
  SetOpacity(static_cast<uint8_t>(std::nearbyint(f * 255)));
}

void TElementStyle::SetBorderColor(TColor AValue) {
  if (FBorderColor == AValue) return;
  FBorderColor = AValue;
  Changed();
}

void TElementStyle::SetBorderWidth(int32_t AValue) {
  if (FBorderWidth == AValue) return;
  FBorderWidth = AValue;
  Changed();
}

void TElementStyle::SetDisplacement(double AValue) {
  // A NaN always counts as a change.
  if (FDisplacement == AValue) return;
  FDisplacement = AValue;
  Changed();
}

void TElementStyle::ApplyTo(TCanvas2D& ACanvas) const {
  ACanvas.Brush = {FColor, FOpacity, TBrushStyle::bsSolid};
  ACanvas.Pen = {FBorderColor, static_cast<float>(FBorderWidth), TPenStyle::psSolid};
}

TTag TElementStyle::WithAttributes(TTag ATag) const {
  return ATag.Fill(FColor).FillOpacity(OpacityFraction()).Stroke(FBorderColor).StrokeWidthPx(FBorderWidth);
}

// Writes the fields directly and not through the setters, so five differing values still fire one
// change; one also fires when nothing differed. A source that is null or no style goes to
// TDrawable::Assign.
void TElementStyle::Assign(const TPersistent* Source) {
  const auto* style = dynamic_cast<const TElementStyle*>(Source);
  if (!style) {
    TDrawable::Assign(Source);
    return;
  }
  FColor = style->FColor;
  FOpacity = style->FOpacity;
  FBorderColor = style->FBorderColor;
  FBorderWidth = style->FBorderWidth;
  FDisplacement = style->FDisplacement;
  Changed();
}

// Each value that differs fires its own change through its setter. Unknown keys are passed over,
// which lets an owner hand its whole structure down. If a conversion raises, the members before it
// stay applied.
void TElementStyle::Configure(const TQuorbexStructure& ASettings) {
  TDrawable::Configure(ASettings);
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    const TQuorbexObject& v = *m.Value;
    if (m.Name == u"linecolor") SetBorderColor(ConfigColor(v));
    else if (m.Name == u"linewidth") SetBorderWidth(ConfigInt32(v));
    else if (m.Name == u"fillcolor") SetColor(ConfigColor(v));
    else if (m.Name == u"fillopacity") SetOpacityFraction(ConfigReal(v));
    else if (m.Name == u"displacement") SetDisplacement(ConfigReal(v));
  });
}

// --- TCategoryElement ---

TCategoryElement::TCategoryElement(TDiagramHost* ACtl, TView2D* AView)
    : TDrawable(ACtl, AView), FStyle(std::make_unique<TElementStyle>(ACtl, AView)) {
  FName = u"Category";
  FOptionsFrmClass = u"TVis2D_CategorySettingsFrm";
  // Capturing this holds because the element owns the style and cannot be copied, so the handler's
  // target stays in place as long as the style exists.
  FStyle->OnChange = [this](void* Sender) { ChildChanged(Sender); };
}

TCategoryElement::~TCategoryElement() = default;

void TCategoryElement::SetLabel(const String& AValue) {
  if (FLabel == AValue) return;
  FLabel = AValue;
  Changed();
}

// NaN is unequal to itself, so setting it again still fires a change.
void TCategoryElement::SetValue(double AValue) {
  if (FValue == AValue) return;
  FValue = AValue;
  Changed();
}

void TCategoryElement::Assign(const TPersistent* Source) {
  const auto* element = dynamic_cast<const TCategoryElement*>(Source);
  if (!element) {
    TDrawable::Assign(Source);
    return;
  }
  FLabel = element->FLabel;
  FValue = element->FValue;
  {
    // The style's own notification would fire a second change.
    TNotifyEvent handler = std::move(FStyle->OnChange);
    // A moved-from handler is not guaranteed to be empty, so it is cleared before the style
    // assigns.
    FStyle->OnChange = nullptr;
    FStyle->Assign(element->FStyle.get());
    // Without this step later edits of the style would no longer reach the element.
    FStyle->OnChange = std::move(handler);
  }
  Changed();
}

void TCategoryElement::Configure(const TQuorbexStructure& ASettings) {
  TDrawable::Configure(ASettings);
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    if (m.Name == u"label") SetLabel(ConfigText(*m.Value));
    else if (m.Name == u"value") SetValue(ConfigReal(*m.Value));
  });
  // The style reads the same structure, so "fillcolor" may stand beside "label" and "value".
  FStyle->Configure(ASettings);
}

// --- TCategoryElements ---

TCategoryElement& TCategoryElements::Add(std::unique_ptr<TCategoryElement> AElement) {
  // AElement must not be null, as it is dereferenced here and in the sums. The returned reference
  // survives later additions: the vector moves the pointers, not the elements.
  FItems.push_back(std::move(AElement));
  return *FItems.back();
}

// Negative values alone give 0. A NaN is skipped, because comparing it with r is false.
double TCategoryElements::MaxValue() const {
  double r = 0;
  for (const auto& e : FItems) r = std::max(r, e->Value());
  return r;
}

double TCategoryElements::Sum() const {
  double r = 0;
  for (const auto& e : FItems) r += e->Value();
  return r;
}

// Values 1 and 3 give 0.25 and 0.75. Values 2 and -2 cancel to a sum of 0, and the test then
// avoids the division.
std::vector<double> TCategoryElements::RelativeValues() const {
  const double sum = Sum();
  std::vector<double> r;
  for (const auto& e : FItems) r.push_back(sum == 0 ? 0 : e->Value() / sum);
  return r;
}
