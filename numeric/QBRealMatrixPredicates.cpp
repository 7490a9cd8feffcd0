// Tests that classify a real matrix: the shared predicates (QBMatrixCore.h) and the sign tests of its entries.
#include "QBMatrixCore.h"
#include "QBRealMatrix.h"

template class TMatrixMembers<TRealMatrix, TQBR, TRealVector>;

bool TRealMatrix::IsPositive(TQBR Epsilon) const { return TRealVector(FElements).IsPositive(Epsilon); }
bool TRealMatrix::IsNonNegative(TQBR Epsilon) const { return TRealVector(FElements).IsNonNegative(Epsilon); }
bool TRealMatrix::IsNegative(TQBR Epsilon) const { return TRealVector(FElements).IsNegative(Epsilon); }
bool TRealMatrix::IsNonPositive(TQBR Epsilon) const { return TRealVector(FElements).IsNonPositive(Epsilon); }
