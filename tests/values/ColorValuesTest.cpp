// Colour values: text forms, pixels and bytes, order, and equality that agrees with the hash.
#include <gtest/gtest.h>

#include <cstring>

#include "QBColorValues.h"
#include "QBObjects.h"
#include "QBTestSupport.h"
#include "TestValues.h"

namespace {

// Checks a colour value, an RGB triple of doubles with a separate alpha, by building it in one
// form and reading it back in another: text, integer, pixel, raw bytes or hash. Components stay
// exact doubles inside and are rounded to bytes where a pixel or integer is asked for. Equals and
// the hash are exact, while SameObjects and CompareObjects allow a tolerance. The system colour
// test touches shared state, a global provider that it sets and then clears.
TQuorbexColor Rgba(double r, double g, double b, double a) { return TQuorbexColor(TRGB(r, g, b), a); }

TEST(ColorValues, PureRedInEveryTextForm) {
  const TQuorbexColor red = Rgba(1, 0, 0, 1);
  EXPECT_EQ(U8(red.ToString()), "rgba(1, 0, 0, 1)");
  EXPECT_EQ(U8(red.GetAsSingleLineText(DefaultFormatOptions)), "rgba(1.000, 0.000, 0.000, 1.000)");
  EXPECT_EQ(U8(red.ToInputString()), "rgb(1, 0, 0)");
  EXPECT_EQ(U8(red.ExplainedOutput(DefaultFormatOptions)), "rgba(1.000, 0.000, 0.000, 1.000) (#FF0000, red)");
  EXPECT_EQ(U8(red.ToSpeech()), "Colour red");
  int64_t q;
  ASSERT_TRUE(red.TryToQBI(q));
  // Red sits in the high byte of the integer: 255 × 65536 = 16711680, that is 0xFF0000. TColor
  // uses the opposite byte order, so the same number means blue there.
  EXPECT_EQ(q, 16711680);
  EXPECT_EQ(red.ToInt32(), 0xFF0000);
  EXPECT_EQ(U8(red.GetTypeName()), "color");
  EXPECT_EQ(red.GetMemorySize(), 32u);
}

TEST(ColorValues, UnnamedAndTranslucentColours) {
  const TQuorbexColor c = Rgba(0.25, 0.5, 0.125, 0.5);
  EXPECT_EQ(U8(c.ToString()), "rgba(0.25, 0.5, 0.125, 0.5)");
  EXPECT_EQ(U8(c.ToInputString()), "rgb(0.25, 0.5, 0.125)");  // alpha is lost
  EXPECT_EQ(U8(c.GetAsSingleLineText(DefaultFormatOptions)), "rgba(0.250, 0.500, 0.125, 0.500)");
  // Bytes 64, 128 (127.5 to even), 32.
  EXPECT_EQ(U8(c.ExplainedOutput(DefaultFormatOptions)), "rgba(0.250, 0.500, 0.125, 0.500) (#408020)");
  EXPECT_EQ(U8(c.ToSpeech()), "Colour. Red: 25.0%. Green: 50.0%. Blue: 12.5%.");
  EXPECT_EQ(c.ToInt32(), 0x408020);
}

TEST(ColorValues, PixelsKeepTheAlphaByte) {
  TQuorbexColor c;
  // TQBPixel takes blue, green, red, alpha in that order, so 255 in third place is full red. As
  // one word it reads 0x80FF0000, with alpha 128 in the top byte.
  c.SetAsPixel(TQBPixel(0, 0, 255, 128));
  EXPECT_EQ(c.Value().Red, 1);
  EXPECT_EQ(c.Value().Green, 0);
  EXPECT_EQ(c.Value().Blue, 0);
  // The byte is divided by 255, so 128 becomes about 0.50196 and not 0.5; multiplied back it gives
  // 128 again, which lets pixels survive the round trip.
  EXPECT_EQ(c.Alpha(), 128 / 255.0);
  EXPECT_EQ(c.AsPixel(), TQBPixel(0, 0, 255, 128));
  EXPECT_EQ(c.ToPixel(), TQBPixel::FromWord(0x80FF0000));

  EXPECT_TRUE(NewColorFromPixel(0x80FF0000)->Equals(&c));
  EXPECT_EQ(Rgba(0.5, 0.5, 0.5, 0.5).ToPixel(), TQBPixel(128, 128, 128, 128));
  // The base conversion of other values: their colour, opaque.
  EXPECT_EQ(TQuorbexInteger(0x00FF00).ToPixel(), TQBPixel(0, 255, 0, 255));
  EXPECT_OBJ_ERROR(TQuorbexNullObject().ToPixel(), "An object of type \"null\" cannot be converted to a colour.");
}

TEST(ColorValues, BinaryFormIsFourDoubles) {
  const TQuorbexColor c = Rgba(0.25, 0.5, 0.75, 0.125);
  const uint8_t* buf;
  uint64_t len;
  ASSERT_TRUE(c.GetBinaryData(buf, len));
  ASSERT_EQ(len, 32u);
  double d[4];
  std::memcpy(d, buf, 32);
  EXPECT_EQ(d[0], 0.25);
  EXPECT_EQ(d[1], 0.5);
  EXPECT_EQ(d[2], 0.75);
  EXPECT_EQ(d[3], 0.125);

  TQuorbexColor back;
  back.SetBinaryData(std::vector<uint8_t>(buf, buf + len));
  EXPECT_TRUE(back.Equals(&c));
  // 24 bytes would be three doubles. The length has to be checked before anything is stored, as
  // the next line expects the old colour to be intact.
  EXPECT_OBJ_ERROR(back.SetBinaryData(std::vector<uint8_t>(24)), "Invalid binary data for object of type \"color\".");
  EXPECT_TRUE(back.Equals(&c));
}

TEST(ColorValues, Constructors) {
  EXPECT_EQ(U8(TQuorbexColor().ToString()), "rgba(0, 0, 0, 1)");
  EXPECT_EQ(U8(TQuorbexColor(THSV(0, 1, 1), 1).ToString()), "rgba(1, 0, 0, 1)");
  EXPECT_EQ(U8(TQuorbexColor(THSL(120, 1, 0.5), 0.5).ToString()), "rgba(0, 1, 0, 0.5)");
  EXPECT_EQ(U8(TQuorbexColor(TColor(0xFF0000), 1).ToString()), "rgba(0, 0, 1, 1)");  // BGR layout
  EXPECT_EQ(U8(NewColorHSV(THSV(240, 1, 1))->ToString()), "rgba(0, 0, 1, 1)");
  EXPECT_EQ(U8(NewColorRGB(TRGB(0, 0.5, 0))->ToString()), "rgba(0, 0.5, 0, 1)");

  // The copy constructor: a colour keeps its alpha, other values give their colour, opaque.
  const TQuorbexColor c = Rgba(0.25, 0.5, 0.75, 0.125);
  EXPECT_EQ(U8(c.Clone()->ToString()), "rgba(0.25, 0.5, 0.75, 0.125)");
  EXPECT_EQ(U8(TQuorbexColor(TQuorbexInteger(16711680)).ToString()), "rgba(1, 0, 0, 1)");
  EXPECT_OBJ_ERROR(TQuorbexColor(TQuorbexRealNumber(2.5)),
                   "A number which isn't a 32-bit integer cannot be converted to a colour.");
  // Braces matter here: with parentheses, a statement of this shape would declare a function named
  // TQuorbexNullObject instead of constructing a colour.
  EXPECT_OBJ_ERROR(TQuorbexColor{TQuorbexNullObject()}, "An object of type \"null\" cannot be converted to a colour.");
}

TColor Theme(int32_t AIndex) { return AIndex == COLOR_WINDOWTEXT ? 0x336699 : 0; }

TEST(ColorValues, SystemColoursTakeTheirCurrentValue) {
  SetSysColorProvider(&Theme);
  const TColor windowText = kSysColorFlag | COLOR_WINDOWTEXT;
  const TQuorbexColor c(windowText, 1);
  const TQuorbexColor n(TQuorbexInteger(static_cast<int32_t>(windowText)));  // a negative integer
  const std::unique_ptr<TQuorbexColor> f = NewColorFromTColor(windowText);
  // The provider is removed before the checks, so they pass only if each constructor looked the
  // system colour up at once and kept the result. It also keeps Theme from leaking into other
  // tests.
  SetSysColorProvider(nullptr);
  for (const TQuorbexColor* x : std::initializer_list<const TQuorbexColor*>{&c, &n, f.get()}) {
    EXPECT_EQ(x->WindowsColor(), 0x336699u);
    EXPECT_EQ(x->Alpha(), 1);
  }
}

// Equality is exact, so that equal colours always hash alike (a tolerance would break that rule);
// the tolerant comparison is SameObjects.
TEST(ColorValues, EqualityAgreesWithTheHash) {
  const TQuorbexColor a = Rgba(0.2, 0.4, 0.8, 1);
  const TQuorbexColor near = Rgba(0.2 + 1e-14, 0.4, 0.8, 1);
  EXPECT_FALSE(a.Equals(&near));
  // A tolerance argument of 0 does not ask for exactness: the two reds differ by 1e-14 and still
  // count as the same.
  EXPECT_TRUE(SameObjects(&a, &near, 0));

  const TQuorbexColor half = Rgba(0.2, 0.4, 0.8, 0.5), almostHalf = Rgba(0.2, 0.4, 0.8, 0.5000001);
  EXPECT_FALSE(half.Equals(&almostHalf));
  EXPECT_TRUE(SameObjects(&half, &almostHalf, 0));  // both have the alpha byte 128
  EXPECT_FALSE(SameObjects(&half, &a, 0));

  // -0.0 equals 0.0 but has another bit pattern, so a hash taken over the raw bytes would split
  // two equal colours.
  const TQuorbexColor zero = Rgba(0, 0, 0, 1), negativeZero = Rgba(-0.0, -0.0, 0, 1);
  ASSERT_TRUE(zero.Equals(&negativeZero));
  EXPECT_EQ(zero.GetHashCode(), negativeZero.GetHashCode());
  const std::unique_ptr<TQuorbexObject> copy = a.Clone();
  EXPECT_TRUE(copy->Equals(&a));
  EXPECT_EQ(copy->GetHashCode(), a.GetHashCode());
  EXPECT_NE(a.GetHashCode(), near.GetHashCode());
  EXPECT_FALSE(a.Equals(nullptr));
  EXPECT_FALSE(a.Equals(std::make_unique<TQuorbexInteger>(a.ToInt32()).get()));
}

TEST(ColorValues, OrderByHueThenAlpha) {
  const TQuorbexColor red = Rgba(1, 0, 0, 1), green = Rgba(0, 1, 0, 1), clearRed = Rgba(1, 0, 0, 0.5);
  // Red has hue 0 and green hue 120, so red comes first; alpha is left to decide between equal
  // hues, as with 0.5 before 1 below.
  EXPECT_LT(CompareObjects(&red, &green), 0);
  EXPECT_GT(CompareObjects(&green, &red), 0);
  EXPECT_LT(CompareObjects(&clearRed, &red), 0);
  const TQuorbexColor nearlyOpaque = Rgba(1, 0, 0, 1 - 1e-13);
  EXPECT_EQ(CompareObjects(&red, &nearlyOpaque), 0);  // alphas within the double tolerance
  // Colours sort after numbers.
  const TQuorbexInteger one(1);
  EXPECT_GT(CompareObjects(&red, &one), 0);
  EXPECT_EQ(red.SortClass(), TSortClass::SORTCLASS_COLOR);
}

}  // namespace
