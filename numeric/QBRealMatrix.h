// The real matrix: the record over the shared members (QBMatrixMembers.h) with what only reals have, its
// arithmetic, special matrices and linear systems.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "QBMatrixMembers.h"
#include "QBPollHook.h"
#include "QBRealVector.h"

// Extends the shared matrix members with what needs real entries: replacement, sign tests, norms,
// projection, decompositions and eigenvalues, with free operators, builders of special matrices
// and linear solvers beside the class. The spectral members form a chain in which unsorted
// eigenvalues feed the sorted ones, and both the eigenvector search and the matrix modulus rest on
// these. Const members deliver their result as a return value or through reference parameters. The
// complex vector is only declared here, which is enough for functions that return it.
class TComplexVector;

using TRealRowOperationRecord = TRowOperationRecord<TQBR>;
using TRealRowOpSequence = std::vector<TRealRowOperationRecord>;
using TMatrixIndexFunction = std::function<TQBR(int32_t, int32_t)>;

// The shared members (construction, access, shape, elimination, predicates) are TMatrixMembers'.
class TRealMatrix : public TMatrixMembers<TRealMatrix, TQBR, TRealVector> {
 public:
  using TMatrixMembers::TMatrixMembers;
  using TMatrixMembers::Sort;

  TRealMatrix Apply(const TRealFunctionRef& AFunction) const;
  TRealMatrix Replace(const TRealPredicate& APredicate, TQBR ANewValue) const;
  TRealMatrix Replace(TQBR AOldValue, TQBR ANewValue, TQBR Epsilon = 0) const;
  TRealMatrix Replace(TQBR ANewValue) const;
  TRealMatrix& Defuzz(double Eps);
  TRealMatrix& Sort();

  // Sign tests of every element.
  bool IsPositive(TQBR Epsilon = 0) const;
  bool IsNonNegative(TQBR Epsilon = 0) const;
  bool IsNegative(TQBR Epsilon = 0) const;
  bool IsNonPositive(TQBR Epsilon = 0) const;

  // The norms of the elements as one vector.
  TQBR Norm() const;
  TQBR NormSqr() const;
  TQBR MaxNorm() const;
  TQBR SumNorm() const;

  // AVector needs one component per row of the matrix; the result is its least-squares image,
  // found from the normal equations of a column basis.
  TRealVector ColumnSpaceProjection(const TRealVector& AVector) const;
  TQBR DistanceFromColumnSpace(const TRealVector& AVector) const;

  // Decompositions and eigenvalues (QBRealMatrixDecomp.cpp; include QBComplexVector.h to use the
  // complex results).
  TRealMatrix SimilarHessenberg() const;
  void Hessenberg(TRealMatrix& A, TRealMatrix& U) const;
  void QR(TRealMatrix& Q, TRealMatrix& R) const;
  // Fills R with the upper triangular factor for which RᵀR is this matrix. Only the diagonal and
  // upper triangle are read, so symmetry is the caller's duty. On false, R holds an unfinished
  // factor.
  bool Cholesky(TRealMatrix& R) const;
  // Both column indices are zero-based and inclusive. FirstCol itself is left as it is, so it must
  // already have unit length.
  TRealMatrix& InplaceGramSchmidt(int32_t FirstCol, int32_t LastCol);
  TRealMatrix GramSchmidt() const;
  TComplexVector UnsortedEigenvalues() const;
  TComplexVector eigenvalues() const;
  TComplexVector spectrum() const;
  // False means that no verified real eigenbasis was obtained; the output arguments may have been
  // overwritten even then.
  bool eigenvectors(TRealVector& AEigenvalues, TRealMatrix& AEigenvectors, bool ASkipVerify = false) const;
  // Uses random start vectors and raises if none of them converges to an eigenvector for lambda.
  TRealVector EigenvectorOf(TQBR lambda) const;
  bool IsEigenvector(const TRealVector& u, TQBR Epsilon = 0) const;
  bool IsEigenpair(TQBR lambda, const TRealVector& u, TQBR Epsilon = 0) const;
  // Returns false when u is not an eigenvector, where EigenvalueOf raises instead.
  bool TryEigenvalueOf(const TRealVector& u, TQBR& AEigenvalue, TQBR Epsilon = 0) const;
  TQBR EigenvalueOf(const TRealVector& u, TQBR Epsilon = 0) const;
  TQBR SpectralRadius() const;
  // The square root of AᵀA, so an m×n matrix gives an n×n result.
  TRealMatrix Modulus() const;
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
// An ACols below 1 gives as many columns as x has components.
TRealMatrix VandermondeMatrix(const TRealVector& x, int32_t ACols = 0);
TRealMatrix HilbertMatrix(TMatrixSize ASize);
// The indices i and j are zero-based and must differ; their order does not affect the result.
TRealMatrix PlaneRotationMatrix(int32_t n, int32_t i, int32_t j, TQBR theta);
TRealMatrix AxisRotationMatrix(const TRealVector& AAxis, TQBR theta);
TRealMatrix ReflectionMatrix(const TRealVector& v);
TRealVector OrthogonalVector(const TRealVector& u);

// Elimination and systems.
QB_DECLARE_MATRIX_SOLVE_ROUTINES(TRealMatrix, TRealVector)
int32_t PivotSign(const TIndexArray& P);
// The last column of M is the right-hand side and the columns before it are the coefficients.
TRealVector SysSolveAugmented(const TRealMatrix& M);
