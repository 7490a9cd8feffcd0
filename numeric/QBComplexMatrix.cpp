// The complex matrix record: construction, element access, arithmetic, shape operations, norms and text.
#include "QBComplexMatrix.h"

#include <algorithm>
#include <cmath>

#include "QBFormat.h"
#include "QBMatrixCore.h"
#include "QBNumErrors.h"

namespace {

[[noreturn]] void Raise(const char16_t* AMessage) { throw EMathException(String(AMessage)); }
[[noreturn]] void RaiseSize() { Raise(u"A matrix must have size at least 1×1."); }

TComplexStorageRef NewStorage(std::size_t n, const TQBC& AVal = TQBC()) { return NewFilledArray(n, AVal); }

std::size_t Count(TMatrixSize s) { return static_cast<std::size_t>(s.FRows) * static_cast<std::size_t>(s.FCols); }

// max |z| of a sequence; the empty sequence has no maximum.
TQBR MaxOf(const std::vector<TQBR>& v) {
  if (v.empty()) Raise(u"Cannot find maximum component in a vector of dimension 0.");
  TQBR m = v[0];
  for (TQBR x : v)
    if (std::isgreater(x, m)) m = x;
  return m;
}

// A view of the element sequence as a vector that shares the storage (for the vector's routines).
TComplexVector ElementView(const TComplexMatrix& A) { return TComplexVector(A.Storage()); }

}  // namespace

// The scalar tolerance tests let a NaN pass; for matrix elements a NaN part is never zero and never agrees.
namespace QBComplexMatrixRules {
bool HasNaN(const TQBC& z) { return std::isnan(z.Re) || std::isnan(z.Im); }
bool ElementIsZero(const TQBC& z, TQBR Epsilon) {
  return !HasNaN(z) && IsZero(z.Re, Epsilon) && IsZero(z.Im, Epsilon);
}
bool ElementsAgree(const TQBC& a, const TQBC& b, TQBR Epsilon) {
  return !HasNaN(a) && !HasNaN(b) && SameValue(a.Re, b.Re, Epsilon) && SameValue(a.Im, b.Im, Epsilon);
}
}  // namespace QBComplexMatrixRules

// ---- construction ----

const TComplexMatrix EmptyComplexMatrix;

TComplexMatrix::TComplexMatrix() : FElements(NewStorage(0)) {}

TComplexMatrix TComplexMatrix::CreateUninitialized(TMatrixSize ASize) {
  if (ASize.FRows < 0 || ASize.FCols < 0) RaiseSize();  // a negative count cannot be allocated
  return TComplexMatrix(ASize, NewStorage(Count(ASize)));
}

TComplexMatrix::TComplexMatrix(TMatrixSize ASize, TComplexStorageRef AElements)
    : FSize(ASize), FElements(std::move(AElements)) {
  if (!FElements || FElements->size() != Count(ASize)) Raise(u"Incorrect length of array.");
}

TComplexMatrix::TComplexMatrix(std::initializer_list<std::initializer_list<TQBC>> ARows) {
  std::vector<std::vector<TQBC>> rows;
  for (const auto& r : ARows) rows.emplace_back(r);
  *this = TComplexMatrix(rows);
}

TComplexMatrix::TComplexMatrix(const std::vector<std::vector<TQBC>>& ARows) {
  if (ARows.empty() || ARows[0].empty()) RaiseSize();
  const std::size_t cols = ARows[0].size();
  for (const auto& r : ARows)
    if (r.size() != cols) Raise(u"Attempt to create a non-rectangular matrix.");
  FSize = TMatrixSize(static_cast<int32_t>(ARows.size()), static_cast<int32_t>(cols));
  FElements = NewStorage(0);
  FElements->reserve(Count(FSize));
  for (const auto& r : ARows) FElements->insert(FElements->end(), r.begin(), r.end());
}

TComplexMatrix::TComplexMatrix(const std::vector<TQBC>& AElements, int32_t ACols) {
  if (ACols <= 0) RaiseSize();
  if (AElements.size() % static_cast<std::size_t>(ACols) != 0) Raise(u"Attempt to create a non-rectangular matrix.");
  FSize = TMatrixSize(static_cast<int32_t>(AElements.size() / static_cast<std::size_t>(ACols)), ACols);
  FElements = std::make_shared<TComplexStorage>(AElements.begin(), AElements.end());
}

TComplexMatrix::TComplexMatrix(TMatrixSize ASize, const TQBC& AVal) : FSize(ASize) {
  if (ASize.FRows < 0 || ASize.FCols < 0) RaiseSize();
  FElements = NewStorage(Count(ASize), AVal);
}

TComplexMatrix::TComplexMatrix(TMatrixSize ASize, const TComplexMatrixIndexFunction& AFunction)
    : TComplexMatrix(ASize, TQBC()) {
  for (int32_t i = 0; i < FSize.FRows; ++i)
    for (int32_t j = 0; j < FSize.FCols; ++j) (*this)(i, j) = AFunction(i + 1, j + 1);
}

TComplexMatrix::TComplexMatrix(const TRealMatrix& AMatrix) : FSize(AMatrix.Size()) {
  FElements = NewStorage(Count(FSize));
  for (std::size_t i = 0; i < Count(FSize); ++i) (*FElements)[i] = TQBC(AMatrix.Data()[i], 0);
}

TComplexMatrix::TComplexMatrix(const TQBC& z) : FSize(TMatrixSize::Unvalidated(1, 1)), FElements(NewStorage(1, z)) {}

TComplexMatrix::TComplexMatrix(const TComplexVector& u, const TComplexVector& v) {
  FSize = TMatrixSize(u.Dimension(), v.Dimension());
  FElements = NewStorage(Count(FSize));
  for (int32_t i = 0; i < FSize.FRows; ++i)
    for (int32_t j = 0; j < FSize.FCols; ++j) (*this)(i, j) = u[i] * v[j].Conjugate();
}

TComplexMatrix::TComplexMatrix(const TComplexVector& AVector) {
  if (AVector.IsEmpty()) {
    FElements = NewStorage(0);
    return;
  }
  FSize = TMatrixSize::Unvalidated(AVector.Dimension(), 1);
  FElements = std::make_shared<TComplexStorage>(AVector.Components());
}

TComplexMatrix TComplexMatrix::Create(const TComplexMatrix& AMatrix) { return AMatrix.Clone(); }

TComplexMatrix TComplexMatrix::CreateFromRows(const std::vector<TComplexVector>& ARows) {
  std::vector<std::vector<TQBC>> rows;
  rows.reserve(ARows.size());
  for (const auto& r : ARows) rows.emplace_back(r.Components().begin(), r.Components().end());
  return TComplexMatrix(rows);
}

TComplexMatrix TComplexMatrix::CreateFromColumns(const std::vector<TComplexVector>& AColumns) {
  const TMatrixSize size(AColumns.empty() ? 0 : AColumns[0].Dimension(), static_cast<int32_t>(AColumns.size()));
  for (const auto& c : AColumns)
    if (c.Dimension() != size.FRows) Raise(u"Attempt to create a non-rectangular matrix.");
  TComplexMatrix R = CreateUninitialized(size);
  for (int32_t j = 0; j < size.FCols; ++j)
    for (int32_t i = 0; i < size.FRows; ++i) R(i, j) = AColumns[j][i];
  return R;
}

TComplexMatrix TComplexMatrix::CreateDiagonal(const TComplexVector& AElements) {
  const auto& c = AElements.Components();
  return CreateDiagonal(std::vector<TQBC>(c.begin(), c.end()));
}

TComplexMatrix TComplexMatrix::CreateDiagonal(const std::vector<TQBC>& AElements) {
  const int32_t n = static_cast<int32_t>(AElements.size());
  TComplexMatrix R = CreateUninitialized(TMatrixSize(n));
  for (int32_t i = 0; i < n; ++i) R(i, i) = AElements[i];
  return R;
}

TComplexMatrix TComplexMatrix::CreateDiagonal(int32_t ASize, const TQBC& AVal) {
  TComplexMatrix R = CreateUninitialized(TMatrixSize(ASize));
  for (int32_t i = 0; i < ASize; ++i) R(i, i) = AVal;
  return R;
}

TComplexMatrix TComplexMatrix::CreateBlocks(const std::vector<TComplexMatrix>& ABlocks, int32_t ACols) {
  return QBMatrixCore::BlocksOf(ABlocks, ACols);
}

// Unlike the real routine, the total size is validated: no blocks is an error, not the empty matrix.
TComplexMatrix TComplexMatrix::DirectSum(const std::vector<TComplexMatrix>& ABlocks) { return QBMatrixCore::DirectSumOf(ABlocks, true); }

TComplexMatrix TComplexMatrix::DirectSum(const TComplexMatrix& A, const TComplexMatrix& B) { return DirectSum({A, B}); }

TComplexMatrix::operator TComplexVector() const {
  if (FSize.FCols != 1) Raise(u"Cannot treat matrix as vector if it isn't a column vector.");
  return TComplexVector(FElements);
}

// ---- element access ----

void TComplexMatrix::SetSize(TMatrixSize ASize) { *this = CreateUninitialized(ASize); }

TComplexMatrix& TComplexMatrix::AddRow(const TComplexVector& ARow) {
  if (ARow.Dimension() != FSize.FCols)
    Raise(u"Cannot add row to matrix since the number of columns doesn't match.");
  auto s = std::make_shared<TComplexStorage>(*FElements);
  s->insert(s->end(), ARow.Components().begin(), ARow.Components().end());
  const TMatrixSize size = TMatrixSize::Unvalidated(FSize.FRows + 1, FSize.FCols);
  *this = TComplexMatrix(size, std::move(s));
  return *this;
}

// ---- arithmetic ----

TComplexMatrix operator-(const TComplexMatrix& A) {
  return QBMatrixCore::MapElements<TComplexMatrix>(A, [](const TQBC& a) { return -a; });
}

TComplexMatrix operator+(const TComplexMatrix& A, const TComplexMatrix& B) {
  if (A.Size() != B.Size()) Raise(u"Cannot add two matrices of different sizes.");
  return QBMatrixCore::ZipElements(A, B, [](const TQBC& a, const TQBC& b) { return a + b; });
}

TComplexMatrix operator-(const TComplexMatrix& A, const TComplexMatrix& B) {
  if (A.Size() != B.Size()) Raise(u"Cannot subtract two matrices of different sizes.");
  return QBMatrixCore::ZipElements(A, B, [](const TQBC& a, const TQBC& b) { return a - b; });
}

TComplexMatrix operator+(const TComplexMatrix& A, const TQBC& x) {
  return QBMatrixCore::MapElements<TComplexMatrix>(A, [&x](const TQBC& a) { return a + x; });
}

TComplexMatrix operator-(const TComplexMatrix& A, const TQBC& x) {
  return QBMatrixCore::MapElements<TComplexMatrix>(A, [&x](const TQBC& a) { return a - x; });
}

// Straight row-times-column accumulation from 0 in increasing k; deliberately without a poll point.
TComplexMatrix operator*(const TComplexMatrix& A, const TComplexMatrix& B) {
  if (A.Cols() != B.Rows())
    Raise(
        u"When multiplying two matrices, the number of columns in the first matrix has to equal the number of rows "
        u"in the second matrix.");
  const TMatrixSize size(A.Rows(), B.Cols());
  TComplexMatrix R = TComplexMatrix::CreateUninitialized(size);
  const int32_t m = A.Rows(), p = A.Cols(), n = B.Cols();
  const TComplexMatrix Bt = B.Transpose();
  // As the real product: a large left operand polls after each row of the result.
  const bool poll = static_cast<int64_t>(m) * p > 100000 && NumericPollHook;
  for (int32_t i = 0; i < m; ++i) {
    const TQBC* ai = &A(i, 0);
    for (int32_t j = 0; j < n; ++j) {
      const TQBC* bj = &Bt(j, 0);
      TQBC s;
      for (int32_t k = 0; k < p; ++k) s = s + ai[k] * bj[k];
      R(i, j) = s;
    }
    if (poll) NumericPoll();
  }
  return R;
}

TComplexMatrix operator*(const TQBC& x, const TComplexMatrix& A) {
  return QBMatrixCore::MapElements<TComplexMatrix>(A, [&x](const TQBC& a) { return x * a; });
}

TComplexMatrix operator*(const TComplexMatrix& A, const TQBC& x) {
  return QBMatrixCore::MapElements<TComplexMatrix>(A, [&x](const TQBC& a) { return a * x; });
}

TComplexMatrix operator/(const TComplexMatrix& A, const TQBC& x) {
  return QBMatrixCore::MapElements<TComplexMatrix>(A, [&x](const TQBC& a) { return a / x; });
}

bool operator==(const TComplexMatrix& A, const TComplexMatrix& B) {
  if (A.Size() != B.Size()) return false;
  const std::size_t n = Count(A.Size());
  for (std::size_t i = 0; i < n; ++i)
    if (!(A.Data()[i] == B.Data()[i])) return false;
  return true;
}

bool operator!=(const TComplexMatrix& A, const TComplexMatrix& B) { return !(A == B); }

TComplexMatrix HadamardProduct(const TComplexMatrix& A, const TComplexMatrix& B) {
  if (A.Size() != B.Size()) Raise(u"Hadamard product only defined for matrices of the same size.");
  return QBMatrixCore::ZipElements(A, B, [](const TQBC& a, const TQBC& b) { return a * b; });
}

bool SameMatrixEps(const TComplexMatrix& A, const TComplexMatrix& B, TQBR Epsilon) {
  if (A.Size() != B.Size()) return false;
  const std::size_t n = Count(A.Size());
  for (std::size_t i = 0; i < n; ++i) {
    const TQBC &a = A.Data()[i], &b = B.Data()[i];
    if (QBComplexMatrixRules::HasNaN(a) || QBComplexMatrixRules::HasNaN(b)) return false;
    if (!SameValueScaled(a.Re, b.Re, Epsilon) || !SameValueScaled(a.Im, b.Im, Epsilon)) return false;
  }
  return true;
}

TComplexMatrix Trunc(const TComplexMatrix& A) {
  return QBMatrixCore::MapElements<TComplexMatrix>(A, [](const TQBC& a) { return Trunc(a); });
}
TComplexMatrix Round(const TComplexMatrix& A) {
  return QBMatrixCore::MapElements<TComplexMatrix>(A, [](const TQBC& a) { return Round(a); });
}

TComplexVector MatrixTimesVector(const TComplexMatrix& A, const TComplexVector& v) {
  return static_cast<TComplexVector>(A * TComplexMatrix(v));
}

TComplexMatrix TComplexMatrix::Sqr() const { return *this * *this; }
TComplexMatrix TComplexMatrix::HermitianSquare() const { return Adjoint() * *this; }

TQBC TComplexMatrix::Trace() const {
  if (!IsSquare()) Raise(u"Cannot compute trace of non-square matrix.");
  TQBC s;
  for (int32_t i = 0; i < FSize.FRows; ++i) s = s + (*this)(i, i);
  return s;
}

// ---- element-wise and shape ----

TComplexMatrix TComplexMatrix::Apply(const TComplexFunctionRef& AFunction) const {
  return QBMatrixCore::MapElements<TComplexMatrix>(*this, AFunction);
}

TComplexMatrix TComplexMatrix::Replace(const TComplexPredicate& APredicate, const TQBC& ANewValue) const {
  return QBMatrixCore::MapElements<TComplexMatrix>(*this, [&](const TQBC& a) { return APredicate(a) ? ANewValue : a; });
}

TComplexMatrix TComplexMatrix::Replace(const TQBC& AOldValue, const TQBC& ANewValue, TQBR Epsilon) const {
  return TComplexMatrix(FSize, ElementView(*this).Replace(AOldValue, ANewValue, Epsilon).Storage());
}

TComplexMatrix TComplexMatrix::Replace(const TQBC& ANewValue) const { return TComplexMatrix(FSize, ANewValue); }

TRealMatrix TComplexMatrix::Abs() const {
  return QBMatrixCore::MapElements<TRealMatrix>(*this, [](const TQBC& a) { return a.Modulus(); });
}
TRealMatrix TComplexMatrix::RealPart() const {
  return QBMatrixCore::MapElements<TRealMatrix>(*this, [](const TQBC& a) { return a.Re; });
}
TRealMatrix TComplexMatrix::ImaginaryPart() const {
  return QBMatrixCore::MapElements<TRealMatrix>(*this, [](const TQBC& a) { return a.Im; });
}

TComplexMatrix& TComplexMatrix::Defuzz(double Eps) {
  ElementView(*this).Defuzz(Eps);
  return *this;
}

TComplexMatrix TComplexMatrix::Clone() const {
  return TComplexMatrix(FSize, PolledCopy(*FElements));
}

TComplexMatrix TComplexMatrix::Transpose() const {
  TComplexMatrix R = CreateUninitialized(FSize.TransposeSize());
  for (int32_t i = 0; i < FSize.FRows; ++i)
    for (int32_t j = 0; j < FSize.FCols; ++j) R(j, i) = (*this)(i, j);
  return R;
}

TComplexMatrix TComplexMatrix::Adjoint() const {
  TComplexMatrix R = CreateUninitialized(FSize.TransposeSize());
  for (int32_t i = 0; i < FSize.FRows; ++i)
    for (int32_t j = 0; j < FSize.FCols; ++j) R(j, i) = (*this)(i, j).Conjugate();
  return R;
}

TComplexVector TComplexMatrix::Vectorization() const { return TComplexVector(Transpose().Storage()); }

TComplexVector TComplexMatrix::AsVector() const { return TComplexVector(TComplexStorage(*FElements)); }

TComplexMatrix& TComplexMatrix::Sort(const IComparer<TQBC>& AComparer) {
  ElementView(*this).Sort(AComparer);
  return *this;
}

TComplexMatrix& TComplexMatrix::SafeSort(const IComparer<TQBC>& AComparer) {
  ElementView(*this).SafeSort(AComparer);
  return *this;
}

TComplexMatrix& TComplexMatrix::Shuffle() {
  ElementView(*this).Shuffle();
  return *this;
}

TComplexMatrix& TComplexMatrix::Reverse() {
  ElementView(*this).Reverse();
  return *this;
}

String TComplexMatrix::str(const TFormatOptions& AOptions) const {
  String s = u"(";
  for (int32_t i = 0; i < FSize.FRows; ++i) {
    if (i > 0) s += u", ";
    s += u"(";
    for (int32_t j = 0; j < FSize.FCols; ++j) {
      if (j > 0) s += u", ";
      s += ComplexToStr((*this)(i, j), false, AOptions);
    }
    s += u")";
  }
  return s + u")";
}

// ---- norms ----

TQBR TComplexMatrix::NormSqr() const {
  TQBC s;
  for (const TQBC& z : *FElements) s = s + z * z.Conjugate();
  return s.Re;
}

TQBR TComplexMatrix::Norm() const { return std::sqrt(NormSqr()); }
TQBR TComplexMatrix::pNorm(TQBR p) const { return ElementView(*this).pNorm(p); }
TQBR TComplexMatrix::kNorm(int32_t k) const { return ElementView(*this).kNorm(k); }

TQBR TComplexMatrix::MaxNorm() const {
  std::vector<TQBR> m;
  for (const TQBC& z : *FElements) m.push_back(z.Modulus());
  return MaxOf(m);
}

TQBR TComplexMatrix::SumNorm() const {
  TQBR s = 0;
  for (const TQBC& z : *FElements) s += z.Modulus();
  return s;
}

TQBR TComplexMatrix::MaxColSumNorm() const {
  std::vector<TQBR> sums(static_cast<std::size_t>(FSize.FCols), 0);
  for (int32_t j = 0; j < FSize.FCols; ++j)
    for (int32_t i = 0; i < FSize.FRows; ++i) sums[j] += (*this)(i, j).Modulus();
  return MaxOf(sums);
}

TQBR TComplexMatrix::MaxRowSumNorm() const {
  std::vector<TQBR> sums(static_cast<std::size_t>(FSize.FRows), 0);
  for (int32_t i = 0; i < FSize.FRows; ++i)
    for (int32_t j = 0; j < FSize.FCols; ++j) sums[i] += (*this)(i, j).Modulus();
  return MaxOf(sums);
}


