// The 3D view's post-processing effects: their order, display names and the set of them a view has.
#pragma once

#include <cstdint>

#include "QBString.h"

enum class TPPE : uint8_t {
  ppIdentity, ppGreyscale, ppInvert, ppFlipH, ppFlipV, ppBinary, ppSpectra, ppEdgeDetect, ppBlur, ppSharpen,
  ppUnderwater
};
constexpr int32_t PPECount = 11;

// A set of effects, one bit per ordinal.
struct TPPEs {
  uint16_t Bits = 0;
  bool Has(TPPE E) const { return (Bits >> static_cast<int>(E)) & 1u; }
  void Include(TPPE E) { Bits = static_cast<uint16_t>(Bits | (1u << static_cast<int>(E))); }
  void Exclude(TPPE E) { Bits = static_cast<uint16_t>(Bits & ~(1u << static_cast<int>(E))); }
  friend bool operator==(TPPEs, TPPEs) = default;
};

// The display name; empty for a value outside the table.
String EffectDisplayName(TPPE AEffect);
// The effect whose display name equals the text without regard to case; EZglError "Unknown effect: "%s"." else.
TPPE EffectFromName(const String& AName);
