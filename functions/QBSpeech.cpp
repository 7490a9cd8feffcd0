// Speech output on espeak-ng: synchronous synthesis into memory, playback through the audio output.
#include "QBSpeech.h"

#include <espeak-ng/espeak_ng.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "QBKernelServices.h"
#include "QBMessages.h"

namespace {

// The process's one synthesiser: started on first use; a failed start is remembered with its reason.
struct TSynthesizer {
  std::mutex Lock;
  bool Tried = false;
  bool Ready = false;
  String Error;
  std::vector<int16_t>* Out = nullptr;  // the utterance being synthesised, under Lock
};

TSynthesizer& Synthesizer() {
  static TSynthesizer synth;
  return synth;
}

// The library calls this from within espeak_ng_Synthesize, while SynthesizeSpeech holds Lock;
// taking the lock again here would deadlock.
int CollectSamples(short* AWave, int ACount, espeak_EVENT*) {
  TSynthesizer& synth = Synthesizer();
  if (AWave && ACount > 0 && synth.Out) synth.Out->insert(synth.Out->end(), AWave, AWave + ACount);
  return 0;
}

String StatusText(espeak_ng_STATUS AStatus) {
  char buffer[512] = {};
  espeak_ng_GetStatusCodeMessage(AStatus, buffer, sizeof(buffer));
  return Utf8ToUtf16(buffer);
}

// Under the synthesiser's lock.
void StartSynthesizer(TSynthesizer& ASynth) {
  // Set before anything can fail: Tried without Ready then means a failed start, and later calls
  // raise with the stored Error instead of trying again.
  ASynth.Tried = true;
  espeak_ng_InitializePath(nullptr);
  espeak_ng_ERROR_CONTEXT context = nullptr;
  espeak_ng_STATUS status = espeak_ng_Initialize(&context);
  if (status != ENS_OK) {
    ASynth.Error = StatusText(status);
    espeak_ng_ClearErrorContext(&context);
    return;
  }
  // In synchronous mode the library plays nothing itself and has passed the samples to the
  // callback by the time synthesis returns.
  status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
  if (status == ENS_OK) status = espeak_ng_SetVoiceByName(ESPEAKNG_DEFAULT_VOICE);
  if (status != ENS_OK) {
    ASynth.Error = StatusText(status);
    return;
  }
  // Start describes the samples to the device by SpeechSampleRate and the waits derive their
  // lengths from it, so another rate would play at the wrong speed.
  if (espeak_ng_GetSampleRate() != static_cast<int>(SpeechSampleRate)) {
    ASynth.Error = u"the synthesiser does not produce 22050 Hz";
    return;
  }
  espeak_SetSynthCallback(CollectSamples);
  ASynth.Ready = true;
}

}  // namespace

std::vector<int16_t> SynthesizeSpeech(const String& AText) {
  TSynthesizer& synth = Synthesizer();
  std::lock_guard<std::mutex> guard(synth.Lock);
  if (!synth.Tried) StartSynthesizer(synth);
  if (!synth.Ready) Raise(TMsg::SpeechUnavailable, synth.Error);
  std::vector<int16_t> samples;
  const std::string text = Utf16ToUtf8(AText);
  synth.Out = &samples;
  const espeak_ng_STATUS status =
      espeak_ng_Synthesize(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
  // The pointer refers to a local vector, so it is cleared before the status check can raise and
  // end that vector's life.
  synth.Out = nullptr;
  if (status != ENS_OK) Raise(TMsg::SpeechUnavailable, StatusText(status));
  return samples;
}

TQBSpeech::~TQBSpeech() { Stop(); }

void TQBSpeech::Start(const String& AText) {
  // The header of an earlier utterance points into FSamples, so its device is closed before the
  // samples are replaced.
  Stop();
  FSamples = SynthesizeSpeech(AText);
  // With no device Finished is true at once, so an utterance without samples makes no caller wait.
  if (FSamples.empty()) return;
  FDevice = CreateAudioOut();
  TAudioFormat format;
  format.Channels = 1;
  format.SamplesPerSec = SpeechSampleRate;
  format.BitsPerSample = 16;
  format.BlockAlign = 2;
  format.AvgBytesPerSec = SpeechSampleRate * 2;
  FHeader.Clear();
  FHeader.Data = reinterpret_cast<const uint8_t*>(FSamples.data());
  // Length counts bytes, not samples: one second is 22050 samples and 44100 bytes.
  FHeader.Length = static_cast<uint32_t>(FSamples.size() * sizeof(int16_t));
  // A device that does not open leaves the utterance unplayed, as a silent machine would.
  if (FDevice->Open(format, nullptr) != AO_NOERROR || FDevice->PrepareHeader(FHeader) != AO_NOERROR ||
      FDevice->Write(FHeader) != AO_NOERROR)
    Stop();
}

void TQBSpeech::Stop() {
  if (!FDevice) return;
  // The reset ends playback before the header is unprepared, and the close comes last; without a
  // device there is nothing to undo, so repeated calls do no harm.
  FDevice->Reset();
  FDevice->UnprepareHeader(FHeader);
  FDevice->Close();
  FDevice.reset();
  FPaused = false;
}

bool TQBSpeech::Finished() const { return !FDevice || (FHeader.Flags & AHDR_DONE); }

void TQBSpeech::Pause() {
  if (FDevice && !FPaused && FDevice->Pause() == AO_NOERROR) FPaused = true;
}

void TQBSpeech::Resume() {
  if (FDevice && FPaused && FDevice->Restart() == AO_NOERROR) FPaused = false;
}

void TQBSpeech::WaitUntilFinished() {
  // 44100 samples give 2000 ms of sound plus 2000 ms of slack. The limit ends the wait if the
  // device never reports completion; it does not stop playback.
  const auto length = std::chrono::milliseconds(FSamples.size() * 1000 / SpeechSampleRate + 2000);
  const auto deadline = std::chrono::steady_clock::now() + length;
  while (!Finished() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void TQBSpeech::Speak(const String& AText, bool ABlock) {
  Start(AText);
  // Without ABlock the object has to outlive the sound, since its destructor stops it.
  if (ABlock) WaitUntilFinished();
}

void TQBSpeech::Speak(const String& AText, TExecutionContextRef& AContext, TKernelEvent* AAbortEvent,
                      TKernelEvent* APauseEvent, const std::function<void()>& AAbortProc,
                      const std::function<void()>& APauseProc) {
  Start(AText);
  const auto length = [&] { return std::chrono::milliseconds(FSamples.size() * 1000 / SpeechSampleRate + 2000); };
  // Playing time only: the deadline starts again after a pause.
  auto deadline = std::chrono::steady_clock::now() + length();
  const bool watched = AAbortEvent || APauseEvent;
  while (!Finished()) {
    if (std::chrono::steady_clock::now() > deadline) {
      // The device stays open, only paused, until the next Start or the destructor calls Stop.
      Pause();
      return;
    }
    // The completion has no kernel event, so the wait looks at it every few milliseconds.
    const int32_t signalled = watched ? AContext.WaitForEvents({AAbortEvent, APauseEvent}, 5) : -1;
    if (!watched) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The result is an index into the event list: 0 is the abort event, 1 the pause event. Pausing
    // precedes the callback, so that playback is held while it runs.
    if (signalled == 0) {
      Pause();
      AAbortProc();
      return;
    }
    if (signalled == 1) {
      Pause();
      APauseProc();
      Resume();
      // The full length is granted again, not just the remainder, so time spent in APauseProc does
      // not count against the limit.
      deadline = std::chrono::steady_clock::now() + length();
    } else if (signalled != -1) {
      Pause();
      return;
    }
  }
}
