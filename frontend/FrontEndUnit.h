// Start-up and shutdown of the front end's process-wide parts: the controls (with the editor control and its
// theme notifier), the pump of the GUI thread's message-only windows (the sound engine's among them) and the sound
// players' registry with the engine's notice hook.
#pragma once

// Needs a QApplication.
void InitializeFrontEndUnit();
void FinalizeFrontEndUnit();
