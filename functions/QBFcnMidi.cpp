// MIDI functions: the melodic instrument and the volume, notes on the melodic and the percussion channel,
// silence, reset and raw messages, all sent as kernel commands; instrument data and note names looked up here.
// Every argument is checked before a command is sent; a command nobody carries out gives a plain failure.
#include "QBArgCursor.h"
#include "QBArgErrors.h"
#include "QBCharClass.h"
#include "QBFailures.h"
#include "QBFcnMgr.h"
#include "QBKernelChannel.h"
#include "QBMessages.h"
#include "QBStructValues.h"
#include "QBValueFactories.h"
#include "qbmidi.h"

namespace {

constexpr int32_t MaxMidiValue = 127;
constexpr int32_t FirstPercussionKey = 35, LastPercussionKey = 81;

// A number in AFirst..ALast gives itself, a name (any case) its number through ANameOf; else the errors.
template <String (*ANameOf)(int)>
TArgCursor ReadMidiNumberOrName(const TArgCursor& AArgs, int32_t& AValue, int32_t AFirst, int32_t ALast,
                                TMsg AUnknownName) {
  TQuorbexObject* v;
  const TArgCursor next = AArgs.GetObject(v);
  if (const auto* s = QBOCast<TQuorbexString>(v)) {
    const String wanted = TextToLower(s->Value());
    for (int32_t k = AFirst; k <= ALast; ++k)
      if (TextToLower(ANameOf(k)) == wanted) {
        AValue = k;
        return next;
      }
    Raise(AUnknownName, s->Value());
  }
  int32_t n;
  if (!v || !v->Is<TQuorbexNumber>() || !v->TryToInt32(n) || n < AFirst || n > ALast) RaiseInvalidFcnArgs();
  AValue = n;
  return next;
}

TArgCursor InstrumentFromArg(const TArgCursor& AArgs, int32_t& AProgram) {
  return ReadMidiNumberOrName<MidiProgramName>(AArgs, AProgram, 0, MaxMidiValue, TMsg::UnknownInstrument);
}

TArgCursor PercussionKeyFromArg(const TArgCursor& AArgs, int32_t& AKey) {
  return ReadMidiNumberOrName<MidiPercussionName>(AArgs, AKey, FirstPercussionKey, LastPercussionKey,
                                                  TMsg::UnknownPercussionInstrument);
}

// A non-negative integer no larger than AMax.
TArgCursor GetBoundedInt(const TArgCursor& AArgs, int32_t& AValue, int32_t AMax) {
  const TArgCursor next = AArgs.GetNonNegativeInt32(AValue);
  if (AValue > AMax) RaiseInvalidFcnArgs();
  return next;
}

TQBObjectPtr InstrumentStruct(const TMIDIInstrumentData& AData, const String& ANumberName) {
  std::vector<TQBObjectPtr> values;
  values.push_back(NewString(AData.InstrumentFamily));
  values.push_back(NewString(AData.InstrumentName));
  values.push_back(NewBoolean(AData.IsPercussionChannel));
  values.push_back(NewInteger(AData.IsPercussionChannel ? AData.NoteNumber : AData.ProgramNumber));
  return TQuorbexStructure::CreateWithValue({u"InstrumentFamily", u"InstrumentName", u"IsPercussionChannel", ANumberName},
                                            std::move(values));
}

}  // namespace

// The functions that send one command and answer whether it was carried out.
class TQBMidiCommandFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  void Send(TPerformCommand ACommand, intptr_t AParam1 = 0, intptr_t AParam2 = 0) {
    Value = TQuorbexSuccessIndication::CreateWithValue(GetContext().Perform(ACommand, AParam1, AParam2, 0, 0));
  }
  // A getter's command fills an integer preset to −1; out of 0..AMax (or not carried out) is a plain failure.
  bool Query(TPerformCommand ACommand, int32_t AMax, int32_t& AValue) {
    AValue = -1;
    const bool done = GetContext().Perform(ACommand, reinterpret_cast<intptr_t>(&AValue), 0, 0, 0);
    if (done && AValue >= 0 && AValue <= AMax) return true;
    Value = TQuorbexSuccessIndication::CreateWithValue(false);
    return false;
  }
};

class FCN_SetInstrument : public TQBMidiCommandFunction {
  QB_NODE_CLASS(FCN_SetInstrument, TQBMidiCommandFunction)
 protected:
  void SimpleFunction() override {
    int32_t program;
    InstrumentFromArg(ArgCursor(), program).CheckNoMoreArgs();
    Send(pcMidiSetInstrument, program);
  }
};
QB_REGISTER_FUNCTION(FCN_SetInstrument, FunctionAttribute(u"SetInstrument"), CategoryAttribute(fcMIDI))

// The program comes back shown by its instrument name.
class FCN_GetInstrument : public TQBMidiCommandFunction {
  QB_NODE_CLASS(FCN_GetInstrument, TQBMidiCommandFunction)
 protected:
  void SimpleFunction() override {
    ArgCursor().CheckNoMoreArgs();
    int32_t program;
    if (Query(pcMidiGetInstrument, MaxMidiValue, program)) Value = NewIntegerWithStyle(fsMidiInstrument, program);
  }
};
QB_REGISTER_FUNCTION(FCN_GetInstrument, FunctionAttribute(u"GetInstrument"), CategoryAttribute(fcMIDI))

class FCN_SetVolume : public TQBMidiCommandFunction {
  QB_NODE_CLASS(FCN_SetVolume, TQBMidiCommandFunction)
 protected:
  void SimpleFunction() override {
    int32_t volume;
    GetBoundedInt(ArgCursor(), volume, 65535).CheckNoMoreArgs();
    Send(pcMidiSetVolume, volume);
  }
};
QB_REGISTER_FUNCTION(FCN_SetVolume, FunctionAttribute(u"SetVolume"), CategoryAttribute(fcMIDI))

class FCN_GetVolume : public TQBMidiCommandFunction {
  QB_NODE_CLASS(FCN_GetVolume, TQBMidiCommandFunction)
 protected:
  void SimpleFunction() override {
    ArgCursor().CheckNoMoreArgs();
    int32_t volume;
    if (Query(pcMidiGetVolume, 65535, volume)) Value = NewInteger(volume);
  }
};
QB_REGISTER_FUNCTION(FCN_GetVolume, FunctionAttribute(u"GetVolume"), CategoryAttribute(fcMIDI))

// A note and a velocity on the melodic channel (APercussion false) or a percussion key and a velocity.
template <TPerformCommand ACommand, bool APercussion>
class TQBNoteFunction : public TQBMidiCommandFunction {
 public:
  using TQBMidiCommandFunction::TQBMidiCommandFunction;

 protected:
  void SimpleFunction() override {
    int32_t note, velocity;
    const TArgCursor c = APercussion ? PercussionKeyFromArg(ArgCursor(), note) : GetBoundedInt(ArgCursor(), note, MaxMidiValue);
    GetBoundedInt(c, velocity, MaxMidiValue).CheckNoMoreArgs();
    Send(ACommand, note, velocity);
  }
};

#define QB_NOTE_FUNCTION(Cls, Command, Percussion, Name)                      \
  class Cls : public TQBNoteFunction<Command, Percussion> {                   \
    QB_NODE_CLASS(Cls, TQBNoteFunction<Command, Percussion>)                  \
  };                                                                          \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcMIDI))

QB_NOTE_FUNCTION(FCN_NoteOn, pcMidiNoteOn, false, u"NoteOn")
QB_NOTE_FUNCTION(FCN_NoteOff, pcMidiNoteOff, false, u"NoteOff")
QB_NOTE_FUNCTION(FCN_PNoteOn, pcMidiPercussionNoteOn, true, u"PercussionNoteOn")
QB_NOTE_FUNCTION(FCN_PNoteOff, pcMidiPercussionNoteOff, true, u"PercussionNoteOff")

// NoteSilence([forced]): all notes off, or with forced all sound off at once.
class FCN_NoteSilence : public TQBMidiCommandFunction {
  QB_NODE_CLASS(FCN_NoteSilence, TQBMidiCommandFunction)
 protected:
  void SimpleFunction() override {
    bool forced;
    ArgCursor().GetBooleanOpt(forced, false).CheckNoMoreArgs();
    Send(forced ? pcMidiForcedSilence : pcMidiSilence);
  }
};
QB_REGISTER_FUNCTION(FCN_NoteSilence, FunctionAttribute(u"NoteSilence"), CategoryAttribute(fcMIDI))

class FCN_NoteReset : public TQBMidiCommandFunction {
  QB_NODE_CLASS(FCN_NoteReset, TQBMidiCommandFunction)
 protected:
  void SimpleFunction() override {
    ArgCursor().CheckNoMoreArgs();
    Send(pcMidiReset);
  }
};
QB_REGISTER_FUNCTION(FCN_NoteReset, FunctionAttribute(u"NoteReset"), CategoryAttribute(fcMIDI))

// MidiMsg(m): a short message sent unchanged (status in the low byte, then the two data bytes).
class FCN_MidiMsg : public TQBMidiCommandFunction {
  QB_NODE_CLASS(FCN_MidiMsg, TQBMidiCommandFunction)
 protected:
  void SimpleFunction() override {
    int64_t message;
    ArgCursor().GetNonNegativeInt64(message).CheckNoMoreArgs();
    if (message > int64_t(UINT32_MAX)) RaiseInvalidFcnArgs();
    Send(pcMidiMessage, static_cast<intptr_t>(message));
  }
};
QB_REGISTER_FUNCTION(FCN_MidiMsg, FunctionAttribute(u"MidiMsg"), CategoryAttribute(fcMIDI))

class FCN_InstrumentInfo : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_InstrumentInfo, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    int32_t program;
    InstrumentFromArg(ArgCursor(), program).CheckNoMoreArgs();
    Value = InstrumentStruct(GetInstrumentData(static_cast<uint8_t>(program)), u"ProgramNumber");
  }
};
QB_REGISTER_FUNCTION(FCN_InstrumentInfo, FunctionAttribute(u"InstrumentInfo"), CategoryAttribute(fcMIDI))

class FCN_PInstrumentInfo : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_PInstrumentInfo, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    int32_t key;
    PercussionKeyFromArg(ArgCursor(), key).CheckNoMoreArgs();
    Value = InstrumentStruct(GetPercussionInstrumentData(static_cast<uint8_t>(key)), u"NoteNumber");
  }
};
QB_REGISTER_FUNCTION(FCN_PInstrumentInfo, FunctionAttribute(u"PercussionInstrumentInfo"), CategoryAttribute(fcMIDI))

// NoteName(n): pitch class and octave in subscript digits, 60 is "C₄".
class FCN_NoteName : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_NoteName, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    int32_t note;
    GetBoundedInt(ArgCursor(), note, MaxMidiValue).CheckNoMoreArgs();
    Value = NewString(MidiNoteName(note));
  }
};
QB_REGISTER_FUNCTION(FCN_NoteName, FunctionAttribute(u"NoteName"), CategoryAttribute(fcMIDI))
