// The machine-wide data folders: the XDG list in its order, relative entries dropped, and the folder beside the
// program last, where a build-tree run finds what it ships.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "QBKnownFolders.h"
#include "QBProgramDir.h"

namespace {

class KnownFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* v = std::getenv("XDG_DATA_DIRS")) FSaved = v;
  }
  void TearDown() override {
    if (FSaved) ::setenv("XDG_DATA_DIRS", FSaved->c_str(), 1);
    else ::unsetenv("XDG_DATA_DIRS");
  }

 private:
  std::optional<std::string> FSaved;
};

TEST_F(KnownFolders, CommonFoldersFollowTheXdgListThenTheProgramsShare) {
  const String beside = ExecutableDir() + u"/share";
  const struct {
    const char* Dirs;
    std::vector<String> Expected;
  } cases[] = {
      {nullptr, {u"/usr/local/share", u"/usr/share", beside}},
      {"", {u"/usr/local/share", u"/usr/share", beside}},
      {"/opt/a:relative/b::/srv/c/", {u"/opt/a", u"/srv/c/", beside}},
  };
  for (const auto& c : cases) {
    if (c.Dirs) ::setenv("XDG_DATA_DIRS", c.Dirs, 1);
    else ::unsetenv("XDG_DATA_DIRS");
    EXPECT_EQ(CommonAppDataFolders(), c.Expected) << (c.Dirs ? c.Dirs : "(unset)");
  }
}

}  // namespace
