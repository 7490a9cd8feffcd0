// MessageBox, InputBox, paste and speak as a program meets them: scripted dialogs, a clipboard in memory, speech
// played on the null device and captured, abort and pause from the test's thread while the worker speaks.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include "AudioOut.h"
#include "KernelSession.h"
#include "QBClipboard.h"
#include "QBClipboardBitmap.h"
#include "QBClipboardText.h"
#include "QBKernelCommands.h"
#include "QBSpeech.h"
#include "WorkerKernel.h"
#include "qbsounds.h"
#include "qbwavefile.h"

using namespace std::chrono_literals;

namespace {

// Message and input boxes that record what they were asked and answer as scripted.
struct TScriptedBoxes : IKernelDialogs {
  // A copy taken before Result is filled in, so it shows the request as the program made it and
  // not the answer given back.
  TMsgBoxInfo Seen;
  // Zero-based index of the button to press. A value outside the button list, such as -1, plays a
  // dialog closed without a choice.
  int32_t Answer = 0;
  String SeenPrompt, SeenDefault;
  // When false, InputBox reports a cancellation and leaves the caller's text untouched.
  bool ConfirmInput = true;
  String InputText;
  void MessageBox(TMsgBoxInfo& AInfo) override {
    Seen = AInfo;
    AInfo.Result = Answer;
  }
  bool InputBox(const String& APrompt, const String& ADefault, String& AText) override {
    SeenPrompt = APrompt;
    SeenDefault = ADefault;
    if (ConfirmInput) AText = InputText;
    return ConfirmInput;
  }
  bool FileDialog(const TFileDialogInfo&, const std::vector<TFileType>&, const String&, std::vector<String>&) override {
    return false;
  }
  bool ColorDialog(uint32_t&) override { return false; }
  bool FontDialog(TFontRequest&) override { return false; }
};

class DialogsSpeechBoxes : public ::testing::Test {
 protected:
  // The kernel gets a plain pointer to a member of the fixture, so TearDown has to withdraw it
  // before Boxes is destroyed.
  void SetUp() override { SetKernelDialogs(&Boxes); }
  void TearDown() override { SetKernelDialogs(nullptr); }
  TKernelSession S;
  TScriptedBoxes Boxes;
};

TEST_F(DialogsSpeechBoxes, MessageBoxMatchesDefaultAndCancelAgainstTheCaptionsWithoutMarks) {
  // Index 1 presses "&No", and the program gets "No" back without the mark. The default "Yes"
  // matches "&Yes" at index 0 and the cancel caption "No" matches index 1.
  Boxes.Answer = 1;
  EXPECT_EQ(S.Eval("MessageBox(\"Go?\", \"warning\", '(\"&Yes\", \"&No\"), \"Yes\", \"No\")"), "No");
  EXPECT_EQ(Utf16ToUtf8(Boxes.Seen.Text), "Go?");
  EXPECT_EQ(Utf16ToUtf8(Boxes.Seen.Icon), "warning");
  EXPECT_EQ(Boxes.Seen.Buttons, (std::vector<String>{u"&Yes", u"&No"}));
  EXPECT_EQ(Boxes.Seen.DefButton, 0);
  EXPECT_EQ(Boxes.Seen.CancelButton, 1);

  // Without an icon the list comes second; a default not among the captions leaves the first button the default.
  Boxes.Answer = 0;
  EXPECT_EQ(S.Eval("MessageBox(\"t\", '(\"a\", \"b\"), \"c\")"), "a");
  EXPECT_TRUE(Boxes.Seen.Icon.empty());
  EXPECT_EQ(Boxes.Seen.DefButton, -1);
  EXPECT_EQ(Boxes.Seen.CancelButton, -1);

  // One argument: the value's text and a single OK; an empty list gives OK too.
  EXPECT_EQ(S.Eval("MessageBox(❨1, 2❩)"), "OK");
  EXPECT_EQ(Boxes.Seen.Buttons, (std::vector<String>{u"OK"}));
  // The text is the value's multi-line form, as the console shows it.
  EXPECT_EQ(Boxes.Seen.Text, S.Kernel.Evaluate(u"❨1, 2❩")->GetAsMultilineText(S.Kernel.FormatOptions()));
  // Makes sure the sample value really spans several lines; with a one-line text the comparison
  // above could not tell the two forms apart.
  EXPECT_NE(Boxes.Seen.Text.find(u"\r\n"), String::npos);
  EXPECT_EQ(S.Eval("MessageBox(\"t\", \"error\", '())"), "OK");
  EXPECT_EQ(Boxes.Seen.Buttons, (std::vector<String>{u"OK"}));

  // An answer outside the buttons (a dialog closed without a cancel button) is a failure without a reason.
  Boxes.Answer = -1;
  EXPECT_EQ(S.Eval("MessageBox(\"t\")"), "failure: ");
}

TEST_F(DialogsSpeechBoxes, BadArgumentsAndAMissingDialogFail) {
  // Each list of arguments breaks one rule: a second argument that is neither icon nor list, a
  // caption that is no string, or one argument more than the function takes (a sixth for
  // MessageBox, a third for InputBox, a second for speak).
  const TEvalCase cases[] = {
      {"MessageBox(\"t\", 5)",
       "failure: An object of type array was expected as argument 2, but an object of type integer was given."},
      {"MessageBox(\"t\", '(\"a\", 2))",
       "failure: The array must contain only objects of type string, but it contains an object of type integer."},
      {"MessageBox(\"x\", \"warning\", '(\"a\"), \"a\", \"a\", 5)", "failure: Too many arguments."},
      {"InputBox(\"a\", \"b\", \"c\")", "failure: Too many arguments."},
      {"InputBox(1)", "failure: An object of type string was expected as argument 1, but an object of type integer "
                      "was given."},
      {"speak(1, 2)", "failure: Too many arguments."},
  };
  for (const TEvalCase& c : cases) EXPECT_EQ(S.Eval(c.Program), c.Expected) << c.Program;
  // With no dialogs installed both functions fail with an empty reason. TearDown clears the
  // pointer again, which changes nothing.
  SetKernelDialogs(nullptr);
  EXPECT_EQ(S.Eval("MessageBox(\"t\")"), "failure: ");
  EXPECT_EQ(S.Eval("InputBox(\"t\")"), "failure: ");
}

TEST_F(DialogsSpeechBoxes, InputBoxReturnsTheTextOrTheCancellation) {
  Boxes.InputText = u"Ada";
  EXPECT_EQ(S.Eval("InputBox(\"Name?\", \"x\")"), "Ada");
  EXPECT_EQ(Utf16ToUtf8(Boxes.SeenPrompt), "Name?");
  EXPECT_EQ(Utf16ToUtf8(Boxes.SeenDefault), "x");
  Boxes.ConfirmInput = false;
  EXPECT_EQ(S.Eval("InputBox(\"Name?\")"), "failure: The operation was cancelled by the user.");
  // The first call left "x" here, so an empty string shows that a call without a default passes an
  // empty one on.
  EXPECT_TRUE(Boxes.SeenDefault.empty());
}

// A clipboard that keeps one block per format, as a desktop clipboard offers several at once.
class TManyFormatClipboard : public IClipboard {
 public:
  void SetData(uint32_t AFormat, std::vector<uint8_t> ABlock) override {
    std::lock_guard<std::mutex> g(FLock);
    FBlocks[AFormat] = std::move(ABlock);
  }
  // An absent format returns false and leaves ABlock as it was. A block that is found is copied
  // out under the lock, so a later SetData cannot change what the caller holds.
  bool GetData(uint32_t AFormat, std::vector<uint8_t>& ABlock) const override {
    std::lock_guard<std::mutex> g(FLock);
    const auto it = FBlocks.find(AFormat);
    if (it == FBlocks.end()) return false;
    ABlock = it->second;
    return true;
  }

 private:
  mutable std::mutex FLock;
  std::map<uint32_t, std::vector<uint8_t>> FBlocks;
};

class DialogsSpeechPaste : public ::testing::Test {
 protected:
  // Each test starts with an empty clipboard of its own, which the first paste() of the priority
  // test relies on to get null.
  void SetUp() override { SetClipboard(std::make_unique<TManyFormatClipboard>()); }
  void TearDown() override { SetClipboard(nullptr); }
  TKernelSession S;
};

std::vector<uint8_t> WaveBlock(const TQBSound& ASound) {
  std::ostringstream out;
  SaveWaveToStream(ASound, out, wftAuto);
  const std::string bytes = out.str();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The formats are added from the lowest priority to the highest and none is removed, so each paste
// shows the newest one winning over those still present.
TEST_F(DialogsSpeechPaste, BitmapBeforeTextBeforeWaveElseNull) {
  EXPECT_EQ(S.Eval("paste()"), "null");
  Clipboard().SetData(CF_WAVE, WaveBlock(SineTone(16, 8000, 440, 0.5, 0.25)));
  EXPECT_EQ(S.Eval("'(class(paste()), AudioMetadata(paste()).SampleFreq)"), "(sound, 8000)");
  SetClipboardText(u"hello");
  EXPECT_EQ(S.Eval("paste()"), "hello");
  TBitmap bitmap(3, 2);
  SetClipboardBitmap(bitmap);
  EXPECT_EQ(S.Eval("string(paste())"), "A pixmap of size 3×2.");
  // Arguments are evaluated and not looked at.
  EXPECT_EQ(S.Eval("class(paste(1, 2))"), "pixmap");
}

TEST_F(DialogsSpeechPaste, MalformedWaveDataGivesTheReadersError) {
  // Six bytes: the RIFF tag and half of its four-byte size field, so the data ends inside the
  // header.
  Clipboard().SetData(CF_WAVE, {'R', 'I', 'F', 'F', 1, 2});
  const std::string r = S.Eval("paste()");
  // rfind with position 0 matches only at the start of the string. Together with the length check
  // it asks for some reason without fixing its wording.
  EXPECT_EQ(r.rfind("failure: ", 0), 0u) << r;
  EXPECT_GT(r.size(), std::string("failure: ").size()) << r;
}

// The null device, recording the format it was opened with, what was written and whether it is paused.
struct TDeviceLog {
  // Guards the fields below, because the test's thread polls them while the worker is playing.
  std::mutex Lock;
  TAudioFormat Format;
  size_t Bytes = 0;
  int Opens = 0;
  bool Paused = false;
};

class TRecordingDevice : public AudioOut {
 public:
  // The log is borrowed and has to outlive the device; the playback itself is left to the null
  // device.
  explicit TRecordingDevice(TDeviceLog& ALog) : FLog(ALog), FInner(CreateNullAudioOut()) {}
  int Open(const TAudioFormat& AFormat, TMessageWindow* ANotify) override {
    std::lock_guard<std::mutex> g(FLog.Lock);
    FLog.Format = AFormat;
    ++FLog.Opens;
    return FInner->Open(AFormat, ANotify);
  }
  // Forwarded without a record, so Opens and Format speak only of Open.
  int OpenStream(const TAudioFormat& AFormat, TAudioFill AFill) override { return FInner->OpenStream(AFormat, AFill); }
  int Close() override { return FInner->Close(); }
  int Write(TAudioHeader& AHeader) override {
    {
      // The lock covers just the count and is released before the inner Write, so a test polling
      // the log does not wait for the device.
      std::lock_guard<std::mutex> g(FLog.Lock);
      FLog.Bytes += AHeader.Length;
    }
    return FInner->Write(AHeader);
  }
  int Pause() override {
    SetPaused(true);
    return FInner->Pause();
  }
  int Restart() override {
    SetPaused(false);
    return FInner->Restart();
  }
  int Reset() override { return FInner->Reset(); }
  int GetPosition(TAudioTime& ATime) override { return FInner->GetPosition(ATime); }
  bool IsOpen() const override { return FInner->IsOpen(); }

 private:
  TDeviceLog& FLog;
  std::unique_ptr<AudioOut> FInner;
  void SetPaused(bool AValue) {
    std::lock_guard<std::mutex> g(FLog.Lock);
    FLog.Paused = AValue;
  }
};

class DialogsSpeechVoice : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every device the factory makes writes to this fixture's Log. The kernels are locals of the
    // test bodies, so they are gone before TearDown removes the factory and before Log is
    // destroyed.
    SetAudioOutFactory([this] { return std::make_unique<TRecordingDevice>(Log); });
  }
  void TearDown() override { SetAudioOutFactory(nullptr); }
  TDeviceLog Log;
  bool Paused() {
    std::lock_guard<std::mutex> g(Log.Lock);
    return Log.Paused;
  }
};

TEST_F(DialogsSpeechVoice, SpeakSynthesisesSixteenBitMonoAt22050HzAndReturnsNull) {
  // Synthesised directly as the reference for the byte count below; speak(42) has to turn the
  // number into the same text.
  const std::vector<int16_t> samples = SynthesizeSpeech(u"42");
  ASSERT_GT(samples.size(), SpeechSampleRate / 10);  // "forty-two" lasts well over a tenth of a second
  bool sound = false;
  // A buffer of silence or faint noise would have the right length too, so at least one sample
  // must pass 1000, about 3 % of the 16-bit range.
  for (int16_t s : samples) sound = sound || s > 1000 || s < -1000;
  EXPECT_TRUE(sound);

  TKernelSession s;
  EXPECT_EQ(s.Eval("speak(42)"), "null");
  EXPECT_EQ(Log.Opens, 1);
  EXPECT_EQ(Log.Format.SamplesPerSec, 22050u);
  EXPECT_EQ(Log.Format.BitsPerSample, 16);
  EXPECT_EQ(Log.Format.Channels, 1);
  // Two bytes per 16-bit mono sample: 5000 samples would make 10000 bytes. Equality means the
  // whole utterance was written, and once only.
  EXPECT_EQ(Log.Bytes, samples.size() * 2);
}

TEST_F(DialogsSpeechVoice, AnAbortEndsTheUtteranceAtOnce) {
  TWorkerKernel w;
  w.K.EvaluateAsync(u"speak(\"one two three four five six seven eight nine ten\")");
  // Waiting for the first bytes makes the abort hit an utterance that is already playing, not one
  // still to be evaluated.
  ASSERT_TRUE(w.PumpUntil([&] { std::lock_guard<std::mutex> g(Log.Lock); return Log.Bytes > 0; }, 5000ms));
  const auto aborted = std::chrono::steady_clock::now();
  w.K.AbortCurrent();
  ASSERT_TRUE(w.PumpUntil([&] { return !w.Deliveries.empty(); }, 5000ms));
  EXPECT_EQ(w.Result(0), "failure: Evaluation aborted on request.");
  // Measured to the time stored with the delivery, not to the moment the pump loop returns.
  EXPECT_LT(std::chrono::duration<double>(w.Deliveries[0].first - aborted).count(), 0.5);
}

TEST_F(DialogsSpeechVoice, APauseRequestHoldsPlaybackUntilResume) {
  TWorkerKernel w;
  w.K.EvaluateAsync(u"speak(\"one two three\")");
  ASSERT_TRUE(w.PumpUntil([&] { std::lock_guard<std::mutex> g(Log.Lock); return Log.Bytes > 0; }, 5000ms));
  w.K.Pause();
  // Pause only places a request, so the state is polled until the worker has acted on it.
  ASSERT_TRUE(w.PumpUntil([&] { return w.K.State() == esPaused; }, 2000ms));
  EXPECT_TRUE(Paused());
  w.PumpFor(3000ms);  // longer than the utterance: a paused voice does not finish
  EXPECT_TRUE(w.Deliveries.empty());
  w.K.Resume();
  ASSERT_TRUE(w.PumpUntil([&] { return !w.Deliveries.empty(); }, 10000ms));
  EXPECT_EQ(w.Result(0), "null");
  // Only Restart clears this flag, so the voice went on through the device's own restart.
  EXPECT_FALSE(Paused());
}

}  // namespace
