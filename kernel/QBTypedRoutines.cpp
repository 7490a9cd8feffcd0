// The table of typed direct routines, filled at start-up by the function library's registrations.
#include "QBTypedRoutines.h"

#include <unordered_map>

namespace {

// Filled before main by the registrations and only read after, so it needs no lock.
std::unordered_map<TTreeNodeClass, TTypedRoutine>& Routines() {
  static std::unordered_map<TTreeNodeClass, TTypedRoutine> routines;
  return routines;
}

}  // namespace

const TTypedRoutine* FindTypedRoutine(TTreeNodeClass AClass) {
  const auto& routines = Routines();
  const auto found = routines.find(AClass);
  return found == routines.end() ? nullptr : &found->second;
}

TTypedRoutineRegistration::TTypedRoutineRegistration(TTreeNodeClass AClass, const TTypedRoutine& ARoutine) {
  Routines()[AClass] = ARoutine;
}

TFaultlessRoutineMark::TFaultlessRoutineMark(TTreeNodeClass AClass) { Routines()[AClass].Faultless = true; }

TFaultsInValueMark::TFaultsInValueMark(TTreeNodeClass AClass) { Routines()[AClass].FaultsInValue = true; }
