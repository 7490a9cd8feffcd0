// The complex matrix: the record over the shared members (QBMatrixMembers.h) with what only complex matrices
// have, its arithmetic, special matrices and linear systems.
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

using TComplexRowOperationRecord = TRowOperationRecord<TQBC>;
using TComplexRowOpSequence = std::vector<TComplexRowOperationRecord>;

// The shared members (construction, access, shape, elimination, predicates) are TMatrixMembers'.
class TComplexMatrix : public TMatrixMembers<TComplexMatrix, TQBC, TComplexVector> {
 public:
  using TMatrixMembers::TMatrixMembers;
  using TMatrixMembers::BeginCollectRowOps;
  // A real matrix becomes a complex one with zero imaginary parts.
  TComplexMatrix(const TRealMatrix& AMatrix);

  TComplexMatrix Apply(const TComplexFunctionRef& AFunction) const;
  TComplexMatrix Replace(const TComplexPredicate& APredicate, const TQBC& ANewValue) const;
  TComplexMatrix Replace(const TQBC& AOldValue, const TQBC& ANewValue, TQBR Epsilon = 0) const;
  TComplexMatrix Replace(const TQBC& ANewValue) const;
  TRealMatrix RealPart() const;
  TRealMatrix ImaginaryPart() const;
  TComplexMatrix& Defuzz(double Eps);
  TComplexMatrix Adjoint() const;

  TQBR Norm() const;
  TQBR NormSqr() const;
  TQBR MaxNorm() const;
  TQBR SumNorm() const;

  bool IsHermitian(TQBR Epsilon = 0) const;
  bool IsSkewHermitian(TQBR Epsilon = 0) const;
  bool IsUnitary(TQBR Epsilon = 0) const;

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
  TComplexMatrix Modulus() const;

  // Real-only operations: they raise ENotImplemented.
  TComplexVector ColumnSpaceProjection(const TComplexVector& AVector) const;
  TQBR DistanceFromColumnSpace(const TComplexVector& AVector) const;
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
QB_DECLARE_MATRIX_SOLVE_ROUTINES(TComplexMatrix, TComplexVector)
