// Start-up and shutdown of the controls' process-wide objects: the editor control unit below them (with the
// theme notifier), the screen dispatcher's dictionary and the themed controls' class lists.
#pragma once

// Needs a QApplication; runs once, later calls do nothing until the unit is finalised.
void InitializeControlsUnit();
void FinalizeControlsUnit();
