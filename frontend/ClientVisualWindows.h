// The windows of unnamed diagrams: each a top-level window of the main window holding one diagram control that
// fills it. Closing one hides it; the main window frees them with itself.
#pragma once

#include <QWidget>

#include "ClientVisuals.h"

class TClientVisualWindows : public IVisualControlFactory {
 public:
  explicit TClientVisualWindows(QWidget& AOwner) : FOwner(AOwner) {}
  TDiagramHost& NewPopupDiagram(const String& ACaption) override;

 private:
  QWidget& FOwner;
};
