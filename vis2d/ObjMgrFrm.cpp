// The object manager works on the rows' drawables directly: a check box is the drawable's visibility, and every
// command that changes the list's order or the metadata refills the rows.
#include "ObjMgrFrm.h"

#include "DrawableList.h"

template class TObjectManagerFrame<TDrawableOptionsFrm, TDrawable, TDrawableList>;

TVis2D_ObjMgrFrm::TVis2D_ObjMgrFrm(QWidget* AOwner, TDrawable* ADrawable) : TObjectManagerFrame(AOwner, ADrawable) {
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
}

void TVis2D_ObjMgrFrm::DeleteSelected() {
  TDrawableList& list = Edited<TDrawableList>();
  std::vector<TDrawable*> doomed;
  for (int32_t row : ListView->GetSelectedIndicesFast()) doomed.push_back(RowDrawable(row));
  if (doomed.empty()) return;
  for (TDrawable* d : doomed) list.Remove(d);
  ListView->DeleteSelected();
  UpdateActions();
}
