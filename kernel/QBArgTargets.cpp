// Arguments read as assignment targets: the stored object of a variable (or its member or element) by reference.
#include "QBArgCursor.h"
#include "QBArgErrors.h"

namespace {

[[noreturn]] void RaiseStoredTypeError(TQuorbexObjectClass AClass, int32_t AIndex, const TQuorbexObject* AStored) {
  RaiseArgTypeError(ArgTypeName(AClass), AIndex, AStored);
}

// The stored object at ANode's target path; False when the node is no target or the path does not resolve.
// A variable that does not exist raises the context's error.
bool ResolveTarget(TQBExprNode& ANode, TQuorbexObject*& AStored) {
  AStored = nullptr;
  TLValuePath path;
  if (!ANode.BuildLValueData(path)) return false;
  TQuorbexObject* stored = nullptr;
  if (!ANode.GetContext().GetObjRef(*path, stored).Success) return false;
  AStored = stored;
  return true;
}

}  // namespace

bool TQBFunction::ExtractRef(int32_t AIndex, TQuorbexObjectClass AClass, TQuorbexObject*& AValue) {
  if (AIndex < 0 || AIndex >= ChildCount()) RaiseArgIndexOutOfRange(u"TQBFunction.ExtractRef");
  AValue = nullptr;
  TQuorbexObject* stored;
  if (ResolveTarget(*GetExprChild(AIndex), stored)) {
    if (!stored || !stored->InheritsFrom(AClass)) RaiseStoredTypeError(AClass, AIndex, stored);
    AValue = stored;
    return true;
  }
  // A bound symbol (a parameter, a loop's variable) is read where its binding keeps it: nothing changes it.
  if (auto* symbol = NodeCast<TQBSymbolExprNode>(GetExprChild(AIndex)); symbol && symbol->Preloaded) {
    const TQuorbexObject* bound = symbol->Preloaded.get();
    // Anything else takes the evaluation's path, for its errors.
    if (!IsControlFlow(bound) && bound->InheritsFrom(AClass)) {
      symbol->Value.reset();
      // Readers of ExtractRef only read, as they do with a variable read where it is stored.
      AValue = const_cast<TQuorbexObject*>(bound);
      return true;
    }
  }
  // No target, or one that cannot be read in place (a protected variable, a step that yields nothing).
  if (!EvalChild(AIndex)) return false;
  CheckArg(AIndex, AClass);
  AValue = ArgValueAt(AIndex);
  return true;
}

bool TQBFunction::ExtractRef(int32_t AIndex, TQuorbexObject*& AValue) {
  return ExtractRef(AIndex, TQuorbexObject::StaticClass(), AValue);
}

bool TQBFunction::TryGetArgRef(int32_t AIndex, TQuorbexObject*& AValue) {
  return ResolveTarget(*GetExprChild(AIndex), AValue);
}

TQuorbexObject* TQBFunction::GetLValueRef(int32_t AIndex) {
  TQuorbexObject* stored;
  if (!ResolveTarget(*GetExprChild(AIndex), stored)) Raise(TMsg::IllegalLValue);
  return stored;
}

TQuorbexObject* TQBFunction::GetLValueRef(int32_t AIndex, TQuorbexObjectClass AClass) {
  TQuorbexObject* stored = GetLValueRef(AIndex);
  if (!stored || !stored->InheritsFrom(AClass)) RaiseStoredTypeError(AClass, AIndex, stored);
  return stored;
}

bool TQBFunction::EvalAsLValueValue() {
  TLValuePath path;
  if (!BuildLValueData(path)) return false;
  TQBObjectPtr value;
  GetContext().GetValue(*path, value);
  Value = std::move(value);
  return Value != nullptr;
}
