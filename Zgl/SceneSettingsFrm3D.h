// The scene's settings window: a column of buttons, one per part of the view and per top-level object, and the
// settings frame of the selected one beside it.
#pragma once

#include <vector>

#include "DrawableOptionsFrm3D.h"
#include "QBGuid.h"

class TDrawableButton;
class TUxButton;
class TUxClient;

class TVis3D_SceneSettingsFrm : public TDrawableOptionsFrm3D {
 public:
  // ADrawable is the scene root; the first button is selected at once.
  TVis3D_SceneSettingsFrm(QWidget* AOwner, TDrawable3D* ADrawable);
  ~TVis3D_SceneSettingsFrm() override;
  // The column made again when the scene's objects differ from its buttons; the selection stays on its object
  // while it exists, else it goes to the first button.
  void RebuildButtons();

  TUxClient* pnToolbar;
  QWidget* pnClient;
  TScrollBoxEx* sbToolbar;
  // The frame shown in pnClient, or nullptr; owned.
  TDrawableOptionsFrm3D* Frm = nullptr;
  TUxButton* FFirstButton = nullptr;
  // The buttons in column order.
  const std::vector<TDrawableButton*>& Buttons() const { return FButtons; }

  // What a click on a button does; senders other than the column's buttons are ignored.
  void ButtonClick(QObject* ASender);

 private:
  std::vector<TDrawableButton*> FButtons;
  QWidget* FColumn;
  TGUID FScene;
  int32_t FWatchKey = 0;
  bool FRebuildQueued = false;
  int32_t FInClick = 0;
  void QueueRebuild(int32_t AMs);
  void AddButton(const String& ACaption, const TGUID& AGUID, int32_t& Y);
  void ShowFrameOf(TDrawable3D* ADrawable);
};
