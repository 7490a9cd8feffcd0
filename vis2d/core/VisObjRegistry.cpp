// The map is made on Open and freed on Close; nullptr stands for closed.
#include "VisObjRegistry.h"

#include <cstring>

// Keeps plain pointers to visual objects in a map ordered by the raw bytes of their GUIDs, and
// never frees the objects themselves. Lookups and changes test the map pointer first, so outside
// Open and Close they do nothing or answer as if empty. Add and Remove call the change hook after
// the map has changed; Close drops the entries without calling it.
bool TVisObjRegistry::TGUIDLess::operator()(const TGUID& L, const TGUID& R) const {
  return std::memcmp(&L, &R, sizeof(TGUID)) < 0;
}

void TVisObjRegistry::Open() {
  if (!FMap) FMap = new std::map<TGUID, TVisObj*, TGUIDLess>;
}

void TVisObjRegistry::Close() {
  delete FMap;
  FMap = nullptr;
}

void TVisObjRegistry::Add(const TGUID& AGUID, TVisObj& AObject) {
  if (!FMap) return;
  FMap->emplace(AGUID, &AObject);
  NotifyVisObjectsChanged(this);
}

void TVisObjRegistry::Remove(const TGUID& AGUID) {
  if (FMap && FMap->erase(AGUID) > 0) NotifyVisObjectsChanged(this);
}

TVisObj* TVisObjRegistry::Find(const TGUID& AGUID) const {
  if (!FMap) return nullptr;
  const auto it = FMap->find(AGUID);
  return it == FMap->end() ? nullptr : it->second;
}

// Walks the entries and compares addresses only, so AObject is never dereferenced and may point to
// an object that is already gone.
bool TVisObjRegistry::Contains(const TVisObj* AObject) const {
  if (!FMap) return false;
  for (const auto& [guid, o] : *FMap)
    if (o == AObject) return true;
  return false;
}

size_t TVisObjRegistry::Count() const { return FMap ? FMap->size() : 0; }

std::vector<TGUID> TVisObjRegistry::GUIDs() const {
  std::vector<TGUID> result;
  if (FMap)
    for (const auto& [guid, o] : *FMap) result.push_back(guid);
  return result;
}

void TVisObjRegistry::ForEach(const std::function<void(const TGUID&, TVisObj&)>& AVisit) const {
  if (FMap)
    for (const auto& [guid, o] : *FMap) AVisit(guid, *o);
}
