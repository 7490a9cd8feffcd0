// Tests of the real matrix record: sizes, shared storage, construction, access, arithmetic, shape, norms, polling.
#include <gtest/gtest.h>

#include <limits>

#include "QBFpMode.h"
#include "QBRandom.h"
#include "QBRealMatrix.h"
#include "RealAlgebraTestHelpers.h"

namespace {

using M = TRealMatrix;
using V = TRealVector;
using I = std::vector<int32_t>;
// Expected text wherever a size with a dimension below 1 is requested. Empty matrices do exist,
// but come from other routes such as an empty vector.
const char16_t* const kSizeMsg = u"A matrix must have size at least 1×1.";

TEST(MatrixSize, ValidationAndConversions) {
  EXPECT_MATH_ERROR(TMatrixSize(0, 5), kSizeMsg);
  EXPECT_MATH_ERROR(TMatrixSize(3, -1), kSizeMsg);
  EXPECT_MATH_ERROR(TMatrixSize(0), kSizeMsg);
  // TSize holds columns first, so this asks for three columns and zero rows.
  EXPECT_MATH_ERROR(TMatrixSize(TSize{3, 0}), kSizeMsg);
  const TMatrixSize s(2, 3);
  EXPECT_EQ(s.TransposeSize(), TMatrixSize(3, 2));
  EXPECT_EQ(s.ElementCount(), 6);
  EXPECT_EQ(s.SmallestDimension(), 2);
  EXPECT_FALSE(s.IsSquare());
  EXPECT_EQ(TMatrixSize(TSize{5, 2}), TMatrixSize(2, 5));  // cx is the column count
  const TSize p = s;
  EXPECT_EQ(p, (TSize{3, 2}));
  // Sizes add per dimension, and a single argument means a square size: (2, 3) + (1, 1) = (3, 4).
  EXPECT_EQ(s + TMatrixSize(1), TMatrixSize(3, 4));
}

TEST(RealMatrixStorage, CopiesShareCloneDetaches) {
  M a{{3, 1}, {2, 4}};
  M b = a;
  // The clone has to be taken before the sort, since it is what shows that the original order
  // survives in separate storage.
  M c = a.Clone();
  // Sorts all elements as one row-major sequence, not row by row: 3, 1, 2, 4 becomes 1, 2, 3, 4.
  // The copy b sees the change.
  a.Sort();
  EXPECT_EQ(b, (M{{1, 2}, {3, 4}}));
  EXPECT_EQ(c, (M{{3, 1}, {2, 4}}));
  b(0, 0) = 9;
  EXPECT_EQ(a(0, 0), 9);
  // Both calls write into the shared storage and can be chained. Row 1 becomes (7, 8), then the 7
  // below the diagonal is cleared, and a shows the result.
  b.SetRow(1, V{7, 8}).MakeUpperTriangular();
  EXPECT_EQ(a, (M{{9, 2}, {0, 8}}));
  // AddRow and SetSize give storage of their own.
  a.AddRow(V{5, 6});
  EXPECT_EQ(a.Rows(), 3);
  // b still refers to the old two-row storage, so from here on writes to one are not seen by the
  // other.
  EXPECT_EQ(b.Rows(), 2);
  // SetSize discards the old elements and fills with zeros instead of reshaping what was there.
  b.SetSize(TMatrixSize(1, 3));
  EXPECT_EQ(b, (M{{0, 0, 0}}));
  EXPECT_EQ(a(0, 0), 9);
  // Operator results are new.
  M d = -c;
  d(0, 0) = 0;
  EXPECT_EQ(c(0, 0), 3);
}

TEST(RealMatrixStorage, VectorConversions) {
  // An empty vector converts to the empty matrix without an error, unlike an explicit size of 0.
  EXPECT_EQ(M(V()).ElementCount(), 0);
  EXPECT_EQ(M(V()).Rows(), 0);
  const M col = V{1, 2, 3};
  EXPECT_EQ(col.Size(), TMatrixSize(3, 1));
  V view = static_cast<V>(col);
  col.Clone();
  const_cast<M&>(col).Reverse();
  EXPECT_EQ(view, (V{3, 2, 1}));  // the vector shares the column matrix's storage
  EXPECT_MATH_ERROR(static_cast<V>(M{{1, 2, 3}, {4, 5, 6}}),
                    u"Cannot treat matrix as vector if it isn't a column vector.");
  // A scalar converts to a 1×1 matrix.
  EXPECT_EQ(M(2.5L), (M{{2.5L}}));
}

TEST(RealMatrix, Construction) {
  // The second argument is the column count. Six values do not divide into rows of 4, but into
  // rows of 3 they give two rows.
  EXPECT_MATH_ERROR(M(std::vector<TQBR>{1, 2, 3, 4, 5, 6}, 4), u"Attempt to create a non-rectangular matrix.");
  EXPECT_EQ(M(std::vector<TQBR>{1, 2, 3, 4, 5, 6}, 3), (M{{1, 2, 3}, {4, 5, 6}}));
  EXPECT_MATH_ERROR(M(std::vector<TQBR>{}, 3), kSizeMsg);
  EXPECT_MATH_ERROR(M(std::vector<TQBR>{1}, 0), kSizeMsg);
  EXPECT_MATH_ERROR((M{{1, 2}, {3}}), u"Attempt to create a non-rectangular matrix.");
  EXPECT_MATH_ERROR(M(std::vector<std::vector<TQBR>>{}), kSizeMsg);
  // One row without elements is rejected just like no rows at all.
  EXPECT_MATH_ERROR(M(std::vector<std::vector<TQBR>>{{}}), kSizeMsg);
  EXPECT_EQ(M::CreateFromColumns({V{1, 2}, V{3, 4}, V{5, 6}}), (M{{1, 3, 5}, {2, 4, 6}}));
  EXPECT_MATH_ERROR(M::CreateFromColumns({V{1, 2}, V{3}}), u"Attempt to create a non-rectangular matrix.");
  EXPECT_MATH_ERROR(M::CreateFromColumns({}), kSizeMsg);
  EXPECT_EQ(M::CreateFromRows({V{1, 2}, V{3, 4}}), (M{{1, 2}, {3, 4}}));
  // Two vectors build their outer product: element (i, j) is u[i] * v[j], so (1,2) is 2 * 5 = 10.
  EXPECT_EQ(M(V{1, 2}, V{3, 4, 5}), (M{{3, 4, 5}, {6, 8, 10}}));
  EXPECT_MATH_ERROR(M(V{}, V{1}), kSizeMsg);
  EXPECT_EQ(M::CreateDiagonal(V{1, 2}), (M{{1, 0}, {0, 2}}));
  EXPECT_EQ(M::CreateDiagonal(2, 7), (M{{7, 0}, {0, 7}}));
  EXPECT_MATH_ERROR(M::CreateDiagonal(std::vector<TQBR>{}), kSizeMsg);
  std::vector<std::pair<int32_t, int32_t>> calls;
  // The generator receives one-based indices and is called once per element in row-major order. A
  // callback with state relies on that order, so the calls are recorded and compared.
  const M f(TMatrixSize(2), [&](int32_t i, int32_t j) {
    calls.emplace_back(i, j);
    return static_cast<TQBR>(10 * i + j);
  });
  EXPECT_EQ(calls, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {1, 2}, {2, 1}, {2, 2}}));
  EXPECT_EQ(f, (M{{11, 12}, {21, 22}}));
}

TEST(RealMatrix, BlocksAndDirectSum) {
  const M b{{1, 2}, {3, 4}};
  // Five 2×2 blocks at two per row need three block rows, giving 6×4. The place of the absent
  // sixth block is filled with zeros.
  const M r = M::CreateBlocks({b, b, b, b, b}, 2);
  EXPECT_EQ(r.Size(), TMatrixSize(6, 4));
  EXPECT_EQ(r.Submatrix({4, 5}, {2, 3}), (M{{0, 0}, {0, 0}}));
  EXPECT_EQ(r.Submatrix({4, 5}, {0, 1}), b);
  // Only later block rows may be incomplete; the first one must be full because it fixes the total
  // width.
  EXPECT_MATH_ERROR(M::CreateBlocks({b, b, b}, 4),
                    u"Invalid block matrix construction: too few blocks to fill the first row.");
  EXPECT_MATH_ERROR(M::CreateBlocks({}, 1),
                    u"Invalid block matrix construction: the number of blocks has to be at least 1.");
  EXPECT_MATH_ERROR(M::CreateBlocks({b}, 0),
                    u"Invalid block matrix construction: the number of blocks per row has to be at least 1.");
  const M tall{{1, 2}, {3, 4}, {5, 6}};
  // The second block has three rows against two in the first. The message counts positions and
  // index from 1.
  EXPECT_MATH_ERROR(M::CreateBlocks({b, tall}, 2),
                    u"Invalid block matrix construction: invalid block at position (1, 2), index 2.");
  EXPECT_EQ(M::DirectSum(M{{1}}, M{{2, 3}}), (M{{1, 0, 0}, {0, 2, 3}}));
  // A direct sum of no matrices is the empty matrix, not an error.
  EXPECT_EQ(M::DirectSum({}).ElementCount(), 0);
}

TEST(RealMatrix, AccessAndDiagonals) {
  M a{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  EXPECT_EQ(a.GetRow(1), (V{4, 5, 6}));
  EXPECT_EQ(a.GetCol(2), (V{3, 6, 9}));
  EXPECT_MATH_ERROR(a.GetRow(3), u"The specified row does not exist.");
  EXPECT_MATH_ERROR(a.GetCol(-1), u"The specified column does not exist.");
  // The length is checked before the index: row 5 does not exist either, but a wrong length is
  // reported first. SetCol behaves the same way.
  EXPECT_MATH_ERROR(a.SetRow(5, V{1}), u"Incorrect length of array.");
  EXPECT_MATH_ERROR(a.SetRow(5, V{1, 2, 3}), u"The specified row does not exist.");
  EXPECT_MATH_ERROR(a.SetCol(5, V{1, 2}), u"Incorrect length of array.");
  EXPECT_EQ(a.GetSuperdiagonal(), (V{2, 6}));
  EXPECT_EQ(a.GetSubdiagonal(), (V{4, 8}));
  EXPECT_EQ(a.GetAntidiagonal(), (V{3, 5, 7}));
  // For non-square matrices the superdiagonal has min(rows, columns - 1) elements and the
  // subdiagonal min(rows - 1, columns). So 2×4 gives 2 and 1, while 4×2 gives 1 and 2.
  EXPECT_EQ(M(TMatrixSize(2, 4), 0.0L).GetSuperdiagonal().Dimension(), 2);
  EXPECT_EQ(M(TMatrixSize(4, 2), 0.0L).GetSuperdiagonal().Dimension(), 1);
  EXPECT_EQ(M(TMatrixSize(4, 2), 0.0L).GetSubdiagonal().Dimension(), 2);
  EXPECT_EQ(M(TMatrixSize(2, 4), 0.0L).GetSubdiagonal().Dimension(), 1);
  EXPECT_MATH_ERROR(a.SetMainDiagonal(V{1}), u"Incorrect number of elements in diagonal.");
  EXPECT_MATH_ERROR(a.SetSuperdiagonal(V{1}), u"Incorrect number of elements in superdiagonal.");
  EXPECT_MATH_ERROR(a.SetSubdiagonal(V{1}), u"Incorrect number of elements in subdiagonal.");
  EXPECT_MATH_ERROR(a.SetAntidiagonal(V{1}), u"Incorrect number of elements in antidiagonal.");
  EXPECT_MATH_ERROR(M(TMatrixSize(2, 3), 0.0L).GetAntidiagonal(), u"A non-square matrix has no antidiagonal.");
  // The order matters at the centre, which lies on both diagonals: the main diagonal sets it to 0,
  // then the antidiagonal overwrites it with -2.
  a.SetMainDiagonal(V{0, 0, 0}).SetAntidiagonal(V{-1, -2, -3}).SetSubdiagonal(V{10, 11});
  EXPECT_EQ(a, (M{{0, 2, -1}, {10, -2, 6}, {-3, 11, 0}}));
  EXPECT_MATH_ERROR(a.AddRow(V{1}), u"Cannot add row to matrix since the number of columns doesn't match.");
}

TEST(RealMatrix, ArithmeticAndComparison) {
  const M a{{1, 2}, {3, 4}}, b{{5, 6}, {7, 8}};
  EXPECT_EQ(a * b, (M{{19, 22}, {43, 50}}));
  EXPECT_EQ(a + b, (M{{6, 8}, {10, 12}}));
  EXPECT_EQ(b - a, (M{{4, 4}, {4, 4}}));
  EXPECT_EQ(a + 1.0L, (M{{2, 3}, {4, 5}}));
  EXPECT_EQ(2.0L * a / 2.0L, a);
  EXPECT_EQ(HadamardProduct(a, b), (M{{5, 12}, {21, 32}}));
  EXPECT_EQ(a.Sqr(), (M{{7, 10}, {15, 22}}));
  // This is the transpose times the matrix, not the reverse product: the first element is 1 * 1 +
  // 3 * 3 = 10, where the reverse would give 5.
  EXPECT_EQ(a.HermitianSquare(), (M{{10, 14}, {14, 20}}));
  EXPECT_EQ(a.Trace(), 5);
  const M wide{{1, 2, 3}, {4, 5, 6}};
  EXPECT_MATH_ERROR(wide.Trace(), u"Cannot compute trace of non-square matrix.");
  EXPECT_MATH_ERROR(a + wide, u"Cannot add two matrices of different sizes.");
  EXPECT_MATH_ERROR(a - wide, u"Cannot subtract two matrices of different sizes.");
  // A comparison of different sizes raises the subtraction message, so changing that text affects
  // the operators too.
  EXPECT_MATH_ERROR(a < wide, u"Cannot subtract two matrices of different sizes.");
  EXPECT_MATH_ERROR(HadamardProduct(a, wide), u"Hadamard product only defined for matrices of the same size.");
  EXPECT_MATH_ERROR(wide * a,
                    u"When multiplying two matrices, the number of columns in the first matrix has to "
                    u"equal the number of rows in the second matrix.");
  EXPECT_MATH_ERROR(M() * M(), kSizeMsg);
  const TQBR nan = std::numeric_limits<TQBR>::quiet_NaN();
  const M n{{nan}};
  // NaN is unequal to itself under ==, yet SameMatrixEps accepts it against 5, so the tolerant
  // comparison cannot be used to detect NaN.
  EXPECT_FALSE(n == n);
  EXPECT_TRUE(SameMatrixEps(n, M{{5}}));
  // The shift of 1e-17 lies within the tolerance, so c is not strictly greater than a, but <=
  // holds.
  const M c = a + 1e-17L;
  EXPECT_FALSE(a < c);
  EXPECT_TRUE(a <= c);
  EXPECT_TRUE(a < b && b > a && b >= a);
  // Different sizes simply compare as not the same here, whereas < raises an error.
  EXPECT_FALSE(SameMatrixEps(a, wide));
  EXPECT_TRUE(SameMatrixEps(a, a + 1e-17L));
  // In this mode, division by zero and invalid operations surface as exceptions. The scope object
  // lasts to the end of the test, so the lines that need it come last.
  TFpModeScope worker(TFpMode::fpWorker);
  EXPECT_THROW(a / 0.0L, EZeroDivide);
  // 1e300 is far beyond any integer type, so truncation must fail instead of returning a
  // meaningless number.
  EXPECT_THROW(Trunc(M{{1e300L}}), EInvalidOp);
  // Halves round to the even neighbour: 2.5 goes down to 2 and -3.5 goes to -4.
  EXPECT_EQ(Round(M{{2.5L, -3.5L}}), (M{{2, -4}}));
}

TEST(RealMatrix, ShapeOperations) {
  const M a{{1, 2, 3}, {4, 5, 6}};
  EXPECT_EQ(a.Transpose(), (M{{1, 4}, {2, 5}, {3, 6}}));
  // Vectorization stacks the columns, while AsVector reads along the rows.
  EXPECT_EQ(a.Vectorization(), (V{1, 4, 2, 5, 3, 6}));
  EXPECT_EQ(a.AsVector(), (V{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(EmptyRealMatrix.Augment(a), a);
  EXPECT_EQ(a.Augment(M{{7}, {8}}), (M{{1, 2, 3, 7}, {4, 5, 6, 8}}));
  // Without an argument, Augment appends a column of zeros.
  EXPECT_EQ(a.Augment(), (M{{1, 2, 3, 0}, {4, 5, 6, 0}}));
  EXPECT_MATH_ERROR(a.Augment(M{{7}}), u"Cannot augment matrix with different number of rows.");
  // Two plain indices name the row and column to remove: dropping row 0 and column 1 leaves 4 and
  // 6.
  EXPECT_EQ(a.Submatrix(0, 1), (M{{4, 6}}));
  // Removing the only row leaves nothing. The third argument decides whether that yields an empty
  // matrix or the size error.
  EXPECT_EQ((M{{1, 2, 3, 4, 5}}).Submatrix(0, 0, true).ElementCount(), 0);
  EXPECT_MATH_ERROR((M{{1, 2, 3, 4, 5}}).Submatrix(0, 0, false), kSizeMsg);
  EXPECT_MATH_ERROR(a.Submatrix(2, 0), u"Invalid row or column index in call to function Submatrix.");
  // Index lists select what to keep, may repeat or reorder entries, and set the shape: row 1 twice
  // with columns 2 and 0 gives (6, 4) twice.
  EXPECT_EQ(a.Submatrix({1, 1}, {2, 0}), (M{{6, 4}, {6, 4}}));
  EXPECT_MATH_ERROR(a.Submatrix(I{2}, I{0}), u"Invalid index arrays passed to function Submatrix.");
  EXPECT_MATH_ERROR(a.Submatrix(I{}, I{0}), kSizeMsg);
  EXPECT_EQ(a.LeadingPrincipalSubmatrix(2), (M{{1, 2}, {4, 5}}));
  EXPECT_MATH_ERROR(a.LeadingPrincipalSubmatrix(0), u"Invalid index arrays passed to function Submatrix.");
  EXPECT_MATH_ERROR(a.LeadingPrincipalSubmatrix(3), u"Invalid index arrays passed to function Submatrix.");
  EXPECT_EQ(a.Lessened(), (M{{1, 2}, {4, 5}}));
  EXPECT_MATH_ERROR((M{{1}}).Lessened(), u"Cannot lessen a single-column matrix.");
  M h{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
  h.Clone().MakeUpperHessenberg();
  // The first subdiagonal is kept and only what lies below it is cleared: (1,0) stays 1 and (2,0)
  // becomes 0.
  EXPECT_EQ(h.Clone().MakeUpperHessenberg(), (M{{1, 1, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}}));
  EXPECT_EQ(h.Clone().MakeLowerTriangular(), (M{{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 1, 1}}));
  // Works on h itself, so it has to follow the checks that clone the all-ones matrix.
  EXPECT_EQ(h.MakeUpperTriangular(), (M{{1, 1, 1}, {0, 1, 1}, {0, 0, 1}, {0, 0, 0}}));
  M r = a.Clone();
  EXPECT_EQ(r.Reverse(), (M{{6, 5, 4}, {3, 2, 1}}));
  // The first call replaces the value 2 by 0, the second replaces each element above 4 by -1. Both
  // return new matrices: the next check still squares the original 2 to 4.
  EXPECT_EQ(a.Replace(2, 0).Replace([](TQBR x) { return x > 4; }, -1), (M{{1, 0, 3}, {4, -1, -1}}));
  EXPECT_EQ(a.Apply([](TQBR x) { return x * x; }).Abs(), (M{{1, 4, 9}, {16, 25, 36}}));
  M d{{2.00000000001L, 2.1L}};
  M dShared = d;
  // 2.00000000001 is 1e-11 from an integer, inside the 1e-10 limit, and snaps to 2, while 2.1
  // stays. The work is done in place, so the copy sharing the storage changes too.
  d.Defuzz(1e-10);
  EXPECT_EQ(dShared, (M{{2, 2.1L}}));
  EXPECT_EQ((M{{1, 2}, {3, 4}}).str(InputFormatOptions), u"((1, 2), (3, 4))");
}

TEST(RealMatrix, Norms) {
  const M a{{1, -2}, {-3, 4}};
  EXPECT_EQ(a.NormSqr(), 30);
  EXPECT_EQ(a.Norm(), SqrtExt(30));
  EXPECT_EQ(a.MaxNorm(), 4);
  EXPECT_EQ(a.SumNorm(), 10);
  // Absolute values are summed: column 1 gives 2 + 4 = 6 and row 1 gives 3 + 4 = 7.
  EXPECT_EQ(a.MaxColSumNorm(), 6);
  EXPECT_EQ(a.MaxRowSumNorm(), 7);
  EXPECT_EQ(a.pNorm(1), 10);
  // Sum of the two largest absolute values, 4 + 3.
  EXPECT_EQ(a.kNorm(2), 7);
  // Row 1 without its diagonal element leaves |-3| = 3.
  EXPECT_EQ(a.DeletedAbsoluteRowSum(1), 3);
  EXPECT_EQ((M{{1, 2, 3}}).DeletedAbsoluteRowSum(0), 5);
  EXPECT_EQ((M{{1}, {2}}).DeletedAbsoluteRowSum(1), 2);  // no diagonal element in that row
  EXPECT_MATH_ERROR(EmptyRealMatrix.MaxColSumNorm(), u"Cannot find maximum component in a vector of dimension 0.");
  EXPECT_MATH_ERROR(EmptyRealMatrix.MaxRowSumNorm(), u"Cannot find maximum component in a vector of dimension 0.");
}

// Installs a counting poll hook for the scope and restores the previous one.
class PollCounter {
 public:
  // The previous hook is saved before the body overwrites it.
  PollCounter() : FSaved(NumericPollHook) {
    // The hook captures this, so it is valid only while the counter lives and stays at the same
    // address.
    NumericPollHook = [this] { ++Count; };
  }
  ~PollCounter() { NumericPollHook = FSaved; }
  int Count = 0;

 private:
  std::function<void()> FSaved;
};

TEST(RealMatrix, ProductPollsOnlyForLargeLeftOperands) {
  SetRandomSeed(11);
  // The left operand has 400 * 300 = 120000 elements, enough to trigger polling; the 300×300 one
  // below has 90000 and must not.
  const M big = RandomMatrix(TMatrixSize(400, 300)), right = RandomMatrix(TMatrixSize(300, 2));
  // The reference product is computed before the counter is installed, to show that polling leaves
  // the result unchanged.
  const M unpolled = big * right, small = RandomMatrix(TMatrixSize(300, 300));
  {
    PollCounter counter;
    const M polled = big * right;
    // 400 rows taken two at a time make 200 polls.
    EXPECT_EQ(counter.Count, 200);  // once per pair of rows
    EXPECT_EQ(polled, unpolled);
    counter.Count = 0;
    (void)(small * right.Transpose().Transpose());
    EXPECT_EQ(counter.Count, 0);
  }
  // An abort raised by the hook leaves the product.
  std::function<void()> saved = NumericPollHook;
  NumericPollHook = [] { throw EAbort(); };
  // EXPECT_THROW does not end the test on failure, so the line that restores the hook is still
  // reached and later products do not abort.
  EXPECT_THROW(big * right, EAbort);
  NumericPollHook = saved;
}

}  // namespace
