// Linear algebra: pivots and zero rows, diagonal dominance, commutation, triangular and Hessenberg forms, the
// invariants (determinant, trace, inverse, rank, nullity, condition number), the elementary row operations,
// echelon forms, Gram–Schmidt and the column space.
#include <cmath>

#include "QBFcnFamilies.h"
#include "QBFcnMatrixDispatch.h"

using QBMatrixDispatch::AnyComplex;
using QBMatrixDispatch::WithRecord;

namespace {

// A 1-based row number above the matrix's row count.
void CheckRowNumber(const TQuorbexMatrix& AMatrix, int32_t ARow) {
  // Only the upper bound is tested; callers pass a number already read as positive. With three
  // rows, 3 passes and 4 raises.
  if (ARow > AMatrix.GetDimension().Rows()) RaiseAs<EQuorbexObjectException, TMsg::IndexOutOfBounds>(ARow);
}

}  // namespace

// --- pivots and zero rows --------------------------------------------------------------------------------------------

// The record's PivotPos of row n (0-based column, −1 for a zero row) within the tolerance, turned into the result.
template <TQBObjectPtr (*AResult)(int32_t APivot, int32_t ACols)>
class TQBPivotFunction : public TQBInPlaceFunction<TQuorbexMatrix> {
 public:
  using TQBInPlaceFunction::TQBInPlaceFunction;

 protected:
  void InPlaceFunction(TQuorbexMatrix& AMatrix, TArgCursor ARest) override {
    int32_t row;
    long double eps;
    // Without a tolerance eps is 0. The whole argument list is read and checked before the matrix
    // is searched.
    ARest.GetPositiveInt32(row).GetNonNegativeRealOpt(eps, 0).CheckNoMoreArgs();
    // The user counts rows from 1 and the record from 0. WithRecord hands over the real or complex
    // record as it is, so no conversion is made for the search.
    const int32_t pivot = WithRecord(AMatrix, [&](const auto& m) { return m.PivotPos(row - 1, eps); });
    // The column count goes to every result rule, though only NoPivotBeforeLastColumn uses it, so
    // that all rules share one signature.
    Value = AResult(pivot, AMatrix.GetDimension().Cols());
  }
};

namespace {
// Adding 1 makes the column 1-based and turns the -1 of a zero row into 0, which no real column
// can have: a pivot at index 2 gives 3.
TQBObjectPtr PivotColumn(int32_t APivot, int32_t) { return NewInteger(APivot + 1); }
TQBObjectPtr NoPivot(int32_t APivot, int32_t) { return NewBoolean(APivot < 0); }
// The row of an augmented system that reads 0 = b.
TQBObjectPtr NoPivotBeforeLastColumn(int32_t APivot, int32_t ACols) {
  // In a matrix of four columns a pivot at index 3 gives true and one at index 2 gives false. A
  // row without a pivot also counts, being 0 = 0.
  return NewBoolean(APivot < 0 || APivot == ACols - 1);
}
}  // namespace

// Result must be a function taking the pivot and the column count. It is a template argument, so
// each class gets its own instantiation of TQBPivotFunction.
#define QB_PIVOT_FUNCTION(Cls, Result, Name)                                  \
  class Cls : public TQBPivotFunction<&Result> {                              \
    QB_NODE_CLASS(Cls, TQBPivotFunction<&Result>)                             \
  };                                                                          \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcMath))

// The three functions read the same arguments, a row and an optional tolerance, and differ only in
// what they make of the pivot.
QB_PIVOT_FUNCTION(FCN_PivotPos, PivotColumn, u"PivotPos")
QB_PIVOT_FUNCTION(FCN_IsZeroRow, NoPivot, u"IsZeroRow")
QB_PIVOT_FUNCTION(FCN_IsEssentiallyZeroRow, NoPivotBeforeLastColumn, u"IsEssentiallyZeroRow")

// ZeroRowCount(A, ε) and TrailingZeroRowCount(A, ε).
template <auto ACount>
class TQBZeroRowsFunction : public TQBInPlaceFunction<TQuorbexMatrix> {
 public:
  using TQBInPlaceFunction::TQBInPlaceFunction;

 protected:
  void InPlaceFunction(TQuorbexMatrix& AMatrix, TArgCursor ARest) override {
    long double eps;
    ARest.GetNonNegativeRealOpt(eps, 0).CheckNoMoreArgs();
    // ACount is a member of the matrix value and not of its record, so WithRecord is not needed
    // here. std::invoke is what calls a member pointer with the object as its first argument.
    Value = NewInteger(std::invoke(ACount, AMatrix, eps));
  }
};

// The counting method is the only difference between the two classes. The name used in expressions
// comes from the registration, not from the class.
class FCN_NumZeroRows : public TQBZeroRowsFunction<&TQuorbexMatrix::NumZeroRows> {
  QB_NODE_CLASS(FCN_NumZeroRows, TQBZeroRowsFunction<&TQuorbexMatrix::NumZeroRows>)
};
QB_REGISTER_FUNCTION(FCN_NumZeroRows, FunctionAttribute(u"ZeroRowCount"), CategoryAttribute(fcMath))

class FCN_NumTrailingZeroRows : public TQBZeroRowsFunction<&TQuorbexMatrix::NumTrailingZeroRows> {
  QB_NODE_CLASS(FCN_NumTrailingZeroRows, TQBZeroRowsFunction<&TQuorbexMatrix::NumTrailingZeroRows>)
};
QB_REGISTER_FUNCTION(FCN_NumTrailingZeroRows, FunctionAttribute(u"TrailingZeroRowCount"), CategoryAttribute(fcMath))

// --- diagonal dominance and commutation ------------------------------------------------------------------------------

namespace {
// The test belongs to the real and complex records, so this wraps it as a function of the matrix
// value, which is the form TQBInPlaceMethodFunction is given below.
bool DiagonallyDominant(const TQuorbexMatrix& AMatrix) {
  return WithRecord(AMatrix, [](const auto& m) { return m.IsDiagonallyDominant(); });
}
bool StrictlyDiagonallyDominant(const TQuorbexMatrix& AMatrix) {
  return WithRecord(AMatrix, [](const auto& m) { return m.IsStrictlyDiagonallyDominant(); });
}
}  // namespace

// The base takes the wrapper as a template argument and supplies the argument reading, so the
// class needs no body of its own.
class FCN_IsDiagonallyDominant : public TQBInPlaceMethodFunction<TQuorbexMatrix, &DiagonallyDominant> {
  QB_NODE_CLASS(FCN_IsDiagonallyDominant, TQBInPlaceMethodFunction<TQuorbexMatrix, &DiagonallyDominant>)
};
QB_REGISTER_FUNCTION(FCN_IsDiagonallyDominant, FunctionAttribute(u"IsDiagonallyDominant"), CategoryAttribute(fcMath))

class FCN_IsStrictlyDiagonallyDominant
    : public TQBInPlaceMethodFunction<TQuorbexMatrix, &StrictlyDiagonallyDominant> {
  QB_NODE_CLASS(FCN_IsStrictlyDiagonallyDominant,
                TQBInPlaceMethodFunction<TQuorbexMatrix, &StrictlyDiagonallyDominant>)
};
QB_REGISTER_FUNCTION(FCN_IsStrictlyDiagonallyDominant, FunctionAttribute(u"IsStrictlyDiagonallyDominant"),
                     CategoryAttribute(fcMath))

// commute(A, B, ε): A·B and B·A are the same within the tolerance.
class FCN_CommutesWith : public TQBInPlaceFunction<TQuorbexMatrix> {
  QB_NODE_CLASS(FCN_CommutesWith, TQBInPlaceFunction<TQuorbexMatrix>)
 protected:
  void InPlaceFunction(TQuorbexMatrix& A, TArgCursor ARest) override {
    TQuorbexMatrix* B;
    long double eps;
    ARest.GetMatrix(B).GetNonNegativeRealOpt(eps, 0).CheckNoMoreArgs();
    // A generic lambda, so one rule serves both kinds of record. It forms both products in full
    // and compares them with eps; at the default of 0 no difference is tolerated.
    const auto commute = [eps](const auto& a, const auto& b) { return SameMatrixEps(a * b, b * a, eps); };
    // One complex operand is enough to take both as complex, so a product never mixes the two
    // arithmetics: a real A with a complex B is converted as well.
    Value = NewBoolean(AnyComplex(A, *this) ? commute(A.AsComplexMatrix(), B->AsComplexMatrix())
                                            : commute(A.AsRealMatrix(), B->AsRealMatrix()));
  }
};
QB_REGISTER_FUNCTION(FCN_CommutesWith, FunctionAttribute(u"commute"), CategoryAttribute(fcMath))

// --- triangular and Hessenberg forms ---------------------------------------------------------------------------------

// Any value that converts to a matrix; the copy with the entries outside the form set to zero.
template <auto ARealForm, auto AComplexForm>
class TQBMatrixFormFunction : public TQBInPlaceFunction<TQuorbexObject> {
 public:
  using TQBInPlaceFunction::TQBInPlaceFunction;

 protected:
  void InPlaceFunction(TQuorbexObject& AValue, TArgCursor ARest) override {
    ARest.CheckNoMoreArgs();
    // The value itself decides, since it is the only argument. Real and complex records are
    // separate classes, hence the two member pointers, one for each branch.
    if (AValue.GetIsComplex()) {
      TComplexMatrix m = AValue.ToComplexMatrix();
      Value = NewComplexMatrix(std::invoke(AComplexForm, m));
    } else {
      TRealMatrix m = AValue.ToRealMatrix();
      Value = NewRealMatrix(std::invoke(ARealForm, m));
    }
  }
};

// Form must exist under the same name in both record classes. The alias spells the base once for
// its two uses, in the class head and in QB_NODE_CLASS.
#define QB_MATRIX_FORM_FUNCTION(Cls, Form, Name)                                                        \
  using Cls##_Shape = TQBMatrixFormFunction<&TRealMatrix::Form, &TComplexMatrix::Form>;                \
  class Cls : public Cls##_Shape {                                                                      \
    QB_NODE_CLASS(Cls, Cls##_Shape)                                                                     \
  };                                                                                                    \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcMath), ArgCountAttribute(1))

// In a 3 × 3 matrix the upper triangular form clears (2,1), (3,1) and (3,2), while the upper
// Hessenberg form keeps the first subdiagonal and clears only (3,1).
QB_MATRIX_FORM_FUNCTION(FCN_ToLowerTriangular, MakeLowerTriangular, u"ToLowerTriangular")
QB_MATRIX_FORM_FUNCTION(FCN_ToUpperTriangular, MakeUpperTriangular, u"ToUpperTriangular")
QB_MATRIX_FORM_FUNCTION(FCN_ToUpperHessenberg, MakeUpperHessenberg, u"ToUpperHessenberg")

// --- invariants and derived matrices of the value classes ------------------------------------------------------------

QB_MATRIX_METHOD_FUNCTION(FCN_HermitianSquare, HermitianSquare, FunctionAttribute(u"HermitianSquare"))
QB_MATRIX_METHOD_FUNCTION(FCN_Modulus, Modulus, FunctionAttribute(u"modulus"))
QB_MATRIX_METHOD_FUNCTION(FCN_Determinant, Determinant, FunctionAttribute(u"determinant", u"det"))
QB_MATRIX_METHOD_FUNCTION(FCN_Trace, Trace, FunctionAttribute(u"tr"))
QB_MATRIX_METHOD_FUNCTION(FCN_Rank, Rank, FunctionAttribute(u"rank"))
QB_MATRIX_METHOD_FUNCTION(FCN_Nullity, Nullity, FunctionAttribute(u"nullity"))
QB_MATRIX_METHOD_FUNCTION(FCN_IsSingular, IsSingular, FunctionAttribute(u"IsSingular"))
QB_MATRIX_METHOD_FUNCTION(FCN_RowEchelonForm, RowEchelonForm, FunctionAttribute(u"RowEchelonForm"))
QB_MATRIX_METHOD_FUNCTION(FCN_ReducedRowEchelonForm, ReducedRowEchelonForm,
                          FunctionAttribute(u"ReducedRowEchelonForm"))
QB_MATRIX_METHOD_FUNCTION(FCN_GramSchmidt, GramSchmidt, FunctionAttribute(u"GramSchmidt"))
QB_MATRIX_METHOD_FUNCTION(FCN_ColumnSpaceBasis, ColumnSpaceBasis, FunctionAttribute(u"ColumnSpaceBasis"))

// A number's reciprocal, a matrix's inverse.
QB_IN_PLACE_METHOD_FUNCTION(FCN_Inverse, TQuorbexNumericEntity, Inverse, FunctionAttribute(u"inv"),
                            CategoryAttribute(fcMath), ArgCountAttribute(1))

// ConditionNumber(A, p = 2): p is 1, 2 or the real +∞ (the infinity norm); the core refuses any other p.
class FCN_ConditionNumber : public TQBInPlaceFunction<TQuorbexMatrix> {
  QB_NODE_CLASS(FCN_ConditionNumber, TQBInPlaceFunction<TQuorbexMatrix>)
 protected:
  void InPlaceFunction(TQuorbexMatrix& AMatrix, TArgCursor ARest) override {
    // The numeric core's code for the infinity norm.
    constexpr int32_t InfinityNorm = 2147483647;
    int32_t p;
    // The argument is looked at before it is read, because an infinite real has no int32 value and
    // needs a path of its own.
    const auto* r = QBOCast<TQuorbexRealNumber>(ARest.ArgValue(ARest.Index));
    // Negative infinity is not accepted as the infinity norm; it goes on to the integer reader
    // like any other value.
    if (r && std::isinf(r->Value()) && r->Value() > 0) {
      p = InfinityNorm;
      // The infinity has been recognised already, so the cursor just steps over it; further
      // arguments are still refused.
      ARest.Skip().CheckNoMoreArgs();
    } else {
      // An absent p means 2. An integer is passed on unchanged, so 2147483647 written out selects
      // the infinity norm as well.
      ARest.GetInt32Opt(p, 2).CheckNoMoreArgs();
    }
    Value = NewRealNumber(AMatrix.ConditionNumber(p));
  }
};
QB_REGISTER_FUNCTION(FCN_ConditionNumber, FunctionAttribute(u"ConditionNumber"), CategoryAttribute(fcMath))

// DeletedAbsoluteRowSum(A, n); the value class refuses a row beyond the matrix.
class FCN_DeletedAbsoluteRowSum : public TQBInPlaceFunction<TQuorbexMatrix> {
  QB_NODE_CLASS(FCN_DeletedAbsoluteRowSum, TQBInPlaceFunction<TQuorbexMatrix>)
 protected:
  void InPlaceFunction(TQuorbexMatrix& AMatrix, TArgCursor ARest) override {
    int32_t row;
    ARest.GetPositiveInt32(row).CheckNoMoreArgs();
    // The row stays 1-based here, unlike in TQBPivotFunction: the value class does its own
    // counting from 1.
    Value = NewRealNumber(AMatrix.DeletedAbsoluteRowSum(row));
  }
};
QB_REGISTER_FUNCTION(FCN_DeletedAbsoluteRowSum, FunctionAttribute(u"DeletedAbsoluteRowSum"),
                     CategoryAttribute(fcMath))

// --- elementary row operations ---------------------------------------------------------------------------------------

// The matrix is taken out of its argument, so the operation changes the value that becomes the result and never a
// stored variable. TOp reads the rest of the arguments and changes the record in place (its copies share the
// entries).
template <class TOp>
class TQBRowOperationFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  void SimpleFunction() override {
    TQuorbexMatrix* A;
    // From here on Value holds the matrix and A points into it, so whatever is done to A is done
    // to the result. Value must therefore not be replaced before the end.
    TArgCursor c = ArgCursor().TakeInto(Value, A);
    // All remaining arguments are read and checked before anything is changed, so a bad row number
    // raises while the entries are still untouched.
    const TOp op = TOp::Read(c, *A);
    // Value already holds the matrix, so returning here gives it back unchanged.
    if (op.IsNoOp()) return;
    if (auto* r = QBOCast<TQuorbexRealMatrix>(A)) {
      // m is a second handle on the entries of A, so applying the operation to m changes the
      // result without storing m back. If copying a record ever duplicated its entries, the change
      // would be lost.
      TRealMatrix m = r->Value();
      op.Apply(m);
    } else if (auto* z = QBOCast<TQuorbexComplexMatrix>(A)) {
      TComplexMatrix m = z->Value();
      op.Apply(m);
    } else {
      // A matrix value of neither kind has no record to work on, so it ends in an error and not in
      // an unchanged result.
      RaiseInternalError();
    }
  }
};

namespace {

// The real factor as a scalar of the matrix: c, or c + 0i for a complex one.
template <class M>
auto AsScalar(long double AFactor) {
  // The two branches return different types, which a deduced return type allows only because if
  // constexpr discards the branch not taken.
  if constexpr (std::is_same_v<M, TComplexMatrix>)
    return TQBC(AFactor, 0);
  else
    return AFactor;
}

// A row number of the matrix, 1-based.
TArgCursor ReadRow(TArgCursor ACursor, const TQuorbexMatrix& AMatrix, int32_t& ARow) {
  // The reader guarantees at least 1 and the check at most the row count. The check has to come
  // second, since ARow is set by the read.
  TArgCursor next = ACursor.GetPositiveInt32(ARow);
  CheckRowNumber(AMatrix, ARow);
  return next;
}

// Like the two structs after it, this supplies what TQBRowOperationFunction calls: Read, then
// IsNoOp, then Apply for either kind of record. Row numbers are kept 1-based until Apply.
struct TRowSwap {
  int32_t I = 0, J = 0;
  static TRowSwap Read(TArgCursor C, const TQuorbexMatrix& A) {
    TRowSwap op;
    ReadRow(ReadRow(C, A, op.I), A, op.J).CheckNoMoreArgs();
    return op;
  }
  // Both rows have been checked by now, so swapping row 9 with itself in a matrix of three rows
  // raises and is not passed over.
  bool IsNoOp() const { return I == J; }
  template <class M>
  void Apply(M& AMatrix) const {
    // The record counts from 0: rows 1 and 3 are swapped as 0 and 2.
    AMatrix.RowSwap(I - 1, J - 1);
  }
};

struct TRowScale {
  int32_t I = 0;
  long double Factor = 1;
  static TRowScale Read(TArgCursor C, const TQuorbexMatrix& A) {
    TRowScale op;
    // The factor is read as a real number even when the matrix is complex; AsScalar widens it
    // later.
    ReadRow(C, A, op.I).GetReal(op.Factor).CheckNoMoreArgs();
    return op;
  }
  // An exact comparison: a factor that differs from 1 in the last digit is still applied, and so
  // is 0.
  bool IsNoOp() const { return Factor == 1; }
  template <class M>
  void Apply(M& AMatrix) const {
    AMatrix.RowScale(I - 1, AsScalar<M>(Factor));
  }
};

struct TRowAddMul {
  int32_t I = 0, J = 0;
  long double Factor = 0;
  static TRowAddMul Read(TArgCursor C, const TQuorbexMatrix& A) {
    TRowAddMul op;
    // The arguments come as I, J and then the factor, with both rows checked before the factor is
    // read.
    ReadRow(ReadRow(C, A, op.I), A, op.J).GetReal(op.Factor).CheckNoMoreArgs();
    return op;
  }
  // Only a zero factor leaves the matrix alone; equal rows are not treated specially and go on to
  // Apply.
  bool IsNoOp() const { return Factor == 0; }
  // All columns, and no rounding of small results.
  template <class M>
  void Apply(M& AMatrix) const {
    AMatrix.RowAddMul(I - 1, J - 1, AsScalar<M>(Factor), false, 0);
  }
};

}  // namespace

// The operation struct carries all that differs; taking the matrix, checking and applying are done
// by the base.
class FCN_RowSwap : public TQBRowOperationFunction<TRowSwap> {
  QB_NODE_CLASS(FCN_RowSwap, TQBRowOperationFunction<TRowSwap>)
};
QB_REGISTER_FUNCTION(FCN_RowSwap, FunctionAttribute(u"RowSwap"), CategoryAttribute(fcMath))

class FCN_RowScale : public TQBRowOperationFunction<TRowScale> {
  QB_NODE_CLASS(FCN_RowScale, TQBRowOperationFunction<TRowScale>)
};
QB_REGISTER_FUNCTION(FCN_RowScale, FunctionAttribute(u"RowScale"), CategoryAttribute(fcMath))

class FCN_RowAddMul : public TQBRowOperationFunction<TRowAddMul> {
  QB_NODE_CLASS(FCN_RowAddMul, TQBRowOperationFunction<TRowAddMul>)
};
QB_REGISTER_FUNCTION(FCN_RowAddMul, FunctionAttribute(u"RowAddMul"), CategoryAttribute(fcMath))

// --- the column space ------------------------------------------------------------------------------------------------

// ColumnSpaceProjection(A, v) and DistanceFromColumnSpace(A, v): real or complex by all arguments (the complex
// records refuse).
template <class TWork>
class TQBColumnSpaceFunction : public TQBInPlaceFunction<TQuorbexMatrix> {
 public:
  using TQBInPlaceFunction::TQBInPlaceFunction;

 protected:
  void InPlaceFunction(TQuorbexMatrix& A, TArgCursor ARest) override {
    TQuorbexVector* v;
    ARest.GetVector(v).CheckNoMoreArgs();
    // A complex vector with a real matrix also selects the complex pair, so the matrix and the
    // vector always reach TWork in the same arithmetic.
    Value = AnyComplex(A, *this) ? TWork::Of(A.AsComplexMatrix(), v->AsComplexVector())
                                 : TWork::Of(A.AsRealMatrix(), v->AsRealVector());
  }
};

namespace {
// Two overloads and not one template, because the projection is a vector of the same arithmetic
// and each kind has its own factory.
struct TProjection {
  static TQBObjectPtr Of(const TRealMatrix& A, const TRealVector& v) {
    return NewRealVector(A.ColumnSpaceProjection(v));
  }
  static TQBObjectPtr Of(const TComplexMatrix& A, const TComplexVector& v) {
    return NewComplexVector(A.ColumnSpaceProjection(v));
  }
};
// A distance is a real number for either arithmetic, so a single template serves both.
struct TDistance {
  template <class M, class V>
  static TQBObjectPtr Of(const M& A, const V& v) {
    return NewRealNumber(A.DistanceFromColumnSpace(v));
  }
};
}  // namespace

// TWork is the only difference between the two classes; each reads a matrix and a vector and
// nothing more.
class FCN_ColumnSpaceProjection : public TQBColumnSpaceFunction<TProjection> {
  QB_NODE_CLASS(FCN_ColumnSpaceProjection, TQBColumnSpaceFunction<TProjection>)
};
QB_REGISTER_FUNCTION(FCN_ColumnSpaceProjection, FunctionAttribute(u"ColumnSpaceProjection"),
                     CategoryAttribute(fcMath))

class FCN_DistanceFromColumnSpace : public TQBColumnSpaceFunction<TDistance> {
  QB_NODE_CLASS(FCN_DistanceFromColumnSpace, TQBColumnSpaceFunction<TDistance>)
};
QB_REGISTER_FUNCTION(FCN_DistanceFromColumnSpace, FunctionAttribute(u"DistanceFromColumnSpace"),
                     CategoryAttribute(fcMath))
