// Substring search and replace: a plain scan comparing character by character at each position.
#include "QBStrSearch.h"

#include <algorithm>
#include <climits>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "QBCharClass.h"
#include "QBPollHook.h"

namespace {

// The characters one step of the search looks ahead before it polls again.
constexpr int64_t kSearchWindow = 1 << 20;

// The first place at or after AFrom where ASub starts and ends before AEnd (AEnd − AFrom at least ASub's length),
// or npos: its first unit found by a plain loop, the rest compared there (the library's find for 16-bit units
// calls a routine per candidate).
size_t FindBefore(StringView AStr, size_t AEnd, StringView ASub, size_t AFrom) {
  const char16_t first = ASub[0];
  const size_t m = ASub.size();
  const char16_t* s = AStr.data();
  const size_t last = AEnd - m;
  size_t p = AFrom;
  for (;;) {
#ifdef __SSE2__
    // Eight units at a time up to the first that could start a match.
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(first));
    for (; p + 8 <= last + 1; p += 8) {
      const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p));
      if (const int hits = _mm_movemask_epi8(_mm_cmpeq_epi16(units, wanted))) {
        p += static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(hits))) / 2;
        break;
      }
    }
#endif
    while (p <= last && s[p] != first) ++p;
    if (p > last) return StringView::npos;
    if (std::equal(ASub.begin() + 1, ASub.end(), s + p + 1)) return p;
    ++p;
  }
}

// The one search behind the finders and the replacement: AVisit(p) for each non-overlapping match at 0-based p, in
// order, until it answers False; the count of matches visited.
template <class Visit>
int32_t SearchEach(StringView SubStr, StringView Str, TStringSearchOptions Options, int32_t Start, Visit&& AVisit) {
  if (SubStr.empty()) return 0;

  // Case folding keeps every length, so positions in the copies are positions in the originals.
  String foldedSub, foldedStr;
  StringView sub = SubStr, str = Str;
  if (Options.Contains(ssoIgnoreCase)) {
    foldedSub = TextToLower(SubStr);
    foldedStr = TextToLower(Str);
    sub = foldedSub;
    str = foldedStr;
  }
  const bool wholeWords = Options.Contains(ssoWholeWords);
  const int64_t n = int64_t(str.size()), m = int64_t(sub.size());

  int32_t count = 0;
  // 0-based index of the 1-based position Start + 1; a negative offset would read before the text.
  int64_t p = std::max<int64_t>(Start, 0);
  size_t steps = 0;
  while (p <= n - m) {
    NumericPollEvery(++steps, 0xFFF);
    // Jump to the next place where the pattern occurs, looking a window ahead at a time so that a long text
    // stays abortable; the scan below only judges the match's boundaries.
    const int64_t end = std::min(n, p + kSearchWindow + m);
    const size_t found = FindBefore(str, size_t(end), sub, size_t(p));
    if (found == StringView::npos) {
      if (end == n) break;
      p = end - m + 1;
      continue;
    }
    p = int64_t(found);
    bool match = true;
    if (wholeWords) {
      // The original text decides the boundaries; folding never changes a character's class.
      if (p > 0 && IsLetterOrDigitChr(CodePointAt(Str, size_t(p - 1)))) match = false;
      if (p + m < n && IsLetterOrDigitChr(CodePointAt(Str, size_t(p + m)))) match = false;
    }
    if (match) {
      ++count;
      if (!AVisit(p)) return count;
      p += m;
    } else {
      ++p;
    }
  }
  return count;
}

// The places at or after AFrom holding AUnit: the matches of a one-unit pattern, which never overlap; a long text
// polled a window at a time.
int32_t CountUnit(char16_t AUnit, StringView AStr, size_t AFrom) {
  const char16_t* s = AStr.data();
  const size_t n = AStr.size();
  int64_t count = 0;
  for (size_t lo = AFrom; lo < n; lo += kSearchWindow) {
    if (lo > AFrom) NumericPoll();
    const size_t hi = std::min(n, lo + kSearchWindow);
    size_t p = lo;
#ifdef __SSE2__
    // Each lane of a sum counts its hits (a hit compares as −1), added up before a lane could overflow.
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(AUnit));
    while (p + 8 <= hi) {
      __m128i lanes = _mm_setzero_si128();
      for (int rounds = 0; rounds < 0x7FFF && p + 8 <= hi; ++rounds, p += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p));
        lanes = _mm_sub_epi16(lanes, _mm_cmpeq_epi16(units, wanted));
      }
      alignas(16) uint16_t sums[8];
      _mm_store_si128(reinterpret_cast<__m128i*>(sums), lanes);
      for (uint16_t k : sums) count += k;
    }
#endif
    for (; p < hi; ++p) count += s[p] == AUnit;
  }
  return static_cast<int32_t>(count);
}

// Each AOld at or after AFrom in AText made ANew, eight units at a time; a long text polled a window at a time.
void ReplaceUnit(String& AText, size_t AFrom, char16_t AOld, char16_t ANew) {
  char16_t* s = AText.data();
  const size_t n = AText.size();
  for (size_t lo = AFrom; lo < n; lo += kSearchWindow) {
    if (lo > AFrom) NumericPoll();
    const size_t hi = std::min(n, lo + kSearchWindow);
    size_t p = lo;
#ifdef __SSE2__
    const __m128i from = _mm_set1_epi16(static_cast<short>(AOld)), to = _mm_set1_epi16(static_cast<short>(ANew));
    for (; p + 8 <= hi; p += 8) {
      const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p));
      const __m128i hit = _mm_cmpeq_epi16(units, from);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(s + p),
                       _mm_or_si128(_mm_and_si128(hit, to), _mm_andnot_si128(hit, units)));
    }
#endif
    for (; p < hi; ++p)
      if (s[p] == AOld) s[p] = ANew;
  }
}

// In first-only mode the result is the first position (or 0).
int32_t Search(StringView SubStr, StringView Str, TStringSearchOptions Options, int32_t Start,
               std::vector<int32_t>* List, bool FirstOnly) {
  if (List) List->clear();
  // Texts up to a window long only: a longer one takes the scan below, whose polls answer an abort in time.
  if (!FirstOnly && !List && SubStr.size() == 1 && Options.Empty() && Str.size() <= size_t(kSearchWindow))
    return static_cast<size_t>(std::max(Start, 0)) < Str.size() ? CountUnit(SubStr[0], Str, size_t(std::max(Start, 0)))
                                                                : 0;
  int32_t first = 0;
  const int32_t count = SearchEach(SubStr, Str, Options, Start, [&](int64_t p) {
    if (FirstOnly) {
      first = int32_t(p + 1);
      return false;
    }
    if (List) List->push_back(int32_t(p + 1));
    return true;
  });
  return FirstOnly ? first : count;
}

}  // namespace

int32_t FindAllOccurrences(StringView SubStr, StringView Str, TStringSearchOptions Options, int32_t Start,
                           std::vector<int32_t>* List) {
  return Search(SubStr, Str, Options, Start, List, false);
}

int32_t FindFirstOccurrence(StringView SubStr, StringView Str, TStringSearchOptions Options, int32_t Start) {
  return Search(SubStr, Str, Options, Start, nullptr, true);
}

String ReplaceOccurrences(StringView Text, StringView OldPattern, StringView NewPattern, TStringSearchOptions Options,
                          int32_t Start) {
  String result;
  ReplaceOccurrencesInto(result, Text, OldPattern, NewPattern, Options, Start);
  return result;
}

void ReplaceOccurrencesInto(String& AOut, StringView Text, StringView OldPattern, StringView NewPattern,
                            TStringSearchOptions Options, int32_t Start) {
  String& result = AOut;
  if (Options.Empty() && !OldPattern.empty() && OldPattern.size() == NewPattern.size() &&
      Text.size() <= size_t(kSearchWindow)) {
    // Every length kept: the text copied once and each match overwritten where it stands.
    result.assign(Text);
    const size_t from = static_cast<size_t>(std::max(Start, 0));
    if (OldPattern.size() == 1 && from < Text.size()) {
      ReplaceUnit(result, from, OldPattern[0], NewPattern[0]);
      return;
    }
    size_t k = 0;
    SearchEach(OldPattern, Text, Options, Start, [&](int64_t p) {
      NumericPollEvery(++k, 0xFFF);
      std::copy(NewPattern.begin(), NewPattern.end(), result.begin() + p);
      return true;
    });
    return;
  }
  // Built as the matches are found, without a list of their places.
  result.clear();
  size_t from = 0;  // 0-based start of the text not yet copied
  size_t k = 0;
  const int32_t count = SearchEach(OldPattern, Text, Options, Start, [&](int64_t p) {
    NumericPollEvery(++k, 0xFFF);
    if (k == 1)
      result.reserve(Text.size() + (NewPattern.size() > OldPattern.size() ? NewPattern.size() - OldPattern.size() : 0));
    const size_t at = size_t(p);
    result.append(Text.substr(from, at - from));
    result.append(NewPattern);
    from = at + OldPattern.size();
    return true;
  });
  if (count == 0) {
    result.assign(Text);
    return;
  }
  result.append(Text.substr(from));
}

std::vector<StringView> SplitText(StringView Text, const std::vector<String>& Separators) {
  std::vector<StringView> parts;
  if (Text.empty()) return parts;
  if (Separators.size() == 1 && Separators[0].size() == 1 && Text.size() <= size_t(kSearchWindow)) {
    // One unit: its places come eight at a time from a mask, the parts' list made at its length.
    const char16_t unit = Separators[0][0];
    const char16_t* s = Text.data();
    const size_t n = Text.size();
    parts.reserve(static_cast<size_t>(CountUnit(unit, Text, 0)) + 1);
    size_t from = 0;
    for (size_t lo = 0; lo < n; lo += kSearchWindow) {
      if (lo > 0) NumericPoll();
      const size_t hi = std::min(n, lo + kSearchWindow);
      size_t p = lo;
#ifdef __SSE2__
      const __m128i wanted = _mm_set1_epi16(static_cast<short>(unit));
      for (; p + 8 <= hi; p += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p));
        // Two bits of the mask for each unit found.
        for (auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(units, wanted))); hits;
             hits &= hits - 1, hits &= hits - 1) {
          const size_t at = p + static_cast<size_t>(__builtin_ctz(hits)) / 2;
          parts.emplace_back(s + from, at - from);
          from = at + 1;
        }
      }
#endif
      for (; p < hi; ++p)
        if (s[p] == unit) {
          parts.emplace_back(s + from, p - from);
          from = p + 1;
        }
    }
    parts.emplace_back(s + from, n - from);
    return parts;
  }
  if (Separators.size() == 1 && !Separators[0].empty() && Text.size() <= size_t(kSearchWindow)) {
    // One separator: from each match straight to the next one, a window at a time so that a long text polls.
    const StringView separator = Separators[0];
    const size_t n = Text.size(), m = separator.size();
    size_t from = 0, p = 0;
    while (p + m <= n) {
      const size_t end = std::min(n, p + size_t(kSearchWindow) + m);
      const size_t found = FindBefore(Text, end, separator, p);
      if (found == StringView::npos) {
        if (end == n) break;
        p = end - m + 1;
        NumericPoll();
        continue;
      }
      NumericPollEvery(parts.size() + 1);
      parts.emplace_back(Text.substr(from, found - from));
      p = from = found + m;
    }
    parts.emplace_back(Text.substr(from));
    return parts;
  }
  size_t from = 0, p = 0, steps = 0;
  while (p < Text.size()) {
    NumericPollEvery(++steps);
    size_t width = 0;
    for (const String& sep : Separators)
      if (!sep.empty() && Text.substr(p, sep.size()) == sep) {
        width = sep.size();
        break;
      }
    if (width == 0) {
      ++p;
      continue;
    }
    parts.emplace_back(Text.substr(from, p - from));
    p += width;
    from = p;
  }
  parts.emplace_back(Text.substr(from));
  return parts;
}
