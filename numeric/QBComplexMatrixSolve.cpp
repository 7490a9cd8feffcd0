// Gaussian elimination on complex matrices: logged row operations, echelon forms, LU, determinant, inverse,
// powers, cofactors, substitution and linear systems.
#include <cmath>

#include "QBComplexMatrix.h"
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

// The pivot search compares squared moduli. A column counts as having no pivot only when its largest
// squared modulus is at most 1e-32, the square of the 1e-16 margin used everywhere else: with the
// margin itself (moduli up to 1e-8) determinant, rank and inverse would disagree on diag(1e-9, 1).
void LUDecompose(const TComplexMatrix& A, TComplexMatrix& LU, TIndexArray& P) {
  if (!A.IsSquare()) Raise(u"LU decomposition only implemented for square matrices.");
  if (A.IsEmpty()) throw Exception(u"Matrix is empty.");
  const int32_t n = A.Rows();
  TComplexMatrix R = A.Clone();
  TIndexArray piv(static_cast<std::size_t>(n));
  constexpr TQBR kPivotMargin = 1e-32L;
  for (int32_t k = 0; k + 1 < n; ++k) {
    int32_t g = n - 1;
    TQBR best = R(n - 1, k).Re * R(n - 1, k).Re + R(n - 1, k).Im * R(n - 1, k).Im;
    for (int32_t r = n - 2; r >= k; --r) {
      const TQBC& z = R(r, k);
      const TQBR q = z.Re * z.Re + z.Im * z.Im;
      if (std::isgreater(q, best)) {
        best = q;
        g = r;
      }
    }
    if (IsZero(best, kPivotMargin)) {
      piv[k] = -1;
    } else {
      piv[k] = g;
      if (g != k) R.RowSwap(g, k);
      const TQBC* uk = &R(k, 0);
      for (int32_t r = k + 1; r < n; ++r) {
        TQBC* ar = &R(r, 0);
        ar[k] = ar[k] / uk[k];
        const TQBC m = ar[k];
        for (int32_t c = k + 1; c < n; ++c) ar[c] = ar[c] - m * uk[c];
      }
    }
    NumericPoll();
  }
  piv[n - 1] = Negligible(R(n - 1, n - 1)) ? -1 : n - 1;
  LU = R;
  P = std::move(piv);
}

void TComplexMatrix::LU(TComplexMatrix& P, TComplexMatrix& L, TComplexMatrix& U) const {
  TComplexMatrix D;
  TIndexArray piv;
  LUDecompose(*this, D, piv);
  const int32_t n = FSize.FRows;
  TComplexMatrix l = D.Clone(), u = D.Clone();
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = i + 1; j < n; ++j) l(i, j) = TQBC();
    l(i, i) = TQBC(1, 0);
    for (int32_t j = 0; j < i; ++j) u(i, j) = TQBC();
  }
  TComplexMatrix p = ComplexIdentityMatrix(n);
  // T·P with T the transposition of rows k and piv[k] is that row exchange applied to P.
  for (int32_t k = 0; k < n; ++k)
    if (piv[k] != -1 && piv[k] != k) p.RowSwap(k, piv[k]);
  P = p;
  L = l;
  U = u;
}

TQBC TComplexMatrix::Determinant() const {
  if (!IsSquare()) Raise(u"Cannot compute determinant of non-square matrix.");
  TComplexMatrix D;
  TIndexArray piv;
  LUDecompose(*this, D, piv);
  const int32_t sign = PivotSign(piv);
  if (sign == 0) return TQBC();
  TQBC prod(1, 0);
  for (int32_t i = 0; i < FSize.FRows; ++i) prod = prod * D(i, i);
  return sign < 0 ? -prod : prod;
}

TComplexMatrix TComplexMatrix::Inverse() const {
  if (!IsSquare()) Raise(u"Cannot compute inverse of non-square matrix.");
  return SysSolve(*this, ComplexIdentityMatrix(FSize.FRows));
}

bool TComplexMatrix::TryInvert(TComplexMatrix& AInverse) const {
  return TrySysSolve(*this, ComplexIdentityMatrix(FSize.FRows), AInverse);
}

TComplexMatrix MatrixPower(const TComplexMatrix& A, int32_t n) {
  if (!A.IsSquare()) Raise(u"Cannot compute power of non-square matrix.");
  const TComplexMatrix F = n < 0 ? A.Inverse() : A;
  const int64_t m = n < 0 ? -static_cast<int64_t>(n) : n;
  TComplexMatrix R = ComplexIdentityMatrix(A.Rows());
  for (int64_t k = 0; k < m; ++k) R = R * F;
  return R;
}

TQBC TComplexMatrix::Minor(int32_t ARow, int32_t ACol) const { return Submatrix(ARow, ACol, false).Determinant(); }

TQBC TComplexMatrix::Cofactor(int32_t ARow, int32_t ACol) const {
  const TQBC m = Minor(ARow, ACol);
  return (ARow + ACol) % 2 == 0 ? m : -m;
}

TComplexMatrix TComplexMatrix::CofactorMatrix() const {
  if (!IsSquare()) Raise(u"Cannot compute cofactor matrix of non-square matrix.");
  TComplexMatrix R = CreateUninitialized(FSize);
  for (int32_t i = 0; i < FSize.FRows; ++i)
    for (int32_t j = 0; j < FSize.FCols; ++j) {
      R(i, j) = Cofactor(i, j);
      NumericPoll();
    }
  return R;
}

TComplexMatrix TComplexMatrix::AdjugateMatrix() const { return CofactorMatrix().Transpose(); }

// ---- substitution ----

namespace {

enum class TSolveResult { Ok, Singular };

TSolveResult ForwardCore(const TComplexMatrix& L, const TComplexVector& b, TComplexVector& x, bool UnitDiagonal) {
  if (!L.IsSquare()) Raise(u"ForwardSubstitution: Coefficient matrix isn't square.");
  if (b.Dimension() != L.Cols()) Raise(u"ForwardSubstitution: RHS is of wrong dimension.");
  const int32_t n = L.Rows();
  std::vector<TQBC> r(static_cast<std::size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    TQBC xi = b[i];
    const TQBC* li = &L(i, 0);
    for (int32_t t = 0; t < i; ++t) xi = xi - li[t] * r[t];
    if (!UnitDiagonal) {
      if (Negligible(li[i])) return TSolveResult::Singular;
      xi = xi / li[i];
    }
    r[i] = xi;
  }
  x = TComplexVector(std::move(r));
  return TSolveResult::Ok;
}

TSolveResult BackCore(const TComplexMatrix& U, const TComplexVector& b, TComplexVector& x) {
  if (!U.IsSquare()) Raise(u"BackSubstitution: Coefficient matrix isn't square.");
  if (b.Dimension() != U.Cols()) Raise(u"BackSubstitution: RHS is of wrong dimension.");
  const int32_t n = U.Rows();
  std::vector<TQBC> r(static_cast<std::size_t>(n));
  for (int32_t i = n - 1; i >= 0; --i) {
    TQBC xi = b[i];
    const TQBC* ui = &U(i, 0);
    for (int32_t t = i + 1; t < n; ++t) xi = xi - ui[t] * r[t];
    if (Negligible(ui[i])) return TSolveResult::Singular;
    r[i] = xi / ui[i];
  }
  x = TComplexVector(std::move(r));
  return TSolveResult::Ok;
}

TComplexVector PermutedRHS(const TIndexArray& P, const TComplexVector& b) {
  TComplexVector y = b.Clone();
  for (std::size_t k = 0; k < P.size(); ++k)
    if (P[k] != -1 && P[k] != static_cast<int32_t>(k)) y.Swap(static_cast<int32_t>(k), P[k]);
  return y;
}

}  // namespace

TComplexVector ForwardSubstitution(const TComplexMatrix& L, const TComplexVector& b, bool UnitDiagonal) {
  TComplexVector x;
  if (ForwardCore(L, b, x, UnitDiagonal) == TSolveResult::Singular) Raise(u"ForwardSubstitution: Matrix is singular.");
  return x;
}

bool ForwardSubstitution(const TComplexMatrix& L, const TComplexVector& b, TComplexVector& x, bool UnitDiagonal) {
  return ForwardCore(L, b, x, UnitDiagonal) == TSolveResult::Ok;
}

TComplexVector BackSubstitution(const TComplexMatrix& U, const TComplexVector& b) {
  TComplexVector x;
  if (BackCore(U, b, x) == TSolveResult::Singular) Raise(u"BackSubstitution: Matrix is singular.");
  return x;
}

bool BackSubstitution(const TComplexMatrix& U, const TComplexVector& b, TComplexVector& x) {
  return BackCore(U, b, x) == TSolveResult::Ok;
}

TComplexVector LUSysSolve(const TComplexMatrix& LU, const TIndexArray& P, const TComplexVector& b) {
  if (static_cast<std::size_t>(b.Dimension()) != P.size()) Raise(u"LUSysSolve: RHS is of wrong dimension.");
  return BackSubstitution(LU, ForwardSubstitution(LU, PermutedRHS(P, b), true));
}

bool TryLUSysSolve(const TComplexMatrix& LU, const TIndexArray& P, const TComplexVector& b, TComplexVector& x) {
  if (static_cast<std::size_t>(b.Dimension()) != P.size()) Raise(u"TryLUSysSolve: RHS is of wrong dimension.");
  TComplexVector z;
  if (!ForwardSubstitution(LU, PermutedRHS(P, b), z, true)) return false;
  return BackSubstitution(LU, z, x);
}

// ---- systems ----

TComplexVector SysSolve(const TComplexMatrix& A, const TComplexVector& b) {
  if (!A.IsSquare()) Raise(u"Coefficient matrix isn't square.");
  TComplexMatrix LU;
  TIndexArray P;
  LUDecompose(A, LU, P);
  return LUSysSolve(LU, P, b);
}

// One decomposition, then each column; unlike the real twin there is no poll between columns.
TComplexMatrix SysSolve(const TComplexMatrix& A, const TComplexMatrix& B) {
  if (!A.IsSquare()) Raise(u"Coefficient matrix isn't square.");
  TComplexMatrix LU;
  TIndexArray P;
  LUDecompose(A, LU, P);
  if (B.Rows() != A.Rows()) Raise(u"LUSysSolve: RHS is of wrong dimension.");
  TComplexMatrix X = TComplexMatrix::CreateUninitialized(B.Size());
  for (int32_t j = 0; j < B.Cols(); ++j) X.SetCol(j, LUSysSolve(LU, P, B.GetCol(j)));
  return X;
}

bool TrySysSolve(const TComplexMatrix& A, const TComplexMatrix& B, TComplexMatrix& X) {
  TComplexMatrix LU;
  TIndexArray P;
  LUDecompose(A, LU, P);
  if (B.Rows() != A.Rows()) Raise(u"TryLUSysSolve: RHS is of wrong dimension.");
  TComplexMatrix R = TComplexMatrix::CreateUninitialized(B.Size());
  for (int32_t j = 0; j < B.Cols(); ++j) {
    TComplexVector x;
    if (!TryLUSysSolve(LU, P, B.GetCol(j), x)) return false;
    R.SetCol(j, x);
  }
  X = R;
  return true;
}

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
