// The open text-buffer windows by buffer name.
#include "TextBuffers.h"

String TrimBufferText(const String& AText) {
  size_t n = AText.size();
  while (n > 0 && AText[n - 1] < 33) --n;
  return AText.substr(0, n);
}

void TTextBufferWindows::Append(const String& ABufferName, const String& AText) {
  if (ITextBufferView* w = Find(ABufferName)) {
    w->AddLine(AText);
    return;
  }
  // Read first: an unknown buffer raises and no window is made.
  const String text = FReadBuffer(ABufferName);
  ITextBufferView* w = FOpenWindow(ABufferName, TrimBufferText(text));
  if (w) FWindows[ABufferName] = w;
}

void TTextBufferWindows::Cleared(const String& ABufferName) {
  if (ITextBufferView* w = Find(ABufferName)) w->Clear();
}

void TTextBufferWindows::Removed(const String& ABufferName) {
  ITextBufferView* w = Find(ABufferName);
  if (!w) return;
  // Unlisted before closing, so the close handler finds nothing left to do.
  FWindows.erase(ABufferName);
  w->Close();
}

ITextBufferView* TTextBufferWindows::Find(const String& ABufferName) const {
  auto it = FWindows.find(ABufferName);
  return it == FWindows.end() ? nullptr : it->second;
}
