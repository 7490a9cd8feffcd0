// The note player over the platform's MIDI device, the General MIDI tables and the display styles.
#include "qbmidi.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <cmath>
#include <memory>

#include "MidiOut.h"
#include "QBFormat.h"

namespace {

// Plays notes by sending short messages to one process-wide device, and turns program, key and
// note numbers into names. Init opens a device, stores it in GDevice only once that succeeded, and
// then sends the starting instrument and volume. The note methods go through Send, which does
// nothing while no device is open, and device error codes become EMIDIException. The name lookups
// and the display style functions read only constant tables and the locale's names, so they work
// without a device.
const char16_t* const Families[16] = {u"Piano",        u"Chromatic Percussion", u"Organ",       u"Guitar",
                                      u"Bass",         u"Strings",              u"Ensemble",    u"Brass",
                                      u"Reed",         u"Pipe",                 u"Synth Lead",  u"Synth Pad",
                                      u"Synth Effects", u"Ethnic",              u"Percussive",  u"Sound Effects"};

// The 128 programs followed by the percussion keys 35 … 81 (key k is entry k + 93).
const char16_t* const Names[128 + 47] = {
    u"Acoustic Grand Piano", u"Bright Acoustic Piano", u"Electric Grand Piano", u"Honky-tonk Piano",
    u"Electric Piano 1", u"Electric Piano 2", u"Harpsichord", u"Clavi", u"Celesta", u"Glockenspiel", u"Music Box",
    u"Vibraphone", u"Marimba", u"Xylophone", u"Tubular Bells", u"Dulcimer", u"Drawbar Organ", u"Percussive Organ",
    u"Rock Organ", u"Church Organ", u"Reed Organ", u"Accordion", u"Harmonica", u"Tango Accordion",
    u"Acoustic Guitar (nylon)", u"Acoustic Guitar (steel)", u"Electric Guitar (jazz)", u"Electric Guitar (clean)",
    u"Electric Guitar (muted)", u"Overdriven Guitar", u"Distortion Guitar", u"Guitar harmonics", u"Acoustic Bass",
    u"Electric Bass (finger)", u"Electric Bass (pick)", u"Fretless Bass", u"Slap Bass 1", u"Slap Bass 2",
    u"Synth Bass 1", u"Synth Bass 2", u"Violin", u"Viola", u"Cello", u"Contrabass", u"Tremolo Strings",
    u"Pizzicato Strings", u"Orchestral Harp", u"Timpani", u"String Ensemble 1", u"String Ensemble 2",
    u"SynthStrings 1", u"SynthStrings 2", u"Choir Aahs", u"Voice Oohs", u"Synth Voice", u"Orchestra Hit",
    u"Trumpet", u"Trombone", u"Tuba", u"Muted Trumpet", u"French Horn", u"Brass Section", u"SynthBrass 1",
    u"SynthBrass 2", u"Soprano Sax", u"Alto Sax", u"Tenor Sax", u"Baritone Sax", u"Oboe", u"English Horn",
    u"Bassoon", u"Clarinet", u"Piccolo", u"Flute", u"Recorder", u"Pan Flute", u"Blown Bottle", u"Shakuhachi",
    u"Whistle", u"Ocarina", u"Lead 1 (square)", u"Lead 2 (sawtooth)", u"Lead 3 (calliope)", u"Lead 4 (chiff)",
    u"Lead 5 (charang)", u"Lead 6 (voice)", u"Lead 7 (fifths)", u"Lead 8 (bass + lead)", u"Pad 1 (new age)",
    u"Pad 2 (warm)", u"Pad 3 (polysynth)", u"Pad 4 (choir)", u"Pad 5 (bowed)", u"Pad 6 (metallic)", u"Pad 7 (halo)",
    u"Pad 8 (sweep)", u"FX 1 (rain)", u"FX 2 (soundtrack)", u"FX 3 (crystal)", u"FX 4 (atmosphere)",
    u"FX 5 (brightness)", u"FX 6 (goblins)", u"FX 7 (echoes)", u"FX 8 (sci-fi)", u"Sitar", u"Banjo", u"Shamisen",
    u"Koto", u"Kalimba", u"Bag pipe", u"Fiddle", u"Shanai", u"Tinkle Bell", u"Agogo", u"Steel Drums", u"Woodblock",
    u"Taiko Drum", u"Melodic Tom", u"Synth Drum", u"Reverse Cymbal", u"Guitar Fret Noise", u"Breath Noise",
    u"Seashore", u"Bird Tweet", u"Telephone Ring", u"Helicopter", u"Applause", u"Gunshot",
    // percussion keys 35 … 81
    u"Acoustic Bass Drum", u"Bass Drum 1", u"Side Stick", u"Acoustic Snare", u"Hand Clap", u"Electric Snare",
    u"Low Floor Tom", u"Closed Hi Hat", u"High Floor Tom", u"Pedal Hi-Hat", u"Low Tom", u"Open Hi-Hat",
    u"Low-Mid Tom", u"Hi-Mid Tom", u"Crash Cymbal 1", u"High Tom", u"Ride Cymbal 1", u"Chinese Cymbal", u"Ride Bell",
    u"Tambourine", u"Splash Cymbal", u"Cowbell", u"Crash Cymbal 2", u"Vibraslap", u"Ride Cymbal 2", u"Hi Bongo",
    u"Low Bongo", u"Mute Hi Conga", u"Open Hi Conga", u"Low Conga", u"High Timbale", u"Low Timbale", u"High Agogo",
    u"Low Agogo", u"Cabasa", u"Maracas", u"Short Whistle", u"Long Whistle", u"Short Guiro", u"Long Guiro",
    u"Claves", u"Hi Wood Block", u"Low Wood Block", u"Mute Cuica", u"Open Cuica", u"Mute Triangle",
    u"Open Triangle"};

// The bounds keep key + 93 inside the second part of Names: 35 gives entry 128, the first after
// the programs, and 81 gives 174, the last.
constexpr int FirstPercussionKey = 35, LastPercussionKey = 81;

// Note-player state: the open device and the values the kernel reads back.
std::unique_ptr<MidiOut> GDevice;
// The last program asked for, recorded even while no device is open.
uint8_t GInstrument = 0;
// The last volume the device accepted; a failed or skipped call leaves it alone.
uint16_t GVolume = 0;

[[noreturn]] void Raise(const String& AMessage) { throw EMIDIException(AMessage); }

// Raise does not return, so the cases need no break and an unlisted code reaches the last line.
void RaiseSend(const char16_t* AOp, int ACode) {
  switch (ACode) {
    case MIDI_INVALHANDLE: Raise(Format(u"TNotePlayer.%s: The specified device handle is invalid.", AOp));
    case MIDI_NOTREADY: Raise(Format(u"TNotePlayer.%s: The hardware is busy with other data.", AOp));
    case MIDI_BADOPENMODE:
      Raise(Format(u"TNotePlayer.%s: The application sent a message without a status byte to a stream handle.", AOp));
  }
  Raise(Format(u"TNotePlayer.%s: Unknown error (Code: %x).", AOp, ACode));
}

// Packs the status into the low byte and the data into the next two. The masks keep data to seven
// bits, so that it cannot spill into a neighbouring byte or look like a status. Note 60 at
// velocity 100 with status 0x90 becomes 0x643C90.
void Send(const char16_t* AOp, uint32_t AStatus, uint32_t AData1, uint32_t AData2) {
  if (!GDevice) return;
  const int code = GDevice->ShortMsg(AStatus | (AData1 & 0x7F) << 8 | (AData2 & 0x7F) << 16);
  if (code != MIDI_NOERROR) RaiseSend(AOp, code);
}

// Integer test of the display styles: within the 64-bit range and equal to its rounded value.
bool AsInteger(long double x, int64_t& n) {
  // The comparison is false for NaN as well as for infinities, so the rounding to int64_t below
  // only sees values that fit.
  if (!(std::isgreaterequal(x, -9223372036854775807.0L) && std::islessequal(x, 9223372036854775806.0L))) return false;
  const long double r = std::nearbyintl(x);
  // The tolerance is relative to x. Zero passes because 0 <= 0 holds, while 2.5 is 0.5 away from
  // its rounded value and fails.
  if (!std::islessequal(std::fabs(x - r), 1e-16L * std::fabs(x))) return false;
  n = std::llrintl(r);
  return true;
}

// Month and weekday names of the user's locale (LC_TIME from the environment), read once.
struct TLocaleNames {
  std::array<String, 12> Months;
  std::array<String, 7> Days;  // Monday first
  TLocaleNames() {
    // A separate locale object leaves the program's global locale unchanged. If the environment
    // names an unusable locale, the C locale stands in; if that fails too, the names stay empty
    // and the callers show numbers.
    locale_t loc = newlocale(LC_TIME_MASK, "", locale_t(0));
    if (!loc) loc = newlocale(LC_TIME_MASK, "C", locale_t(0));
    if (!loc) return;
    for (int i = 0; i < 12; ++i) Months[i] = Utf8ToUtf16(nl_langinfo_l(MON_1 + i, loc));
    // DAY_1 is Sunday, so the index is shifted by one: i = 0 reads DAY_1 + 1, Monday, and i = 6
    // wraps to DAY_1, Sunday.
    for (int i = 0; i < 7; ++i) Days[i] = Utf8ToUtf16(nl_langinfo_l(DAY_1 + (i + 1) % 7, loc));
    freelocale(loc);
  }
};

// The static is built on the first call, and C++ guarantees that concurrent first calls build it
// once. Later changes to the environment have no effect.
const TLocaleNames& LocaleNames() {
  static const TLocaleNames names;
  return names;
}

// Values below 1 have no month or day: they show as their number.
String MonthText(const TFormatOptions& AOptions, long double AValue) {
  int64_t n;
  if (!AsInteger(AValue, n)) return RealToStr(AOptions, AValue);
  if (n < 1) return IntToStr(n);
  // Month numbers repeat every twelve: 1 and 13 both give index 0, January.
  const String& name = LocaleNames().Months[(n - 1) % 12];
  return name.empty() ? IntToStr(n) : name;
}

// Works like MonthText with a cycle of seven starting on Monday: 1 and 8 give Monday, 7 gives
// Sunday. Fractions and numbers below 1 show as numbers.
String DayOfWeekText(const TFormatOptions& AOptions, long double AValue) {
  int64_t n;
  if (!AsInteger(AValue, n)) return RealToStr(AOptions, AValue);
  if (n < 1) return IntToStr(n);
  const String& name = LocaleNames().Days[(n - 1) % 7];
  return name.empty() ? IntToStr(n) : name;
}

// Only whole values from 0 to 127 get a name, so the percussion entries that follow in Names are
// not reached; everything else shows as a number.
String MidiInstrumentText(const TFormatOptions& AOptions, long double AValue) {
  int64_t n;
  if (AsInteger(AValue, n) && n >= 0 && n <= 127) return Names[n];
  return RealToStr(AOptions, AValue);
}

// Indexed by the numeric value of TFormatStyle, so the order here must follow the enumeration. The
// null entry stands for a style without a function. The assertion below catches a changed length
// but not a changed order.
const TFormatStyleFunc FormatStyleFuncs[] = {nullptr, MonthText, DayOfWeekText, MidiInstrumentText};
static_assert(sizeof(FormatStyleFuncs) / sizeof(FormatStyleFuncs[0]) == fsMidiInstrument + 1);

}  // namespace

void TNotePlayer::Init() {
  // An open device is closed first. If that raises, Init stops here and the old device stays in
  // GDevice.
  CloseHandle();
  std::unique_ptr<MidiOut> device = CreateMidiOut();
  String reason;
  // Until the open succeeds the device belongs to the local pointer, so a failure destroys it and
  // leaves GDevice null.
  const int code = device->Open(reason);
  if (code != MIDI_NOERROR) {
    String text;
    switch (code) {
      case MIDI_BADDEVICEID: text = u"TNotePlayer.Init: The specified device identifier is out of range."; break;
      case MIDI_ALLOCATED: text = u"TNotePlayer.Init: The specified resource is already allocated."; break;
      case MIDI_NOMEM: text = u"TNotePlayer.Init: The system is unable to allocate or lock memory."; break;
      case MIDI_INVALPARAM: text = u"TNotePlayer.Init: The specified pointer or structure is invalid."; break;
      case MIDI_NODEVICE: text = u"TNotePlayer.Init: No MIDI port was found."; break;
      default: text = Format(u"TNotePlayer.Init: Unknown error (Code: %x).", code);
    }
    if (!reason.empty()) text += u" " + reason;
    Raise(text);
  }
  GDevice = std::move(device);
  // Both calls do their sending through GDevice and so must come after the assignment. If one of
  // them raises, the device remains open.
  SetInstrument(0);
  SetVolume(0xFFFF);
}

// Closing twice is harmless, since the second call returns at once. The device is released only
// when Close reports success; after an error it stays in GDevice, so the call can be repeated.
void TNotePlayer::CloseHandle() {
  if (!GDevice) return;
  const int code = GDevice->Close();
  switch (code) {
    case MIDI_NOERROR: GDevice.reset(); return;
    case MIDI_INVALHANDLE: Raise(u"TNotePlayer.CloseHandle: The specified device handle is invalid.");
    case MIDI_NOMEM: Raise(u"TNotePlayer.CloseHandle: The system is unable to load mapper string description.");
    case MIDI_STILLPLAYING: Raise(u"TNotePlayer.CloseHandle: Buffers are still in the queue.");
  }
  Raise(Format(u"TNotePlayer.CloseHandle: Unknown error (Code: %x).", code));
}

// The low four bits of the status select the channel, here the first one, which is also the
// channel SetInstrument addresses.
void TNotePlayer::NoteOn(TMIDIInt ANote, TMIDIInt AVelocity) { Send(u"NoteOn", 0x90, ANote, AVelocity); }
void TNotePlayer::NoteOff(TMIDIInt ANote, TMIDIInt AVelocity) { Send(u"NoteOff", 0x80, ANote, AVelocity); }
// Status 0x99 addresses the tenth channel, which General MIDI reserves for percussion: the data
// byte picks an instrument by key instead of a pitch.
void TNotePlayer::PercussionNoteOn(TMIDIInt AKey, TMIDIInt AVelocity) { Send(u"NoteOn", 0x99, AKey, AVelocity); }
void TNotePlayer::PercussionNoteOff(TMIDIInt AKey, TMIDIInt AVelocity) { Send(u"NoteOff", 0x89, AKey, AVelocity); }

// The program is recorded before sending, so CurrentInstrument reports it even when no device is
// open or the send raises. Init sets it back to 0.
void TNotePlayer::SetInstrument(TMIDIInt AProgram) {
  GInstrument = AProgram;
  Send(u"SetInstrument", 0xC0, AProgram, 0);
}

void TNotePlayer::SetVolume(uint16_t AVolume) {
  if (!GDevice) return;
  // The multiplication copies the 16-bit level into both halves of the word: 0x8000 becomes
  // 0x80008000.
  const int code = GDevice->SetVolume(uint32_t(AVolume) * 0x10001u);
  switch (code) {
    case MIDI_NOERROR: GVolume = AVolume; return;
    case MIDI_INVALHANDLE: Raise(u"TNotePlayer.SetVolume: The specified device handle is invalid.");
    case MIDI_NOMEM: Raise(u"TNotePlayer.SetVolume: The system is unable to allocate or lock memory.");
    case MIDI_NOTSUPPORTED: Raise(u"TNotePlayer.SetVolume: The function is not supported.");
  }
  Raise(Format(u"TNotePlayer.SetVolume: Unknown error (Code: %x).", code));
}

// Controller 123 is All Notes Off, under which notes may still fade through their release;
// controller 120 below is All Sound Off, which cuts them. Both address the first channel only, not
// percussion.
void TNotePlayer::Silence() { Send(u"Silence", 0xB0, 123, 0); }
void TNotePlayer::ForcedSilence() { Send(u"ForcedSilence", 0xB0, 120, 0); }

// Only the device is reset; the remembered instrument and volume keep their values.
void TNotePlayer::Reset() {
  if (!GDevice) return;
  const int code = GDevice->Reset();
  if (code == MIDI_NOERROR) return;
  if (code == MIDI_INVALHANDLE) Raise(u"TNotePlayer.Reset: The specified device handle is invalid.");
  Raise(Format(u"TNotePlayer.Reset: Unknown error (Code: %x).", code));
}

// The message goes out exactly as given, without the masking in Send, and a program change sent
// this way does not update GInstrument.
void TNotePlayer::SendMessage(uint32_t AMessage) {
  if (!GDevice) return;
  const int code = GDevice->ShortMsg(AMessage);
  if (code != MIDI_NOERROR) RaiseSend(u"SendMessage", code);
}

bool TNotePlayer::IsOpen() { return GDevice != nullptr; }
uint8_t TNotePlayer::CurrentInstrument() { return GInstrument; }
uint16_t TNotePlayer::CurrentVolume() { return GVolume; }
// The pointer stays owned by GDevice and dangles after a successful CloseHandle, so it should not
// be kept across that call or Init.
MidiOut* TNotePlayer::Device() { return GDevice.get(); }

TMIDIInstrumentData GetInstrumentData(uint8_t AProgram) {
  TMIDIInstrumentData d;
  // Both indices wrap at 128 and so stay in step: 200 gives family 25 & 15 = 9 and name 72, Pipe
  // and Piccolo. ProgramNumber keeps the 200.
  d.InstrumentFamily = Families[(AProgram / 8) & 15];
  d.InstrumentName = Names[AProgram & 127];
  d.IsPercussionChannel = false;
  d.ProgramNumber = AProgram;
  return d;
}

TMIDIInstrumentData GetPercussionInstrumentData(uint8_t AKey) {
  TMIDIInstrumentData d;
  d.InstrumentFamily = u"Percussion channel instrument";
  // This lookup does the range check for the whole function and raises for keys without an
  // instrument.
  d.InstrumentName = MidiPercussionName(AKey);
  d.IsPercussionChannel = true;
  d.NoteNumber = AKey;
  return d;
}

String MidiFamilyName(int AFamily) {
  if (AFamily < 0 || AFamily > 15) Raise(Format(u"There is no instrument family %d.", AFamily));
  return Families[AFamily];
}

String MidiProgramName(int AProgram) {
  if (AProgram < 0 || AProgram > 127) Raise(Format(u"There is no MIDI program %d.", AProgram));
  return Names[AProgram];
}

String MidiPercussionName(int AKey) {
  if (AKey < FirstPercussionKey || AKey > LastPercussionKey)
    Raise(Format(u"There is no percussion instrument on key %d.", AKey));
  return Names[AKey + 93];
}

String MidiNoteName(int ANote) {
  static const char16_t* const classes[12] = {u"C",  u"C\u266F", u"D",  u"D\u266F", u"E",  u"F",
                                              u"F\u266F", u"G", u"G\u266F", u"A", u"A\u266F", u"B"};
  if (ANote < 0 || ANote > 127) Raise(Format(u"There is no MIDI note %d.", ANote));
  String s = classes[ANote % 12];
  // Integer division puts notes 0 … 11 in octave −1: note 60 gives 60 / 12 − 1 = 4, and 127 gives
  // 9, so there is a single digit.
  const int octave = ANote / 12 - 1;
  // U+208B is the subscript minus, and U+2080 onwards are the subscript digits: note 5 becomes
  // F₋₁.
  if (octave < 0) s += u'\u208B';
  for (char c : std::to_string(octave < 0 ? -octave : octave)) s += char16_t(0x2080 + (c - '0'));
  return s;
}

// A style past the table leaves AFunc untouched, while the style with the null entry sets it to
// null; both return false.
bool TryGetFormatStyleFunc(TFormatStyle AStyle, TFormatStyleFunc& AFunc) {
  if (AStyle > fsMidiInstrument) return false;
  AFunc = FormatStyleFuncs[AStyle];
  return AFunc != nullptr;
}
