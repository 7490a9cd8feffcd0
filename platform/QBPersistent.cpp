// The default assignment protocol and its refusal.
#include "QBPersistent.h"

#include "QBException.h"
#include "QBFormat.h"

void TPersistent::Assign(const TPersistent* Source) {
  if (!Source) AssignError(nullptr);
  // The source drives the copy. If its class does not override AssignTo, the default turns back to
  // the target's AssignError, which names both classes.
  Source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* Dest) const { Dest->AssignError(this); }

void TPersistent::AssignError(const TPersistent* Source) const {
  throw EConvertError(Format(u"Cannot assign a %s to a %s", Source ? Source->ClassName() : String(u"nil"), ClassName()));
}
