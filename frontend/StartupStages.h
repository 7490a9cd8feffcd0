// The main window's named creation stages and their failure dialogs.
#pragma once

#include <functional>
#include <vector>

#include "FrontEndPorts.h"

struct TStartupStage {
  String Text;  // "Creating kernel...", shown when the stage fails
  std::function<void()> Body;
};

// "Unfortunately, Quorbex cannot start due to a fatal error."
extern const String FatalStartupText;
// "Startup stage: <stage>", CR LF, "Error message: <message>".
String FatalStartupDetails(const String& AStage, const String& AMessage);

// Runs the stages in order. An Exception from one ends the run: the fatal dialog names the stage and the message,
// then AExit(1) ends the process (it does not return in the program). Exceptions outside the family pass on.
// True when every stage ran.
bool RunStartupStages(const std::vector<TStartupStage>& AStages, IStartupDialogs& ADialogs,
                      const std::function<void(int)>& AExit);
// A step whose failure the start-up survives: an Exception shows the information dialog AInfoText with the
// message as details and is dropped. True when the step ran through.
bool RunGuardedStep(const String& AInfoText, const std::function<void()>& ABody, IStartupDialogs& ADialogs);
