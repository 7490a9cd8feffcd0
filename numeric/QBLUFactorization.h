// The LU factorisation of a square real or complex matrix, made once and used for its determinant,
// singularity, solves, inverse and condition estimate.
#pragma once

#include <cstdint>

#include "QBComplexMatrix.h"
#include "QBRealMatrix.h"

template <typename TScalar>
struct TLinearAlgebraTypes;
template <>
struct TLinearAlgebraTypes<TQBR> {
  using TMatrix = TRealMatrix;
  using TVector = TRealVector;
};
template <>
struct TLinearAlgebraTypes<TQBC> {
  using TMatrix = TComplexMatrix;
  using TVector = TComplexVector;
};

// P·A = L·U by partial pivoting (see LUDecompose). A column without a pivot (its largest candidate within
// the elimination margin) makes the matrix singular: the determinant is then 0 and solves fail.
template <typename TScalar>
class TLUFactorization {
 public:
  using TMatrix = typename TLinearAlgebraTypes<TScalar>::TMatrix;
  using TVector = typename TLinearAlgebraTypes<TScalar>::TVector;

  // Raises for a non-square matrix ("LU decomposition only implemented for square matrices.") and an
  // empty one ("Matrix is empty.").
  explicit TLUFactorization(const TMatrix& A);

  int32_t Size() const { return FLU.Rows(); }
  // L's multipliers below the diagonal, U on and above it.
  const TMatrix& Factors() const { return FLU; }
  // The row exchanged with row k at step k, or −1 where column k has no pivot.
  const TIndexArray& Pivots() const { return FPivots; }
  bool IsSingular() const { return PivotSign(FPivots) == 0; }
  TMatrix P() const;
  TMatrix L() const;
  TMatrix U() const;
  TScalar Determinant() const;

  // The solves raise "LUSysSolve: RHS is of wrong dimension." for a right-hand side of another height
  // and "BackSubstitution: Matrix is singular." when U has a negligible diagonal element; the Try forms
  // answer false instead (after the same dimension check, "TryLUSysSolve: …").
  TVector Solve(const TVector& b) const;
  bool TrySolve(const TVector& b, TVector& x) const;
  TMatrix Solve(const TMatrix& B) const;
  bool TrySolve(const TMatrix& B, TMatrix& X) const;
  TMatrix Inverse() const;
  bool TryInverse(TMatrix& AInverse) const;

  // An estimate (from below, usually within a factor 3) of the 1-norm condition number ‖A‖₁·‖A⁻¹‖₁ by
  // Hager's method: a few solves with A and Aᴴ instead of the inverse. Infinite when singular.
  TQBR ConditionEstimate() const;

 private:
  TMatrix FLU;
  TIndexArray FPivots;
  TQBR FNorm1 = 0;
};

using TRealLUFactorization = TLUFactorization<TQBR>;
using TComplexLUFactorization = TLUFactorization<TQBC>;

extern template class TLUFactorization<TQBR>;
extern template class TLUFactorization<TQBC>;
