// The concrete property stores: paths through "global", the "os" substores, the registry, "kernel" and "session".
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/utsname.h>

#include "QBBinaryDataValues.h"
#include "QBColorValues.h"
#include "QBFailures.h"
#include "QBKernelDefs.h"
#include "QBNumberValues.h"
#include "QBPropStores.h"
#include "QBRegistry.h"
#include "QBStringValues.h"
#include "QBStructValues.h"
#include "QBStructs.h"
#include "QBSysColors.h"
#include "QBTestSupport.h"
#include "TestValues.h"

namespace {

// A value of another type records a failure and answers -999999, so the test can go on. Two such
// answers compare equal, but the failure is already recorded by then.
int64_t IntOf(const TQuorbexObject* AValue) {
  const auto* i = QBOCast<TQuorbexInteger>(AValue);
  EXPECT_NE(i, nullptr);
  return i ? i->Value() : -999999;
}

// The reference points into the object AValue owns, so the caller must keep that pointer alive
// while using it. It throws because ASSERT macros need a function that returns void.
const TQuorbexStructure& StructOf(const TQBObjectPtr& AValue) {
  const auto* s = QBOCast<TQuorbexStructure>(AValue.get());
  if (!s) throw std::runtime_error("not a structure");
  return *s;
}

// Members are numbered from 1, so the loop includes MemberCount. Stored order is kept, which makes
// the comparisons check the order of members as well as their names.
std::vector<std::string> MemberNames(const TQuorbexStructure& S) {
  std::vector<std::string> r;
  for (int32_t i = 1; i <= S.MemberCount(); ++i) r.push_back(U8(S.Members(i).Name));
  return r;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// not as an error.
std::string ReadAll(const std::filesystem::path& P) {
  std::ifstream f(P, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Fixed answers let the kernel and session tests state exact results.
struct TFakeKernel : IPropStoreKernel {
  bool SaveHistResults() const override { return true; }
  // The bytes 0, 1 and 2 make sure that the text form pads each byte to two digits.
  TGUID SessionID() const override { return {0x0123ABCD, 0x4567, 0x89EF, {0xDE, 0xAD, 0xBE, 0xEF, 0, 1, 2, 0x3C}}; }
  // The whole part counts days from 1899-12-30, and 0.75 of a day is 18 hours.
  TDateTime StartTime() const override { return 46006.75; }  // 2025-12-15 18:00
};

// Gives each test an empty registry file location and a fresh store tree over it, and removes both
// afterwards, so values written by one test cannot reach the next.
class PropStores : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's directory.
    Dir = std::filesystem::temp_directory_path() / ("qbpropstores-" + std::to_string(getpid()));
    std::filesystem::create_directories(Dir);
    Registry = std::make_unique<TRegistryStore>(Utf8ToUtf16((Dir / "registry").string()));
    // The tree gets a plain pointer and does not own the registry, so the registry must outlive
    // it.
    Root = std::make_unique<TGlobalPropStore>(Registry.get());
  }
  void TearDown() override {
    // Root goes first because it was built on the registry pointer.
    Root.reset();
    Registry.reset();
    // Also removes a file made read-only by a test: on POSIX, deleting depends on the directory's
    // permissions, not the file's.
    std::filesystem::remove_all(Dir);
  }
  std::filesystem::path Dir;
  std::unique_ptr<TRegistryStore> Registry;
  std::unique_ptr<TGlobalPropStore> Root;
};

}  // namespace

TEST_F(PropStores, PathErrorsNameTheStoreAsked) {
  // The last part of a path is looked up as a property, so "os" alone fails although a substore of
  // that name exists.
  EXPECT_EQ(MessageText([&] { Root->GetValue(u"os"); }), "There is no property named \"os\" in store \"global\".");
  EXPECT_EQ(MessageText([&] { Root->GetValue(u"os.Nope"); }), "There is no property named \"Nope\" in store \"os\".");
  EXPECT_EQ(MessageText([&] { Root->GetValue(u"os.colours.WINDOW"); }),
            "There is no substore named \"colours\" in store \"os\".");
  // The tree starts without a kernel store; a test that needs one adds it itself.
  EXPECT_EQ(MessageText([&] { Root->GetValue(u"kernel.version"); }),
            "There is no substore named \"kernel\" in store \"global\".");
}

TEST_F(PropStores, ColorsByIndexAndByExactName) {
  EXPECT_EQ(MessageText([&] { Root->GetValue(u"os.colors.window"); }),
            "There is no property named \"window\" in store \"colors\".");
  // A numeric name answers a plain integer, here index 5 for the window color, whereas the
  // symbolic name below answers a color object.
  EXPECT_EQ(IntOf(Root->GetValue(u"os.colors.5").get()), static_cast<int64_t>(GetSysColor(COLOR_WINDOW)));
  TQBObjectPtr c = Root->GetValue(u"os.colors.WINDOW");
  ASSERT_TRUE(c->Is<TQuorbexColor>());
  EXPECT_TRUE(c->Equals(NewColorFromTColor(GetSysColor(COLOR_WINDOW)).get()));
  // Aliases share their index.
  EXPECT_TRUE(Root->GetValue(u"os.colors.3DFACE")->Equals(Root->GetValue(u"os.colors.BTNFACE").get()));
  EXPECT_EQ(IntOf(Root->GetValue(u"os.colors.8").get()), static_cast<int64_t>(GetSysColor(COLOR_WINDOWTEXT)));
}

TEST_F(PropStores, MetricsAndKeysByNameOrCode) {
  EXPECT_EQ(IntOf(Root->GetValue(u"os.metrics.SM_CXSCREEN").get()), IntOf(Root->GetValue(u"os.metrics.0").get()));
  // The equality above would also hold if both reads gave 0, so the width is checked to be
  // positive as well.
  EXPECT_GT(IntOf(Root->GetValue(u"os.metrics.SM_CXSCREEN").get()), 0);
  EXPECT_EQ(IntOf(Root->GetValue(u"os.metrics.SM_CMONITORS").get()), IntOf(Root->GetValue(u"os.MonitorCount").get()));
  EXPECT_EQ(MessageText([&] { Root->GetValue(u"os.metrics.sm_cxscreen"); }),
            "There is no property named \"sm_cxscreen\" in store \"metrics\".");
  // Headless every key is up.
  for (const char16_t* k : {u"os.keys.VK_SHIFT", u"os.keys.VK_HANGUL", u"os.keys.VK_OEM_CLEAR", u"os.keys.65"})
    EXPECT_EQ(IntOf(Root->GetValue(k).get()), 0) << U8(k);
  // Letter keys have no symbolic name here and are reached by code, as 65 is for the A key above.
  EXPECT_EQ(MessageText([&] { Root->GetValue(u"os.keys.VK_A"); }),
            "There is no property named \"VK_A\" in store \"keys\".");
}

TEST_F(PropStores, MonitorsByIndexUpToTheCount) {
  TQBObjectPtr m = Root->GetValue(u"os.monitor.0");
  // s and the workspace structure inside it belong to m, which therefore has to stay in scope.
  const TQuorbexStructure& s = StructOf(m);
  EXPECT_EQ(MemberNames(s), (std::vector<std::string>{"left", "top", "width", "height", "primary", "workspace"}));
  EXPECT_EQ(s.GetValue(u"primary")->ToString(), u"true");
  EXPECT_EQ(MemberNames(*QBOCast<TQuorbexStructure>(s.GetValue(u"workspace"))),
            (std::vector<std::string>{"left", "top", "right", "bottom"}));
  // Indexes start at 0, so the count itself is the first one refused: with one monitor, monitor.0
  // answers and monitor.1 does not.
  const String count = IntToStr(static_cast<int32_t>(IntOf(Root->GetValue(u"os.MonitorCount").get())));
  EXPECT_EQ(MessageOf([&] { Root->GetValue(u"os.monitor." + count); }),
            u"There is no property named \"" + count + u"\" in store \"monitor\".");
  EXPECT_EQ(MessageText([&] { Root->GetValue(u"os.monitor.-1"); }),
            "There is no property named \"-1\" in store \"monitor\".");
}

TEST_F(PropStores, RegistryValuesByType) {
  Registry->WriteValue(TRegRoot::CurrentUser, u"Environment", u"TEMP", TRegValue::FromString(u"/tmp/x"));
  // The dots in the value name test that the registry store takes the rest of the path whole
  // instead of splitting it further.
  Registry->WriteValue(TRegRoot::CurrentUser, u"Software\\Quorbex", u"file.name.ext",
                       TRegValue::FromString(u"whole", TRegValueType::ExpandSz));
  Registry->WriteValue(TRegRoot::CurrentUser, u"Software\\Quorbex", u"dword", TRegValue::FromDword(0xFFFFFFFEu));
  Registry->WriteValue(TRegRoot::CurrentUser, u"Software\\Quorbex", u"qword",
                       TRegValue::FromQword(0x123456789ABCDEFull));
  Registry->WriteValue(TRegRoot::CurrentUser, u"Software\\Quorbex", u"multi",
                       TRegValue::FromMultiString({u"a", u"bc"}));
  Registry->WriteValue(TRegRoot::CurrentUser, u"Software\\Quorbex", u"bin", TRegValue::FromBytes({1, 2, 255}));
  Registry->WriteValue(TRegRoot::LocalMachine, u"", u"atroot", TRegValue::FromDword(7));

  EXPECT_EQ(Root->GetValue(u"os.registry.HKEY_CURRENT_USER\\Environment\\TEMP")->ToString(), u"/tmp/x");
  // Root key names are matched without regard to case, unlike the color and metric names.
  EXPECT_EQ(Root->GetValue(u"os.registry.hkey_current_user\\Environment\\TEMP")->ToString(), u"/tmp/x");
  EXPECT_EQ(Root->GetValue(u"os.registry.HKEY_CURRENT_USER\\Software\\Quorbex\\file.name.ext")->ToString(), u"whole");
  // A dword is read as a signed 32-bit number, so 0xFFFFFFFE comes back as -2.
  EXPECT_EQ(IntOf(Root->GetValue(u"os.registry.HKEY_CURRENT_USER\\Software\\Quorbex\\dword").get()), -2);
  // This number needs more than 32 bits, so a read that narrowed it would fail here.
  EXPECT_EQ(IntOf(Root->GetValue(u"os.registry.HKEY_CURRENT_USER\\Software\\Quorbex\\qword").get()),
            0x123456789ABCDEFll);
  TQBObjectPtr multi = Root->GetValue(u"os.registry.HKEY_CURRENT_USER\\Software\\Quorbex\\multi");
  ASSERT_EQ(multi->GetElementCount(), 2);
  // List elements count from 1, so element 2 is the last of the two strings.
  EXPECT_EQ(multi->GetElement(2)->ToString(), u"bc");
  TQBObjectPtr bin = Root->GetValue(u"os.registry.HKEY_CURRENT_USER\\Software\\Quorbex\\bin");
  const auto* data = QBOCast<TQuorbexBinaryData>(bin.get());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(data->Data(), data->Data() + data->DataLength()), (std::vector<uint8_t>{1, 2, 255}));
  // With no key between the root and the name, the value is read from the root key itself.
  EXPECT_EQ(IntOf(Root->GetValue(u"os.registry.HKEY_LOCAL_MACHINE\\atroot").get()), 7);

  // Unknown roots, missing keys and missing values are not found.
  for (const char16_t* path : {u"HKEY_CURRENT_USER", u"HKEY_NOWHERE\\Environment\\TEMP",
                               u"HKEY_CURRENT_USER\\Missing\\TEMP", u"HKEY_CURRENT_USER\\Environment\\TMP"})
    EXPECT_EQ(MessageOf([&] { Root->GetValue(String(u"os.registry.") + path); }),
              String(u"There is no property named \"") + path + u"\" in store \"registry\".");
}

TEST_F(PropStores, RegistryReadsLeaveAReadOnlyFileAlone) {
  Registry->WriteValue(TRegRoot::CurrentUser, u"Environment", u"TEMP", TRegValue::FromString(u"/tmp/x"));
  const auto file = Dir / "registry";
  // Taken before any read, so the comparison below shows a rewrite of the file even where the
  // permissions do not stop it, as for a superuser.
  const std::string before = ReadAll(file);
  std::filesystem::permissions(file, std::filesystem::perms::owner_read);
  // A second store over the same file has to load it, and cannot answer from what the first one
  // holds in memory.
  TRegistryStore fresh(Utf8ToUtf16(file.string()));
  TRegistryPropStore store(&fresh);
  EXPECT_EQ(store.GetValue(u"HKEY_CURRENT_USER\\Environment\\TEMP")->ToString(), u"/tmp/x");
  // GetProperty answers null for a missing value; the error text seen in the other tests comes
  // from going through GetValue.
  EXPECT_EQ(store.GetProperty(u"HKEY_CURRENT_USER\\NewKey\\v"), nullptr);
  EXPECT_EQ(ReadAll(file), before);
  // Looking up a value under a missing key must not create that key.
  EXPECT_FALSE(fresh.KeyExists(TRegRoot::CurrentUser, u"NewKey"));
}

TEST_F(PropStores, EnvironmentAlwaysAnswers) {
  setenv("QB_PROPSTORE_TEST", "a.b", 1);
  // Clears a value the process may have inherited, so the variable is really undefined for the
  // read below.
  unsetenv("QB_PROPSTORE_UNDEFINED");
  EXPECT_EQ(Root->GetValue(u"os.environment.QB_PROPSTORE_TEST")->ToString(), u"a.b");
  EXPECT_EQ(Root->GetValue(u"os.environment.QB_PROPSTORE_UNDEFINED")->ToString(), u"");
  // The environment is shared by the whole process, so the variable must not stay behind for later
  // tests.
  unsetenv("QB_PROPSTORE_TEST");
}

TEST_F(PropStores, OsGetters) {
  EXPECT_EQ(IntOf(Root->GetValue(u"os.CPUCount").get()) > 0, true);
  // What this platform cannot tell answers as a failing call: a failure without a reason.
  for (const char16_t* name :
       {u"os.DesktopWindow", u"os.LastError", u"os.focus", u"os.ForegroundWindow", u"os.ActiveWindow"}) {
    TQBObjectPtr v = Root->GetValue(name);
    const auto* f = QBOCast<TQuorbexFailure>(v.get());
    // The failure is returned as a value and not thrown, so the type is checked before its reason
    // is read.
    ASSERT_NE(f, nullptr) << U8(name);
    EXPECT_EQ(f->FailureReason(), u"");
  }
  // The version record holds the running kernel's release numbers.
  TQBObjectPtr version = Root->GetValue(u"os.WindowsVersion");
  const TQuorbexStructure& ver = StructOf(version);
  EXPECT_EQ(MemberNames(ver), (std::vector<std::string>{"major", "minor", "BuildNumber", "PlatformID",
                                                         "ServicePackMajor", "ServicePackMinor", "SuiteMask",
                                                         "ProductType"}));
  utsname u{};
  ASSERT_EQ(uname(&u), 0);
  const std::string release = std::to_string(IntOf(ver.GetValue(u"major"))) + "." +
                              std::to_string(IntOf(ver.GetValue(u"minor"))) + ".";
  // Searching backwards from position 0 can only match at the start, which makes this a prefix
  // test. The final dot in the prefix keeps 6.1 from matching a release such as 6.10.3.
  EXPECT_EQ(std::string(u.release).rfind(release, 0), 0u) << u.release;
  TQBObjectPtr mem = Root->GetValue(u"os.MemoryStatus");
  // Memory figures may be unavailable, in which case the store answers a failure and the checks
  // are skipped.
  if (!IsFailure(mem.get())) {
    const TQuorbexStructure& s = StructOf(mem);
    EXPECT_EQ(MemberNames(s), (std::vector<std::string>{"installed", "load", "TotalPhys", "AvailPhys"}));
    EXPECT_TRUE(s.GetValue(u"installed")->Is<TQuorbexNullObject>());
    // Compares the two figures with each other, since neither is known in advance.
    EXPECT_GE(IntOf(s.GetValue(u"TotalPhys")), IntOf(s.GetValue(u"AvailPhys")));
  }
  EXPECT_EQ(MemberNames(StructOf(Root->GetValue(u"os.CursorPos"))), (std::vector<std::string>{"x", "y"}));
  TQBObjectPtr fonts = Root->GetValue(u"os.fonts");
  // Compares each pair once to show that no font is listed twice. A list with fewer than two fonts
  // passes.
  for (int32_t i = 1; i <= fonts->GetElementCount(); ++i)
    for (int32_t j = i + 1; j <= fonts->GetElementCount(); ++j)
      EXPECT_NE(fonts->GetElement(i)->ToString(), fonts->GetElement(j)->ToString());
  EXPECT_TRUE(Root->GetValue(u"os.clipboard")->Is<TQuorbexString>());
}

TEST_F(PropStores, KernelProperties) {
  TFakeKernel kernel;
  // The store is given a plain pointer to the local kernel, which is gone before TearDown releases
  // Root, so kernel paths may only be read inside this body.
  Root->AddSubstore(std::make_unique<TKernelProperties>(&kernel));
  TQBObjectPtr a = Root->GetValue(u"kernel.version"), b = Root->GetValue(u"kernel.version");
  // Both results are still held, so different addresses prove that each read makes a new object.
  EXPECT_NE(a.get(), b.get());
  EXPECT_TRUE(a->Equals(b.get()));
  EXPECT_TRUE(IsKernelStruct(TKernelStructType::VersionData, a.get()));
  const TQuorbexStructure& v = StructOf(a);
  EXPECT_EQ(MemberNames(v), (std::vector<std::string>{"major", "minor", "release", "build"}));
  // These numbers have to follow the kernel's version; the release member is only checked by name.
  EXPECT_EQ(IntOf(v.GetValue(u"major")), 3);
  EXPECT_EQ(IntOf(v.GetValue(u"minor")), 1);
  EXPECT_EQ(IntOf(v.GetValue(u"build")), 0);
  EXPECT_EQ(Root->GetValue(u"kernel.SaveHistory")->ToString(), u"true");
  TQBObjectPtr buildTime = Root->GetValue(u"kernel.BuildTime");
  EXPECT_TRUE(IsKernelStruct(TKernelStructType::DateTime, buildTime.get()));
  const TQuorbexStructure& built = StructOf(buildTime);
  // The build time changes from build to build, so only a lower bound can be tested.
  EXPECT_GE(IntOf(QBOCast<TQuorbexStructure>(built.GetValue(u"date"))->GetValue(u"year")), 2024);

  TKernelProperties alone;
  // Without a kernel, properties that depend on it raise an error, while the version below still
  // answers.
  EXPECT_EQ(MessageText([&] { alone.GetValue(u"SaveHistory"); }), "TKernelProperties: Kernel not specified.");
  EXPECT_TRUE(IsKernelStruct(TKernelStructType::VersionData, alone.GetValue(u"version").get()));
}

TEST_F(PropStores, SessionProperties) {
  TFakeKernel kernel;
  TSessionProperties session(&kernel);
  // The first three fields print as numbers and the last eight bytes in order, split two and six,
  // all in upper case inside braces.
  EXPECT_EQ(session.GetValue(u"ID")->ToString(), u"{0123ABCD-4567-89EF-DEAD-BEEF0001023C}");
  TQBObjectPtr start = session.GetValue(u"StartTime");
  EXPECT_TRUE(IsKernelStruct(TKernelStructType::DateTime, start.get()));
  const TQuorbexStructure& t = StructOf(start);
  const auto* date = QBOCast<TQuorbexStructure>(t.GetValue(u"date"));
  const auto* time = QBOCast<TQuorbexStructure>(t.GetValue(u"time"));
  ASSERT_TRUE(date && time);
  EXPECT_EQ(IntOf(date->GetValue(u"year")), 2025);
  EXPECT_EQ(IntOf(date->GetValue(u"month")), 12);
  EXPECT_EQ(IntOf(date->GetValue(u"day")), 15);
  EXPECT_EQ(MemberNames(*time), (std::vector<std::string>{"hour", "minute", "second", "millisecond"}));
  EXPECT_EQ(IntOf(time->GetValue(u"hour")), 18);
  EXPECT_EQ(IntOf(time->GetValue(u"minute")), 0);

  TSessionProperties alone;
  // Without a kernel these answer a null object, where TKernelProperties raises for SaveHistory.
  EXPECT_TRUE(alone.GetValue(u"ID")->Is<TQuorbexNullObject>());
  EXPECT_TRUE(alone.GetValue(u"StartTime")->Is<TQuorbexNullObject>());
}

TEST(DateTimeStructure, DecodesDayCountsAndRoundsToMilliseconds) {
  struct TCase {
    TDateTime Value;
    // The date and time expected for Value, in the order of the comparison below.
    int64_t Y, Mo, D, H, Mi, S, Ms;
  } cases[] = {
      {0.0, 1899, 12, 30, 0, 0, 0, 0},
      {-1.25, 1899, 12, 29, 6, 0, 0, 0},  // before the epoch the fraction is still the time of day
      {25569.0 + 0.5, 1970, 1, 1, 12, 0, 0, 0},
      {2.0 - 0.0004 / 86400.0, 1900, 1, 1, 0, 0, 0, 0},  // 23:59:59.9996 rounds to the next midnight
      {-2.0 + 0.0004 / 86400.0, 1899, 12, 30, 0, 0, 0, 0},  // 12-29 23:59:59.9996
      {36585.0 + (3600.0 * 13 + 60 * 14 + 15.678) / 86400.0, 2000, 2, 29, 13, 14, 15, 678},
  };
  for (const TCase& c : cases) {
    // For negative values the whole part is cut towards zero and the fraction's size gives the
    // time: -1.25 is day -1, 1899-12-29, at 0.25 of a day, 06:00. Rounding to milliseconds can
    // carry into the date: 0.4 ms before day 2 becomes midnight of 1900-01-01.
    TQBObjectPtr v = NewDateTimeStruct(c.Value);
    const TQuorbexStructure& s = StructOf(v);
    const auto* d = QBOCast<TQuorbexStructure>(s.GetValue(u"date"));
    const auto* t = QBOCast<TQuorbexStructure>(s.GetValue(u"time"));
    ASSERT_TRUE(d && t);
    // Comparing all seven parts at once makes a failure print the full date and time, which shows
    // a wrong carry at a glance.
    EXPECT_EQ((std::vector<int64_t>{IntOf(d->GetValue(u"year")), IntOf(d->GetValue(u"month")),
                                    IntOf(d->GetValue(u"day")), IntOf(t->GetValue(u"hour")),
                                    IntOf(t->GetValue(u"minute")), IntOf(t->GetValue(u"second")),
                                    IntOf(t->GetValue(u"millisecond"))}),
              (std::vector<int64_t>{c.Y, c.Mo, c.D, c.H, c.Mi, c.S, c.Ms}))
        << c.Value;
  }
}
