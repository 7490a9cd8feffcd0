// The LU factorisation object of both scalar types.
#include "QBLUFactorization.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "QBMatrixCore.h"

using namespace QBMatrixCore;

// Factors a copy, so A itself keeps its values. FLU ends up holding both factors in one matrix,
// with U on and above the diagonal and the multipliers of L below it, and FPivots holds the row
// exchanges that the solves replay.
template <typename TScalar>
TLUFactorization<TScalar>::TLUFactorization(const TMatrix& A) {
  if (!A.IsSquare()) Raise(u"LU decomposition only implemented for square matrices.");
  if (A.IsEmpty()) throw Exception(u"Matrix is empty.");
  FLU = A.Clone();
  FactorLU(FLU.Data(), FLU.Rows(), FPivots);
  // Taken from A because FLU has been overwritten by the factors. ConditionEstimate needs this
  // norm later, when A is no longer at hand.
  FNorm1 = A.MaxColSumNorm();
}

// Replays the exchanges on the identity in ascending k, giving P with P·A = L·U. The order
// matters, as each exchange acts on rows already moved: pivots {2, 2, 2} turn rows e₀, e₁, e₂ into
// e₂, e₁, e₀ and then e₂, e₀, e₁. An entry of -1 or k itself exchanges nothing.
template <typename TScalar>
typename TLUFactorization<TScalar>::TMatrix TLUFactorization<TScalar>::P() const {
  TMatrix p = TScalarRules<TScalar>::Identity(Size());
  // T·P with T the transposition of rows k and piv[k] is that row exchange applied to P.
  for (int32_t k = 0; k < Size(); ++k)
    if (FPivots[k] != -1 && FPivots[k] != k) p.RowSwap(k, FPivots[k]);
  return p;
}

template <typename TScalar>
typename TLUFactorization<TScalar>::TMatrix TLUFactorization<TScalar>::L() const {
  TMatrix l = FLU.Clone();
  // The unit diagonal of L is not stored. The diagonal in FLU belongs to U, so it is replaced by
  // ones here.
  for (int32_t i = 0; i < Size(); ++i) {
    for (int32_t j = i + 1; j < Size(); ++j) l(i, j) = TScalar(0);
    l(i, i) = TScalar(1);
  }
  return l;
}

template <typename TScalar>
typename TLUFactorization<TScalar>::TMatrix TLUFactorization<TScalar>::U() const {
  TMatrix u = FLU.Clone();
  for (int32_t i = 0; i < Size(); ++i)
    for (int32_t j = 0; j < i; ++j) u(i, j) = TScalar(0);
  return u;
}

// The product of U's diagonal, negated when the pivot sign is negative: a diagonal of 2 and 3 then
// gives -6. A pivot sign of 0 gives 0 without looking at the factors.
template <typename TScalar>
TScalar TLUFactorization<TScalar>::Determinant() const {
  const int32_t sign = PivotSign(FPivots);
  if (sign == 0) return TScalar(0);
  TScalar prod(1);
  for (int32_t i = 0; i < Size(); ++i) prod = prod * FLU(i, i);
  return sign < 0 ? -prod : prod;
}

// Solves in a private copy and assigns x only on success, so a false result leaves x as it was,
// and b and x may be the same vector. A wrong dimension still raises.
template <typename TScalar>
bool TLUFactorization<TScalar>::TrySolve(const TVector& b, TVector& x) const {
  if (b.Dimension() != Size()) Raise(u"TryLUSysSolve: RHS is of wrong dimension.");
  TVector r = b.Clone();
  if (SolveWithFactors(FLU.Data(), FPivots, r.Data(), r.Data()) != TSolveResult::Ok) return false;
  x = r;
  return true;
}

template <typename TScalar>
typename TLUFactorization<TScalar>::TVector TLUFactorization<TScalar>::Solve(const TVector& b) const {
  if (b.Dimension() != Size()) Raise(u"LUSysSolve: RHS is of wrong dimension.");
  TVector r = b.Clone();
  if (SolveWithFactors(FLU.Data(), FPivots, r.Data(), r.Data()) != TSolveResult::Ok)
    Raise(u"BackSubstitution: Matrix is singular.");
  return r;
}

namespace {

// Solves column by column through one scratch column; false at the first singular one.
// Real columns go four at a time through one pass over the factors, each computed as it would be alone; the
// columns are taken in the order of their first non-zero entry after the row exchanges, so that the four share
// most of the forward pass (for the identity, whose columns start at every row, nearly all of it).
template <typename TScalar, typename TMatrix>
bool SolveColumns(const TMatrix& LU, const TIndexArray& P, const TMatrix& B, TMatrix& X, bool APoll) {
  const int32_t n = LU.Rows(), cols = B.Cols();
  std::vector<TScalar> x(static_cast<std::size_t>(n));
  int32_t j = 0;
  if constexpr (std::is_same_v<TScalar, TQBR>) {
    std::vector<int32_t> order(static_cast<std::size_t>(cols)), lead(static_cast<std::size_t>(cols));
    for (int32_t c = 0; c < cols; ++c) {
      for (int32_t i = 0; i < n; ++i) CopyBits(x[i], B(i, c));
      PermuteForward(P, x.data());
      // An all-zero column gets lead n and so sorts last.
      int32_t f = 0;
      while (f < n && x[f] == 0) ++f;
      order[c] = c;
      lead[c] = f;
    }
    std::stable_sort(order.begin(), order.end(), [&](int32_t l, int32_t r) { return lead[l] < lead[r]; });
    std::vector<TQBR> four(static_cast<std::size_t>(n) * 4);
    TQBR* const x4[4] = {four.data(), four.data() + n, four.data() + 2 * n, four.data() + 3 * n};
    for (; j + 4 <= cols; j += 4) {
      // Gathered afresh from B, not from the permuted scratch, because the solver is handed P as
      // well and the exchanges must not be applied twice.
      for (int c = 0; c < 4; ++c)
        for (int32_t i = 0; i < n; ++i) CopyBits(x4[c][i], B(i, order[j + c]));
      // Columns of earlier groups are already in X at this point, so on false X is only partly
      // filled. Both callers pass a local matrix and drop it.
      if (SolveFourWithFactors(LU.Data(), P, x4) != TSolveResult::Ok) return false;
      for (int c = 0; c < 4; ++c)
        for (int32_t i = 0; i < n; ++i) CopyBits(X(i, order[j + c]), x4[c][i]);
      if (APoll) NumericPoll();
    }
    // The columns left over from the groups of four: with 10 columns, the last two in sorted
    // order. Results go back to column c, so X keeps B's column order.
    for (; j < cols; ++j) {
      const int32_t c = order[j];
      for (int32_t i = 0; i < n; ++i) x[i] = B(i, c);
      if (SolveWithFactors(LU.Data(), P, x.data(), x.data()) != TSolveResult::Ok) return false;
      for (int32_t i = 0; i < n; ++i) X(i, c) = x[i];
      if (APoll) NumericPoll();
    }
    return true;
  }
  for (; j < cols; ++j) {
    for (int32_t i = 0; i < n; ++i) x[i] = B(i, j);
    if (SolveWithFactors(LU.Data(), P, x.data(), x.data()) != TSolveResult::Ok) return false;
    for (int32_t i = 0; i < n; ++i) X(i, j) = x[i];
    if (APoll) NumericPoll();
  }
  return true;
}

}  // namespace

template <typename TScalar>
typename TLUFactorization<TScalar>::TMatrix TLUFactorization<TScalar>::Solve(const TMatrix& B) const {
  if (B.Rows() != Size()) Raise(u"LUSysSolve: RHS is of wrong dimension.");
  // May start uninitialized, since SolveColumns writes every entry before it returns true.
  TMatrix X = TMatrix::CreateUninitialized(B.Size());
  if (!SolveColumns<TScalar>(FLU, FPivots, B, X, TScalarRules<TScalar>::PollPerSolvedColumn))
    Raise(u"BackSubstitution: Matrix is singular.");
  return X;
}

// Unlike Solve, this never polls between columns, and X is replaced only once all columns are
// solved.
template <typename TScalar>
bool TLUFactorization<TScalar>::TrySolve(const TMatrix& B, TMatrix& X) const {
  if (B.Rows() != Size()) Raise(u"TryLUSysSolve: RHS is of wrong dimension.");
  TMatrix R = TMatrix::CreateUninitialized(B.Size());
  if (!SolveColumns<TScalar>(FLU, FPivots, B, R, false)) return false;
  X = R;
  return true;
}

template <typename TScalar>
typename TLUFactorization<TScalar>::TMatrix TLUFactorization<TScalar>::Inverse() const {
  return Solve(TScalarRules<TScalar>::Identity(Size()));
}

template <typename TScalar>
bool TLUFactorization<TScalar>::TryInverse(TMatrix& AInverse) const {
  return TrySolve(TScalarRules<TScalar>::Identity(Size()), AInverse);
}

namespace {

// Solves Aᴴ·z = c in place for P·A = L·U: Aᴴ = Uᴴ·Lᴴ·P, so Uᴴ·w = c, Lᴴ·v = w and z = Pᵀ·v.
template <typename TScalar, typename TMatrix>
void SolveAdjoint(const TMatrix& LU, const TIndexArray& P, std::vector<TScalar>& c) {
  using R = TScalarRules<TScalar>;
  const int32_t n = LU.Rows();
  // Forward substitution with Uᴴ, which is lower triangular. It divides by U's diagonal, so the
  // caller must have ruled out singular factors.
  for (int32_t i = 0; i < n; ++i) {
    TScalar s = c[i];
    for (int32_t t = 0; t < i; ++t) s = s - R::Conj(LU(t, i)) * c[t];
    c[i] = s / R::Conj(LU(i, i));
  }
  // Back substitution with Lᴴ, whose diagonal is 1, hence no division.
  for (int32_t i = n - 1; i >= 0; --i) {
    TScalar s = c[i];
    for (int32_t t = i + 1; t < n; ++t) s = s - R::Conj(LU(t, i)) * c[t];
    c[i] = s;
  }
  PermuteBackward(P, c.data());
}

template <typename TScalar>
TQBR SumOfMagnitudes(const std::vector<TScalar>& x) {
  TQBR s = 0;
  for (const TScalar& v : x) s += TScalarRules<TScalar>::Magnitude(v);
  return s;
}

}  // namespace

// Estimates the 1-norm condition number as the norm of A times an estimate of the norm of A⁻¹. The
// latter comes from a few solves with the factors, so the inverse is never formed. Singular
// factors give infinity.
template <typename TScalar>
TQBR TLUFactorization<TScalar>::ConditionEstimate() const {
  using R = TScalarRules<TScalar>;
  if (IsSingular()) return INFINITY;
  const int32_t n = Size();
  // The start vector has 1-norm 1, as do the unit vectors tried later, so the norm of each
  // solution is itself a lower bound for the norm of A⁻¹.
  std::vector<TScalar> x(static_cast<std::size_t>(n), TScalar(1.0L / n)), z;
  TQBR estimate = 0;
  int32_t last = -1;
  for (int32_t iteration = 0; iteration < 5; ++iteration) {
    if (SolveWithFactors(FLU.Data(), FPivots, x.data(), x.data()) != TSolveResult::Ok) return INFINITY;
    const TQBR norm = SumOfMagnitudes(x);
    // Stops once a new vector brings no growth. Written with a negation so that a NaN norm stops
    // it too.
    if (iteration > 0 && !(norm > estimate)) break;
    estimate = norm;
    // ξ = sign(y), then z = A⁻ᴴ·ξ; the maximum of |z| points to the next unit vector to try.
    z.resize(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
      const TQBR m = R::Magnitude(x[i]);
      z[i] = m == 0 ? TScalar(1) : x[i] / TScalar(m);
    }
    SolveAdjoint(FLU, FPivots, z);
    int32_t j = 0;
    for (int32_t i = 1; i < n; ++i)
      if (R::Magnitude(z[i]) > R::Magnitude(z[j])) j = i;
    // The same unit vector again would only repeat the last solve.
    if (j == last) break;
    last = j;
    std::fill(x.begin(), x.end(), TScalar(0));
    x[j] = TScalar(1);
  }
  // Higham's alternative vector guards against the cases that mislead the iteration.
  for (int32_t i = 0; i < n; ++i) x[i] = TScalar((i % 2 == 0 ? 1 : -1) * (1 + (n > 1 ? TQBR(i) / (n - 1) : 0)));
  // For n = 3 the vector is 1, -1.5, 2. Its 1-norm is 3n/2 = 4.5, which the factor 2/(3n) divides
  // out, so this too is a lower bound and the larger one is kept.
  if (SolveWithFactors(FLU.Data(), FPivots, x.data(), x.data()) == TSolveResult::Ok)
    estimate = std::max(estimate, 2 * SumOfMagnitudes(x) / (3 * n));
  return FNorm1 * estimate;
}

// The member bodies live in this source file, so the two scalar types are instantiated here for
// other units to link against.
template class TLUFactorization<TQBR>;
template class TLUFactorization<TQBC>;
