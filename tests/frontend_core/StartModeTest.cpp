// The entry's mode from the first parameter: only the first one counts, its letter case does not.
#include <gtest/gtest.h>

#include <vector>

#include "StartMode.h"

namespace {

TStartMode ModeOf(std::vector<const char*> AArgs) {
  AArgs.insert(AArgs.begin(), "quorbex");
  return StartModeOf(FirstParameter(static_cast<int>(AArgs.size()), AArgs.data()));
}

TEST(StartModeTest, OnlyTheFirstParameterInAnyCaseChoosesTheMode) {
  const struct {
    std::vector<const char*> Args;
    TStartMode Mode;
  } cases[] = {
      {{}, smWindowed},
      {{"/selftest"}, smSelfTest},
      {{"/SelfTest"}, smSelfTest},
      {{"/SELFTEST"}, smSelfTest},
      {{"\"/selftest\""}, smSelfTest},       // enclosed in double quotes
      {{"\"\"", "/selftest"}, smSelfTest},   // an empty pair of quotes in front is skipped
      {{"/selftest", "more", "x"}, smSelfTest},
      {{"x", "/selftest"}, smWindowed},      // the second parameter does not count
      {{"-selftest"}, smWindowed},
      {{"selftest"}, smWindowed},
      {{"/selftest."}, smWindowed},
      {{"/makeht"}, smMakeHypertext},
      {{"/MakeHT"}, smMakeHypertext},
      {{"x", "/MakeHT"}, smWindowed},
      {{"/GrphTest"}, smGraphicsTest},
      {{"/GRPHTEST", "x"}, smGraphicsTest},
      {{"x", "/grphtest"}, smWindowed},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const char* a : c.Args) shown += std::string(a) + " ";
    EXPECT_EQ(ModeOf(c.Args), c.Mode) << shown;
  }
}

}  // namespace
