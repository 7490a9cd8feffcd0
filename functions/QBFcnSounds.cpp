// Sound functions: mixing, appending, echo, scaling and bit-depth conversion, the generators (sine tone, white
// noise, a sound computed from an expression), multichannel assembly, cross-fading, metadata, peak level and
// playback through the front end. The sample arithmetic is the sound record's, which saturates at the bit depth.
#include "QBArgCursor.h"
#include "QBFailures.h"
#include "QBFcnMgr.h"
#include "QBKernelChannel.h"
#include "QBMessages.h"
#include "QBStructValues.h"
#include "QBValueFactories.h"

namespace {

double D(long double x) { return static_cast<double>(x); }

}  // namespace

// superpose(s1, s2[, t[, c1[, c2]]]): s2 mixed into s1 from t seconds on, c1·s1 + c2·s2.
class FCN_SuperposeSounds : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_SuperposeSounds, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQBSound s1, s2;
    long double t, c1, c2;
    ArgCursor().GetSound(s1).GetSound(s2).GetRealOpt(t, 0).GetRealOpt(c1, 0.5).GetRealOpt(c2, 0.5).CheckNoMoreArgs();
    // The argument's record shares its samples; the result gets its own.
    TQBSound r = s1.Clone();
    r.Superpose(s2, D(t), D(c1), D(c2));
    Value = NewSound(r);
  }
};
QB_REGISTER_FUNCTION(FCN_SuperposeSounds, FunctionAttribute(u"superpose"), CategoryAttribute(fcSounds))

class FCN_AppendSound : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_AppendSound, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQBSound s1, s2;
    ArgCursor().GetSound(s1).GetSound(s2).CheckNoMoreArgs();
    s1.Append(s2);  // builds a new buffer
    Value = NewSound(s1);
  }
};
QB_REGISTER_FUNCTION(FCN_AppendSound, FunctionAttribute(u"AppendSound"), CategoryAttribute(fcSounds))

// echo(s[, delay[, intensity]]): one echo, delay seconds later.
class FCN_EchoSound : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_EchoSound, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQBSound s;
    long double delay, intensity;
    ArgCursor().GetSound(s).GetRealOpt(delay, 0.4L).GetRealOpt(intensity, 0.4L).CheckNoMoreArgs();
    Value = NewSound(s.Echo(D(delay), D(intensity)));
  }
};
QB_REGISTER_FUNCTION(FCN_EchoSound, FunctionAttribute(u"echo"), CategoryAttribute(fcSounds))

class FCN_SoundScaleAmplitude : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_SoundScaleAmplitude, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQBSound s;
    long double factor;
    ArgCursor().GetSound(s).GetReal(factor).CheckNoMoreArgs();
    TQBSound r = s.Clone();
    r.ScaleAmplitude(D(factor));
    Value = NewSound(r);
  }
};
QB_REGISTER_FUNCTION(FCN_SoundScaleAmplitude, FunctionAttribute(u"ScaleAmplitude"), CategoryAttribute(fcSounds))

// ConvertAudio(s, bits): the same sound at another bit depth.
class FCN_SoundConvertTo : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_SoundConvertTo, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQBSound s;
    int32_t bits;
    ArgCursor().GetSound(s).GetPositiveInt32(bits).CheckNoMoreArgs();
    Value = NewSound(s.ConvertTo(bits));
  }
};
QB_REGISTER_FUNCTION(FCN_SoundConvertTo, FunctionAttribute(u"ConvertAudio"), CategoryAttribute(fcSounds))

// SineTone([f[, A[, duration[, bits[, rate]]]]]): a mono tone, by default 2 s of 400 Hz at half amplitude.
class FCN_SineTone : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_SineTone, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    long double f, a, duration;
    int32_t bits, rate;
    ArgCursor()
        .GetPositiveRealOpt(f, 400)
        .GetPositiveRealOpt(a, 0.5L)
        .GetPositiveRealOpt(duration, 2)
        .GetPositiveInt32Opt(bits, 32)
        .GetPositiveInt32Opt(rate, 48000)
        .CheckNoMoreArgs();
    Value = NewSound(SineTone(bits, rate, D(f), D(a), D(duration)));
  }
};
QB_REGISTER_FUNCTION(FCN_SineTone, FunctionAttribute(u"SineTone"), CategoryAttribute(fcSounds))

// WhiteNoise([A[, duration[, rate]]]): 32-bit mono noise.
class FCN_WhiteNoise : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_WhiteNoise, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    long double a, duration;
    int32_t rate;
    ArgCursor().GetPositiveRealOpt(a, 0.5L).GetPositiveRealOpt(duration, 2).GetPositiveInt32Opt(rate, 48000)
        .CheckNoMoreArgs();
    Value = NewSound(WhiteNoise(rate, D(a), D(duration)));
  }
};
QB_REGISTER_FUNCTION(FCN_WhiteNoise, FunctionAttribute(u"WhiteNoise"), CategoryAttribute(fcSounds))

// MultichannelAudio(left, right) gives a stereo sound; MultichannelAudio(list, mask) one channel per sound.
class FCN_MultichannelSound : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_MultichannelSound, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexSound* first;
    if (ArgCursor().IsNext(first)) {
      std::vector<TQBSound> sounds(2);
      ArgCursor().GetSound(sounds[0]).GetSound(sounds[1]).CheckNoMoreArgs();
      Value = NewSound(MultichannelSound(sounds, 3));
      return;
    }
    std::vector<TQBSound> sounds;
    int32_t mask;
    ArgCursor().GetSoundArray(sounds).GetInt32(mask).CheckNoMoreArgs();
    Value = NewSound(MultichannelSound(sounds, static_cast<uint32_t>(mask)));
  }
};
QB_REGISTER_FUNCTION(FCN_MultichannelSound, FunctionAttribute(u"MultichannelAudio"), CategoryAttribute(fcSounds))

// FadeSounds(s1, s2[, overlap]): s1 cross-faded into s2 over the last overlap seconds of s1.
class FCN_FadeSounds : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_FadeSounds, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQBSound s1, s2;
    long double overlap;
    ArgCursor().GetSound(s1).GetSound(s2).GetPositiveRealOpt(overlap, 1).CheckNoMoreArgs();
    Value = NewSound(FadeSounds(s1, s2, D(overlap)));
  }
};
QB_REGISTER_FUNCTION(FCN_FadeSounds, FunctionAttribute(u"FadeSounds"), CategoryAttribute(fcSounds))

// ComputeSound(expr, t, t0, t1[, A[, rate]]): expr evaluated in place once per frame with t bound to the
// frame's time from the start of the sound (t0 counts only through the duration t1 − t0).
class FCN_ComputeSound : public TQBFunction {
  QB_NODE_CLASS(FCN_ComputeSound, TQBFunction)
 protected:
  void DoExecute() override {
    CheckMinArgCount(2);
    CheckSymbol(1);
    if (!EvalChildren(2)) return;
    long double t0, t1, a;
    int32_t rate;
    ArgCursor(2).GetReal(t0).GetReal(t1).GetNonNegativeRealOpt(a, 1).GetPositiveInt32Opt(rate, 48000)
        .CheckNoMoreArgs();
    TQBExprNodeList nodes;
    FindSymbolNodes(GetExprChild(0), static_cast<const TQBSymbolExprNode*>(GetExprChild(1))->Symbol, nodes);
    TQBExprNode& expression = *GetExprChild(0);
    Value = NewSound(ComputeSound(
        [&](double t) {
          PopulateSymbolNodes(nodes, NewRealNumber(t));
          expression.Evaluate();
          RaiseIfFailure(expression.Value.get());
          long double y = 0;
          if (!expression.Value || !expression.Value->TryToQBR(y)) Raise(TMsg::WaveDisplacementNotReal);
          return D(y);
        },
        rate, D(a), D(t0), D(t1)));
  }
};
QB_REGISTER_FUNCTION(FCN_ComputeSound, FunctionAttribute(u"ComputeSound"), CategoryAttribute(fcSounds))

// AudioMetadata(s): the format and sizes; a variable is read where it is stored.
class FCN_SoundMetadata : public TQBFunction {
  QB_NODE_CLASS(FCN_SoundMetadata, TQBFunction)
 protected:
  void DoExecute() override {
    TQuorbexSound* sound;
    if (!ExtractRef(0, sound)) return;
    const TQBSound& s = sound->Value();
    std::vector<TQBObjectPtr> values;
    values.push_back(NewRealNumber(s.Duration()));
    values.push_back(NewInteger(s.FSampleFrequency));
    values.push_back(NewInteger(s.SampleCount()));
    values.push_back(NewInteger(s.DataSize()));
    values.push_back(NewInteger(s.FBitsPerSample));
    values.push_back(NewInteger(s.FChannelCount));
    values.push_back(NewInteger(s.FChannelMask));
    Value = TQuorbexStructure::CreateWithValue(
        {u"duration", u"SampleFreq", u"SampleLen", u"ByteLen", u"bitdepth", u"channels", u"ChannelMask"},
        std::move(values));
  }
};
QB_REGISTER_FUNCTION(FCN_SoundMetadata, FunctionAttribute(u"AudioMetadata"), CategoryAttribute(fcSounds),
                     ArgCountAttribute(1))

// SoundMax(s): the largest absolute sample as a fraction of full scale.
class FCN_SoundMax : public TQBFunction {
  QB_NODE_CLASS(FCN_SoundMax, TQBFunction)
 protected:
  void DoExecute() override {
    TQuorbexSound* sound;
    if (!ExtractRef(0, sound)) return;
    Value = NewRealNumber(sound->Value().MaxAmplitude());
  }
};
QB_REGISTER_FUNCTION(FCN_SoundMax, FunctionAttribute(u"SoundMax"), CategoryAttribute(fcSounds), ArgCountAttribute(1))

// The front end plays the record while the command runs only; it takes its own copy to play.
class FCN_PlaySound : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_PlaySound, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQBSound s;
    ArgCursor().GetSound(s).CheckNoMoreArgs();
    Value = TQuorbexSuccessIndication::CreateWithValue(
        GetContext().Perform(pcPlaySound, reinterpret_cast<intptr_t>(&s), 0, 0, 0));
  }
};
QB_REGISTER_FUNCTION(FCN_PlaySound, FunctionAttribute(u"PlaySound"), CategoryAttribute(fcSounds))

class FCN_StopSound : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_StopSound, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    ArgCursor().CheckNoMoreArgs();
    Value = TQuorbexSuccessIndication::CreateWithValue(GetContext().Perform(pcStopSound, 0, 0, 0, 0));
  }
};
QB_REGISTER_FUNCTION(FCN_StopSound, FunctionAttribute(u"StopSound"), CategoryAttribute(fcSounds))
