// The main window's side of its close veto: the question and the waiting dialog, the kernel, the program editors
// and "exit.prg" as the veto's port sees them.
#pragma once

#include "MainFormCloseQuery.h"

class TQuorbexMainForm;

class TMainFormClosing : public IMainFormClosing {
 public:
  explicit TMainFormClosing(TQuorbexMainForm& AForm) : FForm(AForm) {}

  bool JobRunning() const override;
  TAbortAnswer AskAbort() override;
  void AbortAll() override;
  bool RunWaitDialog() override;
  void CloseWaitDialog() override;
  void Terminate() override;
  std::vector<std::function<bool()>> ModifiedEditorQueries() override;
  const TQuorbexObject* RunExitScript() override;
  void ShowError(const std::exception_ptr& AError) override;
  void CloseMainWindow() override;

 private:
  TQuorbexMainForm& FForm;
};
