// Pumps message-only windows of the GUI thread from Qt's event loop: a message posted or sent to a registered
// window from any thread schedules its processing on the GUI thread.
#pragma once

class TMessageWindow;

// Installs the wake hook (needs a QApplication); Remove takes it away again.
void InstallQtMessagePump();
void RemoveQtMessagePump();
// Only registered windows are pumped, so a window freed before its turn is never touched.
void RegisterPumpedWindow(TMessageWindow* AWindow);
void UnregisterPumpedWindow(TMessageWindow* AWindow);
