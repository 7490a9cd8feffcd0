// The controls the target selectors ask for, over the main window: windows of unnamed diagrams and scenes
// (visualisation windows of the main window, hidden on close, freed with it) and the imaging panel's named and
// temporary controls.
#pragma once

#include "ClientVisuals.h"
#include "ImagingPanel.h"

class TClientVisualWindows : public IVisualControlFactory {
 public:
  explicit TClientVisualWindows(const TImagingPanel& APanel) : FPanel(APanel) {}
  TDiagramHost& NewPopupDiagram(const String& ACaption) override;
  TDiagramHost& NewNamedDiagram(const String& AName) override;
  TDiagramHost& NewTemporaryDiagram() override;
  // Not on Qt's offscreen and minimal platforms: they have no OpenGL widgets, and a shown one takes the program down.
  bool ScenesAvailable() const override;
  TSceneHost& NewPopupScene(const String& ACaption) override;
  TSceneHost& NewNamedScene(const String& AName) override;
  TSceneHost& NewTemporaryScene() override;
  void RemoveTemporaryControls() override;
  void RemoveHolder(TVisCtl& AControl) override;
  // Brings the control's window to the front and, unless ActivateShown is off, gives it the focus.
  void ShowHolder(TVisCtl& AControl) override;
  // Off while a job's printed result brings its window into view: the console keeps the keyboard.
  bool ActivateShown = true;
  void* SettingsParent() override { return FPanel.Owner; }
  void SceneClientSize(TSceneHost& AControl, int32_t& AWidth, int32_t& AHeight) override;
  void SaveSceneImage(TSceneHost& AControl, const String& AFileName, int32_t AWidth, int32_t AHeight) override;

 private:
  TImagingPanel FPanel;
};
