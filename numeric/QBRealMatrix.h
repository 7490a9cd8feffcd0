// The real matrix: size record, the matrix over shared row-major storage, special matrices, predicates,
// row operations, elimination and linear systems.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "QBGeometry.h"
#include "QBMatrixMembers.h"
#include "QBPollHook.h"
#include "QBRealVector.h"

class TComplexVector;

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

struct TRealRowOperationRecord {
  TRowOperationType RowOperationType = roSwap;
  int32_t Row1 = 0;
  int32_t Row2 = 0;
  TQBR Factor = 0;
  friend bool operator==(const TRealRowOperationRecord&, const TRealRowOperationRecord&) = default;
};
using TRealRowOpSequence = std::vector<TRealRowOperationRecord>;
using TIndexArray = std::vector<int32_t>;
using TMatrixIndexFunction = std::function<TQBR(int32_t, int32_t)>;

// Copies share the element array; "in place" methods change it for every copy and return *this;
// constructors, operators and methods returning a matrix give storage of its own with logging off.
class TRealMatrix : public TMatrixMembers<TRealMatrix, TQBR, TRealVector> {
 public:
  TRealMatrix();  // the 0×0 matrix
  static TRealMatrix CreateUninitialized(TMatrixSize ASize);
  TRealMatrix(std::initializer_list<std::initializer_list<TQBR>> ARows);
  explicit TRealMatrix(const std::vector<std::vector<TQBR>>& ARows);
  TRealMatrix(const std::vector<TQBR>& AElements, int32_t ACols);
  TRealMatrix(TMatrixSize ASize, TQBR AVal);
  TRealMatrix(const TRealVector& u, const TRealVector& v);  // outer product
  TRealMatrix(TMatrixSize ASize, const TMatrixIndexFunction& AFunction);
  // Takes over storage of exactly FRows·FCols reals without copying it.
  TRealMatrix(TMatrixSize ASize, TRealStorageRef AElements);
  // A vector becomes a column (copied); the empty vector gives the 0×0 matrix.
  TRealMatrix(const TRealVector& AVector);
  explicit TRealMatrix(TQBR x);
  static TRealMatrix Create(const TRealMatrix& AMatrix);
  static TRealMatrix CreateFromRows(const std::vector<TRealVector>& ARows);
  static TRealMatrix CreateFromColumns(const std::vector<TRealVector>& AColumns);
  static TRealMatrix CreateDiagonal(const std::vector<TQBR>& AElements);
  static TRealMatrix CreateDiagonal(const TRealVector& AElements);
  static TRealMatrix CreateDiagonal(int32_t ASize, TQBR AVal);
  static TRealMatrix CreateBlocks(const std::vector<TRealMatrix>& ABlocks, int32_t ACols);
  static TRealMatrix DirectSum(const std::vector<TRealMatrix>& ABlocks);
  static TRealMatrix DirectSum(const TRealMatrix& A, const TRealMatrix& B);

  // Only a one-column matrix converts; the vector shares the matrix's storage.
  explicit operator TRealVector() const;

  int32_t Rows() const { return FSize.FRows; }
  int32_t Cols() const { return FSize.FCols; }
  TMatrixSize Size() const { return FSize; }
  void SetSize(TMatrixSize ASize);
  int32_t ElementCount() const { return FSize.FRows * FSize.FCols; }
  bool IsEmpty() const { return ElementCount() == 0; }
  // Unchecked access to the shared storage, row-major.
  TQBR& operator()(int32_t i, int32_t j) const {
    return (*FElements)[static_cast<std::size_t>(i) * static_cast<std::size_t>(FSize.FCols) + j];
  }
  TQBR* Data() const { return FElements->data(); }
  const TRealStorageRef& Storage() const { return FElements; }
  bool SharesStorageWith(const TRealMatrix& AOther) const { return FElements == AOther.FElements; }

  TRealMatrix& AddRow(const TRealVector& ARow);

  TRealMatrix Sqr() const;
  TRealMatrix HermitianSquare() const;
  TQBR Trace() const;

  TRealMatrix Apply(const TRealFunctionRef& AFunction) const;
  TRealMatrix Replace(const TRealPredicate& APredicate, TQBR ANewValue) const;
  TRealMatrix Replace(TQBR AOldValue, TQBR ANewValue, TQBR Epsilon = 0) const;
  TRealMatrix Replace(TQBR ANewValue) const;
  TRealMatrix Abs() const;
  TRealMatrix& Defuzz(double Eps);
  TRealMatrix Clone() const;
  TRealMatrix Transpose() const;
  TRealVector Vectorization() const;
  TRealVector AsVector() const;
  TRealMatrix& Sort();
  TRealMatrix& Sort(const IComparer<TQBR>& AComparer);
  TRealMatrix& SafeSort(const IComparer<TQBR>& AComparer);
  TRealMatrix& Shuffle();
  TRealMatrix& Reverse();
  String str(const TFormatOptions& AOptions) const;

  TQBR Norm() const;
  TQBR NormSqr() const;
  TQBR pNorm(TQBR p) const;
  TQBR kNorm(int32_t k) const;
  TQBR MaxNorm() const;
  TQBR SumNorm() const;
  TQBR MaxColSumNorm() const;
  TQBR MaxRowSumNorm() const;

  bool IsPositive(TQBR Epsilon = 0) const;
  bool IsNonNegative(TQBR Epsilon = 0) const;
  bool IsNegative(TQBR Epsilon = 0) const;
  bool IsNonPositive(TQBR Epsilon = 0) const;

  // Row operations (in place); logged while logging is on.
  TRealMatrix& RowSwap(int32_t ARow1, int32_t ARow2);
  TRealMatrix& RowScale(int32_t ARow, TQBR AFactor);
  TRealMatrix& RowAddMul(int32_t ATarget, int32_t ASource, TQBR AFactor, bool ADefuzz = false, int32_t AFirstCol = 0);
  TRealMatrix& RowOp(const TRealRowOperationRecord& ARowOp);
  // The log: the valid entries, their running determinant factor and whether logging is on.
  TRealRowOpSequence RowOpSeq() const;
  int32_t RowOpCount() const { return FRowOpCount; }
  TQBR RowOpFactor() const { return FRowOpFactor; }
  bool CollectRowOpData() const { return _FCollectRowOpData; }

  TRealMatrix RowEchelonForm(bool CollectRowOps = false) const;
  TRealMatrix ReducedRowEchelonForm(bool CollectRowOps = false) const;
  int32_t Rank() const;
  int32_t Nullity() const;
  bool IsSingular() const;
  void LU(TRealMatrix& P, TRealMatrix& L, TRealMatrix& U) const;
  TQBR Determinant() const;
  TRealMatrix Inverse() const;
  bool TryInvert(TRealMatrix& AInverse) const;
  TQBR Minor(int32_t ARow, int32_t ACol) const;
  TQBR Cofactor(int32_t ARow, int32_t ACol) const;
  TRealMatrix CofactorMatrix() const;
  TRealMatrix AdjugateMatrix() const;
  TRealMatrix ColumnSpaceBasis() const;
  TRealVector ColumnSpaceProjection(const TRealVector& AVector) const;
  TQBR DistanceFromColumnSpace(const TRealVector& AVector) const;

  // Decompositions and eigenvalues (QBRealMatrixDecomp.cpp; include QBComplexVector.h to use the
  // complex results).
  TRealMatrix SimilarHessenberg() const;
  void Hessenberg(TRealMatrix& A, TRealMatrix& U) const;
  void QR(TRealMatrix& Q, TRealMatrix& R) const;
  bool Cholesky(TRealMatrix& R) const;
  TRealMatrix& InplaceGramSchmidt(int32_t FirstCol, int32_t LastCol);
  TRealMatrix GramSchmidt() const;
  TComplexVector UnsortedEigenvalues() const;
  TComplexVector eigenvalues() const;
  TComplexVector spectrum() const;
  bool eigenvectors(TRealVector& AEigenvalues, TRealMatrix& AEigenvectors, bool ASkipVerify = false) const;
  TRealVector EigenvectorOf(TQBR lambda) const;
  bool IsEigenvector(const TRealVector& u, TQBR Epsilon = 0) const;
  bool IsEigenpair(TQBR lambda, const TRealVector& u, TQBR Epsilon = 0) const;
  bool TryEigenvalueOf(const TRealVector& u, TQBR& AEigenvalue, TQBR Epsilon = 0) const;
  TQBR EigenvalueOf(const TRealVector& u, TQBR Epsilon = 0) const;
  TQBR SpectralRadius() const;
  TRealVector SingularValues() const;
  TQBR SpectralNorm() const;
  TQBR ConditionNumber(int32_t p = 2) const;
  TRealMatrix Modulus() const;
  bool IsPositiveDefinite(TQBR Epsilon = 0) const;
  bool IsPositiveSemiDefinite(TQBR Epsilon = 0) const;
  bool IsNegativeDefinite(TQBR Epsilon = 0) const;
  bool IsNegativeSemiDefinite(TQBR Epsilon = 0) const;
  bool IsIndefinite(TQBR Epsilon = 0) const;

 private:
  void StartRowOpLog();
  void LogRowOp(TRowOperationType AType, int32_t ARow1, int32_t ARow2, TQBR AFactor);

  TMatrixSize FSize;
  TRealStorageRef FElements;
  std::shared_ptr<TRealRowOpSequence> FRowOpSeq;
  int32_t FRowOpCount = 0;
  TQBR FRowOpFactor = 1;
  bool _FCollectRowOpData = false;
};

extern const TRealMatrix EmptyRealMatrix;

TRealMatrix operator-(const TRealMatrix& A);
TRealMatrix operator+(const TRealMatrix& A, const TRealMatrix& B);
TRealMatrix operator-(const TRealMatrix& A, const TRealMatrix& B);
TRealMatrix operator+(const TRealMatrix& A, TQBR x);
TRealMatrix operator-(const TRealMatrix& A, TQBR x);
TRealMatrix operator*(const TRealMatrix& A, const TRealMatrix& B);
TRealMatrix operator*(TQBR x, const TRealMatrix& A);
TRealMatrix operator*(const TRealMatrix& A, TQBR x);
TRealMatrix operator/(const TRealMatrix& A, TQBR x);
bool operator==(const TRealMatrix& A, const TRealMatrix& B);
bool operator!=(const TRealMatrix& A, const TRealMatrix& B);
bool operator<(const TRealMatrix& A, const TRealMatrix& B);
bool operator<=(const TRealMatrix& A, const TRealMatrix& B);
bool operator>(const TRealMatrix& A, const TRealMatrix& B);
bool operator>=(const TRealMatrix& A, const TRealMatrix& B);
TRealMatrix HadamardProduct(const TRealMatrix& A, const TRealMatrix& B);
bool SameMatrixEps(const TRealMatrix& A, const TRealMatrix& B, TQBR Epsilon = 0);
TRealMatrix Trunc(const TRealMatrix& A);
TRealMatrix Round(const TRealMatrix& A);
// A·v as a vector (the column-matrix product).
TRealVector MatrixTimesVector(const TRealMatrix& A, const TRealVector& v);

// Special matrices.
TRealMatrix IdentityMatrix(int32_t n);
TRealMatrix ReversalMatrix(int32_t n);
TRealMatrix BackwardShiftMatrix(int32_t n);
TRealMatrix ForwardShiftMatrix(int32_t n);
TRealMatrix RandomMatrix(TMatrixSize ASize);
TRealMatrix RandomIntMatrix(TMatrixSize ASize, int32_t a, int32_t b);
TRealMatrix CirculantMatrix(const TRealVector& v);
TRealMatrix ToeplitzMatrix(const TRealVector& AFirstRow, const TRealVector& AFirstCol);
TRealMatrix HankelMatrix(const TRealVector& AFirstRow, const TRealVector& ALastCol);
TRealMatrix VandermondeMatrix(const TRealVector& x, int32_t ACols = 0);
TRealMatrix HilbertMatrix(TMatrixSize ASize);
TRealMatrix PlaneRotationMatrix(int32_t n, int32_t i, int32_t j, TQBR theta);
TRealMatrix AxisRotationMatrix(const TRealVector& AAxis, TQBR theta);
TRealMatrix ReflectionMatrix(const TRealVector& v);
TRealVector OrthogonalVector(const TRealVector& u);

// Elimination and systems.
void LUDecompose(const TRealMatrix& A, TRealMatrix& LU, TIndexArray& P);
int32_t PivotSign(const TIndexArray& P);
TRealMatrix MatrixPower(const TRealMatrix& A, int32_t n);
TRealVector ForwardSubstitution(const TRealMatrix& L, const TRealVector& b, bool UnitDiagonal = false);
bool ForwardSubstitution(const TRealMatrix& L, const TRealVector& b, TRealVector& x, bool UnitDiagonal = false);
TRealVector BackSubstitution(const TRealMatrix& U, const TRealVector& b);
bool BackSubstitution(const TRealMatrix& U, const TRealVector& b, TRealVector& x);
TRealVector LUSysSolve(const TRealMatrix& LU, const TIndexArray& P, const TRealVector& b);
bool TryLUSysSolve(const TRealMatrix& LU, const TIndexArray& P, const TRealVector& b, TRealVector& x);
TRealVector SysSolve(const TRealMatrix& A, const TRealVector& b);
TRealMatrix SysSolve(const TRealMatrix& A, const TRealMatrix& B);
bool TrySysSolve(const TRealMatrix& A, const TRealMatrix& B, TRealMatrix& X);
TRealVector SysSolveAugmented(const TRealMatrix& M);
TRealVector LeastSquaresPolynomialFit(const TRealVector& X, const TRealVector& Y, int32_t n);
