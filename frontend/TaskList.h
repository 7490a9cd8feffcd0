// The task window's logic without a window: the lines and classes of a work-queue snapshot, the job count, which
// menu items show at a refresh and when the menu opens, the wheel's state with its sticky failure look, and the
// flash after the kernel's window last answered a call.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "QBKernel.h"

// The wheel's states, in the order of the progress wheel's own.
enum TTaskWheel : int32_t { twStopped, twRunning, twPausing, twPaused, twStopping, twFailureStopped };
// "sStopped", "sRunning", … as the wheel names them.
String TaskWheelName(TTaskWheel AState);

struct TTaskLine {
  String Text;
  String ClassName;  // ActiveTaskClass or QueuedTaskClass
  bool operator==(const TTaskLine&) const = default;
};
extern const String ActiveTaskClass;  // "Active task"
extern const String QueuedTaskClass;  // "Queued task"

// Which of the menu's commands show.
struct TTaskMenu {
  bool Pause = true, Resume = true, Abort = true, Remove = true, RemoveAll = true, SelChWarning = true;
};

class TTaskList {
 public:
  // The refresh's outcome; Changed is false for a queue notice without a kernel (nothing changes then).
  struct TRefresh {
    bool Changed = false;
    int32_t State = esReady;  // the effective state
    String StateName;  // the main window's status text
    String CountText;  // "N task(s)"
    // Set for a state report only: the state the wheel takes from ACurrentWheel.
    std::optional<TTaskWheel> Wheel;
  };

  // The state a refresh shows: a state report's AState (0 … 4); for a queue notice (−1) the kernel's current state
  // AKernelState, none without a kernel.
  static std::optional<int32_t> EffectiveState(int32_t AState, std::optional<TExecState> AKernelState);
  // One line per job: "▶ " for a job the worker has taken, the command and a space, the state's name on line 0 only;
  // "(No tasks)" for none.
  static std::vector<TTaskLine> LinesOf(const std::vector<TQBKernel::TWorkQueueItem>& ATasks, int32_t AState);

  // Takes the snapshot. ASelectedBefore/ASelectedAfter: the list's selected line before the refresh and after the
  // new lines are in (−1 for none).
  TRefresh Refresh(const std::vector<TQBKernel::TWorkQueueItem>& ATasks, std::optional<TExecState> AKernelState,
                   int32_t AState, bool AError, TTaskWheel ACurrentWheel, int32_t ASelectedBefore,
                   int32_t ASelectedAfter = -1);
  // The menu as it opens: AFirstKernelState is the state of the first job's kernel now.
  void BeforePopup(int32_t ASelected, std::optional<TExecState> AFirstKernelState);

  const TTaskMenu& Menu() const { return FMenu; }
  const std::vector<TQBKernel::TWorkQueueItem>& Tasks() const { return FTasks; }
  // The job the selected line shows (Abort, Remove, Del, the balloon); null outside the list.
  const TQBKernel::TWorkQueueItem* JobAt(int32_t ALine) const;
  // The first job's kernel, which Pause, Resume and Remove all act on; null for an empty list.
  TQBKernel* FirstKernel() const { return FTasks.empty() ? nullptr : FTasks.front().Kernel; }

  // The wheel's state for a state report.
  static TTaskWheel WheelFor(TExecState AState, bool AError, TTaskWheel ACurrent);
  // The centre's opacity ANow − ALastSent milliseconds after the kernel's window last answered a call from
  // another thread: 1 at once, fading to nothing within 200 ms; none afterwards.
  static std::optional<double> FlashOpacity(uint64_t ANow, uint64_t ALastSent);

 private:
  std::vector<TQBKernel::TWorkQueueItem> FTasks;
  TTaskMenu FMenu;
  TGUID JobUID(int32_t ALine) const;
};
