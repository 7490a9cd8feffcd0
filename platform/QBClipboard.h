// The clipboard as the core sees it; the front end installs its own, the headless one serves tests.
#pragma once

#include <memory>

#include "QBBitmap.h"

class IClipboard {
 public:
  virtual ~IClipboard() = default;
  // Offers a copy of the bitmap in the standard bitmap format, replacing the clipboard's content.
  virtual void SetBitmap(const TBitmap& ABitmap) = 0;
  virtual bool HasBitmap() const = 0;
  // False when the clipboard holds no bitmap.
  virtual bool GetBitmap(TBitmap& ABitmap) const = 0;
};

// Keeps the last bitmap in memory; nothing leaves the process.
class THeadlessClipboard : public IClipboard {
 public:
  void SetBitmap(const TBitmap& ABitmap) override;
  bool HasBitmap() const override { return FHasBitmap; }
  bool GetBitmap(TBitmap& ABitmap) const override;

 private:
  bool FHasBitmap = false;
  TBitmap FBitmap;
};

// The clipboard in use: the headless one until the front end installs another (null restores it).
IClipboard& Clipboard();
void SetClipboard(IClipboard* AClipboard);
