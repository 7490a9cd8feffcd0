// Gaussian elimination on complex matrices: substitution and linear systems (the row operations, echelon
// forms, determinant, inverse and cofactors are the shared members'); the column space projection is real-only.
#include "QBComplexMatrix.h"
#include "QBLUFactorization.h"
#include "QBMatrixCore.h"
#include "QBNumErrors.h"

QB_MATRIX_SOLVE_ROUTINES(TComplexMatrix, TComplexVector, TQBC, TComplexLUFactorization)

TComplexVector TComplexMatrix::ColumnSpaceProjection(const TComplexVector&) const {
  throw ENotImplemented(u"Not implemented for complex matrices.");
}

TQBR TComplexMatrix::DistanceFromColumnSpace(const TComplexVector&) const {
  throw ENotImplemented(u"Not implemented for complex matrices.");
}
