// The null audio device: real-time pace, done notices, pause, reset and streaming.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "AudioOut.h"
#include "QBMessageWindow.h"

namespace {

using namespace std::chrono;

// The derived fields must agree: one 16-bit channel makes 2 bytes per frame, so at 8000 frames per
// second 16000 bytes last one second and 800 last 50 ms.
TAudioFormat Mono16(uint32_t rate) {
  TAudioFormat f;
  f.Channels = 1;
  f.SamplesPerSec = rate;
  f.BitsPerSample = 16;
  f.BlockAlign = 2;
  f.AvgBytesPerSec = rate * 2;
  return f;
}

// Seen is declared before W, so it exists before the window can deliver a message and outlives it.
// The handler holds this object's address; don't copy or move it.
struct Window {
  std::vector<TMessage> Seen;
  TMessageWindow W{u"C", u"N", [this](TMessageWindow&, const TMessage& m) {
                     Seen.push_back(m);
                     return intptr_t(0);
                   }};
  // Pumps until a done message has been handled or the time is up.
  bool WaitDone(int ms) {
    // The whole history is searched after each pump, so a done message handled earlier makes this
    // return true at once.
    const auto end = steady_clock::now() + milliseconds(ms);
    while (steady_clock::now() < end) {
      W.ProcessMessages();
      for (const TMessage& m : Seen)
        if (m.Msg == MM_WOM_DONE) return true;
      W.WaitForMessage(5);
    }
    return false;
  }
  int Count(uint32_t msg) const {
    int n = 0;
    for (const TMessage& m : Seen) n += m.Msg == msg;
    return n;
  }
};

TEST(NullAudioOutTest, DrainsAtRealTimePaceAndHandsTheBufferBack) {
  Window win;
  auto dev = CreateNullAudioOut();
  ASSERT_EQ(dev->Open(Mono16(8000), &win.W), AO_NOERROR);
  EXPECT_EQ(dev->Open(Mono16(8000), &win.W), AO_ALLOCATED);
  std::vector<uint8_t> data(800);  // 50 ms
  TAudioHeader h;
  h.Data = data.data();
  h.Length = uint32_t(data.size());
  h.User = 77;
  // A header has to be prepared before it is written, and the refused write must not queue it.
  EXPECT_EQ(dev->Write(h), AO_UNPREPARED);
  ASSERT_EQ(dev->PrepareHeader(h), AO_NOERROR);
  // The clock is read before the write, so the measured time includes the entire playback. The
  // check allows 2 ms less than the nominal 50.
  const auto start = steady_clock::now();
  ASSERT_EQ(dev->Write(h), AO_NOERROR);
  // While the buffer is queued, the device still uses its memory, so neither the header nor the
  // device can be released.
  EXPECT_EQ(dev->UnprepareHeader(h), AO_STILLPLAYING);
  EXPECT_EQ(dev->Close(), AO_STILLPLAYING);
  ASSERT_TRUE(win.WaitDone(2000));
  EXPECT_GE(steady_clock::now() - start, milliseconds(48));
  EXPECT_TRUE(h.Flags & AHDR_DONE);
  const TMessage done = win.Seen.back();
  // The done message carries the header's address, by which a receiver knows which buffer came
  // back.
  EXPECT_EQ(reinterpret_cast<TAudioHeader*>(done.LParam), &h);
  TAudioTime t;
  ASSERT_EQ(dev->GetPosition(t), AO_NOERROR);
  EXPECT_EQ(t.Type, attBytes);
  EXPECT_EQ(t.Value, 800u);
  EXPECT_EQ(dev->UnprepareHeader(h), AO_NOERROR);
  EXPECT_EQ(dev->Close(), AO_NOERROR);
  // The close notice arrives as a message too and is counted only after another pump.
  win.W.ProcessMessages();
  EXPECT_EQ(win.Count(MM_WOM_OPEN), 1);
  EXPECT_EQ(win.Count(MM_WOM_DONE), 1);
  EXPECT_EQ(win.Count(MM_WOM_CLOSE), 1);
  EXPECT_EQ(dev->Close(), AO_INVALHANDLE);
}

TEST(NullAudioOutTest, PauseStopsTheClockAndResetHandsBackOnce) {
  Window win;
  auto dev = CreateNullAudioOut();
  ASSERT_EQ(dev->Open(Mono16(8000), &win.W), AO_NOERROR);
  std::vector<uint8_t> data(16000);  // 1 s
  TAudioHeader h;
  h.Data = data.data();
  h.Length = uint32_t(data.size());
  dev->PrepareHeader(h);
  dev->Write(h);
  std::this_thread::sleep_for(milliseconds(20));
  dev->Pause();
  TAudioTime a, b;
  dev->GetPosition(a);
  std::this_thread::sleep_for(milliseconds(30));
  dev->GetPosition(b);
  EXPECT_EQ(a.Value, b.Value);
  // 20 ms are 320 bytes at this rate, so 300 leaves a little room.
  EXPECT_GE(a.Value, 300u);
  dev->Restart();
  std::this_thread::sleep_for(milliseconds(20));
  dev->GetPosition(b);
  EXPECT_GT(b.Value, a.Value);
  // Resetting while paused shows that the buffer comes back without playing out. Its full second
  // would also exceed the 500 ms allowed below.
  dev->Pause();
  ASSERT_EQ(dev->Reset(), AO_NOERROR);
  ASSERT_TRUE(win.WaitDone(500));
  // Gives a wrongly repeated done message time to arrive before the count.
  std::this_thread::sleep_for(milliseconds(20));
  win.W.ProcessMessages();
  EXPECT_EQ(win.Count(MM_WOM_DONE), 1);
  EXPECT_EQ(dev->Close(), AO_NOERROR);
}

TEST(NullAudioOutTest, StreamsPullAtRealTimePace) {
  // 10 ms blocks of 160 bytes: five blocks cannot come in less than 40 ms, and however late the thread runs it
  // never gets ahead of the clock. Measured against elapsed time, so a loaded machine cannot fail it.
  auto dev = CreateNullAudioOut();
  // The callback can run on the device's own thread while this one polls, hence the atomic
  // counter.
  std::atomic<size_t> pulled{0};
  const auto start = steady_clock::now();
  ASSERT_EQ(dev->OpenStream(Mono16(8000), [&](uint8_t*, size_t n) { pulled += n; }), AO_NOERROR);
  while (pulled < 800 && steady_clock::now() - start < seconds(10)) std::this_thread::sleep_for(milliseconds(1));
  const auto fiveBlocks = steady_clock::now() - start;
  std::this_thread::sleep_for(milliseconds(50));
  dev->Close();
  // Taken after Close, so the time spent closing counts as well. With 90 ms elapsed the limit is 9
  // + 2 blocks, or 1760 bytes.
  const auto elapsed = duration_cast<milliseconds>(steady_clock::now() - start).count();
  const size_t got = pulled;
  EXPECT_GE(fiveBlocks, milliseconds(40));
  EXPECT_GE(got, 800u);
  EXPECT_LE(got, size_t(elapsed / 10 + 2) * 160);
}

TEST(AudioOutTest, FormatsTheBackendsTake) {
  TAudioFormat f = Mono16(44100);
  EXPECT_TRUE(IsSupportedAudioFormat(f));
  // The byte rate keeps its 16-bit value here and the format is still accepted, so this check
  // doesn't compare it.
  f.BitsPerSample = 24;
  f.BlockAlign = 3;
  EXPECT_TRUE(IsSupportedAudioFormat(f));
  f.BitsPerSample = 12;
  EXPECT_FALSE(IsSupportedAudioFormat(f));
  f = Mono16(44100);
  f.Channels = 9;
  // The frame size matches nine 16-bit channels, so the refusal is down to the channel count
  // alone.
  f.BlockAlign = 18;
  EXPECT_FALSE(IsSupportedAudioFormat(f));
  Window win;
  EXPECT_EQ(CreateNullAudioOut()->Open(f, &win.W), AO_BADFORMAT);
}

TEST(AudioOutTest, DefaultDeviceFallsBackToSilenceAndSaysSo) {
  // QB_AUDIO=null forces the silent device, as on machines without sound.
  setenv("QB_AUDIO", "null", 1);
  Window win;
  auto dev = CreateAudioOut();
  ASSERT_EQ(dev->Open(Mono16(8000), &win.W), AO_NOERROR);
  EXPECT_TRUE(SoundDisabledReported());
  std::vector<uint8_t> data(80);
  TAudioHeader h;
  h.Data = data.data();
  // 80 bytes are 5 ms of sound, far below the second allowed for the done message.
  h.Length = 80;
  dev->PrepareHeader(h);
  dev->Write(h);
  EXPECT_TRUE(win.WaitDone(1000));
  dev->UnprepareHeader(h);
  EXPECT_EQ(dev->Close(), AO_NOERROR);
  // The environment belongs to the whole process; without this, later tests would get the silent
  // device too.
  unsetenv("QB_AUDIO");
}

}  // namespace
