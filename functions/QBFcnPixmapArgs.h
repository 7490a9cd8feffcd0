// What the pixmap functions share: the pixmap argument as a working copy, colours as pixels, the pixmap-or-colour
// first argument, rectangle arguments, and the body that turns a working copy into a new pixmap value.
#pragma once

#include "QBArgCursor.h"
#include "QBFcnMgr.h"
#include "qbpixmap.h"

// The pixmap argument at the cursor with a pixel array of its own, so that changing it never reaches the
// argument's value (a pixmap record shares its pixels with its copies).
TArgCursor GetPixmapCopy(const TArgCursor& ACursor, TQBPixmap& APixmap);

// A colour argument (a colour value, a packed colour integer or a colour descriptor) as an opaque pixel: each
// component times 255, rounded half to even, its low byte.
TArgCursor GetPixelColor(const TArgCursor& ACursor, TQBPixel& APixel);
TArgCursor GetPixelColorOpt(const TArgCursor& ACursor, TQBPixel& APixel, TQBPixel ADefault);

// A first argument that is a pixmap value (read as a working copy) or else a colour (read as a colour, so that
// a missing argument fails as a missing colour).
struct TPixmapOrColor {
  bool IsPixmap = false;
  TQBPixmap Pixmap;
  TRGB Color;
};
TArgCursor GetPixmapOrColor(const TArgCursor& ACursor, TPixmapOrColor& AValue);

// Four non-negative integers x, y, width, height: the half-open rectangle [x, x + width) × [y, y + height). A
// right or bottom edge beyond 32 bits is cut to the largest integer, which clipping to any pixmap leaves alone.
TArgCursor GetRectArgs(const TArgCursor& ACursor, TRect& ARect);
TRect RectFromArgs(int32_t X, int32_t Y, int32_t AWidth, int32_t AHeight);

// A size computed from arguments (a side times a factor, a side plus borders), refused with the pixmap
// routines' messages before anything is allocated: "Cannot create empty pixmap." below one pixel, "Pixmap
// size out of range." beyond what a pixmap holds.
void CheckResultSize(long double AWidth, long double AHeight);

// The body of a function whose first argument is a pixmap and whose result is a new pixmap value: the body
// reads its other arguments from ARest (ending with CheckNoMoreArgs) and changes or replaces the working copy,
// which becomes the result.
class TQBPixmapFunction : public TQBSimpleFunction {
  QB_NODE_CLASS(TQBPixmapFunction, TQBSimpleFunction)
 protected:
  void SimpleFunction() final;
  virtual void Transform(TQBPixmap& APixmap, const TArgCursor& ARest) = 0;
};
