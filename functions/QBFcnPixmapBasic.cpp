// Pixmap functions: creation, borders, colour counts, rectangles and blended drawing, the hue, greyscale and
// inversion operations on a pixmap or a single colour, the adjustment matrices and binarisation.
#include "QBFcnPixmapArgs.h"

// CreatePixmap(w, h, colour, background): every pixel the colour; both default to white.
class FCN_CreatePixmap : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_CreatePixmap, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    int32_t w, h;
    TQBPixel color, background;
    const TArgCursor rest = ArgCursor().GetPositiveInt32(w).GetPositiveInt32(h);
    GetPixelColorOpt(GetPixelColorOpt(rest, color, kWhitePixel), background, kWhitePixel).CheckNoMoreArgs();
    Value = NewPixmap(TQBPixmap(w, h, color, background));
  }
};
QB_REGISTER_FUNCTION(FCN_CreatePixmap, FunctionAttribute(u"CreatePixmap"), CategoryAttribute(fcPixmaps))
