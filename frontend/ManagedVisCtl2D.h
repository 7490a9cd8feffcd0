// The diagram controls of the imaging panel: the named one, and the one unnamed temporary control.
#pragma once

#include "ManagedVisCtl.h"
#include "VisCtl2D.h"

class TManagedVisCtl2D : public TManagedVisCtl<TVisCtl2D, TDiagramHost, ManagedDiagrams> {
 public:
  TManagedVisCtl2D(const String& AName, const TImagingPanel& APanel) : TManagedVisCtl(AName, APanel, u"diagram") {}
  const String& DiagramName() const { return ControlName(); }
};

// The imaging panel's unnamed control: a plain diagram control that the next unnamed visual replaces.
class TTemporaryVisCtl2D : public TVisCtl2D {
 public:
  using TVisCtl2D::TVisCtl2D;
};
