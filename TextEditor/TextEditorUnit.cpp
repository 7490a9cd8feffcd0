// The editor unit's process-wide objects, created in order at start-up and freed in reverse at shutdown.
#include "TextEditorUnit.h"

#include <memory>

#include "QBClipboardFormats.h"
#include "Swaplist.h"

namespace {
bool GInitialized = false;
std::vector<TFormatEtc> GOfferedFormats;
uint16_t GPngFormat = 0;
std::unique_ptr<TFontNameList> GFontList;
}  // namespace

void InitializeTextEditorUnit(const TFontFamilyEnumerator& AFontEnumerator) {
  if (GInitialized) return;
  GInitialized = true;
  // The replacement-code list is filled on demand by the first document.
  GOfferedFormats = {TFormatEtc{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}};
  GPngFormat = RegisterClipboardFormat(u"PNG");
  GFontList = std::make_unique<TFontNameList>();
  FillFixedPitchFontList(*GFontList, AFontEnumerator);
}

void FinalizeTextEditorUnit() {
  if (!GInitialized) return;
  GFontList.reset();
  GOfferedFormats.clear();
  GPngFormat = 0;
  ClearSwaplistItems();
  GInitialized = false;
}

bool TextEditorUnitInitialized() { return GInitialized; }

const std::vector<TFormatEtc>& OfferedFormats() { return GOfferedFormats; }

uint16_t PngClipboardFormat() { return GPngFormat; }

const TFontNameList* FixedPitchFontList() { return GFontList.get(); }
