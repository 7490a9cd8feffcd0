// What the real and the complex matrices share, as templates over the scalar (private to numeric/): the scalar
// rules, elimination, substitution, the LU factorisation's arithmetic and the definitions of TMatrixMembers.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "QBComplexMatrix.h"
#include "QBFormat.h"
#include "QBLUFactorization.h"
#include "QBNumErrors.h"
#include "QBNumUtils.h"
#include "QBPollHook.h"
#include "QBRealMatrix.h"

namespace QBMatrixCore {

[[noreturn]] inline void Raise(const char16_t* AMessage) { throw EMathException(String(AMessage)); }

// A new matrix of type TResult of f applied to each element of A, and one of f applied to the pairs of
// elements of A and B (of one size).
template <typename TResult, typename TMatrix, typename F>
TResult MapElements(const TMatrix& A, F f) {
  TResult R = TResult::CreateUninitialized(A.Size());
  const auto* a = A.Data();
  auto* r = R.Data();
  const std::size_t n = static_cast<std::size_t>(A.Rows()) * static_cast<std::size_t>(A.Cols());
  for (std::size_t i = 0; i < n; ++i) r[i] = f(a[i]);
  return R;
}

template <typename TMatrix, typename F>
TMatrix ZipElements(const TMatrix& A, const TMatrix& B, F f) {
  TMatrix R = TMatrix::CreateUninitialized(A.Size());
  const auto *a = A.Data(), *b = B.Data();
  auto* r = R.Data();
  const std::size_t n = static_cast<std::size_t>(A.Rows()) * static_cast<std::size_t>(A.Cols());
  for (std::size_t i = 0; i < n; ++i) r[i] = f(a[i], b[i]);
  return R;
}

// What the generic loops need to know of a scalar type.
template <typename T>
struct TScalarRules;

template <>
struct TScalarRules<TQBR> : TLinearAlgebraTypes<TQBR> {
  // The pivot search and the polling of solves with many right-hand sides differ between the twins.
  static constexpr bool PollPerSolvedColumn = true;
  static TQBR Magnitude(TQBR x) { return std::fabs(x); }
  // A NaN passes every real tolerance test (the comparisons are quiet).
  static constexpr bool NaNIsNegligible = true;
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
  static TMatrix Adjoint(const TMatrix& A) { return A.Transpose(); }
  static TQBR IntPower(TQBR x, int32_t n) { return RealIntPower(x, n); }
  // t + f·s of a row operation, in the twins' own operand orders.
  static TQBR AddMultiple(TQBR t, TQBR f, TQBR s) { return f * s + t; }
  static String ElementText(const TFormatOptions& AOptions, TQBR x) { return RealToStr(AOptions, x); }
  // No blocks make the 0×0 matrix.
  static constexpr bool DirectSumOfNoneIsError = false;
  static constexpr const char16_t* IsSingularMessage = u"IsSingular: Matrix is not square.";
  static constexpr const char16_t* SetColLengthMessage = u"Incorrect length of array.";
  static constexpr const char16_t* SetColIndexMessage = u"The specified column does not exist.";
};

template <>
struct TScalarRules<TQBC> : TLinearAlgebraTypes<TQBC> {
  static constexpr bool PollPerSolvedColumn = false;
  static TQBR Magnitude(const TQBC& z) { return z.Modulus(); }
  static constexpr bool NaNIsNegligible = false;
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
  static TMatrix Adjoint(const TMatrix& A) { return A.Adjoint(); }
  static TQBC IntPower(const TQBC& z, int32_t n) { return cpow(z, TQBC(n, 0)); }
  static TQBC AddMultiple(const TQBC& t, const TQBC& f, const TQBC& s) { return t + f * s; }
  static String ElementText(const TFormatOptions& AOptions, const TQBC& z) { return ComplexToStr(z, false, AOptions); }
  // Unlike the real routine, the total size is validated: no blocks is an error, not the empty matrix.
  static constexpr bool DirectSumOfNoneIsError = true;
  static constexpr const char16_t* IsSingularMessage = u"TComplexMatrix.IsSingular: Matrix is not square.";
  static constexpr const char16_t* SetColLengthMessage = u"TComplexMatrix.SetCol: Incorrect length of array.";
  static constexpr const char16_t* SetColIndexMessage = u"TComplexMatrix.SetCol: The specified column does not exist.";
};

// Copies and exchanges of elements as bytes: the x87 unit's 80-bit loads and stores are far slower than integer
// moves, and bytes keep every bit.
template <typename T>
inline void CopyBits(T& ADest, const T& ASource) {
  static_assert(std::is_trivially_copyable_v<T>);
  std::memcpy(&ADest, &ASource, sizeof(T));
}
template <typename T>
inline void SwapBits(T& a, T& b) {
  static_assert(std::is_trivially_copyable_v<T>);
  unsigned char t[sizeof(T)];
  std::memcpy(t, &a, sizeof(T));
  std::memcpy(&a, &b, sizeof(T));
  std::memcpy(&b, t, sizeof(T));
}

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
// x₀₀ … x₁₁ (rows r0, r1 at columns c, c + 1) minus Σ mᵢₜ·uₜ over the steps t of a panel in step order:
// m0, m1 the two rows' multipliers, u the panel's rows at the two columns packed as pairs (u[2t], u[2t + 1]).
[[gnu::noinline]] inline void SubtractPanelProducts2x2(TQBR* r0, TQBR* r1, const TQBR* m0, const TQBR* m1,
                                                      const TQBR* u, int32_t steps) {
  TQBR x00 = r0[0], x01 = r0[1], x10 = r1[0], x11 = r1[1];
  for (int32_t t = 0; t < steps; ++t) {
    const TQBR p = m0[t], q = m1[t], u0 = u[2 * t], u1 = u[2 * t + 1];
    x00 = x00 - p * u0;
    x01 = x01 - p * u1;
    x10 = x10 - q * u0;
    x11 = x11 - q * u1;
  }
  r0[0] = x00;
  r0[1] = x01;
  r1[0] = x10;
  r1[1] = x11;
}

// x0 − Σ m0ₜ·uₜ and x1 − Σ m1ₜ·uₜ over t < steps in step order, uₜ = u[t·stride] (a column of the panel's rows).
[[gnu::noinline]] inline void SubtractColumnProducts2(TQBR* x0, TQBR* x1, const TQBR* m0, const TQBR* m1,
                                                     const TQBR* u, std::size_t stride, int32_t steps) {
  TQBR y0 = *x0, y1 = *x1;
  for (int32_t t = 0; t < steps; ++t) {
    const TQBR ut = u[static_cast<std::size_t>(t) * stride];
    y0 = y0 - m0[t] * ut;
    y1 = y1 - m1[t] * ut;
  }
  *x0 = y0;
  *x1 = y1;
}

// The same for one row.
[[gnu::noinline]] inline void SubtractColumnProducts1(TQBR* x, const TQBR* m, const TQBR* u, std::size_t stride,
                                                     int32_t steps) {
  TQBR y = *x;
  for (int32_t t = 0; t < steps; ++t) y = y - m[t] * u[static_cast<std::size_t>(t) * stride];
  *x = y;
}

// Exchanges two rows as bytes.
inline void SwapRows(TQBR* a, TQBR* b, int32_t n) {
  for (int32_t c = 0; c < n; ++c) SwapBits(a[c], b[c]);
}

// The real elimination of FactorLU by panels of steps: within a panel, column k receives the panel's earlier
// steps just before its pivot search (left-looking, as sums kept in registers, two rows at a time); then the
// panel's rows of U right of it take its steps, then the rows below receive the panel's updates in step order,
// two rows by two columns at a time where every multiplier of both rows is in use. Each element gets exactly
// the operations of the step-by-step elimination, in the same order (a zero multiplier is skipped as there).
inline void FactorLUByPanels(TQBR* a, int32_t n, TIndexArray& piv) {
  using R = TScalarRules<TQBR>;
  constexpr int32_t kPanel = 16;  // measured: wider panels spend longer in their own steps
  piv.assign(static_cast<std::size_t>(n), 0);
  const std::size_t stride = static_cast<std::size_t>(n);
  auto row = [&](int32_t r) { return a + static_cast<std::size_t>(r) * stride; };
  std::vector<TQBR> packed;
  // gaps[r]: row r has a zero multiplier among the panel's steps so far (the flag moves with the row).
  std::vector<unsigned char> gaps(static_cast<std::size_t>(n));
  const TQBR* u[4];
  TQBR m[4];
  // Row r minus the multiples of steps k0 … last − 1 that are in use, on columns from … to − 1.
  auto applySteps = [&](int32_t r, int32_t k0, int32_t last, int32_t from, int32_t to) {
    int32_t count = 0;
    for (int32_t t = k0; t < last; ++t) {
      if (piv[t] == -1 || row(r)[t] == 0) continue;
      u[count] = row(t);
      m[count++] = row(r)[t];
      if (count == 4) {
        ApplyMultiples(row(r), u, m, count, from, to);
        count = 0;
      }
    }
    if (count > 0) ApplyMultiples(row(r), u, m, count, from, to);
  };
  for (int32_t k0 = 0; k0 + 1 < n; k0 += kPanel) {
    const int32_t k1 = std::min(k0 + kPanel, n - 1);  // steps k0 … k1 − 1
    std::fill(gaps.begin(), gaps.end(), 0);
    bool pivotless = false;  // a step of the panel so far had no pivot
    for (int32_t k = k0; k < k1; ++k) {
      // Column k takes the panel's earlier steps: a row of U above k those before it, the others all of them.
      for (int32_t r = k0 + 1; r < n;) {
        const int32_t steps = std::min(r, k) - k0;
        const TQBR* uk = row(k0) + k;
        if (steps == 0) {
          ++r;
        } else if (pivotless || gaps[r]) {
          TQBR* ar = row(r);
          TQBR x = ar[k];
          for (int32_t t = k0; t < k0 + steps; ++t)
            if (piv[t] != -1 && ar[t] != 0) x = x - ar[t] * row(t)[k];
          ar[k] = x;
          ++r;
        } else if (r >= k && r + 1 < n && !gaps[r + 1]) {
          SubtractColumnProducts2(row(r) + k, row(r + 1) + k, row(r) + k0, row(r + 1) + k0, uk, stride, steps);
          r += 2;
        } else {
          SubtractColumnProducts1(row(r) + k, row(r) + k0, uk, stride, steps);
          ++r;
        }
      }
      // The pivot is searched upward from the last row (a row wins only with a strictly larger key).
      int32_t g = n - 1;
      TQBR best = R::PivotKey(row(n - 1)[k]);
      for (int32_t r = n - 2; r >= k; --r)
        if (const TQBR key = R::PivotKey(row(r)[k]); std::isgreater(key, best)) {
          best = key;
          g = r;
        }
      piv[k] = R::PivotKeyIsZero(best) ? -1 : g;
      if (piv[k] != -1 && g != k) {
        SwapRows(row(g), row(k), n);
        std::swap(gaps[static_cast<std::size_t>(g)], gaps[static_cast<std::size_t>(k)]);
      }
      if (piv[k] != -1) {
        const TQBR pivot = row(k)[k];
        for (int32_t r = k + 1; r < n; ++r) {
          TQBR* ar = row(r);
          ar[k] = R::Quotient(ar[k], pivot);
          if (ar[k] == 0) gaps[static_cast<std::size_t>(r)] = 1;
        }
      } else {
        pivotless = true;
      }
      NumericPoll();
    }
    if (k1 >= n) continue;
    const int32_t steps = k1 - k0;
    // The panel's rows of U right of it: each row takes the panel's earlier steps.
    for (int32_t k = k0 + 1; k < k1; ++k) applySteps(k, k0, k, k1, n);
    bool allPivots = true;
    for (int32_t t = k0; t < k1; ++t) allPivots = allPivots && piv[t] != -1;
    const int32_t width = n - k1, pairs = width / 2;
    packed.resize(static_cast<std::size_t>(pairs) * 2 * steps);
    for (int32_t c = 0; c < pairs; ++c)
      for (int32_t t = 0; t < steps; ++t) {
        packed[(static_cast<std::size_t>(c) * steps + t) * 2] = row(k0 + t)[k1 + 2 * c];
        packed[(static_cast<std::size_t>(c) * steps + t) * 2 + 1] = row(k0 + t)[k1 + 2 * c + 1];
      }
    auto dense = [&](int32_t r) {
      if (!allPivots) return false;
      for (int32_t t = k0; t < k1; ++t)
        if (row(r)[t] == 0) return false;
      return true;
    };
    int32_t r = k1;
    for (; r + 2 <= n; r += 2) {
      NumericPoll();  // the first panels' updates of a large matrix take long
      if (!dense(r) || !dense(r + 1)) {
        applySteps(r, k0, k1, k1, n);
        applySteps(r + 1, k0, k1, k1, n);
        continue;
      }
      TQBR *r0 = row(r), *r1 = row(r + 1);
      for (int32_t c = 0; c < pairs; ++c)
        SubtractPanelProducts2x2(r0 + k1 + 2 * c, r1 + k1 + 2 * c, r0 + k0, r1 + k0,
                                 packed.data() + static_cast<std::size_t>(c) * steps * 2, steps);
      if (width % 2 != 0) {
        applySteps(r, k0, k1, n - 1, n);
        applySteps(r + 1, k0, k1, n - 1, n);
      }
    }
    for (; r < n; ++r) applySteps(r, k0, k1, k1, n);
  }
  piv[n - 1] = R::Negligible(row(n - 1)[n - 1]) ? -1 : n - 1;
}

template <typename T>
void FactorLU(T* a, int32_t n, TIndexArray& piv) {
  if constexpr (std::is_same_v<T, TQBR>) {
    FactorLUByPanels(a, n, piv);
    return;
  }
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
      NumericPollEvery(static_cast<std::size_t>(r - k1 + 1), 15);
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
    if (P[k] != -1 && P[k] != static_cast<int32_t>(k)) SwapBits(b[k], b[P[k]]);
}

// Pᵀ·b, in place: the exchanges undone in reverse order.
template <typename T>
void PermuteBackward(const TIndexArray& P, T* b) {
  for (std::size_t k = P.size(); k-- > 0;)
    if (P[k] != -1 && P[k] != static_cast<int32_t>(k)) SwapBits(b[k], b[P[k]]);
}

// s[c] − Σ a[t]·x[c][t] over t = from … to − 1 for four right-hand sides at once: one load of a[t] serves four
// products, each sum in the order of SubtractProducts.
[[gnu::noinline]] inline void SubtractProducts4(TQBR* s, const TQBR* a, TQBR* const* x, int32_t from, int32_t to) {
  const TQBR *x0 = x[0], *x1 = x[1], *x2 = x[2], *x3 = x[3];
  TQBR s0 = s[0], s1 = s[1], s2 = s[2], s3 = s[3];
  for (int32_t t = from; t < to; ++t) {
    const TQBR at = a[t];
    s0 = s0 - at * x0[t];
    s1 = s1 - at * x1[t];
    s2 = s2 - at * x2[t];
    s3 = s3 - at * x3[t];
  }
  s[0] = s0;
  s[1] = s1;
  s[2] = s2;
  s[3] = s3;
}

// SolveWithFactors for four right-hand sides x[0 … 3] in place, each column computed exactly as alone (its own
// leading zeros skipped in the forward pass).
inline TSolveResult SolveFourWithFactors(const TQBR* lu, const TIndexArray& P, TQBR* const* x) {
  using R = TScalarRules<TQBR>;
  const int32_t n = static_cast<int32_t>(P.size());
  int32_t first[4] = {0, 0, 0, 0};
  TQBR s[4];
  for (int c = 0; c < 4; ++c) PermuteForward(P, x[c]);
  for (int32_t i = 0; i < n; ++i) {
    const TQBR* li = lu + static_cast<std::size_t>(i) * n;
    const int32_t joint = std::max(std::max(first[0], first[1]), std::max(first[2], first[3]));
    for (int c = 0; c < 4; ++c) s[c] = SubtractProducts(x[c][i], li, x[c], first[c], joint);
    SubtractProducts4(s, li, x, joint, i);
    for (int c = 0; c < 4; ++c) {
      x[c][i] = s[c];
      if (first[c] == i && s[c] == 0) first[c] = i + 1;
    }
  }
  for (int32_t i = n - 1; i >= 0; --i) {
    const TQBR* ui = lu + static_cast<std::size_t>(i) * n;
    for (int c = 0; c < 4; ++c) s[c] = x[c][i];
    SubtractProducts4(s, ui, x, i + 1, n);
    if (R::Negligible(ui[i])) return TSolveResult::Singular;
    for (int c = 0; c < 4; ++c) x[c][i] = s[c] / ui[i];
  }
  return TSolveResult::Ok;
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

// Diagonal number d: element (i, i + d) for d ≥ 0, (i − d, i) for d < 0.
inline int32_t DiagonalCount(TMatrixSize s, int32_t d) {
  const int32_t n = d >= 0 ? std::min(s.FRows, s.FCols - d) : std::min(s.FCols, s.FRows + d);
  return std::max(n, 0);
}

template <typename TVector, typename TMatrix>
TVector GetDiagonal(const TMatrix& A, int32_t d) {
  std::vector<std::remove_cvref_t<decltype(A(0, 0))>> r(static_cast<std::size_t>(DiagonalCount(A.Size(), d)));
  for (int32_t i = 0; i < static_cast<int32_t>(r.size()); ++i) r[i] = d >= 0 ? A(i, i + d) : A(i - d, i);
  return TVector(std::move(r));
}

template <typename TVector, typename TMatrix>
void SetDiagonal(const TMatrix& A, int32_t d, const TVector& v, const char16_t* AMessage) {
  if (v.Dimension() != DiagonalCount(A.Size(), d)) Raise(AMessage);
  for (int32_t i = 0; i < v.Dimension(); ++i) (d >= 0 ? A(i, i + d) : A(i - d, i)) = v[i];
}

// True when APass holds for every element (i, j); stops at the first failure and allocates nothing.
template <typename TMatrix, typename F>
bool AllElements(const TMatrix& A, F APass) {
  for (int32_t i = 0; i < A.Rows(); ++i)
    for (int32_t j = 0; j < A.Cols(); ++j)
      if (!APass(i, j, A(i, j))) return false;
  return true;
}

// Element (i, j) may be non-zero only where AAllowed(i, j) holds.
template <typename TMatrix, typename F>
bool ZeroOutside(const TMatrix& A, TQBR Epsilon, F AAllowed) {
  using T = std::remove_cvref_t<decltype(A(0, 0))>;
  return AllElements(A, [&](int32_t i, int32_t j, const T& a) {
    return AAllowed(i, j) || TScalarRules<T>::IsZeroEps(a, Epsilon);
  });
}

// ---- singular values ----

// The singular values of A by one-sided Jacobi rotations (Hestenes): pairs of columns are rotated until
// every pair is orthogonal to the unit roundoff relative to their norms; the column norms are then the
// singular values, each to a few units of roundoff relative to the largest (A itself, not AᴴA, is
// rotated, so nothing is squared). Descending, SmallestDimension of them; polls after each sweep. A matrix
// whose largest entry lies outside [2⁻⁸, 2⁸] is rotated scaled by a power of 2 (exact), and a column norm
// whose square leaves the range is taken scaled by the column's largest entry, so that neither huge nor tiny
// singular values overflow or vanish.
template <typename TMatrix>
TRealVector JacobiSingularValues(const TMatrix& A) {
  using T = std::remove_cvref_t<decltype(A(0, 0))>;
  using R = TScalarRules<T>;
  // Rows of W are the columns of A (or of Aᵀ for a wide matrix, which has the same singular values).
  const bool wide = A.Rows() < A.Cols();
  const int32_t n = wide ? A.Rows() : A.Cols(), m = wide ? A.Cols() : A.Rows();
  std::vector<T> w(static_cast<std::size_t>(n) * m);
  TQBR largest = 0;
  for (int32_t j = 0; j < n; ++j)
    for (int32_t i = 0; i < m; ++i) {
      T& e = w[static_cast<std::size_t>(j) * m + i];
      e = wide ? A(j, i) : A(i, j);
      largest = std::fmax(largest, R::Magnitude(e));
    }
  int exponent = 0;
  if (largest > 0 && std::isfinite(largest)) std::frexp(largest, &exponent);
  if (exponent < -8 || exponent > 8) {
    const T factor(std::ldexp(1.0L, -exponent));
    for (T& e : w) e = e * factor;
  } else {
    exponent = 0;
  }
  auto col = [&](int32_t j) { return w.data() + static_cast<std::size_t>(j) * m; };
  auto normSqr = [&](const T* x) {
    TQBR s = 0;
    for (int32_t i = 0; i < m; ++i) s += R::Magnitude(x[i]) * R::Magnitude(x[i]);
    return s;
  };
  auto norm = [&](const T* x) {
    const TQBR s = normSqr(x);
    if (s == 0 || s < 0x1p-16000L) {
      TQBR mx = 0;
      for (int32_t i = 0; i < m; ++i) mx = std::fmax(mx, R::Magnitude(x[i]));
      if (mx == 0) return TQBR(0);
      TQBR t = 0;
      for (int32_t i = 0; i < m; ++i) t += (R::Magnitude(x[i]) / mx) * (R::Magnitude(x[i]) / mx);
      return mx * std::sqrt(t);
    }
    return std::sqrt(s);
  };
  constexpr TQBR u = LDBL_EPSILON / 2;
  for (int32_t sweep = 0; sweep < 80; ++sweep) {
    bool rotated = false;
    for (int32_t p = 0; p + 1 < n; ++p)
      for (int32_t q = p + 1; q < n; ++q) {
        T* x = col(p);
        T* y = col(q);
        const TQBR alpha = normSqr(x), beta = normSqr(y);
        T gamma(0);
        for (int32_t i = 0; i < m; ++i) gamma = gamma + R::Conj(x[i]) * y[i];
        const TQBR g = R::Magnitude(gamma);
        if (!(g > u * std::sqrt(alpha) * std::sqrt(beta)) || g == 0) continue;
        rotated = true;
        // y's phase is turned so that xᴴ·y is real and positive; then the real rotation applies.
        const T phase = R::Conj(gamma / T(g));
        const TQBR zeta = (beta - alpha) / (2 * g);
        // Beyond 2^32 the 1 beside ζ² is below its last bit, and ζ² may leave the range.
        const TQBR t = std::fabs(zeta) > 0x1p32L ? 1 / (2 * zeta)
                                                 : (zeta >= 0 ? 1 : -1) / (std::fabs(zeta) + std::sqrt(1 + zeta * zeta));
        const TQBR c = 1 / std::sqrt(1 + t * t), sn = c * t;
        for (int32_t i = 0; i < m; ++i) {
          const T xi = x[i], yi = phase * y[i];
          x[i] = T(c) * xi - T(sn) * yi;
          y[i] = T(sn) * xi + T(c) * yi;
        }
      }
    NumericPoll();
    if (!rotated) break;
  }
  std::vector<TQBR> sigma(static_cast<std::size_t>(n));
  for (int32_t j = 0; j < n; ++j) sigma[j] = std::ldexp(norm(col(j)), exponent);
  std::sort(sigma.begin(), sigma.end(), [](TQBR a, TQBR b) { return a > b; });
  return TRealVector(std::move(sigma));
}

// ---- eigenvalue iteration ----

// The deflation test of the QR iteration: H(l + 1, l) is negligible beside its two diagonal neighbours
// (or, where both are 0, beside AScale, the size of the whole matrix) to the 80-bit precision, so the
// test keeps its meaning at every scale of the matrix.
template <typename TMatrix>
bool SubdiagonalNegligible(const TMatrix& H, int32_t l, TQBR AScale) {
  using R = TScalarRules<std::remove_cvref_t<decltype(H(0, 0))>>;
  const TQBR h = R::Magnitude(H(l + 1, l));
  TQBR near = R::Magnitude(H(l, l)) + R::Magnitude(H(l + 1, l + 1));
  if (near == 0) near = AScale;
  if (std::isnan(h)) return R::NaNIsNegligible;
  return h <= LDBL_EPSILON * near || h < LDBL_MIN;
}

// 0 for a matrix whose largest magnitude lies in [2⁻⁸, 2⁸]; otherwise the exponent e with that magnitude
// in [2^(e−1), 2^e). The eigenvalue iteration runs on A·2⁻ᵉ (exact) and scales its results back, so the
// absolute margins of the reflectors and of the 2×2 formula act on a matrix of moderate size at every
// scale, and moderate matrices are computed exactly as before.
template <typename TMatrix>
int32_t EigenScaleExponent(const TMatrix& A) {
  using R = TScalarRules<std::remove_cvref_t<decltype(A(0, 0))>>;
  TQBR m = 0;
  for (int32_t i = 0; i < A.Rows(); ++i)
    for (int32_t j = 0; j < A.Cols(); ++j) m = std::max(m, R::Magnitude(A(i, j)));
  if (!std::isfinite(m) || m == 0 || (m >= 0x1p-8L && m <= 0x1p8L)) return 0;
  int e = 0;
  std::frexp(m, &e);
  return e;
}

template <typename TMatrix>
void PlaceBlock(const TMatrix& R, const TMatrix& B, int32_t ATop, int32_t ALeft) {
  for (int32_t i = 0; i < B.Rows(); ++i) std::copy_n(&B(i, 0), B.Cols(), &R(ATop + i, ALeft));
}

// ---- special matrices ----

template <typename TMatrix, typename TVector>
TMatrix CirculantOf(const TVector& v) {
  const int32_t n = v.Dimension();
  TMatrix R = TMatrix::CreateUninitialized(TMatrixSize(n));
  for (int32_t r = 0; r < n; ++r)
    for (int32_t c = 0; c < n; ++c) R(r, c) = v[PosMod(c - r, n)];
  return R;
}

// ACornersAgree decides whether the two given corner elements are the same one.
template <typename TMatrix, typename TVector, typename F>
TMatrix ToeplitzOf(const TVector& AFirstRow, const TVector& AFirstCol, F ACornersAgree) {
  if (AFirstRow.IsEmpty() || AFirstCol.IsEmpty()) Raise(u"The given vectors must be of dimension one or greater.");
  if (!ACornersAgree(AFirstCol[0], AFirstRow[0]))
    Raise(u"The first element of the first row must equal the first element of the first column.");
  const int32_t m = AFirstRow.Dimension(), k = AFirstCol.Dimension();
  TMatrix R = TMatrix::CreateUninitialized(TMatrixSize(k, m));
  for (int32_t i = 0; i < k; ++i)
    for (int32_t j = 0; j < m; ++j) R(i, j) = i > j ? AFirstCol[i - j] : AFirstRow[j - i];
  return R;
}

template <typename TMatrix, typename TVector, typename F>
TMatrix HankelOf(const TVector& AFirstRow, const TVector& ALastCol, F ACornersAgree) {
  if (AFirstRow.IsEmpty() || ALastCol.IsEmpty()) Raise(u"The specified vectors must be of dimension one or greater.");
  const int32_t m = AFirstRow.Dimension(), k = ALastCol.Dimension();
  if (!ACornersAgree(ALastCol[0], AFirstRow[m - 1]))
    Raise(u"The last element of the first row must equal the first element of the last column.");
  TMatrix R = TMatrix::CreateUninitialized(TMatrixSize(k, m));
  for (int32_t i = 0; i < k; ++i)
    for (int32_t j = 0; j < m; ++j) {
      const int32_t s = i + j;
      R(i, j) = s < m ? AFirstRow[s] : ALastCol[s - m + 1];
    }
  return R;
}

// The blocks in rows of ACols, each fitting the heights and widths its first row and column fix.
template <typename TMatrix>
TMatrix BlocksOf(const std::vector<TMatrix>& ABlocks, int32_t ACols) {
  const int32_t n = static_cast<int32_t>(ABlocks.size());
  if (n == 0) Raise(u"Invalid block matrix construction: the number of blocks has to be at least 1.");
  if (ACols <= 0) Raise(u"Invalid block matrix construction: the number of blocks per row has to be at least 1.");
  if (n < ACols) Raise(u"Invalid block matrix construction: too few blocks to fill the first row.");
  const int32_t blockRows = (n + ACols - 1) / ACols;
  std::vector<int32_t> left(ACols + 1, 0), top(blockRows + 1, 0);
  for (int32_t c = 0; c < ACols; ++c) left[c + 1] = left[c] + ABlocks[c].Cols();
  for (int32_t r = 0; r < blockRows; ++r) top[r + 1] = top[r] + ABlocks[r * ACols].Rows();
  for (int32_t k = 0; k < n; ++k) {
    const int32_t r = k / ACols, c = k % ACols;
    const TMatrix& B = ABlocks[k];
    if (B.Rows() != top[r + 1] - top[r] || B.Cols() != left[c + 1] - left[c] || B.ElementCount() == 0)
      throw EMathException(Format(u"Invalid block matrix construction: invalid block at position (%d, %d), index %d.",
                                  r + 1, c + 1, k + 1));
  }
  TMatrix R = TMatrix::CreateUninitialized(TMatrixSize(top[blockRows], left[ACols]));
  for (int32_t k = 0; k < n; ++k) PlaceBlock(R, ABlocks[k], top[k / ACols], left[k % ACols]);
  return R;
}

// AEmptyIsError: no blocks (or only empty ones) raise the size error instead of giving the 0×0 matrix.
template <typename TMatrix>
TMatrix DirectSumOf(const std::vector<TMatrix>& ABlocks, bool AEmptyIsError) {
  int32_t rows = 0, cols = 0;
  for (const auto& B : ABlocks) {
    rows += B.Rows();
    cols += B.Cols();
  }
  if (rows == 0 && cols == 0 && !AEmptyIsError) return TMatrix();
  TMatrix R = TMatrix::CreateUninitialized(AEmptyIsError ? TMatrixSize(rows, cols) : TMatrixSize::Unvalidated(rows, cols));
  int32_t top = 0, left = 0;
  for (const auto& B : ABlocks) {
    PlaceBlock(R, B, top, left);
    top += B.Rows();
    left += B.Cols();
  }
  return R;
}

}  // namespace QBMatrixCore

// ---- the members both records share ----

#define QB_MEMBERS_TEMPLATE template <typename TMatrix, typename T, typename TVector>
#define QB_MEMBERS TMatrixMembers<TMatrix, T, TVector>

QB_MEMBERS_TEMPLATE
void QB_MEMBERS::CheckRowIndex(int32_t ARow) const {
  if (ARow < 0 || ARow >= Self().Rows()) throw Exception(u"The specified row does not exist.");
}

QB_MEMBERS_TEMPLATE
TVector QB_MEMBERS::GetRow(int32_t ARow) const {
  if (ARow < 0 || ARow >= Self().Rows()) QBMatrixCore::Raise(u"The specified row does not exist.");
  return TVector(std::vector<T>(&Self()(ARow, 0), &Self()(ARow, 0) + Self().Cols()));
}

QB_MEMBERS_TEMPLATE
TVector QB_MEMBERS::GetCol(int32_t ACol) const {
  if (ACol < 0 || ACol >= Self().Cols()) QBMatrixCore::Raise(u"The specified column does not exist.");
  std::vector<T> r(static_cast<std::size_t>(Self().Rows()));
  for (int32_t i = 0; i < Self().Rows(); ++i) r[i] = Self()(i, ACol);
  return TVector(std::move(r));
}

QB_MEMBERS_TEMPLATE
TMatrix& QB_MEMBERS::SetRow(int32_t ARowIndex, const TVector& ARow) {
  if (ARow.Dimension() != Self().Cols()) QBMatrixCore::Raise(u"Incorrect length of array.");
  if (ARowIndex < 0 || ARowIndex >= Self().Rows()) QBMatrixCore::Raise(u"The specified row does not exist.");
  std::copy_n(ARow.Data(), Self().Cols(), &Self()(ARowIndex, 0));
  return Self();
}

QB_MEMBERS_TEMPLATE
TMatrix& QB_MEMBERS::SetCol(int32_t AColIndex, const TVector& ACol) {
  if (ACol.Dimension() != Self().Rows()) QBMatrixCore::Raise(QBMatrixCore::TScalarRules<T>::SetColLengthMessage);
  if (AColIndex < 0 || AColIndex >= Self().Cols()) QBMatrixCore::Raise(QBMatrixCore::TScalarRules<T>::SetColIndexMessage);
  for (int32_t i = 0; i < Self().Rows(); ++i) Self()(i, AColIndex) = ACol[i];
  return Self();
}

QB_MEMBERS_TEMPLATE
TVector QB_MEMBERS::GetMainDiagonal() const { return QBMatrixCore::GetDiagonal<TVector>(Self(), 0); }
QB_MEMBERS_TEMPLATE
TVector QB_MEMBERS::GetSuperdiagonal() const { return QBMatrixCore::GetDiagonal<TVector>(Self(), 1); }
QB_MEMBERS_TEMPLATE
TVector QB_MEMBERS::GetSubdiagonal() const { return QBMatrixCore::GetDiagonal<TVector>(Self(), -1); }

QB_MEMBERS_TEMPLATE
TMatrix& QB_MEMBERS::SetMainDiagonal(const TVector& ADiagonal) {
  QBMatrixCore::SetDiagonal(Self(), 0, ADiagonal, u"Incorrect number of elements in diagonal.");
  return Self();
}
QB_MEMBERS_TEMPLATE
TMatrix& QB_MEMBERS::SetSuperdiagonal(const TVector& ADiagonal) {
  QBMatrixCore::SetDiagonal(Self(), 1, ADiagonal, u"Incorrect number of elements in superdiagonal.");
  return Self();
}
QB_MEMBERS_TEMPLATE
TMatrix& QB_MEMBERS::SetSubdiagonal(const TVector& ADiagonal) {
  QBMatrixCore::SetDiagonal(Self(), -1, ADiagonal, u"Incorrect number of elements in subdiagonal.");
  return Self();
}

QB_MEMBERS_TEMPLATE
TVector QB_MEMBERS::GetAntidiagonal() const {
  if (!IsSquare()) QBMatrixCore::Raise(u"A non-square matrix has no antidiagonal.");
  const int32_t n = Self().Rows();
  std::vector<T> r(static_cast<std::size_t>(n));
  for (int32_t i = 0; i < n; ++i) r[i] = Self()(i, n - 1 - i);
  return TVector(std::move(r));
}

QB_MEMBERS_TEMPLATE
TMatrix& QB_MEMBERS::SetAntidiagonal(const TVector& ADiagonal) {
  if (!IsSquare()) QBMatrixCore::Raise(u"A non-square matrix has no antidiagonal.");
  const int32_t n = Self().Rows();
  if (ADiagonal.Dimension() != n) QBMatrixCore::Raise(u"Incorrect number of elements in antidiagonal.");
  for (int32_t i = 0; i < n; ++i) Self()(i, n - 1 - i) = ADiagonal[i];
  return Self();
}

QB_MEMBERS_TEMPLATE
TMatrix QB_MEMBERS::Augment(const TMatrix& A) const {
  if (Self().IsEmpty()) return A.Clone();
  if (A.Rows() != Self().Rows()) QBMatrixCore::Raise(u"Cannot augment matrix with different number of rows.");
  TMatrix R = TMatrix::CreateUninitialized(TMatrixSize::Unvalidated(Self().Rows(), Self().Cols() + A.Cols()));
  QBMatrixCore::PlaceBlock(R, Self(), 0, 0);
  QBMatrixCore::PlaceBlock(R, A, 0, Self().Cols());
  return R;
}

QB_MEMBERS_TEMPLATE
TMatrix QB_MEMBERS::Augment() const {
  TMatrix R = TMatrix::CreateUninitialized(TMatrixSize::Unvalidated(Self().Rows(), Self().Cols() + 1));
  QBMatrixCore::PlaceBlock(R, Self(), 0, 0);
  return R;
}

QB_MEMBERS_TEMPLATE
TMatrix QB_MEMBERS::Submatrix(int32_t ARowToRemove, int32_t AColToRemove, bool AAllowEmpty) const {
  const int32_t rows = Self().Rows(), cols = Self().Cols();
  if (ARowToRemove < 0 || ARowToRemove >= rows || AColToRemove < 0 || AColToRemove >= cols)
    QBMatrixCore::Raise(u"Invalid row or column index in call to function Submatrix.");
  if (AAllowEmpty && (rows == 1 || cols == 1)) return TMatrix();
  TMatrix R = TMatrix::CreateUninitialized(TMatrixSize(rows - 1, cols - 1));
  int32_t ri = 0;
  for (int32_t i = 0; i < rows; ++i) {
    if (i == ARowToRemove) continue;
    int32_t rj = 0;
    for (int32_t j = 0; j < cols; ++j)
      if (j != AColToRemove) R(ri, rj++) = Self()(i, j);
    ++ri;
  }
  return R;
}

QB_MEMBERS_TEMPLATE
TMatrix QB_MEMBERS::Submatrix(const std::vector<int32_t>& ARows, const std::vector<int32_t>& ACols) const {
  for (int32_t r : ARows)
    if (r < 0 || r >= Self().Rows()) QBMatrixCore::Raise(u"Invalid index arrays passed to function Submatrix.");
  for (int32_t c : ACols)
    if (c < 0 || c >= Self().Cols()) QBMatrixCore::Raise(u"Invalid index arrays passed to function Submatrix.");
  TMatrix R =
      TMatrix::CreateUninitialized(TMatrixSize(static_cast<int32_t>(ARows.size()), static_cast<int32_t>(ACols.size())));
  for (int32_t i = 0; i < R.Rows(); ++i)
    for (int32_t j = 0; j < R.Cols(); ++j) R(i, j) = Self()(ARows[i], ACols[j]);
  return R;
}

QB_MEMBERS_TEMPLATE
TMatrix QB_MEMBERS::Submatrix(const std::vector<int32_t>& ARows) const { return Submatrix(ARows, ARows); }

QB_MEMBERS_TEMPLATE
TMatrix QB_MEMBERS::LeadingPrincipalSubmatrix(int32_t ASize) const {
  if (ASize <= 0 || ASize > Self().Rows() || ASize > Self().Cols())
    QBMatrixCore::Raise(u"Invalid index arrays passed to function Submatrix.");
  std::vector<int32_t> idx(static_cast<std::size_t>(ASize));
  for (int32_t i = 0; i < ASize; ++i) idx[i] = i;
  return Submatrix(idx, idx);
}

QB_MEMBERS_TEMPLATE
TMatrix QB_MEMBERS::Lessened() const {
  if (Self().Cols() == 1) QBMatrixCore::Raise(u"Cannot lessen a single-column matrix.");
  TMatrix R = TMatrix::CreateUninitialized(TMatrixSize(Self().Rows(), Self().Cols() - 1));
  for (int32_t i = 0; i < Self().Rows(); ++i) std::copy_n(&Self()(i, 0), Self().Cols() - 1, &R(i, 0));
  return R;
}

QB_MEMBERS_TEMPLATE
TMatrix& QB_MEMBERS::MakeLowerTriangular() {
  for (int32_t i = 0; i < Self().Rows(); ++i)
    for (int32_t j = i + 1; j < Self().Cols(); ++j) Self()(i, j) = T(0);
  return Self();
}

QB_MEMBERS_TEMPLATE
TMatrix& QB_MEMBERS::MakeUpperTriangular() {
  for (int32_t i = 0; i < Self().Rows(); ++i)
    for (int32_t j = 0; j < std::min(i, Self().Cols()); ++j) Self()(i, j) = T(0);
  return Self();
}

QB_MEMBERS_TEMPLATE
TMatrix& QB_MEMBERS::MakeUpperHessenberg() {
  for (int32_t i = 0; i < Self().Rows(); ++i)
    for (int32_t j = 0; j < std::min(i - 1, Self().Cols()); ++j) Self()(i, j) = T(0);
  return Self();
}

QB_MEMBERS_TEMPLATE
TQBR QB_MEMBERS::DeletedAbsoluteRowSum(int32_t ARow) const {
  CheckRowIndex(ARow);
  TQBR s = 0;
  for (int32_t j = 0; j < Self().Cols(); ++j) s += QBMatrixCore::TScalarRules<T>::Magnitude(Self()(ARow, j));
  if (ARow < Self().Cols()) s -= QBMatrixCore::TScalarRules<T>::Magnitude(Self()(ARow, ARow));
  return s;
}

// ---- predicates ----

QB_MEMBERS_TEMPLATE
int32_t QB_MEMBERS::PivotPos(int32_t ARow, TQBR Epsilon) const {
  CheckRowIndex(ARow);
  for (int32_t j = 0; j < Self().Cols(); ++j)
    if (!QBMatrixCore::TScalarRules<T>::IsZeroEps(Self()(ARow, j), Epsilon)) return j;
  return -1;
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsZeroRow(int32_t ARow, TQBR Epsilon) const { return PivotPos(ARow, Epsilon) == -1; }

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsEssentiallyZeroRow(int32_t ARow, TQBR Epsilon) const {
  const int32_t p = PivotPos(ARow, Epsilon);
  return p == -1 || p == Self().Cols() - 1;
}

QB_MEMBERS_TEMPLATE
int32_t QB_MEMBERS::NumZeroRows(TQBR AEpsilon) const {
  int32_t n = 0;
  for (int32_t i = 0; i < Self().Rows(); ++i)
    if (PivotPos(i, AEpsilon) == -1) ++n;
  return n;
}

QB_MEMBERS_TEMPLATE
int32_t QB_MEMBERS::NumTrailingZeroRows(TQBR AEpsilon) const {
  int32_t n = 0;
  for (int32_t i = Self().Rows() - 1; i >= 0 && PivotPos(i, AEpsilon) == -1; --i) ++n;
  return n;
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsZeroMatrix(TQBR Epsilon) const {
  return QBMatrixCore::AllElements(Self(), [=](int32_t, int32_t, const T& a) { return QBMatrixCore::TScalarRules<T>::IsZeroEps(a, Epsilon); });
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsIdentity(TQBR Epsilon) const {
  return IsSquare() && QBMatrixCore::AllElements(Self(), [=](int32_t i, int32_t j, const T& a) {
           return QBMatrixCore::TScalarRules<T>::Agree(a, T(i == j ? 1 : 0), Epsilon);
         });
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsDiagonal(TQBR Epsilon) const {
  return QBMatrixCore::AllElements(Self(),
                     [=](int32_t i, int32_t j, const T& a) { return i == j || QBMatrixCore::TScalarRules<T>::IsZeroEps(a, Epsilon); });
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsScalar(TQBR Epsilon) const {
  if (!IsSquare() || !IsDiagonal(Epsilon)) return false;
  for (int32_t i = 0; i < Self().Rows(); ++i)
    if (!QBMatrixCore::TScalarRules<T>::Agree(Self()(i, i), Self()(0, 0), Epsilon)) return false;
  return true;
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsAntiDiagonal(TQBR Epsilon) const {
  const int32_t n = Self().Rows();
  return IsSquare() && QBMatrixCore::AllElements(Self(), [=](int32_t i, int32_t j, const T& a) {
           return i + j == n - 1 || QBMatrixCore::TScalarRules<T>::IsZeroEps(a, Epsilon);
         });
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsReversal(TQBR Epsilon) const {
  if (!IsAntiDiagonal(Epsilon)) return false;
  const int32_t n = Self().Rows();
  for (int32_t i = 0; i < n; ++i)
    if (!QBMatrixCore::TScalarRules<T>::Agree(Self()(i, n - 1 - i), T(1), Epsilon)) return false;
  return true;
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsUpperTriangular(TQBR Epsilon) const {
  return QBMatrixCore::ZeroOutside(Self(), Epsilon, [](int32_t i, int32_t j) { return j >= i; });
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsLowerTriangular(TQBR Epsilon) const {
  return QBMatrixCore::ZeroOutside(Self(), Epsilon, [](int32_t i, int32_t j) { return j <= i; });
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsTriangular(TQBR Epsilon) const {
  return IsUpperTriangular(Epsilon) || IsLowerTriangular(Epsilon);
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsUpperHessenberg(TQBR Epsilon) const {
  return QBMatrixCore::ZeroOutside(Self(), Epsilon, [](int32_t i, int32_t j) { return j > i - 2; });
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsLowerHessenberg(TQBR Epsilon) const {
  return QBMatrixCore::ZeroOutside(Self(), Epsilon, [](int32_t i, int32_t j) { return i > j - 2; });
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsTridiagonal(TQBR Epsilon) const {
  return IsSquare() && IsUpperHessenberg(Epsilon) && IsLowerHessenberg(Epsilon);
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsUpperBidiagonal(TQBR Epsilon) const {
  return IsTridiagonal(Epsilon) && GetSubdiagonal().IsZeroVector(Epsilon);
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsLowerBidiagonal(TQBR Epsilon) const {
  return IsTridiagonal(Epsilon) && GetSuperdiagonal().IsZeroVector(Epsilon);
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsBidiagonal(TQBR Epsilon) const {
  return IsTridiagonal(Epsilon) && (GetSubdiagonal().IsZeroVector(Epsilon) || GetSuperdiagonal().IsZeroVector(Epsilon));
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsRowEchelonForm(TQBR Epsilon) const {
  int32_t below = -1;
  for (int32_t i = Self().Rows() - 1; i >= 0; --i) {
    const int32_t p = PivotPos(i, Epsilon);
    if (below >= 0 && (p == -1 || p >= below)) return false;
    below = p;
  }
  return true;
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsReducedRowEchelonForm(TQBR Epsilon) const {
  int32_t below = -1;
  for (int32_t i = Self().Rows() - 1; i >= 0; --i) {
    const int32_t p = PivotPos(i, Epsilon);
    if (below >= 0 && (p == -1 || p >= below)) return false;
    if (p >= 0) {
      if (!QBMatrixCore::TScalarRules<T>::Agree(Self()(i, p), T(1), Epsilon)) return false;
      for (int32_t r = 0; r < i; ++r)
        if (!QBMatrixCore::TScalarRules<T>::IsZeroEps(Self()(r, p), Epsilon)) return false;
    }
    below = p;
  }
  return true;
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsSymmetric(TQBR Epsilon) const { return IsSquare() && SameMatrixEps(Self(), Self().Transpose(), Epsilon); }

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsSkewSymmetric(TQBR Epsilon) const {
  return IsSquare() && SameMatrixEps(Self(), -Self().Transpose(), Epsilon);
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsOrthogonal(TQBR Epsilon) const {
  return IsSquare() && (Self().Transpose() * Self()).IsIdentity(Epsilon);
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsNormal(TQBR Epsilon) const { return CommutesWith(QBMatrixCore::TScalarRules<T>::Adjoint(Self()), Epsilon); }

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsBinary(TQBR Epsilon) const {
  return QBMatrixCore::AllElements(Self(), [=](int32_t, int32_t, const T& a) {
    return QBMatrixCore::TScalarRules<T>::Agree(a, T(0), Epsilon) || QBMatrixCore::TScalarRules<T>::Agree(a, T(1), Epsilon);
  });
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsPermutation(TQBR Epsilon) const {
  if (!IsSquare() || !IsBinary(Epsilon)) return false;
  const int32_t n = Self().Rows();
  for (int32_t k = 0; k < n; ++k) {
    int32_t inRow = 0, inCol = 0;
    for (int32_t t = 0; t < n; ++t) {
      if (QBMatrixCore::TScalarRules<T>::Agree(Self()(k, t), T(1), Epsilon)) ++inRow;
      if (QBMatrixCore::TScalarRules<T>::Agree(Self()(t, k), T(1), Epsilon)) ++inCol;
    }
    if (inRow != 1 || inCol != 1) return false;
  }
  return true;
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsCirculant(TQBR Epsilon) const {
  const int32_t n = Self().Cols();
  for (int32_t r = 1; r < Self().Rows(); ++r)
    for (int32_t c = 0; c < n; ++c)
      if (!QBMatrixCore::TScalarRules<T>::Agree(Self()(r, (r + c) % n), Self()(0, c), Epsilon)) return false;
  return true;
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsToeplitz(TQBR Epsilon) const {
  for (int32_t i = 1; i < Self().Rows(); ++i)
    for (int32_t j = 1; j < Self().Cols(); ++j)
      if (!QBMatrixCore::TScalarRules<T>::Agree(Self()(i, j), i > j ? Self()(i - j, 0) : Self()(0, j - i), Epsilon)) return false;
  return true;
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsHankel(TQBR Epsilon) const {
  const int32_t n = Self().Cols();
  for (int32_t i = 1; i < Self().Rows(); ++i)
    for (int32_t j = 0; j <= n - 2; ++j) {
      const int32_t s = i + j;
      if (!QBMatrixCore::TScalarRules<T>::Agree(Self()(i, j), s < n ? Self()(0, s) : Self()(s - n + 1, n - 1), Epsilon)) return false;
    }
  return true;
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsCentrosymmetric(TQBR Epsilon) const {
  const int32_t n = Self().Rows();
  return IsSquare() && QBMatrixCore::AllElements(Self(), [&](int32_t i, int32_t j, const T& a) {
           return QBMatrixCore::TScalarRules<T>::Agree(a, Self()(n - 1 - i, n - 1 - j), Epsilon);
         });
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsVandermonde(TQBR Epsilon) const {
  for (int32_t i = 0; i < Self().Rows(); ++i) {
    if (!QBMatrixCore::TScalarRules<T>::Agree(Self()(i, 0), T(1), Epsilon)) return false;
    for (int32_t j = 2; j < Self().Cols(); ++j)
      if (!QBMatrixCore::TScalarRules<T>::Agree(Self()(i, j), QBMatrixCore::TScalarRules<T>::IntPower(Self()(i, 1), j), Epsilon)) return false;
  }
  return true;
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::CommutesWith(const TMatrix& A, TQBR Epsilon) const {
  return SameMatrixEps(Self() * A, A * Self(), Epsilon);
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsIdempotent(TQBR Epsilon) const { return IsSquare() && SameMatrixEps(Self(), Self() * Self(), Epsilon); }

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsInvolution(TQBR Epsilon) const {
  return IsSquare() && SameMatrixEps(Self() * Self(), QBMatrixCore::TScalarRules<T>::Identity(Self().Rows()), Epsilon);
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsNilpotent(TQBR Epsilon) const { return IsSquare() && NilpotencyIndex(Epsilon) >= 0; }

QB_MEMBERS_TEMPLATE
int32_t QB_MEMBERS::NilpotencyIndex(TQBR Epsilon) const {
  if (!IsSquare()) throw EMathException(u"Cannot find nilpotency index of non-square matrix.");
  if (!QBMatrixCore::TScalarRules<T>::IsZeroEps(Self().Trace(), Epsilon)) return -1;
  const int32_t n = Self().Rows();
  TMatrix P = Self();
  for (int32_t k = 1; k <= n; ++k) {
    if (P.IsZeroMatrix(Epsilon)) return k;
    if (k < n) P = P * Self();
  }
  return -1;
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsDiagonallyDominant() const {
  if (!IsSquare()) return false;
  for (int32_t i = 0; i < Self().Rows(); ++i) {
    const TQBR s = DeletedAbsoluteRowSum(i), d = QBMatrixCore::TScalarRules<T>::Magnitude(Self()(i, i));
    if (!(std::isgreaterequal(d, s) || SameValue(d, s, 0))) return false;
  }
  return true;
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsStrictlyDiagonallyDominant() const {
  if (!IsSquare()) return false;
  for (int32_t i = 0; i < Self().Rows(); ++i) {
    const TQBR s = DeletedAbsoluteRowSum(i), d = QBMatrixCore::TScalarRules<T>::Magnitude(Self()(i, i));
    if (!(std::isgreater(d, s) && !SameValue(d, s, 0))) return false;
  }
  return true;
}

// ---- storage and construction ----

namespace QBMatrixCore {

[[noreturn]] inline void RaiseSize() { Raise(u"A matrix must have size at least 1×1."); }

inline std::size_t Count(TMatrixSize s) {
  return static_cast<std::size_t>(s.FRows) * static_cast<std::size_t>(s.FCols);
}

template <typename T>
std::shared_ptr<TComponentArray<T>> NewStorage(std::size_t n, const T& AVal = T()) {
  return NewFilledArray(n, AVal);
}

// max of a sequence by isgreater (a NaN never wins); the empty sequence has no maximum.
inline TQBR MaxOf(const std::vector<TQBR>& v) {
  if (v.empty()) Raise(u"Cannot find maximum component in a vector of dimension 0.");
  TQBR m = v[0];
  for (TQBR x : v)
    if (std::isgreater(x, m)) m = x;
  return m;
}

// Σ magnitudes of a column over the rows in order, the sum kept in a register (a function of its own, so the
// x87 unit keeps it there).
template <typename T>
[[gnu::noinline]] TQBR ColumnMagnitudeSum(const T* a, int32_t stride, int32_t rows) {
  TQBR s = 0;
  for (int32_t i = 0; i < rows; ++i) s += TScalarRules<T>::Magnitude(a[static_cast<std::size_t>(i) * stride]);
  return s;
}

// A view of the element sequence as a vector that shares the storage (for the vector's routines).
template <typename TMatrix>
auto ElementView(const TMatrix& A) {
  return typename TScalarRules<std::remove_cvref_t<decltype(A(0, 0))>>::TVector(A.Storage());
}

// Element-wise equality (== of the scalar, so a NaN is never equal) in the same size.
template <typename TMatrix>
bool SameElements(const TMatrix& A, const TMatrix& B) {
  if (A.Size() != B.Size()) return false;
  const std::size_t n = Count(A.Size());
  for (std::size_t i = 0; i < n; ++i)
    if (!(A.Data()[i] == B.Data()[i])) return false;
  return true;
}

// A equals its adjoint within Epsilon (its transpose for a real matrix).
template <typename TMatrix>
bool SelfAdjoint(const TMatrix& A, TQBR Epsilon) {
  return SameMatrixEps(A, TScalarRules<std::remove_cvref_t<decltype(A(0, 0))>>::Adjoint(A), Epsilon);
}

// The uninitialised result of A·B after the size check.
template <typename TMatrix>
TMatrix NewProduct(const TMatrix& A, const TMatrix& B) {
  if (A.Cols() != B.Rows())
    Raise(
        u"When multiplying two matrices, the number of columns in the first matrix has to equal the number of rows "
        u"in the second matrix.");
  return TMatrix::CreateUninitialized(TMatrixSize(A.Rows(), B.Cols()));
}

}  // namespace QBMatrixCore

QB_MEMBERS_TEMPLATE
QB_MEMBERS::TMatrixMembers() : FElements(QBMatrixCore::NewStorage<T>(0)) {}

QB_MEMBERS_TEMPLATE
QB_MEMBERS::TMatrixMembers(TMatrixSize ASize, TStorageRef AElements) : FSize(ASize), FElements(std::move(AElements)) {
  if (!FElements || FElements->size() != QBMatrixCore::Count(ASize)) QBMatrixCore::Raise(u"Incorrect length of array.");
}

QB_MEMBERS_TEMPLATE
QB_MEMBERS::TMatrixMembers(std::initializer_list<std::initializer_list<T>> ARows) {
  std::vector<std::vector<T>> rows;
  for (const auto& r : ARows) rows.emplace_back(r);
  *this = TMatrixMembers(rows);
}

QB_MEMBERS_TEMPLATE
QB_MEMBERS::TMatrixMembers(const std::vector<std::vector<T>>& ARows) {
  if (ARows.empty() || ARows[0].empty()) QBMatrixCore::RaiseSize();
  const std::size_t cols = ARows[0].size();
  for (const auto& r : ARows)
    if (r.size() != cols) QBMatrixCore::Raise(u"Attempt to create a non-rectangular matrix.");
  FSize = TMatrixSize(static_cast<int32_t>(ARows.size()), static_cast<int32_t>(cols));
  FElements = QBMatrixCore::NewStorage<T>(0);
  FElements->reserve(QBMatrixCore::Count(FSize));
  for (const auto& r : ARows) FElements->insert(FElements->end(), r.begin(), r.end());
}

QB_MEMBERS_TEMPLATE
QB_MEMBERS::TMatrixMembers(const std::vector<T>& AElements, int32_t ACols) {
  if (ACols <= 0) QBMatrixCore::RaiseSize();
  if (AElements.size() % static_cast<std::size_t>(ACols) != 0)
    QBMatrixCore::Raise(u"Attempt to create a non-rectangular matrix.");
  FSize = TMatrixSize(static_cast<int32_t>(AElements.size() / static_cast<std::size_t>(ACols)), ACols);
  FElements = std::make_shared<TStorage>(AElements.begin(), AElements.end());
}

QB_MEMBERS_TEMPLATE
QB_MEMBERS::TMatrixMembers(TMatrixSize ASize, TScalarArg AVal) : FSize(ASize) {
  if (ASize.FRows < 0 || ASize.FCols < 0) QBMatrixCore::RaiseSize();
  FElements = QBMatrixCore::NewStorage<T>(QBMatrixCore::Count(ASize), AVal);
}

QB_MEMBERS_TEMPLATE
QB_MEMBERS::TMatrixMembers(TMatrixSize ASize, const TIndexFunction& AFunction) : TMatrixMembers(ASize, T()) {
  for (int32_t i = 0; i < FSize.FRows; ++i)
    for (int32_t j = 0; j < FSize.FCols; ++j) (*this)(i, j) = AFunction(i + 1, j + 1);
}

QB_MEMBERS_TEMPLATE
QB_MEMBERS::TMatrixMembers(const TVector& u, const TVector& v) {
  FSize = TMatrixSize(u.Dimension(), v.Dimension());
  FElements = QBMatrixCore::NewStorage<T>(QBMatrixCore::Count(FSize));
  for (int32_t i = 0; i < FSize.FRows; ++i)
    for (int32_t j = 0; j < FSize.FCols; ++j) (*this)(i, j) = u[i] * QBMatrixCore::TScalarRules<T>::Conj(v[j]);
}

QB_MEMBERS_TEMPLATE
QB_MEMBERS::TMatrixMembers(const TVector& AVector) {
  if (AVector.IsEmpty()) {
    FElements = QBMatrixCore::NewStorage<T>(0);
    return;
  }
  FSize = TMatrixSize::Unvalidated(AVector.Dimension(), 1);
  FElements = std::make_shared<TStorage>(AVector.Components());
}

QB_MEMBERS_TEMPLATE
QB_MEMBERS::TMatrixMembers(TScalarArg x)
    : FSize(TMatrixSize::Unvalidated(1, 1)), FElements(QBMatrixCore::NewStorage<T>(1, x)) {}

QB_MEMBERS_TEMPLATE
TMatrix QB_MEMBERS::CreateUninitialized(TMatrixSize ASize) {
  if (ASize.FRows < 0 || ASize.FCols < 0) QBMatrixCore::RaiseSize();  // a negative count cannot be allocated
  return TMatrix(ASize, QBMatrixCore::NewStorage<T>(QBMatrixCore::Count(ASize)));
}

QB_MEMBERS_TEMPLATE
TMatrix QB_MEMBERS::Create(const TMatrix& AMatrix) { return AMatrix.Clone(); }

QB_MEMBERS_TEMPLATE
TMatrix QB_MEMBERS::CreateFromRows(const std::vector<TVector>& ARows) {
  std::vector<std::vector<T>> rows;
  rows.reserve(ARows.size());
  for (const auto& r : ARows) rows.emplace_back(r.Components().begin(), r.Components().end());
  return TMatrix(rows);
}

QB_MEMBERS_TEMPLATE
TMatrix QB_MEMBERS::CreateFromColumns(const std::vector<TVector>& AColumns) {
  const TMatrixSize size(AColumns.empty() ? 0 : AColumns[0].Dimension(), static_cast<int32_t>(AColumns.size()));
  for (const auto& c : AColumns)
    if (c.Dimension() != size.FRows) QBMatrixCore::Raise(u"Attempt to create a non-rectangular matrix.");
  TMatrix R = CreateUninitialized(size);
  for (int32_t j = 0; j < size.FCols; ++j)
    for (int32_t i = 0; i < size.FRows; ++i) R(i, j) = AColumns[j][i];
  return R;
}

QB_MEMBERS_TEMPLATE
TMatrix QB_MEMBERS::CreateDiagonal(const std::vector<T>& AElements) {
  const int32_t n = static_cast<int32_t>(AElements.size());
  TMatrix R = CreateUninitialized(TMatrixSize(n));
  for (int32_t i = 0; i < n; ++i) R(i, i) = AElements[i];
  return R;
}

QB_MEMBERS_TEMPLATE
TMatrix QB_MEMBERS::CreateDiagonal(const TVector& AElements) {
  const auto& c = AElements.Components();
  return CreateDiagonal(std::vector<T>(c.begin(), c.end()));
}

QB_MEMBERS_TEMPLATE
TMatrix QB_MEMBERS::CreateDiagonal(int32_t ASize, TScalarArg AVal) {
  TMatrix R = CreateUninitialized(TMatrixSize(ASize));
  for (int32_t i = 0; i < ASize; ++i) R(i, i) = AVal;
  return R;
}

QB_MEMBERS_TEMPLATE
TMatrix QB_MEMBERS::CreateBlocks(const std::vector<TMatrix>& ABlocks, int32_t ACols) {
  return QBMatrixCore::BlocksOf(ABlocks, ACols);
}

QB_MEMBERS_TEMPLATE
TMatrix QB_MEMBERS::DirectSum(const std::vector<TMatrix>& ABlocks) {
  return QBMatrixCore::DirectSumOf(ABlocks, QBMatrixCore::TScalarRules<T>::DirectSumOfNoneIsError);
}

QB_MEMBERS_TEMPLATE
TMatrix QB_MEMBERS::DirectSum(const TMatrix& A, const TMatrix& B) { return DirectSum({A, B}); }

QB_MEMBERS_TEMPLATE
QB_MEMBERS::operator TVector() const {
  if (FSize.FCols != 1) QBMatrixCore::Raise(u"Cannot treat matrix as vector if it isn't a column vector.");
  return TVector(FElements);
}

QB_MEMBERS_TEMPLATE
void QB_MEMBERS::SetSize(TMatrixSize ASize) { Self() = CreateUninitialized(ASize); }

QB_MEMBERS_TEMPLATE
TMatrix& QB_MEMBERS::AddRow(const TVector& ARow) {
  if (ARow.Dimension() != FSize.FCols)
    QBMatrixCore::Raise(u"Cannot add row to matrix since the number of columns doesn't match.");
  auto s = std::make_shared<TStorage>(*FElements);
  s->insert(s->end(), ARow.Components().begin(), ARow.Components().end());
  const TMatrixSize size = TMatrixSize::Unvalidated(FSize.FRows + 1, FSize.FCols);
  Self() = TMatrix(size, std::move(s));
  return Self();
}

// ---- element-wise, shape and text ----

QB_MEMBERS_TEMPLATE
TMatrix QB_MEMBERS::Sqr() const { return Self() * Self(); }

QB_MEMBERS_TEMPLATE
TMatrix QB_MEMBERS::HermitianSquare() const { return QBMatrixCore::TScalarRules<T>::Adjoint(Self()) * Self(); }

QB_MEMBERS_TEMPLATE
T QB_MEMBERS::Trace() const {
  if (!IsSquare()) QBMatrixCore::Raise(u"Cannot compute trace of non-square matrix.");
  T s = T();
  for (int32_t i = 0; i < FSize.FRows; ++i) s = s + (*this)(i, i);
  return s;
}

QB_MEMBERS_TEMPLATE
TRealMatrix QB_MEMBERS::Abs() const {
  return QBMatrixCore::MapElements<TRealMatrix>(Self(), [](const T& a) { return QBMatrixCore::TScalarRules<T>::Magnitude(a); });
}

QB_MEMBERS_TEMPLATE
TMatrix QB_MEMBERS::Clone() const { return TMatrix(FSize, PolledCopy(*FElements)); }

QB_MEMBERS_TEMPLATE
TMatrix QB_MEMBERS::Transpose() const {
  TMatrix R = CreateUninitialized(FSize.TransposeSize());
  // The strided writes of a large matrix take long enough (a product transposes its right operand first) that an
  // abort must be able to end them.
  const bool poll = static_cast<int64_t>(FSize.FRows) * FSize.FCols > 100000 && NumericPollHook;
  for (int32_t i = 0; i < FSize.FRows; ++i) {
    for (int32_t j = 0; j < FSize.FCols; ++j) R(j, i) = (*this)(i, j);
    if (poll) NumericPoll();
  }
  return R;
}

QB_MEMBERS_TEMPLATE
TVector QB_MEMBERS::Vectorization() const { return TVector(Transpose().Storage()); }

QB_MEMBERS_TEMPLATE
TVector QB_MEMBERS::AsVector() const { return TVector(TStorage(*FElements)); }

QB_MEMBERS_TEMPLATE
TMatrix& QB_MEMBERS::Sort(const IComparer<T>& AComparer) {
  QBMatrixCore::ElementView(Self()).Sort(AComparer);
  return Self();
}

QB_MEMBERS_TEMPLATE
TMatrix& QB_MEMBERS::SafeSort(const IComparer<T>& AComparer) {
  QBMatrixCore::ElementView(Self()).SafeSort(AComparer);
  return Self();
}

QB_MEMBERS_TEMPLATE
TMatrix& QB_MEMBERS::Shuffle() {
  QBMatrixCore::ElementView(Self()).Shuffle();
  return Self();
}

QB_MEMBERS_TEMPLATE
TMatrix& QB_MEMBERS::Reverse() {
  QBMatrixCore::ElementView(Self()).Reverse();
  return Self();
}

QB_MEMBERS_TEMPLATE
String QB_MEMBERS::str(const TFormatOptions& AOptions) const {
  String s = u"(";
  for (int32_t i = 0; i < FSize.FRows; ++i) {
    if (i > 0) s += u", ";
    s += u"(";
    for (int32_t j = 0; j < FSize.FCols; ++j) {
      if (j > 0) s += u", ";
      s += QBMatrixCore::TScalarRules<T>::ElementText(AOptions, (*this)(i, j));
    }
    s += u")";
  }
  return s + u")";
}

// ---- norms ----

QB_MEMBERS_TEMPLATE
TQBR QB_MEMBERS::pNorm(TQBR p) const { return QBMatrixCore::ElementView(Self()).pNorm(p); }

QB_MEMBERS_TEMPLATE
TQBR QB_MEMBERS::kNorm(int32_t k) const { return QBMatrixCore::ElementView(Self()).kNorm(k); }

QB_MEMBERS_TEMPLATE
TQBR QB_MEMBERS::MaxColSumNorm() const {
  std::vector<TQBR> sums(static_cast<std::size_t>(FSize.FCols), 0);
  for (int32_t j = 0; j < FSize.FCols; ++j)
    sums[j] = QBMatrixCore::ColumnMagnitudeSum(Data() + j, FSize.FCols, FSize.FRows);
  return QBMatrixCore::MaxOf(sums);
}

QB_MEMBERS_TEMPLATE
TQBR QB_MEMBERS::MaxRowSumNorm() const {
  std::vector<TQBR> sums(static_cast<std::size_t>(FSize.FRows), 0);
  for (int32_t i = 0; i < FSize.FRows; ++i)
    for (int32_t j = 0; j < FSize.FCols; ++j) sums[i] += QBMatrixCore::TScalarRules<T>::Magnitude((*this)(i, j));
  return QBMatrixCore::MaxOf(sums);
}

// ---- row operations and their log ----

QB_MEMBERS_TEMPLATE
void QB_MEMBERS::BeginCollectRowOps() {
  FRowOpSeq = std::make_shared<TRowOpSequence>(16);
  FRowOpCount = 0;
  FRowOpFactor = T(1);
  _FCollectRowOpData = true;
}

QB_MEMBERS_TEMPLATE
void QB_MEMBERS::LogRowOp(TRowOperationType AType, int32_t ARow1, int32_t ARow2, TScalarArg AFactor) {
  if (!_FCollectRowOpData) return;
  if (!FRowOpSeq) FRowOpSeq = std::make_shared<TRowOpSequence>(16);
  if (static_cast<std::size_t>(FRowOpCount) == FRowOpSeq->size()) FRowOpSeq->resize(FRowOpSeq->size() * 2);
  (*FRowOpSeq)[FRowOpCount++] = TRowOp{AType, ARow1, ARow2, AFactor};
  if (AType == roSwap)
    FRowOpFactor = -FRowOpFactor;
  else if (AType == roScale)
    FRowOpFactor = FRowOpFactor * AFactor;
}

QB_MEMBERS_TEMPLATE
typename QB_MEMBERS::TRowOpSequence QB_MEMBERS::RowOpSeq() const {
  if (!FRowOpSeq) return {};
  return TRowOpSequence(FRowOpSeq->begin(), FRowOpSeq->begin() + FRowOpCount);
}

// The row indices are checked although every caller passes valid ones: a wrong one must not write
// outside the element array.
QB_MEMBERS_TEMPLATE
TMatrix& QB_MEMBERS::RowSwap(int32_t ARow1, int32_t ARow2) {
  CheckRowIndex(ARow1);
  CheckRowIndex(ARow2);
  if (ARow1 != ARow2) std::swap_ranges(&(*this)(ARow1, 0), &(*this)(ARow1, 0) + FSize.FCols, &(*this)(ARow2, 0));
  LogRowOp(roSwap, ARow1, ARow2, T());
  return Self();
}

QB_MEMBERS_TEMPLATE
TMatrix& QB_MEMBERS::RowScale(int32_t ARow, TScalarArg AFactor) {
  CheckRowIndex(ARow);
  T* r = &(*this)(ARow, 0);
  for (int32_t j = 0; j < FSize.FCols; ++j) r[j] = r[j] * AFactor;
  LogRowOp(roScale, ARow, ARow, AFactor);
  return Self();
}

QB_MEMBERS_TEMPLATE
TMatrix& QB_MEMBERS::RowAddMul(int32_t ATarget, int32_t ASource, TScalarArg AFactor, bool ADefuzz, int32_t AFirstCol) {
  using R = QBMatrixCore::TScalarRules<T>;
  CheckRowIndex(ATarget);
  CheckRowIndex(ASource);
  AFirstCol = std::max(AFirstCol, 0);
  T* t = &(*this)(ATarget, 0);
  const T* s = &(*this)(ASource, 0);
  for (int32_t c = AFirstCol; c < FSize.FCols; ++c) t[c] = R::AddMultiple(t[c], AFactor, s[c]);
  LogRowOp(roAddMul, ATarget, ASource, AFactor);
  if (ADefuzz)
    for (int32_t c = AFirstCol; c < FSize.FCols; ++c)
      if (R::Negligible(t[c])) t[c] = T();
  return Self();
}

QB_MEMBERS_TEMPLATE
TMatrix& QB_MEMBERS::RowOp(const TRowOp& ARowOp) {
  switch (ARowOp.RowOperationType) {
    case roSwap:
      return RowSwap(ARowOp.Row1, ARowOp.Row2);
    case roScale:
      return RowScale(ARowOp.Row1, ARowOp.Factor);
    case roAddMul:
      return RowAddMul(ARowOp.Row1, ARowOp.Row2, ARowOp.Factor, false, 0);
  }
  return Self();
}

// ---- echelon forms ----

QB_MEMBERS_TEMPLATE
TMatrix QB_MEMBERS::RowEchelonForm(bool CollectRowOps) const {
  using RS = QBMatrixCore::TScalarRules<T>;
  TMatrix R = Clone();
  if (CollectRowOps) R.BeginCollectRowOps();
  const int32_t rows = FSize.FRows, cols = FSize.FCols;
  for (int32_t i = 0; i + 1 < rows; ++i) {
    bool pivoted = false;
    for (int32_t j = 0; j < cols && !pivoted; ++j) {
      int32_t g = i;
      TQBR best = RS::Magnitude(R(i, j));
      for (int32_t m = i + 1; m < rows; ++m)
        if (std::isgreater(RS::Magnitude(R(m, j)), best)) {
          best = RS::Magnitude(R(m, j));
          g = m;
        }
      if (IsZero(best, 0)) continue;
      if (g != i) R.RowSwap(i, g);
      const T p = R(i, j);
      for (int32_t m = i + 1; m < rows; ++m)
        if (!RS::Negligible(R(m, j))) R.RowAddMul(m, i, -R(m, j) / p, true, 0);
      pivoted = true;
    }
    if (!pivoted) break;  // the remaining rows are all zero
  }
  return R;
}

QB_MEMBERS_TEMPLATE
TMatrix QB_MEMBERS::ReducedRowEchelonForm(bool CollectRowOps) const {
  TMatrix R = RowEchelonForm(CollectRowOps);
  for (int32_t q = FSize.FRows - 1; q >= 0; --q) {
    const int32_t d = R.PivotPos(q, 0);
    if (d < 0) continue;
    if (!(R(q, d) == T(1))) R.RowScale(q, T(1) / R(q, d));
    for (int32_t f = q - 1; f >= 0; --f)
      if (!QBMatrixCore::TScalarRules<T>::Negligible(R(f, d))) R.RowAddMul(f, q, -R(f, d), true, 0);
  }
  return R;
}

QB_MEMBERS_TEMPLATE
int32_t QB_MEMBERS::Rank() const { return FSize.FRows - RowEchelonForm(false).NumTrailingZeroRows(0); }

QB_MEMBERS_TEMPLATE
int32_t QB_MEMBERS::Nullity() const { return FSize.FCols - Rank(); }

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsSingular() const {
  if (!IsSquare()) QBMatrixCore::Raise(QBMatrixCore::TScalarRules<T>::IsSingularMessage);
  return RowEchelonForm(false).NumTrailingZeroRows(0) >= 1;
}

QB_MEMBERS_TEMPLATE
TMatrix QB_MEMBERS::ColumnSpaceBasis() const {
  const TMatrix R = RowEchelonForm(false);
  TMatrix B;
  for (int32_t i = 0; i < R.Rows(); ++i) {
    const int32_t d = R.PivotPos(i, 0);
    if (d != -1) B = B.Augment(TMatrix(GetCol(d)));
  }
  return B;
}

// ---- through one factorisation ----

QB_MEMBERS_TEMPLATE
void QB_MEMBERS::LU(TMatrix& P, TMatrix& L, TMatrix& U) const { QBMatrixCore::FactorsOf(Self(), P, L, U); }

QB_MEMBERS_TEMPLATE
T QB_MEMBERS::Determinant() const { return QBMatrixCore::DeterminantOf(Self()); }

QB_MEMBERS_TEMPLATE
TMatrix QB_MEMBERS::Inverse() const { return QBMatrixCore::InverseOf(Self()); }

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::TryInvert(TMatrix& AInverse) const {
  return TrySysSolve(Self(), QBMatrixCore::TScalarRules<T>::Identity(FSize.FRows), AInverse);
}

QB_MEMBERS_TEMPLATE
T QB_MEMBERS::Minor(int32_t ARow, int32_t ACol) const { return Submatrix(ARow, ACol, false).Determinant(); }

QB_MEMBERS_TEMPLATE
T QB_MEMBERS::Cofactor(int32_t ARow, int32_t ACol) const { return QBMatrixCore::CofactorOf(Self(), ARow, ACol); }

QB_MEMBERS_TEMPLATE
TMatrix QB_MEMBERS::CofactorMatrix() const { return QBMatrixCore::CofactorMatrixOf(Self()); }

QB_MEMBERS_TEMPLATE
TMatrix QB_MEMBERS::AdjugateMatrix() const { return CofactorMatrix().Transpose(); }

// ---- singular values and definiteness ----

QB_MEMBERS_TEMPLATE
TRealVector QB_MEMBERS::SingularValues() const { return QBMatrixCore::JacobiSingularValues(Self()); }

QB_MEMBERS_TEMPLATE
TQBR QB_MEMBERS::SpectralNorm() const { return SingularValues()[0]; }

QB_MEMBERS_TEMPLATE
TQBR QB_MEMBERS::ConditionNumber(int32_t p) const {
  if (p != 1 && p != 2 && p != INT32_MAX) throw EMathException(Format(u"ConditionNumber: Invalid norm: l%d.", p));
  const TMatrix inv = Inverse();
  if (p == 1) return MaxColSumNorm() * inv.MaxColSumNorm();
  if (p == 2) return SpectralNorm() * inv.SpectralNorm();
  return MaxRowSumNorm() * inv.MaxRowSumNorm();
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsPositiveDefinite(TQBR Epsilon) const {
  return IsSquare() && QBMatrixCore::SelfAdjoint(Self(), Epsilon) && Self().eigenvalues().RealPart().IsPositive(0);
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsPositiveSemiDefinite(TQBR Epsilon) const {
  return IsSquare() && QBMatrixCore::SelfAdjoint(Self(), Epsilon) && Self().eigenvalues().RealPart().IsNonNegative(0);
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsNegativeDefinite(TQBR Epsilon) const {
  return IsSquare() && QBMatrixCore::SelfAdjoint(Self(), Epsilon) && (-Self().eigenvalues().RealPart()).IsPositive(0);
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsNegativeSemiDefinite(TQBR Epsilon) const {
  return IsSquare() && QBMatrixCore::SelfAdjoint(Self(), Epsilon) &&
         (-Self().eigenvalues().RealPart()).IsNonNegative(0);
}

QB_MEMBERS_TEMPLATE
bool QB_MEMBERS::IsIndefinite(TQBR Epsilon) const {
  return IsSquare() && QBMatrixCore::SelfAdjoint(Self(), Epsilon) && !IsPositiveSemiDefinite(0) &&
         !IsNegativeSemiDefinite(0);
}

#undef QB_MEMBERS
#undef QB_MEMBERS_TEMPLATE

// The substitution and system routines of one matrix record (TMatrix with vectors TVector, scalars T and its
// LU factorisation TLU), all through the templates above: each record's solve unit states them with one line.
#define QB_MATRIX_SOLVE_ROUTINES(TMatrix, TVector, T, TLU)                                                      \
  void LUDecompose(const TMatrix& A, TMatrix& LU, TIndexArray& P) {                                             \
    const TLU F(A);                                                                                             \
    LU = F.Factors();                                                                                           \
    P = F.Pivots();                                                                                             \
  }                                                                                                             \
  TMatrix MatrixPower(const TMatrix& A, int32_t n) { return QBMatrixCore::PowerOf(A, n); }                      \
  TVector ForwardSubstitution(const TMatrix& L, const TVector& b, bool UnitDiagonal) {                          \
    return QBMatrixCore::SubstituteOrRaise<T>(L, b, true, UnitDiagonal);                                        \
  }                                                                                                             \
  bool ForwardSubstitution(const TMatrix& L, const TVector& b, TVector& x, bool UnitDiagonal) {                 \
    return QBMatrixCore::Substitute<T>(L, b, x, true, UnitDiagonal) == QBMatrixCore::TSolveResult::Ok;          \
  }                                                                                                             \
  TVector BackSubstitution(const TMatrix& U, const TVector& b) {                                                \
    return QBMatrixCore::SubstituteOrRaise<T>(U, b, false, false);                                              \
  }                                                                                                             \
  bool BackSubstitution(const TMatrix& U, const TVector& b, TVector& x) {                                       \
    return QBMatrixCore::Substitute<T>(U, b, x, false, false) == QBMatrixCore::TSolveResult::Ok;                \
  }                                                                                                             \
  TVector LUSysSolve(const TMatrix& LU, const TIndexArray& P, const TVector& b) {                               \
    return QBMatrixCore::FactorSolve<T>(LU, P, b);                                                              \
  }                                                                                                             \
  bool TryLUSysSolve(const TMatrix& LU, const TIndexArray& P, const TVector& b, TVector& x) {                   \
    return QBMatrixCore::TryFactorSolve<T>(LU, P, b, x);                                                        \
  }                                                                                                             \
  TVector SysSolve(const TMatrix& A, const TVector& b) { return QBMatrixCore::SystemSolve(A, b); }              \
  TMatrix SysSolve(const TMatrix& A, const TMatrix& B) { return QBMatrixCore::SystemSolve(A, B); }              \
  bool TrySysSolve(const TMatrix& A, const TMatrix& B, TMatrix& X) { return TLU(A).TrySolve(B, X); }            \
  TVector LeastSquaresPolynomialFit(const TVector& X, const TVector& Y, int32_t n) {                            \
    if (X.Dimension() != Y.Dimension())                                                                         \
      QBMatrixCore::Raise(u"LeastSquaresPolynomialFit: X and Y vectors must have the same dimension.");         \
    if (n < 0) QBMatrixCore::Raise(u"LeastSquaresPolynomialFit: Polynomial degree must be non-negative.");      \
    const TMatrix V = VandermondeMatrix(X, n + 1);                                                              \
    const TMatrix Vt = V.Transpose();                                                                           \
    return SysSolve(Vt * V, MatrixTimesVector(Vt, Y));                                                          \
  }                                                                                                             \
  TVector MatrixTimesVector(const TMatrix& A, const TVector& v) { return static_cast<TVector>(A * TMatrix(v)); }
