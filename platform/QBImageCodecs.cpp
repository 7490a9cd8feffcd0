// Format detection, the size guard and our own BMP reader and writer.
#include "QBImageCodecs.h"

#include <cstring>

#include "QBFormat.h"

namespace QBImageCodecs {

// The densest encodings (deflate, LZW, JPEG with empty blocks) stay well below 4096 pixels per byte; the
// floor leaves room for small files of large plain images. Nothing beyond 2^27 pixels is attempted.
constexpr int64_t kPixelsPerByte = 4096;
constexpr int64_t kMinPixelAllowance = int64_t(1) << 22;
constexpr int64_t kMaxPixels = int64_t(1) << 27;

void RaiseDamaged(const char* AFormat, const std::string& ADetail) {
  throw EImageCodecError(
      Format(u"The %s image is damaged or unsupported (%s).", Utf8ToUtf16(AFormat), Utf8ToUtf16(ADetail)));
}

// Called before any pixel memory is allocated, so a tiny file cannot demand a huge bitmap. 2000
// bytes allow 8,192,000 pixels; 1000 bytes would allow 4,096,000 and are lifted to the floor of
// 4,194,304.
void CheckDecodedSize(const char* AFormat, int64_t AWidth, int64_t AHeight, std::size_t ADataSize) {
  if (AWidth <= 0 || AHeight <= 0) RaiseDamaged(AFormat, "empty image size");
  // Bounding each side first keeps the product below within 2^54, so it cannot overflow int64_t.
  if (AWidth > kMaxPixels || AHeight > kMaxPixels) RaiseDamaged(AFormat, "image size too large");
  const int64_t pixels = AWidth * AHeight;
  int64_t allowance = static_cast<int64_t>(ADataSize) * kPixelsPerByte;
  if (allowance < kMinPixelAllowance) allowance = kMinPixelAllowance;
  if (pixels > kMaxPixels || pixels > allowance)
    throw EImageCodecError(Format(u"The %s image declares a size of %d × %d pixels that its data cannot hold.",
                                  Utf8ToUtf16(AFormat), AWidth, AHeight));
}

namespace {

uint32_t Le16(const uint8_t* p) { return p[0] | (p[1] << 8); }
// The top byte is widened to unsigned before the shift, as a value of 0x80 or more would otherwise
// reach the sign bit of an int.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
void Put16(std::string& s, uint32_t v) {
  s.push_back(char(v & 0xFF));
  s.push_back(char((v >> 8) & 0xFF));
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// A channel taken from a bit mask, scaled to 8 bits.
struct TMaskChannel {
  // Shift is the position of the lowest set bit and Bits the length of the run from there: 0x03E0
  // gives 5 and 5.
  uint32_t Mask = 0;
  int Shift = 0;
  int Bits = 0;
  explicit TMaskChannel(uint32_t AMask = 0) : Mask(AMask) {
    // An empty mask must leave here, since the search for a set bit below would not end.
    if (!Mask) return;
    while (!((Mask >> Shift) & 1)) ++Shift;
    while (Shift + Bits < 32 && ((Mask >> (Shift + Bits)) & 1)) ++Bits;
  }
  uint8_t Get(uint32_t v, uint8_t ADefault) const {
    // A channel the file does not have takes the default: 0 for colours, 255 for alpha.
    if (!Mask) return ADefault;
    const uint32_t c = (v & Mask) >> Shift;
    // Wider channels keep their top 8 bits, so a 10-bit 1023 becomes 255.
    if (Bits >= 8) return uint8_t(c >> (Bits - 8));
    const uint32_t maxv = (1u << Bits) - 1;
    // Scales with rounding so that the full value maps to 255. A 5-bit 16 gives (4080 + 15) / 31 =
    // 132.
    return uint8_t((c * 255 + maxv / 2) / maxv);
  }
};

}  // namespace

// Reads the header, then masks or palette, checks that all pixel rows lie inside the data, and
// only then converts row by row to blue, green, red, alpha. The bounds checks up front are what
// let the pixel loop read without testing each access.
TBitmap DecodeBmp(std::string_view AData) {
  const auto* d = reinterpret_cast<const uint8_t*>(AData.data());
  const std::size_t n = AData.size();
  // 26 bytes are the 14-byte file header plus the smallest, 12-byte info header. Longer headers
  // are checked against the data once their size is known.
  if (n < 26) RaiseDamaged("BMP", "file too short");
  const uint32_t offBits = Le32(d + 10);
  const uint32_t hdrSize = Le32(d + 14);
  if (hdrSize != 12 && hdrSize < 40) RaiseDamaged("BMP", "unknown header");
  if (uint64_t(14) + hdrSize > n) RaiseDamaged("BMP", "header beyond end of file");
  const uint8_t* h = d + 14;
  int64_t width, height;
  uint32_t bpp, compression = 0, colorsUsed = 0;
  if (hdrSize == 12) {
    width = Le16(h + 4);
    height = int16_t(Le16(h + 6));
    bpp = Le16(h + 10);
  } else {
    width = int32_t(Le32(h + 4));
    // A negative height marks rows stored top first. Held in 64 bits, even -2^31 can be negated.
    height = int32_t(Le32(h + 8));
    bpp = Le16(h + 14);
    compression = Le32(h + 16);
    colorsUsed = Le32(h + 32);
  }
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) RaiseDamaged("BMP", "bit depth");
  // 0 = plain, 3 = bit fields, 6 = bit fields with alpha; the run-length and embedded forms are not read.
  if (compression != 0 && compression != 3 && compression != 6) RaiseDamaged("BMP", "unsupported compression");
  if ((compression == 3 || compression == 6) && bpp != 16 && bpp != 32) RaiseDamaged("BMP", "bit fields");
  CheckDecodedSize("BMP", width, height, n);

  // Masks for 16 and 32 bits.
  uint32_t mr = 0, mg = 0, mb = 0, ma = 0;
  const uint8_t* afterHeader = h + hdrSize;
  if (compression == 3 || compression == 6) {
    // Headers of 52 bytes or more carry the colour masks inside, and from 56 bytes the alpha mask
    // too.
    if (hdrSize >= 52) {
      mr = Le32(h + 40), mg = Le32(h + 44), mb = Le32(h + 48);
      if (hdrSize >= 56) ma = Le32(h + 52);
    } else {
      // The masks follow a 40-byte header.
      const std::size_t need = compression == 6 ? 16 : 12;
      if (uint64_t(14) + hdrSize + need > n) RaiseDamaged("BMP", "bit fields beyond end of file");
      mr = Le32(afterHeader), mg = Le32(afterHeader + 4), mb = Le32(afterHeader + 8);
      if (compression == 6) ma = Le32(afterHeader + 12);
      afterHeader += need;
    }
  } else if (bpp == 16) {
    mr = 0x7C00, mg = 0x03E0, mb = 0x001F;
  } else if (bpp == 32) {
    mr = 0x00FF0000, mg = 0x0000FF00, mb = 0x000000FF, ma = 0xFF000000;
  }
  const TMaskChannel cr(mr), cg(mg), cb(mb), ca(ma);

  // Palette.
  uint8_t palette[256][4] = {};
  uint32_t paletteSize = 0;
  if (bpp <= 8) {
    // Zero colours used means the full table, 256 entries at 8 bits. A larger count is cut to what
    // the depth can index, which also keeps the copy within palette.
    paletteSize = colorsUsed ? colorsUsed : (1u << bpp);
    if (paletteSize > (1u << bpp)) paletteSize = 1u << bpp;
    // The 12-byte header goes with three-byte entries, the others with four, of which the last is
    // not used.
    const std::size_t entry = hdrSize == 12 ? 3 : 4;
    const std::size_t palOff = std::size_t(afterHeader - d);
    if (palOff + paletteSize * entry > n) RaiseDamaged("BMP", "palette beyond end of file");
    for (uint32_t i = 0; i < paletteSize; ++i) std::memcpy(palette[i], d + palOff + i * entry, 3);
  }

  // Rows are padded to whole 4-byte units: 3 pixels at 24 bits are 72 bits, rounded up to 12
  // bytes.
  const uint64_t stride = ((uint64_t(width) * bpp + 31) / 32) * 4;
  // offBits is compared first, so the unsigned subtraction after it cannot wrap.
  if (offBits > n || stride * uint64_t(height) > n - offBits) RaiseDamaged("BMP", "pixel data beyond end of file");

  TBitmap bmp(static_cast<int32_t>(width), static_cast<int32_t>(height));
  for (int64_t row = 0; row < height; ++row) {
    // Bottom-up files hold the top row last: with height 10, row 0 is read from stored row 9.
    const uint8_t* src = d + offBits + stride * uint64_t(topDown ? row : height - 1 - row);
    uint8_t* dst = bmp.ScanLine(int32_t(row));
    for (int64_t x = 0; x < width; ++x, dst += 4) {
      if (bpp <= 8) {
        const uint32_t bit = uint32_t(x) * bpp;
        // The leftmost pixel sits in the highest bits. At 4 bits, pixel 0 is shifted by 4 and
        // pixel 1 by 0.
        const uint32_t idx = (src[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        // A table shorter than the depth allows leaves indices without a colour; these are
        // refused.
        if (idx >= paletteSize) RaiseDamaged("BMP", "colour index outside the palette");
        std::memcpy(dst, palette[idx], 3);
        dst[3] = 255;
      } else if (bpp == 24) {
        std::memcpy(dst, src + 3 * x, 3);
        dst[3] = 255;
      } else {
        const uint32_t v = bpp == 16 ? Le16(src + 2 * x) : Le32(src + 4 * x);
        dst[0] = cb.Get(v, 0);
        dst[1] = cg.Get(v, 0);
        dst[2] = cr.Get(v, 0);
        dst[3] = ca.Get(v, 255);
      }
    }
  }
  return bmp;
}

}  // namespace QBImageCodecs

std::string EncodeBmp(const TBitmap& ABitmap) {
  if (ABitmap.PixelFormat() != TPixelFormat::pf32bit) throw EImageCodecError(u"BMP encoder: the bitmap is not 32-bit.");
  const uint32_t w = uint32_t(ABitmap.Width()), h = uint32_t(ABitmap.Height());
  // The pixels start at byte 54, right after both headers. Four-byte pixels need no row padding.
  const uint32_t imageSize = w * h * 4, offBits = 14 + 40;
  std::string s;
  s.reserve(offBits + imageSize);
  s += "BM";
  QBImageCodecs::Put32(s, offBits + imageSize);
  QBImageCodecs::Put32(s, 0);
  QBImageCodecs::Put32(s, offBits);
  QBImageCodecs::Put32(s, 40);
  QBImageCodecs::Put32(s, w);
  QBImageCodecs::Put32(s, h);  // positive: rows stored bottom-up
  QBImageCodecs::Put16(s, 1);
  QBImageCodecs::Put16(s, 32);
  QBImageCodecs::Put32(s, 0);  // plain RGB, the fourth byte as stored
  QBImageCodecs::Put32(s, imageSize);
  QBImageCodecs::Put32(s, 2835);  // 72 dpi
  QBImageCodecs::Put32(s, 2835);
  QBImageCodecs::Put32(s, 0);
  QBImageCodecs::Put32(s, 0);
  // y is signed so that the loop can step to -1 and end after row 0.
  for (int32_t y = int32_t(h) - 1; y >= 0; --y)
    s.append(reinterpret_cast<const char*>(ABitmap.ScanLine(y)), std::size_t(w) * 4);
  return s;
}

// Chooses the decoder by leading bytes alone; each length test comes first so that short data is
// not read past its end.
TBitmap DecodeImage(std::string_view AData) {
  const auto* d = reinterpret_cast<const uint8_t*>(AData.data());
  const std::size_t n = AData.size();
  if (n >= 2 && d[0] == 'B' && d[1] == 'M') return QBImageCodecs::DecodeBmp(AData);
  if (n >= 8 && std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0) return QBImageCodecs::DecodePng(AData);
  if (n >= 6 && (std::memcmp(d, "GIF87a", 6) == 0 || std::memcmp(d, "GIF89a", 6) == 0))
    return QBImageCodecs::DecodeGif(AData);
  if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return QBImageCodecs::DecodeJpeg(AData);
  throw EImageCodecError(u"No decoder recognises the image data.");
}
