// The exception class of the 3D layer: every error the layer raises itself, unless a routine says otherwise; and the
// check of the layer's internal invariants, kept in every build.
#pragma once

#include "QBException.h"

QB_DECLARE_EXCEPTION(EZglError, Exception)

// A broken invariant of the layer (a shared mesh that does not match its user, …) is an internal error: EZglError
// "Internal error: " and what was expected, instead of ending the process.
inline void ZglCheck(bool ACondition, const char16_t* AWhat) {
  if (!ACondition) throw EZglError(String(u"Internal error: ") + AWhat);
}
