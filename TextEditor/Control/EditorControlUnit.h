// Start-up and shutdown of the editor control's process-wide objects: the theme notifier, the list of live
// editors with their theme procedure, the editor core's unit and the Qt implementations of the platform's
// GUI interfaces.
#pragma once

#include <functional>
#include <vector>

class TTextEditor;

// Needs a QApplication; runs once, later calls do nothing until the unit is finalised.
void InitializeEditorControlUnit();
void FinalizeEditorControlUnit();

// The editors alive now, in creation order; empty outside the unit's lifetime.
const std::vector<TTextEditor*>& LiveEditors();
void AddLiveEditor(TTextEditor* AEditor);
void RemoveLiveEditor(TTextEditor* AEditor);

// Called with every new editor as the last step of its construction, when set (the front end sets it).
extern std::function<void(TTextEditor*)> EditorCreatedHook;
