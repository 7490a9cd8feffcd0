// The task window's logic.
#include "TaskList.h"

#include "QBFormat.h"

// Decides what the task window shows from a snapshot of the work queue, without touching a widget.
// The window puts the lines from LinesOf into its list first; Refresh then stores the snapshot in
// FTasks and sets FMenu, and BeforePopup later works out the menu again from that snapshot. Line n
// of the list stands for FTasks[n], which is how JobAt finds the job for the menu, the commands
// and the balloon.
const String ActiveTaskClass = u"Active task";
const String QueuedTaskClass = u"Queued task";

String TaskWheelName(TTaskWheel AState) {
  static const char16_t* const Names[] = {u"sStopped", u"sRunning",  u"sPausing",
                                          u"sPaused",  u"sStopping", u"sFailureStopped"};
  // The names stand in the order of TTaskWheel; a value outside the enumeration gives an empty
  // string.
  return AState >= twStopped && AState <= twFailureStopped ? Names[AState] : u"";
}

TGUID TTaskList::JobUID(int32_t ALine) const {
  const TQBKernel::TWorkQueueItem* job = JobAt(ALine);
  // The all-zero UID means "no job here", and Refresh tests for it.
  return job ? job->UID : TGUID{};
}

const TQBKernel::TWorkQueueItem* TTaskList::JobAt(int32_t ALine) const {
  return ALine >= 0 && static_cast<size_t>(ALine) < FTasks.size() ? &FTasks[static_cast<size_t>(ALine)] : nullptr;
}

std::optional<int32_t> TTaskList::EffectiveState(int32_t AState, std::optional<TExecState> AKernelState) {
  if (AState >= esReady && AState <= esAborting) return AState;
  if (AKernelState) return *AKernelState;
  return std::nullopt;
}

std::vector<TTaskLine> TTaskList::LinesOf(const std::vector<TQBKernel::TWorkQueueItem>& ATasks, int32_t AState) {
  std::vector<TTaskLine> lines;
  for (size_t i = 0; i < ATasks.size(); ++i) {
    const TQBKernel::TWorkQueueItem& job = ATasks[i];
    const bool active = job.Dequeued != 0;
    lines.push_back({(active ? u"\u25B6 " : u"") + job.Cmd + u" " + (i == 0 ? ExecStateName(AState) : String()),
                     active ? ActiveTaskClass : QueuedTaskClass});
  }
  if (ATasks.empty()) lines.push_back({u"(No tasks)", QueuedTaskClass});
  return lines;
}

TTaskList::TRefresh TTaskList::Refresh(const std::vector<TQBKernel::TWorkQueueItem>& ATasks,
                                       std::optional<TExecState> AKernelState, int32_t AState, bool AError,
                                       TTaskWheel ACurrentWheel, int32_t ASelectedBefore, int32_t ASelectedAfter) {
  TRefresh r;
  // Has to be taken before FTasks is replaced below, since JobUID looks the line up in the stored
  // snapshot.
  const TGUID before = JobUID(ASelectedBefore);
  const std::optional<int32_t> state = EffectiveState(AState, AKernelState);
  if (!state) return r;
  // For a queue notice −1 never equals the effective state, so this is false and the wheel is left
  // alone.
  const bool report = AState == *state;
  r.Changed = true;
  r.State = *state;
  FTasks = ATasks;

  // A different job under the selection than before: the menu warns instead of acting on it.
  const TGUID after = JobUID(ASelectedAfter);
  if (before != TGUID{} && after != TGUID{} && before != after) {
    FMenu.Abort = FMenu.Remove = false;
    FMenu.SelChWarning = true;
  } else {
    FMenu.Abort = !FTasks.empty() && ASelectedAfter == 0;
    FMenu.Remove = !FTasks.empty() && ASelectedAfter > 0 && JobAt(ASelectedAfter);
  }
  FMenu.RemoveAll = FTasks.size() > 1;
  r.StateName = ExecStateName(r.State);
  r.CountText = Format(u"%d task(s)", static_cast<int64_t>(ATasks.size()));
  if (report) r.Wheel = WheelFor(static_cast<TExecState>(AState), AError, ACurrentWheel);
  return r;
}

void TTaskList::BeforePopup(int32_t ASelected, std::optional<TExecState> AFirstKernelState) {
  const bool any = !FTasks.empty();
  // An empty optional compares unequal to any state, so without a kernel both Pause and Resume are
  // hidden.
  FMenu.Pause = any && AFirstKernelState == esRunning;
  FMenu.Resume = any && AFirstKernelState == esPaused;
  FMenu.Abort = any && ASelected == 0;
  FMenu.Remove = any && ASelected > 0 && JobAt(ASelected);
  FMenu.RemoveAll = FTasks.size() > 1;
  FMenu.SelChWarning = false;
}

TTaskWheel TTaskList::WheelFor(TExecState AState, bool AError, TTaskWheel ACurrent) {
  switch (AState) {
    case esReady:
      if (AError) return twFailureStopped;
      // The failure look is sticky: a ready report without an error keeps it. It goes once another
      // state is reported, so failure, running, ready ends in twStopped.
      return ACurrent == twFailureStopped ? twFailureStopped : twStopped;
    case esRunning: return twRunning;
    case esPausing: return twPausing;
    case esPaused: return twPaused;
    case esAborting: return twStopping;
  }
  return ACurrent;
}

std::optional<double> TTaskList::FlashOpacity(uint64_t ANow, uint64_t ALastSent) {
  // The unsigned difference is read as signed: a clock of 1000 and a stamp of 1005 give −5, which
  // counts as now. An elapsed time of 50 gives an opacity of 0.75.
  const int64_t elapsed = static_cast<int64_t>(ANow - ALastSent);
  if (elapsed >= 200) return std::nullopt;
  // A stamp newer than the clock (another processor's tick) counts as now.
  return elapsed <= 0 ? 1.0 : 1.0 - static_cast<double>(elapsed) / 200;
}
