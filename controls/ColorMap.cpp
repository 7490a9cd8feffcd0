// The colour maps' gradient cache, cross and mouse handling.
#include "ColorMap.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "QtText.h"

// Draws a two-component colour gradient from a cached image, lays a cross over it and turns mouse
// positions into new components. A derived class supplies the colours, the cross position and the
// storing of a pick. Setters that alter the gradient, and resizing, rebuild the cache, while picks
// and plain setters only repaint. OnChange fires from mouse picks, not from setters.
TColorMap::TColorMap(QWidget* AParent) : QWidget(AParent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::CrossCursor);
}

QPoint TColorMap::MarkerPosition() const {
  const QPointF f = MarkerFractions();
  return QPoint(static_cast<int>(std::nearbyint((width() - 1) * f.x())),
                static_cast<int>(std::nearbyint((height() - 1) * f.y())));
}

void TColorMap::SetColor(const ZColors::THSV& AColor) {
  if (ZColors::SameHSV(AColor, Color())) return;
  FHue = AColor.hsvHue;
  FSat = AColor.hsvSaturation;
  FVal = AColor.hsvValue;
  BuildGradient();
  update();
}

void TColorMap::SetPlain(double& AField, double AValue) {
  if (AValue == AField) return;
  AField = AValue;
  update();
}

void TColorMap::SetGradientComponent(double& AField, double AValue) {
  if (AValue == AField) return;
  AField = AValue;
  BuildGradient();
  update();
}

void TColorMap::BuildGradient() {
  const int W = width(), H = height();
  // Below 4 pixels a side the cache is emptied; this also keeps the divisors W - 1 and H - 1 from
  // reaching zero.
  if (W < 4 || H < 4) {
    FBackground = QImage();
    return;
  }
  FBackground = QImage(W, H, QImage::Format_RGB32);
  for (int r = 0; r < H; ++r) {
    auto* line = reinterpret_cast<QRgb*>(FBackground.scanLine(r));
    for (int i = 0; i < W; ++i) {
      const TColor c = HSVDrawColor(GradientAt(static_cast<double>(i) / (W - 1), static_cast<double>(r) / (H - 1)));
      // TColor holds red in its low byte, so 0x0000FF becomes qRgb(255, 0, 0).
      line[i] = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }
  }
  ++FGradientBuilds;
}

void TColorMap::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  BuildGradient();
}

void TColorMap::paintEvent(QPaintEvent*) {
  const int W = width(), H = height();
  if (W < 4 || H < 4) return;
  if (FBackground.size() != size()) BuildGradient();
  QImage image = FBackground;
  // Painting on the copy detaches it from FBackground, so the cached gradient never receives the
  // cross.
  QPainter ip(&image);
  ip.setPen(ToQColor(MarkerColor()));
  const QPoint m = MarkerPosition();
  ip.drawLine(0, m.y(), W - 1, m.y());
  ip.drawLine(m.x(), 0, m.x(), H - 1);
  ip.end();
  QPainter(this).drawImage(0, 0, image);
}

void TColorMap::PickAt(QPointF APos, bool AClamp) {
  Pick(std::floor(APos.x()) / (width() - 1), std::floor(APos.y()) / (height() - 1), AClamp);
  repaint();
  if (OnChange) OnChange();
}

// Any button picks; only a left-button drag follows the mouse, clamped to the map.
void TColorMap::mousePressEvent(QMouseEvent* AEvent) {
  QWidget::mousePressEvent(AEvent);
  if (width() < 4 || height() < 4) return;
  PickAt(AEvent->position(), false);
}

void TColorMap::mouseMoveEvent(QMouseEvent* AEvent) {
  QWidget::mouseMoveEvent(AEvent);
  if (width() < 4 || height() < 4 || !(AEvent->buttons() & Qt::LeftButton)) return;
  // In a map 201 pixels wide, dragging to x = 250 gives a fraction of 1.25, hence the clamping.
  PickAt(AEvent->position(), true);
}
