// The sound player without its window: time texts, grouped numbers, the metadata rows, the layout, and the playback
// state over the process's sound engine on the silent device, with the notices routed through the registry.
#include <gtest/gtest.h>

#include <cmath>

#include "AudioOut.h"
#include "QBException.h"
#include "QBMessageWindow.h"
#include "QBTicks.h"
#include "SndPlayerCore.h"
#include "qbplayback.h"

namespace {

TEST(SoundPlayerTexts, FormatTime) {
  const struct {
    bool Verbose;
    double Time;
    const char16_t* Text;
  } cases[] = {{false, 0, u"0.0"},          {false, 7.46, u"7.4"},
               {false, 65.9, u"1:05"},      {false, 3725, u"1:02:05"},
               {true, 65, u"1 min 05 sec"}, {true, 3725, u"1 h 02 min 05 sec"},
               {true, 0.99, u"0.9 sec"},    {false, 36000, u"10:00:00"}};
  for (const auto& c : cases) EXPECT_EQ(FormatTime(c.Verbose, c.Time), c.Text) << c.Time;
}

TEST(SoundPlayerTexts, IntToGroupedStr) {
  const struct {
    int64_t Value;
    const char16_t* Text;
  } cases[] = {{0, u"0"}, {999, u"999"}, {1000, u"1 000"}, {1411200, u"1 411 200"}, {-1234, u"-1 234"},
               {INT64_MIN, u"-9 223 372 036 854 775 808"}};
  for (const auto& c : cases) EXPECT_EQ(IntToGroupedStr(c.Value), c.Text) << c.Value;
}

TEST(SoundPlayerTexts, MetadataOfOneSecondOfCdAudio) {
  const TQBSound s = TQBSound::CreateUsingTime(44100, 2, 2, 3, 1.0, true);
  const std::vector<TMetadataRow> rows = SoundMetadataRows(s, 0.5);
  const std::vector<TMetadataRow> expected = {
      {u"Duration", u"1.0 sec"},         {u"Samples per channel", u"44 100"},
      {u"Total data size", u"176 400 B"}, {u"Channels", u"2"},
      {u"Bits per sample", u"16"},        {u"Sample rate", u"44 100 Hz"},
      {u"Bitrate", u"1 411 200 bits/sec"}, {u"Highest sample", u"0.5000"}};
  EXPECT_EQ(rows, expected);
  // An unknown peak shows as -1; a bit rate past 32 bits is not wrapped.
  TQBSound wide = s;
  wide.FBitsPerSample = 32;
  wide.FSampleFrequency = 192000;
  wide.FChannelCount = 1000;
  const std::vector<TMetadataRow> w = SoundMetadataRows(wide, -1);
  EXPECT_EQ(w[6].Value, u"6 144 000 000 bits/sec");
  EXPECT_EQ(w[7].Value, u"-1.0000");
  // No channels: no frames rather than a division by zero.
  TQBSound none = s;
  none.FChannelCount = 0;
  EXPECT_EQ(SoundMetadataRows(none, 0)[1].Value, u"0");
}

TEST(SoundPlayerLayout, At320PixelsWide) {
  const TSoundPlayerLayout l(320, 32);
  EXPECT_EQ(l.ButtonRect(0), (TRect{0, 0, 32, 32}));
  EXPECT_EQ(l.ButtonRect(1), (TRect{32, 0, 64, 32}));
  EXPECT_EQ(l.FocusRect(0), (TRect{3, 3, 29, 29}));
  EXPECT_EQ(l.TrackRect(), (TRect{80, 14, 208, 17}));
  EXPECT_EQ(l.TrackHitRect(), (TRect{74, 2, 214, 29}));
  EXPECT_EQ(l.TextRect(), (TRect{224, 0, 320, 32}));
  const TRect thumb = l.ThumbRect(0, 1);
  EXPECT_EQ(thumb, (TRect{77, 10, 83, 20}));
  EXPECT_EQ(TSoundPlayerLayout::MinWidth(), 168);
  // Position and x: clamped to the track, and a sound of no length keeps the thumb at its left end.
  EXPECT_EQ(l.PositionToX(0.5, 1), 144);
  EXPECT_EQ(l.PositionToX(2, 1), 208);
  EXPECT_EQ(l.PositionToX(0.5, 0), 80);
  EXPECT_DOUBLE_EQ(l.XToPosition(144, 1), 0.5);
  EXPECT_DOUBLE_EQ(l.XToPosition(10, 1), 0);
  EXPECT_DOUBLE_EQ(l.XToPosition(300, 1), 1);
  EXPECT_DOUBLE_EQ(l.XToPosition(144, 0), 0);
  EXPECT_EQ(l.ButtonAt(40, 5), 1);
  EXPECT_EQ(l.ButtonAt(100, 5), -1);
}

// The window's side: play requests are kept for the test to run, the rest is counted.
struct TFakeHost : ISoundPlayerHost {
  std::vector<uint32_t> Requests;
  int StateChanges = 0;
  bool UpdaterOn = false;
  bool LeftHeld = false;
  void PostPlayRequest(uint32_t AHundredths) override { Requests.push_back(AHundredths); }
  void StateChanged() override { ++StateChanges; }
  void PositionChanged() override {}
  void SetUpdaterEnabled(bool AEnabled) override { UpdaterOn = AEnabled; }
  bool LeftButtonHeld() const override { return LeftHeld; }
  void ReleaseConfinement() override {}
};

class SoundPlayerModel : public ::testing::Test {
 protected:
  void SetUp() override {
    SetAudioOutFactory(CreateNullAudioOut);
    InitializeSndPlayerUnit();
  }
  void TearDown() override {
    TQBSound().Stop();
    WaitForEnd();
    FinalizeSndPlayerUnit();
    SoundNotify = nullptr;
    SetAudioOutFactory(nullptr);
  }
  // Runs the sound window's messages until no stream is open (the engine's end of a stream).
  static bool WaitForEnd(uint64_t ATimeoutMs = 5000) {
    const uint64_t start = GetTickCount64();
    while (IsSoundPlaying()) {
      SoundWindow()->ProcessMessages();
      if (GetTickCount64() - start > ATimeoutMs) return false;
    }
    SoundWindow()->ProcessMessages();
    return true;
  }
  // Runs the player's pending play request as the window's event loop would.
  static void RunRequest(TFakeHost& AHost, TSoundPlayerModel& APlayer) {
    ASSERT_FALSE(AHost.Requests.empty());
    const uint32_t h = AHost.Requests.back();
    AHost.Requests.clear();
    APlayer.DoPlay(h);
  }
  static TQBSound Tone(double ASeconds) { return SineTone(16, 8000, 440, 0.5, ASeconds); }
};

TEST_F(SoundPlayerModel, NoticesMoveOnlyTheirOwnPlayer) {
  TFakeHost host, otherHost;
  TSoundPlayerModel player(host), other(otherHost);
  player.SetSound(Tone(1));
  ASSERT_EQ(SoundPlayers->size(), 2u);
  const struct {
    intptr_t Id;
    uint8_t Code;
    TSoundState After;
  } steps[] = {{player.Identity(), 0, sndPlaying}, {other.Identity(), 3, sndPlaying}, {0, 1, sndPlaying},
               {player.Identity(), 1, sndPaused},  {player.Identity(), 2, sndPlaying}, {0, 3, sndPlaying},
               {player.Identity(), 3, sndStopped}, {player.Identity(), 9, sndStopped}};
  for (const auto& s : steps) {
    SoundPlayersNotify(s.Id, s.Code);
    EXPECT_EQ(player.State(), s.After) << int(s.Code);
    EXPECT_EQ(other.State(), sndStopped);
  }
  EXPECT_EQ(host.StateChanges, 4);
  EXPECT_EQ(otherHost.StateChanges, 1);  // its own finished notice
  EXPECT_FALSE(host.UpdaterOn);
  EXPECT_EQ(player.Sound().FPlayerID, player.Identity());
}

TEST_F(SoundPlayerModel, PlaysToTheEndAndStopsAtItsStart) {
  TFakeHost host;
  TSoundPlayerModel player(host);
  player.SetSound(Tone(0.2));
  player.SetPosition(0.05);
  player.PlayPause();
  ASSERT_EQ(host.Requests, std::vector<uint32_t>{5});
  RunRequest(host, player);
  EXPECT_EQ(player.State(), sndPlaying);
  EXPECT_TRUE(host.UpdaterOn);
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(player.State(), sndStopped);
  // Back at the position playback started from.
  EXPECT_DOUBLE_EQ(player.Position(), 0.05);
  // Stop while stopped rewinds.
  player.Stop();
  EXPECT_DOUBLE_EQ(player.Position(), 0);
}

TEST_F(SoundPlayerModel, SeekWhilePausedEndsStoppedThere) {
  TFakeHost host;
  TSoundPlayerModel player(host);
  player.SetSound(Tone(2));
  player.PlayPause();
  RunRequest(host, player);
  player.PlayPause();
  ASSERT_EQ(player.State(), sndPaused);
  // Writing the sound while paused changes nothing.
  try {
    player.SetSound(Tone(1));
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Cannot change audio source while the audio is still playing.");
  }
  EXPECT_DOUBLE_EQ(player.Duration(), 2);
  player.SetPosition(1.25);
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(player.State(), sndStopped);
  EXPECT_DOUBLE_EQ(player.Position(), 1.25);
  EXPECT_TRUE(host.Requests.empty());
  // A seek past the end is held at the end.
  player.SetPosition(9);
  EXPECT_DOUBLE_EQ(player.Position(), 2);
}

TEST_F(SoundPlayerModel, SeekWhilePlayingPlaysAgainFromThere) {
  TFakeHost host;
  TSoundPlayerModel player(host);
  player.SetSound(Tone(2));
  player.PlayPause();
  RunRequest(host, player);
  host.LeftHeld = true;  // a drag: the restart waits for the release
  player.SetPosition(0.5);
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(player.State(), sndStopped);
  EXPECT_TRUE(host.Requests.empty());
  host.LeftHeld = false;
  player.MouseReleased();
  ASSERT_EQ(host.Requests, std::vector<uint32_t>{50});
  RunRequest(host, player);
  EXPECT_EQ(player.State(), sndPlaying);
}

TEST_F(SoundPlayerModel, StartingOnePlayerStopsTheOther) {
  TFakeHost firstHost, secondHost;
  TSoundPlayerModel first(firstHost), second(secondHost);
  first.SetSound(Tone(2));
  second.SetSound(Tone(2));
  first.SetPosition(0.3);
  first.Play();
  RunRequest(firstHost, first);
  ASSERT_EQ(first.State(), sndPlaying);
  // The second asks the engine to stop the open stream; its end is handled before the second's request runs.
  second.Play();
  ASSERT_EQ(secondHost.Requests.size(), 1u);
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(first.State(), sndStopped);
  EXPECT_DOUBLE_EQ(first.Position(), 0.3);
  RunRequest(secondHost, second);
  EXPECT_EQ(second.State(), sndPlaying);
  EXPECT_EQ(first.State(), sndStopped);
}

TEST_F(SoundPlayerModel, EngineErrorsLeaveTheStateAlone) {
  TFakeHost host, otherHost;
  TSoundPlayerModel player(host), other(otherHost);
  player.SetSound(Tone(1));
  other.SetSound(Tone(1));
  player.Play();
  other.Play();
  RunRequest(host, player);
  // The other's request finds a stream still open.
  try {
    RunRequest(otherHost, other);
    ADD_FAILURE() << "no exception";
  } catch (const ESoundException& e) {
    EXPECT_EQ(e.Message(), u"An audio stream is already playing.");
  }
  EXPECT_EQ(other.State(), sndStopped);
  EXPECT_EQ(player.State(), sndPlaying);
  // No sound: nothing is asked of the engine.
  TSoundPlayerModel empty(host);
  empty.Play();
  empty.PlayPause();
  EXPECT_TRUE(host.Requests.empty());
}

TEST_F(SoundPlayerModel, RegistryLifecycle) {
  TFakeHost host;
  {
    TSoundPlayerModel a(host);
    EXPECT_EQ(*SoundPlayers, std::vector<TSoundPlayerModel*>{&a});
  }
  EXPECT_TRUE(SoundPlayers->empty());
  FinalizeSndPlayerUnit();
  EXPECT_EQ(SoundPlayers, nullptr);
  // Outside the unit's life a player skips the list and notices are dropped.
  TSoundPlayerModel late(host);
  SoundPlayersNotify(late.Identity(), 0);
  EXPECT_EQ(late.State(), sndStopped);
  InitializeSndPlayerUnit();
}

}  // namespace
