// The loops the real and the complex matrices share, as templates over the scalar (private to numeric/):
// the scalar rules, elimination, substitution and the LU factorisation's arithmetic.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "QBComplexMatrix.h"
#include "QBLUFactorization.h"
#include "QBNumErrors.h"
#include "QBNumUtils.h"
#include "QBPollHook.h"
#include "QBRealMatrix.h"

namespace QBMatrixCore {

[[noreturn]] inline void Raise(const char16_t* AMessage) { throw EMathException(String(AMessage)); }

// What the generic loops need to know of a scalar type.
template <typename T>
struct TScalarRules;

template <>
struct TScalarRules<TQBR> {
  using TMatrix = TRealMatrix;
  using TVector = TRealVector;
  // The pivot search and the polling of solves with many right-hand sides differ between the twins.
  static constexpr bool PollPerSolvedColumn = true;
  static TQBR Magnitude(TQBR x) { return std::fabs(x); }
  // The pivot search compares magnitudes; a column without a pivot has magnitudes within 1e-16.
  static TQBR PivotKey(TQBR x) { return std::fabs(x); }
  static bool PivotKeyIsZero(TQBR q) { return IsZero(q, 0); }
  // Zero decisions of elimination are absolute: |x| ≤ 1e-16 (a NaN passes, as in every tolerance test).
  static bool Negligible(TQBR x) { return IsZero(x, 0); }
  static bool IsZeroEps(TQBR x, TQBR Epsilon) { return IsZero(x, Epsilon); }
  static bool Agree(TQBR a, TQBR b, TQBR Epsilon) { return SameValue(a, b, Epsilon); }
  static TQBR Conj(TQBR x) { return x; }
  static TQBR RealPart(TQBR x) { return x; }
  // 0 / pivot is a zero with the quotient's sign; the division itself is the slow part.
  static TQBR Quotient(TQBR x, TQBR pivot) {
    return x == 0 ? (std::signbit(x) != std::signbit(pivot) ? -0.0L : 0.0L) : x / pivot;
  }
  static TMatrix Identity(int32_t n) { return IdentityMatrix(n); }
};

template <>
struct TScalarRules<TQBC> {
  using TMatrix = TComplexMatrix;
  using TVector = TComplexVector;
  static constexpr bool PollPerSolvedColumn = false;
  static TQBR Magnitude(const TQBC& z) { return z.Modulus(); }
  // Squared moduli: a column counts as having no pivot only when its largest one is at most 1e-32, the
  // square of the 1e-16 margin used everywhere else (with the margin itself, moduli up to 1e-8,
  // determinant, rank and inverse would disagree on diag(1e-9, 1)).
  static TQBR PivotKey(const TQBC& z) { return z.Re * z.Re + z.Im * z.Im; }
  static bool PivotKeyIsZero(TQBR q) { return IsZero(q, 1e-32L); }
  // Both parts at most 1e-16; a NaN part is never zero.
  static bool Negligible(const TQBC& z) { return QBComplexMatrixRules::ElementIsZero(z, 0); }
  static bool IsZeroEps(const TQBC& z, TQBR Epsilon) { return QBComplexMatrixRules::ElementIsZero(z, Epsilon); }
  static bool Agree(const TQBC& a, const TQBC& b, TQBR Epsilon) {
    return QBComplexMatrixRules::ElementsAgree(a, b, Epsilon);
  }
  static TQBC Conj(const TQBC& z) { return z.Conjugate(); }
  static TQBR RealPart(const TQBC& z) { return z.Re; }
  static TQBC Quotient(const TQBC& x, const TQBC& pivot) { return x / pivot; }
  static TMatrix Identity(int32_t n) { return ComplexIdentityMatrix(n); }
};

// ---- inner loops ----
// They live in small functions of their own: there the compiler keeps the x87 accumulators in registers
// instead of storing and reloading them on every step. The arithmetic is that of the plain loops.

template <typename T>
[[gnu::noinline]] T SubtractProducts(T x, const T* a, const T* b, int32_t from, int32_t to) {
  for (int32_t t = from; t < to; ++t) x = x - a[t] * b[t];
  return x;
}

// row − m₀·u₀ − m₁·u₁ − … for the listed multiples (at most four), in list order, per element.
template <typename T>
[[gnu::noinline]] void ApplyMultiples(T* row, const T* const* u, const T* m, int32_t count, int32_t from, int32_t to) {
  switch (count) {
    case 1: {
      const T m0 = m[0];
      const T* u0 = u[0];
      for (int32_t c = from; c < to; ++c) row[c] = row[c] - m0 * u0[c];
      break;
    }
    case 2: {
      const T m0 = m[0], m1 = m[1];
      const T *u0 = u[0], *u1 = u[1];
      for (int32_t c = from; c < to; ++c) {
        T x = row[c];
        x = x - m0 * u0[c];
        row[c] = x - m1 * u1[c];
      }
      break;
    }
    case 3: {
      const T m0 = m[0], m1 = m[1], m2 = m[2];
      const T *u0 = u[0], *u1 = u[1], *u2 = u[2];
      for (int32_t c = from; c < to; ++c) {
        T x = row[c];
        x = x - m0 * u0[c];
        x = x - m1 * u1[c];
        row[c] = x - m2 * u2[c];
      }
      break;
    }
    case 4: {
      const T m0 = m[0], m1 = m[1], m2 = m[2], m3 = m[3];
      const T *u0 = u[0], *u1 = u[1], *u2 = u[2], *u3 = u[3];
      for (int32_t c = from; c < to; ++c) {
        T x = row[c];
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

// ---- LU factorisation ----

// Gaussian elimination with partial pivoting of the n×n row-major array a in place: L's multipliers below
// the diagonal, U on and above it; piv[k] is the row exchanged with row k at step k, or −1 when column k
// has no pivot. The steps are taken in blocks of four with delayed updates: every element below and right
// of a block receives that block's row updates in step order in one pass, so each element gets exactly
// the operations of the step-by-step elimination, in the same order. Polls after each step.
template <typename T>
void FactorLU(T* a, int32_t n, TIndexArray& piv) {
  using R = TScalarRules<T>;
  constexpr int32_t kBlock = 4;
  piv.assign(static_cast<std::size_t>(n), 0);
  const std::size_t stride = static_cast<std::size_t>(n);
  auto row = [&](int32_t r) { return a + static_cast<std::size_t>(r) * stride; };
  const T* u[kBlock];
  T m[kBlock];
  for (int32_t k0 = 0; k0 + 1 < n; k0 += kBlock) {
    const int32_t k1 = std::min(k0 + kBlock, n - 1);  // steps k0 … k1 − 1
    // Collects the pending multiples of steps k0 … last − 1 for row r.
    auto pending = [&](int32_t r, int32_t last) {
      int32_t count = 0;
      for (int32_t t = k0; t < last; ++t)
        if (piv[t] != -1 && !(row(r)[t] == T(0))) {
          u[count] = row(t);
          m[count++] = row(r)[t];
        }
      return count;
    };
    // The multipliers of step k − 1 are formed in the pass of step k (and those of the block's last
    // step in the pass over the rows below it), so each step walks the rows once.
    auto multiplier = [&](T* ar, int32_t k) {
      if (k < k0 || piv[k] == -1) return;
      ar[k] = R::Quotient(ar[k], row(k)[k]);
    };
    for (int32_t k = k0; k < k1; ++k) {
      // Column k of rows k … n − 1 is brought up to date with the block's earlier steps while the pivot
      // is searched upward from the last row (a row wins only with a strictly larger key).
      int32_t g = n - 1;
      TQBR best = 0;
      for (int32_t r = n - 1; r >= k; --r) {
        T* ar = row(r);
        if (k > k0) {
          multiplier(ar, k - 1);
          const int32_t count = pending(r, k);
          if (count > 0) ApplyMultiples(ar, u, m, count, k, k + 1);
        }
        const TQBR key = R::PivotKey(ar[k]);
        if (r == n - 1) {
          best = key;
        } else if (std::isgreater(key, best)) {
          best = key;
          g = r;
        }
      }
      piv[k] = R::PivotKeyIsZero(best) ? -1 : g;
      if (piv[k] != -1 && g != k) std::swap_ranges(row(g), row(g) + n, row(k));
      // Later steps leave row k alone: it is final once it has this block's earlier updates.
      const int32_t count = pending(k, k);
      if (count > 0) ApplyMultiples(row(k), u, m, count, k + 1, n);
      NumericPoll();
    }
    // Rows below the block: the last step's multipliers, then the block's updates right of it in step order.
    for (int32_t r = k1; r < n; ++r) {
      T* ar = row(r);
      multiplier(ar, k1 - 1);
      const int32_t count = pending(r, k1);
      if (count > 0) ApplyMultiples(ar, u, m, count, k1, n);
    }
  }
  piv[n - 1] = R::Negligible(row(n - 1)[n - 1]) ? -1 : n - 1;
}

// ---- substitution ----

enum class TSolveResult { Ok, Singular };

// Solves L·x = b for the lower triangle of the n×n row-major array l (its diagonal taken as 1 when
// AUnitDiagonal); x may be b. Leading zeros of the solution contribute nothing (a unit right-hand side
// starts with them).
template <typename T>
TSolveResult ForwardSolve(const T* l, int32_t n, const T* b, T* x, bool AUnitDiagonal) {
  using R = TScalarRules<T>;
  int32_t first = 0;
  for (int32_t i = 0; i < n; ++i) {
    const T* li = l + static_cast<std::size_t>(i) * n;
    T xi = SubtractProducts(b[i], li, x, first, i);
    if (!AUnitDiagonal) {
      if (R::Negligible(li[i])) return TSolveResult::Singular;
      xi = xi / li[i];
    }
    x[i] = xi;
    if (first == i && xi == T(0)) first = i + 1;
  }
  return TSolveResult::Ok;
}

// Solves U·x = b for the upper triangle of u; x may be b.
template <typename T>
TSolveResult BackSolve(const T* u, int32_t n, const T* b, T* x) {
  using R = TScalarRules<T>;
  for (int32_t i = n - 1; i >= 0; --i) {
    const T* ui = u + static_cast<std::size_t>(i) * n;
    const T xi = SubtractProducts(b[i], ui, x, i + 1, n);
    if (R::Negligible(ui[i])) return TSolveResult::Singular;
    x[i] = xi / ui[i];
  }
  return TSolveResult::Ok;
}

// The substitution routines of the public interface: their checks, messages and results.
template <typename T>
TSolveResult Substitute(const typename TScalarRules<T>::TMatrix& A, const typename TScalarRules<T>::TVector& b,
                        typename TScalarRules<T>::TVector& x, bool AForward, bool AUnitDiagonal) {
  using TVector = typename TScalarRules<T>::TVector;
  if (!A.IsSquare())
    Raise(AForward ? u"ForwardSubstitution: Coefficient matrix isn't square."
                   : u"BackSubstitution: Coefficient matrix isn't square.");
  if (b.Dimension() != A.Cols())
    Raise(AForward ? u"ForwardSubstitution: RHS is of wrong dimension." : u"BackSubstitution: RHS is of wrong dimension.");
  const int32_t n = A.Rows();
  TVector r(n, T(0));
  const TSolveResult result =
      AForward ? ForwardSolve(A.Data(), n, b.Data(), r.Data(), AUnitDiagonal) : BackSolve(A.Data(), n, b.Data(), r.Data());
  if (result == TSolveResult::Ok) x = r;
  return result;
}

// b with the rows exchanged as the pivots say (P·b), in place.
template <typename T>
void PermuteForward(const TIndexArray& P, T* b) {
  for (std::size_t k = 0; k < P.size(); ++k)
    if (P[k] != -1 && P[k] != static_cast<int32_t>(k)) std::swap(b[k], b[P[k]]);
}

// Pᵀ·b, in place: the exchanges undone in reverse order.
template <typename T>
void PermuteBackward(const TIndexArray& P, T* b) {
  for (std::size_t k = P.size(); k-- > 0;)
    if (P[k] != -1 && P[k] != static_cast<int32_t>(k)) std::swap(b[k], b[P[k]]);
}

// x = U⁻¹·L⁻¹·P·b through the factors; x may be b.
template <typename T>
TSolveResult SolveWithFactors(const T* lu, const TIndexArray& P, const T* b, T* x) {
  const int32_t n = static_cast<int32_t>(P.size());
  if (x != b) std::copy(b, b + n, x);
  PermuteForward(P, x);
  ForwardSolve(lu, n, x, x, true);
  return BackSolve(lu, n, x, x);
}

template <typename T>
typename TScalarRules<T>::TVector SubstituteOrRaise(const typename TScalarRules<T>::TMatrix& A,
                                                    const typename TScalarRules<T>::TVector& b, bool AForward,
                                                    bool AUnitDiagonal) {
  typename TScalarRules<T>::TVector x;
  if (Substitute<T>(A, b, x, AForward, AUnitDiagonal) == TSolveResult::Singular)
    Raise(AForward ? u"ForwardSubstitution: Matrix is singular." : u"BackSubstitution: Matrix is singular.");
  return x;
}

// LUSysSolve and TryLUSysSolve on factors handed in by the caller (checked as the substitutions check).
template <typename T>
typename TScalarRules<T>::TVector FactorSolve(const typename TScalarRules<T>::TMatrix& LU, const TIndexArray& P,
                                              const typename TScalarRules<T>::TVector& b) {
  if (static_cast<std::size_t>(b.Dimension()) != P.size()) Raise(u"LUSysSolve: RHS is of wrong dimension.");
  typename TScalarRules<T>::TVector y = b.Clone();
  PermuteForward(P, y.Data());
  return SubstituteOrRaise<T>(LU, SubstituteOrRaise<T>(LU, y, true, true), false, false);
}

template <typename T>
bool TryFactorSolve(const typename TScalarRules<T>::TMatrix& LU, const TIndexArray& P,
                    const typename TScalarRules<T>::TVector& b, typename TScalarRules<T>::TVector& x) {
  if (static_cast<std::size_t>(b.Dimension()) != P.size()) Raise(u"TryLUSysSolve: RHS is of wrong dimension.");
  typename TScalarRules<T>::TVector y = b.Clone(), z;
  PermuteForward(P, y.Data());
  if (Substitute<T>(LU, y, z, true, true) != TSolveResult::Ok) return false;
  return Substitute<T>(LU, z, x, false, false) == TSolveResult::Ok;
}

// ---- operations through one factorisation ----

template <typename TMatrix>
auto DeterminantOf(const TMatrix& A) {
  if (!A.IsSquare()) Raise(u"Cannot compute determinant of non-square matrix.");
  return TLUFactorization<std::remove_cvref_t<decltype(A(0, 0))>>(A).Determinant();
}

template <typename TMatrix>
TMatrix InverseOf(const TMatrix& A) {
  if (!A.IsSquare()) Raise(u"Cannot compute inverse of non-square matrix.");
  return TLUFactorization<std::remove_cvref_t<decltype(A(0, 0))>>(A).Inverse();
}

template <typename TMatrix>
void FactorsOf(const TMatrix& A, TMatrix& P, TMatrix& L, TMatrix& U) {
  const TLUFactorization<std::remove_cvref_t<decltype(A(0, 0))>> F(A);
  P = F.P();
  L = F.L();
  U = F.U();
}

template <typename TVector, typename TMatrix>
TVector SystemSolve(const TMatrix& A, const TVector& b) {
  if (!A.IsSquare()) Raise(u"Coefficient matrix isn't square.");
  return TLUFactorization<std::remove_cvref_t<decltype(A(0, 0))>>(A).Solve(b);
}

// Aⁿ by repeated squaring (A⁻¹ first for negative n); no square is formed beyond the last one needed.
template <typename TMatrix>
TMatrix PowerOf(const TMatrix& A, int32_t n) {
  if (!A.IsSquare()) Raise(u"Cannot compute power of non-square matrix.");
  using T = std::remove_cvref_t<decltype(A(0, 0))>;
  TMatrix base = n < 0 ? A.Inverse() : A.Clone();
  uint32_t m = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
  if (m == 0) return TScalarRules<T>::Identity(A.Rows());
  TMatrix R;
  bool started = false;
  for (;;) {
    if (m & 1u) {
      R = started ? R * base : base;
      started = true;
    }
    m >>= 1;
    if (m == 0) return R;
    base = base * base;
  }
}

template <typename TMatrix>
auto CofactorOf(const TMatrix& A, int32_t ARow, int32_t ACol) {
  const auto m = A.Minor(ARow, ACol);
  return (ARow + ACol) % 2 == 0 ? m : -m;
}

template <typename TMatrix>
TMatrix CofactorMatrixOf(const TMatrix& A) {
  if (!A.IsSquare()) Raise(u"Cannot compute cofactor matrix of non-square matrix.");
  TMatrix R = TMatrix::CreateUninitialized(A.Size());
  for (int32_t i = 0; i < A.Rows(); ++i)
    for (int32_t j = 0; j < A.Cols(); ++j) {
      R(i, j) = A.Cofactor(i, j);
      NumericPoll();
    }
  return R;
}

}  // namespace QBMatrixCore
