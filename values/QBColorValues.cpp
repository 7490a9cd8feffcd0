// Colour values: conversions from the colour records, text forms, order, exact equality and its hash.
#include "QBColorValues.h"
#include "QBMessages.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "QBFormat.h"
#include "QBObjectCompare.h"

// Converts, prints, compares and hashes a colour held as four doubles in FData. The constructors
// and SetAsPixel fill that record, and the other methods read it at one of two precisions. Equals
// and SortClassGetHashCode work on the doubles themselves, while the colour name, the integer
// forms and SortClassSameObject go through the rounded bytes. SortClassCompare stands between
// them, as it allows a small margin on the alpha. A change to what counts as equal therefore has
// to be made in Equals and in the hash together.
QBO_REGISTER(TQuorbexColor, u"color", 0, u"")

namespace {

// FAlpha·255 rounded the way the pixel conversion rounds its components.
uint8_t AlphaByte(double AAlpha) { return TQBPixel(TRGB(AAlpha, 0, 0)).Red; }

// −0 equals 0, so both must hash alike.
double Normalised(double X) { return X == 0 ? 0.0 : X; }

// The cast is unchecked, so both sides handed to SortClassCompare and SortClassSameObject must
// already be colours.
const TQuorbexColor& AsColor(const TQuorbexObject& AObject) { return static_cast<const TQuorbexColor&>(AObject); }

}  // namespace

TQuorbexColor::TQuorbexColor(const TQuorbexObject& AObject) {
  // A colour source is copied as a whole record so that its alpha survives. ToColor returns only
  // the three components, so for other values Alpha stays at its default of 1.
  if (const auto* c = QBOCast<TQuorbexColor>(&AObject))
    FData = c->FData;
  else
    FData.Value = AObject.ToColor();
}

TQuorbexColor::TQuorbexColor(const THSL& AValue, double AAlpha) : FData{TRGB(AValue), AAlpha} {}
TQuorbexColor::TQuorbexColor(const THSV& AValue, double AAlpha) : FData{TRGB(AValue), AAlpha} {}
TQuorbexColor::TQuorbexColor(const TRGB& AValue, double AAlpha) : FData{AValue, AAlpha} {}
TQuorbexColor::TQuorbexColor(TColor AValue, double AAlpha) : FData{TRGB(ColorToRGB(AValue)), AAlpha} {}

// Byte 255 becomes exactly 1.0 and byte 51 becomes 0.2. All four fields are overwritten, so
// nothing of the earlier colour remains.
void TQuorbexColor::SetAsPixel(TQBPixel AValue) {
  FData.Value = TRGB(AValue.Red / 255.0, AValue.Green / 255.0, AValue.Blue / 255.0);
  FData.Alpha = AValue.Alpha / 255.0;
}

String TQuorbexColor::ToInputString() const {
  return Format(u"rgb(%g, %g, %g)", FData.Value.Red, FData.Value.Green, FData.Value.Blue);
}

String TQuorbexColor::ToSpeech() const {
  String name;
  // The name is looked up by the byte form, so a colour whose components merely round to those of
  // a named one is spoken by that name. Without a name the components are read as percentages,
  // 0.25 as 25.0%.
  if (TryGetColorName(WindowsColor(), name)) return u"Colour " + name;
  return Format(u"Colour. Red: %.1f%%. Green: %.1f%%. Blue: %.1f%%.", FData.Value.Red * 100, FData.Value.Green * 100,
                FData.Value.Blue * 100);
}

String TQuorbexColor::GetAsSingleLineText(const TFormatOptions&) const {
  return Format(u"rgba(%.3f, %.3f, %.3f, %.3f)", FData.Value.Red, FData.Value.Green, FData.Value.Blue, FData.Alpha);
}

String TQuorbexColor::ExplainedOutput(const TFormatOptions& AOptions) const {
  String s = GetAsSingleLineText(AOptions) + u" (" + ColorToHex(WindowsColor());
  String name;
  // The name joins the hex text inside the brackets only when one is found; otherwise the hex text
  // stands there alone.
  if (TryGetColorName(WindowsColor(), name)) s += u", " + name;
  return s + u")";
}

bool TQuorbexColor::TryToQBI(int64_t& AValue) const {
  const TColor c = WindowsColor();
  // A TColor has red in its low byte, so red and blue change places while green stays. Red 255,
  // green 128, blue 0 is the TColor 0x0080FF and comes out as 0xFF8000.
  AValue = static_cast<int64_t>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
  return true;
}

// The result of TryToQBI needs no test, since it succeeds for every colour, and its value is at
// most 0xFFFFFF, which fits in 32 bits.
bool TQuorbexColor::TryToInt32(int32_t& AValue) const {
  int64_t v;
  TryToQBI(v);
  AValue = static_cast<int32_t>(v);
  return true;
}

bool TQuorbexColor::GetBinaryData(const uint8_t*& Buf, uint64_t& Len) const {
  // Buf points into this object and nothing is copied: the view ends with the colour and shows
  // later changes to it.
  Buf = reinterpret_cast<const uint8_t*>(&FData);
  Len = sizeof FData;
  return true;
}

void TQuorbexColor::SetBinaryData(const uint8_t* Buf, uint64_t Len) {
  // The length must be exactly 32 bytes. The test comes before the copy, so a refused buffer
  // leaves the colour as it was.
  if (Len != sizeof FData)
    Raise(TMsg::InvalidBinaryDataObjectType, GetTypeName());
  std::memmove(&FData, Buf, sizeof FData);  // Buf may be this colour's own binary view
}

TQBPixel TQuorbexColor::ToPixel() const {
  TQBPixel p(FData.Value);
  // The pixel is built from the three components only, so the alpha byte has to be set afterwards.
  p.Alpha = AlphaByte(FData.Alpha);
  return p;
}

int32_t TQuorbexColor::SortClassCompare(const TQuorbexObject& Left, const TQuorbexObject& Right) const {
  const TQuorbexColor& l = AsColor(Left);
  const TQuorbexColor& r = AsColor(Right);
  const int32_t c = CompareRGBByHSV(l.FData.Value, r.FData.Value);
  if (c != 0) return c;
  const double a = l.FData.Alpha, b = r.FData.Alpha;
  // The margin is relative to the smaller alpha but never below 1e-12, so for alphas up to 1 it is
  // 1e-12. Alphas 0.5 and 0.6 give -1, while a difference of 1e-13 gives 0.
  const double margin = std::max(std::min(std::fabs(a), std::fabs(b)) * 1e-12, 1e-12);
  if (std::fabs(a - b) <= margin) return 0;
  return a < b ? -1 : 1;
}

bool TQuorbexColor::SortClassSameObject(const TQuorbexObject& Left, const TQuorbexObject& Right, long double) const {
  const TQuorbexColor& l = AsColor(Left);
  const TQuorbexColor& r = AsColor(Right);
  // The epsilon is ignored and the bytes decide: red 0.2 and red 0.201 both round to 51 and count
  // as the same, though Equals tells them apart.
  return l.WindowsColor() == r.WindowsColor() && AlphaByte(l.FData.Alpha) == AlphaByte(r.FData.Alpha);
}

int32_t TQuorbexColor::SortClassGetHashCode() const {
  const double rgb[3] = {Normalised(FData.Value.Red), Normalised(FData.Value.Green), Normalised(FData.Value.Blue)};
  const double alpha = Normalised(FData.Alpha);
  // The hash of the components seeds the hash of the alpha, so all four numbers take part, as they
  // do in Equals.
  return static_cast<int32_t>(hashlittle(&alpha, sizeof alpha, hashlittle(rgb, sizeof rgb, 0)));
}

bool TQuorbexColor::Equals(const TQuorbexObject* Obj) const {
  const auto* c = QBOCast<TQuorbexColor>(Obj);
  return c && c->FData.Value.Red == FData.Value.Red && c->FData.Value.Green == FData.Value.Green &&
         c->FData.Value.Blue == FData.Value.Blue && c->FData.Alpha == FData.Alpha;
}

String TQuorbexColor::ToString() const {
  return Format(u"rgba(%g, %g, %g, %g)", FData.Value.Red, FData.Value.Green, FData.Value.Blue, FData.Alpha);
}

// The default for every value without a pixel form of its own: it goes through ToColor, which
// carries no alpha. TQuorbexColor overrides it to add its own.
TQBPixel TQuorbexObject::ToPixel() const { return TQBPixel(ToColor()); }

std::unique_ptr<TQuorbexColor> NewColorRGB(const TRGB& AValue) { return std::make_unique<TQuorbexColor>(AValue, 1.0); }
std::unique_ptr<TQuorbexColor> NewColorHSV(const THSV& AValue) { return std::make_unique<TQuorbexColor>(AValue, 1.0); }
std::unique_ptr<TQuorbexColor> NewColorFromTColor(TColor AValue) {
  return std::make_unique<TQuorbexColor>(AValue, 1.0);
}
std::unique_ptr<TQuorbexColor> NewColorFromPixel(uint32_t AValue) {
  // The word 0x80FF0000 gives red 1, green and blue 0, and alpha 128/255, about 0.502.
  auto c = std::make_unique<TQuorbexColor>();
  c->SetAsPixel(TQBPixel::FromWord(AValue));
  return c;
}
