// The registries of named diagram and scene controls: each name (exact, case-sensitive) maps to the one control
// registered under it, from the control's constructor to its destructor.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "QBException.h"
#include "QBString.h"

class TDiagramHost;
class TSceneHost;

// The registry owns none of its controls until its sweep frees them all.
template <class THost>
class TNamedControlRegistry {
 public:
  // Raises "Duplicates not allowed" for a taken name; the control registered under it stays.
  void Add(const String& AName, THost& AControl) {
    if (!FControls.emplace(AName, &AControl).second) throw Exception(u"Duplicates not allowed");
  }
  // Only an entry that maps to this very control goes.
  void Remove(const String& AName, const THost& AControl) {
    const auto it = FControls.find(AName);
    if (it != FControls.end() && it->second == &AControl) FControls.erase(it);
  }
  THost* Find(const String& AName) const {
    const auto it = FControls.find(AName);
    return it == FControls.end() ? nullptr : it->second;
  }
  size_t Count() const { return FControls.size(); }
  // The controls registered now, in name order (a snapshot: freeing them changes the registry).
  std::vector<THost*> Controls() const {
    std::vector<THost*> result;
    for (const auto& [name, control] : FControls) result.push_back(control);
    return result;
  }

 private:
  std::map<String, THost*> FControls;
};

using TDiagramRegistry = TNamedControlRegistry<TDiagramHost>;
using TSceneRegistry = TNamedControlRegistry<TSceneHost>;

// The process's registries; null before they are created and after their sweeps.
TDiagramRegistry* ManagedDiagrams();
TSceneRegistry* ManagedScenes();
void CreateManagedDiagrams();
void CreateManagedScenes();
// Frees every control registered when it begins, once each (their destructors leave the registry meanwhile), then
// the registry itself.
void SweepManagedDiagrams();
void SweepManagedScenes();

// Both registries at start-up, diagrams first; both sweeps at shutdown, while the main window and its visualisation
// windows still exist, scenes first.
void CreateVisualRegistries();
void SweepVisualRegistries();
