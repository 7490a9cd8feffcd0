// Single MIDI notes on device 0, the General MIDI instrument, percussion and note names, and the
// number-to-text functions of the month, weekday and instrument display styles.
#pragma once

#include <cstdint>

#include "QBNumErrors.h"
#include "QBNumFormat.h"
#include "QBString.h"

using TMIDIInt = uint8_t;  // 0 … 127

struct TMIDIInstrumentData {
  String InstrumentFamily;
  String InstrumentName;
  bool IsPercussionChannel = false;
  union {
    TMIDIInt ProgramNumber;  // IsPercussionChannel false
    TMIDIInt NoteNumber;     // IsPercussionChannel true: the percussion key
  };
  TMIDIInstrumentData() : ProgramNumber(0) {}
};

class MidiOut;

// The process-wide note player; the kernel drives it on the GUI thread.
class TNotePlayer {
 public:
  static void Init();
  static void CloseHandle();
  static void NoteOn(TMIDIInt ANote, TMIDIInt AVelocity);
  static void NoteOff(TMIDIInt ANote, TMIDIInt AVelocity);
  static void PercussionNoteOn(TMIDIInt AKey, TMIDIInt AVelocity);
  static void PercussionNoteOff(TMIDIInt AKey, TMIDIInt AVelocity);
  static void SetInstrument(TMIDIInt AProgram);
  static void SetVolume(uint16_t AVolume);
  static void Silence();
  static void ForcedSilence();
  static void Reset();
  // A raw short message: status byte in bits 0–7, data bytes in bits 8–15 and 16–23.
  static void SendMessage(uint32_t AMessage);

  static bool IsOpen();
  static uint8_t CurrentInstrument();
  static uint16_t CurrentVolume();
  // The open device (the synthesiser, or a test's double); null while closed.
  static MidiOut* Device();
};

TMIDIInstrumentData GetInstrumentData(uint8_t AProgram);
// Keys 35 … 81; others raise EMIDIException (the key map has no instrument there).
TMIDIInstrumentData GetPercussionInstrumentData(uint8_t AKey);

String MidiFamilyName(int AFamily);     // 0 … 15
String MidiProgramName(int AProgram);   // 0 … 127
String MidiPercussionName(int AKey);    // 35 … 81
// Pitch class and subscript octave: 60 is "C₄", 69 "A₄". Notes outside 0 … 127 raise.
String MidiNoteName(int ANote);

using TFormatStyleFunc = String (*)(const TFormatOptions& AFormatOptions, long double AValue);
bool TryGetFormatStyleFunc(TFormatStyle AStyle, TFormatStyleFunc& AFunc);
