// RestartTimer: a timer is switched off and on again, so that its interval starts anew.
#include <gtest/gtest.h>

#include <vector>

#include "QBKernelDefs.h"
#include "QBTimer.h"

namespace {

class TRecordingTimer : public TTimer {
 public:
  std::vector<bool> Switches;
  bool On = false;
  bool Enabled() const override { return On; }
  void SetEnabled(bool AValue) override {
    Switches.push_back(AValue);
    On = AValue;
  }
};

TEST(RestartTimer, SwitchesOffThenOn) {
  RestartTimer(nullptr);  // ignored
  TRecordingTimer disabled;
  RestartTimer(&disabled);
  EXPECT_TRUE(disabled.Enabled());
  EXPECT_EQ(disabled.Switches, (std::vector<bool>{false, true}));
  TRecordingTimer running;
  running.On = true;
  RestartTimer(&running);
  EXPECT_TRUE(running.Enabled());
  EXPECT_EQ(running.Switches, (std::vector<bool>{false, true}));
}

}  // namespace
