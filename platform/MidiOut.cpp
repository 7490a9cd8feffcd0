// The FluidSynth MIDI device and the choice of MIDI backend.
#include "MidiOut.h"

#include <fluidsynth.h>
#include <sys/stat.h>

#include <cstring>
#include <mutex>

#include "AudioOut.h"

namespace {
// Turns packed MIDI messages into sound with FluidSynth and chooses the MIDI device a caller gets.
// Open finds a sound font, builds the synthesiser and, if audible, opens an audio stream whose
// fill routine renders from it on the device's thread; otherwise the caller pulls samples through
// Render. ShortMsg, SetVolume and Reset act on the same synthesiser, and all three need a
// successful Open first. Close drops the TFluidSynth, which stops the stream before freeing the
// synthesiser.
std::mutex GFactoryLock;
TMidiOutFactory GFactory;

// The gain that SetVolume reaches at 0xFFFF and Open starts with.
constexpr float FullGain = 0.5f;

bool FileExists(const std::string& APath) {
  struct stat st;
  return ::stat(APath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// FluidSynth reports through stderr by default; its warnings are not ours to show.
void QuietLog(int, const char*, void*) {}
}  // namespace

class TFluidSynth {
 public:
  fluid_settings_t* Settings = nullptr;
  fluid_synth_t* Synth = nullptr;
  std::unique_ptr<AudioOut> Output;

  ~TFluidSynth() {
    if (Output) {
      // The stream's fill routine uses Synth through a bare pointer, so the stream must be closed
      // before the synthesiser is deleted.
      Output->Close();
      Output.reset();
    }
    if (Synth) delete_fluid_synth(Synth);
    if (Settings) delete_fluid_settings(Settings);
  }
};

const std::vector<std::string>& DefaultSoundFontPaths() {
  static const std::vector<std::string> paths = {"/usr/share/sounds/sf2/default-GM.sf2",
                                                 "/usr/share/sounds/sf2/TimGM6mb.sf2"};
  return paths;
}

TFluidSynthMidiOut::TFluidSynthMidiOut(bool AAudible, std::vector<std::string> AFontPaths)
    : FAudible(AAudible), FFontPaths(std::move(AFontPaths)) {}

TFluidSynthMidiOut::~TFluidSynthMidiOut() = default;

int TFluidSynthMidiOut::Open(String& AReason) {
  if (FSynth) return MIDI_ALLOCATED;
  FFontPath.clear();
  // Order is preference: the first regular file found is used, and a failed load does not go on to
  // the next path.
  for (const auto& p : FFontPaths)
    if (FileExists(p)) {
      FFontPath = p;
      break;
    }
  if (FFontPath.empty()) {
    std::string list;
    for (const auto& p : FFontPaths) list += (list.empty() ? "" : " or ") + p;
    AReason = Utf8ToUtf16("No General MIDI sound font was found at " + list + ".");
    return MIDI_NODEVICE;
  }
  static std::once_flag quiet;
  // The log functions are global to the library, so one setting serves every device; it comes
  // before the first FluidSynth object so that its creation is quiet too.
  std::call_once(quiet, [] {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      fluid_set_log_function(level, QuietLog, nullptr);
  });
  // Owns everything built so far, so each early return below frees it and FSynth stays empty.
  auto s = std::make_unique<TFluidSynth>();
  s->Settings = new_fluid_settings();
  if (!s->Settings) return MIDI_NOMEM;
  fluid_settings_setnum(s->Settings, "synth.sample-rate", SampleRate);
  // Messages arrive on the caller's thread while the audio thread renders, so the synthesiser has
  // to lock its own calls.
  fluid_settings_setint(s->Settings, "synth.threadsafe-api", 1);
  s->Synth = new_fluid_synth(s->Settings);
  if (!s->Synth) return MIDI_NOMEM;
  if (fluid_synth_sfload(s->Synth, FFontPath.c_str(), 1) == FLUID_FAILED) {
    AReason = Utf8ToUtf16("The sound font " + FFontPath + " could not be loaded.");
    return MIDI_NODEVICE;
  }
  fluid_synth_set_gain(s->Synth, FullGain);
  if (FAudible) {
    TAudioFormat f;
    f.Channels = 2;
    f.SamplesPerSec = SampleRate;
    f.BitsPerSample = 16;
    f.BlockAlign = 4;
    f.AvgBytesPerSec = SampleRate * 4;
    s->Output = CreateAudioOut();
    // The lambda takes the bare pointer because s is moved into FSynth below, which leaves the
    // synthesiser itself in place.
    fluid_synth_t* synth = s->Synth;
    const int code = s->Output->OpenStream(f, [synth](uint8_t* ABuffer, size_t ALength) {
      const int frames = static_cast<int>(ALength / 4);
      // Left samples start at index 0 and right ones at 1, each stepping by 2, which interleaves
      // them in 4-byte frames: 1764 bytes hold 441.
      fluid_synth_write_s16(synth, frames, ABuffer, 0, 2, ABuffer, 1, 2);
    });
    if (code != AO_NOERROR) {
      s->Output.reset();
      AReason = u"The audio output could not be opened.";
      return MIDI_NODEVICE;
    }
  }
  FSynth = std::move(s);
  return MIDI_NOERROR;
}

int TFluidSynthMidiOut::Close() {
  if (!FSynth) return MIDI_INVALHANDLE;
  FSynth.reset();
  return MIDI_NOERROR;
}

int TFluidSynthMidiOut::ShortMsg(uint32_t AMessage) {
  if (!FSynth) return MIDI_INVALHANDLE;
  // The status is in the lowest byte: 0x643C90 gives status 0x90, key 60 and velocity 100, a note
  // on for channel 0.
  const int status = AMessage & 0xFF, d1 = (AMessage >> 8) & 0x7F, d2 = (AMessage >> 16) & 0x7F;
  if (!(status & 0x80)) return MIDI_BADOPENMODE;
  fluid_synth_t* s = FSynth->Synth;
  const int chan = status & 0x0F;
  switch (status & 0xF0) {
    case 0x80: fluid_synth_noteoff(s, chan, d1); break;
    // MIDI treats a note on with velocity 0 as a note off.
    case 0x90: d2 ? fluid_synth_noteon(s, chan, d1, d2) : fluid_synth_noteoff(s, chan, d1); break;
    case 0xA0: fluid_synth_key_pressure(s, chan, d1, d2); break;
    case 0xB0: fluid_synth_cc(s, chan, d1, d2); break;
    case 0xC0: fluid_synth_program_change(s, chan, d1); break;
    case 0xD0: fluid_synth_channel_pressure(s, chan, d1); break;
    // Two 7-bit halves, low one first: 0 and 0x40 give 8192, the centre position.
    case 0xE0: fluid_synth_pitch_bend(s, chan, d1 | (d2 << 7)); break;
    default: break;  // system messages have no meaning for a synthesiser
  }
  // A note off for a key that sounds nowhere is not an error of the device.
  return MIDI_NOERROR;
}

int TFluidSynthMidiOut::SetVolume(uint32_t AVolume) {
  if (!FSynth) return MIDI_INVALHANDLE;
  // One gain for both sides: the louder channel of the two words.
  const uint32_t left = AVolume & 0xFFFF, right = AVolume >> 16;
  // Words of 0x4000 and 0x8000 take the larger, 32768 / 65535, for a gain of about 0.25.
  fluid_synth_set_gain(FSynth->Synth, FullGain * float(std::max(left, right)) / 65535.0f);
  return MIDI_NOERROR;
}

int TFluidSynthMidiOut::Reset() {
  if (!FSynth) return MIDI_INVALHANDLE;
  // Channel -1 means all channels. The notes are released, not cut, so they may still fade out.
  fluid_synth_all_notes_off(FSynth->Synth, -1);
  return MIDI_NOERROR;
}

void TFluidSynthMidiOut::Render(int16_t* AStereo, int AFrames) {
  if (!FSynth) {
    // AStereo must hold two samples per frame; a closed device fills it with silence.
    std::memset(AStereo, 0, sizeof(int16_t) * 2 * AFrames);
    return;
  }
  fluid_synth_write_s16(FSynth->Synth, AFrames, AStereo, 0, 2, AStereo, 1, 2);
}

void SetMidiOutFactory(TMidiOutFactory AFactory) {
  std::lock_guard<std::mutex> g(GFactoryLock);
  GFactory = std::move(AFactory);
}

std::unique_ptr<MidiOut> CreateMidiOut() {
  {
    std::lock_guard<std::mutex> g(GFactoryLock);
    // Called with GFactoryLock held, so the factory must not come back to CreateMidiOut or
    // SetMidiOutFactory.
    if (GFactory) return GFactory();
  }
  return std::make_unique<TFluidSynthMidiOut>();
}
