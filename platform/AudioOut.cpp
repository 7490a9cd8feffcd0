// Buffer bookkeeping shared by the audio backends, the backend choice and the null device.
#include "AudioOut.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "QBMessageWindow.h"

// Keeps the flags of audio buffers, decides which device a play gets and supplies a silent device
// that only keeps time. CreateAudioOut yields the installed factory's device or a
// TDefaultAudioOut, which tries SDL when opened and turns to TNullAudioOut if that fails. A buffer
// passes through PrepareHeader, Write and finally HandBack, which marks it done and posts a
// message. In the null device the caller's thread and one worker share the queue and the clock
// under FLock. Close refuses while buffers are queued, so Reset has to come first to cut a sound
// short.
int AudioOut::PrepareHeader(TAudioHeader& AHeader) {
  if (!IsOpen()) return AO_INVALHANDLE;
  // An empty buffer may come without a data pointer; only a positive length needs one.
  if (!AHeader.Data && AHeader.Length > 0) return AO_NOMEM;
  AHeader.Flags |= AHDR_PREPARED;
  return AO_NOERROR;
}

int AudioOut::UnprepareHeader(TAudioHeader& AHeader) {
  if (!IsOpen()) return AO_INVALHANDLE;
  // A queued header is still referenced by the device. HandBack clears this flag, on completion or
  // through Reset.
  if (AHeader.Flags & AHDR_INQUEUE) return AO_STILLPLAYING;
  AHeader.Flags &= ~AHDR_PREPARED;
  return AO_NOERROR;
}

bool IsSupportedAudioFormat(const TAudioFormat& AFormat) {
  const int bits = AFormat.BitsPerSample;
  // BlockAlign must agree exactly with the other fields: stereo at 16 bits needs 2 * 16 / 8 = 4.
  return AFormat.FormatTag == 1 && AFormat.Channels >= 1 && AFormat.Channels <= 8 && AFormat.SamplesPerSec > 0 &&
         (bits == 8 || bits == 16 || bits == 24 || bits == 32) && AFormat.BlockAlign == AFormat.Channels * bits / 8;
}

namespace {
std::mutex GDisabledLock;
bool GDisabledReported = false;
}  // namespace

void ReportSoundDisabled(const std::string& AReason) {
  std::lock_guard<std::mutex> g(GDisabledLock);
  // The first reason wins; later ones are dropped without output.
  if (GDisabledReported) return;
  GDisabledReported = true;
  std::fprintf(stderr, "Sound is disabled: %s\n", AReason.c_str());
}

bool SoundDisabledReported() {
  std::lock_guard<std::mutex> g(GDisabledLock);
  return GDisabledReported;
}

namespace {

using TClock = std::chrono::steady_clock;

// Plays nothing but keeps time: buffers end when their duration has passed, pauses stop the clock.
class TNullAudioOut final : public AudioOut {
 public:
  ~TNullAudioOut() override { StopWorker(); }

  int Open(const TAudioFormat& AFormat, TMessageWindow* ANotify) override {
    if (FOpen) return AO_ALLOCATED;
    if (!IsSupportedAudioFormat(AFormat)) return AO_BADFORMAT;
    FFormat = AFormat;
    // HandBack reads FNotify without FLock, so it must be set before Start creates the worker.
    FNotify = ANotify;
    Start();
    if (FNotify) FNotify->PostMessage(MM_WOM_OPEN);
    return AO_NOERROR;
  }

  int OpenStream(const TAudioFormat& AFormat, TAudioFill AFill) override {
    if (FOpen) return AO_ALLOCATED;
    if (!IsSupportedAudioFormat(AFormat)) return AO_BADFORMAT;
    FFormat = AFormat;
    // A non-empty FFill is what makes Start run StreamLoop instead of BufferLoop.
    FFill = std::move(AFill);
    Start();
    return AO_NOERROR;
  }

  int Close() override {
    {
      std::lock_guard<std::mutex> g(FLock);
      if (!FOpen) return AO_INVALHANDLE;
      if (!FQueue.empty()) return AO_STILLPLAYING;
    }
    // Joining lets a HandBack in progress finish, so its done message precedes the close message
    // and FNotify is cleared with no reader left.
    StopWorker();
    if (FNotify) FNotify->PostMessage(MM_WOM_CLOSE);
    FNotify = nullptr;
    FFill = nullptr;
    return AO_NOERROR;
  }

  int Write(TAudioHeader& AHeader) override {
    std::lock_guard<std::mutex> g(FLock);
    if (!FOpen) return AO_INVALHANDLE;
    if (!(AHeader.Flags & AHDR_PREPARED)) return AO_UNPREPARED;
    AHeader.Flags = (AHeader.Flags & ~AHDR_DONE) | AHDR_INQUEUE;
    // Banks the bytes played so far before the anchor moves. After an idle spell Running() is
    // false here but true after the push, so only the anchor changes and the idle time does not
    // count as playback.
    if (Running()) FBase = PositionLocked();
    FQueue.push_back(&AHeader);
    if (Running()) FAnchor = TClock::now();
    FWake.notify_all();
    return AO_NOERROR;
  }

  int Pause() override {
    std::lock_guard<std::mutex> g(FLock);
    if (!FOpen) return AO_INVALHANDLE;
    if (!FPaused) {
      // Must come before FPaused is set: once the device is not running, PositionLocked returns
      // the old FBase and the time since the anchor would be lost.
      FBase = PositionLocked();
      FPaused = true;
    }
    FWake.notify_all();
    return AO_NOERROR;
  }

  int Restart() override {
    std::lock_guard<std::mutex> g(FLock);
    if (!FOpen) return AO_INVALHANDLE;
    if (FPaused) {
      FPaused = false;
      FAnchor = TClock::now();
    }
    FWake.notify_all();
    return AO_NOERROR;
  }

  int Reset() override {
    std::deque<TAudioHeader*> returned;
    {
      std::lock_guard<std::mutex> g(FLock);
      if (!FOpen) return AO_INVALHANDLE;
      // Emptied under the lock, handed back after it, so that no message is posted with FLock
      // held.
      returned.swap(FQueue);
      FPaused = false;
      FBase = FHeadStart = 0;
      FAnchor = TClock::now();
      FWake.notify_all();
    }
    for (TAudioHeader* h : returned) HandBack(*h);
    return AO_NOERROR;
  }

  int GetPosition(TAudioTime& ATime) override {
    std::lock_guard<std::mutex> g(FLock);
    if (!FOpen) return AO_INVALHANDLE;
    ATime.Type = attBytes;
    ATime.Value = PositionLocked();
    return AO_NOERROR;
  }

  bool IsOpen() const override { return FOpen; }

 private:
  bool Running() const { return !FPaused && !FQueue.empty(); }

  uint64_t PositionLocked() const {
    if (!Running()) return FBase;
    const double seconds = std::chrono::duration<double>(TClock::now() - FAnchor).count();
    // At 176400 bytes per second, half a second after the anchor adds 88200 bytes. The result is
    // capped at the end of the front buffer, so a worker that wakes late does not let the position
    // run into the next one.
    uint64_t pos = FBase + static_cast<uint64_t>(seconds * FFormat.AvgBytesPerSec);
    const uint64_t headEnd = FHeadStart + FQueue.front()->Length;
    return pos < headEnd ? pos : headEnd;
  }

  void HandBack(TAudioHeader& AHeader) {
    // The flags change before the message goes out, so whoever handles it can unprepare the header
    // at once.
    AHeader.Flags = (AHeader.Flags & ~AHDR_INQUEUE) | AHDR_DONE;
    if (FNotify) FNotify->PostMessage(MM_WOM_DONE, 0, reinterpret_cast<intptr_t>(&AHeader));
  }

  void Start() {
    std::lock_guard<std::mutex> g(FLock);
    FOpen = true;
    FQuit = false;
    FPaused = false;
    FBase = FHeadStart = 0;
    FAnchor = TClock::now();
    // The loop needs FLock and so begins after Start returns. An earlier worker must have been
    // joined, because assigning to a joinable std::thread terminates the program.
    FWorker = std::thread([this] { FFill ? StreamLoop() : BufferLoop(); });
  }

  void StopWorker() {
    {
      std::lock_guard<std::mutex> g(FLock);
      FQuit = true;
      FOpen = false;
      FWake.notify_all();
    }
    // The lock is released by now, since the worker needs it to see FQuit. The check covers a
    // device that was never opened or is already closed.
    if (FWorker.joinable()) FWorker.join();
  }

  void BufferLoop() {
    std::unique_lock<std::mutex> g(FLock);
    while (!FQuit) {
      if (!Running()) {
        FWake.wait(g);
        continue;
      }
      TAudioHeader* head = FQueue.front();
      const uint64_t headEnd = FHeadStart + head->Length;
      const uint64_t pos = PositionLocked();
      if (pos >= headEnd) {
        FQueue.pop_front();
        // The next buffer begins where this one ended, however late the worker woke: after buffers
        // of 1000 and 500 bytes the position is exactly 1500.
        FBase = FHeadStart = headEnd;
        FAnchor = TClock::now();
        // Write or Reset may change the queue while the lock is dropped, so the loop starts over
        // and keeps nothing from before.
        g.unlock();
        HandBack(*head);
        g.lock();
        continue;
      }
      const double wait = double(headEnd - pos) / FFormat.AvgBytesPerSec;
      // The small surplus makes the wait end just past the buffer's end rather than just before
      // it. An earlier wake-up does no harm, as the loop computes the position afresh.
      FWake.wait_for(g, std::chrono::duration<double>(wait) + std::chrono::microseconds(200));
    }
  }

  // A block holds whole frames and at least one: 44100 bytes per second with 2-byte frames gives
  // 441 / 2 * 2 = 440 bytes.
  void StreamLoop() {
    // Pulls 10 ms blocks at real-time pace so that the source's own clock advances.
    const size_t block = std::max<size_t>(FFormat.BlockAlign, FFormat.AvgBytesPerSec / 100 / FFormat.BlockAlign *
                                                                  FFormat.BlockAlign);
    std::vector<uint8_t> scratch(block);
    auto next = TClock::now();
    std::unique_lock<std::mutex> g(FLock);
    while (!FQuit) {
      if (FPaused) {
        FWake.wait(g);
        // Without this the loop would make up for the paused time with a burst of fills.
        next = TClock::now();
        continue;
      }
      g.unlock();
      FFill(scratch.data(), scratch.size());
      g.lock();
      // Counting from the planned time, not from now, keeps the average pace when one fill runs
      // long.
      next += std::chrono::milliseconds(10);
      FWake.wait_until(g, next, [&] { return FQuit; });
    }
  }

  std::mutex FLock;
  std::condition_variable FWake;
  std::thread FWorker;
  bool FOpen = false, FQuit = false, FPaused = false;
  TAudioFormat FFormat;
  TMessageWindow* FNotify = nullptr;
  TAudioFill FFill;
  std::deque<TAudioHeader*> FQueue;
  // Byte positions since the open or the last Reset: FBase is the position at FAnchor, FHeadStart
  // the place where the front buffer begins.
  uint64_t FBase = 0, FHeadStart = 0;
  TClock::time_point FAnchor;
};

std::atomic<bool> GNoDevice{false};

bool SilentDeviceForced() {
  const char* forced = std::getenv("QB_AUDIO");
  return forced && std::strcmp(forced, "null") == 0;
}

// Tries the real device at each open and falls back to the null device when none opens.
class TDefaultAudioOut final : public AudioOut {
 public:
  int Open(const TAudioFormat& AFormat, TMessageWindow* ANotify) override {
    return Choose(AFormat, [&](AudioOut& d) { return d.Open(AFormat, ANotify); });
  }
  int OpenStream(const TAudioFormat& AFormat, TAudioFill AFill) override {
    // AFill is passed as a copy because Choose may call this twice; a move would leave the null
    // device with an empty routine.
    return Choose(AFormat, [&](AudioOut& d) { return d.OpenStream(AFormat, AFill); });
  }
  int Close() override { return FImpl ? FImpl->Close() : AO_INVALHANDLE; }
  int Write(TAudioHeader& AHeader) override { return FImpl ? FImpl->Write(AHeader) : AO_INVALHANDLE; }
  int Pause() override { return FImpl ? FImpl->Pause() : AO_INVALHANDLE; }
  int Restart() override { return FImpl ? FImpl->Restart() : AO_INVALHANDLE; }
  int Reset() override { return FImpl ? FImpl->Reset() : AO_INVALHANDLE; }
  int GetPosition(TAudioTime& ATime) override { return FImpl ? FImpl->GetPosition(ATime) : AO_INVALHANDLE; }
  bool IsOpen() const override { return FImpl && FImpl->IsOpen(); }

 private:
  template <typename TOpen>
  int Choose(const TAudioFormat& AFormat, TOpen AOpen) {
    if (IsOpen()) return AO_ALLOCATED;
    if (!IsSupportedAudioFormat(AFormat)) return AO_BADFORMAT;
    if (!SilentDeviceForced() && !GNoDevice) {
      FImpl = CreateSdlAudioOut();
      const int code = AOpen(*FImpl);
      // A refused format says nothing about the device, so it does not switch the process to
      // silence.
      if (code == AO_NOERROR || code == AO_BADFORMAT) return code;
      // Not tried again in this process: every attempt costs time and fills standard error.
      GNoDevice = true;
      ReportSoundDisabled("no audio device could be opened (" + SdlAudioLastError() + ")");
    } else {
      ReportSoundDisabled("QB_AUDIO=null selects the silent device");
    }
    FImpl = CreateNullAudioOut();
    return AOpen(*FImpl);
  }

  std::unique_ptr<AudioOut> FImpl;
};

std::mutex GFactoryLock;
TAudioOutFactory GFactory;

}  // namespace

std::unique_ptr<AudioOut> CreateNullAudioOut() { return std::make_unique<TNullAudioOut>(); }

void SetAudioOutFactory(TAudioOutFactory AFactory) {
  std::lock_guard<std::mutex> g(GFactoryLock);
  GFactory = std::move(AFactory);
}

std::unique_ptr<AudioOut> CreateAudioOut() {
  {
    std::lock_guard<std::mutex> g(GFactoryLock);
    // The factory runs with GFactoryLock held, so it must not call CreateAudioOut or
    // SetAudioOutFactory itself.
    if (GFactory) return GFactory();
  }
  return std::make_unique<TDefaultAudioOut>();
}

void PrepareAudioOut() {
  {
    std::lock_guard<std::mutex> g(GFactoryLock);
    if (GFactory) return;
  }
  if (SilentDeviceForced()) return;
  // Joined at exit, so the process never ends while the drivers are half started.
  struct TProbe {
    std::thread Thread;
    ~TProbe() {
      if (Thread.joinable()) Thread.join();
    }
  };
  static TProbe probe;
  static std::once_flag once;
  // An open that comes while the probe still runs waits for it inside StartSdlAudioSubsystem.
  std::call_once(once, [] { probe.Thread = std::thread(ProbeSdlAudioDrivers); });
}
