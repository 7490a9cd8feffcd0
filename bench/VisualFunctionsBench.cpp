// The visual functions' cost from the console job to the finished drawable, against a plain loop over the same
// samples in the same run: plot(y = sin(x), 0, 1, 0.000001) built on a headless diagram by the recording front end,
// against compute(sin(i⋅0.000001), i, 0, 1000000), and a heat map of 10^6 calls of a function value, coloured and
// built as a THeatmap, against compute over the same calls. Prints "plot MS reference MS ratio R" and
// "heatmap MS reference MS ratio R" (best of three rounds each).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>

#include "QBKernel.h"
#include "qbeval_record.h"

namespace {

// One line as a console job on the kernel's worker; milliseconds until its result is delivered.
double RunJob(TQBKernel& AKernel, bool& ADelivered, const char16_t* ALine) {
  ADelivered = false;
  const auto start = std::chrono::steady_clock::now();
  AKernel.EvaluateAsync(ALine);
  TMessageWindow* w = AKernel.CallbackWindow();
  while (!ADelivered) {
    w->WaitForMessage(20);
    w->ProcessMessages();
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  TQBKernel kernel;
  std::ostringstream silent;
  TRecordingFrontEnd frontEnd(silent);
  kernel.SetOnCommand([&](uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t, intptr_t) {
    return frontEnd.Command(ACommand, AParam1, AParam2);
  });
  bool delivered = false, failed = false;
  kernel.SetOnOutput([&](const TQBKernel::TWorkQueueItem&, const TQuorbexObject* AResult) {
    failed = failed || QBOCast<TQuorbexFailure>(AResult) != nullptr;
    delivered = true;
  });
  double plot = 1e300, reference = 1e300, heatmap = 1e300, calls = 1e300;
  RunJob(kernel, delivered, u"f ≔ (x, y) ↦ x⋅y; 0");
  for (int round = 0; round < 3; ++round) {
    plot = std::min(plot, RunJob(kernel, delivered, u"plot(y = sin(x), 0, 1, 0.000001); 0"));
    reference = std::min(reference, RunJob(kernel, delivered, u"compute(sin(i⋅0.000001), i, 0, 1000000); 0"));
    heatmap = std::min(heatmap,
                       RunJob(kernel, delivered, u"heatmap((x, y) ↦ x⋅y, ❨0, 1, 0.001❩, ❨0, 1, 0.001❩); 0"));
    calls = std::min(calls, RunJob(kernel, delivered, u"compute(f(i⋅0.001, j⋅0.001), i, 0, 999, j, 0, 999); 0"));
  }
  if (failed) {
    std::fprintf(stderr, "a job failed\n");
    return 1;
  }
  std::printf("plot %.1f reference %.1f ratio %.3f\n", plot, reference, plot / reference);
  std::printf("heatmap %.1f reference %.1f ratio %.3f\n", heatmap, calls, heatmap / calls);
  return 0;
}
