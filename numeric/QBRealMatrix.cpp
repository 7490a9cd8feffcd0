// The real matrix record: size, construction, element access, arithmetic, shape operations, norms and text.
#include "QBRealMatrix.h"

#include <algorithm>
#include <cmath>

#include "QBFormat.h"
#include "QBMatrixCore.h"
#include "QBFpMode.h"
#include "QBNumErrors.h"

namespace {

[[noreturn]] void Raise(const char16_t* AMessage) { throw EMathException(String(AMessage)); }
[[noreturn]] void RaiseSize() { Raise(u"A matrix must have size at least 1×1."); }

TRealStorageRef NewStorage(std::size_t n, TQBR AVal = 0) { return NewFilledArray(n, AVal); }

std::size_t Count(TMatrixSize s) { return static_cast<std::size_t>(s.FRows) * static_cast<std::size_t>(s.FCols); }

// Four dot products of one row of A with four contiguous columns of B, each accumulated from 0 in
// increasing k; in a function of its own the accumulators stay in x87 registers.
[[gnu::noinline]] void RowTimesFourColumns(const TQBR* ai, const TQBR* b0, int32_t p, TQBR* out) {
  const TQBR *b1 = b0 + p, *b2 = b1 + p, *b3 = b2 + p;
  TQBR s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  for (int32_t k = 0; k < p; ++k) {
    const TQBR aik = ai[k];
    s0 = aik * b0[k] + s0;
    s1 = aik * b1[k] + s1;
    s2 = aik * b2[k] + s2;
    s3 = aik * b3[k] + s3;
  }
  out[0] = s0;
  out[1] = s1;
  out[2] = s2;
  out[3] = s3;
}

// The 2 × 2 block of products of rows a0, a1 of A with the contiguous columns b0, b1 of B, each accumulated
// from 0 in increasing k: four loads feed four products, where a row against four columns needs five (the
// loads of 80-bit operands bound the x87 unit here).
[[gnu::noinline]] void TwoRowsTimesTwoColumns(const TQBR* a0, const TQBR* b0, int32_t p, TQBR* r0, TQBR* r1) {
  const TQBR *a1 = a0 + p, *b1 = b0 + p;
  TQBR s00 = 0, s01 = 0, s10 = 0, s11 = 0;
  for (int32_t k = 0; k < p; ++k) {
    const TQBR x0 = a0[k], x1 = a1[k], y0 = b0[k], y1 = b1[k];
    s00 = x0 * y0 + s00;
    s01 = x0 * y1 + s01;
    s10 = x1 * y0 + s10;
    s11 = x1 * y1 + s11;
  }
  r0[0] = s00;
  r0[1] = s01;
  r1[0] = s10;
  r1[1] = s11;
}

[[gnu::noinline]] TQBR RowTimesColumn(const TQBR* ai, const TQBR* bj, int32_t p) {
  TQBR s = 0;
  for (int32_t k = 0; k < p; ++k) s = ai[k] * bj[k] + s;
  return s;
}

// A view of the element sequence as a vector that shares the storage (for the vector's routines).
TRealVector ElementView(const TRealMatrix& A) { return TRealVector(A.Storage()); }

}  // namespace

// ---- TMatrixSize ----

TMatrixSize::TMatrixSize(int32_t Rows, int32_t Cols) : FRows(Rows), FCols(Cols) {
  if (Rows <= 0 || Cols <= 0) RaiseSize();
}

TMatrixSize::TMatrixSize(int32_t Size) : TMatrixSize(Size, Size) {}

TMatrixSize::TMatrixSize(TSize APlatformSize) : TMatrixSize(APlatformSize.cy, APlatformSize.cx) {}

// ---- construction ----

const TRealMatrix EmptyRealMatrix;

TRealMatrix::TRealMatrix() : FElements(NewStorage(0)) {}

TRealMatrix TRealMatrix::CreateUninitialized(TMatrixSize ASize) {
  if (ASize.FRows < 0 || ASize.FCols < 0) RaiseSize();  // a negative count cannot be allocated
  return TRealMatrix(ASize, NewStorage(Count(ASize)));
}

TRealMatrix::TRealMatrix(TMatrixSize ASize, TRealStorageRef AElements) : FSize(ASize), FElements(std::move(AElements)) {
  if (!FElements || FElements->size() != Count(ASize)) Raise(u"Incorrect length of array.");
}

TRealMatrix::TRealMatrix(std::initializer_list<std::initializer_list<TQBR>> ARows) {
  std::vector<std::vector<TQBR>> rows;
  for (const auto& r : ARows) rows.emplace_back(r);
  *this = TRealMatrix(rows);
}

TRealMatrix::TRealMatrix(const std::vector<std::vector<TQBR>>& ARows) {
  if (ARows.empty() || ARows[0].empty()) RaiseSize();
  const std::size_t cols = ARows[0].size();
  for (const auto& r : ARows)
    if (r.size() != cols) Raise(u"Attempt to create a non-rectangular matrix.");
  FSize = TMatrixSize(static_cast<int32_t>(ARows.size()), static_cast<int32_t>(cols));
  FElements = NewStorage(0);
  FElements->reserve(Count(FSize));
  for (const auto& r : ARows) FElements->insert(FElements->end(), r.begin(), r.end());
}

TRealMatrix::TRealMatrix(const std::vector<TQBR>& AElements, int32_t ACols) {
  if (ACols <= 0) RaiseSize();
  if (AElements.size() % static_cast<std::size_t>(ACols) != 0) Raise(u"Attempt to create a non-rectangular matrix.");
  FSize = TMatrixSize(static_cast<int32_t>(AElements.size() / static_cast<std::size_t>(ACols)), ACols);
  FElements = std::make_shared<TRealStorage>(AElements.begin(), AElements.end());
}

TRealMatrix::TRealMatrix(TMatrixSize ASize, TQBR AVal) : FSize(ASize) {
  if (ASize.FRows < 0 || ASize.FCols < 0) RaiseSize();
  FElements = NewStorage(Count(ASize), AVal);
}

TRealMatrix::TRealMatrix(const TRealVector& u, const TRealVector& v) {
  FSize = TMatrixSize(u.Dimension(), v.Dimension());
  FElements = NewStorage(Count(FSize));
  for (int32_t i = 0; i < FSize.FRows; ++i)
    for (int32_t j = 0; j < FSize.FCols; ++j) (*this)(i, j) = u[i] * v[j];
}

TRealMatrix::TRealMatrix(TMatrixSize ASize, const TMatrixIndexFunction& AFunction) : TRealMatrix(ASize, 0.0L) {
  for (int32_t i = 0; i < FSize.FRows; ++i)
    for (int32_t j = 0; j < FSize.FCols; ++j) (*this)(i, j) = AFunction(i + 1, j + 1);
}

TRealMatrix::TRealMatrix(const TRealVector& AVector) {
  if (AVector.IsEmpty()) {
    FElements = NewStorage(0);
    return;
  }
  FSize = TMatrixSize::Unvalidated(AVector.Dimension(), 1);
  FElements = std::make_shared<TRealStorage>(AVector.Components());
}

TRealMatrix::TRealMatrix(TQBR x) : FSize(TMatrixSize::Unvalidated(1, 1)), FElements(NewStorage(1, x)) {}

TRealMatrix TRealMatrix::Create(const TRealMatrix& AMatrix) { return AMatrix.Clone(); }

TRealMatrix TRealMatrix::CreateFromRows(const std::vector<TRealVector>& ARows) {
  std::vector<std::vector<TQBR>> rows;
  rows.reserve(ARows.size());
  for (const auto& r : ARows) rows.emplace_back(r.Components().begin(), r.Components().end());
  return TRealMatrix(rows);
}

TRealMatrix TRealMatrix::CreateFromColumns(const std::vector<TRealVector>& AColumns) {
  const TMatrixSize size(AColumns.empty() ? 0 : AColumns[0].Dimension(), static_cast<int32_t>(AColumns.size()));
  for (const auto& c : AColumns)
    if (c.Dimension() != size.FRows) Raise(u"Attempt to create a non-rectangular matrix.");
  TRealMatrix R = CreateUninitialized(size);
  for (int32_t j = 0; j < size.FCols; ++j)
    for (int32_t i = 0; i < size.FRows; ++i) R(i, j) = AColumns[j][i];
  return R;
}

TRealMatrix TRealMatrix::CreateDiagonal(const std::vector<TQBR>& AElements) {
  const int32_t n = static_cast<int32_t>(AElements.size());
  TRealMatrix R = CreateUninitialized(TMatrixSize(n));
  for (int32_t i = 0; i < n; ++i) R(i, i) = AElements[i];
  return R;
}

TRealMatrix TRealMatrix::CreateDiagonal(const TRealVector& AElements) {
  const auto& c = AElements.Components();
  return CreateDiagonal(std::vector<TQBR>(c.begin(), c.end()));
}

TRealMatrix TRealMatrix::CreateDiagonal(int32_t ASize, TQBR AVal) {
  TRealMatrix R = CreateUninitialized(TMatrixSize(ASize));
  for (int32_t i = 0; i < ASize; ++i) R(i, i) = AVal;
  return R;
}


TRealMatrix TRealMatrix::CreateBlocks(const std::vector<TRealMatrix>& ABlocks, int32_t ACols) {
  return QBMatrixCore::BlocksOf(ABlocks, ACols);
}

TRealMatrix TRealMatrix::DirectSum(const std::vector<TRealMatrix>& ABlocks) { return QBMatrixCore::DirectSumOf(ABlocks, false); }

TRealMatrix TRealMatrix::DirectSum(const TRealMatrix& A, const TRealMatrix& B) { return DirectSum({A, B}); }

TRealMatrix::operator TRealVector() const {
  if (FSize.FCols != 1) Raise(u"Cannot treat matrix as vector if it isn't a column vector.");
  return TRealVector(FElements);
}

// ---- element access ----

void TRealMatrix::SetSize(TMatrixSize ASize) { *this = CreateUninitialized(ASize); }

TRealMatrix& TRealMatrix::AddRow(const TRealVector& ARow) {
  if (ARow.Dimension() != FSize.FCols) Raise(u"Cannot add row to matrix since the number of columns doesn't match.");
  auto s = std::make_shared<TRealStorage>(*FElements);
  s->insert(s->end(), ARow.Components().begin(), ARow.Components().end());
  const TMatrixSize size = TMatrixSize::Unvalidated(FSize.FRows + 1, FSize.FCols);
  *this = TRealMatrix(size, std::move(s));
  return *this;
}

// ---- arithmetic ----

TRealMatrix operator-(const TRealMatrix& A) {
  return QBMatrixCore::MapElements<TRealMatrix>(A, [](TQBR a) { return -a; });
}

TRealMatrix operator+(const TRealMatrix& A, const TRealMatrix& B) {
  if (A.Size() != B.Size()) Raise(u"Cannot add two matrices of different sizes.");
  return QBMatrixCore::ZipElements(A, B, [](TQBR a, TQBR b) { return a + b; });
}

TRealMatrix operator-(const TRealMatrix& A, const TRealMatrix& B) {
  if (A.Size() != B.Size()) Raise(u"Cannot subtract two matrices of different sizes.");
  return QBMatrixCore::ZipElements(A, B, [](TQBR a, TQBR b) { return a - b; });
}

TRealMatrix operator+(const TRealMatrix& A, TQBR x) {
  return QBMatrixCore::MapElements<TRealMatrix>(A, [x](TQBR a) { return a + x; });
}

TRealMatrix operator-(const TRealMatrix& A, TQBR x) {
  return QBMatrixCore::MapElements<TRealMatrix>(A, [x](TQBR a) { return a - x; });
}

TRealMatrix operator*(const TRealMatrix& A, const TRealMatrix& B) {
  if (A.Cols() != B.Rows())
    Raise(
        u"When multiplying two matrices, the number of columns in the first matrix has to equal the number of rows "
        u"in the second matrix.");
  const TMatrixSize size(A.Rows(), B.Cols());
  TRealMatrix R = TRealMatrix::CreateUninitialized(size);
  const int32_t m = A.Rows(), p = A.Cols(), n = B.Cols();
  const TQBR* a = A.Data();
  TQBR* r = R.Data();
  const bool poll = static_cast<int64_t>(m) * p > 100000 && NumericPollHook;
  // Each element is an accumulator that starts at 0 and receives A(i, k)·B(k, j) for k = 0, 1, …;
  // with B's columns made contiguous, 2 × 2 blocks of accumulators stay in registers across the k loop.
  const TRealMatrix Bt = B.Transpose();
  const TQBR* bt = Bt.Data();
  auto column = [&](int32_t j) { return bt + static_cast<std::size_t>(j) * p; };
  int32_t i = 0;
  for (; i + 2 <= m; i += 2) {
    const TQBR* ai = a + static_cast<std::size_t>(i) * p;
    TQBR* ri = r + static_cast<std::size_t>(i) * n;
    int32_t j = 0;
    for (; j + 2 <= n; j += 2) TwoRowsTimesTwoColumns(ai, column(j), p, ri + j, ri + n + j);
    for (; j < n; ++j) {
      ri[j] = RowTimesColumn(ai, column(j), p);
      ri[n + j] = RowTimesColumn(ai + p, column(j), p);
    }
    if (poll) NumericPoll();
  }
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
  if (x == 0 && !A.IsEmpty()) FpRaiseZeroDivide();
  return QBMatrixCore::MapElements<TRealMatrix>(A, [x](TQBR a) { return a / x; });
}

bool operator==(const TRealMatrix& A, const TRealMatrix& B) {
  if (A.Size() != B.Size()) return false;
  const std::size_t n = Count(A.Size());
  for (std::size_t i = 0; i < n; ++i)
    if (!(A.Data()[i] == B.Data()[i])) return false;
  return true;
}

bool operator!=(const TRealMatrix& A, const TRealMatrix& B) { return !(A == B); }
bool operator<(const TRealMatrix& A, const TRealMatrix& B) { return ElementView(B - A).IsPositive(0); }
bool operator<=(const TRealMatrix& A, const TRealMatrix& B) { return ElementView(B - A).IsNonNegative(0); }
bool operator>(const TRealMatrix& A, const TRealMatrix& B) { return ElementView(A - B).IsPositive(0); }
bool operator>=(const TRealMatrix& A, const TRealMatrix& B) { return ElementView(A - B).IsNonNegative(0); }

TRealMatrix HadamardProduct(const TRealMatrix& A, const TRealMatrix& B) {
  if (A.Size() != B.Size()) Raise(u"Hadamard product only defined for matrices of the same size.");
  return QBMatrixCore::ZipElements(A, B, [](TQBR a, TQBR b) { return a * b; });
}

bool SameMatrixEps(const TRealMatrix& A, const TRealMatrix& B, TQBR Epsilon) {
  if (A.Size() != B.Size()) return false;
  return SameVectorEps(ElementView(A), ElementView(B), Epsilon);
}

TRealMatrix Trunc(const TRealMatrix& A) { return QBMatrixCore::MapElements<TRealMatrix>(A, TruncThrough64); }
TRealMatrix Round(const TRealMatrix& A) { return QBMatrixCore::MapElements<TRealMatrix>(A, RoundThrough64); }

TRealVector MatrixTimesVector(const TRealMatrix& A, const TRealVector& v) {
  return static_cast<TRealVector>(A * TRealMatrix(v));
}

TRealMatrix TRealMatrix::Sqr() const { return *this * *this; }
TRealMatrix TRealMatrix::HermitianSquare() const { return Transpose() * *this; }

TQBR TRealMatrix::Trace() const {
  if (!IsSquare()) Raise(u"Cannot compute trace of non-square matrix.");
  TQBR s = 0;
  for (int32_t i = 0; i < FSize.FRows; ++i) s += (*this)(i, i);
  return s;
}

// ---- element-wise and shape ----

TRealMatrix TRealMatrix::Apply(const TRealFunctionRef& AFunction) const { return QBMatrixCore::MapElements<TRealMatrix>(*this, AFunction); }

TRealMatrix TRealMatrix::Replace(const TRealPredicate& APredicate, TQBR ANewValue) const {
  return QBMatrixCore::MapElements<TRealMatrix>(*this, [&](TQBR a) { return APredicate(a) ? ANewValue : a; });
}

TRealMatrix TRealMatrix::Replace(TQBR AOldValue, TQBR ANewValue, TQBR Epsilon) const {
  return QBMatrixCore::MapElements<TRealMatrix>(*this, [&](TQBR a) { return SameValueScaled(AOldValue, a, Epsilon) ? ANewValue : a; });
}

TRealMatrix TRealMatrix::Replace(TQBR ANewValue) const { return TRealMatrix(FSize, ANewValue); }

TRealMatrix TRealMatrix::Abs() const {
  return QBMatrixCore::MapElements<TRealMatrix>(*this, [](TQBR a) { return std::fabs(a); });
}

TRealMatrix& TRealMatrix::Defuzz(double Eps) {
  DefuzzArray(Data(), Count(FSize), Eps);
  return *this;
}

TRealMatrix TRealMatrix::Clone() const { return TRealMatrix(FSize, PolledCopy(*FElements)); }

TRealMatrix TRealMatrix::Transpose() const {
  TRealMatrix R = CreateUninitialized(FSize.TransposeSize());
  for (int32_t i = 0; i < FSize.FRows; ++i)
    for (int32_t j = 0; j < FSize.FCols; ++j) R(j, i) = (*this)(i, j);
  return R;
}

TRealVector TRealMatrix::Vectorization() const { return TRealVector(Transpose().Storage()); }

TRealVector TRealMatrix::AsVector() const { return TRealVector(TRealStorage(*FElements)); }

TRealMatrix& TRealMatrix::Sort() {
  ElementView(*this).Sort();
  return *this;
}

TRealMatrix& TRealMatrix::Sort(const IComparer<TQBR>& AComparer) {
  ElementView(*this).Sort(AComparer);
  return *this;
}

TRealMatrix& TRealMatrix::SafeSort(const IComparer<TQBR>& AComparer) {
  ElementView(*this).SafeSort(AComparer);
  return *this;
}

TRealMatrix& TRealMatrix::Shuffle() {
  ElementView(*this).Shuffle();
  return *this;
}

TRealMatrix& TRealMatrix::Reverse() {
  ElementView(*this).Reverse();
  return *this;
}

String TRealMatrix::str(const TFormatOptions& AOptions) const {
  String s = u"(";
  for (int32_t i = 0; i < FSize.FRows; ++i) {
    if (i > 0) s += u", ";
    s += u"(";
    for (int32_t j = 0; j < FSize.FCols; ++j) {
      if (j > 0) s += u", ";
      s += RealToStr(AOptions, (*this)(i, j));
    }
    s += u")";
  }
  return s + u")";
}

// ---- norms ----

TQBR TRealMatrix::Norm() const { return ElementView(*this).Norm(); }
TQBR TRealMatrix::NormSqr() const { return ElementView(*this).NormSqr(); }
TQBR TRealMatrix::pNorm(TQBR p) const { return ElementView(*this).pNorm(p); }
TQBR TRealMatrix::kNorm(int32_t k) const { return ElementView(*this).kNorm(k); }
TQBR TRealMatrix::MaxNorm() const { return ElementView(*this).MaxNorm(); }
TQBR TRealMatrix::SumNorm() const { return ElementView(*this).SumNorm(); }

namespace {

// Σ |aᵢⱼ| of a column over the rows in order, the sum kept in a register (a function of its own, so the x87
// unit keeps it there).
[[gnu::noinline]] TQBR ColumnAbsSum(const TQBR* a, int32_t stride, int32_t rows) {
  TQBR s = 0;
  for (int32_t i = 0; i < rows; ++i) s += std::fabs(a[static_cast<std::size_t>(i) * stride]);
  return s;
}

}  // namespace

TQBR TRealMatrix::MaxColSumNorm() const {
  std::vector<TQBR> sums(static_cast<std::size_t>(FSize.FCols), 0);
  for (int32_t j = 0; j < FSize.FCols; ++j) sums[j] = ColumnAbsSum(Data() + j, FSize.FCols, FSize.FRows);
  return MaxComponent(TRealVector(std::move(sums)));
}

TQBR TRealMatrix::MaxRowSumNorm() const {
  std::vector<TQBR> sums(static_cast<std::size_t>(FSize.FRows), 0);
  for (int32_t i = 0; i < FSize.FRows; ++i)
    for (int32_t j = 0; j < FSize.FCols; ++j) sums[i] += std::fabs((*this)(i, j));
  return MaxComponent(TRealVector(std::move(sums)));
}


