// Thread events: all events share one lock and one condition, so that a wait can watch several at once.
#include "QBEvent.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// Never destroyed: a thread still waiting when the process exits (a kernel left alive by a tool) would
// otherwise make the condition's destructor wait for it forever.
std::mutex& EventLock() {
  static auto* m = new std::mutex;
  return *m;
}

std::condition_variable& EventChanged() {
  static auto* c = new std::condition_variable;
  return *c;
}

}  // namespace

TEvent::TEvent(bool AManualReset, bool AInitialState) : FManualReset(AManualReset), FSignalled(AInitialState) {}

void TEvent::SetEvent() {
  {
    std::lock_guard<std::mutex> lock(EventLock());
    FSignalled = true;
  }
  EventChanged().notify_all();
}

void TEvent::ResetEvent() {
  std::lock_guard<std::mutex> lock(EventLock());
  FSignalled = false;
}

bool TEvent::IsSet() const {
  std::lock_guard<std::mutex> lock(EventLock());
  return FSignalled;
}

bool TEvent::TryConsume() {
  if (!FSignalled) return false;
  if (!FManualReset) FSignalled = false;
  return true;
}

bool TEvent::WaitFor(int32_t ATimeoutMs) { return WaitForAny({this}, ATimeoutMs) == 0; }

int32_t TEvent::WaitForAny(const std::vector<TEvent*>& AEvents, int32_t ATimeoutMs) {
  std::unique_lock<std::mutex> lock(EventLock());
  int32_t found = -1;
  auto ready = [&] {
    for (size_t i = 0; i < AEvents.size(); ++i)
      if (AEvents[i] && AEvents[i]->TryConsume()) {
        found = static_cast<int32_t>(i);
        return true;
      }
    return false;
  };
  if (ATimeoutMs < 0)
    EventChanged().wait(lock, ready);
  else
    EventChanged().wait_for(lock, std::chrono::milliseconds(ATimeoutMs), ready);
  return found;
}
