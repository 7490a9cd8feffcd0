// Loop bodies of integer and real arithmetic run on machine numbers, with the results the tree would give.
#include "QBCompiledLoops.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>

#include "QBException.h"
#include "QBFcnMgr.h"
#include "QBFpMode.h"
#include "QBFunctionValues.h"
#include "QBObjStore.h"
#include "QBValueFactories.h"

namespace {

// Loops shorter than this run on the tree: compiling would cost more than it saves.
constexpr int64_t MinCompiledSteps = 16;
// Calls inlined within calls; a deeper chain (a recursion, say) is left to the tree.
constexpr int32_t MaxInlinedCalls = 8;
constexpr size_t MaxCallArguments = 8;

// The steps handed back to the tree before it runs the rest of a loop.
constexpr int32_t MaxFallbacks = 8;

std::atomic<uint64_t> GStepsRun{0};

enum class TOpKind : uint8_t {
  okConstant, okRead, okAssign, okSequence, okCall, okSum, okDifference, okProduct, okQuotient, okPower, okNegation,
  // The order relations, only ever a loop's condition.
  okLess, okLessOrEqual, okGreater, okGreaterOrEqual
};

// The node classes that compile, found once by their registered class names.
struct TCompilableClasses {
  TTreeNodeClass Sum = KernelFunctionClass(u"FCN_Add");
  TTreeNodeClass Difference = KernelFunctionClass(u"FCN_Subtract");
  TTreeNodeClass Product = KernelFunctionClass(u"FCN_Multiply");
  TTreeNodeClass Quotient = KernelFunctionClass(u"FCN_Divide");
  TTreeNodeClass Power = KernelFunctionClass(u"FCN_Power");
  TTreeNodeClass Negation = KernelFunctionClass(u"FCN_UnaryMinus");
  TTreeNodeClass Assign = KernelFunctionClass(u"FCN_Assign");
  TTreeNodeClass Sequence = KernelFunctionClass(u"FCN_Do");
  TTreeNodeClass Call = KernelFunctionClass(u"FCN_Image");
  TTreeNodeClass List = TQBListExprNode::StaticClass();
  TTreeNodeClass Less = KernelFunctionClass(u"FCN_LessThan");
  TTreeNodeClass LessOrEqual = KernelFunctionClass(u"FCN_LessThanOrEqualTo");
  TTreeNodeClass Greater = KernelFunctionClass(u"FCN_GreaterThan");
  TTreeNodeClass GreaterOrEqual = KernelFunctionClass(u"FCN_GreaterThanOrEqualTo");
  bool IsOrderRelation(TTreeNodeClass C) const {
    return C == Less || C == LessOrEqual || C == Greater || C == GreaterOrEqual;
  }
};

const TCompilableClasses& Classes() {
  static const TCompilableClasses classes;
  return classes;
}

// Whether the node's shape is one that compiles, by its classes and arities alone: a quick answer for the many
// bodies that do not compile, before any variable is looked up. A call's function body is checked when compiled.
bool MayCompile(const TQBExprNode* ANode) {
  if (!ANode) return false;
  if (const auto* literal = NodeCast<TQBLiteralExprNode>(ANode)) {
    const TQuorbexObject* v = literal->Literal.get();
    return v && (v->QBOClassType() == TQuorbexInteger::StaticClass() ||
                 v->QBOClassType() == TQuorbexRealNumber::StaticClass());
  }
  if (NodeCast<TQBSymbolExprNode>(ANode)) return true;
  const TCompilableClasses& classes = Classes();
  const TTreeNodeClass c = ANode->NodeClassType();
  const int32_t n = ANode->ChildCount();
  if (c == classes.Assign) {
    if (n != 2 || ANode->GetExprChild(0)->ChildCount() != 1 || ANode->GetExprChild(1)->ChildCount() != 1) return false;
    return NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(0)->GetExprChild(0)) &&
           MayCompile(ANode->GetExprChild(1)->GetExprChild(0));
  }
  bool shaped;
  if (c == classes.Call)
    shaped = n >= 1 && NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(0));
  else if (c == classes.Sum || c == classes.Product)
    shaped = n >= 2;
  else if (c == classes.Difference || c == classes.Quotient || c == classes.Power)
    shaped = n == 2;
  else if (c == classes.Negation)
    shaped = n == 1;
  else
    shaped = (c == classes.Sequence || c == classes.List) && n >= 1;
  if (!shaped) return false;
  for (int32_t i = c == classes.Call ? 1 : 0; i < n; ++i)
    if (!MayCompile(ANode->GetExprChild(i))) return false;
  return true;
}

// An order relation of two numbers; a chain (its first operand a relation itself) is not one.
bool MayCompileCondition(const TQBExprNode* ANode) {
  const TCompilableClasses& classes = Classes();
  if (!ANode || !classes.IsOrderRelation(ANode->NodeClassType()) || ANode->ChildCount() != 2) return false;
  return !classes.IsOrderRelation(ANode->GetExprChild(0)->NodeClassType()) && MayCompile(ANode->GetExprChild(0)) &&
         MayCompile(ANode->GetExprChild(1));
}

// What a conditional loop's driver has in place of loop-variable nodes.
const TQBExprNodeList NoLoopNodes;

}  // namespace

bool AsLoopNumber(const TQuorbexObject* AValue, TLoopNumber& ANumber) {
  if (!AValue) return false;
  const TQuorbexObjectClass c = AValue->QBOClassType();
  if (c == TQuorbexInteger::StaticClass()) {
    const auto* n = static_cast<const TQuorbexInteger*>(AValue);
    if (n->GetFormatCode() != 0) return false;
    ANumber.SetInteger(n->Value());
    return true;
  }
  if (c == TQuorbexRealNumber::StaticClass()) {
    const auto* x = static_cast<const TQuorbexRealNumber*>(AValue);
    if (x->GetFormatCode() != 0 || !std::isfinite(x->Value())) return false;
    ANumber.SetReal(x->Value());
    return true;
  }
  return false;
}

struct TCompiledLoopBody::TOp {
  TOpKind Kind = TOpKind::okConstant;
  bool IsReal = false;
  // okRead, okAssign: the slot and its place in the array of its type; okCall: Slot is the inlined body's op.
  int32_t Slot = -1, Index = -1;
  // The operands of an operation; okAssign's value is Left.
  int32_t Left = -1, Right = -1;
  // okSequence: its ops in FOperands; okCall: its arguments' ops, then the places of its parameters' slots.
  int32_t First = 0, Count = 0;
  int64_t Integer = 0;
  long double Real = 0;
};

struct TCompiledLoopBody::TSlot {
  // The variable this slot stands for; nullptr for the loop value and for parameters.
  TQuorbexVariable* Variable = nullptr;
  bool IsReal = false, Assigned = false;
  int32_t Index = -1;
};

// Where a node is compiled: the loop's body, whose loop-variable nodes read the loop value, or an inlined
// function body, whose parameters' nodes read the call's parameter slots.
struct TCompiledLoopBody::TScope {
  TObjStoreStack* Stack = nullptr;
  const TQBExprNodeList* LoopNodes = nullptr;
  std::vector<std::pair<const TQBExprNode*, int32_t>> Parameters;
  int32_t InlinedCalls = 0;
};

TCompiledLoopBody::TCompiledLoopBody(TQBFunction& ALoop, TQBExprNode& ABody, const TQBExprNodeList& ALoopNodes)
    : FLoop(ALoop), FBody(ABody), FLoopNodes(ALoopNodes) {}

TCompiledLoopBody::TCompiledLoopBody(TQBFunction& ALoop, TQBExprNode& ABody, TQBExprNode& ACondition,
                                     bool AConditionFirst)
    : FLoop(ALoop), FBody(ABody), FLoopNodes(NoLoopNodes), FCondition(&ACondition), FConditionFirst(AConditionFirst) {}

TCompiledLoopBody::~TCompiledLoopBody() = default;

// --- Compiling ---

bool TCompiledLoopBody::Worthwhile(int64_t AIndex, int64_t ALast) {
  if (FNotCompilable || FFallbacks >= MaxFallbacks || AIndex > ALast) return false;
  if (static_cast<uint64_t>(ALast) - static_cast<uint64_t>(AIndex) < static_cast<uint64_t>(MinCompiledSteps - 1))
    return false;
  return ShapeCompiles();
}

bool TCompiledLoopBody::ShapeCompiles() {
  if (!FShapeChecked) {
    FShapeChecked = true;
    FNotCompilable = !MayCompile(&FBody) || (FCondition && !MayCompileCondition(FCondition));
  }
  return !FNotCompilable;
}

bool TCompiledLoopBody::Prepare(const TLoopNumber* AFirstValue) {
  const std::atomic<uint8_t>* requests = TQBFunction::RequestWord(FLoop.GetContext());
  // Without a request word every poll would be a call.
  if (!requests) {
    FNotCompilable = true;
    return false;
  }
  // The main thread answers no request (the tree's polls pass over them there), so it does not look either.
  FRequests = TQBExprNode::OnMainThread() ? nullptr : requests;
  // A fault already pending fails the tree's next node.
  FWorkerMode = GetFpMode() == TFpMode::fpWorker;
  if (FWorkerMode && FpFaultPending()) return false;
  if (!Compile(AFirstValue)) {
    FNotCompilable = true;
    return false;
  }
  FStepsDone = false;
  return true;
}

bool TCompiledLoopBody::Compile(const TLoopNumber* AFirstValue) {
  FOps.clear();
  FOperands.clear();
  FSlots.clear();
  FIntegers.clear();
  FReals.clear();
  TExecutionContextRef& ctx = FLoop.GetContext();
  TScope scope;
  scope.Stack = ctx.StoreStack();
  if (!scope.Stack) return false;
  scope.LoopNodes = &FLoopNodes;
  FLoopSlot = AFirstValue ? NewSlot(AFirstValue->IsReal, nullptr) : -1;
  int32_t height = 0;
  FRoot = CompileNode(&FBody, scope, height);
  if (FRoot < 0) return false;
  FConditionOp = -1;
  if (FCondition) {
    int32_t conditionHeight = 0;
    FConditionOp = CompileCondition(FCondition, scope, conditionHeight);
    if (FConditionOp < 0) return false;
    height = std::max(height, conditionHeight);
  }
  // The body's deepest node must stay within the recursion limit, as it does on the tree.
  if (TQBFunction::CurrentDepth(ctx) + height > TQBFunction::MaxRecursionDepth) return false;
  FAssignedIntegers.clear();
  FAssignedReals.clear();
  for (const TSlot& slot : FSlots)
    if (slot.Assigned) (slot.IsReal ? FAssignedReals : FAssignedIntegers).push_back(slot.Index);
  FIntegersBefore.resize(FAssignedIntegers.size());
  FRealsBefore.resize(FAssignedReals.size());
  // Only a body that is one assignment, with no condition tested after it, stores after everything else its step
  // computes.
  const auto assignments =
      std::count_if(FOps.begin(), FOps.end(), [](const TOp& AOp) { return AOp.Kind == TOpKind::okAssign; });
  FUndo = !(assignments == 1 && FOps[FRoot].Kind == TOpKind::okAssign && (!FCondition || FConditionFirst));
  if (FLoopSlot >= 0) {
    FLoopIsReal = FSlots[FLoopSlot].IsReal;
    FLoopIndex = FSlots[FLoopSlot].Index;
  }
  return true;
}

int32_t TCompiledLoopBody::AddOp(const TOp& AOp) {
  FOps.push_back(AOp);
  return static_cast<int32_t>(FOps.size()) - 1;
}

bool TCompiledLoopBody::IsReal(int32_t AOp) const { return FOps[AOp].IsReal; }

int32_t TCompiledLoopBody::NewSlot(bool AIsReal, TQuorbexVariable* AVariable) {
  TSlot slot;
  slot.Variable = AVariable;
  slot.IsReal = AIsReal;
  if (AIsReal) {
    slot.Index = static_cast<int32_t>(FReals.size());
    FReals.push_back(0);
  } else {
    slot.Index = static_cast<int32_t>(FIntegers.size());
    FIntegers.push_back(0);
  }
  FSlots.push_back(slot);
  return static_cast<int32_t>(FSlots.size()) - 1;
}

int32_t TCompiledLoopBody::VariableSlot(TQuorbexVariable* AVariable) {
  for (int32_t i = 0; i < static_cast<int32_t>(FSlots.size()); ++i)
    if (FSlots[i].Variable == AVariable) return i;
  TLoopNumber value;
  if (!AsLoopNumber(AVariable->ObjRef(), value)) return -1;
  const int32_t slot = NewSlot(value.IsReal, AVariable);
  if (value.IsReal)
    FReals[FSlots[slot].Index] = value.Real;
  else
    FIntegers[FSlots[slot].Index] = value.Integer;
  return slot;
}

int32_t TCompiledLoopBody::ReadOp(int32_t ASlot) {
  TOp op;
  op.Kind = TOpKind::okRead;
  op.IsReal = FSlots[ASlot].IsReal;
  op.Slot = ASlot;
  op.Index = FSlots[ASlot].Index;
  return AddOp(op);
}

int32_t TCompiledLoopBody::CompileSymbol(TQBSymbolExprNode* ANode, const TScope& AScope) {
  for (const auto& [node, slot] : AScope.Parameters)
    if (node == ANode) return ReadOp(slot);
  if (AScope.LoopNodes &&
      std::find(AScope.LoopNodes->begin(), AScope.LoopNodes->end(), ANode) != AScope.LoopNodes->end())
    return ReadOp(FLoopSlot);
  // A value bound from further out (an outer loop's variable, a function's captured value) stays as it is.
  if (ANode->Preloaded) {
    TLoopNumber value;
    if (!AsLoopNumber(ANode->Preloaded.get(), value)) return -1;
    TOp op;
    op.IsReal = value.IsReal;
    if (value.IsReal)
      op.Real = value.Real;
    else
      op.Integer = value.Integer;
    return AddOp(op);
  }
  TQuorbexVariable* variable = nullptr;
  if (!AScope.Stack->TryGetVariable(ANode->Symbol, variable) || !variable) return -1;
  const int32_t slot = VariableSlot(variable);
  return slot < 0 ? -1 : ReadOp(slot);
}

int32_t TCompiledLoopBody::CompileArithmetic(TTreeNodeClass AClass, int32_t ALeft, int32_t ARight) {
  const TCompilableClasses& classes = Classes();
  TOp op;
  op.Left = ALeft;
  op.Right = ARight;
  // Two integers give an integer (or fall back, a step for the tree); a real operand gives a real.
  op.IsReal = IsReal(ALeft) || (ARight >= 0 && IsReal(ARight));
  if (AClass == classes.Sum)
    op.Kind = TOpKind::okSum;
  else if (AClass == classes.Difference)
    op.Kind = TOpKind::okDifference;
  else if (AClass == classes.Product)
    op.Kind = TOpKind::okProduct;
  else if (AClass == classes.Quotient)
    op.Kind = TOpKind::okQuotient;
  else if (AClass == classes.Power)
    op.Kind = TOpKind::okPower;
  else
    op.Kind = TOpKind::okNegation;
  return AddOp(op);
}

int32_t TCompiledLoopBody::CompileAssignment(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  if (ANode->ChildCount() != 2) return -1;
  TQBExprNode* targets = ANode->GetExprChild(0);
  TQBExprNode* values = ANode->GetExprChild(1);
  if (!IsListNode(targets) || !IsListNode(values) || targets->ChildCount() != 1 || values->ChildCount() != 1)
    return -1;
  // A plain name of a variable that exists: a bound name is no target, a new variable changes the stores.
  auto* target = NodeCast<TQBSymbolExprNode>(targets->GetExprChild(0));
  if (!target || target->Preloaded) return -1;
  for (const auto& parameter : AScope.Parameters)
    if (parameter.first == target) return -1;
  TQuorbexVariable* variable = nullptr;
  if (!AScope.Stack->TryGetVariable(target->Symbol, variable) || !variable || variable->IsProtected()) return -1;
  int32_t valueHeight = 0;
  const int32_t value = CompileNode(values->GetExprChild(0), AScope, valueHeight);
  if (value < 0) return -1;
  const int32_t slot = VariableSlot(variable);
  // A value of the other type changes the variable's type: compiled again after that step.
  if (slot < 0 || FSlots[slot].IsReal != IsReal(value)) return -1;
  FSlots[slot].Assigned = true;
  // The assignment and its one-value list node each count as a level.
  AHeight = 2 + valueHeight;
  TOp op;
  op.Kind = TOpKind::okAssign;
  op.IsReal = IsReal(value);
  op.Slot = slot;
  op.Index = FSlots[slot].Index;
  op.Left = value;
  return AddOp(op);
}

int32_t TCompiledLoopBody::CompileCall(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  const int32_t argCount = ANode->ChildCount() - 1;
  if (argCount < 0 || static_cast<size_t>(argCount) > MaxCallArguments || AScope.InlinedCalls >= MaxInlinedCalls)
    return -1;
  auto* name = NodeCast<TQBSymbolExprNode>(ANode->GetExprChild(0));
  if (!name || name->Preloaded) return -1;
  for (const auto& parameter : AScope.Parameters)
    if (parameter.first == name) return -1;
  TQuorbexVariable* variable = nullptr;
  if (!AScope.Stack->TryGetVariable(name->Symbol, variable) || !variable) return -1;
  const auto* function = QBOCast<TCustomFunctionObj>(variable->ObjRef());
  if (!function || function->Body()->Running || static_cast<int32_t>(function->Arguments().size()) != argCount)
    return -1;
  std::vector<int32_t> arguments;
  int32_t height = 0;
  for (int32_t i = 0; i < argCount; ++i) {
    int32_t h = 0;
    const int32_t a = CompileNode(ANode->GetExprChild(i + 1), AScope, h);
    if (a < 0) return -1;
    arguments.push_back(a);
    height = std::max(height, h);
  }
  // The body reads each parameter from a slot of this call, typed as its argument; its other names are
  // variables, as in the loop's body.
  TScope inner;
  inner.Stack = AScope.Stack;
  inner.InlinedCalls = AScope.InlinedCalls + 1;
  std::vector<int32_t> parameters;
  for (int32_t i = 0; i < argCount; ++i) {
    const int32_t slot = NewSlot(IsReal(arguments[i]), nullptr);
    parameters.push_back(FSlots[slot].Index);
    for (const TQBExprNode* n : function->Arguments()[i]) {
      if (!NodeCast<TQBSymbolExprNode>(n)) return -1;
      inner.Parameters.emplace_back(n, slot);
    }
  }
  int32_t bodyHeight = 0;
  const int32_t body = CompileNode(function->Expression().GetRoot(), inner, bodyHeight);
  if (body < 0) return -1;
  AHeight = 1 + std::max(height, bodyHeight);
  TOp op;
  op.Kind = TOpKind::okCall;
  op.IsReal = IsReal(body);
  op.Slot = body;
  op.First = static_cast<int32_t>(FOperands.size());
  op.Count = argCount;
  FOperands.insert(FOperands.end(), arguments.begin(), arguments.end());
  FOperands.insert(FOperands.end(), parameters.begin(), parameters.end());
  return AddOp(op);
}

int32_t TCompiledLoopBody::CompileCondition(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  const TCompilableClasses& classes = Classes();
  const TTreeNodeClass c = ANode->NodeClassType();
  if (!MayCompileCondition(ANode)) return -1;
  // A condition that stores would store in the step that ends the loop too, where the body does not run.
  const size_t opsBefore = FOps.size();
  int32_t leftHeight = 0, rightHeight = 0;
  TOp op;
  op.Left = CompileNode(ANode->GetExprChild(0), AScope, leftHeight);
  op.Right = op.Left < 0 ? -1 : CompileNode(ANode->GetExprChild(1), AScope, rightHeight);
  if (op.Right < 0) return -1;
  if (std::any_of(FOps.begin() + static_cast<std::ptrdiff_t>(opsBefore), FOps.end(),
                  [](const TOp& AOp) { return AOp.Kind == TOpKind::okAssign; }))
    return -1;
  AHeight = 1 + std::max(leftHeight, rightHeight);
  op.Kind = c == classes.Less          ? TOpKind::okLess
            : c == classes.LessOrEqual ? TOpKind::okLessOrEqual
            : c == classes.Greater     ? TOpKind::okGreater
                                       : TOpKind::okGreaterOrEqual;
  return AddOp(op);
}

int32_t TCompiledLoopBody::CompileNode(TQBExprNode* ANode, const TScope& AScope, int32_t& AHeight) {
  AHeight = 0;
  if (!ANode) return -1;
  if (const auto* literal = NodeCast<TQBLiteralExprNode>(ANode)) {
    TLoopNumber value;
    if (!AsLoopNumber(literal->Literal.get(), value)) return -1;
    TOp op;
    op.IsReal = value.IsReal;
    if (value.IsReal)
      op.Real = value.Real;
    else
      op.Integer = value.Integer;
    return AddOp(op);
  }
  if (auto* symbol = NodeCast<TQBSymbolExprNode>(ANode)) return CompileSymbol(symbol, AScope);
  const TCompilableClasses& classes = Classes();
  const TTreeNodeClass c = ANode->NodeClassType();
  if (c == classes.Assign) return CompileAssignment(ANode, AScope, AHeight);
  if (c == classes.Call) return CompileCall(ANode, AScope, AHeight);
  const int32_t n = ANode->ChildCount();
  const bool folded = c == classes.Sum || c == classes.Product;
  const bool binary = c == classes.Difference || c == classes.Quotient || c == classes.Power;
  const bool sequence = c == classes.Sequence || c == classes.List;
  if (!((folded && n >= 2) || (binary && n == 2) || (c == classes.Negation && n == 1) || (sequence && n >= 1)))
    return -1;
  // The children's ops, on the stack for the usual few.
  std::array<int32_t, 16> few;
  std::vector<int32_t> many(n > static_cast<int32_t>(few.size()) ? n : 0);
  int32_t* operands = many.empty() ? few.data() : many.data();
  int32_t height = 0;
  for (int32_t i = 0; i < n; ++i) {
    int32_t h = 0;
    operands[i] = CompileNode(ANode->GetExprChild(i), AScope, h);
    if (operands[i] < 0) return -1;
    height = std::max(height, h);
  }
  AHeight = 1 + height;
  // A list node or sequence of one only passes its value on.
  if (sequence && n == 1) return operands[0];
  if (sequence) {
    TOp op;
    op.Kind = TOpKind::okSequence;
    op.IsReal = IsReal(operands[n - 1]);
    op.First = static_cast<int32_t>(FOperands.size());
    op.Count = n;
    FOperands.insert(FOperands.end(), operands, operands + n);
    return AddOp(op);
  }
  if (n == 1) return CompileArithmetic(c, operands[0], -1);
  // Folded left to right, as the tree folds them.
  int32_t running = CompileArithmetic(c, operands[0], operands[1]);
  for (int32_t i = 2; i < n; ++i) running = CompileArithmetic(c, running, operands[i]);
  return running;
}

// --- Running ---
// The operations follow the integer and real value classes' routines case by case. Where those give another
// type of result or raise, the step is marked failed (its remaining operations still run, on harmless values,
// so that the values travel in registers) and the tree then does it itself.

inline int64_t TCompiledLoopBody::Integer(int32_t AOp) {
  const TOp& op = FOps[AOp];
  if (op.Kind == TOpKind::okRead) return FIntegers[op.Index];
  if (op.Kind == TOpKind::okConstant) return op.Integer;
  return EvalInteger(AOp);
}

inline long double TCompiledLoopBody::Real(int32_t AOp) {
  const TOp& op = FOps[AOp];
  if (!op.IsReal) return static_cast<long double>(Integer(AOp));
  if (op.Kind == TOpKind::okRead) return FReals[op.Index];
  if (op.Kind == TOpKind::okConstant) return op.Real;
  return EvalReal(AOp);
}

void TCompiledLoopBody::EvalAny(int32_t AOp) {
  if (IsReal(AOp))
    Real(AOp);
  else
    Integer(AOp);
}

void TCompiledLoopBody::BindArguments(const TOp& ACall) {
  // Each argument goes to its parameter's slot, which only the body reads.
  const int32_t* operands = FOperands.data() + ACall.First;
  for (int32_t i = 0; i < ACall.Count; ++i) {
    const int32_t argument = operands[i], index = operands[ACall.Count + i];
    if (IsReal(argument))
      FReals[index] = Real(argument);
    else
      FIntegers[index] = Integer(argument);
  }
}

bool TCompiledLoopBody::EvalCondition(int32_t AOp) {
  const TOp& op = FOps[AOp];
  // Two integers compare as integers, anything else as reals; every value held is finite, so all are ordered.
  int order;
  if (!IsReal(op.Left) && !IsReal(op.Right)) {
    const int64_t a = Integer(op.Left), b = Integer(op.Right);
    order = a < b ? -1 : a > b ? 1 : 0;
  } else {
    const long double x = Real(op.Left), y = Real(op.Right);
    order = x < y ? -1 : x > y ? 1 : 0;
  }
  switch (op.Kind) {
    case TOpKind::okLess: return order < 0;
    case TOpKind::okLessOrEqual: return order <= 0;
    case TOpKind::okGreater: return order > 0;
    default: return order >= 0;
  }
}

int64_t TCompiledLoopBody::Fail() {
  FFailed = true;
  return 0;
}

int64_t TCompiledLoopBody::EvalInteger(int32_t AOp) {
  const TOp& op = FOps[AOp];
  switch (op.Kind) {
    case TOpKind::okConstant:
    case TOpKind::okRead:
      return Integer(AOp);
    case TOpKind::okAssign: {
      // A failed step stores nothing more, so a body that is one assignment has nothing to undo.
      const int64_t n = Integer(op.Left);
      if (!FFailed) FIntegers[op.Index] = n;
      return n;
    }
    case TOpKind::okSequence: {
      const int32_t* operands = FOperands.data() + op.First;
      for (int32_t i = 0; i + 1 < op.Count; ++i) EvalAny(operands[i]);
      return Integer(operands[op.Count - 1]);
    }
    case TOpKind::okCall:
      BindArguments(op);
      return Integer(op.Slot);
    case TOpKind::okNegation: {
      const int64_t a = Integer(op.Left);
      return a == INT64_MIN ? Fail() : -a;
    }
    default:
      break;
  }
  const int64_t a = Integer(op.Left), b = Integer(op.Right);
  switch (op.Kind) {
    case TOpKind::okSum:
      return IntegerSumIsExact(a, b) ? a + b : Fail();
    case TOpKind::okDifference:
      return IntegerSumIsExact(a, b) ? a - b : Fail();
    case TOpKind::okProduct:
      return IntegerProductIsExact(static_cast<long double>(a) * static_cast<long double>(b)) ? a * b : Fail();
    case TOpKind::okQuotient:
      // Division by zero raises, an inexact quotient is a rational.
      if (b == 0 || (a == INT64_MIN && b == -1) || a % b != 0) return Fail();
      return a / b;
    case TOpKind::okPower: {
      // 0^0 and 0^−k raise, a negative exponent gives a rational, beyond the exact range a real.
      int64_t p;
      if (b < 0 || (a == 0 && b == 0) || !ExactIntegerPower(a, static_cast<uint64_t>(b), p)) return Fail();
      return p;
    }
    default:
      return Fail();
  }
}

long double TCompiledLoopBody::EvalReal(int32_t AOp) {
  const TOp& op = FOps[AOp];
  switch (op.Kind) {
    case TOpKind::okConstant:
    case TOpKind::okRead:
      return Real(AOp);
    case TOpKind::okAssign: {
      const long double x = Real(op.Left);
      if (!FFailed) FReals[op.Index] = x;
      return x;
    }
    case TOpKind::okSequence: {
      const int32_t* operands = FOperands.data() + op.First;
      for (int32_t i = 0; i + 1 < op.Count; ++i) EvalAny(operands[i]);
      return Real(operands[op.Count - 1]);
    }
    case TOpKind::okCall:
      BindArguments(op);
      return Real(op.Slot);
    case TOpKind::okNegation:
      return -Real(op.Left);
    default:
      break;
  }
  const long double x = Real(op.Left), y = Real(op.Right);
  long double r;
  switch (op.Kind) {
    case TOpKind::okSum:
      r = x + y;
      break;
    case TOpKind::okDifference:
      r = x - y;
      break;
    case TOpKind::okProduct:
      r = x * y;
      break;
    case TOpKind::okQuotient:
      r = x / y;
      break;
    case TOpKind::okPower:
      // 0^0 raises; a negative base with a non-whole exponent goes to the complex plane, an integer base tested
      // as an integer's power is.
      if ((x == 0 && y == 0) || (IsReal(op.Right) && PowerLeavesReals(x, y, !IsReal(op.Left))))
        return static_cast<long double>(Fail());
      r = RealPower(x, y);
      // Its square-and-multiply can overflow on the way to a finite result: in worker mode the flags tell.
      if (FWorkerMode && FpFaultPending()) return static_cast<long double>(Fail());
      break;
    default:
      return static_cast<long double>(Fail());
  }
  // Every number a compiled body holds is finite, and a sum, difference, product or quotient of finite operands
  // raises the invalid, division-by-zero or overflow flag exactly when its result is not finite; such a result
  // is left to the tree, which then raises the fault in worker mode or keeps the ∞ or NaN. Only the power reads
  // the flags.
  if (!std::isfinite(r)) return static_cast<long double>(Fail());
  return r;
}

// Inlined into both loops' drivers: a step of a short body is mostly this.
[[gnu::always_inline]] inline bool TCompiledLoopBody::RunStep(bool& AEnded) {
  if (FUndo) {
    for (size_t k = 0; k < FAssignedIntegers.size(); ++k) FIntegersBefore[k] = FIntegers[FAssignedIntegers[k]];
    for (size_t k = 0; k < FAssignedReals.size(); ++k)
      std::memcpy(&FRealsBefore[k], &FReals[FAssignedReals[k]], sizeof(long double));
  }
  FFailed = false;
  AEnded = false;
  bool bodyRan = true;
  try {
    if (FConditionOp < 0) {
      EvalAny(FRoot);
    } else if (FConditionFirst) {
      AEnded = !EvalCondition(FConditionOp);
      bodyRan = !AEnded;
      if (bodyRan) EvalAny(FRoot);
    } else {
      EvalAny(FRoot);
      AEnded = EvalCondition(FConditionOp);
    }
  } catch (const Exception&) {
    FFailed = true;  // a routine that raised: the tree raises it again where the step fails
  }
  if (FFailed) {
    AEnded = false;  // a condition computed from a failed operation says nothing
    if (FUndo) {
      for (size_t k = 0; k < FAssignedIntegers.size(); ++k) FIntegers[FAssignedIntegers[k]] = FIntegersBefore[k];
      for (size_t k = 0; k < FAssignedReals.size(); ++k)
        std::memcpy(&FReals[FAssignedReals[k]], &FRealsBefore[k], sizeof(long double));
    }
    if (FWorkerMode) FpClearFlags();
    return false;
  }
  // A while loop's last test runs no body and so stores nothing.
  if (bodyRan) FStepsDone = true;
  ++FStepCount;
  return true;
}

bool TCompiledLoopBody::Step(const TLoopNumber& ALoopValue) {
  if (FLoopIsReal != ALoopValue.IsReal) return false;
  if (FLoopIsReal)
    FReals[FLoopIndex] = ALoopValue.Real;
  else
    FIntegers[FLoopIndex] = ALoopValue.Integer;
  bool ended;
  return RunStep(ended);
}

bool TCompiledLoopBody::RunConditional() {
  if (FNotCompilable || FFallbacks >= MaxFallbacks) return false;
  if (FTreeSteps < MinCompiledSteps) {
    ++FTreeSteps;
    return false;
  }
  if (!ShapeCompiles() || !Prepare(nullptr)) return false;
  bool ended = false;
  for (;;) {
    if (RequestWaiting()) break;
    if (!RunStep(ended)) {
      ++FFallbacks;
      break;
    }
    if (ended) break;
  }
  Finish(false);
  return ended;
}

uint64_t TCompiledLoopBody::StepsRun() { return GStepsRun.load(std::memory_order_relaxed); }

void TCompiledLoopBody::Finish(bool AFinished) {
  GStepsRun.fetch_add(FStepCount, std::memory_order_relaxed);
  FStepCount = 0;
  if (!FStepsDone) return;
  // Every step assigns every assigned slot (the body has no branches), so each was stored at least once.
  for (const TSlot& slot : FSlots) {
    if (!slot.Assigned) continue;
    slot.Variable->SetValue(slot.IsReal ? TQBObjectPtr(NewRealNumber(FReals[slot.Index]))
                                        : TQBObjectPtr(NewInteger(FIntegers[slot.Index])));
  }
  // The last step succeeded, so the loop slot holds its value.
  if (AFinished) {
    const TSlot& loop = FSlots[FLoopSlot];
    PopulateSymbolNodes(FLoopNodes, loop.IsReal ? TQBObjectPtr(NewRealNumber(FReals[loop.Index]))
                                                : TQBObjectPtr(NewInteger(FIntegers[loop.Index])));
  }
}
