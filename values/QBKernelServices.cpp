// Registration of the function-value base class and the defaults of the execution-context interface.
#include "QBKernelServices.h"
#include "QBMessages.h"

#include "QBFailures.h"
#include "QBFormat.h"
#include "QBStructs.h"
#include "QBValueFactories.h"

// Supplies default behaviour for an execution context on top of what StoreStack, StoreGeneration
// and PropertyStore return. Variable access goes to the store stack; without one, lookups, removal
// and listing report nothing found, while operations that need a store raise NoStoreStack.
// Property values and the function and operator lists come through process-wide hooks, which may
// be unset. Output buffers and command history have no storage here, so requests for their
// contents raise.
QBO_REGISTER(TQuorbexFunctionObject, u"function", 0, u"")

TExecutionContextHooks& ExecutionContextHooks() {
  // One instance for the whole process, created at the first call and returned by reference so
  // that hooks can be installed in it.
  static TExecutionContextHooks hooks;
  return hooks;
}

void TExecutionContextRef::Validate(const TExecutionContextRef* AContext) {
  // Static, so that a pointer can be checked before any member is called through it.
  if (!AContext) Raise(TMsg::NoContext);
}

TObjStoreStack& TExecutionContextRef::RequireStoreStack() {
  TObjStoreStack* s = StoreStack();
  if (!s) Raise(TMsg::NoStoreStack);
  return *s;
}

bool TExecutionContextRef::TryGetVariable(const String& AName, const TQuorbexObject*& AValue) {
  TQuorbexVariable* v = nullptr;
  if (!TryGetVariable(AName, v) || !v) return false;
  // The variable's own object is handed out without a copy; AValue is left alone when the name is
  // not found.
  AValue = v->ObjRef();
  return true;
}

bool TExecutionContextRef::TryGetVariable(const String& AName, TVariableLookupCache& ACache,
                                         const TQuorbexObject*& AValue) {
  const TObjStoreStack* s = StoreStack();
  // Without a stack there is nothing to tie the cache to, so the plain lookup decides.
  if (!s) return TryGetVariable(AName, AValue);
  // Read before the lookup: a change during it leaves a stale generation, and the next call looks again.
  const uint64_t g = StoreGeneration();
  // The cached variable pointer is used only while both generation and stack are the same. The
  // name is not part of the key, so a cache must be used for a single name only.
  if (ACache.Generation != g || ACache.Stack != s) {
    TQuorbexVariable* v = nullptr;
    s->TryGetVariable(AName, v);
    // A miss is stored too, as a null Variable, which spares the search until the generation
    // changes.
    ACache = {g, s, v};
  }
  if (!ACache.Variable) return false;
  // The value is read through the variable at each call and is not itself cached.
  AValue = ACache.Variable->ObjRef();
  return true;
}

bool TExecutionContextRef::TryGetVariable(const String& AName, TQuorbexVariable*& AVariable) {
  AVariable = nullptr;
  TObjStoreStack* s = StoreStack();
  return s && s->TryGetVariable(AName, AVariable);
}

void TExecutionContextRef::GetValue(const String& AName, TQBObjectPtr& AValue) {
  const TQuorbexObject* v = nullptr;
  if (!TryGetVariable(AName, v)) Raise(TMsg::UnknownIdentifier, AName);
  // The caller gets a clone of its own, so changing it does not touch the variable; a variable
  // without an object gives nullptr.
  AValue = v ? v->Clone() : nullptr;
}

void TExecutionContextRef::GetValue(const TLValueData& ALValueData, TQBObjectPtr& AValue) {
  RequireStoreStack().GetValue(&ALValueData, AValue);
}

void TExecutionContextRef::GetObjRef(const String& AName, TQuorbexObject*& AValue) {
  RequireStoreStack().GetObjRef(AName, AValue);
}

TStoreStackRes TExecutionContextRef::GetObjRef(const TLValueData& ALValueData, TQuorbexObject*& AValue) {
  return RequireStoreStack().GetObjRef(&ALValueData, AValue);
}

void TExecutionContextRef::SaveVariable(const String& AName, TQBObjectPtr AValue) {
  TObjStoreStack* s = StoreStack();
  if (!s) Raise(TMsg::NoStoreStack);  // AValue is freed on the way out
  s->SetVariable(AName, std::move(AValue));
}

void TExecutionContextRef::SaveVariable(const String& AName, TVariableLookupCache& ACache, TQBObjectPtr AValue) {
  TObjStoreStack* s = StoreStack();
  if (!s) Raise(TMsg::NoStoreStack);
  // The stack's SetVariable searches the same way and sets a found variable's value the same way.
  const uint64_t g = StoreGeneration();
  // Same test and refill as in the cached TryGetVariable, so one cache can serve both reading and
  // writing of a name.
  if (ACache.Generation != g || ACache.Stack != s) {
    TQuorbexVariable* v = nullptr;
    s->TryGetVariable(AName, v);
    ACache = {g, s, v};
  }
  if (ACache.Variable) {
    // The known variable takes over the value directly, with no second search by name.
    ACache.Variable->SetValue(std::move(AValue));
    return;
  }
  s->SetVariable(AName, std::move(AValue));  // a new variable: the stores change, and so the generation
}

void TExecutionContextRef::SaveVariable(const TLValueData& ALValueData, TQBObjectPtr AValue) {
  TObjStoreStack* s = StoreStack();
  if (!s) Raise(TMsg::NoStoreStack);
  s->SetVariable(&ALValueData, std::move(AValue));
}

bool TExecutionContextRef::TryRemoveVariable(const String& AName) {
  TObjStoreStack* s = StoreStack();
  // False means either that there is no stack or that nothing was removed.
  return s && s->TryRemoveVariable(AName);
}

std::vector<String> TExecutionContextRef::GetVariableList() {
  TObjStoreStack* s = StoreStack();
  return s ? s->GetVariableList() : std::vector<String>();
}

// Fills the bottom store of the stack, whichever stores lie above it. The :: in the last line is
// needed, since inside the class the plain name would find this member instead of the free
// function.
void TExecutionContextRef::LoadDefVars() {
  TQuorbexObjStore* global = RequireStoreStack().Bottom();
  // A stack can exist and still hold no store, hence a separate message.
  if (!global) Raise(TMsg::StoreStackEmpty);
  ::LoadDefVars(*global);
}

TQBObjectPtr TExecutionContextRef::GetPropVal(const String& AKey) {
  TPropertyStore* p = PropertyStore();
  const auto hook = ExecutionContextHooks().PropertyValue;
  // A missing store, a missing hook and a hook that returns nothing all look the same to the
  // caller: nullptr.
  return p && hook ? hook(*p, AKey) : nullptr;
}

std::vector<String> TExecutionContextRef::GetFunctionList() {
  const auto hook = ExecutionContextHooks().FunctionNames;
  return hook ? hook() : std::vector<String>();
}

TQBObjectPtr TExecutionContextRef::GetOperatorList() {
  const auto hook = ExecutionContextHooks().OperatorList;
  // The fallback is an empty array and not nullptr, so callers can use the result without a test.
  return hook ? hook() : NewArray({});
}

// Appending and clearing are silently ignored, so output to a context without buffers is simply
// dropped.
void TExecutionContextRef::BufferAppend(const String&, const String&) {}
void TExecutionContextRef::ClearBuffer(const String&) {}

// Unlike appending, removing or reading names a buffer that should exist, so both raise with that
// name.
void TExecutionContextRef::RemoveBuffer(const String& ABufferName) {
  Raise(TMsg::NoOutputBuffer, ABufferName);
}

String TExecutionContextRef::GetBufferText(const String& ABufferName) {
  Raise(TMsg::NoOutputBuffer, ABufferName);
}

// With no history kept here, every index is out of bounds, whatever its value; the next two
// methods answer alike.
std::unique_ptr<TCmdHistoryItem> TExecutionContextRef::HistItem(int32_t AIndex) {
  Raise(TMsg::IndexOutOfBounds, AIndex);
}

std::unique_ptr<TCmdHistoryItem> TExecutionContextRef::HistItemNoObj(int32_t AIndex) {
  Raise(TMsg::IndexOutOfBounds, AIndex);
}

void TExecutionContextRef::ClearHistoryRes(int32_t AIndex) {
  Raise(TMsg::IndexOutOfBounds, AIndex);
}
