// The controls' start-up around all tests of this executable; the list editor applies no codes.
#include <gtest/gtest.h>

#include "ControlsUnit.h"
#include "Swaplist.h"

namespace {
class TSwaplistEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    InitializeControlsUnit();
    LeaveSwaplistUnread();
  }
  void TearDown() override { FinalizeControlsUnit(); }
};
const auto* const GEnvironment = ::testing::AddGlobalTestEnvironment(new TSwaplistEnvironment);
}  // namespace
