// Complex matrices of a named kind: identity, circulant, Toeplitz, Hankel, Vandermonde and reflections.
#include "QBComplexMatrix.h"
#include "QBNumErrors.h"

namespace {

[[noreturn]] void Raise(const char16_t* AMessage) { throw EMathException(String(AMessage)); }

// Part by part |a − b| ≤ max(1e-16·min(|a|, |b|), 1e-16).
bool CornersAgree(const TQBC& a, const TQBC& b) { return SameValue(a.Re, b.Re, 0) && SameValue(a.Im, b.Im, 0); }

}  // namespace

TComplexMatrix ComplexIdentityMatrix(int32_t n) {
  if (n == 0) return TComplexMatrix();
  return TComplexMatrix::CreateDiagonal(n, TQBC(1, 0));
}

TComplexMatrix CirculantMatrix(const TComplexVector& v) {
  const int32_t n = v.Dimension();
  TComplexMatrix R = TComplexMatrix::CreateUninitialized(TMatrixSize(n));
  for (int32_t r = 0; r < n; ++r)
    for (int32_t c = 0; c < n; ++c) R(r, c) = v[PosMod(c - r, n)];
  return R;
}

TComplexMatrix ToeplitzMatrix(const TComplexVector& AFirstRow, const TComplexVector& AFirstCol) {
  if (AFirstRow.IsEmpty() || AFirstCol.IsEmpty()) Raise(u"The given vectors must be of dimension one or greater.");
  if (!CornersAgree(AFirstCol[0], AFirstRow[0]))
    Raise(u"The first element of the first row must equal the first element of the first column.");
  const int32_t m = AFirstRow.Dimension(), k = AFirstCol.Dimension();
  TComplexMatrix R = TComplexMatrix::CreateUninitialized(TMatrixSize(k, m));
  for (int32_t i = 0; i < k; ++i)
    for (int32_t j = 0; j < m; ++j) R(i, j) = i > j ? AFirstCol[i - j] : AFirstRow[j - i];
  return R;
}

TComplexMatrix HankelMatrix(const TComplexVector& AFirstRow, const TComplexVector& ALastCol) {
  if (AFirstRow.IsEmpty() || ALastCol.IsEmpty()) Raise(u"The specified vectors must be of dimension one or greater.");
  const int32_t m = AFirstRow.Dimension(), k = ALastCol.Dimension();
  if (!CornersAgree(ALastCol[0], AFirstRow[m - 1]))
    Raise(u"The last element of the first row must equal the first element of the last column.");
  TComplexMatrix R = TComplexMatrix::CreateUninitialized(TMatrixSize(k, m));
  for (int32_t i = 0; i < k; ++i)
    for (int32_t j = 0; j < m; ++j) {
      const int32_t s = i + j;
      R(i, j) = s < m ? AFirstRow[s] : ALastCol[s - m + 1];
    }
  return R;
}

TComplexMatrix VandermondeMatrix(const TComplexVector& x, int32_t ACols) {
  const int32_t n = x.Dimension();
  const int32_t c = ACols < 1 ? n : ACols;
  TComplexMatrix R = TComplexMatrix::CreateUninitialized(TMatrixSize(n, c));
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < c; ++j) R(i, j) = j == 0 ? TQBC(1, 0) : j == 1 ? x[i] : cpow(x[i], TQBC(j, 0));
  return R;
}

TComplexMatrix ReflectionMatrix(const TComplexVector& v) {
  if (v.IsZeroVector(0)) Raise(u"Vector cannot be zero.");
  const TQBC vv((v * v).Re, 0);
  return ComplexIdentityMatrix(v.Dimension()) - (TQBC(2, 0) * TComplexMatrix(v, v)) / vv;
}
