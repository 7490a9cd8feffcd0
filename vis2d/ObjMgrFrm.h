// The settings frame of a diagram's object list: every drawable with its visibility, and the commands that show,
// hide, delete and reorder them and edit their metadata.
#pragma once

#include "DrawableOptionsFrm.h"
#include "ObjectManagerFrame.h"

class TDrawableList;

extern template class TObjectManagerFrame<TDrawableOptionsFrm, TDrawable, TDrawableList>;

class TVis2D_ObjMgrFrm : public TObjectManagerFrame<TDrawableOptionsFrm, TDrawable, TDrawableList> {
  Q_OBJECT

 public:
  TVis2D_ObjMgrFrm(QWidget* AOwner, TDrawable* ADrawable);

 protected:
  void DeleteSelected() override;
};
