// The scene's parts and the registry, read for the scene's settings window.
#include "SceneParts3D.h"

#include "Drawable3D.h"
#include "QBException.h"
#include "View3D.h"

TSceneParts SceneParts(TDrawable3D* AScene) {
  if (!dynamic_cast<TScene*>(AScene)) throw EInvalidOperation(u"Invalid class typecast");
  TSceneParts parts;
  TSceneHost* ctl = AScene->Control();
  if (!ctl) return parts;
  TDrawable3D* axes = ctl->Axes();
  parts.Fixed = {{u"View", ctl->Camera().GUID()},
                 {u"Axes", axes ? axes->GUID() : TGUID()},
                 {u"Objects", ctl->Objects().GUID()}};
  const TDrawableList3D& list = ctl->Objects();
  for (int32_t i = 0; i < list.ItemCount(); ++i) {
    const TDrawable3D* o = list.GetItem(i);
    if (!o->Parent() && o != axes) parts.Objects.push_back({o->Name(), o->GUID()});
  }
  return parts;
}

TDrawable3D* RegisteredDrawable3D(const TGUID& AGUID) {
  TDrawable3D* d = nullptr;
  return TDrawable3D::TryGetDrawableByGUID(AGUID, d) ? d : nullptr;
}

String FrameClassOf3D(const TDrawable3D* ADrawable) { return ADrawable ? ADrawable->OptionsFormClass() : String(); }
