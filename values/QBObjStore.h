// The language's variables: a variable with its value and attributes, one scope of them, and the scope stack.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <vector>

#include "QBDateTime.h"
#include "QBKernelDefs.h"
#include "QBObjectBase.h"
#include "QBSubscript.h"

class TQuorbexStructure;
class TQuorbexTypedStructure;

// Changes whenever a store gains, loses or frees a variable or a scope stack changes its stores, so a name
// looked up under one value names the same variable while the value holds.
extern std::atomic<uint64_t> GStoreGeneration;
inline uint64_t StoreGeneration() { return GStoreGeneration.load(std::memory_order_acquire); }
inline void StoresChanged() { GStoreGeneration.fetch_add(1, std::memory_order_acq_rel); }

// The variable without its value.
struct TVariableMetadata {
  String Name;
  String Description;
  TDateTime Time = 0;
  TIdentAttribs Attributes = 0;
};

// A named value with description, time of its last change and the protected/system attributes.
class TQuorbexVariable {
 public:
  TQuorbexVariable();
  TQuorbexVariable(TQBObjectPtr AObject, String AName, String ADescription, bool AProtected, bool ASystem);

  const String& Name() const { return FName; }
  void SetName(String AName);
  const String& Description() const { return FDescription; }
  void SetDescription(String ADescription);
  TDateTime Time() const { return TimeStampToDateTime(FTime); }
  // A clone of the value (the caller's); nullptr when the variable holds none.
  TQBObjectPtr Value() const;
  // A protected variable frees AValue and raises.
  void SetValue(TQBObjectPtr AValue);
  // SetValue handing the value replaced to the caller.
  TQBObjectPtr ReplaceValue(TQBObjectPtr AValue);
  // The stored value itself.
  TQuorbexObject* ObjRef() const { return FObject.get(); }
  TIdentAttribs Attributes() const { return FAttributes; }
  void SetAttributes(TIdentAttribs AValue) { FAttributes = AValue; }
  bool IsProtected() const { return FAttributes & IdentAttribBit(iaProtected); }
  void SetIsProtected(bool AValue) { SetBit(iaProtected, AValue); }
  bool IsSystem() const { return FAttributes & IdentAttribBit(iaSystem); }
  void SetIsSystem(bool AValue) { SetBit(iaSystem, AValue); }
  // Hands the value to the caller and leaves none.
  TQBObjectPtr Extract() {
    ++FStores;
    return std::move(FObject);
  }
  // Counts SetValue and Extract: a value replaced shows here even where a new one took the old one's address.
  uint64_t Stores() const { return FStores; }
  // The two variables' values exchanged, counted as stores but without the time, which the caller takes with
  // Touch (a compiled loop once its run ends); neither may be protected.
  void ExchangeValues(TQuorbexVariable& AOther) {
    FObject.swap(AOther.FObject);
    ++FStores;
    ++AOther.FStores;
  }
  void Touch() { FTime = NowTimeStamp(); }
  // The value replaced, counted as a store but without the time, which the caller takes with Touch (a compiled
  // loop once its run ends); the variable may not be protected.
  void SetValueUntimed(TQBObjectPtr AValue) {
    ++FStores;
    FObject = std::move(AValue);
  }
  TVariableMetadata Metadata() const;
  // A new Variable structure: name, description, the time as a date-time, a clone of the value, protection.
  std::unique_ptr<TQuorbexTypedStructure> CreateStructure() const;
  // A new VariableMetadata structure: the same without the value.
  std::unique_ptr<TQuorbexTypedStructure> CreateMetadataStructure() const;

 private:
  String FName;
  String FDescription;
  // Taken on every store, so kept raw: the local-time conversion waits until the time is shown.
  TTimeStamp FTime;
  TQBObjectPtr FObject;
  uint64_t FStores = 0;
  TIdentAttribs FAttributes = 0;

  void CheckNotProtected() const;
  void SetBit(TIdentAttrib ABit, bool AValue);
};

// One scope: variables by exact name, owned.
class TQuorbexObjStore {
 public:
  TQuorbexObjStore() = default;
  virtual ~TQuorbexObjStore() { StoresChanged(); }

  bool TryGetVariable(const String& AName, TQuorbexVariable*& AVariable) const;
  // Replaces the value, description and protected bit of an existing variable (a protected one refuses and
  // AValue is freed), or adds a new variable that is not a system one.
  void SetVariable(const String& AName, TQBObjectPtr AValue, const String& ADescription, bool AProtected);
  // As SetVariable but never refused; both attributes come from the arguments.
  void ForceSetVariable(const String& AName, TQBObjectPtr AValue, const String& ADescription, bool AProtected,
                        bool ASystem);
  std::vector<String> GetVariableList() const;
  // Removes every variable, protected ones too.
  void Clear() {
    Objs.clear();
    StoresChanged();
  }
  // Removes and frees the variable; False when there is none of that name. No protection check.
  bool Remove(const String& AName) {
    const bool removed = Objs.erase(AName) != 0;
    StoresChanged();
    return removed;
  }

  std::map<String, std::unique_ptr<TQuorbexVariable>> Objs;
};

// An assignment target v.a[2].b: element 0 is the final step, the last element the root variable's name.
using TLValueData = std::vector<TSubscript>;

struct TStoreStackRes {
  TQuorbexObjStore* Store = nullptr;
  bool Success = false;
  void Clear() {
    Store = nullptr;
    Success = false;
  }
};

// The scopes through which names are looked up, innermost (the top, the last index) first. Borrows its stores.
class TObjStoreStack {
 public:
  TObjStoreStack() { StoresChanged(); }
  explicit TObjStoreStack(std::vector<TQuorbexObjStore*> AStores) : FStores(std::move(AStores)) { StoresChanged(); }
  virtual ~TObjStoreStack() { StoresChanged(); }

  int32_t Count() const { return static_cast<int32_t>(FStores.size()); }
  int32_t Push(TQuorbexObjStore* AStore);
  TQuorbexObjStore* Pop();
  TQuorbexObjStore* Top() const { return FStores.empty() ? nullptr : FStores.back(); }
  TQuorbexObjStore* Bottom() const { return FStores.empty() ? nullptr : FStores.front(); }
  TQuorbexObjStore* GetStore(int32_t Index) const;
  void Clear() {
    FStores.clear();
    StoresChanged();
  }

  TQuorbexObjStore* TryGetVariable(const String& AName, TQuorbexVariable*& AVariable) const;
  TQuorbexObjStore* GetObjRef(const String& AName, TQuorbexObject*& AValue) const;
  TQuorbexObjStore* GetValue(const String& AName, TQBObjectPtr& AValue) const;
  TQuorbexObjStore* SetVariable(const String& AName, TQBObjectPtr AValue);
  // ALValueData nullptr stands for a missing path.
  TQuorbexObjStore* SetVariable(const TLValueData* ALValueData, TQBObjectPtr AValue);
  TStoreStackRes GetObjRef(const TLValueData* ALValueData, TQuorbexObject*& AValue) const;
  TStoreStackRes GetValue(const TLValueData* ALValueData, TQBObjectPtr& AValue) const;
  TQuorbexObjStore* TryRemoveVariable(const String& AName);
  // The names of all stores, each once, in ordinal order of the UTF-16 code units.
  std::vector<String> GetVariableList() const;

 private:
  std::vector<TQuorbexObjStore*> FStores;

  TQuorbexVariable* FindRoot(const TLValueData* ALValueData, TQuorbexObjStore*& AStore) const;
};

// The kernel's operations on its stores.
// (Re)defines the predefined constants in AStore, replacing values of the same names.
void LoadDefVars(TQuorbexObjStore& AStore);
// Clears every store of the stack, top down.
void ClearAllVars(TObjStoreStack& AStack);
