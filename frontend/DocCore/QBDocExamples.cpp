// Documentation examples evaluated by private kernels on their workers, restricted and within a time limit.
#include "QBDocExamples.h"

#include <chrono>

#include "QBDoc.h"
#include "QBFormat.h"

#include "QBKernel.h"
#include "QBKernelChannel.h"
#include "QBMessageWindow.h"
#include "QBParser.h"

namespace {

// The front end's commands an example must not reach: the shell, message and input boxes, restarts, dialogs.
bool RefusedInExamples(uint32_t ACommand) {
  switch (ACommand) {
    case pcShellExecute:
    case pcMessageBox:
    case pcInputBox:
    case pcRunSelfTest:
    case pcRunGraphicsTest:
    case pcColorDialog:
    case pcFontDialog:
    case pcFileDialog:
      return true;
    default:
      return false;
  }
}

}  // namespace

TQBObjectPtr IDocExampleKernel::EvaluateOrRaise(const String& ACode) {
  TQBObjectPtr result = Evaluate(ACode);
  if (!result) throw Exception(u"Couldn't evaluate expression.");
  return result;
}

struct TDocExampleKernel::TImpl {
  TQBKernel Kernel;
  uint32_t TimeLimitMs;
  bool Delivered = false;
  TQBObjectPtr Result;
};

TDocExampleKernel::TDocExampleKernel(bool ARestricted, uint32_t ATimeLimitMs) : FImpl(std::make_unique<TImpl>()) {
  FImpl->TimeLimitMs = ATimeLimitMs;
  TQBKernel& kernel = FImpl->Kernel;
  kernel.SetRestricted(ARestricted);
  if (ARestricted)
    kernel.SetOnCommand([](uint32_t ACommand, intptr_t, intptr_t, intptr_t, intptr_t) -> TCmdRes {
      if (RefusedInExamples(ACommand)) return false;
      return TCmdRes::Unhandled();
    });
  kernel.SetOnOutput([impl = FImpl.get()](const TQBKernel::TWorkQueueItem&, const TQuorbexObject* AResult) {
    impl->Result = AResult ? AResult->Clone() : nullptr;
    impl->Delivered = true;
  });
}

TDocExampleKernel::~TDocExampleKernel() = default;

TQBKernel& TDocExampleKernel::Kernel() { return FImpl->Kernel; }

TQBObjectPtr TDocExampleKernel::EvaluateOrRaise(const String& ACode) {
  // Text that does not parse is no example; the worker would turn it into a failure value.
  (void)ParseExpression(ACode);
  TImpl& impl = *FImpl;
  impl.Delivered = false;
  impl.Result.reset();
  const TQBKernel::TWorkQueueItem item = impl.Kernel.EvaluateAsync(ACode);
  if (!item.Kernel) throw Exception(u"Couldn't evaluate expression.");
  TMessageWindow* window = impl.Kernel.CallbackWindow();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(impl.TimeLimitMs);
  bool aborted = false;
  // The worker's requests (console output, properties, the job's result) are served here while the caller waits.
  for (;;) {
    window->ProcessMessages();
    if (impl.Delivered && !impl.Kernel.AsyncRunning()) break;
    if (aborted && impl.Kernel.State() == esReady && impl.Kernel.WorkQueue().empty()) break;
    if (!aborted && std::chrono::steady_clock::now() >= deadline) {
      impl.Kernel.AbortCurrent();
      aborted = true;
    }
    window->WaitForMessage(20);
  }
  window->ProcessMessages();
  if (aborted)
    throw EDocException(Format(u"The evaluation took longer than %d s and was aborted.", int32_t(impl.TimeLimitMs / 1000)));
  return std::move(impl.Result);
}

TQBObjectPtr TDocExampleKernel::Evaluate(const String& ACode) {
  try {
    return EvaluateOrRaise(ACode);
  } catch (const Exception&) {
    return nullptr;
  }
}

TDocKernelFactory DocExampleKernels() {
  return [] { return std::make_unique<TDocExampleKernel>(); };
}
