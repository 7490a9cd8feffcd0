// TQuorbexMainForm: closing — the veto on every close request, the wait for an aborted job and what an accepted
// close does.
#include "MainFormClose.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include "ClientDefs.h"
#include "MainForm.h"
#include "ProgramEditorForm.h"
#include "QtText.h"
#include "QuorbexApplication.h"
#include "TDMB.h"
#include "TaskForm.h"
#include "TextEditor.h"

bool TMainFormClosing::JobRunning() const { return FForm.Kernel() && FForm.Kernel()->AsyncRunning(); }

TAbortAnswer TMainFormClosing::AskAbort() {
  // A box that cannot be shown reports Cancel, which counts as No.
  switch (MsgBox(u"Do you want to terminate the current computation and remove any queued jobs?")
              .YesNoCancel()
              .Execute(nullptr)) {
    case mrYes: return TAbortAnswer::Yes;
    case mrNo: return TAbortAnswer::No;
    default: return TAbortAnswer::Cancel;
  }
}

void TMainFormClosing::AbortAll() {
  if (FForm.Kernel()) FForm.Kernel()->AbortAll();
}

bool TMainFormClosing::RunWaitDialog() {
  TTaskDialog dialog;
  dialog.Caption = FromQStr(FForm.windowTitle());
  dialog.Title = u"Waiting for the current computation to be aborted...";
  dialog.Buttons = {{u"Terminate Quorbex immediately", mrAbort, false}, {u"Cancel", mrCancel, false}};
  dialog.Flags = FlagSet({tfAllowDialogCancellation, tfPositionRelativeToWindow});
  dialog.OnDialogConstructed = [this](TTaskDialog&, QWidget& AWindow) { FForm.FQuittingWindow = &AWindow; };
  dialog.OnDialogDestroyed = [this](TTaskDialog&) { FForm.FQuittingWindow = nullptr; };
  struct TReset {
    QPointer<QWidget>& Window;
    ~TReset() { Window = nullptr; }
  } reset{FForm.FQuittingWindow};
  return ExecuteModal(dialog) && dialog.ModalResult == mrAbort;
}

void TMainFormClosing::CloseWaitDialog() {
  // Posted: the dialog ends in its own loop once the output handler has returned.
  if (QWidget* w = FForm.FQuittingWindow)
    QTimer::singleShot(0, w, [dialog = QPointer<QWidget>(w)] {
      if (dialog) dialog->close();
    });
}

void TMainFormClosing::Terminate() { FForm.FExit(1); }

std::vector<std::function<bool()>> TMainFormClosing::ModifiedEditorQueries() {
  std::vector<std::function<bool()>> queries;
  for (TProgramEditor* e : FForm.ProgramEditors())
    if (e->Modified()) queries.push_back([editor = QPointer<TProgramEditor>(e)] { return !editor || editor->CloseQuery(); });
  return queries;
}

const TQuorbexObject* TMainFormClosing::RunExitScript() { return FForm.RunScriptFile(u"exit.prg", true); }

void TMainFormClosing::ShowError(const std::exception_ptr& AError) { ApplicationEventsException(AError); }

void TMainFormClosing::CloseMainWindow() {
  // Qt does not deliver a close request to a window whose close is under way: the nested close that the aborted
  // job's output makes inside the waiting dialog is decided here, and the outer close carries it out.
  if (FForm.FCloseDepth > 0) {
    if (FForm.FCloseQuery->FormCloseQuery()) FForm.FNestedCloseAccepted = true;
  } else {
    FForm.close();
  }
}

void TQuorbexMainForm::closeEvent(QCloseEvent* AEvent) {
  ++FCloseDepth;
  bool canClose = false;
  try {
    canClose = FCloseQuery->FormCloseQuery(FUnattendedClose);
  } catch (...) {
    --FCloseDepth;
    FNestedCloseAccepted = false;
    throw;
  }
  --FCloseDepth;
  if (!std::exchange(FNestedCloseAccepted, false) && !canClose) {
    AEvent->ignore();
    return;
  }
  FormClose();
  QWidget::closeEvent(AEvent);
  // The program ends with its main window, whatever other windows (a documentation browser, which has no owner)
  // are still open. Not quit(): that would close each window once more, and a program editor would ask again.
  QCoreApplication::exit(0);
}

bool TQuorbexMainForm::CloseBySignal() {
  FUnattendedClose = true;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{FUnattendedClose};
  return close();
}

void TQuorbexMainForm::FormClose() {
  if (teConsole) teConsole->RemoveSizeHooks();
  if (TaskFrm && TaskFrm->teTasks) TaskFrm->teTasks->RemoveSizeHooks();
  // The kernel's history setting and everything pending go out now; a failed write is shown, the window closes.
  DelaySaveSettings(csSaveHistory);
  try {
    DelaySaveSettingsTimerTimer();
  } catch (...) {
    ApplicationEventsException(std::current_exception());
  }
}
