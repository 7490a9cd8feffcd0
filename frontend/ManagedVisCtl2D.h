// The diagram controls of the imaging panel: a named control, registered under its name, that detaches into a
// window of its own and docks back through its context menu; and the one unnamed temporary control.
#pragma once

#include "ImagingPanel.h"
#include "VisCtl2D.h"

class TManagedVisCtl2D : public TVisCtl2D {
 public:
  // Registers under AName ("Duplicates not allowed" when taken, and nothing is left behind).
  TManagedVisCtl2D(const String& AName, const TImagingPanel& APanel);
  ~TManagedVisCtl2D() override;

  const String& DiagramName() const { return FDiagramName; }
  TDockingPlace& Place() { return FPlace; }
  void Detach() { FPlace.Detach(); }
  void Dock() { FPlace.Dock(); }
  void SetDetached(bool AValue) override { FPlace.SetDetached(AValue); }
  void SetWindowWidth(int32_t AValue) override { FPlace.SetWindowWidth(AValue); }
  void SetWindowHeight(int32_t AValue) override { FPlace.SetWindowHeight(AValue); }

 private:
  String FDiagramName;
  TDockingPlace FPlace;
};

// The imaging panel's unnamed control: a plain diagram control that the next unnamed visual replaces.
class TTemporaryVisCtl2D : public TVisCtl2D {
 public:
  using TVisCtl2D::TVisCtl2D;
};
