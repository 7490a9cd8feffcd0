// Per-thread floating-point mode: the worker raises FP faults as exceptions, the GUI thread gets ∞ and NaN.
//
// Hardware traps stay masked everywhere (a SIGFPE cannot become a C++ exception safely); instead the
// sticky <cfenv> flags are tested at the places where the platform would have trapped.
#pragma once

enum class TFpMode { fpGui, fpWorker };

// The mode of the calling thread; new threads start in GUI mode.
TFpMode GetFpMode() noexcept;
void SetFpMode(TFpMode mode) noexcept;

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
