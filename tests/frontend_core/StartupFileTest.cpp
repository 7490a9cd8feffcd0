// The storage folder and the command text of its program files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "QBException.h"
#include "StartupFile.h"

namespace {

// Sets or clears an environment variable for one test and puts the old value back.
class TEnvVar {
 public:
  // A null AValue clears the variable. Only the pointer AName is kept, so the name must outlive
  // the object; the string literals used here do.
  TEnvVar(const char* AName, const char* AValue) : FName(AName) {
    // The old value is copied, because a later setenv may invalidate the pointer from getenv. FOld
    // stays empty for an unset variable, so the destructor unsets it again instead of leaving an
    // empty string.
    if (const char* old = std::getenv(AName)) FOld = old;
    AValue ? setenv(AName, AValue, 1) : unsetenv(AName);
  }
  ~TEnvVar() { FOld ? setenv(FName, FOld->c_str(), 1) : unsetenv(FName); }

 private:
  const char* FName;
  std::optional<std::string> FOld;
};

class StartupFileTest : public ::testing::Test {
 protected:
  std::string Dir;
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char tmpl[] = "/tmp/qbstartupXXXXXX";
    Dir = mkdtemp(tmpl);
  }
  void TearDown() override { std::filesystem::remove_all(Dir); }
  // The temporary stream closes at the end of its statement, so the bytes are on file before a
  // test reads them. Subfolders in AName must already exist.
  std::string Write(const std::string& AName, const std::string& ABytes) {
    const std::string path = Dir + "/" + AName;
    std::ofstream(path, std::ios::binary) << ABytes;
    return path;
  }
};

TEST_F(StartupFileTest, StorageFolderFollowsTheDataFolder) {
  {
    TEnvVar data("XDG_DATA_HOME", "/d");
    EXPECT_EQ(StoragePath(), u"/d/Kestrane/Quorbex");
  }
  TEnvVar data("XDG_DATA_HOME", nullptr);
  {
    TEnvVar home("HOME", "/h");
    EXPECT_EQ(StoragePath(), u"/h/.local/share/Kestrane/Quorbex");
  }
  // Without a data folder there is no storage folder, not one at the file system's root.
  TEnvVar home("HOME", nullptr);
  EXPECT_EQ(StoragePath(), u"");
  EXPECT_FALSE(StorageScriptText(u"startup.prg"));
}

TEST_F(StartupFileTest, TextSkipsTheMarkAndTrimsOnlyTheEnds) {
  const struct {
    const char* Bytes;
    const char16_t* Text;
  } cases[] = {
      {"\xEF\xBB\xBF  1+2\r\n", u"1+2"},
      {"\t\x01 a\r\n\r\n  b \x7F\r\n\x1F", u"a\r\n\r\n  b \x7F"},  // U+007F is above U+0020
      {"x\xC2\xA0", u"x\u00A0"},                                 // and so is U+00A0
      {"\xEF\xBB\xBF", u""},
      {" \r\n\t ", u""},
  };
  // Characters up to U+0020 go from both ends: in the second case U+001F, the line feed and the
  // carriage return are cut, and U+007F stops the trimming.
  for (const auto& c : cases) EXPECT_EQ(ReadScriptText(Utf8ToUtf16(Write("f.prg", c.Bytes))), c.Text) << c.Bytes;
  // A missing file gives no value, unlike the empty text of a blank one.
  EXPECT_FALSE(ReadScriptText(Utf8ToUtf16(Dir + "/missing.prg")));
}

TEST_F(StartupFileTest, StorageFileNothingForBlankOrMissingAndRefusesBadNames) {
  TEnvVar data("XDG_DATA_HOME", Dir.c_str());
  std::filesystem::create_directories(Dir + "/Kestrane/Quorbex");
  EXPECT_FALSE(StorageScriptText(u"startup.prg"));
  Write("Kestrane/Quorbex/startup.prg", "\r\n \r\n");
  EXPECT_FALSE(StorageScriptText(u"startup.prg"));
  Write("Kestrane/Quorbex/startup.prg", "a:=1;\r\nb:=2");
  EXPECT_EQ(StorageScriptText(u"startup.prg"), u"a:=1;\r\nb:=2");
  // Followed through a symbolic link.
  std::filesystem::create_symlink(Dir + "/Kestrane/Quorbex/startup.prg", Dir + "/Kestrane/Quorbex/exit.prg");
  EXPECT_EQ(StorageScriptText(u"exit.prg"), u"a:=1;\r\nb:=2");
  try {
    // The explicit length 12 (5 + the null + 6) keeps the embedded null; without it the name would
    // end at "start".
    StorageScriptText(String(u"start\0up.prg", 12));
    FAIL() << "accepted";
  } catch (const EArgumentException& e) {
    EXPECT_EQ(e.Message(), u"Invalid characters in path");
  }
  // Root reads files whatever their permission bits, so the refusal can only be seen as another
  // user.
  if (geteuid() != 0) {
    std::filesystem::permissions(Dir + "/Kestrane/Quorbex/startup.prg", std::filesystem::perms::none);
    EXPECT_THROW(StorageScriptText(u"startup.prg"), EInOutError);
  }
}

}  // namespace
