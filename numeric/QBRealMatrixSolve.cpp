// Gaussian elimination on real matrices: logged row operations, echelon forms, LU, determinant, inverse,
// cofactors, substitution, linear systems, least-squares fitting and the column space.
#include <cmath>

#include "QBNumErrors.h"
#include "QBRealMatrix.h"

namespace {

[[noreturn]] void Raise(const char16_t* AMessage) { throw EMathException(String(AMessage)); }

// Every zero decision of elimination is absolute: |x| ≤ 1e-16.
bool Negligible(TQBR x) { return IsZero(x, 0); }

// The inner loops live in small functions of their own: there the compiler keeps the x87 accumulator
// in a register instead of storing and reloading it on every step. The arithmetic is unchanged.
[[gnu::noinline]] TQBR SubtractProducts(TQBR x, const TQBR* a, const TQBR* b, int32_t from, int32_t to) {
  for (int32_t t = from; t < to; ++t) x = x - a[t] * b[t];
  return x;
}

[[gnu::noinline]] void SubtractMultiple(TQBR* row, const TQBR* pivotRow, TQBR mult, int32_t from, int32_t to) {
  for (int32_t c = from; c < to; ++c) row[c] = row[c] - mult * pivotRow[c];
}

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

namespace {

constexpr int32_t kLUBlock = 4;

// x − m₀·u₀ − m₁·u₁ − … for the listed multiples, in list order, kept in registers per element.
[[gnu::noinline]] void ApplyMultiples(TQBR* row, const TQBR* const* u, const TQBR* m, int32_t count, int32_t from,
                                      int32_t to) {
  switch (count) {
    case 1:
      SubtractMultiple(row, u[0], m[0], from, to);
      break;
    case 2: {
      const TQBR m0 = m[0], m1 = m[1];
      const TQBR *u0 = u[0], *u1 = u[1];
      for (int32_t c = from; c < to; ++c) {
        TQBR x = row[c];
        x = x - m0 * u0[c];
        row[c] = x - m1 * u1[c];
      }
      break;
    }
    case 3: {
      const TQBR m0 = m[0], m1 = m[1], m2 = m[2];
      const TQBR *u0 = u[0], *u1 = u[1], *u2 = u[2];
      for (int32_t c = from; c < to; ++c) {
        TQBR x = row[c];
        x = x - m0 * u0[c];
        x = x - m1 * u1[c];
        row[c] = x - m2 * u2[c];
      }
      break;
    }
    case 4: {
      const TQBR m0 = m[0], m1 = m[1], m2 = m[2], m3 = m[3];
      const TQBR *u0 = u[0], *u1 = u[1], *u2 = u[2], *u3 = u[3];
      for (int32_t c = from; c < to; ++c) {
        TQBR x = row[c];
        x = x - m0 * u0[c];
        x = x - m1 * u1[c];
        x = x - m2 * u2[c];
        row[c] = x - m3 * u3[c];
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace

// Partial pivoting with delayed updates: the elimination steps are taken in blocks of four, and every
// element below and right of a block receives that block's row updates in step order in one pass.
// Each element thus gets exactly the operations of the step-by-step elimination, in the same order.
void LUDecompose(const TRealMatrix& A, TRealMatrix& LU, TIndexArray& P) {
  if (!A.IsSquare()) Raise(u"LU decomposition only implemented for square matrices.");
  if (A.IsEmpty()) throw Exception(u"Matrix is empty.");
  const int32_t n = A.Rows();
  TRealMatrix R = A.Clone();
  TIndexArray piv(static_cast<std::size_t>(n));
  TQBR* a = R.Data();
  const std::size_t stride = static_cast<std::size_t>(n);
  auto row = [&](int32_t r) { return a + static_cast<std::size_t>(r) * stride; };
  const TQBR* u[kLUBlock];
  TQBR m[kLUBlock];
  for (int32_t k0 = 0; k0 + 1 < n; k0 += kLUBlock) {
    const int32_t k1 = std::min(k0 + kLUBlock, n - 1);  // steps k0 … k1 − 1
    // Collects the pending multiples of steps k0 … last − 1 for row r.
    auto pending = [&](int32_t r, int32_t last) {
      int32_t count = 0;
      for (int32_t t = k0; t < last; ++t)
        if (piv[t] != -1 && row(r)[t] != 0) {
          u[count] = row(t);
          m[count++] = row(r)[t];
        }
      return count;
    };
    // The multipliers of step k − 1 are formed in the pass of step k (and those of the block's last
    // step in the pass over the rows below it), so each step walks the rows once.
    auto multiplier = [&](TQBR* ar, int32_t k) {
      if (k < k0 || piv[k] == -1) return;
      const TQBR pivot = row(k)[k];
      TQBR& x = ar[k];
      // 0 / pivot is a zero with the quotient's sign; the division itself is the slow part.
      x = x == 0 ? (std::signbit(x) != std::signbit(pivot) ? -0.0L : 0.0L) : x / pivot;
    };
    for (int32_t k = k0; k < k1; ++k) {
      // Column k of rows k … n − 1 is brought up to date with the block's earlier steps while the pivot
      // is searched upward from the last row (a row wins only with a strictly larger magnitude).
      int32_t g = n - 1;
      TQBR best = 0;
      for (int32_t r = n - 1; r >= k; --r) {
        TQBR* ar = row(r);
        if (k > k0) {
          multiplier(ar, k - 1);
          const int32_t count = pending(r, k);
          if (count > 0) ApplyMultiples(ar, u, m, count, k, k + 1);
        }
        if (r == n - 1) {
          best = std::fabs(ar[k]);
        } else if (std::isgreater(std::fabs(ar[k]), best)) {
          best = std::fabs(ar[k]);
          g = r;
        }
      }
      piv[k] = Negligible(best) ? -1 : g;
      if (piv[k] != -1 && g != k) R.RowSwap(g, k);
      // Later steps leave row k alone: it is final once it has this block's earlier updates.
      const int32_t count = pending(k, k);
      if (count > 0) ApplyMultiples(row(k), u, m, count, k + 1, n);
      NumericPoll();
    }
    // Rows below the block: the last step's multipliers, then the block's updates right of it in step order.
    for (int32_t r = k1; r < n; ++r) {
      TQBR* ar = row(r);
      multiplier(ar, k1 - 1);
      const int32_t count = pending(r, k1);
      if (count > 0) ApplyMultiples(ar, u, m, count, k1, n);
    }
  }
  piv[n - 1] = Negligible(R(n - 1, n - 1)) ? -1 : n - 1;
  LU = R;
  P = std::move(piv);
}

int32_t PivotSign(const TIndexArray& P) {
  int32_t swaps = 0;
  for (std::size_t k = 0; k < P.size(); ++k) {
    if (P[k] == -1) return 0;
    if (P[k] != static_cast<int32_t>(k)) ++swaps;
  }
  return swaps % 2 == 0 ? 1 : -1;
}

void TRealMatrix::LU(TRealMatrix& P, TRealMatrix& L, TRealMatrix& U) const {
  TRealMatrix D;
  TIndexArray piv;
  LUDecompose(*this, D, piv);
  const int32_t n = FSize.FRows;
  TRealMatrix l = D.Clone(), u = D.Clone();
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = i + 1; j < n; ++j) l(i, j) = 0;
    l(i, i) = 1;
    for (int32_t j = 0; j < i; ++j) u(i, j) = 0;
  }
  TRealMatrix p = IdentityMatrix(n);
  // T·P with T the transposition of rows k and piv[k] is that row exchange applied to P.
  for (int32_t k = 0; k < n; ++k)
    if (piv[k] != -1 && piv[k] != k) p.RowSwap(k, piv[k]);
  P = p;
  L = l;
  U = u;
}

TQBR TRealMatrix::Determinant() const {
  if (!IsSquare()) Raise(u"Cannot compute determinant of non-square matrix.");
  TRealMatrix D;
  TIndexArray piv;
  LUDecompose(*this, D, piv);
  const int32_t sign = PivotSign(piv);
  if (sign == 0) return 0;
  TQBR prod = 1;
  for (int32_t i = 0; i < FSize.FRows; ++i) prod *= D(i, i);
  return sign * prod;
}

TRealMatrix TRealMatrix::Inverse() const {
  if (!IsSquare()) Raise(u"Cannot compute inverse of non-square matrix.");
  return SysSolve(*this, IdentityMatrix(FSize.FRows));
}

bool TRealMatrix::TryInvert(TRealMatrix& AInverse) const {
  return TrySysSolve(*this, IdentityMatrix(FSize.FRows), AInverse);
}

TRealMatrix MatrixPower(const TRealMatrix& A, int32_t n) {
  if (!A.IsSquare()) Raise(u"Cannot compute power of non-square matrix.");
  if (n < 0) {
    const TRealMatrix inv = A.Inverse();
    const int64_t m = -static_cast<int64_t>(n);
    TRealMatrix R = IdentityMatrix(A.Rows());
    for (int64_t k = 0; k < m; ++k) R = R * inv;
    return R;
  }
  TRealMatrix R = IdentityMatrix(A.Rows());
  for (int32_t k = 0; k < n; ++k) R = R * A;
  return R;
}

TQBR TRealMatrix::Minor(int32_t ARow, int32_t ACol) const { return Submatrix(ARow, ACol, false).Determinant(); }

TQBR TRealMatrix::Cofactor(int32_t ARow, int32_t ACol) const {
  const TQBR m = Minor(ARow, ACol);
  return (ARow + ACol) % 2 == 0 ? m : -m;
}

TRealMatrix TRealMatrix::CofactorMatrix() const {
  if (!IsSquare()) Raise(u"Cannot compute cofactor matrix of non-square matrix.");
  TRealMatrix R = CreateUninitialized(FSize);
  for (int32_t i = 0; i < FSize.FRows; ++i)
    for (int32_t j = 0; j < FSize.FCols; ++j) {
      R(i, j) = Cofactor(i, j);
      NumericPoll();
    }
  return R;
}

TRealMatrix TRealMatrix::AdjugateMatrix() const { return CofactorMatrix().Transpose(); }

// ---- substitution ----

namespace {

enum class TSolveResult { Ok, Singular };

TSolveResult ForwardCore(const TRealMatrix& L, const TRealVector& b, TRealVector& x, bool UnitDiagonal) {
  if (!L.IsSquare()) Raise(u"ForwardSubstitution: Coefficient matrix isn't square.");
  if (b.Dimension() != L.Cols()) Raise(u"ForwardSubstitution: RHS is of wrong dimension.");
  const int32_t n = L.Rows();
  TRealVector x0(n, 0);
  TQBR* r = x0.Data();
  const TQBR* bb = b.Data();
  // Leading zeros of the solution contribute nothing (a unit right-hand side starts with them).
  int32_t first = 0;
  for (int32_t i = 0; i < n; ++i) {
    TQBR xi = bb[i];
    const TQBR* li = &L(i, 0);
    xi = SubtractProducts(xi, li, r, first, i);
    if (!UnitDiagonal) {
      if (Negligible(li[i])) return TSolveResult::Singular;
      xi = xi / li[i];
    }
    r[i] = xi;
    if (first == i && xi == 0) first = i + 1;
  }
  x = x0;
  return TSolveResult::Ok;
}

TSolveResult BackCore(const TRealMatrix& U, const TRealVector& b, TRealVector& x) {
  if (!U.IsSquare()) Raise(u"BackSubstitution: Coefficient matrix isn't square.");
  if (b.Dimension() != U.Cols()) Raise(u"BackSubstitution: RHS is of wrong dimension.");
  const int32_t n = U.Rows();
  TRealVector x0(n, 0);
  TQBR* r = x0.Data();
  const TQBR* bb = b.Data();
  for (int32_t i = n - 1; i >= 0; --i) {
    TQBR xi = bb[i];
    const TQBR* ui = &U(i, 0);
    xi = SubtractProducts(xi, ui, r, i + 1, n);
    if (Negligible(ui[i])) return TSolveResult::Singular;
    r[i] = xi / ui[i];
  }
  x = x0;
  return TSolveResult::Ok;
}

TRealVector PermutedRHS(const TIndexArray& P, const TRealVector& b) {
  TRealVector y = b.Clone();
  for (std::size_t k = 0; k < P.size(); ++k)
    if (P[k] != -1 && P[k] != static_cast<int32_t>(k)) y.Swap(static_cast<int32_t>(k), P[k]);
  return y;
}

}  // namespace

TRealVector ForwardSubstitution(const TRealMatrix& L, const TRealVector& b, bool UnitDiagonal) {
  TRealVector x;
  if (ForwardCore(L, b, x, UnitDiagonal) == TSolveResult::Singular) Raise(u"ForwardSubstitution: Matrix is singular.");
  return x;
}

bool ForwardSubstitution(const TRealMatrix& L, const TRealVector& b, TRealVector& x, bool UnitDiagonal) {
  return ForwardCore(L, b, x, UnitDiagonal) == TSolveResult::Ok;
}

TRealVector BackSubstitution(const TRealMatrix& U, const TRealVector& b) {
  TRealVector x;
  if (BackCore(U, b, x) == TSolveResult::Singular) Raise(u"BackSubstitution: Matrix is singular.");
  return x;
}

bool BackSubstitution(const TRealMatrix& U, const TRealVector& b, TRealVector& x) {
  return BackCore(U, b, x) == TSolveResult::Ok;
}

TRealVector LUSysSolve(const TRealMatrix& LU, const TIndexArray& P, const TRealVector& b) {
  if (static_cast<std::size_t>(b.Dimension()) != P.size()) Raise(u"LUSysSolve: RHS is of wrong dimension.");
  return BackSubstitution(LU, ForwardSubstitution(LU, PermutedRHS(P, b), true));
}

bool TryLUSysSolve(const TRealMatrix& LU, const TIndexArray& P, const TRealVector& b, TRealVector& x) {
  if (static_cast<std::size_t>(b.Dimension()) != P.size()) Raise(u"TryLUSysSolve: RHS is of wrong dimension.");
  TRealVector z;
  if (!ForwardSubstitution(LU, PermutedRHS(P, b), z, true)) return false;
  return BackSubstitution(LU, z, x);
}

// ---- systems ----

TRealVector SysSolve(const TRealMatrix& A, const TRealVector& b) {
  if (!A.IsSquare()) Raise(u"Coefficient matrix isn't square.");
  TRealMatrix LU;
  TIndexArray P;
  LUDecompose(A, LU, P);
  return LUSysSolve(LU, P, b);
}

TRealMatrix SysSolve(const TRealMatrix& A, const TRealMatrix& B) {
  if (!A.IsSquare()) Raise(u"Coefficient matrix isn't square.");
  TRealMatrix LU;
  TIndexArray P;
  LUDecompose(A, LU, P);
  if (B.Rows() != A.Rows()) Raise(u"LUSysSolve: RHS is of wrong dimension.");
  TRealMatrix X = TRealMatrix::CreateUninitialized(B.Size());
  for (int32_t j = 0; j < B.Cols(); ++j) {
    X.SetCol(j, LUSysSolve(LU, P, B.GetCol(j)));
    NumericPoll();
  }
  return X;
}

bool TrySysSolve(const TRealMatrix& A, const TRealMatrix& B, TRealMatrix& X) {
  TRealMatrix LU;
  TIndexArray P;
  LUDecompose(A, LU, P);
  if (B.Rows() != A.Rows()) Raise(u"TryLUSysSolve: RHS is of wrong dimension.");
  TRealMatrix R = TRealMatrix::CreateUninitialized(B.Size());
  for (int32_t j = 0; j < B.Cols(); ++j) {
    TRealVector x;
    if (!TryLUSysSolve(LU, P, B.GetCol(j), x)) return false;
    R.SetCol(j, x);
  }
  X = R;
  return true;
}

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
