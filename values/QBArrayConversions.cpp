// Conversions to vectors and matrices: the base class's defaults, the numbers' own, and the numeric array classes.
#include "QBFormat.h"
#include "QBMatrixValues.h"

// Turns values into real or complex vectors and matrices. The base class supplies defaults: a
// container's numbers are gathered into a complex vector, while the functions that return vector
// or matrix objects ask GetIsComplex first and wrap the matching real or complex conversion. The
// number classes replace the defaults with results built from their own single value. Elements
// that are not numbers are skipped without an error, so the vector can be shorter than the
// container: 1, a text and 3 give two components.
TComplexVector TQuorbexObject::ToComplexVector() const {
  if (!IsObjectContainer()) RaiseObjectError(u"An object of type \"%s\" cannot be converted to a complex vector.");
  std::vector<TQBC> components;
  const int32_t n = GetElementCount();
  for (int32_t i = 1; i <= n; ++i) {
    const TQuorbexObject* e = GetElement(i);
    if (e->Is<TQuorbexNumber>()) components.push_back(e->ToComplexNumber());
  }
  return TComplexVector(std::move(components));
}

// This default refuses every value, containers included; a class with a matrix form has to
// override it, as TQuorbexArray does.
TComplexMatrix TQuorbexObject::ToComplexMatrix() const {
  RaiseObjectError(u"An object of type \"%s\" cannot be converted to a complex matrix.");
}

std::unique_ptr<TQuorbexVector> TQuorbexObject::ToVector() const {
  if (GetIsComplex()) return NewComplexVector(ToComplexVector());
  return NewRealVector(ToRealVector());
}

std::unique_ptr<TQuorbexMatrix> TQuorbexObject::ToMatrix() const {
  if (GetIsComplex()) return NewComplexMatrix(ToComplexMatrix());
  return NewRealMatrix(ToRealMatrix());
}

// Goes through the As conversions instead of the To ones, so any difference from ToVector comes
// from those calls; the choice by GetIsComplex is the same.
std::unique_ptr<TQuorbexVector> TQuorbexObject::AsVector() const {
  if (GetIsComplex()) return NewComplexVector(AsComplexVector());
  return NewRealVector(AsRealVector());
}

std::unique_ptr<TQuorbexMatrix> TQuorbexObject::AsMatrix() const {
  if (GetIsComplex()) return NewComplexMatrix(AsComplexMatrix());
  return NewRealMatrix(AsRealMatrix());
}

// Names the class without building an object: a matrix that is not complex gives the class of
// TQuorbexRealMatrix.
TQuorbexObjectClass NumericArrayClass(bool AIsMatrix, bool AIsComplex) {
  if (AIsMatrix) return AIsComplex ? TQuorbexComplexMatrix::StaticClass() : TQuorbexRealMatrix::StaticClass();
  return AIsComplex ? TQuorbexComplexVector::StaticClass() : TQuorbexRealVector::StaticClass();
}

// --- The numbers: one component, or the 1×1 matrix ---

TRealVector TQuorbexInteger::ToRealVector() const { return TRealVector{ToRealNumber()}; }
TComplexVector TQuorbexInteger::ToComplexVector() const { return TComplexVector{ToComplexNumber()}; }
TRealMatrix TQuorbexInteger::ToRealMatrix() const { return TRealMatrix(ToRealNumber()); }
TComplexMatrix TQuorbexInteger::ToComplexMatrix() const { return TComplexMatrix(ToComplexNumber()); }

TRealVector TQuorbexRationalNumber::ToRealVector() const { return TRealVector{ToRealNumber()}; }
TComplexVector TQuorbexRationalNumber::ToComplexVector() const { return TComplexVector{ToComplexNumber()}; }
TRealMatrix TQuorbexRationalNumber::ToRealMatrix() const { return TRealMatrix(ToRealNumber()); }
TComplexMatrix TQuorbexRationalNumber::ToComplexMatrix() const { return TComplexMatrix(ToComplexNumber()); }

TRealVector TQuorbexRealNumber::ToRealVector() const { return TRealVector{FValue}; }
TComplexVector TQuorbexRealNumber::ToComplexVector() const { return TComplexVector{TQBC(FValue, 0)}; }
TRealMatrix TQuorbexRealNumber::ToRealMatrix() const { return TRealMatrix(FValue); }
TComplexMatrix TQuorbexRealNumber::ToComplexMatrix() const { return TComplexMatrix(TQBC(FValue, 0)); }

// A complex number is the vector of its two parts; as a matrix it must be real.
TRealVector TQuorbexComplexNumber::ToRealVector() const { return TRealVector{FValue.Re, FValue.Im}; }
TComplexVector TQuorbexComplexNumber::ToComplexVector() const { return TComplexVector{FValue}; }
// ToRealNumber decides whether the value can be real, so a value it refuses yields no matrix,
// whereas ToRealVector keeps both parts: 3+4i gives the components 3 and 4.
TRealMatrix TQuorbexComplexNumber::ToRealMatrix() const { return TRealMatrix(ToRealNumber()); }
TComplexMatrix TQuorbexComplexNumber::ToComplexMatrix() const { return TComplexMatrix(FValue); }
