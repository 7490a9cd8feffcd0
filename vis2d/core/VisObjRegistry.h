// The process-wide registry of one engine's visual objects by GUID: a drawable registers itself for its lifetime,
// and the kernel's references find it by GUID, or find it gone. Every addition and removal is told to the change
// hook (VisObjectsChanged).
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <vector>

#include "VisCtl.h"

class TVisObjRegistry {
 public:
  // Closed until Open: an object created before or freed after the registry's lifetime finds it closed. Constant
  // and trivially destroyed, so that it is valid at every moment of the program's run.
  constexpr TVisObjRegistry() = default;
  void Open();
  void Close();

  // Registers the object under AGUID while open.
  void Add(const TGUID& AGUID, TVisObj& AObject);
  // Unregisters the entry of AGUID when there is one.
  void Remove(const TGUID& AGUID);
  // nullptr when AGUID is not registered or the registry is closed.
  TVisObj* Find(const TGUID& AGUID) const;
  bool Contains(const TVisObj* AObject) const;
  // 0 when closed.
  size_t Count() const;
  // In the registry's order (by GUID); none when closed.
  std::vector<TGUID> GUIDs() const;
  // Every entry in the registry's order; the visit must not create or free objects.
  void ForEach(const std::function<void(const TGUID&, TVisObj&)>& AVisit) const;

  // Opens a registry for the lifetime of a static object, so that it opens at dynamic initialisation and closes at exit.
  class TLifetime {
   public:
    explicit TLifetime(TVisObjRegistry& ARegistry) : FRegistry(ARegistry) { FRegistry.Open(); }
    ~TLifetime() { FRegistry.Close(); }
    TLifetime(const TLifetime&) = delete;
    TLifetime& operator=(const TLifetime&) = delete;

   private:
    TVisObjRegistry& FRegistry;
  };

 private:
  struct TGUIDLess {
    bool operator()(const TGUID& L, const TGUID& R) const;
  };
  std::map<TGUID, TVisObj*, TGUIDLess>* FMap = nullptr;
};
