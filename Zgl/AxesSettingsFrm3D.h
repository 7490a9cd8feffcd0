// The settings frame of a 3D view's set of axes: pages for the axes' own transformation, each axis, and the grids
// (listed, added, renamed and deleted, the selected one's frame beside the list).
#pragma once

#include <vector>

#include "DrawableOptionsFrm3D.h"
#include "QBGuid.h"

class QAction;
class QListWidget;
class QMenu;
class TVis3D_AxisSettingsFrm;
class TVis3D_GeoObjSettingsFrm;

class TVis3D_AxesSettingsFrm : public TDrawableOptionsFrm3D {
 public:
  TVis3D_AxesSettingsFrm(QWidget* AOwner, TDrawable3D* ADrawable);
  // Rebuilds the grid list; the pages' frames fill themselves.
  void Initialize() override;
  // Every page applies through its own frame.
  void UpdateDrawable() override;

  QWidget *pnGeneral, *pnX, *pnY, *pnZ, *pnGrids, *pnGridCtlCntr;
  TVis3D_GeoObjSettingsFrm* FGeneral;
  TVis3D_AxisSettingsFrm *FX, *FY, *FZ;
  // The selected grid's frame, or nullptr; owned.
  TDrawableOptionsFrm3D* FGridCtl = nullptr;
  QListWidget* lbGrids;
  TFrameButton *btnAdd, *btnDelete;
  QMenu* pmGrids;
  QAction *miAdd, *miRename, *miDelete;

  void AddGrid();
  void RenameGrid();
  void DeleteGrid();

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  // The GUIDs of the listed grids, by row.
  std::vector<TGUID> FGridRefs;
  void RebuildGridList();
  void GridSelected();
  // The selected grid, nullptr without a selection; EZglError "This object has been removed." when it is gone.
  TDrawable3D* SelectedGrid() const;
};
