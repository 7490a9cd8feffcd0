// The Hessenberg reduction and the implicitly shifted QR iteration, shared by the real and the complex
// matrices as templates over the scalar (private to numeric/).
//
// Both work in place with Householder reflectors of the form P = I − β·v·vᴴ (β real, v₀ = 1), applied
// as rank-one updates to the rows and columns they touch: O(n³) for the reduction and O(n²) per QR step.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "QBMatrixCore.h"

namespace QBMatrixCore {

inline TQBC AsComplex(TQBR x) { return TQBC(x, 0); }
inline TQBC AsComplex(const TQBC& z) { return z; }
inline TQBR Conj(TQBR x) { return x; }
inline TQBC Conj(const TQBC& z) { return z.Conjugate(); }
inline TQBR AbsSqr(TQBR x) { return x * x; }
inline TQBR AbsSqr(const TQBC& z) { return z.Re * z.Re + z.Im * z.Im; }

// v and β with (I − β·v·vᴴ)·x = α·e₀ for the m components of x; false (and nothing to apply) when x is 0.
template <typename T>
bool MakeReflector(const T* x, int32_t m, T* v, TQBR& beta) {
  using R = TScalarRules<T>;
  TQBR s = 0;
  for (int32_t i = 0; i < m; ++i) s = std::max(s, R::Magnitude(x[i]));
  if (s == 0 || !std::isfinite(s)) return false;
  TQBR c2 = 0;
  for (int32_t i = 0; i < m; ++i) {
    v[i] = x[i] / T(s);
    c2 += AbsSqr(v[i]);
  }
  bool rest = false;  // x is already a multiple of e₀ when the rest is 0
  for (int32_t i = 1; i < m; ++i) rest = rest || !(v[i] == T(0));
  if (!rest) return false;
  const TQBR c = std::sqrt(c2), a0 = R::Magnitude(v[0]);
  const T phase = a0 == 0 ? T(1) : v[0] / T(a0);  // v₀/|v₀|: the sign that avoids cancellation
  const T v0 = v[0] + phase * T(c);
  beta = (a0 + c) / c;
  for (int32_t i = 1; i < m; ++i) v[i] = v[i] / v0;
  v[0] = T(1);
  return true;
}

// H(r … r + m − 1, c0 … c1) ← P·H.
template <typename TMatrix, typename T>
void ReflectRows(TMatrix& H, int32_t r, int32_t m, const T* v, TQBR beta, int32_t c0, int32_t c1) {
  for (int32_t j = c0; j <= c1; ++j) {
    T s(0);
    for (int32_t k = 0; k < m; ++k) s = s + Conj(v[k]) * H(r + k, j);
    if (s == T(0)) continue;
    s = s * T(beta);
    for (int32_t k = 0; k < m; ++k) H(r + k, j) = H(r + k, j) - v[k] * s;
  }
}

// H(r0 … r1, c … c + m − 1) ← H·P.
template <typename TMatrix, typename T>
void ReflectCols(TMatrix& H, int32_t c, int32_t m, const T* v, TQBR beta, int32_t r0, int32_t r1) {
  for (int32_t i = r0; i <= r1; ++i) {
    T s(0);
    for (int32_t k = 0; k < m; ++k) s = s + H(i, c + k) * v[k];
    if (s == T(0)) continue;
    s = s * T(beta);
    for (int32_t k = 0; k < m; ++k) H(i, c + k) = H(i, c + k) - s * Conj(v[k]);
  }
}

// H ← Qᴴ·H·Q upper Hessenberg, U ← U·Q when given (U starts as the identity).
template <typename TMatrix>
void ReduceToHessenberg(TMatrix& H, TMatrix* U, bool APoll) {
  using T = std::remove_cvref_t<decltype(H(0, 0))>;
  const int32_t n = H.Rows();
  std::vector<T> x(static_cast<std::size_t>(n)), v(static_cast<std::size_t>(n));
  for (int32_t k = 0; k + 3 <= n; ++k) {
    const int32_t m = n - k - 1;
    for (int32_t i = 0; i < m; ++i) x[i] = H(k + 1 + i, k);
    TQBR beta;
    if (MakeReflector(x.data(), m, v.data(), beta)) {
      ReflectRows(H, k + 1, m, v.data(), beta, 0, n - 1);
      ReflectCols(H, k + 1, m, v.data(), beta, 0, n - 1);
      if (U) ReflectCols(*U, k + 1, m, v.data(), beta, 0, n - 1);
      // The reflector annihilates column k below the subdiagonal; rounding would leave specks there.
      for (int32_t i = k + 2; i < n; ++i) H(i, k) = T(0);
    }
    if (APoll) NumericPoll();
  }
}

// The eigenvalues of [[a, b], [c, d]], without the cancellation of ((a + d)/2)² − (ad − bc).
template <typename T>
void Eigenvalues2x2Stable(const T& a, const T& b, const T& c, const T& d, TQBC& l1, TQBC& l2) {
  const T p = (a - d) * T(0.5L), bc = b * c;
  const T disc = p * p + bc;
  if constexpr (std::is_same_v<T, TQBR>) {
    if (disc < 0) {
      const TQBR m = d + p, r = std::sqrt(-disc);
      l1 = TQBC(m, r);
      l2 = TQBC(m, -r);
      return;
    }
    const TQBR z = p + std::copysign(std::sqrt(disc), p);
    l1 = TQBC(d + z, 0);
    l2 = TQBC(z == 0 ? d : d - bc / z, 0);
  } else {
    TQBC r = disc == TQBC(0, 0) ? TQBC(0, 0) : csqrt(disc);
    if (p.Re * r.Re + p.Im * r.Im < 0) r = -r;  // |p + r| ≥ |p − r|
    const TQBC z = p + r;
    l1 = d + z;
    l2 = z == TQBC(0, 0) ? d : d - bc / z;
  }
}

// The eigenvalues of the upper Hessenberg H (destroyed) by Francis's implicit double-shift QR steps on
// the active window, deflating where SubdiagonalNegligible says so; 1×1 and 2×2 blocks give their
// eigenvalues directly, in the order of the diagonal. Exceptional shifts after 10 and 20 steps without a deflation break cycles.
template <typename TMatrix>
std::vector<TQBC> HessenbergEigenvalues(TMatrix& H, TQBR AScale) {
  using T = std::remove_cvref_t<decltype(H(0, 0))>;
  using R = TScalarRules<T>;
  const int32_t n = H.Rows();
  std::vector<TQBC> out(static_cast<std::size_t>(n));  // in the order of the diagonal
  constexpr int32_t kMaxSteps = 100;  // per deflation
  int32_t hi = n - 1, steps = 0;
  while (hi >= 0) {
    int32_t l = hi;
    while (l > 0 && !SubdiagonalNegligible(H, l - 1, AScale)) --l;
    if (l > 0) H(l, l - 1) = T(0);
    if (l == hi) {
      out[hi] = AsComplex(H(hi, hi));
      --hi;
      steps = 0;
      continue;
    }
    if (l == hi - 1) {
      Eigenvalues2x2Stable(H(hi - 1, hi - 1), H(hi - 1, hi), H(hi, hi - 1), H(hi, hi), out[hi - 1], out[hi]);
      hi -= 2;
      steps = 0;
      continue;
    }
    if (++steps > kMaxSteps) Raise(u"Couldn't compute eigenvalues.");
    // The shifts: the eigenvalues of the trailing 2×2 block, as their sum and product.
    T s, t;
    if (steps % 10 == 0) {
      const TQBR e = R::Magnitude(H(hi, hi - 1)) + R::Magnitude(H(hi - 1, hi - 2));
      const T h = T(0.75L * e) + H(hi, hi);
      s = h + h;
      t = h * h + T(0.4375L * e * e);
    } else {
      s = H(hi - 1, hi - 1) + H(hi, hi);
      t = H(hi - 1, hi - 1) * H(hi, hi) - H(hi - 1, hi) * H(hi, hi - 1);
    }
    // First column of (H − σ₁)(H − σ₂) on the window, then the bulge chased down to its end.
    T x[3] = {H(l, l) * H(l, l) + H(l, l + 1) * H(l + 1, l) - s * H(l, l) + t,
              H(l + 1, l) * (H(l, l) + H(l + 1, l + 1) - s), H(l + 1, l) * H(l + 2, l + 1)};
    T v[3];
    TQBR beta;
    for (int32_t k = l; k <= hi - 2; ++k) {
      if (MakeReflector(x, 3, v, beta)) {
        ReflectRows(H, k, 3, v, beta, std::max(l, k - 1), hi);
        ReflectCols(H, k, 3, v, beta, l, std::min(k + 3, hi));
        if (k > l) H(k + 1, k - 1) = H(k + 2, k - 1) = T(0);
      }
      x[0] = H(k + 1, k);
      x[1] = H(k + 2, k);
      if (k + 3 <= hi) x[2] = H(k + 3, k);
    }
    if (MakeReflector(x, 2, v, beta)) {
      ReflectRows(H, hi - 1, 2, v, beta, hi - 2, hi);
      ReflectCols(H, hi - 1, 2, v, beta, l, hi);
      H(hi, hi - 2) = T(0);
    }
    NumericPoll();
  }
  return out;
}

// Q·R = A for a square or tall R (holding A on entry) and Q (the identity on entry). Each step's reflector
// P = I − β·v·vᴴ of Householder (v₀ = 1) is applied, never formed: R ← P·R on rows and columns d…, Q ← Q·P
// on columns d…; the diagonal entry becomes −σ and the entries below it 0.
template <typename TVector, typename TMatrix, typename THouseholder>
void HouseholderQR(TMatrix& R, TMatrix& Q, THouseholder AHouseholder) {
  using T = std::remove_cvref_t<decltype(R(0, 0))>;
  const int32_t m = R.Rows(), n = R.Cols();
  for (int32_t d = 0; d <= std::min(m - 2, n - 1); ++d) {
    std::vector<T> x(static_cast<std::size_t>(m - d));
    for (int32_t i = d; i < m; ++i) x[i - d] = R(i, d);
    T sigma, beta;
    TVector v;
    AHouseholder(TVector(std::move(x)), sigma, v, beta);
    if (!(beta == T(0))) {
      for (int32_t j = d; j < n; ++j) {
        T s(0);
        for (int32_t k = 0; k < m - d; ++k) s = s + Conj(v[k]) * R(d + k, j);
        s = beta * s;
        for (int32_t k = 0; k < m - d; ++k) R(d + k, j) = R(d + k, j) - v[k] * s;
      }
      for (int32_t i = 0; i < m; ++i) {
        T s(0);
        for (int32_t k = 0; k < m - d; ++k) s = s + Q(i, d + k) * v[k];
        s = s * beta;
        for (int32_t k = 0; k < m - d; ++k) Q(i, d + k) = Q(i, d + k) - s * Conj(v[k]);
      }
    }
    R(d, d) = -sigma;
    NumericPoll();
  }
  for (int32_t i = 1; i < m; ++i)
    for (int32_t j = 0; j < std::min(i, n); ++j) R(i, j) = T(0);
}

}  // namespace QBMatrixCore
