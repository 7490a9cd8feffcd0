// The common matrix protocol: planar addressing, the one-line, aligned, spoken and plain texts, order, operators.
#include "QBMatrixValues.h"
#include "QBMessages.h"
#include "QBPollHook.h"

#include "QBFormat.h"
#include "QBNumErrors.h"
#include "QBObjectCompare.h"
#include "QBObjectText.h"

// Gives matrices their texts, their comparison and sort order, and their arithmetic, whatever the
// kind of entries. The text methods read the dimension once and fetch each entry through
// GetEntryText, so they need not know whether it is real or complex. Comparisons and operators
// first ask whether either operand is complex, then convert both to that one kind before touching
// the elements. Operators leave their operands alone and return a newly created object that the
// caller owns.
QBO_REGISTER(TQuorbexMatrix, u"matrix", 0, u"")

void TQuorbexMatrix::SetPlanarExtent(TSize AExtent) {
  // The vertical extent comes first: cx = 3 and cy = 2 give 2 rows and 3 columns. Swapping the two
  // would transpose the shape.
  SetDimension(TMatrixSize::Unvalidated(AExtent.cy, AExtent.cx));
}

String TQuorbexMatrix::GetAsSingleLineText(const TFormatOptions& AOptions) const {
  const auto& v = AOptions.Vectors;
  const TMatrixSize size = GetDimension();
  // L caps rows and columns separately. With L = 2, a 3 × 3 matrix shows two entries and an
  // ellipsis in each of two rows, then one more ellipsis for the missing row.
  const int32_t L = ShownLength(AOptions);
  String s = v.LeftDelim;
  for (int32_t i = 0; i < std::min(size.Rows(), L); ++i) {
    NumericPoll();  // the text of a large matrix (a file's) takes long
    if (i > 0) s += v.ComponentSep;
    s += v.LeftDelim;
    for (int32_t j = 0; j < std::min(size.Cols(), L); ++j) {
      if (j > 0) s += v.ComponentSep;
      s += GetEntryText(i, j, AOptions);
    }
    if (L < size.Cols()) s += v.ComponentSep + u"…";
    s += v.RightDelim;
  }
  if (L < size.Rows()) s += v.ComponentSep + u"…";
  return s + v.RightDelim;
}

String TQuorbexMatrix::GetAsMultilineText(const TFormatOptions& AOptions) const {
  const TMatrixSize size = GetDimension();
  const int32_t rows = size.Rows(), cols = size.Cols(), L = ShownLength(AOptions);
  // Everything below builds rowLine(0), so at least one row must exist and be shown; otherwise the
  // one-line form stands in.
  if (rows < 1 || L < 1) return GetAsSingleLineText(AOptions);
  const int32_t r = std::min(rows, L), c = std::min(cols, L);
  std::vector<std::vector<String>> t(r, std::vector<String>(c));
  // One width serves the whole grid, not one per column: the longest shown entry sets it. Entries
  // cut off by L don't count, and the ellipsis cells are padded to it as well.
  int32_t w = 0;
  for (int32_t i = 0; i < r; ++i)
    for (int32_t j = 0; j < c; ++j) {
      t[i][j] = GetEntryText(i, j, AOptions);
      w = std::max(w, static_cast<int32_t>(t[i][j].size()));
    }
  const auto rowLine = [&](int32_t i) {
    String s;
    // A matrix with rows but no columns comes out as bare brackets.
    if (cols == 0) return s;
    for (int32_t j = 0; j < c; ++j) {
      if (j > 0) s += u"  ";
      s += AlignText(t[i][j], w, TAlignment::taRightJustify);
    }
    if (L < cols) s += u"  " + AlignText(u"⋯", w, TAlignment::taCenter);
    return s;
  };
  // Closes the grid when rows were cut off, standing in for the last row. The diagonal dots in the
  // corner appear only when columns are cut off too.
  const auto ellipsisLine = [&]() {
    String s;
    if (cols == 0) return s;
    for (int32_t j = 0; j < c; ++j) {
      if (j > 0) s += u"  ";
      s += AlignText(u"⋮", w, TAlignment::taCenter);
    }
    if (L < cols) s += u"  " + AlignText(u"⋱", w, TAlignment::taCenter);
    return s;
  };
  if (rows == 1) return u"(" + rowLine(0) + u")";
  String s = u"⎛" + rowLine(0) + u"⎞";
  // The last line is written separately with the closing bracket. If all rows fit, that is row r -
  // 1, so the middle ends at r - 2: 3 rows with L = 5 have one middle row. If not, the ellipsis
  // line closes and all shown rows precede it: 5 rows with L = 3 have middle rows 1 and 2.
  const int32_t lastMiddle = rows <= L ? r - 2 : r - 1;
  for (int32_t i = 1; i <= lastMiddle; ++i) s += u"\r\n⎜" + rowLine(i) + u"⎟";
  s += u"\r\n⎝" + (rows <= L ? rowLine(r - 1) : ellipsisLine()) + u"⎠";
  return s;
}

// Reads out the entire matrix, with no cap from ShownLength, and counts rows from 1. A row holding
// 4 and 7 becomes "Row 1: 4. Next: 7."
String TQuorbexMatrix::ToSpeech() const {
  const TMatrixSize size = GetDimension();
  String s = Format(u"Begin %d by %d matrix.", size.Rows(), size.Cols()) + u"\r\n";
  for (int32_t i = 0; i < size.Rows(); ++i) {
    s += u"Row " + IntToStr(i + 1) + u": ";
    for (int32_t j = 0; j < size.Cols(); ++j) {
      if (j > 0) s += u". Next: ";
      s += GetEntryText(i, j, DefaultFormatOptions);
    }
    s += u".\r\n";
  }
  return s + u"End matrix.";
}

// Tabs between columns and line breaks between rows, with none after the last, and no shortening.
// A matrix without rows gives an empty string.
String TQuorbexMatrix::ToString() const {
  const TMatrixSize size = GetDimension();
  String s;
  for (int32_t i = 0; i < size.Rows(); ++i) {
    NumericPoll();
    if (i > 0) s += u"\r\n";
    for (int32_t j = 0; j < size.Cols(); ++j) {
      if (j > 0) s += u"\t";
      s += GetEntryText(i, j, PlainFormatOptions);
    }
  }
  return s;
}

// Builds a new matrix of this one's size from a flat array, filled row by row: for 2 × 3, the
// first three values form the top row. A complex matrix stays complex even when the new values are
// all real.
TQBObjectPtr TQuorbexMatrix::WithSpecificValues(const TQuorbexArray& AValues) const {
  const TMatrixSize size = GetDimension();
  const auto refuse = [&](int32_t ACount) {
    Raise(TMsg::PopulateArrayListValues, size.Rows(), size.Cols(), ACount);
  };
  // Checked before converting, so that an array of the wrong length is refused even if dropped
  // elements would make the count fit: 5 elements, one of them no number, must not fill a 2 × 2
  // matrix.
  if (AValues.GetElementCount() != size.ElementCount()) refuse(AValues.GetElementCount());
  // Elements that are no numbers drop out of the conversion; the entries must still fill the matrix.
  if (GetIsComplex() || AValues.GetIsComplex()) {
    const TComplexVector v = AValues.ToComplexVector();
    if (v.Dimension() != size.ElementCount()) refuse(AValues.GetElementCount());
    return NewComplexMatrix(TComplexMatrix(size, std::make_shared<TComplexStorage>(v.Components())));
  }
  const TRealVector v = AValues.ToRealVector();
  if (v.Dimension() != size.ElementCount()) refuse(AValues.GetElementCount());
  return NewRealMatrix(TRealMatrix(size, std::make_shared<TRealStorage>(v.Components())));
}

namespace {

bool EitherComplex(const TQuorbexObject& A, const TQuorbexObject& B) { return A.GetIsComplex() || B.GetIsComplex(); }

}  // namespace

bool TQuorbexMatrix::Equals(const TQuorbexObject* Obj) const {
  // Must come before Obj is dereferenced below; an object that is no matrix is simply unequal.
  if (!QBOCast<TQuorbexMatrix>(Obj)) return false;
  if (EitherComplex(*this, *Obj)) return AsComplexMatrix() == Obj->AsComplexMatrix();
  return AsRealMatrix() == Obj->AsRealMatrix();
}

// Orders by row count, then column count, then the first differing element in row order. So a 1 ×
// 9 matrix sorts before a 2 × 1 one, whatever they contain.
int32_t TQuorbexMatrix::SortClassCompare(const TQuorbexObject& Left, const TQuorbexObject& Right) const {
  const TQuorbexMatrix* l = QBOCast<TQuorbexMatrix>(&Left);
  const TQuorbexMatrix* r = QBOCast<TQuorbexMatrix>(&Right);
  if (!l || !r) return 0;
  const TMatrixSize a = l->GetDimension(), b = r->GetDimension();
  if (a.Rows() != b.Rows()) return a.Rows() < b.Rows() ? -1 : 1;
  if (a.Cols() != b.Cols()) return a.Cols() < b.Cols() ? -1 : 1;
  // Both dimensions are equal from here on, so one count safely bounds the reads from both
  // matrices.
  const int32_t n = a.ElementCount();
  if (EitherComplex(Left, Right)) {
    const TComplexMatrix u = l->AsComplexMatrix(), v = r->AsComplexMatrix();
    for (int32_t i = 0; i < n; ++i)
      if (const int32_t c = CompareComplexEps(u.Data()[i], v.Data()[i], 0)) return c;
  } else {
    const TRealMatrix u = l->AsRealMatrix(), v = r->AsRealMatrix();
    for (int32_t i = 0; i < n; ++i)
      if (const int32_t c = CompareNear(u.Data()[i], v.Data()[i], 0)) return c;
  }
  return 0;
}

// Sizes must match exactly; only the elements get the tolerance. Unlike SortClassCompare, which
// returns 0 for operands that are no matrices, this answers false for them.
bool TQuorbexMatrix::SortClassSameObject(const TQuorbexObject& Left, const TQuorbexObject& Right,
                                         long double AEpsilon) const {
  const TQuorbexMatrix* l = QBOCast<TQuorbexMatrix>(&Left);
  const TQuorbexMatrix* r = QBOCast<TQuorbexMatrix>(&Right);
  if (!l || !r || !(l->GetDimension() == r->GetDimension())) return false;
  const int32_t n = l->GetDimension().ElementCount();
  if (EitherComplex(Left, Right)) {
    const TComplexMatrix u = l->AsComplexMatrix(), v = r->AsComplexMatrix();
    for (int32_t i = 0; i < n; ++i) {
      const TQBC &a = u.Data()[i], &b = v.Data()[i];
      // The tolerance applies to the real and imaginary parts separately, not to the distance
      // between the two numbers.
      if (!NearlyEqual(a.Re, b.Re, AEpsilon) || !NearlyEqual(a.Im, b.Im, AEpsilon)) return false;
    }
  } else {
    const TRealMatrix u = l->AsRealMatrix(), v = r->AsRealMatrix();
    for (int32_t i = 0; i < n; ++i)
      if (!NearlyEqual(u.Data()[i], v.Data()[i], AEpsilon)) return false;
  }
  return true;
}

// --- The operators: complex as soon as one operand is ---

namespace {

using TMatPtr = TQuorbexMatrix::TMatPtr;
// Both wrappers return the common pointer type, so the templates below can return either kind from
// one function.
TMatPtr RealResult(const TRealMatrix& m) { return NewRealMatrix(m); }
TMatPtr ComplexResult(const TComplexMatrix& m) { return NewComplexMatrix(m); }

// The template parameters are the types of the two callables, not of elements. Just one callable
// runs, after both operands have been converted to its kind; sizes that don't fit are left to the
// operator it applies.
template <class TReal, class TComplex>
TMatPtr MatrixMatrix(const TQuorbexMatrix& L, const TQuorbexMatrix& R, TReal ARealOp, TComplex AComplexOp) {
  if (EitherComplex(L, R)) return ComplexResult(AComplexOp(L.AsComplexMatrix(), R.AsComplexMatrix()));
  return RealResult(ARealOp(L.AsRealMatrix(), R.AsRealMatrix()));
}

// A real matrix with a complex number gives a complex matrix. ToQBR is reached only when neither
// operand is complex, so no imaginary part can get lost there.
template <class TReal, class TComplex>
TMatPtr MatrixNumber(const TQuorbexMatrix& L, const TQuorbexNumber& R, TReal ARealOp, TComplex AComplexOp) {
  if (EitherComplex(L, R)) {
    const TQBC z = R.ToQBC();
    return ComplexResult(AComplexOp(L.AsComplexMatrix(), z));
  }
  const TQBR x = R.ToQBR();
  return RealResult(ARealOp(L.AsRealMatrix(), x));
}

}  // namespace

TMatPtr TQuorbexMatrix::Add(const TQuorbexMatrix& Left, const TQuorbexMatrix& Right) {
  return MatrixMatrix(
      Left, Right, [](const TRealMatrix& A, const TRealMatrix& B) { return A + B; },
      [](const TComplexMatrix& A, const TComplexMatrix& B) { return A + B; });
}

TMatPtr TQuorbexMatrix::Add(const TQuorbexMatrix& Left, const TQuorbexNumber& Right) {
  return MatrixNumber(
      Left, Right, [](const TRealMatrix& A, TQBR x) { return A + x; },
      [](const TComplexMatrix& A, const TQBC& z) { return A + z; });
}

TMatPtr TQuorbexMatrix::Subtract(const TQuorbexMatrix& Left, const TQuorbexMatrix& Right) {
  return MatrixMatrix(
      Left, Right, [](const TRealMatrix& A, const TRealMatrix& B) { return A - B; },
      [](const TComplexMatrix& A, const TComplexMatrix& B) { return A - B; });
}

TMatPtr TQuorbexMatrix::Subtract(const TQuorbexMatrix& Left, const TQuorbexNumber& Right) {
  return MatrixNumber(
      Left, Right, [](const TRealMatrix& A, TQBR x) { return A - x; },
      [](const TComplexMatrix& A, const TQBC& z) { return A - z; });
}

TMatPtr TQuorbexMatrix::Multiply(const TQuorbexMatrix& Left, const TQuorbexMatrix& Right) {
  return MatrixMatrix(
      Left, Right, [](const TRealMatrix& A, const TRealMatrix& B) { return A * B; },
      [](const TComplexMatrix& A, const TComplexMatrix& B) { return A * B; });
}

namespace {

// A·v of reals, each component accumulated from 0 in increasing k as the column-matrix product accumulates it,
// without making v a matrix and transposing it; sizes that do not fit, and products long enough to poll, go to
// that product.
TRealVector RealMatrixTimesVector(const TRealMatrix& A, const TRealVector& v) {
  const int32_t m = A.Rows(), p = A.Cols();
  // The product is widened before multiplying, since 70000 × 70000 would overflow 32 bits. A 300 ×
  // 300 matrix (90000 steps) stays in the loop below, while 400 × 400 (160000) goes to
  // MatrixTimesVector.
  if (p != v.Dimension() || static_cast<int64_t>(m) * p > 100000) return MatrixTimesVector(A, v);
  TComponentArray<TQBR> r(static_cast<std::size_t>(m));
  const TQBR* a = A.Data();
  const TQBR* x = v.Data();
  // The pointer moves on by p after each row, so a[k] is the entry in row i, column k. For rows
  // (1, 2) and (3, 4) times (5, 6), s runs 0, 5, 17 and then 0, 15, 39. Without columns each
  // component stays 0.
  for (int32_t i = 0; i < m; ++i, a += p) {
    TQBR s = 0;
    for (int32_t k = 0; k < p; ++k) s = a[k] * x[k] + s;
    r[static_cast<std::size_t>(i)] = s;
  }
  return TRealVector(std::move(r));
}

}  // namespace

// Only the purely real case takes the short loop; one complex operand sends both, converted, to
// the general product.
TQuorbexMatrix::TVecPtr TQuorbexMatrix::Multiply(const TQuorbexMatrix& Left, const TQuorbexVector& Right) {
  if (EitherComplex(Left, Right))
    return NewComplexVector(MatrixTimesVector(Left.AsComplexMatrix(), Right.AsComplexVector()));
  return NewRealVector(RealMatrixTimesVector(Left.AsRealMatrix(), Right.AsRealVector()));
}

TMatPtr TQuorbexMatrix::Multiply(const TQuorbexMatrix& Left, const TQuorbexNumber& Right) {
  return MatrixNumber(
      Left, Right, [](const TRealMatrix& A, TQBR x) { return A * x; },
      [](const TComplexMatrix& A, const TQBC& z) { return A * z; });
}

TMatPtr TQuorbexMatrix::Divide(const TQuorbexMatrix& Left, const TQuorbexNumber& Right) {
  return MatrixNumber(
      Left, Right, [](const TRealMatrix& A, TQBR x) { return A / x; },
      [](const TComplexMatrix& A, const TQBC& z) { return A / z; });
}

std::unique_ptr<TQuorbexRealMatrix> NewRealMatrix(const TRealMatrix& AValue) {
  return std::make_unique<TQuorbexRealMatrix>(AValue);
}
std::unique_ptr<TQuorbexComplexMatrix> NewComplexMatrix(const TComplexMatrix& AValue) {
  return std::make_unique<TQuorbexComplexMatrix>(AValue);
}
