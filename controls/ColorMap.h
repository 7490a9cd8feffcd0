// What the two colour maps share: a full HSV colour, the cached gradient of two components, the cross marker,
// and the mouse that picks both components.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

#include "ColorBar.h"

class TColorMap : public QWidget {
  Q_OBJECT
 public:
  double Hue() const { return FHue; }
  double Saturation() const { return FSat; }
  double Value() const { return FVal; }
  ZColors::THSV Color() const { return {FHue, FSat, FVal}; }
  // Nothing when the colour is the one shown; otherwise the gradient is rebuilt. Never fires OnChange.
  void SetColor(const ZColors::THSV& AColor);
  std::function<void()> OnChange;

  TColor MarkerColor() const { return MarkerColorForValue(FVal); }
  // The cross: its column and row.
  QPoint MarkerPosition() const;
  // How often the gradient was computed (it is kept per size and colour).
  int GradientBuilds() const { return FGradientBuilds; }

 protected:
  explicit TColorMap(QWidget* AParent);
  // The fractions (t across, s down) of the cross, and the colour at column fraction T, row fraction S.
  virtual QPointF MarkerFractions() const = 0;
  virtual ZColors::THSV GradientAt(double T, double S) const = 0;
  // Stores the components picked at the fractions of the control.
  virtual void Pick(double T, double S, bool AClamp) = 0;

  // A setter that only moves the cross, and one that changes the gradient.
  void SetPlain(double& AField, double AValue);
  void SetGradientComponent(double& AField, double AValue);

  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;

  double FHue = 0, FSat = 1, FVal = 1;

 private:
  void BuildGradient();
  void PickAt(QPointF APos, bool AClamp);
  QImage FBackground;
  int FGradientBuilds = 0;
};
