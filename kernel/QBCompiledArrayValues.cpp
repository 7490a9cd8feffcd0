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

// The vectors kept hold no more than this many components each.
constexpr int32_t kSpareDimension = 64;

// AVector made afresh around its own components: a new value's attributes, the components as they were.
TQuorbexRealVector* Renewed(TQuorbexRealVector* AVector) {
  TRealStorageRef storage = AVector->Value().Storage();
  AVector->~TQuorbexRealVector();
  return ::new (static_cast<void*>(AVector)) TQuorbexRealVector(TRealVector(std::move(storage)));
}

// An operand of n components the call owns alone, whose components the result may be written in.
TQBObjectPtr* Reusable(TQBObjectPtr* const* AHeld, uint64_t AOwned, int32_t AIndex, std::size_t n) {
  if (!(AOwned >> AIndex & 1)) return nullptr;
  TQuorbexObject* object = AHeld[AIndex]->get();
  if (!object || object->QBOClassType() != TQuorbexRealVector::StaticClass()) return nullptr;
  const TRealVector& v = static_cast<TQuorbexRealVector*>(object)->Value();
  return v.Components().size() == n && v.Storage().use_count() == 1 ? AHeld[AIndex] : nullptr;
}

// The vector of the n components f(i), nullptr when one is not finite: written in AReuse's components once
// all are known to be finite, else in a spare, else in a new vector.
template <class F>
TQBObjectPtr DirectComponents(std::size_t n, TQBObjectPtr* AReuse, TVectorSpares& ASpares, F f) {
  if (AReuse) {
    for (std::size_t i = 0; i < n; ++i)
      if (!std::isfinite(f(i))) return nullptr;
    TQBR* r = Renewed(static_cast<TQuorbexRealVector*>(AReuse->get()))->Value().Data();
    for (std::size_t i = 0; i < n; ++i) r[i] = f(i);
    return std::move(*AReuse);
  }
  if (std::unique_ptr<TQuorbexRealVector> spare = ASpares.Take(static_cast<int32_t>(n))) {
    TQBR* r = spare->Value().Data();
    for (std::size_t i = 0; i < n; ++i)
      if (!std::isfinite(r[i] = f(i))) {
        ASpares.Keep(std::move(spare));
        return nullptr;
      }
    return spare;
  }
  TComponentArray<TQBR> r(n);
  for (std::size_t i = 0; i < n; ++i) r[i] = f(i);
  return DirectFinite(std::move(r));
}

// f of each component of the operand AIndex of the call.
template <class F>
TQBObjectPtr DirectMap(TQBObjectPtr* const* AHeld, uint64_t AOwned, int32_t AIndex, TVectorSpares& ASpares, F f) {
  const TRealVector& u = static_cast<const TQuorbexRealVector*>(AHeld[AIndex]->get())->Value();
  const std::size_t n = u.Components().size();
  const TQBR* a = u.Data();
  return DirectComponents(n, Reusable(AHeld, AOwned, AIndex, n), ASpares, [a, f](std::size_t i) { return f(a[i]); });
}

// f of the pairs of components of the two operands, vectors of one dimension.
template <class F>
TQBObjectPtr DirectZip(TQBObjectPtr* const* AHeld, uint64_t AOwned, TVectorSpares& ASpares, F f) {
  const TRealVector& u = static_cast<const TQuorbexRealVector*>(AHeld[0]->get())->Value();
  const TRealVector& v = static_cast<const TQuorbexRealVector*>(AHeld[1]->get())->Value();
  if (u.Dimension() != v.Dimension()) return nullptr;
  const std::size_t n = u.Components().size();
  const TQBR *a = u.Data(), *b = v.Data();
  TQBObjectPtr* reuse = Reusable(AHeld, AOwned, 0, n);
  if (!reuse) reuse = Reusable(AHeld, AOwned, 1, n);
  return DirectComponents(n, reuse, ASpares, [a, b, f](std::size_t i) { return f(a[i], b[i]); });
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

TQBObjectPtr DirectArrayArithmetic(TArrayOperation AOperation, TQBObjectPtr* const* AHeld, uint64_t AOwned,
                                   int32_t ACount, TVectorSpares& ASpares) {
  if (AOperation == TArrayOperation::aoNegation) {
    const TRealVector* u = ACount == 1 ? DirectVectorOf(AHeld[0]->get()) : nullptr;
    return u ? DirectMap(AHeld, AOwned, 0, ASpares, [](TQBR c) { return -c; }) : nullptr;
  }
  if (ACount != 2) return nullptr;
  const TQuorbexObject* const operands[2] = {AHeld[0]->get(), AHeld[1]->get()};
  const TRealVector* u = DirectVectorOf(operands[0]);
  const TRealVector* v = DirectVectorOf(operands[1]);
  TQBR x = 0;
  switch (AOperation) {
    case TArrayOperation::aoSum:
      if (u && v) return DirectZip(AHeld, AOwned, ASpares, [](TQBR a, TQBR b) { return a + b; });
      // A number on the left of a vector is the node's to refuse.
      if (u && DirectNumberOf(operands[1], x))
        return DirectMap(AHeld, AOwned, 0, ASpares, [x](TQBR c) { return c + x; });
      return nullptr;
    case TArrayOperation::aoDifference:
      if (u && v) return DirectZip(AHeld, AOwned, ASpares, [](TQBR a, TQBR b) { return a - b; });
      if (u && DirectNumberOf(operands[1], x))
        return DirectMap(AHeld, AOwned, 0, ASpares, [x](TQBR c) { return c - x; });
      return nullptr;
    case TArrayOperation::aoProduct:
      if (u && !v && DirectNumberOf(operands[1], x))
        return DirectMap(AHeld, AOwned, 0, ASpares, [x](TQBR c) { return c * x; });
      // x⋅v is v⋅x there.
      if (v && !u && DirectNumberOf(operands[0], x))
        return DirectMap(AHeld, AOwned, 1, ASpares, [x](TQBR c) { return c * x; });
      if (const TRealMatrix* A = v ? DirectMatrixOf(operands[0]) : nullptr) return DirectMatrixTimesVector(*A, *v);
      return nullptr;
    case TArrayOperation::aoQuotient:
      if (u && DirectNumberOf(operands[1], x) && x != 0)
        return DirectMap(AHeld, AOwned, 0, ASpares, [x](TQBR c) { return c / x; });
      return nullptr;
    default: return nullptr;
  }
}

TVectorSpares::TVectorSpares() = default;
TVectorSpares::~TVectorSpares() = default;

void TVectorSpares::Keep(TQBObjectPtr AValue) {
  TQuorbexObject* object = AValue.get();
  if (!object || object->QBOClassType() != TQuorbexRealVector::StaticClass() || FKept.size() >= 8) return;
  const TRealVector& v = static_cast<TQuorbexRealVector*>(object)->Value();
  if (v.Dimension() == 0 || v.Dimension() > kSpareDimension || v.Storage().use_count() != 1) return;
  FKept.emplace_back(static_cast<TQuorbexRealVector*>(AValue.release()));
}

std::unique_ptr<TQuorbexRealVector> TVectorSpares::Take(int32_t ADimension) {
  for (std::size_t k = FKept.size(); k-- > 0;)
    if (FKept[k]->Value().Dimension() == ADimension) {
      std::unique_ptr<TQuorbexRealVector> spare = std::move(FKept[k]);
      FKept.erase(FKept.begin() + static_cast<std::ptrdiff_t>(k));
      Renewed(spare.get());
      return spare;
    }
  return nullptr;
}

bool DirectRealVectorNorm(const TQuorbexObject* AValue, long double& ANorm) {
  const TRealVector* u = DirectVectorOf(AValue);
  if (!u) return false;
  ANorm = u->Norm();
  return std::isfinite(ANorm);
}
