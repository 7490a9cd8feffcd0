// The scene controls of the imaging panel: the one unnamed temporary control, and the named ones.
#pragma once

#include "ManagedVisCtl.h"
#include "VisCtl3D.h"

// The imaging panel's unnamed scene control: a plain scene control that the next unnamed visual replaces.
class TTemporaryVisCtl3D : public TVisCtl3D {
 public:
  using TVisCtl3D::TVisCtl3D;
};

class TManagedVisCtl3D : public TManagedVisCtl<TVisCtl3D, TSceneHost, ManagedScenes> {
 public:
  TManagedVisCtl3D(const String& AName, const TImagingPanel& APanel) : TManagedVisCtl(AName, APanel, u"scene") {}
  const String& SceneName() const { return ControlName(); }
};
