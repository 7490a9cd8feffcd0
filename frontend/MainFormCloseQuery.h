// The main window's close veto: while a job runs, the offer to abort it and the wait for its output; while idle,
// the modified program editors and "exit.prg". The window supplies the dialogs and the kernel through a port.
#pragma once

#include <exception>
#include <functional>
#include <vector>

class TQuorbexObject;

enum class TAbortAnswer { Yes, No, Cancel };

class IMainFormClosing {
 public:
  virtual ~IMainFormClosing() = default;
  virtual bool JobRunning() const = 0;
  // "Do you want to terminate the current computation and remove any queued jobs?"; a box that cannot be shown
  // answers Cancel.
  virtual TAbortAnswer AskAbort() = 0;
  virtual void AbortAll() = 0;
  // Runs the waiting dialog until it closes; true when the user chose to end the process at once.
  virtual bool RunWaitDialog() = 0;
  // Closes the waiting dialog from outside (posted: it ends in its own loop), when one is up.
  virtual void CloseWaitDialog() = 0;
  // Ends the process with exit code 1; nothing else runs.
  virtual void Terminate() = 0;
  // The close queries of the program editors with unsaved changes, in window-list order.
  virtual std::vector<std::function<bool()>> ModifiedEditorQueries() = 0;
  // "exit.prg" evaluated on this thread: null for nothing to evaluate; read and syntax errors raise.
  virtual const TQuorbexObject* RunExitScript() = 0;
  virtual void ShowError(const std::exception_ptr& AError) = 0;
  // Closes the main window again (the close passes this veto once more).
  virtual void CloseMainWindow() = 0;
};

class TMainFormCloseQuery {
 public:
  explicit TMainFormCloseQuery(IMainFormClosing& AWindow) : FWindow(AWindow) {}

  // True when the window may close. An unattended close (a signal: nobody is at the window) aborts a running job
  // and the queue without asking and closes once the aborted job's output has arrived.
  bool FormCloseQuery(bool AUnattended = false);
  // After a finished job's output has been handled: the window waiting for an aborted job closes the waiting
  // dialog and itself.
  void JobOutputHandled();
  bool ExitOnJobQuit() const { return FExitOnJobQuit; }

 private:
  IMainFormClosing& FWindow;
  bool FExitOnJobQuit = false;

  bool BusyRoad(bool AUnattended);
  bool IdleRoad();
  void WaitForAbort();
};
