// A kernel on its worker thread whose delivered results a test collects while it pumps the callback window.
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "QBFailures.h"
#include "QBKernel.h"

// Pumps AKernel's callback window until APred holds, at most ATimeout; whether it holds.
template <class P>
bool PumpKernelUntil(TQBKernel& AKernel, P APred, std::chrono::milliseconds ATimeout) {
  const auto end = std::chrono::steady_clock::now() + ATimeout;
  while (!APred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    AKernel.CallbackWindow()->WaitForMessage(5);
    AKernel.CallbackWindow()->ProcessMessages();
  }
  return true;
}

// A kernel whose queued results the test collects on its own thread.
struct TWorkerKernel {
  std::vector<std::pair<std::chrono::steady_clock::time_point, TQBObjectPtr>> Deliveries;
  TQBKernel K;

  TWorkerKernel() {
    K.SetOnOutput([this](const TQBKernel::TWorkQueueItem&, const TQuorbexObject* AResult) {
      Deliveries.emplace_back(std::chrono::steady_clock::now(), AResult ? AResult->Clone() : nullptr);
    });
  }
  template <class P>
  bool PumpUntil(P APred, std::chrono::milliseconds ATimeout) {
    return PumpKernelUntil(K, APred, ATimeout);
  }
  void PumpFor(std::chrono::milliseconds ATime) {
    const auto end = std::chrono::steady_clock::now() + ATime;
    PumpUntil([&] { return std::chrono::steady_clock::now() > end; }, ATime + std::chrono::milliseconds(1000));
  }
  std::string Result(size_t AIndex) const {
    const TQuorbexObject* r = Deliveries[AIndex].second.get();
    if (const auto* f = QBOCast<TQuorbexFailure>(r)) return "failure: " + Utf16ToUtf8(f->FailureReason());
    if (!r) return "(nil)";
    return r->Is<TQuorbexNullObject>() ? "null" : Utf16ToUtf8(r->ToString());
  }
};
