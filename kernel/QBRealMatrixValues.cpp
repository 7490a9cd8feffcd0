// The real matrix value: entries as real number values, rows, columns and diagonals, linear algebra and norms.
#include "QBFormat.h"
#include "QBMessages.h"
#include "QBMatrixValues.h"
#include "QBNumErrors.h"
#include "QBNumericArrays.h"
#include "QBRealMatrixDecomp.h"

using namespace QBNumericArrays;

QBO_REGISTER(TQuorbexRealMatrix, u"real matrix", QBO_VALUE | QBO_ORDERED | QBO_PLANAR, u"")

namespace {

using TMatPtr = TQuorbexMatrix::TMatPtr;
using TNumPtr = TQuorbexMatrix::TNumPtr;
using TVecPtr = TQuorbexMatrix::TVecPtr;
// These helpers wrap plain results in new value objects of the pointer types the methods below
// return; the caller owns the object.
TMatPtr RealMat(const TRealMatrix& m) { return NewRealMatrix(m); }
TNumPtr RealNum(TQBR x) { return std::make_unique<TQuorbexRealNumber>(x); }
TVecPtr RealVec(const TRealVector& v) { return NewRealVector(v); }

constexpr const char16_t* RealEntryExpected =
    u"A real number was expected, but an object of type \"%s\" given, when setting an entry in a real matrix.";

// Both entry setters come here with a null value as well as with one of the wrong type, so the
// pointer is tested before its type name is asked.
[[noreturn]] void RaiseEntryType(const TQuorbexObject* AValue) {
  throw EQuorbexObjectException(Format(RealEntryExpected, AValue ? AValue->GetTypeName() : String(u"null")));
}

// A row or column ordinal 1 .. ACount; no negative ordinals.
int32_t CheckOrdinal(int32_t AOrdinal, int32_t ACount) {
  // Takes a 1-based ordinal and returns the 0-based offset FValue works with: with a count of 3, 3
  // gives 2, while 0, 4 and -1 raise with the ordinal as it was passed.
  if (AOrdinal < 1 || AOrdinal > ACount) RaiseAs<EQuorbexObjectException, TMsg::IndexOutOfBounds>(AOrdinal);
  return AOrdinal - 1;
}

}  // namespace

TQuorbexRealMatrix::TQuorbexRealMatrix(const TQuorbexObject& AObject) : FValue(AObject.ToRealMatrix()) {}

std::unique_ptr<TQuorbexRealMatrix> TQuorbexRealMatrix::CreateWithValue(const TRealMatrix& AValue) {
  return std::make_unique<TQuorbexRealMatrix>(AValue);
}

// The old entries are not carried over: the matrix is replaced by a zero matrix of the new size,
// even when the size is the same.
void TQuorbexRealMatrix::SetDimension(const TMatrixSize& Value) { FValue = TRealMatrix(Value, 0.0L); }

// Row and Col are 0-based here and go straight to FValue, unlike the 1-based arguments of Minor
// and Cofactor.
String TQuorbexRealMatrix::GetEntryText(int32_t Row, int32_t Col, const TFormatOptions& AOptions) const {
  return RealToStr(ApplyFormatCode(AOptions), FValue(Row, Col));
}
String TQuorbexRealMatrix::GetEntryDefaultText(int32_t Row, int32_t Col) const {
  return RealToStr(DefaultFormatOptions, FValue(Row, Col));
}

// --- Linear algebra ---

TMatPtr TQuorbexRealMatrix::HermitianSquare() const { return RealMat(FValue.Transpose() * FValue); }
// The matrix absolute value, the square root of the transpose times the matrix, and not the
// absolute value of each entry. A diagonal matrix with -3 and 4 has the square 9 and 16 and so the
// modulus 3 and 4.
TMatPtr TQuorbexRealMatrix::Modulus() const { return RealMat(msqrt(FValue.Transpose() * FValue)); }
TNumPtr TQuorbexRealMatrix::Determinant() const { return RealNum(FValue.Determinant()); }
TNumPtr TQuorbexRealMatrix::Trace() const { return RealNum(FValue.Trace()); }
// In row echelon form the zero rows gather at the bottom, so the rank is the number of rows less
// those. The rows (1, 2) and (2, 4) reduce to one nonzero row and one zero row, which gives 2 - 1
// = 1.
int32_t TQuorbexRealMatrix::Rank() const { return FValue.Rows() - FValue.RowEchelonForm().NumTrailingZeroRows(0); }
// Columns minus rank, with the rank written out as rows less zero rows. For the rows (1, 2) and
// (2, 4) that is 2 + 1 - 2 = 1; a 2 by 3 matrix of rank 2 gives 3 + 0 - 2 = 1.
int32_t TQuorbexRealMatrix::Nullity() const {
  return FValue.Cols() + FValue.RowEchelonForm().NumTrailingZeroRows(0) - FValue.Rows();
}
// Index is 1-based for the caller and is checked and shifted before FValue sees it.
long double TQuorbexRealMatrix::DeletedAbsoluteRowSum(int32_t Index) const {
  return FValue.DeletedAbsoluteRowSum(CheckOrdinal(Index, FValue.Rows()));
}
TMatPtr TQuorbexRealMatrix::RowEchelonForm() const { return RealMat(FValue.RowEchelonForm()); }
TMatPtr TQuorbexRealMatrix::ReducedRowEchelonForm() const { return RealMat(FValue.ReducedRowEchelonForm()); }
TMatPtr TQuorbexRealMatrix::GramSchmidt() const { return RealMat(FValue.GramSchmidt()); }
TMatPtr TQuorbexRealMatrix::ColumnSpaceBasis() const { return RealMat(FValue.ColumnSpaceBasis()); }
TMatPtr TQuorbexRealMatrix::SimilarHessenberg() const { return RealMat(FValue.SimilarHessenberg()); }

// Answers a list of two items, the eigenvalues as a vector and then the eigenvectors as a matrix.
// The real decomposition is tried first and the complex one only when it fails, so the item types
// tell the caller which one succeeded.
std::unique_ptr<TQuorbexArray> TQuorbexRealMatrix::Eigenvectors() const {
  auto list = std::make_unique<TQuorbexAssignmentList>();
  TRealVector values;
  TRealMatrix vectors;
  // The result says whether the two output arguments may be used; nothing is added to the list
  // before a decomposition has succeeded, so the fallback starts with an empty list.
  if (FValue.eigenvectors(values, vectors, false)) {
    list->Add(NewRealVector(values));
    list->Add(NewRealMatrix(vectors));
    return list;
  }
  // No real eigenbasis (a rotation has none): the complex decomposition of the same matrix.
  TComplexVector cvalues;
  TComplexMatrix cvectors;
  // The last resort: when the complex decomposition fails too, the method raises and the list is
  // freed with it.
  if (!TComplexMatrix(FValue).eigenvectors(cvalues, cvectors, false))
    Raise(TMsg::NoEigenvectors);
  // Same order as in the real case, so callers can take the items by position in both.
  list->Add(NewComplexVector(cvalues));
  list->Add(NewComplexMatrix(cvectors));
  return list;
}

TVecPtr TQuorbexRealMatrix::Vectorization() const { return RealVec(FValue.Vectorization()); }
// Row and Col are 1-based and shifted for Submatrix. With the rows (1, 2) and (3, 4), the minor at
// row 1, column 2 is the determinant of what remains without them, 3.
TNumPtr TQuorbexRealMatrix::Minor(int32_t Row, int32_t Col) const {
  return RealNum(FValue.Submatrix(Row - 1, Col - 1, false).Determinant());
}
TNumPtr TQuorbexRealMatrix::Cofactor(int32_t Row, int32_t Col) const {
  const TQBR m = FValue.Submatrix(Row - 1, Col - 1, false).Determinant();
  // The sign follows the parity of Row + Col. Counting from 1 or from 0 makes no difference, since
  // the sum shifts by 2. With the rows (1, 2) and (3, 4), the place 1, 2 has an odd sum, so the
  // minor 3 becomes the cofactor -3.
  return RealNum((Row + Col) % 2 != 0 ? -m : m);
}
TMatPtr TQuorbexRealMatrix::CofactorMatrix() const { return RealMat(FValue.CofactorMatrix()); }
// The transpose of the cofactor matrix, so no inverse is needed and a singular matrix has an
// adjugate too. The rows (1, 2) and (3, 4) have the cofactors (4, -3) and (-2, 1), hence the
// adjugate (4, -2) and (-3, 1).
TMatPtr TQuorbexRealMatrix::AdjugateMatrix() const { return RealMat(FValue.CofactorMatrix().Transpose()); }
TVecPtr TQuorbexRealMatrix::MainDiagonal() const { return RealVec(FValue.GetMainDiagonal()); }
TVecPtr TQuorbexRealMatrix::Subdiagonal() const { return RealVec(FValue.GetSubdiagonal()); }
TVecPtr TQuorbexRealMatrix::Superdiagonal() const { return RealVec(FValue.GetSuperdiagonal()); }
TVecPtr TQuorbexRealMatrix::Antidiagonal() const { return RealVec(FValue.GetAntidiagonal()); }
TMatPtr TQuorbexRealMatrix::Power(int32_t AExp) const { return RealMat(MatrixPower(FValue, AExp)); }

// --- Entries ---

TQBObjectPtr TQuorbexRealMatrix::GetValue(int32_t Index) const {
  // Treats the matrix as one list of entries, row by row. The number returned is a new object, so
  // changing it leaves the matrix as it is.
  return RealNum(FValue.Data()[IndexToOffset(Index, FValue.ElementCount())]);
}

void TQuorbexRealMatrix::SetValue(int32_t Index, TQBObjectPtr AValue) {
  const int32_t i = IndexToOffset(Index, FValue.ElementCount());
  TQBR x;
  // The order of the tests matters: null must be ruled out before the object is asked anything,
  // and TryToQBR fills x only for a value that has passed as a number. The entry is written after
  // all three, so a refused value leaves the matrix unchanged.
  if (!AValue || !AValue->Is<TQuorbexNumber>() || !AValue->TryToQBR(x)) RaiseEntryType(AValue.get());
  FValue.Data()[i] = x;
}

TQBObjectPtr TQuorbexRealMatrix::GetValueFromPoint(TPoint APoint) const {
  const TPoint p = PointToOffset(APoint, FValue.Size());
  // X counts columns and Y counts rows, while FValue takes the row first, so the two swap places:
  // the offset with X 2 and Y 0 reads FValue(0, 2).
  return RealNum(FValue(p.Y, p.X));
}

void TQuorbexRealMatrix::SetValueFromPoint(TPoint APoint, TQBObjectPtr AValue) {
  const TPoint p = PointToOffset(APoint, FValue.Size());
  TQBR x;
  if (!AValue || !AValue->TryToQBR(x)) RaiseEntryType(AValue.get());
  FValue(p.Y, p.X) = x;
}

// Appends one new number for each entry behind whatever the list already holds. The unnamed
// argument is not used.
void TQuorbexRealMatrix::AddNumbersToArray(TQuorbexArray& AList, int32_t) const {
  for (int32_t i = 0; i < FValue.ElementCount(); ++i) AList.Add(RealNum(FValue.Data()[i]));
}

// Counts 10 bytes an entry, not sizeof, so a 2 by 3 matrix reports 60. The cast comes before the
// product, which would otherwise be worked out in 32 bits and overflow for large matrices.
uint64_t TQuorbexRealMatrix::GetMemorySize() const { return 10 * static_cast<uint64_t>(FValue.ElementCount()); }

// The vectors handed out are new values, so changing one does not change the matrix; writing goes
// through SetSubscript. A row or column out of range raises and does not answer false; false can
// only come from the base class, which gets the kinds not listed here.
bool TQuorbexRealMatrix::TryGetSubscriptedValue(const TSubscript& ASubscript, TQBObjectPtr& AValue) const {
  const TSubscript s = ASubscript;
  switch (s.Kind) {
    case TSubscriptKind::skRowIndex: AValue = RealVec(FValue.GetRow(CheckOrdinal(s.Ordinal, FValue.Rows()))); break;
    case TSubscriptKind::skColIndex: AValue = RealVec(FValue.GetCol(CheckOrdinal(s.Ordinal, FValue.Cols()))); break;
    case TSubscriptKind::skMainDiagonal: AValue = MainDiagonal(); break;
    case TSubscriptKind::skSuperdiagonal: AValue = Superdiagonal(); break;
    case TSubscriptKind::skSubdiagonal: AValue = Subdiagonal(); break;
    case TSubscriptKind::skAntidiagonal: AValue = Antidiagonal(); break;
    default: return TQuorbexMatrix::TryGetSubscriptedValue(s, AValue);
  }
  return true;
}

void TQuorbexRealMatrix::SetSubscript(const TSubscript& ASubscript, TQBObjectPtr AValue) {
  const TSubscript s = ASubscript;
  switch (s.Kind) {
    case TSubscriptKind::skRowIndex: {
      // The ordinal is checked before the value is converted, so a row out of range is reported
      // first. The column case keeps the same order.
      const int32_t i = CheckOrdinal(s.Ordinal, FValue.Rows());
      FValue.SetRow(i, AValue->AsRealVector());
      return;
    }
    case TSubscriptKind::skColIndex: {
      const int32_t j = CheckOrdinal(s.Ordinal, FValue.Cols());
      FValue.SetCol(j, AValue->AsRealVector());
      return;
    }
    case TSubscriptKind::skMainDiagonal: FValue.SetMainDiagonal(AValue->AsRealVector()); return;
    case TSubscriptKind::skSuperdiagonal: FValue.SetSuperdiagonal(AValue->AsRealVector()); return;
    case TSubscriptKind::skSubdiagonal: FValue.SetSubdiagonal(AValue->AsRealVector()); return;
    case TSubscriptKind::skAntidiagonal: FValue.SetAntidiagonal(AValue->AsRealVector()); return;
    // Other kinds go to the base class, which also takes over ownership of the value.
    default: TQuorbexMatrix::SetSubscript(s, std::move(AValue));
  }
}

TQBObjectPtr TQuorbexRealMatrix::UnaryMinus() const { return RealMat(-FValue); }

TQBObjectPtr TQuorbexRealMatrix::Part2d(const std::vector<int32_t>& AIndicesX,
                                        const std::vector<int32_t>& AIndicesY) const {
  // Y indices choose rows and X indices columns, and Submatrix takes the rows first. Both lists
  // are shifted from 1-based to 0-based: X (1, 3) with Y (2) asks for row offset 1 and column
  // offsets 0 and 2, a 1 by 2 result.
  return RealMat(FValue.Submatrix(OffsetIntArray(AIndicesY, -1), OffsetIntArray(AIndicesX, -1)));
}

// Only the entries are hashed, not the size, so a 2 by 3 and a 3 by 2 matrix with the same entries
// share a hash code and equality has to compare the size.
int32_t TQuorbexRealMatrix::SortClassGetHashCode() const { return HashReals(FValue.Data(), FValue.ElementCount()); }

// Sorts all entries as one list and keeps the shape: the rows (4, 1) and (3, 2) become (1, 2) and
// (3, 4) in ascending order. The vector is a temporary and nothing is copied back, so this relies
// on its using the same storage as FValue. TObjectOrder lets a comparer of objects judge plain
// numbers.
void TQuorbexRealMatrix::Sort(const IComparer<const TQuorbexObject*>& AComparer) {
  TObjectOrder<TQBR> order(AComparer);
  TRealVector(FValue.Storage()).Sort([&](TQBR a, TQBR b) { return order(a, b); });
}
void TQuorbexRealMatrix::Sort(const IComparer<long double>& AComparer) { FValue.Sort(AComparer); }
void TQuorbexRealMatrix::Sort(const IComparer<TQBC>& AComparer) {
  // Each pair of real entries is lifted to complex numbers only for the comparison; the stored
  // entries remain real.
  TRealVector(FValue.Storage()).Sort([&](TQBR a, TQBR b) { return AComparer.Compare(TQBC(a), TQBC(b)); });
}
void TQuorbexRealMatrix::SafeSort(const IComparer<const TQuorbexObject*>& AComparer) {
  TObjectOrder<TQBR> order(AComparer);
  TRealVector(FValue.Storage()).SafeSort([&](TQBR a, TQBR b) { return order(a, b); });
}

std::unique_ptr<TQuorbexArray> TQuorbexRealMatrix::Frequencies() const {
  return QBNumericArrays::Frequencies(FValue.Data(), FValue.ElementCount());
}
std::unique_ptr<TQuorbexArray> TQuorbexRealMatrix::FrequenciesEps(long double Epsilon) const {
  return QBNumericArrays::FrequenciesEps(FValue.Data(), FValue.ElementCount(), Epsilon);
}

// --- Conversions and numeric-entity operations ---

TRealVector TQuorbexRealMatrix::ToRealVector() const { return TRealVector(FValue.Storage()).Clone(); }
// No Clone is needed here: complex entries need storage of their own, so the result cannot share
// the real ones.
TComplexVector TQuorbexRealMatrix::ToComplexVector() const { return TComplexVector(TRealVector(FValue.Storage())); }
// Clone gives the caller separate entries; ToRealVector clones for the same reason, since writing
// to shared storage would change this matrix.
TRealMatrix TQuorbexRealMatrix::ToRealMatrix() const { return FValue.Clone(); }
TComplexMatrix TQuorbexRealMatrix::ToComplexMatrix() const { return TComplexMatrix(FValue); }

// Buf points into the member FBinary, which each call fills again. The caller must not free it and
// may use it only until the next call on this object or the end of the object's life.
bool TQuorbexRealMatrix::GetBinaryData(const uint8_t*& Buf, uint64_t& Len) const {
  PackReals(FValue.Data(), FValue.ElementCount(), FBinary);
  Buf = FBinary.data();
  Len = FBinary.size();
  return true;
}

// A real matrix is its own real part, but the caller owns the result, so it gets a copy.
TQBObjectPtr TQuorbexRealMatrix::RealPart() const { return Clone(); }
TQBObjectPtr TQuorbexRealMatrix::ImaginaryPart() const { return RealMat(TRealMatrix(FValue.Size(), 0.0L)); }
TQBObjectPtr TQuorbexRealMatrix::Abs() const { return RealMat(FValue.Abs()); }
// The matrix product with itself, not the square of each entry: the rows (1, 1) and (0, 1) give
// (1, 2) and (0, 1). It needs as many rows as columns.
TQBObjectPtr TQuorbexRealMatrix::Square() const { return RealMat(FValue * FValue); }

// Two families of norms meet here: those taken from entries treat the matrix as one long vector,
// those taken from FValue depend on its rows and columns. For the rows (1, 2) and (3, 4) the max
// norm is 4 and the sum norm 10, but the largest column sum is 6 and the largest row sum 7. AParam
// matters only to the p-norm, the k-norm and the base class.
long double TQuorbexRealMatrix::Norm(TNormType AType, int32_t AParam, const TObjProc& AYieldProc) const {
  const TRealVector entries(FValue.Storage());
  switch (AType) {
    // On a matrix the Euclidean norm means the Frobenius norm: a diagonal of 3 and 4 gives 5,
    // where the spectral norm gives 4.
    case ntEuclidean:
    case ntFrobenius: return entries.Norm();
    case ntPNorm: return entries.pNorm(AParam);
    case ntMaxNorm: return entries.MaxNorm();
    case ntSumNorm: return entries.SumNorm();
    case ntKNorm: return entries.kNorm(AParam);
    case ntMaxColSum: return FValue.MaxColSumNorm();
    case ntMaxRowSum: return FValue.MaxRowSumNorm();
    case ntSpectral: return FValue.SpectralNorm();
    default: return TQuorbexNumericEntity::Norm(AType, AParam, AYieldProc);
  }
}

TQBObjectPtr TQuorbexRealMatrix::NormSquared() const { return RealNum(TRealVector(FValue.Storage()).NormSqr()); }
TQBObjectPtr TQuorbexRealMatrix::Inverse() const { return RealMat(FValue.Inverse()); }
TQBObjectPtr TQuorbexRealMatrix::Transpose() const { return RealMat(FValue.Transpose()); }
// Conjugation leaves real entries as they are, so this equals Transpose.
TQBObjectPtr TQuorbexRealMatrix::ConjugateTranspose() const { return RealMat(FValue.Transpose()); }
TQBObjectPtr TQuorbexRealMatrix::ScaledBy(long double AFactor) const { return RealMat(AFactor * FValue); }
// This and the three tests below look at the sign of the entries, not at definiteness: the rows
// (1, 2) and (2, 1) count as positive although one eigenvalue is -1.
bool TQuorbexRealMatrix::IsPositive(double Eps) const { return TRealVector(FValue.Storage()).IsPositive(Eps); }
bool TQuorbexRealMatrix::IsNonNegative(double Eps) const { return TRealVector(FValue.Storage()).IsNonNegative(Eps); }
bool TQuorbexRealMatrix::IsNegative(double Eps) const { return TRealVector(FValue.Storage()).IsNegative(Eps); }
bool TQuorbexRealMatrix::IsNonPositive(double Eps) const { return TRealVector(FValue.Storage()).IsNonPositive(Eps); }

// The aggregates from here to N_min run over all entries and give a single number, not one for
// each row or column.
std::unique_ptr<TQuorbexNumericEntity> TQuorbexRealMatrix::N_sum() const { return RealNum(sum(TRealVector(FValue.Storage()))); }
std::unique_ptr<TQuorbexNumericEntity> TQuorbexRealMatrix::N_product() const { return RealNum(product(TRealVector(FValue.Storage()))); }
std::unique_ptr<TQuorbexNumber> TQuorbexRealMatrix::N_GeometricMean() const {
  return RealNum(GeometricMean(TRealVector(FValue.Storage())));
}
std::unique_ptr<TQuorbexNumber> TQuorbexRealMatrix::N_HarmonicMean() const {
  return RealNum(HarmonicMean(TRealVector(FValue.Storage())));
}
// Compares signed values, unlike the max norm: entries -5 and 2 have the maximum 2 but the max
// norm 5.
std::unique_ptr<TQuorbexNumber> TQuorbexRealMatrix::N_max() const { return RealNum(MaxComponent(TRealVector(FValue.Storage()))); }
std::unique_ptr<TQuorbexNumber> TQuorbexRealMatrix::N_min() const { return RealNum(MinComponent(TRealVector(FValue.Storage()))); }

// --- List algorithms over the entries, row by row; positions are [row, column] ---

TQBObjectPtr TQuorbexRealMatrix::IndexOfValue(const TQuorbexObject& AObj) const {
  // The column count lets the helper turn a flat position into a row and a column: with 3 columns,
  // offset 4 lies in the second row and second column. The flag true asks for an exact match, so
  // the tolerance is 0.
  return QBNumericArrays::IndexOfValue(FValue.Data(), FValue.ElementCount(), FValue.Cols(), &AObj, true, 0);
}
TQBObjectPtr TQuorbexRealMatrix::IndexOfValueEps(const TQuorbexObject& AObj, long double AEpsilon) const {
  // The flag false switches from exact comparison to the tolerance AEpsilon.
  return QBNumericArrays::IndexOfValue(FValue.Data(), FValue.ElementCount(), FValue.Cols(), &AObj, false, AEpsilon);
}
std::unique_ptr<TQuorbexArray> TQuorbexRealMatrix::IndicesOfValue(const TQuorbexObject& AObj) const {
  return QBNumericArrays::IndicesOfValue(FValue.Data(), FValue.ElementCount(), FValue.Cols(), &AObj, true, 0);
}
std::unique_ptr<TQuorbexArray> TQuorbexRealMatrix::IndicesOfValueEps(const TQuorbexObject& AObj,
                                                                     long double AEpsilon) const {
  return QBNumericArrays::IndicesOfValue(FValue.Data(), FValue.ElementCount(), FValue.Cols(), &AObj, false, AEpsilon);
}
std::unique_ptr<TQuorbexArray> TQuorbexRealMatrix::IndicesOf(const TQBOPredicate& APredicate) const {
  return QBNumericArrays::IndicesOf(FValue.Data(), FValue.ElementCount(), FValue.Cols(), APredicate);
}
// Count, ForAll and Exists need no column count, since they report no positions.
int32_t TQuorbexRealMatrix::Count(const TQBOPredicate& APredicate) const {
  return QBNumericArrays::Count(FValue.Data(), FValue.ElementCount(), APredicate);
}
bool TQuorbexRealMatrix::ForAll(const TQBOPredicate& APredicate) const {
  return QBNumericArrays::ForAll(FValue.Data(), FValue.ElementCount(), APredicate);
}
bool TQuorbexRealMatrix::Exists(const TQBOPredicate& APredicate) const {
  return QBNumericArrays::Exists(FValue.Data(), FValue.ElementCount(), APredicate);
}
// Works in place on the stored entries, as Replace does, so the size of the matrix cannot change.
void TQuorbexRealMatrix::Apply(const TQBOFunction& AFunction, const TQBOPredicate& ACondition, int32_t ALevel) {
  QBNumericArrays::Apply(FValue.Data(), FValue.ElementCount(), AFunction, ACondition, ALevel);
}
void TQuorbexRealMatrix::Replace(const TQBOPredicate& APredicate, const TQuorbexObject& ANewValue, int32_t ALevel) {
  QBNumericArrays::Replace(FValue.Data(), FValue.ElementCount(), APredicate, ANewValue, ALevel);
}
// Entries are fed in row by row, which matters when the function depends on order: the rows (1, 2)
// and (3, 4) arrive as 1, 2, 3, 4 after the initial value.
TQBObjectPtr TQuorbexRealMatrix::Accumulate(const TQuorbexObject& AInitialValue,
                                            const TQBOAccumulator& AFunction) const {
  return QBNumericArrays::Accumulate(FValue.Data(), FValue.ElementCount(), AInitialValue, AFunction);
}
std::unique_ptr<TQuorbexArray> TQuorbexRealMatrix::AccumulateStepsList(const TQuorbexObject& AInitialValue,
                                                                       const TQBOAccumulator& AFunction) const {
  return QBNumericArrays::AccumulateStepsList(FValue.Data(), FValue.ElementCount(), AInitialValue, AFunction);
}
