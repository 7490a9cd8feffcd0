// Per-thread floating-point mode: the worker raises FP faults as exceptions, the GUI thread gets ∞ and NaN.
//
// Hardware traps stay masked everywhere (a SIGFPE cannot become a C++ exception safely); instead the
// sticky <cfenv> flags are tested at the places where the platform would have trapped.
#pragma once

#include <cfenv>
#include <cstdint>

enum class TFpMode { fpGui, fpWorker };

namespace QBFpModeDetail {
extern thread_local TFpMode tlMode;
}  // namespace QBFpModeDetail

// The mode of the calling thread; new threads start in GUI mode.
inline TFpMode GetFpMode() noexcept { return QBFpModeDetail::tlMode; }
void SetFpMode(TFpMode mode) noexcept;

// Whether an invalid, division-by-zero or overflow flag is pending, x87 or SSE. Inline, as every function
// node in worker mode asks after its body.
inline bool FpFaultPending() noexcept {
#if defined(__x86_64__) && defined(__GNUC__)
  // Both registers keep the flags in the same bits: invalid 0, division by zero 2, overflow 3.
  uint16_t status;
  uint32_t mxcsr;
  __asm__ volatile("fnstsw %0" : "=a"(status));
  __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
  return ((status | mxcsr) & 0x0D) != 0;
#else
  return std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW) != 0;
#endif
}

// Clears the pending invalid, division-by-zero and overflow flags (done before each job).
void FpClearFlags() noexcept;

// In worker mode: raises EInvalidOp, EZeroDivide or EOverflow (in that priority) for a pending flag
// and clears the flags. In GUI mode: clears the flags and lets the ∞/NaN results stand.
void FpCheck();

// Explicit raises for the places where the platform traps (used by routines that test operands
// themselves). In GUI mode they do nothing and the caller goes on with the IEEE result.
void FpRaiseInvalid();
void FpRaiseZeroDivide();
void FpRaiseOverflow();

// Sets the mode for a scope and restores the previous mode (and clears the flags) on exit.
class TFpModeScope {
 public:
  explicit TFpModeScope(TFpMode mode) noexcept;
  ~TFpModeScope();
  TFpModeScope(const TFpModeScope&) = delete;
  TFpModeScope& operator=(const TFpModeScope&) = delete;

 private:
  TFpMode FPrevious;
};
