// The theme colour dialog's status text.
#include "UxThemeText.h"

#include <cmath>

#include "QBFormat.h"
#include "qbcolors.h"

String ThemeStatusText(double AHue, double ASaturation, double AValue, TColor AColor, char16_t ADecimalSeparator) {
  // The invariant text with its point replaced: the user's separator, never the process locale's.
  auto decimals = [ADecimalSeparator](double AFraction) {
    String s = Format(u"%.2f", AFraction);
    for (char16_t& c : s)
      if (c == u'.') c = ADecimalSeparator;
    return s;
  };
  const double hue = std::isfinite(AHue) ? std::nearbyint(AHue) : 0;
  return Format(u"Hue: %d\u00B0  Sat: %s  Val: %s  Hex: %s", static_cast<int32_t>(hue), decimals(ASaturation),
                decimals(AValue), ColorToHex(AColor));
}
