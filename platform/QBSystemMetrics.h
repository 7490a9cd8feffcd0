// Screen facts the core reads headless: system metrics, key states, monitors and the cursor position.
#pragma once

#include <cstdint>
#include <vector>

#include "QBGeometry.h"

// The metric of a system-metric index (SM_CXSCREEN = 0, ...); 0 for an index the table does not hold.
int32_t GetSystemMetric(int32_t AIndex);
// The state of a virtual key for the GUI thread: negative while down, bit 0 set while toggled on.
int16_t GetVirtualKeyState(int32_t AVirtualKey);

struct TMonitorInfo {
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  bool Primary = false;
  int32_t WorkLeft = 0, WorkTop = 0, WorkRight = 0, WorkBottom = 0;
};
std::vector<TMonitorInfo> GetMonitors();
TPoint GetCursorScreenPos();

// The front end installs the real screen later; null restores the headless answers.
struct TScreenSource {
  int32_t (*Metric)(int32_t AIndex) = nullptr;
  int16_t (*KeyState)(int32_t AVirtualKey) = nullptr;
  std::vector<TMonitorInfo> (*Monitors)() = nullptr;
  TPoint (*CursorPos)() = nullptr;
};
void SetScreenSource(const TScreenSource* ASource);
