// Per-thread floating-point mode and the flag checks that stand in for unmasked FP exceptions.
#include "QBFpMode.h"

#include <cfenv>

#include "QBException.h"

thread_local TFpMode QBFpModeDetail::tlMode = TFpMode::fpGui;

namespace {
using QBFpModeDetail::tlMode;
constexpr int kFaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
// The inline check in the header tests the literal 0x0D against the registers; this ties it to the
// FE_ constants used here.
static_assert(kFaultFlags == 0x0D, "FpFaultPending reads the flags at these bits");
}  // namespace

void SetFpMode(TFpMode mode) noexcept { tlMode = mode; }

void FpClearFlags() noexcept { std::feclearexcept(kFaultFlags); }

void FpCheck() {
  const int flags = std::fetestexcept(kFaultFlags);
  if (flags == 0) return;
  // Cleared before the mode test and before a throw, so a reported fault is not raised again by
  // the next check.
  std::feclearexcept(kFaultFlags);
  if (tlMode != TFpMode::fpWorker) return;
  if (flags & FE_INVALID) throw EInvalidOp();
  if (flags & FE_DIVBYZERO) throw EZeroDivide();
  throw EOverflow();
}

void FpRaiseInvalid() {
  if (tlMode == TFpMode::fpWorker) throw EInvalidOp();
}

void FpRaiseZeroDivide() {
  if (tlMode == TFpMode::fpWorker) throw EZeroDivide();
}

void FpRaiseOverflow() {
  if (tlMode == TFpMode::fpWorker) throw EOverflow();
}

// The initialiser saves the outer mode before the body overwrites it, so scopes can nest.
TFpModeScope::TFpModeScope(TFpMode mode) noexcept : FPrevious(tlMode) {
  tlMode = mode;
  FpClearFlags();
}

// Flags set inside the scope are dropped, so they cannot raise in an outer worker mode.
TFpModeScope::~TFpModeScope() {
  tlMode = FPrevious;
  FpClearFlags();
}
