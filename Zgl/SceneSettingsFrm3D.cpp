// The scene's settings window reads the engine through SceneParts3D, since the engine's headers and the themed
// controls' headers cannot meet in one unit; it keeps the scene's GUID, so a scene freed meanwhile is found gone.
#include "SceneSettingsFrm3D.h"

#include <QTimer>

#include "OptionsWindowFrameImpl.h"
#include "SceneParts3D.h"

template class TOptionsWindowFrame<TDrawableOptionsFrm3D>;

TVis3D_SceneSettingsFrm::TVis3D_SceneSettingsFrm(QWidget* AOwner, TDrawable3D* ADrawable)
    : TOptionsWindowFrame(AOwner, ADrawable) {
  setWindowTitle(QStr(u"Visualisation Settings"));
  resize(700, 600);
  FScene = GUIDOf3D(ADrawable);
  RebuildButtons();
  // Objects deleted or added elsewhere (the object manager, the program) change the column; the rebuild waits for
  // the event loop, since the change may come from a click on one of the buttons.
  FWatchKey = WatchSceneObjects(ADrawable, [this] { QueueRebuild(0); });
}

TVis3D_SceneSettingsFrm::~TVis3D_SceneSettingsFrm() {
  if (FWatchKey) UnwatchSceneObjects(FScene, FWatchKey);
}

void TVis3D_SceneSettingsFrm::QueueRebuild(int32_t AMs) {
  if (FRebuildQueued) return;
  FRebuildQueued = true;
  QTimer::singleShot(AMs, this, [this] {
    FRebuildQueued = false;
    // A click's handler (and the message box it may show) still holds its button: the column waits for it.
    if (FInClick > 0)
      QueueRebuild(50);
    else
      RebuildButtons();
  });
}

bool TVis3D_SceneSettingsFrm::Parts(TOptionsParts& AParts) const {
  TDrawable3D* scene = RegisteredDrawable3D(FScene);
  if (!scene) return false;
  AParts = SceneParts(scene);
  return true;
}

TVisObj* TVis3D_SceneSettingsFrm::RegisteredPart(const TGUID& AGUID) const { return RegisteredScenePart(AGUID); }

TDrawableOptionsFrm3D* TVis3D_SceneSettingsFrm::NewPartFrame(TVisObj* AObject) {
  return NewScenePartFrame(AObject, this);
}
