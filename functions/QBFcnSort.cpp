// Orderings of containers: sort by the default order or a named one, and CustomSort by an expression in left and
// right. Both sort the value taken from their argument in place.
#include <cmath>

#include "QBFcnFamilies.h"
#include "QBCharClass.h"
#include "QBCompiledLoops.h"
#include "QBNumUtils.h"

namespace {

// The named orderings (compared lower-cased): each selects one comparer, of reals or of complex numbers.
struct TNamedOrdering {
  const char16_t* Name;
  const IComparer<TQBR>* Reals;
  const IComparer<TQBC>* Complex;
};

const TNamedOrdering NamedOrderings[] = {
    {u"standard order", &TStandardOrderQBRComparerInstance, nullptr},
    {u"standard order descending", &TDescendingStandardOrderQBRComparerInstance, nullptr},
    {u"absolute value", &TAbsoluteValueQBRComparerInstance, nullptr},
    {u"absolute value descending", &TDescendingAbsoluteValueQBRComparerInstance, nullptr},
    {u"real and imaginary parts", nullptr, &TReImQBCComparerInstance},
    {u"real and imaginary parts descending", nullptr, &TDescendingReImQBCComparerInstance},
    {u"modulus", nullptr, &TModulusQBCComparerInstance},
    {u"modulus descending", nullptr, &TDescendingModulusQBCComparerInstance},
    {u"argument", nullptr, &TArgQBCComparerInstance},
    {u"argument descending", nullptr, &TDescendingArgQBCComparerInstance},
    {u"modulus argument", nullptr, &TModulusArgumentQBCComparerInstance},
    {u"modulus argument descending", nullptr, &TDescendingModulusArgumentQBCComparerInstance},
};

}  // namespace

// sort(x) and sort(x, ordering name).
class FCN_Sort : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Sort, TQBSimpleFunction)
 protected:
  // sort(L) of a list of numbers kept in a variable (or a literal): the sorted list made from the kept one, its
  // elements read once, instead of the copy the argument's evaluation makes and sorts.
  void DoExecute() override {
    if (ChildCount() != 1) return TQBSimpleFunction::DoExecute();
    const TQuorbexObject* kept;
    if (!ReadOperands(&kept)) return;
    CheckDeclaredArgCount(true);
    TQBExprNode* argument = GetExprChild(0);
    if (!argument->Value) {
      if (kept->QBOClassType() == TQuorbexArray::StaticClass())
        if (std::unique_ptr<TQuorbexArray> sorted = SortedKept(*static_cast<const TQuorbexArray*>(kept))) {
          Value = std::move(sorted);
          return;
        }
      // Any other value: the argument's own evaluation, its copy sorted as always.
      argument->Evaluate();
      if (TakeControlFlow(argument)) return;
    }
    SimpleFunction();
  }

  // sort makes a new value and changes no variable: a compiled call lends it a list kept in a variable.
  bool OnlyReadsOperands() const override { return true; }

  void SimpleFunction() override {
    // A list of numbers, lent or not, gives its sorted copy without being changed.
    if (ChildCount() == 1)
      if (const TQuorbexObject* kept = GetExprChild(0)->Value.get();
          kept && kept->QBOClassType() == TQuorbexArray::StaticClass())
        if (std::unique_ptr<TQuorbexArray> sorted = SortedKept(*static_cast<const TQuorbexArray*>(kept))) {
          Value = std::move(sorted);
          return;
        }
    std::unique_ptr<TQuorbexObject> x;
    String name;
    ArgCursor().Take(x).GetStringOpt(name, String()).CheckNoMoreArgs();
    if (name.empty()) {
      // Complex values have no default order.
      if (x->ClassFlags() & QBO_COMPLEX) Raise(TMsg::NoComparisonMethod);
      x->Sort();
      Value = std::move(x);
      return;
    }
    // Chosen anew on every call: a name of this call never meets the comparer of an earlier one.
    rcmp = nullptr;
    ccmp = nullptr;
    const String key = TextToLower(name);
    for (const TNamedOrdering& ordering : NamedOrderings)
      if (key == ordering.Name) {
        rcmp = ordering.Reals;
        ccmp = ordering.Complex;
      }
    if (!rcmp && !ccmp) Raise(TMsg::UnknownComparisonMethod, key);
    if (rcmp)
      x->Sort(*rcmp);
    else
      x->Sort(*ccmp);
    Value = std::move(x);
  }

 private:
  // A kept list of numbers, or of small tuples of integers, sorted into a new list without the copy; nullptr for
  // any other.
  static std::unique_ptr<TQuorbexArray> SortedKept(const TQuorbexArray& AList) {
    if (std::unique_ptr<TQuorbexArray> sorted = AList.SortedPlainNumbers()) return sorted;
    return AList.SortedSmallIntegerTuples();
  }
  const IComparer<TQBR>* rcmp = nullptr;  // shared comparers of the numeric core, not owned
  const IComparer<TQBC>* ccmp = nullptr;
};
QB_REGISTER_FUNCTION(FCN_Sort, FunctionAttribute(u"sort"), CategoryAttribute(fcGeneral, fcLists))

namespace {

// Two elements compared by the expression: clones of them bound to every "left" and "right" node; the sign of
// the number it gives orders them (negative puts left first). A failure of the expression is raised. Two
// numbers go to the expression's compiled form first, which gives the tree's value or leaves them to the tree.
class TExpressionComparer final : public IComparer<const TQuorbexObject*> {
 public:
  TExpressionComparer(TQBFunction& ANode, TQBExprNode& AExpression)
      : FExpression(AExpression), FCompiled(ANode, AExpression, FLeft, FRight) {
    FindSymbolNodes(&AExpression, u"left", FLeft);
    FindSymbolNodes(&AExpression, u"right", FRight);
  }
  ~TExpressionComparer() override { FCompiled.Flush(); }
  TExpressionComparer(const TExpressionComparer&) = delete;
  TExpressionComparer& operator=(const TExpressionComparer&) = delete;

  int32_t Compare(const TQuorbexObject* const& Left, const TQuorbexObject* const& Right) const override {
    TLoopNumber left, right, order;
    if (AsLoopNumber(Left, left) && AsLoopNumber(Right, right) && FCompiled.Evaluate(left, right, order)) {
      if (!order.IsReal) return (order.Integer > 0) - (order.Integer < 0);
      return (order.Real > 0) - (order.Real < 0);
    }
    PopulateSymbolNodes(FLeft, Left->Clone());
    PopulateSymbolNodes(FRight, Right->Clone());
    FExpression.Evaluate();
    const TQuorbexObject* result = FExpression.Value.get();
    RaiseIfFailure(result);
    if (const auto* i = QBOCast<TQuorbexInteger>(result)) return (i->Value() > 0) - (i->Value() < 0);
    long double r;
    if (!result || !result->Is<TQuorbexNumber>() || !result->TryToQBR(r))
      Raise(TMsg::ComparerNotReal, GivenTypeName(result));
    return (r > 0) - (r < 0);
  }

 private:
  TQBExprNode& FExpression;
  TQBExprNodeList FLeft, FRight;
  mutable TCompiledLoopBody FCompiled;
};

}  // namespace

// CustomSort(x, comparison): x sorted by the comparison expression, which stays within bounds even when the
// comparison is no consistent order.
class FCN_CustomSort : public TQBFunction {
  QB_NODE_CLASS(FCN_CustomSort, TQBFunction)
 protected:
  void DoExecute() override {
    if (!EvalChild(0)) return;
    std::unique_ptr<TQuorbexObject> x;
    ArgCursor().Take(x);
    x->SafeSort(TExpressionComparer(*this, *GetExprChild(1)));
    Value = std::move(x);
  }
};
QB_REGISTER_FUNCTION(FCN_CustomSort, FunctionAttribute(u"CustomSort"), CategoryAttribute(fcGeneral, fcLists),
                     ArgCountAttribute(2))
