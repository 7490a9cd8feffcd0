// Linear algebra: eigenvalues and eigenvectors, singular values, defuzzing, vectorisation, augmentation,
// submatrices, minors and cofactors, and the LU, Cholesky, QR and Hessenberg decompositions.
#include "QBFcnFamilies.h"
#include "QBFcnMatrixDispatch.h"
#include "QBSetValues.h"

using QBMatrixDispatch::AnyComplex;
using QBMatrixDispatch::ValueOf;
using QBMatrixDispatch::WithRecord;

namespace {

// An assignment list of the given factors, in order.
template <class... M>
TQBObjectPtr Factors(const M&... AFactors) {
  auto list = std::make_unique<TQuorbexAssignmentList>();
  (list->Add(ValueOf(AFactors)), ...);
  return list;
}

// The eigenvalues as real numbers when none has an imaginary part, else as complex numbers.
TQBObjectPtr EigenvalueVector(const TQuorbexMatrix& A) {
  const TComplexVector values = A.Eigenvalues();
  return values.IsReal() ? ValueOf(values.RealPart()) : ValueOf(values);
}

TQBObjectPtr EigenvalueSet(const TQuorbexMatrix& A) {
  const TComplexVector values = A.Eigenvalues();
  const bool real = values.IsReal();
  auto set = std::make_unique<TQuorbexSet>();
  for (int32_t i = 0; i < values.Dimension(); ++i)
    set->AddElement(real ? ValueOf(values[i].Re) : ValueOf(values[i]));
  return set;
}

TQBObjectPtr EigenvectorList(const TQuorbexMatrix& A) { return A.Eigenvectors(); }
TQBObjectPtr SpectralRadiusOf(const TQuorbexMatrix& A) { return NewRealNumber(A.SpectralRadius()); }
TQBObjectPtr SingularValuesOf(const TQuorbexMatrix& A) { return NewRealVector(A.SingularValues()); }
TQBObjectPtr Lessened(const TQuorbexMatrix& A) {
  return WithRecord(A, [](const auto& m) { return ValueOf(m.Lessened()); });
}

TQBObjectPtr QRFactors(const TQuorbexMatrix& A) {
  return WithRecord(A, [](const auto& m) {
    std::remove_cvref_t<decltype(m)> Q, R;
    m.QR(Q, R);
    return Factors(Q, R);
  });
}

TQBObjectPtr HessenbergFactors(const TQuorbexMatrix& A) {
  return WithRecord(A, [](const auto& m) {
    std::remove_cvref_t<decltype(m)> H, U;
    m.Hessenberg(H, U);
    return Factors(H, U);
  });
}

// The factor R with Rᴴ·R = A, or the failure value when A has none.
TQBObjectPtr CholeskyFactor(const TQuorbexMatrix& A) {
  return WithRecord(A, [](const auto& m) {
    std::remove_cvref_t<decltype(m)> R;
    return m.Cholesky(R) ? ValueOf(R)
                         : CreateSignalObject(TSignalObjectKind::soFailure, MessageString(TMsg::NoCholeskyFactor));
  });
}

}  // namespace

// --- eigenvalues, eigenvectors and singular values ------------------------------------------------------------------

#define QB_MATRIX_MEASURE(Cls, Measure, Name) \
  QB_MEASURING_FUNCTION(Cls, TQuorbexMatrix, Measure, FunctionAttribute(Name), CategoryAttribute(fcMath))

QB_MATRIX_MEASURE(FCN_Eigenvalues, EigenvalueVector, u"eigenvalues")
QB_MATRIX_MEASURE(FCN_Spectrum, EigenvalueSet, u"spectrum")
// An assignment list (eigenvalues, eigenvectors), whatever the number of targets.
QB_MATRIX_MEASURE(FCN_Eigenvectors, EigenvectorList, u"eigenvectors")
QB_MATRIX_MEASURE(FCN_SpectralRadius, SpectralRadiusOf, u"SpectralRadius")
QB_MATRIX_MEASURE(FCN_SingularValues, SingularValuesOf, u"SingularValues")

namespace {
// The tolerance the eigenvector tests use when none is given.
constexpr long double EigenTolerance = 1e-12L;
}  // namespace

// A matrix, a vector, what TWork reads after them, and the tolerance (default 1e-12): real or complex by all
// arguments. TWork::Of(A, v, cursor, eps) with the cursor after the vector; TWork::Reads tells what comes then.
template <class TWork>
class TQBEigenTestFunction : public TQBInPlaceFunction<TQuorbexMatrix> {
 public:
  using TQBInPlaceFunction::TQBInPlaceFunction;

 protected:
  void InPlaceFunction(TQuorbexMatrix& A, TArgCursor ARest) override {
    TQuorbexVector* v;
    TArgCursor c = ARest.GetVector(v);
    if (AnyComplex(A, *this)) {
      TQBC lambda;
      if constexpr (TWork::ReadsEigenvalue) c = c.GetComplex(lambda);
      Value = Finish(c, [&](long double eps) { return TWork::Of(A.AsComplexMatrix(), v->AsComplexVector(), lambda, eps); });
    } else {
      long double lambda = 0;
      if constexpr (TWork::ReadsEigenvalue) c = c.GetReal(lambda);
      Value = Finish(c, [&](long double eps) { return TWork::Of(A.AsRealMatrix(), v->AsRealVector(), lambda, eps); });
    }
  }

 private:
  template <class F>
  static TQBObjectPtr Finish(TArgCursor C, F&& AWork) {
    long double eps;
    C.GetNonNegativeRealOpt(eps, EigenTolerance).CheckNoMoreArgs();
    return AWork(eps);
  }
};

namespace {
struct TIsEigenvector {
  static constexpr bool ReadsEigenvalue = false;
  template <class M, class V, class S>
  static TQBObjectPtr Of(const M& A, const V& v, const S&, long double eps) {
    return NewBoolean(A.IsEigenvector(v, eps));
  }
};
struct TEigenvalueOf {
  static constexpr bool ReadsEigenvalue = false;
  template <class M, class V, class S>
  static TQBObjectPtr Of(const M& A, const V& v, const S&, long double eps) {
    return ValueOf(A.EigenvalueOf(v, eps));
  }
};
struct TIsEigenpair {
  static constexpr bool ReadsEigenvalue = true;
  template <class M, class V, class S>
  static TQBObjectPtr Of(const M& A, const V& v, const S& lambda, long double eps) {
    return NewBoolean(A.IsEigenpair(lambda, v, eps));
  }
};
}  // namespace

#define QB_EIGEN_TEST_FUNCTION(Cls, Work, Name)                              \
  class Cls : public TQBEigenTestFunction<Work> {                            \
    QB_NODE_CLASS(Cls, TQBEigenTestFunction<Work>)                           \
  };                                                                         \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcMath))

QB_EIGEN_TEST_FUNCTION(FCN_IsEigenvector, TIsEigenvector, u"IsEigenvector")
QB_EIGEN_TEST_FUNCTION(FCN_EigenvalueOf, TEigenvalueOf, u"EigenvalueOf")
QB_EIGEN_TEST_FUNCTION(FCN_IsEigenpair, TIsEigenpair, u"IsEigenpair")

// EigenvectorOf(A, λ): real or complex by all arguments.
class FCN_EigenvectorOf : public TQBInPlaceFunction<TQuorbexMatrix> {
  QB_NODE_CLASS(FCN_EigenvectorOf, TQBInPlaceFunction<TQuorbexMatrix>)
 protected:
  void InPlaceFunction(TQuorbexMatrix& A, TArgCursor ARest) override {
    if (AnyComplex(A, *this)) {
      TQBC lambda;
      ARest.GetComplex(lambda).CheckNoMoreArgs();
      Value = ValueOf(A.AsComplexMatrix().EigenvectorOf(lambda));
    } else {
      long double lambda;
      ARest.GetReal(lambda).CheckNoMoreArgs();
      Value = ValueOf(A.AsRealMatrix().EigenvectorOf(lambda));
    }
  }
};
QB_REGISTER_FUNCTION(FCN_EigenvectorOf, FunctionAttribute(u"EigenvectorOf"), CategoryAttribute(fcMath))

// --- defuzzing, vectorisation and augmentation -----------------------------------------------------------------------

// defuzz(x, ε = 1e-8): the value taken out of its argument (a variable's is a copy) with entries near integers
// rounded to them.
class FCN_Defuzz : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Defuzz, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexNumericEntity* x;
    long double eps;
    ArgCursor().TakeInto(Value, x).GetPositiveRealOpt(eps, 1e-8L).CheckNoMoreArgs();
    x->Defuzz(static_cast<double>(eps));
  }
};
QB_REGISTER_FUNCTION(FCN_Defuzz, FunctionAttribute(u"defuzz"), CategoryAttribute(fcMath))

QB_MATRIX_METHOD_FUNCTION(FCN_Vectorization, Vectorization, FunctionAttribute(u"vectorization", u"vec"))

// aug(A, B): [A B] of a vector or matrix and any numeric value, real or complex by all arguments.
class FCN_Aug : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Aug, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexNumericArray* A;
    TQuorbexNumericEntity* B;
    ArgCursor().Get(A).GetNumericEntity(B).CheckNoMoreArgs();
    if (!A->Is<TQuorbexVector>() && !A->Is<TQuorbexMatrix>()) RaiseInvalidFcnArgs();
    Value = HasComplexArg() ? ValueOf(A->ToComplexMatrix().Augment(B->ToComplexMatrix()))
                            : ValueOf(A->ToRealMatrix().Augment(B->ToRealMatrix()));
  }
};
QB_REGISTER_FUNCTION(FCN_Aug, FunctionAttribute(u"aug"), CategoryAttribute(fcMath))

// --- submatrices, minors and cofactors -------------------------------------------------------------------------------

// A matrix and NIndices positive integers; the result is AWork(A, indices).
template <int NIndices, TQBObjectPtr (*AWork)(const TQuorbexMatrix&, const int32_t*)>
class TQBIndexedMatrixFunction : public TQBInPlaceFunction<TQuorbexMatrix> {
 public:
  using TQBInPlaceFunction::TQBInPlaceFunction;

 protected:
  void InPlaceFunction(TQuorbexMatrix& A, TArgCursor ARest) override {
    int32_t indices[NIndices];
    for (int32_t& k : indices) ARest = ARest.GetPositiveInt32(k);
    ARest.CheckNoMoreArgs();
    Value = AWork(A, indices);
  }
};

namespace {
TQBObjectPtr WithoutRowAndCol(const TQuorbexMatrix& A, const int32_t* k) {
  return WithRecord(A, [k](const auto& m) { return ValueOf(m.Submatrix(k[0] - 1, k[1] - 1, false)); });
}
TQBObjectPtr LeadingPrincipal(const TQuorbexMatrix& A, const int32_t* k) {
  return WithRecord(A, [k](const auto& m) { return ValueOf(m.LeadingPrincipalSubmatrix(k[0])); });
}
TQBObjectPtr MinorOf(const TQuorbexMatrix& A, const int32_t* k) { return A.Minor(k[0], k[1]); }
TQBObjectPtr CofactorOf(const TQuorbexMatrix& A, const int32_t* k) { return A.Cofactor(k[0], k[1]); }
}  // namespace

#define QB_INDEXED_MATRIX_FUNCTION(Cls, N, Work, Name)                        \
  class Cls : public TQBIndexedMatrixFunction<N, &Work> {                     \
    QB_NODE_CLASS(Cls, TQBIndexedMatrixFunction<N, &Work>)                    \
  };                                                                          \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcMath))

QB_INDEXED_MATRIX_FUNCTION(FCN_SubmatrixByRemoval, 2, WithoutRowAndCol, u"SubmatrixByRemoval")
QB_INDEXED_MATRIX_FUNCTION(FCN_LeadingPrincipalSubmatrix, 1, LeadingPrincipal, u"LeadingPrincipalSubmatrix")
QB_INDEXED_MATRIX_FUNCTION(FCN_Minor, 2, MinorOf, u"minor")
QB_INDEXED_MATRIX_FUNCTION(FCN_Cofactor, 2, CofactorOf, u"cofactor")

QB_MATRIX_MEASURE(FCN_Lessen, Lessened, u"lessen")
QB_MATRIX_METHOD_FUNCTION(FCN_CofactorMatrix, CofactorMatrix, FunctionAttribute(u"CofactorMatrix"))
QB_MATRIX_METHOD_FUNCTION(FCN_AdjugateMatrix, AdjugateMatrix, FunctionAttribute(u"AdjugateMatrix"))

// --- decompositions --------------------------------------------------------------------------------------------------

// LU(A): (L, U) for an assignment to exactly two targets, (P, L, U) otherwise.
class FCN_LU : public TQBInPlaceFunction<TQuorbexMatrix> {
  QB_NODE_CLASS(FCN_LU, TQBInPlaceFunction<TQuorbexMatrix>)
 protected:
  void InPlaceFunction(TQuorbexMatrix& A, TArgCursor ARest) override {
    ARest.CheckNoMoreArgs();
    int32_t targets = 0;
    const bool twoTargets = IsInMultiAssignment(targets) && targets == 2;
    Value = WithRecord(A, [twoTargets](const auto& m) {
      std::remove_cvref_t<decltype(m)> P, L, U;
      m.LU(P, L, U);
      return twoTargets ? Factors(L, U) : Factors(P, L, U);
    });
  }
};
QB_REGISTER_FUNCTION(FCN_LU, FunctionAttribute(u"LU"), CategoryAttribute(fcMath))

QB_MATRIX_MEASURE(FCN_Cholesky, CholeskyFactor, u"Cholesky")
QB_MATRIX_MEASURE(FCN_QR, QRFactors, u"QR")
QB_MATRIX_MEASURE(FCN_Hessenberg, HessenbergFactors, u"Hessenberg")
