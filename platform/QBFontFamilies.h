// Enumeration of the installed font faces, shaped like the system's font-family enumeration.
#pragma once

#include <cstdint>
#include <functional>

#include "QBString.h"

// Pitch values of the low two bits of PitchAndFamily.
constexpr uint8_t DEFAULT_PITCH = 0;
constexpr uint8_t FIXED_PITCH = 1;
constexpr uint8_t VARIABLE_PITCH = 2;

struct TFontFace {
  String FaceName;
  uint8_t PitchAndFamily = DEFAULT_PITCH;
};

// Called once per reported face; a result of 0 stops the enumeration.
using TFontFaceProc = std::function<int(const TFontFace& AFace)>;
// Enumerates every face of every installed family (a family may be reported several times).
using TFontFamilyEnumerator = std::function<void(const TFontFaceProc& AProc)>;

// The installed fonts through fontconfig; nothing when fontconfig cannot be initialised.
void EnumInstalledFontFamilies(const TFontFaceProc& AProc);
