// The settings frame of a diagram's object list: every drawable with its visibility, and the commands that show,
// hide, delete and reorder them and edit their metadata.
#pragma once

#include "DrawableOptionsFrm.h"

class QAction;
class QMenu;
class TListViewEx;

class TVis2D_ObjMgrFrm : public TDrawableOptionsFrm {
  Q_OBJECT

 public:
  TVis2D_ObjMgrFrm(QWidget* AOwner, TDrawable* ADrawable);
  // One row per drawable in list order; the single selected drawable stays selected.
  void Initialize() override;

  TListViewEx* ListView;
  QAction *aMeta, *aShow, *aHide, *aDelete, *aMoveUp, *aMoveDown;
  QMenu* PopupMenu;

  // The actions' enabled states after the selection.
  void UpdateActions();

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;

 private:
  TDrawable* RowDrawable(int32_t ARow) const;
  // Runs the action when it is enabled for the current selection.
  void Run(QAction* AAction);
  void SetMetadata();
  void SetSelectedVisible(bool AValue);
  void DeleteSelected();
  void Move(bool AUp);
};
