// Number texts, view boxes, transforms, style sheets and the text tables of the SVG writer.
#include "SVGTypes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

// Turns numbers, rectangles, transforms, style rules and bytes into the texts that go into SVG
// markup. Number texts come from GeneralText, or from integer arithmetic in SvgDecimal3, and do
// not depend on the process locale. View boxes and transforms are strings joined from such
// numbers, and TrySvgStrToFloat is the way back from text to number. The tables are read by
// position, so the order of their entries is part of their meaning.
const std::array<const char16_t*, 10> SvgLengthUnits = {u"", u"em", u"ex", u"px", u"in",
                                                        u"cm", u"mm", u"pt", u"pc", u"%"};
const std::array<const char16_t*, 3> SvgDominantBaselines = {u"text-before-edge", u"text-after-edge", u"central"};
// TTag uses the alignment's enum value as the index here and in the baseline table; reordering
// either one changes the alignment of written texts.
const std::array<const char16_t*, 3> SvgTextAnchors = {u"start", u"end", u"middle"};
const std::array<const char16_t*, 2> SvgMarkerUnits = {u"userSpaceOnUse", u"strokeWidth"};
const std::array<const char16_t*, 5> SvgTransformTypeNames = {u"translate", u"scale", u"rotate", u"skewX",
                                                              u"skewY"};

// --- Numbers ---

namespace {

// The 15-digit general form; AExpDigits is the least number of exponent digits.
String GeneralText(double V, int AExpDigits) {
  // NaN and infinity must leave before the parsing below, which relies on an "e" in the text.
  if (std::isnan(V)) return u"NAN";
  if (std::isinf(V)) return V > 0 ? u"INF" : u"-INF";
  // Negative zero compares equal too, so "-0" is never written.
  if (V == 0) return u"0";
  char buf[64];
  // d.dddddddddddddde±x, correctly rounded and independent of the process locale.
  const auto r = std::to_chars(buf, buf + sizeof buf, V, std::chars_format::scientific, 14);
  std::string e(buf, r.ptr);
  const size_t ep = e.find('e');
  std::string mant = e.substr(0, ep);
  const int exp10 = std::stoi(e.substr(ep + 1));
  const bool neg = mant[0] == '-';
  if (neg) mant.erase(0, 1);
  // Dropping the point leaves 15 plain digits: 1234.5 is "1.23450000000000e+03", which becomes the
  // digits "12345" with exponent 3.
  std::string digits = mant.substr(0, 1) + mant.substr(2);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out;
  // The exponent is the one after rounding, so 999999999999999.9 rounds up to exponent 15 and is
  // written "1E15".
  if (exp10 >= 15 || exp10 < -4) {
    out = digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    std::string ex = std::to_string(exp10 < 0 ? -exp10 : exp10);
    if (ex.size() < static_cast<size_t>(AExpDigits)) ex.insert(0, AExpDigits - ex.size(), '0');
    out += std::string("E") + (exp10 < 0 ? "-" : "") + ex;
  } else if (exp10 < 0) {
    // 0.00025 has the digits "25" and exponent -4, so three zeros follow the point.
    out = "0." + std::string(static_cast<size_t>(-exp10 - 1), '0') + digits;
  } else if (digits.size() <= static_cast<size_t>(exp10) + 1) {
    // 1200 has the digits "12" and exponent 3; two zeros restore its size.
    out = digits + std::string(static_cast<size_t>(exp10) + 1 - digits.size(), '0');
  } else {
    // The point goes after exponent + 1 digits: "12345" with exponent 3 gives "1234.5".
    out = digits.substr(0, static_cast<size_t>(exp10) + 1) + "." + digits.substr(static_cast<size_t>(exp10) + 1);
  }
  return AsciiToString((neg ? "-" : "") + out);
}

}  // namespace

String SvgNumber(double AValue) { return GeneralText(AValue, 1); }

String SvgG(double AValue) { return GeneralText(AValue, 3); }

String SvgDecimal3(double AValue) {
  // Thousandths as an integer: exact for every single and for doubles of moderate size.
  const long double t = std::round(static_cast<long double>(AValue) * 1000);
  // Written as a negation so that NaN lands here too; the limit keeps the cast to int64_t in
  // range.
  if (!(std::fabs(t) < 9e18L)) return SvgNumber(AValue);
  const auto n = static_cast<int64_t>(t);
  const uint64_t a = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  std::string s = std::to_string(a / 1000);
  // 1.05 is 1050 thousandths: the rest 50 is padded to "050", then cut to "05". The rest is not 0
  // here, so the trimming stops at a digit. -0.0004 rounds to 0 and gets no sign.
  if (const uint64_t frac = a % 1000) {
    std::string f = std::to_string(frac);
    f.insert(0, 3 - f.size(), '0');
    while (f.back() == '0') f.pop_back();
    s += "." + f;
  }
  return AsciiToString((n < 0 ? "-" : "") + s);
}

// Leading blanks, a leading "+" and trailing characters all fail, as does a number too large for a
// double; "1e3" is accepted as 1000. AValue is left untouched on failure.
bool TrySvgStrToFloat(const String& AText, double& AValue) {
  const std::string s = Utf16ToUtf8(AText);
  if (s.empty()) return false;
  double v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  AValue = v;
  return true;
}

// --- Rectangles ---

TSvgRect::TSvgRect(const TRect& R)
    : X(R.Left), Y(R.Top), W(static_cast<int64_t>(R.Right) - R.Left), H(static_cast<int64_t>(R.Bottom) - R.Top) {}

TSvgRect::TSvgRect(const TRectF& R) : X(R.Left), Y(R.Top), W(R.Right - R.Left), H(R.Bottom - R.Top) {}

// X and Y stay Left and Top even when the sides are reversed. The comparisons also turn a NaN side
// into 0.
TSvgRect::TSvgRect(const TRectD& R)
    : X(R.Left), Y(R.Top), W(R.Right > R.Left ? R.Right - R.Left : 0.0), H(R.Bottom > R.Top ? R.Bottom - R.Top : 0.0) {}

// --- View boxes and transforms ---

namespace {
// The single is widened exactly, so 0.1f shows as 0.100000001490116.
String G(float V) { return SvgG(static_cast<double>(V)); }
}  // namespace

String TViewBox::ToString() const { return G(Xmin) + u' ' + G(Ymin) + u' ' + G(Width) + u' ' + G(Height); }

// SVG applies the rightmost entry to a point first: Translation(10, 0) * Scaling(2) gives
// "translate(10) scale(2)", which takes x = 3 to 16.
TTransform operator*(const TTransform& L, const TTransform& R) {
  if (L.FData.empty()) return R;
  return TTransform(L.FData + u' ' + R.FData);
}

TTransform TTransform::Rotation(float AAngleDeg, float CX, float CY) {
  if (CX == 0 && CY == 0) return TTransform(u"rotate(" + G(AAngleDeg) + u')');
  return TTransform(u"rotate(" + G(AAngleDeg) + u' ' + G(CX) + u',' + G(CY) + u')');
}

TTransform TTransform::RotationRad(float AAngle, float CX, float CY) {
  // Calculated in double and narrowed once at the end, so the single nearest to π/2 gives 90.
  return Rotation(static_cast<float>(static_cast<double>(AAngle) * 180 / std::numbers::pi), CX, CY);
}

TTransform TTransform::Scaling(float AFactor) { return TTransform(u"scale(" + G(AFactor) + u')'); }

TTransform TTransform::Translation(float X, float Y) {
  // SVG takes a missing second value as 0.
  if (Y == 0) return TTransform(u"translate(" + G(X) + u')');
  return TTransform(u"translate(" + G(X) + u',' + G(Y) + u')');
}

// Narrowing to single leaves about seven significant digits of the coordinates.
TTransform TTransform::Translation(TPointD P) { return Translation(static_cast<float>(P.X), static_cast<float>(P.Y)); }

// --- Style sheets ---

String TrimRuleEnd(const String& AText) {
  size_t n = AText.size();
  while (n > 0 && (AText[n - 1] == u' ' || AText[n - 1] == u';')) --n;
  return AText.substr(0, n);
}

TCSSBuilder& TCSSBuilder::RuleSet(const String& ASelector, const std::vector<String>& ARules) {
  RuleSets.push_back({ASelector, ARules});
  return *this;
}

String TCSSBuilder::ToString() const {
  String s;
  for (size_t i = 0; i < RuleSets.size(); ++i) {
    if (i > 0) s += u"\r\n";
    s += RuleSets[i].Selector + u" {";
    // Trimming first makes "fill:red" and "fill:red; " both end in exactly one semicolon.
    for (const String& rule : RuleSets[i].Rules) s += u"\r\n  " + TrimRuleEnd(rule) + u';';
    s += u"\r\n}";
  }
  return s;
}

String Base64Lines(std::string_view AData) {
  static constexpr char16_t digits[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  String r;
  // Four characters for three bytes, two more for each line of 76, and some room for the last
  // group and the rounding.
  r.reserve(AData.size() / 3 * 4 * 78 / 76 + 8);
  size_t column = 0;
  const auto put = [&](char16_t c) {
    // The break is written before the 77th character rather than after the 76th, so a full last
    // line gets none.
    if (column == 76) {
      r += u"\r\n";
      column = 0;
    }
    r += c;
    ++column;
  };
  for (size_t i = 0; i < AData.size(); i += 3) {
    const size_t n = std::min<size_t>(3, AData.size() - i);
    // The cast to uint8_t keeps bytes from 0x80 up from being sign-extended into the other bits.
    uint32_t v = static_cast<uint8_t>(AData[i]) << 16;
    if (n > 1) v |= static_cast<uint8_t>(AData[i + 1]) << 8;
    if (n > 2) v |= static_cast<uint8_t>(AData[i + 2]);
    put(digits[(v >> 18) & 63]);
    put(digits[(v >> 12) & 63]);
    // Missing bytes are marked by "=": the single byte "M" gives "TQ==".
    put(n > 1 ? digits[(v >> 6) & 63] : u'=');
    put(n > 2 ? digits[v & 63] : u'=');
  }
  return r;
}
