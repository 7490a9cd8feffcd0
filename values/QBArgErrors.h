// The argument errors that the argument readers and the function library raise: the generic refusal, type,
// range and arity errors, and the refusal of an operator's operand types.
#pragma once

#include <cstdint>

#include "QBMessages.h"

class TQuorbexObject;

// EInvArgs, the generic refusal (TMsg::InvalidFcnArgs): a combination of argument types or a count that a
// function has no version for.
[[noreturn]] void RaiseInvalidFcnArgs();

// A given value as messages name it: its type name, "nil pointer" for none.
String GivenTypeName(const TQuorbexObject* AValue);

// The type error of the argument at the 0-based AIndex: the expected type name and the value given.
[[noreturn]] void RaiseArgTypeError(const String& AExpected, int32_t AIndex, const TQuorbexObject* AGiven);
// No argument left where one of type AExpected is required.
[[noreturn]] void RaiseMissingArgument(const String& AExpected);
[[noreturn]] void RaiseTooManyArgs();

// The arity errors: exactly AExpected, at least AMinimum, one of a list of counts (AGiven is none of them).
[[noreturn]] void RaiseArgCountError(int32_t AExpected, int32_t AGiven);
[[noreturn]] void RaiseMinArgCountError(int32_t AMinimum);
[[noreturn]] void RaiseNoVersionForArgCount(int32_t AGiven);

// The range a reader requires of a number.
enum class TArgRange : uint8_t { arNonNegativeInt, arPositiveInt, arNonNegativeReal, arPositiveReal };
// The argument at the 0-based AIndex lies outside ARange; AGiven is its value as text.
[[noreturn]] void RaiseArgRangeError(TArgRange ARange, int32_t AIndex, const String& AGiven);

[[noreturn]] void RaiseSymbolExpected(int32_t AIndex);
// A body asked for an argument index beyond the arguments (a programming error): the routine's name.
[[noreturn]] void RaiseArgIndexOutOfRange(const char16_t* ARoutine);

// No row of a binary operator's operand table took L and R: the refusal ARefusal, filled with the function's
// name and both operands' type names (a text that names none of them is raised as it is).
[[noreturn]] void RaiseOperandTypeError(TMsg ARefusal, const String& AFunction, const TQuorbexObject& L,
                                        const TQuorbexObject& R);
