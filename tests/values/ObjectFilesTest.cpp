// Values in files, on the clipboard and as bytes: plain-text saving that never destroys the old file, the save
// dialog's file type, loading by extension, and binary forms that round-trip.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "QBClipboard.h"
#include "QBClipboardText.h"
#include "QBSaveDialog.h"
#include "TestValues.h"

namespace {

TQBObjectPtr I(int64_t n) { return std::make_unique<TQuorbexInteger>(n); }

class ObjectFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the process id and the test name, so parallel processes and successive
    // tests never share files. AFailedWriteLeavesTheOldContent counts the folder's entries and
    // needs it to start empty.
    FDir = std::filesystem::temp_directory_path() /
           ("qb-objectfiles-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(FDir);
  }
  void TearDown() override {
    // The headless dialog is shared between tests. Without this reset, an accepted reply set here
    // would make a later test's dialog save write to a path in a deleted folder.
    HeadlessSaveDialog().SetReply(false);
    std::filesystem::remove_all(FDir);
  }
  String Path(const char* AName) const { return Utf8ToUtf16((FDir / AName).string()); }
  // Binary mode keeps the bytes exact. A file that can't be opened also gives "", so an empty
  // result alone doesn't prove that the file exists.
  static std::string Read(const String& APath) {
    std::ifstream in(Utf16ToUtf8(APath), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Write(const String& APath, const std::string& ABytes) {
    // The temporary stream is closed at the end of the statement, so the bytes are on file before
    // the caller goes on.
    std::ofstream(Utf16ToUtf8(APath), std::ios::binary) << ABytes;
  }

  std::filesystem::path FDir;
};

}  // namespace

TEST_F(ObjectFiles, SavingWritesThePlainTextAsUtf8) {
  I(42)->SaveToFile(Path("n.txt"));
  EXPECT_EQ(Read(Path("n.txt")), "42");  // no byte-order mark, no line break

  TTestText(u"Grüße €").SaveToFile(Path("t.txt"), nullptr, nullptr);
  // The literal is split after \x9F because a hex escape takes every hex digit that follows, and
  // the "e" would be read as part of it.
  EXPECT_EQ(Read(Path("t.txt")), "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC");

  // Replacing an existing file; a class without a text of its own writes its type name.
  Write(Path("n.txt"), "old content");
  TQuorbexNullObject().SaveToFile(Path("n.txt"));
  EXPECT_EQ(Read(Path("n.txt")), "");
  TQuorbexObject().SaveToFile(Path("n.txt"));
  EXPECT_EQ(Read(Path("n.txt")), "object");
}

TEST_F(ObjectFiles, AFailedWriteLeavesTheOldContent) {
  const String target = Path("keep.txt");
  Write(target, "old");
  // The file-size limit makes the write fail part-way, also for a user that may write anywhere.
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // The default action of SIGXFSZ ends the process. While it is ignored, the oversized write
  // returns an error instead, so this must come before the limit is lowered.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered, which lets an unprivileged process raise it again afterwards.
  // The text below takes 28 bytes, so 4 bytes cut the write off part-way.
  small.rlim_cur = 4;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool raised = false;
  try {
    TTestText(u"a text longer than the limit").SaveToFile(target);
  } catch (const EInOutError& e) {
    // Without this flag, a save that raised nothing would skip the catch block and go unnoticed.
    raised = true;
    EXPECT_NE(U8(e.Message()).find("Cannot create file"), std::string::npos) << U8(e.Message());
  }
  // Limit and signal handler belong to the whole process, so both are put back before the
  // remaining checks read files and report results.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_TRUE(raised);
  EXPECT_EQ(Read(target), "old");
  // No temporary file is left beside the target.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FDir), std::filesystem::directory_iterator()), 1);

  // The parent folder doesn't exist, and saving raises the file error instead of creating it.
  EXPECT_THROW(I(1)->SaveToFile(Path("missing/folder.txt")), EInOutError);
}

TEST_F(ObjectFiles, SaveDialogOffersTheClassesFirstExtension) {
  THeadlessSaveDialog& dialog = HeadlessSaveDialog();
  // Only the address matters: the dialog request must carry the owner pointer through unchanged.
  int owner = 0;
  dialog.SetReply(false);
  TQuorbexString(u"abc").SaveToFile(&owner, Path("draft"));
  // This is a reference into the dialog, so its fields are checked before the next SaveToFile can
  // record another request.
  const TSaveDialogRequest& text = dialog.LastRequest();
  EXPECT_EQ(text.Owner, &owner);
  ASSERT_EQ(text.FileTypes.size(), 1u);
  EXPECT_EQ(U8(text.FileTypes[0].Name), "Txt files");
  EXPECT_EQ(U8(text.FileTypes[0].Mask), "*.txt");
  EXPECT_EQ(U8(text.DefaultExtension), ".txt");
  EXPECT_EQ(text.FileName, Path("draft"));
  EXPECT_FALSE(std::filesystem::exists(FDir / "draft"));  // cancelled: nothing written

  // The list class has no export extension, so the dialog falls back to the mask for all files and
  // has no default extension to add.
  List(I(1))->SaveToFile(nullptr, u"");
  const TSaveDialogRequest& list = dialog.LastRequest();
  ASSERT_EQ(list.FileTypes.size(), 1u);
  EXPECT_EQ(U8(list.FileTypes[0].Name), "All files");
  EXPECT_EQ(U8(list.FileTypes[0].Mask), "*.*");
  EXPECT_EQ(U8(list.DefaultExtension), "");

  // The path in the reply decides where the value goes; the proposed name "x" passed below is only
  // a suggestion.
  dialog.SetReply(true, Path("chosen.txt"));
  I(7)->SaveToFile(nullptr, u"x");
  EXPECT_EQ(Read(Path("chosen.txt")), "7");
}

TEST_F(ObjectFiles, LoadingPicksTheClassByExtension) {
  // The upper-case extension shows that the lookup ignores case.
  Write(Path("notes.LOG"), "line one\nline two");
  TQBObjectPtr loaded = TQuorbexObject::LoadFromFile(Path("notes.LOG"), nullptr, u"");
  ASSERT_TRUE(loaded->Is<TQuorbexString>());
  EXPECT_EQ(U8(loaded->ToString()), "line one\nline two");
  // The same loader through the class, and through the registry's slot of a class that has one.
  EXPECT_TRUE(TQuorbexObject::LoadFromFileAs(TTestText::StaticClass(), Path("notes.LOG"))->Is<TTestText>());
  EXPECT_NE(TTestText::StaticClass()->LoadFromFile, nullptr);
  EXPECT_EQ(TQuorbexArray::StaticClass()->LoadFromFile, nullptr);

  // None of these three files exists, yet the error is about the extension: the class is looked up
  // before the file is opened.
  EXPECT_OBJ_ERROR(TQuorbexObject::LoadFromFile(Path("data.dat"), nullptr, u""), "Unknown file extension: \"dat\".");
  EXPECT_OBJ_ERROR(TQuorbexObject::LoadFromFile(Path("README"), nullptr, u""), "Unknown file extension: \"\".");
  EXPECT_OBJ_ERROR(TQuorbexObject::LoadFromFile(Path("photo.jpeg"), nullptr, u""), "Unknown file extension: \"jpeg\".");
  // A missing file raises the file error that names it.
  try {
    TQuorbexObject::LoadFromFile(Path("absent.txt"), nullptr, u"");
    ADD_FAILURE() << "no exception";
  } catch (const EInOutError& e) {
    EXPECT_NE(U8(e.Message()).find("absent.txt"), std::string::npos) << U8(e.Message());
  }
}

TEST_F(ObjectFiles, ClipboardGetsThePlainText) {
  List(I(1), I(2))->CopyToClipboard();
  String text;
  ASSERT_TRUE(GetClipboardText(text));
  EXPECT_EQ(text, List(I(1), I(2))->ToString());
  TTestText(u"€").CopyToClipboard();
  std::vector<uint8_t> block;
  ASSERT_TRUE(Clipboard().GetData(CF_UNICODETEXT, block));
  EXPECT_EQ(block, (std::vector<uint8_t>{0xAC, 0x20, 0, 0}));  // UTF-16 LE with a closing zero unit
}

namespace {

// Records what SetBinaryData receives.
class TBinaryProbe : public TQuorbexObject {
  QBO_CLASS(TBinaryProbe, TQuorbexObject)
 public:
  // Both fields start with values that the empty-array call must overwrite, so finding null and 0
  // later proves that the call arrived.
  const uint8_t* Buf = reinterpret_cast<const uint8_t*>(1);
  uint64_t Len = 99;
  // Declaring this overload hides the base's other SetBinaryData overloads by name. The using line
  // below brings back the one that takes a vector.
  void SetBinaryData(const uint8_t* ABuf, uint64_t ALen) override {
    Buf = ABuf;
    Len = ALen;
  }
  using TQuorbexObject::SetBinaryData;
};
QBO_DEFINE_CLASS_(TBinaryProbe, TQuorbexObject::StaticClass())

}  // namespace

TEST(ObjectBinary, NumbersRoundTripThroughTheirBytes) {
  const TQBObjectPtr values[] = {I(-42), std::make_unique<TQuorbexRationalNumber>(MakeRational(-3, 7)),
                                 std::make_unique<TQuorbexRealNumber>(-2.5L),
                                 std::make_unique<TQuorbexComplexNumber>(TQBC(1.25L, -3))};
  // Paired with values by index, so both arrays must keep the same order. The two-part types take
  // twice their part: 2×8 = 16 for the rational number, 2×10 = 20 for the complex one.
  const uint64_t sizes[] = {8, 16, 10, 20};
  for (size_t k = 0; k < std::size(values); ++k) {
    const TQuorbexObject& v = *values[k];
    const uint8_t* buf = nullptr;
    uint64_t len = 0;
    ASSERT_TRUE(v.GetBinaryData(buf, len)) << U8(v.GetTypeName());
    EXPECT_EQ(len, sizes[k]) << U8(v.GetTypeName());
    // The copy is made from the runtime class, so one loop serves all four types and the bytes
    // alone must carry the value.
    TQBObjectPtr copy(v.QBOClassType()->PlainCreate());
    copy->SetBinaryData(std::vector<uint8_t>(buf, buf + len));
    EXPECT_TRUE(copy->Equals(&v)) << U8(v.GetTypeName());
  }
}

TEST(ObjectBinary, BaseHasNoBytesAndRefusesThem) {
  // Non-null and non-zero starting values show that a refused GetBinaryData still clears both
  // outputs.
  const uint8_t* buf = reinterpret_cast<const uint8_t*>(1);
  uint64_t len = 5;
  EXPECT_FALSE(List()->GetBinaryData(buf, len));
  EXPECT_EQ(buf, nullptr);
  EXPECT_EQ(len, 0u);
  EXPECT_OBJ_ERROR(List()->SetBinaryData(std::vector<uint8_t>{1, 2}),
                   "An object of type \"array\" cannot be set using binary data.");
  // An empty array passes no pointer.
  TBinaryProbe probe;
  probe.SetBinaryData(std::vector<uint8_t>());
  EXPECT_EQ(probe.Buf, nullptr);
  EXPECT_EQ(probe.Len, 0u);
  const std::vector<uint8_t> two{7, 8};
  probe.SetBinaryData(two);
  // The pointer is the vector's own storage, so the bytes are borrowed: an override that wants to
  // keep them must copy them before returning.
  EXPECT_EQ(probe.Buf, two.data());
  EXPECT_EQ(probe.Len, 2u);
}
