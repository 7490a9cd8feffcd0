// The hue bar: the hues from 0 to 360 degrees, with a menu of named hues; Immune keeps it saturated and bright.
#pragma once

#include "ColorBar.h"

class QMenu;

class THueSelector : public TColorBar {
  Q_OBJECT
 public:
  explicit THueSelector(QWidget* AParent = nullptr);
  void SetHue(double AValue) { SetOwnComponent(AValue); }
  void SetSaturation(double AValue) { SetOther(FSat, AValue); }
  void SetValue(double AValue) { SetOther(FVal, AValue); }
  bool Immune() const { return FImmune; }
  void SetImmune(bool AValue);
  // With Immune the hue alone moves the marker; saturation and value are stored for the caller.
  void SetColor(const ZColors::THSV& AColor) override;
  // "Red" 0, "Yellow" 60, "Green" 120, "Aqua" 180, "Blue" 240, "Fuchsia" 300, "Red" 360; choosing one sets the hue
  // and fires OnChange.
  QMenu* PopupMenu() const { return FPopupMenu; }

 protected:
  double Component() const override { return FHue; }
  double ComponentMax() const override { return 360; }
  void StoreComponent(double AValue) override { FHue = AValue; }
  ZColors::THSV GradientAt(double T) const override {
    return FImmune ? ZColors::THSV{T * 360, 1, 1} : ZColors::THSV{T * 360, FSat, FVal};
  }
  TColor DerivedMarkerColor() const override { return FImmune ? 0x000000 : MarkerColorForValue(FVal); }
  void contextMenuEvent(QContextMenuEvent* AEvent) override;

 private:
  QMenu* FPopupMenu;
  bool FImmune = false;
};
