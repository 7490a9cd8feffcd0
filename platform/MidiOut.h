// MIDI output devices: the interface the note player sends short messages to, and the FluidSynth
// synthesiser with a General MIDI sound font that renders into the audio output.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QBString.h"

// Result codes; the numbers are the ones the note player's error tables are keyed by.
enum : int {
  MIDI_NOERROR = 0,
  MIDI_BADDEVICEID = 2,
  MIDI_ALLOCATED = 4,
  MIDI_INVALHANDLE = 5,
  MIDI_NOMEM = 7,
  MIDI_NOTSUPPORTED = 8,
  MIDI_INVALPARAM = 11,
  MIDI_STILLPLAYING = 65,
  MIDI_NOTREADY = 67,
  MIDI_NODEVICE = 68,
  MIDI_BADOPENMODE = 70,
};

class MidiOut {
 public:
  virtual ~MidiOut() = default;
  // On failure AReason may say why (empty when the code says it all).
  virtual int Open(String& AReason) = 0;
  virtual int Close() = 0;
  // Status byte in bits 0–7, data bytes in bits 8–15 and 16–23.
  virtual int ShortMsg(uint32_t AMessage) = 0;
  // Left volume in the low word, right volume in the high word (0xFFFF = full).
  virtual int SetVolume(uint32_t AVolume) = 0;
  // All notes off on every channel.
  virtual int Reset() = 0;
};

// The device "device 0" opens: the installed factory, or by default the FluidSynth synthesiser.
using TMidiOutFactory = std::function<std::unique_ptr<MidiOut>()>;
void SetMidiOutFactory(TMidiOutFactory AFactory);
std::unique_ptr<MidiOut> CreateMidiOut();

// The General MIDI sound fonts looked for, in order.
const std::vector<std::string>& DefaultSoundFontPaths();

class TFluidSynth;

// Synthesises with FluidSynth. With AAudible it plays through an audio output stream; without, the
// caller pulls the samples with Render (interleaved stereo, 16-bit, SampleRate frames per second).
class TFluidSynthMidiOut final : public MidiOut {
 public:
  static constexpr int SampleRate = 44100;
  explicit TFluidSynthMidiOut(bool AAudible = true, std::vector<std::string> AFontPaths = DefaultSoundFontPaths());
  ~TFluidSynthMidiOut() override;

  int Open(String& AReason) override;
  int Close() override;
  int ShortMsg(uint32_t AMessage) override;
  int SetVolume(uint32_t AVolume) override;
  int Reset() override;

  void Render(int16_t* AStereo, int AFrames);
  const std::string& FontPath() const { return FFontPath; }

 private:
  bool FAudible;
  std::vector<std::string> FFontPaths;
  std::string FFontPath;
  std::unique_ptr<TFluidSynth> FSynth;
};
