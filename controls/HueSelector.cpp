// The hue bar's named-hue menu and its Immune mode.
#include "HueSelector.h"

#include <QContextMenuEvent>
#include <QMenu>

// Adds a menu of named hues to the colour bar and an immune mode in which saturation and value no
// longer shape the bar. Menu choices go through SetHue, then fire OnChange.
THueSelector::THueSelector(QWidget* AParent) : TColorBar(AParent), FPopupMenu(new QMenu(this)) {
  const std::pair<const char*, int> hues[] = {{"Red", 0},    {"Yellow", 60},   {"Green", 120}, {"Aqua", 180},
                                              {"Blue", 240}, {"Fuchsia", 300}, {"Red", 360}};
  for (const auto& [name, hue] : hues) {
    QAction* item = FPopupMenu->addAction(name);
    item->setData(hue);
    // The hue is captured by value, because the table is gone when the action fires.
    connect(item, &QAction::triggered, this, [this, hue = hue] {
      SetHue(hue);
      if (OnChange) OnChange();
    });
  }
}

void THueSelector::SetImmune(bool AValue) {
  if (AValue == FImmune) return;
  FImmune = AValue;
  update();
}

void THueSelector::SetColor(const ZColors::THSV& AColor) {
  if (!FImmune) {
    TColorBar::SetColor(AColor);
    return;
  }
  // Saved without a repaint, as the immune gradient and marker ignore both; SetHue handles the
  // rest.
  FSat = AColor.hsvSaturation;
  FVal = AColor.hsvValue;
  SetHue(AColor.hsvHue);
}

void THueSelector::contextMenuEvent(QContextMenuEvent* AEvent) {
  // From the keyboard the menu opens at the bottom-left corner.
  const QPoint at = AEvent->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(0, height()))
                                                                    : AEvent->globalPos();
  FPopupMenu->popup(at);
}
