// The process facts of the "FrontEnd" store: the command line joined with its quoting, the start time.
#include <gtest/gtest.h>

#include "ProcessInfo.h"

namespace {

TEST(FrontEndPropsProcess, CommandLineQuoting) {
  const struct {
    std::vector<std::string> Args;
    const char16_t* Line;
  } cases[] = {{{"/usr/bin/quorbex"}, u"/usr/bin/quorbex"},
               {{"q", "--script", "a b.prg"}, u"q --script \"a b.prg\""},
               {{"q", ""}, u"q \"\""},
               {{"q", "say \"hi\""}, u"q \"say \\\"hi\\\"\""},
               {{"q", "tab\there"}, u"q \"tab\there\""},
               {{"q", "\u00e9t\u00e9"}, u"q \u00e9t\u00e9"},
               {{}, u""}};
  for (const auto& c : cases) EXPECT_EQ(JoinCommandLine(c.Args), c.Line);
  EXPECT_FALSE(ProcessCommandLine().empty());
}

TEST(FrontEndPropsProcess, StartTimeIsBeforeNowAndRecent) {
  TDateTime start = 0;
  ASSERT_TRUE(ProcessStartTime(start));
  const TDateTime now = NowDateTime();
  EXPECT_LE(start, now + 1.0 / 86400);
  // Started within the last day (the test's own process).
  EXPECT_GT(start, now - 1);
}

}  // namespace
