// The settings frame of a 3D view's object list (the object manager): every top-level object with its visibility,
// and the commands that show, hide, delete and reorder them and edit their metadata.
#pragma once

#include "DrawableOptionsFrm3D.h"
#include "ObjectManagerFrame.h"

class TDrawableList3D;

extern template class TObjectManagerFrame<TDrawableOptionsFrm3D, TDrawable3D, TDrawableList3D>;

class TVis3D_DrawableListSettingsFrm
    : public TObjectManagerFrame<TDrawableOptionsFrm3D, TDrawable3D, TDrawableList3D> {
 public:
  TVis3D_DrawableListSettingsFrm(QWidget* AOwner, TDrawable3D* ADrawable);
  // Removes every selected object that may be removed, rebuilds the list whatever happened, then raises
  // "Cannot remove protected object." once when a protected one was skipped.
  void DeleteSelected() override;

 protected:
  // The top-level objects only.
  bool Listed(const TDrawable3D* ADrawable) const override;
};
