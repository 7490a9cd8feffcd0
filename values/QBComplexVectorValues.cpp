// The complex vector value: components as complex number values, the real test, norms and the list algorithms.
#include "QBFormat.h"
#include "QBMessages.h"
#include "QBMatrixValues.h"
#include "QBNumErrors.h"
#include "QBNumericArrayMembers.h"
#include "QBNumericArrays.h"
#include "QBVectorValues.h"

using namespace QBNumericArrays;

QBO_REGISTER(TQuorbexComplexVector, u"complex vector", QBO_VALUE | QBO_ORDERED | QBO_COMPLEX, u"")

namespace {

TQBObjectPtr CplxVec(const TComplexVector& v) { return std::make_unique<TQuorbexComplexVector>(v); }
std::unique_ptr<TQuorbexNumber> CplxNum(const TQBC& z) { return std::make_unique<TQuorbexComplexNumber>(z); }
std::unique_ptr<TQuorbexNumber> RealNum(TQBR x) { return std::make_unique<TQuorbexRealNumber>(x); }

// The real parts, when no imaginary part exceeds 1e-16; AWhat names the target in the message.
TRealVector RealParts(const TComplexVector& v, const char16_t* AWhat) {
  for (int32_t i = 0; i < v.Dimension(); ++i)
    if (!(std::fabs(v[i].Im) <= 1e-16L))
      Raise(TMsg::ComplexVectorConvertedBecauseContains, AWhat,
                 v[i].pstr());
  return v.RealPart();
}

}  // namespace

TQuorbexComplexVector::TQuorbexComplexVector(const TQuorbexObject& AObject) : FValue(AObject.ToComplexVector()) {}

std::unique_ptr<TQuorbexComplexVector> TQuorbexComplexVector::CreateWithValue(const TComplexVector& AValue) {
  return std::make_unique<TQuorbexComplexVector>(AValue);
}

void TQuorbexComplexVector::SetDimension(int32_t Value) {
  if (Value < 0) Raise(TMsg::CreateVectorNegativeDimension);
  TComplexStorage c(FValue.Components());
  c.resize(static_cast<size_t>(Value), TQBC(0, 0));
  FValue = TComplexVector(std::move(c));
}

String TQuorbexComplexVector::GetComponentText(int32_t Index, const TFormatOptions& AOptions) const {
  return ComplexToStr(FValue[Index], false, ApplyFormatCode(AOptions));
}
String TQuorbexComplexVector::GetComponentDefaultText(int32_t Index) const {
  return ComplexToStr(FValue[Index], false, DefaultFormatOptions);
}

TQuorbexVector::TVecPtr TQuorbexComplexVector::Normalized() const {
  return std::make_unique<TQuorbexComplexVector>(FValue.Normalized());
}
TQuorbexVector::TVecPtr TQuorbexComplexVector::NormalizedIfNonzero() const {
  return std::make_unique<TQuorbexComplexVector>(FValue.NormalizedIfNonzero());
}

uint64_t TQuorbexComplexVector::GetMemorySize() const { return 20 * static_cast<uint64_t>(FValue.Dimension()); }

bool TQuorbexComplexVector::GetBinaryData(const uint8_t*& Buf, uint64_t& Len) const {
  PackComplexes(FValue.Data(), FValue.Dimension(), FBinary);
  Buf = FBinary.data();
  Len = FBinary.size();
  return true;
}

int32_t TQuorbexComplexVector::SortClassGetHashCode() const {
  return HashComplexes(FValue.Data(), FValue.Dimension());
}

TQBObjectPtr TQuorbexComplexVector::GetValue(int32_t Index) const {
  return CplxNum(FValue[IndexToOffset(Index, FValue.Dimension())]);
}

void TQuorbexComplexVector::SetValue(int32_t Index, TQBObjectPtr AValue) {
  const int32_t i = IndexToOffset(Index, FValue.Dimension());
  TQBC z;
  if (!AValue || !AValue->Is<TQuorbexNumber>() || !AValue->TryToQBC(z))
    throw EQuorbexObjectException(Format(u"A real or complex number was expected, but an object of type \"%s\" "
                                         u"given, when setting a component in a complex vector.",
                                         AValue ? AValue->GetTypeName() : String(u"null")));
  FValue[i] = z;
}

namespace {

int32_t ColumnRow(TPoint APoint, int32_t n) {
  if (APoint.X != 1 || APoint.Y < 1 || APoint.Y > n)
    Raise(TMsg::IndexPairOutOfBounds, APoint.Y, APoint.X);
  return APoint.Y - 1;
}

}  // namespace

TQBObjectPtr TQuorbexComplexVector::GetValueFromPoint(TPoint APoint) const {
  return CplxNum(FValue[ColumnRow(APoint, FValue.Dimension())]);
}

void TQuorbexComplexVector::SetValueFromPoint(TPoint APoint, TQBObjectPtr AValue) {
  const int32_t i = ColumnRow(APoint, FValue.Dimension());
  TQBC z;
  if (!AValue || !AValue->TryToQBC(z))
    Raise(TMsg::ComplexEntryExpected, AValue ? AValue->GetTypeName() : String(u"null"));
  FValue[i] = z;
}

void TQuorbexComplexVector::AddNumbersToArray(TQuorbexArray& AList, int32_t) const {
  for (int32_t i = 0; i < FValue.Dimension(); ++i) AList.Add(CplxNum(FValue[i]));
}

TQBObjectPtr TQuorbexComplexVector::UnaryMinus() const { return CplxVec(-FValue); }
TQBObjectPtr TQuorbexComplexVector::RealPart() const { return NewRealVector(FValue.RealPart()); }
TQBObjectPtr TQuorbexComplexVector::ImaginaryPart() const { return NewRealVector(FValue.ImaginaryPart()); }
TQBObjectPtr TQuorbexComplexVector::Abs() const { return NewRealVector(FValue.Abs()); }
TQBObjectPtr TQuorbexComplexVector::Square() const { return CplxNum(FValue * FValue); }
TQBObjectPtr TQuorbexComplexVector::NormSquared() const { return RealNum((FValue * FValue).Re); }

long double TQuorbexComplexVector::Norm(TNormType AType, int32_t AParam, const TObjProc& AYieldProc) const {
  switch (AType) {
    case ntEuclidean:
    case ntFrobenius: return SqrtExt((FValue * FValue).Re);
    case ntPNorm: return FValue.pNorm(AParam);
    case ntMaxNorm:
    case ntMaxRowSum: return FValue.MaxNorm();
    case ntSumNorm:
    case ntMaxColSum: return FValue.SumNorm();
    case ntKNorm: return FValue.kNorm(AParam);
    default: return TQuorbexNumericEntity::Norm(AType, AParam, AYieldProc);
  }
}

TQBObjectPtr TQuorbexComplexVector::ScaledBy(long double AFactor) const { return CplxVec(FValue * TQBC(AFactor, 0)); }

namespace {

TComplexMatrix RowMatrix(const TComplexVector& v) {
  return TComplexMatrix(TMatrixSize::Unvalidated(v.IsEmpty() ? 0 : 1, v.Dimension()),
                        std::make_shared<TComplexStorage>(v.Components()));
}

}  // namespace

TQBObjectPtr TQuorbexComplexVector::Transpose() const { return NewComplexMatrix(RowMatrix(FValue)); }
TQBObjectPtr TQuorbexComplexVector::ConjugateTranspose() const {
  TComplexMatrix m = RowMatrix(FValue);
  for (int32_t j = 0; j < m.Cols(); ++j) m(0, j) = m(0, j).Conjugate();
  return NewComplexMatrix(m);
}
bool TQuorbexComplexVector::IsZero(double Eps) const { return FValue.IsZeroVector(Eps); }
void TQuorbexComplexVector::Defuzz(double Eps) { FValue.Defuzz(Eps); }

std::unique_ptr<TQuorbexNumericEntity> TQuorbexComplexVector::N_sum() const { return CplxNum(sum(FValue)); }
std::unique_ptr<TQuorbexNumericEntity> TQuorbexComplexVector::N_product() const { return CplxNum(product(FValue)); }
std::unique_ptr<TQuorbexNumber> TQuorbexComplexVector::N_GeometricMean() const { return CplxNum(GeometricMean(FValue)); }
std::unique_ptr<TQuorbexNumber> TQuorbexComplexVector::N_HarmonicMean() const { return CplxNum(HarmonicMean(FValue)); }

TRealVector TQuorbexComplexVector::ToRealVector() const { return RealParts(FValue, u"real vector"); }
TComplexVector TQuorbexComplexVector::ToComplexVector() const { return FValue.Clone(); }
TRealMatrix TQuorbexComplexVector::ToRealMatrix() const { return TRealMatrix(RealParts(FValue, u"real matrix")); }
TComplexMatrix TQuorbexComplexVector::ToComplexMatrix() const { return TComplexMatrix(FValue); }

// --- List algorithms ---

TQBObjectPtr TQuorbexComplexVector::First(int32_t N) const {
  if (N < 1) return CplxVec(TComplexVector());
  return CplxVec(FValue.Subvector(0, std::min(N, FValue.Dimension()) - 1));
}

TQBObjectPtr TQuorbexComplexVector::Last(int32_t N) const {
  if (N < 1) return CplxVec(TComplexVector());
  const int32_t n = FValue.Dimension();
  return CplxVec(FValue.Subvector(n - std::min(N, n), n - 1));
}

TQBObjectPtr TQuorbexComplexVector::Part(int32_t A, int32_t B) const {
  return CplxVec(FValue.Subvector(A - 1, B - 1));
}
TQBObjectPtr TQuorbexComplexVector::Part(int32_t A) const { return Part(A, FValue.Dimension()); }

TQBObjectPtr TQuorbexComplexVector::Part(const std::vector<int32_t>& AIndices) const {
  std::vector<int32_t> zero(AIndices);
  for (int32_t& i : zero) --i;
  return CplxVec(FValue.Subvector(zero));
}

TQBObjectPtr TQuorbexComplexVector::Part(const std::vector<TRange>& ARanges) const {
  return Part(ExpandIndexRanges(ARanges, FValue.Dimension()));
}

TQBObjectPtr TQuorbexComplexVector::RotLeft(int32_t N) const { return CplxVec(FValue << N); }
TQBObjectPtr TQuorbexComplexVector::RotRight(int32_t N) const { return CplxVec(FValue >> N); }
TQBObjectPtr TQuorbexComplexVector::RemoveDuplicates() const { return CplxVec(FValue.Unique()); }
TQBObjectPtr TQuorbexComplexVector::RemoveDuplicatesEps(long double Epsilon) const {
  return CplxVec(FValue.UniqueEps(Epsilon));
}
TQBObjectPtr TQuorbexComplexVector::RemoveAdjacentDuplicates() const { return CplxVec(FValue.UniqueAdj()); }
TQBObjectPtr TQuorbexComplexVector::RemoveAdjacentDuplicatesEps(long double Epsilon) const {
  return CplxVec(FValue.UniqueAdjEps(Epsilon));
}

TQBObjectPtr TQuorbexComplexVector::Filter(const TQBOPredicate& APredicate) const {
  TScratch<TQBC> s;
  return CplxVec(FValue.Filter([&](const TQBC& x) { return APredicate(s(x)); }));
}

std::unique_ptr<TQuorbexArray> TQuorbexComplexVector::CollapseSequences() const {
  return QBNumericArrays::CollapseSequences(FValue.Data(), FValue.Dimension(), true, 0);
}
std::unique_ptr<TQuorbexArray> TQuorbexComplexVector::CollapseSequencesEps(long double Epsilon) const {
  return QBNumericArrays::CollapseSequences(FValue.Data(), FValue.Dimension(), false, Epsilon);
}

void TQuorbexComplexVector::Append(TQBObjectPtr AElement) {
  TQBC z;
  if (!AElement || !AElement->TryToQBC(z)) Raise(TMsg::NotAComplexNumber);
  FValue.Append(z);
}

void TQuorbexComplexVector::ExtendWith(TQBObjectPtr AElement) {
  if (AElement) FValue.ExtendWith(AElement->AsComplexVector());
}

void TQuorbexComplexVector::Insert(int32_t AIndex, TQBObjectPtr AElement) {
  const int32_t at = IndexToOffset(AIndex, FValue.Dimension() + 1);
  TQBC z;
  if (!AElement || !AElement->TryToQBC(z)) Raise(TMsg::NotAComplexNumber);
  FValue.Insert(at, z);
}

void TQuorbexComplexVector::Remove(const std::vector<int32_t>& AIndices) {
  std::vector<int32_t> zero(AIndices);
  for (int32_t& i : zero) --i;
  FValue.Remove(zero);
}

void TQuorbexComplexVector::RemoveFirst(int32_t N) { FValue.RemoveFirst(N); }

void TQuorbexComplexVector::Truncate(int32_t ANewLength) {
  if (ANewLength < 0) Raise(TMsg::NegativeNewLength);
  if (ANewLength < FValue.Dimension()) SetDimension(ANewLength);
}

void TQuorbexComplexVector::Swap(int32_t Index1, int32_t Index2) {
  const int32_t i = IndexToOffset(Index1, FValue.Dimension()), j = IndexToOffset(Index2, FValue.Dimension());
  if (i != j) FValue.Swap(i, j);
}

void TQuorbexComplexVector::Shuffle() { FValue.Shuffle(); }
void TQuorbexComplexVector::Reverse() { FValue.Reverse(); }

void TQuorbexComplexVector::Sort(const IComparer<const TQuorbexObject*>& AComparer) {
  TObjectOrder<TQBC> order(AComparer);
  FValue.Sort([&](const TQBC& a, const TQBC& b) { return order(a, b); });
}

void TQuorbexComplexVector::Sort(const IComparer<long double>& AComparer) {
  TRealVector r = ToRealVector();
  r.Sort(AComparer);
  for (int32_t i = 0; i < r.Dimension(); ++i) FValue[i] = TQBC(r[i], 0);
}

void TQuorbexComplexVector::Sort(const IComparer<TQBC>& AComparer) { FValue.Sort(AComparer); }

void TQuorbexComplexVector::SafeSort(const IComparer<const TQuorbexObject*>& AComparer) {
  TObjectOrder<TQBC> order(AComparer);
  FValue.SafeSort([&](const TQBC& a, const TQBC& b) { return order(a, b); });
}

// The list algorithms over the components.
QB_NUMERIC_ARRAY_ALGORITHMS(TQuorbexComplexVector, FValue.Dimension(), 0)
