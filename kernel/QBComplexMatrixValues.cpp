// The complex matrix value: entries as complex number values, the real test, complex linear algebra and norms.
#include "QBFormat.h"
#include "QBMessages.h"
#include "QBMatrixValues.h"
#include "QBNumErrors.h"
#include "QBNumericArrays.h"

using namespace QBNumericArrays;

// Keeps one dense complex matrix in FValue and answers for it as a kernel value object. Most
// methods hand the work to FValue or to the QBNumericArrays routines, which read the entries as
// one flat run, and wrap the raw result in a new value object. Positions reach most methods
// one-based and are shifted to zero-based offsets before FValue is touched. Setters, sorts, Apply
// and Replace change FValue itself, while the algebra methods leave it as it was and return new
// values. Subscript kinds and norm types without a case of their own go to the base class.
QBO_REGISTER(TQuorbexComplexMatrix, u"complex matrix", QBO_VALUE | QBO_ORDERED | QBO_PLANAR | QBO_COMPLEX, u"")

namespace {

using TMatPtr = TQuorbexMatrix::TMatPtr;
using TNumPtr = TQuorbexMatrix::TNumPtr;
using TVecPtr = TQuorbexMatrix::TVecPtr;
// These short wrappers turn a raw result into a value object of its own, so what a method returns
// can be changed or dropped without touching FValue.
TMatPtr CplxMat(const TComplexMatrix& m) { return NewComplexMatrix(m); }
TNumPtr CplxNum(const TQBC& z) { return std::make_unique<TQuorbexComplexNumber>(z); }
TNumPtr RealNum(TQBR x) { return std::make_unique<TQuorbexRealNumber>(x); }
TVecPtr CplxVec(const TComplexVector& v) { return NewComplexVector(v); }

// Accepts null and names it as "null" in the message, so callers can pass a missing value straight
// on. As it never returns, the code after a failed conversion test may rely on the converted
// number being set.
[[noreturn]] void RaiseEntryType(const TQuorbexObject* AValue) {
  throw EQuorbexObjectException(Format(u"A real or complex number was expected, but an object of type \"%s\" given, "
                                       u"when setting an entry in a complex matrix.",
                                       AValue ? AValue->GetTypeName() : String(u"null")));
}

// Turns a one-based ordinal into a zero-based index: with a count of 3, ordinal 3 gives 2, while
// 0, 4 and negative ordinals raise. With a count of 0 every ordinal raises.
int32_t CheckOrdinal(int32_t AOrdinal, int32_t ACount) {
  if (AOrdinal < 1 || AOrdinal > ACount) RaiseAs<EQuorbexObjectException, TMsg::IndexOutOfBounds>(AOrdinal);
  return AOrdinal - 1;
}

// The real parts, when no imaginary part exceeds 1e-16; AWhat names the target in the message.
TRealMatrix RealParts(const TComplexMatrix& m, const char16_t* AWhat) {
  // The comparison is written negated so that a NaN imaginary part is refused as well, since NaN
  // fails every comparison. An entry 3+1e-17i passes and later yields 3; 3+1e-10i raises, and the
  // message shows that first offending entry.
  for (int32_t i = 0; i < m.ElementCount(); ++i)
    if (!(std::fabs(m.Data()[i].Im) <= 1e-16L))
      Raise(TMsg::ComplexMatrixConvertedBecauseContains, AWhat,
                 m.Data()[i].pstr());
  return m.RealPart();
}

}  // namespace

// The source object does the conversion through its own ToComplexMatrix, so what can be turned
// into a complex matrix is decided there and not here. A complex matrix that arrives as a plain
// object answers with a clone of its entries.
TQuorbexComplexMatrix::TQuorbexComplexMatrix(const TQuorbexObject& AObject) : FValue(AObject.ToComplexMatrix()) {}

std::unique_ptr<TQuorbexComplexMatrix> TQuorbexComplexMatrix::CreateWithValue(const TComplexMatrix& AValue) {
  return std::make_unique<TQuorbexComplexMatrix>(AValue);
}

// Replaces the whole matrix by zeros of the new size; no old entry is carried over, even where
// both sizes have the position.
void TQuorbexComplexMatrix::SetDimension(const TMatrixSize& Value) { FValue = TComplexMatrix(Value, TQBC(0, 0)); }

// Row and Col index FValue directly, so they are zero-based here, unlike the positions that Minor
// and Cofactor take.
String TQuorbexComplexMatrix::GetEntryText(int32_t Row, int32_t Col, const TFormatOptions& AOptions) const {
  return ComplexToStr(FValue(Row, Col), false, ApplyFormatCode(AOptions));
}
String TQuorbexComplexMatrix::GetEntryDefaultText(int32_t Row, int32_t Col) const {
  return ComplexToStr(FValue(Row, Col), false, DefaultFormatOptions);
}

// --- Linear algebra ---

TMatPtr TQuorbexComplexMatrix::HermitianSquare() const { return CplxMat(FValue.Adjoint() * FValue); }
// The square root is taken of the matrix A*A, with A* the adjoint, not of each entry. For a 1×1
// matrix holding 3+4i the product is 25 and the modulus 5.
TMatPtr TQuorbexComplexMatrix::Modulus() const { return CplxMat(msqrt(FValue.Adjoint() * FValue)); }
TNumPtr TQuorbexComplexMatrix::Determinant() const { return CplxNum(FValue.Determinant()); }
TNumPtr TQuorbexComplexMatrix::Trace() const { return CplxNum(FValue.Trace()); }
// Row echelon form gathers the zero rows at the bottom, so the rows that are not trailing zeros
// give the rank: 3 rows with one zero row make rank 2.
int32_t TQuorbexComplexMatrix::Rank() const {
  return FValue.Rows() - FValue.RowEchelonForm().NumTrailingZeroRows(0);
}
// This is columns minus rank, with the rank written out as in Rank. A 2×3 matrix whose echelon
// form has one zero row gives 3 + 1 − 2 = 2, and its rank is 1. Both methods must count zero rows
// in the same way, or rank and nullity no longer add up to the column count.
int32_t TQuorbexComplexMatrix::Nullity() const {
  return FValue.Cols() + FValue.RowEchelonForm().NumTrailingZeroRows(0) - FValue.Rows();
}
long double TQuorbexComplexMatrix::DeletedAbsoluteRowSum(int32_t Index) const {
  return FValue.DeletedAbsoluteRowSum(CheckOrdinal(Index, FValue.Rows()));
}
TMatPtr TQuorbexComplexMatrix::RowEchelonForm() const { return CplxMat(FValue.RowEchelonForm()); }
TMatPtr TQuorbexComplexMatrix::ReducedRowEchelonForm() const { return CplxMat(FValue.ReducedRowEchelonForm()); }
TMatPtr TQuorbexComplexMatrix::GramSchmidt() const { return CplxMat(FValue.GramSchmidt()); }
TMatPtr TQuorbexComplexMatrix::ColumnSpaceBasis() const { return CplxMat(FValue.ColumnSpaceBasis()); }
TMatPtr TQuorbexComplexMatrix::SimilarHessenberg() const { return CplxMat(FValue.SimilarHessenberg()); }

// Returns a two-item list with the eigenvalue vector first and the matrix of eigenvectors second;
// callers tell them apart by this order. When the computation reports failure it raises, so no
// partly filled list is returned.
std::unique_ptr<TQuorbexArray> TQuorbexComplexMatrix::Eigenvectors() const {
  TComplexVector values;
  TComplexMatrix vectors;
  if (!FValue.eigenvectors(values, vectors, false)) Raise(TMsg::NoEigenvectors);
  auto list = std::make_unique<TQuorbexAssignmentList>();
  list->Add(NewComplexVector(values));
  list->Add(NewComplexMatrix(vectors));
  return list;
}

TVecPtr TQuorbexComplexMatrix::Vectorization() const { return CplxVec(FValue.Vectorization()); }
TNumPtr TQuorbexComplexMatrix::Minor(int32_t Row, int32_t Col) const {
  return CplxNum(FValue.Submatrix(Row - 1, Col - 1, false).Determinant());
}
// The sign comes from the parity of the one-based Row + Col, which equals that of the zero-based
// indices because both shift by one. Row 1, column 2 sums to 3 and gives −1; row 2, column 2 sums
// to 4 and gives 1.
TNumPtr TQuorbexComplexMatrix::Cofactor(int32_t Row, int32_t Col) const {
  const TQBC m = FValue.Submatrix(Row - 1, Col - 1, false).Determinant();
  return CplxNum(m * TQBC((Row + Col) % 2 != 0 ? -1 : 1, 0));
}
TMatPtr TQuorbexComplexMatrix::CofactorMatrix() const { return CplxMat(FValue.CofactorMatrix()); }
// The adjugate is the transpose of the cofactor matrix. For rows (1, 2) and (3, 4) the cofactors
// are (4, −3) and (−2, 1), which transpose to (4, −2) and (−3, 1).
TMatPtr TQuorbexComplexMatrix::AdjugateMatrix() const { return CplxMat(FValue.CofactorMatrix().Transpose()); }
TVecPtr TQuorbexComplexMatrix::MainDiagonal() const { return CplxVec(FValue.GetMainDiagonal()); }
TVecPtr TQuorbexComplexMatrix::Subdiagonal() const { return CplxVec(FValue.GetSubdiagonal()); }
TVecPtr TQuorbexComplexMatrix::Superdiagonal() const { return CplxVec(FValue.GetSuperdiagonal()); }
TVecPtr TQuorbexComplexMatrix::Antidiagonal() const { return CplxVec(FValue.GetAntidiagonal()); }
TMatPtr TQuorbexComplexMatrix::Power(int32_t AExp) const { return CplxMat(MatrixPower(FValue, AExp)); }

// --- Entries ---

TQBObjectPtr TQuorbexComplexMatrix::GetValue(int32_t Index) const {
  return CplxNum(FValue.Data()[IndexToOffset(Index, FValue.ElementCount())]);
}

// The index is resolved first and the value converted into a local, and only then is the entry
// written, so a value that is refused leaves the matrix unchanged.
void TQuorbexComplexMatrix::SetValue(int32_t Index, TQBObjectPtr AValue) {
  const int32_t i = IndexToOffset(Index, FValue.ElementCount());
  TQBC z;
  if (!AValue || !AValue->Is<TQuorbexNumber>() || !AValue->TryToQBC(z)) RaiseEntryType(AValue.get());
  FValue.Data()[i] = z;
}

// X is the column and Y the row, while FValue takes the row first; hence the swapped order here
// and in SetValueFromPoint.
TQBObjectPtr TQuorbexComplexMatrix::GetValueFromPoint(TPoint APoint) const {
  const TPoint p = PointToOffset(APoint, FValue.Size());
  return CplxNum(FValue(p.Y, p.X));
}

void TQuorbexComplexMatrix::SetValueFromPoint(TPoint APoint, TQBObjectPtr AValue) {
  const TPoint p = PointToOffset(APoint, FValue.Size());
  TQBC z;
  if (!AValue || !AValue->TryToQBC(z)) RaiseEntryType(AValue.get());
  FValue(p.Y, p.X) = z;
}

// The level argument is ignored, since the entries are plain numbers with nothing nested in them.
// Each is appended to whatever AList already holds.
void TQuorbexComplexMatrix::AddNumbersToArray(TQuorbexArray& AList, int32_t) const {
  for (int32_t i = 0; i < FValue.ElementCount(); ++i) AList.Add(CplxNum(FValue.Data()[i]));
}

// The count is widened before the multiplication, so the product is formed in 64 bits: 200,000,000
// entries give 4,000,000,000, which would not fit in int32_t.
uint64_t TQuorbexComplexMatrix::GetMemorySize() const { return 20 * static_cast<uint64_t>(FValue.ElementCount()); }

// A true result means that AValue has been set. A row or column ordinal out of range raises from
// CheckOrdinal instead of giving false, and only the kinds left to the base class can give another
// answer.
bool TQuorbexComplexMatrix::TryGetSubscriptedValue(const TSubscript& ASubscript, TQBObjectPtr& AValue) const {
  const TSubscript s = ASubscript;
  switch (s.Kind) {
    case TSubscriptKind::skRowIndex: AValue = CplxVec(FValue.GetRow(CheckOrdinal(s.Ordinal, FValue.Rows()))); break;
    case TSubscriptKind::skColIndex: AValue = CplxVec(FValue.GetCol(CheckOrdinal(s.Ordinal, FValue.Cols()))); break;
    case TSubscriptKind::skMainDiagonal: AValue = MainDiagonal(); break;
    case TSubscriptKind::skSuperdiagonal: AValue = Superdiagonal(); break;
    case TSubscriptKind::skSubdiagonal: AValue = Subdiagonal(); break;
    case TSubscriptKind::skAntidiagonal: AValue = Antidiagonal(); break;
    default: return TQuorbexMatrix::TryGetSubscriptedValue(s, AValue);
  }
  return true;
}

// For a row or column the ordinal is checked before the value is converted, so a bad ordinal is
// reported first. The diagonals take no ordinal. The length of the vector is not looked at here;
// it goes to the FValue setter as it is.
void TQuorbexComplexMatrix::SetSubscript(const TSubscript& ASubscript, TQBObjectPtr AValue) {
  const TSubscript s = ASubscript;
  switch (s.Kind) {
    case TSubscriptKind::skRowIndex: {
      const int32_t i = CheckOrdinal(s.Ordinal, FValue.Rows());
      FValue.SetRow(i, AValue->AsComplexVector());
      return;
    }
    case TSubscriptKind::skColIndex: {
      const int32_t j = CheckOrdinal(s.Ordinal, FValue.Cols());
      FValue.SetCol(j, AValue->AsComplexVector());
      return;
    }
    case TSubscriptKind::skMainDiagonal: FValue.SetMainDiagonal(AValue->AsComplexVector()); return;
    case TSubscriptKind::skSuperdiagonal: FValue.SetSuperdiagonal(AValue->AsComplexVector()); return;
    case TSubscriptKind::skSubdiagonal: FValue.SetSubdiagonal(AValue->AsComplexVector()); return;
    case TSubscriptKind::skAntidiagonal: FValue.SetAntidiagonal(AValue->AsComplexVector()); return;
    // Ownership of the value passes to the base class here; the cases above only read it.
    default: TQuorbexMatrix::SetSubscript(s, std::move(AValue));
  }
}

TQBObjectPtr TQuorbexComplexMatrix::UnaryMinus() const { return CplxMat(-FValue); }

// X lists columns and Y lists rows, so they change places for Submatrix, which takes rows first.
// With X = {1, 3} and Y = {2} the result is the second row's entries in columns 1 and 3.
TQBObjectPtr TQuorbexComplexMatrix::Part2d(const std::vector<int32_t>& AIndicesX,
                                           const std::vector<int32_t>& AIndicesY) const {
  return CplxMat(FValue.Submatrix(OffsetIntArray(AIndicesY, -1), OffsetIntArray(AIndicesX, -1)));
}

int32_t TQuorbexComplexMatrix::SortClassGetHashCode() const {
  return HashComplexes(FValue.Data(), FValue.ElementCount());
}

void TQuorbexComplexMatrix::Sort(const IComparer<const TQuorbexObject*>& AComparer) {
  TObjectOrder<TQBC> order(AComparer);
  // TObjectOrder lets a comparer of objects order raw complex numbers. Nothing is copied back
  // afterwards, so the sort relies on the temporary vector working on the matrix's own storage; a
  // Clone here would lose the result. SafeSort below depends on the same thing.
  TComplexVector(FValue.Storage()).Sort([&](const TQBC& a, const TQBC& b) { return order(a, b); });
}
void TQuorbexComplexMatrix::Sort(const IComparer<long double>& AComparer) {
  // The comparer takes real numbers only, so a real copy is sorted and written back. A matrix with
  // a real imaginary part to lose raises here, before any entry has moved. Imaginary parts within
  // the tolerance of RealParts become exactly 0.
  TRealMatrix r = ToRealMatrix();
  r.Sort(AComparer);
  for (int32_t i = 0; i < r.ElementCount(); ++i) FValue.Data()[i] = TQBC(r.Data()[i], 0);
}
void TQuorbexComplexMatrix::Sort(const IComparer<TQBC>& AComparer) { FValue.Sort(AComparer); }
void TQuorbexComplexMatrix::SafeSort(const IComparer<const TQuorbexObject*>& AComparer) {
  TObjectOrder<TQBC> order(AComparer);
  TComplexVector(FValue.Storage()).SafeSort([&](const TQBC& a, const TQBC& b) { return order(a, b); });
}

std::unique_ptr<TQuorbexArray> TQuorbexComplexMatrix::Frequencies() const {
  return QBNumericArrays::Frequencies(FValue.Data(), FValue.ElementCount());
}
std::unique_ptr<TQuorbexArray> TQuorbexComplexMatrix::FrequenciesEps(long double Epsilon) const {
  return QBNumericArrays::FrequenciesEps(FValue.Data(), FValue.ElementCount(), Epsilon);
}

// --- Conversions and numeric-entity operations ---

TRealVector TQuorbexComplexMatrix::ToRealVector() const {
  // The real parts are already a separate matrix, so their storage can be handed on without the
  // Clone that ToComplexVector needs.
  return TRealVector(RealParts(FValue, u"real vector").Storage());
}
// The clone keeps the returned vector apart from FValue, so that later writes to one do not show
// in the other.
TComplexVector TQuorbexComplexMatrix::ToComplexVector() const { return TComplexVector(FValue.Storage()).Clone(); }
TRealMatrix TQuorbexComplexMatrix::ToRealMatrix() const { return RealParts(FValue, u"real matrix"); }
TComplexMatrix TQuorbexComplexMatrix::ToComplexMatrix() const { return FValue.Clone(); }

// Buf points into the member FBinary, which each call packs anew. The caller owns nothing and must
// be done with the bytes, or have copied them, before the next call or the end of this object.
// Later changes to entries do not reach bytes already packed.
bool TQuorbexComplexMatrix::GetBinaryData(const uint8_t*& Buf, uint64_t& Len) const {
  PackComplexes(FValue.Data(), FValue.ElementCount(), FBinary);
  Buf = FBinary.data();
  Len = FBinary.size();
  return true;
}

TQBObjectPtr TQuorbexComplexMatrix::RealPart() const { return NewRealMatrix(FValue.RealPart()); }
TQBObjectPtr TQuorbexComplexMatrix::ImaginaryPart() const { return NewRealMatrix(FValue.ImaginaryPart()); }
TQBObjectPtr TQuorbexComplexMatrix::Abs() const { return NewRealMatrix(FValue.Abs()); }
// This is the matrix product of FValue with itself, not the square of each entry: rows (0, 1) and
// (0, 0) give the zero matrix.
TQBObjectPtr TQuorbexComplexMatrix::Square() const { return CplxMat(FValue * FValue); }

// The vector norms treat the entries as one long vector, which is why Euclidean and Frobenius
// share a case. The column sum, row sum and spectral norms need the matrix shape and are asked of
// FValue. AParam matters here only to the p-norm and the k-norm; AYieldProc is used only by the
// base class.
long double TQuorbexComplexMatrix::Norm(TNormType AType, int32_t AParam, const TObjProc& AYieldProc) const {
  const TComplexVector entries(FValue.Storage());
  switch (AType) {
    case ntEuclidean:
    case ntFrobenius: return SqrtExt((entries * entries).Re);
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

// Gives the same quantity whose root Norm takes for the Euclidean case, without a root that would
// have to be squared again with rounding. A change to one must be made to the other.
TQBObjectPtr TQuorbexComplexMatrix::NormSquared() const {
  const TComplexVector entries(FValue.Storage());
  return RealNum((entries * entries).Re);
}
TQBObjectPtr TQuorbexComplexMatrix::Inverse() const { return CplxMat(FValue.Inverse()); }
TQBObjectPtr TQuorbexComplexMatrix::Transpose() const { return CplxMat(FValue.Transpose()); }
TQBObjectPtr TQuorbexComplexMatrix::ConjugateTranspose() const { return CplxMat(FValue.Adjoint()); }
// The real factor is made complex first, so the product stays a complex matrix even when each
// entry has imaginary part 0.
TQBObjectPtr TQuorbexComplexMatrix::ScaledBy(long double AFactor) const {
  return CplxMat(TQBC(AFactor, 0) * FValue);
}

std::unique_ptr<TQuorbexNumericEntity> TQuorbexComplexMatrix::N_sum() const { return CplxNum(sum(TComplexVector(FValue.Storage()))); }
std::unique_ptr<TQuorbexNumericEntity> TQuorbexComplexMatrix::N_product() const { return CplxNum(product(TComplexVector(FValue.Storage()))); }
std::unique_ptr<TQuorbexNumber> TQuorbexComplexMatrix::N_GeometricMean() const {
  return CplxNum(GeometricMean(TComplexVector(FValue.Storage())));
}
std::unique_ptr<TQuorbexNumber> TQuorbexComplexMatrix::N_HarmonicMean() const {
  return CplxNum(HarmonicMean(TComplexVector(FValue.Storage())));
}

// --- List algorithms over the entries, row by row; positions are [row, column] ---

TQBObjectPtr TQuorbexComplexMatrix::IndexOfValue(const TQuorbexObject& AObj) const {
  // The column count lets a flat offset be turned into a row and a column: in a matrix of 3
  // columns, offset 4 lies in the second row and second column. The pair true, 0 asks for an exact
  // match; the Eps forms pass false and their tolerance.
  return QBNumericArrays::IndexOfValue(FValue.Data(), FValue.ElementCount(), FValue.Cols(), &AObj, true, 0);
}
TQBObjectPtr TQuorbexComplexMatrix::IndexOfValueEps(const TQuorbexObject& AObj, long double AEpsilon) const {
  return QBNumericArrays::IndexOfValue(FValue.Data(), FValue.ElementCount(), FValue.Cols(), &AObj, false, AEpsilon);
}
std::unique_ptr<TQuorbexArray> TQuorbexComplexMatrix::IndicesOfValue(const TQuorbexObject& AObj) const {
  return QBNumericArrays::IndicesOfValue(FValue.Data(), FValue.ElementCount(), FValue.Cols(), &AObj, true, 0);
}
std::unique_ptr<TQuorbexArray> TQuorbexComplexMatrix::IndicesOfValueEps(const TQuorbexObject& AObj,
                                                                        long double AEpsilon) const {
  return QBNumericArrays::IndicesOfValue(FValue.Data(), FValue.ElementCount(), FValue.Cols(), &AObj, false, AEpsilon);
}
std::unique_ptr<TQuorbexArray> TQuorbexComplexMatrix::IndicesOf(const TQBOPredicate& APredicate) const {
  return QBNumericArrays::IndicesOf(FValue.Data(), FValue.ElementCount(), FValue.Cols(), APredicate);
}
// Count, ForAll and Exists give no positions, so they pass no column count and treat the entries
// as a flat run.
int32_t TQuorbexComplexMatrix::Count(const TQBOPredicate& APredicate) const {
  return QBNumericArrays::Count(FValue.Data(), FValue.ElementCount(), APredicate);
}
bool TQuorbexComplexMatrix::ForAll(const TQBOPredicate& APredicate) const {
  return QBNumericArrays::ForAll(FValue.Data(), FValue.ElementCount(), APredicate);
}
bool TQuorbexComplexMatrix::Exists(const TQBOPredicate& APredicate) const {
  return QBNumericArrays::Exists(FValue.Data(), FValue.ElementCount(), APredicate);
}
// Works on the entries in place through the pointer to FValue's data, so the matrix keeps its size
// whatever the function returns. Replace does the same.
void TQuorbexComplexMatrix::Apply(const TQBOFunction& AFunction, const TQBOPredicate& ACondition, int32_t ALevel) {
  QBNumericArrays::Apply(FValue.Data(), FValue.ElementCount(), AFunction, ACondition, ALevel);
}
void TQuorbexComplexMatrix::Replace(const TQBOPredicate& APredicate, const TQuorbexObject& ANewValue,
                                    int32_t ALevel) {
  QBNumericArrays::Replace(FValue.Data(), FValue.ElementCount(), APredicate, ANewValue, ALevel);
}
TQBObjectPtr TQuorbexComplexMatrix::Accumulate(const TQuorbexObject& AInitialValue,
                                               const TQBOAccumulator& AFunction) const {
  return QBNumericArrays::Accumulate(FValue.Data(), FValue.ElementCount(), AInitialValue, AFunction);
}
std::unique_ptr<TQuorbexArray> TQuorbexComplexMatrix::AccumulateStepsList(const TQuorbexObject& AInitialValue,
                                                                          const TQBOAccumulator& AFunction) const {
  return QBNumericArrays::AccumulateStepsList(FValue.Data(), FValue.ElementCount(), AInitialValue, AFunction);
}
