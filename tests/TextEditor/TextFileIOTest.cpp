// Loading documents from text files and saving them: encodings, marks, line breaks, classes and failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "QBTestSupport.h"
#include "TextDocFixture.h"

namespace fs = std::filesystem;

// Each test gets its own temporary directory beside the document that TDocTest sets up. Put and
// Get move raw bytes to and from that directory without the document's code, while the document
// loads and saves the same files under the names Path builds. A test can thus compare the exact
// bytes on disk with the lines, encoding and flags in memory.
class TFileIOTest : public TDocTest {
 protected:
  std::string FDir;
  void SetUp() override {
    TDocTest::SetUp();
    // mkdtemp overwrites the X characters in place, so the template must be a writable array and
    // not a pointer to a literal.
    char Tmpl[] = "/tmp/qbtextio-XXXXXX";
    // A failure leaves SetUp before FDir is assigned, and the test body is then not run.
    ASSERT_NE(::mkdtemp(Tmpl), nullptr);
    FDir = Tmpl;
  }
  void TearDown() override { fs::remove_all(FDir); }

  String Path(const std::string& Name) const { return Utf8ToUtf16(FDir + "/" + Name); }
  // Binary mode keeps CR, LF and zero bytes as given. The temporary stream is closed at the end of
  // the statement, so the bytes are in the file before a test loads it.
  void Put(const std::string& Name, const std::string& Bytes) const {
    std::ofstream(FDir + "/" + Name, std::ios::binary) << Bytes;
  }
  // A file that cannot be opened gives an empty string, just like an empty file, so a test for
  // absence has to use fs::exists.
  std::string Get(const std::string& Name) const {
    std::ifstream F(FDir + "/" + Name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(F), {});
  }
};

TEST_F(TFileIOTest, LinesAreWrittenWithCrLfAndReadBack) {
  Load({"a", "b"});
  // Raised by hand so that the false expected below can be put down to the save.
  Doc.FileModified = true;
  Doc.SaveToFile(Path("ab.txt"), false, false);
  // The last line gets a break too, and reading it back yields two lines, not a third empty one.
  EXPECT_EQ(Get("ab.txt"), "a\r\nb\r\n");
  EXPECT_FALSE(Doc.FileModified);
  EXPECT_EQ(Doc.FileName, Path("ab.txt"));
  Doc.LoadFromFile(Path("ab.txt"));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(Doc.RecentlyOpened());
}

TEST_F(TFileIOTest, LineBreakKindsOnReadingAndWriting) {
  // LF, CR and CR LF each end one line. After z, CR LF counts as a single break and the next LF
  // ends an empty line; w is a line although no break follows it.
  Put("mixed.txt", "x\ny\rz\r\n\nw");
  Doc.LoadFromFile(Path("mixed.txt"));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"x", "y", "z", "", "w"}));
  EXPECT_EQ(Doc.Encoding.LineBreakType, TLineBreakType::lbtCRLF);  // not detected
  Doc.SaveToFile(Path("out.txt"), false, false);
  EXPECT_EQ(Get("out.txt"), "x\r\ny\r\nz\r\n\r\nw\r\n");
  // The kind of break is a setting of the document, so changing it affects the next save without a
  // reload.
  Doc.Encoding.LineBreakType = TLineBreakType::lbtLF;
  Doc.SaveToFile(Path("lf.txt"), false, false);
  EXPECT_EQ(Get("lf.txt"), "x\ny\nz\n\nw\n");
  Doc.Encoding.LineBreakType = TLineBreakType::lbtCR;
  Doc.SaveToFile(Path("cr.txt"), false, false);
  EXPECT_EQ(Get("cr.txt"), "x\ry\rz\r\rw\r");
}

TEST_F(TFileIOTest, EmptyFileGivesOneEmptyLine) {
  Put("empty.txt", "");
  Doc.LoadFromFile(Path("empty.txt"));
  EXPECT_EQ(Lines(), (std::vector<std::string>{""}));
  Doc.SaveToFile(Path("empty2.txt"), false, false);
  // The one empty line is written with its break, so zero bytes come back as two.
  EXPECT_EQ(Get("empty2.txt"), "\r\n");
}

TEST_F(TFileIOTest, Utf8MarkKeptWhenDetectedAndDroppedWhenGiven) {
  // The first three bytes are the UTF-8 mark, the next three the integral sign U+222B.
  const std::string Bytes = "\xEF\xBB\xBF\xE2\x88\xAB x\r\n";
  Put("bom.txt", Bytes);
  Doc.LoadFromFile(Path("bom.txt"));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"\xE2\x88\xAB x"}));
  EXPECT_EQ(Doc.Encoding.TextEncoding, TTextEncoding::teUTF8);
  EXPECT_TRUE(Doc.Encoding.MagicWord);
  Doc.SaveToFile(Path("bom.txt"), false, false);
  EXPECT_EQ(Get("bom.txt"), Bytes);

  // With the encoding given, the mark is still skipped on reading but not remembered, so the next
  // save is three bytes shorter.
  Doc.LoadFromFile(Path("bom.txt"), TEncoding::UTF8());
  EXPECT_EQ(Lines(), (std::vector<std::string>{"\xE2\x88\xAB x"}));
  EXPECT_FALSE(Doc.Encoding.MagicWord);
  Doc.SaveToFile(Path("bom.txt"), false, false);
  EXPECT_EQ(Get("bom.txt"), "\xE2\x88\xAB x\r\n");
}

TEST_F(TFileIOTest, MarkedFilesOfEachEncodingSaveBackIdentically) {
  struct TCase {
    std::string Name, Bytes;
    TTextEncoding Encoding;
  };
  // The lengths are passed because the bytes contain zeros, at which a plain C string would end.
  // For le16 that is 2 for the mark plus 6 units of 2 bytes, 14 in all. The literal is split after
  // the mark since "\xFEa" would be read as one hex escape.
  const std::vector<TCase> Cases = {
      {"le16", std::string("\xFF\xFE" "a\0\r\0\n\0\x2B\x22\r\0\n\0", 14), TTextEncoding::teUTF16LE},
      {"be16", std::string("\xFE\xFF" "\0a\0\r\0\n\x22\x2B\0\r\0\n", 14), TTextEncoding::teUTF16BE},
      {"le32", std::string("\xFF\xFE\0\0" "a\0\0\0\r\0\0\0\n\0\0\0", 16), TTextEncoding::teUTF32LE},
      {"be32", std::string("\0\0\xFE\xFF" "\0\0\0a\0\0\0\r\0\0\0\n", 16), TTextEncoding::teUTF32BE},
  };
  for (const TCase& C : Cases) {
    Put(C.Name, C.Bytes);
    // No encoding is passed, so the mark decides. The UTF-32LE mark begins with the same FF FE as
    // the UTF-16LE one, and the two must be told apart.
    Doc.LoadFromFile(Path(C.Name));
    EXPECT_EQ(Doc.Encoding.TextEncoding, C.Encoding) << C.Name;
    EXPECT_TRUE(Doc.Encoding.MagicWord) << C.Name;
    EXPECT_EQ(Utf16ToUtf8(Doc.GetLine(0)), "a") << C.Name;
    Doc.SaveToFile(Path(C.Name + ".out"), false, false);
    EXPECT_EQ(Get(C.Name + ".out"), C.Bytes) << C.Name;
  }
  // The ANSI code page: é is the single byte E9.
  Put("ansi", "caf\xE9\r\n");
  Doc.LoadFromFile(Path("ansi"), TEncoding::ANSI());
  EXPECT_EQ(Doc.Encoding.TextEncoding, TTextEncoding::teWindows8bitCodepage);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"caf\xC3\xA9"}));
  Doc.SaveToFile(Path("ansi"), false, false);
  EXPECT_EQ(Get("ansi"), "caf\xE9\r\n");
}

TEST_F(TFileIOTest, ClassAwareLines) {
  // EF BF BE is U+FFFE. A class name stands between two of them at the start of a line; the second
  // line has just one, so it stays in the text and the class is empty.
  Put("cls", "\xEF\xBF\xBEk1\xEF\xBF\xBEtext\r\n\xEF\xBF\xBEno mark\r\nplain\r\n");
  Doc.LoadFromFile(Path("cls"), TEncoding::UTF8(), true);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"text", "\xEF\xBF\xBEno mark", "plain"}));
  EXPECT_EQ(Doc.GetClass(0), u"k1");
  EXPECT_EQ(Doc.GetClass(1), u"");
  Doc.LoadFromFile(Path("cls"), TEncoding::UTF8(), false);
  EXPECT_EQ(Doc.GetClass(0), u"");
  EXPECT_EQ(Doc.LineCount(), 3);
}

TEST_F(TFileIOTest, SaveOptions) {
  Load({"a  \t", " b "});
  Doc.FileName = u"old";
  Doc.FileModified = true;
  // With both options on, trailing spaces and tabs are left out of the file, the leading space
  // stays, and the document's name and modified flag are not touched.
  Doc.SaveToFile(Path("t"), true, true);
  EXPECT_EQ(Get("t"), "a\r\n b\r\n");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"a  \t", " b "}));  // the document keeps its spaces
  EXPECT_TRUE(Doc.FileModified);
  EXPECT_EQ(Doc.FileName, u"old");

  Doc.StrictReadOnly = true;
  // The save returns without an exception and creates no file.
  Doc.SaveToFile(Path("ro"), false, false);
  EXPECT_FALSE(fs::exists(FDir + "/ro"));
  EXPECT_TRUE(Doc.FileModified);
}

TEST_F(TFileIOTest, HistoryAfterLoadingAndFailures) {
  Put("h", "one\r\n");
  Load({"x"});
  // Gives the history an entry, so that the count of 0 after loading shows it was emptied.
  Doc.AddUndoRecord(u"edit", UID_TYPING);
  Doc.LoadFromFile(Path("h"));
  EXPECT_EQ(Doc.HistoryManager().Count(), 0);
  EXPECT_EQ(Doc.CaretPos().Data(), (TPoint{0, 0}));
  Doc.LoadFromFileAndInitUndo(Path("h"));
  ASSERT_EQ(Doc.HistoryManager().Count(), 1);
  EXPECT_EQ(Doc.HistoryManager().GetUndoData(0).Comment, u"Document loaded");

  // A missing file leaves a new document with its first version and passes the error on.
  EXPECT_NE(MessageOf([&] { Doc.LoadFromFile(Path("missing")); }), u"<no exception>");
  EXPECT_EQ(Lines(), (std::vector<std::string>{""}));
  ASSERT_EQ(Doc.HistoryManager().Count(), 1);
  EXPECT_EQ(Doc.HistoryManager().GetUndoData(0).Comment, u"Document created");
  EXPECT_FALSE(Doc.FileModified);

  // A failed write keeps name and flags.
  Load({"z"});
  Doc.FileName = u"keep";
  Doc.FileModified = true;
  // The parent directory does not exist, so the file cannot be created.
  EXPECT_NE(MessageOf([&] { Doc.SaveToFile(Path("no/such/dir/f"), false, false); }), u"<no exception>");
  EXPECT_EQ(Doc.FileName, u"keep");
  EXPECT_TRUE(Doc.FileModified);
}

// Bytes that are no valid UTF-8 (a Latin-1 "é", FF FE) are read byte for byte in the code page and a save after an
// edit elsewhere writes them back unchanged; the same for a detected encoding that would lose bytes.
TEST_F(TFileIOTest, BytesTheEncodingWouldLoseSurviveASave) {
  const struct {
    const char* Name;
    std::string Bytes;
    // Null leaves the encoding to detection.
    const TEncoding* Asked;
    // For the cut-off case, the bytes E2 88 become the two characters U+00E2 and U+02C6, which are
    // C3 A2 CB 86 in UTF-8.
    const char* Shown;  // the first line in UTF-8
  } Cases[] = {
      {"Latin-1 read as UTF-8", "caf\xE9 \xFF\xFE\r\nx\r\n", TEncoding::UTF8(), "caf\xC3\xA9 \xC3\xBF\xC3\xBE"},
      {"an overlong form read as UTF-8", "a \xC0\xAF b\r\nx\r\n", TEncoding::UTF8(), "a \xC3\x80\xC2\xAF b"},
      {"UTF-8 cut off", "ok \xE2\x88\r\nx\r\n", TEncoding::UTF8(), "ok \xC3\xA2\xCB\x86"},
      {"an encoded surrogate, detected", "s \xED\xA0\x80 t\r\nx\r\n", nullptr, "s \xC3\xAD\xC2\xA0\xE2\x82\xAC t"},
  };
  for (const auto& C : Cases) {
    Put("bad", C.Bytes);
    Doc.LoadFromFile(Path("bad"), C.Asked);
    EXPECT_TRUE(Doc.EncodingFallback) << C.Name;
    EXPECT_EQ(Doc.Encoding.TextEncoding, TTextEncoding::teWindows8bitCodepage) << C.Name;
    EXPECT_EQ(Lines()[0], C.Shown) << C.Name;
    Doc.SetLine(1, u"edited");
    Doc.SaveToFile(Path("bad"), false, false);
    // The first line must come back with its original bytes, up to the first CR LF; the second is
    // the edited one.
    EXPECT_EQ(Get("bad"), C.Bytes.substr(0, C.Bytes.find("\r\n")) + "\r\nedited\r\n") << C.Name;
  }
  // Valid text keeps the encoding asked for, and a new document has no fallback.
  Put("good", "caf\xC3\xA9\r\n");
  Doc.LoadFromFile(Path("good"), TEncoding::UTF8());
  EXPECT_FALSE(Doc.EncodingFallback);
  EXPECT_EQ(Doc.Encoding.TextEncoding, TTextEncoding::teUTF8);
}

// A character that the file's single-byte encoding cannot store is not written as "?": the save fails, names the
// line and leaves the file as it was.
TEST_F(TFileIOTest, ACharacterTheEncodingCannotStoreFailsTheSave) {
  Put("latin", "caf\xE9\r\n");
  Doc.LoadFromFile(Path("latin"), TEncoding::ANSI());
  Doc.SetLine(0, u"caf\u00e9");
  Doc.AddLine(u"\u222B x \U0001F600");
  Doc.FileModified = true;
  EXPECT_EQ(Utf16ToUtf8(MessageOf([&] { Doc.SaveToFile(Path("latin"), false, false); })),
            "Line 2 holds \"\xE2\x88\xAB\", which the file's encoding (Windows-1252) cannot store; the file was not "
            "written.");
  EXPECT_EQ(Get("latin"), "caf\xE9\r\n");
  EXPECT_TRUE(Doc.FileModified);
  Doc.SetLine(1, u"x \U0001F600");
  // The character is a surrogate pair in the string, and the message must hold both units.
  EXPECT_NE(MessageOf([&] { Doc.SaveToFile(Path("latin"), false, false); }).find(u"\U0001F600"), String::npos);
  Doc.SetLine(1, u"\u20AC x");  // the code page has the euro sign
  Doc.SaveToFile(Path("latin"), false, false);
  EXPECT_EQ(Get("latin"), "caf\xE9\r\n\x80 x\r\n");
}
