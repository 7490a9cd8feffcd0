// The settings keys every drawable reads, kept out of the header so that it names no converter.
#include "DrawableBase.h"

#include "DrawableConverters.h"

bool ConfigureVisObjKey(TVisObj& AObject, TVisCtl* ACtl, const TMemberRef& AMember) {
  const TQuorbexObject& v = *AMember.Value;
  if (AMember.Name == u"title") {
    AObject.SetTitle(ConfigText(v));
  } else if (AMember.Name == u"description") {
    AObject.SetDescription(ConfigText(v));
  } else if (AMember.Name == u"windowwidth") {
    const int32_t w = ConfigInt32(v);
    if (ACtl) ACtl->SetWindowWidth(w);
  } else if (AMember.Name == u"windowheight") {
    const int32_t h = ConfigInt32(v);
    if (ACtl) ACtl->SetWindowHeight(h);
  } else if (AMember.Name == u"detached") {
    const bool b = ConfigBoolean(v);
    if (ACtl) ACtl->SetDetached(b);
  } else {
    return false;
  }
  return true;
}
