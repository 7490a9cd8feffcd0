// The members the real and the complex matrix records share, written once over the scalar: the size
// record, the shared row-major storage and its construction, element access, rows, columns and diagonals,
// submatrices and augmentation, the shape operations, the logged row operations and elimination, the
// operations through one LU factorisation, and the predicates. A record derives from
// TMatrixMembers<itself, scalar, vector>; the definitions are in QBMatrixCore.h.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

#include "QBComparer.h"
#include "QBComponentArray.h"
#include "QBGeometry.h"
#include "QBNumFormat.h"
#include "QBNumUtils.h"

class TRealMatrix;
class TRealVector;

struct TMatrixSize {
  int32_t FRows = 0;
  int32_t FCols = 0;

  constexpr TMatrixSize() = default;
  // The validating constructors: a dimension below 1 raises "A matrix must have size at least 1×1.".
  TMatrixSize(int32_t Rows, int32_t Cols);
  TMatrixSize(int32_t Size);
  TMatrixSize(TSize APlatformSize);  // rows = cy, columns = cx
  static constexpr TMatrixSize Unvalidated(int32_t Rows, int32_t Cols) {
    TMatrixSize s;
    s.FRows = Rows;
    s.FCols = Cols;
    return s;
  }

  int32_t Rows() const { return FRows; }
  int32_t Cols() const { return FCols; }
  int32_t ElementCount() const { return FRows * FCols; }
  int32_t SmallestDimension() const { return FRows < FCols ? FRows : FCols; }
  TMatrixSize TransposeSize() const { return Unvalidated(FCols, FRows); }
  bool IsSquare() const { return FRows == FCols; }
  operator TSize() const { return TSize{FCols, FRows}; }
  friend bool operator==(TMatrixSize a, TMatrixSize b) { return a.FRows == b.FRows && a.FCols == b.FCols; }
  friend TMatrixSize operator+(TMatrixSize a, TMatrixSize b) {
    return Unvalidated(a.FRows + b.FRows, a.FCols + b.FCols);
  }
};

enum TRowOperationType : uint8_t { roSwap, roScale, roAddMul };

template <typename T>
struct TRowOperationRecord {
  TRowOperationType RowOperationType = roSwap;
  int32_t Row1 = 0;
  int32_t Row2 = 0;
  T Factor = T();
  friend bool operator==(const TRowOperationRecord&, const TRowOperationRecord&) = default;
};
using TIndexArray = std::vector<int32_t>;

// Copies share the element array; "in place" methods change it for every copy and return *this;
// constructors, operators and methods returning a matrix give storage of its own with logging off.
template <typename TMatrix, typename T, typename TVector>
class TMatrixMembers {
 public:
  using TStorage = TComponentArray<T>;
  using TStorageRef = std::shared_ptr<TStorage>;
  using TRowOp = TRowOperationRecord<T>;
  using TRowOpSequence = std::vector<TRowOp>;
  using TIndexFunction = std::function<T(int32_t, int32_t)>;
  // A scalar argument: a real by value, a complex number by reference.
  using TScalarArg = std::conditional_t<std::is_same_v<T, TQBR>, TQBR, const T&>;

  TMatrixMembers();  // the 0×0 matrix
  TMatrixMembers(std::initializer_list<std::initializer_list<T>> ARows);
  explicit TMatrixMembers(const std::vector<std::vector<T>>& ARows);
  TMatrixMembers(const std::vector<T>& AElements, int32_t ACols);
  TMatrixMembers(TMatrixSize ASize, TScalarArg AVal);
  // AFunction receives the 1-based row and column.
  TMatrixMembers(TMatrixSize ASize, const TIndexFunction& AFunction);
  // Takes over storage of exactly FRows·FCols elements without copying it.
  TMatrixMembers(TMatrixSize ASize, TStorageRef AElements);
  // A vector becomes a column (copied); the empty vector gives the 0×0 matrix.
  TMatrixMembers(const TVector& AVector);
  // The outer product u·vᴴ (u·vᵀ for real vectors).
  TMatrixMembers(const TVector& u, const TVector& v);
  explicit TMatrixMembers(TScalarArg x);

  static TMatrix CreateUninitialized(TMatrixSize ASize);
  static TMatrix Create(const TMatrix& AMatrix);
  static TMatrix CreateFromRows(const std::vector<TVector>& ARows);
  static TMatrix CreateFromColumns(const std::vector<TVector>& AColumns);
  static TMatrix CreateDiagonal(const std::vector<T>& AElements);
  static TMatrix CreateDiagonal(const TVector& AElements);
  static TMatrix CreateDiagonal(int32_t ASize, TScalarArg AVal);
  static TMatrix CreateBlocks(const std::vector<TMatrix>& ABlocks, int32_t ACols);
  static TMatrix DirectSum(const std::vector<TMatrix>& ABlocks);
  static TMatrix DirectSum(const TMatrix& A, const TMatrix& B);

  // Only a one-column matrix converts; the vector shares the matrix's storage.
  explicit operator TVector() const;

  int32_t Rows() const { return FSize.FRows; }
  int32_t Cols() const { return FSize.FCols; }
  TMatrixSize Size() const { return FSize; }
  void SetSize(TMatrixSize ASize);
  int32_t ElementCount() const { return FSize.FRows * FSize.FCols; }
  bool IsEmpty() const { return ElementCount() == 0; }
  // Unchecked access to the shared storage, row-major.
  T& operator()(int32_t i, int32_t j) const {
    return (*FElements)[static_cast<std::size_t>(i) * static_cast<std::size_t>(FSize.FCols) + j];
  }
  T* Data() const { return FElements->data(); }
  const TStorageRef& Storage() const { return FElements; }
  bool SharesStorageWith(const TMatrix& AOther) const { return FElements == AOther.FElements; }

  TMatrix& AddRow(const TVector& ARow);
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

  TMatrix Sqr() const;
  TMatrix HermitianSquare() const;  // Aᴴ·A
  T Trace() const;
  TRealMatrix Abs() const;
  TMatrix Clone() const;
  TMatrix Transpose() const;
  TVector Vectorization() const;  // column-major
  TVector AsVector() const;       // row-major
  TMatrix& Sort(const IComparer<T>& AComparer);
  TMatrix& SafeSort(const IComparer<T>& AComparer);
  TMatrix& Shuffle();
  TMatrix& Reverse();
  String str(const TFormatOptions& AOptions) const;

  // The norms of the elements as one vector, and the largest column and row sums of magnitudes.
  TQBR pNorm(TQBR p) const;
  TQBR kNorm(int32_t k) const;
  TQBR MaxColSumNorm() const;
  TQBR MaxRowSumNorm() const;

  // Row operations (in place); logged while logging is on.
  TMatrix& RowSwap(int32_t ARow1, int32_t ARow2);
  TMatrix& RowScale(int32_t ARow, TScalarArg AFactor);
  TMatrix& RowAddMul(int32_t ATarget, int32_t ASource, TScalarArg AFactor, bool ADefuzz = false, int32_t AFirstCol = 0);
  TMatrix& RowOp(const TRowOp& ARowOp);
  // The log: the valid entries, their running determinant factor and whether logging is on.
  TRowOpSequence RowOpSeq() const;
  int32_t RowOpCount() const { return FRowOpCount; }
  T RowOpFactor() const { return FRowOpFactor; }
  bool CollectRowOpData() const { return _FCollectRowOpData; }

  TMatrix RowEchelonForm(bool CollectRowOps = false) const;
  TMatrix ReducedRowEchelonForm(bool CollectRowOps = false) const;
  int32_t Rank() const;
  int32_t Nullity() const;
  bool IsSingular() const;
  void LU(TMatrix& P, TMatrix& L, TMatrix& U) const;
  T Determinant() const;
  TMatrix Inverse() const;
  bool TryInvert(TMatrix& AInverse) const;
  T Minor(int32_t ARow, int32_t ACol) const;
  T Cofactor(int32_t ARow, int32_t ACol) const;
  TMatrix CofactorMatrix() const;
  TMatrix AdjugateMatrix() const;
  TMatrix ColumnSpaceBasis() const;

  // Through the singular values and the eigenvalues (the decomposition units).
  TRealVector SingularValues() const;
  TQBR SpectralNorm() const;
  TQBR ConditionNumber(int32_t p = 2) const;
  // Self-adjoint within Epsilon, with eigenvalues of the sign named.
  bool IsPositiveDefinite(TQBR Epsilon = 0) const;
  bool IsPositiveSemiDefinite(TQBR Epsilon = 0) const;
  bool IsNegativeDefinite(TQBR Epsilon = 0) const;
  bool IsNegativeSemiDefinite(TQBR Epsilon = 0) const;
  bool IsIndefinite(TQBR Epsilon = 0) const;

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
  // Starts a fresh log on this matrix.
  void BeginCollectRowOps();

  TMatrixSize FSize;
  TStorageRef FElements;
  std::shared_ptr<TRowOpSequence> FRowOpSeq;
  int32_t FRowOpCount = 0;
  T FRowOpFactor = T(1);
  bool _FCollectRowOpData = false;

 private:
  void LogRowOp(TRowOperationType AType, int32_t ARow1, int32_t ARow2, TScalarArg AFactor);
  const TMatrix& Self() const { return static_cast<const TMatrix&>(*this); }
  TMatrix& Self() { return static_cast<TMatrix&>(*this); }
};

// The substitution and system routines of one matrix record TMatrix with vectors TVector (defined by
// QB_MATRIX_SOLVE_ROUTINES in QBMatrixCore.h).
#define QB_DECLARE_MATRIX_SOLVE_ROUTINES(TMatrix, TVector)                                                    \
  void LUDecompose(const TMatrix& A, TMatrix& LU, TIndexArray& P);                                          \
  TMatrix MatrixPower(const TMatrix& A, int32_t n);                                                         \
  TVector ForwardSubstitution(const TMatrix& L, const TVector& b, bool UnitDiagonal = false);               \
  bool ForwardSubstitution(const TMatrix& L, const TVector& b, TVector& x, bool UnitDiagonal = false);      \
  TVector BackSubstitution(const TMatrix& U, const TVector& b);                                             \
  bool BackSubstitution(const TMatrix& U, const TVector& b, TVector& x);                                    \
  TVector LUSysSolve(const TMatrix& LU, const TIndexArray& P, const TVector& b);                            \
  bool TryLUSysSolve(const TMatrix& LU, const TIndexArray& P, const TVector& b, TVector& x);                \
  TVector SysSolve(const TMatrix& A, const TVector& b);                                                     \
  TMatrix SysSolve(const TMatrix& A, const TMatrix& B);                                                     \
  bool TrySysSolve(const TMatrix& A, const TMatrix& B, TMatrix& X);                                         \
  /* The coefficients c₀ … cₙ solving (Vᵀ·V)·c = Vᵀ·Y with the plain transpose of the Vandermonde matrix. */ \
  TVector LeastSquaresPolynomialFit(const TVector& X, const TVector& Y, int32_t n);                         \
  /* A·v as a vector (the column-matrix product). */                                                        \
  TVector MatrixTimesVector(const TMatrix& A, const TVector& v);
