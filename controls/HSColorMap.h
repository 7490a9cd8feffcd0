// The hue–saturation map: hue grows to the right, saturation downwards (grey at the top), at the colour's value.
#pragma once

#include <algorithm>

#include "ColorMap.h"

class THSColorMap : public TColorMap {
  Q_OBJECT
 public:
  explicit THSColorMap(QWidget* AParent = nullptr) : TColorMap(AParent) {}
  void SetHue(double AValue) { SetPlain(FHue, AValue); }
  void SetSaturation(double AValue) { SetPlain(FSat, AValue); }
  void SetValue(double AValue) { SetGradientComponent(FVal, AValue); }

 protected:
  QPointF MarkerFractions() const override { return {FHue / 360, FSat}; }
  ZColors::THSV GradientAt(double T, double S) const override { return {T * 360, S, FVal}; }
  void Pick(double T, double S, bool AClamp) override {
    FHue = AClamp ? std::clamp(T * 360, 0.0, 360.0) : T * 360;
    FSat = AClamp ? std::clamp(S, 0.0, 1.0) : S;
  }
};
