// The documentation folder: the user's "DocPath" as stored, else "Doc" beside the program.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "QBDocFolder.h"
#include "QBRegistry.h"

namespace {

// Checks how the documentation folder is resolved from a registry store kept in a temporary
// folder. The cases run in order on one store, each replacing or deleting the value left by the
// one before. Text is returned unchanged: a trailing slash stays and $HOME is not expanded. A
// number such as 7 is reported once and falls back to the program's folder, while a value without
// data gives an empty folder and no report, whatever its type.
TEST(QBDocFolder, DocPathAsStoredElseTheProgramsFolder) {
  char pattern[] = "/tmp/qbdoc-reg-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  TRegistryStore store(Utf8ToUtf16(dir + "/registry"));
  const String key = u"Software\\Kestrane\\Quorbex";
  const struct {
    std::optional<TRegValue> Value;
    String Folder;
    int Reports;
  } cases[] = {
      {std::nullopt, u"/opt/q/Doc", 0},
      {TRegValue::FromString(u"/x/y/"), u"/x/y/", 0},
      {TRegValue::FromString(u"$HOME/d", TRegValueType::ExpandSz), u"$HOME/d", 0},
      {TRegValue::FromBytes({}, TRegValueType::Sz), u"", 0},
      {TRegValue::FromDword(7), u"/opt/q/Doc", 1},
      {TRegValue::FromBytes({}, TRegValueType::Dword), u"", 0},
  };
  for (const auto& c : cases) {
    if (c.Value)
      store.WriteValue(TRegRoot::CurrentUser, key, u"DocPath", *c.Value);
    else
      store.DeleteValue(TRegRoot::CurrentUser, key, u"DocPath");
    std::vector<String> reports;
    EXPECT_EQ(ResolveDocFolder(store, u"/opt/q", [&](const String& m) { reports.push_back(m); }), c.Folder);
    ASSERT_EQ(int(reports.size()), c.Reports);
    if (c.Reports) {
      EXPECT_EQ(reports[0], u"Invalid data type for 'DocPath'");
    }
  }
  std::filesystem::remove_all(dir);
}

// Resolving only reads: the fallback leaves no key behind. An empty program folder still gets the
// separator, hence "/Doc".
TEST(QBDocFolder, AMissingKeyIsNotCreated) {
  char pattern[] = "/tmp/qbdoc-reg-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  TRegistryStore store(Utf8ToUtf16(dir + "/registry"));
  EXPECT_EQ(ResolveDocFolder(store, u"", nullptr), u"/Doc");
  EXPECT_FALSE(store.KeyExists(TRegRoot::CurrentUser, u"Software\\Kestrane\\Quorbex"));
  std::filesystem::remove_all(dir);
}

}  // namespace
