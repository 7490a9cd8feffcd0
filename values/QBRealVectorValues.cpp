// The real vector value: components as real number values, conversions, norms and the list algorithms.
#include "QBFormat.h"
#include "QBMessages.h"
#include "QBMatrixValues.h"
#include "QBNumErrors.h"
#include "QBNumericArrayMembers.h"
#include "QBNumericArrays.h"
#include "QBVectorValues.h"

using namespace QBNumericArrays;

QBO_REGISTER(TQuorbexRealVector, u"real vector", QBO_VALUE | QBO_ORDERED, u"")

namespace {

TQBObjectPtr RealVec(const TRealVector& v) { return std::make_unique<TQuorbexRealVector>(v); }
std::unique_ptr<TQuorbexNumber> RealNum(TQBR x) { return std::make_unique<TQuorbexRealNumber>(x); }

}  // namespace

TQuorbexRealVector::TQuorbexRealVector(const TQuorbexObject& AObject) : FValue(AObject.ToRealVector()) {}

std::unique_ptr<TQuorbexRealVector> TQuorbexRealVector::CreateWithValue(const TRealVector& AValue) {
  return std::make_unique<TQuorbexRealVector>(AValue);
}

void TQuorbexRealVector::SetDimension(int32_t Value) {
  if (Value < 0) Raise(TMsg::CreateVectorNegativeDimension);
  TRealStorage c(FValue.Components());
  c.resize(static_cast<size_t>(Value), 0);
  FValue = TRealVector(std::move(c));
}

String TQuorbexRealVector::GetComponentText(int32_t Index, const TFormatOptions& AOptions) const {
  return RealToStr(ApplyFormatCode(AOptions), FValue[Index]);
}
String TQuorbexRealVector::GetComponentDefaultText(int32_t Index) const {
  return RealToStr(DefaultFormatOptions, FValue[Index]);
}

TQuorbexVector::TVecPtr TQuorbexRealVector::Normalized() const {
  return std::make_unique<TQuorbexRealVector>(FValue.Normalized());
}

TQuorbexVector::TVecPtr TQuorbexRealVector::NormalizedIfNonzero() const {
  const TQBR r = FValue.Norm();
  if (std::fabs(r) <= 1e-16L) return std::make_unique<TQuorbexRealVector>(FValue.Clone());
  return std::make_unique<TQuorbexRealVector>(FValue / r);
}

uint64_t TQuorbexRealVector::GetMemorySize() const { return 10 * static_cast<uint64_t>(FValue.Dimension()); }

bool TQuorbexRealVector::GetBinaryData(const uint8_t*& Buf, uint64_t& Len) const {
  PackReals(FValue.Data(), FValue.Dimension(), FBinary);
  Buf = FBinary.data();
  Len = FBinary.size();
  return true;
}

int32_t TQuorbexRealVector::SortClassGetHashCode() const { return HashReals(FValue.Data(), FValue.Dimension()); }

TQBObjectPtr TQuorbexRealVector::GetValue(int32_t Index) const {
  return RealNum(FValue[IndexToOffset(Index, FValue.Dimension())]);
}

void TQuorbexRealVector::SetValue(int32_t Index, TQBObjectPtr AValue) {
  const int32_t i = IndexToOffset(Index, FValue.Dimension());
  TQBR x;
  if (!AValue || !AValue->Is<TQuorbexNumber>() || !AValue->TryToQBR(x))
    Raise(TMsg::RealComponentExpected, AValue ? AValue->GetTypeName() : String(u"null"));
  FValue[i] = x;
}

namespace {

// A vector is one column: X must be 1 and Y a row 1 .. n (no negative rows).
int32_t ColumnRow(TPoint APoint, int32_t n) {
  if (APoint.X != 1 || APoint.Y < 1 || APoint.Y > n)
    Raise(TMsg::IndexPairOutOfBounds, APoint.Y, APoint.X);
  return APoint.Y - 1;
}

}  // namespace

TQBObjectPtr TQuorbexRealVector::GetValueFromPoint(TPoint APoint) const {
  return RealNum(FValue[ColumnRow(APoint, FValue.Dimension())]);
}

void TQuorbexRealVector::SetValueFromPoint(TPoint APoint, TQBObjectPtr AValue) {
  const int32_t i = ColumnRow(APoint, FValue.Dimension());
  TQBR x;
  if (!AValue || !AValue->TryToQBR(x))
    Raise(TMsg::RealEntryExpected, AValue ? AValue->GetTypeName() : String(u"null"));
  FValue[i] = x;
}

void TQuorbexRealVector::AddNumbersToArray(TQuorbexArray& AList, int32_t) const {
  for (int32_t i = 0; i < FValue.Dimension(); ++i) AList.Add(RealNum(FValue[i]));
}

TQBObjectPtr TQuorbexRealVector::UnaryMinus() const { return RealVec(-FValue); }
TQBObjectPtr TQuorbexRealVector::RealPart() const { return RealVec(FValue.Clone()); }
TQBObjectPtr TQuorbexRealVector::ImaginaryPart() const { return RealVec(TRealVector(FValue.Dimension(), 0)); }
TQBObjectPtr TQuorbexRealVector::Abs() const { return RealVec(FValue.Abs()); }
TQBObjectPtr TQuorbexRealVector::Square() const { return RealNum(FValue.NormSqr()); }
TQBObjectPtr TQuorbexRealVector::NormSquared() const { return RealNum(FValue.NormSqr()); }

long double TQuorbexRealVector::Norm(TNormType AType, int32_t AParam, const TObjProc& AYieldProc) const {
  switch (AType) {
    case ntEuclidean:
    case ntFrobenius: return FValue.Norm();
    case ntPNorm: return FValue.pNorm(AParam);
    case ntMaxNorm:
    case ntMaxRowSum: return FValue.MaxNorm();
    case ntSumNorm:
    case ntMaxColSum: return FValue.SumNorm();
    case ntKNorm: return FValue.kNorm(AParam);
    default: return TQuorbexNumericEntity::Norm(AType, AParam, AYieldProc);
  }
}

TQBObjectPtr TQuorbexRealVector::ScaledBy(long double AFactor) const { return RealVec(FValue * AFactor); }

namespace {

TRealMatrix RowMatrix(const TRealVector& v) {
  return TRealMatrix(TMatrixSize::Unvalidated(v.IsEmpty() ? 0 : 1, v.Dimension()),
                     std::make_shared<TRealStorage>(v.Components()));
}

}  // namespace

TQBObjectPtr TQuorbexRealVector::Transpose() const { return NewRealMatrix(RowMatrix(FValue)); }
TQBObjectPtr TQuorbexRealVector::ConjugateTranspose() const { return Transpose(); }
bool TQuorbexRealVector::IsZero(double Eps) const { return FValue.IsZeroVector(Eps); }
void TQuorbexRealVector::Defuzz(double Eps) { FValue.Defuzz(Eps); }

std::unique_ptr<TQuorbexNumericEntity> TQuorbexRealVector::N_sum() const { return RealNum(sum(FValue)); }
std::unique_ptr<TQuorbexNumericEntity> TQuorbexRealVector::N_product() const { return RealNum(product(FValue)); }
std::unique_ptr<TQuorbexNumber> TQuorbexRealVector::N_GeometricMean() const { return RealNum(GeometricMean(FValue)); }
std::unique_ptr<TQuorbexNumber> TQuorbexRealVector::N_HarmonicMean() const { return RealNum(HarmonicMean(FValue)); }
std::unique_ptr<TQuorbexNumber> TQuorbexRealVector::N_max() const { return RealNum(MaxComponent(FValue)); }
std::unique_ptr<TQuorbexNumber> TQuorbexRealVector::N_min() const { return RealNum(MinComponent(FValue)); }

TRealVector TQuorbexRealVector::ToRealVector() const { return FValue.Clone(); }
TComplexVector TQuorbexRealVector::ToComplexVector() const { return TComplexVector(FValue); }
TRealMatrix TQuorbexRealVector::ToRealMatrix() const { return TRealMatrix(FValue); }
TComplexMatrix TQuorbexRealVector::ToComplexMatrix() const { return TComplexMatrix(TComplexVector(FValue)); }

TQBC TQuorbexRealVector::ToComplexNumber() const {
  if (FValue.Dimension() == 2) return TQBC(FValue[0], FValue[1]);
  return TQuorbexObject::ToComplexNumber();
}

// --- List algorithms ---

TQBObjectPtr TQuorbexRealVector::First(int32_t N) const {
  if (N < 1) return RealVec(TRealVector());
  return RealVec(FValue.Subvector(0, std::min(N, FValue.Dimension()) - 1));
}

TQBObjectPtr TQuorbexRealVector::Last(int32_t N) const {
  if (N < 1) return RealVec(TRealVector());
  const int32_t n = FValue.Dimension();
  return RealVec(FValue.Subvector(n - std::min(N, n), n - 1));
}

TQBObjectPtr TQuorbexRealVector::Part(int32_t A, int32_t B) const { return RealVec(FValue.Subvector(A - 1, B - 1)); }
TQBObjectPtr TQuorbexRealVector::Part(int32_t A) const { return Part(A, FValue.Dimension()); }

TQBObjectPtr TQuorbexRealVector::Part(const std::vector<int32_t>& AIndices) const {
  std::vector<int32_t> zero(AIndices);
  for (int32_t& i : zero) --i;
  return RealVec(FValue.Subvector(zero));
}

TQBObjectPtr TQuorbexRealVector::Part(const std::vector<TRange>& ARanges) const {
  return Part(ExpandIndexRanges(ARanges, FValue.Dimension()));
}

TQBObjectPtr TQuorbexRealVector::RotLeft(int32_t N) const { return RealVec(FValue << N); }
TQBObjectPtr TQuorbexRealVector::RotRight(int32_t N) const { return RealVec(FValue >> N); }
TQBObjectPtr TQuorbexRealVector::RemoveDuplicates() const { return RealVec(FValue.Unique()); }
TQBObjectPtr TQuorbexRealVector::RemoveDuplicatesEps(long double Epsilon) const {
  return RealVec(FValue.UniqueEps(Epsilon));
}
TQBObjectPtr TQuorbexRealVector::RemoveAdjacentDuplicates() const { return RealVec(FValue.UniqueAdj()); }
TQBObjectPtr TQuorbexRealVector::RemoveAdjacentDuplicatesEps(long double Epsilon) const {
  return RealVec(FValue.UniqueAdjEps(Epsilon));
}

TQBObjectPtr TQuorbexRealVector::Filter(const TQBOPredicate& APredicate) const {
  TScratch<TQBR> s;
  return RealVec(FValue.Filter([&](TQBR x) { return APredicate(s(x)); }));
}

std::unique_ptr<TQuorbexArray> TQuorbexRealVector::CollapseSequences() const {
  return QBNumericArrays::CollapseSequences(FValue.Data(), FValue.Dimension(), true, 0);
}
std::unique_ptr<TQuorbexArray> TQuorbexRealVector::CollapseSequencesEps(long double Epsilon) const {
  return QBNumericArrays::CollapseSequences(FValue.Data(), FValue.Dimension(), false, Epsilon);
}

void TQuorbexRealVector::Append(TQBObjectPtr AElement) {
  TQBR x;
  if (!AElement || !AElement->TryToQBR(x)) RaiseAs<EQuorbexObjectException, TMsg::NotARealNumber>();
  FValue.Append(x);
}

void TQuorbexRealVector::ExtendWith(TQBObjectPtr AElement) {
  // The plain exception class, not the object exception.
  if (AElement && AElement->Is<TQuorbexComplexNumber>()) Raise(TMsg::NotARealNumber);
  if (!AElement) return;
  FValue.ExtendWith(AElement->AsRealVector());
}

void TQuorbexRealVector::Insert(int32_t AIndex, TQBObjectPtr AElement) {
  const int32_t at = IndexToOffset(AIndex, FValue.Dimension() + 1);
  TQBR x;
  if (!AElement || !AElement->TryToQBR(x)) RaiseAs<EQuorbexObjectException, TMsg::NotARealNumber>();
  FValue.Insert(at, x);
}

void TQuorbexRealVector::Remove(const std::vector<int32_t>& AIndices) {
  std::vector<int32_t> zero(AIndices);
  for (int32_t& i : zero) --i;
  FValue.Remove(zero);
}

void TQuorbexRealVector::RemoveFirst(int32_t N) { FValue.RemoveFirst(N); }

void TQuorbexRealVector::Truncate(int32_t ANewLength) {
  if (ANewLength < 0) Raise(TMsg::NegativeNewLength);
  if (ANewLength < FValue.Dimension()) SetDimension(ANewLength);
}

void TQuorbexRealVector::Swap(int32_t Index1, int32_t Index2) {
  const int32_t i = IndexToOffset(Index1, FValue.Dimension()), j = IndexToOffset(Index2, FValue.Dimension());
  if (i != j) FValue.Swap(i, j);
}

void TQuorbexRealVector::Shuffle() { FValue.Shuffle(); }
void TQuorbexRealVector::Reverse() { FValue.Reverse(); }

void TQuorbexRealVector::Sort(const IComparer<const TQuorbexObject*>& AComparer) {
  TObjectOrder<TQBR> order(AComparer);
  FValue.Sort([&](TQBR a, TQBR b) { return order(a, b); });
}
void TQuorbexRealVector::Sort(const IComparer<long double>& AComparer) { FValue.Sort(AComparer); }
void TQuorbexRealVector::Sort(const IComparer<TQBC>& AComparer) {
  FValue.Sort([&](TQBR a, TQBR b) { return AComparer.Compare(TQBC(a), TQBC(b)); });
}
void TQuorbexRealVector::SafeSort(const IComparer<const TQuorbexObject*>& AComparer) {
  TObjectOrder<TQBR> order(AComparer);
  FValue.SafeSort([&](TQBR a, TQBR b) { return order(a, b); });
}

// The list algorithms over the components.
QB_NUMERIC_ARRAY_ALGORITHMS(TQuorbexRealVector, FValue.Dimension(), 0)
