// The front end's start-up and shutdown around all tests of this executable.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>

#include "FormFader.h"
#include "FrontEndUnit.h"
#include "QBRegistry.h"

void MarkNotFirstRun() {
  TRegistryStore(Utf8ToUtf16(qgetenv("XDG_CONFIG_HOME").toStdString() + "/Kestrane/registry"))
      .WriteValue(TRegRoot::CurrentUser, u"Software\\Kestrane\\Quorbex", u"NotFirstRun", TRegValue::FromString(u""));
}

namespace {
class TFrontEndEnvironment : public ::testing::Environment {
 public:
  // The settings the windows save go to a registry of the run's own, never the user's.
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", FConfig.path().toLocal8Bit().constData(), 1);
    // Past the first run: no window of the tests (nor a probe they start) opens the welcome unless a test asks.
    MarkNotFirstRun();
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
const auto* const GEnvironment = ::testing::AddGlobalTestEnvironment(new TFrontEndEnvironment);
}  // namespace
