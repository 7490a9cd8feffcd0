// The tree of named property stores that the language reads by dotted path (os.UserName, kernel.version).
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "QBObjectBase.h"

class TPropertyStore {
 public:
  explicit TPropertyStore(const String& AName = String()) : FName(AName) {}
  virtual ~TPropertyStore() = default;
  TPropertyStore(const TPropertyStore&) = delete;
  TPropertyStore& operator=(const TPropertyStore&) = delete;

  const String& Name() const { return FName; }
  bool Leaf() const { return FSubstores.empty(); }
  // A non-empty AName renames the store first; a second store of the same name raises EListError.
  void AddSubstore(std::unique_ptr<TPropertyStore> APropertyStore, const String& AName = String());
  // The value at a dotted path below this store; a new value the caller owns.
  TQBObjectPtr GetValue(const String& AKey) const;
  // The value of one property name; null when the store has no such property.
  virtual TQBObjectPtr GetProperty(const String& AName) const { return nullptr; }

 private:
  String FName;
  std::map<String, std::unique_ptr<TPropertyStore>> FSubstores;
};

using TPropertyGetter = std::function<TQBObjectPtr()>;

// Answers a fixed set of names, each through its own getter, called again on every read.
class TMultiProcPropertyStore : public TPropertyStore {
 public:
  using TPropertyStore::TPropertyStore;
  // A name registered twice raises EListError.
  void Add(const String& AName, TPropertyGetter AGetter);
  TQBObjectPtr GetProperty(const String& AName) const override;

 private:
  std::map<String, TPropertyGetter> FData;
};

// Answers any name through one overridden GetProperty.
class TSingleProcPropertyStore : public TPropertyStore {
 public:
  using TPropertyStore::TPropertyStore;
};
