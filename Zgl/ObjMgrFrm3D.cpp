// The object manager works on the rows' objects directly: a check box is the object's visibility, and every
// command that removes, reorders or renames objects refills the rows, so no row outlives its object.
#include "ObjMgrFrm3D.h"

#include "Drawable3D.h"
#include "ZglError.h"

template class TObjectManagerFrame<TDrawableOptionsFrm3D, TDrawable3D, TDrawableList3D>;

TVis3D_DrawableListSettingsFrm::TVis3D_DrawableListSettingsFrm(QWidget* AOwner, TDrawable3D* ADrawable)
    : TObjectManagerFrame(AOwner, ADrawable) {}

bool TVis3D_DrawableListSettingsFrm::Listed(const TDrawable3D* ADrawable) const { return !ADrawable->Parent(); }

void TVis3D_DrawableListSettingsFrm::DeleteSelected() {
  TSceneHost* ctl = Drawable()->Control();
  std::vector<TDrawable3D*> doomed;
  for (int32_t row : ListView->GetSelectedIndicesFast()) doomed.push_back(RowDrawable(row));
  if (doomed.empty() || !ctl) return;
  // The rows point at the objects: they are rebuilt before anything is reported, so none outlives its object.
  bool skipped = false;
  try {
    for (TDrawable3D* d : doomed) {
      if (d->Protected) {
        skipped = true;
        continue;
      }
      ctl->RemoveObject(d);
    }
  } catch (...) {
    Initialize();
    throw;
  }
  Initialize();
  if (skipped) throw EZglError(u"Cannot remove protected object.");
}
