// Bitmaps to and from the clipboard's standard bitmap block.
#include "QBClipboardBitmap.h"

#include "QBClipboard.h"
#include "QBImageCodecs.h"

void SetClipboardBitmap(const TBitmap& ABitmap) {
  // The conversion works on a copy, so the caller's bitmap keeps its own format.
  TBitmap b32 = ABitmap;
  b32.SetPixelFormat(TPixelFormat::pf32bit);
  const std::string bmp = EncodeBmp(b32);
  Clipboard().SetData(CF_BITMAP, std::vector<uint8_t>(bmp.begin(), bmp.end()));
}

bool GetClipboardBitmap(TBitmap& ABitmap) {
  std::vector<uint8_t> block;
  if (!Clipboard().GetData(CF_BITMAP, block)) return false;
  try {
    // Assigned only after a successful decode, so a block that fails leaves ABitmap as it was;
    // exceptions of other types pass to the caller.
    ABitmap = QBImageCodecs::DecodeBmp(std::string_view(reinterpret_cast<const char*>(block.data()), block.size()));
  } catch (const EImageCodecError&) {
    return false;
  }
  return true;
}
