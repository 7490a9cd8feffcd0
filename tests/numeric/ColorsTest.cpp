// Colour records and their conversions, the named colours, descriptor parsing, hex text and ordering.
#include <gtest/gtest.h>

#include <cmath>

#include "QBFpMode.h"
#include "qbcolors.h"

namespace {

std::string U8(const String& s) { return Utf16ToUtf8(s); }

// Red sits in the lowest byte and blue in the third, so Pack(255, 128, 0) gives 0x0080FF, the
// reverse of the text order in #FF8000. Each argument must lie in 0 to 255, since a larger one
// would run into the next channel.
TColor Pack(int r, int g, int b) { return static_cast<TColor>(r | (g << 8) | (b << 16)); }

// A system-colour provider with a fixed, recognisable answer.
TColor FixedProvider(int32_t AIndex) { return AIndex == COLOR_WINDOW ? 0x123456 : 0x000000; }

}  // namespace

// Two ties are needed, one that goes up and one that goes down: rounding halves up would fail the
// 76.5 case and truncating would fail the 127.5 case.
TEST(TRGB, PackingRoundsTiesToEvenWithoutClamping) {
  EXPECT_EQ(static_cast<TColor>(TRGB(0.5, 0.5, 0.5)), 0x808080u);  // 127.5 → 128
  EXPECT_EQ(static_cast<TColor>(TRGB(0.3, 0.3, 0.3)), 0x4C4C4Cu);  // 76.5 → 76
  EXPECT_EQ(static_cast<TColor>(TRGB(1, 0, 0)), 0x0000FFu);
  EXPECT_EQ(static_cast<TColor>(TRGB(0, 0, 1)), 0xFF0000u);
  // No clamping: red 256 spills into the green byte.
  EXPECT_EQ(static_cast<TColor>(TRGB(256.0 / 255, 0, 0)), 0x000100u);
}

TEST(TRGB, UnpackingIgnoresTheSystemColourFlag) {
  const TRGB c = 0xFF00000Fu;
  EXPECT_DOUBLE_EQ(c.Red, 15.0 / 255);
  EXPECT_EQ(c.Green, 0);
  EXPECT_EQ(c.Blue, 0);
  // The trip back doesn't restore the high byte, so a system colour can't be carried through TRGB:
  // 0xFF00000F comes out as 0x0000000F.
  EXPECT_EQ(static_cast<TColor>(c), 0x00000Fu);
  // Every byte survives the trip through the real components.
  for (int v = 0; v < 256; ++v) {
    // The channels get different values, so swapped bytes show up: v = 1 gives 1, 254 and 7.
    // Because 7 is odd, v * 7 taken modulo 256 still runs through every byte value once.
    const TColor col = Pack(v, 255 - v, (v * 7) & 0xFF);
    EXPECT_EQ(static_cast<TColor>(TRGB(col)), col) << v;
  }
}

TEST(TRGB, ArithmeticAndTolerance) {
  const TRGB a(0.2, 0.4, 0.6), b(0.1, 0.1, 0.1);
  // These comparisons need the tolerant operator, since 0.1 + 0.2 is not exactly 0.3 in binary
  // floating point.
  EXPECT_EQ(a + b, TRGB(0.3, 0.5, 0.7));
  EXPECT_EQ(a - b, TRGB(0.1, 0.3, 0.5));
  EXPECT_EQ(2.0 * a, TRGB(0.4, 0.8, 1.2));
  EXPECT_EQ(a / 2.0, TRGB(0.1, 0.2, 0.3));
  EXPECT_EQ(a.Invert(), TRGB(0.8, 0.6, 0.4));
  EXPECT_DOUBLE_EQ(a.Average(), 0.4);
  // Within 1e-12 (absolute below 1, relative above) counts as equal.
  EXPECT_EQ(TRGB(0.5, 0, 0), TRGB(0.5 + 5e-13, 0, 0));
  EXPECT_NE(TRGB(0.5, 0, 0), TRGB(0.5 + 5e-12, 0, 0));
  // At 1e6 the relative margin is 1e6 × 1e-12 = 1e-6, so a gap of 1e-7 is still equal, although it
  // is far above the absolute margin used below 1.
  EXPECT_EQ(TRGB(1e6, 0, 0), TRGB(1e6 + 1e-7, 0, 0));
  // NaN must stay unequal even to itself, so the tolerance has to be tested as "difference within
  // margin"; the negated form "not beyond margin" would accept NaN.
  EXPECT_NE(TRGB(NAN, 0, 0), TRGB(NAN, 0, 0));
}

TEST(TRGB, IsValidIncludesBounds) {
  EXPECT_TRUE(TRGB(0, 1, 0.5).IsValid());
  // The bounds are included but have no tolerance, unlike equality: even -1e-300 is out of range.
  EXPECT_FALSE(TRGB(-1e-300, 0, 0).IsValid());
  EXPECT_FALSE(TRGB(0, 1.0000001, 0).IsValid());
  EXPECT_FALSE(TRGB(0, 0, NAN).IsValid());
  EXPECT_TRUE(THSL(0, 1, 1).IsValid());
  THSL h;
  // The field is set directly because the three-argument constructor wraps 360 to 0, which would
  // hide the upper bound from this check.
  h.Hue = 360;
  EXPECT_TRUE(h.IsValid());
  h.Hue = 360.5;
  EXPECT_FALSE(h.IsValid());
  EXPECT_FALSE(THSV(10, 1.5, 0).IsValid());
}

TEST(TRGB, PackingNaNIsAnInvalidOperationInWorkerMode) {
  {
    // The braces end the worker scope before the GUI scope below begins, so the two modes are
    // tested one after the other and not nested.
    TFpModeScope worker(TFpMode::fpWorker);
    EXPECT_THROW(static_cast<void>(static_cast<TColor>(TRGB(NAN, 0, 0))), EInvalidOp);
  }
  TFpModeScope gui(TFpMode::fpGui);
  // In this mode the same conversion doesn't throw: the NaN channel becomes 0 and the others pack
  // as usual, so green 1 alone fills the second byte.
  EXPECT_EQ(static_cast<TColor>(TRGB(NAN, 1, 0)), 0x00FF00u);
}

TEST(THSLandTHSV, CreateWrapsTheHue) {
  EXPECT_EQ(THSL(-90, 0.5, 0.5).Hue, 270);
  EXPECT_EQ(THSL(360, 0.5, 0.5).Hue, 0);
  EXPECT_EQ(THSV(720, 1, 1).Hue, 0);
  // Several turns are removed, not just one: -720.5 + 3 × 360 = 359.5. The exact comparison is
  // possible because all these numbers are representable in binary.
  EXPECT_EQ(THSV(-720.5, 1, 1).Hue, 359.5);
  EXPECT_EQ(THSL(10, 7, -3).Saturation, 7);  // no range test
  EXPECT_EQ(THSL(10, 7, -3).Lightness, -3);
}

TEST(THSV, ToRGBBySector) {
  // One case checked by hand is {90, 0.5, 0.8}: the chroma is 0.8 × 0.5 = 0.4 and the minimum 0.8
  // - 0.4 = 0.4. Hue 90 is halfway through the yellow to green sector, so red is 0.4 + 0.2 = 0.6,
  // green 0.8 and blue 0.4. The row with saturation 0 shows that the hue then has no effect.
  struct Case {
    double h, s, v;
    TRGB expected;
  } cases[] = {
      {0, 1, 1, {1, 0, 0}},         {360, 1, 1, {1, 0, 0}},     {120, 1, 1, {0, 1, 0}},
      {240, 1, 1, {0, 0, 1}},       {60, 1, 1, {1, 1, 0}},      {180, 1, 1, {0, 1, 1}},
      {300, 1, 1, {1, 0, 1}},       {30, 1, 1, {1, 0.5, 0}},    {90, 0.5, 0.8, {0.6, 0.8, 0.4}},
      {210, 1, 0.5, {0, 0.25, 0.5}}, {330, 1, 1, {1, 0, 0.5}},  {123, 0, 0.25, {0.25, 0.25, 0.25}},
  };
  for (const Case& c : cases) {
    THSV hsv;
    hsv.Hue = c.h;  // set directly so that 360 stays 360
    hsv.Saturation = c.s;
    hsv.Value = c.v;
    EXPECT_EQ(TRGB(hsv), c.expected) << c.h;
  }
  // A negative hue set directly is normalised rather than left without a sector.
  THSV neg;
  // -120 is the same angle as 240, hence pure blue.
  neg.Hue = -120;
  neg.Saturation = 1;
  neg.Value = 1;
  EXPECT_EQ(TRGB(neg), TRGB(0, 0, 1));
}

TEST(THSL, ToRGB) {
  // For {210, 0.5, 0.75} the chroma is (1 - |2 × 0.75 - 1|) × 0.5 = 0.25, so the channels span
  // 0.75 ± 0.125, and hue 210 puts green midway at 0.75. Lightness 1 and 0 give white and black
  // even at full saturation.
  struct Case {
    double h, s, l;
    TRGB expected;
  } cases[] = {
      {0, 1, 0.5, {1, 0, 0}},      {120, 1, 0.5, {0, 1, 0}},    {240, 1, 0.5, {0, 0, 1}},
      {0, 0, 0.3, {0.3, 0.3, 0.3}}, {60, 1, 0.25, {0.5, 0.5, 0}}, {210, 0.5, 0.75, {0.625, 0.75, 0.875}},
      {0, 1, 1, {1, 1, 1}},        {0, 1, 0, {0, 0, 0}},        {330, 1, 0.5, {1, 0, 0.5}},
  };
  for (const Case& c : cases) EXPECT_EQ(TRGB(THSL(c.h, c.s, c.l)), c.expected) << c.h << " " << c.l;
}

TEST(RGBToHueModels, GreysBlackAndTheRedBranch) {
  for (double g : {0.0, 0.25, 0.5, 1.0}) {
    const THSV v(TRGB(g, g, g));
    const THSL l(TRGB(g, g, g));
    EXPECT_EQ(v.Hue, 0);
    EXPECT_EQ(v.Saturation, 0);  // black too: no division by the zero maximum
    EXPECT_EQ(v.Value, g);
    EXPECT_EQ(l.Hue, 0);
    EXPECT_EQ(l.Saturation, 0);
    EXPECT_EQ(l.Lightness, g);
  }
  EXPECT_EQ(THSV(TRGB(1, 0, 0.5)).Hue, 330);  // −30 wrapped
  EXPECT_EQ(THSL(TRGB(1, 0, 0.5)).Hue, 330);
  // A red–green tie takes the red branch.
  EXPECT_EQ(THSV(TRGB(1, 1, 0)).Hue, 60);
  // Maximum 0.75 and minimum 0.25 give lightness 0.5 and saturation 0.5; blue is largest, so the
  // hue is 60 × (4 + (0.25 - 0.5) / 0.5) = 210.
  EXPECT_EQ(THSL(TRGB(0.25, 0.5, 0.75)), THSL(210, 0.5, 0.5));
  EXPECT_EQ(THSL(TRGB(0.75, 0.875, 0.625)), THSL(90, 0.5, 0.75));  // s > 1 branch
  // Saturation is (0.4 - 0.1) / 0.4 = 0.75, and with green largest the hue is 60 × (2 + (0.1 -
  // 0.2) / 0.3) = 100.
  EXPECT_EQ(THSV(TRGB(0.2, 0.4, 0.1)), THSV(100, 0.75, 0.4));
}

TEST(RGBToHueModels, RoundTripsOverTheColourCube) {
  // The steps 15, 17 and 51 all divide 255, so each channel reaches both ends; that makes 18 × 16
  // × 6 = 1728 colours, with greys, ties and pure hues among them.
  for (int r = 0; r <= 255; r += 15)
    for (int g = 0; g <= 255; g += 17)
      for (int b = 0; b <= 255; b += 51) {
        const TColor col = Pack(r, g, b);
        const TRGB rgb = col;
        EXPECT_EQ(TRGB(THSV(rgb)), rgb) << r << " " << g << " " << b;
        EXPECT_EQ(TRGB(THSL(rgb)), rgb) << r << " " << g << " " << b;
        // Comparing packed values is exact, so any error from the trip through the hue model must
        // be small enough to vanish when the bytes are rounded.
        EXPECT_EQ(static_cast<TColor>(THSV(col)), col);
        EXPECT_EQ(static_cast<TColor>(THSL(col)), col);
        // IsValid allows no slack, so a saturation that rounding pushed just above 1 would fail
        // here.
        EXPECT_TRUE(THSV(rgb).IsValid());
        EXPECT_TRUE(THSL(rgb).IsValid());
      }
}

TEST(THSLandTHSV, EqualityComparesTheHueAsAPlainNumber) {
  THSL a(0, 1, 0.5), b;
  b.Hue = 360;
  b.Saturation = 1;
  b.Lightness = 0.5;
  // Hues 0 and 360 describe the same colour but don't compare equal; code that cares about the
  // colour has to compare after conversion to TRGB, as the next line does.
  EXPECT_NE(a, b);
  EXPECT_EQ(TRGB(a), TRGB(b));
  EXPECT_EQ(THSV(10, 0.5, 0.5), THSV(10 + 1e-11, 0.5, 0.5));  // relative tolerance at 10
  EXPECT_NE(THSV(10, 0.5, 0.5), THSV(10 + 1e-9, 0.5, 0.5));
}

TEST(NamedColors, TableShape) {
  EXPECT_EQ(U8(NamedColors.front().Name), "aliceblue");
  EXPECT_EQ(NamedColors.front().Color, 0xFFF8F0u);
  EXPECT_EQ(U8(NamedColors.back().Name), "yellowgreen");
  EXPECT_EQ(NamedColors.back().Color, 0x32CD9Au);
  // Strictly ascending order also rules out duplicate names.
  for (size_t i = 1; i < NamedColors.size(); ++i)
    EXPECT_LT(String(NamedColors[i - 1].Name), String(NamedColors[i].Name));
  for (const TNamedColor& e : NamedColors) {
    EXPECT_EQ(e.Color >> 24, 0u) << U8(e.Name);
    TColor c;
    // Every name must parse back to its own colour, which needs the names in exactly the spelling
    // the parser accepts. ASSERT stops the test before c is read without having been set.
    ASSERT_TRUE(TryStrToColor(e.Name, c)) << U8(e.Name);
    EXPECT_EQ(c, e.Color) << U8(e.Name);
  }
}

TEST(NamedColors, TryGetColorNameTakesTheFirstInTableOrder) {
  // Some colours have two names, such as gray and grey, and the table's ascending order decides
  // which one is returned: "gray" sorts first.
  struct Case {
    TColor color;
    const char* name;
  } cases[] = {
      {0x00FFFF, "yellow"},     {0xFFFF00, "aqua"},      {0xFF00FF, "fuchsia"},       {0x808080, "gray"},
      {0xA9A9A9, "darkgray"},   {0x696969, "dimgray"},   {0xD3D3D3, "lightgray"},     {0x4F4F2F, "darkslategray"},
      {0x998877, "lightslategray"}, {0x908070, "slategray"}, {0x0000FF, "red"},       {0x3C14DC, "crimson"},
      {0x123456, ""},           {0xFF000000 | 0xFFFFFF, ""},  // a system colour is not resolved
  };
  for (const Case& c : cases) {
    // Starting from non-empty text shows that a miss clears the out parameter; an empty expected
    // name also stands for a false result.
    String name = u"stale";
    EXPECT_EQ(TryGetColorName(c.color, name), *c.name != 0) << std::hex << c.color;
    EXPECT_EQ(U8(name), c.name);
  }
}

TEST(ColorDescriptors, TryStrToColor) {
  // The # form lists red first, so #FF8000 becomes 0x0080FF, while $ and 0x give the raw value, so
  // $FF0000 is blue. Decimal text must fit a signed 32-bit integer, yet hex may use all 32 bits;
  // negative values wrap, so -$10 becomes 0xFFFFFFF0. Names are case-sensitive, and spaces and
  // control characters are dropped at the ends only.
  struct Case {
    const char16_t* text;
    bool ok;
    TColor color;
  } cases[] = {
      {u" #ff8000 ", true, 0x0080FF}, {u"#FF8000", true, 0x0080FF}, {u"\t\n#aBcDeF\r", true, 0xEFCDAB},
      {u"red", true, 0x0000FF},       {u"  navy\x01", true, 0x800000}, {u"Red", false, 0},
      {u"#F80", false, 0},            {u"#FF800G", false, 0},         {u"#FF80000", false, 0},
      {u"255", true, 0x0000FF},       {u"$FF0000", true, 0xFF0000},   {u"0xff00", true, 0x00FF00},
      {u"0X10", true, 0x10},          {u"+7", true, 7},               {u"-1", true, 0xFFFFFFFF},
      {u"-2147483648", true, 0x80000000}, {u"2147483647", true, 0x7FFFFFFF}, {u"2147483648", false, 0},
      {u"$FFFFFFFF", true, 0xFFFFFFFF}, {u"$100000000", false, 0},  {u"-$10", true, 0xFFFFFFF0},
      {u"$", false, 0},               {u"0x", false, 0},              {u"12 3", false, 0},
      {u"1.5", false, 0},             {u"", false, 0},                {u"   ", false, 0},
      {u"light gray", false, 0},      {u"grey", true, 0x808080},
  };
  for (const Case& c : cases) {
    // No row expects this value, so a parser that reports success without storing a colour is
    // caught. After a failure the variable is not checked.
    TColor col = 0xDEADBEEF;
    EXPECT_EQ(TryStrToColor(c.text, col), c.ok) << U8(c.text);
    if (c.ok) {
      EXPECT_EQ(col, c.color) << U8(c.text);
    }
  }
}

TEST(ColorDescriptors, StrToColorRaisesWithTheUntrimmedText) {
  EXPECT_EQ(StrToColor(u" blue "), 0xFF0000u);
  try {
    StrToColor(u" Blue ");
    // Without this line the test would pass silently if the call returned normally.
    FAIL() << "no exception";
  } catch (const EColorException& e) {
    EXPECT_EQ(U8(e.Message()), "Unsupported colour descriptor \" Blue \".");
  }
}

TEST(ColorToHex, UpperCaseDigitsAndSystemColours) {
  EXPECT_EQ(U8(ColorToHex(0x0080FF)), "#FF8000");
  EXPECT_EQ(U8(ColorToHex(0x0000FF)), "#FF0000");
  EXPECT_EQ(U8(ColorToHex(0x000000)), "#000000");
  EXPECT_EQ(U8(ColorToHex(0x0A0B0C)), "#0C0B0A");
  // Not a system colour: the high byte is dropped.
  EXPECT_EQ(U8(ColorToHex(0x1FFFFFFF)), "#FFFFFF");
  // The descriptor and its hex text agree.
  EXPECT_EQ(U8(ColorToHex(StrToColor(u" #ff8000 "))), "#FF8000");

  EXPECT_EQ(U8(ColorToHex(kSysColorFlag | COLOR_WINDOW)), "#FFFFFF");  // built-in light palette
  // The provider is global state, so it must be reset below or later tests would resolve system
  // colours through it. The checks in between are EXPECT and not ASSERT, so a failing one doesn't
  // skip the reset.
  SetSysColorProvider(FixedProvider);
  // The provider's 0x123456 holds red 0x56, green 0x34 and blue 0x12, which the text lists in that
  // order.
  EXPECT_EQ(U8(ColorToHex(kSysColorFlag | COLOR_WINDOW)), "#563412");
  EXPECT_TRUE(IsDarkColor(kSysColorFlag | COLOR_WINDOW));
  SetSysColorProvider(nullptr);
  EXPECT_FALSE(IsDarkColor(kSysColorFlag | COLOR_WINDOW));
}

TEST(ClampedColor, RoundsThenClampsEachChannel) {
  // Within [0, 1] the bytes of the plain conversion.
  for (int k = 0; k <= 1000; ++k) {
    // Red rises while green falls and blue covers the lower half, so many different roundings are
    // compared with the plain conversion.
    const TRGB c(k / 1000.0, 1 - k / 1000.0, k / 2000.0);
    EXPECT_EQ(c.ClampedColor(), static_cast<TColor>(c)) << k;
  }
  EXPECT_EQ(TRGB(2, -1, 0.5).ClampedColor(), 0x8000FFu);
  // Blue shows why rounding comes first: 1.002 × 255 = 255.51 rounds to 256 and is then cut to
  // 255. Clamping must also cope with 1E300, which fits no integer type.
  EXPECT_EQ(TRGB(1E300, -0.001, 1.002).ClampedColor(), 0xFF00FFu);
  // NaN becomes 0, while the infinities go to 255 and 0 like any other value out of range.
  EXPECT_EQ(TRGB(NAN, INFINITY, -INFINITY).ClampedColor(), 0x00FF00u);
}

TEST(IsDarkColor, StrictLumaBound) {
  EXPECT_TRUE(IsDarkColor(0x0000FF));   // red, 76.245
  EXPECT_FALSE(IsDarkColor(0x00FF00));  // green, 149.685
  EXPECT_TRUE(IsDarkColor(0x808080));   // 128
  EXPECT_FALSE(IsDarkColor(0xFFFFFF));
  EXPECT_TRUE(IsDarkColor(0x000000));
  // The luma of a grey is its own byte value, so 148 and 149 pin the bound from both sides in the
  // smallest possible step.
  EXPECT_TRUE(IsDarkColor(0x949494));   // 148
  EXPECT_FALSE(IsDarkColor(0x959595));  // 149 is not dark
}

TEST(BlendRGB, LinearAndUnclamped) {
  const TRGB a(0, 0.5, 1), b(1, 0.5, 0);
  EXPECT_EQ(BlendRGB(a, b, 0), a);
  EXPECT_EQ(BlendRGB(a, b, 1), b);
  EXPECT_EQ(BlendRGB(a, b, 0.25), TRGB(0.25, 0.5, 0.75));
  // A factor beyond 1 extrapolates along the line from a to b: red is 0 + 2 × 1 = 2 and blue 1 - 2
  // × 1 = -1.
  EXPECT_EQ(BlendRGB(a, b, 2), TRGB(2, 0.5, -1));
}

TEST(CompareRGBByHSV, HueThenSaturationThenValue) {
  const TRGB red(1, 0, 0), green(0, 1, 0), paleRed(1, 0.5, 0.5), darkRed(0.5, 0, 0);
  EXPECT_EQ(CompareRGBByHSV(red, red), 0);
  EXPECT_EQ(CompareRGBByHSV(red, green), -1);
  EXPECT_EQ(CompareRGBByHSV(green, red), 1);
  EXPECT_EQ(CompareRGBByHSV(paleRed, red), -1);  // same hue, lower saturation
  EXPECT_EQ(CompareRGBByHSV(darkRed, red), -1);  // same hue and saturation, lower value
  EXPECT_EQ(CompareRGBByHSV(red, darkRed), 1);
  // Hues within the tolerance fall through to the saturation.
  // Without the tolerance the tiny hue of the second would order it after pure red.
  const TRGB lessSaturated(1, 0.1 + 1e-14, 0.1);
  // This guards against a test that proves nothing: the hue is about 60 × 1e-14 / 0.9 = 6.7e-13,
  // above 0 but below the tolerance. If it rounded to 0, the comparisons below would pass without
  // needing the tolerance.
  ASSERT_GT(THSV(lessSaturated).Hue, 0);
  EXPECT_EQ(CompareRGBByHSV(red, lessSaturated), 1);
  EXPECT_EQ(CompareRGBByHSV(lessSaturated, red), -1);
}
