// The controls unit's process-wide objects, created in order at start-up and freed in reverse.
#include "ControlsUnit.h"

#include "EditorControlUnit.h"
#include "ScreenDispatch.h"
#include "UxPanel.h"

namespace {
bool GInitialized = false;
}

void InitializeControlsUnit() {
  if (GInitialized) return;
  GInitialized = true;
  InitializeEditorControlUnit();
  TScreenDispatcher::Initialize();
  InitializeUxPanelClasses();
}

void FinalizeControlsUnit() {
  if (!GInitialized) return;
  FinalizeUxPanelClasses();
  TScreenDispatcher::Finalize();
  FinalizeEditorControlUnit();
  GInitialized = false;
}
