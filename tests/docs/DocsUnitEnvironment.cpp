// The editor control unit's start-up and shutdown around all tests of this executable.
#include <gtest/gtest.h>

#include "EditorControlUnit.h"

namespace {
class TEditorControlEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { InitializeEditorControlUnit(); }
  void TearDown() override { FinalizeEditorControlUnit(); }
};
const auto* const GEnvironment = ::testing::AddGlobalTestEnvironment(new TEditorControlEnvironment);
}  // namespace
