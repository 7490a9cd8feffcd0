// The complex vector value: components as complex number values, the real test, norms and the list algorithms.
#include "QBFormat.h"
#include "QBMessages.h"
#include "QBMatrixValues.h"
#include "QBNumErrors.h"
#include "QBNumericArrayMembers.h"
#include "QBNumericArrays.h"
#include "QBVectorValues.h"

using namespace QBNumericArrays;

// Wraps a complex vector, FValue, as a value object whose components go in and out as number
// objects. SetValue, Append and Insert first turn the given object into a TQBC and write to FValue
// only when that has succeeded, so a refused element leaves the vector unchanged. Arithmetic and
// part extraction return new objects. Conversions to real vectors and matrices, and the sort by
// real numbers, go through RealParts and raise when an imaginary part is too large to drop.
QBO_REGISTER(TQuorbexComplexVector, u"complex vector", QBO_VALUE | QBO_ORDERED | QBO_COMPLEX, u"")

namespace {

TQBObjectPtr CplxVec(const TComplexVector& v) { return std::make_unique<TQuorbexComplexVector>(v); }
std::unique_ptr<TQuorbexNumber> CplxNum(const TQBC& z) { return std::make_unique<TQuorbexComplexNumber>(z); }
std::unique_ptr<TQuorbexNumber> RealNum(TQBR x) { return std::make_unique<TQuorbexRealNumber>(x); }

// The real parts, when no imaginary part exceeds 1e-16; AWhat names the target in the message.
TRealVector RealParts(const TComplexVector& v, const char16_t* AWhat) {
  // An imaginary part that is NaN fails this negated test as well and raises. The limit does not
  // grow with the real part: 1000000+1e-15i is refused just as 1+1e-15i is.
  for (int32_t i = 0; i < v.Dimension(); ++i)
    if (!(std::fabs(v[i].Im) <= 1e-16L))
      Raise(TMsg::ComplexVectorConvertedBecauseContains, AWhat,
                 v[i].pstr());
  return v.RealPart();
}

}  // namespace

TQuorbexComplexVector::TQuorbexComplexVector(const TQuorbexObject& AObject) : FValue(AObject.ToComplexVector()) {}

TQuorbexVector::TVecPtr TQuorbexComplexVector::NormalizedIfNonzero() const {
  return std::make_unique<TQuorbexComplexVector>(FValue.NormalizedIfNonzero());
}

// Counts 20 bytes a component, so three components report 60. The dimension is widened before the
// multiplication, because in 32 bits the product would overflow from 107,374,183 components on.
uint64_t TQuorbexComplexVector::GetMemorySize() const { return 20 * static_cast<uint64_t>(FValue.Dimension()); }

void TQuorbexComplexVector::SetValue(int32_t Index, TQBObjectPtr AValue) {
  const int32_t i = IndexToOffset(Index, FValue.Dimension());
  TQBC z;
  // The null test has to come first, since the others call the object. The class test then refuses
  // values that have a complex form but are not numbers, such as a boolean. Append and Insert make
  // no class test and take whatever TryToQBC converts.
  if (!AValue || !AValue->Is<TQuorbexNumber>() || !AValue->TryToQBC(z))
    throw EQuorbexObjectException(Format(u"A real or complex number was expected, but an object of type \"%s\" "
                                         u"given, when setting a component in a complex vector.",
                                         AValue ? AValue->GetTypeName() : String(u"null")));
  FValue[i] = z;
}

TQBObjectPtr TQuorbexComplexVector::RealPart() const { return NewRealVector(FValue.RealPart()); }
TQBObjectPtr TQuorbexComplexVector::ImaginaryPart() const { return NewRealVector(FValue.ImaginaryPart()); }
TQBObjectPtr TQuorbexComplexVector::Abs() const { return NewRealVector(FValue.Abs()); }
// The product of the vector with itself is a number, not a vector of squares. It stays a complex
// number here, whereas NormSquared keeps its real part as a real number.
TQBObjectPtr TQuorbexComplexVector::Square() const { return CplxNum(FValue * FValue); }
TQBObjectPtr TQuorbexComplexVector::NormSquared() const { return RealNum((FValue * FValue).Re); }

long double TQuorbexComplexVector::Norm(TNormType AType, int32_t AParam, const TObjProc& AYieldProc) const {
  // For a vector the Euclidean and the Frobenius norm are the same, so both are answered here as
  // the root of NormSquared. Other kinds go to VectorNorm, which is given the base class's Norm as
  // a callback.
  if (AType == ntEuclidean || AType == ntFrobenius) return SqrtExt((FValue * FValue).Re);
  return QBNumericArrayMembers::VectorNorm(FValue, AType, AParam,
                                           [&] { return TQuorbexNumericEntity::Norm(AType, AParam, AYieldProc); });
}

TQBObjectPtr TQuorbexComplexVector::ScaledBy(long double AFactor) const { return CplxVec(FValue * TQBC(AFactor, 0)); }

TQBObjectPtr TQuorbexComplexVector::ConjugateTranspose() const {
  TComplexMatrix m = QBNumericArrayMembers::RowMatrix(FValue);
  // RowMatrix lays the components out in row 0, and each is then conjugated in place: (1+2i, 3)
  // becomes the row 1−2i, 3. The loop writes into m, so m must not share its entries with FValue.
  for (int32_t j = 0; j < m.Cols(); ++j) m(0, j) = m(0, j).Conjugate();
  return NewComplexMatrix(m);
}

TRealVector TQuorbexComplexVector::ToRealVector() const { return RealParts(FValue, u"real vector"); }
// The clone gives the caller entries of its own, so changing them does not change this value.
TComplexVector TQuorbexComplexVector::ToComplexVector() const { return FValue.Clone(); }
// The target name is passed on so that a failed conversion speaks of a matrix, though the test is
// the same as for ToRealVector.
TRealMatrix TQuorbexComplexVector::ToRealMatrix() const { return TRealMatrix(RealParts(FValue, u"real matrix")); }
TComplexMatrix TQuorbexComplexVector::ToComplexMatrix() const { return TComplexMatrix(FValue); }

// --- List algorithms ---

void TQuorbexComplexVector::Append(TQBObjectPtr AElement) {
  TQBC z;
  // A null element raises the same message as one that does not convert.
  if (!AElement || !AElement->TryToQBC(z)) Raise(TMsg::NotAComplexNumber);
  FValue.Append(z);
}

void TQuorbexComplexVector::ExtendWith(TQBObjectPtr AElement) {
  // A null argument is passed over silently, unlike in Append and Insert, where it raises.
  if (AElement) FValue.ExtendWith(AElement->AsComplexVector());
}

void TQuorbexComplexVector::Insert(int32_t AIndex, TQBObjectPtr AElement) {
  // There is one more place to insert than there are components, because the new one may also go
  // after the last: with three components there are four positions.
  const int32_t at = IndexToOffset(AIndex, FValue.Dimension() + 1);
  TQBC z;
  if (!AElement || !AElement->TryToQBC(z)) Raise(TMsg::NotAComplexNumber);
  FValue.Insert(at, z);
}

void TQuorbexComplexVector::Sort(const IComparer<long double>& AComparer) {
  // The sort runs on a real copy, so a component that cannot become real raises before FValue is
  // changed. Copying back leaves every imaginary part exactly 0.
  TRealVector r = ToRealVector();
  r.Sort(AComparer);
  for (int32_t i = 0; i < r.Dimension(); ++i) FValue[i] = TQBC(r[i], 0);
}

void TQuorbexComplexVector::Sort(const IComparer<TQBC>& AComparer) { FValue.Sort(AComparer); }

// The members both vector values share, and the list algorithms over the components.
QB_VECTOR_VALUE_SHARED_MEMBERS(TQuorbexComplexVector, TComplexVector, TQBC)
