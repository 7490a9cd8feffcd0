// The scene controls of the imaging panel: the named one, and the one unnamed temporary control.
#pragma once

#include "ManagedVisCtl.h"
#include "VisCtl3D.h"

class TManagedVisCtl3D : public TManagedVisCtl<TVisCtl3D, TSceneHost, ManagedScenes> {
 public:
  TManagedVisCtl3D(const String& AName, const TImagingPanel& APanel) : TManagedVisCtl(AName, APanel, u"scene") {}
  const String& SceneName() const { return ControlName(); }
};

// The imaging panel's unnamed scene control: a plain scene control that the next unnamed visual replaces.
class TTemporaryVisCtl3D : public TVisCtl3D {
 public:
  using TVisCtl3D::TVisCtl3D;
};
