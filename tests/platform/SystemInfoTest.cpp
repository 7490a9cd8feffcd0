// System facts agree with what the process can see for itself.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include "QBSystemInfo.h"

// Checks the system queries against the same facts read straight from POSIX calls, and the
// environment lookup against a variable that the test sets and removes itself.
TEST(SystemInfo, NamesCountsAndMemory) {
  auto user = SystemUserName();
  ASSERT_TRUE(user.has_value());
  EXPECT_FALSE(user->empty());
  // The zeroed buffer and a length one short of it keep a terminating zero even when the name
  // fills the rest.
  char host[256] = {};
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  EXPECT_EQ(SystemComputerName(), Utf8ToUtf16(host));
  EXPECT_EQ(SystemProcessorCount(), sysconf(_SC_NPROCESSORS_ONLN));
  auto mem = SystemMemoryStatus();
  ASSERT_TRUE(mem.has_value());
  EXPECT_GT(mem->TotalPhys, 0u);
  EXPECT_LE(mem->AvailPhys, mem->TotalPhys);
  EXPECT_LE(mem->Load, 100u);
}

TEST(SystemInfo, EnvironmentVariables) {
  setenv("QB_TEST_VAR", "a\xC3\xA9", 1);
  EXPECT_EQ(EnvironmentVariable(u"QB_TEST_VAR"), u"a\u00e9");
  unsetenv("QB_TEST_VAR");
  EXPECT_EQ(EnvironmentVariable(u"QB_TEST_VAR"), std::nullopt);
  // No variable can have such a name, so the answer is that of an unset one.
  EXPECT_EQ(EnvironmentVariable(u""), std::nullopt);
  EXPECT_EQ(EnvironmentVariable(u"A=B"), std::nullopt);
}
