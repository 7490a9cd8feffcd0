// The diagram's parts and the registry, read for the options window.
#include "DiagramParts.h"

#include "Axes.h"
#include "Drawable.h"
#include "DrawableOptionsFrm.h"
#include "DrawableList.h"
#include "GridLines.h"
#include "QBException.h"
#include "View2D.h"

// Lists a diagram's parts as names with GUIDs, finds a part again by its GUID and creates its
// settings frame. Since the list carries no pointers, a part freed in the meantime is simply not
// found. A null or foreign drawable fails the cast and throws, while a diagram without a control
// gives an empty list.
TOptionsParts DiagramParts(TDrawable* ADiagram) {
  if (!dynamic_cast<TDiagram*>(ADiagram)) throw EInvalidOperation(u"Invalid class typecast");
  TOptionsParts parts;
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

TVisObj* RegisteredDiagramPart(const TGUID& AGUID) {
  TDrawable* d = nullptr;
  return TDrawable::TryGetDrawableByGUID(AGUID, d) ? d : nullptr;
}

TDrawableOptionsFrm* NewDiagramPartFrame(TVisObj* APart, QWidget* AOwner) {
  // The cast is unchecked, so APart must be a drawable, as the results of RegisteredDiagramPart
  // are. A null part passes through and yields nullptr.
  auto* drawable = static_cast<TDrawable*>(APart);
  const String frameClass = drawable ? drawable->OptionsFormClass() : String();
  return frameClass.empty() ? nullptr : TDrawableOptionsFrm::CreateByClassName(frameClass, AOwner, drawable);
}
