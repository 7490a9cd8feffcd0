// Colour records (RGB, HSL, HSV) with their conversions, the named colours, descriptors and hex text.
#pragma once

#include <array>
#include <cstdint>

#include "QBNumErrors.h"
#include "QBString.h"
#include "QBSysColors.h"

struct THSL;
struct THSV;

// Components nominally in [0, 1]; nothing enforces the range (IsValid tests it).
struct TRGB {
  double Red = 0;
  double Green = 0;
  double Blue = 0;

  constexpr TRGB() = default;
  constexpr TRGB(double ARed, double AGreen, double ABlue) : Red(ARed), Green(AGreen), Blue(ABlue) {}
  // Each byte divided by 255; the high byte is ignored, so a system colour is not resolved.
  TRGB(TColor APascalColor);
  // Round(c·255) with ties to even, combined without clamping.
  operator TColor() const;
  // The same rounding, each channel then clamped to 0…255 (NaN as 0): the byte form of any components, also
  // those outside [0, 1] that nothing else prevents.
  TColor ClampedColor() const;
  explicit TRGB(const THSL& AColor);
  explicit TRGB(const THSV& AColor);

  bool IsValid() const;
  TRGB Invert() const;
  double Average() const;

  // Tolerance equality of each pair of components.
  friend bool operator==(const TRGB& AColor1, const TRGB& AColor2);
  friend TRGB operator+(const TRGB& AColor1, const TRGB& AColor2);
  friend TRGB operator-(const TRGB& AColor1, const TRGB& AColor2);
  friend TRGB operator*(double AFactor, const TRGB& AColor);
  friend TRGB operator/(const TRGB& AColor, double ADenominator);
};

// Hue in degrees, nominally [0, 360); saturation and lightness in [0, 1].
struct THSL {
  double Hue = 0;
  double Saturation = 0;
  double Lightness = 0;

  constexpr THSL() = default;
  // The hue is brought into [0, 360): 360 becomes 0 and −90 becomes 270.
  THSL(double AHue, double ASaturation, double ALightness);
  THSL(TColor APascalColor);
  operator TColor() const;
  explicit THSL(const TRGB& AColor);

  // Hue in [0, 360], the others in [0, 1].
  bool IsValid() const;
  // Tolerance equality; the hue is compared as a plain number, so 0 and 360 differ.
  friend bool operator==(const THSL& AColor1, const THSL& AColor2);
};

// Hue in degrees, nominally [0, 360); saturation and value in [0, 1].
struct THSV {
  double Hue = 0;
  double Saturation = 0;
  double Value = 0;

  constexpr THSV() = default;
  THSV(double AHue, double ASaturation, double AValue);
  THSV(TColor APascalColor);
  operator TColor() const;
  explicit THSV(const TRGB& AColor);

  bool IsValid() const;
  friend bool operator==(const THSV& AColor1, const THSV& AColor2);
};

// The 147 colour keywords of CSS Color Module Level 3, lower case, in alphabetical order.
struct TNamedColor {
  const char16_t* Name;
  TColor Color;
};
extern const std::array<TNamedColor, 147> NamedColors;

// The name of the first table entry whose value equals AColor exactly (no system-colour resolution);
// AName is empty when there is none.
bool TryGetColorName(TColor AColor, String& AName);
// Colour descriptors: "#RRGGBB", an integer (BGR layout as it stands), or an exact colour name.
bool TryStrToColor(StringView S, TColor& AColor);
// As TryStrToColor; raises EColorException with the untrimmed text on failure.
TColor StrToColor(StringView S);
// "#RRGGBB" with upper-case digits, system colours resolved first.
String ColorToHex(TColor AColor);
// (1 − t)·A + t·B per component; t is not clamped.
TRGB BlendRGB(const TRGB& A, const TRGB& B, double t);
// Luma 0.299·R + 0.587·G + 0.114·B of the bytes strictly below 149; system colours resolved first.
bool IsDarkColor(TColor AColor);
// −1, 0 or 1 by hue, then saturation, then value, each with the tolerance comparison.
int32_t CompareRGBByHSV(const TRGB& A, const TRGB& B);
