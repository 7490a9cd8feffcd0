// The text routines shared by the language's string functions, the object model and the front end.
#pragma once

#include <cstdint>

#include "QBStrSearch.h"
#include "QBStrTransforms.h"
#include "QBStrWords.h"
#include "QBString.h"

// Text filled with PadChr to TargetLength units: alignment 0 pads after (left-aligned), 1 before
// (right-aligned), 2 on both sides with the smaller half before; a text at least TargetLength long
// or any other alignment returns Text unchanged.
String PadText(StringView Text, int32_t TargetLength, int32_t Alignment, char16_t PadChr);

// Keeps the first occurrence of every character, in order.
String RemoveDuplicateChars(StringView S);
// Replaces every run of one repeated character by a single one.
String RemoveAdjacentDuplicateChars(StringView S);
