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
// Optional sign, digits with an optional decimal point (a digit on at least one side), optional exponent; the
// whole text, invariant format, no words for infinity. An overflow to infinity fails.
bool TryTextToReal(StringView S, long double& AValue);
