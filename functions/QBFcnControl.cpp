// The language's control structures: choice, the loops and their exits, compute and the in-place counters.
#include <algorithm>
#include <cmath>
#include <limits>

#include "QBArgCursor.h"
#include "QBArray.h"
#include "QBCompiledLoops.h"
#include "QBMessages.h"
#include "QBObjStore.h"
#include "QBPauseCount.h"
#include "QBStringValues.h"
#include "QBStructValues.h"
#include "QBFailures.h"
#include "QBFcnMgr.h"
#include "QBFormat.h"
#include "QBValueFactories.h"
#include "QBVectorValues.h"

namespace {

// The symbol nodes of the loop variable (argument ASymbolIndex) inside the argument ABodyIndex.
TQBExprNodeList LoopVariableNodes(const TQBFunction& AFcn, int32_t ASymbolIndex, int32_t ABodyIndex) {
  TQBExprNodeList nodes;
  const auto* symbol = static_cast<const TQBSymbolExprNode*>(AFcn.GetExprChild(ASymbolIndex));
  FindSymbolNodes(AFcn.GetExprChild(ABodyIndex), symbol->Symbol, nodes);
  return nodes;
}

}  // namespace

// if(c, a) and if(c, a, b): only the chosen branch is evaluated.
class FCN_If : public TQBFunction {
  QB_NODE_CLASS(FCN_If, TQBFunction)
 protected:
  void DoExecute() override {
    if (!EvalChild(0)) return;
    bool condition = false;
    ArgCursor(0).GetBoolean(condition);
    const int32_t branch = condition ? 1 : 2;
    if (branch >= ChildCount()) return;
    // Nobody reads a discarded if's value, so nobody reads its branch's: an assignment there stores its value
    // without a copy.
    if (ValueDiscarded) GetExprChild(branch)->ValueDiscarded = true;
    if (EvalChild(branch)) Value = std::move(GetExprChild(branch)->Value);
  }
};
QB_REGISTER_FUNCTION(FCN_If, FunctionAttribute(u"if"), CategoryAttribute(fcSystem), ArgCountAttribute({2, 3}))

// ForEach(C, s, body): the body once per value of C, with s bound to a copy of the value.
class FCN_ForEach : public TQBFunction {
  QB_NODE_CLASS(FCN_ForEach, TQBFunction)
 protected:
  void DoExecute() override {
    TQuorbexObject* container = nullptr;
    // A stored container is iterated in place, so the body's changes to its elements are seen.
    const bool stored = TryGetArgRef(0, container);
    if (!stored && !ExtractRef(0, container)) return;
    CheckSymbol(1);
    const TQBExprNodeList nodes = LoopVariableNodes(*this, 1, 2);
    GetExprChild(2)->ValueDiscarded = true;
    // A container that is a variable's own value is watched through that variable while no store changes its
    // structure; any other case resolves the argument again after each step.
    TObjStoreStack* stack = GetContext().StoreStack();
    TQuorbexVariable* variable = nullptr;
    uint64_t generation = 0, stores = 0;
    if (const auto* symbol = NodeCast<TQBSymbolExprNode>(GetExprChild(0)); stored && stack && symbol) {
      generation = StoreGeneration();
      if (!stack->TryGetVariable(symbol->Symbol, variable) || !variable || variable->ObjRef() != container)
        variable = nullptr;
      if (variable) stores = variable->Stores();
    }
    const int32_t count = container->GetValueCount();
    // The elements of a plain list are read in place by a compiled body; it changes no container.
    const auto* list = container->QBOClassType() == TQuorbexArray::StaticClass()
                           ? static_cast<const TQuorbexArray*>(container)
                           : nullptr;
    // A real vector's entries likewise, which the body may write in place.
    const TRealVector* vector = container->QBOClassType() == TQuorbexRealVector::StaticClass()
                                    ? &static_cast<const TQuorbexRealVector*>(container)->Value()
                                    : nullptr;
    TCompiledLoopBody compiled(*this, *GetExprChild(2), nodes);
    // A list of structures hands the compiled body each element's structure, whose copy the tree binds.
    const bool structures = list && count > 0 && QBOCast<TQuorbexStructure>(list->Elements()[0].get());
    if (structures) compiled.LoopOverStructures(*list);
    // A list of texts hands it each element's text.
    const bool texts = list && count > 0 && list->Elements()[0] &&
                       list->Elements()[0]->QBOClassType() == TQuorbexString::StaticClass();
    if (texts) compiled.LoopOverTexts();
    // A list of lists (pairs, rows) hands it each element's list, read in place.
    const bool lists = list && count > 0 && list->Elements()[0] &&
                       list->Elements()[0]->QBOClassType() == TQuorbexArray::StaticClass();
    if (lists) compiled.LoopOverLists();
    for (int32_t i = 1; i <= count; ++i) {
      if (i > 1 && vector) {
        int64_t k = i;
        const bool done = compiled.Run(k, count, [vector](int64_t AIndex, TLoopNumber& AValue) {
          if (AIndex > vector->Dimension() || !std::isfinite(vector->Data()[AIndex - 1])) return false;
          AValue.SetReal(vector->Data()[AIndex - 1]);
          return true;
        });
        if (done) return;
        i = static_cast<int32_t>(k);
      }
      if (i > 1 && list && !structures && !texts && !lists) {
        int64_t k = i;
        if (compiled.Run(k, count, *list)) return;
        i = static_cast<int32_t>(k);
      }
      if (i > 1 && texts) {
        int64_t k = i;
        if (compiled.RunTexts(k, count, *list)) return;
        i = static_cast<int32_t>(k);
      }
      if (i > 1 && lists) {
        int64_t k = i;
        if (compiled.RunLists(k, count, *list)) return;
        i = static_cast<int32_t>(k);
      }
      if (i > 1 && list && structures) {
        int64_t k = i;
        const bool done = compiled.Run(k, count, [list](int64_t AIndex, TLoopNumber& AValue) {
          // Read anew at each step: the body may append to the list, which moves its elements.
          const std::span<const TQBObjectPtr> elements = list->Elements();
          // A long list's elements lie beyond the caches: the ones a few steps ahead are fetched early.
          constexpr size_t Ahead = 8;
          const size_t at = static_cast<size_t>(AIndex) - 1;
          if (at >= elements.size()) return false;  // a step on the tree shortened the list
          if (at + Ahead < elements.size()) __builtin_prefetch(elements[at + Ahead].get());
          // Mostly of the plain class, which needs no walk up the classes.
          const TQuorbexObject* element = elements[at].get();
          const auto* structure = element && element->QBOClassType() == TQuorbexStructure::StaticClass()
                                      ? static_cast<const TQuorbexStructure*>(element)
                                      : QBOCast<TQuorbexStructure>(element);
          if (structure) AValue.SetInteger(reinterpret_cast<intptr_t>(structure));
          return structure != nullptr;
        });
        if (done) return;
        i = static_cast<int32_t>(k);
      }
      CheckAbortOrPause();
      PopulateSymbolNodes(nodes, container->GetValue(i));
      if (!EvalChildCtrl(2)) return;
      if (!stored) continue;
      if (variable && StoreGeneration() == generation && GetContext().StoreStack() == stack) {
        // A value stored meant the container freed, even when the new one has its address.
        if (variable->Stores() != stores) return;
        if (variable->ObjRef() == container) continue;
      }
      variable = nullptr;
      // The body may have replaced the variable, freeing the container: the loop ends there.
      TQuorbexObject* now = nullptr;
      if (!TryGetArgRef(0, now) || now != container) return;
    }
  }
};
QB_REGISTER_FUNCTION(FCN_ForEach, FunctionAttribute(u"ForEach"),
                     CategoryAttribute(fcGeneral, fcLists, fcStrings, fcStructures, fcSets), ArgCountAttribute(3))

// while(c, body): the condition goes through the value protocol, so numbers and containers count too.
class FCN_While : public TQBFunction {
  QB_NODE_CLASS(FCN_While, TQBFunction)
 protected:
  void DoExecute() override {
    GetExprChild(1)->ValueDiscarded = true;
    TCompiledLoopBody compiled(*this, *GetExprChild(1), *GetExprChild(0), true);
    for (;;) {
      if (compiled.RunConditional()) return;
      if (!EvalChild(0)) return;
      if (!GetExprChild(0)->Value->ToBoolean()) return;
      if (!EvalChildCtrl(1)) return;
      CheckAbortOrPause();
    }
  }
};
QB_REGISTER_FUNCTION(FCN_While, FunctionAttribute(u"while"), CategoryAttribute(fcSystem), ArgCountAttribute(2))

// until(body, c): the body at least once, until the condition holds.
class FCN_Until : public TQBFunction {
  QB_NODE_CLASS(FCN_Until, TQBFunction)
 protected:
  void DoExecute() override {
    GetExprChild(0)->ValueDiscarded = true;
    TCompiledLoopBody compiled(*this, *GetExprChild(0), *GetExprChild(1), false);
    for (;;) {
      if (compiled.RunConditional()) return;
      if (!EvalChildCtrl(0)) return;
      CheckAbortOrPause();
      if (!EvalChild(1)) return;
      if (GetExprChild(1)->Value->ToBoolean()) return;
    }
  }
};
QB_REGISTER_FUNCTION(FCN_Until, FunctionAttribute(u"until"), CategoryAttribute(fcSystem), ArgCountAttribute(2))

// repeat(body): ended only by a break, a failure or an abort.
class FCN_Repeat : public TQBFunction {
  QB_NODE_CLASS(FCN_Repeat, TQBFunction)
 protected:
  void DoExecute() override {
    GetExprChild(0)->ValueDiscarded = true;
    TCompiledLoopBody compiled(*this, *GetExprChild(0));
    for (;;) {
      if (compiled.RunConditional()) return;
      if (!EvalChildCtrl(0)) return;
      CheckAbortOrPause();
    }
  }
};
QB_REGISTER_FUNCTION(FCN_Repeat, FunctionAttribute(u"repeat"), CategoryAttribute(fcSystem), ArgCountAttribute(1))

// for(s, a, b, body): s runs through the integers a..b.
class FCN_For : public TQBFunction {
  QB_NODE_CLASS(FCN_For, TQBFunction)
 protected:
  void DoExecute() override {
    CheckSymbol(0);
    if (!EvalChild(1) || !EvalChild(2)) return;
    int64_t first = 0, last = 0;
    ArgCursor(0).Skip().GetInt64(first).GetInt64(last);
    const TQBExprNodeList nodes = LoopVariableNodes(*this, 0, 3);
    if (first > last) return;
    GetExprChild(3)->ValueDiscarded = true;
    // The body is compiled against the variables as they are before the loop; where it needs a variable the body
    // makes, or one of them changes its kind, the first step runs on the tree and the body is compiled after it.
    TCompiledLoopBody compiled(*this, *GetExprChild(3), nodes);
    // Bound to the first value as the tree's step binds them, so that the body compiles as it would after it.
    PopulateSymbolNodes(nodes, NewInteger(first));
    for (int64_t i = first;; ++i) {
      if (i == first ? compiled.RunFromFirst(i, last) : compiled.Run(i, last)) return;
      PopulateSymbolNodes(nodes, NewInteger(i));
      if (!EvalChildCtrl(3)) return;
      CheckAbortOrPause();
      if (i == last) return;  // never forms last + 1, which may not exist
    }
  }
};
QB_REGISTER_FUNCTION(FCN_For, FunctionAttribute(u"for"), CategoryAttribute(fcSystem), ArgCountAttribute(4))

class FCN_Break : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Break, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    int32_t depth = 1;
    ArgCursor().GetPositiveInt32Opt(depth, 1).CheckNoMoreArgs();
    Value = NewBreak(depth);
  }
};
QB_REGISTER_FUNCTION(FCN_Break, FunctionAttribute(u"break"), CategoryAttribute(fcSystem))

class FCN_Continue : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Continue, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    ArgCursor().CheckNoMoreArgs();
    Value = NewContinue();
  }
};
QB_REGISTER_FUNCTION(FCN_Continue, FunctionAttribute(u"continue"), CategoryAttribute(fcSystem))

// compute(e, s1, a1, b1, s2, a2, b2, ...): e for every combination of the variables, as nested lists, the
// last variable innermost.
class FCN_Compute : public TQBFunction {
  QB_NODE_CLASS(FCN_Compute, TQBFunction)
 protected:
  void DoExecute() override {
    auto resultOwner = std::make_unique<TQuorbexArray>();
    TQuorbexArray* result = resultOwner.get();
    Value = std::move(resultOwner);

    struct TTriple {
      TQBExprNodeList Nodes;
      int64_t First = 0, Last = 0, Counter = 0;
    };
    std::vector<TTriple> triples;
    int64_t planned = 1;
    TArgCursor cursor = ArgCursor(1);
    for (int32_t k = 1; k < ChildCount(); k += 3) {
      CheckMinArgCount(k + 3);
      if (!EvalChild(k + 1) || !EvalChild(k + 2)) return;
      String name;
      int32_t first = 0, last = 0;
      cursor = cursor.GetSymbolName(name).GetInt32(first).GetInt32(last);
      if (last < first) return;
      planned *= int64_t(last) - first + 1;
      // A plan beyond the 32-bit count could never be held; refuse it before computing anything.
      if (planned > std::numeric_limits<int32_t>::max())
        Raise(TMsg::TooManyElementsToCompute);
      TTriple t;
      FindSymbolNodes(GetExprChild(0), name, t.Nodes);
      t.First = first, t.Last = last, t.Counter = first;
      triples.push_back(std::move(t));
    }

    const size_t m = triples.size();
    // levels[l]: the list that receives the values (l = m - 1) or the sub-lists of the next level.
    std::vector<TQuorbexArray*> levels(m);
    levels[0] = result;
    auto freshSubLists = [&](size_t AFrom) {
      for (size_t l = AFrom; l < m; ++l) {
        auto sub = std::make_unique<TQuorbexArray>();
        levels[l] = sub.get();
        levels[l - 1]->Add(std::move(sub));
      }
    };
    freshSubLists(1);
    // A literal number the compiled form takes is the value of every step: the rest of a row is that number,
    // made as the compiled form makes it, without a step.
    const auto* literal = NodeCast<TQBLiteralExprNode>(GetExprChild(0));
    TLoopNumber same;
    const bool constant = literal && AsLoopNumber(literal->Literal.get(), same);
    // So is a name no counter binds (compute(true, k, 1, n)): the value its first step on the tree gave, a number
    // or a truth, while no pause lets another thread at the variable.
    const bool name = !constant && NodeCast<TQBSymbolExprNode>(GetExprChild(0)) &&
                      std::all_of(triples.begin(), triples.end(), [](const TTriple& t) { return t.Nodes.empty(); });

    int64_t computed = 0;
    // The innermost index runs the body compiled where it compiles to a number, a truth or a value it makes, the
    // outer ones bound as they are.
    TTriple& inner = triples[m - 1];
    TCompiledLoopBody compiled(*this, *GetExprChild(0), inner.Nodes);
    compiled.KeepObjects();
    while (triples[0].Counter <= triples[0].Last) {
      if (computed == planned) Raise(TMsg::TooManyElementsToCompute);
      // A literal or symbol body has no node of its own that would poll.
      CheckAbortOrPause();
      for (TTriple& t : triples) PopulateSymbolNodes(t.Nodes, NewInteger(t.Counter));
      // A row's room made at once, as its elements would leave it; one too long to clear unpolled grows as it goes.
      if (const int64_t row = inner.Last - inner.First + 1; inner.Counter == inner.First && row <= MaxRowReserved)
        levels[m - 1]->ReserveAsAdded(static_cast<int32_t>(row));
      if (!EvalChild(0)) return;  // the control-flow value has replaced the result list
      const int32_t at = levels[m - 1]->Add(std::move(GetExprChild(0)->Value));
      ++computed;
      if (name && inner.Counter < inner.Last) {
        const TQuorbexObject* made = levels[m - 1]->Elements()[static_cast<size_t>(at)].get();
        TLoopNumber value;
        const bool truth = made && made->QBOClassType() == TQuorbexBoolean::StaticClass();
        if (truth) value.SetInteger(made->ToBoolean() ? 1 : 0);
        if (truth || (made && AsLoopNumber(made, value)))
          FillRow(*levels[m - 1], truth, value, true, inner.Counter, inner.Last, computed);
      }
      // After the first value of a row on the tree, the rest of the row compiled, each value made as the tree
      // makes it; a value the compiled form leaves goes to the tree.
      if (constant && inner.Counter < inner.Last) {
        FillRow(*levels[m - 1], false, same, false, inner.Counter, inner.Last, computed);
      } else if (inner.Counter < inner.Last) {
        const int64_t from = inner.Counter + 1;
        int64_t step = from;
        const bool done = compiled.Run(
            step, inner.Last,
            [](int64_t AStep, TLoopNumber& AValue) {
              AValue.SetInteger(AStep);
              return true;
            },
            [list = levels[m - 1], &compiled](const TLoopNumber&) { list->Add(compiled.KeptValue()); });
        const int64_t next = done ? inner.Last + 1 : step;
        computed += next - from;
        inner.Counter = next - 1;
      }
      // The odometer: the last counter fastest, a carry moving left.
      for (size_t j = m; j-- > 0;) {
        TTriple& t = triples[j];
        if (t.Counter < t.Last || j == 0) {
          ++t.Counter;
          if (t.Counter <= t.Last) freshSubLists(j + 1);
          break;
        }
        t.Counter = t.First;
      }
    }
    if (computed < planned) Raise(TMsg::TooFewElementsComputed);
  }

 private:
  static constexpr int64_t MaxRowReserved = int64_t{1} << 22;
  // The rest of a row of one value, a number or a truth (its Integer 1 or 0), each made as the tree makes it, with a
  // poll every 256 elements (a few microseconds); AUntilPause: up to a pause only, after which the tree evaluates the body again (a
  // name's value, which another thread may change meanwhile).
  void FillRow(TQuorbexArray& AList, bool ATruth, const TLoopNumber& AValue, bool AUntilPause, int64_t& ACounter,
               int64_t ALast, int64_t& AComputed) {
    const uint64_t pauses = GPausesOnThisThread;
    for (; ACounter < ALast; ++ACounter, ++AComputed) {
      if ((ACounter & 255) == 0) CheckAbortOrPause();
      // The list's own poll may pause too.
      if (AUntilPause && GPausesOnThisThread != pauses) return;
      AList.Add(ATruth         ? TQBObjectPtr(std::make_unique<TQuorbexBoolean>(AValue.Integer != 0))
                : AValue.IsReal ? TQBObjectPtr(NewRealNumber(AValue.Real))
                               : TQBObjectPtr(NewInteger(AValue.Integer)));
    }
  }
};
QB_REGISTER_FUNCTION(FCN_Compute, FunctionAttribute(u"compute"), CategoryAttribute(fcLists, fcMath, fcGeneral),
                     MinArgCountAttribute(4))

// inc(x, n) and dec(x, n): the stored number changes in place; the result is a copy of it.
class TQBCounterFunction : public TQBFunction {
  QB_NODE_CLASS(TQBCounterFunction, TQBFunction)
 protected:
  int64_t FSign = 1;
  void DoExecute() override {
    TQuorbexNumber* number = GetLValueRef<TQuorbexNumber>(0);
    int64_t step = 1;
    if (ChildCount() == 2) {
      if (!EvalChild(1)) return;
      ArgCursor(1).GetInt64(step);
      // The step's expression may have assigned to the target and freed the number read before.
      number = GetLValueRef<TQuorbexNumber>(0);
    }
    // Two's-complement negation: the negative of the smallest step wraps instead of overflowing.
    if (FSign < 0) step = static_cast<int64_t>(0 - static_cast<uint64_t>(step));
    number->Increase(step);
    Value = number->Clone();
  }
};
QB_DEFINE_NODE_CLASS(TQBCounterFunction)

class FCN_Inc : public TQBCounterFunction {
  QB_NODE_CLASS(FCN_Inc, TQBCounterFunction)
};
QB_REGISTER_FUNCTION(FCN_Inc, FunctionAttribute(u"inc"), CategoryAttribute(fcMath), ArgCountAttribute({1, 2}))

class FCN_Dec : public TQBCounterFunction {
  QB_NODE_CLASS(FCN_Dec, TQBCounterFunction)
 protected:
  void InitNode() override {
    TInherited::InitNode();
    FSign = -1;
  }
};
QB_REGISTER_FUNCTION(FCN_Dec, FunctionAttribute(u"dec"), CategoryAttribute(fcMath), ArgCountAttribute({1, 2}))
