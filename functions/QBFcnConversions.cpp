// Constructors named after value types: the vector ❨…❩ from numbers, from one value, or as a matrix of rows.
#include "QBFcnFamilies.h"
#include "QBMatrixValues.h"
#include "QBVectorValues.h"

// vector(x1, …): numbers are the components; vectors are the rows of a matrix; one value converts.
class FCN_Vector : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Vector, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    const bool complex = HasComplexArg();
    TQuorbexVector* first;
    if (ChildCount() > 0 && ArgCursor().IsNext(first)) {
      if (complex)
        Value = NewComplexMatrix(TComplexMatrix::CreateFromRows(ArgCursor().GetComplexVectorList()));
      else
        Value = NewRealMatrix(TRealMatrix::CreateFromRows(ArgCursor().GetRealVectorList()));
    } else if (ChildCount() == 0) {
      Raise(TMsg::EmptyVector);
    } else if (ChildCount() == 1) {
      Value = GetExprChild(0)->Value->AsVector();
    } else if (complex) {
      Value = TQuorbexComplexVector::CreateWithValue(TComplexVector(ArgCursor().GetComplexList()));
    } else {
      Value = TQuorbexRealVector::CreateWithValue(TRealVector(ArgCursor().GetRealList()));
    }
  }
};
QB_REGISTER_FUNCTION(FCN_Vector, FunctionAttribute(u"vector"), CategoryAttribute(fcGeneral, fcMath))
