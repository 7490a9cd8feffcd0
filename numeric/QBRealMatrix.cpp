// The real matrix record: the size record, arithmetic (the blocked product), element-wise operations and norms.
#include "QBRealMatrix.h"

#include <algorithm>
#include <cmath>

#include "QBFormat.h"
#include "QBMatrixCore.h"
#include "QBFpMode.h"
#include "QBNumErrors.h"

namespace {

using QBMatrixCore::ElementView;
using QBMatrixCore::Raise;

// Four dot products of one row of A with four contiguous columns of B, each accumulated from 0 in
// increasing k; in a function of its own the accumulators stay in x87 registers.
[[gnu::noinline]] void RowTimesFourColumns(const TQBR* ai, const TQBR* b0, int32_t p, TQBR* out) {
  // The columns follow each other at a distance of p elements, because the caller passes rows of
  // the transposed B.
  const TQBR *b1 = b0 + p, *b2 = b1 + p, *b3 = b2 + p;
  TQBR s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  for (int32_t k = 0; k < p; ++k) {
    const TQBR aik = ai[k];
    s0 = aik * b0[k] + s0;
    s1 = aik * b1[k] + s1;
    s2 = aik * b2[k] + s2;
    s3 = aik * b3[k] + s3;
  }
  // The sums are stored only once the loop is done; out must have room for four elements.
  out[0] = s0;
  out[1] = s1;
  out[2] = s2;
  out[3] = s3;
}

// The 2 × 2 block of products of rows a0, a1 of A with the contiguous columns b0, b1 of B, each accumulated
// from 0 in increasing k: four loads feed four products, where a row against four columns needs five (the
// loads of 80-bit operands bound the x87 unit here).
[[gnu::noinline]] void TwoRowsTimesTwoColumns(const TQBR* a0, const TQBR* b0, int32_t p, TQBR* r0, TQBR* r1) {
  // Relies on row-wise storage: the next row of A starts p elements after a0, and so does the next
  // column of B in its transposed copy.
  const TQBR *a1 = a0 + p, *b1 = b0 + p;
  TQBR s00 = 0, s01 = 0, s10 = 0, s11 = 0;
  for (int32_t k = 0; k < p; ++k) {
    const TQBR x0 = a0[k], x1 = a1[k], y0 = b0[k], y1 = b1[k];
    s00 = x0 * y0 + s00;
    s01 = x0 * y1 + s01;
    s10 = x1 * y0 + s10;
    s11 = x1 * y1 + s11;
  }
  // The two result rows lie n elements apart, a distance unknown here, so the caller passes a
  // pointer to each.
  r0[0] = s00;
  r0[1] = s01;
  r1[0] = s10;
  r1[1] = s11;
}

// Handles the single elements left over when a dimension is not a multiple of the block size.
[[gnu::noinline]] TQBR RowTimesColumn(const TQBR* ai, const TQBR* bj, int32_t p) {
  TQBR s = 0;
  for (int32_t k = 0; k < p; ++k) s = ai[k] * bj[k] + s;
  return s;
}

}  // namespace

// ---- TMatrixSize ----

TMatrixSize::TMatrixSize(int32_t Rows, int32_t Cols) : FRows(Rows), FCols(Cols) {
  // Zero is refused as well, so neither this constructor nor the two that delegate to it can make
  // an empty size.
  if (Rows <= 0 || Cols <= 0) QBMatrixCore::RaiseSize();
}

TMatrixSize::TMatrixSize(int32_t Size) : TMatrixSize(Size, Size) {}

// The order is swapped on purpose: cy, the height, counts rows and cx, the width, counts columns.
TMatrixSize::TMatrixSize(TSize APlatformSize) : TMatrixSize(APlatformSize.cy, APlatformSize.cx) {}

// ---- construction ----

const TRealMatrix EmptyRealMatrix;

// ---- arithmetic ----

TRealMatrix operator-(const TRealMatrix& A) {
  return QBMatrixCore::MapElements<TRealMatrix>(A, [](TQBR a) { return -a; });
}

TRealMatrix operator+(const TRealMatrix& A, const TRealMatrix& B) {
  // Checked before the elements are paired, so that the error names the operation.
  if (A.Size() != B.Size()) Raise(u"Cannot add two matrices of different sizes.");
  return QBMatrixCore::ZipElements(A, B, [](TQBR a, TQBR b) { return a + b; });
}

TRealMatrix operator-(const TRealMatrix& A, const TRealMatrix& B) {
  if (A.Size() != B.Size()) Raise(u"Cannot subtract two matrices of different sizes.");
  return QBMatrixCore::ZipElements(A, B, [](TQBR a, TQBR b) { return a - b; });
}

TRealMatrix operator+(const TRealMatrix& A, TQBR x) {
  // The scalar goes to every element, not just to the diagonal as adding a multiple of the
  // identity would.
  return QBMatrixCore::MapElements<TRealMatrix>(A, [x](TQBR a) { return a + x; });
}

TRealMatrix operator-(const TRealMatrix& A, TQBR x) {
  return QBMatrixCore::MapElements<TRealMatrix>(A, [x](TQBR a) { return a - x; });
}

TRealMatrix operator*(const TRealMatrix& A, const TRealMatrix& B) {
  TRealMatrix R = QBMatrixCore::NewProduct(A, B);
  const int32_t m = A.Rows(), p = A.Cols(), n = B.Cols();
  const TQBR* a = A.Data();
  TQBR* r = R.Data();
  // The threshold counts the elements of A in 64 bits: 300 × 300 runs without polling, 400 × 400
  // polls. The hook is looked up once, so an unset one costs a single flag test per row step.
  const bool poll = static_cast<int64_t>(m) * p > 100000 && NumericPollHook;
  // Each element is an accumulator that starts at 0 and receives A(i, k)·B(k, j) for k = 0, 1, …;
  // with B's columns made contiguous, 2 × 2 blocks of accumulators stay in registers across the k loop.
  const TRealMatrix Bt = B.Transpose();
  const TQBR* bt = Bt.Data();
  // Column j of B is row j of Bt. Widening j before the multiplication keeps the offset from
  // overflowing 32 bits in large matrices.
  auto column = [&](int32_t j) { return bt + static_cast<std::size_t>(j) * p; };
  int32_t i = 0;
  // Rows go in pairs. For a 5 × 5 result, rows 0 to 3 use 2 × 2 blocks for columns 0 to 3 and
  // single products for column 4; row 4 is left to the loop below.
  for (; i + 2 <= m; i += 2) {
    const TQBR* ai = a + static_cast<std::size_t>(i) * p;
    TQBR* ri = r + static_cast<std::size_t>(i) * n;
    int32_t j = 0;
    for (; j + 2 <= n; j += 2) TwoRowsTimesTwoColumns(ai, column(j), p, ri + j, ri + n + j);
    for (; j < n; ++j) {
      ri[j] = RowTimesColumn(ai, column(j), p);
      ri[n + j] = RowTimesColumn(ai + p, column(j), p);
    }
    // An exception from the check leaves here with A and B untouched; the partial R and Bt are
    // released on the way out.
    if (poll) NumericPoll();
  }
  // Runs at most once, for the last row when m is odd. Without a partner row, four columns at a
  // time replace the 2 × 2 block.
  for (; i < m; ++i) {
    const TQBR* ai = a + static_cast<std::size_t>(i) * p;
    TQBR* ri = r + static_cast<std::size_t>(i) * n;
    int32_t j = 0;
    for (; j + 4 <= n; j += 4) RowTimesFourColumns(ai, column(j), p, ri + j);
    for (; j < n; ++j) ri[j] = RowTimesColumn(ai, column(j), p);
    if (poll) NumericPoll();
  }
  return R;
}

TRealMatrix operator*(TQBR x, const TRealMatrix& A) {
  return QBMatrixCore::MapElements<TRealMatrix>(A, [x](TQBR a) { return x * a; });
}

TRealMatrix operator*(const TRealMatrix& A, TQBR x) {
  return QBMatrixCore::MapElements<TRealMatrix>(A, [x](TQBR a) { return a * x; });
}

TRealMatrix operator/(const TRealMatrix& A, TQBR x) {
  // Raised up front, whatever the elements are, so no element is divided by zero. A matrix without
  // elements passes, as there is nothing to divide.
  if (x == 0 && !A.IsEmpty()) FpRaiseZeroDivide();
  return QBMatrixCore::MapElements<TRealMatrix>(A, [x](TQBR a) { return a / x; });
}

bool operator==(const TRealMatrix& A, const TRealMatrix& B) { return QBMatrixCore::SameElements(A, B); }

bool operator!=(const TRealMatrix& A, const TRealMatrix& B) { return !(A == B); }
// The four order relations must hold for all elements at once, so this is only a partial order:
// for (1, 2) and (2, 1) each of them is false, and !(A < B) does not imply A >= B. Different sizes
// raise through the subtraction. The temporary difference lives until the end of the expression,
// long enough for the view on it.
bool operator<(const TRealMatrix& A, const TRealMatrix& B) { return ElementView(B - A).IsPositive(0); }
bool operator<=(const TRealMatrix& A, const TRealMatrix& B) { return ElementView(B - A).IsNonNegative(0); }
bool operator>(const TRealMatrix& A, const TRealMatrix& B) { return ElementView(A - B).IsPositive(0); }
bool operator>=(const TRealMatrix& A, const TRealMatrix& B) { return ElementView(A - B).IsNonNegative(0); }

TRealMatrix HadamardProduct(const TRealMatrix& A, const TRealMatrix& B) {
  if (A.Size() != B.Size()) Raise(u"Hadamard product only defined for matrices of the same size.");
  return QBMatrixCore::ZipElements(A, B, [](TQBR a, TQBR b) { return a * b; });
}

bool SameMatrixEps(const TRealMatrix& A, const TRealMatrix& B, TQBR Epsilon) {
  // Different sizes count as unequal here, whereas the arithmetic operators raise.
  if (A.Size() != B.Size()) return false;
  return SameVectorEps(ElementView(A), ElementView(B), Epsilon);
}

TRealMatrix Trunc(const TRealMatrix& A) { return QBMatrixCore::MapElements<TRealMatrix>(A, TruncThrough64); }
TRealMatrix Round(const TRealMatrix& A) { return QBMatrixCore::MapElements<TRealMatrix>(A, RoundThrough64); }

// ---- element-wise and shape ----

TRealMatrix TRealMatrix::Apply(const TRealFunctionRef& AFunction) const { return QBMatrixCore::MapElements<TRealMatrix>(*this, AFunction); }

TRealMatrix TRealMatrix::Replace(const TRealPredicate& APredicate, TQBR ANewValue) const {
  // Builds a new matrix and leaves this one as it is, unlike Defuzz and Sort, which work in place.
  return QBMatrixCore::MapElements<TRealMatrix>(*this, [&](TQBR a) { return APredicate(a) ? ANewValue : a; });
}

TRealMatrix TRealMatrix::Replace(TQBR AOldValue, TQBR ANewValue, TQBR Epsilon) const {
  return QBMatrixCore::MapElements<TRealMatrix>(*this, [&](TQBR a) { return SameValueScaled(AOldValue, a, Epsilon) ? ANewValue : a; });
}

// Uses only the size of this matrix; its elements play no part in the result.
TRealMatrix TRealMatrix::Replace(TQBR ANewValue) const { return TRealMatrix(FSize, ANewValue); }

TRealMatrix& TRealMatrix::Defuzz(double Eps) {
  DefuzzArray(Data(), QBMatrixCore::Count(FSize), Eps);
  return *this;
}

TRealMatrix& TRealMatrix::Sort() {
  // The view writes through to this matrix, so the sort happens in place, and returning *this
  // allows chaining.
  ElementView(*this).Sort();
  return *this;
}

// ---- norms ----

TQBR TRealMatrix::Norm() const { return ElementView(*this).Norm(); }
// This and the other norms treat the elements as one long vector; they are not the operator norms
// of the matrix.
TQBR TRealMatrix::NormSqr() const { return ElementView(*this).NormSqr(); }
TQBR TRealMatrix::MaxNorm() const { return ElementView(*this).MaxNorm(); }
TQBR TRealMatrix::SumNorm() const { return ElementView(*this).SumNorm(); }
