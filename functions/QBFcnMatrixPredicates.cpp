// Matrix predicates with a tolerance: forty shape and structure tests and the nilpotency index, each binding a
// real and a complex record method to its name; the six sign tests of numeric values.
#include "QBFcnFamilies.h"

namespace {

// The optional tolerance after the tested value; 0, the default, stands for the numeric core's resolution.
long double ReadTolerance(TArgCursor ACursor) {
  // The reader below fills eps in both cases, from the argument or with the default, so it needs
  // no initial value here.
  long double eps;
  // ACursor is a copy, so the caller's own cursor does not move; that works because the tolerance
  // is the last thing both callers read. A negative tolerance is refused by the reader, and
  // anything left over after it by CheckNoMoreArgs.
  ACursor.GetNonNegativeRealOpt(eps, 0).CheckNoMoreArgs();
  return eps;
}

}  // namespace

// A matrix read in place and an optional tolerance; the result is ARealTest of a real matrix's record or
// AComplexTest of a complex one (a truth or an integer).
template <auto ARealTest, auto AComplexTest>
class TMatrixEpsilonFunction : public TQBInPlaceFunction<TQuorbexMatrix> {
 public:
  using TQBInPlaceFunction::TQBInPlaceFunction;

 protected:
  // Both template arguments are pointers to member functions, and both branches are compiled for
  // each table row, so a bound method must be callable with one long double on its record and
  // return something that AsValue accepts. The row for IsHermitian shows why there are two: a real
  // matrix is run through IsSymmetric, a complex one through IsHermitian.
  void InPlaceFunction(TQuorbexMatrix& AMatrix, TArgCursor ARest) override {
    // The tolerance is read before the class of the matrix is looked at, so a bad second argument
    // is reported first, and both branches use the same eps.
    const long double eps = ReadTolerance(ARest);
    // The branch goes by the class of the stored object, not by its entries. std::invoke applies
    // the bound method to the record with eps as its argument; AsValue then wraps whatever comes
    // back, which lets NilpotencyIndex share this template with the truth tests. A matrix that is
    // of neither class ends in the error branch rather than leaving Value unset.
    if (const auto* r = QBOCast<TQuorbexRealMatrix>(&AMatrix))
      Value = QBFamilyResults::AsValue(std::invoke(ARealTest, r->Value(), eps));
    else if (const auto* c = QBOCast<TQuorbexComplexMatrix>(&AMatrix))
      Value = QBFamilyResults::AsValue(std::invoke(AComplexTest, c->Value(), eps));
    else
      RaiseInvalidFcnArgs();
  }
};

// One row of the table: the class, the real and the complex method, the language names.
#define QB_MATRIX_EPSILON_FUNCTION(Cls, RealTest, ComplexTest, Names)                                       \
  using Cls##_Shape = TMatrixEpsilonFunction<&TRealMatrix::RealTest, &TComplexMatrix::ComplexTest>;        \
  class Cls : public Cls##_Shape {                                                                         \
    QB_NODE_CLASS(Cls, Cls##_Shape)                                                                        \
  };                                                                                                       \
  QB_REGISTER_FUNCTION(Cls, Names, CategoryAttribute(fcMath), ArgCountAttribute({1, 2}))

// Where the real method differs from the complex one, a real matrix is tested for the real counterpart.
QB_MATRIX_EPSILON_FUNCTION(FCN_IsIdentity, IsIdentity, IsIdentity, FunctionAttribute(u"IsIdentity"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsZeroMatrix, IsZeroMatrix, IsZeroMatrix, FunctionAttribute(u"IsZeroMatrix"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsDiagonal, IsDiagonal, IsDiagonal, FunctionAttribute(u"IsDiagonal"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsAntiDiagonal, IsAntiDiagonal, IsAntiDiagonal, FunctionAttribute(u"IsAntidiagonal"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsReversal, IsReversal, IsReversal, FunctionAttribute(u"IsReversal"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsUpperTriangular, IsUpperTriangular, IsUpperTriangular,
                           FunctionAttribute(u"IsUpperTriangular"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsLowerTriangular, IsLowerTriangular, IsLowerTriangular,
                           FunctionAttribute(u"IsLowerTriangular"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsTriangular, IsTriangular, IsTriangular, FunctionAttribute(u"IsTriangular"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsRowEchelonForm, IsRowEchelonForm, IsRowEchelonForm,
                           FunctionAttribute(u"IsRowEchelonForm"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsReducedRowEchelonForm, IsReducedRowEchelonForm, IsReducedRowEchelonForm,
                           FunctionAttribute(u"IsReducedRowEchelonForm"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsScalar, IsScalar, IsScalar, FunctionAttribute(u"IsScalar"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsSymmetric, IsSymmetric, IsSymmetric, FunctionAttribute(u"IsSymmetric"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsSkewSymmetric, IsSkewSymmetric, IsSkewSymmetric,
                           FunctionAttribute(u"IsSkewSymmetric"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsHermitian, IsSymmetric, IsHermitian,
                           FunctionAttribute(u"IsHermitian", u"IsSelfAdjoint"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsSkewHermitian, IsSkewSymmetric, IsSkewHermitian,
                           FunctionAttribute(u"IsSkewHermitian"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsOrthogonal, IsOrthogonal, IsOrthogonal, FunctionAttribute(u"IsOrthogonal"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsUnitary, IsOrthogonal, IsUnitary, FunctionAttribute(u"IsUnitary"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsNormal, IsNormal, IsNormal, FunctionAttribute(u"IsNormal"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsBinary, IsBinary, IsBinary, FunctionAttribute(u"IsBinary"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsPermutation, IsPermutation, IsPermutation, FunctionAttribute(u"IsPermutation"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsCirculant, IsCirculant, IsCirculant, FunctionAttribute(u"IsCirculant"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsToeplitz, IsToeplitz, IsToeplitz, FunctionAttribute(u"IsToeplitz"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsHankel, IsHankel, IsHankel, FunctionAttribute(u"IsHankel"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsUpperHessenberg, IsUpperHessenberg, IsUpperHessenberg,
                           FunctionAttribute(u"IsUpperHessenberg"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsLowerHessenberg, IsLowerHessenberg, IsLowerHessenberg,
                           FunctionAttribute(u"IsLowerHessenberg"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsTridiagonal, IsTridiagonal, IsTridiagonal, FunctionAttribute(u"IsTridiagonal"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsUpperBidiagonal, IsUpperBidiagonal, IsUpperBidiagonal,
                           FunctionAttribute(u"IsUpperBidiagonal"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsLowerBidiagonal, IsLowerBidiagonal, IsLowerBidiagonal,
                           FunctionAttribute(u"IsLowerBidiagonal"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsBidiagonal, IsBidiagonal, IsBidiagonal, FunctionAttribute(u"IsBidiagonal"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsCentrosymmetric, IsCentrosymmetric, IsCentrosymmetric,
                           FunctionAttribute(u"IsCentrosymmetric"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsVandermonde, IsVandermonde, IsVandermonde, FunctionAttribute(u"IsVandermonde"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsIdempotent, IsIdempotent, IsIdempotent, FunctionAttribute(u"IsIdempotent"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsInvolution, IsInvolution, IsInvolution, FunctionAttribute(u"IsInvolution"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsPositiveDefinite, IsPositiveDefinite, IsPositiveDefinite,
                           FunctionAttribute(u"IsPositiveDefinite"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsPositiveSemidefinite, IsPositiveSemiDefinite, IsPositiveSemiDefinite,
                           FunctionAttribute(u"IsPositiveSemidefinite"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsNegativeDefinite, IsNegativeDefinite, IsNegativeDefinite,
                           FunctionAttribute(u"IsNegativeDefinite"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsNegativeSemidefinite, IsNegativeSemiDefinite, IsNegativeSemiDefinite,
                           FunctionAttribute(u"IsNegativeSemidefinite"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsIndefinite, IsIndefinite, IsIndefinite, FunctionAttribute(u"IsIndefinite"))
QB_MATRIX_EPSILON_FUNCTION(FCN_IsNilpotent, IsNilpotent, IsNilpotent, FunctionAttribute(u"IsNilpotent"))
QB_MATRIX_EPSILON_FUNCTION(FCN_NilpotencyIndex, NilpotencyIndex, NilpotencyIndex,
                           FunctionAttribute(u"NilpotencyIndex"))

// A numeric value (number, vector or matrix) read in place and an optional tolerance; each class answers the
// sign test its own way.
template <auto ATest>
class TNumEntEpsilonFunction : public TQBInPlaceFunction<TQuorbexNumericEntity> {
 public:
  using TQBInPlaceFunction::TQBInPlaceFunction;

 protected:
  // One method pointer is enough here, unlike in TMatrixEpsilonFunction: the test is a member of
  // the common base TQuorbexNumericEntity, so there is no cast to a real or complex class and no
  // branch to extend when a further numeric class appears.
  void InPlaceFunction(TQuorbexNumericEntity& AValue, TArgCursor ARest) override {
    const long double eps = ReadTolerance(ARest);
    // The tolerance is narrowed because it is passed to these tests as a double, while the matrix
    // tests above take the long double. Where long double is the wider type, digits beyond double
    // precision are lost, and a value such as 1e-400 becomes 0, which then acts like an omitted
    // tolerance.
    Value = NewBoolean(std::invoke(ATest, AValue, static_cast<double>(eps)));
  }
};

// Test is used twice: as the name of the method to bind and, turned into a literal by #Test, as
// the name in the language. The u prefix of the neighbouring literal carries over when the two are
// joined, so the result is a UTF-16 string. Renaming the method in a row therefore also renames
// the function that users call; the matrix table above avoids this by listing its names
// separately.
#define QB_SIGN_TEST_FUNCTION(Cls, Test)                                                                 \
  class Cls : public TNumEntEpsilonFunction<&TQuorbexNumericEntity::Test> {                              \
    QB_NODE_CLASS(Cls, TNumEntEpsilonFunction<&TQuorbexNumericEntity::Test>)                            \
  };                                                                                                     \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(u"" #Test), CategoryAttribute(fcMath), ArgCountAttribute({1, 2}))

// A row needs a member of TQuorbexNumericEntity that takes a double and gives a truth. The negated
// forms are bound to methods of their own and are not computed here from the positive ones, so a
// change to IsZero alone need not reach IsNonZero.
QB_SIGN_TEST_FUNCTION(FCN_IsPositive, IsPositive)
QB_SIGN_TEST_FUNCTION(FCN_IsNonNegative, IsNonNegative)
QB_SIGN_TEST_FUNCTION(FCN_IsNegative, IsNegative)
QB_SIGN_TEST_FUNCTION(FCN_IsNonPositive, IsNonPositive)
QB_SIGN_TEST_FUNCTION(FCN_IsZero, IsZero)
QB_SIGN_TEST_FUNCTION(FCN_IsNonZero, IsNonZero)
