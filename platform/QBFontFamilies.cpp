// Font faces from fontconfig: each font's family with its spacing as the pitch.
#include "QBFontFamilies.h"

#include <fontconfig/fontconfig.h>

void EnumInstalledFontFamilies(const TFontFaceProc& AProc) {
  FcConfig* Config = FcInitLoadConfigAndFonts();
  if (!Config) return;
  FcPattern* Pattern = FcPatternCreate();
  FcObjectSet* Objects = FcObjectSetBuild(FC_FAMILY, FC_SPACING, nullptr);
  FcFontSet* Set = (Pattern && Objects) ? FcFontList(Config, Pattern, Objects) : nullptr;
  if (Set) {
    for (int i = 0; i < Set->nfont; ++i) {
      FcChar8* Family = nullptr;
      if (FcPatternGetString(Set->fonts[i], FC_FAMILY, 0, &Family) != FcResultMatch || !Family) continue;
      int Spacing = FC_PROPORTIONAL;
      FcPatternGetInteger(Set->fonts[i], FC_SPACING, 0, &Spacing);
      // Monospaced, character-cell and dual-width (CJK monospace) fonts keep a fixed cell per character.
      const bool Fixed = Spacing == FC_MONO || Spacing == FC_CHARCELL || Spacing == FC_DUAL;
      TFontFace Face;
      Face.FaceName = Utf8ToUtf16(reinterpret_cast<const char*>(Family));
      Face.PitchAndFamily = Fixed ? FIXED_PITCH : VARIABLE_PITCH;
      if (AProc(Face) == 0) break;
    }
    FcFontSetDestroy(Set);
  }
  if (Objects) FcObjectSetDestroy(Objects);
  if (Pattern) FcPatternDestroy(Pattern);
  FcConfigDestroy(Config);
}
