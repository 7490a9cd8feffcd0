// Helpers of the base class's text output: alignment of components in multi-line text.
#pragma once

#include <cstdint>

#include "QBString.h"

enum class TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

// Pads with spaces to AWidth; centred puts an odd extra space on the right. Longer texts are unchanged.
String AlignText(const String& AText, int32_t AWidth, TAlignment AAlignment);
