// The settings frame of a 3D view's object list (the object manager): every top-level object with its visibility,
// and the commands that show, hide, delete and reorder them and edit their metadata.
#pragma once

#include "DrawableOptionsFrm3D.h"

class QAction;
class QMenu;
class TListViewEx;

class TVis3D_DrawableListSettingsFrm : public TDrawableOptionsFrm3D {
 public:
  TVis3D_DrawableListSettingsFrm(QWidget* AOwner, TDrawable3D* ADrawable);
  // One row per top-level object in list order; the single selected object stays selected.
  void Initialize() override;

  TListViewEx* ListView;
  QAction *aMeta, *aShow, *aHide, *aDelete, *aMoveUp, *aMoveDown;
  QMenu* PopupMenu;

  // The actions' enabled states after the selection.
  void UpdateActions();
  // Removes every selected object that may be removed, rebuilds the list whatever happened, then raises
  // "Cannot remove protected object." once when a protected one was skipped.
  void DeleteSelected();

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;

 private:
  TDrawable3D* RowDrawable(int32_t ARow) const;
  // Runs the action when it is enabled for the current selection.
  void Run(QAction* AAction);
  void SetMetadata();
  void SetSelectedVisible(bool AValue);
  void Move(bool AUp);
};
