// Continued fractions of reals and rationals, folding terms back, and closed-form recognition.
#include <gtest/gtest.h>

#include "QBTestSupport.h"

#include <climits>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "QBException.h"
#include "QBFormat.h"
#include "QBFpMode.h"
#include "QBNumErrors.h"
#include "QBNumFormat.h"
#include "QBSymbolic.h"

namespace {

using R = TRationalNumber;
using Terms = std::vector<int64_t>;

constexpr long double kPi = std::numbers::pi_v<long double>;
constexpr long double kE = std::numbers::e_v<long double>;

std::string U8(const String& s) { return Utf16ToUtf8(s); }

// Prints the two fields as they are stored, so the tests also see the sign, the reduction and the
// invalid value 0/0.
std::string Fr(const R& r) { return std::to_string(r.Numerator) + "/" + std::to_string(r.Denominator); }

Terms CF(long double x, int32_t maxTerms = 18) {
  Terms t;
  ContinuedFraction(x, maxTerms, t);
  return t;
}

Terms RationalCF(const R& q) {
  Terms t;
  RationalToContinuedFraction(q, t);
  return t;
}


// The check is non-fatal because ASSERT_TRUE cannot be used in a function that returns a value. A
// failed parse is reported with its text and the caller goes on.
long double FromText(const char* text) {
  long double v = 0;
  EXPECT_TRUE(TryCStrToReal(text, v)) << text;
  return v;
}

}  // namespace

TEST(ContinuedFraction, TermsOfReals) {
  const long double inf = std::numeric_limits<long double>::infinity();
  struct Case {
    const char* what;
    long double x;
    int32_t maxTerms;
    // Expected terms follow floor and reciprocal. For -0.5 the floor is -1, which leaves 0.5, and
    // 1/0.5 gives 2. For 0.75 the floor is 0, then 1/0.75 = 1.33 gives 1, and 1/0.33 gives 3. An
    // empty list means the value was rejected.
    Terms expected;
  } cases[] = {
      {"2.5", 2.5L, 18, {2, 2}},
      {"-0.5", -0.5L, 18, {-1, 2}},
      {"3", 3, 18, {3}},
      {"0.75", 0.75L, 18, {0, 1, 3}},
      {"just below an integer", 3 - 1e-10L, 18, {3}},
      {"pi, three terms", kPi, 3, {3, 7, 15}},
      {"-2^63 is in range", -9223372036854775808.0L, 18, {INT64_MIN}},
      {"1e19 is out of range", 1e19L, 18, {}},
      {"infinity", inf, 18, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(CF(c.x, c.maxTerms), c.expected) << c.what;
  const Terms pi = CF(kPi);
  ASSERT_EQ(pi.size(), 18u);
  EXPECT_EQ(Terms(pi.begin(), pi.begin() + 12), (Terms{3, 7, 15, 1, 292, 1, 1, 1, 2, 1, 3, 1}));
  // The stopping tolerance is 10⁻⁶·k³: a remainder of 2·10⁻⁵ ends the expansion at the third term,
  // one of 5·10⁻⁵ does not.
  EXPECT_EQ(CF(1 / (2 + 1 / (3 + 2e-5L))), (Terms{0, 2, 3}));
  // At the third term the tolerance is 27·10⁻⁶ = 2.7·10⁻⁵, which lies between the two remainders.
  // Here the expansion goes on, and 1/(5·10⁻⁵) = 20000 becomes the fourth term.
  EXPECT_EQ(CF(1 / (2 + 1 / (3 + 5e-5L))), (Terms{0, 2, 3, 20000}));
  // The 9 is a marker: terms are appended to the caller's vector, which is not cleared first. CF
  // and RationalCF therefore start from an empty one.
  Terms appended{9};
  ContinuedFraction(2.5L, 18, appended);
  EXPECT_EQ(appended, (Terms{9, 2, 2}));
}

TEST(ContinuedFraction, NaNIsTheInvalidOperationOnTheWorker) {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  EXPECT_EQ(CF(nan), Terms{});  // GUI mode: the range test fails and nothing is appended
  // The GUI-mode check has to stand before this line, since from here on the same NaN raises
  // EInvalidOp instead of giving an empty list.
  TFpModeScope worker(TFpMode::fpWorker);
  EXPECT_THROW(CF(nan), EInvalidOp);
  EXPECT_THROW(ToSymbolicForm(nan, 0), EInvalidOp);
}

TEST(ContinuedFraction, TermsOfRationals) {
  // Filled field by field so that the denominator is really negative. 7/-3 must expand like -7/3:
  // the floor is -3, which leaves 2/3, then 3/2 gives 1 and leaves 1/2, which gives 2.
  TRationalNumber negDen;
  negDen.Numerator = 7;
  negDen.Denominator = -3;
  EXPECT_EQ(RationalCF(R(-7, 3)), (Terms{-3, 1, 2}));
  EXPECT_EQ(RationalCF(negDen), (Terms{-3, 1, 2}));
  EXPECT_EQ(RationalCF(R(0, 5)), (Terms{0}));
  EXPECT_EQ(RationalCF(R(355, 113)), (Terms{3, 7, 16}));
  // floor(p/q)·q would leave 64 bits here
  EXPECT_EQ(RationalCF(R(INT64_MIN, 3)), (Terms{-3074457345618258603, 3}));
  EXPECT_EQ(MessageText<EMathException>([] { RationalCF(InvalidRationalNumber); }), "Rational number with zero denominator.");
}

TEST(ContinuedFraction, FoldingBack) {
  // Folding runs from the last term to the first: 2 + 1/2 = 5/2, then 1 + 2/5 = 7/5.
  EXPECT_EQ(Fr(ContinuedFractionToRational({1, 2, 2})), "7/5");
  EXPECT_EQ(Fr(ContinuedFractionToRational({-3, 1, 2})), "-7/3");
  EXPECT_EQ(Fr(ContinuedFractionToRational({5})), "5/1");
  // No terms is not an error here: the result is the invalid fraction 0/0, and callers have to
  // test valid().
  const R empty = ContinuedFractionToRational({});
  EXPECT_EQ(Fr(empty), "0/0");
  EXPECT_FALSE(empty.valid());
  EXPECT_EQ(MessageText<EMathException>([] { ContinuedFractionToRational({1, 0}); }), "Division by zero.");
  // The exact value is (8·10^18 + 1)/2, whose numerator would still fit in int64_t. The guard thus
  // refuses values before the type's own limit is reached.
  EXPECT_EQ(MessageText<EMathException>([] { ContinuedFractionToRational({4000000000000000000, 2}); }),
            "Rational number cannot be represented.");
  // These are the terms of INT64_MIN/3 from the test above. Folding would give the numerator
  // -3074457345618258603·3 + 1 = INT64_MIN, so this fraction can be expanded but not folded back.
  EXPECT_EQ(MessageText<EMathException>([] { ContinuedFractionToRational({-3074457345618258603, 3}); }),
            "Rational number cannot be represented.");
  // The texts match only if both sides are in lowest terms: 123456789 and 987654321 share the
  // factor 9, so R must hold them reduced. INT64_MAX / 4 keeps the numerator clear of the overflow
  // guard.
  for (const R& q : {R(355, 113), R(-1, 1000000007), R(123456789, 987654321), R(INT64_MAX / 4, 3)})
    EXPECT_EQ(Fr(ContinuedFractionToRational(RationalCF(q))), Fr(q));
  // A long list is folded without deep recursion.
  const Terms ones(100000, 1);
  EXPECT_THROW(ContinuedFractionToRational(ones), EMathException);  // Fibonacci ratios overflow
  // A list of n ones folds to the Fibonacci ratio F(n+1)/F(n), here F(41)/F(40).
  EXPECT_EQ(Fr(ContinuedFractionToRational(Terms(40, 1))), "165580141/102334155");
}

TEST(ContinuedFraction, RealToRational) {
  EXPECT_EQ(Fr(RealToRational(0.75L)), "3/4");
  // 1/3 has no exact binary form. The fraction comes out small because the expansion stops within
  // its tolerance instead of following the rounding error.
  EXPECT_EQ(Fr(RealToRational(1.0L / 3)), "1/3");
  EXPECT_EQ(Fr(RealToRational(-2.5L)), "-5/2");
  EXPECT_EQ(Fr(RealToRational(0)), "0/1");
  const R pi = RealToRational(kPi);
  EXPECT_NEAR(static_cast<double>(static_cast<long double>(pi) - kPi), 0.0, 1e-9);
  // 1e30 lies outside the 64-bit range of a term, and the caller gets an invalid fraction, not an
  // exception.
  EXPECT_FALSE(RealToRational(1e30L).valid());
}

TEST(SymbolicForm, RecognisesTheClosedForms) {
  struct Case {
    const char* what;
    long double x;
    // The text uses U+2212 for the minus sign, not the ASCII hyphen. A coefficient of 1 is left
    // out, a numerator of 1 puts the divisor after the symbol (π/2), and other fractions stand in
    // parentheses before it ((2/3)⋅π³).
    const char* text;
    // The irrational factor expected in Sym, without its coefficient. It is empty when the value
    // is a plain fraction.
    const char* sym;
  } cases[] = {
      {"0.75", 0.75L, "3/4", ""},
      {"-7/3", -7.0L / 3, "\u22127/3", ""},
      {"2 pi, 80-bit literal", 6.283185307179586476925L, "2\u22C5\u03C0", "\u03C0"},
      {"2 pi, parsed", FromText("6.283185307179586476925"), "2\u22C5\u03C0", "\u03C0"},
      {"pi/2", kPi / 2, "\u03C0/2", "\u03C0"},
      {"-pi/3", -kPi / 3, "\u2212\u03C0/3", "\u03C0"},
      {"sqrt 2/2", std::sqrt(2.0L) / 2, "\u221A2/2", "\u221A2"},
      {"3 e^2", 3 * std::exp(2.0L), "3\u22C5e\u00B2", "e\u00B2"},
      {"1/sqrt(2 pi)", 1 / std::sqrt(2 * kPi), "(\u221A(2\u03C0))\u207B\u00B9", "(\u221A(2\u03C0))\u207B\u00B9"},
      {"sqrt pi", std::sqrt(kPi), "\u221A\u03C0", "\u221A\u03C0"},
      {"5 sqrt(2 pi)", 5 * std::sqrt(2 * kPi), "5\u22C5\u221A(2\u03C0)", "\u221A(2\u03C0)"},
      {"2/sqrt pi", 2 / std::sqrt(kPi), "2\u22C5(\u221A\u03C0)\u207B\u00B9", "(\u221A\u03C0)\u207B\u00B9"},
      {"pi^2/6", kPi * kPi / 6, "\u03C0\u00B2/6", "\u03C0\u00B2"},
      {"2 pi^3/3", 2 * kPi * kPi * kPi / 3, "(2/3)\u22C5\u03C0\u00B3", "\u03C0\u00B3"},
      {"1/pi", 1 / kPi, "\u03C0\u207B\u00B9", "\u03C0\u207B\u00B9"},
      {"4/pi^2", 4 / (kPi * kPi), "4\u22C5\u03C0\u207B\u00B2", "\u03C0\u207B\u00B2"},
      {"e", kE, "e", "e"},
      {"sqrt e/2", std::sqrt(kE) / 2, "\u221Ae/2", "\u221Ae"},
      {"e^3", std::exp(3.0L), "e\u00B3", "e\u00B3"},
      {"-1/e", -1 / kE, "\u2212e\u207B\u00B9", "e\u207B\u00B9"},
      {"7/e^2", 7 / (kE * kE), "7\u22C5e\u207B\u00B2", "e\u207B\u00B2"},
      {"sqrt 15", std::sqrt(15.0L), "\u221A15", "\u221A15"},
      {"-sqrt 97/3", -std::sqrt(97.0L) / 3, "\u2212\u221A97/3", "\u221A97"},
  };
  for (const auto& c : cases) {
    const TSimpleSymbolicForm f = ToSymbolicForm(c.x, 0);
    EXPECT_TRUE(f.valid()) << c.what;
    EXPECT_EQ(U8(f.ToString(DefaultFormatOptions)), c.text) << c.what;
    EXPECT_EQ(U8(f.Sym), c.sym) << c.what;
  }
  // The form stands for A + B·SymVal, here 0 + 2·π. SymVal is compared exactly, so it must be the
  // same long double as kPi.
  const TSimpleSymbolicForm twoPi = ToSymbolicForm(6.283185307179586476925L, 0);
  EXPECT_EQ(Fr(twoPi.A), "0/1");
  EXPECT_EQ(Fr(twoPi.B), "2/1");
  EXPECT_EQ(twoPi.SymVal, kPi);
}

TEST(SymbolicForm, NoCandidate) {
  const long double inf = std::numeric_limits<long double>::infinity();
  // Sums such as √3 + 1 and π + e, and products of two constants such as √2·π, match no form; 1e30
  // and infinity are out of range. The form still carries the number itself, so converting it back
  // returns x.
  for (long double x : {std::sqrt(3.0L) + 1, std::sqrt(2.0L) * kPi, 1e30L, inf, kPi + kE}) {
    const TSimpleSymbolicForm f = ToSymbolicForm(x, 0);
    EXPECT_FALSE(f.valid()) << static_cast<double>(x);
    EXPECT_EQ(static_cast<long double>(f), x);
    EXPECT_EQ(f.ToString(DefaultFormatOptions), u"");
  }
  // NaN is tested apart from the loop because it compares unequal to itself, so EXPECT_EQ would
  // fail even on a correct result.
  const TSimpleSymbolicForm nan = ToSymbolicForm(std::numeric_limits<long double>::quiet_NaN(), 0);
  EXPECT_FALSE(nan.valid());
  EXPECT_TRUE(std::isnan(static_cast<long double>(nan)));
}

TEST(SymbolicForm, ZeroAndPreferences) {
  // Every step finds 0 with denominator 1; under each order the first found, the plain fraction, wins.
  for (int32_t preference : {0, 1, 2}) {
    const TSimpleSymbolicForm f = ToSymbolicForm(0, preference);
    EXPECT_TRUE(f.valid());
    EXPECT_EQ(f.Sym, u"") << preference;
    EXPECT_EQ(f.ToString(DefaultFormatOptions), u"0");
  }
  for (int32_t preference : {1, 7})
    EXPECT_EQ(U8(ToSymbolicForm(kPi / 2, preference).ToString(DefaultFormatOptions)), "\u03C0/2");
}

// The folding error is not turned into an invalid form. Unlike 1e30, which quietly yields no
// candidate, this input makes ToSymbolicForm throw, and callers must be ready for that.
TEST(SymbolicForm, UnrepresentableApproximationPassesOut) {
  // 4·10^18 + 1/2 is exact in 80 bits; its two terms fold back to a numerator beyond the guard.
  EXPECT_EQ(MessageText<EMathException>([] { ToSymbolicForm(4000000000000000000.5L, 0); }), "Rational number cannot be represented.");
}
