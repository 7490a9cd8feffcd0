// Pixmap filters and generators: convolution and kernels, edges, emboss, blurs, pixelation, Voronoi diagrams.
#include <cmath>

#include "QBPollHook.h"
#include "QBRandom.h"
#include "QBRealMatrix.h"
#include "qbpixmap.h"

// The names follow the order of the cases in GetPredefinedKernel; a new kernel needs an entry in
// both places.
const char16_t* const PredefinedKernelNames[15] = {
    u"3×3 identity", u"3×3 box blur", u"5×5 box blur", u"3×3 Gaussian blur", u"5×5 Gaussian blur",
    u"5×5 unsharp masking", u"3×3 sharpen", u"3×3 edge detector 1", u"3×3 edge detector 2", u"3×3 edge detector 3",
    u"3×3 edge detector 4", u"3×3 edge detector 5", u"3×3 Sobel 1", u"3×3 Sobel 2", u"3×3 emboss"};

namespace {

// Lets a kernel be written with whole-number weights: each entry is divided by ADivisor, which may
// be negative and then flips the signs as well.
TRealMatrix Kernel(std::initializer_list<std::initializer_list<TQBR>> ARows, TQBR ADivisor) {
  TRealMatrix m(ARows);
  for (int32_t i = 0; i < m.Rows(); ++i)
    for (int32_t j = 0; j < m.Cols(); ++j) m(i, j) /= ADivisor;
  return m;
}

// The products of 1 4 6 4 1 with itself, with only the centre left open. The other 24 weights add
// up to 220, so centre 36 with divisor 256 and centre −476 with divisor −256 both give a kernel
// whose sum is 1.
TRealMatrix Gauss5(TQBR ACentre, TQBR ADivisor) {
  return Kernel({{1, 4, 6, 4, 1}, {4, 16, 24, 16, 4}, {6, 24, ACentre, 24, 6}, {4, 16, 24, 16, 4}, {1, 4, 6, 4, 1}},
                ADivisor);
}

// Clamped to [0, 1] (NaN becomes 1), then the byte Round(v·255).
uint8_t UnitToByte(TQBR v) {
  // The negated comparison is also true for NaN, which a plain v < 0 would let through to the
  // conversion.
  if (!(v >= 0)) v = std::isnan(v) ? 1 : 0;
  if (v > 1) v = 1;
  return uint8_t(std::llrint(v * 255));
}

TQBPixel Grey(uint8_t g) { return TQBPixel(g, g, g, 255); }

// ‖P − Q‖ over the three channels as unit reals.
long double PixelDistance(TQBPixel P, TQBPixel Q) {
  // The byte differences are taken as int and may be negative; squaring removes the sign. The
  // result runs from 0 to √3, the distance between black and white, which is what EdgeDetect
  // scales by.
  const long double r = (P.Red - Q.Red) / 255.0L, g = (P.Green - Q.Green) / 255.0L, b = (P.Blue - Q.Blue) / 255.0L;
  return std::sqrt(r * r + g * g + b * b);
}

}  // namespace

// The identity, blur, sharpening and emboss kernels add up to 1 and so keep the brightness of an
// even area. The edge and Sobel kernels add up to 0 and turn an even area black.
TRealMatrix TQBPixmap::GetPredefinedKernel(TPredefinedKernel AKernel) {
  switch (AKernel) {
    case pkIdentity3: return Kernel({{0, 0, 0}, {0, 1, 0}, {0, 0, 0}}, 1);
    // The numerator is a TQBR so that the division is not done in integers, where 1 / 9 would be
    // 0.
    case pkBoxBlur3: return TRealMatrix(TMatrixSize(3, 3), TQBR(1) / 9);
    case pkBoxBlur5: return TRealMatrix(TMatrixSize(5, 5), TQBR(1) / 25);
    case pkGaussianBlur3: return Kernel({{1, 2, 1}, {2, 4, 2}, {1, 2, 1}}, 16);
    case pkGaussianBlur5: return Gauss5(36, 256);
    case pkUnsharpMasking5: return Gauss5(-476, -256);
    case pkSharpen3: return Kernel({{0, -1, 0}, {-1, 5, -1}, {0, -1, 0}}, 1);
    case pkEdgeDetect3_1: return Kernel({{0, 0, 0}, {-1, 2, -1}, {0, 0, 0}}, 1);
    case pkEdgeDetect3_2: return Kernel({{0, -1, 0}, {0, 2, 0}, {0, -1, 0}}, 1);
    case pkEdgeDetect3_3: return Kernel({{0, -1, 0}, {-1, 4, -1}, {0, -1, 0}}, 1);
    case pkEdgeDetect3_4: return Kernel({{1, 0, -1}, {0, 0, 0}, {-1, 0, 1}}, 1);
    case pkEdgeDetect3_5: return Kernel({{-1, -1, -1}, {-1, 8, -1}, {-1, -1, -1}}, 1);
    case pkSobel3_1: return Kernel({{1, 2, 1}, {0, 0, 0}, {-1, -2, -1}}, 1);
    case pkSobel3_2: return Kernel({{1, 0, -1}, {2, 0, -2}, {1, 0, -1}}, 1);
    case pkEmboss3: return Kernel({{-2, -1, 0}, {-1, 1, 1}, {0, 1, 2}}, 1);
  }
  // A value outside the enumeration gives a zero kernel, with which Convolve paints everything
  // black.
  return TRealMatrix(TMatrixSize(3, 3), TQBR(0));
}

// Weights the neighbourhood of each pixel without mirroring the kernel: entry (i, j) applies to
// the pixel i − r rows down and j − r columns to the right. This matters for lopsided kernels such
// as Sobel and emboss.
void TQBPixmap::Convolve(const TRealMatrix& AKernel) {
  const int32_t n = AKernel.Rows();
  // An even size has no centre entry. A 0 × 0 kernel is rejected here too, and a bad kernel raises
  // even when the pixmap is empty.
  if (n != AKernel.Cols() || n % 2 == 0) throw Exception(u"Convolution kernel must be square and of odd size.");
  if (PixelCount() == 0) return;
  const int32_t r = n / 2;
  // The padding of r pixels keeps the window inside the source at the borders, and reading from
  // this copy lets the results be written straight into the pixmap.
  const TQBPixmap padded = CloneWithBorderExtension(r);
  for (int32_t y = 0; y < FHeight; ++y) {
    NumericPoll();
    TQBPixel* dst = Row(y);
    for (int32_t x = 0; x < FWidth; ++x) {
      TQBR vr = 0, vg = 0, vb = 0;
      for (int32_t i = 0; i < n; ++i) {
        // Points at the window's left column, not its centre: source pixel (x, y) sits at (x + r,
        // y + r) in the padded copy.
        const TQBPixel* src = padded.Row(y + i) + x;
        for (int32_t j = 0; j < n; ++j) {
          // The division by 255 moves the channel bytes to the unit range that UnitToByte expects.
          const TQBR k = AKernel(i, j) / 255;
          vr += k * src[j].Red;
          vg += k * src[j].Green;
          vb += k * src[j].Blue;
        }
      }
      // The constructor takes blue, green, red, alpha in that order. Alpha is not filtered but set
      // to opaque.
      dst[x] = TQBPixel(UnitToByte(vb), UnitToByte(vg), UnitToByte(vr), 255);
    }
  }
}

// The result size of the difference filters; a 0 extent raises before anything changes.
static void DifferenceSize(const TQBPixmap& P, bool H, bool V, int32_t& w, int32_t& h) {
  // Each direction compares a pixel with its right or lower neighbour, so the last column or row
  // has no partner and is dropped: 100 × 50 with both directions gives 99 × 49.
  w = P.Width() - (H ? 1 : 0);
  h = P.Height() - (V ? 1 : 0);
  CheckPixmapSize(w, h);
}

// Paints each pixel with its colour distance to the right neighbour, the lower neighbour, or the
// sum of both. With no direction set the size stays and the result is black.
void TQBPixmap::EdgeDetect(TEdgeDetectionDirections ADirections) {
  const bool H = ADirections & (1u << eddHorizontal), V = ADirections & (1u << eddVertical);
  int32_t w, h;
  DifferenceSize(*this, H, V, w, h);
  TQBPixmap r = CreateUninitialized(w, h);
  // Scales the largest distance in one direction, √3 between black and white, to 255.
  const long double f = 255 / std::sqrt(3.0L);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      long double g = 0;
      if (H) g += PixelDistance(Pixel(x + 1, y), Pixel(x, y));
      if (V) g += PixelDistance(Pixel(x, y + 1), Pixel(x, y));
      // With both directions the sum can reach 2√3, which scales to 510, so it is capped before it
      // is narrowed to a byte.
      r.Pixel(x, y) = Grey(uint8_t(std::min<long long>(255, std::llrint(g * f))));
    }
  TakeContent(r);
}

void TQBPixmap::Emboss(TEdgeDetectionDirections ADirections) {
  const bool H = ADirections & (1u << eddHorizontal), V = ADirections & (1u << eddVertical);
  int32_t w, h;
  DifferenceSize(*this, H, V, w, h);
  TQBPixmap r = CreateUninitialized(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      // The middle grey stands for no difference, and is also the whole result when no direction
      // is set. With sums from 0 to 765 the quotients below stay within −127 and 127, so g lies
      // between 0 and 254 and fits a byte.
      int32_t g = 127;
      const int32_t s = Pixel(x, y).Sum();
      if (H && V)
        g = (2 * s - Pixel(x, y + 1).Sum() - Pixel(x + 1, y).Sum()) / 12 + 127;
      else if (H)
        g = (s - Pixel(x + 1, y).Sum()) / 6 + 127;
      else if (V)
        g = (s - Pixel(x, y + 1).Sum()) / 6 + 127;
      r.Pixel(x, y) = Grey(uint8_t(g));
    }
  TakeContent(r);
}

static void CheckBlurAmount(int32_t AAmount) {
  if (AAmount < 0) throw Exception(u"TQBPixmap.MotionBlurH: Amount must be non-negative.");
}

// Averages a horizontal window around each pixel with a running sum, so the cost per pixel does
// not grow with the amount.
void TQBPixmap::MotionBlurH(int32_t AAmount) {
  CheckBlurAmount(AAmount);
  if (AAmount == 0 || PixelCount() == 0) return;
  // An even amount is raised to the next odd one so that the window is centred: 4 gives b = 5 with
  // c = 2 pixels on either side.
  const int32_t b = AAmount % 2 == 0 ? AAmount + 1 : AAmount, c = b / 2;
  // With c extra columns on each side, src[0] to src[b − 1] is the window of pixel 0, and the last
  // window ends exactly at the last padded column.
  const TQBPixmap padded = CloneWithBorderExtension(c, 0);
  for (int32_t y = 0; y < FHeight; ++y) {
    NumericPoll();
    const TQBPixel* src = padded.Row(y);
    TQBPixel* dst = Row(y);
    int64_t sr = 0, sg = 0, sb = 0;
    for (int32_t k = 0; k < b; ++k) {
      sr += src[k].Red;
      sg += src[k].Green;
      sb += src[k].Blue;
    }
    for (int32_t x = 0; x < FWidth; ++x) {
      if (x > 0) {
        // Sliding one step adds the pixel that enters and removes the one that leaves. With b = 3,
        // x = 1 adds src[3] and drops src[0], so the sum covers 1 to 3.
        sr += src[x + b - 1].Red - src[x - 1].Red;
        sg += src[x + b - 1].Green - src[x - 1].Green;
        sb += src[x + b - 1].Blue - src[x - 1].Blue;
      }
      // The integer division rounds down.
      dst[x] = TQBPixel(uint8_t(sb / b), uint8_t(sg / b), uint8_t(sr / b), 255);
    }
  }
}

// Blurs the columns as rows of the turned picture; Rot90N undoes Rot90P exactly. The amount is
// checked before the first turn, since an exception after it would leave the pixmap on its side.
void TQBPixmap::MotionBlurV(int32_t AAmount) {
  CheckBlurAmount(AAmount);
  Rot90P();
  MotionBlurH(AAmount);
  Rot90N();
}

void TQBPixmap::BoxBlur(int32_t AAmount) { GaussianBlur(AAmount, 1); }

// Repeated box blurs approach a Gaussian. The horizontal passes run first, then the vertical ones
// on the turned picture, so two turns are enough for any number of iterations. With no iterations
// the turns cancel out.
void TQBPixmap::GaussianBlur(int32_t AAmount, int32_t AIterations) {
  CheckBlurAmount(AAmount);
  for (int32_t k = 0; k < AIterations; ++k) MotionBlurH(AAmount);
  Rot90P();
  for (int32_t k = 0; k < AIterations; ++k) MotionBlurH(AAmount);
  Rot90N();
}

void TQBPixmap::Pixelate(int32_t APixelWidth, int32_t APixelHeight) {
  if (APixelWidth <= 0 || APixelHeight <= 0) throw EPixmapException(u"The pixel block size must be positive.");
  // The counters are 64-bit because adding a very large block size to them could pass the 32-bit
  // range.
  for (int64_t y = 0; y < FHeight; y += APixelHeight) {
    NumericPoll();
    for (int64_t x = 0; x < FWidth; x += APixelWidth) {
      // Blocks at the right and bottom are cut to the pixmap: a width of 10 with blocks of 4 gives
      // 0–4, 4–8 and 8–10. The average then covers only real pixels.
      const TRect block{int32_t(x), int32_t(y), int32_t(std::min<int64_t>(x + APixelWidth, FWidth)),
                        int32_t(std::min<int64_t>(y + APixelHeight, FHeight))};
      TQBPixel p(AverageColor(block));
      p.Alpha = 255;
      FillRect(block, p);
    }
  }
}

// Tries each site for each pixel, so the time grows with width × height × sites and AMetric is
// called that often. Without sites the new pixmap is returned as constructed.
TQBPixmap TQBPixmap::Voronoi(int32_t AWidth, int32_t AHeight, const std::vector<TPoint>& ASites,
                             const std::vector<TQBPixel>& AColors, const std::function<double(TPoint, TPoint)>& AMetric) {
  if (ASites.size() != AColors.size())
    throw EPixmapException(u"Voronoi: The number of sites must equal the number of colors.");
  TQBPixmap r(AWidth, AHeight);
  if (ASites.empty()) return r;
  for (int32_t y = 0; y < AHeight; ++y) {
    NumericPoll();
    for (int32_t x = 0; x < AWidth; ++x) {
      std::size_t best = 0;
      double bestd = AMetric(TPoint{x, y}, ASites[0]);
      for (std::size_t k = 1; k < ASites.size(); ++k) {
        const double d = AMetric(TPoint{x, y}, ASites[k]);
        // The strict comparison leaves a tie with the earlier site. A NaN distance compares false,
        // so it does not displace the best site so far.
        if (std::isless(d, bestd)) {
          bestd = d;
          best = k;
        }
      }
      r.Pixel(x, y) = AColors[best];
    }
  }
  return r;
}

TQBPixmap TQBPixmap::Voronoi(int32_t AWidth, int32_t AHeight, const std::vector<TPoint>& ASites,
                             const std::vector<TQBPixel>& AColors) {
  return Voronoi(AWidth, AHeight, ASites, AColors, [](TPoint a, TPoint b) {
    // Squared distances order the sites just as real ones do, so no root is needed. The
    // coordinates are widened before the subtraction, which could overflow in 32 bits.
    const int64_t dx = int64_t(a.X) - b.X, dy = int64_t(a.Y) - b.Y;
    return double(dx * dx + dy * dy);
  });
}

// Walks along each row and, with the given probability, smears the pixel under the cursor to the
// right, fading towards the original colours.
void TQBPixmap::Wind(double AProbability, int32_t ADistance, double AFading) {
  // Written as a negated range test so that NaN is rejected too.
  if (!(AProbability >= 0 && AProbability <= 1)) throw EPixmapException(u"Invalid probability.");
  if (!(AFading >= 0 && AFading <= 1)) throw EPixmapException(u"Invalid fading.");
  if (ADistance == 0) return;
  if (ADistance < 0) throw EPixmapException(u"Invalid distance.");
  for (int32_t y = 0; y < FHeight; ++y) {
    NumericPoll();
    TQBPixel* row = Row(y);
    int64_t x = 1;
    // Streaks start from column 1 up to the third column from the right, so a pixmap narrower than
    // four pixels stays as it is. A streak itself may run on to the end of the row.
    while (x < int64_t(FWidth) - 2) {
      const long double r = RandomReal();
      if (!(r < AProbability)) {
        ++x;
        continue;
      }
      // The length lies between about half the distance and the whole of it: distance 10 with a
      // random 0.5 gives (10 + 5) / 2 = 7.
      const int64_t L = (int64_t(ADistance) + std::llrint(RandomReal() * ADistance)) / 2;
      // A streak of length 0 (distance 1) would divide by zero and never move the cursor.
      if (L == 0) {
        ++x;
        continue;
      }
      // Copied first, because the loop overwrites pixels from x onwards.
      const TQBPixel from = row[x];
      const int64_t end = std::min<int64_t>(x + L, FWidth);
      for (int64_t j = x; j < end; ++j) {
        // The share of the original colour grows from 0 at the start: with L = 4 and fading 1 it
        // is 0, 0.25, 0.5, 0.75. With fading 0 the streak is one solid colour.
        const long double m = (j - x) * static_cast<long double>(AFading) / L;
        auto mix = [m](uint8_t a, uint8_t b) {
          // Both parts are rounded separately and can add up to 256: 255 and 255 at m = 0.5 give
          // 128 + 128. Without the cap the byte would wrap to 0.
          return uint8_t(std::min<long long>(255, std::llrint(a * (1 - m)) + std::llrint(b * m)));
        };
        const TQBPixel to = row[j];
        row[j] = TQBPixel(mix(from.Blue, to.Blue), mix(from.Green, to.Green), mix(from.Red, to.Red), 255);
      }
      // Moves past the streak, so the next one starts from a pixel this one has not changed.
      x += L;
    }
  }
}

TQBPixmap TQBPixmap::PerlinNoise(int32_t AWidth, int32_t AHeight) {
  CheckPixmapSize(AWidth, AHeight);
  // Cells are 100 pixels wide and each needs the corner after it. For width 250 the last pixel is
  // in cell 2 and uses corner 3, hence four columns of gradients.
  const int32_t gr = AHeight / 100 + 2, gc = AWidth / 100 + 2;
  std::vector<long double> gx(std::size_t(gr) * gc), gy(gx.size());
  for (std::size_t k = 0; k < gx.size(); ++k) {
    // A random angle gives each corner a gradient of length 1.
    const long double t = 2 * M_PIl * RandomReal();
    gx[k] = std::cos(t);
    gy[k] = std::sin(t);
  }
  // Rises smoothly from 0 to 1, with fade(0.5) = 0.5. Since fade(1 − t) = 1 − fade(t), the two
  // weights of each blend add up to 1.
  auto fade = [](long double t) { return t * t * t * (t * (6 * t - 15) + 10); };
  TQBPixmap r(AWidth, AHeight);
  for (int32_t y = 0; y < AHeight; ++y) {
    NumericPoll();
    for (int32_t x = 0; x < AWidth; ++x) {
      const int32_t cx = x / 100, cy = y / 100;
      const long double u = (x - 100 * cx) / 100.0L, v = (y - 100 * cy) / 100.0L;
      // The unit vector from corner to pixel (ASign 1) or pixel to corner (−1), dotted with the gradient.
      auto n = [&](int32_t i, int32_t j, int32_t ASign) {
        long double dx = ASign * (x - 100.0L * i), dy = ASign * (y - 100.0L * j);
        const long double len = std::hypot(dx, dy);
        // A pixel lying exactly on a corner has no direction to it; the corner contributes 0
        // instead of a division by zero.
        if (len == 0) return 0.0L;
        const std::size_t k = std::size_t(j) * gc + i;
        return (dx * gx[k] + dy * gy[k]) / len;
      };
      const long double a = n(cx, cy, 1) * fade(1 - u) + n(cx + 1, cy, -1) * fade(u);
      const long double b = n(cx, cy + 1, -1) * fade(1 - u) + n(cx + 1, cy + 1, 1) * fade(u);
      const long double nv = a * fade(1 - v) + b * fade(v);
      // nv is a weighted mean of dot products of unit vectors, so it stays within −1 and 1. Red
      // then runs from 0.17 to about 0.84, or 43 to 213 as a byte, and the sine and cosine
      // channels stay within those limits.
      const long double red = (nv + 1) / 3 + 0.17L, green = (std::sin(nv) + 1) / 3 + 0.17L,
                        blue = (std::cos(nv) + 1) / 3 + 0.17L;
      r.Pixel(x, y) = TQBPixel(uint8_t(std::llrint(255 * blue)), uint8_t(std::llrint(255 * green)),
                               uint8_t(std::llrint(255 * red)), 255);
    }
  }
  return r;
}
