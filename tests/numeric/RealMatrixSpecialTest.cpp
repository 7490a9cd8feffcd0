// Tests of the special real matrices and OrthogonalVector.
#include <gtest/gtest.h>

#include <cmath>

#include "LinearAlgebraTolerance.h"
#include "QBRandom.h"
#include "QBRealMatrix.h"
#include "RealAlgebraTestHelpers.h"

namespace {

using M = TRealMatrix;
using V = TRealVector;
// Expected text for each request below that would give a matrix without rows or columns.
const char16_t* const kSizeMsg = u"A matrix must have size at least 1×1.";

// Size 0 is a valid identity and yields an empty matrix, while a negative size is an error.
// ReversalMatrix has no such empty case and rejects 0.
TEST(RealSpecialMatrix, IdentityShiftsAndReversal) {
  EXPECT_EQ(IdentityMatrix(0).ElementCount(), 0);
  EXPECT_EQ(IdentityMatrix(2), (M{{1, 0}, {0, 1}}));
  EXPECT_MATH_ERROR(IdentityMatrix(-1), kSizeMsg);
  EXPECT_MATH_ERROR(ReversalMatrix(0), kSizeMsg);
  EXPECT_EQ(ReversalMatrix(3), (M{{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}));
  EXPECT_EQ(BackwardShiftMatrix(1), (M{{0}}));
  EXPECT_EQ(BackwardShiftMatrix(3), (M{{0, 1, 0}, {0, 0, 1}, {0, 0, 0}}));
  // The forward shift has its ones just below the main diagonal, so it must equal the transpose of
  // the backward shift.
  EXPECT_EQ(ForwardShiftMatrix(3), BackwardShiftMatrix(3).Transpose());
}

TEST(RealSpecialMatrix, Random) {
  SetRandomSeed(3);
  const M r = RandomMatrix(TMatrixSize(5, 7));
  EXPECT_TRUE(r >= M(TMatrixSize(5, 7), 0.0L) && r < M(TMatrixSize(5, 7), 1.0L));
  // Equal bounds are allowed and give a constant matrix.
  EXPECT_EQ(RandomIntMatrix(TMatrixSize(2, 3), 5, 5), M(TMatrixSize(2, 3), 5.0L));
  // Bounds may come in descending order. The larger one stays exclusive, so 5 and 2 yield only 2,
  // 3 and 4.
  const M k = RandomIntMatrix(TMatrixSize(20, 20), 5, 2);
  bool seen[3] = {};
  for (int32_t i = 0; i < k.ElementCount(); ++i) {
    const TQBR x = k.Data()[i];
    // ASSERT leaves the test on a stray value, which keeps the index x - 2 below within the three
    // slots of seen.
    ASSERT_TRUE(x == 2 || x == 3 || x == 4) << (x);
    seen[static_cast<int>(x) - 2] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
  // Drawn in row-major order from the shared generator.
  SetRandomSeed(9);
  const M a = RandomMatrix(TMatrixSize(2, 2));
  SetRandomSeed(9);
  // Both sides start from seed 9, so equality means draws 1 to 4 land in (0,0), (0,1), (1,0) and
  // (1,1).
  EXPECT_EQ(a.AsVector(), RandomVector(4));
}

TEST(RealSpecialMatrix, StructuredMatrices) {
  // Each row is the one above rotated right by one place, the last element wrapping to the front.
  EXPECT_EQ(CirculantMatrix(V{1, 2, 3}), (M{{1, 2, 3}, {3, 1, 2}, {2, 3, 1}}));
  EXPECT_MATH_ERROR(CirculantMatrix(V{}), kSizeMsg);
  // The first vector is the top row and the second the left column, so lengths 3 and 2 give a 2×3
  // matrix.
  EXPECT_EQ(ToeplitzMatrix(V{1, 2, 3}, V{1, 4}), (M{{1, 2, 3}, {4, 1, 2}}));
  EXPECT_MATH_ERROR(ToeplitzMatrix(V{1, 2, 3}, V{9, 4}),
                    u"The first element of the first row must equal the first element of the first column.");
  EXPECT_MATH_ERROR(ToeplitzMatrix(V{}, V{1}), u"The given vectors must be of dimension one or greater.");
  // The corner check is tolerant: a difference of 1e-17 passes.
  EXPECT_EQ(ToeplitzMatrix(V{1, 2}, V{1 + 1e-17L, 5})(0, 0), 1);  // the corner comes from the first row
  // Elements with equal i + j agree. They come from the first row while i + j < 3, then from the
  // last column, as 4 at (1,2).
  EXPECT_EQ(HankelMatrix(V{1, 2, 3}, V{3, 4, 5}), (M{{1, 2, 3}, {2, 3, 4}, {3, 4, 5}}));
  EXPECT_EQ(HankelMatrix(V{1, 2, 3}, V{3, 4}), (M{{1, 2, 3}, {2, 3, 4}}));
  EXPECT_MATH_ERROR(HankelMatrix(V{1, 2}, V{3}),
                    u"The last element of the first row must equal the first element of the last column.");
  EXPECT_MATH_ERROR(HankelMatrix(V{1}, V{}), u"The specified vectors must be of dimension one or greater.");
  // A column count of 0 means as many columns as there are nodes, here two.
  EXPECT_EQ(VandermondeMatrix(V{2, 3}, 0), (M{{1, 2}, {1, 3}}));
  EXPECT_EQ(VandermondeMatrix(V{2, 3}, 4).GetRow(0), (V{1, 2, 4, 8}));
  EXPECT_EQ(VandermondeMatrix(V{5}, 1), (M{{1}}));
  EXPECT_MATH_ERROR(VandermondeMatrix(V{}, 2), kSizeMsg);
  EXPECT_EQ(HilbertMatrix(TMatrixSize(2, 3)).GetRow(0), (V{1, 1.0L / 2, 1.0L / 3}));
  // Zero-based element (i, j) is 1 / (i + j + 1), so (1,2) gives 1/4.
  EXPECT_EQ(HilbertMatrix(TMatrixSize(2, 3))(1, 2), 0.25L);
}

TEST(RealSpecialMatrix, RotationsAndReflections) {
  const TQBR t = 0.7L;
  // The order of the two indices does not affect the direction of rotation; the sine is positive
  // below the diagonal either way.
  EXPECT_EQ(PlaneRotationMatrix(3, 2, 0, t), PlaneRotationMatrix(3, 0, 2, t));
  const M p = PlaneRotationMatrix(3, 0, 2, t);
  EXPECT_EQ(p(2, 0), std::sin(t));
  EXPECT_EQ(p(0, 2), -std::sin(t));
  EXPECT_EQ(p(1, 1), 1);
  EXPECT_MATH_ERROR(PlaneRotationMatrix(3, 1, 1, t), u"Invalid coordinate indices.");
  EXPECT_MATH_ERROR(PlaneRotationMatrix(3, 0, 3, t), u"Invalid coordinate indices.");
  EXPECT_MATH_ERROR(PlaneRotationMatrix(3, -1, 1, t), u"Invalid coordinate indices.");

  // The axis has length 2, yet the result must be the plain rotation about the third axis, so only
  // its direction counts.
  const M r = AxisRotationMatrix(V{0, 0, 2}, t);
  const M expected{{std::cos(t), -std::sin(t), 0}, {std::sin(t), std::cos(t), 0}, {0, 0, 1}};
  EXPECT_TRUE(SameMatrixEps(r, expected, 1e-18L));
  // About a general axis: orthogonal, fixes the axis, determinant-free check by properties.
  const V axis{1, 2, 3};
  const M g = AxisRotationMatrix(axis, t);
  EXPECT_TRUE(g.IsOrthogonal(1e-17L));
  EXPECT_TRUE(SameVectorEps(MatrixTimesVector(g, axis), axis, 1e-17L));
  EXPECT_GENERAL_ERROR(AxisRotationMatrix(V{1, 2}, t),
                       u"Axis to rotate about must be given by a three-dimensional vector.");
  // A length of 1e-17 already counts as zero here.
  EXPECT_GENERAL_ERROR(AxisRotationMatrix(V{0, 1e-17L, 0}, t), u"Cannot rotate about the zero vector.");

  EXPECT_EQ(ReflectionMatrix(V{1, 0}), (M{{-1, 0}, {0, 1}}));
  // Reflection in the plane normal to the vector: it must send (1, 2, 2) to its negative, whatever
  // the vector's length.
  const M h = ReflectionMatrix(V{1, 2, 2});
  EXPECT_TRUE(h.IsSymmetric() && h.IsOrthogonal(1e-18L));
  EXPECT_TRUE(SameVectorEps(MatrixTimesVector(h, V{1, 2, 2}), V{-1, -2, -2}, 1e-18L));
  EXPECT_MATH_ERROR(ReflectionMatrix(V{0, 0}), u"Vector cannot be zero.");
}

// With a zero component, the result is a basis vector along such a component. Otherwise the
// smallest entry's place becomes 0 and the other two swap, one negated: (3, 1, 2) gives (2, 0,
// -3), whose dot product is 6 - 6 = 0. The zero vector has a result as well.
TEST(RealSpecialMatrix, OrthogonalVector) {
  EXPECT_EQ(OrthogonalVector(V{0, 0, 0}), (V{1, 0, 0}));
  EXPECT_EQ(OrthogonalVector(V{0, 5, 0}), (V{0, 0, 1}));
  EXPECT_EQ(OrthogonalVector(V{0, 0, -5}), (V{1, 0, 0}));
  EXPECT_EQ(OrthogonalVector(V{1, 2, 0}), (V{0, 0, 1}));
  EXPECT_EQ(OrthogonalVector(V{0, 2, 1}), (V{1, 0, 0}));
  EXPECT_EQ(OrthogonalVector(V{3, 1, 2}), (V{2, 0, -3}).Normalized());
  EXPECT_EQ(OrthogonalVector(V{1, 1, 1}), (V{0, -1, 1}).Normalized());  // ties keep the first index
  EXPECT_GENERAL_ERROR(OrthogonalVector(V{1, 2}), u"OrthogonalVector: Only implemented in R^3.");
}

}  // namespace
