// ExtractChannel: one channel of a pixmap as a greyscale pixmap, or of a multichannel sound as a mono sound,
// chosen by the class of the first argument.
#include "QBArgCursor.h"
#include "QBArgErrors.h"
#include "QBFcnMgr.h"
#include "QBFcnPixmapArgs.h"
#include "QBSoundValues.h"
#include "QBValueFactories.h"

namespace {

// The pixmap form: a colour model ("rgb", "hsv" or "hsl", exactly) and one letter of its name. The pixmap is only
// read.
TQBObjectPtr ExtractPixmapChannel(const TArgCursor& ACursor) {
  TQuorbexPixmap* p;
  String model;
  char16_t channel;
  ACursor.Get(p).GetStringOneOf(model, {u"rgb", u"hsv", u"hsl"}).GetCharOneOf(channel, model).CheckNoMoreArgs();
  const TQBPixmap& image = p->Value();
  const int32_t index = static_cast<int32_t>(model.find(channel));
  if (model == u"rgb") return NewPixmap(image.ExtractRGBChannel(static_cast<TRGBChannelType>(index)));
  if (model == u"hsv") return NewPixmap(image.ExtractHSVChannel(static_cast<THSVChannelType>(index)));
  return NewPixmap(image.ExtractHSLChannel(static_cast<THSLChannelType>(index)));
}

// The sound form: ExtractChannel(s, i), channel i (from 0) of the sound, mono with mask 4.
TQBObjectPtr ExtractSoundChannel(const TArgCursor& AArgs) {
  TQBSound s;
  int32_t index;
  AArgs.GetSound(s).GetNonNegativeInt32(index).CheckNoMoreArgs();
  return NewSound(s.ExtractChannel(index));
}

}  // namespace

// One form per class of the first argument; any other first argument has no version.
class FCN_ExtractChannel : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_ExtractChannel, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TQuorbexPixmap* pixmap;
    TQuorbexSound* sound;
    if (ArgCursor().IsNext(pixmap))
      Value = ExtractPixmapChannel(ArgCursor());
    else if (ArgCursor().IsNext(sound))
      Value = ExtractSoundChannel(ArgCursor());
    else
      RaiseInvalidFcnArgs();
  }
};
QB_REGISTER_FUNCTION(FCN_ExtractChannel, FunctionAttribute(u"ExtractChannel"), CategoryAttribute(fcPixmaps, fcSounds))
