// The diagram's parts and the registry, read for the options window.
#include "DiagramParts.h"

#include "Axes.h"
#include "Drawable.h"
#include "DrawableList.h"
#include "GridLines.h"
#include "QBException.h"
#include "View2D.h"

TDiagramParts DiagramParts(TDrawable* ADiagram) {
  if (!dynamic_cast<TDiagram*>(ADiagram)) throw EInvalidOperation(u"Invalid class typecast");
  TDiagramParts parts;
  TDiagramHost* ctl = ADiagram->Control();
  if (!ctl) return parts;
  parts.Fixed = {{u"View", ctl->View().GUID()},
                 {u"Axes", ctl->Axes().GUID()},
                 {u"Grids", ctl->GridLines().GUID()},
                 {u"Objects", ctl->ObjectMgr().GUID()}};
  const TDrawableList& list = ctl->ObjectMgr();
  for (int32_t i = 0; i < list.ItemCount(); ++i) parts.Objects.push_back({list.GetItem(i)->Name(), list.GetItem(i)->GUID()});
  return parts;
}

TDrawable* RegisteredDrawable(const TGUID& AGUID) {
  TDrawable* d = nullptr;
  return TDrawable::TryGetDrawableByGUID(AGUID, d) ? d : nullptr;
}

String FrameClassOf(const TDrawable* ADrawable) { return ADrawable ? ADrawable->OptionsFormClass() : String(); }
