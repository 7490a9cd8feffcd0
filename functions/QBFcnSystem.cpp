// The small system functions: beep, wait, the tick count and the values of the kernel's property tree.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "AudioOut.h"
#include "QBArgCursor.h"
#include "QBFcnMgr.h"
#include "QBMessages.h"
#include "QBTicks.h"
#include "QBValueFactories.h"
#include "qbsounds.h"

namespace {

constexpr int32_t BeepSampleRate = 44100;

// Plays a mono sound through the audio output and returns when it has ended; False when the device fails or
// never finishes the buffer.
bool PlayToEnd(const TQBSound& ASound) {
  std::unique_ptr<AudioOut> device = CreateAudioOut();
  TAudioFormat format;
  format.Channels = 1;
  format.SamplesPerSec = static_cast<uint32_t>(ASound.FSampleFrequency);
  format.BitsPerSample = static_cast<uint16_t>(ASound.FBitsPerSample);
  format.BlockAlign = static_cast<uint16_t>(ASound.BytesPerSample());
  format.AvgBytesPerSec = format.SamplesPerSec * format.BlockAlign;
  if (device->Open(format, nullptr) != AO_NOERROR) return false;
  TAudioHeader header;
  header.Data = ASound.Bytes();
  header.Length = static_cast<uint32_t>(ASound.DataSize());
  bool played = device->PrepareHeader(header) == AO_NOERROR && device->Write(header) == AO_NOERROR;
  // A device that stops reporting must not hold the evaluation for ever.
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(static_cast<int64_t>(ASound.Duration() * 1000) + 2000);
  while (played && !(header.Flags & AHDR_DONE)) {
    if (std::chrono::steady_clock::now() > deadline) played = false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  device->Reset();
  device->UnprepareHeader(header);
  device->Close();
  return played;
}

bool PlayTone(int32_t AFrequency, int32_t ADurationMs) {
  return PlayToEnd(SineTone(16, BeepSampleRate, AFrequency, 0.5, ADurationMs / 1000.0));
}

// The message sounds: a short tone each, told apart by pitch and length.
struct TBeepSound {
  const char16_t* Name;
  int32_t Frequency;
  int32_t DurationMs;
};
constexpr TBeepSound BeepSounds[] = {
    {u"default", 880, 120}, {u"information", 1047, 150}, {u"warning", 659, 200},
    {u"error", 440, 250},   {u"question", 1319, 120},
};

bool SameNameIgnoringCase(const String& A, const char16_t* B) {
  const String b(B);
  return std::equal(A.begin(), A.end(), b.begin(), b.end(),
                    [](char16_t x, char16_t y) { return (x < 128 ? std::tolower(x) : x) == y; });
}

}  // namespace

// beep(), beep(type) and beep(f, d): a message sound, or a sine tone of f Hz for d ms; returns when it has ended.
class FCN_Beep : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Beep, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    if (ChildCount() == 2) {
      int32_t frequency = 0, duration = 0;
      ArgCursor().GetPositiveInt32(frequency).GetNonNegativeInt32(duration).CheckNoMoreArgs();
      if (frequency < 37 || frequency > 32767) Raise(TMsg::UnsupportedToneFrequency, frequency);
      if (duration > 30000) Raise(TMsg::TooLongToneDuration, duration);
      if (duration > 0 && !PlayTone(frequency, duration)) Raise(TMsg::ToneBeepFailed);
    } else {
      String name;
      ArgCursor().GetStringOpt(name, u"default").CheckNoMoreArgs();
      const auto* sound = std::find_if(std::begin(BeepSounds), std::end(BeepSounds),
                                       [&](const TBeepSound& s) { return SameNameIgnoringCase(name, s.Name); });
      if (sound == std::end(BeepSounds)) Raise(TMsg::UnsupportedBeepType, name);
      if (!PlayTone(sound->Frequency, sound->DurationMs)) Raise(TMsg::MessageBeepFailed);
    }
    Value = std::make_unique<TQuorbexNullObject>();
  }
};
QB_REGISTER_FUNCTION(FCN_Beep, FunctionAttribute(u"beep"), CategoryAttribute(fcSystem), ArgCountAttribute({0, 1, 2}))

// wait(s): s seconds; on the worker it stays responsive to abort and pause, and time spent paused counts.
class FCN_Wait : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Wait, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    long double seconds = 0;
    ArgCursor().GetNonNegativeReal(seconds).CheckNoMoreArgs();
    const long double ms = std::nearbyint(seconds * 1000);
    if (ms >= 4294967296.0L) Raise(TMsg::TooLargeTimeout);
    uint64_t remaining = static_cast<uint64_t>(ms);
    if (OnMainThread()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(remaining));
      return;
    }
    TExecutionContextRef& ctx = GetContext();
    TKernelEvent* abort = ctx.AbortCurrentEvent();
    while (remaining > 0) {
      const uint64_t start = GetTickCount64();
      const int32_t timeout = static_cast<int32_t>(std::min<uint64_t>(remaining, INT32_MAX));
      const int32_t signalled = ctx.WaitForEvents({abort, ctx.EnterPauseEvent()}, timeout);
      if (signalled == 0) ManualAbort();
      if (signalled == 1 && DoPause(ctx.ResumeEvent(), abort) == TResumeAction::raAbort) ManualAbort();
      if (signalled < -1 || signalled > 1) Raise(TMsg::WaitFailed);
      const uint64_t elapsed = GetTickCount64() - start;
      remaining = elapsed >= remaining ? 0 : remaining - elapsed;
    }
    Value = std::make_unique<TQuorbexNullObject>();
  }
};
QB_REGISTER_FUNCTION(FCN_Wait, FunctionAttribute(u"wait", u"sleep"), CategoryAttribute(fcSystem))

class FCN_GetTickCount : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_GetTickCount, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    ArgCursor().CheckNoMoreArgs();
    Value = NewInteger(static_cast<int64_t>(GetTickCount64()));
  }
};
QB_REGISTER_FUNCTION(FCN_GetTickCount, FunctionAttribute(u"TickCount"), CategoryAttribute(fcSystem))

// property(path): a value of the property tree by dotted path; null when the kernel cannot answer.
class FCN_GetProperty : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_GetProperty, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    String path;
    ArgCursor().GetString(path).CheckNoMoreArgs();
    Value = GetContext().GetPropVal(path);
    if (!Value) Value = std::make_unique<TQuorbexNullObject>();
  }
};
QB_REGISTER_FUNCTION(FCN_GetProperty, FunctionAttribute(u"property"), CategoryAttribute(fcSystem))
