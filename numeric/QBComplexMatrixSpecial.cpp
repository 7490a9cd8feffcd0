// Complex matrices of a named kind: identity, circulant, Toeplitz, Hankel, Vandermonde and reflections.
#include "QBComplexMatrix.h"
#include "QBMatrixCore.h"
#include "QBNumErrors.h"

namespace {

[[noreturn]] void Raise(const char16_t* AMessage) { throw EMathException(String(AMessage)); }

// Part by part |a − b| ≤ max(1e-16·min(|a|, |b|), 1e-16).
bool CornersAgree(const TQBC& a, const TQBC& b) { return SameValue(a.Re, b.Re, 0) && SameValue(a.Im, b.Im, 0); }

}  // namespace

TComplexMatrix ComplexIdentityMatrix(int32_t n) {
  // Size 0 yields the default-constructed matrix and never reaches CreateDiagonal.
  if (n == 0) return TComplexMatrix();
  return TComplexMatrix::CreateDiagonal(n, TQBC(1, 0));
}

TComplexMatrix CirculantMatrix(const TComplexVector& v) { return QBMatrixCore::CirculantOf<TComplexMatrix>(v); }

TComplexMatrix ToeplitzMatrix(const TComplexVector& AFirstRow, const TComplexVector& AFirstCol) {
  return QBMatrixCore::ToeplitzOf<TComplexMatrix>(AFirstRow, AFirstCol, CornersAgree);
}

TComplexMatrix HankelMatrix(const TComplexVector& AFirstRow, const TComplexVector& ALastCol) {
  return QBMatrixCore::HankelOf<TComplexMatrix>(AFirstRow, ALastCol, CornersAgree);
}

TComplexMatrix VandermondeMatrix(const TComplexVector& x, int32_t ACols) {
  const int32_t n = x.Dimension();
  // Any ACols below 1 selects a square matrix, one column per component of x.
  const int32_t c = ACols < 1 ? n : ACols;
  // The entries start out undefined, so the loop below must write all n·c of them.
  TComplexMatrix R = TComplexMatrix::CreateUninitialized(TMatrixSize(n, c));
  // Columns 0 and 1 are written directly, which makes column 0 exactly 1 even for x[i] = 0 and
  // leaves cpow the powers from 2 up. For x = (2, 3) and ACols = 3 the rows are 1 2 4 and 1 3 9.
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < c; ++j) R(i, j) = j == 0 ? TQBC(1, 0) : j == 1 ? x[i] : cpow(x[i], TQBC(j, 0));
  return R;
}

TComplexMatrix ReflectionMatrix(const TComplexVector& v) {
  if (v.IsZeroVector(0)) Raise(u"Vector cannot be zero.");
  // v·v is a sum of squared moduli, so only its real part carries information.
  const TQBC vv((v * v).Re, 0);
  return ComplexIdentityMatrix(v.Dimension()) - (TQBC(2, 0) * TComplexMatrix(v, v)) / vv;
}
