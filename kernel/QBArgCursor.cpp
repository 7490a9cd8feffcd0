// The argument cursor's position and generic readers, the arity checks and the argument type errors.
#include "QBArgCursor.h"

#include "QBArgErrors.h"
#include "QBFcnMgr.h"

String ArgTypeName(TQuorbexObjectClass AClass) { return QBOClassData(AClass).ClassTypeName; }

// --- TQBFunction --------------------------------------------------------------------------------------------

TArgCursor TQBFunction::ArgCursor(int32_t AStart) { return {this, AStart}; }

void TQBFunction::CheckArgCount(int32_t N) const {
  if (ChildCount() != N) RaiseArgCountError(N, ChildCount());
}

void TQBFunction::CheckMinArgCount(int32_t N) const {
  if (ChildCount() < N) RaiseMinArgCountError(N);
}

// With the counts {1, 3}, a call with 2 arguments matches neither and raises.
void TQBFunction::CheckArgCounts(std::initializer_list<int32_t> ACounts) const {
  for (int32_t n : ACounts)
    if (n == ChildCount()) return;
  RaiseNoVersionForArgCount(ChildCount());
}

// Counts has two readings: a plain number for acExactly and acAtLeast, a bit mask for acOneOf,
// where bit n allows n arguments.
void TQBFunction::CheckArgCountRule(const TArgCountRule& rule) const {
  const int32_t n = ChildCount();
  switch (rule.Kind) {
    case TArgCountRule::acExactly:
      if (n != static_cast<int32_t>(rule.Counts)) RaiseArgCountError(static_cast<int32_t>(rule.Counts), n);
      break;
    case TArgCountRule::acOneOf:
      // The test for 32 comes first because shifting a 32-bit value that far is undefined. The
      // mask 10 (binary 1010) allows 1 or 3 arguments; for 2, 10 & 4 is 0 and the error is raised.
      if (n >= 32 || !(rule.Counts & (1u << n))) RaiseNoVersionForArgCount(n);
      break;
    case TArgCountRule::acAtLeast:
      if (n < static_cast<int32_t>(rule.Counts)) RaiseMinArgCountError(static_cast<int32_t>(rule.Counts));
      break;
    case TArgCountRule::acAny:
      break;
  }
}

// An index outside the arguments and a value of the wrong class are separate errors; an argument
// without a value counts as the wrong class.
void TQBFunction::CheckArg(int32_t AIndex, TQuorbexObjectClass AClass) const {
  if (AIndex < 0 || AIndex >= ChildCount()) RaiseArgIndexOutOfRange(u"TQBFunction.CheckArg");
  const TQuorbexObject* v = ArgValueAt(AIndex);
  if (!v || !v->InheritsFrom(AClass)) RaiseArgTypeError(AIndex, AClass);
}

// Accepts a bad index and then reports without a value. The qualified call reaches the free
// function, which this member's name would otherwise hide.
void TQBFunction::RaiseArgTypeError(int32_t AIndex, TQuorbexObjectClass AClass) const {
  const TQuorbexObject* v = AIndex >= 0 && AIndex < ChildCount() ? ArgValueAt(AIndex) : nullptr;
  ::RaiseArgTypeError(ArgTypeName(AClass), AIndex, v);
}

bool TQBFunction::HasComplexArg() const {
  for (int32_t i = 0; i < ChildCount(); ++i)
    if (const TQuorbexObject* v = ArgValueAt(i); v && v->GetIsComplex()) return true;
  return false;
}

// The range is tested here although CheckArg does so too, so that the error names Extract as its
// origin.
TQuorbexObject* TQBFunction::ExtractChecked(int32_t AIndex, TQuorbexObjectClass AClass) const {
  if (AIndex < 0 || AIndex >= ChildCount()) RaiseArgIndexOutOfRange(u"TQBFunction.Extract<T>");
  CheckArg(AIndex, AClass);
  return ArgValueAt(AIndex);
}

// Climbs from this node to its list and on to an assignment, then looks down at the assignment's
// left side. A list of three nodes there gives ACount 3. ACount is written only when the result is
// true.
bool TQBFunction::IsInMultiAssignment(int32_t& ACount) const {
  const TQBExprNode* list = GetParent();
  if (!IsListNode(list)) return false;
  const TQBExprNode* assign = list->GetParent();
  if (!assign || assign->ChildCount() != 2 || !assign->InheritsFrom(KernelFunctionClass(u"FCN_Assign"))) return false;
  const TQBExprNode* left = assign->GetExprChild(0);
  if (!IsListNode(left)) return false;
  ACount = left->ChildCount();
  return true;
}

// Looks at the argument's node, not its value, so the symbol need not have one.
void TQBFunction::CheckSymbol(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= ChildCount()) RaiseArgIndexOutOfRange(u"TQBFunction.CheckSymbol");
  if (!IsSymbolNode(GetExprChild(AIndex))) RaiseSymbolExpected(AIndex);
}

// --- TArgCursor: position and end ---------------------------------------------------------------------------

int32_t TArgCursor::ArgCount() const { return Fcn->ChildCount(); }

void TArgCursor::CheckNoMoreArgs() const {
  if (HasMoreArgs()) RaiseTooManyArgs();
}

TQuorbexObject* TArgCursor::ArgValue(int32_t AIndex) const {
  return AIndex >= 0 && AIndex < ArgCount() ? Fcn->ArgValueAt(AIndex) : nullptr;
}

void TArgCursor::MissingArgument(const String& ATypeName) const { RaiseMissingArgument(ATypeName); }

TQuorbexObject* TArgCursor::ValueOrMissing(TQuorbexObjectClass AClass) const {
  if (!HasMoreArgs()) MissingArgument(ArgTypeName(AClass));
  return Fcn->ArgValueAt(Index);
}

// The order is absence, class, value. Take and TakeInto call this before ReleaseValue, so a failed
// test leaves the value in its node.
TQuorbexObject* TArgCursor::CheckedValue(TQuorbexObjectClass AClass) const {
  if (!HasMoreArgs()) MissingArgument(ArgTypeName(AClass));
  Fcn->CheckArg(Index, AClass);
  return Fcn->ArgValueAt(Index);
}

// The arguments a compiled caller lends this thread's running node where their variables keep them (bit i for
// argument i): taken over, one is copied instead, as the tree would have handed the body a copy.
thread_local const TQBFunction* GLentArgumentsNode = nullptr;
thread_local uint64_t GLentArguments = 0;

TQBObjectPtr TArgCursor::ReleaseValue() const {
  TQBObjectPtr& value = Fcn->GetExprChild(Index)->Value;
  // Index < 64 keeps the shift defined, and the last test avoids cloning a null value. With the
  // mask 5 (binary 101), arguments 0 and 2 of the lent node are cloned while argument 1 is moved
  // out. Callers have already made sure that the argument exists.
  if (Fcn == GLentArgumentsNode && Index < 64 && (GLentArguments >> Index & 1) && value) [[unlikely]]
    return value->Clone();
  return std::move(value);
}

// --- TArgCursor: untested readers, symbols -----------------------------------------------------

TArgCursor TArgCursor::TakeObject(TQBObjectPtr& AValue) const {
  // Only absence is an error here; no class is tested, so a null value is handed on.
  if (!HasMoreArgs()) MissingArgument(ArgTypeName(TQuorbexObject::StaticClass()));
  AValue = ReleaseValue();
  return Skip();
}

TArgCursor TArgCursor::GetSymbolName(String& AName) const {
  if (!HasMoreArgs()) MissingArgument(TQBSymbolExprNode::ClassNodeName(TQBSymbolExprNode::StaticClass()));
  const auto* s = NodeCast<TQBSymbolExprNode>(Fcn->GetExprChild(Index));
  if (!s) RaiseSymbolExpected(Index);
  AName = s->Symbol;
  return Skip();
}

void RaiseInvalidPointList() { Raise(TMsg::InvalidPointList); }
