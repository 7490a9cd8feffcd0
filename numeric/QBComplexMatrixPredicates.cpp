// Tests that classify a complex matrix: the shared predicates (QBMatrixCore.h) and the Hermitian forms.
#include "QBComplexMatrix.h"
#include "QBMatrixCore.h"

template class TMatrixMembers<TComplexMatrix, TQBC, TComplexVector>;

bool TComplexMatrix::IsHermitian(TQBR Epsilon) const { return IsSquare() && SameMatrixEps(*this, Adjoint(), Epsilon); }

bool TComplexMatrix::IsSkewHermitian(TQBR Epsilon) const {
  return IsSquare() && SameMatrixEps(*this, -Adjoint(), Epsilon);
}

bool TComplexMatrix::IsUnitary(TQBR Epsilon) const { return IsSquare() && (Adjoint() * *this).IsIdentity(Epsilon); }
