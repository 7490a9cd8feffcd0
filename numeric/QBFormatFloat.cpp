// Custom numeric format patterns.
#include "QBFormatFloat.h"

#include <cmath>
#include <string>
#include <vector>

#include "QBFormat.h"

namespace {

// One section read into its parts.
struct TPatternItem {
  enum class TKind : uint8_t { Digit, Point, Exponent, Literal };
  TKind Kind = TKind::Literal;
  bool Zero = false;        // Digit: "0" rather than "#"
  bool Fraction = false;    // Digit: after the decimal point
  bool AlwaysSign = false;  // Exponent: "+"
  char16_t Letter = u'E';   // Exponent
  int32_t MinDigits = 0;    // Exponent
  String Text;              // Literal
};

struct TPattern {
  std::vector<TPatternItem> Items;
  int32_t IntDigits = 0, FracDigits = 0;
  // Integer digits that are always written (from the first integer "0"); fraction digits that are always written
  // (up to the last fraction "0").
  int32_t IntZeros = 0, FracZeros = 0;
  bool Grouped = false;
  bool HasExponent = false;
};

// The sections, split at ";" outside quotes.
std::vector<String> Sections(const String& F) {
  std::vector<String> r(1);
  char16_t quote = 0;
  for (char16_t c : F) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u';') {
      r.emplace_back();
      continue;
    }
    r.back() += c;
  }
  return r;
}

void AddLiteral(TPattern& P, const String& AText) {
  if (!P.Items.empty() && P.Items.back().Kind == TPatternItem::TKind::Literal) {
    P.Items.back().Text += AText;
    return;
  }
  TPatternItem l;
  l.Text = AText;
  P.Items.push_back(l);
}

TPattern ParsePattern(const String& S) {
  TPattern p;
  bool afterPoint = false;
  int32_t firstIntZero = -1;
  for (size_t i = 0; i < S.size(); ++i) {
    const char16_t c = S[i];
    if (c == u'"' || c == u'\'') {
      const size_t end = S.find(c, i + 1);
      AddLiteral(p, S.substr(i + 1, end == String::npos ? String::npos : end - i - 1));
      if (end == String::npos) break;
      i = end;
    } else if ((c == u'0' || c == u'#') && !p.HasExponent) {
      TPatternItem d;
      d.Kind = TPatternItem::TKind::Digit;
      d.Zero = c == u'0';
      d.Fraction = afterPoint;
      if (afterPoint) {
        ++p.FracDigits;
        if (d.Zero) p.FracZeros = p.FracDigits;
      } else {
        if (d.Zero && firstIntZero < 0) firstIntZero = p.IntDigits;
        ++p.IntDigits;
      }
      p.Items.push_back(d);
    } else if (c == u'.' && !afterPoint && !p.HasExponent) {
      afterPoint = true;
      TPatternItem point;
      point.Kind = TPatternItem::TKind::Point;
      p.Items.push_back(point);
    } else if (c == u',' && !afterPoint && !p.HasExponent) {
      p.Grouped = true;
    } else if ((c == u'E' || c == u'e') && !p.HasExponent && i + 1 < S.size() &&
               (S[i + 1] == u'+' || S[i + 1] == u'-')) {
      TPatternItem e;
      e.Kind = TPatternItem::TKind::Exponent;
      e.Letter = c;
      e.AlwaysSign = S[i + 1] == u'+';
      i += 2;
      while (i < S.size() && S[i] == u'0') {
        ++e.MinDigits;
        ++i;
      }
      --i;
      p.HasExponent = true;
      p.Items.push_back(e);
    } else {
      AddLiteral(p, String(1, c));
    }
  }
  if (firstIntZero >= 0) p.IntZeros = p.IntDigits - firstIntZero;
  return p;
}

// |X| rounded half away from zero to AFrac fraction digits, as the integer digits (no leading zeros, empty for
// 0) and exactly AFrac fraction digits. With AScaleTo ≥ 0 the value is first scaled by a power of ten so that it
// has AScaleTo integer digits; AExponent receives that power.
void RoundedDigits(long double X, int32_t AFrac, int32_t AScaleTo, std::string& AInt, std::string& AFracText,
                   int32_t& AExponent) {
  TDecimalDigits d = RealToDecimalDigits(X);  // |X| = 0.Digits × 10^Exponent
  AExponent = 0;
  if (!d.Digits.empty() && AScaleTo >= 0) {
    AExponent = d.Exponent - AScaleTo;
    d.Exponent = AScaleTo;
  }
  // The digits kept: everything up to AFrac places after the point.
  const int64_t keep = static_cast<int64_t>(d.Exponent) + AFrac;
  std::string kept;
  if (keep > 0) {
    kept = d.Digits.substr(0, static_cast<size_t>(std::min<int64_t>(keep, static_cast<int64_t>(d.Digits.size()))));
    kept.resize(static_cast<size_t>(keep), '0');
  }
  const int64_t next = keep;  // index of the first dropped digit
  const bool roundUp = next >= 0 && next < static_cast<int64_t>(d.Digits.size()) && d.Digits[static_cast<size_t>(next)] >= '5';
  if (roundUp) {
    int64_t i = static_cast<int64_t>(kept.size()) - 1;
    while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
      ++kept[static_cast<size_t>(i)];
    } else {
      // All nines, or nothing kept: one more leading digit, which the scaled form takes into its exponent.
      kept.insert(kept.begin(), '1');
      if (AScaleTo >= 0) {
        kept.pop_back();
        ++AExponent;
      }
    }
  }
  // Split into integer and fraction digits.
  if (kept.size() < static_cast<size_t>(AFrac)) kept.insert(0, static_cast<size_t>(AFrac) - kept.size(), '0');
  const size_t intLen = kept.size() - static_cast<size_t>(AFrac);
  AInt = kept.substr(0, intLen);
  AFracText = kept.substr(intLen);
  const size_t nz = AInt.find_first_not_of('0');
  AInt = nz == std::string::npos ? std::string() : AInt.substr(nz);
}

String FormatSection(const TPattern& P, long double AAbs, bool AMinus, const TFormatSettings& S) {
  std::string intDigits, fracDigits;
  int32_t exponent = 0;
  RoundedDigits(AAbs, P.FracDigits, P.HasExponent ? P.IntDigits : -1, intDigits, fracDigits, exponent);
  const bool zero = intDigits.empty() && fracDigits.find_first_not_of('0') == std::string::npos;
  if (zero) exponent = 0;
  // Optional fraction digits at the end go when they are 0.
  while (static_cast<int32_t>(fracDigits.size()) > P.FracZeros && fracDigits.back() == '0') fracDigits.pop_back();
  if (static_cast<int32_t>(intDigits.size()) < P.IntZeros)
    intDigits.insert(0, static_cast<size_t>(P.IntZeros) - intDigits.size(), '0');
  const char16_t thousands = S.ThousandSeparator ? S.ThousandSeparator : u',';

  String r;
  if (AMinus && !zero) r += u'-';
  int32_t intSeen = 0, fracSeen = 0;
  const int32_t surplus = static_cast<int32_t>(intDigits.size()) - P.IntDigits;
  // The digit at position I of the integer digits, followed by a separator where a group ends.
  const auto putInt = [&](size_t I) {
    r += static_cast<char16_t>(intDigits[I]);
    const size_t fromRight = intDigits.size() - 1 - I;
    if (P.Grouped && fromRight > 0 && fromRight % 3 == 0) r += thousands;
  };
  // Without integer placeholders the integer digits still stand before the point; a section of text alone writes
  // no digits.
  bool intWritten = P.IntDigits > 0 || (P.FracDigits == 0 && !P.HasExponent);
  const auto putBareInt = [&] {
    if (intWritten) return;
    intWritten = true;
    for (size_t i = 0; i < intDigits.size(); ++i) putInt(i);
  };
  for (const TPatternItem& it : P.Items) {
    switch (it.Kind) {
      case TPatternItem::TKind::Digit:
        if (!it.Fraction) {
          // Placeholders are filled from the right; the first one takes every surplus digit.
          const int32_t at = intSeen++ + surplus;
          if (intSeen == 1)
            for (int32_t i = 0; i < at; ++i) putInt(static_cast<size_t>(i));
          if (at >= 0) putInt(static_cast<size_t>(at));
        } else {
          putBareInt();
          if (fracSeen < static_cast<int32_t>(fracDigits.size()))
            r += static_cast<char16_t>(fracDigits[static_cast<size_t>(fracSeen)]);
          ++fracSeen;
        }
        break;
      case TPatternItem::TKind::Point:
        putBareInt();
        if (!fracDigits.empty()) r += S.DecimalSeparator;
        break;
      case TPatternItem::TKind::Exponent: {
        putBareInt();
        r += it.Letter;
        if (exponent < 0)
          r += u'-';
        else if (it.AlwaysSign)
          r += u'+';
        std::string e = std::to_string(std::abs(static_cast<int64_t>(exponent)));
        if (static_cast<int32_t>(e.size()) < it.MinDigits) e.insert(0, static_cast<size_t>(it.MinDigits) - e.size(), '0');
        r += AsciiToString(e);
        break;
      }
      case TPatternItem::TKind::Literal:
        r += it.Text;
        break;
    }
  }
  putBareInt();
  return r;
}

}  // namespace

String FormatFloat(const String& AFormat, long double AValue, const TFormatSettings& ASettings) {
  if (std::isnan(AValue)) return u"NaN";
  if (std::isinf(AValue)) return AValue < 0 ? u"-∞" : u"∞";
  if (AFormat.empty()) {
    String s = FloatGeneral15(AValue);
    for (char16_t& c : s)
      if (c == u'.') c = ASettings.DecimalSeparator;
    return s;
  }
  const std::vector<String> sections = Sections(AFormat);
  size_t index = 0;
  if (AValue < 0 && sections.size() >= 2 && !sections[1].empty())
    index = 1;
  else if (AValue == 0 && sections.size() >= 3 && !sections[2].empty())
    index = 2;
  const TPattern p = ParsePattern(sections[index]);
  return FormatSection(p, std::fabs(AValue), AValue < 0 && index == 0, ASettings);
}
