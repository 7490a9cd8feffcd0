// The named diagram control of the imaging panel.
#include "ManagedVisCtl2D.h"

#include "VisualRegistries.h"

// Keeps a diagram control registered under its name from construction to destruction, if there is
// a registry, and puts its docking place's detach and dock entries in the context menu.
TManagedVisCtl2D::TManagedVisCtl2D(const String& AName, const TImagingPanel& APanel)
    : FDiagramName(AName), FPlace(*this, AName, APanel, u"diagram") {
  if (TDiagramRegistry* registry = ManagedDiagrams()) registry->Add(FDiagramName, *this);
  AddMenuItem(FPlace.DetachItem());
  AddMenuItem(FPlace.DockItem());
  OnBeforeContextPopup = [this](void*) { FPlace.BeforeContextPopup(); };
}

TManagedVisCtl2D::~TManagedVisCtl2D() {
  if (TDiagramRegistry* registry = ManagedDiagrams()) registry->Remove(FDiagramName, *this);
}
