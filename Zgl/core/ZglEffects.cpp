// The post-processing effects' names.
#include "ZglEffects.h"

#include "QBFormat.h"
#include "ZglNumText.h"
#include "ZglError.h"

namespace {

// Maps effects to display names and back through one table indexed by the TPPE ordinal, so its
// order must follow the enum.
constexpr const char16_t* Names[PPECount] = {u"Identity",  u"Greyscale", u"Invert",         u"Horizontal flip",
                                             u"Vertical flip", u"Binarize", u"Spectra", u"Edge detection",
                                             u"Blur",      u"Sharpen",   u"Underwater"};

}  // namespace

String EffectDisplayName(TPPE AEffect) {
  const int i = static_cast<int>(AEffect);
  return i < PPECount ? Names[i] : String();
}

TPPE EffectFromName(const String& AName) {
  // The index of the match is the ordinal: "BLUR" matches entry 8 and gives ppBlur.
  for (int i = 0; i < PPECount; ++i)
    if (ZglSameText(AName, Names[i])) return static_cast<TPPE>(i);
  throw EZglError(Format(u"Unknown effect: \"%s\".", AName));
}
