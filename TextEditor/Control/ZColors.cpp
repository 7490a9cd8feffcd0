// Colour helpers: RGB–HSV conversion, colour keywords and hexadecimal colour texts.
#include "ZColors.h"

#include <algorithm>
#include <cmath>

#include "qbcolors.h"

namespace ZColors {
namespace {
// The value of up to two hexadecimal digits; false when there are none or one is no digit.
bool HexByte(StringView AText, size_t AFrom, uint32_t& AValue) {
  // HexToColor passes fixed offsets without a length test, so short texts end here. A lone last
  // digit still counts: in "#12345" offset 5 gives 5.
  if (AFrom >= AText.size()) return false;
  const StringView digits = AText.substr(AFrom, 2);
  AValue = 0;
  for (char16_t c : digits) {
    int d = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'a' && c <= u'f' ? c - u'a' + 10
            : c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1;
    if (d < 0) return false;
    AValue = AValue * 16 + static_cast<uint32_t>(d);
  }
  return true;
}

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }
}  // namespace

TRGBTriple HexValueToRGB(uint32_t AValue) {
  return TRGBTriple{((AValue >> 16) & 0xFF) / 255.0, ((AValue >> 8) & 0xFF) / 255.0, (AValue & 0xFF) / 255.0};
}

std::array<uint8_t, 3> RGBToPixel(const TRGBTriple& AColor) {
  // Rounding comes before clamping, so 0.5 gives 127.5 and then 128, and a component outside 0..1
  // stops at 0 or 255 instead of wrapping in the byte.
  auto b = [](double c) { return static_cast<uint8_t>(std::clamp(std::lround(c * 255), 0L, 255L)); };
  return {b(AColor.Blue), b(AColor.Green), b(AColor.Red)};
}

THSV RGBToHSV(const TRGBTriple& AColor) {
  // A component that does not compare (NaN) leaves the current extreme.
  double mx = AColor.Red, mn = AColor.Red;
  for (double c : {AColor.Green, AColor.Blue}) {
    if (c > mx) mx = c;
    if (c < mn) mn = c;
  }
  THSV r;
  // Greys skip this and keep hue 0, since d would be 0 and is a divisor.
  if (mx != mn) {
    const double d = mx - mn;
    // The largest component picks the base angle and the other two the offset from it. Red 1,
    // green 0, blue 0.5 gives -30, which the loop below lifts to 330.
    if (mx == AColor.Red) r.hsvHue = 60 * (AColor.Green - AColor.Blue) / d;
    else if (mx == AColor.Green) r.hsvHue = 60 * (AColor.Blue - AColor.Red) / d + 120;
    else r.hsvHue = 60 * (AColor.Red - AColor.Green) / d + 240;
  }
  while (r.hsvHue < 0) r.hsvHue += 360;
  while (r.hsvHue > 360) r.hsvHue -= 360;
  r.hsvSaturation = mx == 0 ? 0 : 1 - mn / mx;
  r.hsvValue = mx;
  return r;
}

TRGBTriple HSVToRGB(const THSV& AColor) {
  const double h = AColor.hsvHue / 60, s = AColor.hsvSaturation, v = AColor.hsvValue;
  const double i = std::floor(h), f = h - i;
  const double p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - s * (1 - f));
  // The remainder of a negative number is negative in C++, hence the second reduction. Hue -30 has
  // i = -1 and f = 0.5, which selects case 5, as hue 330 does.
  switch (((static_cast<int64_t>(i) % 6) + 6) % 6) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
  }
}

bool SameHSV(const THSV& A, const THSV& B) {
  auto same = [](double x, double y) {
    return std::fabs(x - y) <= std::max(1e-12 * std::min(std::fabs(x), std::fabs(y)), 1e-12);
  };
  return same(A.hsvHue, B.hsvHue) && same(A.hsvSaturation, B.hsvSaturation) && same(A.hsvValue, B.hsvValue);
}

TColor ColorNameToColor(StringView AText) {
  for (const TNamedColor& c : NamedColors) {
    const StringView name(c.Name);
    // The lengths must match first, because std::equal reads as many characters of AText as the
    // name has.
    if (name.size() == AText.size() &&
        std::equal(name.begin(), name.end(), AText.begin(), [](char16_t a, char16_t b) { return a == AsciiLower(b); }))
      return c.Color;
  }
  uint32_t r, g, b;
  // The tests stop at the first failure, so r, g and b are read only after all three were set.
  if (AText.size() != 7 || AText[0] != u'#' || !HexByte(AText, 1, r) || !HexByte(AText, 3, g) ||
      !HexByte(AText, 5, b))
    return 0;
  // Red goes to the low byte, the reverse of the text: "#102030" becomes 0x302010.
  return r | (g << 8) | (b << 16);
}

TColor HexToColor(StringView AText) {
  uint32_t r, g, b;
  if (!HexByte(AText, 1, r) || !HexByte(AText, 3, g) || !HexByte(AText, 5, b)) return clNone;
  return r | (g << 8) | (b << 16);
}

}  // namespace ZColors
