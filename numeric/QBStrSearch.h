// Substring search and replace with the case-folding and whole-word options.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "QBString.h"

enum TStringSearchOption : uint8_t { ssoIgnoreCase, ssoWholeWords };

// Set of TStringSearchOption.
struct TStringSearchOptions {
  uint8_t Bits = 0;
  constexpr TStringSearchOptions() = default;
  constexpr TStringSearchOptions(std::initializer_list<TStringSearchOption> options) {
    for (TStringSearchOption o : options) Include(o);
  }
  constexpr bool Contains(TStringSearchOption o) const { return (Bits >> o) & 1; }
  constexpr void Include(TStringSearchOption o) { Bits |= uint8_t(1u << o); }
  constexpr void Exclude(TStringSearchOption o) { Bits &= uint8_t(~(1u << o)); }
  constexpr bool Empty() const { return Bits == 0; }
  friend constexpr bool operator==(TStringSearchOptions, TStringSearchOptions) = default;
};

// The number of non-overlapping matches of SubStr in Str that begin after the 0-based offset Start
// (a negative Start searches from the beginning). A given list is cleared and receives the 1-based
// positions of the matches in ascending order. An empty SubStr matches nothing.
int32_t FindAllOccurrences(StringView SubStr, StringView Str, TStringSearchOptions Options, int32_t Start,
                           std::vector<int32_t>* List = nullptr);
// The 1-based position of the first match after Start, or 0.
int32_t FindFirstOccurrence(StringView SubStr, StringView Str, TStringSearchOptions Options, int32_t Start);
// Text with every match of OldPattern that FindAllOccurrences finds replaced by NewPattern as it is.
String ReplaceOccurrences(StringView Text, StringView OldPattern, StringView NewPattern, TStringSearchOptions Options,
                          int32_t Start);
// The same text written into AOut, whose room is used again; AOut is none of the texts.
void ReplaceOccurrencesInto(String& AOut, StringView Text, StringView OldPattern, StringView NewPattern,
                            TStringSearchOptions Options, int32_t Start);

// The parts of Text between the occurrences of the separators, left to right; at each position the first
// separator of the list that matches wins, and an empty separator never matches. Empty parts are kept (two
// adjacent separators, a separator at either end); an empty text has no parts. The parts are views into Text.
std::vector<StringView> SplitText(StringView Text, const std::vector<String>& Separators);
