// The controls the diagram target selector asks for, over the main window: windows of unnamed diagrams (top-level
// windows of the main window, hidden on close, freed with it) and the imaging panel's named and temporary controls.
#pragma once

#include "ClientVisuals.h"

class QWidget;

// Where diagram controls dock and how a detached one's window is made; the main window gives them. (No diagram
// header here: the main window's unit cannot include them beside the controls' headers.)
struct TImagingPanel {
  QWidget* Panel = nullptr;  // children fill it; one is visible at a time
  QWidget* Owner = nullptr;  // owns the visualisation windows
};

class TClientVisualWindows : public IVisualControlFactory {
 public:
  explicit TClientVisualWindows(const TImagingPanel& APanel) : FPanel(APanel) {}
  TDiagramHost& NewPopupDiagram(const String& ACaption) override;
  TDiagramHost& NewNamedDiagram(const String& AName) override;
  TDiagramHost& NewTemporaryDiagram() override;
  void RemoveTemporaryControls() override;

 private:
  TImagingPanel FPanel;
};
