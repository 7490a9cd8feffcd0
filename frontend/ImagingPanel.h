// The main window's imaging panel as the visual controls use it: its one visible child, the freeing of its
// temporary controls, the visualisation windows controls detach into, and the docking of a named control.
#pragma once

#include <vector>

#include "QBString.h"

class QAction;
class QWidget;
class TVisFrm;

// Where diagram and scene controls dock and who owns the windows they detach into; the main window gives them.
struct TImagingPanel {
  QWidget* Panel = nullptr;  // children fill it; one is visible at a time
  QWidget* Owner = nullptr;  // owns the visualisation windows
};

// Makes AControl a child of the panel that fills it and the panel's only visible child.
void ShowInImagingPanel(const TImagingPanel& APanel, QWidget& AControl);
// Frees every temporary control of the panel, diagrams and scenes, with their drawables, from the last to the first.
void RemoveTemporaryControls(const TImagingPanel& APanel);
// A new visualisation window of the owner, placed beside the main window, with that caption; the control given fills
// it and is shown. The window itself is not shown yet.
TVisFrm* NewVisualWindow(QWidget& AOwner, const String& ACaption, QWidget& AControl);

// For the window's own commands and drivers, which cannot include the engines' headers beside the controls': whether
// a widget is a diagram or scene control, the name of a named one (empty otherwise), and the entries of a control's
// context menu as it opens, built-in ones first, their visibility brought up to date (none for other widgets).
bool IsVisualControl(const QWidget* AWidget);
String VisualControlName(const QWidget* AWidget);
std::vector<QAction*> VisualControlMenuItems(QWidget* AWidget);

// The place of a named control: docked in the imaging panel or detached into a visualisation window of its own, and
// the context-menu entries "Detach" and "Dock" that move it. The diagram and scene controls each hold one.
class TDockingPlace {
 public:
  // AKind names the control in the entries' hints: "diagram" or "scene". The entries are the control's children.
  TDockingPlace(QWidget& AControl, const String& AName, const TImagingPanel& APanel, const char16_t* AKind);

  QAction* DetachItem() const { return FMnuDetach; }
  QAction* DockItem() const { return FMnuDock; }
  // Before the context menu opens: "Detach" only while docked, "Dock" only in the control's own window.
  void BeforeContextPopup();
  bool Docked() const;
  bool InWindow() const;
  // Into a new window captioned with the name, shown with the control visible in it; only from the imaging panel.
  // The panel's other children stay hidden.
  void Detach();
  // Back into the imaging panel as its visible child, the window freed; only from its window.
  void Dock();
  void SetDetached(bool AValue) { AValue ? Detach() : Dock(); }
  // Detaches first; then sizes the window's client area.
  void SetWindowWidth(int32_t AValue);
  void SetWindowHeight(int32_t AValue);

 private:
  QWidget& FControl;
  String FName;
  TImagingPanel FPanel;
  QAction* FMnuDetach;
  QAction* FMnuDock;
};
