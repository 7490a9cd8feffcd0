// The single playback stream: device, header, playing copy and the sound window's procedure.
#include "qbplayback.h"

#include <chrono>
#include <memory>
#include <thread>

#include "AudioOut.h"
#include "QBMessageWindow.h"
#include "QBTicks.h"

// Hook for playback changes: called with a player ID and a state on start, pause, resume and
// finish. It may be left empty; Notify then does nothing.
std::function<void(intptr_t, uint8_t)> SoundNotify;

namespace {

std::unique_ptr<AudioOut> GDevice;  // open while a sound plays
// Handed to the device by reference and pointing into GPlayingCopy, so both must stay in place
// until the device has been closed.
TAudioHeader GHeader;
TQBSound GPlayingCopy;  // owns the bytes the device reads
std::unique_ptr<TMessageWindow> GWindow;

void Notify(intptr_t APlayerID, uint8_t AState) {
  if (SoundNotify) SoundNotify(APlayerID, AState);
}

// Gives a text only if the code is among those listed for the operation; another code yields
// "Unknown error." even when the switch has a text for it.
String ErrorText(int ACode, std::initializer_list<int> AListed) {
  bool listed = false;
  for (int c : AListed) listed |= c == ACode;
  if (listed) switch (ACode) {
      case AO_BADDEVICEID: return u"Specified device identifier is out of range.";
      case AO_ALLOCATED: return u"Specified resource is already allocated.";
      case AO_INVALHANDLE: return u"Specified device handle is invalid.";
      case AO_NODRIVER: return u"No device driver is present.";
      case AO_NOMEM: return u"Unable to allocate or lock memory.";
      case AO_NOTSUPPORTED: return u"Specified device is synchronous and does not support pausing.";
      case AO_BADFORMAT: return u"Unsupported waveform audio format.";
      case AO_STILLPLAYING: return u"Audio still playing.";
      case AO_UNPREPARED: return u"Wave header has not been prepared.";
      case AO_SYNC: return u"Device is synchronous.";
    }
  return u"Unknown error.";
}

enum TDeviceOp { opOpen, opPrepare, opWrite, opPause, opRestart, opReset, opUnprepare, opClose };

[[noreturn]] void RaiseDeviceError(TDeviceOp AOp, int ACode) {
  switch (AOp) {
    case opOpen: throw ESoundException(u"Couldn't open sound device: " + ErrorText(ACode, {2, 4, 6, 7, 32, 35}));
    case opPrepare: throw ESoundException(u"Couldn't prepare wave header: " + ErrorText(ACode, {5, 6, 7}));
    case opWrite: throw ESoundException(u"Couldn't send wave data: " + ErrorText(ACode, {5, 6, 7, 34}));
    case opPause: throw ESoundException(u"Couldn't pause audio playback: " + ErrorText(ACode, {5, 6, 7, 8}));
    case opRestart: throw ESoundException(u"Couldn't resume audio playback: " + ErrorText(ACode, {5, 6, 7, 8}));
    case opReset: throw ESoundException(u"Couldn't reset audio playback: " + ErrorText(ACode, {5, 6, 7, 8}));
    case opUnprepare: throw ESoundException(u"Couldn't unprepare wave header: " + ErrorText(ACode, {5, 6, 7, 33}));
    case opClose: throw ESoundException(u"Couldn't close wave header: " + ErrorText(ACode, {5, 6, 7, 33}));
  }
  // Reached only with a value outside the enumeration; a function marked noreturn must not run off
  // its end.
  throw ESoundException(String(u"Unknown error."));
}

intptr_t SoundWindowProc(TMessageWindow&, const TMessage& AMessage) {
  switch (AMessage.Msg) {
    case MM_WOM_OPEN:
    case MM_WOM_CLOSE: return 0;
    case MM_WOM_DONE: {
      // The stream is closed before the listener hears of it, so a listener that starts the next
      // sound from the callback does not meet the "already playing" exception.
      FinishPlayback();
      // FinishPlayback does not clear GHeader, so the player ID can still be read from it here.
      const auto* header = reinterpret_cast<const TAudioHeader*>(AMessage.LParam);
      Notify(header ? header->User : 0, SoundFinished);
      return 0;
    }
  }
  return 0;  // the default procedure has nothing to do for a message-only window
}

// Unit start-up happens when the library's objects are initialised, on the main (GUI) thread.
struct TUnitInit {
  // GUnitInit is defined after the device, header, copy and window variables, so it is constructed
  // after them and destroyed before them; both calls find them alive.
  TUnitInit() { InitSoundPlayback(); }
  ~TUnitInit() { DoneSoundPlayback(); }
} GUnitInit;

}  // namespace

void InitSoundPlayback() {
  // A second call keeps the existing window.
  if (!GWindow) GWindow = std::make_unique<TMessageWindow>(u"QBSoundMsgWndClass", u"QBSoundMsgWnd", SoundWindowProc);
}

void DoneSoundPlayback() {
  try {
    // Stop works on the shared stream, so a fresh, empty sound object will do. Its exception is
    // swallowed because this runs from a destructor, where letting it out would end the program.
    TQBSound().Stop();
  } catch (const Exception&) {
  }
  // The done message of that reset is not handled any more: release what it would have released.
  // The device goes first, so that nothing posts to the window after it is gone.
  GDevice.reset();
  GWindow.reset();
  // The header is cleared before the bytes it points to are released.
  GHeader.Clear();
  GPlayingCopy = TQBSound();
}

TMessageWindow* SoundWindow() { return GWindow.get(); }

// Stays true while paused, and after Stop until the done message has been handled.
bool IsSoundPlaying() { return GDevice != nullptr; }

void TQBSound::Play(double AStartTime) {
  if (DataSize() == 0) throw ESoundException(String(u"No audio data."));
  if (!GWindow) throw ESoundException(String(u"No callback window."));
  // A start at or past the end is not an error: nothing plays, even if another stream is running.
  // NaN also ends up here.
  if (!(AStartTime < Duration())) return;
  if (GDevice) throw ESoundException(String(u"An audio stream is already playing."));
  // A negative start plays from the beginning.
  if (AStartTime < 0) AStartTime = 0;
  // Kept for GetPlaybackPosition, which adds it to the position the device reports.
  FStartTime = AStartTime;
  // The device reads from this copy while it plays, not from the sound object, which its owner may
  // change or destroy meanwhile.
  GPlayingCopy = Clone();

  TAudioFormat format;
  format.FormatTag = 1;
  format.Channels = uint16_t(FChannelCount);
  format.SamplesPerSec = uint32_t(FSampleFrequency);
  // 16-bit stereo at 44100 Hz gives 2 · 2 · 44100 = 176400 bytes per second and a block of 4
  // bytes.
  format.AvgBytesPerSec = uint32_t(BytesPerSample()) * uint32_t(FChannelCount) * uint32_t(FSampleFrequency);
  format.BlockAlign = uint16_t(FChannelCount * BytesPerSample());
  format.BitsPerSample = uint16_t(FBitsPerSample);
  format.ExtraSize = 0;

  const int64_t offset = TimeToByteOffset(AStartTime);
  // Nothing would be left to play, and the length computed below must be positive.
  if (offset >= GPlayingCopy.DataSize()) return;

  // Held locally until each step has succeeded, so a failure leaves GDevice empty and a later Play
  // can try again.
  std::unique_ptr<AudioOut> device = CreateAudioOut();
  int code = device->Open(format, GWindow.get());
  if (code != AO_NOERROR) RaiseDeviceError(opOpen, code);

  GHeader.Clear();
  GHeader.Data = GPlayingCopy.Bytes() + offset;
  GHeader.Length = uint32_t(GPlayingCopy.DataSize() - offset);
  GHeader.User = FPlayerID;
  code = device->PrepareHeader(GHeader);
  if (code != AO_NOERROR) {
    device->Close();
    RaiseDeviceError(opPrepare, code);
  }
  code = device->Write(GHeader);
  if (code != AO_NOERROR) {
    // Undoes the earlier steps in reverse order before raising, because RaiseDeviceError does not
    // return.
    device->UnprepareHeader(GHeader);
    device->Close();
    RaiseDeviceError(opWrite, code);
  }
  GDevice = std::move(device);
  Notify(FPlayerID, SoundStarted);
}

// Closes the stream in the order it was built up: header, device, then the bytes, which must
// outlive the device's use of them. Without an open device it does nothing, so a repeated call is
// harmless.
void FinishPlayback() {
  if (!GDevice) return;
  int code = GDevice->UnprepareHeader(GHeader);
  if (code != AO_NOERROR) RaiseDeviceError(opUnprepare, code);
  code = GDevice->Close();
  if (code != AO_NOERROR) RaiseDeviceError(opClose, code);
  GDevice.reset();
  GPlayingCopy = TQBSound();
}

// Acts on the one shared stream, whichever sound object it is called on, but reports the player ID
// of this object. Without a stream it does nothing and notifies nobody.
void TQBSound::Pause() const {
  if (!GDevice) return;
  const int code = GDevice->Pause();
  if (code != AO_NOERROR) RaiseDeviceError(opPause, code);
  Notify(FPlayerID, SoundPaused);
}

void TQBSound::Restart() const {
  if (!GDevice) return;
  const int code = GDevice->Restart();
  if (code != AO_NOERROR) RaiseDeviceError(opRestart, code);
  Notify(FPlayerID, SoundResumed);
}

// Only resets the device. Closing it and the SoundFinished notice follow in SoundWindowProc, so
// the thread must go on handling messages before another Play can succeed.
void TQBSound::Stop() const {
  if (!GDevice) return;
  // The device hands the buffer back; the sound window's done message reports the end.
  const int code = GDevice->Reset();
  if (code != AO_NOERROR) RaiseDeviceError(opReset, code);
}

// Waits until the done message is in the window's queue. It does not handle messages itself, so on
// true the stream is still open until the caller's message loop runs. False means the time ran out
// or nothing is playing.
bool TQBSound::WaitFor(uint32_t ATimeout) const {
  const uint64_t start = GetTickCount64();
  while (GDevice && GWindow) {
    // Looked at, not removed: the window still handles the message.
    if (GWindow->PeekMessage(MM_WOM_DONE)) return true;
    const uint64_t elapsed = GetTickCount64() - start;
    // Tested after the look at the queue, so a timeout of 0 still checks once.
    if (elapsed >= ATimeout) return false;
    // Sleeps at most 100 ms at a time and shortens the last nap to what remains: a timeout of 250
    // takes naps of about 100, 100 and 50.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min<uint64_t>(100, ATimeout - elapsed)));
  }
  return false;
}

double GetPlaybackPosition(const TQBSound& ASound) {
  if (!GDevice) return 0;
  TAudioTime t;
  t.Type = attMs;
  if (GDevice->GetPosition(t) != AO_NOERROR) return 0;
  double seconds = 0;
  // Milliseconds are requested, but the answer is read by the unit found in t.Type afterwards, so
  // samples and bytes are converted as well.
  switch (t.Type) {
    case attMs: seconds = double(t.Value) / 1000; break;
    case attSamples: seconds = ASound.FSampleFrequency == 0 ? 0 : double(t.Value) / ASound.FSampleFrequency; break;
    case attBytes: {
      const double rate = double(ASound.BytesPerSample()) * ASound.FSampleFrequency * ASound.FChannelCount;
      seconds = rate == 0 ? 0 : double(t.Value) / rate;
      break;
    }
    default: seconds = 0;
  }
  // The device counts from where Play began: 2 seconds after a start at 30 the position is 32.
  // ASound must therefore be the object Play was called on.
  return seconds + ASound.FStartTime;
}
