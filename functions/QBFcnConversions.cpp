// Constructors named after value types: the conversions of one value, the vector ❨…❩ from numbers, from one
// value or as a matrix of rows, and the matrices from entries, vectors or blocks.
#include "QBBinaryDataValues.h"
#include "QBFcnFamilies.h"
#include "QBMatrixValues.h"
#include "QBTableValues.h"
#include "QBVectorValues.h"

namespace {

// Each adapter in this group has the one signature, const TQuorbexObject& to TQBObjectPtr, that
// TQBMethodFunction takes as its template argument. Conversions that yield a plain C++ value, such
// as ToRealNumber() here, need a New… or CreateWithValue call to become an object; those that
// already yield an object are returned as they come.
TQBObjectPtr ToRealNumberValue(const TQuorbexObject& x) { return NewRealNumber(x.ToRealNumber()); }
TQBObjectPtr ToComplexNumberValue(const TQuorbexObject& x) { return NewComplexNumber(x.ToComplexNumber()); }
// ToNumber() already returns a value object, so it is not wrapped; the argument itself decides
// which kind of number comes out.
TQBObjectPtr ToNumberValue(const TQuorbexObject& x) { return x.ToNumber(); }
TQBObjectPtr ToIntegerValue(const TQuorbexObject& x) { return NewInteger(x.ToQBI()); }
TQBObjectPtr ToStringValue(const TQuorbexObject& x) { return NewString(x.ToString()); }
// Vectors have no New… helper here, so the plain vector is wrapped by the class's own
// CreateWithValue.
TQBObjectPtr ToRealVectorValue(const TQuorbexObject& x) {
  return TQuorbexRealVector::CreateWithValue(x.AsRealVector());
}
TQBObjectPtr ToComplexVectorValue(const TQuorbexObject& x) {
  return TQuorbexComplexVector::CreateWithValue(x.AsComplexVector());
}
TQBObjectPtr ToRealMatrixValue(const TQuorbexObject& x) { return NewRealMatrix(x.AsRealMatrix()); }
TQBObjectPtr ToComplexMatrixValue(const TQuorbexObject& x) { return NewComplexMatrix(x.AsComplexMatrix()); }
TQBObjectPtr ToBooleanValue(const TQuorbexObject& x) { return NewBoolean(x.ToBoolean()); }
TQBObjectPtr ToListValue(const TQuorbexObject& x) { return x.ToList(); }
TQBObjectPtr ToSetValue(const TQuorbexObject& x) { return x.ToSet(); }
// Unlike ToList() and ToSet() above, ToTable() gives a plain table that still has to be wrapped in
// an object.
TQBObjectPtr ToTableValue(const TQuorbexObject& x) { return TQuorbexTable::CreateWithValue(x.ToTable()); }
TQBObjectPtr ToBinaryDataValue(const TQuorbexObject& x) { return x.ToBinaryObject(); }

}  // namespace

// One value of any type, converted by the value protocol, which decides what converts and raises the errors.
#define QB_CONVERSION_FUNCTION(Cls, Conversion, Name)                  \
  class Cls : public TQBMethodFunction<TQuorbexObject, &Conversion> {  \
    QB_NODE_CLASS(Cls, TQBMethodFunction<TQuorbexObject, &Conversion>) \
  };                                                                   \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcGeneral))

// Each use defines a function class around one adapter and registers it under the quoted name. A
// call integer(x), for example, runs ToIntegerValue, which takes x.ToQBI() and wraps it with
// NewInteger. The registered name is independent of the class name, so both have to be given.
QB_CONVERSION_FUNCTION(FCN_RealNumber, ToRealNumberValue, u"RealNumber")
QB_CONVERSION_FUNCTION(FCN_ComplexNumber, ToComplexNumberValue, u"ComplexNumber")
QB_CONVERSION_FUNCTION(FCN_Number, ToNumberValue, u"number")
QB_CONVERSION_FUNCTION(FCN_Integer, ToIntegerValue, u"integer")
QB_CONVERSION_FUNCTION(FCN_String, ToStringValue, u"string")
QB_CONVERSION_FUNCTION(FCN_RealVector, ToRealVectorValue, u"RealVector")
QB_CONVERSION_FUNCTION(FCN_ComplexVector, ToComplexVectorValue, u"ComplexVector")
QB_CONVERSION_FUNCTION(FCN_RealMatrix, ToRealMatrixValue, u"RealMatrix")
QB_CONVERSION_FUNCTION(FCN_ComplexMatrix, ToComplexMatrixValue, u"ComplexMatrix")
QB_CONVERSION_FUNCTION(FCN_Boolean, ToBooleanValue, u"boolean")
QB_CONVERSION_FUNCTION(FCN_ToList, ToListValue, u"ToList")
QB_CONVERSION_FUNCTION(FCN_ToSet, ToSetValue, u"ToSet")
QB_CONVERSION_FUNCTION(FCN_ToTable, ToTableValue, u"ToTable")
QB_CONVERSION_FUNCTION(FCN_BinaryData, ToBinaryDataValue, u"BinaryData")

// vector(x1, …): numbers are the components; vectors are the rows of a matrix; one value converts.
class FCN_Vector : public TQBSimpleFunction {
  // The kind of the first argument is tested before the argument count, and the order of the
  // branches in SimpleFunction settles the cases that overlap.
  QB_NODE_CLASS(FCN_Vector, TQBSimpleFunction)
 protected:
  // One complex argument is enough to make the whole result complex, so this is found out once,
  // before the branch is chosen. The first argument alone then decides between rows and
  // components.
  void SimpleFunction() override {
    const bool complex = HasComplexArg();
    TQuorbexVector* first;
    // This test comes before the one for a single argument, so one vector alone also lands here
    // and becomes a matrix with one row instead of being converted. The count is checked first
    // because without arguments there is nothing for the cursor to look at.
    if (ChildCount() > 0 && ArgCursor().IsNext(first)) {
      if (complex)
        Value = NewComplexMatrix(TComplexMatrix::CreateFromRows(ArgCursor().GetComplexVectorList()));
      else
        Value = NewRealMatrix(TRealMatrix::CreateFromRows(ArgCursor().GetRealVectorList()));
    } else if (ChildCount() == 0) {
      Raise(TMsg::EmptyVector);
    } else if (ChildCount() == 1) {
      // A single argument that is not a vector, such as a list, is converted by its own
      // AsVector(), which also chooses between a real and a complex result.
      Value = GetExprChild(0)->Value->AsVector();
    } else if (complex) {
      Value = TQuorbexComplexVector::CreateWithValue(TComplexVector(ArgCursor().GetComplexList()));
    } else {
      Value = TQuorbexRealVector::CreateWithValue(TRealVector(ArgCursor().GetRealList()));
    }
  }
};
QB_REGISTER_FUNCTION(FCN_Vector, FunctionAttribute(u"vector"), CategoryAttribute(fcGeneral, fcMath))

// matrix(A) converts one value; matrix(c, x1, …) has c columns filled row by row with the numbers x1, ….
class FCN_Matrix : public TQBSimpleFunction {
  // The first argument has two roles: alone it is the value to convert, followed by others it is
  // the number of columns.
  QB_NODE_CLASS(FCN_Matrix, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    if (ChildCount() == 0) Raise(TMsg::EmptyMatrix);
    // With one argument there are no entries, so matrix(3) converts the value 3 and does not read
    // it as a column count.
    if (ChildCount() == 1) {
      TQuorbexObject* x;
      ArgCursor().GetObject(x);
      Value = x->AsMatrix();
      return;
    }
    int32_t cols = 0;
    // The cursor returned here stands after the column count, so the lists below hold the entries
    // only. For matrix(2, 1, 2, 3, 4), cols is 2 and the entries 1, 2, 3, 4 give the rows 1 2 and
    // 3 4.
    const TArgCursor entries = ArgCursor().GetPositiveInt32(cols);
    if (HasComplexArg())
      Value = NewComplexMatrix(TComplexMatrix(entries.GetComplexList(), cols));
    else
      Value = NewRealMatrix(TRealMatrix(entries.GetRealList(), cols));
  }
};
QB_REGISTER_FUNCTION(FCN_Matrix, FunctionAttribute(u"matrix"), CategoryAttribute(fcGeneral, fcMath))

// MatFromCols(u, v, …) and MatFromRows(u, v, …): the vectors (or one list of them) as columns or rows.
template <bool AColumns>
class TQBMatrixFromVectors : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  // The element type is settled at run time by the arguments, the orientation at compile time by
  // AColumns. For the vectors (1, 2) and (3, 4), columns give the rows 1 3 and 2 4, while rows
  // give 1 2 and 3 4.
  void SimpleFunction() override {
    if (HasComplexArg()) {
      const std::vector<TComplexVector> vectors = ArgCursor().GetComplexVectorList();
      Value = NewComplexMatrix(AColumns ? TComplexMatrix::CreateFromColumns(vectors)
                                        : TComplexMatrix::CreateFromRows(vectors));
    } else {
      const std::vector<TRealVector> vectors = ArgCursor().GetRealVectorList();
      Value = NewRealMatrix(AColumns ? TRealMatrix::CreateFromColumns(vectors) : TRealMatrix::CreateFromRows(vectors));
    }
  }
};

// The two classes differ only in the template argument; true stands for columns.
class FCN_MatrixFromCols : public TQBMatrixFromVectors<true> {
  QB_NODE_CLASS(FCN_MatrixFromCols, TQBMatrixFromVectors<true>)
};
QB_REGISTER_FUNCTION(FCN_MatrixFromCols, FunctionAttribute(u"MatFromCols"), CategoryAttribute(fcGeneral, fcMath))

class FCN_MatrixFromRows : public TQBMatrixFromVectors<false> {
  QB_NODE_CLASS(FCN_MatrixFromRows, TQBMatrixFromVectors<false>)
};
QB_REGISTER_FUNCTION(FCN_MatrixFromRows, FunctionAttribute(u"MatFromRows"), CategoryAttribute(fcGeneral, fcMath))

// MatFromBlocks(c, A, B, …): the matrices (or one list of them) as blocks, c per block row, row by row.
class FCN_MatrixFromBlocks : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_MatrixFromBlocks, TQBSimpleFunction)
 protected:
  // The leading count is read first and the remaining cursor supplies the blocks, as in
  // FCN_Matrix, but cols counts blocks here and not matrix columns. MatFromBlocks(2, A, B, C, D)
  // puts A and B side by side above C and D.
  void SimpleFunction() override {
    int32_t cols = 0;
    const TArgCursor blocks = ArgCursor().GetPositiveInt32(cols);
    if (HasComplexArg())
      Value = NewComplexMatrix(TComplexMatrix::CreateBlocks(blocks.GetComplexMatrixList(), cols));
    else
      Value = NewRealMatrix(TRealMatrix::CreateBlocks(blocks.GetRealMatrixList(), cols));
  }
};
QB_REGISTER_FUNCTION(FCN_MatrixFromBlocks, FunctionAttribute(u"MatFromBlocks"), CategoryAttribute(fcGeneral, fcMath))
