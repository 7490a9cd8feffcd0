// The screen dispatcher: several parts of the program react to changes of the active window through one handler
// of Qt's focus-window change.
#pragma once

#include <functional>

#include "QBString.h"

class TScreenDispatcher {
 public:
  // Adds or replaces the procedure under AIdentifier and installs the dispatcher on the application.
  static void RegisterFormChangeProc(const String& AIdentifier, std::function<void()> AProc);
  // Removing an identifier that is not registered does nothing.
  static void RemoveFormChangeProc(const String& AIdentifier);
  // Runs every registered procedure once (what an active-window change does).
  static void ActiveFormChanged();

  // The dictionary exists between these two (the controls unit's start-up and shutdown).
  static void Initialize();
  static void Finalize();
};
