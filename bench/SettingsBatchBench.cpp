// The settings saver's batching: 1000 delayed saves 1 ms apart followed by the timer's tick, against the same
// changes each saved at once; the store's file rewrites of each and their ratio, and the rewrites of one save of all
// eleven settings. Prints its figures as NAME VALUE lines.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <unistd.h>

#include "ClientSettings.h"
#include "QBRegistry.h"
#include "QBTimer.h"

namespace {

using TClock = std::chrono::steady_clock;

// The settings of a window in memory.
struct TMemoryTarget : IClientSettingsTarget {
  // The one setting that changes during the run; the other getters return constants and their
  // setters drop the value.
  int32_t Zoom = 100;
  bool CanSave() const override { return true; }
  int32_t ConsoleZoom() const override { return Zoom; }
  void SetConsoleZoom(int32_t AValue) override { Zoom = AValue; }
  bool ConsoleOverwrite() const override { return false; }
  void SetConsoleOverwrite(bool) override {}
  bool MathInputMode() const override { return true; }
  void SetMathInputMode(bool) override {}
  bool ConsoleHiddenChars() const override { return false; }
  void SetConsoleHiddenChars(bool) override {}
  bool ConsoleLineHighlight() const override { return false; }
  void SetConsoleLineHighlight(bool) override {}
  bool ConsoleCaretBeyondEOL() const override { return false; }
  void SetConsoleCaretBeyondEOL(bool) override {}
  TFormState FormState() const override { return TFormState::Normal; }
  void SetFormMaximized(bool) override {}
  int32_t FormWidth() const override { return 980; }
  int32_t FormHeight() const override { return 725; }
  void SetFormWidth(int32_t) override {}
  void SetFormHeight(int32_t) override {}
  bool StatusBarVisible() const override { return true; }
  void SetStatusBarVisible(bool) override {}
  bool SaveHistory() const override { return true; }
  void SetSaveHistory(bool) override {}
  TColor UxColor() const override { return 0x646492; }
  void SetUxColor(TColor) override {}
};

// A timer on the steady clock that the loop polls, as the event loop would.
struct TPolledTimer : TTimer {
  bool On = false;
  TClock::time_point Due;
  bool Enabled() const override { return On; }
  // Each enabling moves the due time, also when the timer is already on: with an interval of 1000
  // ms, enabled at 0 ms and again at 400 ms, it falls due at 1400 ms. The interval is read here,
  // so changing it later does not move a due time already set.
  void SetEnabled(bool AValue) override {
    On = AValue;
    if (On) Due = TClock::now() + std::chrono::milliseconds(Interval());
  }
  // Runs the handler on the caller's thread and leaves On as it is: the timer repeats at every
  // poll until the handler disables it.
  void Poll() {
    if (On && TClock::now() >= Due) OnTimer(this);
  }
};

}  // namespace

int main() {
  // A writable array, because mkdtemp replaces the X's in place.
  char tmpl[] = "/tmp/qbsettingsbenchXXXXXX";
  const std::string dir = mkdtemp(tmpl);
  TRegistryStore store(Utf8ToUtf16(dir + "/registry"));
  store.CreateKey(TRegRoot::CurrentUser, ClientSettingsKey);
  TMemoryTarget target;
  TPolledTimer timer;
  timer.SetInterval(1000);
  TClientSettingsKeeper keeper(target, store);
  keeper.SetTimer(&timer);

  // Rewrites is a running count, so each phase takes its own start value; what creating the key
  // cost stays outside the figures.
  uint64_t start = store.Rewrites();
  const auto t0 = TClock::now();
  for (int i = 0; i < 1000; ++i) {
    // Runs from 100 to 499 and starts over (i = 399 gives 499, i = 400 gives 100), so two
    // successive saves never carry the same zoom.
    target.Zoom = 100 + i % 400;
    keeper.DelaySaveSettings(csConsoleZoom);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Polled after every change, so a tick that falls due between two changes is delivered there
    // and its rewrites count too.
    timer.Poll();
  }
  // The pending save happens only in the timer's tick; reading the count before it would miss that
  // rewrite. The loop relies on the handler turning the timer off.
  while (timer.On) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    timer.Poll();
  }
  const double batchedMs = std::chrono::duration<double, std::milli>(TClock::now() - t0).count();
  const uint64_t batched = store.Rewrites() - start;

  start = store.Rewrites();
  const auto t1 = TClock::now();
  for (int i = 0; i < 1000; ++i) {
    target.Zoom = 100 + i % 400;
    keeper.SaveSettings(csConsoleZoom);
    // The same pause as in the delayed run; both times therefore include at least a second of
    // sleeping, and the delayed one also the wait for the last tick.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const double directMs = std::chrono::duration<double, std::milli>(TClock::now() - t1).count();
  const uint64_t direct = store.Rewrites() - start;

  start = store.Rewrites();
  keeper.SaveSettings(AllClientSettings);
  const uint64_t all = store.Rewrites() - start;
  std::filesystem::remove_all(dir);

  // With no immediate rewrites the ratio is set to 0 instead of dividing by zero.
  const double ratio = direct ? static_cast<double>(batched) / static_cast<double>(direct) : 0.0;
  std::printf("delayed_rewrites %llu\nimmediate_rewrites %llu\nratio %.4f\nall_eleven_rewrites %llu\n",
              static_cast<unsigned long long>(batched), static_cast<unsigned long long>(direct), ratio,
              static_cast<unsigned long long>(all));
  std::printf("delayed_ms %.0f\nimmediate_ms %.0f\n", batchedMs, directMs);
  // The exit status makes the run a check: with one delayed rewrite, 1000 immediate ones give
  // 0.001 and pass, while 999 give about 0.001001 and return 1.
  return batched == 1 && all == 1 && ratio <= 0.001 ? 0 : 1;
}
