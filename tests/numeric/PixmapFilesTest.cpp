// Pixmap files, bitmaps and the clipboard: format choice, round trips, and files checked by an independent reader.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "QBClipboardBitmap.h"
#include "QBImageCodecs.h"
#include "QBSaveDialog.h"
#include "qbpixmapfiles.h"

namespace {

// Gives each test an empty scratch directory named after the process id, so that parallel runs do
// not meet. Tests in one process share that name, and SaveDialog expects the directory to be
// empty, so TearDown must delete it.
class PixmapFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FDir = std::filesystem::temp_directory_path() / ("qbpixmap-" + std::to_string(getpid()));
    std::filesystem::create_directories(FDir);
  }
  void TearDown() override { std::filesystem::remove_all(FDir); }
  String Path(const char* AName) const { return Utf8ToUtf16((FDir / AName).string()); }
  std::string Bytes(const char* AName) const {
    std::ifstream in(FDir / AName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // What an independent reader (Python's standard library) makes of the file's header.
  // Several names give one line each.
  std::string Sniff(const std::vector<const char*>& ANames) const {
    // The PNG branch reads the IHDR fields, which start at byte 16, after the 8-byte signature and
    // the chunk's length and type. The BMP branch prints True when the stored size equals the file
    // length and four bytes per pixel fit behind the data offset; the height may be negative
    // there, hence abs. The JPEG branch walks the segments, whose length field counts itself but
    // not the two marker bytes, until a frame header SOF0 to SOF2, where height precedes width.
    const std::string script =
        "import struct,sys\n"
        "for a in sys.argv[1:]:\n"
        " d=open(a,'rb').read()\n"
        " if d[:8]==b'\\x89PNG\\r\\n\\x1a\\n':\n"
        "   w,h,bd,ct,cm,fm,il=struct.unpack('>IIBBBBB',d[16:29]); print('png',w,h,bd,ct,il)\n"
        " elif d[:2]==b'BM':\n"
        "   sz,=struct.unpack('<I',d[2:6]); off,hs,w,h,pl,bpp=struct.unpack('<IIiiHH',d[10:30])\n"
        "   print('bmp',w,h,bpp,sz==len(d) and off+4*w*abs(h)<=len(d))\n"
        " elif d[:3]==b'\\xff\\xd8\\xff':\n"
        "   i=2\n"
        "   while i<len(d):\n"
        "     m=d[i+1]; L,=struct.unpack('>H',d[i+2:i+4])\n"
        "     if m in (0xC0,0xC1,0xC2):\n"
        "       p,h,w,nc=struct.unpack('>BHHB',d[i+4:i+10]); print('jpeg',hex(m),w,h,nc); break\n"
        "     i+=2+L\n"
        " else: print('unknown')\n";
    std::string cmd = "python3 -c \"$QBSNIFF\"";
    for (const char* name : ANames) cmd += " '" + (FDir / name).string() + "'";
    // The script travels in an environment variable because the shell does not parse the result of
    // "$QBSNIFF" again, so its quotes and backslashes need no shell escaping. It must be set
    // before popen, whose child inherits the environment.
    setenv("QBSNIFF", script.c_str(), 1);
    std::string out;
    if (FILE* f = popen(cmd.c_str(), "r")) {
      char buf[256];
      while (fgets(buf, sizeof buf, f)) out += buf;
      pclose(f);
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  std::filesystem::path FDir;
};

TQBPixmap Sample(int32_t w, int32_t h) {
  // Bytes are given as blue, green, red, alpha. The casts wrap modulo 256: at (6, 4) red is 6 · 4
  // · 11 = 264, stored as 8. Even columns get alpha 40, so a lost or forced alpha shows at the
  // first pixel.
  return TQBPixmap::Generate(w, h, [](int32_t x, int32_t y) {
    return TQBPixel(uint8_t(x * 37), uint8_t(y * 53), uint8_t(x * y * 11), uint8_t(x % 2 ? 255 : 40));
  });
}

TQBPixmap Reload(const String& AFileName) {
  const std::unique_ptr<TBitmap> b = LoadImageFile(AFileName);
  return TQBPixmap(b.get());
}

}  // namespace

TEST_F(PixmapFilesTest, FormatFromExtension) {
  const TQBPixmap p = Sample(5, 4);
  p.SaveToFile(Path("a.PNG"), ifFromExtension);
  p.SaveToFile(Path("a.jpeg"), ifFromExtension);
  p.SaveToFile(Path("a.JPG"), ifFromExtension);
  p.SaveToFile(Path("a.bmp"), ifFromExtension);
  p.SaveToFile(Path("b.png"), ifBitmap);  // an explicit format wins over the extension
  // PNG: 8-bit, colour type 2, not interlaced; JPEG: baseline (SOF0), three components.
  EXPECT_EQ(Sniff({"a.PNG", "a.jpeg", "a.JPG", "a.bmp", "b.png"}),
            "png 5 4 8 2 0\njpeg 0xc0 5 4 3\njpeg 0xc0 5 4 3\nbmp 5 4 32 True\nbmp 5 4 32 True");

  struct Case {
    const char* Name;
    const char16_t* Message;
  };
  // In the last case the dot belongs to the directory, so the extension is empty. The expected
  // message also shows that the extension is checked before the path is opened, as no directory
  // a.b exists here.
  for (const Case& c :
       {Case{"a.gif", u"Unsupported file extension: \"gif\"."}, Case{"noext", u"Unsupported file extension: \"\"."},
        Case{"a.b/c", u"Unsupported file extension: \"\"."}}) {
    try {
      p.SaveToFile(Path(c.Name), ifFromExtension);
      ADD_FAILURE() << c.Name;
    } catch (const EPixmapException& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(FDir / "a.gif"));
}

TEST_F(PixmapFilesTest, RoundTrips) {
  const TQBPixmap p = Sample(7, 5);
  // BMP keeps all four bytes in the file; loading makes the pixmap opaque.
  p.SaveToFile(Path("r.bmp"), ifBitmap);
  const std::unique_ptr<TBitmap> raw = LoadImageFile(Path("r.bmp"));
  EXPECT_EQ(raw->ScanLine(0)[3], 40);
  const TQBPixmap b = Reload(Path("r.bmp"));
  // PNG drops alpha; the colours stay exact.
  p.SaveToFile(Path("r.png"), ifPNG);
  const TQBPixmap q = Reload(Path("r.png"));
  p.SaveToFile(Path("r.jpg"), ifJPG);
  const TQBPixmap j = Reload(Path("r.jpg"));
  // The loop below reads 7 × 5 pixels, so a wrong size must end the test here.
  ASSERT_EQ(j.Width(), 7);
  ASSERT_EQ(j.Height(), 5);
  int maxDiff = 0;
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 7; ++x) {
      TQBPixel opaque = p.Pixel(x, y);
      opaque.Alpha = 255;
      EXPECT_EQ(b.Pixel(x, y), opaque);
      EXPECT_EQ(q.Pixel(x, y), opaque);
      EXPECT_EQ(j.Pixel(x, y).Alpha, 255);
      maxDiff = std::max({maxDiff, std::abs(j.Pixel(x, y).Red - opaque.Red),
                          std::abs(j.Pixel(x, y).Green - opaque.Green), std::abs(j.Pixel(x, y).Blue - opaque.Blue)});
    }
  EXPECT_LT(maxDiff, 80);  // lossy, but still the same picture
  // A smooth image survives JPEG closely.
  const TQBPixmap g = TQBPixmap::CreateGradient(16, 16, 0x204060, 0x80A0C0);
  g.SaveToFile(Path("g.jpg"), ifJPG);
  const TQBPixmap gj = Reload(Path("g.jpg"));
  for (int32_t y = 0; y < 16; ++y) EXPECT_NEAR(gj.Pixel(8, y).Green, g.Pixel(8, y).Green, 4);
}

TEST_F(PixmapFilesTest, TransparentPngKeepsStoredColours) {
  // An RGBA PNG (colour type 6) with a fully transparent pixel, written by libpng directly.
  const uint8_t bgra[8] = {10, 20, 30, 0, 1, 2, 3, 255};
  png_image image;
  // libpng's simplified API wants the structure zeroed and the version set before use. In the
  // write call, a row stride of 0 lets libpng work it out from the width.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = 2;
  image.height = 1;
  image.format = PNG_FORMAT_BGRA;
  ASSERT_TRUE(png_image_write_to_file(&image, (FDir / "t.png").c_str(), 0, bgra, 0, nullptr));
  ASSERT_EQ(Sniff({"t.png"}), "png 2 1 8 6 0");
  const std::unique_ptr<TBitmap> b = LoadImageFile(Path("t.png"));
  // The eight bytes are two BGRA pixels. The first has alpha 0, so a loader that multiplied
  // colours by alpha would return 0, 0, 0 instead of 10, 20, 30.
  EXPECT_EQ(std::vector<uint8_t>(b->ScanLine(0), b->ScanLine(0) + 8), std::vector<uint8_t>(bgra, bgra + 8));
  const TQBPixmap p(b.get());
  EXPECT_EQ(p.Pixel(0, 0), TQBPixel(10, 20, 30, 255));
  EXPECT_EQ(p.Pixel(1, 0), TQBPixel(1, 2, 3, 255));
  EXPECT_EQ(p.BackgroundColor(), kWhitePixel);
}

TEST_F(PixmapFilesTest, BitmapsAndClipboard) {
  const TQBPixmap p = Sample(3, 2);
  const std::unique_ptr<TBitmap> b = p.CreateGDIBitmap();
  EXPECT_EQ(b->PixelFormat(), TPixelFormat::pf32bit);
  EXPECT_EQ(b->ScanLine(1)[4 * 2 + 1], p.Pixel(2, 1).Green);
  EXPECT_EQ(b->ScanLine(0)[3], 40);  // alpha copied as is
  TBitmap b24(2, 2, TPixelFormat::pf24bit);
  TQBPixmap target;
  try {
    target.AssignFromBitmap(&b24);
    FAIL();
  } catch (const EPixmapException& e) {
    EXPECT_EQ(e.Message(), u"TQBPixmap.AssignFromBitmap: Bitmap has incorrect pixel format.");
  }
  // In 24-bit format a pixel takes three bytes, so byte 3 is the blue of pixel (1, 1). After the
  // conversion it must still be there, and the pixmap adds alpha 255.
  b24.ScanLine(1)[3] = 77;
  b24.SetPixelFormat(TPixelFormat::pf32bit);
  target.AssignFromBitmap(&b24);
  EXPECT_EQ(target.Pixel(1, 1), TQBPixel(77, 0, 0, 255));
  EXPECT_THROW(target.AssignFromBitmap(nullptr), EPixmapException);
  EXPECT_THROW(p.AssignToBitmap(nullptr), EPixmapException);

  p.CopyToClipboard();
  TBitmap got;
  ASSERT_TRUE(GetClipboardBitmap(got));
  EXPECT_TRUE(TQBPixmap(got) == TQBPixmap(*b));
  EXPECT_EQ(got.ScanLine(0)[3], 40);  // the block keeps alpha

  // Keeps the arguments of the last DrawBitmap call. The initial values differ from those
  // expected, so a call that never came shows.
  struct TRecordingCanvas : ICanvas {
    int32_t X = -1, Y = -1, W = 0;
    void DrawBitmap(int32_t AX, int32_t AY, const TBitmap& ABitmap) override { X = AX, Y = AY, W = ABitmap.Width(); }
  } canvas;
  p.DrawTo(canvas, 4, 5);
  EXPECT_EQ(canvas.X, 4);
  EXPECT_EQ(canvas.W, 3);
}

TEST_F(PixmapFilesTest, SaveDialog) {
  const TQBPixmap p = Sample(3, 2);
  THeadlessSaveDialog& dialog = HeadlessSaveDialog();
  // The dialog object is shared: SaveToFile consults the same one, and its reply stays set until
  // changed. False acts as a cancelled dialog, which records the request but writes no file.
  dialog.SetReply(false);
  p.SaveToFile(nullptr, Path("x.bmp"));
  EXPECT_TRUE(std::filesystem::is_empty(FDir));
  ASSERT_EQ(dialog.LastRequest().FileTypes.size(), 3u);
  EXPECT_EQ(dialog.LastRequest().FileTypes[2].Name, u"JPEG images");
  EXPECT_EQ(dialog.LastRequest().FileTypes[2].Mask, u"*.jpg;*.jpeg");
  EXPECT_EQ(dialog.LastRequest().DefaultExtension, u".bmp");
  EXPECT_EQ(dialog.LastRequest().FileName, Path("x.bmp"));
  // The chosen type decides: JPEG data in a .bmp file.
  dialog.SetReply(true, Path("y.bmp"), 3);
  // The reply's type number counts from 1, so 3 selects FileTypes[2], JPEG; the reply's name
  // replaces the one passed here.
  p.SaveToFile(nullptr, u"ignored");
  // Puts the shared dialog back to refusing, so that later tests do not inherit this answer.
  dialog.SetReply(false);
  EXPECT_EQ(Sniff({"y.bmp"}), "jpeg 0xc0 3 2 3");
}

TEST_F(PixmapFilesTest, LoadErrors) {
  EXPECT_THROW(LoadImageFile(Path("missing.png")), EInOutError);
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // load. A file that opens but cannot be decoded raises a different exception type from a missing
  // one.
  std::ofstream(FDir / "junk.png", std::ios::binary) << "not an image";
  EXPECT_THROW(LoadImageFile(Path("junk.png")), EImageCodecError);
  // The `file` utility agrees with what we wrote, where it is installed.
  if (std::system("command -v file >/dev/null 2>&1") == 0) {
    Sample(4, 4).SaveToFile(Path("f.png"), ifPNG);
    FILE* f = popen(("file -b '" + (FDir / "f.png").string() + "'").c_str(), "r");
    char buf[256] = {};
    ASSERT_TRUE(fgets(buf, sizeof buf, f));
    pclose(f);
    EXPECT_NE(std::string(buf).find("PNG image data, 4 x 4, 8-bit/color RGB, non-interlaced"), std::string::npos)
        << buf;
  }
}
