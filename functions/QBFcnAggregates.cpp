// Container aggregates: sum, product, min, max and the three means of one container, of two numbers (min and
// max), or of an expression over an integer index variable, ∑(k^2, k, 1, 10).
#include <algorithm>
#include <limits>

#include "QBCompiledLoops.h"
#include "QBFcnFamilies.h"
#include "QBMessages.h"
#include "QBNumberValues.h"

namespace {

// The three shapes of every aggregate; each member names the aggregate of one container.
class TQBContainerFunction : public TQBFunction {
 public:
  using TQBFunction::TQBFunction;

 protected:
  // The aggregate of the container (borrowed) as this node's Value.
  virtual void ContainerFunction(const TQuorbexObject& AContainer) = 0;
  // Whether the aggregate of numbers is their sum or product (AProduct), which a range folds without the list.
  virtual bool FoldsNumbers(bool& AProduct) const { return false; }
  // The two-number form; only min and max have one.
  virtual TQBObjectPtr PairFunction(const TQuorbexObject&, const TQuorbexObject&) { RaiseInvalidFcnArgs(); }

  void DoExecute() override {
    CheckArgCounts({1, 2, 4});
    switch (ChildCount()) {
      case 1: {
        TQuorbexObject* x;
        if (ExtractRef(0, x)) ContainerFunction(*x);
        return;
      }
      case 2:
        if (EvalChildren(0)) Value = PairFunction(*GetExprChild(0)->Value, *GetExprChild(1)->Value);
        return;
      default: IndexedAggregate();
    }
  }

 private:
  // (expression, k, a, b): the aggregate of the expression's values for k = a, a + 1, … b. The index variable is
  // bound into the expression's symbol nodes, never stored.
  void IndexedAggregate() {
    if (!EvalChild(2) || !EvalChild(3)) return;
    int64_t a, b;
    ArgCursor(2).GetInt64(a).GetInt64(b).CheckNoMoreArgs();
    String name;
    ArgCursor(1).GetSymbolName(name);
    TQBExprNodeList nodes;
    FindSymbolNodes(GetExprChild(0), name, nodes);
    // b − a in unsigned 64 bits cannot overflow; the count is one more, so it is tested before the increment.
    const uint64_t span = b >= a ? static_cast<uint64_t>(b) - static_cast<uint64_t>(a) : 0;
    if (b >= a && span >= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) Raise(TMsg::TooManyIndexValues);
    const int32_t count = b >= a ? static_cast<int32_t>(span + 1) : 0;
    // ∑ and ∏ fold each number as it comes (compiled where the body allows), so memory stays the same for any
    // count; a first value that is no number (a vector, a matrix) leaves the list to the container's aggregate.
    bool product = false;
    const bool folds = FoldsNumbers(product);
    bool folding = false, refused = false;
    TNumberFold fold(product);
    TQBExprNode* body = GetExprChild(0);
    TCompiledLoopBody compiled(*this, *body, nodes);
    compiled.KeepValues();
    TQuorbexArray values;
    for (int32_t k = 0; k < count; ++k) {
      if (folding && !refused) {
        int64_t step = k;
        const bool done = compiled.Run(
            step, count - 1,
            [a](int64_t AStep, TLoopNumber& AValue) {
              AValue.SetInteger(a + AStep);
              return true;
            },
            [&fold](const TLoopNumber& AValue) {
              if (AValue.IsReal)
                fold.AddReal(AValue.Real);
              else
                fold.AddInteger(AValue.Integer);
            });
        if (done) break;
        k = static_cast<int32_t>(step);
      }
      PopulateSymbolNodes(nodes, NewInteger(a + k));
      if (!EvalChild(0)) return;
      const auto* number = QBOCast<TQuorbexNumber>(body->Value.get());
      if (k == 0) {
        folding = folds && number;
        // The list grows as the values come; a huge count is not reserved up front.
        if (!folding) values.SetCapacity(std::min(count, int32_t{1} << 16));
      }
      if (!folding)
        values.Add(std::move(body->Value));
      else if (!number)
        refused = true;  // the list's aggregate would refuse it once every value is in
      else if (!refused)
        fold.Add(*number);
      CheckAbortOrPause();
    }
    if (refused)
      Raise(product ? TMsg::CannotMultiplyContainer : TMsg::CannotSumContainer);
    if (folding || (folds && count == 0)) {
      Value = fold.Result();
      return;
    }
    ContainerFunction(values);
  }
};

// An aggregate method of the object protocol as a member of the family; AFold names the sum (1) and the product
// (2).
template <auto AAggregate, int AFold = 0>
class TQBAggregateFunction : public TQBContainerFunction {
 public:
  using TQBContainerFunction::TQBContainerFunction;

 protected:
  void ContainerFunction(const TQuorbexObject& AContainer) override { Value = (AContainer.*AAggregate)(); }
  bool FoldsNumbers(bool& AProduct) const override {
    AProduct = AFold == 2;
    return AFold != 0;
  }
};

// min and max: also of two numbers, integers compared as integers, anything else as reals.
template <auto AAggregate, bool ALargest>
class TQBExtremumFunction : public TQBAggregateFunction<AAggregate> {
 public:
  using TQBAggregateFunction<AAggregate>::TQBAggregateFunction;

 protected:
  TQBObjectPtr PairFunction(const TQuorbexObject& A, const TQuorbexObject& B) override {
    const auto* i = QBOCast<TQuorbexInteger>(&A);
    const auto* j = QBOCast<TQuorbexInteger>(&B);
    if (i && j) return NewInteger(ALargest ? std::max(i->Value(), j->Value()) : std::min(i->Value(), j->Value()));
    long double x, y;
    this->ArgCursor().GetReal(x).GetReal(y);
    return NewRealNumber(ALargest ? std::max(x, y) : std::min(x, y));
  }
};

}  // namespace

#define QB_AGGREGATE_FUNCTION(Cls, Shape, Names)                       \
  class Cls : public Shape {                                           \
    QB_NODE_CLASS(Cls, Shape)                                          \
  };                                                                   \
  QB_REGISTER_FUNCTION(Cls, Names, CategoryAttribute(fcMath))

using TQBSumFunction = TQBAggregateFunction<&TQuorbexObject::N_sum, 1>;
using TQBProductFunction = TQBAggregateFunction<&TQuorbexObject::N_product, 2>;
QB_AGGREGATE_FUNCTION(FCN_Sum, TQBSumFunction, FunctionAttribute(u"sum", u"∑"))
QB_AGGREGATE_FUNCTION(FCN_Product, TQBProductFunction, FunctionAttribute(u"product", u"∏"))
QB_AGGREGATE_FUNCTION(FCN_ArithmeticMean, TQBAggregateFunction<&TQuorbexObject::N_ArithmeticMean>,
                      FunctionAttribute(u"ArithmeticMean", u"mean", u"average"))
QB_AGGREGATE_FUNCTION(FCN_GeometricMean, TQBAggregateFunction<&TQuorbexObject::N_GeometricMean>,
                      FunctionAttribute(u"GeometricMean"))
QB_AGGREGATE_FUNCTION(FCN_HarmonicMean, TQBAggregateFunction<&TQuorbexObject::N_HarmonicMean>,
                      FunctionAttribute(u"HarmonicMean"))
using TQBMinFunction = TQBExtremumFunction<&TQuorbexObject::N_min, false>;
using TQBMaxFunction = TQBExtremumFunction<&TQuorbexObject::N_max, true>;
QB_AGGREGATE_FUNCTION(FCN_Min, TQBMinFunction, FunctionAttribute(u"min"))
QB_AGGREGATE_FUNCTION(FCN_Max, TQBMaxFunction, FunctionAttribute(u"max"))

namespace {

// The two-number forms as the compiled loops call them, the same comparisons as PairFunction's.
template <class T, bool ALargest>
T Extremum(T a, T b) {
  return ALargest ? std::max(a, b) : std::min(a, b);
}

}  // namespace

QB_REGISTER_TYPED_ROUTINE(FCN_Min, .IntegerOfIntegers = &Extremum<int64_t, false>,
                          .RealOfReals = &Extremum<long double, false>)
QB_REGISTER_TYPED_ROUTINE(FCN_Max, .IntegerOfIntegers = &Extremum<int64_t, true>,
                          .RealOfReals = &Extremum<long double, true>)
