// The editor's print settings and the process-wide list of installed fixed-pitch font families.
#pragma once

#include <cstdint>
#include <vector>

#include "QBFontFamilies.h"
#include "QBPersistent.h"
#include "QBString.h"
#include "QBSysColors.h"

class TPrintSettings : public TPersistent {
 public:
  String ClassName() const override { return u"TPrintSettings"; }
  // Copies all seven values from another TPrintSettings; any other source is refused.
  void Assign(const TPersistent* Source) override;

  int32_t VerticalMargin = 200;    // top and bottom margin, in the printer's device pixels
  int32_t HorizontalMargin = 220;  // left and right margin
  bool WordWrap = true;
  bool NiceWordWrap = true;        // wrap at the document's WrapAt characters rather than at the exact width
  char16_t WordWrapIcon = u'\u21B3';
  bool ShowWordWrapIcon = false;
  TColor WordWrapIconColor = 0;
};

// Font family names in the order found; lookups ignore case.
class TFontNameList {
 public:
  int32_t Count() const { return static_cast<int32_t>(FNames.size()); }
  const String& operator[](int32_t Index) const { return FNames.at(static_cast<size_t>(Index)); }
  const std::vector<String>& Names() const { return FNames; }
  int32_t IndexOf(StringView AName) const;
  void Add(const String& AName) { FNames.push_back(AName); }
  void Clear() { FNames.clear(); }
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate() { if (FUpdateCount > 0) --FUpdateCount; }
  int32_t UpdateCount() const { return FUpdateCount; }

 private:
  std::vector<String> FNames;
  int32_t FUpdateCount = 0;
};

// The enumeration callback: takes a fixed-pitch face whose name does not begin with "@" (the vertical variants),
// at most 32 characters of it, unless the list holds it already. Always 1, so the enumeration goes on.
int FontEnumProc(const TFontFace& AFace, TFontNameList& AList);
// Fills the list (in update mode) from the enumerator.
void FillFixedPitchFontList(TFontNameList& AList, const TFontFamilyEnumerator& AEnumerator);
