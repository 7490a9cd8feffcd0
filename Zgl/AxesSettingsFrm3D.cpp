// The axes frame lists its grids by GUID, so a grid deleted behind its back is reported, never touched; the grid
// frame beside the list is made only for a selected grid.
#include "AxesSettingsFrm3D.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>

#include "Axes3D.h"
#include "AxisSettingsFrm3D.h"
#include "FrameFields.h"
#include "GeoObjSettingsFrm3D.h"
#include "MultiInput.h"
#include "QtText.h"
#include "ZglError.h"

namespace {

// Suspended painting of a panel, undone whatever happens.
struct TPaintSuspended {
  QWidget* Panel;
  explicit TPaintSuspended(QWidget* APanel) : Panel(APanel) { Panel->setUpdatesEnabled(false); }
  ~TPaintSuspended() {
    Panel->setUpdatesEnabled(true);
    Panel->update();
  }
};

}  // namespace

// Builds the five pages, then the grid list, its buttons and its menu, and connects them. The list
// stays empty until Initialize fills it.
TVis3D_AxesSettingsFrm::TVis3D_AxesSettingsFrm(QWidget* AOwner, TDrawable3D* ADrawable)
    : TDrawableOptionsFrm3D(AOwner, ADrawable) {
  setWindowTitle(QStr(u"Object Settings"));
  resize(560, 640);
  // The axis frames below get the addresses of this object's own X, Y and Z axes, so they edit the
  // axes in place and not copies.
  auto& axes = Edited<zgl::TAxes>();
  pnGeneral = AddPage(u"&General", "btnGeneral");
  pnX = AddPage(u"&X", "btnX");
  pnY = AddPage(u"&Y", "btnY");
  pnZ = AddPage(u"&Z", "btnZ");
  pnGrids = AddPage(u"Gr&ids", "btnGrids");
  // Page buttons count from 0 in the order of the AddPage calls, so 1 opens the X page and 4, used
  // at the end, is the grids page. A page inserted before either shifts both numbers.
  SetPage(PageButtons()[1]);
  FGeneral = EmbedGeoObjFrame(this, ADrawable, pnGeneral, "FGeneral", false, true, true);
  static_cast<QVBoxLayout*>(pnGeneral->layout())->addStretch(1);
  const auto axisFrame = [this](zgl::TAxis& AAxis, QWidget* APanel, const char* AName) {
    auto* f = Named(Create<TVis3D_AxisSettingsFrm>(this, &AAxis), AName);
    Embed(f, APanel);
    return f;
  };
  FX = axisFrame(axes.X(), pnX, "FX");
  FY = axisFrame(axes.Y(), pnY, "FY");
  FZ = axisFrame(axes.Z(), pnZ, "FZ");

  auto* g = new QGridLayout;
  static_cast<QVBoxLayout*>(pnGrids->layout())->addLayout(g);
  pnGrids->layout()->setContentsMargins(4, 4, 4, 4);
  lbGrids = Named(new QListWidget(pnGrids), "lbGrids");
  lbGrids->setToolTip(QStr(u"Lists the grids that belong to this set of axes."));
  lbGrids->setStatusTip(lbGrids->toolTip());
  lbGrids->setMaximumHeight(120);
  auto* label = new QLabel(QStr(u"Gr&ids:"), pnGrids);
  label->setBuddy(lbGrids);
  g->addWidget(label, 0, 0, Qt::AlignTop);
  g->addWidget(lbGrids, 0, 1);
  auto* buttons = new QVBoxLayout;
  btnAdd = Named(new TFrameButton(pnGrids, u"Add..."), "btnAdd");
  btnDelete = Named(new TFrameButton(pnGrids, u"Delete"), "btnDelete");
  for (TFrameButton* b : {btnAdd, btnDelete}) {
    b->setMinimumSize(90, 26);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  g->addLayout(buttons, 0, 2);
  btnDelete->setEnabled(false);
  // This container stays for the life of the page, while GridSelected and RebuildGridList replace
  // the frame inside it.
  pnGridCtlCntr = Named(new QWidget(pnGrids), "pnGridCtlCntr");
  auto* cntr = new QVBoxLayout(pnGridCtlCntr);
  cntr->setContentsMargins(0, 0, 0, 0);
  static_cast<QVBoxLayout*>(pnGrids->layout())->addWidget(pnGridCtlCntr, 1);

  pmGrids = new QMenu(this);
  miAdd = Named(pmGrids->addAction(QStr(u"Add new grid...")), "miAdd");
  miAdd->setStatusTip(QStr(u"Adds a new grid to this set of axes."));
  miRename = Named(pmGrids->addAction(QStr(u"Rename...")), "miRename");
  miRename->setStatusTip(QStr(u"Renames the selected grid."));
  miDelete = Named(pmGrids->addAction(QStr(u"Delete")), "miDelete");
  miDelete->setStatusTip(QStr(u"Deletes the selected grid."));
  connect(miAdd, &QAction::triggered, this, [this] { AddGrid(); });
  connect(miRename, &QAction::triggered, this, [this] { RenameGrid(); });
  connect(miDelete, &QAction::triggered, this, [this] { DeleteGrid(); });
  // The state is worked out each time the menu opens. The current row alone is not enough, since
  // Qt can keep a current row that is not selected. Adding needs no selection and stays enabled.
  connect(pmGrids, &QMenu::aboutToShow, this, [this] {
    const bool selected = lbGrids->currentRow() >= 0 && !lbGrids->selectedItems().isEmpty();
    miRename->setEnabled(selected);
    miDelete->setEnabled(selected);
  });
  btnAdd->OnClick = [this] { AddGrid(); };
  btnDelete->OnClick = [this] { DeleteGrid(); };
  connect(lbGrids, &QListWidget::itemSelectionChanged, this, [this] { GridSelected(); });
  // The list is watched for keys and the context menu; the grids page button, watched next, gets
  // the same menu.
  lbGrids->installEventFilter(this);
  PageButtons()[4]->installEventFilter(this);
}

void TVis3D_AxesSettingsFrm::Initialize() {
  TDrawableOptionsFrm3D::Initialize();
  RebuildGridList();
}

void TVis3D_AxesSettingsFrm::UpdateDrawable() { TDrawableOptionsFrm3D::UpdateDrawable(); }

// Drops the grid frame and the selection, then fills the list and FGridRefs in step, so that row i
// always belongs to FGridRefs[i]. Other methods index by row and rely on this.
void TVis3D_AxesSettingsFrm::RebuildGridList() {
  delete FGridCtl;
  FGridCtl = nullptr;
  btnDelete->setEnabled(false);
  // Without the blocker, clear() could run GridSelected in the middle of the rebuild. As that slot
  // stays silent, the frame and the Delete button are reset by hand above.
  const QSignalBlocker quiet(lbGrids);
  lbGrids->setUpdatesEnabled(false);
  lbGrids->clear();
  FGridRefs.clear();
  // Children that are not grids are skipped, so a row is not an index into Children(): with grid
  // A, another drawable and grid B, rows 0 and 1 are A and B.
  for (TDrawable3D* child : Drawable()->Children())
    if (auto* grid = dynamic_cast<TGrid*>(child)) {
      lbGrids->addItem(QStr(grid->Name()));
      FGridRefs.push_back(grid->GUID());
    }
  lbGrids->setUpdatesEnabled(true);
}

// Looks the grid up by GUID on each call instead of keeping a pointer, which would dangle once the
// grid is deleted elsewhere.
TDrawable3D* TVis3D_AxesSettingsFrm::SelectedGrid() const {
  const int row = lbGrids->currentRow();
  if (row < 0 || row >= static_cast<int>(FGridRefs.size()) || lbGrids->selectedItems().isEmpty()) return nullptr;
  TDrawable3D* grid = nullptr;
  if (!TDrawable3D::TryGetDrawableByGUID(FGridRefs[static_cast<size_t>(row)], grid))
    throw EZglError(u"This object has been removed.");
  return grid;
}

void TVis3D_AxesSettingsFrm::GridSelected() {
  // The guard covers the early returns and the EZglError from SelectedGrid, so the container
  // cannot stay frozen.
  TPaintSuspended suspended(pnGridCtlCntr);
  const bool selected = lbGrids->currentRow() >= 0 && !lbGrids->selectedItems().isEmpty();
  btnDelete->setEnabled(selected);
  if (!selected) {
    delete FGridCtl;
    FGridCtl = nullptr;
    return;
  }
  TDrawable3D* grid = SelectedGrid();
  // Selecting the grid already shown keeps its frame and whatever has been typed there.
  if (FGridCtl && FGridCtl->Drawable() == grid) return;
  delete FGridCtl;
  // Cleared before the new frame is made, so an exception in CreateByClassName leaves nullptr and
  // not a pointer to the deleted frame.
  FGridCtl = nullptr;
  FGridCtl = CreateByClassName(grid->OptionsFormClass(), this, grid);
  if (FGridCtl) Embed(Named(FGridCtl, "FGridCtl"), pnGridCtlCntr);
}

void TVis3D_AxesSettingsFrm::AddGrid() {
  String name = u"New grid";
  if (!TMultiInputBox::TextInputBox(QApplication::activeWindow(), u"New Grid",
                                    u"Please enter the name of the new grid:", name, ecNormal, true, {}))
    return;
  // The record pairs the class name with a function that makes the grid on a given scene host.
  TDrawable3D* grid = Drawable()->AddChild({u"TGrid", [](TSceneHost* AHost) { return std::make_unique<TGrid>(AHost); }});
  if (grid) grid->SetName(name);
  RebuildGridList();
}

// Does nothing without a selection. After a rename the rebuilt list has no selection, so the
// grid's frame closes too.
void TVis3D_AxesSettingsFrm::RenameGrid() {
  TDrawable3D* grid = SelectedGrid();
  if (!grid) return;
  String name = grid->Name();
  if (!TMultiInputBox::TextInputBox(QApplication::activeWindow(), u"Rename Grid",
                                    u"Please enter the new name of the grid:", name, ecNormal, true, {}))
    return;
  grid->SetName(name);
  RebuildGridList();
}

// Resolves the GUID itself instead of calling SelectedGrid, which would throw for a grid that is
// already gone.
void TVis3D_AxesSettingsFrm::DeleteGrid() {
  const int row = lbGrids->currentRow();
  if (row < 0 || lbGrids->selectedItems().isEmpty()) {
    btnDelete->setEnabled(false);
    return;
  }
  TDrawable3D* grid = nullptr;
  // A grid already gone only needs the list rebuilt.
  if (TDrawable3D::TryGetDrawableByGUID(FGridRefs[static_cast<size_t>(row)], grid)) {
    // The frame edits this grid, so it goes before the grid does.
    delete FGridCtl;
    FGridCtl = nullptr;
    Drawable()->DeleteChild(grid);
  }
  RebuildGridList();
}

bool TVis3D_AxesSettingsFrm::eventFilter(QObject* AWatched, QEvent* AEvent) {
  // The watched object is not checked here, so the menu opens for the list and the page button
  // alike, and true stops further handling of the event.
  if (AEvent->type() == QEvent::ContextMenu) {
    pmGrids->popup(static_cast<QContextMenuEvent*>(AEvent)->globalPos());
    return true;
  }
  if (AWatched == lbGrids && AEvent->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(AEvent)->key()) {
      case Qt::Key_F2: RenameGrid(); return true;
      case Qt::Key_Delete: DeleteGrid(); return true;
      default: break;
    }
  }
  return TDrawableOptionsFrm3D::eventFilter(AWatched, AEvent);
}
