// The resource readers: the bundle the build places next to this test, index rules, and failures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "QBFiles.h"
#include "QBImageCodecs.h"
#include "QBNumErrors.h"
#include "QBOSError.h"
#include "QBProgramDir.h"
#include "QBResourceLibrary.h"
#include "QBResources.h"
#include "QBTestSupport.h"
#include "TestValues.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own for each test process (ctest runs tests in parallel).
class ResourcesTest : public ::testing::Test {
 protected:
  // Made in SetUp and removed with all its contents in TearDown. Tests that run in one process use
  // the same path one after another, so nothing may remain in it between them.
  fs::path FDir;
  void SetUp() override {
    FDir = fs::path(::testing::TempDir()) / ("qb-res-" + std::to_string(getpid()));
    fs::create_directories(FDir);
  }
  void TearDown() override {
    // The library name outlives the fixture. It is reset before the folder goes, or later readers
    // in this process would still be pointed at a bundle that has been deleted.
    SetResourceLibraryFileName(u"");
    fs::remove_all(FDir);
  }
  // A bundle with this index and these further RCDATA resources, used by the readers from now on.
  String UseBundle(const std::string& AIndex, const std::vector<std::pair<std::string, std::string>>& AData = {},
                   const std::string& AFile = "bundle.dll") {
    // A bundle is a ZIP archive whose entry names ResourceEntryName builds from a resource's type
    // and name. The index is itself the RCDATA resource residx, so LoadResText can read it like
    // any other text.
    TZipWriter w;
    w.Add(ResourceEntryName(TResourceType::rtRCData, u"residx"), AIndex);
    for (const auto& [name, bytes] : AData) w.Add(ResourceEntryName(TResourceType::rtRCData, Utf8ToUtf16(name)), bytes);
    const String path = Utf8ToUtf16((FDir / AFile).string());
    // The archive is complete on disk before the readers are pointed at it.
    WriteFileReplacing(path, w.Finish());
    SetResourceLibraryFileName(path);
    return path;
  }
};

TEST_F(ResourcesTest, TheBuiltBundleLiesNextToTheExecutable) {
  const String path = ResourceLibraryFileName();
  EXPECT_EQ(U8(path), U8(ExecutableDir()) + "/qbres.dll");
  EXPECT_EQ(path[0], u'/');
  EXPECT_TRUE(fs::exists(U8(path)));

  TResInfo info;
  // The index maps a name, whatever its case, to a kind, a resource name and a meta text. The
  // loaders below take the resource name, not the index name.
  FindResInfo(u"Primes", info);
  EXPECT_EQ(info.ResKind, TResKind::rkText);
  EXPECT_EQ(U8(info.ResName), "PRIMES");
  // The nine characters end in the first digit of 11, so this also pins single line feeds as the
  // separators.
  EXPECT_EQ(U8(LoadResText(info.ResName)).substr(0, 9), "2\n3\n5\n7\n1");
  EXPECT_NE(U8(GetResMeta(u"beep")).find("440 Hz"), std::string::npos);

  const std::unique_ptr<TBitmap> bmp = LoadResBitmap(u"gradient");
  ASSERT_EQ(bmp->Width(), 8);
  ASSERT_EQ(bmp->Height(), 4);
  const uint8_t* first = bmp->ScanLine(0);
  // The last pixel: row 3 of 4, column 7 of 8, at four bytes a pixel, so 28 bytes into the row.
  const uint8_t* last = bmp->ScanLine(3) + 4 * 7;
  EXPECT_EQ(std::vector<int>(first, first + 4), (std::vector<int>{128, 0, 0, 255}));  // blue, green, red, alpha
  EXPECT_EQ(std::vector<int>(last, last + 4), (std::vector<int>{128, 255, 255, 255}));

  TQBSound sound;
  LoadResSound(u"BEEP", sound);
  EXPECT_EQ(sound.FSampleFrequency, 8000);
  EXPECT_EQ(sound.FBitsPerSample, 16);
  // A quarter of a second: 2000 samples at 8000 a second.
  EXPECT_EQ(sound.SampleCount(), 2000);
  EXPECT_GT(sound.MaxAmplitude(), 0.4);

  FindResInfo(u"TETRAHEDRON", info);
  EXPECT_EQ(info.ResKind, TResKind::rkModel);
  // The model is stored as a ZIP archive inside the resource, and this reader unpacks it to text.
  const std::string model = U8(LoadResZippedText(info.ResName));
  EXPECT_EQ(model.substr(0, 23), "# A regular tetrahedron");
  EXPECT_NE(model.find("f 2 3 4"), std::string::npos);
}

// Every line of the shipped index names a resource that its kind's reader can load.
TEST_F(ResourcesTest, EveryIndexedResourceLoads) {
  const std::string index = U8(LoadResText(u"residx"));
  size_t lines = 0;
  // Only text closed by CR LF counts as a line, and stepping by two skips both characters. The
  // name runs up to the first tab.
  for (size_t at = 0, end; (end = index.find("\r\n", at)) != std::string::npos; at = end + 2, ++lines) {
    const std::string name = index.substr(at, index.find('\t', at) - at);
    SCOPED_TRACE(name);
    TResInfo info;
    FindResInfo(Utf8ToUtf16(name), info);
    EXPECT_FALSE(info.Meta.empty());
    // Declared ahead of the switch because a case label may not be reached by jumping over an
    // initialised variable.
    TQBSound sound;
    switch (info.ResKind) {
      case TResKind::rkText: EXPECT_FALSE(LoadResText(info.ResName).empty()); break;
      case TResKind::rkBitmap: EXPECT_GT(LoadResBitmap(info.ResName)->Width(), 0); break;
      case TResKind::rkSound: LoadResSound(info.ResName, sound); EXPECT_GT(sound.SampleCount(), 0); break;
      case TResKind::rkModel: EXPECT_FALSE(LoadResZippedText(info.ResName).empty()); break;
    }
  }
  // Without the count, an index in which no line is found would pass with nothing checked.
  EXPECT_EQ(lines, 8u);
}

// A library of the same name elsewhere, even in the current folder, is never read.
TEST_F(ResourcesTest, APlantedLibraryIsIgnored) {
  // The planted file bears the default library name and redirects the known name primes as well as
  // adding a new one. UseBundle also selects it, which the next line undoes, so that only its
  // place on disk could bring it into play.
  UseBundle("primes\ttext\tPLANTED\tplanted\r\nplanted\ttext\tPLANTED\tplanted\r\n", {{"PLANTED", "bad"}}, "qbres.dll");
  SetResourceLibraryFileName(u"");
  // The current folder belongs to the whole process, so the old one is put back before the results
  // are checked.
  const fs::path old = fs::current_path();
  fs::current_path(FDir);
  TResInfo info;
  const std::string missing = MessageText([&] { FindResInfo(u"planted", info); });
  FindResInfo(u"primes", info);
  fs::current_path(old);
  EXPECT_EQ(missing, "Resource \"planted\" not found.");
  EXPECT_EQ(U8(info.ResName), "PRIMES");
  // A relative name is refused when it is set, before any reader looks for the file.
  EXPECT_EQ(MessageText<EArgumentException>([] { SetResourceLibraryFileName(u"qbres.dll"); }),
            "The resource library must be given by an absolute path: \"qbres.dll\".");
}

TEST_F(ResourcesTest, IndexRules) {
  // The lines cover too few fields, a kind in capitals, a repeated name, a surplus fifth field, an
  // unknown kind, empty fields and a lone line feed.
  UseBundle(
      "short\ttext\tSHORT\r\n"
      "lower\tTEXT\tFIRST\tfirst meta\textra field\r\n"
      "lower\ttext\tSECOND\tsecond meta\r\n"
      "odd\tpicture\tX\tm\r\n"
      "blank\tBitmap\t\t\r\n"
      "lf\ttext\tLF\tone\nlater\ttext\tLATER\tm\r\n",
      {{"FIRST", "caf\xC3\xA9"}});
  TResInfo info;
  // Three fields are not enough: the line counts as absent, not as an entry with empty meta text.
  EXPECT_EQ(MessageText([&] { FindResInfo(u"short", info); }), "Resource \"short\" not found.");
  FindResInfo(u"LOWER", info);
  // Of two lines with the same name the first wins, and its fifth field does not run into the meta
  // text.
  EXPECT_EQ(U8(info.ResName), "FIRST");
  EXPECT_EQ(U8(info.Meta), "first meta");
  EXPECT_EQ(U8(GetResMeta(u"lower")), "first meta");
  EXPECT_EQ(U8(LoadResText(u"first")), "caf\xC3\xA9");  // resource names ignore case too
  // An unknown kind fails only when its own name is asked for; the line lf, which comes after it,
  // is still found below.
  EXPECT_EQ(MessageText([&] { FindResInfo(u"odd", info); }), "Unsupported resource type.");
  // Two closing tabs make four fields, the last two empty, so this line is accepted where short
  // was not.
  FindResInfo(u"blank", info);
  EXPECT_EQ(info.ResKind, TResKind::rkBitmap);
  EXPECT_TRUE(info.ResName.empty() && info.Meta.empty());
  // Lines break at CR LF only: the lone line feed stays inside the meta text.
  FindResInfo(u"lf", info);
  EXPECT_EQ(U8(info.Meta), "one\nlater");
  EXPECT_EQ(MessageText([&] { FindResInfo(u"later", info); }), "Resource \"later\" not found.");
}

TEST_F(ResourcesTest, AMissingOrForeignLibraryIsAnOperatingSystemError) {
  const struct {
    const char* File;
    int32_t Code;
  } cases[] = {{"absent.dll", ENOENT}, {"garbage.dll", ENOEXEC}};
  WriteFileReplacing(Utf8ToUtf16((FDir / "garbage.dll").string()), "this is no archive");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    // Naming an absent or unreadable file succeeds; the error comes from the first reader that
    // needs it.
    SetResourceLibraryFileName(Utf8ToUtf16((FDir / c.File).string()));
    const std::string expected = "System Error.  Code: " + std::to_string(c.Code) + ".\r\n" + U8(ErrnoText(c.Code));
    TResInfo info;
    TQBSound sound;
    // These names exist in the built bundle, so a failure here comes from the library and not from
    // the lookup. The index readers and the loaders must report it alike.
    const std::function<void()> readers[] = {[&] { FindResInfo(u"primes", info); },
                                             [&] { GetResMeta(u"primes"); },
                                             [&] { LoadResText(u"PRIMES"); },
                                             [&] { LoadResZippedText(u"TETRAHEDRON"); },
                                             [&] { LoadResBitmap(u"GRADIENT"); },
                                             [&] { LoadResSound(u"BEEP", sound); }};
    for (const auto& read : readers) {
      try {
        read();
        ADD_FAILURE() << "no exception";
      } catch (const EOSError& e) {
        // The code is checked apart from the message, since callers can branch on it without
        // parsing text.
        EXPECT_EQ(e.ErrorCode(), c.Code);
        EXPECT_EQ(U8(e.Message()), expected);
      }
    }
  }
}

TEST_F(ResourcesTest, DamagedOrMissingResources) {
  // NOTWAVE has the RIFF and WAVE marks in place but no usable chunks behind them. EMPTYZIP is a
  // well-formed archive without entries, so it is refused for having nothing to unpack.
  UseBundle("x\ttext\tX\tm\r\n", {{"NOTZIP", "plain text"}, {"NOTWAVE", "RIFF....WAVEjunk"}, {"EMPTYZIP", TZipWriter().Finish()}});
  EXPECT_EQ(MessageText<EResNotFound>([] { LoadResText(u"MISSING"); }), "Resource MISSING not found");
  // The name exists, but as RCDATA: a resource is found by its type and name together.
  EXPECT_EQ(MessageText<EResNotFound>([] { LoadResBitmap(u"NOTZIP"); }), "Resource NOTZIP not found");  // no such bitmap
  EXPECT_NE(MessageText<EZipError>([] { LoadResZippedText(u"NOTZIP"); }), "<no exception>");
  EXPECT_NE(MessageText<EZipError>([] { LoadResZippedText(u"EMPTYZIP"); }), "<no exception>");
  TQBSound sound;
  EXPECT_NE(MessageText<ESoundIOException>([&] { LoadResSound(u"NOTWAVE", sound); }), "<no exception>");
  // The failed load leaves no samples behind in the caller's record.
  EXPECT_EQ(sound.SampleCount(), 0);
}

}  // namespace
