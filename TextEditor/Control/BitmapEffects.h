// Effects that change the look of a painted area: grey, inverted, dotted with white or black, faded.
#pragma once

#include <QImage>
#include <QRect>

#include <cstdint>

class QWidget;

enum TBitmapEffect : uint8_t { beNone, beGrayscale, beInvert, bePixelWhite, bePixelBlack, beFadeBlack };

// beNone leaves the image alone; any other effect first makes it 24 bits per pixel.
void ApplyBitmapEffect(QImage& ABitmap, TBitmapEffect AEffect);
// The effect on one rectangle of a canvas image (clipped to it).
void ApplyEffectToRect(QImage& ACanvas, const QRect& ARect, TBitmapEffect AEffect);
// The same over the control's client rectangle.
void ApplyEffectToClient(const QWidget& AControl, QImage& ACanvas, TBitmapEffect AEffect);
