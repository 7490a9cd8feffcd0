// GIF through giflib: the first frame on its logical screen, uncovered and transparent pixels with alpha 0.
#include <gif_lib.h>

#include <cstring>
#include <vector>

#include "QBImageCodecs.h"

namespace {

// A read cursor over the caller's bytes, which are not copied. Pos never passes Size, so the
// subtraction in GifRead cannot wrap.
struct TGifSource {
  const uint8_t* Data;
  std::size_t Size;
  std::size_t Pos;
};

// The callback giflib pulls its input through. At the end of the data it returns fewer bytes than
// asked, or 0, which giflib reports as a read error.
extern "C" int GifRead(GifFileType* AGif, GifByteType* ABuf, int ALen) {
  auto* src = static_cast<TGifSource*>(AGif->UserData);
  std::size_t n = ALen < 0 ? 0 : std::size_t(ALen);
  if (n > src->Size - src->Pos) n = src->Size - src->Pos;
  std::memcpy(ABuf, src->Data + src->Pos, n);
  src->Pos += n;
  return int(n);
}

class TGifFile {
 public:
  // The source is kept by pointer and must outlive this object; DecodeGif declares it first for
  // that reason.
  explicit TGifFile(TGifSource* ASource) {
    int err = 0;
    FGif = DGifOpen(ASource, GifRead, &err);
    // Throwing here skips the destructor, which is fine as there is no open handle yet.
    if (!FGif) Fail(err);
  }
  ~TGifFile() {
    int err = 0;
    if (FGif) DGifCloseFile(FGif, &err);
  }
  TGifFile(const TGifFile&) = delete;
  TGifFile& operator=(const TGifFile&) = delete;
  GifFileType* operator->() const { return FGif; }
  GifFileType* Get() const { return FGif; }
  void Check(int AResult) const {
    if (AResult != GIF_OK) Fail(FGif->Error);
  }
  [[noreturn]] static void Fail(int AError) {
    const char* text = GifErrorString(AError);
    QBImageCodecs::RaiseDamaged("GIF", text ? text : "unknown error");
  }

 private:
  GifFileType* FGif = nullptr;
};

}  // namespace

namespace QBImageCodecs {

// Walks the records until the first image, remembering the transparent index on the way, then
// draws that image onto the logical screen and returns; later frames are not read.
TBitmap DecodeGif(std::string_view AData) {
  TGifSource src{reinterpret_cast<const uint8_t*>(AData.data()), AData.size(), 0};
  TGifFile gif(&src);
  // -1 matches no pixel, as indices start at 0.
  int transparent = -1;
  for (;;) {
    GifRecordType type;
    gif.Check(DGifGetRecordType(gif.Get(), &type));
    if (type == TERMINATE_RECORD_TYPE) RaiseDamaged("GIF", "no image in the file");
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      gif.Check(DGifGetExtension(gif.Get(), &code, &ext));
      // ext[0] is the block length, bit 0 of ext[1] says whether a transparent index is set, and
      // ext[4] holds it. A later block replaces an earlier one.
      if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) transparent = (ext[1] & 1) ? ext[4] : -1;
      while (ext) gif.Check(DGifGetExtensionNext(gif.Get(), &ext));
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    gif.Check(DGifGetImageDesc(gif.Get()));
    const GifImageDesc& desc = gif->Image;
    // The frame's own colour table takes precedence over the global one.
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!map) RaiseDamaged("GIF", "no colour table");
    CheckDecodedSize("GIF", desc.Width, desc.Height, AData.size());
    int64_t sw = gif->SWidth, sh = gif->SHeight;
    if (sw <= 0 || sh <= 0) sw = desc.Width, sh = desc.Height;
    // Both sizes are checked: the frame sizes the line buffer, the screen sizes the bitmap.
    CheckDecodedSize("GIF", sw, sh, AData.size());
    TBitmap bmp(static_cast<int32_t>(sw),
                static_cast<int32_t>(sh));  // zero bytes: transparent black where the frame does not reach
    std::vector<GifPixelType> line(std::size_t(desc.Width));
    // Interlaced rows arrive in four passes.
    std::vector<int32_t> order;
    order.reserve(std::size_t(desc.Height));
    if (desc.Interlace) {
      // For height 10 the order is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
      static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int32_t y = start[pass]; y < desc.Height; y += step[pass]) order.push_back(y);
    } else {
      for (int32_t y = 0; y < desc.Height; ++y) order.push_back(y);
    }
    for (int32_t y : order) {
      // Decoded even when the row lies off the screen, because giflib hands rows out strictly in
      // sequence.
      gif.Check(DGifGetLine(gif.Get(), line.data(), desc.Width));
      const int64_t ty = int64_t(desc.Top) + y;
      if (ty < 0 || ty >= sh) continue;
      uint8_t* dst = bmp.ScanLine(int32_t(ty));
      for (int32_t x = 0; x < desc.Width; ++x) {
        const int64_t tx = int64_t(desc.Left) + x;
        if (tx < 0 || tx >= sw) continue;
        // An index beyond the colour table that is not the transparent one writes nothing, so the
        // pixel stays transparent black.
        const int idx = line[std::size_t(x)];
        uint8_t* p = dst + 4 * tx;
        if (idx == transparent) {
          // Straight alpha: the stored colour stays visible to whoever drops the alpha.
          if (idx < map->ColorCount)
            p[0] = map->Colors[idx].Blue, p[1] = map->Colors[idx].Green, p[2] = map->Colors[idx].Red;
          p[3] = 0;
        } else if (idx < map->ColorCount) {
          p[0] = map->Colors[idx].Blue;
          p[1] = map->Colors[idx].Green;
          p[2] = map->Colors[idx].Red;
          p[3] = 255;
        }
      }
    }
    return bmp;
  }
}

}  // namespace QBImageCodecs
