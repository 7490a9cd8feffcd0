// Colour helpers of the editor and the colour controls: RGB and HSV, colour names and hexadecimal colour texts.
#pragma once

#include <array>
#include <cstdint>

#include "QBString.h"
#include "QBSysColors.h"

// The platform's no-colour and default-colour values.
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

namespace ZColors {

// Hue in degrees 0..360, saturation and value 0..1.
struct THSV {
  double hsvHue = 0;
  double hsvSaturation = 0;
  double hsvValue = 0;
};

// Components 0..1.
struct TRGBTriple {
  double Red = 0;
  double Green = 0;
  double Blue = 0;
};

// A 24-bit value 0xRRGGBB, each byte / 255.
TRGBTriple HexValueToRGB(uint32_t AValue);
// The bytes blue, green, red of a 24-bit bitmap, each the nearest integer to component × 255.
std::array<uint8_t, 3> RGBToPixel(const TRGBTriple& AColor);
THSV RGBToHSV(const TRGBTriple& AColor);
// A hue of 360 gives the colour of 0; negative hues are taken modulo 360.
TRGBTriple HSVToRGB(const THSV& AColor);
// All three components equal within max(1e-12 × the smaller magnitude, 1e-12).
bool SameHSV(const THSV& A, const THSV& B);
// One of the 147 colour keywords (ASCII case ignored) or "#RRGGBB"; anything else is black.
TColor ColorNameToColor(StringView AText);
// The hexadecimal bytes at characters 2–3, 4–5 and 6–7 as red, green and blue; clNone when one does not parse.
TColor HexToColor(StringView AText);

}  // namespace ZColors
