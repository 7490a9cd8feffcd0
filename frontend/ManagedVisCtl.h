// A named view control of the imaging panel, of either engine: registered under its name from its constructor to
// its destructor, it detaches into a window of its own and docks back through its context menu.
#pragma once

#include "ImagingPanel.h"
#include "QBString.h"
#include "VisualRegistries.h"

// TCtl is the engine's control, THost the host its registry holds, ARegistry the process's registry of them.
template <class TCtl, class THost, TNamedControlRegistry<THost>* (*ARegistry)()>
class TManagedVisCtl : public TCtl {
 public:
  // Registers under AName ("Duplicates not allowed" when taken, and nothing is left behind); AKind names the control
  // in its entries' hints.
  TManagedVisCtl(const String& AName, const TImagingPanel& APanel, const char16_t* AKind)
      : FName(AName), FPlace(*this, AName, APanel, AKind) {
    if (auto* registry = ARegistry()) registry->Add(FName, *this);
    this->AddMenuItem(FPlace.DetachItem());
    this->AddMenuItem(FPlace.DockItem());
    this->OnBeforeContextPopup = [this](void*) { FPlace.BeforeContextPopup(); };
  }
  ~TManagedVisCtl() override {
    if (auto* registry = ARegistry()) registry->Remove(FName, *this);
  }

  const String& ControlName() const { return FName; }
  TDockingPlace& Place() { return FPlace; }
  void Detach() { FPlace.Detach(); }
  void Dock() { FPlace.Dock(); }
  void SetDetached(bool AValue) override { FPlace.SetDetached(AValue); }
  void SetWindowWidth(int32_t AValue) override { FPlace.SetWindowWidth(AValue); }
  void SetWindowHeight(int32_t AValue) override { FPlace.SetWindowHeight(AValue); }

 private:
  String FName;
  TDockingPlace FPlace;
};
