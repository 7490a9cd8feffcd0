// The number-format generator: one row of data expands to the tests of every grouping, sign and exponent style.
#include <charconv>

#include "QBFormat.h"
#include "SelfTest.h"
#include "SelfTestData.h"

namespace {

const String MinusSign = u"\u2212";
const String FigureSpace = u"\u2007";
const String PowerOfTen = u"\u22C510^";

String ReplaceAll(String AText, StringView AOld, StringView ANew) {
  size_t pos = 0;
  while ((pos = AText.find(AOld, pos)) != String::npos) {
    AText.replace(pos, AOld.size(), ANew);
    // Skipping the inserted text keeps a replacement that contains AOld from being matched again.
    pos += ANew.size();
  }
  return AText;
}

// Turns the plain characters of a data row into the signs of the output: "1.5E-3" becomes
// "1.5⋅10^−3".
String Prepare(const String& AEntry) {
  String s;
  for (char16_t c : AEntry) {
    if (c == u'E')
      s += PowerOfTen;
    else if (c == u'-')
      s += MinusSign;
    else if (c == u' ')
      s += FigureSpace;
    else
      s += c;
  }
  return s;
}

// Succeeds only if the whole text is one decimal 64-bit integer; empty text, trailing characters
// and overflow give false. The minus has to be the ASCII one, since from_chars does not accept
// U+2212.
bool TryToInt64(const String& AText, int64_t& AValue) {
  const std::string s = Utf16ToUtf8(AText);
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), AValue);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

// A digit other than 0 before the exponent: the only texts that show the negative sign.
bool HasNonZeroMantissa(const String& AText) {
  for (char16_t c : AText) {
    // Digits of the exponent do not count, so "0.0⋅10^5" is still a zero.
    if (c == u'E' || c == u'e' || c == u'\u22C5') break;
    if (c >= u'1' && c <= u'9') return true;
  }
  return false;
}

String GroupIntegerDigits(const String& ADigits, int32_t AGroup) {
  String s;
  const size_t n = ADigits.size();
  for (size_t i = 0; i < n; ++i) {
    // The digits still to come are counted, so the short group is the first: 1234567 by 3 gives 1
    // 234 567. AGroup must be positive.
    if (i > 0 && (n - i) % AGroup == 0) s += FigureSpace;
    s += ADigits[i];
  }
  return s;
}

String GroupFractionDigits(const String& ADigits, int32_t AGroup) {
  String s;
  for (size_t i = 0; i < ADigits.size(); ++i) {
    // Here the count starts at the point, so the short group is the last: 12345 by 3 gives 123 45.
    if (i > 0 && i % AGroup == 0) s += FigureSpace;
    s += ADigits[i];
  }
  return s;
}

// The length a run of N digits has once a gap separates every AGroup of them.
size_t GroupedLength(size_t N, int32_t AGroup) {
  // Zero is a case of its own because the unsigned N - 1 would wrap. Seven digits by 3 take 7 + 6
  // / 3 = 9 characters.
  return N == 0 ? 0 : N + (N - 1) / AGroup;
}

}  // namespace

String GroupDigitsOfText(const String& AText, int32_t AGroup) {
  // Both -1 and 0 mean no gaps; returning here also keeps the helpers from dividing by zero.
  if (AGroup <= 0) return AText;
  const size_t slash = AText.find(u'/');
  if (slash != String::npos)
    return GroupDigitsOfText(AText.substr(0, slash), AGroup) + u"/" +
           GroupDigitsOfText(AText.substr(slash + 1), AGroup);

  String rest = AText;
  String sign;
  // A sign left in place would count as a digit: "-123" by 3 would become "- 123".
  if (!rest.empty() && (rest.front() == u'\u2212' || rest.front() == u'-' || rest.front() == u'+')) {
    sign = rest.substr(0, 1);
    rest.erase(0, 1);
  }
  // The text from the exponent's marker on is cut off and put back ungrouped.
  size_t expPos = rest.find(u'E');
  if (expPos == String::npos) expPos = rest.find(u'e');
  if (expPos == String::npos) expPos = rest.find(u'\u22C5');
  String exponent;
  if (expPos != String::npos) {
    exponent = rest.substr(expPos);
    rest.erase(expPos);
  }
  const size_t point = rest.find(u'.');
  const String intDigits = rest.substr(0, point);
  const String fracDigits = point == String::npos ? String() : rest.substr(point + 1);
  const String intPart = GroupIntegerDigits(intDigits, AGroup);
  const String fracPart = GroupFractionDigits(fracDigits, AGroup);
  if (intPart.size() != GroupedLength(intDigits.size(), AGroup))
    throw EAssertionFailed(u"Digit grouping: integer part of unexpected length.");
  if (fracPart.size() != GroupedLength(fracDigits.size(), AGroup))
    throw EAssertionFailed(u"Digit grouping: fraction part of unexpected length.");
  String s = sign + intPart;
  if (!fracPart.empty()) s += u"." + fracPart;
  return s + exponent;
}

// Combines seven groupings, two signs and three exponent styles, with up to four number types in
// each. The entries of AExpected stand for integer, fraction, real and complex, and "*" leaves a
// type out. ANumber comes without a sign, as the negative cases put "-" in front of it.
std::vector<TNumFmtCase> ExpandNumFmt(const String& ANumber, int32_t ANumFmt, int32_t ADigits,
                                      const std::vector<String>& AExpected) {
  if (AExpected.empty() || AExpected.size() > 4)
    throw EAssertionFailed(u"TSelfTester.TestNumFmt: Incorrect array length.");
  if (ANumFmt < 0 || ANumFmt >= static_cast<int32_t>(ANumFmtNames.size()))
    throw EAssertionFailed(u"TSelfTester.TestNumFmt: Invalid number format index.");
  std::vector<String> entries(4);
  // A short list repeats its last entry: {a, b} stands for a, b, b, b.
  for (size_t i = 0; i < 4; ++i) entries[i] = i < AExpected.size() ? AExpected[i] : AExpected.back();
  std::vector<String> prepared(4);
  for (size_t i = 0; i < 4; ++i) prepared[i] = Prepare(entries[i]);
  const bool scientific = ANumFmt == 3;
  const String& fmtName = ANumFmtNames[ANumFmt];

  std::vector<TNumFmtCase> cases;
  for (int32_t g = -1; g <= 5; ++g) {
    for (int32_t negative = 0; negative <= 1; ++negative) {
      for (int32_t k = 0; k <= 2; ++k) {
        // Format 0 gets a second pass without SetNumberFormat that expects the same texts, so it
        // must match the default output.
        const int32_t wrapCount = ANumFmt == 0 ? 2 : 1;
        for (int32_t w = 0; w < wrapCount; ++w) {
          const bool applied = w == 0;
          const String n = (negative ? u"-" : u"") + ANumber;

          // Nests the calls from the inside out: format, digits, exponent style, grouping. An
          // ADigits or g of -1 adds no call, and k = 0 leaves the exponent style unset.
          auto wrap = [&](String X) {
            if (applied) X = Format(u"SetNumberFormat(%s, \"%s\")", X, fmtName);
            if (ADigits != -1) X = Format(u"(%s) \\ %d", X, ADigits);
            if (k == 1) X = Format(u"SetPrettyExp(%s, %s)", X, u"true");
            if (k == 2) X = Format(u"SetPrettyExp(%s, %s)", X, u"false");
            if (g != -1) X = Format(u"SetDigitGrouping(%s, %d)", X, g);
            return X;
          };
          auto expected = [&](int32_t AEntry) {
            String s = prepared[AEntry];
            if (k == 2) {
              // Negative exponents go first; otherwise the next line would turn "⋅10^−3" into
              // "E+−3" in the scientific format.
              s = ReplaceAll(s, PowerOfTen + MinusSign, u"E" + MinusSign);
              s = ReplaceAll(s, PowerOfTen, scientific ? u"E+" : u"E");
            }
            s = GroupDigitsOfText(s, g);
            // The sign is added last and only to a nonzero mantissa, so a negated "0.00" is
            // expected without one.
            if (negative && HasNonZeroMantissa(s)) s = ASignPrefix[1] + s;
            return s;
          };

          if (entries[0] != u"*") {
            int64_t value;
            // A number outside the 64-bit range is passed over if its entry is "!"; with another
            // entry it is an error in the data.
            if (TryToInt64(n, value))
              cases.push_back({wrap(n), expected(0)});
            else if (entries[0] != u"!")
              throw EAssertionFailed(Format(u"TSelfTester.TestNumFmt: Cannot convert \"%s\" to an integer.", n));
          }
          if (entries[1] != u"*" && applied) cases.push_back({wrap(u"ToFraction(" + n + u")"), expected(1)});
          if (entries[2] != u"*") cases.push_back({wrap(u"RealNumber(" + n + u")"), expected(2)});
          if (entries[3] != u"*") cases.push_back({wrap(u"ComplexNumber(" + n + u")"), expected(3)});
        }
      }
    }
  }
  return cases;
}

void TSelfTester::TestNumFmt(int32_t ALine, const String& ANumber, int32_t ANumFmt, int32_t ADigits,
                             const std::vector<String>& AExpected) {
  // The whole row is expanded before its first test runs, so a row that throws runs none. Its
  // cases share one ALine.
  for (const TNumFmtCase& c : ExpandNumFmt(ANumber, ANumFmt, ADigits, AExpected))
    TestAsSingleLine(ALine, c.Expr, c.Expected);
}

void TSelfTester::TestNumFmt(int32_t ALine, const String& ANumber, int32_t ANumFmt,
                             const std::vector<String>& AExpected) {
  TestNumFmt(ALine, ANumber, ANumFmt, -1, AExpected);
}
