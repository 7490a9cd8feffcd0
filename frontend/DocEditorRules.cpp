// The documentation editor's width rule, list-line topics, coverage text and chord table.
#include "DocEditorRules.h"

#include <cmath>

#include "QBFormat.h"

// A client width of 1000 with a panel of 200 and splitters of 5 each gives 790 / 2 = 395.
int32_t PreviewWidth(int32_t AClientWidth, int32_t AIdentsWidth, int32_t ASplitter, int32_t ASplitter2) {
  return (AClientWidth - AIdentsWidth - ASplitter - ASplitter2) / 2;
}

// "sin (x)" gives "sin"; a line that begins with the bracket gives an empty topic.
String TopicOfListLine(StringView ALine) {
  const size_t bracket = ALine.find(u'(');
  StringView t = bracket == StringView::npos ? ALine : ALine.substr(0, bracket);
  size_t b = 0, e = t.size();
  while (b < e && t[b] <= u' ') ++b;
  while (e > b && t[e - 1] <= u' ') --e;
  return String(t.substr(b, e - b));
}

String CoverageText(int32_t ALines, int32_t ADocumented) {
  // Zero lines must not reach the division.
  const long double share = ALines > 0 ? static_cast<long double>(ADocumented) * 100.0L / ALines : 0.0L;
  // Tenths, halves away from zero.
  const long long tenths = std::llroundl(share * 10.0L);
  // 2 of 3 lines make 667 tenths, shown as "66.7"; 1 of 2 makes 500, shown as "50" because a zero
  // decimal is left out.
  String percent = Format(u"%d", static_cast<int64_t>(tenths / 10));
  if (tenths % 10 != 0) percent += Format(u".%d", static_cast<int64_t>(tenths % 10));
  return Format(u"%d identifier(s); %s%% documented.", ALines, percent);
}

// After is null except for ckSurround, so callers must look at Kind before reading it. The
// pointers refer to string literals and stay valid.
std::optional<TDocChord> DocChordOf(char16_t ACode) {
  using K = TDocChord;
  switch (ACode) {
    case 3: return TDocChord{K::ckSurround, u"\u2308", u"\u2309"};
    case 4: return TDocChord{K::ckSpaced, u"\u2227", nullptr};
    case 5: return TDocChord{K::ckSurround, u"\u2768", u"\u2769"};
    case 6: return TDocChord{K::ckSurround, u"\u230A", u"\u230B"};
    // 9 is also the Tab character, so the caller has to make sure that Ctrl and Shift were held.
    case 9: return TDocChord{K::ckSpaced, u"\u2229", nullptr};
    case 12: return TDocChord{K::ckSurround, u"'(", u")"};
    case 14: return TDocChord{K::ckPlain, u"\u00AC", nullptr};
    case 15: return TDocChord{K::ckSpaced, u"\u2228", nullptr};
    case 19: return TDocChord{K::ckSurround, u"{", u"}"};
    case 20: return TDocChord{K::ckSpaced, u"\u21A6", nullptr};
    case 21: return TDocChord{K::ckSpaced, u"\u222A", nullptr};
    case 22: return TDocChord{K::ckSurround, u"\u2768", u"\u2769"};
    case 24: return TDocChord{K::ckSpaced, u"\u22BB", nullptr};
    default: return std::nullopt;
  }
}
