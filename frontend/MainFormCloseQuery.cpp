// The main window's close veto and the wait for an aborted job.
#include "MainFormCloseQuery.h"

#include "QBObjectBase.h"

bool TMainFormCloseQuery::FormCloseQuery(bool AUnattended) {
  return FWindow.JobRunning() ? BusyRoad(AUnattended) : IdleRoad();
}

bool TMainFormCloseQuery::BusyRoad(bool AUnattended) {
  if (AUnattended) {
    FWindow.AbortAll();
    FExitOnJobQuit = true;
    return false;
  }
  if (FWindow.AskAbort() != TAbortAnswer::Yes) return false;
  // The job may have ended while the question was open: then there is nothing to wait for.
  if (!FWindow.JobRunning()) return IdleRoad();
  FWindow.AbortAll();
  WaitForAbort();
  // After Yes the output handler closes the window once the aborted job's output has arrived.
  return false;
}

void TMainFormCloseQuery::WaitForAbort() {
  FExitOnJobQuit = true;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{FExitOnJobQuit};
  if (FWindow.RunWaitDialog()) FWindow.Terminate();
}

bool TMainFormCloseQuery::IdleRoad() {
  for (const std::function<bool()>& query : FWindow.ModifiedEditorQueries())
    if (!query()) return false;
  // A broken "exit.prg" (unreadable, a syntax error, a result without a truth value) must not lock the window
  // open for good: its error is shown and the close goes on.
  try {
    const TQuorbexObject* result = FWindow.RunExitScript();
    return result == nullptr || result->ToBoolean();
  } catch (...) {
    FWindow.ShowError(std::current_exception());
    return true;
  }
}

void TMainFormCloseQuery::JobOutputHandled() {
  if (!FExitOnJobQuit) return;
  FWindow.CloseWaitDialog();
  // Cleared first: the nested close finds the kernel idle and must not wait again.
  FExitOnJobQuit = false;
  FWindow.CloseMainWindow();
}
