// Variables, scopes, the scope stack with assignment and reading through member and subscript paths.
#include "QBObjStore.h"
#include "QBMessages.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "QBFormat.h"
#include "QBNumberValues.h"
#include "QBValueFactories.h"
#include "QBSetValues.h"
#include "QBStructValues.h"
#include "QBStructs.h"

namespace {

[[noreturn]] void RaiseProtected(const String& AName) {
  Raise(TMsg::ModifyDeleteProtectedVariable, AName);
}

[[noreturn]] void RaiseUnknown(const String& AName) {
  Raise(TMsg::UnknownIdentifier, AName);
}

// Missing, empty or rootless paths; the root name otherwise.
const String& CheckPath(const TLValueData* ALValueData) {
  if (!ALValueData) Raise(TMsg::UnassignedLvalueData);
  if (ALValueData->empty()) Raise(TMsg::EmptyLvalueData);
  const TSubscript& root = ALValueData->back();
  // The root must be a plain name, since the scope lookup works on names alone.
  if (root.Kind != TSubscriptKind::skIdentifier || root.Ident.empty())
    Raise(TMsg::InvalidLvalueDataRoot);
  // The reference points into the caller's path, so it holds just as long as that path is alive
  // and unchanged.
  return root.Ident;
}

}  // namespace

// Starts above the zero of an empty lookup cache.
std::atomic<uint64_t> GStoreGeneration{1};

// ---- TQuorbexVariable ----

TQuorbexVariable::TQuorbexVariable() : FTime(NowTimeStamp()) {}

TQuorbexVariable::TQuorbexVariable(TQBObjectPtr AObject, String AName, String ADescription, bool AProtected,
                                   bool ASystem)
    : TQuorbexVariable() {
  // The fields are written directly, and the store count stays 0 because construction is not a
  // store.
  FName = std::move(AName);
  FDescription = std::move(ADescription);
  FObject = std::move(AObject);
  SetIsProtected(AProtected);
  SetIsSystem(ASystem);
}

void TQuorbexVariable::CheckNotProtected() const {
  if (IsProtected()) RaiseProtected(FName);
}

void TQuorbexVariable::SetBit(TIdentAttrib ABit, bool AValue) {
  if (AValue)
    FAttributes |= IdentAttribBit(ABit);
  else
    FAttributes &= static_cast<TIdentAttribs>(~IdentAttribBit(ABit));
}

void TQuorbexVariable::SetName(String AName) {
  CheckNotProtected();
  FName = std::move(AName);
}

void TQuorbexVariable::SetDescription(String ADescription) {
  CheckNotProtected();
  FDescription = std::move(ADescription);
}

TQBObjectPtr TQuorbexVariable::Value() const { return FObject ? FObject->Clone() : nullptr; }

void TQuorbexVariable::SetValue(TQBObjectPtr AValue) {
  CheckNotProtected();  // AValue goes with the unwinding
  FTime = NowTimeStamp();
  ++FStores;
  FObject = std::move(AValue);
}

TQBObjectPtr TQuorbexVariable::ReplaceValue(TQBObjectPtr AValue) {
  // The check comes before any change, so a refused call leaves time, count and value as they
  // were.
  CheckNotProtected();
  FTime = NowTimeStamp();
  ++FStores;
  // After the swap AValue holds the old object, which passes to the caller instead of being freed
  // here.
  FObject.swap(AValue);
  return AValue;
}

TVariableMetadata TQuorbexVariable::Metadata() const { return {FName, FDescription, Time(), FAttributes}; }

std::unique_ptr<TQuorbexTypedStructure> TQuorbexVariable::CreateStructure() const {
  return NewVariableStruct(FName, FDescription, FObject.get(), IsProtected(), Time());
}

std::unique_ptr<TQuorbexTypedStructure> TQuorbexVariable::CreateMetadataStructure() const {
  return NewVariableMetadataStruct(FName, FDescription, IsProtected(), Time());
}

// ---- TQuorbexObjStore ----

bool TQuorbexObjStore::TryGetVariable(const String& AName, TQuorbexVariable*& AVariable) const {
  const auto it = Objs.find(AName);
  // A failed lookup sets AVariable to nullptr, so callers may declare it without a value.
  AVariable = it == Objs.end() ? nullptr : it->second.get();
  return AVariable != nullptr;
}

void TQuorbexObjStore::SetVariable(const String& AName, TQBObjectPtr AValue, const String& ADescription,
                                   bool AProtected) {
  TQuorbexVariable* v;
  if (TryGetVariable(AName, v)) {
    // SetValue goes first, so a protected variable raises before anything has changed. The system
    // bit is left alone.
    v->SetValue(std::move(AValue));
    v->SetDescription(ADescription);
    // Protection comes last, because setting it earlier would make SetDescription raise.
    v->SetIsProtected(AProtected);
    // The variable object stays the same and just its contents differ, so the store generation
    // need not move.
    return;
  }
  Objs.emplace(AName, std::make_unique<TQuorbexVariable>(std::move(AValue), AName, ADescription, AProtected, false));
  // A new name can hide one in an outer scope, so earlier lookups must be given up.
  StoresChanged();
}

void TQuorbexObjStore::ForceSetVariable(const String& AName, TQBObjectPtr AValue, const String& ADescription,
                                        bool AProtected, bool ASystem) {
  TQuorbexVariable* v;
  if (TryGetVariable(AName, v)) {
    // Protection is lifted because SetValue and SetDescription would raise on it. The requested
    // state is set after both have run.
    v->SetIsProtected(false);
    v->SetValue(std::move(AValue));
    v->SetDescription(ADescription);
    v->SetIsProtected(AProtected);
    v->SetIsSystem(ASystem);
    return;
  }
  Objs.emplace(AName,
               std::make_unique<TQuorbexVariable>(std::move(AValue), AName, ADescription, AProtected, ASystem));
  StoresChanged();
}

std::vector<String> TQuorbexObjStore::GetVariableList() const {
  std::vector<String> names;
  names.reserve(Objs.size());
  for (const auto& [name, v] : Objs) names.push_back(name);
  return names;
}

// ---- TObjStoreStack ----

int32_t TObjStoreStack::Push(TQuorbexObjStore* AStore) {
  FStores.push_back(AStore);
  // The pushed store may hide names found before, so results looked up under the old generation no
  // longer count.
  StoresChanged();
  return Count() - 1;
}

TQuorbexObjStore* TObjStoreStack::Pop() {
  // Popping an empty stack returns nullptr and leaves the generation unchanged.
  if (FStores.empty()) return nullptr;
  TQuorbexObjStore* s = FStores.back();
  FStores.pop_back();
  StoresChanged();
  return s;
}

TQuorbexObjStore* TObjStoreStack::GetStore(int32_t Index) const {
  // Index 0 is the bottom store and Count() - 1 the top one.
  if (Index < 0 || Index >= Count()) throw ERangeError();
  return FStores[Index];
}

TQuorbexObjStore* TObjStoreStack::TryGetVariable(const String& AName, TQuorbexVariable*& AVariable) const {
  // The walk runs from the top down and stops at the first hit, so an inner variable hides an
  // outer one of the same name.
  for (auto it = FStores.rbegin(); it != FStores.rend(); ++it)
    if ((*it)->TryGetVariable(AName, AVariable)) return *it;
  AVariable = nullptr;
  return nullptr;
}

TQuorbexObjStore* TObjStoreStack::GetObjRef(const String& AName, TQuorbexObject*& AValue) const {
  TQuorbexVariable* v;
  TQuorbexObjStore* s = TryGetVariable(AName, v);
  if (!s) RaiseUnknown(AName);
  // AValue is borrowed from the variable and is nullptr when that holds no value. Unlike the path
  // form, this one does not look at protection.
  AValue = v->ObjRef();
  return s;
}

TQuorbexObjStore* TObjStoreStack::GetValue(const String& AName, TQBObjectPtr& AValue) const {
  TQuorbexObject* ref;
  TQuorbexObjStore* s = GetObjRef(AName, ref);
  AValue = ref ? ref->Clone() : nullptr;
  return s;
}

TQuorbexObjStore* TObjStoreStack::SetVariable(const String& AName, TQBObjectPtr AValue) {
  TQuorbexVariable* v;
  // An existing variable is assigned in the scope where it was found. If x lives in the bottom
  // store alone, assigning x from two scopes above changes that one and creates nothing on top.
  if (TQuorbexObjStore* s = TryGetVariable(AName, v)) {
    v->SetValue(std::move(AValue));
    return s;
  }
  if (FStores.empty()) Raise(TMsg::StoreStackEmpty);
  // Names are checked just before a new variable is made; a name that already exists needs no
  // check.
  if (!IsValidIdent(AName)) Raise(TMsg::InvalidIdentifierName, AName);
  TQuorbexObjStore* top = Top();
  // The lookup above found the name in no store, so this emplace cannot meet an existing entry.
  top->Objs.emplace(AName, std::make_unique<TQuorbexVariable>(std::move(AValue), AName, u"", false, false));
  StoresChanged();
  return top;
}

TQuorbexVariable* TObjStoreStack::FindRoot(const TLValueData* ALValueData, TQuorbexObjStore*& AStore) const {
  const String& name = CheckPath(ALValueData);
  TQuorbexVariable* v;
  AStore = TryGetVariable(name, v);
  if (!AStore) RaiseUnknown(name);
  return v;
}

TQuorbexObjStore* TObjStoreStack::SetVariable(const TLValueData* ALValueData, TQBObjectPtr AValue) {
  const String& name = CheckPath(ALValueData);
  const TLValueData& path = *ALValueData;
  // A bare name may create its variable. A longer path needs a root that exists, because there
  // must be a value to step into.
  if (path.size() == 1) return SetVariable(name, std::move(AValue));
  TQuorbexObjStore* store;
  TQuorbexVariable* root = FindRoot(ALValueData, store);
  // The steps below change the stored object in place without going through SetValue, so
  // protection has to be tested here.
  if (root->IsProtected()) RaiseProtected(name);
  TQuorbexObject* current = root->ObjRef();
  String pathText = name;
  // Steps run from the one next to the root down to 0. For v.a[2].b the size is 4, so k takes 2
  // (.a), 1 ([2]) and 0 (.b). The test k-- > 0 ends the loop without letting the unsigned index
  // wrap inside the body.
  for (size_t k = path.size() - 1; k-- > 0;) {
    const TSubscript& step = path[k];
    if (step.Kind == TSubscriptKind::skIdentifier) {
      TQuorbexStructure* st = QBOCast<TQuorbexStructure>(current);
      if (!st) Raise(TMsg::ObjectNotAStructure, pathText);
      const int32_t index = st->IndexOfName(step.Ident);
      // Member indices count from 1, and 0 means there is no such member. Assignment does not add
      // members.
      if (index == 0)
        Raise(TMsg::StructureHasNoMember, pathText, step.Ident);
      // The final step takes ownership of AValue, so the loop must end here.
      if (k == 0) {
        st->SetValueByIndex(index, std::move(AValue));
        break;
      }
      current = st->GetValueByIndex(index);
    } else {
      // A variable or member may hold no value, and such a gap cannot be subscripted.
      if (!current) Raise(TMsg::UnsupportedSubscript);
      if (k == 0) {
        current->SetSubscript(step, std::move(AValue));
        break;
      }
      current = current->GetSubscriptedRef(step);
    }
    // pathText grows after a step succeeds, so an error message names the part reached so far and
    // not the step that failed.
    pathText += step.ToString();
  }
  return store;
}

TStoreStackRes TObjStoreStack::GetObjRef(const TLValueData* ALValueData, TQuorbexObject*& AValue) const {
  TStoreStackRes res;
  AValue = nullptr;
  TQuorbexVariable* root = FindRoot(ALValueData, res.Store);
  // A protected root gives no reference, since the caller could change the value through it. The
  // result then has Store set but Success false, whereas an unknown root raises.
  if (root->IsProtected()) return res;
  TQuorbexObject* current = root->ObjRef();
  for (size_t k = ALValueData->size() - 1; k-- > 0;) {
    TQuorbexObject* next;
    // A step that cannot be followed ends quietly with AValue still nullptr.
    if (!current || !current->TryGetSubscriptedRef((*ALValueData)[k], next)) return res;
    current = next;
  }
  AValue = current;
  // For a path of just the root name, success can come with a nullptr AValue when the variable
  // holds none. Callers should test Success, not the pointer.
  res.Success = true;
  return res;
}

TStoreStackRes TObjStoreStack::GetValue(const TLValueData* ALValueData, TQBObjectPtr& AValue) const {
  TStoreStackRes res;
  AValue = nullptr;
  TQuorbexVariable* root = FindRoot(ALValueData, res.Store);
  // Protection is not tested here, because the caller gets an object of its own and no way into
  // the stored one.
  TQuorbexObject* current = root->ObjRef();
  for (size_t k = ALValueData->size() - 1; k-- > 0;) {
    if (!current) return res;
    const TSubscript& step = (*ALValueData)[k];
    // The last step fetches an owned value. The steps before it need just a reference, which
    // spares cloning whole containers on the way.
    if (k == 0) {
      AValue = current->GetSubscriptedValue(step);
      res.Success = true;
      return res;
    }
    TQuorbexObject* next;
    if (!current->TryGetSubscriptedRef(step, next)) return res;
    current = next;
  }
  // This is reached just for a path of the root name alone, as longer ones return inside the loop.
  // A variable without a value counts as success with nullptr.
  AValue = current ? current->Clone() : nullptr;
  res.Success = true;
  return res;
}

TQuorbexObjStore* TObjStoreStack::TryRemoveVariable(const String& AName) {
  TQuorbexVariable* v;
  TQuorbexObjStore* s = TryGetVariable(AName, v);
  // An unknown name gives nullptr here, not the error that the reading calls raise.
  if (!s) return nullptr;
  // The store's own Remove does not check protection, so it is done before the call.
  if (v->IsProtected()) RaiseProtected(AName);
  // Just the innermost variable goes; one of the same name further out becomes visible again.
  s->Remove(AName);
  return s;
}

std::vector<String> TObjStoreStack::GetVariableList() const {
  std::set<String> names;  // std::u16string orders by code unit
  for (const TQuorbexObjStore* s : FStores)
    for (const auto& [name, v] : s->Objs) names.insert(name);
  return {names.begin(), names.end()};
}

// ---- the kernel's store operations ----

void LoadDefVars(TQuorbexObjStore& AStore) {
  const auto real = [](long double x) { return std::make_unique<TQuorbexRealNumber>(x); };
  // The forced form lets a second load overwrite these constants although the first one left them
  // protected.
  AStore.ForceSetVariable(u"π", real(3.14159265358979323846264338327950288L), u"The ratio of a circle's circumference to its diameter.", true, false);
  AStore.ForceSetVariable(u"e", real(std::exp(1.0L)), u"The base of the natural logarithm.", true, false);
  AStore.ForceSetVariable(u"i", std::make_unique<TQuorbexComplexNumber>(TQBC{0, 1}),
                          u"The imaginary unit, a square root of negative one.", true, true);
  AStore.ForceSetVariable(u"false", NewBoolean(false), u"The false boolean value.", true, true);
  AStore.ForceSetVariable(u"true", NewBoolean(true), u"The true boolean value.", true, true);
  AStore.ForceSetVariable(u"otherwise", NewBoolean(true),
                          u"A symbol used in piecewise function definitions; equal to true.", true, true);
  AStore.ForceSetVariable(u"∅", std::make_unique<TQuorbexSet>(), u"The empty set.", true, true);
  AStore.ForceSetVariable(u"ℎ", real(6.62607015e-34L), u"The Planck constant.", true, false);
  AStore.ForceSetVariable(u"ℏ", real(1.054571817646156391e-34L), u"The Planck constant divided by 2π.", true, false);
  // This one is a system variable without protection, so an ordinary assignment can replace the
  // line break.
  AStore.ForceSetVariable(u"¶", NewString(u"\r\n"), u"The line break sequence (CR+LF).", false, true);
  // Infinity is a plain constant here; the guard keeps a refusing floating-point mode from stopping the load.
  try {
    // Being last, a failure here leaves the constants above defined.
    AStore.ForceSetVariable(u"∞", real(HUGE_VALL), u"Real positive infinity.", true, true);
  } catch (const Exception&) {
  }
}

void ClearAllVars(TObjStoreStack& AStack) {
  // The stores are emptied, protected variables included, but stay on the stack. With no stores k
  // starts at -1 and nothing happens.
  for (int32_t k = AStack.Count() - 1; k >= 0; --k) AStack.GetStore(k)->Clear();
}
