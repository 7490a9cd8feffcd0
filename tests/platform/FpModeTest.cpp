// Floating-point mode: worker threads raise FP faults as exceptions, the GUI thread keeps ∞ and NaN.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "QBException.h"
#include "QBFormat.h"
#include "QBFpMode.h"

namespace {
// Volatile keeps the compiler from working out the divisions itself; they must run for the
// processor to set its flags.
volatile long double gZero = 0;
// Its square, about 1e9860, is far above the largest 80-bit long double, near 1.19e4932.
volatile long double gHuge = 1e4930L;
}  // namespace

TEST(FpMode, WorkerModeRaisesWithPlatformTexts) {
  TFpModeScope worker(TFpMode::fpWorker);
  struct Case {
    long double (*op)();
    const char16_t* message;
  } cases[] = {
      {[]() -> long double { return 1.0L / gZero; }, u"Floating point division by zero"},
      {[]() -> long double { return gZero / gZero; }, u"Invalid floating point operation"},
      {[]() -> long double { return gHuge * gHuge; }, u"Floating point overflow"},
  };
  for (const auto& c : cases) {
    // Flags stay set until cleared, so without this a case could report the fault of the one
    // before.
    FpClearFlags();
    // The operation stands outside the try block because it throws nothing itself: it only sets a
    // flag, which FpCheck then turns into an exception.
    volatile long double r = c.op();
    (void)r;
    try {
      FpCheck();
      ADD_FAILURE() << "no exception for " << Utf16ToUtf8(c.message);
    } catch (const EMathError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  // The overflow of the last case is still flagged here. The block below checks the exact class,
  // where the loop accepts any EMathError.
  FpClearFlags();
  EXPECT_THROW(
      {
        volatile long double r = 1.0L / gZero;
        (void)r;
        FpCheck();
      },
      EZeroDivide);
  EXPECT_THROW(FpRaiseInvalid(), EInvalidOp);
}

TEST(FpMode, GuiModeYieldsInfinityAndNaN) {
  TFpModeScope gui(TFpMode::fpGui);
  volatile long double inf = 1.0L / gZero;
  volatile long double nan = gZero / gZero;
  // Both divisions above have just met a fault, yet in this mode neither the check nor an explicit
  // raise throws.
  EXPECT_NO_THROW(FpCheck());
  EXPECT_NO_THROW(FpRaiseZeroDivide());
  EXPECT_TRUE(std::isinf(inf));
  EXPECT_TRUE(std::isnan(nan));
}

TEST(FpMode, ModeIsPerThreadAndScopesRestore) {
  EXPECT_EQ(GetFpMode(), TFpMode::fpGui);
  {
    TFpModeScope worker(TFpMode::fpWorker);
    EXPECT_EQ(GetFpMode(), TFpMode::fpWorker);
    // Starts with the value that must not come back, so the later check proves that the thread
    // wrote it. A new thread begins in fpGui even when its creator is in fpWorker.
    TFpMode other = TFpMode::fpWorker;
    std::thread([&] { other = GetFpMode(); }).join();
    EXPECT_EQ(other, TFpMode::fpGui);
  }
  EXPECT_EQ(GetFpMode(), TFpMode::fpGui);
}

TEST(FpMode, UnderflowAndInexactAreNotFaults) {
  TFpModeScope worker(TFpMode::fpWorker);
  // The square is too small for a long double and becomes 0, while 1/3 has to be rounded; neither
  // may count as a fault.
  volatile long double tiny = 1e-4940L;
  volatile long double r = tiny * tiny;
  volatile long double third = 1.0L / 3;
  (void)r;
  (void)third;
  EXPECT_NO_THROW(FpCheck());
}

// A routine that meets an overflow on purpose and answers it itself leaves no flag behind for the check.
TEST(FpMode, AConversionThatOverflowsLeavesNoFault) {
  TFpModeScope worker(TFpMode::fpWorker);
  long double x = 0;
  ASSERT_TRUE(TryCStrToReal("1e5000", x));
  EXPECT_TRUE(std::isinf(x));
  EXPECT_NO_THROW(FpCheck());
}
