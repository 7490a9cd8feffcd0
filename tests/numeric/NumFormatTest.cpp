// Number text under format options: integers in any base, the three real notations, grouping,
// pretty exponents and complex numbers.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "QBException.h"
#include "QBNumFormat.h"

namespace {

// Edits a copy, so the shared presets stay unchanged for the other tests. The parameter is a plain
// function pointer, so only lambdas without captures can be passed.
TFormatOptions Options(const TFormatOptions& base, void (*edit)(TFormatOptions&)) {
  TFormatOptions o = base;
  edit(o);
  return o;
}

std::string U8(const String& s) { return Utf16ToUtf8(s); }

}  // namespace

TEST(IntToStrBase, BasesPaddingAndMinimum) {
  // MinLength counts digits only and the sign comes on top: −255 in base 16 with length 8 is a
  // minus and 000000FF. INT64_MIN has 19 decimal digits, so length 25 puts six zeros between the
  // sign and the 9.
  struct Case {
    int base, minLength;
    int64_t n;
    const char* expected;
  } cases[] = {
      {16, 8, -255, "\u2212000000FF"},
      {36, 16, INT64_MAX, "0001Y2P0IJ32E8E7"},
      {16, 0, INT64_MIN, "\u22129223372036854775808"},  // the minimum is always decimal
      {2, 0, INT64_MIN, "\u22129223372036854775808"},
      {10, 25, INT64_MIN, "\u22120000009223372036854775808"},
      {2, 0, 0, "0"},
      {2, 4, 0, "0000"},
      {2, 0, 5, "101"},
      {2, 0, INT64_MAX, "111111111111111111111111111111111111111111111111111111111111111"},
      {37, 0, 255, "255"},  // out-of-range bases mean 10
      {1, 0, -7, "\u22127"},
      {10, 4, -12, "\u22120012"},
  };
  for (const auto& c : cases) {
    TFormatOptions o = DefaultFormatOptions;
    o.Numbers.Base = static_cast<uint8_t>(c.base);
    o.Numbers.MinLength = static_cast<uint8_t>(c.minLength);
    EXPECT_EQ(U8(IntToStrBase(o, c.n)), c.expected) << "base " << c.base << " n " << c.n;
  }
  TFormatOptions longest = DefaultFormatOptions;
  longest.Numbers.Base = 2;
  longest.Numbers.MinLength = 255;
  // The longest padding the uint8_t field can ask for: 255 digits and the sign.
  EXPECT_EQ(IntToStrBase(longest, -1).size(), 256u);
}

// Plain decimal digits written in place give IntToStrBase's text, appended after what the text holds: every
// count of digits, odd and even, both signs, the two ends of the range; under any other options the text itself.
TEST(IntToStrBase, AppendedPlainDigits) {
  std::vector<int64_t> values{0, INT64_MAX, INT64_MIN, INT64_MIN + 1};
  // 10^18 is the last power of ten below 2^63: the loop stops there rather than overflow past it.
  for (int64_t p = 1;; p *= 10) {
    // Around each power of ten the digit count changes: p = 10 gives 9, 10, 11 and 19. At p = 10¹⁸
    // the largest value, 2p − 1, is still below 2⁶³, and none of these values is INT64_MIN, so
    // negating them cannot overflow.
    for (const int64_t n : {p - 1, p, p + 1, 2 * p - 1}) {
      values.push_back(n);
      values.push_back(-n);
    }
    if (p == 1000000000000000000) break;
  }
  // Grouping rules out the plain digits, so this set checks that the appending function then still
  // gives the same text.
  TFormatOptions grouped = DefaultFormatOptions;
  grouped.Numbers.IntGrouping = 3;
  const std::vector<const TFormatOptions*> options{&DefaultFormatOptions, &PlainFormatOptions, &grouped};
  for (const TFormatOptions* o : options)
    for (const int64_t n : values) {
      // The text starts non-empty, so a function that overwrote it instead of appending would be
      // noticed.
      String text = u"x";
      AppendIntToStrBase(text, o->Numbers, n);
      EXPECT_EQ(U8(text), "x" + U8(IntToStrBase(*o, n))) << n;
    }
}

TEST(IntToStrBase, Grouping) {
  // Groups are counted from the right, and a separator appears only between digits: −123456 has
  // none after its sign, and a group of 9 or 12 leaves nine digits whole.
  struct Case {
    int group;
    int64_t n;
    const char* expected;
  } cases[] = {
      {3, 123456789, "123 456 789"}, {1, 123456789, "1 2 3 4 5 6 7 8 9"}, {2, 123456789, "1 23 45 67 89"},
      {4, 123456789, "1 2345 6789"}, {9, 123456789, "123456789"},         {12, 123456789, "123456789"},
      {3, -123456, "\u2212123 456"},  {3, 123, "123"},                     {3, -1234, "\u22121 234"},
  };
  for (const auto& c : cases) {
    TFormatOptions o = DefaultFormatOptions;
    o.Numbers.IntGrouping = static_cast<uint8_t>(c.group);
    o.Numbers.IntGropingChar = u' ';
    EXPECT_EQ(U8(IntToStrBase(o, c.n)), c.expected) << c.group << " " << c.n;
  }
  // Groups count digits of the chosen base, not decimal ones: ABCDE in pairs from the right is
  // A_BC_DE.
  TFormatOptions hex = DefaultFormatOptions;
  hex.Numbers.Base = 16;
  hex.Numbers.IntGrouping = 2;
  hex.Numbers.IntGropingChar = u'_';
  EXPECT_EQ(U8(IntToStrBase(hex, 0xABCDE)), "A_BC_DE");
}

TEST(RealToStr, PresetsAndNotations) {
  const auto plainExp = Options(DefaultFormatOptions, [](TFormatOptions& o) {
    o.Numbers.NumberFormat = nfExponent;
    o.Numbers.PrettyExp = false;
  });
  const auto prettyExp = WithNumberFormat(DefaultFormatOptions, nfExponent);
  // In fixed notation NumDigits is the number of places after the point, so 2.5 with two places is
  // 2.50; places above 18 count as 18.
  auto fixed = [](int digits) {
    TFormatOptions o = WithNumberFormat(DefaultFormatOptions, nfFixed);
    o.Numbers.NumDigits = static_cast<uint16_t>(digits);
    return o;
  };
  // In general notation NumDigits counts significant digits and is held between 2 and 18: 0 and 1
  // both give 0.33, and 40 gives eighteen threes.
  auto general = [](int digits) {
    TFormatOptions o = DefaultFormatOptions;
    o.Numbers.NumDigits = static_cast<uint16_t>(digits);
    return o;
  };
  // The default options show 12 significant digits. A number whose integer part needs more turns
  // to a power of ten, so 123456789012 stays positional and 1234567890123 does not; at the small
  // end 0.0001 stays and 0.00001 does not. The decision follows the rounding: 999999999999.5
  // becomes 10¹² first and is then written as a power. Fixed notation also gives way to a power
  // for values as large as 1e20.
  struct Case {
    TFormatOptions options;
    long double x;
    const char* expected;
  } cases[] = {
      {DefaultFormatOptions, 1e20L, "1\u22C510^20"},
      {DefaultFormatOptions, 0.0001L, "0.0001"},
      {DefaultFormatOptions, 0.00001L, "1\u22C510^\u22125"},
      {DefaultFormatOptions, 123456789012.0L, "123456789012"},
      {DefaultFormatOptions, 1234567890123.0L, "1.23456789012\u22C510^12"},
      {DefaultFormatOptions, -1.5e-5L, "\u22121.5\u22C510^\u22125"},
      {DefaultFormatOptions, 0, "0"},
      {DefaultFormatOptions, -0.0L, "0"},
      {DefaultFormatOptions, 1.0L / 3, "0.333333333333"},
      {DefaultFormatOptions, 2.0L / 3, "0.666666666667"},
      {DefaultFormatOptions, 0.1L, "0.1"},
      {DefaultFormatOptions, 100, "100"},
      {DefaultFormatOptions, 999999999999.5L, "1\u22C510^12"},  // carry out of the first digit
      {PlainFormatOptions, 0.00001L, "1E-5"},
      {PlainFormatOptions, -2.5L, "-2.5"},
      {PlainFormatOptions, 0.1L, "0.1"},  // 18 digits hide the binary error
      {PlainFormatOptions, 1.0L / 3, "0.333333333333333333"},
      {InputFormatOptions, 1e-5L, "1E\u22125"},
      // The input form has the fewest digits that read back as the same 80-bit value.
      {InputFormatOptions, 12345678901234567890.0L, "1.234567890123456789E19"},
      {InputFormatOptions, 1.0L / 3, "0.33333333333333333334"},
      {InputFormatOptions, 0.1L, "0.1"},
      {plainExp, 123.45L, "1.23450000000E+2"},
      {prettyExp, 123.45L, "1.23450000000\u22C510^2"},
      {plainExp, 0.00123L, "1.23000000000E\u22123"},
      {plainExp, 0, "0.00000000000E+0"},
      {fixed(2), 2.5L, "2.50"},
      {fixed(2), 1.0L / 3, "0.33"},
      {fixed(0), 2.5L, "3"},
      {fixed(0), 0.4L, "0"},
      {fixed(0), 0.5L, "1"},
      {fixed(2), 0.006L, "0.01"},
      {fixed(2), 0.004L, "0.00"},
      {fixed(3), -1.0005L, "\u22121.001"},
      {fixed(2), 1234.5L, "1234.50"},
      {fixed(2), 1e20L, "1\u22C510^20"},
      {fixed(4), 1.5e25L, "1.5\u22C510^0025"},
      {fixed(25), 1.0L, "1.000000000000000000"},  // at most 18 places
      {general(0), 1.0L / 3, "0.33"},
      {general(1), 1.0L / 3, "0.33"},
      {general(40), 1.0L / 3, "0.333333333333333333"},
      {general(2), 0.125L, "0.13"},  // halves away from zero
      {general(2), -0.125L, "\u22120.13"},
  };
  for (const auto& c : cases) EXPECT_EQ(U8(RealToStr(c.options, c.x)), c.expected) << static_cast<double>(c.x);
}

TEST(RealToStr, EighteenDigitReductionIsExact) {
  // 2^64 − 1 has 20 digits; the 18-digit reduction rounds its 19th digit (5) away from zero.
  EXPECT_EQ(U8(RealToStr(PlainFormatOptions, 18446744073709551615.0L)), "1.84467440737095516E19");
  // The largest and smallest 80-bit values need the full exact expansion.
  EXPECT_EQ(U8(RealToStr(PlainFormatOptions, std::numeric_limits<long double>::max())), "1.18973149535723177E4932");
  // Only 17 digits appear here because the eighteenth is a zero, and trailing zeros are dropped.
  EXPECT_EQ(U8(RealToStr(PlainFormatOptions, std::numeric_limits<long double>::denorm_min())), "3.6451995318824746E-4951");
  EXPECT_EQ(U8(RealToStr(PlainFormatOptions, std::numeric_limits<long double>::min())), "3.36210314311209351E-4932");
  // 0.1 in binary is 0.1000000000000000000013552527…: 18 digits give exactly 0.1.
  TDecimalDigits d = RealToDecimalDigits(0.1L);
  // Digits is read as a fraction behind the point: the value is 0.Digits · 10^Exponent. So 0.1 has
  // digits 1 and exponent 0, and 123 has exponent 3.
  EXPECT_EQ(d.Digits, "1");
  EXPECT_EQ(d.Exponent, 0);
  EXPECT_EQ(RealToDecimalDigits(123.0L, 18).Exponent, 3);
  // An exact tie at the 19th digit rounds away from zero (the C library would round to even: …644).
  EXPECT_EQ(RealToDecimalDigits(655381878581889644.5L).Digits, "655381878581889645");
}

// Property check against the C library's correctly rounded conversion on random bit patterns.
TEST(RealToStr, DigitsAgreeWithCorrectlyRoundedConversion) {
  // The factor and the added 17 spread the runner's seed and keep the state non-zero when that
  // seed is 0. The trace prints the result, so a failing sequence can be repeated.
  const uint32_t seed = static_cast<uint32_t>(::testing::UnitTest::GetInstance()->random_seed()) * 2654435761u + 17;
  SCOPED_TRACE("seed " + std::to_string(seed));
  uint64_t state = seed;
  auto next = [&] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return state;
  };
  for (int i = 0; i < 3000; ++i) {
    long double x;
    unsigned char bytes[16] = {};
    // The 80-bit format stores its leading 1 explicitly in bit 63; without it the pattern would
    // not be a normal number.
    const uint64_t mantissa = next() | (uint64_t(1) << 63);
    // The range 1 to 0x7FFE leaves out 0 (zero and subnormals) and 0x7FFF (infinity and NaN). Bit
    // 15, the sign, stays clear, so the values are positive.
    const uint16_t exponent = static_cast<uint16_t>(next() % 0x7FFE + 1);
    std::memcpy(bytes, &mantissa, 8);
    std::memcpy(bytes + 8, &exponent, 2);
    std::memcpy(&x, bytes, sizeof x);
    char buf[64];
    // One digit before the point and 17 after it make 18 significant digits.
    std::snprintf(buf, sizeof buf, "%.17Le", x);
    std::string expected;
    for (const char* p = buf; *p && *p != 'e'; ++p)
      if (*p >= '0' && *p <= '9') expected += *p;
    // The C form has one digit before the point and TDecimalDigits has none, so the exponent is
    // one higher: 1.23e+02 becomes 0.123·10³.
    int expectedExponent = std::atoi(std::strchr(buf, 'e') + 1) + 1;
    // The C library breaks an exact tie at the 19th digit to even; the reduction rounds it away from zero.
    char exact[160];
    std::snprintf(exact, sizeof exact, "%.100Le", x);
    std::string all;
    for (const char* p = exact; *p && *p != 'e'; ++p)
      if (*p >= '0' && *p <= '9') all += *p;
    // Index 18 is the 19th digit. A 5 there with nothing but zeros up to the 101st digit is taken
    // as a tie.
    if (all[18] == '5' && all.find_first_not_of('0', 19) == std::string::npos) {
      // Starts again from the unrounded digits and their own exponent, since the rounding in buf
      // may already have carried into a new power of ten. One is then added by hand: the loop
      // turns trailing nines into zeros and stops at the digit to raise, so …1299 becomes …1300.
      expected = all.substr(0, 18);
      expectedExponent = std::atoi(std::strchr(exact, 'e') + 1) + 1;
      int k = 17;
      for (; k >= 0 && expected[k] == '9'; --k) expected[k] = '0';
      if (k >= 0) {
        ++expected[k];
      } else {
        // All 18 digits were nines and are zeros now: the result is a 1 followed by 17 zeros, one
        // power of ten higher.
        expected = "1" + expected.substr(0, 17);
        ++expectedExponent;
      }
    }
    while (!expected.empty() && expected.back() == '0') expected.pop_back();
    const TDecimalDigits d = RealToDecimalDigits(x);
    ASSERT_EQ(d.Digits, expected) << buf;
    ASSERT_EQ(d.Exponent, expectedExponent) << buf;
  }
}

TEST(RealToStr, SpecialValues) {
  const long double inf = std::numeric_limits<long double>::infinity();
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  EXPECT_EQ(U8(RealToStr(DefaultFormatOptions, inf)), "\u221E");
  EXPECT_EQ(U8(RealToStr(DefaultFormatOptions, -inf)), "\u2212\u221E");
  EXPECT_EQ(U8(RealToStr(PlainFormatOptions, -inf)), "\u2212\u221E");  // always U+2212
  EXPECT_EQ(U8(RealToStr(DefaultFormatOptions, nan)), "NAN");
  EXPECT_EQ(U8(RealToStr(DefaultFormatOptions, -nan)), "\u2212NAN");
  // A NaN keeps its sign bit and, unlike infinity, takes the minus character from the options.
  EXPECT_EQ(U8(RealToStr(PlainFormatOptions, -nan)), "-NAN");
}

TEST(RealToStr, Grouping) {
  TFormatOptions o = DefaultFormatOptions;
  // The numbers below have up to 13 significant digits, one more than the default of 12 would
  // keep.
  o.Numbers.NumDigits = 18;
  o.Numbers.IntGrouping = 3;
  o.Numbers.FracGrouping = 3;
  o.Numbers.IntGropingChar = u' ';
  o.Numbers.FracGroupingChar = u' ';
  // Integer groups are counted leftwards and fraction groups rightwards from the point. Below, the
  // mantissa of a power is grouped in the same way, 1.234 5, while a short last group stays as it
  // is.
  EXPECT_EQ(U8(RealToStr(o, 1234567.891234L)), "1 234 567.891 234");
  EXPECT_EQ(U8(RealToStr(o, -1234567.891234L)), "\u22121 234 567.891 234");
  EXPECT_EQ(U8(RealToStr(o, 123.456L)), "123.456");
  EXPECT_EQ(U8(RealToStr(o, 1.2345e20L)), "1.234 5\u22C510^20");
  EXPECT_EQ(U8(RealToStr(o, 1e20L)), "1\u22C510^20");
  o.Numbers.PrettyExp = false;
  EXPECT_EQ(U8(RealToStr(o, 1234567e20L)), "1.234 567E26");
  o.Numbers.FracGrouping = 0;
  o.Numbers.IntGropingChar = u'\u2007';
  EXPECT_EQ(U8(RealToStr(o, 1234567.891234L)), "1\u2007234\u2007567.891234");
}

TEST(RealToStr, IndependentOfProcessLocale) {
  const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"};
  const char* applied = nullptr;
  // setlocale returns null for a locale that is not installed, so the first one available is used.
  // If none is, nothing has been changed and the test can skip without restoring.
  for (const char* n : names)
    if (std::setlocale(LC_ALL, n)) {
      applied = n;
      break;
    }
  if (!applied) GTEST_SKIP() << "no locale with a decimal comma is installed";
  EXPECT_EQ(U8(RealToStr(PlainFormatOptions, 1234.5L)), "1234.5");
  EXPECT_EQ(U8(RealToStr(PlainFormatOptions, 1e-300L)), "1E-300");
  // The locale belongs to the whole process and would affect later tests. The checks above are
  // EXPECTs, so a failed one still reaches this line.
  std::setlocale(LC_ALL, "C");
}

TEST(ComplexToStr, Cases) {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  // A zero part is left out unless both are zero, a unit imaginary part loses its digit, and the
  // sign of the imaginary part becomes the operator: (3, −1) is 3 − i.
  struct Case {
    TQBC z;
    const char* screen;
  } cases[] = {
      {{3, 4}, "3 + 4\u22C5i"},     {{3, -1}, "3 \u2212 i"},        {{0, -2.5L}, "\u22122.5\u22C5i"},
      {{0, -1}, "\u2212i"},          {{0, 1}, "i"},                   {{0, 0}, "0"},
      {{-2, 0}, "\u22122"},          {{1, 4}, "1 + 4\u22C5i"},       {{1, 1}, "1 + i"},
      {{2, -3}, "2 \u2212 3\u22C5i"}, {{1, nan}, "1 + NAN\u22C5i"},
  };
  for (const auto& c : cases) EXPECT_EQ(U8(ComplexToStr(c.z, false, DefaultFormatOptions)), c.screen);
  EXPECT_EQ(U8(ComplexToStr({3, -4}, false, PlainFormatOptions)), "3 - 4\u22C5i");
  // The fuzzy tests treat values within 1e-16 as exact.
  EXPECT_EQ(U8(ComplexToStr({1e-17L, 1 + 1e-17L}, true, DefaultFormatOptions)), "i");
  // Without the fuzzy flag the tiny real part is shown. The 80-bit format tells 1 + 1e-17 from 1,
  // so the coefficient is not dropped, and after rounding to 12 digits it reads 1⋅i instead of i.
  EXPECT_EQ(U8(ComplexToStr({1e-17L, 1 + 1e-17L}, false, DefaultFormatOptions)), "1\u22C510^\u221217 + 1\u22C5i");
  TFormatOptions tight = DefaultFormatOptions;
  tight.Complex.Spaced = false;
  EXPECT_EQ(U8(ComplexToStr({3, 4}, false, tight)), "3+4\u22C5i");
}

TEST(FormatOptions, ComplexHelpersAndStyles) {
  EXPECT_EQ(DefaultFormatOptions.Complex.ImaginarySuffix(), u"\u22C5i");
  EXPECT_EQ(DefaultFormatOptions.Complex.PlusStr(), u" + ");
  EXPECT_EQ(PlainFormatOptions.Complex.MinusStr(), u" - ");
  EXPECT_EQ(WithNumberFormat(DefaultFormatOptions, nfFixed).Numbers.NumberFormat, nfFixed);
  EXPECT_TRUE(DefaultFormatOptions.Numbers.PreferredBases.Contains(10));
  EXPECT_TRUE(InputFormatOptions.Numbers.PreferredBases.Empty());
  EXPECT_EQ(InputFormatOptions.Structures.LeftDelim, u"structure(");
  EXPECT_EQ(StrToFormatStyle(u"month"), fsMonth);
  EXPECT_EQ(StrToFormatStyle(u"MIDI instrument"), fsMidiInstrument);
  EXPECT_EQ(FormatStyleName(fsDayOfWeek), u"day of week");
  try {
    // Style names are matched with their case: month is accepted above, Month raises an error that
    // quotes the text as given.
    StrToFormatStyle(u"Month");
    FAIL() << "expected an error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Unknown number format \"Month\".");
  }
}
