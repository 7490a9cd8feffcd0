// The main window's named creation stages and their failure dialogs.
#include "StartupStages.h"

#include "QBException.h"

// Runs start-up work under two policies: RunStartupStages stops at the first Exception and asks
// for exit, while RunGuardedStep reports it and lets the caller go on.
const String FatalStartupText = u"Unfortunately, Quorbex cannot start due to a fatal error.";

String FatalStartupDetails(const String& AStage, const String& AMessage) {
  return u"Startup stage: " + AStage + u"\r\nError message: " + AMessage;
}

bool RunStartupStages(const std::vector<TStartupStage>& AStages, IStartupDialogs& ADialogs,
                      const std::function<void(int)>& AExit) {
  for (const TStartupStage& stage : AStages) {
    try {
      // A stage with an empty Body counts as passed.
      if (stage.Body) stage.Body();
    } catch (const Exception& e) {
      ADialogs.Fatal(FatalStartupText, FatalStartupDetails(stage.Text, e.Message()));
      AExit(1);
      // Reached only when AExit returns; it keeps later stages from running after the failure.
      return false;
    }
  }
  return true;
}

bool RunGuardedStep(const String& AInfoText, const std::function<void()>& ABody, IStartupDialogs& ADialogs) {
  try {
    ABody();
    return true;
  } catch (const Exception& e) {
    ADialogs.Info(AInfoText, e.Message());
    return false;
  }
}
