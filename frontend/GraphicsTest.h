// The scripted graphics test for a person at the screen: a fixed list of expressions drawing the system's 2D and 3D
// graphics, queued one test at a time in the kernel (F9 the next, Ctrl+F9 all the rest by themselves), with
// memory and handle counts before and after, and the main window closed at the end.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "FrontEndPorts.h"
#include "QBString.h"

class TGraphicsTest {
 public:
  // AKernel queues the commands; AClose asks the main window to close through its normal road.
  TGraphicsTest(IJobKernel& AKernel, std::function<void()> AClose);

  // The texts of the tests, in order; a last character "§" keeps the variables and visual objects for the next.
  static const std::vector<String>& Tests();
  static constexpr char16_t KeepMark = u'\u00A7';

  // Queues the set-up and the first test.
  void Start();
  // Queues the next test; past the last one, asks the main window to close (again on every further call).
  void RunNext();
  // F9: the next test; Ctrl+F9: automatic mode on, then every remaining test at once.
  void KeyF9(bool ACtrl);

  // The monitor that takes the visualization object manager: the one after the main window's (AMainMonitor, 0-based),
  // cyclically; -1 with fewer than two monitors, when nothing moves.
  static int32_t ManagerMonitor(int32_t AMainMonitor, int32_t AMonitorCount);

  // The index of the test queued last (-1 before the first).
  int32_t Position() const { return FPosition; }

 private:
  void Queue(const String& ACommand);
  IJobKernel& FKernel;
  std::function<void()> FClose;
  int32_t FPosition = -1;
  bool FKeep = false;
};
