// The SDL2 audio backend: one SDL device per stream, fed from its callback.
#include <SDL.h>

#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include "AudioOut.h"
#include "QBMessageWindow.h"

namespace {

// Plays PCM through SDL2, starting the drivers once for the whole process and keeping the last
// error text for callers on other threads. Each TSdlAudioOut owns one SDL device whose callback
// ends in Feed, which either calls the fill routine or copies from the queued headers and hands
// back the finished ones. Caller and callback share the queue, offset and position under FLock.
// Where both locks are needed, SDL's device lock is taken before FLock, the order the callback
// follows too.
std::mutex GErrorLock;
std::string GLastError;

void SetLastError(const char* AText) {
  std::lock_guard<std::mutex> g(GErrorLock);
  GLastError = AText ? AText : "";
}

}  // namespace

// Started once and kept until the process ends: starting it probes the drivers and stopping it tears them down,
// each costing tens of milliseconds that would delay every sound.
bool StartSdlAudioSubsystem() {
  struct TSubsystem {
    std::mutex Lock;
    int State = 0;  // 0 not tried, 1 running, -1 failed
    ~TSubsystem() {
      std::lock_guard<std::mutex> g(Lock);
      if (State > 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  };
  static TSubsystem subsystem;
  // Held during the start as well, so an open that arrives while the probe thread starts the
  // drivers waits and then sees its outcome.
  std::lock_guard<std::mutex> g(subsystem.Lock);
  if (subsystem.State == 0) {
    // SDL would otherwise take SIGINT and SIGTERM for a quit event nobody reads, and the program would not end.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    subsystem.State = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 ? 1 : -1;
    // SDL keeps its error text per thread, so it is copied to where SdlAudioLastError can read it
    // from another one.
    if (subsystem.State < 0) SetLastError(SDL_GetError());
  }
  return subsystem.State > 0;
}

void ProbeSdlAudioDrivers() {
  StartSdlAudioSubsystem();
  // The drivers that fail leave their errors in SDL's state for this thread, which SDL frees only when told.
  SDL_TLSCleanup();
}

namespace {

class TSdlAudioOut final : public AudioOut {
 public:
  ~TSdlAudioOut() override { Shut(); }

  int Open(const TAudioFormat& AFormat, TMessageWindow* ANotify) override { return OpenDevice(AFormat, ANotify, {}); }
  int OpenStream(const TAudioFormat& AFormat, TAudioFill AFill) override {
    return OpenDevice(AFormat, nullptr, std::move(AFill));
  }

  int Close() override {
    {
      std::lock_guard<std::mutex> g(FLock);
      if (!FDevice) return AO_INVALHANDLE;
      if (!FQueue.empty()) return AO_STILLPLAYING;
    }
    // Shut clears FNotify, so the window is remembered here. The close message is posted once the
    // callback has ended and thus follows the done messages.
    TMessageWindow* notify = FNotify;
    Shut();
    if (notify) notify->PostMessage(MM_WOM_CLOSE);
    return AO_NOERROR;
  }

  int Write(TAudioHeader& AHeader) override {
    if (!FDevice) return AO_INVALHANDLE;
    if (!(AHeader.Flags & AHDR_PREPARED)) return AO_UNPREPARED;
    SDL_LockAudioDevice(FDevice);
    // The device lock keeps the callback out until the header is both marked and queued, so
    // AHDR_DONE from Feed cannot be overwritten here.
    AHeader.Flags = (AHeader.Flags & ~AHDR_DONE) | AHDR_INQUEUE;
    {
      std::lock_guard<std::mutex> g(FLock);
      FQueue.push_back(&AHeader);
    }
    SDL_UnlockAudioDevice(FDevice);
    return AO_NOERROR;
  }

  int Pause() override {
    if (!FDevice) return AO_INVALHANDLE;
    SDL_PauseAudioDevice(FDevice, 1);
    return AO_NOERROR;
  }

  int Restart() override {
    if (!FDevice) return AO_INVALHANDLE;
    SDL_PauseAudioDevice(FDevice, 0);
    return AO_NOERROR;
  }

  int Reset() override {
    if (!FDevice) return AO_INVALHANDLE;
    std::deque<TAudioHeader*> returned;
    SDL_LockAudioDevice(FDevice);
    {
      std::lock_guard<std::mutex> g(FLock);
      returned.swap(FQueue);
      FOffset = 0;
      FPosition = 0;
    }
    SDL_UnlockAudioDevice(FDevice);
    // A paused device runs again after a reset, as the null device does, so the next Write plays
    // without a Restart.
    SDL_PauseAudioDevice(FDevice, 0);
    for (TAudioHeader* h : returned) HandBack(*h);
    return AO_NOERROR;
  }

  int GetPosition(TAudioTime& ATime) override {
    if (!FDevice) return AO_INVALHANDLE;
    std::lock_guard<std::mutex> g(FLock);
    ATime.Type = attBytes;
    // Counts source bytes copied for SDL, not bytes heard: it moves in steps of a callback and
    // runs ahead of the sound.
    ATime.Value = FPosition;
    return AO_NOERROR;
  }

  bool IsOpen() const override { return FDevice != 0; }

 private:
  int OpenDevice(const TAudioFormat& AFormat, TMessageWindow* ANotify, TAudioFill AFill) {
    if (FDevice) return AO_ALLOCATED;
    if (!IsSupportedAudioFormat(AFormat)) return AO_BADFORMAT;
    if (!StartSdlAudioSubsystem()) return AO_NODRIVER;
    SDL_AudioSpec want{}, have{};
    want.freq = static_cast<int>(AFormat.SamplesPerSec);
    want.channels = static_cast<Uint8>(AFormat.Channels);
    // Frames asked for per callback; at 44100 Hz this is about 46 ms.
    want.samples = 2048;
    want.callback = &TSdlAudioOut::Callback;
    want.userdata = this;
    // 24-bit samples are widened to 32 bits in the callback; SDL converts the rest itself.
    FWiden = AFormat.BitsPerSample == 24;
    want.format = AFormat.BitsPerSample == 8 ? AUDIO_U8 : AFormat.BitsPerSample == 16 ? AUDIO_S16LSB : AUDIO_S32LSB;
    // Unsigned 8-bit samples have their midpoint at 0x80; the signed formats rest at 0.
    FSilence = AFormat.BitsPerSample == 8 ? 0x80 : 0;
    FFill = std::move(AFill);
    FNotify = ANotify;
    // The final 0 allows no change of format, so SDL converts for the hardware and Feed can rely
    // on getting what was asked for.
    FDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (FDevice == 0) {
      SetLastError(SDL_GetError());
      FFill = nullptr;
      FNotify = nullptr;
      return AO_NODRIVER;
    }
    // A new device starts paused, so the callback does not run before these are reset and the open
    // message is posted.
    FOffset = FPosition = 0;
    if (FNotify) FNotify->PostMessage(MM_WOM_OPEN);
    SDL_PauseAudioDevice(FDevice, 0);
    return AO_NOERROR;
  }

  void Shut() {
    if (!FDevice) return;
    // Returns only when the callback has ended, which is why FFill and FNotify can be cleared
    // below without a lock.
    SDL_CloseAudioDevice(FDevice);
    FDevice = 0;
    FFill = nullptr;
    FNotify = nullptr;
  }

  void HandBack(TAudioHeader& AHeader) {
    AHeader.Flags = (AHeader.Flags & ~AHDR_INQUEUE) | AHDR_DONE;
    if (FNotify) FNotify->PostMessage(MM_WOM_DONE, 0, reinterpret_cast<intptr_t>(&AHeader));
  }

  static void SDLCALL Callback(void* AUser, Uint8* AStream, int ALength) {
    static_cast<TSdlAudioOut*>(AUser)->Feed(AStream, static_cast<size_t>(ALength));
  }

  void Feed(uint8_t* AOut, size_t ALength) {
    if (FFill) {
      FFill(AOut, ALength);
      return;
    }
    std::vector<TAudioHeader*> finished;
    {
      std::lock_guard<std::mutex> g(FLock);
      while (ALength > 0 && !FQueue.empty()) {
        TAudioHeader& h = *FQueue.front();
        const size_t left = h.Length - FOffset;
        size_t used;  // source bytes
        size_t written;
        if (FWiden) {
          // Three source bytes become four, with the low byte zero: 01 02 03 turns into 00 01 02
          // 03. Of 7 source bytes and 8 output bytes, two samples are taken, so 6 bytes are used
          // and 8 written.
          const size_t samples = std::min(left / 3, ALength / 4);
          for (size_t i = 0; i < samples; ++i) {
            const uint8_t* s = h.Data + FOffset + 3 * i;
            AOut[4 * i] = 0;
            AOut[4 * i + 1] = s[0];
            AOut[4 * i + 2] = s[1];
            AOut[4 * i + 3] = s[2];
          }
          used = samples * 3;
          written = samples * 4;
          if (samples == 0) {
            // The output has no room for a whole sample; the buffer stays queued for the next
            // callback.
            if (left >= 3) break;
            // Using up the odd bytes without writing lets the offset reach Length; otherwise the
            // loop would never finish this buffer.
            used = left;  // a trailing partial sample
          }
        } else {
          used = written = std::min(left, ALength);
          std::memcpy(AOut, h.Data + FOffset, used);
        }
        AOut += written;
        ALength -= written;
        FOffset += used;
        FPosition += used;
        // An empty buffer also ends here, on its first pass and without output.
        if (FOffset >= h.Length) {
          finished.push_back(&h);
          FQueue.pop_front();
          FOffset = 0;
        }
      }
    }
    // Covers whatever the queue could not fill, up to the whole block when nothing is queued.
    std::memset(AOut, FSilence, ALength);
    // Done after FLock is released, so that messages are not posted while holding it.
    for (TAudioHeader* h : finished) HandBack(*h);
  }

  SDL_AudioDeviceID FDevice = 0;
  std::mutex FLock;
  std::deque<TAudioHeader*> FQueue;
  size_t FOffset = 0;
  uint64_t FPosition = 0;
  bool FWiden = false;
  uint8_t FSilence = 0;
  TAudioFill FFill;
  TMessageWindow* FNotify = nullptr;
};

}  // namespace

std::unique_ptr<AudioOut> CreateSdlAudioOut() { return std::make_unique<TSdlAudioOut>(); }

std::string SdlAudioLastError() {
  std::lock_guard<std::mutex> g(GErrorLock);
  return GLastError;
}
