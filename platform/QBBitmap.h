// The platform bitmap: top-down rows of 24-bit BGR or 32-bit BGRA pixels, and a canvas to draw it on.
#pragma once

#include <cstdint>
#include <vector>

enum class TPixelFormat { pf24bit, pf32bit };

class TBitmap {
 public:
  TBitmap() = default;
  // A size below 1 in either direction gives an empty bitmap; the pixels start as zero bytes.
  TBitmap(int32_t AWidth, int32_t AHeight, TPixelFormat AFormat = TPixelFormat::pf32bit);

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  TPixelFormat PixelFormat() const { return FFormat; }
  int32_t BytesPerPixel() const { return FFormat == TPixelFormat::pf32bit ? 4 : 3; }
  int32_t BytesPerLine() const { return FWidth * BytesPerPixel(); }

  // Content is not kept: every byte becomes 0.
  void SetSize(int32_t AWidth, int32_t AHeight);
  // Converts the pixels: 24 → 32 bits adds alpha 255, 32 → 24 bits drops alpha.
  void SetPixelFormat(TPixelFormat AFormat);

  uint8_t* ScanLine(int32_t y) { return FBits.data() + static_cast<std::size_t>(y) * BytesPerLine(); }
  const uint8_t* ScanLine(int32_t y) const { return FBits.data() + static_cast<std::size_t>(y) * BytesPerLine(); }

 private:
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  TPixelFormat FFormat = TPixelFormat::pf32bit;
  std::vector<uint8_t> FBits;
};

// A drawing surface that can show a bitmap; the front end provides the real one.
class ICanvas {
 public:
  virtual ~ICanvas() = default;
  virtual void DrawBitmap(int32_t X, int32_t Y, const TBitmap& ABitmap) = 0;
};
