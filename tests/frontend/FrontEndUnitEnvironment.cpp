// The front end's start-up and shutdown around all tests of this executable.
#include <gtest/gtest.h>

#include "FrontEndUnit.h"

namespace {
class TFrontEndEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { InitializeFrontEndUnit(); }
  void TearDown() override { FinalizeFrontEndUnit(); }
};
const auto* const GEnvironment = ::testing::AddGlobalTestEnvironment(new TFrontEndEnvironment);
}  // namespace
