// The controls unit's start-up and shutdown and the message pump around all tests of this executable.
#include <gtest/gtest.h>

#include "ControlsUnit.h"
#include "QtMessagePump.h"

namespace {
class TProgEditorEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    InitializeControlsUnit();
    InstallQtMessagePump();
  }
  void TearDown() override {
    RemoveQtMessagePump();
    FinalizeControlsUnit();
  }
};
const auto* const GEnvironment = ::testing::AddGlobalTestEnvironment(new TProgEditorEnvironment);
}  // namespace
