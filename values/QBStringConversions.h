// Reading numbers from the text of string values: cleaning, strict integer and real grammars, trimming.
#pragma once

#include <cstdint>

#include "QBString.h"

// Every white-space character removed wherever it stands, every minus sign U+2212 made "-".
String CleanNumberText(StringView S);
// Characters up to U+0020 removed at both ends, at the start only, at the end only.
String TrimControls(StringView S);
String TrimControlsLeft(StringView S);
String TrimControlsRight(StringView S);
// Optional sign, then decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X". Hexadecimal
// digits give the bit pattern of the width (so "$FFFFFFFF" is −1 as 32 bits); decimal text must fit the range.
bool TryTextToInt64(StringView S, int64_t& AValue);
bool TryTextToInt32(StringView S, int32_t& AValue);
// An optional sign and 1 to 18 decimal digits, nothing else (no space, no other minus): the commonest text a
// number is read from, whose cleaned text is itself, read without the copy. False for any other text.
inline bool TryPlainDecimal(StringView S, int64_t& AValue) {
  size_t i = 0;
  const size_t n = S.size();
  const bool negative = n > 0 && S[0] == u'-';
  if (n > 0 && (negative || S[0] == u'+')) i = 1;
  if (i == n || n - i > 18) return false;
  int64_t v = 0;
  for (; i < n; ++i) {
    const unsigned d = static_cast<unsigned>(S[i]) - u'0';
    if (d > 9) return false;
    v = v * 10 + static_cast<int64_t>(d);
  }
  AValue = negative ? -v : v;
  return true;
}
// Optional sign, digits with an optional decimal point (a digit on at least one side), optional exponent; the
// whole text, invariant format, no words for infinity. An overflow to infinity fails.
bool TryTextToReal(StringView S, long double& AValue);
