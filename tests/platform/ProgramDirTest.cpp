// The running program's own file: recognised by its device and inode, whatever path names it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

#include "QBProgramDir.h"

namespace {

TEST(ProgramDir, RunningExecutableByItsFileNotItsSpelling) {
  const String exe = ExecutableFileName();
  EXPECT_TRUE(IsRunningExecutable(exe));
  // Another spelling of the same file.
  EXPECT_TRUE(IsRunningExecutable(ExecutableDir() + u"/./" + exe.substr(exe.rfind(u'/') + 1)));
  EXPECT_TRUE(IsRunningExecutable(u"/proc/self/exe"));
  char name[] = "/tmp/qbprogdirXXXXXX";
  const int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_FALSE(IsRunningExecutable(Utf8ToUtf16(name)));
  std::remove(name);
  EXPECT_FALSE(IsRunningExecutable(Utf8ToUtf16(name)));
  EXPECT_FALSE(IsRunningExecutable(u""));
}

}  // namespace
