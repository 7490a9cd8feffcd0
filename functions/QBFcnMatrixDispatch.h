// The dispatch rules the linear-algebra families share: by the matrix (its own record, real or complex), by all
// arguments (complex when any is), and the value of a record of either kind.
#pragma once

#include "QBFcnCommon.h"
#include "QBFcnFamilies.h"
#include "QBMatrixValues.h"
#include "QBValueFactories.h"

namespace QBMatrixDispatch {

// AWork called with the matrix's own record, real or complex.
template <class F>
decltype(auto) WithRecord(const TQuorbexMatrix& AMatrix, F&& AWork) {
  if (const auto* r = QBOCast<TQuorbexRealMatrix>(&AMatrix)) return AWork(r->Value());
  if (const auto* c = QBOCast<TQuorbexComplexMatrix>(&AMatrix)) return AWork(c->Value());
  RaiseInvalidFcnArgs();
}

// Whether a value read in place or any evaluated argument is complex: then every operand is taken complex.
inline bool AnyComplex(const TQuorbexObject& AInPlace, const TQBFunction& AFcn) {
  return AInPlace.GetIsComplex() || AFcn.HasComplexArg();
}

// A new value of a record, a vector or a scalar of either arithmetic.
inline TQBObjectPtr ValueOf(const TRealMatrix& m) { return NewRealMatrix(m); }
inline TQBObjectPtr ValueOf(const TComplexMatrix& m) { return NewComplexMatrix(m); }
inline TQBObjectPtr ValueOf(const TRealVector& v) { return NewRealVector(v); }
inline TQBObjectPtr ValueOf(const TComplexVector& v) { return NewComplexVector(v); }
inline TQBObjectPtr ValueOf(TQBR x) { return NewRealNumber(x); }
inline TQBObjectPtr ValueOf(const TQBC& z) { return NewComplexNumber(z); }

}  // namespace QBMatrixDispatch

// A method of the matrix value of one matrix read in place: QB_MATRIX_METHOD_FUNCTION(FCN_Trace, Trace,
// FunctionAttribute(u"tr")).
#define QB_MATRIX_METHOD_FUNCTION(Cls, Method, Names) \
  QB_IN_PLACE_METHOD_FUNCTION(Cls, TQuorbexMatrix, Method, Names, CategoryAttribute(fcMath), ArgCountAttribute(1))
