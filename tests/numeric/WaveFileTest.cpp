// WAV writer and reader: layout, format choice, read-back (also by sox), damaged files, clipboard.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "QBClipboard.h"
#include "qbwavefile.h"

namespace {

// The string serves as a byte buffer: it may contain zero bytes, so use its size and never its C
// string length.
std::string Image(const TQBSound& s, TWaveFormatType t) {
  std::ostringstream o;
  SaveWaveToStream(s, o, t);
  return o.str();
}

// Reads little-endian whatever the host's order. The casts to uint8_t stop a byte such as 0xFE
// from being sign-extended over the others, and the top byte is widened to unsigned before the
// shift by 24, which could overflow an int.
uint32_t U32(const std::string& b, size_t at) {
  return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8 | uint8_t(b[at + 2]) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }
// Overwrites four bytes in place, lowest first, so the image keeps its length and later offsets
// stay valid.
void Set32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i));
}
void Set16(std::string& b, size_t at, uint16_t v) {
  b[at] = char(v);
  b[at + 1] = char(v >> 8);
}

// Fills the samples with 11, 48, 85 and so on, modulo 256. As 37 is odd, the pattern repeats only
// after 256 bytes, so swapped or shifted samples show up in a comparison.
TQBSound Filled(int rate, int bytes, int channels, uint32_t mask, int frames) {
  TQBSound s = TQBSound::CreateUsingSamples(rate, bytes, channels, mask, frames, true);
  for (size_t i = 0; i < s.FData->size(); ++i) (*s.FData)[i] = uint8_t(i * 37 + 11);
  return s;
}

// Loads an image; returns the message of the failure, or "" when it loads.
std::string LoadError(const std::string& image, TQBSound* out = nullptr) {
  std::istringstream in(image);
  TQBSound s;
  try {
    // The name is used for the messages only; the bytes come from the stream. An exception of
    // another kind isn't caught here and fails the calling test.
    LoadWaveFromStream(in, u"x.wav", s);
  } catch (const ESoundException& e) {
    return Utf16ToUtf8(e.Message());
  }
  if (out) *out = s;
  return "";
}

TEST(WaveFileTest, PlainHeaderOfSixteenBitStereo) {
  TQBSound s = Filled(44100, 2, 2, 3, 10);
  const std::string b = Image(s, wftAuto);
  // The 46 bytes are 12 for RIFF, size and WAVE, 8 for the fmt chunk's header, 18 for its body and
  // 8 for the data chunk's header. Ten frames of 4 bytes follow.
  ASSERT_EQ(b.size(), 46u + 40);
  EXPECT_EQ(b.substr(0, 4), "RIFF");
  // The RIFF size leaves out its own 8 leading bytes: 86 - 8 = 78.
  EXPECT_EQ(U32(b, 4), 38u + 40);
  EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(U32(b, 16), 18u);
  EXPECT_EQ(U16(b, 20), 1);
  EXPECT_EQ(U16(b, 22), 2);
  EXPECT_EQ(U32(b, 24), 44100u);
  // Bytes per second are rate times frame size: 44100 * 4 = 176400.
  EXPECT_EQ(U32(b, 28), 176400u);
  EXPECT_EQ(U16(b, 32), 4);
  EXPECT_EQ(U16(b, 34), 16);
  EXPECT_EQ(U16(b, 36), 0);
  EXPECT_EQ(b.substr(38, 4), "data");
  EXPECT_EQ(U32(b, 42), 40u);
  EXPECT_EQ(0, std::memcmp(b.data() + 46, s.Bytes(), 40));
}

TEST(WaveFileTest, ExtensibleHeaderAndFormatChoice) {
  TQBSound s = Filled(48000, 3, 2, 3, 3);
  const std::string b = Image(s, wftAuto);
  // A 40-byte fmt body instead of 18 moves the samples from offset 46 to 68. The data is 3 frames
  // of 2 channels with 3 bytes each.
  ASSERT_EQ(b.size(), 68u + 18);
  EXPECT_EQ(U32(b, 4), 60u + 18 + 0);
  EXPECT_EQ(U32(b, 16), 40u);
  EXPECT_EQ(U16(b, 20), 0xFFFE);
  // The extension's 22 bytes run from offset 38 to 59: valid bits, channel mask and the format
  // GUID.
  EXPECT_EQ(U16(b, 36), 22);
  EXPECT_EQ(U16(b, 38), 24);
  EXPECT_EQ(U32(b, 40), 3u);
  // The GUID begins with the plain format tag, here 1 for PCM, in little-endian order; the
  // remaining bytes are the fixed tail shared by such tags.
  const uint8_t guid[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
  EXPECT_EQ(0, std::memcmp(b.data() + 44, guid, 16));
  EXPECT_EQ(b.substr(60, 4), "data");
  // An explicit wftBasic overrides the automatic choice, so even 24-bit samples get the short
  // header.
  EXPECT_EQ(Image(s, wftBasic).size(), 46u + 18);

  // The plain header is chosen only for 8 or 16 bits, at most two channels and the usual mask, 4
  // for mono and 3 for stereo. The second case has a plain layout but mask 0, which the short
  // header could not express.
  struct Case {
    int bits, channels;
    uint32_t mask;
    bool extensible;
  } cases[] = {{16, 1, 4, false}, {16, 1, 0, true}, {16, 2, 3, false}, {8, 3, 7, true}, {32, 1, 4, true}};
  for (const Case& c : cases)
    EXPECT_EQ(WritesExtensible(Filled(8000, c.bits / 8, c.channels, c.mask, 1), wftAuto), c.extensible)
        << c.bits << " " << c.channels << " " << c.mask;
}

TEST(WaveFileTest, OddDataIsPaddedAndCounted) {
  const std::string b = Image(Filled(8000, 1, 1, 4, 3), wftAuto);
  ASSERT_EQ(b.size(), 46u + 4);
  // The pad byte counts in the RIFF size, 38 + 3 + 1 = 42, but not in the data chunk's own size,
  // which stays 3.
  EXPECT_EQ(U32(b, 4), 38u + 3 + 1);
  EXPECT_EQ(U32(b, 42), 3u);
  EXPECT_EQ(b[49], '\0');
}

// Error output is merged into the result, so a missing or complaining sox shows its message in the
// failed comparison. The path goes between single quotes and must not contain one itself.
std::string Sox(const std::string& option, const std::string& file) {
  const std::string cmd = "sox --i " + option + " '" + file + "' 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return "popen failed";
  std::string out;
  char buf[256];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// Every written file is read back by our reader and by sox, which knows nothing of ours.
TEST(WaveFileTest, WrittenFilesReadBackHereAndBySox) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // files, which the count of directory entries below relies on.
  const auto dir = std::filesystem::temp_directory_path() / ("qbwave-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    int rate, bytes, channels;
    uint32_t mask;
    int frames;
    TWaveFormatType type;
  } cases[] = {{8000, 1, 1, 4, 7, wftAuto},       {44100, 2, 2, 3, 100, wftAuto}, {22050, 3, 2, 3, 9, wftAuto},
               {22050, 3, 2, 3, 9, wftBasic},     {16000, 4, 1, 4, 5, wftAuto},   {48000, 2, 6, 0x3F, 4, wftAuto},
               {11025, 2, 1, 4, 6, wftExtensible}, {8000, 1, 2, 3, 0, wftAuto}};
  int i = 0;
  for (const Case& c : cases) {
    const std::string name = (dir / ("s" + std::to_string(i++) + ".wav")).string();
    TQBSound s = Filled(c.rate, c.bytes, c.channels, c.mask, c.frames);
    s.SaveToFile(Utf8ToUtf16(name), c.type);
    TQBSound back;
    // The player id isn't part of a WAV file. Setting it beforehand shows that loading replaces
    // the sound but keeps this field.
    back.FPlayerID = 9;
    LoadWaveFile(Utf8ToUtf16(name), back);
    EXPECT_EQ(back, s) << name;
    EXPECT_EQ(back.FPlayerID, 9);
    EXPECT_EQ(Sox("-r", name), std::to_string(c.rate)) << name;
    EXPECT_EQ(Sox("-c", name), std::to_string(c.channels)) << name;
    EXPECT_EQ(Sox("-b", name), std::to_string(8 * c.bytes)) << name;
    // The last case has no frames at all and must still be a valid file, for which sox reports 0.
    EXPECT_EQ(Sox("-s", name), std::to_string(c.frames)) << name;
  }
  // Saving over an existing file replaces it and leaves no temporary file behind.
  const std::string name = (dir / "s0.wav").string();
  // The first case left 8-bit samples in s0.wav, so an answer of 16 can only come from the new
  // contents.
  Filled(8000, 2, 1, 4, 2).SaveToFile(Utf8ToUtf16(name), wftAuto);
  EXPECT_EQ(Sox("-b", name), "16");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), long(std::size(cases)));
  std::filesystem::remove_all(dir);
  TQBSound missing;
  // A file that can't be opened raises the general input/output exception, not one of the sound
  // exceptions used for bad contents.
  EXPECT_THROW(LoadWaveFile(Utf8ToUtf16(name), missing), EInOutError);
}


// The plain and extensible images the reader cases below damage.
std::string Plain() { return Image(Filled(8000, 2, 2, 3, 4), wftBasic); }
std::string Extensible(int bytes = 2) { return Image(Filled(8000, bytes, 2, 3, 4), wftExtensible); }
// Replaces drop bytes at the given offset. Size fields are left as they were, so a caller that
// wants a consistent image must correct them.
std::string Splice(const std::string& b, size_t at, size_t drop, const std::string& insert = "") {
  return b.substr(0, at) + insert + b.substr(at + drop);
}

TEST(WaveFileTest, ReaderMessages) {
  std::string p = Plain();
  // Both helpers patch a copy, so each case starts from the intact image and has one field
  // changed.
  auto with16 = [&](size_t at, uint16_t v) { std::string b = p; Set16(b, at, v); return b; };
  auto with32 = [&](size_t at, uint32_t v) { std::string b = p; Set32(b, at, v); return b; };
  // Removing offsets 34 to 37 takes away the bit depth and the extension size, leaving a 14-byte
  // format. The RIFF size stays 4 too large, and the reader is still expected to load the image.
  std::string fmt14 = Splice(p, 34, 4);
  Set32(fmt14, 16, 14);
  std::string fmt16 = Splice(p, 36, 2);
  Set32(fmt16, 16, 16);
  // Without the extension size the format is valid at 16 bytes, but 8 bits in 2 channels
  // contradict the frame size of 4.
  std::string fmt16bad = fmt16;
  Set16(fmt16bad, 34, 8);
  std::string e = Extensible(), e24 = Extensible(3);
  auto ext16 = [&](size_t at, uint16_t v) { std::string b = e; Set16(b, at, v); return b; };
  std::string extMask = e, extGuid = e, ext24 = e24, extShort = with16(20, 0xFFFE);
  // Mask 7 names three speakers for two channels. Offset 50 lies inside the GUID, and offset 38
  // holds the valid bits, set to 20 within 24-bit samples.
  Set32(extMask, 40, 7);
  extGuid[50] = 1;
  Set16(ext24, 38, 20);
  const std::string noData = p.substr(0, 38);
  // The 26 bytes are the whole fmt chunk, 8 of header and 18 of body. The RIFF size is lowered to
  // match, so only the missing chunk is left to complain about.
  std::string noFmt = Splice(p, 12, 26);
  Set32(noFmt, 4, U32(noFmt, 4) - 26);
  const std::string prefix = "The specified RIFF WAVE file \"x.wav\" ";
  // An image may break several rules, so the expected message also fixes which check comes first.
  // "align 1" sets the byte rate to 8000 * 1 as well; the rate then agrees with the frame size,
  // and only the frame size contradicts the samples.
  struct Case {
    std::string name, image, message;
  } cases[] = {
      {"empty", "", "The specified file \"x.wav\" appears not to be a RIFF file."},
      {"short", "RIFF", "The specified file \"x.wav\" appears not to be a RIFF file."},
      {"RIFX", Splice(p, 0, 4, "RIFX"), "The specified file \"x.wav\" appears not to be a RIFF file."},
      {"WAVX", Splice(p, 8, 4, "WAVX"), "The specified file \"x.wav\" appears not to be a RIFF WAVE file."},
      {"half header", p.substr(0, 16), prefix + "appears to be corrupt."},
      {"fmt 12", with32(16, 12), "The format chunk of the RIFF WAVE file \"x.wav\" is too small."},
      {"fmt cut", p.substr(0, 30), "The format chunk of the RIFF WAVE file \"x.wav\" is not complete."},
      {"tag 3", with16(20, 3), prefix + "has an unsupported data format."},
      {"0 channels", with16(22, 0), "The format chunk of the RIFF WAVE file \"x.wav\" declares no channels."},
      {"rate 0", with32(24, 0), prefix + "has an unsupported data format."},
      {"avg", with32(28, 1), prefix + "contains contradictory format information."},
      {"bits", with16(34, 8), prefix + "contains contradictory format information."},
      {"align 1", [&] { std::string b = with16(32, 1); Set32(b, 28, 8000); return b; }(),
       prefix + "contains contradictory format information."},
      {"fmt 16 bits", fmt16bad, prefix + "contains contradictory format information."},
      {"ext in 18", extShort, "The extensible format structure in the specified RIFF WAVE file \"x.wav\" is not complete."},
      {"ext size", ext16(36, 20), "The extensible format structure in the specified RIFF WAVE file \"x.wav\" is not complete."},
      {"guid", extGuid, prefix + "has an unsupported (extensible) data format."},
      {"valid bits", ext24, prefix + "has an unsupported number of valid bits per sample."},
      {"mask", extMask, "The channel mask in the specified RIFF WAVE file \"x.wav\" doesn't match the specified number of channels."},
      {"data cut", p.substr(0, p.size() - 1), prefix + "appears to be truncated."},
      {"data 4 GiB", with32(42, 0xFFFFFFFF), prefix + "appears to be truncated."},
      {"no data", noData, prefix + "has no data chunk."},
      {"no fmt", noFmt, prefix + "has no format chunk."},
      {"fmt 14", fmt14, ""},
      {"fmt 16", fmt16, ""},
      {"extensible", e, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadError(c.image), c.message) << c.name;
}

TEST(WaveFileTest, ReaderSkipsChunksAndKeepsTheLastData) {
  const std::string p = Plain();
  // An odd-sized LIST chunk with its pad byte, a fact chunk, then two data chunks.
  std::string b = Splice(p, 38, 0, std::string("LIST\3\0\0\0abc\0fact\4\0\0\0wxyz", 24));
  // The length is given because the literals contain zero bytes, at which a plain conversion would
  // stop. The RIFF size isn't raised, so this chunk lies beyond the declared end and must be read
  // all the same.
  b += std::string("data\1\0\0\0\x55\0", 10);
  TQBSound s;
  ASSERT_EQ(LoadError(b, &s), "");
  EXPECT_EQ(s.FSampleFrequency, 8000);
  EXPECT_EQ(s.FChannelCount, 2);
  EXPECT_EQ(s.FChannelMask, 3u);
  ASSERT_EQ(s.DataSize(), 1);
  EXPECT_EQ((*s.FData)[0], 0x55);
  // The extensible file's own mask replaces the default one.
  std::string e = Image(Filled(8000, 2, 2, 0x600, 1), wftExtensible);
  ASSERT_EQ(LoadError(e, &s), "");
  EXPECT_EQ(s.FChannelMask, 0x600u);
}

TEST(WaveFileTest, FailedReadLeavesTheRecordAlone) {
  TQBSound s = Filled(11025, 1, 1, 4, 3);
  TQBSound before = s.Clone();
  std::string b = Plain();
  // Only the last samples are missing, so the header has already been read when the failure comes.
  // The target must therefore be changed only after the whole file was accepted.
  std::istringstream in(b.substr(0, b.size() - 3));
  EXPECT_THROW(LoadWaveFromStream(in, u"x.wav", s), ESoundIOException);
  EXPECT_EQ(s, before);
}

// Damaged files: every truncation, implausible sizes in every header field and random byte flips
// must end in a sound exception or a sound no larger than the file, never in anything else.
TEST(WaveFileTest, DamagedFilesFailCleanly) {
  const std::string images[] = {Plain(), Extensible(), Extensible(3),
                                Splice(Plain(), 38, 0, std::string("LIST\3\0\0\0abc\0", 12))};
  // An exception of another type passes through and fails the test. When loading succeeds, the
  // data can't exceed the image, so a huge size field must not lead to a huge buffer.
  auto survive = [](const std::string& b) {
    std::istringstream in(b);
    TQBSound s;
    try {
      LoadWaveFromStream(in, u"f", s);
    } catch (const ESoundException&) {
      return;
    }
    EXPECT_LE(s.DataSize(), int64_t(b.size()));
    EXPECT_GT(s.FChannelCount, 0);
    EXPECT_GT(s.FBitsPerSample, 0);
  };
  for (const std::string& img : images) {
    // The data chunk comes last in these images, so any shorter prefix, the empty one included, is
    // incomplete and has to throw.
    for (size_t n = 0; n < img.size(); ++n) {
      std::istringstream in(img.substr(0, n));
      TQBSound s;
      EXPECT_THROW(LoadWaveFromStream(in, u"f", s), ESoundIOException) << n;
    }
    // Steps of two let the four-byte value cover 16-bit fields as well as 32-bit ones. The limit
    // of 72 reaches past the 68-byte extensible header into the samples.
    for (size_t at = 4; at + 4 <= img.size() && at < 72; at += 2)
      for (uint32_t v : {0u, 1u, 13u, 0x7FFFu, 0xFFFFu, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        std::string b = img;
        Set32(b, at, v);
        survive(b);
      }
  }
  // A fixed seed and unsigned wrap-around give the same damage on each run, so a failure can be
  // repeated.
  uint32_t x = 12345;
  for (int round = 0; round < 3000; ++round) {
    std::string b = images[round % 4];
    for (int flips = 0; flips < 3; ++flips) {
      x = x * 1664525u + 1013904223u;
      // The position comes from the bits above the lowest eight, and the new value from the top
      // byte. A whole byte is replaced, and two of the three hits may fall on the same one.
      b[(x >> 8) % b.size()] = char(x >> 24);
    }
    survive(b);
  }
}

TEST(WaveFileTest, CopyToClipboardPutsTheAutoImage) {
  TQBSound s = Filled(8000, 2, 1, 4, 5);
  // The counter is shared by the process, so only its growth is compared: one copy, one beep.
  const uint32_t beeps = HeadlessBeepCount();
  s.CopyToClipboard();
  std::vector<uint8_t> block;
  ASSERT_TRUE(Clipboard().GetData(CF_WAVE, block));
  const std::string img = Image(s, wftAuto);
  EXPECT_EQ(std::string(block.begin(), block.end()), img);
  EXPECT_EQ(HeadlessBeepCount(), beeps + 1);
}

}  // namespace
