// The modal-dialog watch: a history of the application's outermost modal begins and ends, and the detection of a
// long chain of dialogs opened one after another, which calls a warning slot.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

struct TModalHistoryEntry {
  // Seconds on the watch's steady clock; unused until the slot is first written.
  double Time = 0.0;
  bool IsBegin = false;
  bool Used = false;
};

struct TModalHistoryStats {
  double Span = 0.0;  // seconds from the chain's oldest begin to the scan
  int32_t Count = 0;  // dialogs begun within the chain
};

class TModalWatch {
 public:
  static constexpr int32_t HistorySize = 1024;
  // A dialog that ended this long (seconds) before the next began, or before the scan, ends the chain.
  static constexpr double ChainGap = 2.0;
  // Span reported for a chain that fills the whole ring.
  static constexpr double FullRingSpan = 21.0;
  static constexpr int32_t WarnAboveCount = 5;
  static constexpr double WarnAboveSpan = 20.0;

  // AClock: seconds of a steady clock (never set back); none: the process's steady clock.
  explicit TModalWatch(std::function<double()> AClock = nullptr);

  // While the warning runs, neither counts nor records anything.
  void NotifyModalBegin();
  // Records the outermost end, scans at every end and calls the warning slot for a qualifying chain.
  void NotifyModalEnd();
  TModalHistoryStats ScanModalHistory() const;
  bool ModalWarningActive() const { return FWarningActive; }
  int32_t ModalNesting() const { return FNesting; }

  // Called with the warning active when a chain qualifies; an exception passes on with the flag cleared.
  std::function<void()> OnModalWarning;

 private:
  std::function<double()> FClock;
  std::array<TModalHistoryEntry, HistorySize> FHistory{};
  int32_t FPos = 0;
  int32_t FNesting = 0;
  bool FWarningActive = false;

  void Record(bool AIsBegin);
};

// The process's watch, fed by the main window's modal handlers.
TModalWatch& ModalWatch();
void NotifyModalBegin();
void NotifyModalEnd();
bool ModalWarningActive();
