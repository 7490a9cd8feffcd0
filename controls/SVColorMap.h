// The saturation–value map: saturation grows to the right, value downwards (black at the top), at the colour's hue.
#pragma once

#include <algorithm>

#include "ColorMap.h"

class TSVColorMap : public TColorMap {
  Q_OBJECT
 public:
  explicit TSVColorMap(QWidget* AParent = nullptr) : TColorMap(AParent) {}
  void SetHue(double AValue) { SetGradientComponent(FHue, AValue); }
  void SetSaturation(double AValue) { SetPlain(FSat, AValue); }
  void SetValue(double AValue) { SetPlain(FVal, AValue); }

 protected:
  QPointF MarkerFractions() const override { return {FSat, FVal}; }
  ZColors::THSV GradientAt(double T, double S) const override { return {FHue, T, S}; }
  void Pick(double T, double S, bool AClamp) override {
    FSat = AClamp ? std::clamp(T, 0.0, 1.0) : T;
    FVal = AClamp ? std::clamp(S, 0.0, 1.0) : S;
  }
};
