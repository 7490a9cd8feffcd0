// The complex matrix value: entries as complex number values, the real test, complex linear algebra and norms.
#include "QBFormat.h"
#include "QBMessages.h"
#include "QBMatrixValues.h"
#include "QBNumErrors.h"
#include "QBNumericArrayMembers.h"
#include "QBNumericArrays.h"

using namespace QBNumericArrays;

// Wraps a complex matrix, FValue, as a value object with algebra, norms, sorting and conversions.
// Algebraic results are handed out as new objects, while the sorts and SetDimension change FValue
// itself. Operations that treat the matrix as a plain run of entries build a vector over
// FValue.Storage(), and the sorts depend on that vector sharing its entries with the matrix. Every
// way to real numbers passes through RealParts, which raises when an imaginary part is too large
// to drop.
QBO_REGISTER(TQuorbexComplexMatrix, u"complex matrix", QBO_VALUE | QBO_ORDERED | QBO_PLANAR | QBO_COMPLEX, u"")

namespace {

using TMatPtr = TQuorbexMatrix::TMatPtr;
using TNumPtr = TQuorbexMatrix::TNumPtr;
using TVecPtr = TQuorbexMatrix::TVecPtr;
TMatPtr CplxMat(const TComplexMatrix& m) { return NewComplexMatrix(m); }
TNumPtr CplxNum(const TQBC& z) { return std::make_unique<TQuorbexComplexNumber>(z); }
TNumPtr RealNum(TQBR x) { return std::make_unique<TQuorbexRealNumber>(x); }

// A null pointer is reported as "null", because there is no object to ask for a type name.
[[noreturn]] void RaiseEntryType(const TQuorbexObject* AValue) {
  Raise(TMsg::ComplexEntryExpected, AValue ? AValue->GetTypeName() : String(u"null"));
}

// The real parts, when no imaginary part exceeds 1e-16; AWhat names the target in the message.
TRealMatrix RealParts(const TComplexMatrix& m, const char16_t* AWhat) {
  // The test is written as a negated "at most", so that an imaginary part that is NaN raises too;
  // a plain "greater than" would let it pass. The limit is absolute: 2+1e-17i is accepted and
  // becomes 2, whereas 2+1e-10i raises. The message shows the first offending entry in storage
  // order.
  for (int32_t i = 0; i < m.ElementCount(); ++i)
    if (!(std::fabs(m.Data()[i].Im) <= 1e-16L))
      Raise(TMsg::ComplexMatrixConvertedBecauseContains, AWhat,
                 m.Data()[i].pstr());
  return m.RealPart();
}

}  // namespace

TQuorbexComplexMatrix::TQuorbexComplexMatrix(const TQuorbexObject& AObject) : FValue(AObject.ToComplexMatrix()) {}

std::unique_ptr<TQuorbexComplexMatrix> TQuorbexComplexMatrix::CreateWithValue(const TComplexMatrix& AValue) {
  return std::make_unique<TQuorbexComplexMatrix>(AValue);
}

// The old matrix is replaced by one filled with zeros; no entry is carried over, even where the
// old and new sizes overlap.
void TQuorbexComplexMatrix::SetDimension(const TMatrixSize& Value) { FValue = TComplexMatrix(Value, TQBC(0, 0)); }

String TQuorbexComplexMatrix::GetEntryText(int32_t Row, int32_t Col, const TFormatOptions& AOptions) const {
  return ComplexToStr(FValue(Row, Col), false, ApplyFormatCode(AOptions));
}
String TQuorbexComplexMatrix::GetEntryDefaultText(int32_t Row, int32_t Col) const {
  return ComplexToStr(FValue(Row, Col), false, DefaultFormatOptions);
}

// --- Linear algebra ---

TMatPtr TQuorbexComplexMatrix::HermitianSquare() const { return CplxMat(FValue.Adjoint() * FValue); }
// The square root here is that of a matrix, not of each entry. A 1×1 matrix holding 3+4i gives
// (3−4i)(3+4i) = 25 and so 5. For an m×n matrix the result is n×n, unlike Abs, which does not go
// through this product.
TMatPtr TQuorbexComplexMatrix::Modulus() const { return CplxMat(msqrt(FValue.Adjoint() * FValue)); }

std::unique_ptr<TQuorbexArray> TQuorbexComplexMatrix::Eigenvectors() const {
  TComplexVector values;
  TComplexMatrix vectors;
  // A failed computation raises before the list is made, so a caller never receives a half-filled
  // one.
  if (!FValue.eigenvectors(values, vectors, false)) Raise(TMsg::NoEigenvectors);
  auto list = std::make_unique<TQuorbexAssignmentList>();
  // The order in the list is fixed: the eigenvalues first as a vector, then the matrix of
  // eigenvectors.
  list->Add(NewComplexVector(values));
  list->Add(NewComplexMatrix(vectors));
  return list;
}

// --- Entries ---

int32_t TQuorbexComplexMatrix::SortClassGetHashCode() const {
  // Only the entries and their count are hashed, not the shape. A 2×3 and a 3×2 matrix with the
  // same entries in storage order hash alike, which a hash may do, but equality has to compare the
  // sizes as well.
  return HashComplexes(FValue.Data(), FValue.ElementCount());
}

void TQuorbexComplexMatrix::Sort(const IComparer<const TQuorbexObject*>& AComparer) {
  TObjectOrder<TQBC> order(AComparer);
  // The vector is a temporary that is dropped after the sort. The matrix ends up sorted only
  // because the vector works on the same storage, so a Clone here would lose the result.
  TComplexVector(FValue.Storage()).Sort([&](const TQBC& a, const TQBC& b) { return order(a, b); });
}
void TQuorbexComplexMatrix::Sort(const IComparer<long double>& AComparer) {
  // Ordering by real numbers needs a real matrix. If the conversion raises, FValue has not been
  // touched yet.
  TRealMatrix r = ToRealMatrix();
  r.Sort(AComparer);
  // Writing back sets every imaginary part to exactly 0, so the tiny ones that RealParts tolerated
  // are gone after this sort.
  for (int32_t i = 0; i < r.ElementCount(); ++i) FValue.Data()[i] = TQBC(r.Data()[i], 0);
}
void TQuorbexComplexMatrix::Sort(const IComparer<TQBC>& AComparer) { FValue.Sort(AComparer); }
void TQuorbexComplexMatrix::SafeSort(const IComparer<const TQuorbexObject*>& AComparer) {
  TObjectOrder<TQBC> order(AComparer);
  TComplexVector(FValue.Storage()).SafeSort([&](const TQBC& a, const TQBC& b) { return order(a, b); });
}

// --- Conversions and numeric-entity operations ---

TRealVector TQuorbexComplexMatrix::ToRealVector() const {
  return TRealVector(RealParts(FValue, u"real vector").Storage());
}
// Without Clone the returned vector would share its entries with this matrix, and a change to one
// would show in the other.
TComplexVector TQuorbexComplexMatrix::ToComplexVector() const { return TComplexVector(FValue.Storage()).Clone(); }
TRealMatrix TQuorbexComplexMatrix::ToRealMatrix() const { return RealParts(FValue, u"real matrix"); }
TComplexMatrix TQuorbexComplexMatrix::ToComplexMatrix() const { return FValue.Clone(); }

bool TQuorbexComplexMatrix::GetBinaryData(const uint8_t*& Buf, uint64_t& Len) const {
  // The entries are packed anew into FBinary on each call. Buf points into that buffer, so it must
  // not be used after the next call or after the matrix is gone, and later changes to the matrix
  // do not show in it.
  PackComplexes(FValue.Data(), FValue.ElementCount(), FBinary);
  Buf = FBinary.data();
  Len = FBinary.size();
  return true;
}

TQBObjectPtr TQuorbexComplexMatrix::RealPart() const { return NewRealMatrix(FValue.RealPart()); }
TQBObjectPtr TQuorbexComplexMatrix::ImaginaryPart() const { return NewRealMatrix(FValue.ImaginaryPart()); }
TQBObjectPtr TQuorbexComplexMatrix::Abs() const { return NewRealMatrix(FValue.Abs()); }
// This is the matrix product, not the square of each entry, so the matrix has to have as many rows
// as columns.
TQBObjectPtr TQuorbexComplexMatrix::Square() const { return CplxMat(FValue * FValue); }

long double TQuorbexComplexMatrix::Norm(TNormType AType, int32_t AParam, const TObjProc& AYieldProc) const {
  // The vector and entry norms read the matrix as one long vector; the column sum, row sum and
  // spectral norms need its shape and ask FValue instead.
  const TComplexVector entries(FValue.Storage());
  switch (AType) {
    case ntEuclidean:
    // The product of the vector with itself must conjugate one side for this to be a norm: an
    // entry 3+4i then adds 25, where a plain product would add a real part of −7. NormSquared
    // rests on the same product.
    case ntFrobenius: return SqrtExt((entries * entries).Re);
    case ntPNorm: return entries.pNorm(AParam);
    case ntMaxNorm: return entries.MaxNorm();
    case ntSumNorm: return entries.SumNorm();
    case ntKNorm: return entries.kNorm(AParam);
    case ntMaxColSum: return FValue.MaxColSumNorm();
    case ntMaxRowSum: return FValue.MaxRowSumNorm();
    case ntSpectral: return FValue.SpectralNorm();
    // Kinds not listed go to the base class, the only branch that uses AYieldProc.
    default: return TQuorbexNumericEntity::Norm(AType, AParam, AYieldProc);
  }
}

TQBObjectPtr TQuorbexComplexMatrix::NormSquared() const {
  const TComplexVector entries(FValue.Storage());
  return RealNum((entries * entries).Re);
}
TQBObjectPtr TQuorbexComplexMatrix::Inverse() const { return CplxMat(FValue.Inverse()); }
TQBObjectPtr TQuorbexComplexMatrix::Transpose() const { return CplxMat(FValue.Transpose()); }
TQBObjectPtr TQuorbexComplexMatrix::ConjugateTranspose() const { return CplxMat(FValue.Adjoint()); }
TQBObjectPtr TQuorbexComplexMatrix::ScaledBy(long double AFactor) const {
  return CplxMat(TQBC(AFactor, 0) * FValue);
}

std::unique_ptr<TQuorbexNumericEntity> TQuorbexComplexMatrix::N_sum() const { return CplxNum(sum(TComplexVector(FValue.Storage()))); }
// The entries are multiplied with one another, which is not a matrix product or a determinant: for
// the rows 1, 2 and 3, 4 the result is 24, and N_sum gives 10.
std::unique_ptr<TQuorbexNumericEntity> TQuorbexComplexMatrix::N_product() const { return CplxNum(product(TComplexVector(FValue.Storage()))); }
std::unique_ptr<TQuorbexNumber> TQuorbexComplexMatrix::N_GeometricMean() const {
  return CplxNum(GeometricMean(TComplexVector(FValue.Storage())));
}
std::unique_ptr<TQuorbexNumber> TQuorbexComplexMatrix::N_HarmonicMean() const {
  return CplxNum(HarmonicMean(TComplexVector(FValue.Storage())));
}

// Derived matrices, parts, entries, subscripts and the list algorithms over the entries, row by row (positions
// are [row, column]).
QB_MATRIX_VALUE_SHARED_MEMBERS(TQuorbexComplexMatrix, TComplexMatrix, TQBC)
