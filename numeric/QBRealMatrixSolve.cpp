// Gaussian elimination on real matrices: the pivot sign, substitution, linear systems, least-squares
// fitting and the column space (the row operations and echelon forms are the shared members').
#include <cmath>

#include "QBLUFactorization.h"
#include "QBMatrixCore.h"
#include "QBNumErrors.h"
#include "QBRealMatrix.h"

namespace {

[[noreturn]] void Raise(const char16_t* AMessage) { throw EMathException(String(AMessage)); }

}  // namespace

int32_t PivotSign(const TIndexArray& P) {
  int32_t swaps = 0;
  for (std::size_t k = 0; k < P.size(); ++k) {
    if (P[k] == -1) return 0;
    if (P[k] != static_cast<int32_t>(k)) ++swaps;
  }
  return swaps % 2 == 0 ? 1 : -1;
}

QB_MATRIX_SOLVE_ROUTINES(TRealMatrix, TRealVector, TQBR, TRealLUFactorization)

TRealVector SysSolveAugmented(const TRealMatrix& M) { return SysSolve(M.Lessened(), M.GetCol(M.Cols() - 1)); }

// ---- column space ----

TRealVector TRealMatrix::ColumnSpaceProjection(const TRealVector& AVector) const {
  if (FSize.FCols == 0) return TRealVector(AVector.Dimension(), 0);
  const TRealMatrix B = ColumnSpaceBasis();
  // A zero matrix spans only the zero vector; its basis is empty and the projection is 0.
  if (B.IsEmpty()) {
    if (AVector.Dimension() != FSize.FRows)
      Raise(
          u"When multiplying two matrices, the number of columns in the first matrix has to equal the number of "
          u"rows in the second matrix.");
    return TRealVector(AVector.Dimension(), 0);
  }
  const TRealMatrix Bt = B.Transpose();
  const TRealVector c = SysSolveAugmented((Bt * B).Augment(TRealMatrix(MatrixTimesVector(Bt, AVector))));
  return MatrixTimesVector(B, c);
}

TQBR TRealMatrix::DistanceFromColumnSpace(const TRealVector& AVector) const {
  if (FSize.FCols == 0) return AVector.Norm();
  return (AVector - ColumnSpaceProjection(AVector)).Norm();
}
