// Tests that classify a complex matrix: zero patterns, structured and algebraic forms, dominance, row tests.
#include <cmath>

#include "QBNumErrors.h"
#include "QBComplexMatrix.h"

namespace {

using QBComplexMatrixRules::ElementIsZero;
using QBComplexMatrixRules::ElementsAgree;

bool Z(const TQBC& z, TQBR Epsilon) { return ElementIsZero(z, Epsilon); }
bool Agree(const TQBC& a, const TQBC& b, TQBR Epsilon) { return ElementsAgree(a, b, Epsilon); }


// True when APass holds for every element (i, j); stops at the first failure and allocates nothing.
template <typename F>
bool AllElements(const TComplexMatrix& A, F APass) {
  for (int32_t i = 0; i < A.Rows(); ++i)
    for (int32_t j = 0; j < A.Cols(); ++j)
      if (!APass(i, j, A(i, j))) return false;
  return true;
}

}  // namespace

// ---- row tests ----

int32_t TComplexMatrix::PivotPos(int32_t ARow, TQBR Epsilon) const {
  CheckRowIndex(ARow);
  for (int32_t j = 0; j < FSize.FCols; ++j)
    if (!Z((*this)(ARow, j), Epsilon)) return j;
  return -1;
}

bool TComplexMatrix::IsZeroRow(int32_t ARow, TQBR Epsilon) const { return PivotPos(ARow, Epsilon) == -1; }

bool TComplexMatrix::IsEssentiallyZeroRow(int32_t ARow, TQBR Epsilon) const {
  const int32_t p = PivotPos(ARow, Epsilon);
  return p == -1 || p == FSize.FCols - 1;
}

int32_t TComplexMatrix::NumZeroRows(TQBR AEpsilon) const {
  int32_t n = 0;
  for (int32_t i = 0; i < FSize.FRows; ++i)
    if (PivotPos(i, AEpsilon) == -1) ++n;
  return n;
}

int32_t TComplexMatrix::NumTrailingZeroRows(TQBR AEpsilon) const {
  int32_t n = 0;
  for (int32_t i = FSize.FRows - 1; i >= 0 && PivotPos(i, AEpsilon) == -1; --i) ++n;
  return n;
}

// ---- zero patterns ----

bool TComplexMatrix::IsZeroMatrix(TQBR Epsilon) const {
  return AllElements(*this, [=](int32_t, int32_t, const TQBC& a) { return Z(a, Epsilon); });
}

bool TComplexMatrix::IsIdentity(TQBR Epsilon) const {
  return IsSquare() &&
         AllElements(*this, [=](int32_t i, int32_t j, const TQBC& a) { return Agree(a, i == j ? 1 : 0, Epsilon); });
}

bool TComplexMatrix::IsDiagonal(TQBR Epsilon) const {
  return AllElements(*this, [=](int32_t i, int32_t j, const TQBC& a) { return i == j || Z(a, Epsilon); });
}

bool TComplexMatrix::IsScalar(TQBR Epsilon) const {
  if (!IsSquare() || !IsDiagonal(Epsilon)) return false;
  for (int32_t i = 0; i < FSize.FRows; ++i)
    if (!Agree((*this)(i, i), (*this)(0, 0), Epsilon)) return false;
  return true;
}

bool TComplexMatrix::IsAntiDiagonal(TQBR Epsilon) const {
  const int32_t n = FSize.FRows;
  return IsSquare() &&
         AllElements(*this, [=](int32_t i, int32_t j, const TQBC& a) { return i + j == n - 1 || Z(a, Epsilon); });
}

bool TComplexMatrix::IsReversal(TQBR Epsilon) const {
  if (!IsAntiDiagonal(Epsilon)) return false;
  const int32_t n = FSize.FRows;
  for (int32_t i = 0; i < n; ++i)
    if (!Agree((*this)(i, n - 1 - i), 1, Epsilon)) return false;
  return true;
}

bool TComplexMatrix::IsUpperTriangular(TQBR Epsilon) const {
  return AllElements(*this, [=](int32_t i, int32_t j, const TQBC& a) { return j >= i || Z(a, Epsilon); });
}

bool TComplexMatrix::IsLowerTriangular(TQBR Epsilon) const {
  return AllElements(*this, [=](int32_t i, int32_t j, const TQBC& a) { return j <= i || Z(a, Epsilon); });
}

bool TComplexMatrix::IsTriangular(TQBR Epsilon) const { return IsUpperTriangular(Epsilon) || IsLowerTriangular(Epsilon); }

bool TComplexMatrix::IsUpperHessenberg(TQBR Epsilon) const {
  return AllElements(*this, [=](int32_t i, int32_t j, const TQBC& a) { return j > i - 2 || Z(a, Epsilon); });
}

bool TComplexMatrix::IsLowerHessenberg(TQBR Epsilon) const {
  return AllElements(*this, [=](int32_t i, int32_t j, const TQBC& a) { return i > j - 2 || Z(a, Epsilon); });
}

bool TComplexMatrix::IsTridiagonal(TQBR Epsilon) const {
  return IsSquare() && IsUpperHessenberg(Epsilon) && IsLowerHessenberg(Epsilon);
}

bool TComplexMatrix::IsUpperBidiagonal(TQBR Epsilon) const {
  return IsTridiagonal(Epsilon) && GetSubdiagonal().IsZeroVector(Epsilon);
}

bool TComplexMatrix::IsLowerBidiagonal(TQBR Epsilon) const {
  return IsTridiagonal(Epsilon) && GetSuperdiagonal().IsZeroVector(Epsilon);
}

bool TComplexMatrix::IsBidiagonal(TQBR Epsilon) const {
  return IsTridiagonal(Epsilon) && (GetSubdiagonal().IsZeroVector(Epsilon) || GetSuperdiagonal().IsZeroVector(Epsilon));
}

bool TComplexMatrix::IsRowEchelonForm(TQBR Epsilon) const {
  int32_t below = -1;
  for (int32_t i = FSize.FRows - 1; i >= 0; --i) {
    const int32_t p = PivotPos(i, Epsilon);
    if (below >= 0 && (p == -1 || p >= below)) return false;
    below = p;
  }
  return true;
}

bool TComplexMatrix::IsReducedRowEchelonForm(TQBR Epsilon) const {
  int32_t below = -1;
  for (int32_t i = FSize.FRows - 1; i >= 0; --i) {
    const int32_t p = PivotPos(i, Epsilon);
    if (below >= 0 && (p == -1 || p >= below)) return false;
    if (p >= 0) {
      if (!Agree((*this)(i, p), 1, Epsilon)) return false;
      for (int32_t r = 0; r < i; ++r)
        if (!Z((*this)(r, p), Epsilon)) return false;
    }
    below = p;
  }
  return true;
}

// ---- algebraic properties ----

bool TComplexMatrix::IsSymmetric(TQBR Epsilon) const { return IsSquare() && SameMatrixEps(*this, Transpose(), Epsilon); }

bool TComplexMatrix::IsSkewSymmetric(TQBR Epsilon) const {
  return IsSquare() && SameMatrixEps(*this, -Transpose(), Epsilon);
}

bool TComplexMatrix::IsHermitian(TQBR Epsilon) const { return IsSquare() && SameMatrixEps(*this, Adjoint(), Epsilon); }

bool TComplexMatrix::IsSkewHermitian(TQBR Epsilon) const {
  return IsSquare() && SameMatrixEps(*this, -Adjoint(), Epsilon);
}

bool TComplexMatrix::IsUnitary(TQBR Epsilon) const { return IsSquare() && (Adjoint() * *this).IsIdentity(Epsilon); }

// Plain transpose, no conjugation.
bool TComplexMatrix::IsOrthogonal(TQBR Epsilon) const { return IsSquare() && (Transpose() * *this).IsIdentity(Epsilon); }

bool TComplexMatrix::IsNormal(TQBR Epsilon) const { return CommutesWith(Adjoint(), Epsilon); }

bool TComplexMatrix::IsBinary(TQBR Epsilon) const {
  return AllElements(*this,
                     [=](int32_t, int32_t, const TQBC& a) { return Agree(a, 0, Epsilon) || Agree(a, 1, Epsilon); });
}

bool TComplexMatrix::IsPermutation(TQBR Epsilon) const {
  if (!IsSquare() || !IsBinary(Epsilon)) return false;
  const int32_t n = FSize.FRows;
  for (int32_t k = 0; k < n; ++k) {
    int32_t inRow = 0, inCol = 0;
    for (int32_t t = 0; t < n; ++t) {
      if (Agree((*this)(k, t), 1, Epsilon)) ++inRow;
      if (Agree((*this)(t, k), 1, Epsilon)) ++inCol;
    }
    if (inRow != 1 || inCol != 1) return false;
  }
  return true;
}

bool TComplexMatrix::IsCirculant(TQBR Epsilon) const {
  const int32_t n = FSize.FCols;
  for (int32_t r = 1; r < FSize.FRows; ++r)
    for (int32_t c = 0; c < n; ++c)
      if (!Agree((*this)(r, (r + c) % n), (*this)(0, c), Epsilon)) return false;
  return true;
}

bool TComplexMatrix::IsToeplitz(TQBR Epsilon) const {
  for (int32_t i = 1; i < FSize.FRows; ++i)
    for (int32_t j = 1; j < FSize.FCols; ++j)
      if (!Agree((*this)(i, j), i > j ? (*this)(i - j, 0) : (*this)(0, j - i), Epsilon)) return false;
  return true;
}

bool TComplexMatrix::IsHankel(TQBR Epsilon) const {
  const int32_t n = FSize.FCols;
  for (int32_t i = 1; i < FSize.FRows; ++i)
    for (int32_t j = 0; j <= n - 2; ++j) {
      const int32_t s = i + j;
      if (!Agree((*this)(i, j), s < n ? (*this)(0, s) : (*this)(s - n + 1, n - 1), Epsilon)) return false;
    }
  return true;
}

bool TComplexMatrix::IsCentrosymmetric(TQBR Epsilon) const {
  const int32_t n = FSize.FRows;
  return IsSquare() && AllElements(*this, [&](int32_t i, int32_t j, const TQBC& a) {
           return Agree(a, (*this)(n - 1 - i, n - 1 - j), Epsilon);
         });
}

bool TComplexMatrix::IsVandermonde(TQBR Epsilon) const {
  for (int32_t i = 0; i < FSize.FRows; ++i) {
    if (!Agree((*this)(i, 0), 1, Epsilon)) return false;
    for (int32_t j = 2; j < FSize.FCols; ++j)
      if (!Agree((*this)(i, j), cpow((*this)(i, 1), TQBC(j, 0)), Epsilon)) return false;
  }
  return true;
}

bool TComplexMatrix::CommutesWith(const TComplexMatrix& A, TQBR Epsilon) const {
  return SameMatrixEps(*this * A, A * *this, Epsilon);
}

bool TComplexMatrix::IsIdempotent(TQBR Epsilon) const {
  return IsSquare() && SameMatrixEps(*this, *this * *this, Epsilon);
}

bool TComplexMatrix::IsInvolution(TQBR Epsilon) const {
  return IsSquare() && SameMatrixEps(*this * *this, ComplexIdentityMatrix(FSize.FRows), Epsilon);
}

bool TComplexMatrix::IsNilpotent(TQBR Epsilon) const { return IsSquare() && NilpotencyIndex(Epsilon) >= 0; }

int32_t TComplexMatrix::NilpotencyIndex(TQBR Epsilon) const {
  if (!IsSquare()) throw EMathException(u"Cannot find nilpotency index of non-square matrix.");
  if (!Z(Trace(), Epsilon)) return -1;
  const int32_t n = FSize.FRows;
  TComplexMatrix P = *this;
  for (int32_t k = 1; k <= n; ++k) {
    if (P.IsZeroMatrix(Epsilon)) return k;
    if (k < n) P = P * *this;
  }
  return -1;
}

bool TComplexMatrix::IsDiagonallyDominant() const {
  if (!IsSquare()) return false;
  for (int32_t i = 0; i < FSize.FRows; ++i) {
    const TQBR s = DeletedAbsoluteRowSum(i), d = (*this)(i, i).Modulus();
    if (!(std::isgreaterequal(d, s) || SameValue(d, s, 0))) return false;
  }
  return true;
}

bool TComplexMatrix::IsStrictlyDiagonallyDominant() const {
  if (!IsSquare()) return false;
  for (int32_t i = 0; i < FSize.FRows; ++i) {
    const TQBR s = DeletedAbsoluteRowSum(i), d = (*this)(i, i).Modulus();
    if (!(std::isgreater(d, s) && !SameValue(d, s, 0))) return false;
  }
  return true;
}
