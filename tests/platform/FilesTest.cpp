// The replacing writer as an ordinary user meets it: files it may not write stay as they were, files it replaces keep
// their mode and owner.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "QBException.h"
#include "QBFiles.h"
#include "QBUnprivileged.h"

namespace fs = std::filesystem;

namespace {

class ReplacingWriter : public ::testing::Test {
 protected:
  std::string Dir;
  TUnprivilegedUser User;
  void SetUp() override {
    std::string why;
    User = TUnprivilegedUser::Find(why);
    if (!why.empty()) GTEST_SKIP() << why;
    char tmpl[] = "/tmp/qbfiles-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    Dir = tmpl;
    chmod(Dir.c_str(), 0777);  // the user may create and rename files here
  }
  void TearDown() override {
    if (!Dir.empty()) fs::remove_all(Dir);
  }
  std::string Put(const std::string& AName, uid_t AOwner, mode_t AMode) const {
    const std::string path = Dir + "/" + AName;
    std::ofstream(path, std::ios::binary) << "old";
    if (geteuid() == 0) {
      EXPECT_EQ(chown(path.c_str(), AOwner, AOwner == 0 ? 0 : User.Gid), 0);
    }
    chmod(path.c_str(), AMode);
    return path;
  }
  static std::string Get(const std::string& APath) {
    std::ifstream in(APath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The user replaces the file in a child process: "written" or the error's text.
  std::string WriteAsUser(const std::string& APath) const {
    return RunInChildAs(User, [&] {
      try {
        WriteFileReplacing(Utf8ToUtf16(APath), "new");
        return std::string("written");
      } catch (const Exception& e) {
        return Utf16ToUtf8(e.Message());
      }
    });
  }
};

TEST_F(ReplacingWriter, AFileTheUserMayNotWriteIsRefusedWithTheSystemsReason) {
  // Another user's files exist only when the test runs as root (they are root's, the user is "nobody").
  const bool foreignFiles = geteuid() == 0;
  const struct {
    const char* Name;
    bool Foreign;
    mode_t Mode;
  } cases[] = {
      {"own-444", false, 0444},
      {"own-400", false, 0400},
      {"other-444", true, 0444},
      {"other-644", true, 0644},
  };
  int files = 0;
  for (const auto& c : cases) {
    if (c.Foreign && !foreignFiles) continue;
    const uid_t owner = c.Foreign ? 0 : User.Uid;
    const std::string path = Put(c.Name, owner, c.Mode);
    ++files;
    EXPECT_EQ(WriteAsUser(path), "Cannot create file \"" + path + "\". " + Utf16ToUtf8(ErrnoText(EACCES))) << c.Name;
    EXPECT_EQ(Get(path), "old") << c.Name;
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.Mode) << c.Name;
    EXPECT_EQ(st.st_uid, owner) << c.Name;
  }
  // No temporary file is left beside them.
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), files);
}

TEST_F(ReplacingWriter, AReplacedFileKeepsItsModeAndOwner) {
  const std::string mine = Put("mine", User.Uid, 0640);
  EXPECT_EQ(WriteAsUser(mine), "written");
  EXPECT_EQ(Get(mine), "new");
  struct stat st {};
  ASSERT_EQ(stat(mine.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(st.st_uid, User.Uid);
  if (geteuid() != 0) return;
  // A process that may give files away (root) keeps another user's file that user's.
  const std::string theirs = Put("theirs", User.Uid, 0600);
  WriteFileReplacing(Utf8ToUtf16(theirs), "by root");
  ASSERT_EQ(stat(theirs.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, User.Uid);
  EXPECT_EQ(st.st_gid, User.Gid);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(Get(theirs), "by root");
}

}  // namespace
