// The registries of named diagram and scene controls.
#include "VisualRegistries.h"

#include "DiagramHost.h"
#include "SceneHost.h"

namespace {

// Holds the diagram and scene registries in two file-local pointers, hands them out as raw
// pointers and frees each one together with the controls still in it.
std::unique_ptr<TDiagramRegistry> GManagedDiagrams;
std::unique_ptr<TSceneRegistry> GManagedScenes;

template <class TRegistry>
void Sweep(std::unique_ptr<TRegistry>& ARegistry) {
  if (!ARegistry) return;
  // The registry must outlive this loop, because each control's destructor takes its own entry out
  // of it.
  for (auto* control : ARegistry->Controls()) delete control;
  ARegistry.reset();
}

}  // namespace

TDiagramRegistry* ManagedDiagrams() { return GManagedDiagrams.get(); }
TSceneRegistry* ManagedScenes() { return GManagedScenes.get(); }
void CreateManagedDiagrams() { GManagedDiagrams = std::make_unique<TDiagramRegistry>(); }
void CreateManagedScenes() { GManagedScenes = std::make_unique<TSceneRegistry>(); }
void SweepManagedDiagrams() { Sweep(GManagedDiagrams); }
void SweepManagedScenes() { Sweep(GManagedScenes); }

void CreateVisualRegistries() {
  CreateManagedDiagrams();
  CreateManagedScenes();
}

void SweepVisualRegistries() {
  SweepManagedScenes();
  SweepManagedDiagrams();
}
