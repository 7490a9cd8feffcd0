// The value bar: the gradient from black to the colour at full value.
#pragma once

#include "ColorBar.h"

class TValueSelector : public TColorBar {
  Q_OBJECT
 public:
  explicit TValueSelector(QWidget* AParent = nullptr) : TColorBar(AParent) {}
  void SetHue(double AValue) { SetOther(FHue, AValue); }
  void SetSaturation(double AValue) { SetOther(FSat, AValue); }
  void SetValue(double AValue) { SetOwnComponent(AValue); }

 protected:
  double Component() const override { return FVal; }
  void StoreComponent(double AValue) override { FVal = AValue; }
  ZColors::THSV GradientAt(double T) const override { return {FHue, FSat, T}; }
};
