// The four number classes: the dispatch grid, exact results and their fall-backs, order, equality, hashes and texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "QBArray.h"
#include "QBNumErrors.h"
#include "QBObjects.h"
#include "QBTestSupport.h"
#include "TestValues.h"

namespace {

using TNum = std::unique_ptr<TQuorbexNumber>;
TNum I(int64_t n) { return std::make_unique<TQuorbexInteger>(n); }
// Arguments need not be in lowest terms: 40000000000000/200000000000000 is later expected to print
// as 1/5.
TNum Q(int64_t p, int64_t q) { return std::make_unique<TQuorbexRationalNumber>(MakeRational(p, q)); }
TNum R(long double x) { return std::make_unique<TQuorbexRealNumber>(x); }
std::string ExplainedOutputOf(long double x) { return Utf16ToUtf8(R(x)->ExplainedOutput(DefaultFormatOptions)); }
TNum C(long double re, long double im) { return std::make_unique<TQuorbexComplexNumber>(TQBC(re, im)); }
std::string TypeOf(const TQuorbexObject& o) { return Utf16ToUtf8(o.GetTypeName()); }
// Several tests build their expected strings with this helper, so they check the surrounding text
// without fixing the digits again.
std::string Text(const TQuorbexObject& o) { return Utf16ToUtf8(o.GetAsSingleLineText(DefaultFormatOptions)); }

// The rational is v/2 and the complex number v+i, so one v gives different values per class. Any
// letter other than I, Q or R yields a complex number.
TNum Make(char k, int64_t v) {
  switch (k) {
    case 'I': return I(v);
    case 'Q': return Q(v, 2);
    case 'R': return R(v);
    default: return C(v, 1);
  }
}

}  // namespace

// Left 6 (I) / 6/2=3 (Q) / 6.0 (R) / 6+i (C) against Right 2, 2/2=1, 2.0, 2+i: result class of each of the 16 pairs.
TEST(NumberDispatch, SixteenPairGrid) {
  const char kinds[] = {'I', 'Q', 'R', 'C'};
  // Rows: Left I, Q, R, C; columns: Right I, Q, R, C. Per operation +, −, ×, /, ^.
  const char* expected[5][4] = {
      {"IQRC", "QQRC", "RRRC", "CCCC"},
      {"IQRC", "QQRC", "RRRC", "CCCC"},
      {"IQRC", "QQRC", "RRRC", "CCCC"},
      {"IQRC", "QQRC", "RRRC", "CCCC"},
      {"IIRC", "QQRC", "RRRC", "CCCC"},
  };
  using TOp = TNum (*)(const TQuorbexNumber&, const TQuorbexNumber&);
  // The order must match the rows of the expected table, since op indexes both.
  const TOp ops[5] = {&TQuorbexNumber::Add, &TQuorbexNumber::Subtract, &TQuorbexNumber::Multiply,
                      &TQuorbexNumber::Divide, &TQuorbexNumber::Power};
  // 6 and 2 are chosen so that integer division comes out even and stays an integer. The rational
  // exponent 2/2 is 1, which is why integer to rational power also gives an integer in the last
  // row.
  const int64_t left[4] = {6, 6, 6, 6}, right[4] = {2, 2, 2, 2};
  for (int op = 0; op < 5; ++op)
    for (int l = 0; l < 4; ++l)
      for (int r = 0; r < 4; ++r) {
        TNum a = Make(kinds[l], left[l]), b = Make(kinds[r], right[r]);
        TNum res = ops[op](*a, *b);
        const char want = expected[op][l][r];
        // Whatever is not one of the first three classes counts as complex. A rational result
        // keeps its class even when whole: 3+1 is still a rational 4.
        const char got = res->Is<TQuorbexInteger>() ? 'I'
                         : res->Is<TQuorbexRationalNumber>() ? 'Q'
                         : res->Is<TQuorbexRealNumber>() ? 'R' : 'C';
        EXPECT_EQ(got, want) << "op " << op << " " << kinds[l] << kinds[r];
        EXPECT_EQ(res->GetFormatCode(), 0u);
      }
}

TEST(NumberDispatch, LeftOperandComputesLeftOpRight) {
  // Both orders of a mixed pair are tried because a dispatcher that swapped the operands to reach
  // the wider class would return -0.5 here.
  EXPECT_EQ(TQuorbexNumber::Subtract(*I(1), *R(0.5L))->ToRealNumber(), 0.5L);
  EXPECT_EQ(TQuorbexNumber::Subtract(*R(0.5L), *I(1))->ToRealNumber(), -0.5L);
  // A zero imaginary part does not bring the sum back to the reals; the class follows the
  // operands.
  TNum z = TQuorbexNumber::Add(*I(1), *C(0, 0));
  EXPECT_EQ(TypeOf(*z), "complex number");
  EXPECT_EQ(z->ToComplexNumber(), TQBC(1, 0));
  EXPECT_EQ(TQuorbexNumber::Divide(*I(6), *I(3))->ToInteger(), 2);
  TNum third = TQuorbexNumber::Divide(*I(1), *I(3));
  EXPECT_EQ(TypeOf(*third), "rational number");
  EXPECT_EQ(third->ToRationalNumber(), MakeRational(1, 3));
  EXPECT_EQ(TypeOf(*TQuorbexNumber::Divide(*R(1), *I(3))), "real number");
  // A negative integer exponent gives an exact rational: (-2)^-3 is 1/(-8), so the sign moves to
  // the numerator.
  EXPECT_EQ(TQuorbexNumber::Power(*I(-2), *I(-3))->ToRationalNumber(), MakeRational(-1, 8));
  // A negative base with a fractional exponent leaves the reals, so the result is complex and not
  // the real cube root -2.
  EXPECT_EQ(TypeOf(*TQuorbexNumber::Power(*I(-8), *Q(1, 3))), "complex number");
  EXPECT_EQ(TypeOf(*TQuorbexNumber::Power(*R(-8), *R(0.5L))), "complex number");
}

TEST(NumberDispatch, OverflowFallsBackToReals) {
  // The sum is 2^63, one past the largest 64-bit integer. A long double with a 64-bit mantissa
  // still holds it exactly, so the comparison can be strict.
  TNum s = TQuorbexNumber::Add(*I(INT64_MAX), *I(1));
  EXPECT_EQ(TypeOf(*s), "real number");
  EXPECT_EQ(s->ToRealNumber(), 9223372036854775808.0L);
  EXPECT_EQ(TypeOf(*TQuorbexNumber::Multiply(*I(4294967296), *I(4294967296))), "real number");
  // The product is just inside the range, 9223372030926249001 against a limit of
  // 9223372036854775807, and must therefore stay an exact integer.
  EXPECT_EQ(TQuorbexNumber::Multiply(*I(-3037000499), *I(3037000499))->ToInteger(), -9223372030926249001LL);
  TNum h = TQuorbexNumber::Divide(*I(7), *I(2));
  EXPECT_EQ(TypeOf(*h), "rational number");
  EXPECT_EQ(Utf16ToUtf8(h->ToString()), "7/2");
  // The two denominators share no factor, so the common denominator is about 2^126 and no rational
  // can hold the sum.
  EXPECT_EQ(TypeOf(*TQuorbexNumber::Add(*Q(1, INT64_MAX), *Q(1, INT64_MAX - 1))), "real number");
  // 3^40 is about 1.2e19 and overflows, while 3^39 is about 4.05e18 and stays exact; the pair pins
  // the limit from both sides.
  EXPECT_EQ(TypeOf(*TQuorbexNumber::Power(*I(3), *I(40))), "real number");
  EXPECT_EQ(TQuorbexNumber::Power(*I(3), *I(39))->ToInteger(), 4052555153018976267LL);
}

TEST(NumberDispatch, PowersAndTheirErrors) {
  EXPECT_EQ(MessageText<EMathException>([] { TQuorbexNumber::Power(*R(0), *I(0)); }),
            "Zero raised to the power of zero.");
  EXPECT_EQ(MessageText<EMathException>([] { TQuorbexNumber::Power(*R(0), *R(0)); }),
            "Zero raised to the power of zero.");
  EXPECT_EQ(MessageText<EMathException>([] { TQuorbexNumber::Power(*I(0), *I(0)); }),
            "Zero raised to the power of zero.");
  // 0^-1 is 1/0, so it reports a division by zero instead of the zero to the power of zero error.
  EXPECT_EQ(MessageText<EMathException>([] { TQuorbexNumber::Power(*I(0), *I(-1)); }), "Division by zero.");
  EXPECT_EQ(MessageText([] { TQuorbexNumber::Divide(*I(1), *I(0)); }), "Division by zero");
  // With a whole exponent a negative real base stays real, unlike -8 to the power 0.5 in the
  // earlier test.
  TNum p = TQuorbexNumber::Power(*R(-8), *R(3));
  EXPECT_EQ(TypeOf(*p), "real number");
  EXPECT_EQ(p->ToRealNumber(), -512);
  // Bases 0 and ±1 with huge exponents answer at once.
  EXPECT_EQ(TQuorbexNumber::Power(*I(1), *I(1000000000000))->ToInteger(), 1);
  // The exponent is odd, so only its parity decides the sign; multiplying step by step would take
  // a trillion rounds.
  EXPECT_EQ(TQuorbexNumber::Power(*I(-1), *I(1000000000001))->ToInteger(), -1);
  EXPECT_EQ(TQuorbexNumber::Power(*I(0), *I(INT64_MAX))->ToInteger(), 0);
  EXPECT_EQ(TQuorbexNumber::Power(*I(-1), *I(-1000000000000))->ToRationalNumber(), MakeRational(1, 1));
  EXPECT_EQ(RealPower(2, -2), 0.25L);
}

// The bit test agrees with truncl everywhere a whole number can hide: zeros, subnormals, the last fractional
// bit at each exponent up to 2^63, the infinities and NaNs.
TEST(NumberPower, WholeTestMatchesTruncation) {
  const long double inf = std::numeric_limits<long double>::infinity();
  std::vector<long double> xs{0.0L, -0.0L, 0.5L, -0.5L, 1.0L, -1.0L, 1.5L, 3.0L, 0x1p-16445L, 0x1p-16382L,
                              0x1p62L + 0.5L, 0x1p63L, 0x1p63L + 2, 0x1p64L - 1, 1.0e4932L, inf, -inf,
                              std::numeric_limits<long double>::quiet_NaN(), std::numeric_limits<long double>::max()};
  for (int e = 0; e <= 64; ++e) {
    const long double p = std::ldexp(1.0L, e);
    // With a 64-bit mantissa, p + 2^(e-63) is the next number above p. At e = 62 that adds 0.5,
    // the last fraction that can exist; at e = 63 it adds 1 and the number is whole.
    for (long double x : {p, p + 1, p - 1, p + 0.5L, p + std::ldexp(1.0L, e - 63), -(p + std::ldexp(1.0L, e - 62))})
      xs.push_back(x);
  }
  // Under this rule an infinity is whole, since it equals its own truncation, and NaN is not,
  // since it equals nothing. The cast to double is only for the failure text and may round.
  for (long double x : xs) EXPECT_EQ(IsWholeReal(x), x == std::truncl(x)) << static_cast<double>(x);
  // The comparison is exact, so RealPower must use the same exp2 and log2 route for a fractional
  // exponent: 0.5 times log2(4) is 1, which gives 2.
  EXPECT_EQ(RealPower(4, 0.5L), std::exp2l(0.5L * std::log2l(4.0L)));
  // A whole exponent this large overflows to infinity without throwing.
  EXPECT_EQ(RealPower(2, 0x1p62L), inf);
}

TEST(NumberOrder, ExactIntegersNaNAndComplex) {
  // As doubles both values would round to 2^63 and compare equal, so the comparison has to keep
  // all 64 bits.
  EXPECT_TRUE(TQuorbexNumber::LessThan(*I(INT64_MAX - 1), *I(INT64_MAX)));
  EXPECT_FALSE(TQuorbexNumber::LessThan(*Q(1, 3), *R(0.3333L)));
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  // All four relations are tried because none may be computed by negating another: with NaN on
  // either side each must be false, whereas "not less than" would be true.
  for (auto f : {&TQuorbexNumber::LessThan, &TQuorbexNumber::LessThanOrEqualTo, &TQuorbexNumber::GreaterThan,
                 &TQuorbexNumber::GreaterThanOrEqualTo}) {
    EXPECT_FALSE(f(*R(nan), *I(1)));
    EXPECT_FALSE(f(*I(1), *R(nan)));
    // Complex operands are refused by class, not by value: 1+0i has no imaginary part and still
    // throws.
    EXPECT_EQ(MessageText<EQuorbexObjectException>([&] { f(*C(1, 0), *I(1)); }), "Complex numbers have no order.");
  }
  EXPECT_TRUE(TQuorbexNumber::LessThanOrEqualTo(*Q(1, 2), *R(0.5L)));
}

TEST(NumberEquality, AcrossClassesAndHashesAgree) {
  // Four spellings of the value 2. The loops compare each with every other in both directions, so
  // equality must be symmetric, and equal objects must share a hash code.
  TNum two[] = {I(2), Q(4, 2), R(2), C(2, 0)};
  for (auto& a : two)
    for (auto& b : two) {
      EXPECT_TRUE(a->Equals(b.get())) << TypeOf(*a) << " " << TypeOf(*b);
      EXPECT_EQ(a->GetHashCode(), b->GetHashCode()) << TypeOf(*a) << " " << TypeOf(*b);
    }
  EXPECT_FALSE(I(2)->Equals(C(2, 1).get()));
  TQuorbexNullObject null;
  // Zero and null are different values, even though both could be taken as empty.
  EXPECT_FALSE(I(0)->Equals(&null));
  TNum negZero = R(-0.0L);
  EXPECT_TRUE(negZero->Equals(I(0).get()));
  // Negative zero differs from zero in its sign bit, so hashing the raw bytes would break the rule
  // that equal numbers hash alike.
  EXPECT_EQ(negZero->GetHashCode(), I(0)->GetHashCode());
  // 1 and the next 80-bit real sort as equal but are different values.
  const long double next = std::nextafterl(1.0L, 2.0L);
  // next is 1 + 2^-63. A sort result of 0 therefore does not prove that two numbers are the same
  // value, because the hash still tells them apart.
  EXPECT_EQ(CompareObjects(R(1).get(), R(next).get()), 0);
  EXPECT_NE(R(1)->GetHashCode(), R(next)->GetHashCode());
}

TEST(NumberProtocol, ColourMaxLenIncreaseAndCopies) {
  // 16711680 is 0xFF0000, while the matching TColor is 0x0000FF: the red and blue bytes change
  // places in the conversion.
  EXPECT_EQ(I(16711680)->ToColor(), TRGB(static_cast<TColor>(0x0000FF)));
  EXPECT_EQ(MessageText<EQuorbexObjectException>([] { R(2.5L)->ToColor(); }),
            "A number which isn't a 32-bit integer cannot be converted to a colour.");
  TNum n = R(1);
  EXPECT_EQ(MessageText<EQuorbexObjectException>([&] { n->SetMaxLen(40000); }), "Invalid number of digits 40000.");
  // SetMaxLen switches the digits override on even when it then refuses the count.
  EXPECT_TRUE(n->GetNumDigitsOverride());
  n->SetMaxLen(4);
  TQuorbexArray list;
  n->AddNumbersToArray(list, 0);
  // The array counts from 1, and the number stored there carries the same format code as its
  // source.
  EXPECT_EQ(static_cast<TQuorbexNumber*>(list.GetElement(1))->GetFormatCode(), n->GetFormatCode());
  // The format code also survives a change of class, here from real to integer.
  EXPECT_EQ(TQuorbexInteger(*n).GetFormatCode(), n->GetFormatCode());

  TQuorbexInteger big(INT64_MAX);
  EXPECT_EQ(MessageText<EMathException>([&] { big.Increase(1); }), "Integer overflow.");
  // The failed Increase must leave the old value in place, since the same object is used again
  // right after.
  EXPECT_EQ(big.Value(), INT64_MAX);
  big.Increase(-1);
  EXPECT_EQ(big.Value(), INT64_MAX - 1);
  TQuorbexRationalNumber q(MakeRational(1, 2));
  q.Increase(3);
  EXPECT_EQ(q.Value(), MakeRational(7, 2));
  // The value is 4611686018427387903. Adding INT64_MAX gives about 1.38e19, too large for a 64-bit
  // numerator, and the old value has to remain.
  TQuorbexRationalNumber edge(MakeRational(INT64_MAX - 1, 2));
  EXPECT_EQ(MessageText<EMathException>([&] { edge.Increase(INT64_MAX); }), "Rational number cannot be represented.");
  EXPECT_EQ(edge.Value(), MakeRational(INT64_MAX - 1, 2));
}

TEST(NumberBinary, RealsAreTheirTenBytes) {
  TQuorbexRealNumber x(-1.5L);
  const uint8_t* buf;
  uint64_t len;
  // ASSERT stops the test here on failure; otherwise the uninitialised buf and len would be read
  // below.
  ASSERT_TRUE(x.GetBinaryData(buf, len));
  // Ten bytes are the extended-precision value without the padding that sizeof(long double) may
  // include.
  EXPECT_EQ(len, 10u);
  TQuorbexRealNumber y;
  y.SetBinaryData(buf, len);
  EXPECT_EQ(y.Value(), -1.5L);
  // A buffer of another length is refused instead of being read as a shorter floating-point type.
  EXPECT_EQ(MessageText<EQuorbexObjectException>([&] { y.SetBinaryData(buf, 8); }),
            "Invalid binary data for object of type \"real number\".");
}

TEST(NumberText, ExplainedIntegerInAnotherBase) {
  TQuorbexInteger n(255);
  n.SetNumberBase(16);
  // In a base other than ten the digits are followed by a tab and the decimal value, marked with a
  // subscript 10. A number in the default base has nothing to add.
  EXPECT_EQ(Utf16ToUtf8(n.ExplainedOutput(DefaultFormatOptions)), "FF\t(255\u2081\u2080)");
  EXPECT_EQ(Utf16ToUtf8(TQuorbexInteger(255).ExplainedOutput(DefaultFormatOptions)), "255");
}

TEST(NumberText, DisplayTexts) {
  auto base = [](int64_t v, int b) {
    auto n = std::make_unique<TQuorbexInteger>(v);
    n->SetNumberBase(b);
    return n;
  };
  auto minLen = [](int64_t v, int m) {
    auto n = std::make_unique<TQuorbexInteger>(v);
    n->SetMinLength(m);
    return n;
  };
  // A grouping size takes effect only with its override flag, so the helper sets both; size 0 with
  // the flag then means no grouping at all.
  auto group = [](int64_t v, int g) {
    auto n = std::make_unique<TQuorbexInteger>(v);
    n->SetDigitGrouping(g);
    n->SetDigitGroupingOverride(true);
    return n;
  };
  // SetMaxLen stores the digit count and turns on its override, which SetNumDigits alone would not
  // do.
  auto digits = [](long double x, int d) {
    auto n = std::make_unique<TQuorbexRealNumber>(x);
    n->SetMaxLen(d);
    return n;
  };
  struct Case {
    TQBObjectPtr Value;
    const char* Text;
  };
  // Minus signs are U+2212 and groups are split by U+2007. The minimum length counts digits
  // without the sign, so -123 at length 5 becomes 00123 behind its minus. Reals show 12
  // significant digits by default, and negative zero loses its sign.
  Case cases[] = {
      {I(-1), "\u22121"},
      {I(-INT64_MAX), "\u22129223372036854775807"},
      {base(-255, 16), "\u2212FF"},
      {base(123456789123456, 3), "121012010100112220101001120010"},
      {base(123456789123456, 36), "17RF9KOMTC"},
      {base(255, 0), "255"},
      {minLen(-123, 5), "\u221200123"},
      {group(123456789, 4), "1\u20072345\u20076789"},
      {group(123456789, 0), "123456789"},
      {R(-0.0L), "0"},
      {R(-1.0L / 3), "\u22120.333333333333"},
      {R(3.141592653589793238L), "3.14159265359"},
      {digits(1.0L / 3, 5), "0.33333"},
      {R(2.0L / 3), "0.666666666667"},
      {R(1E20L + 7E20L), "8\u22c510^20"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(*c.Value), c.Text);
}

// Rationals write themselves as fractions in the plain preset and explain the other form.
TEST(NumberText, RationalForms) {
  EXPECT_EQ(Utf16ToUtf8(Q(40000000000000, 200000000000000)->ToString()), "1/5");
  // ToString uses the ASCII hyphen, unlike the display text with its U+2212 minus. A zero is
  // written without a denominator.
  EXPECT_EQ(Utf16ToUtf8(Q(-4, 3)->ToString()), "-4/3");
  EXPECT_EQ(Utf16ToUtf8(Q(0, 1)->ToString()), "0");
  TNum third = Q(1, 3);
  // The main form follows the options and the other goes in brackets: decimals first by default,
  // the fraction first under nfFraction.
  EXPECT_EQ(Utf16ToUtf8(third->ExplainedOutput(DefaultFormatOptions)), Text(*third) + "\t(=1/3)");
  EXPECT_EQ(Utf16ToUtf8(third->ExplainedOutput(WithNumberFormat(DefaultFormatOptions, nfFraction))),
            "1/3\t(=" + Text(*third) + ")");
}

TEST(NumberEntityOps, RealAndComplex) {
  TQuorbexRealNumber x(-2);
  EXPECT_EQ(static_cast<TQuorbexRealNumber&>(*x.Inverse()).Value(), -0.5L);
  EXPECT_TRUE(x.IsNegative(0));
  // A tolerance of 0 does not mean an exact test: 1e-17 is treated as zero, so it is non-negative
  // but not positive.
  EXPECT_TRUE(TQuorbexRealNumber(1e-17L).IsNonNegative(0));
  EXPECT_FALSE(TQuorbexRealNumber(1e-17L).IsPositive(0));
  TQuorbexRealNumber fuzzy(3.0000000000000000001L);
  fuzzy.Defuzz(1e-10);
  EXPECT_EQ(fuzzy.Value(), 3);
  TQuorbexComplexNumber z(TQBC(3, 4));
  EXPECT_EQ(z.Abs()->ToRealNumber(), 5);
  // For a single complex number the maximum norm is its modulus, sqrt(9+16) = 5, not the larger of
  // its two parts.
  EXPECT_EQ(z.Norm(ntMaxNorm, 0, {}), 5);
  EXPECT_EQ(z.Square()->ToComplexNumber(), TQBC(-7, 24));
  EXPECT_EQ(z.NormSquared()->ToRealNumber(), 25);
  // The inverse is the conjugate over the squared modulus: (3-4i)/25 = 0.12-0.16i.
  EXPECT_EQ(z.Inverse()->ToComplexNumber(), TQBC(0.12L, -0.16L));
  // The negligible imaginary part is dropped, but the result stops at the reals; the whole value 2
  // does not become an integer.
  EXPECT_EQ(TypeOf(*TQuorbexComplexNumber(TQBC(2, 1e-20L)).AsMemberOfSimplestField()), "real number");
  EXPECT_EQ(TypeOf(*z.AsMemberOfSimplestField()), "complex number");
  EXPECT_EQ(MessageText<EQuorbexObjectException>([&] { z.IsPositive(0); }),
            "Cannot determine the sign of an object of type \"complex number\".");
  EXPECT_EQ(MessageText<EQuorbexObjectException>([&] { z.Transpose(); }),
            "Cannot transpose an object of type \"complex number\".");
  const uint8_t* buf;
  uint64_t len;
  ASSERT_TRUE(z.GetBinaryData(buf, len));
  TQuorbexComplexNumber w;
  w.SetBinaryData(buf, len);
  EXPECT_EQ(w.Value(), TQBC(3, 4));
}

TEST(NumberEntityOps, IntegerAndRational) {
  TQuorbexInteger n(-4);
  n.SetNumberBase(16);
  EXPECT_EQ(n.Inverse()->ToRationalNumber(), MakeRational(-1, 4));
  EXPECT_EQ(MessageText<EMathException>([] { TQuorbexInteger(0).Inverse(); }), "Division by zero.");
  // 1/INT64_MIN would need the positive denominator 2^63, one more than the largest 64-bit
  // integer, so the result falls back to a real.
  EXPECT_EQ(TypeOf(*TQuorbexInteger(INT64_MIN).Inverse()), "real number");
  // These neighbours straddle the limit: 3037000499 squared fits in 64 bits, 3037000500 squared is
  // 9223372037000250000 and does not.
  EXPECT_EQ(TypeOf(*TQuorbexInteger(3037000499).Square()), "integer");
  EXPECT_EQ(TypeOf(*TQuorbexInteger(3037000500).Square()), "real number");
  // The norm must be taken as a real, because negating INT64_MIN overflows.
  EXPECT_EQ(TQuorbexInteger(INT64_MIN).Norm(ntEuclidean, 0, {}), 9223372036854775808.0L);
  EXPECT_EQ(n.Conjugate()->GetFormatCode(), n.GetFormatCode());
  // Exact numbers ignore the tolerance: -4 is negative even at 100, and 1/1000 is not zero even at
  // 1.
  EXPECT_TRUE(n.IsNegative(100));
  EXPECT_FALSE(TQuorbexRationalNumber(MakeRational(1, 1000)).IsZero(1));
  EXPECT_EQ(TQuorbexRationalNumber(MakeRational(-2, 3)).Square()->ToRationalNumber(), MakeRational(4, 9));
}

TEST(NumberConversions, ToNumberAndPromoteToComplex) {
  // A list holding a single number converts to that number and keeps its class.
  TQBObjectPtr n = List(TQBObjectPtr(I(3)))->ToNumber();
  EXPECT_EQ(TypeOf(*n), "integer");
  EXPECT_EQ(n->ToInteger(), 3);
  TQBObjectPtr x = TQBObjectPtr(R(2));
  // The pointer is passed by reference and ends up holding a new complex object.
  PromoteToComplex(x);
  EXPECT_EQ(TypeOf(*x), "complex number");
  EXPECT_EQ(x->ToComplexNumber(), TQBC(2, 0));
  TQBObjectPtr t = Txt(u"a");
  // Anything that is not a number is left as it is, without an exception.
  PromoteToComplex(t);
  EXPECT_TRUE(t->Is<TTestText>());
}

TEST(NumberConversions, RealsAndComplexesToExactNumbers) {
  TRationalNumber q;
  EXPECT_TRUE(R(0.5L)->TryToRat(q));
  EXPECT_EQ(q, MakeRational(1, 2));
  int64_t n;
  // The Try methods report failure by returning false, and n is read only after a successful call.
  EXPECT_FALSE(R(0.5L)->TryToQBI(n));
  // An imaginary part of 1e-20 is small enough to be ignored, so 7+1e-20i still converts to the
  // integer 7.
  EXPECT_TRUE(C(7, 1e-20L)->TryToQBI(n));
  EXPECT_EQ(n, 7);
  EXPECT_EQ(MessageText<EQuorbexObjectException>([] { C(1, 1)->ToRealNumber(); }),
            "Complex number " + Text(*C(1, 1)) + " cannot be converted to a real number.");
}

// A display style replaces the digits in every kind of number; the explained text then adds nothing.
TEST(NumberText, DisplayStyles) {
  TNum i = I(0), q = Q(2, 2), r = R(0.5L);
  // The instrument is looked up by value from 0, so the rational 2/2 selects entry 1.
  for (TQuorbexNumber* n : {i.get(), q.get(), r.get()}) n->SetStyle(fsMidiInstrument);
  EXPECT_EQ(Text(*i), "Acoustic Grand Piano");
  EXPECT_EQ(Text(*q), "Bright Acoustic Piano");
  EXPECT_EQ(Text(*r), "0.5");  // not a whole number: no instrument
  EXPECT_EQ(Utf16ToUtf8(i->ExplainedOutput(DefaultFormatOptions)), "Acoustic Grand Piano");
  EXPECT_EQ(Utf16ToUtf8(r->ExplainedOutput(DefaultFormatOptions)), "0.5");
}

// The console shows a recognised closed form after the digits; whole reals and unknown values stand alone.
TEST(NumberText, ExplainedReals) {
  const std::string sqrt2 = Text(*R(std::sqrt(2.0L)));
  // The expected text reuses the displayed digits and then adds a tab and the closed form in
  // brackets.
  EXPECT_EQ(Utf16ToUtf8(R(std::sqrt(2.0L))->ExplainedOutput(DefaultFormatOptions)), sqrt2 + "\t(=\u221a2)");
  EXPECT_EQ(Utf16ToUtf8(R(0.75L)->ExplainedOutput(DefaultFormatOptions)), "0.75\t(=3/4)");
  EXPECT_EQ(Utf16ToUtf8(R(2.0L)->ExplainedOutput(DefaultFormatOptions)), "2");
  // No closed form is found for this value, so only the 12 rounded digits appear.
  EXPECT_EQ(Utf16ToUtf8(R(0.1234567890123456789L)->ExplainedOutput(DefaultFormatOptions)), "0.123456789012");
  // Beyond the 64-bit integers (sums that left them, 1e19) the real stands alone instead of failing.
  for (long double big : {1e19L, -1e19L, 9223372036854775808.0L, 1e300L})
    EXPECT_EQ(ExplainedOutputOf(big), Text(*R(big))) << static_cast<double>(big);
  // The symbolic search of 0.002 ends in a fraction beyond the rationals: the digits still show.
  EXPECT_EQ(ExplainedOutputOf(0.002L), "0.002");
}

TEST(NumberText, SpokenReals) {
  // Each minus is spoken as the word with a space on both sides, which explains the leading space
  // and the double space before the exponent.
  EXPECT_EQ(Utf16ToUtf8(R(-1.5e-20L)->ToSpeech()), " negative 1.5 times 10 raised to the power of  negative 20");
  EXPECT_EQ(Utf16ToUtf8(R(2.5L)->ToSpeech()), "2.5");
}
