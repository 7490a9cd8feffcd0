// PNG through libpng's simplified interface, which catches libpng's errors inside its own C frames.
#include <png.h>

#include <cstring>
#include <vector>

#include "QBFormat.h"
#include "QBImageCodecs.h"

namespace QBImageCodecs {

// Decoding has two stages: the begin call reads only the header, so CheckDecodedSize can refuse
// the declared size before the bitmap is allocated, and the finish call then fills the pixels.
TBitmap DecodePng(std::string_view AData) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, AData.data(), AData.size())) RaiseDamaged("PNG", image.message);
  try {
    CheckDecodedSize("PNG", image.width, image.height, AData.size());
  } catch (...) {
    png_image_free(&image);
    throw;
  }
  image.format = PNG_FORMAT_BGRA;  // 8-bit sRGB: straight, not premultiplied, alpha
  TBitmap bmp(static_cast<int32_t>(image.width), static_cast<int32_t>(image.height));
  // The stride counts components, which are single bytes in this 8-bit format; a positive one puts
  // the top row first.
  if (!png_image_finish_read(&image, nullptr, bmp.ScanLine(0), bmp.BytesPerLine(), nullptr)) {
    const std::string message = image.message;
    png_image_free(&image);
    RaiseDamaged("PNG", message);
  }
  return bmp;
}

}  // namespace QBImageCodecs

std::string EncodePng(const TBitmap& ABitmap) {
  if (ABitmap.Width() <= 0 || ABitmap.Height() <= 0) throw EImageCodecError(u"PNG encoder: the bitmap is empty.");
  const int32_t w = ABitmap.Width(), h = ABitmap.Height(), bpp = ABitmap.BytesPerPixel();
  std::vector<uint8_t> bgr(std::size_t(w) * h * 3);
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* src = ABitmap.ScanLine(y);
    uint8_t* dst = &bgr[std::size_t(y) * w * 3];
    // Keeps blue, green and red and drops a fourth byte if there is one: with bpp 4, pixel 1 goes
    // from src + 4 to dst + 3.
    for (int32_t x = 0; x < w; ++x) std::memcpy(dst + 3 * x, src + bpp * x, 3);
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = uint32_t(w);
  image.height = uint32_t(h);
  image.format = PNG_FORMAT_BGR;  // written as colour type 2, 8 bits, not interlaced
  png_alloc_size_t size = 0;
  // This pass has no output buffer and only sets size; the macro takes the addresses of image and
  // size itself. Row stride 0 means rows packed at w * 3 bytes.
  if (!png_image_write_get_memory_size(image, size, 0, bgr.data(), 0, nullptr))
    throw EImageCodecError(Format(u"PNG encoder: %s", Utf8ToUtf16(image.message)));
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, bgr.data(), 0, nullptr))
    throw EImageCodecError(Format(u"PNG encoder: %s", Utf8ToUtf16(image.message)));
  out.resize(size);
  return out;
}
