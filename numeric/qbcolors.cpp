// Colour conversions in extended precision, the named-colour table and dictionary, descriptor parsing.
#include "qbcolors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "QBFormat.h"
#include "QBFpMode.h"

using Ext = long double;

// Converts colours between packed integers, RGB, HSL and HSV, and reads or writes them as text.
// TRGB is the hub: the other two models reach a packed value through it, and both derive their hue
// from one shared helper. Calculations run in long double and are narrowed to double when stored.
// Packed values hold red in the lowest byte, then green, then blue, so the table's constants look
// reversed beside the web notation. The table serves both directions: a dictionary built from it
// finds colours by name, while a scan in table order finds names by colour.
const std::array<TNamedColor, 147> NamedColors = {{
    {u"aliceblue", 0xFFF8F0},  // #F0F8FF
    {u"antiquewhite", 0xD7EBFA},  // #FAEBD7
    {u"aqua", 0xFFFF00},  // #00FFFF
    {u"aquamarine", 0xD4FF7F},  // #7FFFD4
    {u"azure", 0xFFFFF0},  // #F0FFFF
    {u"beige", 0xDCF5F5},  // #F5F5DC
    {u"bisque", 0xC4E4FF},  // #FFE4C4
    {u"black", 0x000000},  // #000000
    {u"blanchedalmond", 0xCDEBFF},  // #FFEBCD
    {u"blue", 0xFF0000},  // #0000FF
    {u"blueviolet", 0xE22B8A},  // #8A2BE2
    {u"brown", 0x2A2AA5},  // #A52A2A
    {u"burlywood", 0x87B8DE},  // #DEB887
    {u"cadetblue", 0xA09E5F},  // #5F9EA0
    {u"chartreuse", 0x00FF7F},  // #7FFF00
    {u"chocolate", 0x1E69D2},  // #D2691E
    {u"coral", 0x507FFF},  // #FF7F50
    {u"cornflowerblue", 0xED9564},  // #6495ED
    {u"cornsilk", 0xDCF8FF},  // #FFF8DC
    {u"crimson", 0x3C14DC},  // #DC143C
    {u"cyan", 0xFFFF00},  // #00FFFF
    {u"darkblue", 0x8B0000},  // #00008B
    {u"darkcyan", 0x8B8B00},  // #008B8B
    {u"darkgoldenrod", 0x0B86B8},  // #B8860B
    {u"darkgray", 0xA9A9A9},  // #A9A9A9
    {u"darkgreen", 0x006400},  // #006400
    {u"darkgrey", 0xA9A9A9},  // #A9A9A9
    {u"darkkhaki", 0x6BB7BD},  // #BDB76B
    {u"darkmagenta", 0x8B008B},  // #8B008B
    {u"darkolivegreen", 0x2F6B55},  // #556B2F
    {u"darkorange", 0x008CFF},  // #FF8C00
    {u"darkorchid", 0xCC3299},  // #9932CC
    {u"darkred", 0x00008B},  // #8B0000
    {u"darksalmon", 0x7A96E9},  // #E9967A
    {u"darkseagreen", 0x8FBC8F},  // #8FBC8F
    {u"darkslateblue", 0x8B3D48},  // #483D8B
    {u"darkslategray", 0x4F4F2F},  // #2F4F4F
    {u"darkslategrey", 0x4F4F2F},  // #2F4F4F
    {u"darkturquoise", 0xD1CE00},  // #00CED1
    {u"darkviolet", 0xD30094},  // #9400D3
    {u"deeppink", 0x9314FF},  // #FF1493
    {u"deepskyblue", 0xFFBF00},  // #00BFFF
    {u"dimgray", 0x696969},  // #696969
    {u"dimgrey", 0x696969},  // #696969
    {u"dodgerblue", 0xFF901E},  // #1E90FF
    {u"firebrick", 0x2222B2},  // #B22222
    {u"floralwhite", 0xF0FAFF},  // #FFFAF0
    {u"forestgreen", 0x228B22},  // #228B22
    {u"fuchsia", 0xFF00FF},  // #FF00FF
    {u"gainsboro", 0xDCDCDC},  // #DCDCDC
    {u"ghostwhite", 0xFFF8F8},  // #F8F8FF
    {u"gold", 0x00D7FF},  // #FFD700
    {u"goldenrod", 0x20A5DA},  // #DAA520
    {u"gray", 0x808080},  // #808080
    {u"green", 0x008000},  // #008000
    {u"greenyellow", 0x2FFFAD},  // #ADFF2F
    {u"grey", 0x808080},  // #808080
    {u"honeydew", 0xF0FFF0},  // #F0FFF0
    {u"hotpink", 0xB469FF},  // #FF69B4
    {u"indianred", 0x5C5CCD},  // #CD5C5C
    {u"indigo", 0x82004B},  // #4B0082
    {u"ivory", 0xF0FFFF},  // #FFFFF0
    {u"khaki", 0x8CE6F0},  // #F0E68C
    {u"lavender", 0xFAE6E6},  // #E6E6FA
    {u"lavenderblush", 0xF5F0FF},  // #FFF0F5
    {u"lawngreen", 0x00FC7C},  // #7CFC00
    {u"lemonchiffon", 0xCDFAFF},  // #FFFACD
    {u"lightblue", 0xE6D8AD},  // #ADD8E6
    {u"lightcoral", 0x8080F0},  // #F08080
    {u"lightcyan", 0xFFFFE0},  // #E0FFFF
    {u"lightgoldenrodyellow", 0xD2FAFA},  // #FAFAD2
    {u"lightgray", 0xD3D3D3},  // #D3D3D3
    {u"lightgreen", 0x90EE90},  // #90EE90
    {u"lightgrey", 0xD3D3D3},  // #D3D3D3
    {u"lightpink", 0xC1B6FF},  // #FFB6C1
    {u"lightsalmon", 0x7AA0FF},  // #FFA07A
    {u"lightseagreen", 0xAAB220},  // #20B2AA
    {u"lightskyblue", 0xFACE87},  // #87CEFA
    {u"lightslategray", 0x998877},  // #778899
    {u"lightslategrey", 0x998877},  // #778899
    {u"lightsteelblue", 0xDEC4B0},  // #B0C4DE
    {u"lightyellow", 0xE0FFFF},  // #FFFFE0
    {u"lime", 0x00FF00},  // #00FF00
    {u"limegreen", 0x32CD32},  // #32CD32
    {u"linen", 0xE6F0FA},  // #FAF0E6
    {u"magenta", 0xFF00FF},  // #FF00FF
    {u"maroon", 0x000080},  // #800000
    {u"mediumaquamarine", 0xAACD66},  // #66CDAA
    {u"mediumblue", 0xCD0000},  // #0000CD
    {u"mediumorchid", 0xD355BA},  // #BA55D3
    {u"mediumpurple", 0xDB7093},  // #9370DB
    {u"mediumseagreen", 0x71B33C},  // #3CB371
    {u"mediumslateblue", 0xEE687B},  // #7B68EE
    {u"mediumspringgreen", 0x9AFA00},  // #00FA9A
    {u"mediumturquoise", 0xCCD148},  // #48D1CC
    {u"mediumvioletred", 0x8515C7},  // #C71585
    {u"midnightblue", 0x701919},  // #191970
    {u"mintcream", 0xFAFFF5},  // #F5FFFA
    {u"mistyrose", 0xE1E4FF},  // #FFE4E1
    {u"moccasin", 0xB5E4FF},  // #FFE4B5
    {u"navajowhite", 0xADDEFF},  // #FFDEAD
    {u"navy", 0x800000},  // #000080
    {u"oldlace", 0xE6F5FD},  // #FDF5E6
    {u"olive", 0x008080},  // #808000
    {u"olivedrab", 0x238E6B},  // #6B8E23
    {u"orange", 0x00A5FF},  // #FFA500
    {u"orangered", 0x0045FF},  // #FF4500
    {u"orchid", 0xD670DA},  // #DA70D6
    {u"palegoldenrod", 0xAAE8EE},  // #EEE8AA
    {u"palegreen", 0x98FB98},  // #98FB98
    {u"paleturquoise", 0xEEEEAF},  // #AFEEEE
    {u"palevioletred", 0x9370DB},  // #DB7093
    {u"papayawhip", 0xD5EFFF},  // #FFEFD5
    {u"peachpuff", 0xB9DAFF},  // #FFDAB9
    {u"peru", 0x3F85CD},  // #CD853F
    {u"pink", 0xCBC0FF},  // #FFC0CB
    {u"plum", 0xDDA0DD},  // #DDA0DD
    {u"powderblue", 0xE6E0B0},  // #B0E0E6
    {u"purple", 0x800080},  // #800080
    {u"red", 0x0000FF},  // #FF0000
    {u"rosybrown", 0x8F8FBC},  // #BC8F8F
    {u"royalblue", 0xE16941},  // #4169E1
    {u"saddlebrown", 0x13458B},  // #8B4513
    {u"salmon", 0x7280FA},  // #FA8072
    {u"sandybrown", 0x60A4F4},  // #F4A460
    {u"seagreen", 0x578B2E},  // #2E8B57
    {u"seashell", 0xEEF5FF},  // #FFF5EE
    {u"sienna", 0x2D52A0},  // #A0522D
    {u"silver", 0xC0C0C0},  // #C0C0C0
    {u"skyblue", 0xEBCE87},  // #87CEEB
    {u"slateblue", 0xCD5A6A},  // #6A5ACD
    {u"slategray", 0x908070},  // #708090
    {u"slategrey", 0x908070},  // #708090
    {u"snow", 0xFAFAFF},  // #FFFAFA
    {u"springgreen", 0x7FFF00},  // #00FF7F
    {u"steelblue", 0xB48246},  // #4682B4
    {u"tan", 0x8CB4D2},  // #D2B48C
    {u"teal", 0x808000},  // #008080
    {u"thistle", 0xD8BFD8},  // #D8BFD8
    {u"tomato", 0x4763FF},  // #FF6347
    {u"turquoise", 0xD0E040},  // #40E0D0
    {u"violet", 0xEE82EE},  // #EE82EE
    {u"wheat", 0xB3DEF5},  // #F5DEB3
    {u"white", 0xFFFFFF},  // #FFFFFF
    {u"whitesmoke", 0xF5F5F5},  // #F5F5F5
    {u"yellow", 0x00FFFF},  // #FFFF00
    {u"yellowgreen", 0x32CD9A},  // #9ACD32
}};

namespace {

// Read-only after its first use; the static's initialisation is thread-safe.
const std::unordered_map<String, TColor>& NamedColorDictionary() {
  // Keyed by name, so colours that share a value, such as aqua and cyan, each keep their own
  // entry.
  static const std::unordered_map<String, TColor> dict = [] {
    std::unordered_map<String, TColor> d;
    for (const TNamedColor& e : NamedColors) d.emplace(e.Name, e.Color);
    return d;
  }();
  return dict;
}

// Filled at start-up so that no first lookup pays for it.
[[maybe_unused]] const bool gDictionaryReady = (NamedColorDictionary(), true);

// Equal within max(1e-12·min(|a|, |b|), 1e-12); NaN equals nothing.
bool SameDouble(double a, double b) {
  // The second argument is a floor, so the tolerance is 1e-12 for magnitudes up to 1 and grows
  // beyond: for two hues near 360 it is about 3.6e-10.
  const Ext eps = std::max<Ext>(1e-12L * std::min(std::fabs(static_cast<Ext>(a)), std::fabs(static_cast<Ext>(b))),
                                1e-12L);
  return std::fabs(static_cast<Ext>(a) - static_cast<Ext>(b)) <= eps;
}

int32_t CompareDouble(double a, double b) {
  // The tolerant test comes first, so hues that differ only by rounding tie and CompareRGBByHSV
  // moves on to the next component.
  if (SameDouble(a, b)) return 0;
  return std::isless(a, b) ? -1 : 1;
}

// x − 360·⌊x/360⌋ in extended precision.
Ext WrapHue(Ext x) { return x - 360 * std::floor(x / 360); }

// Round(x) with ties to even. An out-of-range or NaN value is the platform's invalid operation; in GUI
// mode it gives the integer indefinite value like the processor's conversion does.
int64_t RoundComponent(Ext x) {
  // Written as a negated comparison so that NaN is caught too. The limit lies just below 2^63,
  // about 9.223e18, so what passes fits llrint's result.
  if (!(std::fabs(x) < 9.2e18L)) {
    FpRaiseInvalid();
    return std::numeric_limits<int64_t>::min();
  }
  return std::llrint(x);
}

// Does not limit the components, so they are expected in 0..1. A red of 1.2 becomes 306, and its
// bit of value 256 lands in the green byte. ClampedColor limits each channel instead.
TColor PackRGB(const TRGB& c) {
  const uint64_t r = static_cast<uint64_t>(RoundComponent(static_cast<Ext>(c.Red) * 255));
  const uint64_t g = static_cast<uint64_t>(RoundComponent(static_cast<Ext>(c.Green) * 255));
  const uint64_t b = static_cast<uint64_t>(RoundComponent(static_cast<Ext>(c.Blue) * 255));
  // The products are unsigned, so a negative component wraps in a defined way before the cast
  // drops the high bits.
  return static_cast<TColor>(r | (g * 256u) | (b * 65536u));
}

// Max and Min stay on the scale of the input components; Hue is in degrees.
struct THueParts {
  Ext Max, Min, Hue;
};

// Steps shared by the RGB to HSV and RGB to HSL conversions: extremes and the hue in [0, 360).
THueParts HueOf(const TRGB& c) {
  const Ext r = c.Red, g = c.Green, b = c.Blue;
  const Ext M = std::max({r, g, b});
  const Ext m = std::min({r, g, b});
  const Ext d = M - m;
  Ext hue;
  // Grey has no hue and would divide by zero below, so it gets 0. On ties red is tested before
  // green: yellow (1, 1, 0) takes the red branch and gives 60 * 1 / 1 = 60.
  if (m == M)
    hue = 0;
  else if (r == M)
    hue = 60 * (g - b) / d;
  else if (g == M)
    hue = 60 * (b - r) / d + 120;
  else
    hue = 60 * (r - g) / d + 240;
  // The red branch is negative when blue exceeds green: (1, 0, 0.5) gives -30, which wraps to 330.
  return {M, m, WrapHue(hue)};
}

// NaN fails both comparisons, so a colour with a NaN component is not valid.
bool InUnit(double x) { return x >= 0 && x <= 1; }

bool IsHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'); }

// Expects a character accepted by IsHexDigit. The two tests rely on digits coming before
// upper-case letters, and those before lower-case ones, in character order.
uint32_t HexValue(char16_t c) {
  if (c <= u'9') return c - u'0';
  if (c <= u'F') return c - u'A' + 10;
  return c - u'a' + 10;
}

// The platform's integer syntax: optional sign, then decimal digits (within the 32-bit signed range),
// or up to 32 bits of hexadecimal digits after "$" or "0x" (taken as a bit pattern).
bool TryParseInteger(StringView s, uint32_t& value) {
  size_t i = 0;
  bool neg = false;
  // The sign is consumed before the prefix is looked for, so "-$10" is accepted and "$-10" is not.
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) neg = s[i++] == u'-';
  bool hex = false;
  if (i < s.size() && s[i] == u'$') {
    hex = true;
    ++i;
  } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
    hex = true;
    i += 2;
  }
  // Rejects empty text as well as a lone sign or prefix; without this they would be read as 0.
  if (i >= s.size()) return false;
  uint64_t mag = 0;
  for (; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (hex) {
      if (!IsHexDigit(c)) return false;
      mag = mag * 16 + HexValue(c);
      // Checked after each digit, so the 64-bit accumulator cannot overflow however long the text
      // is. Leading zeros do no harm.
      if (mag > 0xFFFFFFFFull) return false;
    } else {
      if (c < u'0' || c > u'9') return false;
      mag = mag * 10 + (c - u'0');
      // Lets 2147483648 through for now, because it is the valid magnitude of the lowest negative
      // number.
      if (mag > 0x80000000ull) return false;
    }
  }
  // The sign decides here: "-2147483648" passes while the same digits without a minus fail.
  // Hexadecimal may use the full 32 bits.
  if (!hex && !neg && mag > 0x7FFFFFFFull) return false;
  const uint32_t m32 = static_cast<uint32_t>(mag);
  // Subtracting from unsigned zero gives the two's complement pattern, so "-1" becomes 0xFFFFFFFF.
  value = neg ? 0u - m32 : m32;
  return true;
}

}  // namespace

// ---- TRGB

TRGB::TRGB(TColor APascalColor)
    : Red(static_cast<double>(static_cast<Ext>(APascalColor & 0xFF) / 255)),
      Green(static_cast<double>(static_cast<Ext>((APascalColor >> 8) & 0xFF) / 255)),
      Blue(static_cast<double>(static_cast<Ext>((APascalColor >> 16) & 0xFF) / 255)) {}

TRGB::operator TColor() const { return PackRGB(*this); }

// Unlike the conversion operator, this forces each channel into 0..255 before packing, so
// out-of-range components cannot spill into their neighbours.
TColor TRGB::ClampedColor() const {
  const auto channel = [](double c) -> TColor {
    const Ext x = static_cast<Ext>(c) * 255;
    // A NaN fails both tests and is 0.
    if (!(x > 0)) return 0;
    // Tested before rounding, so huge or infinite values never reach llrint.
    if (x >= 255) return 255;
    return static_cast<TColor>(std::llrint(x));
  };
  return channel(Red) | (channel(Green) << 8) | (channel(Blue) << 16);
}

TRGB::TRGB(const THSL& AColor) {
  const Ext L = AColor.Lightness, S = AColor.Saturation;
  // q and p are the highest and lowest component values, placed evenly around the lightness
  // because p = 2L - q. With S = 0 both equal L and the result is grey.
  const Ext q = L < 0.5L ? L * (1 + S) : L + S - L * S;
  const Ext p = 2 * L - q;
  const Ext h = static_cast<Ext>(AColor.Hue) / 360;
  // Red, green and blue read the same curve a third of a turn apart. Hue 120 with S = 1 and L =
  // 0.5 gives q = 1, p = 0 and positions 2/3, 1/3 and 0, hence pure green.
  Ext t[3] = {h + 1.0L / 3, h, h - 1.0L / 3};
  // One shift is enough for hues in 0..360, whose positions lie between -1/3 and 4/3.
  for (Ext& x : t)
    if (x < 0) x += 1;
  for (Ext& x : t)
    if (x > 1) x -= 1;
  double out[3];
  // Over one turn the curve climbs from p to q in the first sixth, stays at q up to one half,
  // falls back to p by two thirds and stays there.
  for (int i = 0; i < 3; ++i) {
    Ext v;
    if (t[i] < 1.0L / 6)
      v = p + (q - p) * 6 * t[i];
    else if (t[i] < 0.5L)
      v = q;
    else if (t[i] < 2.0L / 3)
      v = p + (q - p) * 6 * (2.0L / 3 - t[i]);
    else
      v = p;
    out[i] = static_cast<double>(v);
  }
  Red = out[0];
  Green = out[1];
  Blue = out[2];
}

TRGB::TRGB(const THSV& AColor) {
  Ext hue = AColor.Hue;
  // A negative hue (only from fields set directly) is normalised so that it has a sector.
  if (hue < 0) hue = WrapHue(hue);
  const Ext S = AColor.Saturation, V = AColor.Value;
  // Splits the hue into a 60-degree sector and the fraction f within it. Hue 90 is sector 1 with f
  // = 0.5.
  const Ext sector = std::floor(hue / 60);
  const Ext f = hue / 60 - sector;
  // Hue 360 gives sector 6, which must come round to 0, the same as hue 0.
  const Ext k = std::fmod(sector, static_cast<Ext>(6));
  // A non-finite hue has no sector; it takes the first and the components come out NaN.
  const int ki = std::isfinite(k) ? static_cast<int>(k) : 0;
  // p is the lowest component, q falls from V towards p across a sector, and t rises from p
  // towards V.
  const Ext p = V * (1 - S);
  const Ext q = V * (1 - f * S);
  const Ext t = V * (1 - (1 - f) * S);
  Ext r, g, b;
  // In each sector one component stays at V, one at p, and the third moves along q or t. Hue 90
  // with S = V = 1 uses case 1 and gives (0.5, 1, 0).
  switch (ki) {
    case 0: r = V, g = t, b = p; break;
    case 1: r = q, g = V, b = p; break;
    case 2: r = p, g = V, b = t; break;
    case 3: r = p, g = q, b = V; break;
    case 4: r = t, g = p, b = V; break;
    default: r = V, g = p, b = q; break;
  }
  Red = static_cast<double>(r);
  Green = static_cast<double>(g);
  Blue = static_cast<double>(b);
}

bool TRGB::IsValid() const { return InUnit(Red) && InUnit(Green) && InUnit(Blue); }

// Applied twice, this returns the starting colour up to rounding; components outside 0..1 are not
// limited.
TRGB TRGB::Invert() const {
  return {static_cast<double>(1 - static_cast<Ext>(Red)), static_cast<double>(1 - static_cast<Ext>(Green)),
          static_cast<double>(1 - static_cast<Ext>(Blue))};
}

double TRGB::Average() const {
  // Casting the first term is enough to carry the whole sum in extended precision.
  return static_cast<double>((static_cast<Ext>(Red) + Green + Blue) / 3);
}

// Equality is tolerant, so colours that differ only by conversion rounding match. Neighbouring
// byte values lie 1/255 apart, far more than the tolerance, and stay distinct.
bool operator==(const TRGB& AColor1, const TRGB& AColor2) {
  return SameDouble(AColor1.Red, AColor2.Red) && SameDouble(AColor1.Green, AColor2.Green) &&
         SameDouble(AColor1.Blue, AColor2.Blue);
}

// Neither sums nor differences are limited to 0..1, so intermediate colours may lie outside it.
// Use ClampedColor when packing such a result.
TRGB operator+(const TRGB& AColor1, const TRGB& AColor2) {
  return {static_cast<double>(static_cast<Ext>(AColor1.Red) + AColor2.Red),
          static_cast<double>(static_cast<Ext>(AColor1.Green) + AColor2.Green),
          static_cast<double>(static_cast<Ext>(AColor1.Blue) + AColor2.Blue)};
}

TRGB operator-(const TRGB& AColor1, const TRGB& AColor2) {
  return {static_cast<double>(static_cast<Ext>(AColor1.Red) - AColor2.Red),
          static_cast<double>(static_cast<Ext>(AColor1.Green) - AColor2.Green),
          static_cast<double>(static_cast<Ext>(AColor1.Blue) - AColor2.Blue)};
}

// Scales the components alone; a factor above 1 can take them past 1.
TRGB operator*(double AFactor, const TRGB& AColor) {
  return {static_cast<double>(static_cast<Ext>(AFactor) * AColor.Red),
          static_cast<double>(static_cast<Ext>(AFactor) * AColor.Green),
          static_cast<double>(static_cast<Ext>(AFactor) * AColor.Blue)};
}

TRGB operator/(const TRGB& AColor, double ADenominator) {
  // One reciprocal, stored as a double, for all three components.
  const double r = static_cast<double>(1 / static_cast<Ext>(ADenominator));
  return {static_cast<double>(static_cast<Ext>(AColor.Red) * r),
          static_cast<double>(static_cast<Ext>(AColor.Green) * r),
          static_cast<double>(static_cast<Ext>(AColor.Blue) * r)};
}

// ---- THSL

THSL::THSL(double AHue, double ASaturation, double ALightness)
    : Hue(static_cast<double>(WrapHue(AHue))), Saturation(ASaturation), Lightness(ALightness) {}

THSL::THSL(TColor APascalColor) : THSL(TRGB(APascalColor)) {}

// Goes through TRGB and PackRGB, so the same need for components in 0..1 applies.
THSL::operator TColor() const { return PackRGB(TRGB(*this)); }

THSL::THSL(const TRGB& AColor) {
  const THueParts h = HueOf(AColor);
  // The sum of the extremes is twice the lightness, so comparing it with 1 tells the light half
  // from the dark half.
  const Ext s = h.Max + h.Min;
  const Ext d = h.Max - h.Min;
  Ext sat;
  // Grey is answered first because black and white would make the divisors s and 2 - s zero. For
  // (1, 0.5, 0.5), s is 1.5 and d is 0.5, so saturation is 0.5 / 0.5 = 1 and lightness 0.75.
  if (h.Min == h.Max)
    sat = 0;
  else if (s > 1)
    sat = d / (2 - s);
  else
    sat = d / s;
  Hue = static_cast<double>(h.Hue);
  Saturation = static_cast<double>(sat);
  Lightness = static_cast<double>(s / 2);
}

// Accepts a hue of exactly 360, which the three-value constructor would wrap to 0 but a directly
// set field can hold.
bool THSL::IsValid() const { return Hue >= 0 && Hue <= 360 && InUnit(Saturation) && InUnit(Lightness); }

// Hues are compared as plain numbers, so 0 and 360 differ although both convert to the same
// colour.
bool operator==(const THSL& AColor1, const THSL& AColor2) {
  return SameDouble(AColor1.Hue, AColor2.Hue) && SameDouble(AColor1.Saturation, AColor2.Saturation) &&
         SameDouble(AColor1.Lightness, AColor2.Lightness);
}

// ---- THSV

THSV::THSV(double AHue, double ASaturation, double AValue)
    : Hue(static_cast<double>(WrapHue(AHue))), Saturation(ASaturation), Value(AValue) {}

THSV::THSV(TColor APascalColor) : THSV(TRGB(APascalColor)) {}

THSV::operator TColor() const { return PackRGB(TRGB(*this)); }

THSV::THSV(const TRGB& AColor) {
  const THueParts h = HueOf(AColor);
  Hue = static_cast<double>(h.Hue);
  // Black has a maximum of 0, which cannot be a divisor, and gets saturation 0. For (1, 0.5, 0.5)
  // the result is 0.5, where THSL gives 1.
  Saturation = h.Max != 0 ? static_cast<double>(1 - h.Min / h.Max) : 0.0;
  Value = static_cast<double>(h.Max);
}

bool THSV::IsValid() const { return Hue >= 0 && Hue <= 360 && InUnit(Saturation) && InUnit(Value); }

bool operator==(const THSV& AColor1, const THSV& AColor2) {
  return SameDouble(AColor1.Hue, AColor2.Hue) && SameDouble(AColor1.Saturation, AColor2.Saturation) &&
         SameDouble(AColor1.Value, AColor2.Value);
}

// ---- Plain routines

bool TryGetColorName(TColor AColor, String& AName) {
  // Cleared first, so a failed search leaves an empty name rather than the caller's old text.
  AName.clear();
  // The first entry wins when names share a colour: 0xFFFF00 gives "aqua", not "cyan". The whole
  // value is compared, so one with bits set above the lowest 24 matches nothing.
  for (const TNamedColor& e : NamedColors)
    if (e.Color == AColor) {
      AName = e.Name;
      return true;
    }
  return false;
}

bool TryStrToColor(StringView S, TColor& AColor) {
  // Trims spaces and control characters from both ends without copying the text.
  size_t first = 0, last = S.size();
  while (first < last && S[first] <= u' ') ++first;
  while (last > first && S[last - 1] <= u' ') --last;
  const StringView s = S.substr(first, last - first);

  // Seven characters with a bad digit are not rejected here but fall through to the other forms,
  // which do not accept a leading "#" either.
  if (s.size() == 7 && s[0] == u'#') {
    bool allHex = true;
    for (size_t i = 1; i < 7; ++i) allHex = allHex && IsHexDigit(s[i]);
    if (allHex) {
      const uint32_t rr = HexValue(s[1]) * 16 + HexValue(s[2]);
      const uint32_t gg = HexValue(s[3]) * 16 + HexValue(s[4]);
      const uint32_t bb = HexValue(s[5]) * 16 + HexValue(s[6]);
      // Reorders the web notation into the packed layout: "#FF8000" gives 255 + 256 * 128 =
      // 0x0080FF.
      AColor = rr + 256 * gg + 65536 * bb;
      return true;
    }
  }
  uint32_t n;
  // An integer is taken as already packed, so "$0000FF" is red while "#0000FF" is blue. It is
  // tried before the names, none of which can be read as a number.
  if (TryParseInteger(s, n)) {
    AColor = n;
    return true;
  }
  const auto& dict = NamedColorDictionary();
  // The trimmed text is looked up as typed, with no change of case. If this fails too, AColor
  // keeps the value it had.
  const auto it = dict.find(String(s));
  if (it != dict.end()) {
    AColor = it->second;
    return true;
  }
  return false;
}

TColor StrToColor(StringView S) {
  TColor c;
  // The local colour is read only after a successful parse; failure leaves through the exception,
  // which quotes the text untrimmed.
  if (!TryStrToColor(S, c)) throw EColorException(Format(u"Unsupported colour descriptor \"%s\".", S));
  return c;
}

String ColorToHex(TColor AColor) {
  // Resolved through ColorToRGB before the bytes are taken apart. They are then written lowest
  // first, so 0x0080FF gives red FF, green 80 and blue 00, a form TryStrToColor can read back.
  const TColor c = ColorToRGB(AColor);
  return Format(u"#%.2x%.2x%.2x", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

TRGB BlendRGB(const TRGB& A, const TRGB& B, double t) {
  // t = 0 gives A and t = 1 gives B; from 0 to 1, t = 0.25 gives 0.25. Values of t outside 0..1
  // extrapolate, since nothing is limited.
  const Ext u = 1 - static_cast<Ext>(t);
  return {static_cast<double>(u * A.Red + t * static_cast<Ext>(B.Red)),
          static_cast<double>(u * A.Green + t * static_cast<Ext>(B.Green)),
          static_cast<double>(u * A.Blue + t * static_cast<Ext>(B.Blue))};
}

bool IsDarkColor(TColor AColor) {
  const TColor c = ColorToRGB(AColor);
  // The weights add up to 1, so the result stays on the 0..255 scale. Pure green scores about
  // 149.7 and is not dark, while pure red scores about 76 and is.
  const Ext luma = 0.299L * (c & 0xFF) + 0.587L * ((c >> 8) & 0xFF) + 0.114L * ((c >> 16) & 0xFF);
  return luma < 149;
}

int32_t CompareRGBByHSV(const TRGB& A, const TRGB& B) {
  // Orders by hue, then saturation, then value, each deciding only when the earlier ones tie.
  // Greys have hue 0 and saturation 0, so they come before the pure reds and run from dark to
  // light.
  const THSV a(A), b(B);
  if (const int32_t c = CompareDouble(a.Hue, b.Hue)) return c;
  if (const int32_t c = CompareDouble(a.Saturation, b.Saturation)) return c;
  return CompareDouble(a.Value, b.Value);
}
