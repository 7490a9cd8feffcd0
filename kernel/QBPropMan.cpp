// The tree of named property stores that the language reads by dotted path (os.UserName, kernel.version).
#include "QBPropMan.h"
#include "QBMessages.h"

#include "QBFormat.h"
#include "QBKernelDefs.h"

void TPropertyStore::AddSubstore(std::unique_ptr<TPropertyStore> APropertyStore, const String& AName) {
  if (!AName.empty()) APropertyStore->FName = AName;
  const String name = APropertyStore->FName;
  if (!FSubstores.emplace(name, std::move(APropertyStore)).second) Raise(TMsg::DuplicatesNotAllowed);
}

// A leaf takes the whole key as one name, so registry paths and the like may hold full stops.
TQBObjectPtr TPropertyStore::GetValue(const String& AKey) const {
  const size_t dot = Leaf() ? String::npos : AKey.find(u'.');
  if (dot == String::npos) {
    TQBObjectPtr v = GetProperty(AKey);
    if (!v) Raise(TMsg::NoPropertyInStore, AKey, FName);
    return v;
  }
  const String head = AKey.substr(0, dot);
  auto it = FSubstores.find(head);
  if (it == FSubstores.end())
    Raise(TMsg::NoSubstoreInStore, head, FName);
  return it->second->GetValue(AKey.substr(dot + 1));
}

void TMultiProcPropertyStore::Add(const String& AName, TPropertyGetter AGetter) {
  if (!FData.emplace(AName, std::move(AGetter)).second) Raise(TMsg::DuplicatesNotAllowed);
}

TQBObjectPtr TMultiProcPropertyStore::GetProperty(const String& AName) const {
  auto it = FData.find(AName);
  return it == FData.end() ? nullptr : it->second();
}
