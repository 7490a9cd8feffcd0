// Unicode text on the clipboard: one block of UTF-16 code units, little-endian, ending in a zero unit.
#pragma once

#include <cstdint>

#include "QBString.h"

constexpr uint32_t CF_UNICODETEXT = 13;

// Replaces the clipboard's content with the text.
void SetClipboardText(StringView AText);
// False when the clipboard holds no text; the text ends before the first zero unit.
bool GetClipboardText(String& AText);
