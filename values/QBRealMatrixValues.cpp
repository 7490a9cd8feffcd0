// The real matrix value: entries as real number values, rows, columns and diagonals, linear algebra and norms.
#include "QBFormat.h"
#include "QBMessages.h"
#include "QBMatrixValues.h"
#include "QBNumErrors.h"
#include "QBNumericArrayMembers.h"
#include "QBNumericArrays.h"
#include "QBRealMatrixDecomp.h"

using namespace QBNumericArrays;

// Wraps a real matrix as a value and leaves the algebra to TRealMatrix. Where the position of an
// entry does not matter, as in sorting, sign tests, sums and entrywise norms, the storage is
// viewed as one flat TRealVector. That view shares the matrix's array, so sorting it reorders the
// matrix, and code that hands entries out as a vector has to clone them. Matrix and number results
// are wrapped in new value objects by RealMat and RealNum.
QBO_REGISTER(TQuorbexRealMatrix, u"real matrix", QBO_VALUE | QBO_ORDERED | QBO_PLANAR, u"")

namespace {

using TMatPtr = TQuorbexMatrix::TMatPtr;
using TNumPtr = TQuorbexMatrix::TNumPtr;
using TVecPtr = TQuorbexMatrix::TVecPtr;
TMatPtr RealMat(const TRealMatrix& m) { return NewRealMatrix(m); }
TNumPtr RealNum(TQBR x) { return std::make_unique<TQuorbexRealNumber>(x); }

// A null entry raises the same error as one of the wrong type, with "null" in place of the type
// name.
[[noreturn]] void RaiseEntryType(const TQuorbexObject* AValue) {
  Raise(TMsg::RealEntryExpected, AValue ? AValue->GetTypeName() : String(u"null"));
}

}  // namespace

// The source's own ToRealMatrix does the conversion. For another real matrix that is a clone, so
// the two do not share entries.
TQuorbexRealMatrix::TQuorbexRealMatrix(const TQuorbexObject& AObject) : FValue(AObject.ToRealMatrix()) {}

std::unique_ptr<TQuorbexRealMatrix> TQuorbexRealMatrix::CreateWithValue(const TRealMatrix& AValue) {
  return std::make_unique<TQuorbexRealMatrix>(AValue);
}

// Discards the old entries: the matrix is replaced by a zero matrix of the new size, even if the
// size is the same.
void TQuorbexRealMatrix::SetDimension(const TMatrixSize& Value) { FValue = TRealMatrix(Value, 0.0L); }

String TQuorbexRealMatrix::GetEntryText(int32_t Row, int32_t Col, const TFormatOptions& AOptions) const {
  return RealToStr(ApplyFormatCode(AOptions), FValue(Row, Col));
}
String TQuorbexRealMatrix::GetEntryDefaultText(int32_t Row, int32_t Col) const {
  return RealToStr(DefaultFormatOptions, FValue(Row, Col));
}

// --- Linear algebra ---

TMatPtr TQuorbexRealMatrix::HermitianSquare() const { return RealMat(FValue.Transpose() * FValue); }
// The square root of AᵀA, which is symmetric with no negative eigenvalues and so has a real root.
// For the diagonal matrix (-3, 4) the product is (9, 16) and the modulus (3, 4).
TMatPtr TQuorbexRealMatrix::Modulus() const { return RealMat(msqrt(FValue.Transpose() * FValue)); }

std::unique_ptr<TQuorbexArray> TQuorbexRealMatrix::Eigenvectors() const {
  auto list = std::make_unique<TQuorbexAssignmentList>();
  TRealVector values;
  TRealMatrix vectors;
  // The list stays empty until a decomposition succeeds, so it never mixes real and complex parts.
  // Eigenvalues go in first, then the matrix of eigenvectors.
  if (FValue.eigenvectors(values, vectors, false)) {
    list->Add(NewRealVector(values));
    list->Add(NewRealMatrix(vectors));
    return list;
  }
  // No real eigenbasis (a rotation has none): the complex decomposition of the same matrix.
  TComplexVector cvalues;
  TComplexMatrix cvectors;
  // A quarter turn, with eigenvalues i and -i, ends up here. Failure of this second attempt is
  // final and raises.
  if (!TComplexMatrix(FValue).eigenvectors(cvalues, cvectors, false))
    Raise(TMsg::NoEigenvectors);
  list->Add(NewComplexVector(cvalues));
  list->Add(NewComplexMatrix(cvectors));
  return list;
}

// --- Entries ---

int32_t TQuorbexRealMatrix::SortClassGetHashCode() const { return HashReals(FValue.Data(), FValue.ElementCount()); }

void TQuorbexRealMatrix::Sort(const IComparer<const TQuorbexObject*>& AComparer) {
  TObjectOrder<TQBR> order(AComparer);
  // The temporary vector shares the matrix's storage, so this sorts the matrix itself. Entries are
  // ordered across rows: with an ascending comparer, rows (3, 1) and (2, 0) become (0, 1) and (2,
  // 3).
  TRealVector(FValue.Storage()).Sort([&](TQBR a, TQBR b) { return order(a, b); });
}
void TQuorbexRealMatrix::Sort(const IComparer<long double>& AComparer) { FValue.Sort(AComparer); }
void TQuorbexRealMatrix::Sort(const IComparer<TQBC>& AComparer) {
  // Each entry is shown to the comparer as a complex number with imaginary part 0; the stored
  // reals are what move.
  TRealVector(FValue.Storage()).Sort([&](TQBR a, TQBR b) { return AComparer.Compare(TQBC(a), TQBC(b)); });
}
void TQuorbexRealMatrix::SafeSort(const IComparer<const TQuorbexObject*>& AComparer) {
  TObjectOrder<TQBR> order(AComparer);
  TRealVector(FValue.Storage()).SafeSort([&](TQBR a, TQBR b) { return order(a, b); });
}

// --- Conversions and numeric-entity operations ---

TRealVector TQuorbexRealMatrix::ToRealVector() const { return TRealVector(FValue.Storage()).Clone(); }
// No clone is needed as in ToRealVector, since converting to complex builds a new array.
TComplexVector TQuorbexRealMatrix::ToComplexVector() const { return TComplexVector(TRealVector(FValue.Storage())); }
// Cloned so that the caller's changes do not reach this matrix.
TRealMatrix TQuorbexRealMatrix::ToRealMatrix() const { return FValue.Clone(); }
TComplexMatrix TQuorbexRealMatrix::ToComplexMatrix() const { return TComplexMatrix(FValue); }

bool TQuorbexRealMatrix::GetBinaryData(const uint8_t*& Buf, uint64_t& Len) const {
  // The bytes are a packed copy kept in FBinary, so Buf outlives the call but is renewed by the
  // next one and does not follow later changes to the entries.
  PackReals(FValue.Data(), FValue.ElementCount(), FBinary);
  Buf = FBinary.data();
  Len = FBinary.size();
  return true;
}

TQBObjectPtr TQuorbexRealMatrix::RealPart() const { return Clone(); }
TQBObjectPtr TQuorbexRealMatrix::ImaginaryPart() const { return RealMat(TRealMatrix(FValue.Size(), 0.0L)); }
TQBObjectPtr TQuorbexRealMatrix::Abs() const { return RealMat(FValue.Abs()); }
// The matrix product with itself, not the square of each entry: rows (0, 1) and (0, 0) give the
// zero matrix.
TQBObjectPtr TQuorbexRealMatrix::Square() const { return RealMat(FValue * FValue); }

// Most types treat the entries as one vector; the column sum, row sum and spectral norms need the
// matrix shape. Rows (1, -2) and (3, 4) have sum norm 10, maximum norm 4, column sum norm 6 and
// row sum norm 7.
long double TQuorbexRealMatrix::Norm(TNormType AType, int32_t AParam, const TObjProc& AYieldProc) const {
  const TRealVector entries(FValue.Storage());
  switch (AType) {
    // On the flat entries these two are the same number, √30 for that matrix.
    case ntEuclidean:
    case ntFrobenius: return entries.Norm();
    case ntPNorm: return entries.pNorm(AParam);
    case ntMaxNorm: return entries.MaxNorm();
    case ntSumNorm: return entries.SumNorm();
    case ntKNorm: return entries.kNorm(AParam);
    case ntMaxColSum: return FValue.MaxColSumNorm();
    case ntMaxRowSum: return FValue.MaxRowSumNorm();
    case ntSpectral: return FValue.SpectralNorm();
    // Types without a case here go to the base class, the only user of AYieldProc.
    default: return TQuorbexNumericEntity::Norm(AType, AParam, AYieldProc);
  }
}

TQBObjectPtr TQuorbexRealMatrix::NormSquared() const { return RealNum(TRealVector(FValue.Storage()).NormSqr()); }
TQBObjectPtr TQuorbexRealMatrix::Inverse() const { return RealMat(FValue.Inverse()); }
TQBObjectPtr TQuorbexRealMatrix::Transpose() const { return RealMat(FValue.Transpose()); }
// Real entries are their own conjugates, so the plain transpose is the answer.
TQBObjectPtr TQuorbexRealMatrix::ConjugateTranspose() const { return RealMat(FValue.Transpose()); }
TQBObjectPtr TQuorbexRealMatrix::ScaledBy(long double AFactor) const { return RealMat(AFactor * FValue); }
// Judges the entries, not definiteness: rows (1, 2) and (2, 1) pass although the matrix has the
// eigenvalue -1.
bool TQuorbexRealMatrix::IsPositive(double Eps) const { return TRealVector(FValue.Storage()).IsPositive(Eps); }
bool TQuorbexRealMatrix::IsNonNegative(double Eps) const { return TRealVector(FValue.Storage()).IsNonNegative(Eps); }
bool TQuorbexRealMatrix::IsNegative(double Eps) const { return TRealVector(FValue.Storage()).IsNegative(Eps); }
bool TQuorbexRealMatrix::IsNonPositive(double Eps) const { return TRealVector(FValue.Storage()).IsNonPositive(Eps); }

// This and the following aggregates run over all entries as one list and give a single number, not
// one for each row or column.
std::unique_ptr<TQuorbexNumericEntity> TQuorbexRealMatrix::N_sum() const { return RealNum(sum(TRealVector(FValue.Storage()))); }
std::unique_ptr<TQuorbexNumericEntity> TQuorbexRealMatrix::N_product() const { return RealNum(product(TRealVector(FValue.Storage()))); }
std::unique_ptr<TQuorbexNumber> TQuorbexRealMatrix::N_GeometricMean() const {
  return RealNum(GeometricMean(TRealVector(FValue.Storage())));
}
std::unique_ptr<TQuorbexNumber> TQuorbexRealMatrix::N_HarmonicMean() const {
  return RealNum(HarmonicMean(TRealVector(FValue.Storage())));
}
std::unique_ptr<TQuorbexNumber> TQuorbexRealMatrix::N_max() const { return RealNum(MaxComponent(TRealVector(FValue.Storage()))); }
std::unique_ptr<TQuorbexNumber> TQuorbexRealMatrix::N_min() const { return RealNum(MinComponent(TRealVector(FValue.Storage()))); }

// Derived matrices, parts, entries, subscripts and the list algorithms over the entries, row by row (positions
// are [row, column]).
QB_MATRIX_VALUE_SHARED_MEMBERS(TQuorbexRealMatrix, TRealMatrix, TQBR)
