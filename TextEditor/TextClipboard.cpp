// The headless text clipboard and the installed one.
#include "TextClipboard.h"

namespace {

// Falls back on an in-memory clipboard, built at first use, while no other is installed. An
// installed one is not owned here and must outlive its use.
THeadlessTextClipboard& Headless() {
  static THeadlessTextClipboard C;
  return C;
}

ITextClipboard* Installed = nullptr;

}  // namespace

void THeadlessTextClipboard::SetText(StringView AText) {
  FText = String(AText);
  FHasText = true;
}

void THeadlessTextClipboard::Clear() {
  FText.clear();
  FHasText = false;
}

ITextClipboard& TextClipboard() { return Installed ? *Installed : Headless(); }

void SetTextClipboard(ITextClipboard* AClipboard) { Installed = AClipboard; }
