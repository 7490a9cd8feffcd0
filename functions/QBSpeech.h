// Speech output: text synthesised by espeak-ng into PCM and played through the audio output, so that pausing,
// resuming and stopping act on the playback.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "AudioOut.h"
#include "QBString.h"

class TExecutionContextRef;
class TKernelEvent;

// The synthesiser's output format: 16-bit mono PCM.
constexpr uint32_t SpeechSampleRate = 22050;

// The utterance of AText as 16-bit mono samples at SpeechSampleRate. One synthesiser serves the process, behind a
// lock. Without voice data EKernelException "Speech output is not available: " and the synthesiser's reason.
std::vector<int16_t> SynthesizeSpeech(const String& AText);

// One voice: an utterance at a time on its own audio output, stopped and released with the object.
class TQBSpeech {
 public:
  TQBSpeech() = default;
  TQBSpeech(const TQBSpeech&) = delete;
  TQBSpeech& operator=(const TQBSpeech&) = delete;
  ~TQBSpeech();

  // Starts the utterance; with ABlock returns when it is done, else at once.
  void Speak(const String& AText, bool ABlock);
  // Speaks AText while watching AAbortEvent and APauseEvent through AContext, in that order before the utterance's
  // end: an abort pauses the voice and calls AAbortProc (which raises, as a rule); a pause request pauses the voice,
  // calls APauseProc (which returns when the kernel resumes) and resumes it. Null events are never signalled.
  void Speak(const String& AText, TExecutionContextRef& AContext, TKernelEvent* AAbortEvent, TKernelEvent* APauseEvent,
             const std::function<void()>& AAbortProc, const std::function<void()>& APauseProc);
  void Pause();
  void Resume();
  // Whether the last utterance has been played to its end (true before the first).
  bool Finished() const;

 private:
  std::vector<int16_t> FSamples;
  std::unique_ptr<AudioOut> FDevice;
  TAudioHeader FHeader;
  bool FPaused = false;

  void Start(const String& AText);
  void Stop();
  // Waits for the end; a device that stops reporting ends the wait after the utterance's length and two seconds
  // of playing time.
  void WaitUntilFinished();
};
