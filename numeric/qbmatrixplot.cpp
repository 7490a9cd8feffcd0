// Matrix plots: one FillRect cell per element, coloured by a function of the (scaled) element.
#include "qbmatrixplot.h"

#include <cmath>

#include "QBPollHook.h"

namespace {

// Paints a matrix as a grid of filled rectangles. The overload taking a function does the work: it
// sizes the pixmap, finds the range for the chosen scaling and asks the function for one colour
// per element. The colour overloads only wrap a ramp in such a function and call it. Cell edges
// pass through the rounding here, to the nearest pixel.
int32_t RoundCoord(double v) { return int32_t(std::llrint(v)); }

// Each channel adds two separately rounded shares, which can overshoot by one: 255 and 255 at t =
// 0.5 give 128 + 128 = 256, hence the cap.
TQBPixel Ramp(TQBPixel A, TQBPixel B, double t) {
  auto ch = [t](uint8_t a, uint8_t b) {
    const int s =
        RoundToLowByte(static_cast<long double>(a) * (1 - t)) + RoundToLowByte(static_cast<long double>(b) * t);
    return uint8_t(s > 255 ? 255 : s);
  };
  return TQBPixel(ch(A.Blue, B.Blue), ch(A.Green, B.Green), ch(A.Red, B.Red), 255);
}

}  // namespace

TQBPixmap MatrixPlot(const TRealMatrix& AMatrix, const TMatrixPlotColorFcn& AColorFcn, int32_t AMinWidth,
                     int32_t AMinHeight, uint8_t AScaling) {
  const int32_t R = AMatrix.Rows(), C = AMatrix.Cols();
  const int32_t W = std::max(C, AMinWidth), H = std::max(R, AMinHeight);
  TQBPixmap p = TQBPixmap::CreateUninitialized(W, H);
  if (AScaling > 2) return p;
  TQBR lo = 0, hi = 0;
  if (AScaling == 1) {
    lo = hi = AMatrix(0, 0);
    for (int32_t i = 0; i < R; ++i)
      for (int32_t j = 0; j < C; ++j) lo = std::min(lo, AMatrix(i, j)), hi = std::max(hi, AMatrix(i, j));
  } else if (AScaling == 2) {
    // Starting from 0 makes the range symmetric: elements from −2 to 1 give −2 … 2, so 0 maps to
    // 0.5 and 1 to 0.75.
    TQBR m = 0;
    for (int32_t i = 0; i < R; ++i)
      for (int32_t j = 0; j < C; ++j) m = std::max(m, std::fabs(AMatrix(i, j)));
    lo = -m;
    hi = m;
  }
  // A constant matrix, or an all-zero one in symmetric scaling, would make the division below 0 /
  // 0.
  if (AScaling != 0 && hi - lo == 0)
    throw EMathException(u"MatrixPlot: The smallest and the greatest value in the matrix coincide.");
  const double sx = double(W) / C, sy = double(H) / R;
  for (int32_t i = 0; i < R; ++i) {
    NumericPoll();
    for (int32_t j = 0; j < C; ++j) {
      const TQBR x = AMatrix(i, j);
      const TQBR t = AScaling == 0 ? x : (x - lo) / (hi - lo);
      // Neighbouring cells round the same edge, so they leave no gap: 3 columns on 10 pixels get
      // the edges 0, 3, 7 and 10.
      p.FillRect(TRect{RoundCoord(j * sx), RoundCoord(i * sy), RoundCoord((j + 1) * sx), RoundCoord((i + 1) * sy)},
                 AColorFcn(t));
    }
  }
  return p;
}

TQBPixmap MatrixPlot(const TRealMatrix& AMatrix, TQBPixel AColor, int32_t AMinWidth, int32_t AMinHeight,
                     uint8_t AScaling) {
  return MatrixPlot(
      AMatrix,
      [AColor](TQBR t) {
        const double u = double(t);
        return TQBPixel(RoundToLowByte(static_cast<long double>(AColor.Blue) * u),
                        RoundToLowByte(static_cast<long double>(AColor.Green) * u),
                        RoundToLowByte(static_cast<long double>(AColor.Red) * u), 255);
      },
      AMinWidth, AMinHeight, AScaling);
}

TQBPixmap MatrixPlot(const TRealMatrix& AMatrix, TQBPixel AColor1, TQBPixel AColor2, int32_t AMinWidth,
                     int32_t AMinHeight, uint8_t AScaling) {
  return MatrixPlot(
      AMatrix, [AColor1, AColor2](TQBR t) { return Ramp(AColor1, AColor2, double(t)); }, AMinWidth, AMinHeight,
      AScaling);
}

TQBPixmap MatrixPlot(const TRealMatrix& AMatrix, TQBPixel AColor1, TQBPixel AColor2, TQBPixel AColor3,
                     int32_t AMinWidth, int32_t AMinHeight, uint8_t AScaling) {
  return MatrixPlot(
      AMatrix,
      [AColor1, AColor2, AColor3](TQBR t) {
        const double u = double(t);
        // Each half is stretched to a full ramp: 0.75 becomes 0.5 between the second and third
        // colours.
        return u < 0.5 ? Ramp(AColor1, AColor2, 2 * u) : Ramp(AColor2, AColor3, 2 * (u - 0.5));
      },
      AMinWidth, AMinHeight, AScaling);
}
