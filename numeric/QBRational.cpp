// Exact rational arithmetic with its overflow guard, decimal digit extraction and the texts of
// rationals and simple symbolic forms.
#include "QBRational.h"

#include <algorithm>
#include <climits>
#include <string>

#include "QBException.h"
#include "QBFormat.h"
#include "QBNumErrors.h"
#include "QBSymbolic.h"

namespace {

using Int128 = __int128;

// Stands between the two terms of a symbolic form; the sign of a single number comes from the
// MinusSign format option instead, so the two characters can differ.
constexpr char16_t kMinus = u'\u2212';
constexpr char16_t kDot = u'\u22C5';
// Marks a digit position that was not found; for X = 0 it remains in AFirstSig, since no digit is
// non-zero.
constexpr int32_t kUnset = INT32_MAX;
// Denominators from this one on (18 digits) would let the digit remainders leave 64 bits.
constexpr int64_t kLargestDenominatorBound = 100000000000000000;

// A product is used only when it lies in [−2^62, (2^63 − 1)/2], so that a sum of two such
// values can never leave 64 bits. Exact in 128 bits, so no rounding can let one slip through.
constexpr Int128 kGuardLow = -(Int128(1) << 62);
// (2^63 − 1)/2 is not whole, so 2^62 − 1 is the largest integer inside the bound. Two such values
// add up to 2^63 − 2, and two low bounds to exactly −2^63.
constexpr Int128 kGuardHigh = (Int128(1) << 62) - 1;

bool PassesGuard(Int128 p) { return p >= kGuardLow && p <= kGuardHigh; }

Int128 Magnitude(Int128 a) { return a < 0 ? -a : a; }

// Euclid on magnitudes; 128 bits hold |−2^63| without the wrap of a 64-bit absolute value.
Int128 Gcd(Int128 a, Int128 b) {
  a = Magnitude(a);
  b = Magnitude(b);
  // For 12 and 18 the pair runs (12, 18), (18, 12), (12, 6), (6, 0), giving 6. A zero operand
  // gives the magnitude of the other one.
  while (b != 0) {
    const Int128 t = a % b;
    a = b;
    b = t;
  }
  return a;
}

// Negates in unsigned arithmetic, which wraps by definition, so −2^63 gives 2^63 where a signed
// negation would overflow.
uint64_t UMagnitude(int64_t a) { return a < 0 ? 0 - static_cast<uint64_t>(a) : static_cast<uint64_t>(a); }

// Skips the normalisation of the two-argument constructor, so it neither reduces nor raises.
// Callers pass a pair already in lowest terms and settle the sign of the denominator themselves.
TRationalNumber FromFields(int64_t n, int64_t d) {
  TRationalNumber r;
  r.Numerator = n;
  r.Denominator = d;
  return r;
}

// (X.num·fx ± Y.num·fy)/L over the least common multiple L of the denominators.
TRationalNumber AddSigned(const TRationalNumber& X, const TRationalNumber& Y, bool subtract) {
  if (!X.valid() || !Y.valid()) return InvalidRationalNumber;
  // 1/6 + 1/4 has g = 2 and lcm = 12, hence a = 2, b = 3 and the result 5/12. Both denominators
  // are non-zero after the test above, so g is at least 1.
  const Int128 g = Gcd(X.Denominator, Y.Denominator);
  const Int128 lcm = Int128(X.Denominator) / g * Y.Denominator;
  // Checked before scaling: with the lcm within 2^62 in magnitude, a numerator times its factor
  // stays within 2^125 and cannot overflow the 128-bit products below.
  if (!PassesGuard(lcm)) return InvalidRationalNumber;
  const Int128 a = Int128(X.Numerator) * (lcm / X.Denominator);
  const Int128 b = Int128(Y.Numerator) * (lcm / Y.Denominator);
  // Strictly inside (−2^62, 2^62 − 1), so that the sum or difference fits.
  auto scaledOk = [](Int128 v) { return v > kGuardLow && v < kGuardHigh; };
  if (!scaledOk(a) || !scaledOk(b)) return InvalidRationalNumber;
  const Int128 n = subtract ? a - b : a + b;
  // The constructor reduces once more, because the sum over the lcm need not be in lowest terms:
  // 1/6 + 1/3 gives 3/6, then 1/2.
  return TRationalNumber(static_cast<int64_t>(n), static_cast<int64_t>(lcm));
}

// Appends the c integer digits, a separator before every group of g counted from the right.
void AppendIntegerDigits(String& s, const std::vector<int32_t>& digits, int c, int g, char16_t sep) {
  for (int i = 0; i < c; ++i) {
    // With c = 7 and g = 3 the separators come before i = 1 and i = 4, as in 1 234 567. The test i
    // > 0 keeps one from leading a six-digit number. Digits missing at the end are written as 0.
    if (g != 0 && i > 0 && (c - i) % g == 0) s += sep;
    s += static_cast<char16_t>(u'0' + (i < static_cast<int>(digits.size()) ? digits[i] : 0));
  }
}

// Appends the digits from index `from` on, a separator after every h of them.
void AppendFractionDigits(String& s, const std::vector<int32_t>& digits, int from, int h, char16_t sep) {
  for (int t = 0; from + t < static_cast<int>(digits.size()); ++t) {
    // The separator is written before the next digit, not after a full group, so a fraction whose
    // length is a multiple of h does not end in one.
    if (h != 0 && t > 0 && t % h == 0) s += sep;
    s += static_cast<char16_t>(u'0' + digits[from + t]);
  }
}

}  // namespace

// TRationalNumber -----------------------------------------------------------------------------

TRationalNumber::TRationalNumber(int64_t ANumerator, int64_t ADenominator)
    : Numerator(ANumerator), Denominator(ADenominator) {
  // A zero denominator therefore raises here; the invalid value 1/0 can only be made by setting
  // the fields.
  ToSimplestForm();
}

TRationalNumber::operator long double() const {
  return static_cast<long double>(Numerator) / static_cast<long double>(Denominator);
}

void TRationalNumber::ToSimplestForm() {
  if (Denominator == 0) throw EMathException(u"Rational number with zero denominator.");
  if (Numerator == 0) {
    // Zero gets the single form 0/1, which operator== relies on when it compares the fields of
    // normalised copies.
    Denominator = 1;
    return;
  }
  const uint64_t g = static_cast<uint64_t>(Gcd(Numerator, Denominator));
  // Divide magnitudes: g can be 2^63 (both fields −2^63), which no int64 holds.
  auto divide = [g](int64_t v) {
    // For v = −2^63 and g = 1, m is 2^63 and 0 − m converts back to −2^63. A non-negative v gives
    // m of at most 2^63 − 1, which always fits.
    const uint64_t m = UMagnitude(v) / g;
    return v < 0 ? static_cast<int64_t>(0 - m) : static_cast<int64_t>(m);
  };
  Numerator = divide(Numerator);
  Denominator = divide(Denominator);
  if (Denominator < 0) {
    // Tested after the reduction, so −2^63/−2 still becomes 2^62/1, while −2^63/−3 cannot be
    // reduced and raises. The arithmetic operators report overflow differently, by returning the
    // invalid value.
    if (Numerator == INT64_MIN || Denominator == INT64_MIN) ErrNoRep();
    Numerator = -Numerator;
    Denominator = -Denominator;
  }
}

void TRationalNumber::ErrNoRep() { throw EMathException(u"Rational number cannot be represented."); }

TRationalNumber operator+(const TRationalNumber& X, const TRationalNumber& Y) { return AddSigned(X, Y, false); }

TRationalNumber operator-(const TRationalNumber& X, const TRationalNumber& Y) { return AddSigned(X, Y, true); }

TRationalNumber operator*(const TRationalNumber& X, const TRationalNumber& Y) {
  if (!X.valid() || !Y.valid()) return InvalidRationalNumber;
  Int128 n = Int128(X.Numerator) * Y.Numerator;
  Int128 d = Int128(X.Denominator) * Y.Denominator;
  if (PassesGuard(n) && PassesGuard(d)) return TRationalNumber(static_cast<int64_t>(n), static_cast<int64_t>(d));
  // Cancelling across first can bring a product back into range.
  const TRationalNumber a = MakeRational(X.Numerator, Y.Denominator);
  // For 2^40/3^25 · 3^25/2^40 both direct products exceed the guard, but the crosswise pairs
  // 2^40/2^40 and 3^25/3^25 each reduce to 1/1. With operands in lowest terms nothing is left to
  // cancel afterwards, so a second failure is final.
  const TRationalNumber b = MakeRational(Y.Numerator, X.Denominator);
  n = Int128(a.Numerator) * b.Numerator;
  d = Int128(a.Denominator) * b.Denominator;
  if (PassesGuard(n) && PassesGuard(d)) return TRationalNumber(static_cast<int64_t>(n), static_cast<int64_t>(d));
  return InvalidRationalNumber;
}

// A zero Y raises in inv(), even when X is invalid; an invalid Y comes back invalid from inv() and
// makes the product invalid.
TRationalNumber operator/(const TRationalNumber& X, const TRationalNumber& Y) { return X * Y.inv(); }

TRationalNumber operator-(const TRationalNumber& X) {
  if (!X.valid() || X.Numerator == INT64_MIN) return InvalidRationalNumber;
  return FromFields(-X.Numerator, X.Denominator);
}

bool operator==(const TRationalNumber& X, const TRationalNumber& Y) {
  TRationalNumber x = X, y = Y;
  x.ToSimplestForm();
  y.ToSimplestForm();
  return x.Numerator == y.Numerator && x.Denominator == y.Denominator;
}

TRationalNumber TRationalNumber::Power(const TRationalNumber& X, int64_t N) {
  // 0^0 has no value here, and the limit on N bounds the loop below to 1000 multiplications.
  if (!X.valid() || (X.Numerator == 0 && N == 0) || N < -1000 || N > 1000) return InvalidRationalNumber;
  TRationalNumber r = 1;
  for (int64_t i = N < 0 ? -N : N; i > 0 && r.valid(); --i) r = r * X;
  // Inverting last lets the loop handle positive powers only: (2/3)^−2 becomes 4/9, then 9/4. A
  // zero base with a negative exponent raises in inv().
  if (N < 0 && r.valid()) r = r.inv();
  return r;
}

TRationalNumber TRationalNumber::inv() const {
  if (!valid()) return InvalidRationalNumber;
  if (Numerator == 0) throw EMathException(u"Division by zero.");
  TRationalNumber r = FromFields(Denominator, Numerator);
  // Swapping the fields keeps lowest terms but moves a minus sign below: −2/3 turns into 3/−2 and
  // then −3/2. A field of −2^63 has no positive counterpart, so that case returns the invalid
  // value.
  if (r.Denominator < 0) {
    if (r.Numerator == INT64_MIN || r.Denominator == INT64_MIN) return InvalidRationalNumber;
    r.Numerator = -r.Numerator;
    r.Denominator = -r.Denominator;
  }
  return r;
}

TRationalNumber TRationalNumber::sqr() const { return *this * *this; }

TRationalNumber TRationalNumber::Abs() const {
  // An invalid value needs no test of its own: 1/0 passes through as 1/0.
  if (Numerator == INT64_MIN) return InvalidRationalNumber;
  return FromFields(Numerator < 0 ? -Numerator : Numerator, Denominator);
}

int32_t TRationalNumber::Sign() const {
  auto sgn = [](int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; };
  // Multiplying both signs also covers a negative denominator set field by field; the invalid
  // value gives 0.
  return sgn(Numerator) * sgn(Denominator);
}

String TRationalNumber::ToString(const TFormatOptions& AFormatOptions) const {
  // No decimal expansion reads back as the same fraction; the fraction itself does, in the language's base 10.
  if (IsReadBackForm(AFormatOptions)) {
    TFormatOptions o = AFormatOptions;
    o.Numbers.Base = 10;
    o.Numbers.MinLength = 0;
    o.Numbers.IntGrouping = 0;
    // Must precede ToSimplestForm, which raises for a zero denominator.
    if (!valid()) return u"NaN";
    TRationalNumber x = *this;
    x.ToSimplestForm();
    if (x.Denominator == 1) return IntToStrBase(o, x.Numerator);
    return IntToStrBase(o, x.Numerator) + u"/" + IntToStrBase(o, x.Denominator);
  }
  if (AFormatOptions.Numbers.NumberFormat != nfFraction) return ToDecimalString(AFormatOptions);
  if (Denominator == 1) return IntToStrBase(AFormatOptions, Numerator);
  return IntToStrBase(AFormatOptions, Numerator) + u"/" + IntToStrBase(AFormatOptions, Denominator);
}

String TRationalNumber::ToString(const TFormatOptions& AFormatOptions, StringView ASymbol) {
  // Modifies the object, so the tests for ±1 below see lowest terms: 3/3 prints as the bare
  // symbol. A caller that must keep its value passes a copy, as TSimpleSymbolicForm::ToString
  // does.
  ToSimplestForm();
  const String sym(ASymbol);
  const char16_t m = AFormatOptions.Numbers.MinusSign;
  if (Denominator == 1) {
    if (Numerator == 1) return sym;
    if (Numerator == -1) return m + sym;
    return IntToStrBase(AFormatOptions, Numerator) + kDot + sym;
  }
  const String d = IntToStrBase(AFormatOptions, Denominator);
  if (Numerator == 1) return sym + u"/" + d;
  if (Numerator == -1) return m + sym + u"/" + d;
  // The coefficient goes through the one-argument ToString, so outside the read-back form it is a
  // fraction only under nfFraction and a decimal otherwise.
  return u"(" + ToString(AFormatOptions) + u")" + kDot + sym;
}

String TRationalNumber::ToDecimalString(const TFormatOptions& AFormatOptions) const {
  if (!valid()) return u"NaN";
  const auto& o = AFormatOptions.Numbers;
  TRationalNumber x = *this;
  x.ToSimplestForm();
  const TNumberFormat nf = o.NumberFormat;
  const bool general = nf != nfFixed && nf != nfExponent && nf != nfDefExp;  // nfDefault, nfFraction
  if (x.Denominator == 1 && general) return IntToStrBase(AFormatOptions, x.Numerator);
  // ExtractRationalDigits raises for denominators of 18 or more digits, so these values take the
  // floating-point route.
  if (x.Denominator >= kLargestDenominatorBound) return RealToStr(AFormatOptions, static_cast<long double>(x));

  const int32_t mode = nf == nfFixed ? 1 : (nf == nfExponent || nf == nfDefExp) ? 2 : 3;
  const bool keepZeros = nf == nfFixed || nf == nfExponent;
  // Zero decimals are meaningful for fixed notation, but a number needs at least one significant
  // digit.
  const int32_t count = nf == nfFixed ? o.NumDigits : std::max<int32_t>(o.NumDigits, 1);
  std::vector<int32_t> digits;
  int32_t firstSig, firstPos;
  ExtractRationalDigits(x, count, mode, digits, firstSig, firstPos, true, keepZeros);

  const bool negative = x.Numerator < 0;
  const int n = static_cast<int>(digits.size());
  const bool scientific = mode == 2;
  // firstPos is the exponent of the first digit: 123.45 has firstPos 2, hence c = 3 integer digits
  // and f = n − 3 decimals.
  const int c = scientific ? 1 : firstPos + 1;
  const int f = n - c;
  if (!scientific) {
    // Switches to an exponent when the requested digits do not reach the units (123456.5 with 3
    // digits has c = 6) or when the first non-zero digit lies beyond the fourth decimal (1/100000
    // has firstSig = −5). The recursion ends after one step, because nfDefExp selects mode 2.
    if (nf != nfFixed && (count < c || firstSig < -4))
      return ToDecimalString(WithNumberFormat(AFormatOptions, nfDefExp));
    String s;
    // A negative value that rounds to zero loses its sign: −1/1000 with two decimals gives 0.00.
    if (negative && std::any_of(digits.begin(), digits.end(), [](int32_t d) { return d != 0; })) s += o.MinusSign;
    AppendIntegerDigits(s, digits, c, o.IntGrouping, o.IntGropingChar);
    if (f > 0) {
      s += o.DecimalSeparator;
      AppendFractionDigits(s, digits, c, o.FracGrouping, o.FracGroupingChar);
    }
    return s;
  }
  String s;
  if (negative) s += o.MinusSign;
  AppendIntegerDigits(s, digits, 1, 0, 0);
  if (f > 0) {
    s += o.DecimalSeparator;
    AppendFractionDigits(s, digits, 1, o.FracGrouping, o.FracGroupingChar);
  }
  s += o.PrettyExp ? String{kDot, u'1', u'0', u'^'} : String(u"E");
  if (firstPos < 0) s += o.MinusSign;
  else if (nf == nfExponent && !o.PrettyExp) s += u'+';
  s += UIntToStr(UMagnitude(firstPos));
  return s;
}

String TRationalNumber::str() const {
  if (Denominator == 1) return IntToStr(Numerator);
  return IntToStr(Numerator) + u"/" + IntToStr(Denominator);
}

TRationalNumber MakeRational(int64_t ANumerator, int64_t ADenominator) {
  return TRationalNumber(ANumerator, ADenominator);
}

TRationalNumber RealToRational(long double x) {
  std::vector<int64_t> terms;
  ContinuedFraction(x, 18, terms);
  return ContinuedFractionToRational(terms);
}

// Digit extraction ------------------------------------------------------------------------------

void ExtractRationalDigits(const TRationalNumber& X, int32_t ACount, int32_t AMode, std::vector<int32_t>& ADigits,
                           int32_t& AFirstSig, int32_t& AFirstPos, bool ARound, bool AKeepZeros) {
  if (AMode < 1 || AMode > 3) throw Exception(Format(u"Unsupported rational digit extraction mode: %d", AMode));
  ADigits.clear();
  AFirstSig = kUnset;
  AFirstPos = kUnset;
  TRationalNumber x = X;
  x.ToSimplestForm();
  // The digits come from long division on the decimal text of the magnitude; the sign is dropped
  // here and the caller writes it.
  const std::string num = std::to_string(UMagnitude(x.Numerator));
  const int64_t den = x.Denominator;
  const std::string denDigits = std::to_string(den);
  // With at most 17 digits in den, 10·r plus a digit stays below 10^18 and fits into rem.
  if (denDigits.size() >= 18) throw EMathException(u"Denominator too large.");
  // A count below the smallest meaningful one would never reach its end condition.
  const int64_t count = AMode == 1 ? std::max<int64_t>(ACount, 0) : std::max<int64_t>(ACount, 1);

  const int len = static_cast<int>(denDigits.size());
  // For 22/7, j starts at 1 with rem = 2: the tens digit is 0, then rem = 22 gives 3 at the units.
  // For 1/40, rem is padded to 10 and j = −1, so the division starts at the tenths.
  int64_t j = static_cast<int64_t>(num.size()) - len;  // exponent of the next quotient digit
  int64_t rem = 0;
  for (int i = 0; i < len; ++i) rem = rem * 10 + (i < static_cast<int>(num.size()) ? num[i] - '0' : 0);
  // Exactly j numerator digits remain unread while j is positive, so the reads in the loop never
  // pass the end of num.
  size_t nextDigit = len;

  bool roundTest = false;
  bool roundUp = false;
  bool produce = true;
  if (x.Numerator == 0) {
    ADigits.assign(static_cast<size_t>(AMode == 1 ? count + 1 : count), 0);
    AFirstPos = 0;
    produce = false;
  } else if (AMode == 1 && j < 0) {
    ADigits.assign(static_cast<size_t>(std::min(count + 1, -j)), 0);  // units and leading decimal zeros
    AFirstPos = 0;
    // With two decimals and j = −4 the value is below 0.001 and cannot round up to 0.01. At j = −3
    // the first quotient digit is the first dropped one and serves only for rounding.
    if (-j > count + 1) produce = false;
    else if (-j == count + 1) roundTest = true, produce = ARound;
  } else if (AMode == 3 && j < 0) {
    ADigits.assign(static_cast<size_t>(-j), 0);
    AFirstPos = 0;
  }

  int64_t k = 0;  // significant digits so far
  while (produce) {
    const int32_t q = static_cast<int32_t>(rem / den);
    const int64_t r = rem % den;
    // This pass computes only the first dropped digit. Rounding half away from zero needs no more,
    // since a 5 rounds up whatever follows.
    if (roundTest) {
      roundUp = q >= 5;
      break;
    }
    // Mode 1 skips leading zeros above the units; modes 2 and 3 skip zeros before the first
    // significant digit, except that mode 3 writes every place from the units on.
    const bool append =
        AMode == 1 ? (q != 0 || j <= 0 || !ADigits.empty()) : (q != 0 || k > 0 || (AMode == 3 && j <= 0));
    if (append) {
      ADigits.push_back(q);
      if (AFirstPos == kUnset) AFirstPos = static_cast<int32_t>(j);
      if (q != 0 || k > 0) {
        if (k == 0) AFirstSig = static_cast<int32_t>(j);
        ++k;
      }
    }
    // An exact remainder may end the loop only from the units on; stopping 100 at its first digit
    // would leave the tens and units unwritten in mode 3.
    if (!AKeepZeros && j <= 0 && r == 0) break;
    if (AMode == 1 ? j <= -count : k >= count) {
      if (!ARound) break;
      roundTest = true;
    }
    rem = 10 * r + (j > 0 ? num[nextDigit++] - '0' : 0);
    --j;
  }

  if (roundUp && !ADigits.empty()) {
    size_t i = ADigits.size();
    while (i > 0 && ADigits[i - 1] == 9) ADigits[--i] = 0;
    if (i > 0) {
      ++ADigits[i - 1];
    } else {
      // All digits were nines. 9.99 to two significant digits turns 9, 9 into 1, 0, 0; the last
      // zero is dropped to keep the count, and AFirstPos rises from 0 to 1. Mode 1 keeps the extra
      // digit, as its number of decimals is fixed.
      ADigits.insert(ADigits.begin(), 1);
      if (AFirstPos != kUnset) ++AFirstPos;
      if (AMode != 1) ADigits.pop_back();
    }
    // The carry can make an earlier digit the first non-zero one (0.0996 → 0.100, or 0.00|5 → 0.01).
    for (size_t d = 0; d < ADigits.size(); ++d)
      if (ADigits[d] != 0) {
        AFirstSig = AFirstPos - static_cast<int32_t>(d);
        break;
      }
  }

  if (!AKeepZeros) {
    size_t keep = 1;  // never the first digit
    // Mode 3 keeps each integer place, so 100 stays 1, 0, 0. In the other modes it shrinks to a
    // single 1 with AFirstPos = 2, and RationalDigits puts the zeros back.
    if (AMode == 3 && AFirstPos != kUnset && AFirstPos >= 0) keep = static_cast<size_t>(AFirstPos) + 1;
    while (ADigits.size() > keep && ADigits.back() == 0) ADigits.pop_back();
  }
}

void RationalDigits(const TRationalNumber& X, int32_t ACount, int32_t AMode, std::vector<int32_t>& AIntPart,
                    std::vector<int32_t>& AFracPart, bool ARound, bool AKeepZeros) {
  std::vector<int32_t> digits;
  int32_t firstSig, p;
  ExtractRationalDigits(X, ACount, AMode, digits, firstSig, p, ARound, AKeepZeros);
  AIntPart.clear();
  AFracPart.clear();
  if (p < 0) {
    AIntPart.push_back(0);
    // Happens in mode 2 only: 0.0012 has p = −3, so two zeros precede the digits 1, 2.
    AFracPart.assign(static_cast<size_t>(-(static_cast<int64_t>(p)) - 1), 0);
    AFracPart.insert(AFracPart.end(), digits.begin(), digits.end());
    return;
  }
  const size_t places = static_cast<size_t>(p) + 1;
  for (size_t i = places; i-- > 0;) AIntPart.push_back(i < digits.size() ? digits[i] : 0);
  if (digits.size() > places) AFracPart.assign(digits.begin() + static_cast<std::ptrdiff_t>(places), digits.end());
}

// TSimpleSymbolicForm ---------------------------------------------------------------------------

TSimpleSymbolicForm::TSimpleSymbolicForm(const TRationalNumber& AA, const TRationalNumber& AB, StringView ASym,
                                         long double ASymVal)
    : A(AA), B(AB), Sym(ASym), SymVal(ASymVal) {}

TSimpleSymbolicForm::TSimpleSymbolicForm(int64_t pA, int64_t qA, int64_t pB, int64_t qB, StringView ASym,
                                         long double ASymVal)
    : A(MakeRational(pA, qA)), B(MakeRational(pB, qB)), Sym(ASym), SymVal(ASymVal) {}

TSimpleSymbolicForm::TSimpleSymbolicForm(const TRationalNumber& AA) : A(AA) {}

TSimpleSymbolicForm::TSimpleSymbolicForm(int64_t pA, int64_t qA) : A(MakeRational(pA, qA)) {}

TSimpleSymbolicForm::TSimpleSymbolicForm(const TRationalNumber& AB, StringView ASym, long double ASymVal)
    : B(AB), Sym(ASym), SymVal(ASymVal) {}

TSimpleSymbolicForm::TSimpleSymbolicForm(int64_t pB, int64_t qB, StringView ASym, long double ASymVal)
    : B(MakeRational(pB, qB)), Sym(ASym), SymVal(ASymVal) {}

TSimpleSymbolicForm TSimpleSymbolicForm::CreateInvalid(long double Val) {
  TSimpleSymbolicForm r;
  r.SymVal = Val;
  // Must mark A rather than touch SymVal, because the conversion to long double returns SymVal for
  // an invalid form.
  r.MakeInvalid();
  return r;
}

TSimpleSymbolicForm::operator long double() const {
  if (!valid()) return SymVal;
  return static_cast<long double>(A) + static_cast<long double>(B) * SymVal;
}

String TSimpleSymbolicForm::ToString(const TFormatOptions& AFormatOptions) const {
  if (!valid()) return String();
  const TFormatOptions o = WithNumberFormat(AFormatOptions, nfFraction);
  const bool aZero = A.Numerator == 0, bZero = B.Numerator == 0;
  if (aZero && bZero) return IntToStrBase(o, 0);
  if (bZero) return A.ToString(o);
  // A copy, since the ToString overload with a symbol normalises its object and this method is
  // const.
  TRationalNumber b = B;
  if (aZero) return b.ToString(o, Sym);
  if (b.Sign() > 0) return A.ToString(o) + u" + " + b.ToString(o, Sym);
  // The minus is written as the operator between the terms, so the coefficient is negated first to
  // avoid a second sign.
  TRationalNumber negB = -b;
  return A.ToString(o) + u" " + kMinus + u" " + negB.ToString(o, Sym);
}

String TSimpleSymbolicForm::str() const {
  return Format(u"(%s, %s, %s = %g)", A.str(), B.str(), Sym, SymVal);
}

String TSimpleSymbolicForm::sstr() const { return Format(u"(%s, %s, %s)", A.str(), B.str(), Sym); }

TSimpleSymbolicForm operator+(const TRationalNumber& X, const TSimpleSymbolicForm& Y) {
  TSimpleSymbolicForm r = Y;
  // Only the rational part changes. An overflow leaves A invalid and thereby the whole form, which
  // valid() reports.
  r.A = Y.A + X;
  return r;
}

TSimpleSymbolicForm operator*(const TRationalNumber& X, const TSimpleSymbolicForm& Y) {
  return TSimpleSymbolicForm(X * Y.A, X * Y.B, Y.Sym, Y.SymVal);
}
