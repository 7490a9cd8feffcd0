// Exact rationals: normal form, overflow to the invalid value, digit extraction with carries, and
// the fraction, decimal and symbolic texts.
#include <gtest/gtest.h>

#include "QBTestSupport.h"

#include <climits>
#include <string>
#include <vector>

#include "QBException.h"
#include "QBNumErrors.h"
#include "QBNumFormat.h"
#include "QBRational.h"

namespace {

using R = TRationalNumber;

// Sets the fields directly and so skips the constructor's reduction. This is the way to get values
// such as 2/4 or 3/-4, which the operators under test must cope with.
R Fields(int64_t n, int64_t d) {
  R r;
  r.Numerator = n;
  r.Denominator = d;
  return r;
}

std::string U8(const String& s) { return Utf16ToUtf8(s); }

// Prints the raw fields without reducing them, so a result that is not in normal form shows up in
// the comparison.
std::string Fr(const R& r) { return std::to_string(r.Numerator) + "/" + std::to_string(r.Denominator); }


// Takes the default options and replaces just the notation, the digit count and the exponent
// style.
TFormatOptions WithNumbers(TNumberFormat nf, int digits, bool pretty = true) {
  TFormatOptions o = DefaultFormatOptions;
  o.Numbers.NumberFormat = nf;
  o.Numbers.NumDigits = static_cast<uint16_t>(digits);
  o.Numbers.PrettyExp = pretty;
  return o;
}

// The bound used by the overflow guard: sums and products whose scaled parts reach 2^62 in
// magnitude come out invalid.
constexpr int64_t k2p62 = int64_t(1) << 62;

}  // namespace

TEST(Rational, CreateBringsToNormalForm) {
  // Normal form means lowest terms, a positive denominator and zero as 0/1. 6/-4 is divided by 2
  // and the sign moves to the numerator, giving -3/2.
  struct Case {
    int64_t n, d;
    const char* expected;
  } cases[] = {
      {6, -4, "-3/2"},
      {0, -5, "0/1"},
      {-10, -15, "2/3"},
      {INT64_MIN, INT64_MIN, "1/1"},  // the gcd 2^63 fits no int64
      {INT64_MIN, 2, "-4611686018427387904/1"},
      {INT64_MIN, 1, "-9223372036854775808/1"},
      {INT64_MAX, -1, "-9223372036854775807/1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Fr(R(c.n, c.d)), c.expected) << c.n << "/" << c.d;
  EXPECT_EQ(MessageText<EMathException>([] { R(1, 0); }), "Rational number with zero denominator.");
  // Making the denominator positive would need +2^63, in the numerator here and in the denominator
  // in the next case, and int64 ends one below that. INT64_MIN over itself works because it
  // reduces to 1/1.
  EXPECT_EQ(MessageText<EMathException>([] { R(INT64_MIN, -1); }), "Rational number cannot be represented.");
  EXPECT_EQ(MessageText<EMathException>([] { R(1, INT64_MIN); }), "Rational number cannot be represented.");
  EXPECT_EQ(MessageText<EMathException>([] { R::ErrNoRep(); }), "Rational number cannot be represented.");
  EXPECT_EQ(Fr(MakeRational(9, -12)), "-3/4");
}

TEST(Rational, ArithmeticIsExactOrInvalid) {
  // In sums the guard applies to the scaled operands, not to the result. -(2^62 - 1) - 1 is valid
  // although it gives -2^62, while -2^62 - 0 is invalid although its result would fit. Products
  // cancel crosswise first: 2^35/3 · 3^20/2^35 leaves 3^19 = 1162261467 and never forms the large
  // product.
  struct Case {
    const char* what;
    R value;
    const char* expected;  // nullptr: invalid
  } cases[] = {
      {"1/2 + 1/3", R(1, 2) + R(1, 3), "5/6"},
      {"1/4 - 1/4", R(1, 4) - R(1, 4), "0/1"},
      {"1/6 * 3/4", R(1, 6) * R(3, 4), "1/8"},
      {"(1/2) / (-1/4)", R(1, 2) / R(-1, 4), "-2/1"},
      {"2^62 + 1", R(k2p62) + R(1), nullptr},  // the scaled numerator reaches 2^62
      {"(2^62 - 2) + 1", R(k2p62 - 2) + R(1), "4611686018427387903/1"},
      {"-(2^62 - 1) - 1", R(-(k2p62 - 1)) - R(1), "-4611686018427387904/1"},
      {"-2^62 - 0", R(-k2p62) - R(0), nullptr},
      // lcm 2^31·(2^31 − 1) fits the guard, 2^31·(2^31 + 1) does not
      {"1/2^31 + 1/(2^31-1)", R(1, 2147483648) + R(1, 2147483647), "4294967295/4611686016279904256"},
      {"1/2^31 + 1/(2^31+1)", R(1, 2147483648) + R(1, 2147483649), nullptr},
      {"(2^31-1)^2", R(2147483647) * R(2147483647), "4611686014132420609/1"},
      {"(2^31)^2", R(2147483648) * R(2147483648), nullptr},
      {"cross-reduced", R(34359738368, 3) * R(3486784401, 34359738368), "1162261467/1"},
      {"-(-2^63)", -R(INT64_MIN), nullptr},
      {"|-2^63|", R(INT64_MIN).Abs(), nullptr},
      {"|-5/7|", R(-5, 7).Abs(), "5/7"},
      {"inv(-3/4)", R(-3, 4).inv(), "-4/3"},
      {"inv(-2^63)", R(INT64_MIN).inv(), nullptr},
      {"sqr(-2/3)", R(-2, 3).sqr(), "4/9"},
      // an invalid operand never turns into a valid result
      {"invalid + 1", InvalidRationalNumber + R(1), nullptr},
      {"0 * invalid", R(0) * InvalidRationalNumber, nullptr},
      {"1 / invalid", R(1) / InvalidRationalNumber, nullptr},
      {"-invalid", -InvalidRationalNumber, nullptr},
  };
  for (const auto& c : cases) {
    if (c.expected) {
      EXPECT_TRUE(c.value.valid()) << c.what;
      EXPECT_EQ(Fr(c.value), c.expected) << c.what;
    } else {
      EXPECT_FALSE(c.value.valid()) << c.what << " gave " << Fr(c.value);
    }
  }
  // Division by zero throws, whereas overflow returns the invalid value, so callers have to handle
  // both.
  EXPECT_EQ(MessageText<EMathException>([] { R(1) / R(0); }), "Division by zero.");
  EXPECT_EQ(MessageText<EMathException>([] { R(0).inv(); }), "Division by zero.");
}

TEST(Rational, Power) {
  // Exponents beyond 1000 in magnitude are refused even for base 1, where the result would be
  // trivial; 1000 itself is accepted below.
  EXPECT_FALSE(R::Power(R(2), 1001).valid());
  EXPECT_FALSE(R::Power(R(1), -1001).valid());
  // 0^0 gives the invalid value, but 0 to a negative power is a division by zero and throws.
  EXPECT_FALSE(R::Power(R(0), 0).valid());
  EXPECT_FALSE(R::Power(InvalidRationalNumber, 1).valid());
  EXPECT_FALSE(R::Power(R(2), 63).valid());  // 2^62 already fails the guard
  EXPECT_EQ(Fr(R::Power(R(2), 61)), "2305843009213693952/1");
  EXPECT_EQ(Fr(R::Power(R(2), -3)), "1/8");
  EXPECT_EQ(Fr(R::Power(R(-2, 3), 3)), "-8/27");
  // A negative exponent inverts the result, and the sign returns to the numerator: -8/27 becomes
  // -27/8.
  EXPECT_EQ(Fr(R::Power(R(-2, 3), -3)), "-27/8");
  EXPECT_EQ(Fr(R::Power(R(-1), 1000)), "1/1");
  EXPECT_EQ(Fr(R::Power(R(5, 7), 0)), "1/1");
  EXPECT_EQ(MessageText<EMathException>([] { R::Power(R(0), -1); }), "Division by zero.");
}

TEST(Rational, ComparisonSignAndReal) {
  // Equality goes by value, so fields that are not reduced, or that are both negative, still
  // match.
  EXPECT_TRUE(Fields(2, 4) == R(1, 2));
  EXPECT_TRUE(Fields(-2, -4) == R(1, 2));
  EXPECT_TRUE(R(1, 3) != R(1, 2));
  EXPECT_TRUE(R(3) == 3);
  // Comparing an invalid value throws instead of returning false, so validity has to be checked
  // with valid() first.
  EXPECT_EQ(MessageText<EMathException>([] { (void)(InvalidRationalNumber == R(1)); }), "Rational number with zero denominator.");
  // The sign takes both fields into account: 3/-4 is negative and -3/-4 positive.
  EXPECT_EQ(Fields(3, -4).Sign(), -1);
  EXPECT_EQ(Fields(-3, -4).Sign(), 1);
  EXPECT_EQ(R(0).Sign(), 0);
  EXPECT_EQ(static_cast<long double>(R(1, 3)), 1.0L / 3.0L);
  // str() writes an ASCII hyphen, while ToString uses the minus sign U+2212; the two texts are not
  // interchangeable.
  EXPECT_EQ(R(-7, 2).str(), u"-7/2");
  EXPECT_EQ(R(-7).str(), u"-7");
}

TEST(Rational, FractionAndSymbolText) {
  const TFormatOptions frac = WithNumberFormat(DefaultFormatOptions, nfFraction);
  EXPECT_EQ(U8(R(-3, 4).ToString(frac)), "\u22123/4");
  EXPECT_EQ(U8(R(-3).ToString(frac)), "\u22123");
  TFormatOptions hex = frac;
  hex.Numbers.Base = 16;
  // Numerator and denominator both follow the number base: 10/11 is A/B in base 16.
  EXPECT_EQ(U8(R(10, 11).ToString(hex)), "A/B");
  // Anything but nfFraction is the exact decimal text.
  EXPECT_EQ(U8(R(1, 8).ToString(DefaultFormatOptions)), "0.125");

  // A coefficient of 1 or -1 leaves just its sign, an integer is multiplied on, and 1/n puts the
  // symbol over n. Other fractions go in parentheses, with their minus inside.
  struct Case {
    R value;
    const char* expected;
  } cases[] = {
      {R(1), "\u03C0"},
      {R(-1), "\u2212\u03C0"},
      {R(2), "2\u22C5\u03C0"},
      {R(1, 2), "\u03C0/2"},
      {R(-1, 3), "\u2212\u03C0/3"},
      {R(2, 3), "(2/3)\u22C5\u03C0"},
      {R(-2, 3), "(\u22122/3)\u22C5\u03C0"},
  };
  // The loop variable is not const because this overload may rewrite the number it is called on,
  // as the case after the loop shows.
  for (auto& c : cases) EXPECT_EQ(U8(c.value.ToString(frac, u"\u03C0")), c.expected);
  R unnormal = Fields(4, -2);
  EXPECT_EQ(U8(unnormal.ToString(frac, u"e")), "\u22122\u22C5e");
  EXPECT_EQ(Fr(unnormal), "-2/1");  // normalised in place
}

TEST(RationalDecimalText, ScreenPreset) {
  // The preset gives 12 significant digits without trailing zeros. Rounding comes before the
  // choice of notation: 999999999999.5 rounds up to 10^12, which needs 13 digits and so turns
  // scientific, while 999999999.9999 becomes 1000000000 and stays positional.
  struct Case {
    R value;
    const char* expected;
  } cases[] = {
      {R(1, 3), "0.333333333333"},
      {R(2, 3), "0.666666666667"},
      {R(1, 8), "0.125"},
      {R(-1, 8), "\u22120.125"},
      {R(1, 30000), "3.33333333333\u22C510^\u22125"},
      {R(1, 3000), "0.000333333333333"},  // first significant digit at 10^−4: still positional
      {R(123456789012345, 7), "1.76366841446\u22C510^13"},
      {R(12345678901, 7), "1763668414.43"},
      {R(-22, 1), "\u221222"},
      {R(0), "0"},
      {R(999999999999, 1000), "999999999.999"},
      {R(9999999999999, 10000), "1000000000"},  // the carry reaches a new leading digit
      {R(1999999999999, 2), "1\u22C510^12"},  // … and here needs 13 digits: scientific
      {InvalidRationalNumber, "NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(U8(c.value.ToDecimalString(DefaultFormatOptions)), c.expected) << Fr(c.value);
}

TEST(RationalDecimalText, NotationsDigitsAndGrouping) {
  // The digit count means decimals for nfFixed and significant digits for the others. Halves round
  // away from zero: 5/2 with no decimals is 3, and -1/200 with two is -0.01. nfExponent keeps
  // trailing zeros and the plus in a plain exponent; nfDefExp drops both.
  struct Case {
    TNumberFormat nf;
    int digits;
    bool pretty;
    R value;
    const char* expected;
  } cases[] = {
      {nfFixed, 2, true, R(1, 3), "0.33"},
      {nfFixed, 2, true, R(2, 3), "0.67"},
      {nfFixed, 2, true, R(-1, 1000), "0.00"},  // no minus without a non-zero digit
      {nfFixed, 2, true, R(-1, 200), "\u22120.01"},
      {nfFixed, 0, true, R(5, 2), "3"},
      {nfFixed, 3, true, R(7), "7.000"},
      {nfFixed, 1, true, R(1999, 200), "10.0"},  // 9.995 → carry through every digit
      {nfExponent, 12, false, R(1, 3), "3.33333333333E\u22121"},
      {nfExponent, 12, false, R(1), "1.00000000000E+0"},
      {nfExponent, 3, true, R(1), "1.00\u22C510^0"},
      {nfExponent, 3, false, R(-9995, 1000), "\u22121.00E+1"},  // the carry drops the last digit
      {nfDefExp, 12, false, R(5, 2), "2.5E0"},
      {nfDefExp, 12, true, R(-1, 8), "\u22121.25\u22C510^\u22121"},
      {nfDefault, 4, true, R(1, 7), "0.1429"},
      {nfDefault, 4, true, R(123456, 7), "1.764\u22C510^4"},
      {nfDefault, 0, true, R(1, 3), "0.3"},  // at least one digit
  };
  for (const auto& c : cases)
    EXPECT_EQ(U8(c.value.ToDecimalString(WithNumbers(c.nf, c.digits, c.pretty))), c.expected)
        << Fr(c.value) << " format " << int(c.nf) << " digits " << c.digits;

  TFormatOptions grouped = DefaultFormatOptions;
  grouped.Numbers.IntGrouping = 3;
  grouped.Numbers.IntGropingChar = u',';
  grouped.Numbers.FracGrouping = 3;
  grouped.Numbers.FracGroupingChar = u' ';
  grouped.Numbers.DecimalSeparator = u'\u00B7';
  EXPECT_EQ(U8(R(1234567, 8).ToDecimalString(grouped)), "154,320\u00B7875");
  // Fraction digits are grouped from the point to the right, so a short group comes last, as in
  // the mantissa 3·333 333 333 33 below.
  EXPECT_EQ(U8(R(1, 7).ToDecimalString(grouped)), "0\u00B7142 857 142 857");
  EXPECT_EQ(U8(R(1, 30000).ToDecimalString(grouped)), "3\u00B7333 333 333 33\u22C510^\u22125");
  EXPECT_EQ(U8(R(-1234567).ToDecimalString(grouped)), "\u22121,234,567");  // integers: IntToStrBase
}

TEST(RationalDecimalText, LargeDenominators) {
  // 17 digits are still expanded exactly; 18 go through the real text.
  const R d17(1, 70000000000000000);
  EXPECT_EQ(U8(d17.ToDecimalString(DefaultFormatOptions)), "1.42857142857\u22C510^\u221217");
  const R d18(1, 100000000000000003);
  EXPECT_EQ(d18.ToDecimalString(DefaultFormatOptions),
            RealToStr(DefaultFormatOptions, static_cast<long double>(d18)));
  std::vector<int32_t> digits;
  int32_t sig, pos;
  // Digit extraction itself refuses such a denominator, so ToDecimalString must choose the real
  // text before calling it.
  EXPECT_EQ(MessageText<EMathException>([&] { ExtractRationalDigits(d18, 5, 1, digits, sig, pos, true, true); }),
            "Denominator too large.");
  // Written out because the exact type matters: an unknown mode must raise an Exception that is
  // not an EMathException. The more special handler has to stand first, or the general one would
  // catch both.
  try {
    ExtractRationalDigits(R(1, 3), 5, 4, digits, sig, pos, true, true);
    FAIL() << "mode 4 accepted";
  } catch (const EMathException&) {
    FAIL() << "a general error is expected";
  } catch (const Exception& e) {
    EXPECT_EQ(U8(e.Message()), "Unsupported rational digit extraction mode: 4");
  }
}

TEST(RationalDigits, ExtractionAndCarries) {
  struct Case {
    const char* what;
    R value;
    // Mode 1 counts decimals and mode 2 significant digits. Mode 3 also counts significant digits
    // but starts the list at the units place: 1/3 with three digits gives 0 3 3 3 there and 3 3 3
    // in mode 2.
    int count, mode;
    bool round, keepZeros;
    std::vector<int32_t> digits;
    // Powers of ten of the first non-zero digit and of the first digit in the list. 1/40 = 0.025
    // gives 0 0 2 5 with -2 and 0. If all digits are zero, firstSig is INT32_MAX. Without
    // keepZeros 100.1 comes out as a single 1 at position 2, and the caller has to supply the two
    // zeros from that position.
    int32_t firstSig, firstPos;
  } cases[] = {
      {"1/40 fixed 3", R(1, 40), 3, 1, false, false, {0, 0, 2, 5}, -2, 0},
      {"1001/10 fixed 0", R(1001, 10), 0, 1, false, false, {1}, 2, 2},
      {"1001/10 fixed 0 zeros", R(1001, 10), 0, 1, false, true, {1, 0, 0}, 2, 2},
      {"120/50 fixed 2 skips the leading zero", R(120, 50), 2, 1, false, true, {2, 4, 0}, 0, 0},
      {"1/3 significant 3", R(1, 3), 3, 2, true, false, {3, 3, 3}, -1, -1},
      {"1/3 positional 3", R(1, 3), 3, 3, true, false, {0, 3, 3, 3}, -1, 0},
      {"zero fixed 2", R(0), 2, 1, true, true, {0, 0, 0}, INT32_MAX, 0},
      {"zero significant 3", R(0), 3, 2, true, true, {0, 0, 0}, INT32_MAX, 0},
      {"zero without zeros", R(0), 3, 1, true, false, {0}, INT32_MAX, 0},
      {"1/100000 fixed 2: all zeros", R(1, 100000), 2, 1, true, true, {0, 0, 0}, INT32_MAX, 0},
      {"7/1000 fixed 2: only the rounding test", R(7, 1000), 2, 1, true, true, {0, 0, 1}, -2, 0},
      {"3/1000 fixed 2: only the rounding test", R(3, 1000), 2, 1, true, true, {0, 0, 0}, INT32_MAX, 0},
      {"7/1000 fixed 2 without rounding", R(7, 1000), 2, 1, false, true, {0, 0, 0}, INT32_MAX, 0},
      {"1/200 fixed 2", R(1, 200), 2, 1, true, true, {0, 0, 1}, -2, 0},
      // carries
      {"9.96 positional 2: new leading digit", R(249, 25), 2, 3, true, false, {1, 0}, 1, 1},
      {"9.96 significant 2", R(249, 25), 2, 2, true, true, {1, 0}, 1, 1},
      {"0.996 positional 2: carry into the units zero", R(249, 250), 2, 3, true, false, {1}, 0, 0},
      {"0.0996 positional 2", R(249, 2500), 2, 3, true, false, {0, 1}, -1, 0},
      {"99.95 fixed 1", R(1999, 20), 1, 1, true, true, {1, 0, 0, 0}, 2, 2},
      {"0.95 fixed 0", R(19, 20), 0, 1, true, true, {1}, 0, 0},
      {"12345 significant 2 (no rounding)", R(12345), 2, 2, false, true, {1, 2}, 4, 4},
      {"exact 1/8 keeps zeros", R(1, 8), 5, 2, true, true, {1, 2, 5, 0, 0}, -1, -1},
      {"negative values use the magnitude", R(-2, 3), 2, 1, true, true, {0, 6, 7}, -1, 0},
  };
  for (const auto& c : cases) {
    // Starts with a stale digit to check that the output is replaced and not appended to.
    std::vector<int32_t> digits{42};
    int32_t sig = 0, pos = 0;
    ExtractRationalDigits(c.value, c.count, c.mode, digits, sig, pos, c.round, c.keepZeros);
    EXPECT_EQ(digits, c.digits) << c.what;
    EXPECT_EQ(sig, c.firstSig) << c.what;
    EXPECT_EQ(pos, c.firstPos) << c.what;
  }
}

TEST(RationalDigits, SplitAtThePoint) {
  struct Case {
    R value;
    int count, mode;
    // The integer part is stored from the units upwards, the fraction from the tenths downwards.
    // 12345 with two significant digits is 12000 and gives 0 0 0 2 1; 1/40 gives 0 and then 0 2 5.
    std::vector<int32_t> intPart, fracPart;
  } cases[] = {
      {R(1001, 10), 0, 1, {0, 0, 1}, {}},
      {R(1, 40), 3, 1, {0}, {0, 2, 5}},
      {R(1, 40), 2, 2, {0}, {0, 2, 5}},
      {R(12345), 2, 2, {0, 0, 0, 2, 1}, {}},
      {R(-314159, 100000), 3, 2, {3}, {1, 4}},
      {R(0), 4, 1, {0}, {}},
  };
  for (const auto& c : cases) {
    std::vector<int32_t> i{7}, f{7};
    // Trailing zeros are not asked for, yet the integer part still has its zeros up to the units,
    // since its index stands for the power of ten.
    RationalDigits(c.value, c.count, c.mode, i, f, false, false);
    EXPECT_EQ(i, c.intPart) << Fr(c.value);
    EXPECT_EQ(f, c.fracPart) << Fr(c.value);
  }
}

TEST(SimpleSymbolicForm, TextValueAndOperators) {
  const long double pi = 3.14159265358979323846264338327950288L;
  // The arguments are the rational part 1/1, the coefficient 2/1, the symbol's text and its
  // numeric value. The text never shows that value here; it serves the conversion to a real
  // number.
  const TSimpleSymbolicForm onePlus2Pi(1, 1, 2, 1, u"\u03C0", pi);
  EXPECT_EQ(U8(onePlus2Pi.ToString(DefaultFormatOptions)), "1 + 2\u22C5\u03C0");
  EXPECT_EQ(static_cast<long double>(onePlus2Pi), 1 + 2 * pi);
  // The minus between the parts is always U+2212, whatever the options' minus sign.
  EXPECT_EQ(U8(TSimpleSymbolicForm(1, 2, -1, 3, u"\u03C0", pi).ToString(PlainFormatOptions)), "1/2 \u2212 \u03C0/3");
  // A negative coefficient after a rational part turns the joining sign into a minus, and its
  // magnitude follows: (2/3)⋅e, not (−2/3)⋅e.
  EXPECT_EQ(U8(TSimpleSymbolicForm(R(-1, 2), R(-2, 3), u"e", 0).ToString(DefaultFormatOptions)),
            "\u22121/2 \u2212 (2/3)\u22C5e");
  // A zero coefficient drops the symbol altogether and leaves a plain 0.
  EXPECT_EQ(U8(TSimpleSymbolicForm(R(0), u"\u03C0", pi).ToString(DefaultFormatOptions)), "0");
  EXPECT_EQ(U8(TSimpleSymbolicForm(3, 4).ToString(DefaultFormatOptions)), "3/4");
  EXPECT_EQ(U8(TSimpleSymbolicForm(1, 2, u"\u221A2", 0).ToString(DefaultFormatOptions)), "\u221A2/2");

  // An invalid form has no text, but it still carries a real value, so a caller can fall back on
  // the number.
  const TSimpleSymbolicForm bad = TSimpleSymbolicForm::CreateInvalid(2.5L);
  EXPECT_FALSE(bad.valid());
  EXPECT_EQ(bad.ToString(DefaultFormatOptions), u"");
  EXPECT_EQ(static_cast<long double>(bad), 2.5L);
  TSimpleSymbolicForm made = onePlus2Pi;
  made.MakeInvalid();
  EXPECT_FALSE(made.valid());

  // Adding a rational changes the rational part alone: 1/2 + 1 = 3/2.
  const TSimpleSymbolicForm sum = R(1, 2) + onePlus2Pi;
  EXPECT_EQ(U8(sum.ToString(DefaultFormatOptions)), "3/2 + 2\u22C5\u03C0");
  // Multiplying scales both parts: 1 · -1/4 = -1/4 and 2 · -1/4 = -1/2, which is written as minus
  // π/2.
  const TSimpleSymbolicForm product = R(-1, 4) * onePlus2Pi;
  EXPECT_EQ(U8(product.ToString(DefaultFormatOptions)), "\u22121/4 \u2212 \u03C0/2");
  // A rational converts implicitly to a form without a symbolic part.
  const TSimpleSymbolicForm fromRational = R(5, 3);
  EXPECT_EQ(U8(fromRational.ToString(DefaultFormatOptions)), "5/3");

  // Lists the parts as they are stored, with the symbol's value; sstr leaves that value out.
  EXPECT_EQ(TSimpleSymbolicForm(1, 2, 3, 1, u"e", 2.5L).str(), u"(1/2, 3, e = 2.5)");
  EXPECT_EQ(TSimpleSymbolicForm(1, 2, 3, 1, u"e", 2.5L).sstr(), u"(1/2, 3, e)");
}
