// Gaussian elimination on real matrices: logged row operations, echelon forms, LU, determinant, inverse,
// cofactors, substitution, linear systems, least-squares fitting and the column space.
#include <cmath>

#include "QBLUFactorization.h"
#include "QBMatrixCore.h"
#include "QBNumErrors.h"
#include "QBRealMatrix.h"

namespace {

[[noreturn]] void Raise(const char16_t* AMessage) { throw EMathException(String(AMessage)); }

// Every zero decision of elimination is absolute: |x| ≤ 1e-16.
bool Negligible(TQBR x) { return IsZero(x, 0); }

}  // namespace

// ---- row operations and their log ----

void TRealMatrix::StartRowOpLog() {
  FRowOpSeq = std::make_shared<TRealRowOpSequence>(16);
  FRowOpCount = 0;
  FRowOpFactor = 1;
  _FCollectRowOpData = true;
}

void TRealMatrix::LogRowOp(TRowOperationType AType, int32_t ARow1, int32_t ARow2, TQBR AFactor) {
  if (!_FCollectRowOpData) return;
  if (!FRowOpSeq) FRowOpSeq = std::make_shared<TRealRowOpSequence>(16);
  if (static_cast<std::size_t>(FRowOpCount) == FRowOpSeq->size()) FRowOpSeq->resize(FRowOpSeq->size() * 2);
  (*FRowOpSeq)[FRowOpCount++] = TRealRowOperationRecord{AType, ARow1, ARow2, AFactor};
  if (AType == roSwap)
    FRowOpFactor = -FRowOpFactor;
  else if (AType == roScale)
    FRowOpFactor *= AFactor;
}

TRealRowOpSequence TRealMatrix::RowOpSeq() const {
  if (!FRowOpSeq) return {};
  return TRealRowOpSequence(FRowOpSeq->begin(), FRowOpSeq->begin() + FRowOpCount);
}

// The row indices are checked although every caller passes valid ones: a wrong one must not write
// outside the element array.
TRealMatrix& TRealMatrix::RowSwap(int32_t ARow1, int32_t ARow2) {
  CheckRowIndex(ARow1);
  CheckRowIndex(ARow2);
  if (ARow1 != ARow2) std::swap_ranges(&(*this)(ARow1, 0), &(*this)(ARow1, 0) + FSize.FCols, &(*this)(ARow2, 0));
  LogRowOp(roSwap, ARow1, ARow2, 0);
  return *this;
}

TRealMatrix& TRealMatrix::RowScale(int32_t ARow, TQBR AFactor) {
  CheckRowIndex(ARow);
  TQBR* r = &(*this)(ARow, 0);
  for (int32_t j = 0; j < FSize.FCols; ++j) r[j] *= AFactor;
  LogRowOp(roScale, ARow, ARow, AFactor);
  return *this;
}

TRealMatrix& TRealMatrix::RowAddMul(int32_t ATarget, int32_t ASource, TQBR AFactor, bool ADefuzz, int32_t AFirstCol) {
  CheckRowIndex(ATarget);
  CheckRowIndex(ASource);
  AFirstCol = std::max(AFirstCol, 0);
  TQBR* t = &(*this)(ATarget, 0);
  const TQBR* s = &(*this)(ASource, 0);
  for (int32_t c = AFirstCol; c < FSize.FCols; ++c) t[c] = AFactor * s[c] + t[c];
  LogRowOp(roAddMul, ATarget, ASource, AFactor);
  if (ADefuzz)
    for (int32_t c = AFirstCol; c < FSize.FCols; ++c)
      if (Negligible(t[c])) t[c] = 0;
  return *this;
}

TRealMatrix& TRealMatrix::RowOp(const TRealRowOperationRecord& ARowOp) {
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

TRealMatrix TRealMatrix::RowEchelonForm(bool CollectRowOps) const {
  TRealMatrix R = Clone();
  if (CollectRowOps) R.StartRowOpLog();
  const int32_t rows = FSize.FRows, cols = FSize.FCols;
  for (int32_t i = 0; i + 1 < rows; ++i) {
    bool pivoted = false;
    for (int32_t j = 0; j < cols && !pivoted; ++j) {
      int32_t g = i;
      TQBR best = std::fabs(R(i, j));
      for (int32_t m = i + 1; m < rows; ++m)
        if (std::isgreater(std::fabs(R(m, j)), best)) {
          best = std::fabs(R(m, j));
          g = m;
        }
      if (Negligible(best)) continue;
      if (g != i) R.RowSwap(i, g);
      const TQBR p = R(i, j);
      for (int32_t m = i + 1; m < rows; ++m)
        if (!Negligible(R(m, j))) R.RowAddMul(m, i, -R(m, j) / p, true, 0);
      pivoted = true;
    }
    if (!pivoted) break;  // the remaining rows are all zero
  }
  return R;
}

TRealMatrix TRealMatrix::ReducedRowEchelonForm(bool CollectRowOps) const {
  TRealMatrix R = RowEchelonForm(CollectRowOps);
  for (int32_t q = FSize.FRows - 1; q >= 0; --q) {
    const int32_t d = R.PivotPos(q, 0);
    if (d < 0) continue;
    if (R(q, d) != 1) R.RowScale(q, 1 / R(q, d));
    for (int32_t f = q - 1; f >= 0; --f)
      if (!Negligible(R(f, d))) R.RowAddMul(f, q, -R(f, d), true, 0);
  }
  return R;
}

int32_t TRealMatrix::Rank() const { return FSize.FRows - RowEchelonForm(false).NumTrailingZeroRows(0); }

int32_t TRealMatrix::Nullity() const { return FSize.FCols - Rank(); }

bool TRealMatrix::IsSingular() const {
  if (!IsSquare()) Raise(u"IsSingular: Matrix is not square.");
  return RowEchelonForm(false).NumTrailingZeroRows(0) >= 1;
}

// ---- LU decomposition ----

void LUDecompose(const TRealMatrix& A, TRealMatrix& LU, TIndexArray& P) {
  const TRealLUFactorization F(A);
  LU = F.Factors();
  P = F.Pivots();
}

int32_t PivotSign(const TIndexArray& P) {
  int32_t swaps = 0;
  for (std::size_t k = 0; k < P.size(); ++k) {
    if (P[k] == -1) return 0;
    if (P[k] != static_cast<int32_t>(k)) ++swaps;
  }
  return swaps % 2 == 0 ? 1 : -1;
}

void TRealMatrix::LU(TRealMatrix& P, TRealMatrix& L, TRealMatrix& U) const { QBMatrixCore::FactorsOf(*this, P, L, U); }

QB_MATRIX_SOLVE_ROUTINES(TRealMatrix, TRealVector, TQBR, TRealLUFactorization, IdentityMatrix)

TRealVector SysSolveAugmented(const TRealMatrix& M) { return SysSolve(M.Lessened(), M.GetCol(M.Cols() - 1)); }

TRealVector LeastSquaresPolynomialFit(const TRealVector& X, const TRealVector& Y, int32_t n) {
  if (X.Dimension() != Y.Dimension())
    Raise(u"LeastSquaresPolynomialFit: X and Y vectors must have the same dimension.");
  if (n < 0) Raise(u"LeastSquaresPolynomialFit: Polynomial degree must be non-negative.");
  const TRealMatrix V = VandermondeMatrix(X, n + 1);
  const TRealMatrix Vt = V.Transpose();
  return SysSolve(Vt * V, MatrixTimesVector(Vt, Y));
}

// ---- column space ----

TRealMatrix TRealMatrix::ColumnSpaceBasis() const {
  const TRealMatrix R = RowEchelonForm(false);
  TRealMatrix B;
  for (int32_t i = 0; i < R.Rows(); ++i) {
    const int32_t d = R.PivotPos(i, 0);
    if (d != -1) B = B.Augment(TRealMatrix(GetCol(d)));
  }
  return B;
}

TRealVector TRealMatrix::ColumnSpaceProjection(const TRealVector& AVector) const {
  if (FSize.FCols == 0) return TRealVector(AVector.Dimension(), 0);
  const TRealMatrix B = ColumnSpaceBasis();
  // A zero matrix spans only the zero vector; its basis is empty and the projection is 0.
  if (B.IsEmpty()) {
    if (AVector.Dimension() != FSize.FRows)
      Raise(
          u"When multiplying two matrices, the number of columns in the first matrix has to equal the number of "
          u"rows in the second matrix.");
    return TRealVector(AVector.Dimension(), 0);
  }
  const TRealMatrix Bt = B.Transpose();
  const TRealVector c = SysSolveAugmented((Bt * B).Augment(TRealMatrix(MatrixTimesVector(Bt, AVector))));
  return MatrixTimesVector(B, c);
}

TQBR TRealMatrix::DistanceFromColumnSpace(const TRealVector& AVector) const {
  if (FSize.FCols == 0) return AVector.Norm();
  return (AVector - ColumnSpaceProjection(AVector)).Norm();
}
