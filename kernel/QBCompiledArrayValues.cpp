// Vectors and matrices as values in compiled loop bodies: the commonest arithmetic on them made directly, without
// the call protocol and the operand rows of the node's own body.
#include "QBCompiledArrayValues.h"

#include <cmath>

#include "QBCompiledLoops.h"
#include "QBMatrixValues.h"
#include "QBVectorValues.h"

namespace {

const TRealVector* DirectVectorOf(const TQuorbexObject* AObject) {
  return AObject && AObject->QBOClassType() == TQuorbexRealVector::StaticClass()
             ? &static_cast<const TQuorbexRealVector*>(AObject)->Value()
             : nullptr;
}

const TRealMatrix* DirectMatrixOf(const TQuorbexObject* AObject) {
  return AObject && AObject->QBOClassType() == TQuorbexRealMatrix::StaticClass()
             ? &static_cast<const TQuorbexRealMatrix*>(AObject)->Value()
             : nullptr;
}

bool DirectNumberOf(const TQuorbexObject* AObject, TQBR& AValue) {
  TLoopNumber n;
  if (!AObject || !AsLoopNumber(AObject, n)) return false;
  AValue = n.IsReal ? n.Real : static_cast<TQBR>(n.Integer);
  return true;
}

// The new vector when every component is finite.
TQBObjectPtr DirectFinite(TComponentArray<TQBR>&& AComponents) {
  for (const TQBR c : AComponents)
    if (!std::isfinite(c)) return nullptr;
  return NewRealVector(TRealVector(std::move(AComponents)));
}

template <class F>
TQBObjectPtr DirectMap(const TRealVector& u, F f) {
  TComponentArray<TQBR> r(static_cast<std::size_t>(u.Dimension()));
  const TQBR* a = u.Data();
  for (std::size_t i = 0; i < r.size(); ++i) r[i] = f(a[i]);
  return DirectFinite(std::move(r));
}

template <class F>
TQBObjectPtr DirectZip(const TRealVector& u, const TRealVector& v, F f) {
  if (u.Dimension() != v.Dimension()) return nullptr;
  TComponentArray<TQBR> r(static_cast<std::size_t>(u.Dimension()));
  const TQBR *a = u.Data(), *b = v.Data();
  for (std::size_t i = 0; i < r.size(); ++i) r[i] = f(a[i], b[i]);
  return DirectFinite(std::move(r));
}

// Each component accumulated from 0 in increasing k, as the product of real matrix values accumulates it.
TQBObjectPtr DirectMatrixTimesVector(const TRealMatrix& A, const TRealVector& v) {
  const int32_t m = A.Rows(), p = A.Cols();
  if (p != v.Dimension() || static_cast<int64_t>(m) * p > 100000) return nullptr;
  TComponentArray<TQBR> r(static_cast<std::size_t>(m));
  const TQBR* a = A.Data();
  const TQBR* x = v.Data();
  for (int32_t i = 0; i < m; ++i, a += p) {
    TQBR s = 0;
    for (int32_t k = 0; k < p; ++k) s = a[k] * x[k] + s;
    r[static_cast<std::size_t>(i)] = s;
  }
  return DirectFinite(std::move(r));
}

}  // namespace

TQBObjectPtr DirectArrayArithmetic(TArrayOperation AOperation, const TQuorbexObject* const* AOperands,
                                   int32_t ACount) {
  if (AOperation == TArrayOperation::aoNegation) {
    const TRealVector* u = ACount == 1 ? DirectVectorOf(AOperands[0]) : nullptr;
    return u ? DirectMap(*u, [](TQBR c) { return -c; }) : nullptr;
  }
  if (ACount != 2) return nullptr;
  const TRealVector* u = DirectVectorOf(AOperands[0]);
  const TRealVector* v = DirectVectorOf(AOperands[1]);
  TQBR x = 0;
  switch (AOperation) {
    case TArrayOperation::aoSum:
      if (u && v) return DirectZip(*u, *v, [](TQBR a, TQBR b) { return a + b; });
      // A number on the left of a vector is the node's to refuse.
      if (u && DirectNumberOf(AOperands[1], x)) return DirectMap(*u, [x](TQBR c) { return c + x; });
      return nullptr;
    case TArrayOperation::aoDifference:
      if (u && v) return DirectZip(*u, *v, [](TQBR a, TQBR b) { return a - b; });
      if (u && DirectNumberOf(AOperands[1], x)) return DirectMap(*u, [x](TQBR c) { return c - x; });
      return nullptr;
    case TArrayOperation::aoProduct:
      if (u && !v && DirectNumberOf(AOperands[1], x)) return DirectMap(*u, [x](TQBR c) { return c * x; });
      // x⋅v is v⋅x there.
      if (v && !u && DirectNumberOf(AOperands[0], x)) return DirectMap(*v, [x](TQBR c) { return c * x; });
      if (const TRealMatrix* A = v ? DirectMatrixOf(AOperands[0]) : nullptr) return DirectMatrixTimesVector(*A, *v);
      return nullptr;
    case TArrayOperation::aoQuotient:
      if (u && DirectNumberOf(AOperands[1], x) && x != 0) return DirectMap(*u, [x](TQBR c) { return c / x; });
      return nullptr;
    default: return nullptr;
  }
}
