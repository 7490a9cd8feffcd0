// ExtractChannel: one channel of a multichannel sound as a mono sound; each value class its own branch.
#include "QBArgCursor.h"
#include "QBFcnMgr.h"
#include "QBValueFactories.h"

namespace {

// ExtractChannel(s, i): channel i (from 0) of the sound, mono with mask 4.
TQBObjectPtr SoundChannel(const TArgCursor& AArgs) {
  TQBSound s;
  int32_t index;
  AArgs.GetSound(s).GetNonNegativeInt32(index).CheckNoMoreArgs();
  return NewSound(s.ExtractChannel(index));
}

}  // namespace

class FCN_ExtractChannel : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_ExtractChannel, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    // Dispatch on the first argument's class; a value of no branch's class fails with the sound reader's type
    // error.
    Value = SoundChannel(ArgCursor());
  }
};
QB_REGISTER_FUNCTION(FCN_ExtractChannel, FunctionAttribute(u"ExtractChannel"), CategoryAttribute(fcSounds, fcPixmaps))
