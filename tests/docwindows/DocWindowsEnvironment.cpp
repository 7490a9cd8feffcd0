// The front end's start-up and shutdown around all tests of this executable, with a registry of the run's own.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>

#include "FormFader.h"
#include "FrontEndUnit.h"

namespace {
class TDocWindowsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", FConfig.path().toLocal8Bit().constData(), 1);
    InitializeFormFader();
    InitializeFrontEndUnit();
  }
  void TearDown() override {
    FinalizeFrontEndUnit();
    FinalizeFormFader();
  }

 private:
  QTemporaryDir FConfig;
};
const auto* const GEnvironment = ::testing::AddGlobalTestEnvironment(new TDocWindowsEnvironment);
}  // namespace
