// The scene controls of the imaging panel: a named control, registered under its name, that detaches into a window
// of its own and docks back through its context menu; and the one unnamed temporary control.
#pragma once

#include "ImagingPanel.h"
#include "VisCtl3D.h"

class TManagedVisCtl3D : public TVisCtl3D {
 public:
  // Registers under AName ("Duplicates not allowed" when taken, and nothing is left behind).
  TManagedVisCtl3D(const String& AName, const TImagingPanel& APanel);
  ~TManagedVisCtl3D() override;

  const String& SceneName() const { return FSceneName; }
  TDockingPlace& Place() { return FPlace; }
  void Detach() { FPlace.Detach(); }
  void Dock() { FPlace.Dock(); }
  void SetDetached(bool AValue) override { FPlace.SetDetached(AValue); }
  void SetWindowWidth(int32_t AValue) override { FPlace.SetWindowWidth(AValue); }
  void SetWindowHeight(int32_t AValue) override { FPlace.SetWindowHeight(AValue); }

 private:
  String FSceneName;
  TDockingPlace FPlace;
};

// The imaging panel's unnamed scene control: a plain scene control that the next unnamed visual replaces.
class TTemporaryVisCtl3D : public TVisCtl3D {
 public:
  using TVisCtl3D::TVisCtl3D;
};
