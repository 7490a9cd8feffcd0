// The real vector value: components as real number values, conversions, norms and the list algorithms.
#include "QBFormat.h"
#include "QBMessages.h"
#include "QBMatrixValues.h"
#include "QBNumErrors.h"
#include "QBNumericArrayMembers.h"
#include "QBNumericArrays.h"
#include "QBVectorValues.h"

using namespace QBNumericArrays;

// Wraps a vector of 80-bit reals as a value object and passes the numeric work on to that vector.
// Single components and scalar results leave as real number objects, and vector results as new
// vector values. Incoming elements must convert to a real before the stored vector is touched, so
// a refused element leaves it unchanged. Norms, complex conversion and sorting treat the special
// cases here and leave the rest to the base class or helpers.
QBO_REGISTER(TQuorbexRealVector, u"real vector", QBO_VALUE | QBO_ORDERED, u"")

namespace {

TQBObjectPtr RealVec(const TRealVector& v) { return std::make_unique<TQuorbexRealVector>(v); }
std::unique_ptr<TQuorbexNumber> RealNum(TQBR x) { return std::make_unique<TQuorbexRealNumber>(x); }

}  // namespace

TQuorbexRealVector::TQuorbexRealVector(const TQuorbexObject& AObject) : FValue(AObject.ToRealVector()) {}

TQuorbexVector::TVecPtr TQuorbexRealVector::NormalizedIfNonzero() const {
  const TQBR r = FValue.Norm();
  // The threshold is absolute and avoids dividing by zero: (3, 4) becomes (0.6, 0.8), while a
  // vector of norm 1e-17 is returned unscaled.
  if (std::fabs(r) <= 1e-16L) return std::make_unique<TQuorbexRealVector>(FValue.Clone());
  return std::make_unique<TQuorbexRealVector>(FValue / r);
}

// Ten bytes for each component, so 30 for a vector of three.
uint64_t TQuorbexRealVector::GetMemorySize() const { return 10 * static_cast<uint64_t>(FValue.Dimension()); }

void TQuorbexRealVector::SetValue(int32_t Index, TQBObjectPtr AValue) {
  const int32_t i = IndexToOffset(Index, FValue.Dimension());
  TQBR x;
  // Being convertible is not enough, the element must also be a number. The null test has to come
  // first, as the others use the pointer.
  if (!AValue || !AValue->Is<TQuorbexNumber>() || !AValue->TryToQBR(x))
    Raise(TMsg::RealComponentExpected, AValue ? AValue->GetTypeName() : String(u"null"));
  FValue[i] = x;
}

TQBObjectPtr TQuorbexRealVector::RealPart() const { return RealVec(FValue.Clone()); }
TQBObjectPtr TQuorbexRealVector::ImaginaryPart() const { return RealVec(TRealVector(FValue.Dimension(), 0)); }
TQBObjectPtr TQuorbexRealVector::Abs() const { return RealVec(FValue.Abs()); }
// The square is the product of the vector with itself, a number and not a vector: (3, 4) gives 25.
TQBObjectPtr TQuorbexRealVector::Square() const { return RealNum(FValue.NormSqr()); }
TQBObjectPtr TQuorbexRealVector::NormSquared() const { return RealNum(FValue.NormSqr()); }

long double TQuorbexRealVector::Norm(TNormType AType, int32_t AParam, const TObjProc& AYieldProc) const {
  // For a vector these two norms coincide. Other types go to the shared helper, which receives the
  // base class computation as a callback.
  if (AType == ntEuclidean || AType == ntFrobenius) return FValue.Norm();
  return QBNumericArrayMembers::VectorNorm(FValue, AType, AParam,
                                           [&] { return TQuorbexNumericEntity::Norm(AType, AParam, AYieldProc); });
}

TQBObjectPtr TQuorbexRealVector::ScaledBy(long double AFactor) const { return RealVec(FValue * AFactor); }

// Real components are their own conjugates, so transposing is enough.
TQBObjectPtr TQuorbexRealVector::ConjugateTranspose() const { return Transpose(); }

std::unique_ptr<TQuorbexNumber> TQuorbexRealVector::N_max() const { return RealNum(MaxComponent(FValue)); }
std::unique_ptr<TQuorbexNumber> TQuorbexRealVector::N_min() const { return RealNum(MinComponent(FValue)); }

TRealVector TQuorbexRealVector::ToRealVector() const { return FValue.Clone(); }
TComplexVector TQuorbexRealVector::ToComplexVector() const { return TComplexVector(FValue); }
TRealMatrix TQuorbexRealVector::ToRealMatrix() const { return TRealMatrix(FValue); }
TComplexMatrix TQuorbexRealVector::ToComplexMatrix() const { return TComplexMatrix(TComplexVector(FValue)); }

TQBC TQuorbexRealVector::ToComplexNumber() const {
  // A pair (x, y) is read as x+yi; other dimensions are left to the base class.
  if (FValue.Dimension() == 2) return TQBC(FValue[0], FValue[1]);
  return TQuorbexObject::ToComplexNumber();
}

// --- List algorithms ---

void TQuorbexRealVector::Append(TQBObjectPtr AElement) {
  TQBR x;
  // Anything that converts to a real is accepted, whereas SetValue also insists on a number.
  if (!AElement || !AElement->TryToQBR(x)) RaiseAs<EQuorbexObjectException, TMsg::NotARealNumber>();
  FValue.Append(x);
}

void TQuorbexRealVector::ExtendWith(TQBObjectPtr AElement) {
  // The plain exception class, not the object exception.
  if (AElement && AElement->Is<TQuorbexComplexNumber>()) Raise(TMsg::NotARealNumber);
  // A missing element is ignored here, while Append and Insert raise for it.
  if (!AElement) return;
  FValue.ExtendWith(AElement->AsRealVector());
}

void TQuorbexRealVector::Insert(int32_t AIndex, TQBObjectPtr AElement) {
  // The extra position allows insertion behind the last component: a vector of three has four
  // places.
  const int32_t at = IndexToOffset(AIndex, FValue.Dimension() + 1);
  TQBR x;
  if (!AElement || !AElement->TryToQBR(x)) RaiseAs<EQuorbexObjectException, TMsg::NotARealNumber>();
  FValue.Insert(at, x);
}

void TQuorbexRealVector::Sort(const IComparer<long double>& AComparer) { FValue.Sort(AComparer); }
void TQuorbexRealVector::Sort(const IComparer<TQBC>& AComparer) {
  // Components are lifted to complex numbers only for the comparison; the stored ones stay real.
  FValue.Sort([&](TQBR a, TQBR b) { return AComparer.Compare(TQBC(a), TQBC(b)); });
}

// The members both vector values share, and the list algorithms over the components.
QB_VECTOR_VALUE_SHARED_MEMBERS(TQuorbexRealVector, TRealVector, TQBR)
