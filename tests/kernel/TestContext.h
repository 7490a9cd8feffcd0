// A test double of the kernel's execution context: variables, recursion depth, abort and pause with events.
#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>

#include "QBKernelServices.h"

// Supplies an execution context whose variables, depth and flags a test sets and reads directly.
// For a pause, the worker reports through NotifyPause and blocks in WaitForEither, while the
// test's thread sets an event in SignalWhenPaused and wakes it. FMutex guards FPaused and
// Signalled, which are plain bools.
class TTestEvent : public TKernelEvent {
 public:
  bool Signalled = false;
};

class TTestContext : public TExecutionContextRef {
 public:
  std::map<String, TQBObjectPtr> Variables;
  int32_t Depth = 0;
  int32_t MaxDepthSeen = 0;
  std::atomic<bool> Abort{false};
  std::atomic<bool> Pause{false};
  std::atomic<int> Pauses{0}, Resumes{0};
  TTestEvent ResumeEv, AbortEv;
  bool HasEvents = true;

  bool Perform(int32_t, intptr_t, intptr_t, intptr_t, intptr_t) override { return false; }
  bool TryGetVariable(const String& AName, const TQuorbexObject*& AValue) override {
    const auto it = Variables.find(AName);
    if (it == Variables.end()) return false;
    // The map keeps ownership; the caller's pointer is good until the entry is replaced or erased.
    AValue = it->second.get();
    return true;
  }
  void EnterFcn() override {
    if (++Depth > MaxDepthSeen) MaxDepthSeen = Depth;
  }
  void LeaveFcn() override { --Depth; }
  int32_t RecursionDepth() override { return Depth; }
  bool AbortCurrent() override { return Abort; }
  bool EnterPause() override { return Pause; }
  TKernelEvent* AbortCurrentEvent() override { return HasEvents ? &AbortEv : nullptr; }
  TKernelEvent* ResumeEvent() override { return HasEvents ? &ResumeEv : nullptr; }
  void NotifyPause() override {
    ++Pauses;
    std::lock_guard<std::mutex> lock(FMutex);
    FPaused = true;
    FChanged.notify_all();
  }
  void NotifyResume() override { ++Resumes; }
  int32_t WaitForEither(TKernelEvent* AFirst, TKernelEvent* ASecond) override {
    std::unique_lock<std::mutex> lock(FMutex);
    // The casts require events of this class, such as the two this context hands out.
    auto* a = static_cast<TTestEvent*>(AFirst);
    auto* b = static_cast<TTestEvent*>(ASecond);
    // The condition is tested before sleeping, so a signal that came earlier is not missed.
    FChanged.wait(lock, [&] { return a->Signalled || b->Signalled; });
    // The first event wins when both are signalled.
    return a->Signalled ? 0 : 1;
  }

  // From another thread: waits until the worker is paused, then signals the event.
  void SignalWhenPaused(TTestEvent& AEvent) {
    std::unique_lock<std::mutex> lock(FMutex);
    FChanged.wait(lock, [&] { return FPaused; });
    AEvent.Signalled = true;
    FChanged.notify_all();
  }

 private:
  std::mutex FMutex;
  std::condition_variable FChanged;
  bool FPaused = false;
};
