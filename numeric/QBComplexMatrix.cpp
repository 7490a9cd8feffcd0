// The complex matrix record: the element rules, widening, arithmetic, element-wise operations, the adjoint and norms.
#include "QBComplexMatrix.h"

#include <algorithm>
#include <cmath>

#include "QBFormat.h"
#include "QBMatrixCore.h"
#include "QBNumErrors.h"

namespace {

// Every check in this file reports through here as EMathException, raised before a result matrix
// is built.
[[noreturn]] void Raise(const char16_t* AMessage) { throw EMathException(String(AMessage)); }

}  // namespace

// The scalar tolerance tests let a NaN pass; for matrix elements a NaN part is never zero and never agrees.
namespace QBComplexMatrixRules {
// One NaN part is enough, so 1 + NaN·i counts as NaN even though its real part is usable.
bool HasNaN(const TQBC& z) { return std::isnan(z.Re) || std::isnan(z.Im); }
bool ElementIsZero(const TQBC& z, TQBR Epsilon) {
  return !HasNaN(z) && IsZero(z.Re, Epsilon) && IsZero(z.Im, Epsilon);
}
// The parts are compared pair by pair, so 3 + 4i and 5 do not agree although both have modulus 5.
bool ElementsAgree(const TQBC& a, const TQBC& b, TQBR Epsilon) {
  return !HasNaN(a) && !HasNaN(b) && SameValue(a.Re, b.Re, Epsilon) && SameValue(a.Im, b.Im, Epsilon);
}
}  // namespace QBComplexMatrixRules

// ---- construction ----

const TComplexMatrix EmptyComplexMatrix;

// The storage is sized from the real matrix before the body runs, and FSize is already set when
// the loop reads it.
TComplexMatrix::TComplexMatrix(const TRealMatrix& AMatrix)
    : TMatrixMembers(AMatrix.Size(), QBMatrixCore::NewStorage<TQBC>(QBMatrixCore::Count(AMatrix.Size()))) {
  // One flat index serves both matrices because they have the same size and element order, so no
  // row and column arithmetic is needed.
  for (std::size_t i = 0; i < QBMatrixCore::Count(FSize); ++i) (*FElements)[i] = TQBC(AMatrix.Data()[i], 0);
}

// ---- arithmetic ----

TComplexMatrix operator-(const TComplexMatrix& A) {
  return QBMatrixCore::MapElements<TComplexMatrix>(A, [](const TQBC& a) { return -a; });
}

TComplexMatrix operator+(const TComplexMatrix& A, const TComplexMatrix& B) {
  // The sizes must match exactly. A 2×3 and a 3×2 matrix hold six elements each but are still
  // refused, since pairing them by flat position would mix up rows and columns.
  if (A.Size() != B.Size()) Raise(u"Cannot add two matrices of different sizes.");
  return QBMatrixCore::ZipElements(A, B, [](const TQBC& a, const TQBC& b) { return a + b; });
}

TComplexMatrix operator-(const TComplexMatrix& A, const TComplexMatrix& B) {
  if (A.Size() != B.Size()) Raise(u"Cannot subtract two matrices of different sizes.");
  return QBMatrixCore::ZipElements(A, B, [](const TQBC& a, const TQBC& b) { return a - b; });
}

// The scalar is added to every element, not only to the diagonal: [[1, 2], [3, 4]] + 1 gives [[2,
// 3], [4, 5]]. To shift by x times the identity, build that matrix first, as EigenvectorOf does.
TComplexMatrix operator+(const TComplexMatrix& A, const TQBC& x) {
  return QBMatrixCore::MapElements<TComplexMatrix>(A, [&x](const TQBC& a) { return a + x; });
}

TComplexMatrix operator-(const TComplexMatrix& A, const TQBC& x) {
  return QBMatrixCore::MapElements<TComplexMatrix>(A, [&x](const TQBC& a) { return a - x; });
}

// Straight row-times-column accumulation from 0 in increasing k; deliberately without a poll point.
TComplexMatrix operator*(const TComplexMatrix& A, const TComplexMatrix& B) {
  // NewProduct comes first because it receives both operands and supplies the result that the
  // loops below fill at every (i, j).
  TComplexMatrix R = QBMatrixCore::NewProduct(A, B);
  const int32_t m = A.Rows(), p = A.Cols(), n = B.Cols();
  // Transposing B once turns its columns into rows, so the inner loop can walk both operands
  // through plain pointers to consecutive elements.
  const TComplexMatrix Bt = B.Transpose();
  // As the real product: a large left operand polls after each row of the result.
  const bool poll = static_cast<int64_t>(m) * p > 100000 && NumericPollHook;
  for (int32_t i = 0; i < m; ++i) {
    const TQBC* ai = &A(i, 0);
    for (int32_t j = 0; j < n; ++j) {
      const TQBC* bj = &Bt(j, 0);
      // Each sum starts from a fresh zero. The order of the additions affects the rounding, so
      // reordering the loop could change the last digits of a result.
      TQBC s;
      for (int32_t k = 0; k < p; ++k) s = s + ai[k] * bj[k];
      R(i, j) = s;
    }
    if (poll) NumericPoll();
  }
  return R;
}

// Scalar on the left and scalar on the right are separate operators, and each keeps its operand
// order in the element product.
TComplexMatrix operator*(const TQBC& x, const TComplexMatrix& A) {
  return QBMatrixCore::MapElements<TComplexMatrix>(A, [&x](const TQBC& a) { return x * a; });
}

TComplexMatrix operator*(const TComplexMatrix& A, const TQBC& x) {
  return QBMatrixCore::MapElements<TComplexMatrix>(A, [&x](const TQBC& a) { return a * x; });
}

// Each element is divided by x itself rather than multiplied by a precomputed inverse, which would
// round twice. A zero x therefore meets the scalar operator's division by zero at each element.
TComplexMatrix operator/(const TComplexMatrix& A, const TQBC& x) {
  return QBMatrixCore::MapElements<TComplexMatrix>(A, [&x](const TQBC& a) { return a / x; });
}

bool operator==(const TComplexMatrix& A, const TComplexMatrix& B) { return QBMatrixCore::SameElements(A, B); }

// Defined as the negation of ==, so the two operators can't give contradictory answers for the
// same pair.
bool operator!=(const TComplexMatrix& A, const TComplexMatrix& B) { return !(A == B); }

// Multiplies elements at equal positions, unlike operator*, which forms the row-times-column
// product.
TComplexMatrix HadamardProduct(const TComplexMatrix& A, const TComplexMatrix& B) {
  if (A.Size() != B.Size()) Raise(u"Hadamard product only defined for matrices of the same size.");
  return QBMatrixCore::ZipElements(A, B, [](const TQBC& a, const TQBC& b) { return a * b; });
}

bool SameMatrixEps(const TComplexMatrix& A, const TComplexMatrix& B, TQBR Epsilon) {
  // A size mismatch is an answer here, not an error: the arithmetic operators raise, this
  // comparison returns false.
  if (A.Size() != B.Size()) return false;
  const std::size_t n = QBMatrixCore::Count(A.Size());
  for (std::size_t i = 0; i < n; ++i) {
    const TQBC &a = A.Data()[i], &b = B.Data()[i];
    // NaN has to be ruled out before the tolerance tests, which can let it pass. A matrix holding
    // a NaN is thus not even equal to itself here.
    if (QBComplexMatrixRules::HasNaN(a) || QBComplexMatrixRules::HasNaN(b)) return false;
    if (!SameValueScaled(a.Re, b.Re, Epsilon) || !SameValueScaled(a.Im, b.Im, Epsilon)) return false;
  }
  return true;
}

// The inner call picks the scalar Trunc by its argument type, so this does not recurse. An element
// 2.7 - 1.2i becomes 2 - i.
TComplexMatrix Trunc(const TComplexMatrix& A) {
  return QBMatrixCore::MapElements<TComplexMatrix>(A, [](const TQBC& a) { return Trunc(a); });
}
// Ties go to the even neighbour in each part separately: 2.5 + 3.5i becomes 2 + 4i.
TComplexMatrix Round(const TComplexMatrix& A) {
  return QBMatrixCore::MapElements<TComplexMatrix>(A, [](const TQBC& a) { return Round(a); });
}

// ---- element-wise and shape ----

TComplexMatrix TComplexMatrix::Apply(const TComplexFunctionRef& AFunction) const {
  return QBMatrixCore::MapElements<TComplexMatrix>(*this, AFunction);
}

TComplexMatrix TComplexMatrix::Replace(const TComplexPredicate& APredicate, const TQBC& ANewValue) const {
  return QBMatrixCore::MapElements<TComplexMatrix>(*this, [&](const TQBC& a) { return APredicate(a) ? ANewValue : a; });
}

TComplexMatrix TComplexMatrix::Replace(const TQBC& AOldValue, const TQBC& ANewValue, TQBR Epsilon) const {
  // The elements are handled as one long vector, and the storage that comes back is then given
  // this matrix's size again.
  return TComplexMatrix(FSize, QBMatrixCore::ElementView(*this).Replace(AOldValue, ANewValue, Epsilon).Storage());
}

// None of the old elements is read; the result has this matrix's size with ANewValue in every
// place.
TComplexMatrix TComplexMatrix::Replace(const TQBC& ANewValue) const { return TComplexMatrix(FSize, ANewValue); }

TRealMatrix TComplexMatrix::RealPart() const {
  return QBMatrixCore::MapElements<TRealMatrix>(*this, [](const TQBC& a) { return a.Re; });
}
TRealMatrix TComplexMatrix::ImaginaryPart() const {
  return QBMatrixCore::MapElements<TRealMatrix>(*this, [](const TQBC& a) { return a.Im; });
}

// Unlike Apply and Replace, this changes the matrix itself: the view gives access to its own
// elements, and returning *this lets calls be chained.
TComplexMatrix& TComplexMatrix::Defuzz(double Eps) {
  QBMatrixCore::ElementView(*this).Defuzz(Eps);
  return *this;
}

TComplexMatrix TComplexMatrix::Adjoint() const {
  // The new matrix has the swapped size and no initial values, so the loops must write every
  // position. An element 2 + 3i at (0, 1) ends up as 2 - 3i at (1, 0).
  TComplexMatrix R = CreateUninitialized(FSize.TransposeSize());
  for (int32_t i = 0; i < FSize.FRows; ++i)
    for (int32_t j = 0; j < FSize.FCols; ++j) R(j, i) = (*this)(i, j).Conjugate();
  return R;
}

// ---- norms ----

TQBR TComplexMatrix::NormSqr() const {
  TQBC s;
  // The product of z and its conjugate is Re² + Im² with the imaginary terms cancelling, so 3 + 4i
  // adds 25. Squares can overflow for elements that are themselves finite, and the complex
  // operators then report it.
  for (const TQBC& z : *FElements) s = s + z * z.Conjugate();
  return s.Re;
}

// The square root of the sum of squared moduli: elements 3 and 4i give √(9 + 16) = 5.
TQBR TComplexMatrix::Norm() const { return std::sqrt(NormSqr()); }

TQBR TComplexMatrix::MaxNorm() const {
  std::vector<TQBR> m;
  // The moduli are gathered first so that the shared MaxOf can pick the largest. With elements 3 +
  // 4i and -2 the list is 5 and 2.
  for (const TQBC& z : *FElements) m.push_back(z.Modulus());
  return QBMatrixCore::MaxOf(m);
}

// Adds moduli, not parts: 3 + 4i contributes 5, not 7. An empty matrix gives 0.
TQBR TComplexMatrix::SumNorm() const {
  TQBR s = 0;
  for (const TQBC& z : *FElements) s += z.Modulus();
  return s;
}
