// The settings registry: typed values survive the file, names ignore case, damage is tolerated.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "QBRegistry.h"

namespace {

// Gives each test its own temporary folder. Only the outer folder is made here, so the store's
// first write has to create the subfolder that holds the file.
class RegistryTest : public ::testing::Test {
 protected:
  std::string Dir;
  String File;
  void SetUp() override {
    // A writable array, because mkdtemp puts the chosen name in place of the X characters.
    char tmpl[] = "/tmp/qbregXXXXXX";
    Dir = mkdtemp(tmpl);
    File = Utf8ToUtf16(Dir + "/Kestrane/registry");
  }
  void TearDown() override { std::filesystem::remove_all(Dir); }
};

const TRegRoot HKCU = TRegRoot::CurrentUser;

}  // namespace

// Only the full root names are known, in any case; the short form "HKCU" and an empty name give no
// root.
TEST(RegistryRoots, NamesWithoutRegardToCase) {
  EXPECT_EQ(ParseRegRoot(u"hkey_current_user"), TRegRoot::CurrentUser);
  EXPECT_EQ(ParseRegRoot(u"HKEY_DYN_DATA"), TRegRoot::DynData);
  EXPECT_EQ(ParseRegRoot(u"HKCU"), std::nullopt);
  EXPECT_EQ(ParseRegRoot(u""), std::nullopt);
}

TEST(RegistryValues, StringsAndMultiStrings) {
  // Strings are kept as little-endian UTF-16 with a closing zero unit, so "ab" takes six bytes.
  EXPECT_EQ(TRegValue::FromString(u"ab").Data, (std::vector<uint8_t>{'a', 0, 'b', 0, 0, 0}));
  EXPECT_EQ(TRegValue::FromMultiString({u"a", u"bc"}).AsMultiString(), (std::vector<String>{u"a", u"bc"}));
  // Up to the first empty string; odd or empty sizes give none.
  EXPECT_EQ(TRegValue::FromBytes({'a', 0, 0, 0, 0, 0, 'b', 0, 0, 0}).AsMultiString(), std::vector<String>{u"a"});
  // Three bytes cannot be whole 16-bit units, so the result is an empty list.
  EXPECT_TRUE(TRegValue::FromBytes({'a', 0, 0}).AsMultiString().empty());
  EXPECT_TRUE(TRegValue::FromBytes({}).AsMultiString().empty());
}

// One store writes the values and is gone before a second one opens the file, so what is read back
// has been through the text form.
TEST_F(RegistryTest, TypedValuesPersistAndNamesIgnoreCase) {
  // Holds what a line-based text file must escape: quotes, a backslash, a line break, a surrogate
  // pair, and a lone surrogate that has no valid UTF-8 form.
  const String odd = u"q\"uote\\back\nline \U0001F600 \xD800 end";  // a lone surrogate as well
  const std::vector<std::pair<String, TRegValue>> values = {
      {u"DocPath", TRegValue::FromString(u"/home/u/docs \u00e9")},
      {u"Expand", TRegValue::FromString(u"%TEMP%", TRegValueType::ExpandSz)},
      {u"UxColor", TRegValue::FromDword(0xFFFFFFFF)},
      {u"Big", TRegValue::FromQword(0x123456789ABCDEF0)},
      {u"Blob", TRegValue::FromBytes({0, 1, 254, 255})},
      {u"Nothing", TRegValue::FromBytes({}, TRegValueType::None)},
      {u"Multi", TRegValue::FromMultiString({u"x", u"y"})},
      {u"odd \"name\"\t", TRegValue::FromString(odd)},
  };
  {
    TRegistryStore w(File);
    for (const auto& [name, v] : values) w.WriteValue(HKCU, u"Software\\Kestrane\\Quorbex", name, v);
    // An empty path stores the value directly at the root.
    w.WriteValue(TRegRoot::LocalMachine, u"", u"AtRoot", TRegValue::FromDword(7));
  }
  TRegistryStore r(File);
  for (const auto& [name, v] : values) {
    // The path differs from the written one in case and has extra backslashes at both ends; it
    // must still name the same key.
    auto got = r.ReadValue(HKCU, u"\\software\\KESTRANE\\quorbex\\", name);
    ASSERT_TRUE(got.has_value()) << Utf16ToUtf8(name);
    EXPECT_EQ(*got, v) << Utf16ToUtf8(name);
  }
  EXPECT_EQ(r.ReadValue(HKCU, u"Software\\Kestrane\\Quorbex", u"docpath")->AsString(), u"/home/u/docs \u00e9");
  EXPECT_EQ(r.ReadValue(TRegRoot::LocalMachine, u"", u"AtRoot"), TRegValue::FromDword(7));
  EXPECT_EQ(r.ReadValue(HKCU, u"Software\\Kestrane\\Quorbex", u"Missing"), std::nullopt);
  // The same path under another root is a different key.
  EXPECT_EQ(r.ReadValue(TRegRoot::Users, u"Software\\Kestrane\\Quorbex", u"DocPath"), std::nullopt);
  // Only the deepest key was written, yet its parents count as existing.
  EXPECT_TRUE(r.KeyExists(HKCU, u"Software"));
  EXPECT_TRUE(r.KeyExists(HKCU, u"software\\kestrane"));
  EXPECT_FALSE(r.KeyExists(HKCU, u"Software\\Other"));
  EXPECT_TRUE(r.DeleteValue(HKCU, u"Software\\Kestrane\\Quorbex", u"BLOB"));
  // The first call, with the name in other case, already removed the value, so there is nothing
  // left to delete. The fresh store below shows that the removal reached the file.
  EXPECT_FALSE(r.DeleteValue(HKCU, u"Software\\Kestrane\\Quorbex", u"Blob"));
  EXPECT_EQ(TRegistryStore(File).ReadValue(HKCU, u"Software\\Kestrane\\Quorbex", u"Blob"), std::nullopt);
}

// Two stores on one file stand for two programs: each write starts from what the other wrote.
TEST_F(RegistryTest, WritersKeepEachOthersValues) {
  // Both stores are open before either writes. If b saved only what it knew at its start, A would
  // be lost.
  TRegistryStore a(File), b(File);
  a.WriteValue(HKCU, u"K", u"A", TRegValue::FromDword(1));
  b.WriteValue(HKCU, u"K", u"B", TRegValue::FromDword(2));
  EXPECT_EQ(a.ReadValue(HKCU, u"K", u"B"), TRegValue::FromDword(2));
  EXPECT_EQ(b.ReadValue(HKCU, u"K", u"A"), TRegValue::FromDword(1));
  b.CreateKey(HKCU, u"Empty\\Key");
  // The key was created through b and holds no value, yet a sees it without being opened again.
  EXPECT_TRUE(a.KeyExists(HKCU, u"empty\\key"));
}

// Two processes writing at once: the file lock makes each read-modify-write whole, so no value is lost.
TEST_F(RegistryTest, TwoProgramsWritingAtOnceKeepEveryValue) {
  constexpr int kValues = 150;
  // Opens its own store, so after the fork the two processes share neither the object nor its file
  // handles. The letter keeps their names apart: a0 to a149 and b0 to b149.
  auto writer = [&](char AName) {
    TRegistryStore store(File);
    for (int i = 0; i < kValues; ++i)
      store.WriteValue(HKCU, u"Shared", Utf8ToUtf16(std::string(1, AName) + std::to_string(i)), TRegValue::FromDword(i));
  };
  const pid_t child = fork();
  if (child == 0) {
    writer('a');
    // Leaves at once. A normal return would run the rest of the test and TearDown in the child
    // too, deleting the folder while the parent still writes.
    _exit(0);
  }
  ASSERT_GT(child, 0);
  // The parent writes before it waits for the child, so that the two overlap.
  writer('b');
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  TRegistryStore store(File);
  // A lost value reads as empty, compares unequal and adds 0, so the count reaches 300 only if all
  // values survive.
  int kept = 0;
  for (const char* name : {"a", "b"})
    for (int i = 0; i < kValues; ++i)
      kept += store.ReadValue(HKCU, u"Shared", Utf8ToUtf16(name + std::to_string(i))) == TRegValue::FromDword(i);
  EXPECT_EQ(kept, 2 * kValues);
}

// A writer killed between creating its temporary file and renaming it leaves the file behind; the next write
// removes it, and only files of that pattern.
TEST_F(RegistryTest, TemporaryFilesOfDeadWritersAreRemoved) {
  TRegistryStore store(File);
  store.WriteValue(HKCU, u"K", u"A", TRegValue::FromDword(1));
  const std::string folder = Dir + "/Kestrane/";
  // The first two names have the pattern with two numbers and must go. The third has no numbers
  // and the fourth belongs to another file, so both must stay.
  for (const char* name : {"registry.~4194303-0.tmp", "registry.~17-12.tmp", "registry.~x.tmp", "other.~17-1.tmp"})
    std::ofstream(folder + name) << "half a file";
  // The leftovers are removed as part of this write.
  store.WriteValue(HKCU, u"K", u"B", TRegValue::FromDword(2));
  EXPECT_FALSE(std::filesystem::exists(folder + "registry.~4194303-0.tmp"));
  EXPECT_FALSE(std::filesystem::exists(folder + "registry.~17-12.tmp"));
  EXPECT_TRUE(std::filesystem::exists(folder + "registry.~x.tmp"));
  EXPECT_TRUE(std::filesystem::exists(folder + "other.~17-1.tmp"));
  // The clean-up must not touch the registry file itself.
  EXPECT_EQ(store.ReadValue(HKCU, u"K", u"A"), TRegValue::FromDword(1));
}

TEST_F(RegistryTest, DamagedLinesAreSkipped) {
  // Creates a valid file first; the damage is then appended behind it.
  TRegistryStore(File).WriteValue(HKCU, u"K", u"Good", TRegValue::FromDword(5));
  {
    std::ofstream f(Utf16ToUtf8(File), std::ios::app);
    // The damage is a line without a form, a number with a stray letter, a string without an end
    // and an unknown root. "Lost" stands under that root and must not end up in K, the last valid
    // key.
    f << "garbage line\n\"Bad\"=dword:12x\n\"Half\"=sz:\"unterminated\n[\"HKEY_NOWHERE\\\\K\"]\n\"Lost\"=dword:1\n";
    // A valid header and value after the damage show that reading picks up again; 0a and 0b are 10
    // and 11.
    f << "[\"HKEY_CURRENT_USER\\\\K\"]\n\"Late\"=hex(3):0a,0b\n";
  }
  TRegistryStore r(File);
  EXPECT_EQ(r.ReadValue(HKCU, u"K", u"Good"), TRegValue::FromDword(5));
  EXPECT_EQ(r.ReadValue(HKCU, u"K", u"Late"), TRegValue::FromBytes({10, 11}));
  for (const char16_t* name : {u"Bad", u"Half", u"Lost"}) EXPECT_EQ(r.ReadValue(HKCU, u"K", name), std::nullopt);
}

// The typed key: opening without creating, type checks of the reads, and the batched writes.
#include "QBRegistryKey.h"

namespace {

TEST_F(RegistryTest, KeyOpensOnlyWhenItExistsUnlessCreated) {
  TRegistryStore store(File);
  TRegistry reg(store);
  EXPECT_FALSE(reg.OpenKey(u"\\Software\\X\\", false));
  // The failed opening must not have created the key on the way.
  EXPECT_FALSE(store.KeyExists(HKCU, u"Software\\X"));
  EXPECT_TRUE(reg.OpenKey(u"\\Software\\X\\", true));
  // The key exists and holds no value.
  TRegistry again(store);
  EXPECT_TRUE(again.OpenKey(u"Software\\X", false));
  EXPECT_FALSE(again.ValueExists(u"A"));
  EXPECT_THROW(TRegistry(store).ValueExists(u"A"), ERegistryException);  // no key open
}

TEST_F(RegistryTest, TypedReadsRefuseOtherTypes) {
  TRegistryStore store(File);
  store.WriteValue(HKCU, u"K", u"Num", TRegValue::FromDword(0xFFFFFFFF));
  store.WriteValue(HKCU, u"K", u"Text", TRegValue::FromString(u"abc"));
  // Marked as a number but without data: ReadInteger refuses it, while ReadString gives an empty
  // string.
  store.WriteValue(HKCU, u"K", u"EmptyDword", TRegValue::FromBytes({}, TRegValueType::Dword));
  store.WriteValue(HKCU, u"K", u"Blob", TRegValue::FromBytes({1, 2}));
  store.WriteValue(HKCU, u"K", u"Long", TRegValue::FromQword(1));
  TRegistry reg(store);
  ASSERT_TRUE(reg.OpenKey(u"K", false));
  // Integers are read as signed 32-bit values, so 0xFFFFFFFF is −1; ReadBool takes this nonzero
  // value as true.
  EXPECT_EQ(reg.ReadInteger(u"Num"), -1);
  EXPECT_TRUE(reg.ReadBool(u"Num"));
  EXPECT_EQ(reg.ReadString(u"Text"), u"abc");
  EXPECT_EQ(reg.ReadString(u"EmptyDword"), u"");  // zero-length data of any type reads as ""
  const struct {
    const char16_t* Name;
    bool AsString;
  } refused[] = {{u"Text", false}, {u"Long", false}, {u"EmptyDword", false}, {u"Missing", false},
                 {u"Num", true},   {u"Blob", true},  {u"Missing", true}};
  for (const auto& c : refused) {
    try {
      // The casts give both branches the same type and discard the results.
      c.AsString ? (void)reg.ReadString(c.Name) : (void)reg.ReadInteger(c.Name);
      ADD_FAILURE() << Utf16ToUtf8(c.Name) << " was read";
    } catch (const ERegistryException& e) {
      // A missing value is reported with the same text as one of the wrong type.
      EXPECT_EQ(e.Message(), u"Invalid data type for '" + String(c.Name) + u"'");
    }
  }
}

TEST_F(RegistryTest, UpdateWritesEveryValueInOneRewrite) {
  TRegistryStore store(File);
  TRegistry reg(store);
  ASSERT_TRUE(reg.OpenKey(u"K", true));
  // Taken after OpenKey, since creating the key may itself rewrite the file; only differences from
  // here on count.
  const uint64_t before = store.Rewrites();
  reg.BeginUpdate();
  for (int i = 0; i < 11; ++i) reg.WriteInteger(u"V" + Utf8ToUtf16(std::to_string(i)), i);
  reg.WriteString(u"S", u"");
  EXPECT_EQ(store.Rewrites(), before);
  // Until EndUpdate the values are held back, so the store cannot see them either.
  EXPECT_FALSE(store.ReadValue(HKCU, u"K", u"V0"));
  reg.EndUpdate();
  EXPECT_EQ(store.Rewrites(), before + 1);
  // Eleven numbers, V0 to V10, and the string S.
  EXPECT_EQ(store.ReadValues(HKCU, u"K").size(), 12u);
  // A fresh store reads the file itself, so the batch is on disk and not just in memory.
  EXPECT_EQ(TRegistryStore(File).ReadValue(HKCU, u"K", u"V10"), TRegValue::FromDword(10));
  // Outside an update each write goes out at once.
  reg.WriteBool(u"B", true);
  EXPECT_EQ(store.Rewrites(), before + 2);
}

}  // namespace
