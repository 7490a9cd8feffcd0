// The complex matrix: a record over shared row-major TQBC storage, its special matrices, predicates,
// row operations, elimination and linear systems.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "QBComparer.h"
#include "QBComplex.h"
#include "QBComplexVector.h"
#include "QBNumErrors.h"
#include "QBNumFormat.h"
#include "QBMatrixMembers.h"
#include "QBPollHook.h"
#include "QBRealMatrix.h"

using TComplexMatrixIndexFunction = std::function<TQBC(int32_t, int32_t)>;

// The class of operations that exist for real matrices only.
QB_DECLARE_EXCEPTION(ENotImplemented, Exception)

struct TComplexRowOperationRecord {
  TRowOperationType RowOperationType = roSwap;
  int32_t Row1 = 0;
  int32_t Row2 = 0;
  TQBC Factor;
  friend bool operator==(const TComplexRowOperationRecord& a, const TComplexRowOperationRecord& b) {
    return a.RowOperationType == b.RowOperationType && a.Row1 == b.Row1 && a.Row2 == b.Row2 && a.Factor == b.Factor;
  }
};
using TComplexRowOpSequence = std::vector<TComplexRowOperationRecord>;

// Copies share the element array; "in place" methods change it for every copy and return *this;
// constructors, operators and methods returning a matrix give storage of their own with logging off.
class TComplexMatrix : public TMatrixMembers<TComplexMatrix, TQBC, TComplexVector> {
 public:
  TComplexMatrix();  // the 0×0 matrix
  static TComplexMatrix CreateUninitialized(TMatrixSize ASize);
  TComplexMatrix(std::initializer_list<std::initializer_list<TQBC>> ARows);
  explicit TComplexMatrix(const std::vector<std::vector<TQBC>>& ARows);
  TComplexMatrix(const std::vector<TQBC>& AElements, int32_t ACols);
  TComplexMatrix(TMatrixSize ASize, const TQBC& AVal);
  TComplexMatrix(TMatrixSize ASize, const TComplexMatrixIndexFunction& AFunction);
  // Takes over storage of exactly FRows·FCols elements without copying it.
  TComplexMatrix(TMatrixSize ASize, TComplexStorageRef AElements);
  // A real matrix becomes a complex one with zero imaginary parts.
  TComplexMatrix(const TRealMatrix& AMatrix);
  explicit TComplexMatrix(const TQBC& z);
  TComplexMatrix(const TComplexVector& u, const TComplexVector& v);  // outer product u·vᴴ
  // A vector becomes a column (copied); the empty vector gives the 0×0 matrix.
  TComplexMatrix(const TComplexVector& AVector);
  static TComplexMatrix CreateFromRows(const std::vector<TComplexVector>& ARows);
  static TComplexMatrix CreateFromColumns(const std::vector<TComplexVector>& AColumns);
  static TComplexMatrix CreateDiagonal(const TComplexVector& AElements);
  static TComplexMatrix Create(const TComplexMatrix& AMatrix);
  static TComplexMatrix CreateDiagonal(const std::vector<TQBC>& AElements);
  static TComplexMatrix CreateDiagonal(int32_t ASize, const TQBC& AVal);
  static TComplexMatrix CreateBlocks(const std::vector<TComplexMatrix>& ABlocks, int32_t ACols);
  static TComplexMatrix DirectSum(const std::vector<TComplexMatrix>& ABlocks);
  static TComplexMatrix DirectSum(const TComplexMatrix& A, const TComplexMatrix& B);

  int32_t Rows() const { return FSize.FRows; }
  int32_t Cols() const { return FSize.FCols; }
  TMatrixSize Size() const { return FSize; }
  void SetSize(TMatrixSize ASize);
  int32_t ElementCount() const { return FSize.FRows * FSize.FCols; }
  bool IsEmpty() const { return ElementCount() == 0; }
  // Unchecked access to the shared storage, row-major.
  TQBC& operator()(int32_t i, int32_t j) const {
    return (*FElements)[static_cast<std::size_t>(i) * static_cast<std::size_t>(FSize.FCols) + j];
  }
  TQBC* Data() const { return FElements->data(); }
  const TComplexStorageRef& Storage() const { return FElements; }
  bool SharesStorageWith(const TComplexMatrix& AOther) const { return FElements == AOther.FElements; }
  // Only a one-column matrix converts; the vector shares the matrix's storage.
  explicit operator TComplexVector() const;

  TComplexMatrix& AddRow(const TComplexVector& ARow);

  TComplexMatrix Sqr() const;
  TComplexMatrix HermitianSquare() const;
  TQBC Trace() const;

  TComplexMatrix Apply(const TComplexFunctionRef& AFunction) const;
  TComplexMatrix Replace(const TComplexPredicate& APredicate, const TQBC& ANewValue) const;
  TComplexMatrix Replace(const TQBC& AOldValue, const TQBC& ANewValue, TQBR Epsilon = 0) const;
  TComplexMatrix Replace(const TQBC& ANewValue) const;
  TRealMatrix Abs() const;
  TRealMatrix RealPart() const;
  TRealMatrix ImaginaryPart() const;
  TComplexMatrix& Defuzz(double Eps);
  TComplexMatrix Clone() const;
  TComplexMatrix Transpose() const;
  TComplexMatrix Adjoint() const;
  TComplexVector Vectorization() const;  // column-major
  TComplexVector AsVector() const;       // row-major
  TComplexMatrix& Sort(const IComparer<TQBC>& AComparer);
  TComplexMatrix& SafeSort(const IComparer<TQBC>& AComparer);
  TComplexMatrix& Shuffle();
  TComplexMatrix& Reverse();
  String str(const TFormatOptions& AOptions) const;

  TQBR Norm() const;
  TQBR NormSqr() const;
  TQBR pNorm(TQBR p) const;
  TQBR kNorm(int32_t k) const;
  TQBR MaxNorm() const;
  TQBR SumNorm() const;
  TQBR MaxColSumNorm() const;
  TQBR MaxRowSumNorm() const;

  bool IsHermitian(TQBR Epsilon = 0) const;
  bool IsSkewHermitian(TQBR Epsilon = 0) const;
  bool IsUnitary(TQBR Epsilon = 0) const;

  // Row operations (in place); logged while logging is on.
  TComplexMatrix& RowSwap(int32_t ARow1, int32_t ARow2);
  TComplexMatrix& RowScale(int32_t ARow, const TQBC& AFactor);
  TComplexMatrix& RowAddMul(int32_t ATarget, int32_t ASource, const TQBC& AFactor, bool ADefuzz = false,
                            int32_t AFirstCol = 0);
  TComplexMatrix& RowOp(const TComplexRowOperationRecord& ARowOp);
  // The log: the valid entries, their running determinant factor and whether logging is on.
  TComplexRowOpSequence RowOpSeq() const;
  int32_t RowOpCount() const { return FRowOpCount; }
  TQBC RowOpFactor() const { return FRowOpFactor; }
  bool CollectRowOpData() const { return _FCollectRowOpData; }
  void BeginCollectRowOps();

  TComplexMatrix RowEchelonForm(bool CollectRowOps = false) const;
  TComplexMatrix ReducedRowEchelonForm(bool CollectRowOps = false) const;
  int32_t Rank() const;
  int32_t Nullity() const;
  bool IsSingular() const;
  void LU(TComplexMatrix& P, TComplexMatrix& L, TComplexMatrix& U) const;
  TQBC Determinant() const;
  TComplexMatrix Inverse() const;
  bool TryInvert(TComplexMatrix& AInverse) const;
  TQBC Minor(int32_t ARow, int32_t ACol) const;
  TQBC Cofactor(int32_t ARow, int32_t ACol) const;
  TComplexMatrix CofactorMatrix() const;
  TComplexMatrix AdjugateMatrix() const;
  TComplexMatrix ColumnSpaceBasis() const;
  // Decompositions and the spectrum.
  void QR(TComplexMatrix& Q, TComplexMatrix& R) const;
  void Hessenberg(TComplexMatrix& A, TComplexMatrix& U) const;
  TComplexMatrix SimilarHessenberg() const;
  bool Cholesky(TComplexMatrix& R) const;
  TComplexMatrix GramSchmidt() const;
  TComplexMatrix& InplaceGramSchmidt(int32_t FirstCol, int32_t LastCol);
  TComplexVector UnsortedEigenvalues() const;
  TComplexVector eigenvalues() const;
  TComplexVector spectrum() const { return eigenvalues(); }
  bool eigenvectors(TComplexVector& AEigenvalues, TComplexMatrix& AEigenvectors, bool ASkipVerify = false) const;
  TComplexVector EigenvectorOf(const TQBC& lambda) const;
  bool IsEigenvector(const TComplexVector& u, TQBR Epsilon = 0) const;
  bool IsEigenpair(const TQBC& lambda, const TComplexVector& u, TQBR Epsilon = 0) const;
  bool TryEigenvalueOf(const TComplexVector& u, TQBC& AEigenvalue, TQBR Epsilon = 0) const;
  TQBC EigenvalueOf(const TComplexVector& u, TQBR Epsilon = 0) const;
  TQBR SpectralRadius() const;
  TRealVector SingularValues() const;
  TQBR SpectralNorm() const;
  TQBR ConditionNumber(int32_t p = 2) const;
  TComplexMatrix Modulus() const;
  bool IsPositiveDefinite(TQBR Epsilon = 0) const;
  bool IsPositiveSemiDefinite(TQBR Epsilon = 0) const;
  bool IsNegativeDefinite(TQBR Epsilon = 0) const;
  bool IsNegativeSemiDefinite(TQBR Epsilon = 0) const;
  bool IsIndefinite(TQBR Epsilon = 0) const;

  // Real-only operations: they raise ENotImplemented.
  TComplexVector ColumnSpaceProjection(const TComplexVector& AVector) const;
  TQBR DistanceFromColumnSpace(const TComplexVector& AVector) const;

 private:
  void AddRowOp(TRowOperationType AType, int32_t ARow1, int32_t ARow2, const TQBC& AFactor);

  TMatrixSize FSize;
  TComplexStorageRef FElements;
  std::shared_ptr<TComplexRowOpSequence> FRowOpSeq;
  int32_t FRowOpCount = 0;
  TQBC FRowOpFactor = TQBC(1, 0);
  bool _FCollectRowOpData = false;
};

extern const TComplexMatrix EmptyComplexMatrix;

TComplexMatrix operator-(const TComplexMatrix& A);
TComplexMatrix operator+(const TComplexMatrix& A, const TComplexMatrix& B);
TComplexMatrix operator-(const TComplexMatrix& A, const TComplexMatrix& B);
TComplexMatrix operator+(const TComplexMatrix& A, const TQBC& x);
TComplexMatrix operator-(const TComplexMatrix& A, const TQBC& x);
TComplexMatrix operator*(const TComplexMatrix& A, const TComplexMatrix& B);
TComplexMatrix operator*(const TQBC& x, const TComplexMatrix& A);
TComplexMatrix operator*(const TComplexMatrix& A, const TQBC& x);
TComplexMatrix operator/(const TComplexMatrix& A, const TQBC& x);
bool operator==(const TComplexMatrix& A, const TComplexMatrix& B);
bool operator!=(const TComplexMatrix& A, const TComplexMatrix& B);
TComplexMatrix HadamardProduct(const TComplexMatrix& A, const TComplexMatrix& B);
bool SameMatrixEps(const TComplexMatrix& A, const TComplexMatrix& B, TQBR Epsilon = 0);
TComplexMatrix Trunc(const TComplexMatrix& A);
TComplexMatrix Round(const TComplexMatrix& A);

// The complex element rules shared by the complex-matrix units.
namespace QBComplexMatrixRules {
bool HasNaN(const TQBC& z);
// Both parts zero within Epsilon (0 standing for 1e-16); never a test on the modulus.
bool ElementIsZero(const TQBC& z, TQBR Epsilon = 0);
// Both pairs of parts agree by SameValue with Epsilon.
bool ElementsAgree(const TQBC& a, const TQBC& b, TQBR Epsilon = 0);
}  // namespace QBComplexMatrixRules

// A·v as a vector (the column-matrix product).
TComplexVector MatrixTimesVector(const TComplexMatrix& A, const TComplexVector& v);

// Special matrices.
TComplexMatrix ComplexIdentityMatrix(int32_t n);
TComplexMatrix CirculantMatrix(const TComplexVector& v);
TComplexMatrix ToeplitzMatrix(const TComplexVector& AFirstRow, const TComplexVector& AFirstCol);
TComplexMatrix HankelMatrix(const TComplexVector& AFirstRow, const TComplexVector& ALastCol);
TComplexMatrix VandermondeMatrix(const TComplexVector& x, int32_t ACols = 0);
TComplexMatrix ReflectionMatrix(const TComplexVector& v);

// Reflector data of x: H = I − Beta·v·vᴴ maps x to −Sigma·e₀.
void Householder(const TComplexVector& x, TQBC& Sigma, TComplexVector& v, TQBC& Beta);
// The positive semidefinite Hermitian square root.
TComplexMatrix msqrt(const TComplexMatrix& A);

// Elimination and systems.
void LUDecompose(const TComplexMatrix& A, TComplexMatrix& LU, TIndexArray& P);
TComplexMatrix MatrixPower(const TComplexMatrix& A, int32_t n);
TComplexVector ForwardSubstitution(const TComplexMatrix& L, const TComplexVector& b, bool UnitDiagonal = false);
bool ForwardSubstitution(const TComplexMatrix& L, const TComplexVector& b, TComplexVector& x,
                         bool UnitDiagonal = false);
TComplexVector BackSubstitution(const TComplexMatrix& U, const TComplexVector& b);
bool BackSubstitution(const TComplexMatrix& U, const TComplexVector& b, TComplexVector& x);
TComplexVector LUSysSolve(const TComplexMatrix& LU, const TIndexArray& P, const TComplexVector& b);
bool TryLUSysSolve(const TComplexMatrix& LU, const TIndexArray& P, const TComplexVector& b, TComplexVector& x);
TComplexVector SysSolve(const TComplexMatrix& A, const TComplexVector& b);
TComplexMatrix SysSolve(const TComplexMatrix& A, const TComplexMatrix& B);
bool TrySysSolve(const TComplexMatrix& A, const TComplexMatrix& B, TComplexMatrix& X);
// The coefficients c₀ … cₙ solving (Vᵀ·V)·c = Vᵀ·Y with the plain transpose of the Vandermonde matrix.
TComplexVector LeastSquaresPolynomialFit(const TComplexVector& X, const TComplexVector& Y, int32_t n);
