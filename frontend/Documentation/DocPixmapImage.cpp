// Pixmaps to QImage through the pixmap's 32-bit device bitmap (B, G, R, A bytes, as Format_ARGB32 lies in memory).
#include "DocPixmapImage.h"

#include <cstring>

#include "QBBitmap.h"

QImage PixmapToImage(const TQBPixmap& APixmap) {
  const std::unique_ptr<TBitmap> bitmap = APixmap.CreateGDIBitmap();
  if (!bitmap || bitmap->Width() < 1 || bitmap->Height() < 1) return QImage();
  bitmap->SetPixelFormat(TPixelFormat::pf32bit);
  QImage image(bitmap->Width(), bitmap->Height(), QImage::Format_ARGB32);
  for (int32_t y = 0; y < bitmap->Height(); ++y)
    std::memcpy(image.scanLine(y), bitmap->ScanLine(y), size_t(bitmap->BytesPerLine()));
  return image;
}
