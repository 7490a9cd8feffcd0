// Free routines of the real decompositions: the Householder reflector and the
// matrix square root.
#pragma once

#include "QBComplexVector.h"
#include "QBRealMatrix.h"

// The reflector P = I − Beta·v·vᵀ with v₀ = 1 that maps x to −Sigma·e₀; a zero
// x gives Beta = 0.
void Householder(const TRealVector &x, TQBR &Sigma, TRealVector &v, TQBR &Beta);
// The symmetric positive semidefinite square root of a symmetric positive
// semidefinite matrix.
TRealMatrix msqrt(const TRealMatrix &A);
