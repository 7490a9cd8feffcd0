// TTaskFrm: the "Tasks" window — the kernel's running and queued jobs in a list, its state on a progress wheel and
// in the status bars, and the commands that pause, resume, abort, remove and clear them.
#pragma once

#include <QWidget>

#include <vector>

#include "QBKernel.h"
#include "TaskList.h"

class QAction;
class QLabel;
class QMenu;
class TSProgressIndicator;
class TTextEditor;

class TTaskFrm : public QWidget {
  Q_OBJECT
 public:
  // Hidden until the main window docks it. APixelsPerInch 0 takes the screen's.
  explicit TTaskFrm(QWidget* AOwner, int32_t APixelsPerInch = 0);
  ~TTaskFrm() override;

  // A state report (AState 0 … 4) or a queue notice (−1) with the kernel's snapshot: the list, the menu, both
  // status texts and, for a report, the wheel.
  void UpdateTasks(const std::vector<TQBKernel::TWorkQueueItem>& ATasks, TQBKernel* AKernel, TExecStateEx AState,
                   bool AError);

  void mnuPauseClick();
  void mnuResumeClick();
  void mnuRemoveAllClick();
  void AbortSelected();
  void teTasksListBoxSelect();
  void teTasksBeforeContextPopup();
  bool ProgressWheelDynGetFilled(double& AOpacity);

  const TTaskList& Logic() const { return FLogic; }
  // The kernel's tick source for the flash (the system's tick count; a test's clock).
  std::function<uint64_t()> TickCount;

  QMenu* pmTasks = nullptr;
  QAction *mnuAbort = nullptr, *mnuRemove = nullptr, *N1 = nullptr, *mnuRemoveAll = nullptr,
          *mnuSelChWarning = nullptr, *N2 = nullptr, *mnuPause = nullptr, *mnuResume = nullptr;
  TSProgressIndicator* ProgressWheel = nullptr;
  QWidget* Panel1 = nullptr;
  TTextEditor* teTasks = nullptr;
  QLabel* StatusBar = nullptr;

 protected:
  void showEvent(QShowEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  int32_t FPixelsPerInch;
  TTaskList FLogic;
  void ApplyMenu();
};

// The program's one task window; null before it is created and after it is gone.
extern TTaskFrm* TaskFrm;
