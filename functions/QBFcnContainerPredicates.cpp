// Container predicates and functionals: the quantifiers and filters over a predicate given as a function value,
// count, contains, indices and pick, and apply ("@"), ApplyIf and the replace and remove functions.
#include "QBFcnFamilies.h"

#include <algorithm>
#include <memory>

#include "QBCompiledLoops.h"

namespace {

// The predicate as the container methods call it: one call of the function value per element, which must
// answer a boolean. A user function's body runs compiled where it can, for as long as the wrapper's copies last.
TQBOPredicate WrapPredicate(TQBFunction& AFcn, TQuorbexFunctionObject& APredicate) {
  auto calls = std::make_shared<TFunctionValueCalls>(AFcn, APredicate);
  return [&AFcn, calls](const TQuorbexObject& AElement) {
    AFcn.CheckAbortOrPause();
    const TQuorbexObject* const arguments[] = {&AElement};
    bool truth = false;
    const TQBObjectPtr result = calls->Call(arguments, &truth);
    return result ? PredicateResult(result) : truth;
  };
}

// The mapping of apply and ApplyIf: the function value's result, unchecked, handed to the container.
TQBOFunction WrapMapping(TQBFunction& AFcn, TQuorbexFunctionObject& AFunction) {
  auto calls = std::make_shared<TFunctionValueCalls>(AFcn, AFunction);
  return [&AFcn, calls](const TQuorbexObject& AElement) {
    AFcn.CheckAbortOrPause();
    const TQuorbexObject* const arguments[] = {&AElement};
    return calls->Call(arguments);
  };
}

// The predicate called for the lent list's elements in order, polling as the wrapped predicate polls, until
// AVisit(i, holds) (i from 0) answers False. The list is read anew at each element: a call may have taken its copy.
template <class F>
void WalkLentList(TQBFunction& AFcn, TLentList& AList, TQuorbexFunctionObject& APredicate, F&& AVisit) {
  TFunctionValueCalls calls(AFcn, APredicate);
  calls.LendPolled(AList);
  const int32_t n = AList.List().GetElementCount();
  for (int32_t i = 0; i < n; ++i) {
    calls.PollLent();
    const TQuorbexObject* const arguments[] = {AList.List().Elements()[static_cast<size_t>(i)].get()};
    // A number goes to the compiled form directly; whatever it leaves, and every other value, to the call.
    TLoopNumber value;
    bool truth = false, holds;
    if (calls.CallNumbers(nullptr, arguments[0], value, truth)) {
      // A number is no truth: the refusal names it.
      holds = truth ? value.Integer != 0
                    : PredicateResult(value.IsReal ? TQBObjectPtr(NewRealNumber(value.Real))
                                                   : TQBObjectPtr(NewInteger(value.Integer)));
    } else {
      const TQBObjectPtr result = calls.Call(arguments, &truth);
      holds = result ? PredicateResult(result) : truth;
    }
    if (!AVisit(i, holds)) return;
  }
}

}  // namespace

// container and predicate: the container's own operation under the wrapped predicate. The container is the
// argument's value, not the stored variable: the predicate runs user code, which may reassign or edit the very
// variable while its elements are being visited. A list in a variable is lent (TLentList) to the functions that
// walk a list themselves, its copy taken only where user code may run.
class TQBContainerPredicateFunction : public TQBFunction {
  QB_NODE_CLASS(TQBContainerPredicateFunction, TQBFunction)
 protected:
  void DoExecute() override {
    const TQuorbexArray* stored = nullptr;
    if (!TLentList::LendArgument(*this, 0, stored)) return;
    TQuorbexFunctionObject* predicate;
    if (stored) {
      ArgCursor(1).GetFunction(predicate);
      TLentList lent(*stored);
      OnList(lent, *predicate);
      return;
    }
    if (!EvalChildren(0)) return;
    TQuorbexObject* container;
    ArgCursor().GetObject(container).GetFunction(predicate);
    PredicateFunction(*container, WrapPredicate(*this, *predicate));
  }
  virtual void PredicateFunction(const TQuorbexObject& AContainer, const TQBOPredicate& APredicate) = 0;
  // The same for a lent list: by default on its copy.
  virtual void OnList(TLentList& AList, TQuorbexFunctionObject& APredicate) {
    AList.Detach();
    PredicateFunction(AList.List(), WrapPredicate(*this, APredicate));
  }
};
QB_DEFINE_NODE_CLASS(TQBContainerPredicateFunction)

#define QB_CONTAINER_PREDICATE_FUNCTION(Cls, Result, Names, ...)                                         \
  class Cls : public TQBContainerPredicateFunction {                                                     \
    QB_NODE_CLASS(Cls, TQBContainerPredicateFunction)                                                    \
   protected:                                                                                            \
    void PredicateFunction(const TQuorbexObject& AContainer, const TQBOPredicate& APredicate) override { \
      Value = QBFamilyResults::AsValue(Result);                                                          \
    }                                                                                                    \
    __VA_ARGS__                                                                                          \
  };                                                                                                     \
  QB_REGISTER_FUNCTION(Cls, Names, CategoryAttribute(fcGeneral, fcLists), ArgCountAttribute(2))

// A walk over a lent list as the container's own walk goes over a list: AVisit(i, holds) says whether to go on,
// then the result.
#define QB_LENT_WALK(State, Visit, Result)                                         \
  void OnList(TLentList& AList, TQuorbexFunctionObject& APredicate) override {     \
    State;                                                                        \
    WalkLentList(*this, AList, APredicate, [&](int32_t, bool holds) { Visit; });  \
    Value = QBFamilyResults::AsValue(Result);                                     \
  }

QB_CONTAINER_PREDICATE_FUNCTION(FCN_Exists, AContainer.Exists(APredicate), FunctionAttribute(u"exists", u"∃"),
                                QB_LENT_WALK(bool found = false, return !(found = holds), found))
QB_CONTAINER_PREDICATE_FUNCTION(FCN_ExistsUnique, AContainer.ExistsUnique(APredicate),
                                FunctionAttribute(u"ExistsUnique"),
                                QB_LENT_WALK(int32_t found = 0, found += holds ? 1 : 0; return found < 2, found == 1))
QB_CONTAINER_PREDICATE_FUNCTION(FCN_ForAll, AContainer.ForAll(APredicate), FunctionAttribute(u"ForAll", u"∀"),
                                QB_LENT_WALK(bool all = true, return all = holds, all))

// filter's walk over a lent list keeps a copy of each element that holds, read from the list as it is then.
class FCN_Filter : public TQBContainerPredicateFunction {
  QB_NODE_CLASS(FCN_Filter, TQBContainerPredicateFunction)
 protected:
  void PredicateFunction(const TQuorbexObject& AContainer, const TQBOPredicate& APredicate) override {
    Value = AContainer.Filter(APredicate);
  }
  void OnList(TLentList& AList, TQuorbexFunctionObject& APredicate) override {
    auto kept = std::make_unique<TQuorbexArray>();
    kept->SetCapacity(AList.List().GetElementCount());
    WalkLentList(*this, AList, APredicate, [&](int32_t i, bool holds) {
      if (holds) kept->AddElement(AList.List().Elements()[static_cast<size_t>(i)]->Clone());
      return true;
    });
    kept->TrimExcess();
    Value = std::move(kept);
  }
};
QB_REGISTER_FUNCTION(FCN_Filter, FunctionAttribute(u"filter"), CategoryAttribute(fcGeneral, fcLists),
                     ArgCountAttribute(2))
QB_CONTAINER_PREDICATE_FUNCTION(FCN_PickRecursive, AContainer.PickRecursive(APredicate),
                                FunctionAttribute(u"PickRecursive"))

namespace {

// The searches by value or by predicate (count, indices): the arguments after the container are evaluated first;
// a predicate takes no tolerance. A search by value reads a stored container in place, since it runs no user
// code; a predicate gets the container's value (see TQBContainerPredicateFunction).
template <class R>
class TQBContainerSearchFunction : public TQBFunction {
 public:
  using TQBFunction::TQBFunction;

 protected:
  void DoExecute() override {
    if (!EvalChildren(1)) return;
    TQuorbexFunctionObject* predicate;
    TQuorbexObject* x;
    TQuorbexObject* container;
    if (ArgCursor(1).IsNext(predicate)) {
      ArgCursor(2).CheckNoMoreArgs();
      // A list in a variable is lent (TLentList): its copy is taken only where user code may run.
      if (const TQuorbexArray* stored = TLentList::Stored(*GetExprChild(0))) {
        TLentList lent(*stored);
        Value = QBFamilyResults::AsValue(ByPredicateOnList(lent, *predicate));
        return;
      }
      if (!EvalChild(0)) return;
      ArgCursor().GetObject(container);
      Value = QBFamilyResults::AsValue(ByPredicate(*container, WrapPredicate(*this, *predicate)));
      return;
    }
    long double eps = -1;
    ArgCursor(1).GetObject(x).GetNonNegativeRealOpt(eps, -1).CheckNoMoreArgs();
    if (!ExtractRef(0, container)) return;
    Value = QBFamilyResults::AsValue(eps < 0 ? ByValue(*container, *x) : ByValueEps(*container, *x, eps));
  }
  virtual R ByPredicate(const TQuorbexObject& AContainer, const TQBOPredicate& APredicate) = 0;
  virtual R ByPredicateOnList(TLentList& AList, TQuorbexFunctionObject& APredicate) = 0;
  virtual R ByValue(const TQuorbexObject& AContainer, const TQuorbexObject& AValue) = 0;
  virtual R ByValueEps(const TQuorbexObject& AContainer, const TQuorbexObject& AValue, long double AEpsilon) = 0;
};

}  // namespace

// count(C, x), count(C, x, ε), count(C, p): how many elements equal x (within ε) or satisfy p.
class FCN_Count : public TQBContainerSearchFunction<int32_t> {
  QB_NODE_CLASS(FCN_Count, TQBContainerSearchFunction<int32_t>)
 protected:
  int32_t ByPredicate(const TQuorbexObject& C, const TQBOPredicate& P) override { return C.Count(P); }
  int32_t ByPredicateOnList(TLentList& AList, TQuorbexFunctionObject& APredicate) override {
    int32_t count = 0;
    WalkLentList(*this, AList, APredicate, [&](int32_t, bool holds) {
      count += holds ? 1 : 0;
      return true;
    });
    return count;
  }
  int32_t ByValue(const TQuorbexObject& C, const TQuorbexObject& x) override { return C.CountValue(x); }
  int32_t ByValueEps(const TQuorbexObject& C, const TQuorbexObject& x, long double e) override {
    return C.CountValueEps(x, e);
  }
};
QB_REGISTER_FUNCTION(FCN_Count, FunctionAttribute(u"count"), CategoryAttribute(fcGeneral, fcLists),
                     ArgCountAttribute({2, 3}))

// indices(C, x), indices(C, x, ε), indices(C, p): the list of the matching indices.
class FCN_IndicesOf : public TQBContainerSearchFunction<std::unique_ptr<TQuorbexArray>> {
  QB_NODE_CLASS(FCN_IndicesOf, TQBContainerSearchFunction<std::unique_ptr<TQuorbexArray>>)
 protected:
  std::unique_ptr<TQuorbexArray> ByPredicate(const TQuorbexObject& C, const TQBOPredicate& P) override {
    return C.IndicesOf(P);
  }
  std::unique_ptr<TQuorbexArray> ByPredicateOnList(TLentList& AList, TQuorbexFunctionObject& APredicate) override {
    auto list = std::make_unique<TQuorbexArray>();
    list->SetCapacity(std::min(AList.List().GetElementCount(), 1024));
    WalkLentList(*this, AList, APredicate, [&](int32_t i, bool holds) {
      if (holds) list->Add(std::make_unique<TQuorbexInteger>(i + 1));
      return true;
    });
    list->TrimExcess();
    return list;
  }
  std::unique_ptr<TQuorbexArray> ByValue(const TQuorbexObject& C, const TQuorbexObject& x) override {
    return C.IndicesOfValue(x);
  }
  std::unique_ptr<TQuorbexArray> ByValueEps(const TQuorbexObject& C, const TQuorbexObject& x, long double e) override {
    return C.IndicesOfValueEps(x, e);
  }
};
QB_REGISTER_FUNCTION(FCN_IndicesOf, FunctionAttribute(u"indices"), CategoryAttribute(fcGeneral, fcLists),
                     ArgCountAttribute({2, 3}))

// contains(C, x) and contains(C, x, ε): a function value as x is looked for as a value.
class FCN_Contains : public TQBFunction {
  QB_NODE_CLASS(FCN_Contains, TQBFunction)
 protected:
  void DoExecute() override {
    if (!EvalChildren(1)) return;
    TQuorbexObject* x;
    long double eps = -1;
    ArgCursor(1).GetObject(x).GetNonNegativeRealOpt(eps, -1).CheckNoMoreArgs();
    TQuorbexObject* container;
    if (!ExtractRef(0, container)) return;
    Value = NewBoolean(eps < 0 ? container->Contains(*x) : container->ContainsEps(*x, eps));
  }
};
QB_REGISTER_FUNCTION(FCN_Contains, FunctionAttribute(u"contains"), CategoryAttribute(fcGeneral, fcLists),
                     ArgCountAttribute({2, 3}))

// pick(C, p, level): a new list of the parts down to the level (default 1) that satisfy p.
class FCN_Pick : public TQBFunction {
  QB_NODE_CLASS(FCN_Pick, TQBFunction)
 protected:
  void DoExecute() override {
    if (!EvalChildren(0)) return;
    TQuorbexObject* container;
    TQuorbexFunctionObject* predicate;
    int32_t level = 1;
    ArgCursor().GetObject(container).GetFunction(predicate).GetPositiveInt32Opt(level, 1).CheckNoMoreArgs();
    Value = container->Pick(WrapPredicate(*this, *predicate), level);
  }
};
QB_REGISTER_FUNCTION(FCN_Pick, FunctionAttribute(u"pick"), CategoryAttribute(fcGeneral, fcLists),
                     ArgCountAttribute({2, 3}))

// --- functionals: the container is taken out of its node, changed in place and returned ------------------------

// apply(C, f, level) and C @ f: every part down to the level replaced by f(part); a set gives the new set of the
// results, equal ones merged, and takes no level.
class FCN_Apply : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Apply, TQBSimpleFunction)
 protected:
  // A list in a variable is lent (TLentList), the images made into a new list: the list's copy is taken only
  // where user code may run.
  void DoExecute() override {
    const TQuorbexArray* stored = nullptr;
    if (ChildCount() == 2 && !TLentList::LendArgument(*this, 0, stored)) return;
    if (!stored) return TQBSimpleFunction::DoExecute();
    CheckDeclaredArgCount(true);
    TQuorbexFunctionObject* f;
    ArgCursor(1).GetFunction(f).CheckNoMoreArgs();
    TLentList lent(*stored);
    TFunctionValueCalls calls(*this, *f);
    calls.LendPolled(lent);
    const int32_t n = lent.List().GetElementCount();
    auto result = std::make_unique<TQuorbexArray>();
    result->SetCapacity(n);
    result->SetMaxLen(lent.List().GetMaxLen());
    for (int32_t i = 0; i < n; ++i) {
      calls.PollLent();
      const TQuorbexObject* const arguments[] = {lent.List().Elements()[static_cast<size_t>(i)].get()};
      TLoopNumber value;
      bool truth = false;
      TQBObjectPtr image;
      if (calls.CallNumbers(nullptr, arguments[0], value, truth))
        image = truth ? NewBoolean(value.Integer != 0)
                      : value.IsReal ? TQBObjectPtr(NewRealNumber(value.Real)) : TQBObjectPtr(NewInteger(value.Integer));
      else
        image = calls.Call(arguments);
      // No value leaves the element as it was; the call may have taken the list's copy.
      result->Add(image ? std::move(image) : lent.List().Elements()[static_cast<size_t>(i)]->Clone());
    }
    Value = std::move(result);
  }

  void SimpleFunction() override {
    TQuorbexSet* set;
    TQuorbexFunctionObject* f;
    if (ChildCount() > 0 && ArgCursor().IsNext(set)) {
      ArgCursor().GetSet(set).GetFunction(f).CheckNoMoreArgs();
      const TQBOFunction map = WrapMapping(*this, *f);
      auto result = std::make_unique<TQuorbexSet>();
      result->SetCapacity(set->Cardinality());
      for (const TQuorbexObject* e : set->ToArray()) result->AddElement(map(*e));
      Value = std::move(result);
      return;
    }
    TQBObjectPtr container;
    int32_t level = 1;
    ArgCursor().TakeObject(container).GetFunction(f).GetPositiveInt32Opt(level, 1).CheckNoMoreArgs();
    container->Apply(WrapMapping(*this, *f), TQBOPredicate(), level);
    Value = std::move(container);
  }
};
QB_REGISTER_FUNCTION(FCN_Apply, FunctionAttribute(u"apply"), CategoryAttribute(fcGeneral, fcLists))

// ApplyIf(C, f, p, level): only the parts that satisfy p are replaced by f(part).
class FCN_ApplyIf : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_ApplyIf, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQBObjectPtr container;
    TQuorbexFunctionObject *f, *p;
    int32_t level = 1;
    ArgCursor().TakeObject(container).GetFunction(f).GetFunction(p).GetPositiveInt32Opt(level, 1).CheckNoMoreArgs();
    container->Apply(WrapMapping(*this, *f), WrapPredicate(*this, *p), level);
    Value = std::move(container);
  }
};
QB_REGISTER_FUNCTION(FCN_ApplyIf, FunctionAttribute(u"ApplyIf"), CategoryAttribute(fcGeneral, fcLists))

// ReplaceAll(C, old, new, level): every part equal to old becomes a copy of new.
class FCN_ReplaceAll : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_ReplaceAll, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQBObjectPtr container;
    TQuorbexObject *oldValue, *newValue;
    int32_t level = 1;
    ArgCursor().TakeObject(container).GetObject(oldValue).GetObject(newValue).GetPositiveInt32Opt(level, 1)
        .CheckNoMoreArgs();
    container->Replace(*oldValue, *newValue, level);
    Value = std::move(container);
  }
};
QB_REGISTER_FUNCTION(FCN_ReplaceAll, FunctionAttribute(u"ReplaceAll"), CategoryAttribute(fcGeneral, fcLists))

// ReplaceIf(C, p, new, level): every part that satisfies p becomes a copy of new.
class FCN_ReplaceIf : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_ReplaceIf, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQBObjectPtr container;
    TQuorbexFunctionObject* p;
    TQuorbexObject* newValue;
    int32_t level = 1;
    ArgCursor().TakeObject(container).GetFunction(p).GetObject(newValue).GetPositiveInt32Opt(level, 1)
        .CheckNoMoreArgs();
    container->Replace(WrapPredicate(*this, *p), *newValue, level);
    Value = std::move(container);
  }
};
QB_REGISTER_FUNCTION(FCN_ReplaceIf, FunctionAttribute(u"ReplaceIf"), CategoryAttribute(fcGeneral, fcLists))

// ReplaceEvery(C, new, level): every part becomes a copy of new.
class FCN_ReplaceEvery : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_ReplaceEvery, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQBObjectPtr container;
    TQuorbexObject* newValue;
    int32_t level = 1;
    ArgCursor().TakeObject(container).GetObject(newValue).GetPositiveInt32Opt(level, 1).CheckNoMoreArgs();
    container->Replace(*newValue, level);
    Value = std::move(container);
  }
};
QB_REGISTER_FUNCTION(FCN_ReplaceEvery, FunctionAttribute(u"ReplaceEvery"), CategoryAttribute(fcGeneral, fcLists))

// RemoveAll(C, x, level): every part equal to x is removed.
class FCN_RemoveAll : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_RemoveAll, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQBObjectPtr container;
    TQuorbexObject* x;
    int32_t level = 1;
    ArgCursor().TakeObject(container).GetObject(x).GetPositiveInt32Opt(level, 1).CheckNoMoreArgs();
    container->RemoveAll(*x, level);
    Value = std::move(container);
  }
};
QB_REGISTER_FUNCTION(FCN_RemoveAll, FunctionAttribute(u"RemoveAll"), CategoryAttribute(fcGeneral, fcLists))

// RemoveIf(C, p, level): the parts that satisfy p are removed; a set gives the new set of the others and takes
// no level.
class FCN_RemoveIf : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_RemoveIf, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexSet* set;
    TQuorbexFunctionObject* p;
    if (ChildCount() > 0 && ArgCursor().IsNext(set)) {
      ArgCursor().GetSet(set).GetFunction(p).CheckNoMoreArgs();
      const TQBOPredicate remove = WrapPredicate(*this, *p);
      auto result = std::make_unique<TQuorbexSet>();
      for (const TQuorbexObject* e : set->ToArray())
        if (!remove(*e)) result->AddElement(e->Clone());
      Value = std::move(result);
      return;
    }
    TQBObjectPtr container;
    int32_t level = 1;
    ArgCursor().TakeObject(container).GetFunction(p).GetPositiveInt32Opt(level, 1).CheckNoMoreArgs();
    container->RemoveIf(WrapPredicate(*this, *p), level);
    Value = std::move(container);
  }
};
QB_REGISTER_FUNCTION(FCN_RemoveIf, FunctionAttribute(u"RemoveIf"), CategoryAttribute(fcGeneral, fcLists))
