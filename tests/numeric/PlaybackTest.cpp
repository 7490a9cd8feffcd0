// The playback state machine driven through the null audio device and the sound window's pump.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "AudioOut.h"
#include "QBMessageWindow.h"
#include "qbplayback.h"

namespace {

using Notice = std::pair<intptr_t, int>;

// Swaps the global audio factory and notification hook for the length of a test, so that sounds
// run on the null device and their notices are recorded here.
class PlaybackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetAudioOutFactory(CreateNullAudioOut);
    SoundNotify = [this](intptr_t id, uint8_t state) { Notices.push_back({id, state}); };
  }
  // The order matters: the stop is pumped through first, so that its notice still finds the
  // fixture. Then the hook is cleared, because its lambda holds this and would dangle once the
  // fixture is gone.
  void TearDown() override {
    TQBSound().Stop();
    Pump(1000);
    SoundNotify = nullptr;
    SetAudioOutFactory(nullptr);
  }
  // Runs the GUI thread's part: handles the sound window's messages until nothing plays.
  void Pump(int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      SoundWindow()->ProcessMessages();
      // Tested after the messages are handled, since handling them is what ends the playing state.
      // The short wait below lets the loop look at its deadline again even if no message comes.
      if (!IsSoundPlaying()) return;
      SoundWindow()->WaitForMessage(10);
    }
  }
  // The id is what the notices carry, so each test can tell whose start or finish it sees.
  static TQBSound Tone(double seconds, intptr_t id) {
    TQBSound s = SineTone(16, 8000, 440, 0.5, seconds);
    s.FPlayerID = id;
    return s;
  }
  std::vector<Notice> Notices;
};

// Returns the message of a thrown ESoundException, or an empty string if f throws nothing.
std::string Error(const std::function<void()>& f) {
  try {
    f();
  } catch (const ESoundException& e) {
    return Utf16ToUtf8(e.Message());
  }
  return "";
}

TEST_F(PlaybackTest, PlaysToTheEndOnceAtATime) {
  TQBSound s = Tone(0.06, 7);
  const auto start = std::chrono::steady_clock::now();
  s.Play(0);
  EXPECT_TRUE(IsSoundPlaying());
  // The start notice is sent from within Play, before any message has been pumped.
  EXPECT_EQ(Notices, (std::vector<Notice>{{7, SoundStarted}}));
  TQBSound other = Tone(0.05, 8);
  // The limit is one stream for the whole program, not one per sound object.
  EXPECT_EQ(Error([&] { other.Play(0); }), "An audio stream is already playing.");
  EXPECT_TRUE(s.WaitFor(2000));
  // Real-time pace: the buffer is not handed back before its duration has passed.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(55));
  EXPECT_TRUE(IsSoundPlaying());  // WaitFor only looks at the done message
  Pump(1000);
  EXPECT_FALSE(IsSoundPlaying());
  // The finish notice comes out of the message handling in Pump, not from the device or from
  // WaitFor.
  EXPECT_EQ(Notices, (std::vector<Notice>{{7, SoundStarted}, {7, SoundFinished}}));
  other.Play(0);
  EXPECT_EQ(Notices.back(), (Notice{8, SoundStarted}));
  Pump(1000);
  EXPECT_EQ(Notices.back(), (Notice{8, SoundFinished}));
}

TEST_F(PlaybackTest, StartTimesAndPosition) {
  TQBSound s = Tone(0.2, 1);
  // A start at or past the end, or one that is not a number, is ignored: no exception, no notice,
  // nothing playing.
  s.Play(s.Duration());
  s.Play(std::nan(""));
  EXPECT_FALSE(IsSoundPlaying());
  EXPECT_TRUE(Notices.empty());
  EXPECT_EQ(GetPlaybackPosition(s), 0);
  s.Play(0.1);
  EXPECT_EQ(Notices, (std::vector<Notice>{{1, SoundStarted}}));
  EXPECT_DOUBLE_EQ(s.FStartTime, 0.1);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const double pos = GetPlaybackPosition(s);
  // Starting at 0.1 s and sleeping at least 30 ms should give 0.13 s; the bound allows 5 ms of
  // slack. The upper bound is the duration.
  EXPECT_GE(pos, 0.125);
  EXPECT_LE(pos, 0.2);
  // The second half only: done after about 0.1 s.
  EXPECT_TRUE(s.WaitFor(1000));
  Pump(1000);
  EXPECT_EQ(Notices.back(), (Notice{1, SoundFinished}));
}

TEST_F(PlaybackTest, PauseResumeAndStopWhilePaused) {
  TQBSound s = Tone(0.5, 3);
  s.Play(0);
  s.Pause();
  const double paused = GetPlaybackPosition(s);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_DOUBLE_EQ(GetPlaybackPosition(s), paused);
  s.Restart();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_GT(GetPlaybackPosition(s), paused);
  s.Pause();
  // A paused sound is not done, so a wait with zero timeout reports false at once.
  EXPECT_FALSE(s.WaitFor(0));
  s.Stop();
  Pump(1000);
  // A second round of messages, so that a repeated done message would show up as an extra
  // SoundFinished in the list.
  SoundWindow()->ProcessMessages();
  EXPECT_EQ(Notices, (std::vector<Notice>{{3, SoundStarted}, {3, SoundPaused}, {3, SoundResumed},
                                          {3, SoundPaused}, {3, SoundFinished}}));
  EXPECT_FALSE(IsSoundPlaying());
  // With nothing playing the controls do nothing.
  s.Pause();
  s.Restart();
  s.Stop();
  EXPECT_FALSE(s.WaitFor(200));
  EXPECT_EQ(Notices.size(), 5u);
}

TEST_F(PlaybackTest, PlayingCopyOutlivesTheCallersSound) {
  {
    TQBSound s = Tone(0.05, 4);
    s.Play(0);
    // Silences and then destroys the caller's sound while it plays; the playback must not depend
    // on either.
    s.ScaleAmplitude(0);
  }
  // Waiting is not bound to the object that started the sound, so a fresh one will do.
  EXPECT_TRUE(TQBSound().WaitFor(1000));
  Pump(1000);
  EXPECT_EQ(Notices.back(), (Notice{4, SoundFinished}));
}

TEST_F(PlaybackTest, EmptySound) {
  EXPECT_EQ(Error([] { TQBSound().Play(0); }), "No audio data.");
  // Has a complete format but zero samples, and is refused just like the default sound.
  EXPECT_EQ(Error([] { TQBSound::CreateUsingSamples(8000, 2, 1, 4, 0, false).Play(0); }), "No audio data.");
}

// A device that refuses to open with a given code and remembers the format it was offered.
class RefusingDevice : public AudioOut {
 public:
  RefusingDevice(int code, TAudioFormat* seen) : FCode(code), FSeen(seen) {}
  // Notes the format before refusing, so the test can inspect what Play offered.
  int Open(const TAudioFormat& f, TMessageWindow*) override {
    *FSeen = f;
    return FCode;
  }
  int OpenStream(const TAudioFormat&, TAudioFill) override { return FCode; }
  int Close() override { return AO_INVALHANDLE; }
  int Write(TAudioHeader&) override { return AO_INVALHANDLE; }
  int Pause() override { return AO_INVALHANDLE; }
  int Restart() override { return AO_INVALHANDLE; }
  int Reset() override { return AO_INVALHANDLE; }
  int GetPosition(TAudioTime&) override { return AO_INVALHANDLE; }
  bool IsOpen() const override { return false; }

 private:
  int FCode;
  // Borrowed, not owned: the target must outlive the device.
  TAudioFormat* FSeen;
};

TEST_F(PlaybackTest, DeviceErrors) {
  TAudioFormat seen;
  struct Case {
    int code;
    const char* message;
  } cases[] = {{AO_BADFORMAT, "Couldn't open sound device: Unsupported waveform audio format."},
               {AO_ALLOCATED, "Couldn't open sound device: Specified resource is already allocated."},
               {AO_NODRIVER, "Couldn't open sound device: No device driver is present."},
               {AO_INVALHANDLE, "Couldn't open sound device: Unknown error."}};
  // Three bytes per sample and two channels give a block of 6 bytes, and 44100 · 6 bytes per
  // second.
  TQBSound s = TQBSound::CreateUsingTime(44100, 3, 2, 3, 0.01, false);
  for (const Case& c : cases) {
    SetAudioOutFactory([&] { return std::make_unique<RefusingDevice>(c.code, &seen); });
    EXPECT_EQ(Error([&] { s.Play(0); }), c.message);
    // A failed open must leave no trace, or the next round would report a stream already playing.
    EXPECT_FALSE(IsSoundPlaying());
  }
  // Handed over as plain PCM whatever the depth and channel count.
  EXPECT_EQ(seen.FormatTag, 1);
  EXPECT_EQ(seen.Channels, 2);
  EXPECT_EQ(seen.BitsPerSample, 24);
  EXPECT_EQ(seen.BlockAlign, 6);
  EXPECT_EQ(seen.AvgBytesPerSec, 44100u * 6);
  EXPECT_EQ(seen.ExtraSize, 0);
  EXPECT_TRUE(Notices.empty());
}

TEST_F(PlaybackTest, NoCallbackWindow) {
  DoneSoundPlayback();
  EXPECT_EQ(Error([] { Tone(0.01, 0).Play(0); }), "No callback window.");
  // The window has to be back before the test ends, because Pump in TearDown calls through it.
  InitSoundPlayback();
  ASSERT_NE(SoundWindow(), nullptr);
  EXPECT_EQ(SoundWindow()->ClassName(), u"QBSoundMsgWndClass");
  EXPECT_EQ(SoundWindow()->Name(), u"QBSoundMsgWnd");
}

}  // namespace
