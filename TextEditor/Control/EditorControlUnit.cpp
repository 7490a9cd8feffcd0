// The editor control unit's process-wide objects, created in order at start-up and freed in reverse.
#include "EditorControlUnit.h"

#include <algorithm>
#include <memory>

#include "QtPlatformServices.h"
#include "TextEditor.h"
#include "TextEditorUnit.h"
#include "Zux.h"

// Empty until set; the editor's constructor tests it before the call.
std::function<void(TTextEditor*)> EditorCreatedHook;

namespace {
// Doubles as the unit's initialised flag: null before start-up and after shutdown.
std::unique_ptr<std::vector<TTextEditor*>> GLiveEditors;
const std::vector<TTextEditor*> GNoEditors;

void EditorsThemeProc() {
  if (!GLiveEditors) return;
  // Loops over a copy, so an editor added or removed meanwhile does not invalidate the iterators.
  for (TTextEditor* e : std::vector<TTextEditor*>(*GLiveEditors))
    if (e->UseZuxThemes()) e->ThemeChanged();
}
}  // namespace

void InitializeEditorControlUnit() {
  if (GLiveEditors) return;
  TUx::InitializeUx();
  GLiveEditors = std::make_unique<std::vector<TTextEditor*>>();
  TUx::RegisterCallback(EditorsThemeProc);
  InitializeTextEditorUnit();
  InstallQtPlatformServices();
}

void FinalizeEditorControlUnit() {
  if (!GLiveEditors) return;
  RemoveQtPlatformServices();
  FinalizeTextEditorUnit();
  // From here the theme procedure returns at once, and editors destroyed later skip their removal.
  GLiveEditors.reset();
  TUx::FinalizeUx();
}

// The constant empty list lets a reference be returned even outside the unit's lifetime.
const std::vector<TTextEditor*>& LiveEditors() { return GLiveEditors ? *GLiveEditors : GNoEditors; }

void AddLiveEditor(TTextEditor* AEditor) {
  if (GLiveEditors) GLiveEditors->push_back(AEditor);
}

void RemoveLiveEditor(TTextEditor* AEditor) {
  if (GLiveEditors) std::erase(*GLiveEditors, AEditor);
}
