// The private kernels that evaluate documentation examples: restricted, time-limited, behind a small interface.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "QBObjects.h"
#include "QBString.h"

class TQBKernel;

// What a topic's examples are evaluated by; tests give fakes.
class IDocExampleKernel {
 public:
  virtual ~IDocExampleKernel() = default;
  // The value of the code (the caller's), or nullptr when it cannot be evaluated: it does not parse, raises, or
  // runs past the time limit.
  virtual TQBObjectPtr Evaluate(const String& ACode) = 0;
  // Like Evaluate, but what keeps the code from a value raises with its reason (the Run button's and the hypertext
  // compile's way). By default a missing value raises "Couldn't evaluate expression.".
  virtual TQBObjectPtr EvaluateOrRaise(const String& ACode);
};

// Made when a topic evaluates its first example; it serves every later one of that topic.
using TDocKernelFactory = std::function<std::unique_ptr<IDocExampleKernel>()>;

// A kernel of its own, evaluating on its worker while the calling thread waits and serves the kernel's callback
// window. Restricted: the front end's shell, message and input boxes, dialogs and restarts answer false, and
// functions that write files refuse. Past the limit the job is aborted.
class TDocExampleKernel : public IDocExampleKernel {
 public:
  static constexpr uint32_t DefaultTimeLimitMs = 10000;
  explicit TDocExampleKernel(bool ARestricted = true, uint32_t ATimeLimitMs = DefaultTimeLimitMs);
  ~TDocExampleKernel() override;
  TQBObjectPtr Evaluate(const String& ACode) override;
  // A failure to parse or the time limit raises with its reason.
  TQBObjectPtr EvaluateOrRaise(const String& ACode) override;
  // The kernel itself, for what its owner adds to it (the front end's property store).
  TQBKernel& Kernel();

 private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

// The factory of restricted, time-limited example kernels.
TDocKernelFactory DocExampleKernels();
