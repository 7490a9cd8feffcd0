// Evaluation of function nodes: recursion limit, abort and pause checks, failures with their chain of classes.
#include "QBFunctionNode.h"

#include <new>

#include "QBArgCursor.h"
#include "QBArgErrors.h"
#include "QBFailures.h"
#include "QBFcnMgr.h"
#include "QBFormat.h"
#include "QBFpMode.h"
#include "QBMessages.h"
#include "QBPauseCount.h"
#include "QBPollHook.h"

QB_DEFINE_NODE_CLASS(TQBFunction)
QB_DEFINE_NODE_CLASS(TQBSimpleFunction)
QB_DEFINE_NODE_CLASS(TQBSimpleFunctionNum)
QB_DEFINE_NODE_CLASS(TQBSimpleFunctionNumDom)
QB_DEFINE_NODE_CLASS(TQBSimpleFunctionReal)
QB_DEFINE_NODE_CLASS(TQBListExprNode)
QB_DEFINE_NODE_CLASS(TQBUnavailableFunction)

namespace {

// The hook the outermost body replaced, given back when it ends.
thread_local std::function<void()> OuterPollHook;

}  // namespace

void TAbortPollHookScope::Enter(TExecutionContextRef& AContext) {
  if (!FSaved) {
    OuterPollHook = std::move(NumericPollHook);
    NumericPollHook = [] { TQBExprNode::CheckAbortOrPause(*GPollContext); };
  }
  GPollContext = &AContext;
}

void TAbortPollHookScope::Leave() {
  GPollContext = FSaved;
  if (!FSaved) {
    NumericPollHook = std::move(OuterPollHook);
    OuterPollHook = nullptr;
  }
}

String TQBFunction::ClassNodeName(TTreeNodeClass AClass) {
  const std::vector<String>* names = FunctionNames(AClass);
  return names && !names->empty() ? names->front() : AClass->ClassName;
}

#ifdef QB_STEP_COUNTS
// The function nodes this thread evaluated on the tree: the benchmarks' measure of what still runs there.
thread_local uint64_t GTreeFunctionNodes = 0;
#endif

template <class TBody>
[[gnu::always_inline]] inline void TQBFunction::EvaluateWith(bool APoll, TBody&& ABody) {
  TExecutionContextRef& ctx = GetContext();
  TDepthScope depth(ctx);
  Value.reset();
  try {
    try {
      // The common case, no request, answered here without the call.
      if (const std::atomic<uint8_t>* requests = RequestWord(ctx);
          APoll && (!requests || requests->load(std::memory_order_relaxed)))
        CheckAbortOrPause(ctx);
      if (depth.Depth() > MaxRecursionDepth) Raise(TMsg::TooDeepRecursion);
      CheckDeclaredArgCount(false);
      TAbortPollHookScope hook(ctx);
      ABody();
      // In worker mode a fault the body left pending fails this node, where the platform would have trapped.
      if (GetFpMode() == TFpMode::fpWorker && FpFaultPending()) FpCheck();
    } catch (const std::bad_alloc&) {
      // The partial value goes first, so that the failure can be made; where even that fails, the allocation
      // error climbs to a node whose freed value makes room.
      Value.reset();
      throw EOutOfMemory();
    }
  } catch (const Exception& e) {
    // Flags a failing body left behind are not its caller's fault.
    FpClearFlags();
    Value.reset();
    auto failure = std::make_unique<TQuorbexFailure>(e.Message());
    if (const auto* re = dynamic_cast<const ERuntimeException*>(&e); re && re->Source())
      failure->Source().insert(failure->Source().end(), re->Source()->begin(), re->Source()->end());
    Value = std::move(failure);
  }
  // Spelled out rather than cast: this test runs at the end of every function node.
  if (TQuorbexObject* v = Value.get()) {
    if (v->QBOClassType()->InheritsFrom(TQuorbexFailure::StaticClass())) [[unlikely]]
      static_cast<TQuorbexFailure*>(v)->Source().push_back(NodeClassType());
  } else if (!ValueDiscarded) {
    Value = std::make_unique<TQuorbexNullObject>();
  }
}

void TQBFunction::Evaluate() {
#ifdef QB_STEP_COUNTS
  ++GTreeFunctionNodes;
#endif
  EvaluateWith(true, [this] { DoExecute(); });
}

void TQBSimpleFunction::EvaluateOnArguments() {
  EvaluateWith(false, [this] {
    CheckDeclaredArgCount(true);
    SimpleFunction();
  });
}

void TQBSimpleFunction::DoExecute() {
  if (!EvalChildren(0)) return;
  CheckDeclaredArgCount(true);
  SimpleFunction();
}

bool TQBFunction::ReadOperands(const TQuorbexObject** AValues, const TQuorbexObjectClass* AClasses) {
  const int32_t n = ChildCount();
  // Children from this one on are followed only by children that change no variable, so a variable read
  // there has the same value after them.
  const int32_t keptFrom = FirstOfUnchangingChildren();
  const uint64_t literals = LiteralChildren(), symbols = SymbolChildren();
  // Variables are read where they are stored; a pause among the later children lets other threads at the
  // variables, and then those are read again.
  const uint64_t pauses = GPausesOnThisThread;
  uint64_t stored = 0;
  for (int32_t i = 0; i < n; ++i) {
    TQBExprNode* child = GetExprChild(i);
    const TQuorbexObject* kept = nullptr;
    const uint64_t bit = i < 64 ? uint64_t(1) << i : 0;
    // A bound symbol is read in place wherever it stands: no sibling can change a binding.
    auto* symbol = symbols & bit ? static_cast<TQBSymbolExprNode*>(child) : nullptr;
    if (symbol && i < keptFrom && !symbol->Preloaded) symbol = nullptr;
    const auto* literal = bit ? (literals & bit ? static_cast<const TQBLiteralExprNode*>(child) : nullptr)
                              : NodeCast<TQBLiteralExprNode>(child);
    if (literal)
      kept = literal->Literal.get();
    else if (symbol)
      kept = symbol->StoredValue();
    // A control-flow value must move up as the child's evaluation would move it: that path copies.
    if (kept && !IsControlFlow(kept)) {
      if (child->Value) child->Value.reset();
      AValues[i] = kept;
      if (symbol && !symbol->Preloaded) stored |= uint64_t(1) << i;
      continue;
    }
    child->Evaluate();
    if (TakeControlFlow(child)) return false;
    AValues[i] = child->Value.get();
  }
  if (stored && GPausesOnThisThread != pauses)
    for (int32_t i = keptFrom; i < n && i < 64; ++i) {
      if (!(stored & (uint64_t(1) << i))) continue;
      TQBExprNode* child = GetExprChild(i);
      AValues[i] = static_cast<TQBSymbolExprNode*>(child)->StoredValue();
      if (AValues[i] && !IsControlFlow(AValues[i])) continue;
      // Gone or changed while paused: the child's own evaluation says what it is now.
      child->Evaluate();
      if (TakeControlFlow(child)) return false;
      AValues[i] = child->Value.get();
    }
  for (int32_t i = 0; i < n; ++i) {
    if (!AClasses) {
      if (!AValues[i]) RaiseArgTypeError(i, TQuorbexObject::StaticClass());
    } else if (!AValues[i] || !AValues[i]->InheritsFrom(AClasses[i])) {
      ::RaiseArgTypeError(ArgTypeName(AClasses[i]), i, AValues[i]);
    }
  }
  return true;
}

const TQuorbexNumber& TQBSimpleFunctionNum::SingleNumber() {
  TQuorbexNumber* n;
  ArgCursor(0).GetNumber(n).CheckNoMoreArgs();
  return *n;
}

void TQBSimpleFunctionNum::SimpleFunction() { Value = SingleNumber().ComputeFunction(rfcn, cfcn); }

void TQBSimpleFunctionNumDom::SimpleFunction() { Value = SingleNumber().ComputeFunction(rdom, rfcn, cfcn); }

void TQBSimpleFunctionReal::SimpleFunction() {
  long double x;
  ArgCursor(0).GetReal(x).CheckNoMoreArgs();
  Value = std::make_unique<TQuorbexRealNumber>(rfcn(x));
}

void TQBListExprNode::SimpleFunction() {
  if (ChildCount() == 0)
    Value = std::make_unique<TQuorbexNullObject>();
  else
    Value = std::move(GetExprChild(ChildCount() - 1)->Value);
}

void TQBUnavailableFunction::DoExecute() {
  Raise(TMsg::FunctionNotAvailable, NodeName());
}

bool RaiseIfFailure(const TQuorbexObject* AValue) {
  if (const auto* f = QBOCast<TQuorbexFailure>(AValue)) throw ERuntimeException(f->FailureReason(), &f->Source());
  return false;
}

String NodeClassName(const TQBFunctionClassInfo* AClass) {
  if (!AClass) return String();
  if (TTreeNodeClass n = AsNodeClass(AClass)) return n->NodeName(n);
  return AClass->ClassName;
}

std::vector<String> NodeClassNames(const TQBFunctionClassList& AClasses) {
  std::vector<String> names;
  names.reserve(AClasses.size());
  for (const TQBFunctionClassInfo* c : AClasses) names.push_back(NodeClassName(c));
  return names;
}
