// Visual objects found again by GUID and acted on: adjusted, removed, shown, exported, described and listed. A GUID
// is looked up among the diagram drawables first, then among the scene drawables; one that names nothing is no error.
#pragma once

#include <vector>

#include "QBGuid.h"
#include "QBString.h"

class TDiagramHost;
class TQuorbexStructure;
class TSceneHost;
class TVisCtl;
class TVisObj;
struct TVisualRec;

// What the operations need of the windows that hold the controls; the main window gives them, the tests fakes.
class IVisualHolders {
 public:
  virtual ~IVisualHolders() = default;
  // A control's root was removed: its visualisation window is freed with it (without its close handling), a docked
  // named control is freed, a temporary control stays.
  virtual void RemoveHolder(TVisCtl& AControl) = 0;
  // Into view: a control of the imaging panel becomes its visible child (a console-only layout turns mixed); a
  // window is shown and brought to the front.
  virtual void ShowHolder(TVisCtl& AControl) = 0;
  // The parent of the settings windows (the main window).
  virtual void* SettingsParent() = 0;
  // A scene control's client size in pixels.
  virtual void SceneClientSize(TSceneHost& AControl, int32_t& AWidth, int32_t& AHeight) = 0;
  // The scene image of that size at the control's next paint, saved to the file (an empty name: a save dialog).
  virtual void SaveSceneImage(TSceneHost& AControl, const String& AFileName, int32_t AWidth, int32_t AHeight) = 0;
};

// The drawable of either engine registered under the GUID, or nullptr.
TVisObj* FindVisObj(const TGUID& AGUID);

class TClientVisualObjects {
 public:
  explicit TClientVisualObjects(IVisualHolders& AHolders) : FHolders(AHolders) {}

  // Applies the settings (nil: opens the object's settings window) inside its control's paint bracket.
  void ClientAdjustVisual(const TGUID& AGUID, const TQuorbexStructure* ASettings);
  // A diagram's or scene's root frees its holder; any other drawable leaves its control. Raises "Cannot remove a
  // drawable object when a settings dialog is open." while a settings window of the same engine is open.
  void ClientRemoveVisual(const TGUID& AGUID);
  // Brings the object's control into view; false when the GUID names nothing.
  bool ClientShowVisual(const TGUID& AGUID);
  // The whole diagram as SVG (an empty file name: the save dialog, the options unread) or the whole scene as an
  // image of the options' "width" × "height" (else the client size).
  void ClientExportVisual(const TGUID& AGUID, const String& AFileName, const TQuorbexStructure& AOptions);
  // False, the record untouched, when the GUID names nothing.
  static bool ClientGetVisualInfo(TVisualRec& ARec);
  // Appends every diagram drawable's GUID, then every scene drawable's.
  static void ClientListVisuals(std::vector<TGUID>& AList);

 private:
  IVisualHolders& FHolders;
};
