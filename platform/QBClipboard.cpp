// The headless clipboard and the slot holding the clipboard in use.
#include "QBClipboard.h"

#include <atomic>

void THeadlessClipboard::SetBitmap(const TBitmap& ABitmap) {
  FBitmap = ABitmap;
  FHasBitmap = true;
}

bool THeadlessClipboard::GetBitmap(TBitmap& ABitmap) const {
  if (!FHasBitmap) return false;
  ABitmap = FBitmap;
  return true;
}

namespace {
THeadlessClipboard& HeadlessClipboard() {
  static THeadlessClipboard clipboard;
  return clipboard;
}
std::atomic<IClipboard*> InstalledClipboard{nullptr};
}  // namespace

IClipboard& Clipboard() {
  IClipboard* c = InstalledClipboard.load();
  return c ? *c : HeadlessClipboard();
}

void SetClipboard(IClipboard* AClipboard) { InstalledClipboard.store(AClipboard); }
