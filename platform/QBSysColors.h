// The platform's packed colour value and its colour-to-RGB service for system colours.
#pragma once

#include <cstdint>

// Red in bits 0–7, green in 8–15, blue in 16–23. A value whose high byte is 0xFF names the system
// colour whose index is its low byte. Unsigned, so that hexadecimal literals and masks need no casts.
using TColor = uint32_t;

constexpr TColor kSysColorFlag = 0xFF000000u;

// System colour indices (the low byte of a system-colour value).
enum TSysColorIndex : int32_t {
  COLOR_SCROLLBAR = 0,
  COLOR_BACKGROUND = 1,
  COLOR_ACTIVECAPTION = 2,
  COLOR_INACTIVECAPTION = 3,
  COLOR_MENU = 4,
  COLOR_WINDOW = 5,
  COLOR_WINDOWFRAME = 6,
  COLOR_MENUTEXT = 7,
  COLOR_WINDOWTEXT = 8,
  COLOR_CAPTIONTEXT = 9,
  COLOR_ACTIVEBORDER = 10,
  COLOR_INACTIVEBORDER = 11,
  COLOR_APPWORKSPACE = 12,
  COLOR_HIGHLIGHT = 13,
  COLOR_HIGHLIGHTTEXT = 14,
  COLOR_BTNFACE = 15,
  COLOR_BTNSHADOW = 16,
  COLOR_GRAYTEXT = 17,
  COLOR_BTNTEXT = 18,
  COLOR_INACTIVECAPTIONTEXT = 19,
  COLOR_BTNHIGHLIGHT = 20,
  COLOR_3DDKSHADOW = 21,
  COLOR_3DLIGHT = 22,
  COLOR_INFOTEXT = 23,
  COLOR_INFOBK = 24,
  COLOR_HOTLIGHT = 26,
  COLOR_GRADIENTACTIVECAPTION = 27,
  COLOR_GRADIENTINACTIVECAPTION = 28,
  COLOR_MENUHILIGHT = 29,
  COLOR_MENUBAR = 30,
};

// The current colour of a system colour index (a plain colour, high byte 0); 0 for an unknown index.
TColor GetSysColor(int32_t AIndex) noexcept;

// A system-colour value becomes the colour the system currently uses for it; any other value is
// returned unchanged.
TColor ColorToRGB(TColor AColor) noexcept;

// The front end installs a provider that reads its theme's palette; null restores the built-in
// light palette (used headless and by the tests). The provider must be callable from any thread.
using TSysColorProvider = TColor (*)(int32_t AIndex);
void SetSysColorProvider(TSysColorProvider AProvider) noexcept;
