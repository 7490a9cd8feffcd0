// The layer's start-up around the whole run.
#include <gtest/gtest.h>

#include "ZglUnit.h"

namespace {

class TZglEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { InitializeZglUnit(); }
  void TearDown() override { FinalizeZglUnit(); }
};

const auto* const Registered = ::testing::AddGlobalTestEnvironment(new TZglEnvironment);

}  // namespace
