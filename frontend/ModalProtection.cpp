// The modal-dialog watch: recording, the chain scan and the warning.
#include "ModalProtection.h"

#include <chrono>
#include <cmath>

namespace {

// Counts nested modal dialogs and records just the outermost begins and ends, with their times, in
// a ring. Each end scans the ring backwards from the newest entry, and a long enough chain of
// dialogs calls the warning slot.
double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

TModalWatch::TModalWatch(std::function<double()> AClock) : FClock(AClock ? std::move(AClock) : SteadySeconds) {}

void TModalWatch::Record(bool AIsBegin) {
  FPos = (FPos + 1) % HistorySize;
  FHistory[FPos] = TModalHistoryEntry{FClock(), AIsBegin, true};
}

void TModalWatch::NotifyModalBegin() {
  // Dialogs the warning itself opens must not touch the nesting count; begin and end both skip, so
  // it stays balanced.
  if (FWarningActive) return;
  if (++FNesting == 1) Record(true);
}

void TModalWatch::NotifyModalEnd() {
  if (FWarningActive) return;
  if (--FNesting == 0) Record(false);
  const TModalHistoryStats stats = ScanModalHistory();
  if (stats.Count <= WarnAboveCount || stats.Span <= WarnAboveSpan) return;
  FWarningActive = true;
  struct TClear {
    bool& Flag;
    ~TClear() { Flag = false; }
  } clear{FWarningActive};
  if (OnModalWarning) OnModalWarning();
}

TModalHistoryStats TModalWatch::ScanModalHistory() const {
  TModalHistoryStats stats;
  const double now = FClock();
  double reference = now;
  for (int32_t i = 0; i < HistorySize; ++i) {
    // The added HistorySize keeps the index non-negative: position 0 and i = 1 give -1, then 1023.
    const TModalHistoryEntry& e = FHistory[((FPos - i) % HistorySize + HistorySize) % HistorySize];
    if (!e.Used) return stats;
    if (e.IsBegin) {
      stats.Span = std::fabs(now - e.Time);
      ++stats.Count;
      reference = e.Time;
    } else if (std::fabs(reference - e.Time) >= ChainGap) {
      return stats;
    }
  }
  // No gap or unused slot was met. FullRingSpan exceeds WarnAboveSpan, so the span condition
  // holds.
  stats.Span = FullRingSpan;
  return stats;
}

TModalWatch& ModalWatch() {
  static TModalWatch watch;
  return watch;
}

void NotifyModalBegin() { ModalWatch().NotifyModalBegin(); }
void NotifyModalEnd() { ModalWatch().NotifyModalEnd(); }
bool ModalWarningActive() { return ModalWatch().ModalWarningActive(); }
