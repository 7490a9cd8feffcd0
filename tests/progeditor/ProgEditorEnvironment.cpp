// The controls unit's start-up and shutdown around all tests of this executable.
#include <gtest/gtest.h>

#include "ControlsUnit.h"

namespace {
class TProgEditorEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { InitializeControlsUnit(); }
  void TearDown() override { FinalizeControlsUnit(); }
};
const auto* const GEnvironment = ::testing::AddGlobalTestEnvironment(new TProgEditorEnvironment);
}  // namespace
