// The image codecs: GIF and BMP variants decoded, and damaged or hostile data refused without crashing.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>

#include "QBImageCodecs.h"

namespace {

// Builds an opaque BGRA picture whose colours follow from the position, so swapped rows, columns
// or channels show up. The products wrap at 256: x = 7 gives 280, stored as 24.
TBitmap Sample(int32_t w, int32_t h) {
  TBitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* p = b.ScanLine(y) + 4 * x;
      p[0] = uint8_t(x * 40), p[1] = uint8_t(y * 60), p[2] = uint8_t(x + y), p[3] = 255;
    }
  return b;
}

// The GIF library calls this for its output. UserData is the string pointer handed to EGifOpen,
// and returning ALen reports that all bytes were taken.
extern "C" int GifWriteToString(GifFileType* AGif, const GifByteType* ABuf, int ALen) {
  static_cast<std::string*>(AGif->UserData)->append(reinterpret_cast<const char*>(ABuf), std::size_t(ALen));
  return ALen;
}

// A 3 × 2 GIF with a 4-colour palette, colour index 3 transparent, the frame offset by (1, 0) on a 4 × 2 screen.
std::string MakeGif(bool AInterlace) {
  // Must outlive the encoder, which appends to it until EGifCloseFile.
  std::string out;
  int err = 0;
  GifFileType* gif = EGifOpen(&out, GifWriteToString, &err);
  GifColorType colors[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 8, 7}};
  ColorMapObject* map = GifMakeMapObject(4, colors);
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, 4, 2, 2, 0, map);
  // The flag 1 turns transparency on, the two zeros are the delay, and 3 is the transparent index.
  const GifByteType gce[4] = {1, 0, 0, 3};
  EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce);
  EGifPutImageDesc(gif, 1, 0, 3, 2, AInterlace, nullptr);
  // An interlaced GIF stores rows 0, 8, 16 and so on first and the odd rows last. With two rows
  // that is still 0, 1, so the same order serves both variants.
  GifPixelType rows[2][3] = {{0, 1, 2}, {3, 0, 1}};
  EGifPutLine(gif, rows[0], 3);
  EGifPutLine(gif, rows[1], 3);
  EGifCloseFile(gif, &err);
  GifFreeMapObject(map);
  return out;
}

}  // namespace

TEST(ImageCodecsTest, GifFrameZero) {
  const TBitmap b = DecodeImage(MakeGif(false));
  ASSERT_EQ(b.Width(), 4);
  ASSERT_EQ(b.Height(), 2);
  const uint8_t* r0 = b.ScanLine(0);
  EXPECT_EQ(r0[3], 0);  // (0, 0) is outside the frame
  // Pixel x starts at byte 4 · x, so the frame's first column, x = 1, is bytes 4 to 7. Palette
  // entry 0 is {255, 0, 0} in RGB order and comes back with red third.
  EXPECT_EQ(std::vector<uint8_t>(r0 + 4, r0 + 8), (std::vector<uint8_t>{0, 0, 255, 255}));  // red, as BGRA
  const uint8_t* r1 = b.ScanLine(1);
  EXPECT_EQ(std::vector<uint8_t>(r1 + 4, r1 + 8), (std::vector<uint8_t>{7, 8, 9, 0}));  // transparent, colour kept
  EXPECT_EQ(std::vector<uint8_t>(r1 + 12, r1 + 16), (std::vector<uint8_t>{0, 255, 0, 255}));
}

TEST(ImageCodecsTest, EncodedFormatsDecode) {
  const TBitmap src = Sample(9, 6);
  // Both formats are lossless, so the rows must match byte for byte: 9 pixels of 4 bytes make 36.
  // JPEG changes colours, so below only its width and one alpha value are checked.
  for (const std::string& data : {EncodeBmp(src), EncodePng(src)}) {
    const TBitmap b = DecodeImage(data);
    ASSERT_EQ(b.Width(), 9);
    ASSERT_EQ(b.Height(), 6);
    for (int32_t y = 0; y < 6; ++y) EXPECT_EQ(std::memcmp(b.ScanLine(y), src.ScanLine(y), 36), 0);
  }
  const TBitmap j = DecodeImage(EncodeJpeg(src));
  EXPECT_EQ(j.Width(), 9);
  EXPECT_EQ(j.ScanLine(5)[3], 255);
}

TEST(ImageCodecsTest, BmpVariants) {
  // A 2 × 2 top-down 8-bit palette image with rows padded to 4 bytes.
  std::string s = "BM";
  // Appends the bytes in the machine's own order, which matches BMP only on a little-endian
  // machine.
  auto put32 = [&](uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); };
  auto put16 = [&](uint16_t v) { s.append(reinterpret_cast<const char*>(&v), 2); };
  // The file size is 70 bytes and the pixels start at 62, after the headers and the palette.
  put32(14 + 40 + 8 + 8), put32(0), put32(14 + 40 + 8);
  // The negative height marks the rows as stored from the top down.
  put32(40), put32(2), put32(uint32_t(-2)), put16(1), put16(8), put32(0), put32(8), put32(0), put32(0), put32(2),
      put32(0);
  // The length is given because the data holds zero bytes, at which a plain C string would end.
  s += std::string("\x10\x20\x30\x00\x40\x50\x60\x00", 8);  // palette: two BGRx entries
  s += std::string("\x00\x01\x00\x00\x01\x01\x00\x00", 8);
  const TBitmap b = DecodeImage(s);
  ASSERT_EQ(b.Width(), 2);
  EXPECT_EQ(std::vector<uint8_t>(b.ScanLine(0), b.ScanLine(0) + 8),
            (std::vector<uint8_t>{0x10, 0x20, 0x30, 255, 0x40, 0x50, 0x60, 255}));
  // The second stored row begins with index 1, hence 0x40; reading the rows bottom-up would give
  // 0x10.
  EXPECT_EQ(b.ScanLine(1)[0], 0x40);
  // An index beyond the palette is refused.
  std::string bad = s;
  // Byte 62 is the first pixel, and the palette has entries 0 and 1 only.
  bad[14 + 40 + 8] = 5;
  EXPECT_THROW(DecodeImage(bad), EImageCodecError);
}

TEST(ImageCodecsTest, DamagedAndHostileData) {
  const TBitmap src = Sample(23, 17);
  std::vector<std::string> valid = {EncodeBmp(src), EncodePng(src), EncodeJpeg(src), MakeGif(false), MakeGif(true)};
  for (std::size_t k = 0; k < valid.size(); ++k) {
    const std::string& v = valid[k];
    // The undamaged data must decode first, or the damaged copies would prove little.
    ASSERT_NO_THROW(DecodeImage(v)) << k;
    // Truncations at many lengths, and single corrupted bytes across the header and the data.
    for (std::size_t len = 0; len < v.size(); len += 1 + len / 8) {
      try {
        // A bitmap and an Exception are both accepted; a crash or an exception of another kind is
        // not.
        DecodeImage(v.substr(0, len));
      } catch (const Exception&) {
      }
    }
    // A fixed start makes the same damage on each run, so a failure can be repeated.
    uint32_t seed = 12345;
    for (int i = 0; i < 300; ++i) {
      std::string d = v;
      seed = seed * 1103515245u + 12345u;
      // The first 64 rounds go through the leading bytes in turn, where the headers are; later
      // rounds pick places across the whole data.
      const std::size_t pos = i < 64 ? std::size_t(i) % d.size() : (seed >> 8) % d.size();
      // The mask lies between 1 and 255, never 0, so the byte really changes.
      d[pos] = char(d[pos] ^ (1 + (seed >> 24) % 255));
      try {
        DecodeImage(d);
      } catch (const Exception&) {
      }
    }
  }
  // Absurd declared sizes are refused before allocating.
  std::string bmp = valid[0];
  const int32_t huge = 1000000;
  // BMP keeps the width at byte 18 and the height at byte 22. A million squared at 4 bytes per
  // pixel would need 4 TB.
  std::memcpy(&bmp[18], &huge, 4);
  std::memcpy(&bmp[22], &huge, 4);
  EXPECT_THROW(DecodeImage(bmp), EImageCodecError);
  std::string png = valid[1];  // width and height at bytes 16–23, big-endian; the header CRC then fails too
  // Setting the second byte of each number adds 65536, so 23 × 17 becomes 65559 × 65553.
  png[16] = 0x00, png[17] = 0x01, png[20] = 0x00, png[21] = 0x01;
  EXPECT_THROW(DecodeImage(png), EImageCodecError);
  std::string jpeg = valid[2];
  // Looks for the baseline frame header, FF C0. Height and width follow at offsets 5 and 7, and
  // 0x3FFF is 16383. The loop bound keeps offset 8 inside the data.
  for (std::size_t i = 2; i + 9 < jpeg.size(); ++i)
    if (uint8_t(jpeg[i]) == 0xFF && uint8_t(jpeg[i + 1]) == 0xC0) {
      jpeg[i + 5] = 0x3F, jpeg[i + 6] = char(0xFF), jpeg[i + 7] = 0x3F, jpeg[i + 8] = char(0xFF);
      break;
    }
  try {
    DecodeImage(jpeg);
    FAIL();
  } catch (const EImageCodecError& e) {
    // The declared size in the text shows that the size was the reason for the refusal, not some
    // other damage.
    EXPECT_NE(e.Message().find(u"16383 × 16383"), String::npos) << Utf16ToUtf8(e.Message());
  }
  std::string gif = valid[3];
  // Bytes 6 to 9 hold the screen's width and height, which both become 65535.
  gif[6] = char(0xFF), gif[7] = char(0xFF), gif[8] = char(0xFF), gif[9] = char(0xFF);
  EXPECT_THROW(DecodeImage(gif), EImageCodecError);
  EXPECT_THROW(DecodeImage(""), EImageCodecError);
  EXPECT_THROW(DecodeImage("GIF89a"), EImageCodecError);
}
