// Splitting text at a separator, as the documents do with CR LF.
#pragma once

#include <cstdint>
#include <vector>

#include "QBString.h"

// The 1-based positions of every occurrence of Separator (each search starts one character after the
// previous occurrence's start); returns their number. An empty separator occurs nowhere.
int32_t FindSeparatorPositions(StringView Text, StringView Separator, std::vector<int32_t>& Positions);
// The parts between occurrences: n separators give n + 1 parts, empty parts included.
void SplitLines(StringView Text, StringView Separator, std::vector<String>& Lines);
