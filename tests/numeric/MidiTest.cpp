// Note player messages (through a recording device), the synthesiser, instrument tables and styles.
#include <gtest/gtest.h>

#include <cmath>

#include "MidiOut.h"
#include "qbmidi.h"

namespace {

// Records what the note player sends; a code can be set to make the next calls fail.
struct Recording {
  // Each entry is the packed word exactly as the player sent it: status in the low byte, first
  // data byte above it, second above that. NoteOn(60, 100) arrives as 0x643C90, that is 0x90, 0x3C
  // = 60, 0x64 = 100.
  std::vector<uint32_t> Messages;
  std::vector<uint32_t> Volumes;
  int Resets = 0;
  int OpenCode = MIDI_NOERROR, SendCode = MIDI_NOERROR, VolumeCode = MIDI_NOERROR, CloseCode = MIDI_NOERROR;
};

// Holds a reference to the fixture's Recording, so a test can change a result code while the
// device is open and can still read the log after the device is closed. The Recording must outlive
// the device.
class RecordingMidiOut : public MidiOut {
 public:
  explicit RecordingMidiOut(Recording& r) : R(r) {}
  int Open(String&) override { return R.OpenCode; }
  int Close() override { return R.CloseCode; }
  int ShortMsg(uint32_t m) override {
    // The code is tested before the word is stored, so a failing send leaves no entry in Messages;
    // SetVolume does the same with Volumes.
    if (R.SendCode) return R.SendCode;
    R.Messages.push_back(m);
    return MIDI_NOERROR;
  }
  int SetVolume(uint32_t v) override {
    if (R.VolumeCode) return R.VolumeCode;
    R.Volumes.push_back(v);
    return MIDI_NOERROR;
  }
  int Reset() override {
    ++R.Resets;
    return MIDI_NOERROR;
  }
  Recording& R;
};

// Runs f and returns the text of the EMIDIException it raises, or an empty string when it raises
// nothing. Exceptions of other types pass through and fail the test.
std::string Error(const std::function<void()>& f) {
  try {
    f();
  } catch (const EMIDIException& e) {
    return Utf16ToUtf8(e.Message());
  }
  return "";
}

class NotePlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The factory captures the fixture, so each device it makes writes to this test's R. It must
    // therefore be removed before the fixture is destroyed.
    SetMidiOutFactory([this] { return std::make_unique<RecordingMidiOut>(R); });
  }
  void TearDown() override {
    // The player's state is static and would carry over into the next test, so the device is
    // closed here. The codes are cleared first, because a CloseCode left over from the test would
    // make CloseHandle raise; the assignment keeps the same object, so the device's reference
    // stays valid.
    R = Recording();
    TNotePlayer::CloseHandle();
    SetMidiOutFactory(nullptr);
  }
  Recording R;
};

TEST_F(NotePlayerTest, ShortMessages) {
  TNotePlayer::NoteOn(60, 100);  // nothing open: nothing sent, nothing raised
  // Without a device the number is still remembered, though no message goes out. Init then
  // replaces the 5 with program 0, which is the single message expected below, and sets full
  // volume.
  TNotePlayer::SetInstrument(5);
  EXPECT_EQ(TNotePlayer::CurrentInstrument(), 5);
  TNotePlayer::Init();
  EXPECT_TRUE(TNotePlayer::IsOpen());
  EXPECT_EQ(R.Messages, (std::vector<uint32_t>{0x0000C0}));
  EXPECT_EQ(R.Volumes, (std::vector<uint32_t>{0xFFFFFFFF}));
  EXPECT_EQ(TNotePlayer::CurrentInstrument(), 0);
  EXPECT_EQ(TNotePlayer::CurrentVolume(), 0xFFFF);
  R.Messages.clear();
  TNotePlayer::NoteOn(60, 100);
  TNotePlayer::NoteOff(60, 64);
  TNotePlayer::PercussionNoteOn(38, 127);
  TNotePlayer::PercussionNoteOff(38, 0);
  TNotePlayer::SetInstrument(40);
  TNotePlayer::Silence();
  TNotePlayer::ForcedSilence();
  // Melodic messages use channel 0 (0x90, 0x80, 0xC0) and percussion uses channel index 9 (0x99,
  // 0x89). The two silences are controller messages: Silence sends controller 0x7B and
  // ForcedSilence controller 0x78.
  EXPECT_EQ(R.Messages, (std::vector<uint32_t>{0x643C90, 0x403C80, 0x7F2699, 0x002689, 0x0028C0, 0x007BB0, 0x0078B0}));
  TNotePlayer::SetVolume(0x1234);
  // The 16-bit volume is repeated in both halves of the device's 32-bit word.
  EXPECT_EQ(R.Volumes.back(), 0x12341234u);
  EXPECT_EQ(TNotePlayer::CurrentVolume(), 0x1234);
  TNotePlayer::Reset();
  EXPECT_EQ(R.Resets, 1);
  TNotePlayer::CloseHandle();
  EXPECT_FALSE(TNotePlayer::IsOpen());
  R.Messages.clear();
  // On a closed player these calls do nothing and raise nothing. SetVolume(1) does not even change
  // the remembered volume, unlike SetInstrument above, which keeps its number without a device.
  TNotePlayer::Silence();
  TNotePlayer::Reset();
  TNotePlayer::SetVolume(1);
  EXPECT_TRUE(R.Messages.empty());
  EXPECT_EQ(R.Resets, 1);
  EXPECT_EQ(TNotePlayer::CurrentVolume(), 0x1234);
}

TEST_F(NotePlayerTest, DeviceErrorTexts) {
  R.OpenCode = MIDI_NODEVICE;
  EXPECT_EQ(Error(TNotePlayer::Init), "TNotePlayer.Init: No MIDI port was found.");
  EXPECT_FALSE(TNotePlayer::IsOpen());
  // A code without a text of its own is printed in hexadecimal, so 0x3F appears as 3F.
  R.OpenCode = 0x3F;
  EXPECT_EQ(Error(TNotePlayer::Init), "TNotePlayer.Init: Unknown error (Code: 3F).");
  R.OpenCode = MIDI_NOERROR;
  // Init itself sends a program change and a volume, so the player is opened while all codes are
  // clear; the failures are switched on afterwards.
  TNotePlayer::Init();
  // The expected prefix names the method that failed. PercussionNoteOff reports itself as NoteOff.
  struct Case {
    int code;
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {MIDI_NOTREADY, [] { TNotePlayer::NoteOn(1, 1); }, "TNotePlayer.NoteOn: The hardware is busy with other data."},
      {MIDI_INVALHANDLE, [] { TNotePlayer::PercussionNoteOff(40, 1); },
       "TNotePlayer.NoteOff: The specified device handle is invalid."},
      {MIDI_BADOPENMODE, [] { TNotePlayer::Silence(); },
       "TNotePlayer.Silence: The application sent a message without a status byte to a stream handle."},
      {0x2A, [] { TNotePlayer::SetInstrument(3); }, "TNotePlayer.SetInstrument: Unknown error (Code: 2A)."},
      {0x2A, [] { TNotePlayer::ForcedSilence(); }, "TNotePlayer.ForcedSilence: Unknown error (Code: 2A)."},
  };
  for (const Case& c : cases) {
    R.SendCode = c.code;
    EXPECT_EQ(Error(c.call), c.message);
  }
  R.SendCode = 0;
  R.VolumeCode = MIDI_NOTSUPPORTED;
  EXPECT_EQ(Error([] { TNotePlayer::SetVolume(5); }), "TNotePlayer.SetVolume: The function is not supported.");
  // The remembered volume changes only when the device accepts the new one, so it is still the
  // full volume set by Init.
  EXPECT_EQ(TNotePlayer::CurrentVolume(), 0xFFFF);
  R.CloseCode = MIDI_STILLPLAYING;
  EXPECT_EQ(Error(TNotePlayer::CloseHandle), "TNotePlayer.CloseHandle: Buffers are still in the queue.");
  // A failed close keeps the device, so the player still counts as open and the close can be
  // repeated, as TearDown does once the code is cleared.
  EXPECT_TRUE(TNotePlayer::IsOpen());
  R.CloseCode = MIDI_NOERROR;
}

TEST_F(NotePlayerTest, MissingSoundFontSaysWhy) {
  // Replaces the fixture's factory with the real synthesiser and a sound font path that does not
  // exist. The reason that Open writes to its String parameter must end up behind the text of the
  // error code.
  SetMidiOutFactory([] {
    return std::make_unique<TFluidSynthMidiOut>(false, std::vector<std::string>{"/nonexistent/a.sf2"});
  });
  EXPECT_EQ(Error(TNotePlayer::Init),
            "TNotePlayer.Init: No MIDI port was found. No General MIDI sound font was found at /nonexistent/a.sf2.");
  EXPECT_FALSE(TNotePlayer::IsOpen());
}

TEST(FluidSynthTest, RendersAnAudibleNote) {
  TFluidSynthMidiOut synth(false);
  String reason;
  ASSERT_EQ(synth.Open(reason), MIDI_NOERROR) << Utf16ToUtf8(reason);
  // Render is asked for 4410 frames of two samples each, hence twice as many elements.
  std::vector<int16_t> buf(2 * 4410);
  synth.Render(buf.data(), 4410);
  int silence = 0;
  for (int16_t v : buf) silence = std::max(silence, std::abs(int(v)));
  EXPECT_LT(silence, 50);  // at most dither before any note
  EXPECT_EQ(synth.ShortMsg(0x0000C0), MIDI_NOERROR);
  EXPECT_EQ(synth.ShortMsg(0x7F4590), MIDI_NOERROR);  // A4, full velocity
  int peak = 0;
  // The peak is taken over three blocks, so the note need not reach its full level within the
  // first.
  for (int block = 0; block < 3; ++block) {
    synth.Render(buf.data(), 4410);
    for (int16_t v : buf) peak = std::max(peak, std::abs(int(v)));
  }
  EXPECT_GT(peak, 1000);
  EXPECT_EQ(synth.ShortMsg(0x45), MIDI_BADOPENMODE);  // no status byte
  EXPECT_EQ(synth.Close(), MIDI_NOERROR);
  EXPECT_EQ(synth.ShortMsg(0x7F4590), MIDI_INVALHANDLE);
}

TEST(MidiTablesTest, InstrumentsAndPercussion) {
  struct Case {
    int program;
    const char16_t *family, *name;
  } cases[] = {{0, u"Piano", u"Acoustic Grand Piano"}, {40, u"Strings", u"Violin"},
               {80, u"Synth Lead", u"Lead 1 (square)"}, {127, u"Sound Effects", u"Gunshot"}};
  for (const Case& c : cases) {
    TMIDIInstrumentData d = GetInstrumentData(uint8_t(c.program));
    EXPECT_EQ(d.InstrumentFamily, c.family);
    EXPECT_EQ(d.InstrumentName, c.name);
    EXPECT_FALSE(d.IsPercussionChannel);
    EXPECT_EQ(d.ProgramNumber, c.program);
  }
  EXPECT_EQ(GetInstrumentData(200).InstrumentName, u"Piccolo");  // 200 and 127 = 72
  EXPECT_EQ(GetInstrumentData(200).InstrumentFamily, u"Pipe");  // (200 div 8) and 15 = 9
  TMIDIInstrumentData p = GetPercussionInstrumentData(35);
  EXPECT_EQ(p.InstrumentFamily, u"Percussion channel instrument");
  EXPECT_EQ(p.InstrumentName, u"Acoustic Bass Drum");
  EXPECT_TRUE(p.IsPercussionChannel);
  EXPECT_EQ(p.NoteNumber, 35);
  EXPECT_EQ(GetPercussionInstrumentData(81).InstrumentName, u"Open Triangle");
  EXPECT_EQ(GetPercussionInstrumentData(56).InstrumentName, u"Cowbell");
  // Keys 35 and 81 are the first and last with an instrument. The keys just outside raise an error
  // instead of wrapping as program numbers do.
  EXPECT_EQ(Error([] { GetPercussionInstrumentData(34); }), "There is no percussion instrument on key 34.");
  EXPECT_EQ(Error([] { GetPercussionInstrumentData(82); }), "There is no percussion instrument on key 82.");
}

TEST(MidiTablesTest, NoteNames) {
  // The octave is note div 12 − 1: 69 = 5·12 + 9 gives A in octave 4, while 11 and 12 lie on
  // either side of the step from octave −1 to 0.
  struct Case {
    int note;
    const char16_t* name;
  } cases[] = {{69, u"A₄"}, {1, u"C♯₋₁"}, {0, u"C₋₁"}, {60, u"C₄"}, {127, u"G₉"}, {11, u"B₋₁"}, {12, u"C₀"}};
  for (const Case& c : cases) EXPECT_EQ(MidiNoteName(c.note), c.name) << c.note;
  EXPECT_EQ(MidiNoteName(69), String(u"A\u2084"));
}

String Styled(TFormatStyle style, long double v) {
  TFormatStyleFunc f = nullptr;
  // EXPECT_TRUE does not stop the function, so f may still be null on the next line and is checked
  // before the call.
  EXPECT_TRUE(TryGetFormatStyleFunc(style, f));
  return f ? f(DefaultFormatOptions, v) : u"";
}

TEST(MidiTablesTest, FormatStyles) {
  TFormatStyleFunc f = nullptr;
  EXPECT_FALSE(TryGetFormatStyleFunc(fsDefault, f));
  EXPECT_EQ(Styled(fsMidiInstrument, 40), u"Violin");
  // The style names only whole numbers from 0 to 127 and formats others as plain numbers; 128 is
  // not wrapped to 0, although GetInstrumentData wraps its argument.
  EXPECT_EQ(Styled(fsMidiInstrument, 128), RealToStr(DefaultFormatOptions, 128));
  EXPECT_EQ(Styled(fsMidiInstrument, 2.5L), RealToStr(DefaultFormatOptions, 2.5L));
  EXPECT_EQ(Styled(fsMidiInstrument, -1), RealToStr(DefaultFormatOptions, -1));
  // Names come from the user's locale; what is fixed is the cycle and the fallbacks.
  const String january = Styled(fsMonth, 1), monday = Styled(fsDayOfWeek, 1);
  EXPECT_FALSE(january.empty());
  // Months repeat after 12 and weekdays after 7, so 13 is January again and 8 is Monday again.
  EXPECT_EQ(Styled(fsMonth, 13), january);
  EXPECT_NE(Styled(fsMonth, 2), january);
  EXPECT_EQ(Styled(fsDayOfWeek, 8), monday);
  EXPECT_NE(Styled(fsDayOfWeek, 7), monday);
  EXPECT_EQ(Styled(fsMonth, 0), u"0");
  // The cycle does not extend to zero or below: −11 ≡ 1 (mod 12) and −6 ≡ 1 (mod 7), yet both are
  // printed as numbers, with an ASCII minus.
  EXPECT_EQ(Styled(fsMonth, -11), u"-11");
  EXPECT_EQ(Styled(fsDayOfWeek, -6), u"-6");
  EXPECT_EQ(Styled(fsMonth, 1.5L), RealToStr(DefaultFormatOptions, 1.5L));
  // Neither 1e30 nor NaN fits a 64-bit integer, so both must take the fallback rather than be
  // reduced to a weekday.
  EXPECT_EQ(Styled(fsDayOfWeek, 1e30L), RealToStr(DefaultFormatOptions, 1e30L));
  EXPECT_EQ(Styled(fsDayOfWeek, std::nanl("")), RealToStr(DefaultFormatOptions, std::nanl("")));
  // Under the C locale (the usual test environment) the names are the English ones.
  auto plain = [](const char* var) {
    const char* v = std::getenv(var);
    return !v || !*v || std::string(v) == "C" || std::string(v) == "C.UTF-8" || std::string(v) == "POSIX";
  };
  // LC_ALL overrides LC_TIME, which overrides LANG. With all three plain, none of them can select
  // another language.
  if (plain("LC_ALL") && plain("LC_TIME") && plain("LANG")) {
    EXPECT_EQ(january, u"January");
    EXPECT_EQ(monday, u"Monday");
    EXPECT_EQ(Styled(fsDayOfWeek, 7), u"Sunday");
  }
}

}  // namespace
