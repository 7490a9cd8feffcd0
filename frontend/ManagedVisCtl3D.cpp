// The named scene control of the imaging panel.
#include "ManagedVisCtl3D.h"

#include "VisualRegistries.h"

// Builds the control's place in the panel, lists the control in the scene registry and fills its
// context menu; the destructor unlists it, and both tolerate a null registry.
TManagedVisCtl3D::TManagedVisCtl3D(const String& AName, const TImagingPanel& APanel)
    : FSceneName(AName), FPlace(*this, AName, APanel, u"scene") {
  if (TSceneRegistry* registry = ManagedScenes()) registry->Add(FSceneName, *this);
  AddMenuItem(FPlace.DetachItem());
  AddMenuItem(FPlace.DockItem());
  OnBeforeContextPopup = [this](void*) { FPlace.BeforeContextPopup(); };
}

TManagedVisCtl3D::~TManagedVisCtl3D() {
  if (TSceneRegistry* registry = ManagedScenes()) registry->Remove(FSceneName, *this);
}
