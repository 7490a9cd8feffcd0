// PCM output devices: the interface the sound engine plays through, an SDL2 backend and a null one.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TMessageWindow;

// Result codes; the numbers are the ones the sound engine's error tables are keyed by.
enum : int {
  AO_NOERROR = 0,
  AO_BADDEVICEID = 2,
  AO_ALLOCATED = 4,
  AO_INVALHANDLE = 5,
  AO_NODRIVER = 6,
  AO_NOMEM = 7,
  AO_NOTSUPPORTED = 8,
  AO_BADFORMAT = 32,
  AO_STILLPLAYING = 33,
  AO_UNPREPARED = 34,
  AO_SYNC = 35,
};

// Messages posted to the notification window: the device opened, closed, or handed a buffer back
// (LParam: the TAudioHeader*).
enum : uint32_t { MM_WOM_OPEN = 0x3BB, MM_WOM_CLOSE = 0x3BC, MM_WOM_DONE = 0x3BD };

struct TAudioFormat {
  uint16_t FormatTag = 1;  // integer PCM
  uint16_t Channels = 0;
  uint32_t SamplesPerSec = 0;
  uint32_t AvgBytesPerSec = 0;
  uint16_t BlockAlign = 0;
  uint16_t BitsPerSample = 0;
  uint16_t ExtraSize = 0;
};

enum : uint32_t { AHDR_DONE = 1, AHDR_PREPARED = 2, AHDR_INQUEUE = 16 };

// One buffer handed to a device. The data stay owned by the caller until the device is done.
struct TAudioHeader {
  const uint8_t* Data = nullptr;
  uint32_t Length = 0;
  intptr_t User = 0;
  std::atomic<uint32_t> Flags{0};
  void Clear() {
    Data = nullptr;
    Length = 0;
    User = 0;
    Flags = 0;
  }
};

enum TAudioTimeType : uint8_t { attMs, attSamples, attBytes, attOther };
struct TAudioTime {
  TAudioTimeType Type = attMs;
  uint64_t Value = 0;
};

// Fills a streaming device's buffer (called on the device's thread).
using TAudioFill = std::function<void(uint8_t* ABuffer, size_t ALength)>;

// One output stream. Open plays buffers written to it and reports to a window; OpenStream pulls
// samples from a fill routine until it is closed.
class AudioOut {
 public:
  virtual ~AudioOut() = default;
  virtual int Open(const TAudioFormat& AFormat, TMessageWindow* ANotify) = 0;
  virtual int OpenStream(const TAudioFormat& AFormat, TAudioFill AFill) = 0;
  // Fails with AO_STILLPLAYING while a buffer is queued.
  virtual int Close() = 0;
  virtual int Write(TAudioHeader& AHeader) = 0;
  virtual int Pause() = 0;
  virtual int Restart() = 0;
  // Stops and hands every queued buffer back (one done message each).
  virtual int Reset() = 0;
  // The caller asks for ATime.Type; the device may answer in another unit.
  virtual int GetPosition(TAudioTime& ATime) = 0;
  virtual bool IsOpen() const = 0;

  int PrepareHeader(TAudioHeader& AHeader);
  int UnprepareHeader(TAudioHeader& AHeader);
};

// The backend a play opens: the installed factory, or by default SDL2 falling back to the null
// device when no device opens (say once on standard error that sound is disabled).
using TAudioOutFactory = std::function<std::unique_ptr<AudioOut>()>;
void SetAudioOutFactory(TAudioOutFactory AFactory);
std::unique_ptr<AudioOut> CreateAudioOut();

std::unique_ptr<AudioOut> CreateSdlAudioOut();
// Starts SDL's audio drivers once per process (later calls return the first outcome).
bool StartSdlAudioSubsystem();
// StartSdlAudioSubsystem for a thread that ends afterwards: SDL's state for the thread is freed.
void ProbeSdlAudioDrivers();
// Starts the default backend's drivers on a background thread, so that the first sound of a session does not
// wait for them; nothing when a factory is installed or QB_AUDIO=null forces the silent device.
void PrepareAudioOut();
// SDL's text for the last failed open of an SDL device.
std::string SdlAudioLastError();
// Consumes buffers at real-time pace and reports completion like a device, without any sound.
std::unique_ptr<AudioOut> CreateNullAudioOut();

// Validates the integer PCM formats the backends take (8, 16, 24, 32 bits; 1 … 8 channels).
bool IsSupportedAudioFormat(const TAudioFormat& AFormat);
// Tells the user once per process that sound is off, and why.
void ReportSoundDisabled(const std::string& AReason);
bool SoundDisabledReported();
