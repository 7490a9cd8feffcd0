// The argument errors: every argument message is filled and raised here.
#include "QBArgErrors.h"

#include "QBObjectBase.h"

// Each function here fills one message from the TMsg catalogue and hands it to Raise, so control
// does not come back to the caller. Argument positions arrive 0-based, and the functions that are
// given one add 1 before it reaches the message: index 0 is reported as argument 1.
void RaiseInvalidFcnArgs() { Raise(TMsg::InvalidFcnArgs); }

String GivenTypeName(const TQuorbexObject* AValue) { return AValue ? AValue->GetTypeName() : String(u"nil pointer"); }

void RaiseArgTypeError(const String& AExpected, int32_t AIndex, const TQuorbexObject* AGiven) {
  Raise(TMsg::ArgType, AExpected, AIndex + 1, GivenTypeName(AGiven));
}

void RaiseMissingArgument(const String& AExpected) { Raise(TMsg::MissingArgument, AExpected); }

void RaiseTooManyArgs() { Raise(TMsg::TooManyArgs); }

void RaiseArgCountError(int32_t AExpected, int32_t AGiven) { Raise(TMsg::ArgCountExpected, AExpected, AGiven); }

void RaiseMinArgCountError(int32_t AMinimum) { Raise(TMsg::MinArgCount, AMinimum); }

void RaiseNoVersionForArgCount(int32_t AGiven) { Raise(TMsg::NoVersionForArgCount, AGiven); }

void RaiseArgRangeError(TArgRange ARange, int32_t AIndex, const String& AGiven) {
  // The range's numeric value picks the entry, so the order must follow TArgRange: arPositiveReal
  // is 3 and selects PositiveRealExpected. A range added to the enum needs its message at the same
  // place here.
  static constexpr TMsg Messages[] = {TMsg::NonNegativeIntExpected, TMsg::PositiveIntExpected,
                                      TMsg::NonNegativeRealExpected, TMsg::PositiveRealExpected};
  Raise(Messages[static_cast<size_t>(ARange)], AIndex + 1, AGiven);
}

void RaiseSymbolExpected(int32_t AIndex) { Raise(TMsg::SymbolExpected, AIndex + 1); }

void RaiseArgIndexOutOfRange(const char16_t* ARoutine) { Raise(TMsg::ArgIndexOutOfRange, ARoutine); }

void RaiseOperandTypeError(TMsg ARefusal, const String& AFunction, const TQuorbexObject& L, const TQuorbexObject& R) {
  Raise(ARefusal, AFunction, L.GetTypeName(), R.GetTypeName());
}
