// Sound values: text, order, equality and hash, byte views, copies, WAVE files, clipboard, playback, resources.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <clocale>
#include <filesystem>
#include <thread>

#include "AudioOut.h"
#include "QBClipboard.h"
#include "QBMessageWindow.h"
#include "QBBinaryDataValues.h"
#include "QBFiles.h"
#include "QBObjects.h"
#include "QBPixmapValues.h"
#include "QBResources.h"
#include "QBSoundValues.h"
#include "QBTestSupport.h"
#include "TestValues.h"
#include "qbplayback.h"
#include "qbwavefile.h"

namespace {

namespace fs = std::filesystem;

// ABytes bytes per sample, AChannels channels, AFrames frames with bytes counting up from AFirst.
TQBSound Ramp(int32_t AFrequency, int32_t ABytes, int32_t AChannels, int32_t AFrames, uint8_t AFirst = 0) {
  TQBSound s = TQBSound::CreateUsingSamples(AFrequency, ABytes, AChannels, DefaultChannelMask(AChannels), AFrames, true);
  // The bytes wrap round after 255. The loop covers the whole buffer: bytes per sample times
  // channels times frames.
  for (int64_t i = 0; i < s.DataSize(); ++i) s.Bytes()[i] = uint8_t(AFirst + i);
  return s;
}

TEST(SoundValues, TextsGiveDurationAndFormat) {
  // The duration is frames divided by frequency: 12000 / 8000 = 1.50 seconds, while a single frame
  // at 22050 Hz rounds to 0.00. An empty record still gives a full sentence.
  const struct {
    TQBSound Sound;
    const char* Text;
  } cases[] = {
      {TQBSound::CreateUsingTime(44100, 2, 2, 3, 1.0, true), "A 1.00-second 16-bit 44100 Hz 2-channel sound."},
      {Ramp(8000, 1, 1, 12000), "A 1.50-second 8-bit 8000 Hz 1-channel sound."},
      {TQBSound::CreateUsingSamples(22050, 3, 6, DefaultChannelMask(6), 1, true),
       "A 0.00-second 24-bit 22050 Hz 6-channel sound."},
      {TQBSound(), "A 0.00-second 0-bit 0 Hz 0-channel sound."},
  };
  for (const auto& c : cases) {
    const TQuorbexSound s(c.Sound);
    EXPECT_EQ(U8(s.ToString()), c.Text);
    EXPECT_EQ(U8(s.GetAsSingleLineText(DefaultFormatOptions)), c.Text);
    EXPECT_EQ(U8(s.ExplainedOutput(DefaultFormatOptions)), c.Text);
  }
  // A decimal comma in the process locale does not reach the text.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  // Setting the locale gives null where the system lacks it, and the check is then skipped. The
  // locale belongs to the whole process, so the former one is put back.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8")) {
    EXPECT_EQ(U8(TQuorbexSound(Ramp(8000, 1, 1, 12000)).ToString()), "A 1.50-second 8-bit 8000 Hz 1-channel sound.");
    std::setlocale(LC_ALL, previous.c_str());
  }
  TQBSound noFrequency = Ramp(8000, 2, 1, 10);
  // A frequency of zero gives a duration of zero rather than a division by zero.
  noFrequency.FSampleFrequency = 0;
  EXPECT_EQ(TQuorbexSound(noFrequency).Duration(), 0);
  EXPECT_EQ(U8(TQuorbexSound().GetTypeName()), "sound");
  EXPECT_FALSE(TQuorbexSound().IsContainer());
}

TEST(SoundValues, BytesAreTheSamplesAlone) {
  const TQuorbexSound s(Ramp(8000, 2, 2, 5, 250));
  // 5 frames of 2 channels at 2 bytes each make 20 bytes; no header or format field is counted.
  EXPECT_EQ(s.GetMemorySize(), 20u);
  const uint8_t* buf;
  uint64_t len;
  ASSERT_TRUE(s.GetBinaryData(buf, len));
  EXPECT_EQ(len, 20u);
  // The view is the value's own buffer, not a copy, so it must not be used after that buffer is
  // gone.
  EXPECT_EQ(buf, s.Value().Bytes());
  // One component per byte, raw: 250 .. 255 then 0 .. 13.
  const TRealVector v = s.ToRealVector();
  ASSERT_EQ(v.Dimension(), 20);
  EXPECT_EQ(v[0], 250);
  EXPECT_EQ(v[5], 255);
  EXPECT_EQ(v[6], 0);
  EXPECT_EQ(v[19], 13);
  EXPECT_EQ(s.ToBinaryObject()->DataLength(), 20);
  EXPECT_EQ(TQuorbexSound().ToRealVector().Dimension(), 0);
  // An empty sound still reports that it has binary data, with length zero.
  ASSERT_TRUE(TQuorbexSound().GetBinaryData(buf, len));
  EXPECT_EQ(len, 0u);
}

TEST(SoundValues, CopiesAndAdoptedRecords) {
  TQBSound record = Ramp(8000, 1, 1, 4);
  const TQuorbexSound s(record);
  const TQBObjectPtr copy = s.Clone();
  ASSERT_TRUE(copy->Is<TQuorbexSound>());
  EXPECT_TRUE(copy->Equals(&s));
  record.Bytes()[0] = 99;  // the adopted record shares its data with the value, the clone does not
  EXPECT_EQ(s.Value().Bytes()[0], 99);
  EXPECT_EQ(static_cast<const TQuorbexSound&>(*copy).Value().Bytes()[0], 0);
  // Only a sound can be copied this way; any object of another class tried here is refused with
  // both type names in the message.
  EXPECT_OBJ_ERROR(TQuorbexSound(TTestNumber(1)),
                   "Object type \"sound\" has no copy constructor for object type \"test number\".");
  const auto pixmap = TQuorbexPixmap::CreateWithValue(TQBPixmap(1, 1));
  // Braces are used because the same words with parentheses could be read as the declaration of a
  // pointer named pixmap.
  EXPECT_OBJ_ERROR(TQuorbexSound{*pixmap}, "Object type \"sound\" has no copy constructor for object type \"pixmap\".");
}

TEST(SoundValues, EqualityNeedsTheSameFormatAndBytes) {
  const TQuorbexSound a(Ramp(8000, 2, 1, 10)), b(Ramp(8000, 2, 1, 10));
  EXPECT_TRUE(a.Equals(&b));
  EXPECT_TRUE(SameObjects(&a, &b, 0));
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
  EXPECT_EQ(CompareObjects(&a, &b), 0);

  TQBSound other = Ramp(8000, 2, 1, 10);
  // Only the channel mask differs. Equality and the hash take it into account, while the order
  // does not, so a comparison result of 0 does not prove two sounds equal.
  other.FChannelMask = 0;
  const TQuorbexSound c(other);
  EXPECT_FALSE(a.Equals(&c));
  EXPECT_FALSE(SameObjects(&a, &c, 0));
  EXPECT_NE(a.GetHashCode(), c.GetHashCode());
  // The mask takes no part in the order.
  EXPECT_EQ(CompareObjects(&a, &c), 0);
  const TTestNumber n(0);
  EXPECT_FALSE(a.Equals(&n));

  // Empty sounds: equal when their formats agree, always of one rank.
  TQBSound e1, e2, e3;
  // Only the frequency is set, so these sounds have a format but no samples.
  e1.FSampleFrequency = e2.FSampleFrequency = 8000;
  e3.FSampleFrequency = 44100;
  const TQuorbexSound s1(e1), s2(e2), s3(e3);
  EXPECT_TRUE(s1.Equals(&s2));
  EXPECT_FALSE(s1.Equals(&s3));
  EXPECT_EQ(CompareObjects(&s1, &s3), 0);
}

TEST(SoundValues, HashCombinesTheFormatAndTheBytes) {
  const TQuorbexSound s(Ramp(8000, 2, 2, 3));
  const TQBSound& v = s.Value();
  // The hash combines frequency, bits per sample, channels, mask, byte count and a hash of the
  // bytes; 3 frames of 4 bytes give the 12.
  EXPECT_EQ(s.SortClassGetHashCode(),
            HashIntegers({8000, 16, 2, int32_t(v.FChannelMask), 12, int32_t(hashlittle(v.Bytes(), 12, 0))}));
  // Gives the byte hash a valid address to take although its length is zero.
  const uint8_t none = 0;
  EXPECT_EQ(TQuorbexSound().SortClassGetHashCode(), HashIntegers({0, 0, 0, 0, 0, int32_t(hashlittle(&none, 0, 0))}));
}

TEST(SoundValues, OrderByDurationThenLengthThenBytes) {
  // Half a second each: the 8-bit recording has fewer bytes and sorts first.
  const TQuorbexSound eight(Ramp(8000, 1, 1, 4000)), sixteen(Ramp(8000, 2, 1, 4000));
  EXPECT_LT(CompareObjects(&eight, &sixteen), 0);
  EXPECT_GT(CompareObjects(&sixteen, &eight), 0);
  // A shorter sound first, even with more bytes.
  const TQuorbexSound shortRich(Ramp(44100, 4, 2, 4410)), longPoor(Ramp(8000, 1, 1, 8000));
  EXPECT_LT(CompareObjects(&shortRich, &longPoor), 0);
  // Durations within the tolerance count as equal: 1 s at 8000 Hz against 1 s at 44100 Hz, bytes decide.
  const TQuorbexSound x(Ramp(8000, 1, 1, 8000)), y(Ramp(44100, 1, 1, 44100));
  EXPECT_LT(CompareObjects(&x, &y), 0);
  // Same length: the first differing byte, unsigned.
  const TQuorbexSound low(Ramp(8000, 1, 1, 3, 1)), high(Ramp(8000, 1, 1, 3, 200));
  EXPECT_LT(CompareObjects(&low, &high), 0);
  // After pixmaps, before lists.
  const auto pixmap = TQuorbexPixmap::CreateWithValue(TQBPixmap(1, 1));
  EXPECT_GT(CompareObjects(&low, pixmap.get()), 0);
  EXPECT_LT(CompareObjects(&low, List(Num(1)).get()), 0);
}

TEST(SoundValues, ReverseTurnsTheFramesAround) {
  TQuorbexSound s(Ramp(8000, 2, 1, 3));
  const TQuorbexSound original(Ramp(8000, 2, 1, 3));
  s.Reverse();
  const uint8_t* b = s.Value().Bytes();
  // Each frame is 2 bytes: 0 1, 2 3, 4 5 becomes 4 5, 2 3, 0 1. Turning single bytes round would
  // corrupt the 16-bit samples.
  EXPECT_EQ(std::vector<int>(b, b + 6), (std::vector<int>{4, 5, 2, 3, 0, 1}));  // frames, not bytes
  EXPECT_FALSE(s.Equals(&original));
  s.Reverse();
  EXPECT_TRUE(s.Equals(&original));
}

class SoundFilesTest : public ::testing::Test {
 protected:
  // The process id in the name keeps test processes that run side by side out of each other's
  // files.
  fs::path FDir;
  void SetUp() override {
    FDir = fs::path(::testing::TempDir()) / ("qb-soundvalues-" + std::to_string(getpid()));
    fs::create_directories(FDir);
  }
  void TearDown() override { fs::remove_all(FDir); }
  String Path(const char* AName) const { return Utf8ToUtf16((FDir / AName).string()); }
};

TEST_F(SoundFilesTest, WaveFilesRoundTripThroughTheRegistry) {
  // The class registers its extension in lower case, while the file below is named in capitals, so
  // the match must ignore case.
  EXPECT_EQ(QBOClassData(TQuorbexSound::StaticClass()).ExportExts, (std::vector<String>{u"wav"}));
  for (const TQBSound& record : {Ramp(8000, 2, 1, 100), Ramp(44100, 3, 6, 10)}) {
    const TQuorbexSound s(record);
    s.SaveToFile(Path("a.WAV"));
    // Called on the base class, so the file must lead to the sound class by itself.
    const TQBObjectPtr loaded = TQuorbexObject::LoadFromFile(Path("a.WAV"), nullptr, String());
    ASSERT_TRUE(loaded->Is<TQuorbexSound>());
    EXPECT_TRUE(loaded->Equals(&s));
    // The header kind follows the format: six channels need the extensible header.
    TQBSound raw;
    // Reading the file directly as a wave checks what was written without going through the value
    // class.
    LoadWaveFile(Path("a.WAV"), raw);
    EXPECT_EQ(raw, record);
  }
  // A missing file and a file with the wrong content raise different exceptions, so callers can
  // tell them apart.
  EXPECT_THROW(TQuorbexObject::LoadFromFile(Path("missing.wav"), nullptr, String()), EInOutError);
  WriteFileReplacing(Path("bad.wav"), "not a wave file");
  EXPECT_THROW(TQuorbexObject::LoadFromFile(Path("bad.wav"), nullptr, String()), ESoundIOException);
}

TEST(SoundValues, ClipboardGetsTheWaveImage) {
  const TQuorbexSound s(Ramp(8000, 2, 1, 8));
  s.CopyToClipboard();
  std::vector<uint8_t> block;
  ASSERT_TRUE(Clipboard().GetData(CF_WAVE, block));
  std::ostringstream image;
  // The clipboard must hold the same bytes as a complete wave file, header included.
  SaveWaveToStream(s.Value(), image, wftAuto);
  const std::string expected = image.str();
  EXPECT_EQ(std::string(block.begin(), block.end()), expected);
}

TEST(SoundValues, InvokePlaysFromTheBeginning) {
  // The null output takes the place of a sound device, so the test can run on a machine without
  // one.
  SetAudioOutFactory(CreateNullAudioOut);
  std::vector<uint8_t> states;
  // The callback refers to a local vector, so it has to be cleared before the test returns.
  SoundNotify = [&](intptr_t, uint8_t AState) { states.push_back(AState); };
  TQBSound tone = SineTone(16, 8000, 440, 0.5, 0.05);
  // A start time other than zero, so that the check after Invoke shows it was reset.
  tone.FStartTime = 0.5;
  TQuorbexSound s(tone);
  s.Invoke();
  EXPECT_TRUE(IsSoundPlaying());
  EXPECT_EQ(s.Value().FStartTime, 0);
  // The deadline turns a sound that does not end into a failed check instead of a hanging test.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (IsSoundPlaying() && std::chrono::steady_clock::now() < end) {
    // Playback reports through messages to this window, so they must be processed here; waiting
    // briefly between rounds keeps the loop from spinning.
    SoundWindow()->ProcessMessages();
    SoundWindow()->WaitForMessage(10);
  }
  // One more round collects a message that may have arrived as the loop ended, so that the
  // finished state is recorded.
  SoundWindow()->ProcessMessages();
  EXPECT_FALSE(IsSoundPlaying());
  // Must stop the test here, since front and back of an empty vector are undefined.
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.front(), SoundStarted);
  EXPECT_EQ(states.back(), SoundFinished);
  // Playback is stopped before the callback and the output factory are withdrawn.
  TQBSound().Stop();
  SoundNotify = nullptr;
  SetAudioOutFactory(nullptr);
}

TEST(SoundValues, SoundResourceLoadsAsASoundValue) {
  const TQBObjectPtr v = LoadResourceObject(u"BEEP");
  ASSERT_TRUE(v->Is<TQuorbexSound>());
  // 2000 samples at 8000 Hz last 0.25 seconds.
  EXPECT_EQ(U8(v->ToString()), "A 0.25-second 16-bit 8000 Hz 1-channel sound.");
  EXPECT_EQ(static_cast<const TQuorbexSound&>(*v).Value().SampleCount(), 2000);
}

}  // namespace
