// Format options, their presets and the text of integers, reals and complex numbers.
#include "QBNumFormat.h"

#include <locale.h>

#include <cstdlib>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "QBException.h"
#include "QBNumUtils.h"

namespace {

constexpr char16_t kMinus = u'\u2212';
constexpr char16_t kFigureSpace = u'\u2007';
// Serves twice: as the presets' multiplication sign and as the mark RealToStr puts before a pretty
// exponent and later searches for to find where the integer part ends.
constexpr char16_t kDot = u'\u22C5';
constexpr int32_t kMaxInt = 2147483647;

}  // namespace

// The presets are read by other units' static initialisers, so they are built first.
__attribute__((init_priority(200))) const TFormatOptions DefaultFormatOptions = {
    {10, nfDefault, 12, 0, u'.', kMinus, 0, kFigureSpace, 0, kFigureSpace, true, TNumberBases{10}},
    {u'i', kDot, u'+', kMinus, true},
    {100, 8, u'e', u"(", u", ", u")"},
    {1000, u"\u21B2", false},
    {100, u"(", u", ", u")"},
    {u".", u": ", u"(", u")", u", "},
    {100, u"{", u", ", u"}", u"\u2205"},
};

// NumDigits = kRoundTripDigits is what makes IsReadBackForm true and sends finite non-zero reals
// to RoundTripText. Grouping and PrettyExp stay off, so the exponent keeps its plain E form.
__attribute__((init_priority(200))) const TFormatOptions InputFormatOptions = {
    {10, nfDefault, kRoundTripDigits, 0, u'.', kMinus, 0, kFigureSpace, 0, kFigureSpace, false, TNumberBases{}},
    {u'i', kDot, u'+', kMinus, true},
    {kMaxInt, 1, u'e', u"\u2768", u", ", u"\u2769"},
    {kMaxInt, u"\u21B2", true},
    {kMaxInt, u"'(", u", ", u")"},
    {u".", u": ", u"structure(", u")", u", "},
    {kMaxInt, u"{", u", ", u"}", u"\u2205"},
};

__attribute__((init_priority(200))) const TFormatOptions PlainFormatOptions = {
    {10, nfFraction, 18, 0, u'.', u'-', 0, kFigureSpace, 0, kFigureSpace, false, TNumberBases{}},
    {u'i', kDot, u'+', u'-', true},
    {kMaxInt, kMaxInt, u'e', u"(", u", ", u")"},
    {kMaxInt, u"\u21B2", true},
    {kMaxInt, u"'(", u", ", u")"},
    {u".", u": ", u"(", u")", u", "},
    {kMaxInt, u"{", u", ", u"}", u"\u2205"},
};

const TFormatSettings InvariantFormatSettings = {u'.', u','};

String TFormatOptions::TComplexOptions::ImaginarySuffix() const { return String{MultiplicationSign, ImaginaryUnit}; }

String TFormatOptions::TComplexOptions::PlusStr() const { return Spaced ? String{u' ', PlusSign, u' '} : String(1, PlusSign); }

String TFormatOptions::TComplexOptions::MinusStr() const { return Spaced ? String{u' ', MinusSign, u' '} : String(1, MinusSign); }

// Works on a copy, since the presets are shared constants; only the notation differs from the
// argument.
TFormatOptions WithNumberFormat(const TFormatOptions& AFormatOptions, TNumberFormat ANumberFormat) {
  TFormatOptions r = AFormatOptions;
  r.Numbers.NumberFormat = ANumberFormat;
  return r;
}

// Exact decimal digits ------------------------------------------------------------------------

namespace {

// A non-negative big integer in base 10^9, least significant limb first.
class TBigDecimal {
 public:
  explicit TBigDecimal(uint64_t v) {
    // The do-while stores one limb even for 0, so FLimbs is never empty and ToDigits may call
    // back().
    do {
      FLimbs.push_back(static_cast<uint32_t>(v % kBase));
      v /= kBase;
    } while (v != 0);
  }

  void MulSmall(uint32_t m) {
    uint64_t carry = 0;
    for (uint32_t& limb : FLimbs) {
      // A limb is below 10^9 and m below 2^32, so the product plus carry stays under 2^64.
      const uint64_t t = static_cast<uint64_t>(limb) * m + carry;
      limb = static_cast<uint32_t>(t % kBase);
      carry = t / kBase;
    }
    // The last carry can itself reach 10^9 and then needs two limbs: 999999999 · 2^31 leaves
    // 852516352 and the carry 2147483645, which is pushed as 147483645 and 2.
    while (carry != 0) {
      FLimbs.push_back(static_cast<uint32_t>(carry % kBase));
      carry /= kBase;
    }
  }

  // Multiplies by base^exponent in steps that keep every product within 64 bits.
  void MulPower(uint32_t base, uint32_t stepPower, int stepExponent, int exponent) {
    // stepPower must equal base^stepExponent. For 5^30 with steps of 13 this multiplies twice by
    // 5^13 and once by the rest, 5^4 = 625; the rest is always a smaller power than stepPower, so
    // it fits 32 bits too.
    for (; exponent >= stepExponent; exponent -= stepExponent) MulSmall(stepPower);
    uint32_t rest = 1;
    for (; exponent > 0; --exponent) rest *= base;
    if (rest != 1) MulSmall(rest);
  }

  std::string ToDigits() const {
    // The top limb goes out unpadded and each lower one is filled to nine digits, or inner zeros
    // would vanish: the limbs 5 and 12, least significant first, give 12000000005.
    std::string s = std::to_string(FLimbs.back());
    char buf[10];
    for (size_t i = FLimbs.size() - 1; i-- > 0;) {
      std::snprintf(buf, sizeof buf, "%09u", FLimbs[i]);
      s += buf;
    }
    return s;
  }

 private:
  static constexpr uint64_t kBase = 1000000000;
  std::vector<uint32_t> FLimbs;
};

// Rounds the digit string to at most `count` digits, halves away from zero, and drops trailing
// zeros. A carry out of the first digit raises the exponent. count ≤ 0 keeps only what rounds up
// from the first digit (count = 0) or nothing.
void RoundDigitsHalfUp(std::string& digits, int32_t& exponent, int count) {
  if (count < 0) {
    digits.clear();
  } else if (static_cast<size_t>(count) < digits.size()) {
    // The first dropped digit alone decides, and it must be read before the resize cuts it off.
    const bool up = digits[count] >= '5';
    digits.resize(count);
    if (up) {
      int i = count - 1;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {
        // The carry ran through all the kept digits. 0.996 to two digits becomes 99, then 00, then
        // 100 with the exponent raised to 1; the trailing zeros go below, leaving 0.1 × 10^1 = 1.
        digits.insert(digits.begin(), '1');
        ++exponent;
      }
    }
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

}  // namespace

TDecimalDigits RealToDecimalDigits(long double X, int ASignificant) {
  TDecimalDigits r;
  r.Negative = std::signbit(X);
  // Zero, infinities and NaN leave with empty Digits and Exponent 0, only the sign being set.
  // Callers have to tell the non-finite ones apart themselves.
  if (X == 0 || !std::isfinite(X)) return r;
  int e2;
  const long double f = std::frexp(std::fabs(X), &e2);  // |X| = f·2^e2, f in [0.5, 1)
  // The 64-bit significand is exact: |X| = m·2^(e2−64).
  const uint64_t m = static_cast<uint64_t>(std::ldexp(f, 64));
  // Example: X = 0.5 gives m = 2^63 and q = −64. Then m·5^64 is 5·10^63, a text of 64 digits, of
  // which 64 are fraction digits, so Exponent is 0 and the value reads 0.5 × 10^0.
  const int q = e2 - 64;
  TBigDecimal big(m);
  int fractionDigits = 0;
  if (q >= 0) {
    big.MulPower(2, 1u << 31, 31, q);
  } else {
    big.MulPower(5, 1220703125u, 13, -q);  // m·2^q = m·5^−q / 10^−q
    fractionDigits = -q;
  }
  r.Digits = big.ToDigits();
  r.Exponent = static_cast<int32_t>(r.Digits.size()) - fractionDigits;
  RoundDigitsHalfUp(r.Digits, r.Exponent, ASignificant);
  return r;
}

// Grouping ------------------------------------------------------------------------------------

namespace {

// Letters count as digits because IntToStrBase writes bases up to 36 with A to Z. A leading minus
// sign does not, which is how GroupIntegerPart skips it.
bool IsDigitChar(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'); }

// Inserts sep before every g-th digit counted leftwards from `end`, never before the first digit.
void GroupIntegerPart(String& s, size_t end, int g, char16_t sep) {
  if (g <= 0) return;
  size_t begin = 0;
  while (begin < end && !IsDigitChar(s[begin])) ++begin;
  int count = 0;
  // Going from right to left keeps the positions still to be visited valid after an insertion.
  // With g = 3, −1234567 first becomes −1234,567 and then −1,234,567; stopping above begin keeps a
  // separator from following the sign.
  for (size_t i = end; i > begin; --i) {
    if (count == g) {
      s.insert(i, 1, sep);
      count = 0;
    }
    ++count;
  }
}

void GroupFractionPart(String& s, size_t point, int g, char16_t sep) {
  if (g <= 0) return;
  size_t i = point + 1;
  int count = 0;
  while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
    ++count;
    ++i;
    // The look ahead for another digit prevents a separator at the end of the fraction: with g =
    // 3, six places get one separator, not two. The scan ends at an exponent mark, so exponent
    // digits stay ungrouped.
    if (count == g && i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
      s.insert(i, 1, sep);
      ++i;
      count = 0;
    }
  }
}

void ReplaceMinus(String& s, char16_t minus) {
  for (char16_t& c : s)
    if (c == u'-') c = minus;
}

// Notations -----------------------------------------------------------------------------------

std::string Zeros(int n) { return n > 0 ? std::string(n, '0') : std::string(); }

// Positional or scientific text of rounded digits (trailing zeros already gone).
std::string GeneralText(bool negative, const std::string& digits, int32_t e, int precision, int minExpDigits) {
  std::string s = negative ? "-" : "";
  // Empty digits mean zero, and the sign collected above is dropped, so negative zero and values
  // rounded away read 0.
  if (digits.empty()) return "0";
  // The value is 0.digits × 10^e. Digits 1234 with e = −3 still read 0.0001234, while e = −4
  // switches to 1.234E-5; at the upper end, precision 12 writes 10^11 in full but 10^12, whose e
  // is 13, as 1E12.
  if (e >= -3 && e <= precision) {
    const int len = static_cast<int>(digits.size());
    if (e <= 0) {
      s += "0." + Zeros(-e) + digits;
    } else if (e >= len) {
      s += digits + Zeros(e - len);
    } else {
      s += digits.substr(0, e) + "." + digits.substr(e);
    }
    return s;
  }
  s += digits[0];
  if (digits.size() > 1) s += "." + digits.substr(1);
  // The point moves from before the first digit to behind it, which lowers the exponent by one.
  const int x = e - 1;
  std::string exp = std::to_string(std::abs(x));
  if (static_cast<int>(exp.size()) < minExpDigits) exp.insert(0, minExpDigits - exp.size(), '0');
  s += "E" + std::string(x < 0 ? "-" : "") + exp;
  return s;
}

// The C library's reading of numbers, never the process locale's.
locale_t CLocale() {
  // Created on first use and kept for the rest of the process. With it strtold_l expects a point
  // even where the process locale uses a decimal comma.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

// The fewest significant digits, from 18 on, whose text reads back as x itself (21 always do).
std::string RoundTripText(long double x) {
  constexpr int kMostDigits = 21;
  TDecimalDigits d;
  for (int p = 18; p <= kMostDigits; ++p) {
    d = RealToDecimalDigits(x, p);
    const std::string probe = "0." + d.Digits + "E" + std::to_string(d.Exponent);
    // The probe carries no sign, hence the comparison with |x|. The count p is also passed on as
    // the precision, so it sets where positional text gives way to an exponent.
    if (strtold_l(probe.c_str(), nullptr, CLocale()) == std::fabs(x)) return GeneralText(d.Negative, d.Digits, d.Exponent, p, 0);
  }
  return GeneralText(d.Negative, d.Digits, d.Exponent, kMostDigits, 0);
}

std::string RealText(const TFormatOptions::TNumberOptions& o, long double x) {
  if (std::isnan(x)) return std::signbit(x) ? "-NAN" : "NAN";
  // Zero is left to the default branch, which writes 0. Other notations ignore the round-trip
  // request and get at most 18 digits through the clamps below.
  if (o.NumDigits == kRoundTripDigits && o.NumberFormat == nfDefault && std::isfinite(x) && x != 0)
    return RoundTripText(x);
  TDecimalDigits d = RealToDecimalDigits(x, 18);
  const int precision = std::clamp<int>(o.NumDigits, 2, 18);
  switch (o.NumberFormat) {
    case nfFixed: {
      const int places = std::min<int>(o.NumDigits, 18);
      // Beyond 18 integer digits the fixed form would have to invent digits, so the text turns
      // scientific. NumDigits up to 4 then sets the least exponent width: 10^20 with 3 gives
      // 1E020.
      if (d.Exponent > 18) {
        RoundDigitsHalfUp(d.Digits, d.Exponent, 18);
        return GeneralText(d.Negative, d.Digits, d.Exponent, 18, o.NumDigits <= 4 ? o.NumDigits : 0);
      }
      // Exponent + places is the number of digits down to the last wanted place. With two places,
      // 12.345 keeps 4 digits and gives 12.35; 0.006 keeps 0 digits, rounds up to digit 1 with
      // exponent −1 and gives 0.01.
      RoundDigitsHalfUp(d.Digits, d.Exponent, std::min(d.Exponent + places, 18));
      // Nothing survived the rounding, so the zero is written without a sign.
      if (d.Digits.empty()) return places == 0 ? "0" : "0." + Zeros(places);
      std::string s = d.Negative ? "-" : "";
      const int len = static_cast<int>(d.Digits.size());
      if (d.Exponent <= 0) {
        s += "0";
      } else {
        s += d.Digits.substr(0, std::min(len, d.Exponent)) + Zeros(d.Exponent - len);
      }
      if (places > 0) {
        std::string frac;
        for (int k = 0; k < places; ++k) {
          const int idx = d.Exponent + k;  // digit index of the (k+1)-th place after the point
          // Places before the first digit (idx < 0) and after the last one are zeros, as Digits
          // holds neither.
          frac += idx >= 0 && idx < len ? d.Digits[idx] : '0';
        }
        s += "." + frac;
      }
      return s;
    }
    case nfExponent: {
      RoundDigitsHalfUp(d.Digits, d.Exponent, precision);
      // The stripped trailing zeros come back so that the mantissa has exactly `precision` digits:
      // 1200 with precision 3 reads 1.20E+3. As precision is at least 2, a digit always follows
      // the point.
      std::string digits = d.Digits + Zeros(precision - static_cast<int>(d.Digits.size()));
      const int x10 = d.Digits.empty() ? 0 : d.Exponent - 1;
      std::string s = d.Negative && !d.Digits.empty() ? "-" : "";
      s += digits.substr(0, 1) + "." + digits.substr(1);
      s += std::string("E") + (x10 < 0 ? "-" : "+") + std::to_string(std::abs(x10));
      return s;
    }
    default:
      RoundDigitsHalfUp(d.Digits, d.Exponent, precision);
      return GeneralText(d.Negative, d.Digits, d.Exponent, precision, 0);
  }
}

}  // namespace

String IntToStrBase(const TFormatOptions& AFormatOptions, int64_t N) { return IntToStrBase(AFormatOptions.Numbers, N); }

String IntToStrBase(const TFormatOptions::TNumberOptions& o, int64_t N) {
  String s;
  const bool negative = N < 0;
  if (o.Base == 10 || o.Base < 2 || o.Base > 36 || N == INT64_MIN) {
    s = IntToStr(N);
    // The sign is taken off here and put back after the padding, so zeros land between sign and
    // digits.
    if (negative) s.erase(0, 1);
  } else if (N != 0) {
    static const char16_t kDigits[] = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Negating in unsigned arithmetic avoids signed overflow.
    uint64_t u = negative ? 0 - static_cast<uint64_t>(N) : static_cast<uint64_t>(N);
    while (u != 0) {
      s.insert(s.begin(), kDigits[u % o.Base]);
      u /= o.Base;
    }
  } else {
    s = u"0";
  }
  // MinLength counts digits only, not the sign or separators: −5 with MinLength 3 becomes −005.
  // The added zeros take part in the grouping below.
  if (o.MinLength != 0 && s.size() < o.MinLength) s.insert(0, o.MinLength - s.size(), u'0');
  if (negative) s.insert(s.begin(), o.MinusSign);
  GroupIntegerPart(s, s.size(), o.IntGrouping, o.IntGropingChar);
  return s;
}

void AppendIntToStrBase(String& AOut, const TFormatOptions::TNumberOptions& o, int64_t N) {
  // The quick path ignores base, padding and grouping, so an option newly honoured by IntToStrBase
  // must be tested here as well.
  if (o.Base != 10 || o.MinLength != 0 || o.IntGrouping != 0) {
    AOut += IntToStrBase(o, N);
    return;
  }
  char16_t digits[PlainDecimalRoom];
  char16_t* const end = digits + PlainDecimalRoom;
  AOut.append(PlainDecimalDigits(end, N, o.MinusSign), end);
}

String RealToStr(const TFormatOptions& AFormatOptions, long double X) { return RealToStr(AFormatOptions.Numbers, X); }

String RealToStr(const TFormatOptions::TNumberOptions& o, long double X) {
  // RealText must not see infinities: their digit string is empty and would be written as 0.
  if (std::isinf(X)) return X > 0 ? u"\u221E" : u"\u2212\u221E";
  String s = AsciiToString(RealText(o, X));
  // Replaces the exponent's minus as well. It has to come before grouping, whose separator could
  // itself be a hyphen.
  ReplaceMinus(s, o.MinusSign);
  if (o.PrettyExp) {
    const size_t e = s.find(u'E');
    // 1.5E+7 loses both the E and the plus and becomes 1.5⋅10^7; a negative exponent keeps its
    // sign.
    if (e != String::npos) {
      s.erase(e, 1);
      if (e < s.size() && s[e] == u'+') s.erase(e, 1);
      s.insert(e, String{kDot, u'1', u'0', u'^'});
    }
  }
  // NAN consists of letters that IsDigitChar accepts, so grouping would split it.
  if ((o.IntGrouping != 0 || o.FracGrouping != 0) && !std::isnan(X)) {
    size_t point = s.find(u'.');
    size_t intEnd = point;
    // Without a point the integer part ends at the exponent mark, E or the dot. npos is the
    // largest value, so min picks whichever was found.
    if (intEnd == String::npos) intEnd = std::min(s.find(u'E'), s.find(kDot));
    if (intEnd == String::npos) intEnd = s.size();
    const size_t before = s.size();
    GroupIntegerPart(s, intEnd, o.IntGrouping, o.IntGropingChar);
    // Separators put into the integer part shift the point: in 12345.6789 grouped by 3 it moves
    // from index 5 to 6.
    if (point != String::npos) GroupFractionPart(s, point + (s.size() - before), o.FracGrouping, o.FracGroupingChar);
  }
  return s;
}

String ComplexToStr(const TQBC& Z, bool AFuzzy, const TFormatOptions& AFormatOptions) {
  const auto& c = AFormatOptions.Complex;
  // Fuzzy tests use the default margin of IsZero, so a part of 1e-17 is dropped and an imaginary
  // part that close to 1 is written as a bare unit.
  const bool reZero = AFuzzy ? IsZero(Z.Re) : Z.Re == 0;
  const bool imZero = AFuzzy ? IsZero(Z.Im) : Z.Im == 0;
  const bool imOne = AFuzzy ? IsZero(Z.Im - 1) : Z.Im == 1;
  const bool imMinusOne = AFuzzy ? IsZero(Z.Im + 1) : Z.Im == -1;
  auto R = [&](long double x) { return RealToStr(AFormatOptions, x); };
  // R(0) rather than R(Z.Re), as a fuzzy zero may still hold a tiny value that would be printed.
  if (imZero) return reZero ? R(0) : R(Z.Re);
  if (!reZero) {
    if (imOne) return R(Z.Re) + c.PlusStr() + u"i";
    if (imMinusOne) return R(Z.Re) + c.MinusStr() + u"i";
    // A NaN fails Z.Im > 0 and is named here so that it is joined with a plus instead of being
    // negated below.
    if (Z.Im > 0 || std::isnan(Z.Im)) return R(Z.Re) + c.PlusStr() + R(Z.Im) + c.ImaginarySuffix();
    // The joining minus carries the sign, so the magnitude is written: 2 and −3 give 2 − 3⋅i with
    // the default options.
    return R(Z.Re) + c.MinusStr() + R(-Z.Im) + c.ImaginarySuffix();
  }
  if (imOne) return u"i";
  if (imMinusOne) return String{c.MinusSign, u'i'};
  return R(Z.Im) + c.ImaginarySuffix();
}

// Format styles -------------------------------------------------------------------------------

namespace {
// Indexed by TFormatStyle, so the order must follow the enumeration. The loop bound in
// StrToFormatStyle has to grow with it.
const char16_t* const kFormatStyleNames[] = {u"default", u"month", u"day of week", u"MIDI instrument"};
}

String FormatStyleName(TFormatStyle AStyle) { return kFormatStyleNames[AStyle]; }

TFormatStyle StrToFormatStyle(StringView AName) {
  for (int i = 0; i < 4; ++i)
    if (AName == kFormatStyleNames[i]) return static_cast<TFormatStyle>(i);
  throw Exception(u"Unknown number format \"" + String(AName) + u"\".");
}
