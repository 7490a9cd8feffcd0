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

// In first-only mode the result is the first position (or 0).
int32_t Search(StringView SubStr, StringView Str, TStringSearchOptions Options, int32_t Start,
               std::vector<int32_t>* List, bool FirstOnly) {
  if (List) List->clear();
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
  // Built as the matches are found, without a list of their places.
  String result;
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
  if (count == 0) return String(Text);
  result.append(Text.substr(from));
  return result;
}

std::vector<StringView> SplitText(StringView Text, const std::vector<String>& Separators) {
  std::vector<StringView> parts;
  if (Text.empty()) return parts;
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
