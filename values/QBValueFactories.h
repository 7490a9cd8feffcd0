// The value factories: new numbers, strings and booleans for callers that do not name the value classes.
#pragma once

#include <memory>

#include "QBBooleanValues.h"
#include "QBFailures.h"
#include "QBNumberValues.h"
#include "QBStringValues.h"

// Each returns a new value owned by the caller, made by the named constructor of its class.
std::unique_ptr<TQuorbexRealNumber> NewRealNumber(long double AValue);
std::unique_ptr<TQuorbexInteger> NewInteger(int64_t AValue);
// The integer with the given display style; the other format fields keep their defaults.
std::unique_ptr<TQuorbexInteger> NewIntegerWithStyle(TFormatStyle AStyle, int64_t AValue);
// ABase 0 (the kernel's default) or 2..36, else "Invalid number base %d."; ADigitGrouping groups by three.
std::unique_ptr<TQuorbexInteger> NewIntegerInBase(int32_t ABase, bool ADigitGrouping, int64_t AValue);
std::unique_ptr<TQuorbexRationalNumber> NewRationalNumber(const TRationalNumber& AValue);
std::unique_ptr<TQuorbexComplexNumber> NewComplexNumber(const TQBC& AValue);
std::unique_ptr<TQuorbexString> NewString(String AValue);
std::unique_ptr<TQuorbexBoolean> NewBoolean(bool AValue);
