// Containers as a whole: the folds, entrywise images, sorting and grouping by images, member readers, the edits
// that return their changed container and their twins that change a variable in place, catenation, labels and
// the numbers of a value.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "QBCompiledLoops.h"
#include "QBFailures.h"
#include "QBFcnFamilies.h"
#include "QBFpMode.h"
#include "QBFunctionValues.h"
#include "QBMessages.h"
#include "QBNumberValues.h"
#include "QBObjectCompare.h"
#include "QBStringValues.h"

namespace {

// Calls the function value lending the arguments (the call clones them); the result is the caller's. A call that
// leaves no value gives the null value, so a fold never meets a missing accumulator.
TQBObjectPtr CallLending(TQuorbexFunctionObject& AFunction, TQBExprNode& ANode,
                         const std::vector<const TQuorbexObject*>& AArgs) {
  ANode.CheckAbortOrPause();
  TQBObjectPtr r = AFunction.Execute(&ANode.GetContext(), AArgs);
  if (!r) r = std::make_unique<TQuorbexNullObject>();
  return r;
}

// The same through calls that run a user function's body compiled where they can.
TQBObjectPtr CallLending(TFunctionValueCalls& ACalls, TQBExprNode& ANode,
                         std::initializer_list<const TQuorbexObject*> AArgs) {
  ANode.CheckAbortOrPause();
  TQBObjectPtr r = ACalls.Call(std::span<const TQuorbexObject* const>(AArgs.begin(), AArgs.size()));
  if (!r) r = std::make_unique<TQuorbexNullObject>();
  return r;
}

TQBObjectPtr NumberObject(const TLoopNumber& ANumber) {
  return ANumber.IsReal ? TQBObjectPtr(NewRealNumber(ANumber.Real)) : TQBObjectPtr(NewInteger(ANumber.Integer));
}

// The positions of the images in their order (the total order of values); an image the compiled form gave as a
// number is null in AImages, its number in ANumbers.
std::vector<int32_t> OrderOfImages(std::vector<TQBObjectPtr>& images, const std::vector<TLoopNumber>& numbers) {
  const auto n = static_cast<int32_t>(images.size());
  std::vector<int32_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  // Images that are all real numbers compare as the order of values compares two of them, by their real values
  // nearly equal or not: read once each instead of at every comparison.
  std::vector<long double> reals(n);
  // Whole images as machine integers beside their positions, while all are: equal ones keep their order.
  std::vector<std::pair<int64_t, int32_t>> keyed(n);
  constexpr int64_t WholeBound = 1'000'000'000'000'000;
  bool allReal = true, allWhole = true;
  for (int32_t i = 0; i < n && allReal; ++i) {
    const TQuorbexObject* image = images[i].get();
    if (!image && !numbers[i].IsReal) {
      // An integer the compiled form gave is its own key, without a round trip through a real (whose
      // truncation switches the floating-point unit's rounding at each image).
      const int64_t v = numbers[i].Integer;
      reals[i] = static_cast<long double>(v);
      allWhole = allWhole && v < WholeBound && v > -WholeBound;
      keyed[i] = {v, i};
      continue;
    }
    if (!image) {
      reals[i] = numbers[i].Real;
      allReal = !std::isnan(reals[i]);
    } else {
      allReal = image->SortClass() == TSortClass::SORTCLASS_NUMBER && !image->GetIsComplex() &&
                image->TryToQBR(reals[i]) && !std::isnan(reals[i]);
    }
    // Whole numbers below 10^15 are nearly equal only when equal.
    allWhole = allWhole && allReal && std::fabs(reals[i]) < 1e15L && reals[i] == static_cast<long double>(static_cast<int64_t>(reals[i]));
    if (allWhole) keyed[i] = {static_cast<int64_t>(reals[i]), i};
  }
  // A merge sort stays within its range even if an order between images were inconsistent.
  if (allReal && allWhole) {
    std::sort(keyed.begin(), keyed.end());
    for (int32_t i = 0; i < n; ++i) order[i] = keyed[i].second;
  } else if (allReal)
    std::stable_sort(order.begin(), order.end(), [&reals](int32_t a, int32_t b) {
      return reals[a] < reals[b] && !NearlyEqual(reals[a], reals[b], 0);
    });
  else {
    for (int32_t i = 0; i < n; ++i)
      if (!images[i]) images[i] = NumberObject(numbers[i]);
    std::stable_sort(order.begin(), order.end(), [&images](int32_t a, int32_t b) {
      return CompareObjects(images[a].get(), images[b].get()) < 0;
    });
  }
  return order;
}

// The list's elements ordered by their images under AFunction (the total order of values), moved out of
// AList into a new list; AImages, when given, receives the images in the new order.
std::unique_ptr<TQuorbexArray> SortedByImages(TQuorbexArray& AList, TQuorbexFunctionObject& AFunction,
                                              TQBFunction& ANode, std::vector<TQBObjectPtr>* AImages) {
  const int32_t n = AList.GetElementCount();
  // An image the compiled form gives as a number stays one (its object null) until an image is asked for.
  std::vector<TQBObjectPtr> images(n);
  std::vector<TLoopNumber> numbers(n);
  {
    TFunctionValueCalls calls(ANode, AFunction);
    const std::atomic<uint8_t>* requests = TQBFunction::RequestWord(ANode.GetContext());
    for (int32_t i = 0; i < n; ++i) {
      const TQuorbexObject* e = AList.Elements()[static_cast<size_t>(i)].get();
      bool truth = false;
      if (!requests || requests->load(std::memory_order_relaxed)) ANode.CheckAbortOrPause();
      if (calls.CallNumbers(nullptr, e, numbers[i], truth)) {
        if (truth) images[i] = NewBoolean(numbers[i].Integer != 0);
      } else {
        images[i] = CallLending(calls, ANode, {e});
      }
    }
  }
  const std::vector<int32_t> order = OrderOfImages(images, numbers);
  auto sorted = std::make_unique<TQuorbexArray>();
  sorted->SetCapacity(n);
  if (AImages) {
    AImages->clear();
    AImages->reserve(n);
  }
  for (int32_t k : order) {
    sorted->Add(AList.Release(k + 1));
    if (AImages) AImages->push_back(images[k] ? std::move(images[k]) : NumberObject(numbers[k]));
  }
  return sorted;
}

// The container as a list to work on: the list itself when it is one, else a new list of its elements.
std::unique_ptr<TQuorbexArray> AsWorkList(TQBObjectPtr& AContainer) {
  if (AContainer->Is<TQuorbexArray>()) return std::unique_ptr<TQuorbexArray>(static_cast<TQuorbexArray*>(AContainer.release()));
  return AContainer->ToList();
}

}  // namespace

// --- folds ------------------------------------------------------------------------------------------------------

enum class TFoldResult : uint8_t { frFinal, frStepList, frSteps };

// accumulate(c, a, f) and its step forms: a := f(a, e) for every element e of c in order, starting from a clone
// of a. The protocol's fold owns the accumulator, so an error in a step frees what was built.
template <TFoldResult AResult>
class TQBFoldFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  // A list in a variable is lent (TLentList), its copy taken only where user code may run; the accumulator
  // stays a machine number while the compiled form gives the steps.
  void DoExecute() override {
    const TQuorbexArray* stored = nullptr;
    if (ChildCount() == 3 && !TLentList::LendArgument(*this, 0, stored)) return;
    if (!stored) return TQBSimpleFunction::DoExecute();
    CheckDeclaredArgCount(true);
    TQuorbexObject* initial;
    TQuorbexFunctionObject* f;
    ArgCursor(1).GetObject(initial).GetFunction(f).CheckNoMoreArgs();
    TLentList lent(*stored);
    TFunctionValueCalls calls(*this, *f);
    calls.LendPolled(lent);
    const int32_t n = lent.List().GetElementCount();
    std::unique_ptr<TQuorbexArray> steps;
    if constexpr (AResult != TFoldResult::frFinal) {
      steps = std::make_unique<TQuorbexArray>();
      if (n > 0) steps->SetCapacity(n);
    }
    // The accumulator: an object (the initial value's copy, a step's value on the tree), or a number.
    TQBObjectPtr held;
    const TQuorbexObject* accumulator = initial;
    TLoopNumber number, value;
    bool isNumber = false;
    if constexpr (AResult == TFoldResult::frFinal) {
      held = initial->Clone();
      accumulator = held.get();
    }
    for (int32_t i = 0; i < n; ++i) {
      calls.PollLent();
      const TQuorbexObject* e = lent.List().Elements()[static_cast<size_t>(i)].get();
      bool truth = false;
      if ((isNumber || AsLoopNumber(accumulator, number)) && calls.CallNumbers(&number, e, value, truth)) {
        if (truth) {
          held = NewBoolean(value.Integer != 0);
          isNumber = false;
        } else {
          number = value;
          isNumber = true;
          held.reset();
        }
      } else {
        if (isNumber) held = NumberObject(number);
        isNumber = false;
        held = CallLending(calls, *this, {held ? held.get() : accumulator, lent.List().Elements()[static_cast<size_t>(i)].get()});
      }
      if constexpr (AResult != TFoldResult::frFinal) {
        steps->Add(isNumber ? NumberObject(number) : std::move(held));
        accumulator = steps->GetElement(-1);
      } else {
        accumulator = held.get();
      }
    }
    if constexpr (AResult == TFoldResult::frFinal)
      Value = isNumber ? NumberObject(number) : std::move(held);
    else if constexpr (AResult == TFoldResult::frStepList)
      Value = std::move(steps);
    else
      Value = lent.List().WithSpecificValues(*steps);
  }

  void SimpleFunction() override {
    TQuorbexObject* container;
    TQuorbexObject* initial;
    TQuorbexFunctionObject* f;
    ArgCursor().GetObject(container).GetObject(initial).GetFunction(f).CheckNoMoreArgs();
    TFunctionValueCalls calls(*this, *f);
    const TQBOAccumulator step = [this, &calls](const TQuorbexObject& a, const TQuorbexObject& e) {
      return CallLending(calls, *this, {&a, &e});
    };
    if constexpr (AResult == TFoldResult::frFinal)
      Value = container->Accumulate(*initial, step);
    else if constexpr (AResult == TFoldResult::frStepList)
      Value = container->AccumulateStepsList(*initial, step);
    else
      Value = container->AccumulateSteps(*initial, step);
  }
};

#define QB_FOLD_FUNCTION(Cls, Result, Name)                                                            \
  class Cls : public TQBFoldFunction<TFoldResult::Result> {                                             \
    QB_NODE_CLASS(Cls, TQBFoldFunction<TFoldResult::Result>)                                            \
  };                                                                                                   \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcGeneral, fcLists, fcMath))

QB_FOLD_FUNCTION(FCN_Accumulate, frFinal, u"accumulate")
QB_FOLD_FUNCTION(FCN_AccumulateList, frStepList, u"AccumulateList")
QB_FOLD_FUNCTION(FCN_AccumulateSteps, frSteps, u"AccumulateSteps")

// entrywise(list of vectors or matrices, f): at every position, row by row, f of the entries there (one list,
// which a function of several parameters receives spread over them). A complex image turns the result complex.
class FCN_entrywise : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_entrywise, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexArray* arrays;
    TQuorbexFunctionObject* f;
    ArgCursor().GetArrayOf(TQuorbexNumericArray::StaticClass(), arrays).GetFunction(f).CheckNoMoreArgs();
    const int32_t n = arrays->GetElementCount();
    if (n == 0) Raise(TMsg::EntrywiseEmptyList);
    const TSize extent = arrays->GetElement(1)->GetPlanarExtent();
    bool isMatrix = false, isComplex = false;
    for (int32_t i = 1; i <= n; ++i) {
      const TQuorbexObject* a = arrays->GetElement(i);
      const TSize e = a->GetPlanarExtent();
      if (e.cx != extent.cx || e.cy != extent.cy) Raise(TMsg::EntrywiseDifferentSizes);
      isMatrix = isMatrix || a->Is<TQuorbexMatrix>();
      isComplex = isComplex || a->GetIsComplex();
    }
    TQBObjectPtr result(NumericArrayClass(isMatrix, isComplex)->PlainCreate());
    if (!result) RaiseInternalError();
    result->SetPlanarExtent(extent);
    for (int32_t y = 1; y <= extent.cy; ++y)
      for (int32_t x = 1; x <= extent.cx; ++x) {
        TQuorbexArray entries;
        entries.SetCapacity(n);
        for (int32_t i = 1; i <= n; ++i) entries.Add(arrays->GetElement(i)->GetValueFromPoint({x, y}));
        TQBObjectPtr image = CallLending(*f, *this, {&entries});
        if (image->GetIsComplex() && !result->GetIsComplex()) PromoteToComplex(result);
        result->SetValueFromPoint({x, y}, std::move(image));
      }
    Value = std::move(result);
  }
};
QB_REGISTER_FUNCTION(FCN_entrywise, FunctionAttribute(u"entrywise"), CategoryAttribute(fcLists, fcMath))

// --- sorting and grouping by images -----------------------------------------------------------------------------

namespace {

// A long list's elements lie beyond the caches: a walk that reads each one's members fetches those a few places
// ahead early, the element itself furthest, then (of a list of structures, AStructures) its members' table, then
// their values.
void FetchAhead(std::span<const TQBObjectPtr> AElements, size_t AAt, bool AStructures) {
  constexpr size_t Element = 12, Table = 8, Values = 4, MostValues = 4;
  const size_t n = AElements.size();
  if (AAt + Element < n) __builtin_prefetch(AElements[AAt + Element].get());
  if (!AStructures) return;
  const auto structure = [&](size_t AAhead) -> const TQuorbexStructure* {
    const TQuorbexObject* e = AAt + AAhead < n ? AElements[AAt + AAhead].get() : nullptr;
    return e && e->QBOClassType() == TQuorbexStructure::StaticClass() ? static_cast<const TQuorbexStructure*>(e)
                                                                       : nullptr;
  };
  if (const TQuorbexStructure* s = structure(Table); s && s->MemberCount() > 0) __builtin_prefetch(&s->NameAt(1));
  if (const TQuorbexStructure* s = structure(Values))
    for (int32_t k = 1; k <= s->MemberCount() && k <= static_cast<int32_t>(MostValues); ++k)
      __builtin_prefetch(s->ValueAt(k));
}

}  // namespace

// SortBy(c, f): the container ordered by the images of its elements; a container other than a list keeps its kind.
class FCN_SortBy : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_SortBy, TQBSimpleFunction)
 protected:
  // A list in a variable is lent (TLentList): each element's image is asked and the element copied in one pass,
  // instead of the argument's copy made whole and then walked; the copy the tree reads is taken where user code
  // may run.
  void DoExecute() override {
    const TQuorbexArray* stored = nullptr;
    if (ChildCount() == 2 && !TLentList::LendArgument(*this, 0, stored)) return;
    if (!stored) return TQBSimpleFunction::DoExecute();
    CheckDeclaredArgCount(true);
    TQuorbexFunctionObject* f;
    ArgCursor(1).GetFunction(f).CheckNoMoreArgs();
    TLentList lent(*stored);
    const int32_t n = lent.List().GetElementCount();
    std::vector<TQBObjectPtr> elements(n), images(n);
    std::vector<TLoopNumber> numbers(n);
    const bool structures =
        n > 0 && lent.List().Elements()[0]->QBOClassType() == TQuorbexStructure::StaticClass();
    // In L ≔ SortBy(L, f), while every image is the compiled form's (which stores nothing, so the list stays as
    // it was), the elements are copied only if a call of user code comes; otherwise they are moved out of L's
    // list at the end, as nobody sees that list once the assignment stores the sorted one.
    const TQBSymbolExprNode* self = SelfAssignedName(this);
    bool deferred = self != nullptr;
    {
      TFunctionValueCalls calls(*this, *f);
      calls.LendPolled(lent);
      for (int32_t i = 0; i < n; ++i) {
        calls.PollLent();
        // Read anew: a call may have taken the list's copy.
        const std::span<const TQBObjectPtr> all = lent.List().Elements();
        FetchAhead(all, static_cast<size_t>(i), structures);
        const TQuorbexObject* e = all[static_cast<size_t>(i)].get();
        bool truth = false;
        if (calls.CallNumbers(nullptr, e, numbers[i], truth)) {
          if (truth) images[i] = NewBoolean(numbers[i].Integer != 0);
        } else {
          // The elements before are as they were: copied now, before user code runs.
          if (deferred)
            for (int32_t k = 0; k < i; ++k) elements[k] = all[static_cast<size_t>(k)]->Clone();
          deferred = false;
          // The call takes the list's copy first; a call that leaves no value gives the null value.
          const TQuorbexObject* const arguments[] = {e};
          images[i] = calls.Call(arguments);
          if (!images[i]) images[i] = std::make_unique<TQuorbexNullObject>();
          e = lent.List().Elements()[static_cast<size_t>(i)].get();
        }
        if (!deferred) elements[i] = e->Clone();
      }
    }
    const std::vector<int32_t> order = OrderOfImages(images, numbers);
    auto sorted = std::make_unique<TQuorbexArray>();
    sorted->SetCapacity(n);
    if (deferred) {
      // Still L's own list, unprotected and unchanged, and no fault pending (which fails this node before the
      // store, so L must keep its list); else the elements are copied from the list read.
      TQuorbexVariable* variable = nullptr;
      if (&lent.List() == stored && GetContext().TryGetVariable(self->Symbol, variable) && variable &&
          !variable->IsProtected() && variable->ObjRef() == stored && stored->GetElementCount() == n &&
          !(GetFpMode() == TFpMode::fpWorker && FpFaultPending())) {
        const std::unique_ptr<TQuorbexArray> taken = static_cast<TQuorbexArray*>(variable->ObjRef())->TakeElements();
        for (int32_t k : order) sorted->Add(taken->Release(k + 1));
        Value = std::move(sorted);
        return;
      }
      const std::span<const TQBObjectPtr> all = lent.List().Elements();
      for (int32_t k = 0; k < n; ++k) elements[k] = all[static_cast<size_t>(k)]->Clone();
    }
    for (int32_t k : order) sorted->Add(std::move(elements[k]));
    Value = std::move(sorted);
  }

  void SimpleFunction() override {
    TQBObjectPtr container;
    TQuorbexFunctionObject* f;
    ArgCursor().Take(container).GetFunction(f).CheckNoMoreArgs();
    const bool isList = container->Is<TQuorbexArray>();
    std::unique_ptr<TQuorbexArray> list = AsWorkList(container);
    std::unique_ptr<TQuorbexArray> sorted = SortedByImages(*list, *f, *this, nullptr);
    if (isList)
      Value = std::move(sorted);
    else
      Value = container->WithSpecificValues(*sorted);
  }
};
QB_REGISTER_FUNCTION(FCN_SortBy, FunctionAttribute(u"SortBy"), CategoryAttribute(fcGeneral, fcLists))

// GroupBy(c, f, key = "", members = "members"): the elements sorted by their images, each run of equal images
// one group: a list, or with a key name a structure of the image under that name and the list under the members
// name.
class FCN_GroupBy : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_GroupBy, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQBObjectPtr container;
    TQuorbexFunctionObject* f;
    String keyName, membersName;
    ArgCursor()
        .Take(container)
        .GetFunction(f)
        .GetStringOpt(keyName, String())
        .GetStringOpt(membersName, u"members")
        .CheckNoMoreArgs();
    std::unique_ptr<TQuorbexArray> list = AsWorkList(container);
    std::vector<TQBObjectPtr> images;
    std::unique_ptr<TQuorbexArray> sorted = SortedByImages(*list, *f, *this, &images);
    auto groups = std::make_unique<TQuorbexArray>();
    TQuorbexArray* group = nullptr;
    for (int32_t i = 0; i < sorted->GetElementCount(); ++i) {
      if (i == 0 || !SameObjects(images[i - 1].get(), images[i].get(), 0)) {
        auto members = std::make_unique<TQuorbexArray>();
        group = members.get();
        if (keyName.empty()) {
          groups->Add(std::move(members));
        } else {
          auto keyed = std::make_unique<TQuorbexStructure>();
          keyed->Add(keyName, images[i]->Clone());
          keyed->Add(membersName, std::move(members));
          groups->Add(std::move(keyed));
        }
      }
      group->Add(sorted->Release(i + 1));
    }
    Value = std::move(groups);
  }
};
QB_REGISTER_FUNCTION(FCN_GroupBy, FunctionAttribute(u"GroupBy"), CategoryAttribute(fcGeneral, fcLists))

// member(s, name): the member's value; member(name): a function value of one parameter reading that member.
class FCN_Member : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Member, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    String name;
    if (ChildCount() == 2) {
      TQuorbexStructure* s;
      ArgCursor().GetStructure(s).GetString(name).CheckNoMoreArgs();
      Value = s->Release(name);
      return;
    }
    ArgCursor().GetString(name).CheckNoMoreArgs();
    // The body member(p, name), p the parameter's symbol node (its text empty, as no name is shown for it).
    auto body = std::make_unique<TQBExpression>(StaticClass());
    TQBExprNode* parameter = body->GetRoot()->AddChild(String());
    body->GetRoot()->AddChild(NewString(name));
    Value = std::make_unique<TCustomFunctionObj>(std::move(body), TParameterTable{{parameter}});
  }
};
QB_REGISTER_FUNCTION(FCN_Member, FunctionAttribute(u"member"), CategoryAttribute(fcStructures),
                     ArgCountAttribute({1, 2}))

// --- edits --------------------------------------------------------------------------------------------------------

namespace {

// One edit of a container with the further arguments from ACursor on; an element argument is moved out of its
// node, so the container takes it over.
using TContainerEdit = void (*)(TQuorbexObject& AContainer, const TArgCursor& ACursor);

void RestEdit(TQuorbexObject& AContainer, const TArgCursor& ACursor) {
  ACursor.CheckNoMoreArgs();
  AContainer.RemoveFirst(1);
}
void AppendEdit(TQuorbexObject& AContainer, const TArgCursor& ACursor) {
  TQBObjectPtr element;
  ACursor.Take(element).CheckNoMoreArgs();
  AContainer.Append(std::move(element));
}
void ExtendEdit(TQuorbexObject& AContainer, const TArgCursor& ACursor) {
  TQBObjectPtr elements;
  ACursor.Take(elements).CheckNoMoreArgs();
  AContainer.ExtendWith(std::move(elements));
}
void InsertEdit(TQuorbexObject& AContainer, const TArgCursor& ACursor) {
  int32_t index;
  TQBObjectPtr element;
  ACursor.GetInt32(index).Take(element).CheckNoMoreArgs();
  AContainer.Insert(index, std::move(element));
}
void RemoveEdit(TQuorbexObject& AContainer, const TArgCursor& ACursor) {
  std::vector<TRange> ranges;
  ACursor.GetRanges(ranges).CheckNoMoreArgs();
  AContainer.Remove(ranges);
}
void TruncateEdit(TQuorbexObject& AContainer, const TArgCursor& ACursor) {
  int32_t length;
  ACursor.GetInt32(length).CheckNoMoreArgs();
  AContainer.Truncate(length);
}
void SwapEdit(TQuorbexObject& AContainer, const TArgCursor& ACursor) {
  int32_t i, j;
  ACursor.GetInt32(i).GetInt32(j).CheckNoMoreArgs();
  AContainer.Swap(i, j);
}

}  // namespace

// The stored object of the assignment target in argument 1 changed in place by AEdit; the value is the success
// indication. The further arguments are evaluated after the target was checked; a control-flow value among them
// is the result and nothing changes. The target is looked up again after them along the same path, since they
// may have reassigned or deleted the variable.
template <TContainerEdit AEdit>
class TQBVarEditFunction : public TQBFunction {
 public:
  using TQBFunction::TQBFunction;

 protected:
  void DoExecute() override {
    TLValuePath path;
    if (!GetExprChild(0)->BuildLValueData(path)) Raise(TMsg::IllegalLValue);
    StoredObject(*path);
    if (!EvalChildren(1)) return;
    AEdit(StoredObject(*path), ArgCursor(1));
    Value = TQuorbexSuccessIndication::CreateWithValue(true);
  }

 private:
  TQuorbexObject& StoredObject(const TLValueData& APath) {
    TQuorbexObject* stored = nullptr;
    if (!GetContext().GetObjRef(APath, stored).Success || !stored) Raise(TMsg::IllegalLValue);
    return *stored;
  }
};

#define QB_VAR_EDIT_FUNCTION(Cls, Edit, Name, Count)         \
  class Cls : public TQBVarEditFunction<&Edit> {             \
    QB_NODE_CLASS(Cls, TQBVarEditFunction<&Edit>)            \
  };                                                         \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcGeneral, fcLists), ArgCountAttribute(Count))

QB_EDIT_FUNCTION(FCN_Rest, TQuorbexObject, RestEdit, FunctionAttribute(u"rest"),
                 CategoryAttribute(fcGeneral, fcLists))
// In L ≔ append(L, e), with a list in L and an e that changes no variable, the new list takes over the stored
// one's elements, as the variable drops the old list at once: a list of lists or texts built by appends in a
// loop grows in linear time instead of being copied whole at each step.
class FCN_Append : public TQBEditFunction<TQuorbexObject, &AppendEdit> {
  QB_NODE_CLASS(FCN_Append, TQBEditFunction<TQuorbexObject, &AppendEdit>)
 protected:
  void DoExecute() override {
    if (!SelfAppend()) TInherited::DoExecute();
  }

 private:
  // Whether this node is the value of L ≔ append(L, e) and did the append on L's own list.
  bool SelfAppend() {
    const TQBSymbolExprNode* left = ChildCount() == 2 ? SelfAssignedName(this) : nullptr;
    // e is evaluated before L is read, which gives the tree's answer only when e cannot change L.
    if (!left || !ChangesNoVariable(GetExprChild(1))) return false;
    TQuorbexVariable* variable = nullptr;
    if (!ListVariable(left->Symbol, variable)) return false;
    if (!EvalChildren(1)) return true;
    TQBObjectPtr element;
    ArgCursor(1).Take(element).CheckNoMoreArgs();
    // Looked up again, as a pause in e lets other threads at the variables. Where L no longer holds a list, or a
    // fault is pending (which fails this node before the store, so the variable must keep its list), L is read
    // as the tree reads it.
    if (!ListVariable(left->Symbol, variable) || (GetFpMode() == TFpMode::fpWorker && FpFaultPending())) {
      if (!EvalChild(0)) return true;
      TQBObjectPtr list;
      ArgCursor().Take(list);
      list->Append(std::move(element));
      Value = std::move(list);
      return true;
    }
    auto list = static_cast<TQuorbexArray*>(variable->ObjRef())->TakeElements();
    list->Append(std::move(element));
    Value = std::move(list);
    return true;
  }
  // The node's own answer, or a list '(…) of such elements, the everyday pair or tuple appended.
  static bool ChangesNoVariable(const TQBExprNode* AElement) {
    static const TTreeNodeClass ListClass = KernelFunctionClass(u"FCN_List");
    if (AElement->NodeClassType() != ListClass) return AElement->ChangesNoVariable();
    for (int32_t i = 0; i < AElement->ChildCount(); ++i)
      if (!AElement->GetExprChild(i)->ChangesNoVariable()) return false;
    return true;
  }
  bool ListVariable(const String& AName, TQuorbexVariable*& AVariable) {
    return GetContext().TryGetVariable(AName, AVariable) && AVariable && !AVariable->IsProtected() &&
           AVariable->ObjRef() && AVariable->ObjRef()->QBOClassType() == TQuorbexArray::StaticClass();
  }
};
QB_REGISTER_FUNCTION(FCN_Append, FunctionAttribute(u"append"), CategoryAttribute(fcGeneral, fcLists))
QB_EDIT_FUNCTION(FCN_ExtendWith, TQuorbexObject, ExtendEdit, FunctionAttribute(u"ExtendWith"),
                 CategoryAttribute(fcGeneral, fcLists))
QB_EDIT_FUNCTION(FCN_Insert, TQuorbexObject, InsertEdit, FunctionAttribute(u"insert"),
                 CategoryAttribute(fcGeneral, fcLists))
QB_EDIT_FUNCTION(FCN_Remove, TQuorbexObject, RemoveEdit, FunctionAttribute(u"remove"),
                 CategoryAttribute(fcGeneral, fcLists))
QB_EDIT_FUNCTION(FCN_Truncate, TQuorbexObject, TruncateEdit, FunctionAttribute(u"truncate"),
                 CategoryAttribute(fcGeneral, fcLists))
QB_EDIT_FUNCTION(FCN_Swap, TQuorbexObject, SwapEdit, FunctionAttribute(u"swap"),
                 CategoryAttribute(fcGeneral, fcLists))

QB_VAR_EDIT_FUNCTION(FCN_VarAppend, AppendEdit, u"VarAppend", 2)
QB_VAR_EDIT_FUNCTION(FCN_VarExtendWith, ExtendEdit, u"VarExtendWith", 2)
QB_VAR_EDIT_FUNCTION(FCN_VarInsert, InsertEdit, u"VarInsert", 3)
QB_VAR_EDIT_FUNCTION(FCN_VarRemove, RemoveEdit, u"VarRemove", 2)
QB_VAR_EDIT_FUNCTION(FCN_VarTruncate, TruncateEdit, u"VarTruncate", 2)
QB_VAR_EDIT_FUNCTION(FCN_VarSwap, SwapEdit, u"VarSwap", 3)

// --- joining, labels, numbers ---------------------------------------------------------------------------------

// catenate(x1, …): strings joined, or vectors (complex when any is), or lists; no mixing.
class FCN_Catenate : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Catenate, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    std::vector<TQuorbexObject*> args(ChildCount());
    for (TArgCursor c = ArgCursor(); c.HasMoreArgs();) c = c.GetObject(args[c.Index]);
    std::vector<TQuorbexString*> strings;
    std::vector<TQuorbexVector*> vectors;
    std::vector<TQuorbexArray*> lists;
    if (TryCastArray(args, strings))
      Value = TQuorbexString::Concat(std::vector<const TQuorbexString*>(strings.begin(), strings.end()));
    else if (TryCastArray(args, vectors))
      Value = TQuorbexVector::Concat(std::vector<const TQuorbexVector*>(vectors.begin(), vectors.end()));
    else if (TryCastArray(args, lists))
      // The argument lists are this call's own values: their elements move into the result.
      Value = TQuorbexArray::Concat(lists);
    else
      RaiseInvalidFcnArgs();
  }
};
QB_REGISTER_FUNCTION(FCN_Catenate, FunctionAttribute(u"catenate", u"concatenate", u"concat"),
                     CategoryAttribute(fcGeneral, fcLists), MinArgCountAttribute(1))

// label(list, names…) or label(list, list of names): a structure of the list's elements under the names.
class FCN_LabelList : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_LabelList, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexArray* list;
    const std::vector<String> names = ArgCursor().GetArray(list).GetStringList();
    // The elements leave the list first; should the structure refuse them, they are freed once, with the
    // vector that holds them.
    std::vector<TQBObjectPtr> values;
    values.reserve(list->GetElementCount());
    for (int32_t i = 1; i <= list->GetElementCount(); ++i) values.push_back(list->Release(i));
    Value = TQuorbexStructure::CreateWithValue(names, std::move(values));
  }
};
QB_REGISTER_FUNCTION(FCN_LabelList, FunctionAttribute(u"label"), CategoryAttribute(fcLists), MinArgCountAttribute(1))

// numbers(x): every number in x, recursively; a variable is read where it is stored.
class FCN_Numbers : public TQBFunction {
  QB_NODE_CLASS(FCN_Numbers, TQBFunction)
 protected:
  void DoExecute() override {
    TQuorbexObject* x;
    if (ExtractRef(0, x)) Value = x->GetNumbers();
  }
};
QB_REGISTER_FUNCTION(FCN_Numbers, FunctionAttribute(u"numbers"), CategoryAttribute(fcGeneral, fcLists),
                     ArgCountAttribute(1))
