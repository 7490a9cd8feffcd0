// The source-text form of a subscript step.
#include "QBSubscript.h"

#include "QBObjectBase.h"

// Gives each step kind its own spelling. An index step with no object prints as "[]", and an
// Ordinal of 3 on a column step gives ".cols[3]"; the diagonal kinds take the default branch.
String TSubscript::ToString() const {
  switch (Kind) {
    case TSubscriptKind::skIndexObject: return u"[" + (Obj ? Obj->ToString() : String()) + u"]";
    case TSubscriptKind::skIdentifier: return u"." + Ident;
    case TSubscriptKind::skFirst: return u".first";
    case TSubscriptKind::skLast: return u".last";
    case TSubscriptKind::skRandom: return u".random";
    case TSubscriptKind::skRowIndex: return u".rows[" + IntToStr(Ordinal) + u"]";
    case TSubscriptKind::skColIndex: return u".cols[" + IntToStr(Ordinal) + u"]";
    default: return u"[?]";
  }
}
