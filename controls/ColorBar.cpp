// The colour bars' shared painting and mouse handling.
#include "ColorBar.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "QtText.h"

TColor HSVDrawColor(const ZColors::THSV& AColor) {
  const ZColors::TRGBTriple c = ZColors::HSVToRGB(AColor);
  // nearbyint under the default rounding mode: ties to even.
  auto b = [](double v) { return static_cast<TColor>(std::clamp(std::nearbyint(v * 255), 0.0, 255.0)); };
  return b(c.Red) | (b(c.Green) << 8) | (b(c.Blue) << 16);
}

TColor MarkerColorForValue(double AValue) { return AValue <= 0.5 ? 0xFFFFFF : 0x000000; }

TColorBar::TColorBar(QWidget* AParent) : QWidget(AParent) { setAttribute(Qt::WA_OpaquePaintEvent); }

TColor TColorBar::MarkerColor() const { return DerivedMarkerColor(); }

int TColorBar::MarkerColumn() const {
  return static_cast<int>(std::nearbyint(Component() / ComponentMax() * (width() - 1)));
}

void TColorBar::SetColor(const ZColors::THSV& AColor) {
  if (ZColors::SameHSV(AColor, Color())) return;
  FHue = AColor.hsvHue;
  FSat = AColor.hsvSaturation;
  FVal = AColor.hsvValue;
  update();
}

void TColorBar::SetOwnComponent(double AValue) {
  if (TooSmall() || AValue == Component()) return;
  const int old = MarkerColumn();
  StoreComponent(AValue);
  update(QRect(old, 0, 1, height()));
  update(QRect(MarkerColumn(), 0, 1, height()));
}

void TColorBar::SetOther(double& AField, double AValue) {
  if (AValue == AField) return;
  AField = AValue;
  update();
}

void TColorBar::paintEvent(QPaintEvent* AEvent) {
  const int W = width(), H = height();
  if (W < 4 || H < 4) return;
  // The gradient of the columns to paint and the marker, off screen, copied in one piece.
  const QRect dirty = AEvent->rect().intersected(rect());
  QImage image(dirty.size(), QImage::Format_RGB32);
  QPainter ip(&image);
  for (int x = dirty.left(); x <= dirty.right(); ++x) {
    ip.setPen(ToQColor(HSVDrawColor(GradientAt(static_cast<double>(x) / (W - 1)))));
    ip.drawLine(x - dirty.left(), 0, x - dirty.left(), dirty.height() - 1);
  }
  const int marker = MarkerColumn();
  if (marker >= dirty.left() && marker <= dirty.right()) {
    ip.setPen(ToQColor(MarkerColor()));
    ip.drawLine(marker - dirty.left(), 0, marker - dirty.left(), dirty.height() - 1);
  }
  ip.end();
  QPainter(this).drawImage(dirty.topLeft(), image);
}

void TColorBar::PickAt(int X, bool AClamp) {
  double v = static_cast<double>(X) * ComponentMax() / (width() - 1);
  if (AClamp) v = std::clamp(v, 0.0, ComponentMax());
  SetOwnComponent(v);
  if (OnChange) OnChange();
}

// Qt keeps the mouse with the control while the button is held (it cannot confine the pointer): the component
// stays clamped to the bar whatever the pointer does.
void TColorBar::mousePressEvent(QMouseEvent* AEvent) {
  QWidget::mousePressEvent(AEvent);
  if (TooSmall() || AEvent->button() != Qt::LeftButton) return;
  PickAt(static_cast<int>(AEvent->position().x()), false);
}

void TColorBar::mouseMoveEvent(QMouseEvent* AEvent) {
  QWidget::mouseMoveEvent(AEvent);
  if (TooSmall() || !(AEvent->buttons() & Qt::LeftButton)) return;
  PickAt(static_cast<int>(AEvent->position().x()), true);
}
