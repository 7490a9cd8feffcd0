// The swatch is drawn without antialiasing so that its inside is exactly the blended colour.
#include "StyleSwatch.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "ElementStyle.h"
#include "QtText.h"

namespace {

// Paints a style as a small opaque picture. Blend mixes each fill channel with white beforehand,
// so plain rectangles suffice: one for the fill, then four strips for the border if it has a
// width. For example, channel 0 at opacity 128/255 becomes 127.
int Blend(int AChannel, double AOpacity) {
  return static_cast<int>(std::lround((AOpacity * AChannel / 255 + (1 - AOpacity)) * 255));
}

}  // namespace

QImage StyleSwatch(const TElementStyle& AStyle, int AWidth, int AHeight) {
  const int w = AWidth > 0 ? AWidth : 32, h = AHeight > 0 ? AHeight : 32;
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  const double o = AStyle.Opacity() / 255.0;
  const QColor fill = ToQColor(AStyle.Color());
  const QColor brush(Blend(fill.red(), o), Blend(fill.green(), o), Blend(fill.blue(), o));
  const int pen = std::clamp(AStyle.BorderWidth(), 0, 6);
  // Integer half of the pen: a pen of 5 gives an inset of 2, so a side of 32 leaves 28 pixels.
  const int inset = pen / 2;
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(QRect(inset, inset, w - 2 * inset, h - 2 * inset), brush);
  if (pen > 0) {
    // The frame's outer edge on the inset rectangle, pen pixels thick, inside it.
    const QColor border = ToQColor(AStyle.BorderColor());
    const QRect outer(inset, inset, w - 2 * inset, h - 2 * inset);
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), pen), border);
    // QRect::bottom() is the last row inside, hence the + 1: with height 32 and pen 6 the inset is
    // 3, bottom() is 28 and the strip covers rows 23 to 28.
    painter.fillRect(QRect(outer.left(), outer.bottom() - pen + 1, outer.width(), pen), border);
    painter.fillRect(QRect(outer.left(), outer.top(), pen, outer.height()), border);
    painter.fillRect(QRect(outer.right() - pen + 1, outer.top(), pen, outer.height()), border);
  }
  return image;
}
