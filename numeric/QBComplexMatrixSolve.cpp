// Gaussian elimination on complex matrices: logged row operations, echelon forms, LU, determinant, inverse,
// powers, cofactors, substitution and linear systems.
#include <cmath>

#include "QBComplexMatrix.h"
#include "QBLUFactorization.h"
#include "QBMatrixCore.h"
#include "QBNumErrors.h"

namespace {

[[noreturn]] void Raise(const char16_t* AMessage) { throw EMathException(String(AMessage)); }

// The zero decisions of elimination outside the LU pivot search: both parts at most 1e-16.
bool Negligible(const TQBC& z) { return QBComplexMatrixRules::ElementIsZero(z, 0); }

}  // namespace

// ---- row operations and their log ----

void TComplexMatrix::BeginCollectRowOps() {
  FRowOpSeq = std::make_shared<TComplexRowOpSequence>(16);
  FRowOpCount = 0;
  FRowOpFactor = TQBC(1, 0);
  _FCollectRowOpData = true;
}

void TComplexMatrix::AddRowOp(TRowOperationType AType, int32_t ARow1, int32_t ARow2, const TQBC& AFactor) {
  if (!FRowOpSeq) FRowOpSeq = std::make_shared<TComplexRowOpSequence>(16);
  if (static_cast<std::size_t>(FRowOpCount) == FRowOpSeq->size()) FRowOpSeq->resize(FRowOpSeq->size() * 2);
  (*FRowOpSeq)[FRowOpCount++] = TComplexRowOperationRecord{AType, ARow1, ARow2, AFactor};
  if (AType == roSwap)
    FRowOpFactor = -FRowOpFactor;
  else if (AType == roScale)
    FRowOpFactor = FRowOpFactor * AFactor;
}

TComplexRowOpSequence TComplexMatrix::RowOpSeq() const {
  if (!FRowOpSeq) return {};
  return TComplexRowOpSequence(FRowOpSeq->begin(), FRowOpSeq->begin() + FRowOpCount);
}

// The row indices are checked although every caller passes valid ones: a wrong one must not write
// outside the element array.
TComplexMatrix& TComplexMatrix::RowSwap(int32_t ARow1, int32_t ARow2) {
  CheckRowIndex(ARow1);
  CheckRowIndex(ARow2);
  if (ARow1 != ARow2) std::swap_ranges(&(*this)(ARow1, 0), &(*this)(ARow1, 0) + FSize.FCols, &(*this)(ARow2, 0));
  if (_FCollectRowOpData) AddRowOp(roSwap, ARow1, ARow2, TQBC());
  return *this;
}

TComplexMatrix& TComplexMatrix::RowScale(int32_t ARow, const TQBC& AFactor) {
  CheckRowIndex(ARow);
  TQBC* r = &(*this)(ARow, 0);
  for (int32_t j = 0; j < FSize.FCols; ++j) r[j] = r[j] * AFactor;
  if (_FCollectRowOpData) AddRowOp(roScale, ARow, ARow, AFactor);
  return *this;
}

TComplexMatrix& TComplexMatrix::RowAddMul(int32_t ATarget, int32_t ASource, const TQBC& AFactor, bool ADefuzz,
                                          int32_t AFirstCol) {
  CheckRowIndex(ATarget);
  CheckRowIndex(ASource);
  AFirstCol = std::max(AFirstCol, 0);
  TQBC* t = &(*this)(ATarget, 0);
  const TQBC* s = &(*this)(ASource, 0);
  for (int32_t c = AFirstCol; c < FSize.FCols; ++c) t[c] = t[c] + AFactor * s[c];
  if (_FCollectRowOpData) AddRowOp(roAddMul, ATarget, ASource, AFactor);
  if (ADefuzz)
    for (int32_t c = AFirstCol; c < FSize.FCols; ++c)
      if (Negligible(t[c])) t[c] = TQBC();
  return *this;
}

TComplexMatrix& TComplexMatrix::RowOp(const TComplexRowOperationRecord& ARowOp) {
  switch (ARowOp.RowOperationType) {
    case roSwap:
      return RowSwap(ARowOp.Row1, ARowOp.Row2);
    case roScale:
      return RowScale(ARowOp.Row1, ARowOp.Factor);
    case roAddMul:
      return RowAddMul(ARowOp.Row1, ARowOp.Row2, ARowOp.Factor, false, 0);
  }
  return *this;
}

// ---- echelon forms ----

TComplexMatrix TComplexMatrix::RowEchelonForm(bool CollectRowOps) const {
  TComplexMatrix R = Clone();
  if (CollectRowOps) R.BeginCollectRowOps();
  const int32_t rows = FSize.FRows, cols = FSize.FCols;
  for (int32_t i = 0; i + 1 < rows; ++i) {
    bool pivoted = false;
    for (int32_t j = 0; j < cols && !pivoted; ++j) {
      int32_t g = i;
      TQBR best = R(i, j).Modulus();
      for (int32_t m = i + 1; m < rows; ++m)
        if (std::isgreater(R(m, j).Modulus(), best)) {
          best = R(m, j).Modulus();
          g = m;
        }
      if (IsZero(best, 0)) continue;
      if (g != i) R.RowSwap(i, g);
      const TQBC p = R(i, j);
      for (int32_t m = i + 1; m < rows; ++m)
        if (!Negligible(R(m, j))) R.RowAddMul(m, i, -R(m, j) / p, true, 0);
      pivoted = true;
    }
    if (!pivoted) break;  // the remaining rows are all zero
  }
  return R;
}

TComplexMatrix TComplexMatrix::ReducedRowEchelonForm(bool CollectRowOps) const {
  TComplexMatrix R = RowEchelonForm(CollectRowOps);
  for (int32_t q = FSize.FRows - 1; q >= 0; --q) {
    const int32_t d = R.PivotPos(q, 0);
    if (d < 0) continue;
    if (!(R(q, d) == TQBC(1, 0))) R.RowScale(q, TQBC(1, 0) / R(q, d));
    for (int32_t f = q - 1; f >= 0; --f)
      if (!Negligible(R(f, d))) R.RowAddMul(f, q, -R(f, d), true, 0);
  }
  return R;
}

int32_t TComplexMatrix::Rank() const { return FSize.FRows - RowEchelonForm(false).NumTrailingZeroRows(0); }

int32_t TComplexMatrix::Nullity() const { return FSize.FCols - Rank(); }

bool TComplexMatrix::IsSingular() const {
  if (!IsSquare()) Raise(u"TComplexMatrix.IsSingular: Matrix is not square.");
  return RowEchelonForm(false).NumTrailingZeroRows(0) >= 1;
}

// ---- LU decomposition ----

void LUDecompose(const TComplexMatrix& A, TComplexMatrix& LU, TIndexArray& P) {
  const TComplexLUFactorization F(A);
  LU = F.Factors();
  P = F.Pivots();
}

void TComplexMatrix::LU(TComplexMatrix& P, TComplexMatrix& L, TComplexMatrix& U) const {
  QBMatrixCore::FactorsOf(*this, P, L, U);
}

QB_MATRIX_SOLVE_ROUTINES(TComplexMatrix, TComplexVector, TQBC, TComplexLUFactorization, ComplexIdentityMatrix)

TComplexVector LeastSquaresPolynomialFit(const TComplexVector& X, const TComplexVector& Y, int32_t n) {
  if (X.Dimension() != Y.Dimension())
    Raise(u"LeastSquaresPolynomialFit: X and Y vectors must have the same dimension.");
  if (n < 0) Raise(u"LeastSquaresPolynomialFit: Polynomial degree must be non-negative.");
  const TComplexMatrix V = VandermondeMatrix(X, n + 1);
  const TComplexMatrix Vt = V.Transpose();
  return SysSolve(Vt * V, MatrixTimesVector(Vt, Y));
}

// ---- column space ----

TComplexMatrix TComplexMatrix::ColumnSpaceBasis() const {
  const TComplexMatrix R = RowEchelonForm(false);
  TComplexMatrix B;
  for (int32_t i = 0; i < R.Rows(); ++i) {
    const int32_t d = R.PivotPos(i, 0);
    if (d != -1) B = B.Augment(TComplexMatrix(GetCol(d)));
  }
  return B;
}

TComplexVector TComplexMatrix::ColumnSpaceProjection(const TComplexVector&) const {
  throw ENotImplemented(u"Not implemented for complex matrices.");
}

TQBR TComplexMatrix::DistanceFromColumnSpace(const TComplexVector&) const {
  throw ENotImplemented(u"Not implemented for complex matrices.");
}
