// Real decompositions and the spectral routines: reflectors, Hessenberg, QR,
// Cholesky, Gram–Schmidt, eigenvalues by double-shift QR, eigenvectors,
// singular values, the square root and definiteness.
#include "QBRealMatrixDecomp.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include "QBFormat.h"
#include "QBHessenbergQR.h"
#include "QBMatrixCore.h"
#include "QBNumErrors.h"
#include "QBRandom.h"

namespace {

// Factors real matrices and finds their eigenvalues and eigenvectors. Symmetric matrices go
// through Jacobi rotations; the others, and symmetric ones that fail to converge, get their
// eigenvalues from closed 2×2 formulas or a Hessenberg reduction with QR steps, and then one
// eigenvector per eigenvalue by inverse iteration. The eigenvector routine then fixes the signs
// and, unless told not to, checks each pair against the matrix. The matrix square root builds on
// that basis, and the modulus on the square root. Mathematical failures are raised as exceptions,
// except where a routine reports them by returning false.
[[noreturn]] void Raise(const String &AMessage) { throw EMathException(AMessage); }

// At the first component that is not exactly 0, a negative value negates the
// whole vector.
bool FirstNonzeroIsNegative(const TRealVector &u) {
  // A NaN also ends the search, and since isless is false for it, such a vector keeps its sign. So
  // does a zero vector.
  for (int32_t i = 0; i < u.Dimension(); ++i)
    if (u[i] != 0 || std::isnan(u[i])) return std::isless(u[i], 0.0L);
  return false;
}

// Both Gram–Schmidt passes of one column against the given orthonormal (or
// fixed) columns.
TRealVector Orthogonalised(const TRealVector &AColumn, const std::vector<TRealVector> &AEarlier) {
  TRealVector v = AColumn;
  TRealVector w = v.Clone();
  // Within a pass the coefficients come from the fixed v while w is reduced. The second pass
  // removes the components along earlier columns that rounding left after the first.
  for (int pass = 0; pass < 2; ++pass) {
    for (const TRealVector &q : AEarlier) w = w - (v * q) * q;
    v = w;
  }
  // A column that depends on the earlier ones leaves almost nothing, and normalising that would
  // blow up rounding noise into a direction.
  if (!IsZero(w.Norm())) w.Normalize();
  return w;
}

// The eigenvalues and orthonormal eigenvectors of the symmetric matrix A by cyclic Jacobi rotations: an
// off-diagonal element is annihilated until each is negligible beside its diagonal pair to the unit
// roundoff, which gives every eigenpair to the 80-bit precision (residuals of a few units of roundoff
// times ‖A‖). Ordered as eigenvalues orders them: descending modulus, then the larger argument (the
// negative value) first. False when 100 sweeps do not converge.
bool SymmetricJacobi(const TRealMatrix &A, TRealVector &ALambda, TRealMatrix &AVectors) {
  const int32_t n = A.Rows();
  // Averaging with the transpose makes S exactly symmetric. V gathers the rotations, so its
  // columns end up as the eigenvectors.
  TRealMatrix S = (A + A.Transpose()) / 2, V = IdentityMatrix(n);
  constexpr TQBR u = LDBL_EPSILON / 2;
  bool converged = false;
  for (int32_t sweep = 0; sweep < 100 && !converged; ++sweep) {
    // Any rotation clears this again, so success needs a whole sweep in which each off-diagonal
    // element was negligible.
    converged = true;
    for (int32_t p = 0; p + 1 < n; ++p)
      for (int32_t q = p + 1; q < n; ++q) {
        const TQBR apq = S(p, q);
        // The limit is relative to the diagonal pair: with 4 and 9 on the diagonal it is 6u.
        // Taking the two roots separately keeps the product of the diagonal elements from
        // overflowing or underflowing.
        if (!(std::fabs(apq) > u * std::sqrt(std::fabs(S(p, p))) * std::sqrt(std::fabs(S(q, q)))) ||
            std::fabs(apq) < LDBL_MIN) {
          S(p, q) = S(q, p) = 0;
          continue;
        }
        converged = false;
        const TQBR theta = (S(q, q) - S(p, p)) / (2 * apq);
        // This is the smaller root of t² + 2·theta·t − 1 = 0, so the angle is at most 45°. For the
        // matrix with rows (2, 1) and (1, 2), theta is 0 and t is 1, and the rotation leaves 1 and
        // 3 on the diagonal.
        const TQBR t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(1 + theta * theta));
        const TQBR c = 1 / std::sqrt(1 + t * t), s = t * c;
        // Columns first, then rows: the second loop must work on the values the first one wrote,
        // so that together they form a similarity transform, which keeps the eigenvalues.
        for (int32_t k = 0; k < n; ++k) {
          const TQBR g = S(k, p), h = S(k, q);
          S(k, p) = c * g - s * h;
          S(k, q) = s * g + c * h;
        }
        for (int32_t k = 0; k < n; ++k) {
          const TQBR g = S(p, k), h = S(q, k);
          S(p, k) = c * g - s * h;
          S(q, k) = s * g + c * h;
        }
        // The rotation makes this pair 0 only up to rounding, so the exact value is stored.
        S(p, q) = S(q, p) = 0;
        for (int32_t k = 0; k < n; ++k) {
          const TQBR g = V(k, p), h = V(k, q);
          V(k, p) = c * g - s * h;
          V(k, q) = s * g + c * h;
        }
      }
    NumericPoll();
  }
  std::vector<int32_t> order(static_cast<std::size_t>(n));
  for (int32_t i = 0; i < n; ++i) order[i] = i;
  // Sorts indices rather than values so that the eigenvectors can follow. Diagonal values 3, −3, 1
  // come out as −3, 3, 1.
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    const TQBR x = S(a, a), y = S(b, b);
    return std::fabs(x) != std::fabs(y) ? std::fabs(x) > std::fabs(y) : x < y;
  });
  std::vector<TQBR> lambda(static_cast<std::size_t>(n));
  TRealMatrix W = TRealMatrix::CreateUninitialized(TMatrixSize(n));
  for (int32_t j = 0; j < n; ++j) {
    lambda[j] = S(order[j], order[j]);
    for (int32_t i = 0; i < n; ++i) W(i, j) = V(i, order[j]);
  }
  ALambda = TRealVector(std::move(lambda));
  AVectors = W;
  return converged;
}

bool Symmetric(const TRealMatrix &A) { return SameMatrixEps(A, A.Transpose(), 0); }

void CheckEigenArguments(const TRealMatrix &A, const TRealVector &u) {
  if (!A.IsSquare()) Raise(u"Non-square matrix cannot have eigenvectors.");
  if (u.Dimension() != A.Rows()) Raise(u"Vector is of wrong dimension.");
}

}  // namespace

void Householder(const TRealVector &x, TQBR &Sigma, TRealVector &v, TQBR &Beta) {
  // Dividing by the largest modulus keeps the squares in the norm from overflowing or vanishing;
  // Sigma is scaled back at the end. For x = (3, 4), m is 4, v becomes (1, 0.5), Beta 1.6 and
  // Sigma 5, and the reflector maps x to (−5, 0).
  TQBR m = 0;
  for (TQBR c : x.Components())
    if (std::isgreater(std::fabs(c), m)) m = std::fabs(c);
  if (IsZero(m)) {
    Sigma = 0;
    Beta = 0;
    v = TRealVector(x.Dimension(), 0);
    return;
  }
  v = x / m;
  const TQBR c = v.Norm();
  // Sigma takes the sign of v[0], so the addition that follows cannot cancel.
  Sigma = std::isgreaterequal(v[0], 0.0L) ? c : -c;
  v[0] = v[0] + Sigma;
  // Beta needs v[0] as it stands before v is rescaled to a leading 1.
  Beta = v[0] / Sigma;
  v = v / v[0];
  v[0] = 1;
  Sigma = Sigma * m;
}

TRealMatrix TRealMatrix::SimilarHessenberg() const {
  if (!IsSquare()) Raise(u"Cannot find similar Hessenberg matrix of non-square matrix.");
  TRealMatrix H = Clone();
  QBMatrixCore::ReduceToHessenberg<TRealMatrix>(H, nullptr, true);
  return H;
}

void TRealMatrix::Hessenberg(TRealMatrix &A, TRealMatrix &U) const {
  if (!IsSquare()) Raise(u"Cannot find similar Hessenberg matrix of non-square matrix.");
  TRealMatrix H = Clone(), W = IdentityMatrix(FSize.FRows);
  QBMatrixCore::ReduceToHessenberg(H, &W, false);
  A = H;
  U = W;
}

void TRealMatrix::QR(TRealMatrix &Q, TRealMatrix &R) const {
  if (FSize.FRows < FSize.FCols) Raise(u"QR decomposition only implemented for square and tall matrices.");
  R = Clone();
  // Q starts as a square identity with one row per matrix row, so a tall matrix gets a full square
  // Q while R keeps the matrix's shape.
  Q = IdentityMatrix(FSize.FRows);
  QBMatrixCore::HouseholderQR<TRealVector>(R, Q, [](const TRealVector &x, TQBR &Sigma, TRealVector &v, TQBR &Beta) {
    Householder(x, Sigma, v, Beta);
  });
}

bool TRealMatrix::Cholesky(TRealMatrix &R) const {
  if (!IsSquare()) Raise(u"Cannot compute Cholesky decomposition of non-square matrix.");
  const int32_t n = FSize.FRows;
  R = Clone();
  for (int32_t k = 0; k < n; ++k) {
    // Row k of the factor uses only the finished rows above it. For rows (4, 2) and (2, 5), the
    // first row becomes (2, 1), the next pivot is 5 − 1 = 4 and its root is 2.
    TQBR s = R(k, k);
    for (int32_t f = 0; f < k; ++f) s -= R(f, k) * R(f, k);
    R(k, k) = s;
    // The negated comparison makes a NaN pivot fail too. The pivot was stored just before, so R
    // shows the value that stopped the work.
    if (!std::isgreaterequal(s, 0.0L) || IsZero(s)) return false;
    R(k, k) = SqrtExt(s);
    for (int32_t i = k + 1; i < n; ++i) {
      TQBR t = R(k, i);
      for (int32_t l = 0; l < k; ++l) t -= R(l, k) * R(l, i);
      R(k, i) = t / R(k, k);
    }
    NumericPoll();
  }
  // The part below the diagonal still holds entries of the copied matrix, and is cleared only on
  // success.
  for (int32_t i = 1; i < n; ++i)
    for (int32_t j = 0; j < i; ++j) R(i, j) = 0;
  return true;
}

TRealMatrix &TRealMatrix::InplaceGramSchmidt(int32_t FirstCol, int32_t LastCol) {
  if (FirstCol < 0 || LastCol < FirstCol || LastCol > FSize.FCols - 1)
    Raise(u"InplaceGramSchmidt: Invalid column indices.");
  // The first column enters the list without being normalised; the projections of later columns
  // are right only if its length is 1.
  std::vector<TRealVector> earlier{GetCol(FirstCol)};
  for (int32_t i = FirstCol + 1; i <= LastCol; ++i) {
    const TRealVector w = Orthogonalised(GetCol(i), earlier);
    for (int32_t r = 0; r < FSize.FRows; ++r) (*this)(r, i) = w[r];
    earlier.push_back(w);
  }
  return *this;
}

TRealMatrix TRealMatrix::GramSchmidt() const {
  std::vector<TRealVector> result;
  for (int32_t k = 0; k < FSize.FCols; ++k) result.push_back(Orthogonalised(GetCol(k), result));
  if (result.empty()) Raise(u"A matrix must have size at least 1×1.");
  return CreateFromColumns(result);
}

TComplexVector TRealMatrix::UnsortedEigenvalues() const {
  if (!IsSquare()) Raise(u"Cannot compute eigenvalues of non-square matrix.");
  const int32_t n = FSize.FRows;
  // Eigenvalues scale with the matrix, so they are found for a copy multiplied by 2^−e and then
  // multiplied back. The recursion ends only because the scaled copy reaches an exponent of 0.
  if (const int32_t e = QBMatrixCore::EigenScaleExponent(*this); e != 0) {
    TComplexVector r = (*this * std::ldexp(1.0L, -e)).UnsortedEigenvalues();
    for (int32_t i = 0; i < r.Dimension(); ++i) r[i] = TQBC(std::ldexp(r[i].Re, e), std::ldexp(r[i].Im, e));
    return r;
  }
  if (n == 0) return TComplexVector();
  if (n == 1) return TComplexVector{TQBC((*this)(0, 0), 0)};
  if (n == 2) {
    // A singular matrix gives its exact 0 and a + d, a repeated root its exact double; otherwise the roots come
    // from the discriminant ((a − d)/2)² + bc, which does not cancel as ((a + d)/2)² − (ad − bc) does.
    const TQBR a = (*this)(0, 0), b = (*this)(0, 1), c = (*this)(1, 0), d = (*this)(1, 1);
    const TQBR m = SameValueEps(a, -d) ? 0 : (a + d) / 2;
    // Rows (1, 2) and (2, 4) give m = 2.5 and r = 2.5, hence the roots 5 and 0.
    if (SameValueEps(a * d, b * c)) {
      const TQBR r = std::fabs(m);
      return TComplexVector{TQBC(m + r, 0), TQBC(m - r, 0)};
    }
    const TQBR h = (a - d) / 2;
    // A vanishing discriminant means a double root: rows (3, 1) and (−1, 1) give h² = 1 and −bc =
    // 1, so the root 2 appears twice.
    if (h * h == -(b * c) || SameValueEps(h * h, -(b * c))) return TComplexVector{TQBC(m, 0), TQBC(m, 0)};
    TQBC l1, l2;
    QBMatrixCore::Eigenvalues2x2Stable(a, b, c, d, l1, l2);
    if (l1.Im == 0 && l1.Re < l2.Re) std::swap(l1, l2);  // the larger real root first, as m ± r gives them
    return TComplexVector{l1, l2};
  }
  if (n > 500) throw Exception(u"Matrix too big.");
  TRealMatrix H = SimilarHessenberg();
  const TQBR scale = H.Norm();
  return TComplexVector(QBMatrixCore::HessenbergEigenvalues(H, scale));
}

TComplexVector TRealMatrix::eigenvalues() const {
  return UnsortedEigenvalues().Sort(TDescendingModulusArgumentQBCComparerInstance);
}

TComplexVector TRealMatrix::spectrum() const { return eigenvalues(); }

bool TRealMatrix::eigenvectors(TRealVector &AEigenvalues, TRealMatrix &AEigenvectors, bool ASkipVerify) const {
  // Here the eigenvalues keep the order of the diagonal instead of being sorted by modulus.
  if (IsDiagonal(0)) {
    AEigenvalues = GetMainDiagonal();
    AEigenvectors = IdentityMatrix(FSize.FRows);
    return true;
  }
  bool result = false;
  const bool symmetric = IsSquare() && Symmetric(*this);
  if (symmetric) {
    TRealVector lambda;
    TRealMatrix V;
    result = SymmetricJacobi(*this, lambda, V);
    AEigenvalues = lambda.Defuzz(1e-8);
    AEigenvectors = V;
  }
  // Reached by matrices that are not symmetric, and by symmetric ones for which the Jacobi sweeps
  // did not converge.
  if (!result) {
    try {
      const TComplexVector lambda = eigenvalues();
      // Without purely real eigenvalues there is no real eigenbasis to return.
      if (!lambda.IsReal()) return false;
      AEigenvalues = lambda.RealPart();
      TRealMatrix V = CreateUninitialized(FSize);
      for (int32_t i = 0; i < AEigenvalues.Dimension(); ++i) V.SetCol(i, EigenvectorOf(AEigenvalues[i]));
      AEigenvectors = V;
      result = true;
    } catch (const EMathException &) {
      // Numeric failures of the general branch mean "no eigenbasis"; anything else (an abort raised
      // through the poll hook) must reach the caller.
      return false;
    } catch (const EMathError &) {
      return false;
    }
  }
  if (symmetric) {
    // Orthonormal bases inside each cluster of equal eigenvalues.
    int32_t start = 0;
    const int32_t n = AEigenvalues.Dimension();
    // The step i == n closes the last cluster. With eigenvalues 5, 2, 2, start moves to 1 and
    // columns 1 and 2 are made orthogonal at i = 3.
    for (int32_t i = 1; i <= n; ++i)
      if (i == n || !SameValue(AEigenvalues[i], AEigenvalues[i - 1], 0)) {
        if (i - 1 > start) AEigenvectors.InplaceGramSchmidt(start, i - 1);
        start = i;
      }
  }
  for (int32_t j = 0; j < AEigenvectors.Cols(); ++j) {
    const TRealVector col = AEigenvectors.GetCol(j);
    if (FirstNonzeroIsNegative(col)) AEigenvectors.SetCol(j, -col);
  }
  if (!ASkipVerify) {
    // A matrix with too few independent eigenvectors, such as rows (1, 1) and (0, 1), yields
    // parallel columns and is turned down here.
    if (AEigenvectors.IsSingular()) return false;
    for (int32_t i = 0; i < AEigenvectors.Cols(); ++i)
      if (!IsEigenpair(AEigenvalues[i], AEigenvectors.GetCol(i), 1e-6L)) return false;
  }
  return true;
}

TRealVector TRealMatrix::EigenvectorOf(TQBR lambda) const {
  if (!IsSquare()) Raise(u"EigenvectorOf: The matrix isn't square.");
  const int32_t n = FSize.FRows;
  // The perturbation scale has an absolute floor of 1, so a singular matrix
  // (lambda = 0) still gets a shift that makes A − μ·I invertible.
  const TQBR scale = std::max<TQBR>(std::fabs(lambda), 1);
  TRealMatrix M;
  TQBR mu = lambda;
  // The first try uses lambda itself, which succeeds when rounding has left the matrix invertible.
  // Later tries move mu by a random amount that grows with k; for lambda = 5 and k = 1 the factor
  // is 10·5·1e-16 = 5e-15.
  for (int32_t k = 1;; ++k) {
    if ((*this - mu * IdentityMatrix(n)).TryInvert(M)) break;
    if (k > 100) Raise(u"EigenvectorOf: Couldn't invert matrix for inverse iteration.");
    mu = lambda + (2 * RandomReal() - 1) * 10 * k * scale * 1e-16L;
  }
  TRealVector u;
  bool found = false;
  // A random start may have almost no part along the wanted eigenvector, hence several starts.
  // Each step multiplies by the inverse, which enlarges most the part whose eigenvalue lies
  // nearest mu.
  for (int32_t start = 0; start < 10 && !found; ++start) {
    u = RandomVector(n);
    for (int32_t step = 0; step < 11; ++step) {
      u = MatrixTimesVector(M, u).Normalized();
      if (IsEigenpair(lambda, u, 0)) {
        found = true;
        break;
      }
    }
  }
  if (!found) Raise(u"EigenvectorOf: Couldn't compute associated eigenvector.");
  TRealVector w = u;
  for (int step = 0; step < 3; ++step) w = MatrixTimesVector(M, w).Normalized();
  const TQBR threshold = u.Norm() <= 0.001L ? 1e-50L : 1e-18L;
  for (int32_t i = 0; i < n; ++i)
    if (!(std::fabs(w[i]) >= threshold)) w[i] = 0;
  // The extra steps and the zeroing of tiny components are kept only if the result still passes
  // the eigenpair test; otherwise the vector found earlier is returned.
  TRealVector r = IsEigenpair(lambda, w, 0) ? w : u;
  return FirstNonzeroIsNegative(r) ? -r : r;
}

bool TRealMatrix::IsEigenvector(const TRealVector &u, TQBR Epsilon) const {
  CheckEigenArguments(*this, u);
  // The zero vector is excluded because its image is parallel to it for any matrix.
  return !u.IsZeroVector(Epsilon) && AreParallel(MatrixTimesVector(*this, u), u, Epsilon);
}

bool TRealMatrix::IsEigenpair(TQBR lambda, const TRealVector &u, TQBR Epsilon) const {
  CheckEigenArguments(*this, u);
  return SameMatrixEps(TRealMatrix(MatrixTimesVector(*this, u)), TRealMatrix(lambda * u), Epsilon) &&
         !u.IsZeroVector(Epsilon);
}

bool TRealMatrix::TryEigenvalueOf(const TRealVector &u, TQBR &AEigenvalue, TQBR Epsilon) const {
  if (!IsEigenvector(u, Epsilon)) return false;
  const TRealVector w = MatrixTimesVector(*this, u);
  // A zero image means the eigenvalue 0, and the loop below would find no nonzero component of w
  // to divide.
  if (w.IsZeroVector(Epsilon)) {
    AEigenvalue = 0;
    return true;
  }
  // One component that is nonzero in both vectors is enough: u = (0, 2) and w = (0, 6) give 3.
  for (int32_t f = 0; f < u.Dimension(); ++f)
    if (!IsZero(u[f], Epsilon) && !IsZero(w[f], Epsilon)) {
      AEigenvalue = w[f] / u[f];
      return true;
    }
  Raise(u"Couldn't compute associated eigenvalue of given eigenvector.");
}

TQBR TRealMatrix::EigenvalueOf(const TRealVector &u, TQBR Epsilon) const {
  TQBR r = 0;
  if (!TryEigenvalueOf(u, r, Epsilon)) Raise(u"A vector which isn't an eigenvector has no associated eigenvalue.");
  return r;
}

TQBR TRealMatrix::SpectralRadius() const { return MaxComponent(UnsortedEigenvalues().Abs()); }

TRealMatrix msqrt(const TRealMatrix &A) {
  if (!Symmetric(A) || !A.eigenvalues().RealPart().IsNonNegative(0))
    Raise(
        u"Matrix square root only defined for positive semidefinite "
        u"symmetric matrices.");
  TRealVector lambda;
  TRealMatrix V;
  // Verification is skipped because S·S is compared with A below.
  if (!A.eigenvectors(lambda, V, true)) Raise(u"msqrt: Couldn't diagonalize the matrix.");
  // Orthonormal columns make the transpose of V its inverse, which the product below depends on.
  V = V.GramSchmidt();
  const TRealMatrix S = V * TRealMatrix::CreateDiagonal(lambda.Apply(SqrtExt)) * V.Transpose();
  if (!SameMatrixEps(S * S, A, 1e-8L)) Raise(u"Couldn't compute matrix square root.");
  return S;
}

TRealMatrix TRealMatrix::Modulus() const { return msqrt(Transpose() * *this); }
