// Clipboard formats registered by name: the same name (ignoring case) always gives the same number.
#pragma once

#include <cstdint>

#include "QBString.h"

// A number from 0xC000 on; 0 for an empty name or when the range is used up.
uint16_t RegisterClipboardFormat(StringView AName);
