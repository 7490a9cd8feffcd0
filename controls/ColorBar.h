// What the three colour bars share: a full HSV colour, the gradient of one component drawn column by column off
// screen, the one-pixel marker, and the mouse that picks the component along the bar.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

#include "QBSysColors.h"
#include "ZColors.h"

// A colour for drawing: each RGB component × 255, rounded with ties to even.
TColor HSVDrawColor(const ZColors::THSV& AColor);
// White for a value of at most 0.5, else black.
TColor MarkerColorForValue(double AValue);

class TColorBar : public QWidget {
  Q_OBJECT
 public:
  double Hue() const { return FHue; }
  double Saturation() const { return FSat; }
  double Value() const { return FVal; }
  ZColors::THSV Color() const { return {FHue, FSat, FVal}; }
  // Nothing when the colour is the one shown; never fires OnChange.
  virtual void SetColor(const ZColors::THSV& AColor);
  // Fires after a change the user made, never after an assignment from code.
  std::function<void()> OnChange;

  TColor MarkerColor() const;
  // The column of the marker.
  int MarkerColumn() const;

 protected:
  explicit TColorBar(QWidget* AParent);
  // The bar's own component and its range (1 or 360).
  virtual double Component() const = 0;
  virtual double ComponentMax() const { return 1; }
  virtual void StoreComponent(double AValue) = 0;
  // The colour of the gradient at the fraction T (0..1) of the bar.
  virtual ZColors::THSV GradientAt(double T) const = 0;
  virtual TColor DerivedMarkerColor() const { return MarkerColorForValue(FVal); }

  // The setter of the bar's own component: ignored while the control is smaller than 4 × 4; moves the marker by
  // repainting the old and the new column only.
  void SetOwnComponent(double AValue);
  // The setters of the other components: store and repaint when the value differs.
  void SetOther(double& AField, double AValue);

  void paintEvent(QPaintEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;

  double FSat = 1, FVal = 1, FHue = 0;

 private:
  bool TooSmall() const { return width() < 4 || height() < 4; }
  void PickAt(int X, bool AClamp);
};
