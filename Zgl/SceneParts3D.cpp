// The scene's parts and the registry, read for the scene's settings window.
#include "SceneParts3D.h"

#include "Drawable3D.h"
#include "DrawableOptionsFrm3D.h"
#include "QBException.h"
#include "SceneHost.h"
#include "View3D.h"

TOptionsParts SceneParts(TDrawable3D* AScene) {
  // The cast of a null pointer is null as well, so a missing scene also throws.
  if (!dynamic_cast<TScene*>(AScene)) throw EInvalidOperation(u"Invalid class typecast");
  TOptionsParts parts;
  TSceneHost* ctl = AScene->Control();
  // A scene without a view gives empty parts, not an error.
  if (!ctl) return parts;
  TDrawable3D* axes = ctl->Axes();
  parts.Fixed = {{u"View", ctl->Camera().GUID()},
                 {u"Axes", axes ? axes->GUID() : TGUID()},
                 {u"Objects", ctl->Objects().GUID()}};
  const TDrawableList3D& list = ctl->Objects();
  for (int32_t i = 0; i < list.ItemCount(); ++i) {
    const TDrawable3D* o = list.GetItem(i);
    // Children are left out, and so are the axes, which already stand among the fixed parts.
    if (!o->Parent() && o != axes) parts.Objects.push_back({o->Name(), o->GUID()});
  }
  return parts;
}

TDrawable3D* RegisteredDrawable3D(const TGUID& AGUID) {
  TDrawable3D* d = nullptr;
  return TDrawable3D::TryGetDrawableByGUID(AGUID, d) ? d : nullptr;
}

TVisObj* RegisteredScenePart(const TGUID& AGUID) { return RegisteredDrawable3D(AGUID); }

TDrawableOptionsFrm3D* NewScenePartFrame(TVisObj* APart, QWidget* AOwner) {
  // The cast is unchecked: APart must be null or a TDrawable3D, as RegisteredScenePart returns.
  // Null leads to an empty class name and so to no frame.
  auto* drawable = static_cast<TDrawable3D*>(APart);
  const String frameClass = drawable ? drawable->OptionsFormClass() : String();
  return frameClass.empty() ? nullptr : TDrawableOptionsFrm3D::CreateByClassName(frameClass, AOwner, drawable);
}

int32_t WatchSceneObjects(TDrawable3D* AScene, std::function<void()> AHandler) {
  // The 0 tells the caller that there is nothing to unregister later.
  TSceneHost* ctl = AScene ? AScene->Control() : nullptr;
  return ctl ? ctl->WatchObjectList(std::move(AHandler)) : 0;
}

void UnwatchSceneObjects(const TGUID& AScene, int32_t AKey) {
  // Looked up by GUID because the scene may have been freed since the handler was registered,
  // which a stored pointer would not reveal.
  if (TDrawable3D* scene = RegisteredDrawable3D(AScene); scene && scene->Control())
    scene->Control()->UnwatchObjectList(AKey);
}

TGUID GUIDOf3D(const TDrawable3D* ADrawable) { return ADrawable ? ADrawable->GUID() : TGUID(); }
