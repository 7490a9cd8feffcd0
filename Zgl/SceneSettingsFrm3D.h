// The scene's settings window: a column of buttons, one per part of the view and per top-level object, and the
// settings frame of the selected one beside it; the column follows the objects added and deleted meanwhile.
#pragma once

#include "DrawableOptionsFrm3D.h"
#include "OptionsWindowFrame.h"

extern template class TOptionsWindowFrame<TDrawableOptionsFrm3D>;

class TVis3D_SceneSettingsFrm : public TOptionsWindowFrame<TDrawableOptionsFrm3D> {
 public:
  // ADrawable is the scene root; the first button is selected at once.
  TVis3D_SceneSettingsFrm(QWidget* AOwner, TDrawable3D* ADrawable);
  ~TVis3D_SceneSettingsFrm() override;

 protected:
  bool Parts(TOptionsParts& AParts) const override;
  TVisObj* RegisteredPart(const TGUID& AGUID) const override;
  TDrawableOptionsFrm3D* NewPartFrame(TVisObj* AObject) override;

 private:
  TGUID FScene;
  int32_t FWatchKey = 0;
  bool FRebuildQueued = false;
  void QueueRebuild(int32_t AMs);
};
