// Start-up and shutdown of the editor unit's process-wide objects: the drag data object's offered formats, the
// "PNG" clipboard format and the fixed-pitch font list; shutdown also empties the replacement-code list.
#pragma once

#include <cstdint>
#include <vector>

#include "PrintSettings.h"

constexpr uint16_t CF_UNICODETEXT = 13;
constexpr uint32_t DVASPECT_CONTENT = 1;
constexpr uint32_t TYMED_HGLOBAL = 1;

// One format a data object offers.
struct TFormatEtc {
  uint16_t cfFormat = 0;
  void* ptd = nullptr;  // target device: none
  uint32_t dwAspect = 0;
  int32_t lindex = 0;
  uint32_t tymed = 0;
};

// Runs once; later calls do nothing until the unit is finalised. The enumerator supplies the font faces.
void InitializeTextEditorUnit(const TFontFamilyEnumerator& AFontEnumerator = EnumInstalledFontFamilies);
void FinalizeTextEditorUnit();
bool TextEditorUnitInitialized();

// Empty outside the unit's lifetime.
const std::vector<TFormatEtc>& OfferedFormats();
// The number of the clipboard format "PNG"; 0 outside the unit's lifetime or when registration failed.
uint16_t PngClipboardFormat();
// Null outside the unit's lifetime: callers skip the check then.
const TFontNameList* FixedPitchFontList();
