// Matrices of a named kind: identity, shifts, random, circulant, Toeplitz, Hankel, Vandermonde, Hilbert, rotations.
#include <cmath>

#include "QBMatrixCore.h"
#include "QBNumErrors.h"
#include "QBPollHook.h"
#include "QBRandom.h"
#include "QBRealMatrix.h"

namespace {

// Builds matrices from a size, a vector or an angle. Most builders start from a zero, identity or
// uninitialised matrix and set entries by index; circulant, Toeplitz and Hankel matrices are left
// to shared templates. Axis rotation combines several of these pieces: it finds a vector
// orthogonal to the axis, completes an orthonormal basis and applies a plane rotation in it.
// Indices are zero-based throughout.
[[noreturn]] void Raise(const char16_t* AMessage) { throw EMathException(String(AMessage)); }

// |a − b| ≤ max(1e-16·min(|a|, |b|), 1e-16), a NaN agreeing with everything.
bool CornersAgree(TQBR a, TQBR b) { return SameValue(a, b, 0); }

}  // namespace

TRealMatrix IdentityMatrix(int32_t n) {
  if (n == 0) return TRealMatrix();
  return TRealMatrix::CreateDiagonal(n, 1);
}

TRealMatrix ReversalMatrix(int32_t n) {
  TRealMatrix R(TMatrixSize(n), 0.0L);
  for (int32_t i = 0; i < n; ++i) R(i, n - 1 - i) = 1;
  return R;
}

TRealMatrix BackwardShiftMatrix(int32_t n) {
  TRealMatrix R(TMatrixSize(n), 0.0L);
  // Applied to the column (a, b, c) this gives (b, c, 0). For n = 1 no entry is set and the matrix
  // stays zero.
  for (int32_t i = 0; i + 1 < n; ++i) R(i, i + 1) = 1;
  return R;
}

TRealMatrix ForwardShiftMatrix(int32_t n) {
  TRealMatrix R(TMatrixSize(n), 0.0L);
  for (int32_t i = 0; i + 1 < n; ++i) R(i + 1, i) = 1;
  return R;
}

TRealMatrix RandomMatrix(TMatrixSize ASize) {
  TRealMatrix R = TRealMatrix::CreateUninitialized(ASize);
  for (int32_t k = 0; k < R.ElementCount(); ++k) {
    NumericPollEvery(static_cast<size_t>(k));  // a large matrix takes long to fill
    R.Data()[k] = RandomReal();
  }
  return R;
}

TRealMatrix RandomIntMatrix(TMatrixSize ASize, int32_t a, int32_t b) {
  // The difference is taken in 64 bits because it can exceed int32_t: from −2000000000 to
  // 2000000000 it is 4000000000. Equal bounds give width 0, and then no random number is drawn.
  const int64_t lo = std::min(a, b), width = static_cast<int64_t>(std::max(a, b)) - lo;
  TRealMatrix R = TRealMatrix::CreateUninitialized(ASize);
  for (int32_t k = 0; k < R.ElementCount(); ++k) {
    NumericPollEvery(static_cast<size_t>(k));
    R.Data()[k] = static_cast<TQBR>(lo + (width > 0 ? RandomInt64(width) : 0));
  }
  return R;
}

TRealMatrix CirculantMatrix(const TRealVector& v) { return QBMatrixCore::CirculantOf<TRealMatrix>(v); }

TRealMatrix ToeplitzMatrix(const TRealVector& AFirstRow, const TRealVector& AFirstCol) {
  return QBMatrixCore::ToeplitzOf<TRealMatrix>(AFirstRow, AFirstCol, CornersAgree);
}

TRealMatrix HankelMatrix(const TRealVector& AFirstRow, const TRealVector& ALastCol) {
  return QBMatrixCore::HankelOf<TRealMatrix>(AFirstRow, ALastCol, CornersAgree);
}

TRealMatrix VandermondeMatrix(const TRealVector& x, int32_t ACols) {
  // For x = (2, 3) and three columns, the rows are 1, 2, 4 and 1, 3, 9.
  const int32_t n = x.Dimension(), c = ACols < 1 ? n : ACols;
  TRealMatrix R = TRealMatrix::CreateUninitialized(TMatrixSize(n, c));
  for (int32_t i = 0; i < n; ++i) {
    R(i, 0) = 1;
    // With a single column there is no second entry to write.
    if (c > 1) R(i, 1) = x[i];
    for (int32_t j = 2; j < c; ++j) R(i, j) = RealIntPower(x[i], j);
  }
  return R;
}

TRealMatrix HilbertMatrix(TMatrixSize ASize) {
  TRealMatrix R = TRealMatrix::CreateUninitialized(ASize);
  for (int32_t i = 0; i < ASize.FRows; ++i)
    for (int32_t j = 0; j < ASize.FCols; ++j) R(i, j) = 1 / static_cast<TQBR>(i + j + 1);
  return R;
}

TRealMatrix PlaneRotationMatrix(int32_t n, int32_t i, int32_t j, TQBR theta) {
  // Ordering the indices puts −s above the diagonal whichever way they are given, so swapping i
  // and j does not reverse the turn.
  const int32_t p = std::min(i, j), q = std::max(i, j);
  if (p < 0 || q > n - 1 || p == q) Raise(u"Invalid coordinate indices.");
  TRealMatrix R = IdentityMatrix(n);
  const TQBR c = std::cos(theta), s = std::sin(theta);
  R(p, p) = c;
  R(q, q) = c;
  R(q, p) = s;
  R(p, q) = -s;
  return R;
}

TRealVector OrthogonalVector(const TRealVector& u) {
  if (u.Dimension() != 3) throw Exception(u"OrthogonalVector: Only implemented in R^3.");
  int32_t nonzero[3], count = 0, b = -1;
  for (int32_t k = 0; k < 3; ++k) {
    if (IsZero(u[k])) continue;
    nonzero[count++] = k;
    // Tracks the nonzero component of smallest modulus, which the general case below sets to 0 so
    // that the two larger ones carry the result.
    if (b < 0 || std::fabs(u[k]) < std::fabs(u[b])) b = k;
  }
  switch (count) {
    case 0:
      return UnitVector(3, 0);
    case 1:
      return UnitVector(3, (nonzero[0] + 1) % 3);
    case 2:
      // The three indices add up to 3, so subtracting the two nonzero ones leaves the free axis: 0
      // and 2 give 1.
      return UnitVector(3, 3 - nonzero[0] - nonzero[1]);
    default: {
      // For u = (1, 2, 3), b is 0, m is 2 and o is 1, giving (0, −3, 2) before normalising; its
      // product with u is −6 + 6 = 0.
      const int32_t m = (b + 2) % 3, o = (b + 1) % 3;
      TRealVector w(3, 0);
      w[m] = u[o];
      w[b] = 0;
      w[o] = -u[m];
      return w.Normalize();
    }
  }
}

TRealMatrix AxisRotationMatrix(const TRealVector& AAxis, TQBR theta) {
  if (AAxis.Dimension() != 3) throw Exception(u"Axis to rotate about must be given by a three-dimensional vector.");
  if (AAxis.IsZeroVector()) throw Exception(u"Cannot rotate about the zero vector.");
  const TRealVector u = AAxis.Normalized();
  const TRealVector v = OrthogonalVector(u);
  const TRealVector w = CrossProduct(u, v);
  // The axis is the first column, so the rotation in coordinates 1 and 2 leaves it fixed. The
  // basis is orthonormal, so its transpose serves as the inverse.
  const TRealMatrix B = TRealMatrix::CreateFromColumns({u, v, w});
  return B * PlaneRotationMatrix(3, 1, 2, theta) * B.Transpose();
}

TRealMatrix ReflectionMatrix(const TRealVector& v) {
  if (v.IsZeroVector()) Raise(u"Vector cannot be zero.");
  // Dividing by v·v means v need not have unit length. For v = (1, 1) the result has rows (0, −1)
  // and (−1, 0).
  return IdentityMatrix(v.Dimension()) - (2.0L * TRealMatrix(v, v)) / (v * v);
}
