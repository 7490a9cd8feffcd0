// Lists and sets: the constructors '(…) and {…}, which take their arguments' values over without copying.
#include "QBFcnFamilies.h"
#include "QBSetValues.h"

// list(x1, …) and '(x1, …): the values in order.
class FCN_List : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_List, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    auto list = std::make_unique<TQuorbexArray>();
    list->SetCapacity(ChildCount());
    for (TArgCursor c = ArgCursor(); c.HasMoreArgs();) {
      TQBObjectPtr x;
      c = c.TakeObject(x);
      list->Add(std::move(x));
    }
    Value = std::move(list);
  }
};
QB_REGISTER_FUNCTION(FCN_List, FunctionAttribute(u"list", u"'"), CategoryAttribute(fcLists))

// set(x1, …) and {x1, …}: one element per distinct value.
class FCN_Set : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Set, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    auto set = std::make_unique<TQuorbexSet>();
    for (TArgCursor c = ArgCursor(); c.HasMoreArgs();) {
      TQBObjectPtr x;
      c = c.TakeObject(x);
      set->AddElement(std::move(x));
    }
    Value = std::move(set);
  }
};
QB_REGISTER_FUNCTION(FCN_Set, FunctionAttribute(u"set"), CategoryAttribute(fcSets))

// --- set algebra, membership and inclusion: each result new, the operands unchanged ----------------------------

namespace {

// Two operands of the classes L and R (the readers' type errors name "set" for a set operand); the result is
// AOperation of them: a new set, or a truth. Variables are read where they are stored: a copy of a set
// hashes every element again, which costs more than most operations on it.
template <class L, class R, auto AOperation>
class TQBSetFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  bool OnlyReadsOperands() const override { return true; }
  void DoExecute() override {
    if (ChildCount() != 2) return TQBSimpleFunction::DoExecute();
    static const TQuorbexObjectClass classes[2] = {L::StaticClass(), R::StaticClass()};
    const TQuorbexObject* operands[2];
    if (!ReadOperands(operands, classes)) return;
    CheckDeclaredArgCount(true);
    Value = QBFamilyResults::AsValue(
        std::invoke(AOperation, *static_cast<const L*>(operands[0]), *static_cast<const R*>(operands[1])));
  }
  void SimpleFunction() override {
    L* a;
    R* b;
    ArgCursor().Get(a).Get(b).CheckNoMoreArgs();
    Value = QBFamilyResults::AsValue(std::invoke(AOperation, *a, *b));
  }
};

bool IsElement(const TQuorbexObject& x, const TQuorbexSet& A) { return TQuorbexSet::ElementOf(x, A); }
bool IsNoElement(const TQuorbexObject& x, const TQuorbexSet& A) { return !TQuorbexSet::ElementOf(x, A); }
bool HasElement(const TQuorbexSet& A, const TQuorbexObject& x) { return TQuorbexSet::ElementOf(x, A); }
bool HasNoElement(const TQuorbexSet& A, const TQuorbexObject& x) { return !TQuorbexSet::ElementOf(x, A); }
bool IsSuperset(const TQuorbexSet& A, const TQuorbexSet& B) { return B.Subset(A); }
bool IsProperSuperset(const TQuorbexSet& A, const TQuorbexSet& B) { return B.ProperSubset(A); }

}  // namespace

#define QB_SET_FUNCTION(Cls, L, R, Operation, Names)    \
  class Cls : public TQBSetFunction<L, R, Operation> {  \
    QB_NODE_CLASS(Cls, TQBSetFunction<L, R, Operation>) \
  };                                                    \
  QB_REGISTER_FUNCTION(Cls, Names, CategoryAttribute(fcSets))

QB_SET_FUNCTION(FCN_Union, TQuorbexSet, TQuorbexSet, &TQuorbexSet::Union, FunctionAttribute(u"union"))
QB_SET_FUNCTION(FCN_Intersection, TQuorbexSet, TQuorbexSet, &TQuorbexSet::Intersection,
                FunctionAttribute(u"intersection"))
QB_SET_FUNCTION(FCN_SetDifference, TQuorbexSet, TQuorbexSet, &TQuorbexSet::Difference,
                FunctionAttribute(u"SetDifference"))
QB_SET_FUNCTION(FCN_SymDiff, TQuorbexSet, TQuorbexSet, &TQuorbexSet::SymmetricDifference,
                FunctionAttribute(u"SymmetricDifference"))
QB_SET_FUNCTION(FCN_ElementOf, TQuorbexObject, TQuorbexSet, &IsElement, FunctionAttribute(u"ElementOf"))
QB_SET_FUNCTION(FCN_NotElementOf, TQuorbexObject, TQuorbexSet, &IsNoElement, FunctionAttribute(u"NotElementOf"))
QB_SET_FUNCTION(FCN_ContainsAsElement, TQuorbexSet, TQuorbexObject, &HasElement,
                FunctionAttribute(u"ContainsAsElement"))
QB_SET_FUNCTION(FCN_NotContainsAsElement, TQuorbexSet, TQuorbexObject, &HasNoElement,
                FunctionAttribute(u"NotContainsAsElement"))
QB_SET_FUNCTION(FCN_Subset, TQuorbexSet, TQuorbexSet, &TQuorbexSet::Subset, FunctionAttribute(u"subset"))
QB_SET_FUNCTION(FCN_ProperSubset, TQuorbexSet, TQuorbexSet, &TQuorbexSet::ProperSubset,
                FunctionAttribute(u"ProperSubset"))
QB_SET_FUNCTION(FCN_Superset, TQuorbexSet, TQuorbexSet, &IsSuperset, FunctionAttribute(u"superset"))
QB_SET_FUNCTION(FCN_ProperSuperset, TQuorbexSet, TQuorbexSet, &IsProperSuperset, FunctionAttribute(u"ProperSuperset"))

// complement(A) and ∁A: U ∖ A for the set U held by the variable "universe", read where it is stored.
class FCN_Complement : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Complement, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexSet* A;
    ArgCursor().GetSet(A).CheckNoMoreArgs();
    TQuorbexObject* universe = nullptr;
    GetContext().GetObjRef(u"universe", universe);
    const auto* U = QBOCast<TQuorbexSet>(universe);
    if (!U) Raise(TMsg::UniverseNotASet, universe ? universe->ClassTypeName() : ArgTypeName<TQuorbexObject>());
    Value = U->Difference(*A);
  }
};
QB_REGISTER_FUNCTION(FCN_Complement, FunctionAttribute(u"complement"), CategoryAttribute(fcSets))
