// Tests that classify a real matrix: shape, zero patterns, structured and algebraic forms, dominance, row tests.
#include <cmath>

#include "QBNumErrors.h"
#include "QBRealMatrix.h"

namespace {

// True when APass holds for every element (i, j); stops at the first failure and allocates nothing.
template <typename F>
bool AllElements(const TRealMatrix& A, F APass) {
  for (int32_t i = 0; i < A.Rows(); ++i)
    for (int32_t j = 0; j < A.Cols(); ++j)
      if (!APass(i, j, A(i, j))) return false;
  return true;
}

}  // namespace

// ---- row tests ----

int32_t TRealMatrix::PivotPos(int32_t ARow, TQBR Epsilon) const {
  CheckRowIndex(ARow);
  for (int32_t j = 0; j < FSize.FCols; ++j)
    if (!IsZero((*this)(ARow, j), Epsilon)) return j;
  return -1;
}

bool TRealMatrix::IsZeroRow(int32_t ARow, TQBR Epsilon) const { return PivotPos(ARow, Epsilon) == -1; }

bool TRealMatrix::IsEssentiallyZeroRow(int32_t ARow, TQBR Epsilon) const {
  const int32_t p = PivotPos(ARow, Epsilon);
  return p == -1 || p == FSize.FCols - 1;
}

int32_t TRealMatrix::NumZeroRows(TQBR AEpsilon) const {
  int32_t n = 0;
  for (int32_t i = 0; i < FSize.FRows; ++i)
    if (PivotPos(i, AEpsilon) == -1) ++n;
  return n;
}

int32_t TRealMatrix::NumTrailingZeroRows(TQBR AEpsilon) const {
  int32_t n = 0;
  for (int32_t i = FSize.FRows - 1; i >= 0 && PivotPos(i, AEpsilon) == -1; --i) ++n;
  return n;
}

// ---- zero patterns ----

bool TRealMatrix::IsZeroMatrix(TQBR Epsilon) const {
  return AllElements(*this, [=](int32_t, int32_t, TQBR a) { return IsZero(a, Epsilon); });
}

bool TRealMatrix::IsIdentity(TQBR Epsilon) const {
  return IsSquare() &&
         AllElements(*this, [=](int32_t i, int32_t j, TQBR a) { return SameValue(a, i == j ? 1 : 0, Epsilon); });
}

bool TRealMatrix::IsDiagonal(TQBR Epsilon) const {
  return AllElements(*this, [=](int32_t i, int32_t j, TQBR a) { return i == j || IsZero(a, Epsilon); });
}

bool TRealMatrix::IsScalar(TQBR Epsilon) const {
  if (!IsSquare() || !IsDiagonal(Epsilon)) return false;
  for (int32_t i = 0; i < FSize.FRows; ++i)
    if (!SameValue((*this)(i, i), (*this)(0, 0), Epsilon)) return false;
  return true;
}

bool TRealMatrix::IsAntiDiagonal(TQBR Epsilon) const {
  const int32_t n = FSize.FRows;
  return IsSquare() &&
         AllElements(*this, [=](int32_t i, int32_t j, TQBR a) { return i + j == n - 1 || IsZero(a, Epsilon); });
}

bool TRealMatrix::IsReversal(TQBR Epsilon) const {
  if (!IsAntiDiagonal(Epsilon)) return false;
  const int32_t n = FSize.FRows;
  for (int32_t i = 0; i < n; ++i)
    if (!SameValue((*this)(i, n - 1 - i), 1, Epsilon)) return false;
  return true;
}

bool TRealMatrix::IsUpperTriangular(TQBR Epsilon) const {
  return AllElements(*this, [=](int32_t i, int32_t j, TQBR a) { return j >= i || IsZero(a, Epsilon); });
}

bool TRealMatrix::IsLowerTriangular(TQBR Epsilon) const {
  return AllElements(*this, [=](int32_t i, int32_t j, TQBR a) { return j <= i || IsZero(a, Epsilon); });
}

bool TRealMatrix::IsTriangular(TQBR Epsilon) const { return IsUpperTriangular(Epsilon) || IsLowerTriangular(Epsilon); }

bool TRealMatrix::IsUpperHessenberg(TQBR Epsilon) const {
  return AllElements(*this, [=](int32_t i, int32_t j, TQBR a) { return j > i - 2 || IsZero(a, Epsilon); });
}

bool TRealMatrix::IsLowerHessenberg(TQBR Epsilon) const {
  return AllElements(*this, [=](int32_t i, int32_t j, TQBR a) { return i > j - 2 || IsZero(a, Epsilon); });
}

bool TRealMatrix::IsTridiagonal(TQBR Epsilon) const {
  return IsSquare() && IsUpperHessenberg(Epsilon) && IsLowerHessenberg(Epsilon);
}

bool TRealMatrix::IsUpperBidiagonal(TQBR Epsilon) const {
  return IsTridiagonal(Epsilon) && GetSubdiagonal().IsZeroVector(Epsilon);
}

bool TRealMatrix::IsLowerBidiagonal(TQBR Epsilon) const {
  return IsTridiagonal(Epsilon) && GetSuperdiagonal().IsZeroVector(Epsilon);
}

bool TRealMatrix::IsBidiagonal(TQBR Epsilon) const {
  return IsTridiagonal(Epsilon) && (GetSubdiagonal().IsZeroVector(Epsilon) || GetSuperdiagonal().IsZeroVector(Epsilon));
}

bool TRealMatrix::IsRowEchelonForm(TQBR Epsilon) const {
  int32_t below = -1;
  for (int32_t i = FSize.FRows - 1; i >= 0; --i) {
    const int32_t p = PivotPos(i, Epsilon);
    if (below >= 0 && (p == -1 || p >= below)) return false;
    below = p;
  }
  return true;
}

bool TRealMatrix::IsReducedRowEchelonForm(TQBR Epsilon) const {
  int32_t below = -1;
  for (int32_t i = FSize.FRows - 1; i >= 0; --i) {
    const int32_t p = PivotPos(i, Epsilon);
    if (below >= 0 && (p == -1 || p >= below)) return false;
    if (p >= 0) {
      if (!SameValue((*this)(i, p), 1, Epsilon)) return false;
      for (int32_t r = 0; r < i; ++r)
        if (!IsZero((*this)(r, p), Epsilon)) return false;
    }
    below = p;
  }
  return true;
}

// ---- algebraic properties ----

bool TRealMatrix::IsSymmetric(TQBR Epsilon) const { return IsSquare() && SameMatrixEps(*this, Transpose(), Epsilon); }

bool TRealMatrix::IsSkewSymmetric(TQBR Epsilon) const {
  return IsSquare() && SameMatrixEps(*this, -Transpose(), Epsilon);
}

bool TRealMatrix::IsOrthogonal(TQBR Epsilon) const { return IsSquare() && (Transpose() * *this).IsIdentity(Epsilon); }

bool TRealMatrix::IsNormal(TQBR Epsilon) const { return CommutesWith(Transpose(), Epsilon); }

bool TRealMatrix::IsBinary(TQBR Epsilon) const {
  return AllElements(*this,
                     [=](int32_t, int32_t, TQBR a) { return SameValue(a, 0, Epsilon) || SameValue(a, 1, Epsilon); });
}

bool TRealMatrix::IsPermutation(TQBR Epsilon) const {
  if (!IsSquare() || !IsBinary(Epsilon)) return false;
  const int32_t n = FSize.FRows;
  for (int32_t k = 0; k < n; ++k) {
    int32_t inRow = 0, inCol = 0;
    for (int32_t t = 0; t < n; ++t) {
      if (SameValue((*this)(k, t), 1, Epsilon)) ++inRow;
      if (SameValue((*this)(t, k), 1, Epsilon)) ++inCol;
    }
    if (inRow != 1 || inCol != 1) return false;
  }
  return true;
}

bool TRealMatrix::IsCirculant(TQBR Epsilon) const {
  const int32_t n = FSize.FCols;
  for (int32_t r = 1; r < FSize.FRows; ++r)
    for (int32_t c = 0; c < n; ++c)
      if (!SameValue((*this)(r, (r + c) % n), (*this)(0, c), Epsilon)) return false;
  return true;
}

bool TRealMatrix::IsToeplitz(TQBR Epsilon) const {
  for (int32_t i = 1; i < FSize.FRows; ++i)
    for (int32_t j = 1; j < FSize.FCols; ++j)
      if (!SameValue((*this)(i, j), i > j ? (*this)(i - j, 0) : (*this)(0, j - i), Epsilon)) return false;
  return true;
}

bool TRealMatrix::IsHankel(TQBR Epsilon) const {
  const int32_t n = FSize.FCols;
  for (int32_t i = 1; i < FSize.FRows; ++i)
    for (int32_t j = 0; j <= n - 2; ++j) {
      const int32_t s = i + j;
      if (!SameValue((*this)(i, j), s < n ? (*this)(0, s) : (*this)(s - n + 1, n - 1), Epsilon)) return false;
    }
  return true;
}

bool TRealMatrix::IsCentrosymmetric(TQBR Epsilon) const {
  const int32_t n = FSize.FRows;
  return IsSquare() && AllElements(*this, [&](int32_t i, int32_t j, TQBR a) {
           return SameValue(a, (*this)(n - 1 - i, n - 1 - j), Epsilon);
         });
}

bool TRealMatrix::IsVandermonde(TQBR Epsilon) const {
  for (int32_t i = 0; i < FSize.FRows; ++i) {
    if (!SameValue((*this)(i, 0), 1, Epsilon)) return false;
    for (int32_t j = 2; j < FSize.FCols; ++j)
      if (!SameValue((*this)(i, j), RealIntPower((*this)(i, 1), j), Epsilon)) return false;
  }
  return true;
}

bool TRealMatrix::CommutesWith(const TRealMatrix& A, TQBR Epsilon) const {
  return SameMatrixEps(*this * A, A * *this, Epsilon);
}

bool TRealMatrix::IsIdempotent(TQBR Epsilon) const {
  return IsSquare() && SameMatrixEps(*this, *this * *this, Epsilon);
}

bool TRealMatrix::IsInvolution(TQBR Epsilon) const {
  return IsSquare() && SameMatrixEps(*this * *this, IdentityMatrix(FSize.FRows), Epsilon);
}

bool TRealMatrix::IsNilpotent(TQBR Epsilon) const { return IsSquare() && NilpotencyIndex(Epsilon) >= 0; }

int32_t TRealMatrix::NilpotencyIndex(TQBR Epsilon) const {
  if (!IsSquare()) throw EMathException(u"Cannot find nilpotency index of non-square matrix.");
  if (!IsZero(Trace(), Epsilon)) return -1;
  const int32_t n = FSize.FRows;
  TRealMatrix P = *this;
  for (int32_t k = 1; k <= n; ++k) {
    if (P.IsZeroMatrix(Epsilon)) return k;
    if (k < n) P = P * *this;
  }
  return -1;
}

bool TRealMatrix::IsPositive(TQBR Epsilon) const { return TRealVector(FElements).IsPositive(Epsilon); }
bool TRealMatrix::IsNonNegative(TQBR Epsilon) const { return TRealVector(FElements).IsNonNegative(Epsilon); }
bool TRealMatrix::IsNegative(TQBR Epsilon) const { return TRealVector(FElements).IsNegative(Epsilon); }
bool TRealMatrix::IsNonPositive(TQBR Epsilon) const { return TRealVector(FElements).IsNonPositive(Epsilon); }

bool TRealMatrix::IsDiagonallyDominant() const {
  if (!IsSquare()) return false;
  for (int32_t i = 0; i < FSize.FRows; ++i) {
    const TQBR s = DeletedAbsoluteRowSum(i), d = std::fabs((*this)(i, i));
    if (!(std::isgreaterequal(d, s) || SameValue(d, s, 0))) return false;
  }
  return true;
}

bool TRealMatrix::IsStrictlyDiagonallyDominant() const {
  if (!IsSquare()) return false;
  for (int32_t i = 0; i < FSize.FRows; ++i) {
    const TQBR s = DeletedAbsoluteRowSum(i), d = std::fabs((*this)(i, i));
    if (!(std::isgreater(d, s) && !SameValue(d, s, 0))) return false;
  }
  return true;
}
