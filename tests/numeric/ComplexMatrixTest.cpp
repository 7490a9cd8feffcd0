// Tests of the complex matrix record: construction, sharing, arithmetic, shape operations, norms and text.
#include <gtest/gtest.h>

#include "QBComplexMatrix.h"
#include "QBNumFormat.h"
#include "RealAlgebraTestHelpers.h"

namespace {

const TQBC I(0, 1);

TEST(ComplexMatrixRecord, OuterProductConjugatesTheSecondFactor) {
  // The entry is i·conj(i) = 1; a product without the conjugate would give −1.
  const TComplexMatrix M(TComplexVector{I}, TComplexVector{I});
  EXPECT_EQ(M, TComplexMatrix({{TQBC(1, 0)}}));
  // Two components times one give a 2×1 matrix, with entries 1·conj(3i) = −3i and 2·conj(3i) =
  // −6i.
  const TComplexMatrix N(TComplexVector{TQBC(1, 0), TQBC(2, 0)}, TComplexVector{TQBC(0, 3)});
  EXPECT_EQ(N, TComplexMatrix({{TQBC(0, -3)}, {TQBC(0, -6)}}));
  EXPECT_MATH_ERROR(TComplexMatrix(TComplexVector(), TComplexVector{I}), u"A matrix must have size at least 1×1.");
}

TEST(ComplexMatrixRecord, ConstructionErrors) {
  EXPECT_MATH_ERROR(TComplexMatrix(std::vector<std::vector<TQBC>>{{1, 2}, {3}}),
                    u"Attempt to create a non-rectangular matrix.");
  EXPECT_MATH_ERROR(TComplexMatrix(std::vector<std::vector<TQBC>>{}), u"A matrix must have size at least 1×1.");
  // Three elements cannot be divided into groups of two, which counts as a non-rectangular matrix;
  // an empty list or a count of 0 is reported as a size error instead.
  EXPECT_MATH_ERROR(TComplexMatrix(std::vector<TQBC>{1, 2, 3}, 2), u"Attempt to create a non-rectangular matrix.");
  EXPECT_MATH_ERROR(TComplexMatrix(std::vector<TQBC>{}, 2), u"A matrix must have size at least 1×1.");
  EXPECT_MATH_ERROR(TComplexMatrix(std::vector<TQBC>{1}, 0), u"A matrix must have size at least 1×1.");
  EXPECT_MATH_ERROR(TComplexMatrix::CreateBlocks({}, 1),
                    u"Invalid block matrix construction: the number of blocks has to be at least 1.");
  // With two blocks per row, A and B fill the first block row and the third block lands under A.
  // Its width of 1 does not match A's width of 2, and the message counts both position and index
  // from 1.
  const TComplexMatrix A({{1, 2}}), B({{3}});
  EXPECT_MATH_ERROR(TComplexMatrix::CreateBlocks({A, B, B}, 2),
                    u"Invalid block matrix construction: invalid block at position (2, 1), index 3.");
}

TEST(ComplexMatrixRecord, BlocksFillMissingCellsWithZero) {
  const TComplexMatrix B({{I}});
  // Three blocks with two per row leave the last cell of the grid without a block, and the
  // expected matrix holds 0 there.
  const TComplexMatrix M = TComplexMatrix::CreateBlocks({B, B, B}, 2);
  EXPECT_EQ(M, TComplexMatrix({{I, I}, {I, 0}}));
}

TEST(ComplexMatrixRecord, DirectSumValidatesItsSize) {
  EXPECT_MATH_ERROR(TComplexMatrix::DirectSum(std::vector<TComplexMatrix>{}), u"A matrix must have size at least 1×1.");
  EXPECT_MATH_ERROR(TComplexMatrix::DirectSum(EmptyComplexMatrix, EmptyComplexMatrix),
                    u"A matrix must have size at least 1×1.");
  // The blocks need not be square: 1×1 and 1×2 give 2×3, with the second block starting one row
  // down and one column right of the first.
  EXPECT_EQ(TComplexMatrix::DirectSum(TComplexMatrix({{I}}), TComplexMatrix({{2, 3}})),
            TComplexMatrix({{I, 0, 0}, {0, 2, 3}}));
}

TEST(ComplexMatrixRecord, CopiesShareAndCloneDetaches) {
  TComplexMatrix A({{1, 2}, {3, 4}});
  TComplexMatrix B = A;
  const TComplexMatrix C = A.Clone();
  // Copying a matrix copies only the handle, so this write through B is visible in A. C was cloned
  // before the write and keeps the 1.
  B(0, 0) = I;
  EXPECT_EQ(A(0, 0), I);
  EXPECT_EQ(C(0, 0), TQBC(1));
  // The operation works in place on the shared storage, so the entry below the diagonal becomes 0
  // in B as well.
  A.MakeUpperTriangular();
  EXPECT_EQ(B(1, 0), TQBC(0));
  // The column view shares, a copied row does not.
  TComplexMatrix col({{1}, {2}});
  TComplexVector v = static_cast<TComplexVector>(col);
  v[1] = I;
  EXPECT_EQ(col(1, 0), I);
  TComplexVector r = A.GetRow(0);
  // A(0, 0) must still hold the i written through B earlier, not this 7.
  r[0] = 7;
  EXPECT_EQ(A(0, 0), I);
  // AddRow gives the matrix storage of its own.
  TComplexMatrix D = A;
  // D starts out on A's storage, so without the detachment the third row could reach A, whose row
  // count is checked below.
  D.AddRow(TComplexVector{5, 6});
  EXPECT_EQ(D.Rows(), 3);
  EXPECT_EQ(A.Rows(), 2);
  EXPECT_FALSE(D.SharesStorageWith(A));
  EXPECT_MATH_ERROR(TComplexMatrix(A).AddRow(TComplexVector{1}),
                    u"Cannot add row to matrix since the number of columns doesn't match.");
  EXPECT_MATH_ERROR(static_cast<TComplexVector>(A), u"Cannot treat matrix as vector if it isn't a column vector.");
}

TEST(ComplexMatrixRecord, ConversionsFromVectorRealMatrixAndScalar) {
  // An empty vector converts to the empty matrix without an error, unlike an empty factor in the
  // outer product constructor.
  EXPECT_TRUE(TComplexMatrix(TComplexVector()).IsEmpty());
  // A vector becomes a single column, so two components give a 2×1 matrix and not a row.
  EXPECT_EQ(TComplexMatrix(TComplexVector{1, I}), TComplexMatrix({{1}, {I}}));
  // The copy initialization compiles only while the conversion from a real matrix is implicit.
  const TComplexMatrix R = TRealMatrix({{1, 2}, {3, 4}});
  EXPECT_EQ(R, TComplexMatrix({{1, 2}, {3, 4}}));
  EXPECT_EQ(TComplexMatrix(I).Size(), TMatrixSize(1, 1));
}

TEST(ComplexMatrixRecord, RowColumnAndDiagonalAccessErrors) {
  TComplexMatrix A({{1, 2, 3}, {4, 5, 6}});
  EXPECT_MATH_ERROR(A.GetRow(2), u"The specified row does not exist.");
  EXPECT_MATH_ERROR(A.GetCol(-1), u"The specified column does not exist.");
  // Both the length and the row index are wrong here, and the length is reported. Only the next
  // call, with three elements, gets as far as the row check.
  EXPECT_MATH_ERROR(A.SetRow(5, TComplexVector{1, 2}), u"Incorrect length of array.");
  EXPECT_MATH_ERROR(A.SetRow(5, TComplexVector{1, 2, 3}), u"The specified row does not exist.");
  // The length is checked first, and both texts carry the prefix.
  EXPECT_MATH_ERROR(A.SetCol(9, TComplexVector{1}), u"TComplexMatrix.SetCol: Incorrect length of array.");
  EXPECT_MATH_ERROR(A.SetCol(9, TComplexVector{1, 2}), u"TComplexMatrix.SetCol: The specified column does not exist.");
  // From here on A is {{1, 2, i}, {4, 5, −i}}, and the diagonal checks below read these new
  // values.
  A.SetCol(2, TComplexVector{I, -I});
  EXPECT_EQ(A.GetCol(2), (TComplexVector{I, -I}));
  // In a 2×3 matrix the superdiagonal has two entries, (0, 1) and (1, 2), but the subdiagonal only
  // (1, 0). The setters below are each given a list that is one element too short or too long for
  // these lengths.
  EXPECT_EQ(A.GetSuperdiagonal(), (TComplexVector{2, -I}));
  EXPECT_EQ(A.GetSubdiagonal(), (TComplexVector{4}));
  EXPECT_MATH_ERROR(A.SetMainDiagonal(TComplexVector{1}), u"Incorrect number of elements in diagonal.");
  EXPECT_MATH_ERROR(A.SetSuperdiagonal(TComplexVector{1}), u"Incorrect number of elements in superdiagonal.");
  EXPECT_MATH_ERROR(A.SetSubdiagonal(TComplexVector{1, 2}), u"Incorrect number of elements in subdiagonal.");
  EXPECT_MATH_ERROR(A.GetAntidiagonal(), u"A non-square matrix has no antidiagonal.");
  TComplexMatrix S({{1, 2}, {3, 4}});
  EXPECT_MATH_ERROR(S.SetAntidiagonal(TComplexVector{1}), u"Incorrect number of elements in antidiagonal.");
  // The antidiagonal runs from the top right corner down to the bottom left, so i goes to (0, 1)
  // and −i to (1, 0).
  S.SetAntidiagonal(TComplexVector{I, -I});
  EXPECT_EQ(S, TComplexMatrix({{1, I}, {-I, 4}}));
}

TEST(ComplexMatrixArithmetic, ElementRulesAndErrors) {
  const TComplexMatrix A({{1, I}, {TQBC(2, 3), -1}});
  // The scalar is added to every entry, not just along the diagonal: the i at (0, 1) becomes 1 +
  // 2i.
  EXPECT_EQ(A + TQBC(1, 1), TComplexMatrix({{TQBC(2, 1), TQBC(1, 2)}, {TQBC(3, 4), TQBC(0, 1)}}));
  EXPECT_EQ(A - A, TComplexMatrix(TMatrixSize(2, 2), TQBC()));
  EXPECT_EQ(-A, TComplexMatrix({{-1, -I}, {TQBC(-2, -3), 1}}));
  EXPECT_EQ(I * A, TComplexMatrix({{I, -1}, {TQBC(-3, 2), -I}}));
  EXPECT_EQ(A / I, A * -I);
  // The top entry is 1·1 + i·i = 0 and the lower one (2 + 3i) − i = 2 + 2i.
  EXPECT_EQ(A * TComplexMatrix({{1}, {I}}), TComplexMatrix({{0}, {TQBC(2, 2)}}));
  // Entries are multiplied in place and without a conjugate: (2 + 3i)² = −5 + 12i.
  EXPECT_EQ(HadamardProduct(A, A), TComplexMatrix({{1, -1}, {TQBC(-5, 12), 1}}));
  const TComplexMatrix B({{1, 2, 3}});
  EXPECT_MATH_ERROR(A + B, u"Cannot add two matrices of different sizes.");
  EXPECT_MATH_ERROR(A - B, u"Cannot subtract two matrices of different sizes.");
  EXPECT_MATH_ERROR(B * A,
                    u"When multiplying two matrices, the number of columns in the first matrix has to equal the "
                    u"number of rows in the second matrix.");
  EXPECT_MATH_ERROR(HadamardProduct(A, B), u"Hadamard product only defined for matrices of the same size.");
  EXPECT_MATH_ERROR(B.Trace(), u"Cannot compute trace of non-square matrix.");
  EXPECT_EQ(A.Trace(), TQBC(0, 0));
  // NaN differs from itself, so equality has to compare the entries even when both operands are
  // the same object; a shortcut for shared storage would break this.
  const TComplexMatrix N({{TQBC(NAN, 0)}});
  EXPECT_FALSE(N == N);
}

TEST(ComplexMatrixArithmetic, TransposeAdjointAndHermitianSquare) {
  const TComplexMatrix A({{TQBC(1, 2), 3}});
  EXPECT_EQ(A.Transpose(), TComplexMatrix({{TQBC(1, 2)}, {3}}));
  EXPECT_EQ(A.Adjoint(), TComplexMatrix({{TQBC(1, -2)}, {3}}));
  // HermitianSquare multiplies by the adjoint, so i gives conj(i)·i = 1, whereas Sqr gives i·i =
  // −1.
  EXPECT_EQ(TComplexMatrix({{I}}).HermitianSquare(), TComplexMatrix({{1}}));
  EXPECT_EQ(TComplexMatrix({{I}}).Sqr(), TComplexMatrix({{-1}}));
}

TEST(ComplexMatrixArithmetic, SameMatrixEpsComparesParts) {
  const TComplexMatrix One({{1}});
  // A margin of 0 still tolerates a difference of 1e-20 but not one of 1e-10, which needs the
  // explicit 1e-9.
  EXPECT_TRUE(SameMatrixEps(TComplexMatrix({{TQBC(1, 1e-20L)}}), One, 0));
  EXPECT_FALSE(SameMatrixEps(TComplexMatrix({{TQBC(1, 1e-10L)}}), One, 0));
  EXPECT_TRUE(SameMatrixEps(TComplexMatrix({{TQBC(1, 1e-10L)}}), One, 1e-9L));
  // Matrices of different sizes are unequal whatever the margin, and the comparison raises no
  // error.
  EXPECT_FALSE(SameMatrixEps(One, TComplexMatrix({{1, 1}}), 1));
}

TEST(ComplexMatrixArithmetic, ProductPollsOnlyForLargeLeftOperands) {
  int calls = 0;
  // The hook outlives this scope and refers to the local counter, so it has to be cleared before
  // the test returns.
  NumericPollHook = [&] { ++calls; };
  // 260·400 factor elements: polled after each of the 260 rows; 300·300 stays below the threshold.
  const TComplexMatrix A(TMatrixSize(260, 400), TQBC(1, 1)), B(TMatrixSize(400, 3), TQBC(1, 1));
  const TComplexMatrix P = A * B;
  EXPECT_EQ(calls, 260);
  // Each of the 400 terms is (1 + i)² = 2i, which sums to exactly 800i.
  EXPECT_EQ(P(259, 2), TQBC(0, 800));
  calls = 0;
  (void)(TComplexMatrix(TMatrixSize(300, 300), TQBC(1, 1)) * TComplexMatrix(TMatrixSize(300, 2), TQBC(1, 1)));
  EXPECT_EQ(calls, 0);
  // An abort raised by the hook leaves the product.
  NumericPollHook = [] { throw EMathException(u"aborted"); };
  EXPECT_THROW(A * B, EMathException);
  // Left in place, the throwing hook would abort later large products in the same process.
  NumericPollHook = nullptr;
}

TEST(ComplexMatrixShape, PartsAbsSubmatricesAndAugment) {
  const TComplexMatrix A({{TQBC(3, 4), I}, {2, TQBC(0, -5)}});
  EXPECT_EQ(A.Abs(), TRealMatrix({{5, 1}, {2, 5}}));
  EXPECT_EQ(A.RealPart(), TRealMatrix({{3, 0}, {2, 0}}));
  EXPECT_EQ(A.ImaginaryPart(), TRealMatrix({{4, 1}, {0, -5}}));
  // Vectorization goes down the columns and AsVector along the rows, so the second element is 2 in
  // the first and i in the second.
  EXPECT_EQ(A.Vectorization(), (TComplexVector{TQBC(3, 4), 2, I, TQBC(0, -5)}));
  EXPECT_EQ(A.AsVector(), (TComplexVector{TQBC(3, 4), I, 2, TQBC(0, -5)}));
  // The arguments name the row and the column to leave out: without row 0 and column 1 only the 2
  // remains.
  EXPECT_EQ(A.Submatrix(0, 1), TComplexMatrix({{2}}));
  // Leaving out the only row leaves no entries; with the third argument set to true the result is
  // the empty matrix.
  EXPECT_TRUE(TComplexMatrix({{1, 2}}).Submatrix(0, 0, true).IsEmpty());
  EXPECT_MATH_ERROR(A.Submatrix(2, 0), u"Invalid row or column index in call to function Submatrix.");
  EXPECT_MATH_ERROR(A.Submatrix(std::vector<int32_t>{3}), u"Invalid index arrays passed to function Submatrix.");
  EXPECT_MATH_ERROR(TComplexMatrix({{1}}).Lessened(), u"Cannot lessen a single-column matrix.");
  EXPECT_MATH_ERROR(A.Augment(TComplexMatrix({{1}})), u"Cannot augment matrix with different number of rows.");
  // The empty matrix is exempt from the equal row count that the call above enforces, so it can
  // serve as the starting point when augmenting step by step.
  EXPECT_EQ(EmptyComplexMatrix.Augment(A), A);
  EXPECT_EQ(A.Augment().Cols(), 3);
  EXPECT_EQ(A.Replace(I, 7), TComplexMatrix({{TQBC(3, 4), 7}, {2, TQBC(0, -5)}}));
}

TEST(ComplexMatrixNorms, ModulusBasedNorms) {
  // The moduli are 5, 0, 1 and 2, and the expected norms follow from them: squares 25 + 1 + 4 =
  // 30, sum 8, column sums 6 and 2, row sums 5 and 3.
  const TComplexMatrix A({{TQBC(3, 4), 0}, {I, TQBC(0, -2)}});
  EXPECT_EQ(A.NormSqr(), 30);
  EXPECT_EQ(A.SumNorm(), 8);
  EXPECT_EQ(A.MaxNorm(), 5);
  EXPECT_EQ(A.MaxColSumNorm(), 6);
  EXPECT_EQ(A.MaxRowSumNorm(), 5);
  // This norm adds the k largest moduli, here 5 + 2.
  EXPECT_EQ(A.kNorm(2), 7);
  EXPECT_EQ(A.pNorm(1), 8);
  // The diagonal entry is left out of the row sum, so row 1 contributes |i| = 1 and not 3.
  EXPECT_EQ(A.DeletedAbsoluteRowSum(1), 1);
  EXPECT_MATH_ERROR(EmptyComplexMatrix.MaxNorm(), u"Cannot find maximum component in a vector of dimension 0.");
  EXPECT_MATH_ERROR(EmptyComplexMatrix.MaxRowSumNorm(), u"Cannot find maximum component in a vector of dimension 0.");
}

TEST(ComplexMatrixText, Layout) {
  EXPECT_EQ(Utf16ToUtf8(EmptyComplexMatrix.str(DefaultFormatOptions)), "()");
  // Elements are formatted through the same function and options, so the test fixes only the
  // brackets, separators and row order, not the number format.
  auto z = [](const TQBC& x) { return Utf16ToUtf8(ComplexToStr(x, false, DefaultFormatOptions)); };
  EXPECT_EQ(Utf16ToUtf8(TComplexMatrix({{1, I}, {2, 3}}).str(DefaultFormatOptions)),
            "((" + z(1) + ", " + z(I) + "), (" + z(2) + ", " + z(3) + "))");
}

}  // namespace
