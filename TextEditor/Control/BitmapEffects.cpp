// Bitmap effects on 24-bit images, and on a rectangle of a canvas by a copy out and back.
#include "BitmapEffects.h"

#include <QPainter>
#include <QWidget>

void ApplyBitmapEffect(QImage& ABitmap, TBitmapEffect AEffect) {
  if (AEffect == beNone || ABitmap.isNull()) return;
  // Qt's 24-bit format keeps the bytes red, green, blue; the effects treat the three alike except by position.
  if (ABitmap.format() != QImage::Format_RGB888) ABitmap = ABitmap.convertToFormat(QImage::Format_RGB888);
  for (int y = 0; y < ABitmap.height(); ++y) {
    uint8_t* p = ABitmap.scanLine(y);
    for (int x = 0; x < ABitmap.width(); ++x, p += 3) {
      switch (AEffect) {
        case beGrayscale: {
          const uint8_t g = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
          p[0] = p[1] = p[2] = g;
          break;
        }
        case beInvert:
          for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(255 - p[i]);
          break;
        case bePixelWhite:
          if ((x + y) & 1) p[0] = p[1] = p[2] = 255;
          break;
        case bePixelBlack:
          if ((x + y) & 1) p[0] = p[1] = p[2] = 0;
          break;
        case beFadeBlack:
          for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(p[i] >> 1);
          break;
        case beNone: break;
      }
    }
  }
}

void ApplyEffectToRect(QImage& ACanvas, const QRect& ARect, TBitmapEffect AEffect) {
  if (AEffect == beNone) return;
  const QRect r = ARect.intersected(ACanvas.rect());
  if (r.isEmpty()) return;
  QImage part = ACanvas.copy(r);
  ApplyBitmapEffect(part, AEffect);
  QPainter p(&ACanvas);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(r.topLeft(), part);
}

void ApplyEffectToClient(const QWidget& AControl, QImage& ACanvas, TBitmapEffect AEffect) {
  ApplyEffectToRect(ACanvas, AControl.rect(), AEffect);
}
