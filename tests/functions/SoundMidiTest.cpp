// What the MIDI functions make the note player send (through a recording device), what they answer when the
// command is declined, what PlaySound hands the front end, and the sample values at the edge of the bit depth.
#include <gtest/gtest.h>

#include <cstring>

#include "KernelSession.h"
#include "MidiOut.h"
#include "QBKernelChannel.h"
#include "QBSoundValues.h"
#include "qbmidi.h"

namespace {

std::vector<uint32_t> GSent;

class TRecordingMidiOut : public MidiOut {
 public:
  int Open(String&) override { return MIDI_NOERROR; }
  int Close() override { return MIDI_NOERROR; }
  int ShortMsg(uint32_t AMessage) override {
    GSent.push_back(AMessage);
    return MIDI_NOERROR;
  }
  int SetVolume(uint32_t) override { return MIDI_NOERROR; }
  int Reset() override { return MIDI_NOERROR; }
};

uint32_t Msg(uint32_t AStatus, uint32_t AData1, uint32_t AData2) { return AStatus | AData1 << 8 | AData2 << 16; }

// The kernel carries out the MIDI commands itself, on a recording device opened by the first of them.
class MidiCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    TNotePlayer::CloseHandle();
    SetMidiOutFactory([] { return std::make_unique<TRecordingMidiOut>(); });
    GSent.clear();
  }
  void TearDown() override {
    TNotePlayer::CloseHandle();
    SetMidiOutFactory(nullptr);
  }
  // The messages one evaluation sends, after the ones that opening the device sent.
  std::vector<uint32_t> Sends(const std::string& AText, const std::string& AResult = "success") {
    if (!TNotePlayer::IsOpen()) {
      EXPECT_EQ(S.Eval("GetVolume()"), "65535");
    }
    GSent.clear();
    EXPECT_EQ(S.Eval(AText), AResult) << AText;
    return GSent;
  }
  TKernelSession S;
};

TEST_F(MidiCommands, EachFunctionSendsItsMessage) {
  struct Case {
    const char* Text;
    std::vector<uint32_t> Sent;
  } cases[] = {
      {"SetInstrument(\"violin\")", {Msg(0xC0, 40, 0)}},
      {"SetInstrument(\"ACOUSTIC GRAND PIANO\")", {Msg(0xC0, 0, 0)}},
      {"SetInstrument(127)", {Msg(0xC0, 127, 0)}},
      {"NoteOn(60, 100)", {Msg(0x90, 60, 100)}},
      {"NoteOff(127, 0)", {Msg(0x80, 127, 0)}},
      {"PercussionNoteOn(\"cowbell\", 100)", {Msg(0x99, 56, 100)}},
      {"PercussionNoteOff(35, 64)", {Msg(0x89, 35, 64)}},
      {"NoteSilence(true)", {Msg(0xB0, 120, 0)}},
      {"NoteSilence(false)", {Msg(0xB0, 123, 0)}},
      {"NoteSilence()", {Msg(0xB0, 123, 0)}},
      {"MidiMsg(4294967295)", {0xFFFFFFFFu}},
      {"MidiMsg(0)", {0u}},
  };
  for (const Case& c : cases) EXPECT_EQ(Sends(c.Text), c.Sent) << c.Text;
}

TEST_F(MidiCommands, TheProgramAndVolumeAreReadBack) {
  EXPECT_EQ(S.Eval("SetInstrument(\"viola\")"), "success");
  EXPECT_EQ(S.Eval("GetInstrument()"), "Viola");
  EXPECT_EQ(S.Eval("GetInstrument() = 41"), "true");
  EXPECT_EQ(S.Eval("SetVolume(65535)"), "success");
  EXPECT_EQ(S.Eval("SetVolume(0)"), "success");
  EXPECT_EQ(S.Eval("GetVolume()"), "0");
}

TEST_F(MidiCommands, ArgumentErrorsSendNothing) {
  const char* cases[][2] = {
      {"SetInstrument(128)", "failure: Invalid function arguments."},
      {"SetInstrument(\"Kazoo\")", "failure: Unknown instrument \"Kazoo\"."},
      {"NoteOn(60, 128)", "failure: Invalid function arguments."},
      {"NoteOn(60)", "failure: Too few arguments. A required argument of type integer is missing."},
      {"PercussionNoteOn(34, 100)", "failure: Invalid function arguments."},
      {"PercussionNoteOff(\"violin\", 1)", "failure: Unknown percussion instrument \"violin\"."},
      {"SetVolume(65536)", "failure: Invalid function arguments."},
      {"MidiMsg(4294967296)", "failure: Invalid function arguments."},
      {"NoteSilence(true, 1)", "failure: Too many arguments."},
  };
  for (const auto& c : cases) EXPECT_EQ(Sends(c[0], c[1]), std::vector<uint32_t>()) << c[0];
}

// A front end that declines the MIDI commands (or answers without filling the value) gives a plain failure.
TEST(MidiDeclined, CommandsNobodyCarriesOutFail) {
  TKernelSession s;
  bool fill = false;
  s.Kernel.SetOnCommand([&](uint32_t ACommand, intptr_t AParam1, intptr_t, intptr_t, intptr_t) -> TCmdRes {
    if (ACommand < pcMidiSetInstrument || ACommand > pcMidiMessage) return TCmdRes::Unhandled();
    if (!fill) return false;
    if (ACommand == pcMidiGetInstrument) *reinterpret_cast<int32_t*>(AParam1) = 200;  // out of range
    return true;
  });
  for (const char* text : {"SetInstrument(1)", "NoteOn(1, 1)", "NoteReset()", "GetInstrument()", "GetVolume()"})
    EXPECT_EQ(s.Eval(text), "failure: ") << text;
  fill = true;
  EXPECT_EQ(s.Eval("GetInstrument()"), "failure: ");
  EXPECT_EQ(s.Eval("GetVolume()"), "failure: ");  // the preset −1 came back
  EXPECT_EQ(s.Eval("NoteReset()"), "success");
}

// PlaySound hands the front end the sound's record for the command's duration; StopSound sends no parameter.
TEST(PlaySound, TheFrontEndGetsTheRecord) {
  TKernelSession s;
  std::vector<uint32_t> seen;
  int32_t frames = -1;
  s.Kernel.SetOnCommand([&](uint32_t ACommand, intptr_t AParam1, intptr_t, intptr_t, intptr_t) -> TCmdRes {
    if (ACommand != pcPlaySound && ACommand != pcStopSound) return TCmdRes::Unhandled();
    seen.push_back(ACommand);
    if (ACommand == pcPlaySound) frames = reinterpret_cast<const TQBSound*>(AParam1)->SampleCount();
    return true;
  });
  EXPECT_EQ(s.Eval("PlaySound(SineTone(400, 0.5, 0.5, 16, 8000))"), "success");
  EXPECT_EQ(s.Eval("StopSound()"), "success");
  EXPECT_EQ(seen, (std::vector<uint32_t>{pcPlaySound, pcStopSound}));
  EXPECT_EQ(frames, 4000);
}

// Computed samples beyond the range of the bit depth saturate at its ends; they never wrap to the other sign.
TEST(SoundSaturation, LoudResultsStopAtFullScale) {
  TKernelSession s;
  const auto samples = [&](const std::string& AText) {
    const auto* v = QBOCast<TQuorbexSound>(s.Kernel.Evaluate(Utf8ToUtf16(AText)));
    std::vector<int64_t> out;
    if (!v) return out;
    const TQBSound& r = v->Value();
    const int bytes = r.BytesPerSample();
    for (int64_t k = 0; k < r.DataSize() / bytes; ++k) {
      const uint8_t* p = r.Bytes() + k * bytes;
      if (bytes == 1) out.push_back(int64_t(p[0]));
      if (bytes == 2) out.push_back(int16_t(uint16_t(p[0] | p[1] << 8)));
      if (bytes == 4) out.push_back(int32_t(uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24)));
    }
    return out;
  };
  // Four frames per period: the crest at frame 1, the trough at frame 3.
  std::vector<int64_t> sum = samples("f ≔ SineTone(1, 1, 4, 16, 4); superpose(f, f, 0, 1, 1)");
  EXPECT_EQ(sum, (std::vector<int64_t>{0, 32767, 0, -32768, 0, 32767, 0, -32768, 0, 32767, 0, -32768, 0, 32767, 0, -32768}));
  EXPECT_EQ(samples("superpose(f, f, 0, 0.75, 0.75)")[1], 32767);
  EXPECT_EQ(samples("superpose(f, f, 0, 1, -1)")[1], 0);
  EXPECT_EQ(samples("ComputeSound(3⋅sin(2⋅π⋅t), t, 0, 1, 1, 4)"),
            (std::vector<int64_t>{0, 2147483647, 0, -2147483647 - 1}));
  EXPECT_EQ(samples("ComputeSound(t, t, 0, 1, 1, 4)"), (std::vector<int64_t>{0, 536870912, 1073741824, 1610612735}));
  // 8-bit samples are stored offset by 128: full-scale positive is 255, full-scale negative 0.
  EXPECT_EQ(samples("ConvertAudio(SineTone(1, 1, 1, 16, 4), 8)"), (std::vector<int64_t>{128, 255, 128, 0}));
  EXPECT_EQ(samples("ConvertAudio(superpose(f, f, 0, 1, 1), 8)")[3], 0);
}

}  // namespace
