// Measuring and access: dimension, size, width, height and length read in place; subscript x[…] and member
// access a.b, both also as assignment targets; the norms and the normalized vector.
#include "QBFcnFamilies.h"
#include "QBFailures.h"
#include "QBStructs.h"

namespace {

TQBObjectPtr Dimension(const TQuorbexVector& AVector) { return NewInteger(AVector.GetDimension()); }
TQBObjectPtr PlanarSize(const TQuorbexObject& AValue) {
  const TSize extent = AValue.GetPlanarExtent();
  return NewMatrixSizeStruct(extent.cy, extent.cx);
}
TQBObjectPtr PlanarWidth(const TQuorbexObject& AValue) { return NewInteger(AValue.GetPlanarExtent().cx); }
TQBObjectPtr PlanarHeight(const TQuorbexObject& AValue) { return NewInteger(AValue.GetPlanarExtent().cy); }
TQBObjectPtr ValueCount(const TQuorbexObject& AValue) { return NewInteger(AValue.GetValueCount()); }

}  // namespace

QB_MEASURING_FUNCTION(FCN_Dim, TQuorbexVector, Dimension, FunctionAttribute(u"dim"), CategoryAttribute(fcMath))
QB_MEASURING_FUNCTION(FCN_Size, TQuorbexObject, PlanarSize, FunctionAttribute(u"size"),
                      CategoryAttribute(fcMath, fcTables, fcPixmaps))
QB_MEASURING_FUNCTION(FCN_Width, TQuorbexObject, PlanarWidth, FunctionAttribute(u"width"),
                      CategoryAttribute(fcMath, fcTables, fcPixmaps))
QB_MEASURING_FUNCTION(FCN_Height, TQuorbexObject, PlanarHeight, FunctionAttribute(u"height"),
                      CategoryAttribute(fcMath, fcTables, fcPixmaps))
QB_MEASURING_FUNCTION(FCN_Length, TQuorbexObject, ValueCount, FunctionAttribute(u"length", u"cardinality", u"card"),
                      CategoryAttribute(fcGeneral, fcLists, fcStrings, fcStructures, fcSets))

// x[i] and x[i, j, …]: one index is applied as it is; several must be integers and are applied as one list, so
// x[i, j] is x['(i, j)]. The indexed value is read in place.
class FCN_Subscript : public TQBFunction {
  QB_NODE_CLASS(FCN_Subscript, TQBFunction)
 public:
  bool LValuePart() const override { return true; }

  // The indices are evaluated now; the step goes first, then the indexed expression adds its own.
  bool BuildLValue(TLValueData& APath) override {
    if (ChildCount() < 2) return false;
    for (int32_t i = 1; i < ChildCount(); ++i) {
      TQBExprNode* index = GetExprChild(i);
      index->Evaluate();
      if (IsControlFlow(index->Value.get())) return false;
    }
    if (ChildCount() == 2) {
      APath.push_back(TSubscript(GetExprChild(1)->Value.get()));
    } else {
      // The path borrows the index list, so the node keeps it until the next path or its end, and empties it for
      // the next path rather than making another.
      if (FEquivArray)
        FEquivArray->Clear();
      else
        FEquivArray = std::make_unique<TQuorbexArray>();
      for (int32_t i = 1; i < ChildCount(); ++i) {
        const TQuorbexObject* index = GetExprChild(i)->Value.get();
        FEquivArray->Add(index ? index->Clone() : nullptr);
      }
      APath.push_back(TSubscript(FEquivArray.get()));
    }
    TQBExprNode* indexed = GetExprChild(0);
    return indexed->LValuePart() && indexed->BuildLValue(APath);
  }

 protected:
  void DoExecute() override {
    // The indices come first: an index that reassigns the indexed variable then cannot free what is read.
    if (!EvalChildren(1)) return;
    TQuorbexObject* x;
    if (!ExtractRef(0, x)) return;
    if (ChildCount() == 2) {
      Value = x->GetSubscriptedValue(TSubscript(GetExprChild(1)->Value.get()));
      return;
    }
    // The index list is kept, emptied, for the next step: a step of M[i, j] makes no list.
    if (FReadIndices)
      FReadIndices->Clear();
    else
      FReadIndices = std::make_unique<TQuorbexArray>();
    if (QBOCast<TQuorbexArray>(ArgCursor(1).ArgValue(1))) {
      for (int64_t i : ArgCursor(1).GetInt64List()) FReadIndices->Add(NewInteger(i));
    } else {
      // Read one by one as the list of arguments reads them.
      for (TArgCursor c = ArgCursor(1); c.HasMoreArgs();) {
        int64_t i;
        c = c.GetInt64(i);
        FReadIndices->Add(NewInteger(i));
      }
    }
    Value = x->GetSubscriptedValue(TSubscript(FReadIndices.get()));
  }

 private:
  std::unique_ptr<TQuorbexArray> FEquivArray;
  std::unique_ptr<TQuorbexArray> FReadIndices;
};
QB_REGISTER_FUNCTION(FCN_Subscript, FunctionAttribute(u"subscript"), CategoryAttribute(fcGeneral),
                     MinArgCountAttribute(2))

// a.b: the member b (a symbol, not evaluated) of the structure a. A stored member is read through the
// variable's path; any other structure is a temporary that gives the member's value up.
class FCN_AccessMember : public TQBFunction {
  QB_NODE_CLASS(FCN_AccessMember, TQBFunction)
 public:
  bool LValuePart() const override { return true; }

  bool BuildLValue(TLValueData& APath) override {
    if (ChildCount() != 2 || !IsSymbolNode(GetExprChild(1))) return false;
    APath.push_back(TSubscript(static_cast<TQBSymbolExprNode*>(GetExprChild(1))->Symbol));
    TQBExprNode* container = GetExprChild(0);
    return container->LValuePart() && container->BuildLValue(APath);
  }

 protected:
  void DoExecute() override {
    CheckArgCount(2);
    if (EvalAsLValueValue()) return;
    if (!EvalChild(0)) return;
    CheckSymbol(1);
    TQuorbexStructure* s;
    ArgCursor().GetStructure(s);
    Value = s->Release(static_cast<TQBSymbolExprNode*>(GetExprChild(1))->Symbol);
  }
};
QB_REGISTER_NAMELESS_FUNCTION(FCN_AccessMember)

// norm(x, type = "Euclidean", p = 2); a long norm (the spectral norm of a large matrix) can be aborted.
class FCN_Norm : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Norm, TQBSimpleFunction)
 protected:
  // A compiled body lends it a variable's vector or matrix instead of a copy.
  bool OnlyReadsOperands() const override { return true; }
  void SimpleFunction() override {
    TQuorbexNumericEntity* x;
    if (ChildCount() == 1) {
      // The default norm, without its name made and parsed at every call.
      ArgCursor().GetNumericEntity(x).CheckNoMoreArgs();
      Value = NewRealNumber(x->Norm(ntEuclidean, 2, [this] { CheckAbortOrPause(); }));
      return;
    }
    String type;
    int32_t p;
    ArgCursor().GetNumericEntity(x).GetStringOpt(type, u"Euclidean").GetInt32Opt(p, 2).CheckNoMoreArgs();
    Value = NewRealNumber(x->Norm(ParseNormType(type), p, [this] { CheckAbortOrPause(); }));
  }
};
QB_REGISTER_FUNCTION(FCN_Norm, FunctionAttribute(u"norm"), CategoryAttribute(fcMath))

QB_METHOD_FUNCTION(FCN_NormSquared, TQuorbexNumericEntity, NormSquared, FunctionAttribute(u"NormSquared"),
                   CategoryAttribute(fcMath))

// The vector divided by its Euclidean norm; the zero vector stays as it is.
QB_METHOD_FUNCTION(FCN_Normalized, TQuorbexVector, NormalizedIfNonzero, FunctionAttribute(u"normalized"),
                   CategoryAttribute(fcMath))
