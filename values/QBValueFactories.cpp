// The value factories of numbers, strings and booleans.
#include "QBValueFactories.h"

// Wraps plain C++ values in newly made value objects that the caller owns. The two formatted
// integer factories first build the number and then set its display fields, so the format never
// alters the stored integer.
std::unique_ptr<TQuorbexRealNumber> NewRealNumber(long double AValue) {
  return std::make_unique<TQuorbexRealNumber>(AValue);
}

std::unique_ptr<TQuorbexInteger> NewInteger(int64_t AValue) { return std::make_unique<TQuorbexInteger>(AValue); }

std::unique_ptr<TQuorbexInteger> NewIntegerWithStyle(TFormatStyle AStyle, int64_t AValue) {
  auto n = std::make_unique<TQuorbexInteger>(AValue);
  n->SetStyle(AStyle);
  return n;
}

std::unique_ptr<TQuorbexInteger> NewIntegerInBase(int32_t ABase, bool ADigitGrouping, int64_t AValue) {
  auto n = std::make_unique<TQuorbexInteger>(AValue);
  // An invalid base raises here, and the unique pointer then frees the half-configured integer.
  n->SetNumberBase(ABase);
  // Without grouping neither field is touched, so the integer keeps its default grouping.
  if (ADigitGrouping) {
    n->SetDigitGrouping(3);
    n->SetDigitGroupingOverride(true);
  }
  return n;
}

std::unique_ptr<TQuorbexRationalNumber> NewRationalNumber(const TRationalNumber& AValue) {
  return std::make_unique<TQuorbexRationalNumber>(AValue);
}

std::unique_ptr<TQuorbexComplexNumber> NewComplexNumber(const TQBC& AValue) {
  return std::make_unique<TQuorbexComplexNumber>(AValue);
}

std::unique_ptr<TQuorbexString> NewString(String AValue) { return TQuorbexString::CreateWithValue(std::move(AValue)); }

std::unique_ptr<TQuorbexBoolean> NewBoolean(bool AValue) { return TQuorbexBoolean::CreateWithValue(AValue); }
