// Matrix parts: diag, the rows, columns and four diagonals of a matrix (also assignment targets), the lists of
// rows and columns, the six replacements and the shape tests of planar values.
#include "QBFcnFamilies.h"

namespace {

// A step of a row, column or diagonal target: a value that these nodes put on an assignment path.
bool AppendPartStep(TQBExprNode& APartOf, TLValueData& APath, TSubscript AStep) {
  APath.push_back(AStep);
  return APartOf.LValuePart() && APartOf.BuildLValue(APath);
}

// The real or the complex record of a matrix, AMatrix converted when any argument is complex.
bool WorkInComplex(const TQuorbexMatrix& AMatrix, const TQBFunction& AFcn) {
  return AMatrix.GetIsComplex() || AFcn.HasComplexArg();
}

}  // namespace

// diag(v), diag(x₁, x₂, …), diag('(x₁, x₂, …)): the diagonal matrix, complex when a value is.
class FCN_Diag : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Diag, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    if (ChildCount() == 1) {
      TQuorbexObject* x;
      ArgCursor().GetObject(x).CheckNoMoreArgs();
      if (x->GetIsComplex())
        Value = NewComplexMatrix(TComplexMatrix::CreateDiagonal(x->AsComplexVector()));
      else
        Value = NewRealMatrix(TRealMatrix::CreateDiagonal(x->AsRealVector()));
    } else if (HasComplexArg()) {
      Value = NewComplexMatrix(TComplexMatrix::CreateDiagonal(ArgCursor().GetComplexList()));
    } else {
      Value = NewRealMatrix(TRealMatrix::CreateDiagonal(ArgCursor().GetRealList()));
    }
  }
};
QB_REGISTER_FUNCTION(FCN_Diag, FunctionAttribute(u"diag"), CategoryAttribute(fcMath))

// row(x, n) and col(x, n) of any planar value read in place; as targets they put the row or column step on the
// path, when the index is an integer.
template <TSubscriptKind AKind>
class TQBPlanarLineFunction : public TQBInPlaceFunction<TQuorbexObject> {
 public:
  using TQBInPlaceFunction::TQBInPlaceFunction;
  bool LValuePart() const override { return true; }

  bool BuildLValue(TLValueData& APath) override {
    if (ChildCount() != 2) return false;
    TQBExprNode* index = GetExprChild(1);
    index->Evaluate();
    int32_t n;
    const TQuorbexObject* value = index->Value.get();
    if (!value || !value->Is<TQuorbexNumber>() || !value->TryToInt32(n)) return false;
    return AppendPartStep(*GetExprChild(0), APath, TSubscript(AKind, n));
  }

 protected:
  void InPlaceFunction(TQuorbexObject& AValue, TArgCursor ARest) override {
    int32_t n;
    ARest.GetPositiveInt32(n).CheckNoMoreArgs();
    Value = AKind == TSubscriptKind::skRowIndex ? AValue.Row(n) : AValue.Column(n);
  }
};

class FCN_Row : public TQBPlanarLineFunction<TSubscriptKind::skRowIndex> {
  QB_NODE_CLASS(FCN_Row, TQBPlanarLineFunction<TSubscriptKind::skRowIndex>)
};
QB_REGISTER_FUNCTION(FCN_Row, FunctionAttribute(u"row"), CategoryAttribute(fcGeneral, fcMath, fcTables),
                     ArgCountAttribute(2))

class FCN_Col : public TQBPlanarLineFunction<TSubscriptKind::skColIndex> {
  QB_NODE_CLASS(FCN_Col, TQBPlanarLineFunction<TSubscriptKind::skColIndex>)
};
QB_REGISTER_FUNCTION(FCN_Col, FunctionAttribute(u"col"), CategoryAttribute(fcGeneral, fcMath, fcTables),
                     ArgCountAttribute(2))

QB_IN_PLACE_METHOD_FUNCTION(FCN_Rows, TQuorbexObject, Rows, FunctionAttribute(u"rows"),
                            CategoryAttribute(fcGeneral, fcMath, fcTables), ArgCountAttribute(1))
QB_IN_PLACE_METHOD_FUNCTION(FCN_Cols, TQuorbexObject, Columns, FunctionAttribute(u"cols"),
                            CategoryAttribute(fcGeneral, fcMath, fcTables), ArgCountAttribute(1))

// A diagonal of a matrix read in place; as a target it puts its step on the path.
template <TSubscriptKind AKind, auto AGetter>
class TQBDiagonalFunction : public TQBInPlaceMethodFunction<TQuorbexMatrix, AGetter> {
 public:
  using TQBInPlaceMethodFunction<TQuorbexMatrix, AGetter>::TQBInPlaceMethodFunction;
  bool LValuePart() const override { return true; }
  bool BuildLValue(TLValueData& APath) override {
    return this->ChildCount() == 1 && AppendPartStep(*this->GetExprChild(0), APath, TSubscript(AKind, 0));
  }
};

#define QB_DIAGONAL_FUNCTION(Cls, Kind, Getter, Name)                                          \
  using Cls##_Shape = TQBDiagonalFunction<TSubscriptKind::Kind, &TQuorbexMatrix::Getter>;      \
  class Cls : public Cls##_Shape {                                                             \
    QB_NODE_CLASS(Cls, Cls##_Shape)                                                            \
  };                                                                                           \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcMath), ArgCountAttribute(1))

QB_DIAGONAL_FUNCTION(FCN_MainDiagonal, skMainDiagonal, MainDiagonal, u"MainDiagonal")
QB_DIAGONAL_FUNCTION(FCN_Superdiagonal, skSuperdiagonal, Superdiagonal, u"superdiagonal")
QB_DIAGONAL_FUNCTION(FCN_Subdiagonal, skSubdiagonal, Subdiagonal, u"subdiagonal")
QB_DIAGONAL_FUNCTION(FCN_Antidiagonal, skAntidiagonal, Antidiagonal, u"antidiagonal")

// ReplaceRow(A, n, v) and ReplaceCol(A, n, v): a new matrix; A, read in place, is not changed.
template <bool ARow>
class TQBReplaceLineFunction : public TQBInPlaceFunction<TQuorbexMatrix> {
 public:
  using TQBInPlaceFunction::TQBInPlaceFunction;

 protected:
  void InPlaceFunction(TQuorbexMatrix& AMatrix, TArgCursor ARest) override {
    int32_t n;
    TQuorbexVector* v;
    ARest.GetPositiveInt32(n).GetVector(v).CheckNoMoreArgs();
    const TMatrixSize size = AMatrix.GetDimension();
    if (n > (ARow ? size.Rows() : size.Cols())) RaiseAs<EQuorbexObjectException, TMsg::IndexOutOfBounds>(n);
    if (WorkInComplex(AMatrix, *this))
      Value = NewComplexMatrix(Replaced(AMatrix.ToComplexMatrix(), n - 1, v->AsComplexVector()));
    else
      Value = NewRealMatrix(Replaced(AMatrix.ToRealMatrix(), n - 1, v->AsRealVector()));
  }

 private:
  template <class M, class V>
  static M Replaced(M AMatrix, int32_t AIndex, const V& ALine) {
    return ARow ? AMatrix.SetRow(AIndex, ALine) : AMatrix.SetCol(AIndex, ALine);
  }
};

class FCN_ReplaceRow : public TQBReplaceLineFunction<true> {
  QB_NODE_CLASS(FCN_ReplaceRow, TQBReplaceLineFunction<true>)
};
QB_REGISTER_FUNCTION(FCN_ReplaceRow, FunctionAttribute(u"ReplaceRow"), CategoryAttribute(fcMath))

class FCN_ReplaceCol : public TQBReplaceLineFunction<false> {
  QB_NODE_CLASS(FCN_ReplaceCol, TQBReplaceLineFunction<false>)
};
QB_REGISTER_FUNCTION(FCN_ReplaceCol, FunctionAttribute(u"ReplaceCol"), CategoryAttribute(fcMath))

// ReplaceDiagonal(A, v) and its three relatives: a new matrix with the diagonal set by the record's setter (which
// checks the length); A, read in place, is not changed.
template <auto ARealSetter, auto AComplexSetter>
class TQBReplaceDiagonalFunction : public TQBInPlaceFunction<TQuorbexMatrix> {
 public:
  using TQBInPlaceFunction::TQBInPlaceFunction;

 protected:
  void InPlaceFunction(TQuorbexMatrix& AMatrix, TArgCursor ARest) override {
    TQuorbexVector* v;
    ARest.GetVector(v).CheckNoMoreArgs();
    if (WorkInComplex(AMatrix, *this)) {
      TComplexMatrix m = AMatrix.ToComplexMatrix();
      std::invoke(AComplexSetter, m, v->AsComplexVector());
      Value = NewComplexMatrix(m);
    } else {
      TRealMatrix m = AMatrix.ToRealMatrix();
      std::invoke(ARealSetter, m, v->AsRealVector());
      Value = NewRealMatrix(m);
    }
  }
};

#define QB_REPLACE_DIAGONAL_FUNCTION(Cls, Setter, Name)                                               \
  using Cls##_Shape = TQBReplaceDiagonalFunction<&TRealMatrix::Setter, &TComplexMatrix::Setter>;     \
  class Cls : public Cls##_Shape {                                                                    \
    QB_NODE_CLASS(Cls, Cls##_Shape)                                                                   \
  };                                                                                                  \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcMath))

QB_REPLACE_DIAGONAL_FUNCTION(FCN_ReplaceDiagonal, SetMainDiagonal, u"ReplaceDiagonal")
QB_REPLACE_DIAGONAL_FUNCTION(FCN_ReplaceSuperdiagonal, SetSuperdiagonal, u"ReplaceSuperdiagonal")
QB_REPLACE_DIAGONAL_FUNCTION(FCN_ReplaceSubdiagonal, SetSubdiagonal, u"ReplaceSubdiagonal")
QB_REPLACE_DIAGONAL_FUNCTION(FCN_ReplaceAntidiagonal, SetAntidiagonal, u"ReplaceAntidiagonal")

// The shape of any planar value, read in place.
namespace {
bool IsRowShaped(const TQuorbexObject& AValue) { return AValue.GetPlanarExtent().cy == 1; }
bool IsColShaped(const TQuorbexObject& AValue) { return AValue.GetPlanarExtent().cx == 1; }
bool IsSquareShaped(const TQuorbexObject& AValue) {
  const TSize extent = AValue.GetPlanarExtent();
  return extent.cx == extent.cy;
}
}  // namespace

#define QB_PLANAR_SHAPE_FUNCTION(Cls, Test, Name)                                                               \
  class Cls : public TQBInPlaceMethodFunction<TQuorbexObject, &Test> {                                           \
    QB_NODE_CLASS(Cls, TQBInPlaceMethodFunction<TQuorbexObject, &Test>)                                          \
  };                                                                                                             \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcGeneral, fcMath, fcPixmaps, fcTables), \
                       ArgCountAttribute(1))

QB_PLANAR_SHAPE_FUNCTION(FCN_IsRow, IsRowShaped, u"IsRow")
QB_PLANAR_SHAPE_FUNCTION(FCN_IsCol, IsColShaped, u"IsCol")
QB_PLANAR_SHAPE_FUNCTION(FCN_IsSquare, IsSquareShaped, u"IsSquare")
