// Comparison of any two values, the special matrices (zero, identity, exchange, random, circulant, Toeplitz,
// Hankel, shift, Vandermonde, Hilbert, rotation, reflection), outer, Hadamard and direct-sum products, triangular
// and general solvers, polynomial fits, and parallel and perpendicular vectors.
#include "QBFcnFamilies.h"
#include "QBFcnMatrixDispatch.h"
#include "QBNumberTheory.h"
#include "QBObjectCompare.h"

using QBMatrixDispatch::AnyComplex;
using QBMatrixDispatch::ValueOf;

// --- comparing any two values ------------------------------------------------------------------------------------

// SameValue(a, b, ε = 0): the same sort class, equal within the tolerance there.
class FCN_SameValue : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_SameValue, TQBSimpleFunction)
 protected:
  // The node only reads the arguments and leaves the whole decision to SameObjects. The pointers a
  // and b refer to the argument values; nothing here releases them.
  void SimpleFunction() override {
    TQuorbexObject *a, *b;
    long double eps;
    // GetObject takes a value of any type, so two values of different types are a normal case and
    // not an argument error. Only the tolerance is restricted, to numbers from 0 up.
    ArgCursor().GetObject(a).GetObject(b).GetNonNegativeRealOpt(eps, 0).CheckNoMoreArgs();
    Value = NewBoolean(SameObjects(a, b, eps));
  }
};
QB_REGISTER_FUNCTION(FCN_SameValue, FunctionAttribute(u"SameValue"), CategoryAttribute(fcMath, fcGeneral))

// CompareValue(a, b): −1, 0 or 1 in the total order of values across types.
class FCN_CompareValue : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_CompareValue, TQBSimpleFunction)
 protected:
  // No tolerance is read here, so a third argument is an error, unlike in SameValue.
  void SimpleFunction() override {
    TQuorbexObject *a, *b;
    ArgCursor().GetObject(a).GetObject(b).CheckNoMoreArgs();
    const int32_t order = CompareObjects(a, b);
    // Only the sign of the comparison is used, so CompareObjects may return any magnitude: an
    // order of 7 gives 1, −3 gives −1, and 0 stays 0.
    Value = NewInteger(order < 0 ? -1 : order > 0 ? 1 : 0);
  }
};
QB_REGISTER_FUNCTION(FCN_CompareValue, FunctionAttribute(u"CompareValue"), CategoryAttribute(fcMath, fcGeneral))

// --- special matrices ----------------------------------------------------------------------------------------------

namespace {
// The sized template takes a function as its argument, and the address of a constructor cannot be
// taken; these two functions wrap the constructors for it and supply the fill value.
TRealMatrix RealZeros(TMatrixSize ASize) { return TRealMatrix(ASize, 0.0L); }
TComplexMatrix ComplexZeros(TMatrixSize ASize) { return TComplexMatrix(ASize, TQBC(0, 0)); }
}  // namespace

// Rows m (positive) and columns n (positive, default m); the result is AMake of that size.
template <auto AMake>
class TQBSizedMatrixFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  // With one argument the matrix is square: ZeroMatrix(3) is 3×3, while ZeroMatrix(2, 5) has 2
  // rows and 5 columns.
  void SimpleFunction() override {
    int32_t m, n;
    // This statement has to fill m first, because the next one passes m on as the default for n.
    TArgCursor c = ArgCursor().GetPositiveInt32(m);
    c.GetPositiveInt32Opt(n, m).CheckNoMoreArgs();
    // AMake may return a real or a complex record; ValueOf wraps either one, which is how
    // ZeroMatrix and ComplexZeroMatrix share this body.
    Value = ValueOf(AMake(TMatrixSize(m, n)));
  }
};

// One size n (positive); the result is the n×n AMake(n).
template <TRealMatrix (*AMake)(int32_t)>
class TQBSquareMatrixFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  // The template fixes the signature of AMake, so only makers of real matrices from one int32_t
  // fit. A second argument is an error, not a column count.
  void SimpleFunction() override {
    int32_t n;
    ArgCursor().GetPositiveInt32(n).CheckNoMoreArgs();
    Value = ValueOf(AMake(n));
  }
};

// AMake is declared auto, so Make must name a single function: the address of an overloaded name
// could not be deduced here. No argument count is registered; the cursor checks in SimpleFunction
// enforce it.
#define QB_SIZED_MATRIX_FUNCTION(Cls, Make, Name)                             \
  class Cls : public TQBSizedMatrixFunction<&Make> {                          \
    QB_NODE_CLASS(Cls, TQBSizedMatrixFunction<&Make>)                         \
  };                                                                          \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcMath))

// Here the parameter type is spelled out, so an overloaded Make would still resolve to the version
// taking one int32_t.
#define QB_SQUARE_MATRIX_FUNCTION(Cls, Make, Name)                            \
  class Cls : public TQBSquareMatrixFunction<&Make> {                         \
    QB_NODE_CLASS(Cls, TQBSquareMatrixFunction<&Make>)                        \
  };                                                                          \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcMath))

// The first four rows take rows and columns, so HilbertMatrix(2, 3) is allowed; the last four take
// one size and always give a square matrix.
QB_SIZED_MATRIX_FUNCTION(FCN_ZeroMatrix, RealZeros, u"ZeroMatrix")
QB_SIZED_MATRIX_FUNCTION(FCN_ComplexZeroMatrix, ComplexZeros, u"ComplexZeroMatrix")
QB_SIZED_MATRIX_FUNCTION(FCN_RandomMatrix, RandomMatrix, u"RandomMatrix")
QB_SIZED_MATRIX_FUNCTION(FCN_HilbertMatrix, HilbertMatrix, u"HilbertMatrix")
QB_SQUARE_MATRIX_FUNCTION(FCN_IdentityMatrix, IdentityMatrix, u"IdentityMatrix")
QB_SQUARE_MATRIX_FUNCTION(FCN_ReversalMatrix, ReversalMatrix, u"ReversalMatrix")
QB_SQUARE_MATRIX_FUNCTION(FCN_BackwardShiftMatrix, BackwardShiftMatrix, u"BackwardShiftMatrix")
QB_SQUARE_MATRIX_FUNCTION(FCN_ForwardShiftMatrix, ForwardShiftMatrix, u"ForwardShiftMatrix")

// RandomIntMatrix(n, a, b) or RandomIntMatrix(m, n, a, b): integers drawn from a … b − 1.
class FCN_RandomIntMatrix : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_RandomIntMatrix, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    int32_t m, n, a, b;
    TArgCursor c = ArgCursor().GetPositiveInt32(m);
    // The count has to decide, since both forms start with positive integers: RandomIntMatrix(3,
    // 0, 10) is 3×3 and RandomIntMatrix(3, 4, 0, 10) is 3×4, both with entries from 0 to 9. The
    // cursor is assigned back so that reading continues after n.
    if (ChildCount() == 4)
      c = c.GetPositiveInt32(n);
    else
      n = m;
    c.GetInt32(a).GetInt32(b).CheckNoMoreArgs();
    // The upper bound is excluded, so a = b leaves nothing to draw from and is refused before the
    // generator is called; a = 5, b = 6 is the narrowest legal kind of range and gives only fives.
    if (a >= b) Raise(TMsg::EmptyRandomRange);
    Value = ValueOf(RandomIntMatrix(TMatrixSize(m, n), a, b));
  }
};
QB_REGISTER_FUNCTION(FCN_RandomIntMatrix, FunctionAttribute(u"RandomIntMatrix"), CategoryAttribute(fcMath),
                     ArgCountAttribute({3, 4}))

// The matrices built from vectors: by the vector (TWork::Of of its own record), or by all arguments.
template <class TWork>
class TQBVectorMatrixFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  // TWork supplies the shape of the call at compile time: VectorCount selects the branch, and
  // ReadsColumns, needed only for one-vector works, says whether a column count may follow. The
  // branch not selected is discarded, so a two-vector work can do without ReadsColumns.
  void SimpleFunction() override {
    TQuorbexVector* u;
    TArgCursor c = ArgCursor().GetVector(u);
    if constexpr (TWork::VectorCount == 2) {
      TQuorbexVector* v;
      // Both vectors are then converted to the same kind, because Of takes two arguments of one
      // type V. A real u with a complex v thus becomes a pair of complex vectors.
      c.GetVector(v).CheckNoMoreArgs();
      Value = HasComplexArg() ? ValueOf(TWork::Of(u->AsComplexVector(), v->AsComplexVector()))
                              : ValueOf(TWork::Of(u->AsRealVector(), v->AsRealVector()));
    } else {
      // Works without a column count receive this 0 and ignore it. For the others an omitted count
      // and an explicit 0 look the same to TWork::Of.
      int32_t extra = 0;
      if constexpr (TWork::ReadsColumns) c = c.GetNonNegativeInt32Opt(extra, 0);
      // For a work with ReadsColumns false this check turns a second argument into an error; for
      // the others, a third.
      c.CheckNoMoreArgs();
      Value = u->GetIsComplex() ? ValueOf(TWork::Of(u->AsComplexVector(), extra))
                                : ValueOf(TWork::Of(u->AsRealVector(), extra));
    }
  }
};

namespace {
struct TOuter {
  static constexpr int VectorCount = 2;
  template <class V>
  static auto Of(const V& u, const V& v) {
    // The compile-time test is required: the return type is deduced, and an ordinary if would
    // leave two returns of different types in one function.
    if constexpr (std::is_same_v<V, TRealVector>)
      return TRealMatrix(u, v);
    else
      return TComplexMatrix(u, v);
  }
};
// ToeplitzMatrix(first column, first row).
struct TToeplitz {
  static constexpr int VectorCount = 2;
  // The order is turned here: the node reads the column first, while ToeplitzMatrix takes the row
  // first. With column (1, 2, 3) and row (1, 4, 5) the 2 must stand below the main diagonal;
  // without the swap it would stand above it.
  template <class V>
  static auto Of(const V& c, const V& r) { return ToeplitzMatrix(r, c); }
};
struct THankel {
  static constexpr int VectorCount = 2;
  // Unlike in TToeplitz, the arguments go through in the order in which they were read.
  template <class V>
  static auto Of(const V& r, const V& c) { return HankelMatrix(r, c); }
};
struct TCirculant {
  static constexpr int VectorCount = 1;
  static constexpr bool ReadsColumns = false;
  template <class V>
  static auto Of(const V& v, int32_t) { return CirculantMatrix(v); }
};
struct TVandermonde {
  static constexpr int VectorCount = 1;
  // The only one-vector work that accepts a count after the vector; Of hands it on as the number
  // of columns.
  static constexpr bool ReadsColumns = true;
  template <class V>
  static auto Of(const V& v, int32_t ACols) { return VandermondeMatrix(v, ACols); }
};
struct TReflection {
  static constexpr int VectorCount = 1;
  static constexpr bool ReadsColumns = false;
  template <class V>
  static auto Of(const V& v, int32_t) { return ReflectionMatrix(v); }
};
}  // namespace

#define QB_VECTOR_MATRIX_FUNCTION(Cls, Work, Name)                            \
  class Cls : public TQBVectorMatrixFunction<Work> {                          \
    QB_NODE_CLASS(Cls, TQBVectorMatrixFunction<Work>)                         \
  };                                                                          \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcMath))

QB_VECTOR_MATRIX_FUNCTION(FCN_OuterProduct, TOuter, u"OuterProduct")
QB_VECTOR_MATRIX_FUNCTION(FCN_ToeplitzMatrix, TToeplitz, u"ToeplitzMatrix")
QB_VECTOR_MATRIX_FUNCTION(FCN_HankelMatrix, THankel, u"HankelMatrix")
QB_VECTOR_MATRIX_FUNCTION(FCN_CirculantMatrix, TCirculant, u"CirculantMatrix")
QB_VECTOR_MATRIX_FUNCTION(FCN_VandermondeMatrix, TVandermonde, u"VandermondeMatrix")
QB_VECTOR_MATRIX_FUNCTION(FCN_ReflectionMatrix, TReflection, u"ReflectionMatrix")

// RotationMatrix(θ, axis) about a 3-vector, or RotationMatrix(θ, n = 2, i = 1, j = 2) in the plane of the
// coordinates i and j.
class FCN_RotationMatrix : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_RotationMatrix, TQBSimpleFunction)
 protected:
  // The type of the second argument selects the form: a vector means an axis, anything else the
  // plane form with its optional integers.
  void SimpleFunction() override {
    long double theta;
    TArgCursor c = ArgCursor().GetReal(theta);
    // This only looks at the next argument without reading it, so either form can still read it
    // from c. RotationMatrix(θ) alone is not an axis call and goes on to the plane form.
    if (QBOCast<TQuorbexVector>(c.ArgValue(c.Index))) {
      TRealVector axis;
      c.GetRealVector(axis).CheckNoMoreArgs();
      Value = ValueOf(AxisRotationMatrix(axis, theta));
      return;
    }
    int32_t n, i, j;
    // The defaults depend on their order: with all three omitted, n = 2, i = 1 and j = 2 give the
    // 2×2 rotation, and j can be given only after n and i.
    c.GetPositiveInt32Opt(n, 2).GetPositiveInt32Opt(i, 1).GetPositiveInt32Opt(j, 2).CheckNoMoreArgs();
    // Coordinates count from 1 in the language and from 0 in the numeric core: RotationMatrix(θ,
    // 3, 1, 3) passes 0 and 2.
    Value = ValueOf(PlaneRotationMatrix(n, i - 1, j - 1, theta));
  }
};
QB_REGISTER_FUNCTION(FCN_RotationMatrix, FunctionAttribute(u"RotationMatrix"), CategoryAttribute(fcMath))

// --- products --------------------------------------------------------------------------------------------------------

// HadamardProduct(A, B), the operator "⊙": entry by entry, real or complex by all arguments.
class FCN_HadamardProduct : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_HadamardProduct, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexMatrix *A, *B;
    ArgCursor().GetMatrix(A).GetMatrix(B).CheckNoMoreArgs();
    // One complex factor is enough to convert both, since the product is formed from two records
    // of the same kind.
    Value = HasComplexArg() ? ValueOf(HadamardProduct(A->AsComplexMatrix(), B->AsComplexMatrix()))
                            : ValueOf(HadamardProduct(A->AsRealMatrix(), B->AsRealMatrix()));
  }
};
QB_REGISTER_FUNCTION(FCN_HadamardProduct, FunctionAttribute(u"HadamardProduct"), CategoryAttribute(fcMath))

// DirectSum(A, B, …), one node for a chain of "⊕": the block-diagonal matrix of all operands, in order.
class FCN_DirectSum : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_DirectSum, TQBSimpleFunction)
 protected:
  // Works in two passes, because the kind of the result is known only after the last operand: the
  // first collects the matrices and notes whether one is complex, the second, in Sum, converts
  // them all. For two real blocks and a complex one, all three become complex records.
  void SimpleFunction() override {
    std::vector<TQuorbexMatrix*> blocks;
    bool complex = false;
    // The loop runs until the cursor is empty, so no check for leftover arguments is needed. The
    // cursor must be assigned back for the loop to advance.
    for (TArgCursor c = ArgCursor(); c.HasMoreArgs();) {
      TQuorbexMatrix* A;
      c = c.GetMatrix(A);
      complex = complex || A->GetIsComplex();
      blocks.push_back(A);
    }
    Value = complex ? Sum<TComplexMatrix>(blocks) : Sum<TRealMatrix>(blocks);
  }

 private:
  // M is the record type shared by all blocks; the choice between the conversions is made at
  // compile time, as only one of them yields an M.
  template <class M>
  static TQBObjectPtr Sum(const std::vector<TQuorbexMatrix*>& ABlocks) {
    std::vector<M> records;
    // The number of blocks is known, so reserving avoids moving or copying matrix records while
    // the list grows.
    records.reserve(ABlocks.size());
    for (const TQuorbexMatrix* A : ABlocks) {
      if constexpr (std::is_same_v<M, TComplexMatrix>)
        records.push_back(A->AsComplexMatrix());
      else
        records.push_back(A->AsRealMatrix());
    }
    return ValueOf(M::DirectSum(records));
  }
};
QB_REGISTER_FUNCTION(FCN_DirectSum, FunctionAttribute(u"DirectSum"), CategoryAttribute(fcMath))

// --- solvers -------------------------------------------------------------------------------------------------------

// A matrix and a vector, real or complex by all arguments; the result is TWork::Of(A, b).
template <class TWork>
class TQBMatrixVectorFunction : public TQBInPlaceFunction<TQuorbexMatrix> {
 public:
  using TQBInPlaceFunction::TQBInPlaceFunction;

 protected:
  // AnyComplex is given A as well as the node, so that the matrix read in place counts in the
  // choice. A and b are then converted alike, and a complex b makes a real A complex.
  void InPlaceFunction(TQuorbexMatrix& A, TArgCursor ARest) override {
    TQuorbexVector* b;
    ARest.GetVector(b).CheckNoMoreArgs();
    Value = AnyComplex(A, *this) ? ValueOf(TWork::Of(A.AsComplexMatrix(), b->AsComplexVector()))
                                 : ValueOf(TWork::Of(A.AsRealMatrix(), b->AsRealVector()));
  }
};

namespace {
struct TForward {
  // The solution has the type V of the right side, so a real system gives a real vector.
  template <class M, class V>
  static V Of(const M& L, const V& b) { return ForwardSubstitution(L, b); }
};
struct TBack {
  template <class M, class V>
  static V Of(const M& U, const V& b) { return BackSubstitution(U, b); }
};
}  // namespace

class FCN_ForwardSubstitution : public TQBMatrixVectorFunction<TForward> {
  QB_NODE_CLASS(FCN_ForwardSubstitution, TQBMatrixVectorFunction<TForward>)
};
QB_REGISTER_FUNCTION(FCN_ForwardSubstitution, FunctionAttribute(u"ForwardSubstitution"), CategoryAttribute(fcMath))

class FCN_BackSubstitution : public TQBMatrixVectorFunction<TBack> {
  QB_NODE_CLASS(FCN_BackSubstitution, TQBMatrixVectorFunction<TBack>)
};
QB_REGISTER_FUNCTION(FCN_BackSubstitution, FunctionAttribute(u"BackSubstitution"), CategoryAttribute(fcMath))

namespace {
// The system [A b] as A·x = b.
template <class M>
auto SolveAugmented(const M& AB) {
  // The last column, at the zero-based index Cols() − 1, is the right side and Lessened() supplies
  // the rest. For a 2×3 matrix with rows (1, 2, 5) and (3, 4, 6), the right side is GetCol(2) =
  // (5, 6).
  return SysSolve(AB.Lessened(), AB.GetCol(AB.Cols() - 1));
}
}  // namespace

// SysSolve([A b]), SysSolve(A, b) or SysSolve(A, B): one factorisation of A, real or complex by all arguments.
class FCN_SysSolve : public TQBInPlaceFunction<TQuorbexMatrix> {
  QB_NODE_CLASS(FCN_SysSolve, TQBInPlaceFunction<TQuorbexMatrix>)
 protected:
  void InPlaceFunction(TQuorbexMatrix& A, TArgCursor ARest) override {
    // Decided once, before the form of the call is known, so that all three forms convert by the
    // same rule.
    const bool complex = AnyComplex(A, *this);
    // A lone matrix is taken as the augmented system; with a second argument A holds coefficients
    // only.
    if (!ARest.HasMoreArgs()) {
      Value = complex ? ValueOf(SolveAugmented(A.AsComplexMatrix())) : ValueOf(SolveAugmented(A.AsRealMatrix()));
      return;
    }
    // Read as the wider array type because it may be a matrix or a vector; the tests below tell
    // them apart.
    TQuorbexNumericArray* B;
    ARest.Get(B).CheckNoMoreArgs();
    // The kind of B selects the overload of SysSolve: a matrix holds several right sides, one per
    // column, a vector just one. A numeric array that is neither is refused.
    if (B->Is<TQuorbexMatrix>())
      Value = complex ? ValueOf(SysSolve(A.AsComplexMatrix(), B->AsComplexMatrix()))
                      : ValueOf(SysSolve(A.AsRealMatrix(), B->AsRealMatrix()));
    else if (B->Is<TQuorbexVector>())
      Value = complex ? ValueOf(SysSolve(A.AsComplexMatrix(), B->AsComplexVector()))
                      : ValueOf(SysSolve(A.AsRealMatrix(), B->AsRealVector()));
    else
      RaiseInvalidFcnArgs();
  }
};
QB_REGISTER_FUNCTION(FCN_SysSolve, FunctionAttribute(u"SysSolve"), CategoryAttribute(fcMath))

// polyfit(X, Y, n): the n + 1 least-squares coefficients, constant term first.
class FCN_LeastSquaresPolynomialFit : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_LeastSquaresPolynomialFit, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexVector *X, *Y;
    int32_t n;
    // A degree of 0 is allowed and fits a constant. For the points (0, 1) and (1, 3), with X = (0,
    // 1), Y = (1, 3) and n = 1, the line is 1 + 2x and the coefficients are 1 and 2, in that
    // order.
    ArgCursor().GetVector(X).GetVector(Y).GetNonNegativeInt32(n).CheckNoMoreArgs();
    Value = HasComplexArg() ? ValueOf(LeastSquaresPolynomialFit(X->AsComplexVector(), Y->AsComplexVector(), n))
                            : ValueOf(LeastSquaresPolynomialFit(X->AsRealVector(), Y->AsRealVector(), n));
  }
};
QB_REGISTER_FUNCTION(FCN_LeastSquaresPolynomialFit, FunctionAttribute(u"LeastSquaresPolynomialFit", u"polyfit"),
                     CategoryAttribute(fcMath))

// --- parallel and perpendicular vectors -----------------------------------------------------------------------------

// u ∥ v (or its negation ∦) within the tolerance; the zero vector is parallel to every vector.
template <bool AParallel>
class TQBParallelFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  // Both operators run the same test with the same conversion, so for equal arguments they give
  // opposite answers.
  void SimpleFunction() override {
    TQuorbexVector *u, *v;
    long double eps;
    ArgCursor().GetVector(u).GetVector(v).GetNonNegativeRealOpt(eps, 0).CheckNoMoreArgs();
    const bool parallel = HasComplexArg() ? AreParallel(u->AsComplexVector(), v->AsComplexVector(), eps)
                                          : AreParallel(u->AsRealVector(), v->AsRealVector(), eps);
    // The comparison negates the result when AParallel is false: if the vectors are not parallel,
    // false == false gives true for ∦. A zero vector, being parallel to every vector, therefore
    // makes ∦ false.
    Value = NewBoolean(parallel == AParallel);
  }
};

class FCN_AreParallel : public TQBParallelFunction<true> {
  QB_NODE_CLASS(FCN_AreParallel, TQBParallelFunction<true>)
};
QB_REGISTER_FUNCTION(FCN_AreParallel, FunctionAttribute(u"AreParallel"), CategoryAttribute(fcMath))

class FCN_AreNotParallel : public TQBParallelFunction<false> {
  QB_NODE_CLASS(FCN_AreNotParallel, TQBParallelFunction<false>)
};
QB_REGISTER_FUNCTION(FCN_AreNotParallel, FunctionAttribute(u"AreNotParallel"), CategoryAttribute(fcMath))

// a ⟂ b: coprime integers, or vectors whose product is zero within the tolerance (both parts of a complex one).
class FCN_ArePerpendicular : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_ArePerpendicular, TQBSimpleFunction)
 protected:
  // The first argument alone selects the meaning: a number leads to the integer test, everything
  // else to the vector test. A number followed by a vector thus fails in the integer reader.
  void SimpleFunction() override {
    if (QBOCast<TQuorbexNumber>(ArgCursor().ArgValue(0))) {
      int64_t a, b;
      // Each call of ArgCursor() starts again at the first argument, so the look at argument 0
      // above has used nothing up. This form takes no tolerance, and a third argument is an error.
      ArgCursor().GetInt64(a).GetInt64(b).CheckNoMoreArgs();
      // For 8 and 15 the divisor is 1 and the answer true; for 8 and 12 it is 4 and the answer
      // false.
      Value = NewBoolean(GCD(a, b) == 1);
      return;
    }
    TQuorbexVector *u, *v;
    long double eps;
    ArgCursor().GetVector(u).GetVector(v).GetNonNegativeRealOpt(eps, 0).CheckNoMoreArgs();
    if (HasComplexArg()) {
      // The product is a single complex number and both parts are tested: with a tolerance of 0.1,
      // a product of 0 + 3i is not perpendicular although its real part vanishes.
      const TQBC p = u->AsComplexVector() * v->AsComplexVector();
      Value = NewBoolean(IsZero(p.Re, eps) && IsZero(p.Im, eps));
    } else {
      // The tolerance applies to the product itself, which is not divided by the lengths, so
      // scaling the vectors up can turn a true answer into a false one.
      Value = NewBoolean(IsZero(u->AsRealVector() * v->AsRealVector(), eps));
    }
  }
};
QB_REGISTER_FUNCTION(FCN_ArePerpendicular, FunctionAttribute(u"ArePerpendicular"), CategoryAttribute(fcMath))
