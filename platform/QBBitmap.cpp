// The platform bitmap's storage and pixel-format conversion.
#include "QBBitmap.h"

#include <cstring>

#include "QBException.h"

namespace {
// Larger sizes are refused rather than attempted: 2^28 pixels is a 1 GiB bitmap.
constexpr int64_t kMaxBitmapPixels = int64_t(1) << 28;

void CheckSize(int32_t AWidth, int32_t AHeight) {
  // The product is taken in 64 bits: 65536 by 65536 gives 2^32 and is refused, where 32 bits would
  // overflow.
  if (AWidth > 0 && AHeight > 0 && int64_t(AWidth) * AHeight > kMaxBitmapPixels) throw EOutOfMemory();
}
}  // namespace

TBitmap::TBitmap(int32_t AWidth, int32_t AHeight, TPixelFormat AFormat) : FFormat(AFormat) { SetSize(AWidth, AHeight); }

void TBitmap::SetSize(int32_t AWidth, int32_t AHeight) {
  CheckSize(AWidth, AHeight);
  // One side below 1 zeroes both, so that a negative size never reaches the unsigned byte count
  // below.
  if (AWidth <= 0 || AHeight <= 0) AWidth = AHeight = 0;
  // The new block is built aside, so a failed allocation leaves the old size and pixels intact.
  std::vector<uint8_t> bits(static_cast<std::size_t>(AWidth) * AHeight * BytesPerPixel());
  FBits.swap(bits);
  FWidth = AWidth;
  FHeight = AHeight;
}

void TBitmap::SetPixelFormat(TPixelFormat AFormat) {
  if (AFormat == FFormat) return;
  const std::size_t n = static_cast<std::size_t>(FWidth) * FHeight;
  std::vector<uint8_t> bits(n * (AFormat == TPixelFormat::pf32bit ? 4 : 3));
  if (AFormat == TPixelFormat::pf32bit) {
    for (std::size_t i = 0; i < n; ++i) {
      // Both formats start with the same three colour bytes: pixel 2 moves from bytes 6–8 to 8–10,
      // with its alpha at 11.
      std::memcpy(&bits[4 * i], &FBits[3 * i], 3);
      bits[4 * i + 3] = 255;
    }
  } else {
    for (std::size_t i = 0; i < n; ++i) std::memcpy(&bits[3 * i], &FBits[4 * i], 3);
  }
  FBits.swap(bits);
  FFormat = AFormat;
}
