// Screen facts the core reads headless: system metrics, key states, monitors and the cursor position.
#include "QBSystemMetrics.h"

#include <atomic>
#include <utility>

#include "QBKeyboard.h"

namespace {

// Headless answers: one 1024 × 768 screen without mouse; the front end installs the real screen later.
constexpr int32_t kScreenWidth = 1024, kScreenHeight = 768;
constexpr std::pair<int32_t, int32_t> kHeadlessMetrics[] = {
    {0, kScreenWidth}, {1, kScreenHeight},  // SM_CXSCREEN, SM_CYSCREEN
    {2, 17}, {3, 17}, {4, 23}, {5, 1}, {6, 1}, {7, 3}, {8, 3}, {9, 17}, {10, 17}, {11, 32}, {12, 32}, {13, 32},
    {14, 32}, {15, 20}, {16, kScreenWidth}, {17, kScreenHeight - 23}, {20, 17}, {21, 17}, {28, 136}, {29, 39},
    {30, 36}, {31, 22}, {32, 4}, {33, 4}, {34, 136}, {35, 39}, {36, 4}, {37, 4}, {38, 75}, {39, 75}, {45, 2},
    {46, 2}, {47, 160}, {48, 28}, {49, 16}, {50, 16}, {51, 23}, {52, 22}, {53, 22}, {54, 19}, {55, 19},
    {56, 8}, {57, 160}, {58, 28}, {59, kScreenWidth + 12}, {60, kScreenHeight + 12}, {61, kScreenWidth + 8},
    {62, kScreenHeight + 8}, {68, 4}, {69, 4}, {71, 15}, {72, 15}, {78, kScreenWidth}, {79, kScreenHeight},
    {80, 1}, {81, 1}, {83, 1}, {84, 1}, {92, 4},
};

std::atomic<const TScreenSource*> Source{nullptr};

}  // namespace

void SetScreenSource(const TScreenSource* ASource) { Source.store(ASource); }

int32_t GetSystemMetric(int32_t AIndex) {
  if (const TScreenSource* s = Source.load(); s && s->Metric) return s->Metric(AIndex);
  for (const auto& [index, value] : kHeadlessMetrics)
    if (index == AIndex) return value;
  return 0;
}

int16_t GetVirtualKeyState(int32_t AVirtualKey) {
  if (const TScreenSource* s = Source.load(); s && s->KeyState) return s->KeyState(AVirtualKey);
  // No key is down headless; the lock keys report their toggle state.
  return KeyToggled(AVirtualKey) ? 1 : 0;
}

std::vector<TMonitorInfo> GetMonitors() {
  if (const TScreenSource* s = Source.load(); s && s->Monitors) return s->Monitors();
  return {TMonitorInfo{0, 0, kScreenWidth, kScreenHeight, true, 0, 0, kScreenWidth, kScreenHeight}};
}

TPoint GetCursorScreenPos() {
  if (const TScreenSource* s = Source.load(); s && s->CursorPos) return s->CursorPos();
  return {kScreenWidth / 2, kScreenHeight / 2};
}
