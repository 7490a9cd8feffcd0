// A blue tile with a white ring and its tail: drawn rather than stored, so it is sharp at every size.
#include "AppIcon.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace {

QPixmap IconPixmap(int ASize) {
  QPixmap pixmap(ASize, ASize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = ASize;
  QPainterPath tile;
  tile.addRoundedRect(QRectF(0.5, 0.5, s - 1, s - 1), s * 0.18, s * 0.18);
  p.fillPath(tile, QColor(0x1F, 0x4E, 0x99));
  QPen pen(Qt::white, std::max(1.5, s * 0.11));
  pen.setCapStyle(Qt::RoundCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(s * 0.22, s * 0.2, s * 0.52, s * 0.52));
  p.drawLine(QPointF(s * 0.56, s * 0.6), QPointF(s * 0.8, s * 0.82));
  return pixmap;
}

}  // namespace

QIcon QuorbexIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128}) icon.addPixmap(IconPixmap(size));
  return icon;
}

void InstallApplicationIcon() {
  if (QApplication::windowIcon().isNull()) QApplication::setWindowIcon(QuorbexIcon());
}
