// The members the real and the complex matrix records share, written once over the scalar: rows,
// columns and diagonals, submatrices and augmentation, and the predicates. A record derives from TMatrixMembers<itself, scalar, vector>.
#pragma once

#include <cstdint>
#include <vector>

#include "QBNumUtils.h"

template <typename TMatrix, typename TScalar, typename TVector>
class TMatrixMembers {
 public:
  TVector GetRow(int32_t ARow) const;
  TVector GetCol(int32_t ACol) const;
  TMatrix& SetRow(int32_t ARowIndex, const TVector& ARow);
  TMatrix& SetCol(int32_t AColIndex, const TVector& ACol);
  TVector GetMainDiagonal() const;
  TMatrix& SetMainDiagonal(const TVector& ADiagonal);
  TVector GetSuperdiagonal() const;
  TMatrix& SetSuperdiagonal(const TVector& ADiagonal);
  TVector GetSubdiagonal() const;
  TMatrix& SetSubdiagonal(const TVector& ADiagonal);
  TVector GetAntidiagonal() const;
  TMatrix& SetAntidiagonal(const TVector& ADiagonal);
  TMatrix Augment(const TMatrix& A) const;
  TMatrix Augment() const;
  TMatrix Submatrix(int32_t ARowToRemove, int32_t AColToRemove, bool AAllowEmpty = false) const;
  TMatrix Submatrix(const std::vector<int32_t>& ARows, const std::vector<int32_t>& ACols) const;
  TMatrix Submatrix(const std::vector<int32_t>& ARows) const;
  TMatrix LeadingPrincipalSubmatrix(int32_t ASize) const;
  TMatrix Lessened() const;
  TMatrix& MakeLowerTriangular();
  TMatrix& MakeUpperTriangular();
  TMatrix& MakeUpperHessenberg();
  // The sum of the magnitudes of row ARow without its diagonal element.
  TQBR DeletedAbsoluteRowSum(int32_t ARow) const;

  // Predicates; a tolerance of 0 stands for the default margin 1e-16 (for complex elements applied to
  // each part, and a NaN part is never zero).
  bool IsRow() const { return Self().Rows() == 1; }
  bool IsColumn() const { return Self().Cols() == 1; }
  bool IsSquare() const { return Self().Rows() == Self().Cols(); }
  int32_t PivotPos(int32_t ARow, TQBR Epsilon = 0) const;
  bool IsZeroRow(int32_t ARow, TQBR Epsilon = 0) const;
  bool IsEssentiallyZeroRow(int32_t ARow, TQBR Epsilon = 0) const;
  int32_t NumZeroRows(TQBR AEpsilon = 0) const;
  int32_t NumTrailingZeroRows(TQBR AEpsilon = 0) const;
  bool IsZeroMatrix(TQBR Epsilon = 0) const;
  bool IsIdentity(TQBR Epsilon = 0) const;
  bool IsDiagonal(TQBR Epsilon = 0) const;
  bool IsScalar(TQBR Epsilon = 0) const;
  bool IsAntiDiagonal(TQBR Epsilon = 0) const;
  bool IsReversal(TQBR Epsilon = 0) const;
  bool IsUpperTriangular(TQBR Epsilon = 0) const;
  bool IsLowerTriangular(TQBR Epsilon = 0) const;
  bool IsTriangular(TQBR Epsilon = 0) const;
  bool IsUpperHessenberg(TQBR Epsilon = 0) const;
  bool IsLowerHessenberg(TQBR Epsilon = 0) const;
  bool IsTridiagonal(TQBR Epsilon = 0) const;
  bool IsUpperBidiagonal(TQBR Epsilon = 0) const;
  bool IsLowerBidiagonal(TQBR Epsilon = 0) const;
  bool IsBidiagonal(TQBR Epsilon = 0) const;
  bool IsRowEchelonForm(TQBR Epsilon = 0) const;
  bool IsReducedRowEchelonForm(TQBR Epsilon = 0) const;
  bool IsSymmetric(TQBR Epsilon = 0) const;
  bool IsSkewSymmetric(TQBR Epsilon = 0) const;
  // Aᵀ·A = I with the plain transpose (no conjugation).
  bool IsOrthogonal(TQBR Epsilon = 0) const;
  // A commutes with its adjoint (the transpose of a real matrix).
  bool IsNormal(TQBR Epsilon = 0) const;
  bool IsBinary(TQBR Epsilon = 0) const;
  bool IsPermutation(TQBR Epsilon = 0) const;
  bool IsCirculant(TQBR Epsilon = 0) const;
  bool IsToeplitz(TQBR Epsilon = 0) const;
  bool IsHankel(TQBR Epsilon = 0) const;
  bool IsCentrosymmetric(TQBR Epsilon = 0) const;
  bool IsVandermonde(TQBR Epsilon = 0) const;
  bool CommutesWith(const TMatrix& A, TQBR Epsilon = 0) const;
  bool IsIdempotent(TQBR Epsilon = 0) const;
  bool IsInvolution(TQBR Epsilon = 0) const;
  bool IsNilpotent(TQBR Epsilon = 0) const;
  int32_t NilpotencyIndex(TQBR Epsilon = 0) const;
  bool IsDiagonallyDominant() const;
  bool IsStrictlyDiagonallyDominant() const;

 protected:
  // Raises "The specified row does not exist." for a row outside the matrix.
  void CheckRowIndex(int32_t ARow) const;

 private:
  const TMatrix& Self() const { return static_cast<const TMatrix&>(*this); }
  TMatrix& Self() { return static_cast<TMatrix&>(*this); }
};
