// Matrix values: text forms and their cutting, order, operators, entries and subscripts, linear algebra, storage.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>

#include "../numeric/LinearAlgebraTolerance.h"
#include "QBNumErrors.h"
#include "QBObjects.h"
#include "QBRandom.h"
#include "QBTestSupport.h"
#include "TestValues.h"

namespace {

using TRM = TQuorbexRealMatrix;
using TCM = TQuorbexComplexMatrix;
// Each inner brace list is one row. The pointer keeps the concrete class, so a test can call
// matrix members such as SetMaxLen or Row without a cast.
std::unique_ptr<TRM> RM(std::initializer_list<std::initializer_list<TQBR>> rows) {
  return std::make_unique<TRM>(TRealMatrix(rows));
}
std::unique_ptr<TCM> CM(std::initializer_list<std::initializer_list<TQBC>> rows) {
  return std::make_unique<TCM>(TComplexMatrix(rows));
}
TQBObjectPtr R(TQBR x) { return std::make_unique<TQuorbexRealNumber>(x); }
TQBObjectPtr C(TQBR re, TQBR im) { return std::make_unique<TQuorbexComplexNumber>(TQBC(re, im)); }
TQBObjectPtr I(int64_t n) { return std::make_unique<TQuorbexInteger>(n); }
std::string Line(const TQuorbexObject& o, const TFormatOptions& f = DefaultFormatOptions) {
  return U8(o.GetAsSingleLineText(f));
}
std::string Multi(const TQuorbexObject& o) { return U8(o.GetAsMultilineText(DefaultFormatOptions)); }
// A null result turns into the text "<nil>", so a missing object shows up as a text mismatch
// instead of a null dereference that would end the whole run.
template <class T>
std::string Text(const std::unique_ptr<T>& o) {
  return o ? Line(*o) : "<nil>";
}
// The cast is unchecked, so the object must be a number. The reference lives no longer than its
// owner: in AsNumber(I(1)) the temporary lasts until the end of the full expression, enough for an
// argument but not for storing the result.
const TQuorbexNumber& AsNumber(const TQBObjectPtr& o) { return static_cast<const TQuorbexNumber&>(*o); }

// The 80-bit unit roundoff is 2^-64 ≈ 5.4e-20; n·1.1e-19 allows about two roundings per term of a length-n sum.
TQBR Tolerance(int32_t n, TQBR AScale) { return n * 1.1e-19L * AScale; }

// Elements are compared in storage order with A's count as the limit, so both matrices must have
// the same shape; the shape itself is not compared here.
TQBR MaxAbsDiff(const TRealMatrix& A, const TRealMatrix& B) {
  TQBR d = 0;
  for (int32_t i = 0; i < A.ElementCount(); ++i) d = std::max(d, std::fabs(A.Data()[i] - B.Data()[i]));
  return d;
}
// The modulus joins the errors of both parts: a difference of 3 + 4i counts as 5, not as 4.
TQBR MaxAbsDiff(const TComplexMatrix& A, const TComplexMatrix& B) {
  TQBR d = 0;
  for (int32_t i = 0; i < A.ElementCount(); ++i) d = std::max(d, (A.Data()[i] - B.Data()[i]).Modulus());
  return d;
}

// The seed of the property tests: QB_TEST_SEED or a fixed default, printed so that a failure can be rerun.
uint32_t PropertySeed() {
  // An unset variable selects the fixed default; a set one is read as a decimal number, and
  // strtoul turns text without leading digits into 0.
  const char* env = std::getenv("QB_TEST_SEED");
  const uint32_t seed = env ? static_cast<uint32_t>(std::strtoul(env, nullptr, 10)) : 20261215u;
  std::cout << "[ seed     ] " << seed << "\n";
  // This seeds the generator, so PropertySeed has to run before the first random matrix or vector
  // is drawn, or the printed seed would not reproduce them.
  SetRandomSeed(seed);
  return seed;
}

// Well conditioned: random entries in [−1, 1] with n added to the diagonal.
TRealMatrix DominantMatrix(int32_t n) {
  TRealMatrix A = RandomMatrix(TMatrixSize(n));
  for (int32_t i = 0; i < A.ElementCount(); ++i) A.Data()[i] = 2 * A.Data()[i] - 1;
  // The shift keeps the matrix away from singular: for n = 3 a diagonal entry lies in [2, 4],
  // while the two other entries of its row add up to at most 2 in absolute value.
  for (int32_t i = 0; i < n; ++i) A(i, i) += n;
  return A;
}

}  // namespace

TEST(MatrixText, OneLineInputAndMultiLine) {
  const auto m = RM({{1, 22}, {333, 4}});
  // All columns share the width of the widest entry, here 3 for 333, and are right-aligned with
  // two spaces between them. That is why 22 has three spaces before it although its own column
  // needs only two places.
  EXPECT_EQ(Multi(*m), "⎛  1   22⎞\r\n⎝333    4⎠");
  EXPECT_EQ(Line(*m), "((1, 22), (333, 4))");
  const auto small = RM({{1, 2}, {3, 4}});
  EXPECT_EQ(U8(small->ToInputString()), "❨❨1, 2❩, ❨3, 4❩❩");
  EXPECT_EQ(U8(small->ToPreviewString()), "((1, 2), (3, 4))");
  EXPECT_EQ(U8(small->ExplainedOutput(DefaultFormatOptions)), "⎛1  2⎞\r\n⎝3  4⎠");
  EXPECT_EQ(Multi(*RM({{1, 2, 3}})), "(1  2  3)");
  EXPECT_EQ(Multi(*RM({{5}})), "(5)");
  // Three rows are the smallest case that needs the middle bracket pieces; two rows use only the
  // corner pieces, and a single row gets plain parentheses.
  EXPECT_EQ(Multi(*RM({{1}, {2}, {3}})), "⎛1⎞\r\n⎜2⎟\r\n⎝3⎠");
  // An entry 2 + 0i is written as the real 2, and the matrix stays complex.
  const auto c = CM({{TQBC(2, 0), TQBC(0, 1)}});
  EXPECT_EQ(Multi(*c), "(2  i)");
  EXPECT_TRUE(c->GetIsComplex());
  // Rows without columns: the bracket characters around empty lines.
  const auto empty = RM({{1}});
  // Unvalidated produces the sizes with no rows or no columns that the next checks need. With 2×0
  // both rows still appear, each of them empty.
  empty->SetDimension(TMatrixSize::Unvalidated(2, 0));
  EXPECT_EQ(Multi(*empty), "⎛⎞\r\n⎝⎠");
  EXPECT_EQ(Line(*empty), "((), ())");
  empty->SetDimension(TMatrixSize::Unvalidated(0, 0));
  EXPECT_EQ(Multi(*empty), "()");
}

TEST(MatrixText, MaxLenCutting) {
  const auto m = RM({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  // The limit applies to rows and columns separately. In the one-line form each shown row ends in
  // its own ellipsis and one more stands for the missing rows; in the multi-line form the corner
  // where both cuts meet gets ⋱.
  m->SetMaxLen(2);
  EXPECT_EQ(Line(*m), "((1, 2, …), (4, 5, …), …)");
  EXPECT_EQ(Multi(*m), "⎛1  2  ⋯⎞\r\n⎜4  5  ⋯⎟\r\n⎝⋮  ⋮  ⋱⎠");
  // More rows than shown only: the last shown row between ⎜ ⎟, the ellipsis line closes.
  const auto tall = RM({{10, 2}, {3, 4}, {5, 6}});
  tall->SetMaxLen(2);
  // The vertical ellipses are left-aligned in their cells while numbers are right-aligned: at
  // width 2 each ⋮ is followed by one space of padding.
  EXPECT_EQ(Multi(*tall), "⎛10   2⎞\r\n⎜ 3   4⎟\r\n⎝⋮   ⋮ ⎠");
  // Two rows fit the limit of 2, so only the columns are cut and no ellipsis line is added below.
  const auto wide = RM({{1, 2, 3}, {4, 5, 6}});
  wide->SetMaxLen(2);
  EXPECT_EQ(Multi(*wide), "⎛1  2  ⋯⎞\r\n⎝4  5  ⋯⎠");
  const auto one = RM({{1, 2}, {3, 4}});
  one->SetMaxLen(1);
  EXPECT_EQ(Multi(*one), "⎛1  ⋯⎞\r\n⎝⋮  ⋱⎠");
  EXPECT_EQ(Line(*one), "((1, …), …)");
  // The input and plain presets never cut; MaxLen 0 uses the options' limit of 100.
  const auto big = std::make_unique<TRM>(TRealMatrix(TMatrixSize(1, 101), 0.0L));
  // With 101 columns the row is one entry longer than the default limit of 100, the smallest size
  // that has to be cut.
  EXPECT_NE(Line(*big).find("…"), std::string::npos);
  EXPECT_EQ(U8(big->ToInputString()).find("…"), std::string::npos);
  // Here m still has its MaxLen of 2 from above, so this shows that ToString ignores the object's
  // own limit as well as the one in the options.
  EXPECT_EQ(U8(m->ToString()).find("…"), std::string::npos);
}

TEST(MatrixText, SpokenAndPlain) {
  const auto m = RM({{1, 2}, {3, 4.5L}});
  // Rows are numbered from 1 and entries within a row are joined by "Next", so the column position
  // is heard only from the order.
  EXPECT_EQ(U8(m->ToSpeech()), "Begin 2 by 2 matrix.\r\nRow 1: 1. Next: 2.\r\nRow 2: 3. Next: 4.5.\r\nEnd matrix.");
  EXPECT_EQ(U8(m->ToString()), "1\t2\r\n3\t4.5");
  // Plain text writes an ASCII hyphen here, whereas the formatted output elsewhere in these tests
  // uses the minus sign U+2212. The two look alike but are different bytes in an expected string.
  EXPECT_EQ(U8(CM({{TQBC(1, -1)}})->ToString()), "1 - i");
}

TEST(MatrixOrder, CompareSameEqualsHash) {
  const auto m23 = std::make_unique<TRM>(TRealMatrix(TMatrixSize(2, 3), 9.0L));
  const auto m31 = std::make_unique<TRM>(TRealMatrix(TMatrixSize(3, 1), 0.0L));
  const auto m22 = std::make_unique<TRM>(TRealMatrix(TMatrixSize(2, 2), 9.0L));
  // The size decides before the entries do: the 2×3 matrix of nines sorts before the 3×1 matrix of
  // zeros. Rows count first, since by number of elements (6 against 3) the order would be the
  // reverse.
  EXPECT_LT(CompareObjects(m23.get(), m31.get()), 0);
  // With equal row counts the column count decides, 2 before 3; only matrices of the same size are
  // ordered by their entries, as in the next check.
  EXPECT_LT(CompareObjects(m22.get(), m23.get()), 0);
  EXPECT_LT(CompareObjects(RM({{1, 2}}).get(), RM({{1, 3}}).get()), 0);
  // Vectors sort before matrices.
  EXPECT_LT(CompareObjects(NewRealVector(TRealVector{9}).get(), RM({{1}}).get()), 0);

  const auto r = RM({{1, 2}, {3, 4}});
  const auto c = CM({{TQBC(1, 0), TQBC(2, 0)}, {TQBC(3, 0), TQBC(4, 0)}});
  // Equality ignores whether the storage is real or complex and must hold in both directions; the
  // hash codes compared below then have to agree too, or equal matrices would land in different
  // hash buckets.
  EXPECT_TRUE(r->Equals(c.get()));
  EXPECT_TRUE(c->Equals(r.get()));
  EXPECT_TRUE(SameObjects(r.get(), c.get(), 0));
  EXPECT_EQ(CompareObjects(r.get(), c.get()), 0);
  EXPECT_EQ(r->GetHashCode(), c->GetHashCode());
  // The same four entries in a 1×4 matrix are not equal to the 2×2 one, and neither is a vector of
  // them: the shape is part of the value.
  EXPECT_FALSE(r->Equals(RM({{1, 2, 3, 4}}).get()));
  EXPECT_FALSE(r->Equals(NewRealVector(TRealVector{1, 2, 3, 4}).get()));
  // NaN compares unequal to itself, so a matrix containing one is not equal to another built the
  // same way.
  EXPECT_FALSE(RM({{std::nanl("")}})->Equals(RM({{std::nanl("")}}).get()));
  // The last argument is an allowed difference: 0.05 is within 0.1, whereas in the next check the
  // imaginary parts differ by 0.5 and the matrices count as different.
  EXPECT_TRUE(SameObjects(RM({{1}}).get(), RM({{1.05L}}).get(), 0.1L));
  EXPECT_FALSE(SameObjects(CM({{TQBC(1, 0)}}).get(), CM({{TQBC(1, 0.5L)}}).get(), 0.1L));
  // The hash works without a tolerance: even an imaginary part of 1e-20 has to change it.
  EXPECT_NE(CM({{TQBC(1, 1e-20L)}})->GetHashCode(), CM({{TQBC(1, 0)}})->GetHashCode());
  // Equal matrices built differently hash alike, −0 included.
  TRealMatrix built(TMatrixSize(2, 2), 0.0L);
  built(0, 0) = 1;
  built(0, 1) = 2;
  built(1, 0) = 3;
  built(1, 1) = 4;
  EXPECT_EQ(NewRealMatrix(built)->SortClassGetHashCode(), r->SortClassGetHashCode());
  EXPECT_EQ(RM({{-0.0L}})->GetHashCode(), RM({{0.0L}})->GetHashCode());
}

TEST(MatrixOperators, RealOrComplexByOperands) {
  const auto a = RM({{1, 2}, {3, 4}});
  EXPECT_EQ(Text(TQuorbexMatrix::Add(*a, *a)), "((2, 4), (6, 8))");
  EXPECT_EQ(Text(TQuorbexMatrix::Subtract(*a, AsNumber(I(1)))), "((0, 1), (2, 3))");
  // This is the matrix product, not the entrywise one: the first entry is 1·1 + 2·3 = 7.
  EXPECT_EQ(Text(TQuorbexMatrix::Multiply(*a, *a)), "((7, 10), (15, 22))");
  EXPECT_EQ(Text(TQuorbexMatrix::Divide(*a, AsNumber(R(2)))), "((0.5, 1), (1.5, 2))");
  // One complex operand is enough to make the result a complex matrix, even though the other
  // operand is real.
  const auto sum = TQuorbexMatrix::Add(*a, AsNumber(C(0, 1)));
  EXPECT_TRUE(sum->Is<TQuorbexComplexMatrix>());
  EXPECT_EQ(Text(TQuorbexMatrix::Multiply(*a, AsNumber(C(0, 1)))), "((i, 2⋅i), (3⋅i, 4⋅i))");
  // A 2×3 real matrix times a complex 3-vector is a complex 2-vector.
  const auto m23 = RM({{1, 2, 3}, {4, 5, 6}});
  const auto v = NewComplexVector(TComplexVector{TQBC(1, 0), TQBC(0, 1), TQBC(1, 0)});
  const auto mv = TQuorbexMatrix::Multiply(*m23, *v);
  EXPECT_TRUE(mv->Is<TQuorbexComplexVector>());
  // Row 1 gives 1 + 2i + 3 = 4 + 2i and row 2 gives 4 + 5i + 6 = 10 + 5i.
  EXPECT_EQ(Text(mv), "(4 + 2⋅i, 10 + 5⋅i)");
  EXPECT_EQ(MessageText([&] { TQuorbexMatrix::Add(*a, *m23); }), "Cannot add two matrices of different sizes.");
  EXPECT_EQ(MessageText([&] { TQuorbexMatrix::Subtract(*a, *m23); }),
            "Cannot subtract two matrices of different sizes.");
  EXPECT_EQ(MessageText([&] { TQuorbexMatrix::Multiply(*m23, *a); }),
            "When multiplying two matrices, the number of columns in the first matrix has to equal the number of "
            "rows in the second matrix.");
}

// A real matrix times a real vector gives, to the last bit, the product with the vector as a column matrix, for
// every shape of the usual small sizes and one long enough to poll; sizes that do not fit keep that product's
// refusal.
TEST(MatrixOperators, RealMatrixTimesVectorIsTheColumnProduct) {
  for (const auto& [m, p] : {std::pair{1, 1}, {2, 2}, {3, 3}, {2, 5}, {7, 3}, {40, 40}, {400, 300}}) {
    std::vector<TQBR> elements;
    // The terms vary in size and sign (k = 0, 3, 6, … are negated), so the rounding of a row sum
    // depends on the order of its additions. A product that summed differently could then differ
    // in the last bits.
    for (int32_t k = 0; k < m * p; ++k) elements.push_back(std::sin(0.7L * k + 0.1L) / (1 + k % 7) * (k % 3 ? 1 : -1));
    // The second argument is the number of columns; the row count m follows from the m·p elements.
    const TRealMatrix A(elements, p);
    std::vector<TQBR> components;
    // The components change sign as well: exp(−0.6) − 0.5 is about 0.05, while exp(−0.9) − 0.5 is
    // about −0.09.
    for (int32_t k = 0; k < p; ++k) components.push_back(std::exp(-0.3L * k) - 0.5L);
    const TRealVector v(components);
    const auto product = TQuorbexMatrix::Multiply(*NewRealMatrix(A), *NewRealVector(v));
    // The type must be settled before AsRealVector is called on the product, so a failure ends the
    // test here.
    ASSERT_TRUE(product->Is<TQuorbexRealVector>());
    const TRealVector got = product->AsRealVector();
    // The vector becomes a p×1 matrix, which makes the reference result m×1; its entries are
    // therefore read as column(i, 0).
    const TRealMatrix column = A * TRealMatrix(v);
    ASSERT_EQ(got.Dimension(), m);
    // The comparison is exact on purpose of the test: a tolerance would hide a different order of
    // summation.
    for (int32_t i = 0; i < m; ++i) EXPECT_EQ(got[i], column(i, 0)) << m << "×" << p << " row " << i;
  }
  const auto m23 = RM({{1, 2, 3}, {4, 5, 6}});
  EXPECT_EQ(MessageText([&] { TQuorbexMatrix::Multiply(*m23, *NewRealVector(TRealVector{1, 2})); }),
            "When multiplying two matrices, the number of columns in the first matrix has to equal the number of "
            "rows in the second matrix.");
}

TEST(MatrixProtocol, ExtentAndFilling) {
  const auto m = RM({{1, 2}, {3, 4}});
  EXPECT_EQ(m->GetValueCount(), 4);
  // Setting the extent clears the entries even if the size stays 2×2.
  m->SetPlanarExtent({2, 2});
  EXPECT_EQ(Line(*m), "((0, 0), (0, 0))");
  // An extent is given as width and height, so {3, 1} means three columns and one row, the reverse
  // of the row-first TMatrixSize.
  m->SetPlanarExtent({3, 1});
  EXPECT_EQ(Line(*m), "((0, 0, 0))");
  EXPECT_EQ(m->GetPlanarExtent().cx, 3);
  EXPECT_EQ(m->GetPlanarExtent().cy, 1);

  const auto r = RM({{1, 2}, {3, 4}});
  // The matrix r provides the 2×2 shape and the list the entries in row order. The class follows
  // from the list: one complex value makes the result complex, while the integers alone further
  // down are accepted without it.
  const TQBObjectPtr filled = r->WithSpecificValues(*List(C(1, 1), I(2), I(3), I(4)));
  EXPECT_TRUE(filled->Is<TQuorbexComplexMatrix>());
  EXPECT_EQ(Line(*filled), "((1 + i, 2), (3, 4))");
  EXPECT_EQ(Line(*r->WithSpecificValues(*List(I(5), I(6), I(7), I(8)))), "((5, 6), (7, 8))");
  EXPECT_OBJ_ERROR(r->WithSpecificValues(*List(I(1), I(2), I(3))),
                   "Cannot populate a 2×2 array with a list of 3 values.");
  // A non-number element drops out of the conversion and must not leave the matrix short.
  EXPECT_OBJ_ERROR(r->WithSpecificValues(*List(I(1), I(2), I(3), Txt(u"ab"))),
                   "Cannot populate a 2×2 array with a list of 4 values.");
  EXPECT_TRUE(NumericArrayClass(true, false) == TQuorbexRealMatrix::StaticClass());
  EXPECT_TRUE(NumericArrayClass(true, true) == TQuorbexComplexMatrix::StaticClass());
}

TEST(MatrixEntries, AccessSubscriptsAndTypeErrors) {
  const auto m = RM({{1, 2, 3}, {4, 5, 6}});
  // A single index counts through the entries row by row from 1, and a negative one counts back
  // from the end, so −1 is the last entry.
  EXPECT_EQ(Text(m->GetValue(-1)), "6");
  // A point holds the column first and the row second: {3, 1} is row 1, column 3. The error text
  // below uses the opposite order, so {4, 1} is reported as (1, 4).
  EXPECT_EQ(Text(m->GetValueFromPoint({3, 1})), "3");
  EXPECT_OBJ_ERROR(m->GetValueFromPoint({4, 1}), "Index (1, 4) out of bounds.");
  m->SetValue(-1, I(9));
  EXPECT_EQ(Line(*m), "((1, 2, 3), (4, 5, 9))");
  // Index 0 lies between the two ways of counting and is refused.
  EXPECT_OBJ_ERROR(m->SetValue(0, I(9)), "Index 0 out of bounds.");
  // A 1×1 matrix is no number for SetValue, but converts for SetValueFromPoint.
  EXPECT_OBJ_ERROR(m->SetValue(1, RM({{7}})),
                   "A real number was expected, but an object of type \"real matrix\" given, when setting an entry "
                   "in a real matrix.");
  m->SetValueFromPoint({1, 1}, RM({{7}}));
  EXPECT_EQ(Text(m->GetValue(1)), "7");
  // The subscript [2, 3] reads row 2, column 3.
  const TQBObjectPtr point = List(I(2), I(3));
  // The 9 was written by SetValue(−1) above; the checks on m build on each other, so their order
  // matters.
  EXPECT_EQ(Text(m->GetSubscriptedValue(TSubscript(point.get()))), "9");

  EXPECT_EQ(Text(m->Row(2)), "(4, 5, 9)");
  EXPECT_EQ(Text(m->Column(1)), "(7, 4)");
  EXPECT_OBJ_ERROR(m->Row(0), "Index 0 out of bounds.");
  EXPECT_OBJ_ERROR(m->Row(3), "Index 3 out of bounds.");
  // Unlike GetValue, Column does not count back from the end: a negative index is refused.
  EXPECT_OBJ_ERROR(m->Column(-1), "Index -1 out of bounds.");
  EXPECT_EQ(Text(m->Rows()), "((7, 2, 3), (4, 5, 9))");
  EXPECT_EQ(MessageText([&] { m->GetSubscriptedValue(TSubscript(TSubscriptKind::skAntidiagonal, 0)); }),
            "A non-square matrix has no antidiagonal.");
  m->SetSubscript(TSubscript(TSubscriptKind::skRowIndex, 1), NewRealVector(TRealVector{0, 0, 0}));
  EXPECT_EQ(Line(*m), "((0, 0, 0), (4, 5, 9))");
  // An assigned row must have exactly as many entries as the matrix has columns, here 3 and not 1.
  EXPECT_EQ(MessageText([&] { m->SetSubscript(TSubscript(TSubscriptKind::skRowIndex, 1), List(I(1))); }),
            "Incorrect length of array.");
  // A list of numbers works as well as a vector; its values go into the column from top to bottom.
  m->SetSubscript(TSubscript(TSubscriptKind::skColIndex, 3), List(I(1), I(2)));
  EXPECT_EQ(Line(*m), "((0, 0, 1), (4, 5, 2))");

  const auto sq = RM({{1, 2}, {3, 4}});
  EXPECT_EQ(Text(sq->GetSubscriptedValue(TSubscript(TSubscriptKind::skMainDiagonal, 0))), "(1, 4)");
  EXPECT_EQ(Text(sq->GetSubscriptedValue(TSubscript(TSubscriptKind::skSuperdiagonal, 0))), "(2)");
  EXPECT_EQ(Text(sq->GetSubscriptedValue(TSubscript(TSubscriptKind::skSubdiagonal, 0))), "(3)");
  // The antidiagonal is read from the top right corner down to the bottom left, so 2 comes before
  // 3. Writing uses the same order: below, 8 goes to row 1 and 9 to row 2.
  EXPECT_EQ(Text(sq->GetSubscriptedValue(TSubscript(TSubscriptKind::skAntidiagonal, 0))), "(2, 3)");
  sq->SetSubscript(TSubscript(TSubscriptKind::skAntidiagonal, 0), NewRealVector(TRealVector{8, 9}));
  EXPECT_EQ(Line(*sq), "((1, 8), (9, 4))");
  EXPECT_EQ(MessageText([&] { sq->SetSubscript(TSubscript(TSubscriptKind::skMainDiagonal, 0), List(I(1))); }),
            "Incorrect number of elements in diagonal.");

  const auto c = CM({{TQBC(1, 1), TQBC(2, 0)}, {TQBC(3, 0), TQBC(4, 0)}});
  EXPECT_TRUE(c->GetValue(2)->Is<TQuorbexComplexNumber>());
  EXPECT_TRUE(c->Row(1)->Is<TQuorbexComplexVector>());
  EXPECT_OBJ_ERROR(c->SetValue(1, Txt(u"ab")),
                   "A real or complex number was expected, but an object of type \"test text\" given, when setting "
                   "an entry in a complex matrix.");
  EXPECT_EQ(MessageText([&] { c->SetSubscript(TSubscript(TSubscriptKind::skColIndex, 1), List(I(1))); }),
            "TComplexMatrix.SetCol: Incorrect length of array.");
  c->SetValueFromPoint({2, 2}, C(0, 5));
  EXPECT_EQ(Line(*c), "((1 + i, 2), (3, 5⋅i))");
  // The first list selects columns and the second rows. Row 2 of m is now (4, 5, 2), and its
  // columns 3 and 1 give (2, 4); naming row 2 twice repeats it, so indices may be reordered and
  // duplicated.
  EXPECT_EQ(Text(m->Part2d(std::vector<int32_t>{3, 1}, std::vector<int32_t>{2, 2})), "((2, 4), (2, 4))");
}

TEST(MatrixAlgorithms, SearchesSortsFrequencies) {
  const auto m = RM({{1, 2, 3}, {4, 5, 6}});
  // Positions are reported as (row, column), counted from 1, not in the column-first order of a
  // point.
  EXPECT_EQ(Text(m->IndexOfValue(*I(6))), "(2, 3)");
  EXPECT_EQ(Text(m->IndicesOfValue(*I(6))), "((2, 3))");
  // A value that is not found, or is no number at all, gives a null object rather than a null
  // pointer; the search for all positions gives an empty list instead.
  EXPECT_TRUE(m->IndexOfValue(*I(7))->Is<TQuorbexNullObject>());
  EXPECT_TRUE(m->IndexOfValue(*Txt(u"ab"))->Is<TQuorbexNullObject>());
  EXPECT_EQ(Text(m->IndicesOfValue(*Txt(u"ab"))), "()");
  // Only 5 lies within 0.2 of 4.9; the nearest other entry, 4, is 0.9 away.
  EXPECT_EQ(Text(m->IndexOfValueEps(*R(4.9L), 0.2L)), "(2, 2)");
  const auto ones = std::make_unique<TRM>(TRealMatrix(TMatrixSize(2, 2), 1.0L));
  EXPECT_EQ(Text(ones->IndicesOfValue(*I(1))), "((1, 1), (1, 2), (2, 1), (2, 2))");
  // The predicate suits the positive entries used here: fmod keeps the sign of its first argument,
  // so −3 would give −1.
  const auto odd = [](const TQuorbexObject& o) { return std::fmod(o.ToQBR(), 2) == 1; };
  EXPECT_EQ(Text(m->IndicesOf(odd)), "((1, 1), (1, 3), (2, 2))");
  EXPECT_EQ(m->Count(odd), 3);
  EXPECT_FALSE(m->ForAll(odd));
  EXPECT_TRUE(m->Exists(odd));

  const auto s = RM({{4, 3}, {2, 1}});
  // Sorting and reversing work in place on the entries as one sequence in row order, and the 2×2
  // shape stays.
  s->Sort();
  EXPECT_EQ(Line(*s), "((1, 2), (3, 4))");
  s->Reverse();
  EXPECT_EQ(Line(*s), "((4, 3), (2, 1))");
  s->Sort(TQBOComparer());
  EXPECT_EQ(Line(*s), "((1, 2), (3, 4))");
  s->SafeSort(TQBOComparer());
  s->Sort(TDescendingStandardOrderQBRComparer());
  EXPECT_EQ(Line(*s), "((4, 3), (2, 1))");
  s->Sort(TReImQBCComparer());
  EXPECT_EQ(Line(*s), "((1, 2), (3, 4))");

  // Each row of the result is a value with its count: 1 and 2 both occur twice.
  EXPECT_EQ(Text(RM({{1, 2}, {2, 1}})->Frequencies()), "((1, 2), (2, 2))");
  // An entry is compared with the first value of a group: 1.1 joins 1, but 1.2 is 0.2 away from 1
  // and starts its own group although it is only 0.1 from 1.1.
  EXPECT_EQ(Text(RM({{1, 1.1L, 1.2L}})->FrequenciesEps(0.15L)), "((1, 2), (1.2, 1))");

  const auto c = CM({{TQBC(3, 0), TQBC(1, 0)}, {TQBC(2, 0), TQBC(0, 0)}});
  // The default sort is refused for a complex matrix. A comparer for real numbers is accepted as
  // long as all entries are real, and the matrix remains complex afterwards.
  EXPECT_OBJ_ERROR(c->Sort(), "An object of type \"complex matrix\" cannot be sorted using this type of comparer.");
  c->Sort(TStandardOrderQBRComparer());
  EXPECT_EQ(Line(*c), "((0, 1), (2, 3))");
  EXPECT_TRUE(c->GetIsComplex());
  const auto nonReal = CM({{TQBC(1, 1), TQBC(0, 0)}});
  EXPECT_OBJ_ERROR(nonReal->Sort(TStandardOrderQBRComparer()),
                   "Complex matrix cannot be converted to real matrix because it contains a non-real component 1 + "
                   "i.");
  // The refused sort must leave the matrix as it was.
  EXPECT_EQ(Line(*nonReal), "((1 + i, 0))");
  EXPECT_EQ(Text(c->IndexOfValue(*I(2))), "(2, 1)");
  EXPECT_EQ(Text(CM({{TQBC(1, 1), TQBC(1, 1)}})->Frequencies()), "((1 + i, 2))");
}

TEST(MatrixAlgorithms, FoldsApplyReplace) {
  const auto add = [](const TQuorbexObject& a, const TQuorbexObject& b) -> TQBObjectPtr {
    return TQuorbexNumber::Add(static_cast<const TQuorbexNumber&>(a), static_cast<const TQuorbexNumber&>(b));
  };
  const auto m = RM({{1, 2}, {3, 4}});
  EXPECT_EQ(Text(m->Accumulate(*I(0), add)), "10");
  // The list holds the running sums after each entry, without the start value: four entries give
  // four steps.
  EXPECT_EQ(Text(m->AccumulateStepsList(*I(0), add)), "(1, 3, 6, 10)");
  // The second function selects the entries to change: only 3 and 4 exceed 2 and are multiplied by
  // 10.
  m->Apply([](const TQuorbexObject& o) { return R(o.ToQBR() * 10); },
           [](const TQuorbexObject& o) { return o.ToQBR() > 2; }, 1);
  EXPECT_EQ(Line(*m), "((1, 2), (30, 40))");
  EXPECT_OBJ_ERROR(m->Apply([](const TQuorbexObject&) { return Txt(u"ab"); }, nullptr, 1),
                   "Real number application function must return a real number.");
  EXPECT_OBJ_ERROR(m->Replace(nullptr, *Txt(u"ab"), 1), "Object isn't a real number.");
  m->Replace([](const TQuorbexObject& o) { return o.ToQBR() < 3; }, *I(0), 1);
  // The 30 and 40 also show that the refused Apply and Replace calls before this left those
  // entries alone.
  EXPECT_EQ(Line(*m), "((0, 0), (30, 40))");
  EXPECT_EQ(Text(m->N_sum()), "70");
  EXPECT_EQ(Text(m->N_max()), "40");
  EXPECT_EQ(Text(m->N_product()), "0");
  const auto c = CM({{TQBC(1, 1), TQBC(2, 0)}});
  EXPECT_EQ(Text(c->N_sum()), "3 + i");
  EXPECT_OBJ_ERROR(c->Replace(nullptr, *Txt(u"ab"), 1), "Object isn't a complex number.");
}

TEST(MatrixConversions, RealAndComplexViews) {
  const auto c = CM({{TQBC(1, 1e-20L), TQBC(2, 0)}});
  // An imaginary part of 1e-20 is dropped as rounding noise, while 1e-10 in the next check is
  // refused, so the conversion tolerance lies between the two.
  EXPECT_EQ(c->ToRealMatrix(), TRealMatrix({{1, 2}}));
  EXPECT_OBJ_ERROR(CM({{TQBC(1, 1e-10L)}})->ToRealMatrix(),
                   "Complex matrix cannot be converted to real matrix because it contains a non-real component 1 + "
                   "1⋅10^−10⋅i.");
  EXPECT_OBJ_ERROR(CM({{TQBC(1, 1e-10L)}})->ToRealVector(),
                   "Complex matrix cannot be converted to real vector because it contains a non-real component 1 + "
                   "1⋅10^−10⋅i.");
  EXPECT_TRUE(c->Abs()->Is<TQuorbexRealMatrix>());
  EXPECT_TRUE(c->RealPart()->Is<TQuorbexRealMatrix>());
  EXPECT_TRUE(c->ImaginaryPart()->Is<TQuorbexRealMatrix>());
  EXPECT_EQ(Text(CM({{TQBC(3, 4)}})->Abs()), "((5))");
  EXPECT_EQ(RM({{1, 2}, {3, 4}})->ToRealVector(), TRealVector({1, 2, 3, 4}));
  // Vectorization goes down the columns, giving 1, 3, 2, 4, whereas ToRealVector in the check
  // before goes along the rows.
  EXPECT_EQ(Text(RM({{1, 2}, {3, 4}})->Vectorization()), "(1, 3, 2, 4)");
  // Copy constructors convert: a real vector becomes a column, a number a 1×1 matrix.
  EXPECT_EQ(Line(TRM(*NewRealVector(TRealVector{1, 2}))), "((1), (2))");
  EXPECT_EQ(Line(TRM(*R(5))), "((5))");
  EXPECT_EQ(Line(TCM(*RM({{1, 2}}))), "((1, 2))");
  EXPECT_OBJ_ERROR(TRM(*C(1, 1)), "Complex number 1 + i cannot be converted to a real number.");
  // A list converts itself and refuses a shape that is no matrix.
  EXPECT_EQ(MessageText<Exception>([] { TRM(*List(I(1))); }), "Cannot convert a list which is not 2D to a matrix.");
  EXPECT_EQ(MessageText<Exception>([] { TCM(*List(I(1))); }), "Cannot convert a list which is not 2D to a matrix.");

  // The base class's conversions and the number values' own.
  EXPECT_EQ(List(I(1), C(0, 2))->ToComplexVector(), TComplexVector({TQBC(1, 0), TQBC(0, 2)}));
  EXPECT_TRUE(List(I(1), C(0, 2))->ToVector()->Is<TQuorbexComplexVector>());
  EXPECT_TRUE(List(I(1), R(2))->AsVector()->Is<TQuorbexRealVector>());
  EXPECT_OBJ_ERROR(Txt(u"ab")->ToComplexVector(),
                   "An object of type \"test text\" cannot be converted to a complex vector.");
  // As a real vector a complex number yields its two parts as components; as a complex vector it
  // is a single component.
  EXPECT_EQ(C(1, 2)->ToRealVector(), TRealVector({1, 2}));
  EXPECT_EQ(C(1, 2)->ToComplexVector(), TComplexVector({TQBC(1, 2)}));
  EXPECT_EQ(C(1, 2)->ToComplexMatrix()(0, 0), TQBC(1, 2));
  EXPECT_EQ(R(3)->ToRealMatrix()(0, 0), 3);
  EXPECT_EQ(I(3)->ToComplexVector(), TComplexVector({TQBC(3, 0)}));
  EXPECT_EQ(std::make_unique<TQuorbexRationalNumber>(MakeRational(1, 2))->ToRealVector(), TRealVector({0.5L}));
  EXPECT_TRUE(I(3)->ToMatrix()->Is<TQuorbexRealMatrix>());
  EXPECT_TRUE(C(0, 1)->AsMatrix()->Is<TQuorbexComplexMatrix>());

  // Promotion to complex: vectors and matrices turn into their complex twins, other values stay.
  TQBObjectPtr v = NewRealVector(TRealVector{1, 2});
  // PromoteToComplex may replace the object behind the pointer it is given, so raw pointers taken
  // earlier must not be used after a promotion.
  PromoteToComplex(v);
  EXPECT_TRUE(v->Is<TQuorbexComplexVector>());
  TQBObjectPtr mm = RM({{1}});
  PromoteToComplex(mm);
  EXPECT_TRUE(mm->Is<TQuorbexComplexMatrix>());
  TQBObjectPtr t = Txt(u"ab");
  // Comparing addresses proves that the very same object is kept, not merely an equal copy.
  const TQuorbexObject* before = t.get();
  PromoteToComplex(t);
  EXPECT_EQ(t.get(), before);
}

TEST(MatrixValues, SharedStorageAndCopies) {
  TRealMatrix record({{1, 2}, {3, 4}});
  // The value object shares the storage of record, so writes on either side are seen on the other:
  // record(0, 0) = 10 appears in m, and SetValue(4, …) appears in record(1, 1).
  const auto m = TQuorbexRealMatrix::CreateWithValue(record);
  record(0, 0) = 10;
  EXPECT_EQ(Line(*m), "((10, 2), (3, 4))");
  m->SetValue(4, I(40));
  EXPECT_EQ(record(1, 1), 40);
  EXPECT_TRUE(m->AsRealMatrix().SharesStorageWith(record));
  EXPECT_EQ(m->AsRealVector().Storage(), record.Storage());
  // The As… conversions hand out the shared storage, while the To… conversions return an
  // independent copy.
  EXPECT_FALSE(m->ToRealMatrix().SharesStorageWith(record));
  const TQBObjectPtr copy = m->Clone();
  // The clone was taken first, so it keeps the order 10, 2, 3, 40, while sorting in place changes
  // both m and record.
  m->Sort();
  EXPECT_EQ(Line(*m), "((2, 3), (10, 40))");
  EXPECT_EQ(record(0, 0), 2);
  EXPECT_EQ(Line(*copy), "((10, 2), (3, 40))");
  // Resizing m must not touch the entries that record still holds.
  m->SetDimension(TMatrixSize(1, 1));
  EXPECT_EQ(record(0, 0), 2);

  TComplexMatrix crecord({{TQBC(1, 1)}});
  const auto c = NewComplexMatrix(crecord);
  EXPECT_TRUE(c->AsComplexMatrix().SharesStorageWith(crecord));
  EXPECT_FALSE(c->ToComplexMatrix().SharesStorageWith(crecord));
  const TQBObjectPtr ccopy = c->Clone();
  c->SetValue(1, I(5));
  EXPECT_EQ(crecord(0, 0), TQBC(5, 0));
  EXPECT_EQ(Line(*ccopy), "((1 + i))");

  const uint8_t* buf = nullptr;
  uint64_t len = 0;
  ASSERT_TRUE(m->GetBinaryData(buf, len));
  // After the resize m has a single entry, stored as 10 bytes for one 80-bit real; the complex
  // entry below takes two of them, 20 bytes.
  EXPECT_EQ(len, 10u);
  ASSERT_TRUE(c->GetBinaryData(buf, len));
  EXPECT_EQ(len, 20u);
  EXPECT_EQ(c->GetMemorySize(), 20u);
}

TEST(MatrixAlgebra, ExactCasesAndErrors) {
  const auto a = RM({{2, 1}, {1, 3}});
  EXPECT_EQ(Text(a->Determinant()), "5");
  EXPECT_EQ(Text(a->Trace()), "5");
  EXPECT_EQ(a->Rank(), 2);
  EXPECT_EQ(a->Nullity(), 0);
  // Deleting row 1 and column 2 leaves the single entry 1. The cofactor adds the sign (−1)^(1+2),
  // which gives −1.
  EXPECT_EQ(Text(a->Minor(1, 2)), "1");
  EXPECT_EQ(Text(a->Cofactor(1, 2)), "−1");
  EXPECT_EQ(Text(a->AdjugateMatrix()), "((3, −1), (−1, 2))");
  EXPECT_EQ(Text(a->Power(2)), "((5, 5), (5, 10))");
  EXPECT_EQ(Text(a->Square()), "((5, 5), (5, 10))");
  EXPECT_EQ(Text(a->Transpose()), "((2, 1), (1, 3))");
  // The diagonal entry is left out: row 2 is (1, 3), so only |1| is summed. The index starts at 1.
  EXPECT_EQ(a->DeletedAbsoluteRowSum(2), 1);
  EXPECT_OBJ_ERROR(a->DeletedAbsoluteRowSum(3), "Index 3 out of bounds.");
  // The row with the larger pivot is moved to the top, so (2, 4) comes first, and subtracting half
  // of it from (1, 2) leaves zeros.
  EXPECT_EQ(Text(RM({{1, 2}, {2, 4}})->RowEchelonForm()), "((2, 4), (0, 0))");
  EXPECT_EQ(RM({{1, 2}, {2, 4}})->Rank(), 1);
  EXPECT_TRUE(RM({{1, 2}, {2, 4}})->IsSingular());
  const auto zero = std::make_unique<TRM>(TRealMatrix(TMatrixSize(2, 3), 0.0L));
  EXPECT_EQ(zero->Rank(), 0);
  // The nullity is the number of columns minus the rank, 3 − 0, and not based on the two rows.
  EXPECT_EQ(zero->Nullity(), 3);
  EXPECT_TRUE(zero->IsZero(0));
  // Only the refusal is checked, not its text: "<no exception>" is what MessageText returns when
  // nothing is thrown.
  EXPECT_NE(MessageText([] { RM({{5}})->Minor(1, 1); }), "<no exception>");
  EXPECT_EQ(RM({{3, 0}, {0, -7}})->Norm(ntSpectral, 0, nullptr), 7);
  // The norms use absolute values: column 2 gives |−2| + 4 = 6, row 2 gives 3 + 4 = 7, and all
  // entries together give 10.
  EXPECT_EQ(RM({{1, -2}, {3, 4}})->Norm(ntMaxColSum, 0, nullptr), 6);
  EXPECT_EQ(RM({{1, -2}, {3, 4}})->Norm(ntMaxRowSum, 0, nullptr), 7);
  EXPECT_EQ(RM({{1, -2}, {3, 4}})->Norm(ntMaxNorm, 0, nullptr), 4);
  EXPECT_EQ(RM({{1, -2}, {3, 4}})->Norm(ntSumNorm, 0, nullptr), 10);
  EXPECT_EQ(Text(RM({{1, -2}, {3, 4}})->NormSquared()), "30");
  EXPECT_EQ(CM({{TQBC(3, 4)}})->Norm(ntFrobenius, 0, nullptr), 5);
  EXPECT_EQ(Text(CM({{TQBC(3, 4)}})->NormSquared()), "25");
  EXPECT_TRUE(RM({{1, 2}})->IsPositive(0));
  EXPECT_OBJ_ERROR(CM({{TQBC(1, 0)}})->IsPositive(0),
                   "Cannot determine the sign of an object of type \"complex matrix\".");
  EXPECT_EQ(Text(CM({{TQBC(1, 1)}})->ConjugateTranspose()), "((1 − i))");
  EXPECT_EQ(Text(CM({{TQBC(1, 1)}})->Transpose()), "((1 + i))");
  EXPECT_EQ(Text(CM({{TQBC(0, 1), TQBC(0, 0)}, {TQBC(0, 0), TQBC(0, 1)}})->Determinant()), "−1");
  EXPECT_EQ(Text(CM({{TQBC(0, 1), TQBC(2, 0)}, {TQBC(3, 0), TQBC(0, 1)}})->Cofactor(1, 2)), "−3");
  EXPECT_EQ(MessageText([] { RM({{1, 2}})->Determinant(); }).find("square") != std::string::npos, true);
}

TEST(MatrixAlgebra, RotationEigenvectorsFallBackToComplex) {
  // A quarter turn keeps no real direction, so its eigenvalues are ±i and the result has to be
  // complex although the matrix is real.
  const auto rot = RM({{0, -1}, {1, 0}});
  const auto ev = rot->Eigenvectors();
  EXPECT_TRUE(ev->Is<TQuorbexAssignmentList>());
  ASSERT_EQ(ev->GetElementCount(), 2);
  const auto* values = QBOCast<TQuorbexComplexVector>(ev->GetElement(1));
  const auto* vectors = QBOCast<TQuorbexComplexMatrix>(ev->GetElement(2));
  // Both pointers are dereferenced below, so a result of the wrong class must end the test here.
  ASSERT_TRUE(values && vectors);
  // The eigenvalues ±i, each with A·v = λ·v for its column.
  const TComplexMatrix A(rot->Value());
  for (int32_t k = 0; k < 2; ++k) {
    const TQBC lambda = values->Value()[k];
    // Only the size of the imaginary part is checked, which leaves open whether i or −i comes
    // first.
    EXPECT_NEAR_LD((std::fabs(lambda.Im)), 1.0, 1e-18);
    EXPECT_LE(std::fabs(lambda.Re), Tolerance(2, 1));
    // GetCol counts from 0, unlike GetElement, which counts from 1. Column k belongs to eigenvalue
    // k.
    const TComplexVector v = vectors->Value().GetCol(k);
    const TComplexVector Av = MatrixTimesVector(A, v);
    for (int32_t i = 0; i < 2; ++i) EXPECT_LE((Av[i] - lambda * v[i]).Modulus(), Tolerance(2, 1));
  }
  // A symmetric matrix keeps the real result, and its columns are eigenvectors.
  const auto S = RM({{4, 1, 0}, {1, 3, 1}, {0, 1, 2}});
  // The eigenvalues of S are 3 and 3 ± √3, the largest about 4.73, which stays below the factor 5
  // in the error bound further down.
  const auto sev = S->Eigenvectors();
  ASSERT_TRUE(sev->GetElement(1)->Is<TQuorbexRealVector>());
  const TRealVector lambda = sev->GetElement(1)->AsRealVector();
  const TRealMatrix V = sev->GetElement(2)->AsRealMatrix();
  for (int32_t k = 0; k < 3; ++k) {
    const TRealVector v = V.GetCol(k);
    const TRealVector Sv = MatrixTimesVector(S->Value(), v);
    // The eigen iteration stops at the default tolerance 1e-16, not at the roundoff.
    for (int32_t i = 0; i < 3; ++i) EXPECT_LE(std::fabs(Sv[i] - lambda[k] * v[i]), 3 * 1e-16L * 5);
  }
  // A symmetric matrix keeps the real result.
  const auto sym = RM({{2, 1}, {1, 2}})->Eigenvectors();
  EXPECT_TRUE(sym->GetElement(1)->Is<TQuorbexRealVector>());
  EXPECT_TRUE(sym->GetElement(2)->Is<TQuorbexRealMatrix>());
  // A complex matrix gives complex eigenvalues even if its entries happen to be real.
  EXPECT_TRUE(CM({{TQBC(2, 0)}})->Eigenvectors()->GetElement(1)->Is<TQuorbexComplexVector>());
}

// Identities of the linear algebra through the value layer, on random well-conditioned matrices.
TEST(MatrixAlgebra, PropertiesOfRandomMatrices) {
  // The seed has to be set before any matrix is drawn; the trace then attaches it to each failure
  // message in this test.
  const uint32_t seed = PropertySeed();
  SCOPED_TRACE(seed);
  for (int32_t n = 1; n <= 6; ++n)
    for (int rep = 0; rep < 5; ++rep) {
      SCOPED_TRACE(n);
      const auto A = NewRealMatrix(DominantMatrix(n));
      const auto B = NewRealMatrix(DominantMatrix(n));
      const TRealMatrix Id = IdentityMatrix(n);
      const TRealMatrix& a = A->Value();
      // Entries stay below 2n and the inverse below 1, so n·1.1e-19 scaled by n·n bounds every sum of products.
      const TQBR tol = Tolerance(n, 4.0L * n * n);

      const TQBObjectPtr inv = A->Inverse();
      const auto prod = TQuorbexMatrix::Multiply(*A, static_cast<const TQuorbexMatrix&>(*inv));
      // For n = 6 the bound tol is 6 · 1.1e-19 · 144, about 9.5e-17.
      EXPECT_LE(MaxAbsDiff(prod->AsRealMatrix(), Id), tol);
      EXPECT_LE(MaxAbsDiff(A->Power(-1)->AsRealMatrix(), inv->AsRealMatrix()), tol);

      const TQBR detA = A->Determinant()->ToQBR(), detB = B->Determinant()->ToQBR();
      const TQBR detAB = TQuorbexMatrix::Multiply(*A, *B)->Determinant()->ToQBR();
      // The bound grows with the determinants themselves, since diagonal entries up to n + 1 make
      // them large and their rounding errors grow along.
      EXPECT_LE(std::fabs(detAB - detA * detB), Tolerance(n, std::fabs(detA * detB) * 8 * n));

      // A·adj(A) = det(A)·I (the numeric core has no cofactors of a 1×1 matrix).
      if (n > 1) {
        const auto adj = A->AdjugateMatrix();
        EXPECT_LE(MaxAbsDiff(a * adj->AsRealMatrix(), detA * Id), Tolerance(n, std::fabs(detA) * 8 * n));
      }

      EXPECT_EQ(A->Rank(), n);
      EXPECT_EQ(A->Nullity(), 0);
      // The reduced form of an invertible matrix is the identity, so this checks the elimination
      // independently of Inverse.
      EXPECT_LE(MaxAbsDiff(A->ReducedRowEchelonForm()->AsRealMatrix(), Id), tol);
      const TRealVector u = RandomVector(n), w = RandomVector(n);
      // The matrix built from two vectors is their outer product: its rows are all multiples of w,
      // so the rank is 1 for each n.
      EXPECT_EQ(NewRealMatrix(TRealMatrix(u, w))->Rank(), 1);

      // The symmetric A + Aᵀ: real eigenvalues summing to the trace, eigenvectors satisfying S·v = λ·v.
      const auto S = TQuorbexMatrix::Add(*A, static_cast<const TQuorbexMatrix&>(*A->Transpose()));
      const auto ev = S->Eigenvectors();
      ASSERT_TRUE(ev->GetElement(1)->Is<TQuorbexRealVector>());
      const TRealVector lambda = ev->GetElement(1)->AsRealVector();
      EXPECT_LE(std::fabs(sum(lambda) - S->Trace()->ToQBR()), Tolerance(n, 64 * n * n));
      // For a symmetric matrix both are the largest |λ|; the singular values go through the eigen iteration of SᵀS.
      const TQBR rho = S->SpectralRadius();
      // The allowed difference is relative to rho and uses the 1e-16 of the eigen iteration,
      // because roundoff alone would be too strict here.
      EXPECT_LE(std::fabs(rho - S->Norm(ntSpectral, 0, nullptr)), n * 1e-16L * rho);

      // Complex: A + iB; its inverse and the Hermitian square.
      const auto Z = TQuorbexMatrix::Add(*A, static_cast<const TQuorbexMatrix&>(*TQuorbexMatrix::Multiply(
                                                  *B, static_cast<const TQuorbexNumber&>(*C(0, 1)))));
      const TQBObjectPtr zinv = Z->Inverse();
      // One complex multiplication takes four real ones, and the factor 4 leaves room for their
      // added rounding.
      EXPECT_LE(MaxAbsDiff(Z->AsComplexMatrix() * zinv->AsComplexMatrix(), TComplexMatrix(Id)), tol * 4);
      const TComplexMatrix H = Z->HermitianSquare()->AsComplexMatrix();
      // A Hermitian matrix equals its own conjugate transpose, so H is compared with its adjoint
      // and no separately computed product is needed.
      EXPECT_LE(MaxAbsDiff(H, H.Adjoint()), Tolerance(n, 16 * n * n));
    }
}
