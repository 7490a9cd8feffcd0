// Start-up and shutdown of the front end's process-wide parts: the controls (with the editor control and its
// theme notifier) and the pump of the GUI thread's message-only windows.
#pragma once

// Needs a QApplication.
void InitializeFrontEndUnit();
void FinalizeFrontEndUnit();
