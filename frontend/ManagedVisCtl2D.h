// The diagram controls of the imaging panel: a named control, registered under its name, that detaches into a
// window of its own and docks back through its context menu; and the one unnamed temporary control.
#pragma once

#include <QAction>

#include "ClientVisualWindows.h"
#include "VisCtl2D.h"
// Makes AControl a child of the panel that fills it and the panel's only visible child.
void ShowInImagingPanel(const TImagingPanel& APanel, QWidget& AControl);
// Frees every temporary control of the panel.
void RemoveTemporaryControls(const TImagingPanel& APanel);
// A new top-level window of the owner with that caption; the control given fills it.
QWidget* NewVisualWindow(QWidget& AOwner, const String& ACaption, QWidget& AControl);

class TManagedVisCtl2D : public TVisCtl2D {
 public:
  // Registers under AName ("Duplicates not allowed" when taken, and nothing is left behind).
  TManagedVisCtl2D(const String& AName, const TImagingPanel& APanel);
  ~TManagedVisCtl2D() override;

  const String& DiagramName() const { return FDiagramName; }
  // Into a new window captioned with the name, shown; only from the imaging panel.
  void Detach();
  // Back into the imaging panel as its visible control, the window freed; only from a window.
  void Dock();
  void SetDetached(bool AValue) override { AValue ? Detach() : Dock(); }
  void SetWindowWidth(int32_t AValue) override;
  void SetWindowHeight(int32_t AValue) override;

 private:
  String FDiagramName;
  TImagingPanel FPanel;
  QAction* FMnuDetach;
  QAction* FMnuDock;
  bool Docked() const { return parentWidget() == FPanel.Panel; }
};

// The imaging panel's unnamed control: a plain diagram control that the next unnamed visual replaces.
class TTemporaryVisCtl2D : public TVisCtl2D {
 public:
  using TVisCtl2D::TVisCtl2D;
};
