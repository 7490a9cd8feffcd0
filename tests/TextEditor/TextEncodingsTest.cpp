// Encoding objects, UTF-32 conversion, text file round trips and encoding detection on generated files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "QBException.h"
#include "TextEncodings.h"

namespace {

using TE = TTextEncoding;
namespace fs = std::filesystem;

// The seven encodings that the loops below run through. A new one has to be added here too, or the
// mapping, round-trip and detection tests pass it by.
const TE kAll[] = {TE::teASCII, TE::teWindows8bitCodepage, TE::teUTF8, TE::teUTF16LE,
                   TE::teUTF16BE, TE::teUTF32LE, TE::teUTF32BE};

// Text with characters above U+FFFF, Latin accents, CJK and line breaks.
const String kRichText = u"Gr\u00fc\u00dfe, \u4e16\u754c \U0001F600 and \U00010348 text\r\nsecond line \u20ac\n";

// Each byte takes two digits and a space, plus the terminator, which fills the four characters of
// buf. The space also follows the last byte, so expected strings must end with one.
std::string Hex(const TBytes& b) {
  std::string s;
  char buf[4];
  for (uint8_t x : b) {
    std::snprintf(buf, sizeof buf, "%02X ", x);
    s += buf;
  }
  return s;
}

class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique name into this buffer, so it has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/qbenc-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    FDir = tmpl;
  }
  void TearDown() override { fs::remove_all(FDir); }

  String Path(const char* name) const { return Utf8ToUtf16(FDir + "/" + name); }
  // The stream is closed when the function returns, so the bytes are in the file before the caller
  // opens the returned path. An existing file of that name is truncated, which lets table tests
  // reuse one name.
  String WriteBytes(const char* name, const TBytes& bytes) const {
    std::ofstream out(FDir + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return Path(name);
  }
  TBytes ReadBytes(const String& path) const {
    std::ifstream in(Utf16ToUtf8(path), std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(in), {});
  }

  std::string FDir;
};

// One detection result. Encoding is the verdict, Possible the encodings the content has not ruled
// out, Magic those whose mark was found, and Firm the return value: false means the verdict is a
// guess.
struct TDetected {
  TE Encoding;
  TTextEncodings Possible, Magic;
  bool Firm;
};

// The modes differ in how much they check: 0 accepts a mark without testing the content against
// it, 1 tests the content but stops after a time budget, 2 tests without a time limit.
TDetected Detect(const String& path, uint8_t mode) {
  TDetected d;
  d.Firm = DetectEncoding(path, d.Encoding, d.Possible, d.Magic, mode);
  return d;
}

// Replaces the detection clock for one scope.
class TFakeClock {
 public:
  // The previous source is kept and put back by the destructor, so it returns even when a failed
  // ASSERT leaves the test early.
  explicit TFakeClock(uint64_t (*source)()) : FSaved(TextEncodingsDetail::DetectionTickSource) {
    TextEncodingsDetail::DetectionTickSource = source;
  }
  ~TFakeClock() { TextEncodingsDetail::DetectionTickSource = FSaved; }

 private:
  uint64_t (*FSaved)();
};

}  // namespace

TEST(TextEncodingObjects, MappingIsABijectionOverTheSeven) {
  for (TE e : kAll) {
    const TEncoding* enc = EncodingOf(e);
    ASSERT_NE(enc, nullptr);
    EXPECT_EQ(EncodingOf(e), enc);  // shared objects
    EXPECT_EQ(TextEncodingOf(enc), e);
  }
  EXPECT_EQ(EncodingOf(TE::teASCII), TEncoding::ASCII());
  EXPECT_EQ(EncodingOf(TE::teUTF16LE), TEncoding::Unicode());
  // The value 7 is one past the last encoding and has no object.
  EXPECT_EQ(EncodingOf(static_cast<TE>(7)), nullptr);
  // The reverse mapping goes by object identity: a separate UTF-32 LE instance is not the shared
  // one, so it falls back to the Windows code page, just as a null pointer does.
  TUTF32LEEncoding own;
  EXPECT_EQ(TextEncodingOf(&own), TE::teWindows8bitCodepage);
  EXPECT_EQ(TextEncodingOf(nullptr), TE::teWindows8bitCodepage);

  EXPECT_EQ(Hex(EncodingOf(TE::teUTF8)->GetPreamble()), "EF BB BF ");
  EXPECT_EQ(Hex(EncodingOf(TE::teUTF16LE)->GetPreamble()), "FF FE ");
  EXPECT_EQ(Hex(EncodingOf(TE::teUTF16BE)->GetPreamble()), "FE FF ");
  EXPECT_EQ(Hex(EncodingOf(TE::teUTF32LE)->GetPreamble()), "FF FE 00 00 ");
  EXPECT_EQ(Hex(EncodingOf(TE::teUTF32BE)->GetPreamble()), "00 00 FE FF ");
  // These two have no mark, so asking for one when writing a file in them adds nothing.
  EXPECT_TRUE(EncodingOf(TE::teASCII)->GetPreamble().empty());
  EXPECT_TRUE(EncodingOf(TE::teWindows8bitCodepage)->GetPreamble().empty());
}

TEST(TextEncodingObjects, FormatInfo) {
  TTextFileFormatInfo info;
  info.SetEncoding(TE::teUTF16BE);
  info.SetLineBreakType(TLineBreakType::lbtLF);
  // MagicWord becomes true only if the set holds the format's own encoding, so SetEncoding has to
  // come first. The set here has the little-endian marks while the format is UTF-16 BE.
  info.SetHasMagicWord({TE::teUTF16LE, TE::teUTF32LE});
  EXPECT_FALSE(info.MagicWord);
  info.SetHasMagicWord({TE::teUTF16BE});
  EXPECT_TRUE(info.MagicWord);
  EXPECT_EQ(info.GetVCLEncoding(), TEncoding::BigEndianUnicode());
  TTextFileFormatInfo copy = info;
  // The copy is independent: changing its flag leaves info alone, and the two then compare
  // unequal.
  copy.SetMagicWord(false);
  EXPECT_TRUE(info.MagicWord);
  EXPECT_FALSE(copy == info);
  // Each encoding is the bit of its enum value: seven bits give 0x7F, and bit 0 for ASCII with bit
  // 6 for UTF-32 BE gives 0x41.
  EXPECT_EQ(TTextEncodings::All().Bits(), 0x7F);
  EXPECT_EQ(TTextEncodings({TE::teASCII, TE::teUTF32BE}).Bits(), 0x41);
}

// Code points above U+FFFF are one unit each way; nothing else forms a unit that is no code point.
TEST(TextEncodingObjects, Utf32CombinesAndSplitsSurrogatePairs) {
  const TEncoding* le = EncodingOf(TE::teUTF32LE);
  const TEncoding* be = EncodingOf(TE::teUTF32BE);
  EXPECT_FALSE(le->IsSingleByte());
  EXPECT_EQ(le->MaxCharSize(), 4);

  // Three UTF-16 units but two code points, hence two UTF-32 units and 8 bytes. Encoding each
  // surrogate by itself would give 12.
  const String smile = u"A\U0001F600";
  EXPECT_EQ(le->GetByteCount(smile.data(), smile.size()), 8u);
  EXPECT_EQ(Hex(le->GetBytes(smile)), "41 00 00 00 00 F6 01 00 ");
  EXPECT_EQ(Hex(be->GetBytes(smile)), "00 00 00 41 00 01 F6 00 ");

  // Both arrays hold the value 0x0001F600, once in each byte order. Decoding one such unit has to
  // yield two characters, since it lies above U+FFFF.
  const TBytes unitLE = {0x00, 0xF6, 0x01, 0x00}, unitBE = {0x00, 0x01, 0xF6, 0x00};
  EXPECT_EQ(le->GetCharCount(unitLE.data(), 4), 2u);
  EXPECT_EQ(le->GetString(unitLE), u"\U0001F600");
  EXPECT_EQ(be->GetString(unitBE), u"\U0001F600");
  EXPECT_EQ(be->GetCharCount(unitBE.data(), 4), 2u);

  // Lone surrogates and units beyond U+10FFFF or inside the surrogate range become U+FFFD.
  EXPECT_EQ(Hex(le->GetBytes(String(u"\xD83D" u"x\xDE00"))), "FD FF 00 00 78 00 00 00 FD FF 00 00 ");
  // Read little-endian, the units are 0x00110000, just above the last code point, then 0x0000D800,
  // a surrogate, and then the letter "A". The first two give one replacement character each.
  const TBytes bad = {0x00, 0x00, 0x11, 0x00, 0x00, 0xD8, 0x00, 0x00, 0x41, 0x00, 0x00, 0x00, 0x42, 0x00};
  EXPECT_EQ(le->GetString(bad), u"\uFFFD\uFFFDA");  // the two trailing bytes fill no unit

  // The largest output comes from characters without a partner, 4 bytes for each of the 3.
  EXPECT_EQ(le->GetMaxByteCount(3), 12u);
  // A complete unit can produce two characters, so the bound has to cover twice the number of
  // complete units. For 7 bytes that is one unit and 2 characters.
  for (size_t n : {0u, 4u, 7u, 400u}) EXPECT_GE(le->GetMaxCharCount(n), 2 * (n / 4));
}

TEST(TextEncodingObjects, SingleByteEncodings) {
  const TEncoding* ansi = EncodingOf(TE::teWindows8bitCodepage);
  const TEncoding* ascii = EncodingOf(TE::teASCII);
  EXPECT_TRUE(ansi->IsSingleByte());
  // Characters outside the code page become a question mark, and a surrogate pair yields one mark,
  // not two.
  EXPECT_EQ(Hex(ansi->GetBytes(String(u"\u20ac\u00e9\u0178\u0100\U0001F600A"))), "80 E9 9F 3F 3F 41 ");
  EXPECT_EQ(Hex(ascii->GetBytes(String(u"\u00e9\U0001F600A"))), "3F 3F 41 ");
  TBytes every(256);
  for (int i = 0; i < 256; ++i) every[i] = static_cast<uint8_t>(i);
  EXPECT_EQ(ansi->GetBytes(ansi->GetString(every)), every);  // every byte survives the code page
  EXPECT_EQ(ansi->GetString(TBytes{0x80, 0x9C, 0xFF}), u"\u20ac\u0153\u00ff");
  // ASCII decoding replaces bytes above 0x7F with a question mark instead of passing them through,
  // so such bytes do not survive a round trip.
  EXPECT_EQ(ascii->GetString(TBytes{0x41, 0xE9}), u"A?");
}

using TextFiles = TempDir;

// Every encoding keeps what it can represent, with and without its mark; the five Unicode encodings keep
// characters above U+FFFF.
TEST_F(TextFiles, RoundTripsOfEveryEncoding) {
  const String latin = u"caf\u00e9 \u20ac 5\r\nna\u00efve\n";
  const String plain = u"plain text\r\n\ttab\n";
  for (TE e : kAll) {
    // Each encoding gets a text it can represent in full; ASCII or the code page would turn parts
    // of the rich text into question marks.
    const String& text = e == TE::teASCII ? plain : e == TE::teWindows8bitCodepage ? latin : kRichText;
    for (bool bom : {false, true}) {
      const String path = Path("round.txt");
      WriteTextFile(path, text, EncodingOf(e), bom);
      TBytes bytes = ReadBytes(path);
      TBytes preamble = EncodingOf(e)->GetPreamble();
      // The file must begin with the preamble exactly when a mark was asked for and the encoding
      // has one. The size is tested before std::equal, which would otherwise read past the end of
      // a short file.
      EXPECT_EQ(bom && !preamble.empty(), bytes.size() >= preamble.size() && !preamble.empty() &&
                                              std::equal(preamble.begin(), preamble.end(), bytes.begin()))
          << int(e);
      // The text must come back equal in both rounds, so the reader has to drop the mark instead
      // of returning it as a character.
      EXPECT_EQ(ReadTextFile(path, EncodingOf(e)), text) << int(e) << " bom " << bom;
    }
  }
}

TEST_F(TextFiles, WriteReplacesTheTargetAndLeavesNoTemporaryFile) {
  const String path = Path("doc.txt");
  WriteTextFile(path, u"old content", TEncoding::UTF8(), false);
  ::chmod(Utf16ToUtf8(path).c_str(), 0640);
  // Besides the new content, this write must keep the 0640 permissions set just before, which a
  // newly created replacement file would not have by itself.
  WriteTextFile(path, u"new", TEncoding::UTF8(), true);
  EXPECT_EQ(Hex(ReadBytes(path)), "EF BB BF 6E 65 77 ");
  struct stat st;
  ASSERT_EQ(::stat(Utf16ToUtf8(path).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // The directory holds one entry, the document, so nothing used during the two writes was left
  // behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(FDir), fs::directory_iterator()), 1);

  // A folder that does not exist fails before anything is touched.
  EXPECT_THROW(WriteTextFile(Path("missing/doc.txt"), u"x", TEncoding::UTF8(), false), EInOutError);
  EXPECT_EQ(ReadTextFile(path, TEncoding::UTF8()), u"new");
}

TEST_F(TextFiles, MissingFileRaisesTheFileError) {
  TTextEncoding e;
  TTextEncodings possible, magic;
  try {
    // This call has to throw; if it returns, ADD_FAILURE reports the missing exception.
    DetectEncoding(Path("none.txt"), e, possible, magic, 1);
    ADD_FAILURE();
  } catch (const EInOutError& err) {
    // The message carries the quoted path and the system's text for a file that does not exist.
    EXPECT_EQ(Utf16ToUtf8(err.Message()), "Cannot open file \"" + FDir + "/none.txt\". No such file or directory");
  }
  EXPECT_THROW(ReadTextFile(Path("none.txt"), TEncoding::UTF8()), EInOutError);
}

using Detection = TempDir;

// Each row gives the bytes of a file, the mode, and the expected verdict and its firmness. Empty
// and pure 7-bit files fall back to UTF-8. The bytes C3 28 are a lead byte with no continuation
// byte behind it: mode 0 overlooks that because of the mark, while mode 1 does not. Where marks,
// zero bytes and line breaks settle nothing, the verdict may be a guess with Firm false.
TEST_F(Detection, VerdictRulesOnSmallFiles) {
  struct Case {
    const char* what;
    TBytes bytes;
    uint8_t mode;
    TE expected;
    bool firm;
  } cases[] = {
      {"empty", {}, 1, TE::teUTF8, true},
      {"empty, mode 0", {}, 0, TE::teUTF8, true},
      {"zero bytes only", TBytes(8, 0), 1, TE::teWindows8bitCodepage, true},
      {"7-bit text", {'H', 'i', ' ', 't', 'h', 'e', 'r', 'e', '\r', '\n'}, 1, TE::teUTF8, true},
      {"UTF-8 mark, bad UTF-8, mode 0", {0xEF, 0xBB, 0xBF, 0xC3, 0x28, 'A', 'B'}, 0, TE::teUTF8, true},
      // Odd length rules out UTF-16 and UTF-32 too, so only the code page is left.
      {"UTF-8 mark, bad UTF-8, mode 1", {0xEF, 0xBB, 0xBF, 0xC3, 0x28, 'A', 'B'}, 1, TE::teWindows8bitCodepage,
       true},
      {"UTF-32 LE mark, mode 0", {0xFF, 0xFE, 0, 0, 'A', 0, 0, 0}, 0, TE::teUTF32LE, true},
      {"UTF-32 LE mark, mode 1", {0xFF, 0xFE, 0, 0, 'A', 0, 0, 0}, 1, TE::teUTF32LE, true},
      {"UTF-16 LE Latin, no mark", {'L', 0, 'a', 0, 't', 0, 'i', 0, 'n', 0, ' ', 0, 't', 0, 'x', 0}, 1,
       TE::teUTF16LE, true},
      {"UTF-16 BE Latin, no mark", {0, 'L', 0, 'a', 0, 't', 0, 'i', 0, 'n', 0, ' ', 0, 't', 0, 'x'}, 1,
       TE::teUTF16BE, true},
      {"ANSI with spaces", {'c', 'a', 'f', 0xE9, ' ', 'a', 'u', ' ', 'l', 'a', 'i', 't', ' ', 'c', 'r', 0xE8, 'm', 'e'},
       1, TE::teWindows8bitCodepage, true},
      {"highest code point in UTF-8", {0xF4, 0x8F, 0xBF, 0xBF}, 1, TE::teUTF8, true},
      {"ASCII with a zero unit, length 6", {'A', 'B', 0, 0, 'C', 'D'}, 1, TE::teUTF8, true},
      {"UTF-16 CJK without zeros: a guess", {0x2D, 0x4E, 0x87, 0x65, 0x2D, 0x4E, 0x87, 0x65}, 1,
       TE::teWindows8bitCodepage, false},
      {"private use read little-endian votes BE", {0x01, 0xE1, 0x01, 0xE1, 0x01, 0xE1}, 1, TE::teUTF16BE, false},
      // The byte-order vote: CR units decide when the zero bytes do not.
      {"CR unit little-endian", {0x0D, 0x00, 'a', 'b'}, 1, TE::teUTF16LE, true},
      {"CR unit big-endian", {0x00, 0x0D, 'a', 'b'}, 1, TE::teUTF16BE, true},
      {"7-bit with a zero byte, no vote: a guess", {'a', 0, 'b'}, 1, TE::teWindows8bitCodepage, false},
      {"LF CR pair", {0x0A, 0x0D, 0xE9, 0xE9}, 1, TE::teWindows8bitCodepage, true},
  };
  for (const Case& c : cases) {
    // The same file is rewritten for every row, so the message needs the description to tell which
    // row failed.
    TDetected d = Detect(WriteBytes("case.bin", c.bytes), c.mode);
    EXPECT_EQ(d.Encoding, c.expected) << c.what;
    EXPECT_EQ(d.Firm, c.firm) << c.what;
  }
}

TEST_F(Detection, MarksAndRuledOutEncodings) {
  TDetected d = Detect(WriteBytes("a", {}), 1);
  // With no bytes to contradict anything, an empty file keeps all seven encodings possible.
  EXPECT_EQ(d.Possible, TTextEncodings::All());
  EXPECT_TRUE(d.Magic.Empty());

  const TBytes utf32Mark = {0xFF, 0xFE, 0, 0, 'A', 0, 0, 0};
  // Mode 0 reports just the longer mark. The UTF-32 LE mark FF FE 00 00 begins with FF FE, the
  // UTF-16 LE mark, so the checking modes report both.
  d = Detect(WriteBytes("b", utf32Mark), 0);
  EXPECT_EQ(d.Magic, TTextEncodings({TE::teUTF32LE}));
  EXPECT_EQ(d.Possible, TTextEncodings::All());
  for (uint8_t mode : {1, 2}) {
    d = Detect(WriteBytes("b", utf32Mark), mode);
    EXPECT_EQ(d.Magic, TTextEncodings({TE::teUTF32LE, TE::teUTF16LE}));
  }

  d = Detect(WriteBytes("c", {0xEF, 0xBB, 0xBF, 0xC3, 0x28, 'A', 'B'}), 1);
  // Magic and Possible are independent: the mark is still reported although the content behind it
  // rules UTF-8 out.
  EXPECT_EQ(d.Magic, TTextEncodings({TE::teUTF8}));
  EXPECT_FALSE(d.Possible.Contains(TE::teUTF8));

  // An encoding named in neither set is not checked by the row. F4 8F BF BF is U+10FFFF and F4 90
  // 80 80 would be 0x110000, so they sit on either side of the limit. In the UTF-32 row each byte
  // order fails on a different unit: 00 00 11 00 is too large read little-endian, 00 11 00 00 read
  // big-endian.
  struct Case {
    const char* what;
    TBytes bytes;
    TTextEncodings ruledOut, kept;
  } cases[] = {
      {"odd length", {'A', 0, 'B', 0, 'C'}, {TE::teUTF16LE, TE::teUTF16BE, TE::teUTF32LE, TE::teUTF32BE}, {}},
      {"length 6", {'A', 0, 'B', 0, 'C', 0}, {TE::teUTF32LE, TE::teUTF32BE}, {TE::teUTF16LE, TE::teUTF16BE}},
      {"above U+10FFFF in UTF-8", {0xF4, 0x90, 0x80, 0x80}, {TE::teUTF8, TE::teASCII}, {}},
      {"U+10FFFF in UTF-8", {0xF4, 0x8F, 0xBF, 0xBF}, {TE::teASCII}, {TE::teUTF8}},
      {"overlong UTF-8 passes", {0xC0, 0x80, 'a', 'b'}, {}, {TE::teUTF8}},
      {"cut-off UTF-8 passes", {'a', 'b', 0xE2, 0x82}, {}, {TE::teUTF8}},
      {"UTF-8 lead after lead", {0xC3, 0xC3, 'a', 'b'}, {TE::teUTF8}, {}},
      {"high surrogate then other, LE", {0x00, 0xD8, 0x41, 0x00}, {TE::teUTF16LE}, {TE::teUTF16BE}},
      {"lone low surrogate, LE", {0x00, 0xDC, 0x41, 0x00}, {TE::teUTF16LE}, {TE::teUTF16BE}},
      {"lone low surrogate, BE", {0x41, 0x00, 0xDC, 0x00}, {TE::teUTF16BE}, {TE::teUTF16LE}},
      {"valid pair, LE", {0x3D, 0xD8, 0x00, 0xDE}, {}, {TE::teUTF16LE}},
      {"UTF-32 unit too large", {0x00, 0x00, 0x11, 0x00, 0x00, 0x11, 0x00, 0x00},
       {TE::teUTF32LE, TE::teUTF32BE}, {}},
  };
  for (const Case& c : cases) {
    d = Detect(WriteBytes("d", c.bytes), 2);
    // No bit of ruledOut may remain in Possible, and the next check wants every bit of kept
    // present. An empty set makes its check pass trivially.
    EXPECT_EQ(d.Possible.Bits() & c.ruledOut.Bits(), 0) << c.what;
    EXPECT_EQ(d.Possible.Bits() & c.kept.Bits(), c.kept.Bits()) << c.what;
  }
}

// Files that the system itself writes in each encoding are recognised, with and without a mark.
TEST_F(Detection, GeneratedFilesOfEveryEncoding) {
  String rich;
  // Repeating the text gives detection more evidence than the few bytes of the tables, so a firm
  // verdict is expected in every mode, even without a mark.
  for (int i = 0; i < 8; ++i) rich += kRichText;
  String ansi;
  for (int i = 0; i < 8; ++i) ansi += u"Gr\u00fc\u00dfe, caf\u00e9 au lait \u2014 5 \u20ac\r\n";
  const String ascii = u"Plain ASCII text, nothing more.\r\nA second line.\r\n";

  for (TE e : kAll) {
    const String& text = e == TE::teASCII ? ascii : e == TE::teWindows8bitCodepage ? ansi : rich;
    // Pure 7-bit text is never called ASCII: it is the UTF-8 fallback.
    const TE expected = e == TE::teASCII ? TE::teUTF8 : e;
    for (bool bom : {false, true}) {
      const String path = Path("gen.txt");
      WriteTextFile(path, text, EncodingOf(e), bom);
      for (uint8_t mode : {0, 1, 2}) {
        TDetected d = Detect(path, mode);
        EXPECT_EQ(d.Encoding, expected) << int(e) << " bom " << bom << " mode " << int(mode);
        EXPECT_TRUE(d.Firm) << int(e);
        // ASCII and the code page write no mark, so Magic is checked only for encodings that have
        // one.
        if (bom && !EncodingOf(e)->GetPreamble().empty()) {
          EXPECT_TRUE(d.Magic.Contains(e));
        }
        // In mode 0 the set of possible encodings is not checked here; only the two modes that
        // test the content have to keep the right one.
        if (mode > 0) {
          EXPECT_TRUE(d.Possible.Contains(e)) << int(e);
        }
      }
      // What detection found reads the text back.
      TDetected d = Detect(path, 1);
      // For the ASCII file the detected encoding is UTF-8, which still returns the same text,
      // because 7-bit bytes mean the same in both.
      EXPECT_EQ(ReadTextFile(path, EncodingOf(d.Encoding)), text) << int(e);
    }
  }
}

namespace {

// Latin text of n characters with a character above U+FFFF whose two halves (UTF-16) or four bytes (UTF-8)
// straddle the first 1 MiB block boundary.
String StraddlingText(size_t n, size_t splitCharIndex) {
  const String words = u"lorem ipsum dolor sit amet ";
  String text;
  while (text.size() < splitCharIndex) text += words[text.size() % words.size()];
  // This adds two UTF-16 units, at splitCharIndex and the index after it. The loops around it pick
  // each letter by the current length, so the filler stays a plain run of words.
  text += u"\U0001F600";
  while (text.size() < n) text += words[text.size() % words.size()];
  return text;
}

}  // namespace

TEST_F(Detection, ValidatorStateCarriesAcrossBlocks) {
  constexpr size_t kBlock = 1048576;
  // UTF-16: the high surrogate ends the first block, the low one starts the second.
  const String utf16 = StraddlingText(kBlock * 3 / 4, kBlock / 2 - 1);
  for (TE e : {TE::teUTF16LE, TE::teUTF16BE}) {
    const String path = Path("big16.txt");
    // No mark is written, so the verdict has to come from the content.
    WriteTextFile(path, utf16, EncodingOf(e), false);
    // The test proves nothing unless the file reaches into a second block; here it has 1572864
    // bytes.
    ASSERT_GT(fs::file_size(Utf16ToUtf8(path)), kBlock);
    TDetected d = Detect(path, 2);
    EXPECT_TRUE(d.Possible.Contains(e)) << int(e);
    EXPECT_EQ(d.Encoding, e);
    EXPECT_TRUE(d.Firm);
  }

  // UTF-8: a four-byte sequence starts two bytes before the boundary; the text holds a few other non-ASCII
  // characters so that ASCII is ruled out in the first block.
  String utf8 = StraddlingText(kBlock + 5000, kBlock - 2);
  // The accented letter needs one byte more than the letter it replaces, and removing the next
  // letter takes that byte away again, so the four-byte sequence still starts at kBlock - 2.
  utf8[10] = u'\u00e9';  // two bytes: move the four-byte sequence one byte later
  utf8.erase(11, 1);
  for (uint8_t mode : {1, 2}) {
    const String path = Path("big8.txt");
    WriteTextFile(path, utf8, TEncoding::UTF8(), false);
    TBytes bytes = ReadBytes(path);
    // F0 at this position shows that the sequence is split in the middle: two bytes end the first
    // block, two continuation bytes open the second. If the filler text changes, this check
    // catches a shifted split.
    ASSERT_EQ(bytes[kBlock - 2], 0xF0);
    TDetected d = Detect(path, mode);
    EXPECT_TRUE(d.Possible.Contains(TE::teUTF8));
    EXPECT_EQ(d.Encoding, TE::teUTF8);
    EXPECT_TRUE(d.Firm);
  }
}

namespace {
// The tick source is a plain function pointer and cannot carry state, so the call count lives here
// and must be set to 0 before each detection.
int TickCalls = 0;
// The clock stands still for the start and the first block, then jumps past the budget.
uint64_t JumpingClock() { return ++TickCalls <= 2 ? 0 : 5000; }
}  // namespace

TEST_F(Detection, ModeOneStopsAfterItsTimeBudget) {
  constexpr size_t kBlock = 1048576;
  TBytes bytes;
  const std::string line = "plain words and spaces ";
  while (bytes.size() < kBlock + 1000) bytes.push_back(line[bytes.size() % line.size()]);
  // E9 announces a three-byte UTF-8 sequence, but a plain character follows it, so it breaks UTF-8
  // as well as ASCII. At offset kBlock + 500 only a scan that reads the second block can see it.
  bytes[kBlock + 500] = 0xE9;  // rules out ASCII and UTF-8, but only in the second block
  const String path = WriteBytes("slow.txt", bytes);

  // The fake clock stays in place for both detections and is removed at the end of the test.
  TFakeClock clock(JumpingClock);
  TickCalls = 0;
  TDetected d = Detect(path, 1);
  EXPECT_EQ(d.Encoding, TE::teUTF8);  // judged on the first block alone
  // ASCII remaining possible proves that the scan stopped before the second block: the E9 byte
  // there would have ruled it out.
  EXPECT_TRUE(d.Possible.Contains(TE::teASCII));

  TickCalls = 0;
  // The same jumping clock is still active, so reaching the second block here shows that mode 2
  // does not let it end the scan. With UTF-8 ruled out, the verdict turns to the code page.
  d = Detect(path, 2);  // no time limit
  EXPECT_FALSE(d.Possible.Contains(TE::teASCII));
  EXPECT_FALSE(d.Possible.Contains(TE::teUTF8));
  EXPECT_EQ(d.Encoding, TE::teWindows8bitCodepage);
  EXPECT_TRUE(d.Firm);
}
