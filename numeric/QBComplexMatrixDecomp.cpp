// Complex decompositions and the spectrum: Householder, QR, Hessenberg, Cholesky, Gram–Schmidt, eigenvalues,
// eigenvectors, inverse iteration, singular values, condition numbers, the square root and definiteness.
#include <cmath>

#include "QBComplexMatrix.h"
#include "QBHessenbergQR.h"
#include "QBMatrixCore.h"
#include "QBFormat.h"
#include "QBNumErrors.h"
#include "QBRandom.h"

namespace {

// eigenvectors catches this exception type and turns it into a false result, so a failure raised
// this way inside its fallback does not reach the caller.
[[noreturn]] void Raise(const char16_t* AMessage) { throw EMathException(String(AMessage)); }

using QBComplexMatrixRules::ElementIsZero;

// ⟨v, q⟩ = Σ vᵢ·conj(qᵢ).
TQBC Inner(const TComplexVector& v, const TComplexVector& q) { return v * q; }

// The principal square root of the closed 2×2 form.
TQBC PrincipalRoot(const TQBC& w) {
  // Zero has to leave here, because the general formula below would take its logarithm.
  // Non-negative reals also keep an exactly zero imaginary part.
  if (w.Im == 0 && w.Re >= 0) return TQBC(std::sqrt(w.Re), 0);
  // A negative real gives a root on the positive imaginary axis, so -4 yields 2i whatever the sign
  // of its zero imaginary part.
  if (w.Im == 0) return TQBC(0, std::sqrt(-w.Re));
  // Halving the logarithm halves the argument and takes the root of the modulus: 3 + 4i, with
  // modulus 5, gives 2 + i.
  return cexp(TQBC(std::log(w.Modulus()), w.Argument()) / TQBC(2, 0));
}

bool SameEps(const TQBC& x, const TQBC& y) { return SameValueEps(x.Re, y.Re) && SameValueEps(x.Im, y.Im); }

// As the real 2×2 form: exact roots of a singular matrix and a repeated root, else the discriminant
// ((a − d)/2)² + bc without cancellation.
TComplexVector Eigenvalues2x2(const TComplexMatrix& A) {
  const TQBC a = A(0, 0), b = A(0, 1), c = A(1, 0), d = A(1, 1);
  // m is half the trace. When a and -d agree within tolerance it is set to exactly zero, so that
  // rounding noise does not shift both roots.
  const TQBC m = SameEps(a, -d) ? TQBC() : (a + d) / TQBC(2, 0);
  const TQBC p = a * d, q = b * c;
  // Equal products mean a zero determinant, so the roots are the trace and 0. For [[1, 2], [2,
  // 4]], m is 2.5 and s is 2.5, giving 5 and 0.
  if (SameEps(q, p)) {
    const TQBC s = PrincipalRoot(m * m);
    return TComplexVector{m + s, m - s};
  }
  const TQBC h = (a - d) / TQBC(2, 0), h2 = h * h;
  // A vanishing discriminant means a double root, returned twice. For [[3, 1], [-1, 1]], h² is 1
  // and bc is -1, so both roots are 2.
  if (h2 == -q || SameEps(h2, -q)) return TComplexVector{m, m};
  TQBC l1, l2;
  // The stable routine's order is not relied on; the comparison below settles it. For [[2, 1], [1,
  // 2]], plus is 2 + 1 = 3, so 3 comes before 1.
  QBMatrixCore::Eigenvalues2x2Stable(a, b, c, d, l1, l2);
  // The root nearer m + √((a − d)²/4 + bc) (principal root) first, as m ± s gives them.
  const TQBC plus = m + PrincipalRoot(h2 + q);
  if ((l2 - plus).Modulus() < (l1 - plus).Modulus()) std::swap(l1, l2);
  return TComplexVector{l1, l2};
}

// Multiplies the vector by e^{−iθ} so that its first non-zero entry becomes a positive real.
void NormalizePhase(const TComplexVector& v) {
  // The elements are written through a const reference, so the caller's vector changes. Leading
  // zeros are skipped because they have no argument, and a zero vector is left as it is.
  for (int32_t i = 0; i < v.Dimension(); ++i) {
    if (v[i] == TQBC()) continue;
    if (v[i].Re > 0 && v[i].Im == 0) return;
    const TQBC f = cexp(TQBC(0, -v[i].Argument()));
    // The modulus must be taken before the loop, which overwrites v[i] too. An entry -2i has
    // argument -π/2, so f is i and the entry becomes 2.
    const TQBR m = v[i].Modulus();
    for (int32_t k = 0; k < v.Dimension(); ++k) v[k] = v[k] * f;
    v[i] = TQBC(m, 0);  // the rotated entry is real by construction; rounding must not leave a tiny imaginary part
    return;
  }
}

TComplexVector RandomComplexVector(int32_t n, bool AImaginary) {
  std::vector<TQBC> r(static_cast<std::size_t>(n));
  // All real parts are drawn before any imaginary part, so the order of draws from the random
  // source depends on this layout.
  for (auto& z : r) z = TQBC(RandomReal(), 0);
  if (AImaginary)
    for (auto& z : r) z.Im = RandomReal();
  return TComplexVector(std::move(r));
}

}  // namespace

// ---- Householder, QR, Hessenberg ----

void Householder(const TComplexVector& x, TQBC& Sigma, TComplexVector& v, TQBC& Beta) {
  const int32_t n = x.Dimension();
  TQBR s = 0;
  // s is the largest modulus; dividing by it keeps the squares in the norm below from overflowing
  // or vanishing.
  for (int32_t i = 0; i < n; ++i) s = std::fmax(s, x[i].Modulus());
  // For a vector that is zero within tolerance, Beta = 0 makes the reflector the identity, and
  // nothing is divided by s.
  if (IsZero(s, 0)) {
    Sigma = TQBC();
    Beta = TQBC();
    v = TComplexVector(n, TQBC());
    return;
  }
  TComplexVector w = x / TQBC(s, 0);
  const TQBR c = std::sqrt(Inner(w, w).Re);
  // A zero first entry has no direction, so its angle is taken as 0.
  const TQBR theta = w[0] == TQBC() ? 0 : std::atan2(w[0].Im, w[0].Re);
  // Sigma gets the phase of w[0], so the addition below adds two lengths and can't cancel. Its
  // modulus is the norm of the scaled vector.
  Sigma = TQBC(c, 0) * cexp(TQBC(0, theta));
  w[0] = w[0] + Sigma;
  Beta = w[0] / Sigma;
  w = w / w[0];
  // Set outright, so that the leading 1 of v is exact and not the rounded result of the division.
  w[0] = TQBC(1, 0);
  // Only Sigma carries the scale; v and Beta don't depend on it. For x = (3, 4): s = 4, w = (0.75,
  // 1), c = 1.25, Beta = 2 / 1.25 = 1.6, v = (1, 0.5), and Sigma returns to 5.
  Sigma = TQBC(s, 0) * Sigma;
  v = w;
}

void TComplexMatrix::QR(TComplexMatrix& Q, TComplexMatrix& R) const {
  if (FSize.FRows < FSize.FCols) Raise(u"QR decomposition only implemented for square and tall matrices.");
  // The reduction works in place, so R starts as a separate copy and this matrix stays unchanged.
  // Q starts as the identity of the row count, ready to take up the reflectors.
  R = Clone();
  Q = ComplexIdentityMatrix(FSize.FRows);
  QBMatrixCore::HouseholderQR<TComplexVector>(
      R, Q, [](const TComplexVector& x, TQBC& Sigma, TComplexVector& v, TQBC& Beta) { Householder(x, Sigma, v, Beta); });
}

void TComplexMatrix::Hessenberg(TComplexMatrix& A, TComplexMatrix& U) const {
  if (!IsSquare()) Raise(u"Cannot find similar Hessenberg matrix of non-square matrix.");
  // The work is done in locals and handed over at the end, so the outputs may be the very matrix
  // being reduced.
  TComplexMatrix H = Clone(), W = ComplexIdentityMatrix(FSize.FRows);
  QBMatrixCore::ReduceToHessenberg(H, &W, false);
  A = H;
  U = W;
}

TComplexMatrix TComplexMatrix::SimilarHessenberg() const {
  if (!IsSquare()) Raise(u"Cannot find similar Hessenberg matrix of non-square matrix.");
  TComplexMatrix H = Clone();
  // No transformation matrix is passed, since the eigenvalues need only the reduced form and
  // gathering it would be wasted work.
  QBMatrixCore::ReduceToHessenberg<TComplexMatrix>(H, nullptr, true);
  return H;
}

// ---- Cholesky and Gram–Schmidt ----

bool TComplexMatrix::Cholesky(TComplexMatrix& R) const {
  if (!IsSquare()) Raise(u"Cannot compute Cholesky decomposition of non-square matrix.");
  const int32_t n = FSize.FRows;
  // Only the diagonal and the part above it enter the calculation, so the matrix is assumed to be
  // Hermitian; elements below the diagonal are not compared with their mirror images.
  TComplexMatrix r = Clone();
  for (int32_t k = 0; k < n; ++k) {
    TQBR s = 0;
    for (int32_t f = 0; f < k; ++f) s += r(f, k).ModSqr();
    r(k, k) = r(k, k) - TQBC(s, 0);
    // Each pivot must be real and clearly positive, or the matrix is not positive definite. On
    // failure R receives the half-finished work, so callers must look at the result before using
    // it.
    if (r(k, k).Re < 0 || IsZero(r(k, k).Re, 0) || !IsZero(r(k, k).Im, 0)) {
      R = r;
      return false;
    }
    r(k, k) = TQBC(std::sqrt(r(k, k).Re), 0);
    for (int32_t i = k + 1; i < n; ++i) {
      TQBC t = r(k, i);
      // Removes what the finished rows above already account for. For [[4, 2i], [-2i, 2]] the
      // first row becomes 2, i, the next pivot is 2 - 1 = 1, and R is [[2, i], [0, 1]].
      for (int32_t l = 0; l < k; ++l) t = t - r(l, k).Conjugate() * r(l, i);
      r(k, i) = t / r(k, k);
    }
    NumericPoll();
  }
  // The elements below the diagonal still hold the input's values and must be cleared before the
  // factor is handed out.
  r.MakeUpperTriangular();
  R = r;
  return true;
}

namespace {
// Two passes of classical Gram–Schmidt of c against q₀ … q_{count−1}, each pass with the coefficients of
// its own starting vector; the result is normalised unless its norm is zero.
TComplexVector Orthogonalised(const TComplexVector& c, const std::vector<TComplexVector>& q) {
  // The coefficients are not divided by the length of each q, so the vectors in q must be of unit
  // length or zero. The second pass removes what rounding left behind in the first.
  TComplexVector w = c.Clone();
  for (int pass = 0; pass < 2; ++pass) {
    const TComplexVector start = w.Clone();
    for (const TComplexVector& qk : q) w = w - Inner(start, qk) * qk;
  }
  w.NormalizeIfNonzero();
  return w;
}
}  // namespace

TComplexMatrix TComplexMatrix::GramSchmidt() const {
  if (FSize.FCols < 1) Raise(u"A matrix must have size at least 1×1.");
  std::vector<TComplexVector> q;
  // The argument is worked out before push_back adds it, so each column is made orthogonal only to
  // those before it.
  for (int32_t j = 0; j < FSize.FCols; ++j) q.push_back(Orthogonalised(GetCol(j), q));
  return CreateFromColumns(q);
}

TComplexMatrix& TComplexMatrix::InplaceGramSchmidt(int32_t FirstCol, int32_t LastCol) {
  if (FirstCol < 0 || FirstCol > LastCol || LastCol > FSize.FCols - 1) Raise(u"InplaceGramSchmidt: Invalid column indices.");
  // The first column is taken as it stands, neither normalised nor written back, so the caller
  // must supply it with unit length. eigenvectors meets this, as its columns come normalised from
  // EigenvectorOf or from a product of unitary factors.
  std::vector<TComplexVector> q{GetCol(FirstCol)};
  for (int32_t j = FirstCol + 1; j <= LastCol; ++j) {
    const TComplexVector w = Orthogonalised(GetCol(j), q);
    SetCol(j, w);
    q.push_back(w);
  }
  return *this;
}

// ---- eigenvalues ----

TComplexVector TComplexMatrix::UnsortedEigenvalues() const {
  if (!IsSquare()) Raise(u"Cannot compute eigenvalues of non-square matrix.");
  const int32_t n = FSize.FRows;
  // A matrix with a non-zero scale exponent is multiplied by a power of two, solved by a recursive
  // call, and its roots scaled back. Powers of two change only the exponent, so scaling adds no
  // rounding within the normal range.
  if (const int32_t e = QBMatrixCore::EigenScaleExponent(*this); e != 0) {
    TComplexVector r = (*this * std::ldexp(1.0L, -e)).UnsortedEigenvalues();
    for (int32_t i = 0; i < r.Dimension(); ++i) r[i] = TQBC(std::ldexp(r[i].Re, e), std::ldexp(r[i].Im, e));
    return r;
  }
  if (n == 0) return TComplexVector();
  if (n == 1) return TComplexVector{(*this)(0, 0)};
  if (n == 2) return Eigenvalues2x2(*this);
  // This is a plain Exception, which the handlers in eigenvectors do not catch, so the size limit
  // reaches the caller. 500 rows are still accepted.
  if (n > 500) throw Exception(u"Matrix too big.");
  TComplexMatrix H = SimilarHessenberg();
  // The norm is taken before HessenbergEigenvalues receives H, giving that routine a measure of
  // the matrix's size.
  const TQBR scale = H.Norm();
  return TComplexVector(QBMatrixCore::HessenbergEigenvalues(H, scale));
}

TComplexVector TComplexMatrix::eigenvalues() const {
  // The fallback in eigenvectors takes its values in this order, and its grouping of repeated
  // eigenvalues looks only at neighbours.
  return UnsortedEigenvalues().Sort(TDescendingModulusArgumentQBCComparerInstance);
}

TQBR TComplexMatrix::SpectralRadius() const {
  const TComplexVector e = eigenvalues();
  // Every modulus is compared, so the result does not lean on the sort order; an empty matrix
  // gives 0.
  TQBR r = 0;
  for (int32_t i = 0; i < e.Dimension(); ++i) r = std::fmax(r, e[i].Modulus());
  return r;
}

// ---- eigenvectors ----

bool TComplexMatrix::IsEigenvector(const TComplexVector& u, TQBR Epsilon) const {
  if (!IsSquare()) Raise(u"Non-square matrix cannot have eigenvectors.");
  if (u.Dimension() != FSize.FRows) Raise(u"Vector is of wrong dimension.");
  // The zero vector must be excluded first, because A·0 = λ·0 holds for every λ.
  if (u.IsZeroVector(Epsilon)) return false;
  return AreParallel(MatrixTimesVector(*this, u), u, Epsilon);
}

bool TComplexMatrix::IsEigenpair(const TQBC& lambda, const TComplexVector& u, TQBR Epsilon) const {
  if (!IsSquare()) Raise(u"Non-square matrix cannot have eigenvectors.");
  if (u.Dimension() != FSize.FRows) Raise(u"Vector is of wrong dimension.");
  return !u.IsZeroVector(Epsilon) && SameVectorEps(MatrixTimesVector(*this, u), lambda * u, Epsilon);
}

bool TComplexMatrix::TryEigenvalueOf(const TComplexVector& u, TQBC& AEigenvalue, TQBR Epsilon) const {
  if (!IsEigenvector(u, Epsilon)) return false;
  const TComplexVector Au = MatrixTimesVector(*this, u);
  // A vector mapped to zero belongs to the eigenvalue 0, and the search below would find no usable
  // entry in Au.
  if (Au.IsZeroVector(Epsilon)) {
    AEigenvalue = TQBC();
    return true;
  }
  for (int32_t i = 0; i < u.Dimension(); ++i)
    if (!IsZero(Au[i], Epsilon) && !IsZero(u[i], Epsilon)) {
      // Any position where both vectors are non-zero gives the ratio. For the diagonal matrix of 2
      // and 3 with u = (0, 1), position 0 is skipped and 3 / 1 gives 3.
      AEigenvalue = Au[i] / u[i];
      return true;
    }
  Raise(u"Couldn't compute associated eigenvalue of given eigenvector.");
}

TQBC TComplexMatrix::EigenvalueOf(const TComplexVector& u, TQBR Epsilon) const {
  TQBC z;
  if (!TryEigenvalueOf(u, z, Epsilon)) Raise(u"A vector which isn't an eigenvector has no associated eigenvalue.");
  return z;
}

TComplexVector TComplexMatrix::EigenvectorOf(const TQBC& lambda) const {
  if (!IsSquare()) Raise(u"EigenvectorOf: The matrix isn't square.");
  const int32_t n = FSize.FRows;
  TQBC lp = lambda;
  TComplexMatrix Minv;
  for (int32_t c = 0;; ++c) {
    // Inverse iteration needs A - λI inverted, yet that matrix is singular when lambda is an exact
    // eigenvalue, so a failed inversion leads to a slightly moved shift.
    if ((*this - ComplexIdentityMatrix(n) * lp).TryInvert(Minv)) break;
    if (c == 100) Raise(u"EigenvectorOf: Couldn't invert matrix for inverse iteration.");
    // The bound grows with each failure and always counts from the original lambda: for modulus 2
    // it is 2e-15, then 4e-15.
    const TQBR delta = lambda.Modulus() * 10 * (c + 1) * 1e-16L;
    lp = lambda + TQBC((2 * RandomReal() - 1) * delta, 0);
  }
  // A matrix that is real within tolerance gets a real start vector first, which favours a real
  // eigenvector; a complex start follows if that fails.
  bool realMatrix = true;
  for (int32_t i = 0; i < n && realMatrix; ++i)
    for (int32_t j = 0; j < n; ++j)
      if (!IsZero((*this)(i, j).Im, 0)) {
        realMatrix = false;
        break;
      }
  auto attempt = [&](TComplexVector v, TComplexVector& out) {
    for (int k = 0; k < 11; ++k) {
      // Multiplying by the inverse magnifies the direction whose eigenvalue lies nearest the
      // shift. Normalising each time keeps the growth bounded, and the test uses the caller's
      // lambda, not the moved shift.
      v = MatrixTimesVector(Minv, v).Normalized();
      if (IsEigenpair(lambda, v, 0)) {
        out = v;
        return true;
      }
    }
    return false;
  };
  TComplexVector v;
  bool found = false;
  for (int a = 0; a < 10 && !found; ++a) {
    if (realMatrix) found = attempt(RandomComplexVector(n, false), v);
    if (!found) found = attempt(RandomComplexVector(n, true), v);
  }
  if (!found) Raise(u"EigenvectorOf: Couldn't compute associated eigenvector.");
  // Three further steps sharpen a copy, so that the vector already accepted stays available if
  // they spoil it.
  TComplexVector w = v.Clone();
  for (int k = 0; k < 3; ++k) w = MatrixTimesVector(Minv, w).Normalized();
  for (int32_t i = 0; i < n; ++i) {
    const TQBR m = w[i].Modulus();
    // Negligible or NaN entries become exact zeros; the result replaces v only if it still passes
    // the eigenpair test.
    if (std::isnan(m) || m < 1e-50L) w[i] = TQBC();
  }
  if (IsEigenpair(lambda, w, 0)) v = w;
  NormalizePhase(v);
  return v;
}

bool TComplexMatrix::eigenvectors(TComplexVector& AEigenvalues, TComplexMatrix& AEigenvectors, bool ASkipVerify) const {
  if (IsDiagonal(0)) {
    // A diagonal matrix is its own answer: the values keep their diagonal order and are not
    // sorted.
    AEigenvalues = GetMainDiagonal();
    AEigenvectors = ComplexIdentityMatrix(FSize.FRows);
    return true;
  }
  const int32_t n = FSize.FRows;
  const bool hermitian = IsHermitian(0);
  TComplexVector values;
  TComplexMatrix V;
  bool result = false;
  if (hermitian) {
    TComplexMatrix M = *this;
    V = ComplexIdentityMatrix(n);
    bool triangular = false;
    for (int it = 0; it < 10000; ++it) {
      TComplexMatrix Q, R;
      M.QR(Q, R);
      // RQ equals QᴴMQ, so the eigenvalues are kept while V gathers the product of the Q factors.
      // As M stays Hermitian, a triangular M is diagonal, and the columns of V are then
      // eigenvectors.
      M = R * Q;
      V = V * Q;
      NumericPoll();
      if (M.IsUpperTriangular(0)) {
        triangular = true;
        break;
      }
    }
    values = M.GetMainDiagonal();
    values.Defuzz(1e-8);
    // If the strict test was not met within the iteration limit, a looser one still accepts M;
    // otherwise the general method below takes over.
    result = triangular || M.IsUpperTriangular(1e-6L);
  }
  if (!result) {
    try {
      values = eigenvalues();
      V = TComplexMatrix::CreateUninitialized(FSize);
      for (int32_t k = 0; k < n; ++k) V.SetCol(k, EigenvectorOf(values[k]));
      result = true;
    } catch (const EMathException&) {
      // Numeric failures mean "no eigenbasis"; an abort raised through the poll hook reaches the caller.
      result = false;
    } catch (const EMathError&) {
      result = false;
    }
  }
  if (result && hermitian) {
    int32_t start = 0;
    for (int32_t k = 1; k <= n; ++k)
      if (k == n || !SameValue(values[k], values[k - 1], 0)) {
        if (k - start >= 2) V.InplaceGramSchmidt(start, k - 1);
        start = k;
      }
  }
  if (result)
    for (int32_t k = 0; k < n; ++k) {
      const TComplexVector c = V.GetCol(k);
      NormalizePhase(c);
      V.SetCol(k, c);
    }
  if (result && !ASkipVerify) {
    // A singular V means the vectors found are dependent and form no basis, as happens when a
    // repeated eigenvalue has too few eigenvectors.
    if (V.IsSingular()) result = false;
    for (int32_t k = 0; k < n && result; ++k)
      if (!IsEigenpair(values[k], V.GetCol(k), 1e-6L)) result = false;
  }
  // Both outputs are assigned even when the result is false, so their contents count only after a
  // true result.
  AEigenvalues = values;
  AEigenvectors = V;
  return result;
}

// ---- square root ----

namespace {
TRealVector RealParts(const TComplexVector& v) { return v.RealPart(); }
}  // namespace

TComplexMatrix msqrt(const TComplexMatrix& A) {
  // The order matters: the eigenvalues are computed only once the matrix is known to be square and
  // Hermitian.
  if (!A.IsSquare() || !A.IsHermitian(0) || !RealParts(A.eigenvalues()).IsNonNegative(0))
    Raise(u"Matrix square root only defined for positive semidefinite Hermitian matrices.");
  TComplexVector values;
  TComplexMatrix V;
  // Verification is skipped here because the finished root is checked against A below.
  if (!A.eigenvectors(values, V, true)) Raise(u"msqrt: Couldn't diagonalize the matrix.");
  // Orthonormal columns make the adjoint of V its inverse, which the product below depends on.
  V = V.GramSchmidt();
  std::vector<TQBC> d(static_cast<std::size_t>(values.Dimension()));
  for (int32_t i = 0; i < values.Dimension(); ++i) d[i] = TQBC(std::sqrt(values[i].Re), 0);
  // Rooting the eigenvalues roots the matrix: [[5, 4], [4, 5]] has 9 and 1, whose roots 3 and 1
  // give [[2, 1], [1, 2]].
  const TComplexMatrix S = V * TComplexMatrix::CreateDiagonal(d) * V.Adjoint();
  if (!SameMatrixEps(S * S, A, 1e-8L)) Raise(u"Couldn't compute matrix square root.");
  return S;
}

// The result is a matrix, not a number, and any exception raised by msqrt passes through to the
// caller.
TComplexMatrix TComplexMatrix::Modulus() const { return msqrt(HermitianSquare()); }
