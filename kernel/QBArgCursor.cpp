// The argument cursor's position and generic readers, the arity checks and the argument type errors.
#include "QBArgCursor.h"

#include "QBFcnKernelClasses.h"
#include "QBFcnMgr.h"
#include "QBFormat.h"

namespace {

const char16_t* const TypeErrorFormat =
    u"An object of type %s was expected as argument %d, but an object of type %s was given.";

String GivenTypeName(const TQuorbexObject* AValue) { return AValue ? AValue->GetTypeName() : String(u"nil pointer"); }

}  // namespace

String ArgTypeName(TQuorbexObjectClass AClass) { return QBOClassData(AClass).ClassTypeName; }

// --- TQBFunction --------------------------------------------------------------------------------------------

TArgCursor TQBFunction::ArgCursor(int32_t AStart) { return {this, AStart}; }

void TQBFunction::CheckMinArgCount(int32_t N) const {
  if (ChildCount() < N) throw EInvArgs(Format(u"At least %d argument(s) required.", N));
}

void TQBFunction::CheckArgCounts(const std::vector<int32_t>& ACounts) const {
  for (int32_t n : ACounts)
    if (n == ChildCount()) return;
  throw EInvArgs(Format(u"There is no version of this function that can take %d argument(s).", ChildCount()));
}

void TQBFunction::CheckArg(int32_t AIndex, TQuorbexObjectClass AClass) const {
  if (AIndex < 0 || AIndex >= ChildCount()) throw EAssertionFailed(u"TQBFunction.CheckArg: AIndex out of range.");
  const TQuorbexObject* v = ArgValueAt(AIndex);
  if (!v || !v->InheritsFrom(AClass)) RaiseArgTypeError(AIndex, AClass);
}

void TQBFunction::RaiseArgTypeError(int32_t AIndex, TQuorbexObjectClass AClass) const {
  const TQuorbexObject* v = AIndex >= 0 && AIndex < ChildCount() ? ArgValueAt(AIndex) : nullptr;
  throw EInvArgs(Format(TypeErrorFormat, ArgTypeName(AClass), AIndex + 1, GivenTypeName(v)));
}

bool TQBFunction::HasComplexArg() const {
  for (int32_t i = 0; i < ChildCount(); ++i)
    if (const TQuorbexObject* v = ArgValueAt(i); v && v->GetIsComplex()) return true;
  return false;
}

TQuorbexObject* TQBFunction::ExtractChecked(int32_t AIndex, TQuorbexObjectClass AClass) const {
  if (AIndex < 0 || AIndex >= ChildCount()) throw EAssertionFailed(u"TQBFunction.Extract<T>: AIndex out of range.");
  CheckArg(AIndex, AClass);
  return ArgValueAt(AIndex);
}

bool TQBFunction::IsInMultiAssignment(int32_t& ACount) const {
  const TQBExprNode* list = GetParent();
  if (!IsListNode(list)) return false;
  const TQBExprNode* assign = list->GetParent();
  if (!assign || !assign->InheritsFrom(KernelFunctionClass(u"FCN_Assign")) || assign->ChildCount() != 2) return false;
  const TQBExprNode* left = assign->GetExprChild(0);
  if (!IsListNode(left)) return false;
  ACount = left->ChildCount();
  return true;
}

void TQBFunction::CheckSymbol(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= ChildCount()) throw EAssertionFailed(u"TQBFunction.CheckSymbol: AIndex out of range.");
  if (!IsSymbolNode(GetExprChild(AIndex))) throw EInvArgs(Format(u"A symbol was expected as argument %d.", AIndex + 1));
}

// --- TArgCursor: position and end ---------------------------------------------------------------------------

int32_t TArgCursor::ArgCount() const { return Fcn->ChildCount(); }

void TArgCursor::CheckNoMoreArgs() const {
  if (HasMoreArgs()) throw EInvArgs(u"Too many arguments.");
}

TQuorbexObject* TArgCursor::ArgValue(int32_t AIndex) const {
  return AIndex >= 0 && AIndex < ArgCount() ? Fcn->ArgValueAt(AIndex) : nullptr;
}

void TArgCursor::MissingArgument(const String& ATypeName) const {
  throw EInvArgs(Format(u"Too few arguments. A required argument of type %s is missing.", ATypeName));
}

TQuorbexObject* TArgCursor::ValueOrMissing(TQuorbexObjectClass AClass) const {
  if (!HasMoreArgs()) MissingArgument(ArgTypeName(AClass));
  return Fcn->ArgValueAt(Index);
}

TQuorbexObject* TArgCursor::CheckedValue(TQuorbexObjectClass AClass) const {
  if (!HasMoreArgs()) MissingArgument(ArgTypeName(AClass));
  Fcn->CheckArg(Index, AClass);
  return Fcn->ArgValueAt(Index);
}

TQBObjectPtr TArgCursor::ReleaseValue() const { return std::move(Fcn->GetExprChild(Index)->Value); }

// --- TArgCursor: untested and optional readers, symbols -----------------------------------------------------

TArgCursor TArgCursor::TakeObject(TQBObjectPtr& AValue) const {
  if (!HasMoreArgs()) MissingArgument(ArgTypeName(TQuorbexObject::StaticClass()));
  AValue = ReleaseValue();
  return Skip();
}

TArgCursor TArgCursor::GetObjectOpt(TQuorbexObject*& AValue, TQuorbexObject* ADefault) const {
  if (!HasMoreArgs()) {
    AValue = ADefault;
    return Skip();
  }
  return GetObject(AValue);
}

TArgCursor TArgCursor::GetFunctionOpt(TQuorbexFunctionObject*& AValue, TQuorbexFunctionObject* ADefault) const {
  if (!HasMoreArgs()) {
    AValue = ADefault;
    return Skip();
  }
  return GetFunction(AValue);
}

TArgCursor TArgCursor::GetSymbolName(String& AName) const {
  if (!HasMoreArgs()) MissingArgument(TQBSymbolExprNode::ClassNodeName(TQBSymbolExprNode::StaticClass()));
  const auto* s = NodeCast<TQBSymbolExprNode>(Fcn->GetExprChild(Index));
  if (!s) throw EInvArgs(Format(u"A symbol was expected as argument %d.", Index + 1));
  AName = s->Symbol;
  return Skip();
}

void RaiseInvalidPointList() { throw EInvArgs(u"Invalid point list."); }
