// Assigning print settings and collecting the fixed-pitch font families.
#include "PrintSettings.h"

#include "QBCharClass.h"

// Copies print settings between objects and collects fixed-pitch font names, with
// FillFixedPitchFontList passing each reported face to FontEnumProc, which consults IndexOf before
// adding.
void TPrintSettings::Assign(const TPersistent* Source) {
  if (auto* S = dynamic_cast<const TPrintSettings*>(Source)) {
    VerticalMargin = S->VerticalMargin;
    HorizontalMargin = S->HorizontalMargin;
    WordWrap = S->WordWrap;
    NiceWordWrap = S->NiceWordWrap;
    WordWrapIcon = S->WordWrapIcon;
    ShowWordWrapIcon = S->ShowWordWrapIcon;
    WordWrapIconColor = S->WordWrapIconColor;
    return;
  }
  TPersistent::Assign(Source);
}

int32_t TFontNameList::IndexOf(StringView AName) const {
  const String Key = TextToLower(AName);
  for (size_t i = 0; i < FNames.size(); ++i)
    if (TextToLower(FNames[i]) == Key) return static_cast<int32_t>(i);
  return -1;
}

int FontEnumProc(const TFontFace& AFace, TFontNameList& AList) {
  // The low two bits carry the pitch; the higher ones, the family, are masked off.
  if ((AFace.PitchAndFamily & 3) == FIXED_PITCH && !AFace.FaceName.empty() && AFace.FaceName[0] != u'@') {
    // Shortened before the lookup, so names that agree in their first 32 characters make one
    // entry.
    const String Name = AFace.FaceName.substr(0, 32);
    if (AList.IndexOf(Name) < 0) AList.Add(Name);
  }
  return 1;
}

void FillFixedPitchFontList(TFontNameList& AList, const TFontFamilyEnumerator& AEnumerator) {
  AList.BeginUpdate();
  // Entries already present are kept, and an empty enumerator adds nothing.
  if (AEnumerator) AEnumerator([&AList](const TFontFace& F) { return FontEnumProc(F, AList); });
  AList.EndUpdate();
}
