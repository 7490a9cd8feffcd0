// The saturation bar: the gradient from grey to the fully saturated colour.
#pragma once

#include "ColorBar.h"

class TSaturationSelector : public TColorBar {
  Q_OBJECT
 public:
  explicit TSaturationSelector(QWidget* AParent = nullptr) : TColorBar(AParent) {}
  void SetHue(double AValue) { SetOther(FHue, AValue); }
  void SetSaturation(double AValue) { SetOwnComponent(AValue); }
  void SetValue(double AValue) { SetOther(FVal, AValue); }

 protected:
  double Component() const override { return FSat; }
  void StoreComponent(double AValue) override { FSat = AValue; }
  ZColors::THSV GradientAt(double T) const override { return {FHue, T, FVal}; }
};
