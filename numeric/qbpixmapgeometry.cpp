// Pixmap geometry: mirrors, quarter turns, cyclic shifts, stretching, rotation, shearing, transforms and tiles.
#include <cmath>
#include <limits>

#include "GenHelpers.h"
#include "QBFpMode.h"
#include "QBPollHook.h"
#include "QBRandom.h"
#include "QBRealMatrix.h"
#include "qbpixmap.h"

namespace {

// Ties to even; outside the 32-bit range there is no pixel, so the caller gets false.
bool TryRoundCoord(long double x, int32_t& AResult) {
  // The negated test turns away NaN as well, before the conversion to an integer.
  if (!(std::fabs(x) < 2147483647.0L)) return false;
  AResult = int32_t(std::llrint(x));
  return true;
}

// A computed size: ties to even, absolute value, checked against the pixmap's range.
int32_t RoundSize(long double x) {
  x = std::fabs(x);
  if (!(x < 2147483647.0L)) throw EPixmapException(u"Pixmap size out of range.");
  return int32_t(std::llrint(x));
}

// The tolerance is relative for numbers above 1 and does not drop below AEps itself, so values
// near 0 can still compare equal.
bool SameDouble(long double a, long double b, long double AEps) {
  return std::fabs(a - b) <= std::max(AEps * std::min(std::fabs(a), std::fabs(b)), AEps);
}

// x mod n, non-negative.
int32_t CyclicMod(int64_t x, int32_t n) {
  // The C++ remainder takes the sign of x: −1 % 5 is −1, which becomes 4. n must be positive; the
  // rotations return early on an empty pixmap, whose size would be 0.
  int64_t r = x % n;
  return int32_t(r < 0 ? r + n : r);
}

}  // namespace

void TQBPixmap::FlipHorizontally() {
  for (int32_t y = 0; y < FHeight; ++y) std::reverse(Row(y), Row(y) + FWidth);
}

void TQBPixmap::FlipVertically() {
  // Only half the rows are visited, since each swap settles two; going on would swap them back.
  // With an odd height the middle row stays.
  for (int32_t y = 0; y < FHeight / 2; ++y) std::swap_ranges(Row(y), Row(y) + FWidth, Row(FHeight - 1 - y));
}

// A quarter turn counterclockwise: pixel (x, y) goes to (y, W − 1 − x), so the top right corner
// becomes the top left, and 3 × 2 turns into 2 × 3. The extents change, which is why a second
// pixmap is filled.
void TQBPixmap::Rot90P() {
  if (PixelCount() == 0) return;
  TQBPixmap r = CreateUninitialized(FHeight, FWidth);
  for (int32_t y = 0; y < FHeight; ++y)
    for (int32_t x = 0; x < FWidth; ++x) r.Pixel(y, FWidth - 1 - x) = Pixel(x, y);
  TakeContent(r);
}

// A quarter turn clockwise, the exact inverse of Rot90P; the vertical and Gaussian blurs rely on
// that pairing.
void TQBPixmap::Rot90N() {
  if (PixelCount() == 0) return;
  TQBPixmap r = CreateUninitialized(FHeight, FWidth);
  for (int32_t y = 0; y < FHeight; ++y)
    for (int32_t x = 0; x < FWidth; ++x) r.Pixel(FHeight - 1 - y, x) = Pixel(x, y);
  TakeContent(r);
}

void TQBPixmap::Rot180() {
  if (PixelCount() == 0) return;
  // Reversing the whole pixel array sends (x, y) to (W − 1 − x, H − 1 − y), which is the half
  // turn. This relies on rows being stored without gaps.
  std::reverse(Data(), Data() + PixelCount());
}

// Shifts each row cyclically to the right by the amount AFunction returns for it; negative and
// oversized amounts wrap round. The function is called once per row, from row 0 on, which keeps a
// random shift the same along a whole row.
void TQBPixmap::CustomHorizontalRotation(const std::function<int32_t(int32_t)>& AFunction) {
  if (PixelCount() == 0) return;
  std::vector<TQBPixel> buf(static_cast<std::size_t>(FWidth));
  for (int32_t y = 0; y < FHeight; ++y) {
    const int32_t shift = CyclicMod(AFunction(y), FWidth);
    TQBPixel* row = Row(y);
    // Goes through a buffer because writing in place would overwrite pixels not yet moved. The sum
    // is taken in 64 bits before it is wrapped.
    for (int32_t x = 0; x < FWidth; ++x) buf[std::size_t(CyclicMod(int64_t(x) + shift, FWidth))] = row[x];
    std::copy(buf.begin(), buf.end(), row);
  }
}

// The same for columns: a positive amount moves pixels towards higher y, and AFunction gets the
// column index once per column.
void TQBPixmap::CustomVerticalRotation(const std::function<int32_t(int32_t)>& AFunction) {
  if (PixelCount() == 0) return;
  std::vector<TQBPixel> buf(static_cast<std::size_t>(FHeight));
  for (int32_t x = 0; x < FWidth; ++x) {
    const int32_t shift = CyclicMod(AFunction(x), FHeight);
    for (int32_t y = 0; y < FHeight; ++y) buf[std::size_t(CyclicMod(int64_t(y) + shift, FHeight))] = Pixel(x, y);
    for (int32_t y = 0; y < FHeight; ++y) Pixel(x, y) = buf[std::size_t(y)];
  }
}

void TQBPixmap::HorizontalRotation(int32_t AAmount) {
  CustomHorizontalRotation([AAmount](int32_t) { return AAmount; });
}

void TQBPixmap::VerticalRotation(int32_t AAmount) {
  CustomVerticalRotation([AAmount](int32_t) { return AAmount; });
}

// (AIndex·ADelta) div ADenominator, truncating, then mod ASize: the product in 64 bits, reduced by the size
// itself before narrowing (any other modulus first would change the remainder).
static int32_t SkewShift(int32_t AIndex, int32_t ADelta, int32_t ADenominator, int32_t ASize) {
  // Index 3, delta 5, denominator 2 and size 4 give 15 / 2 = 7 and a shift of 3; with delta −5 the
  // quotient is −7 and the shift 1.
  return CyclicMod(int64_t(AIndex) * ADelta / ADenominator, ASize);
}

// Row 0 stays and row y moves by y · ADelta / ADenominator, wrapping round at the sides, so the
// picture slants without growing.
void TQBPixmap::HorizontalSkewRotation(int32_t ADelta, int32_t ADenominator) {
  if (ADenominator == 0) throw EPixmapException(u"The skew denominator must not be zero.");
  const int32_t w = FWidth;
  CustomHorizontalRotation([=](int32_t y) { return w > 0 ? SkewShift(y, ADelta, ADenominator, w) : 0; });
}

void TQBPixmap::VerticalSkewRotation(int32_t ADelta, int32_t ADenominator) {
  if (ADenominator == 0) throw EPixmapException(u"The skew denominator must not be zero.");
  const int32_t h = FHeight;
  CustomVerticalRotation([=](int32_t x) { return h > 0 ? SkewShift(x, ADelta, ADenominator, h) : 0; });
}

// Draws a separate amount for each row, so neighbouring rows move independently.
void TQBPixmap::RandomHorizontalRotation(int32_t AAmount) {
  if (AAmount <= 0) throw EPixmapException(u"The random rotation amount must be positive.");
  CustomHorizontalRotation([AAmount](int32_t) { return RandomInt(AAmount); });
}

void TQBPixmap::RandomVerticalRotation(int32_t AAmount) {
  if (AAmount <= 0) throw EPixmapException(u"The random rotation amount must be positive.");
  CustomVerticalRotation([AAmount](int32_t) { return RandomInt(AAmount); });
}

static int32_t RippleShift(int32_t AIndex, int32_t AAmplitude, int32_t AWavelength) {
  // One full sine wave spans AWavelength rows or columns: amplitude 10 and wavelength 40 give
  // shifts of 10 at index 10, 0 at 20 and −10 at 30.
  const double v = std::sin(2 * M_PI * AIndex / AWavelength) * AAmplitude;  // |v| ≤ |AAmplitude|
  return int32_t(std::llrint(v));
}

void TQBPixmap::RippleH(int32_t AAmplitude, int32_t AWavelength) {
  if (AWavelength < 1) throw EPixmapException(u"The wavelength must be positive.");
  CustomHorizontalRotation([=](int32_t y) { return RippleShift(y, AAmplitude, AWavelength); });
}

void TQBPixmap::RippleV(int32_t AAmplitude, int32_t AWavelength) {
  if (AWavelength < 1) throw EPixmapException(u"The wavelength must be positive.");
  CustomVerticalRotation([=](int32_t x) { return RippleShift(x, AAmplitude, AWavelength); });
}

// Takes for each target pixel the nearest source pixel at or before it, without blending. Factors
// within 1e-12 of 1 on both axes return at once.
void TQBPixmap::Stretch(double AXFactor, double AYFactor) {
  if (SameDouble(AXFactor, 1, 1e-12L) && SameDouble(AYFactor, 1, 1e-12L)) return;
  // The negated comparisons also catch NaN, which passes the two magnitude tests.
  if (std::fabs(AXFactor) <= 1e-12 || std::fabs(AYFactor) <= 1e-12 || !(AXFactor > 0) || !(AYFactor > 0))
    throw EPixmapException(u"Scaling factor must be positive.");
  // Ties go to the even number, so factor 0.5 turns width 3 into 2 and width 5 into 2 as well.
  const int32_t w = RoundSize(static_cast<long double>(AXFactor) * FWidth);
  const int32_t h = RoundSize(static_cast<long double>(AYFactor) * FHeight);
  CheckPixmapSize(w, h);
  TQBPixmap r = CreateUninitialized(w, h);
  std::vector<int32_t> srcx(static_cast<std::size_t>(w));
  for (int32_t x = 0; x < w; ++x)
    srcx[std::size_t(x)] = std::min<int32_t>(FWidth - 1, int32_t(std::floor(x / AXFactor + 1e-12)));
  for (int32_t y = 0; y < h; ++y) {
    NumericPoll();
    const int32_t sy = std::min<int32_t>(FHeight - 1, int32_t(std::floor(y / AYFactor + 1e-12)));
    const TQBPixel* src = Row(sy);
    TQBPixel* dst = r.Row(y);
    for (int32_t x = 0; x < w; ++x) dst[x] = src[srcx[std::size_t(x)]];
  }
  TakeContent(r);
}

// Fills a new W' × H' array from a centred-coordinate source map, rows from the bottom up.
template <typename TMap>
static TQBPixmap CentredResample(const TQBPixmap& ASrc, int32_t AWidth, int32_t AHeight, TMap AMap) {
  // Asks for each target pixel where it comes from, so the result has no holes, as it could if
  // source pixels were pushed forward. AMap gets target coordinates and returns source
  // coordinates, both relative to the centre.
  CheckPixmapSize(AWidth, AHeight);
  TQBPixmap r = TQBPixmap::CreateUninitialized(AWidth, AHeight);
  const int32_t sw2 = ASrc.Width() / 2, sh2 = ASrc.Height() / 2;
  const int32_t w2 = AWidth / 2, h2 = AHeight / 2;
  for (int32_t y = AHeight - 1; y >= 0; --y) {
    NumericPoll();
    // The vertical coordinate counts upwards from the centre, opposite to the row index.
    const int32_t o = h2 - y;
    for (int32_t x = 0; x < AWidth; ++x) {
      const int32_t i = x - w2;
      int32_t u = 0, v = 0;
      // The background stays wherever the map gives no usable coordinate or one outside the
      // source.
      TQBPixel p = ASrc.BackgroundColor();
      if (AMap(i, o, u, v)) {
        // Back to column and row. The sum is 64-bit because u and v may lie close to the 32-bit
        // limits.
        const int64_t sx = int64_t(u) + sw2, sy = int64_t(sh2) - v;
        if (sx >= 0 && sx < ASrc.Width() && sy >= 0 && sy < ASrc.Height()) p = ASrc.Pixel(int32_t(sx), int32_t(sy));
      }
      r.Pixel(x, y) = p;
    }
  }
  return r;
}

void TQBPixmap::Rotate(double AAngle) {
  const double twoPi = 6.283185307179586;
  // Brings the angle into one turn starting at 0: −1 becomes about 5.283.
  const long double theta = AAngle - twoPi * std::floor(AAngle / twoPi);
  if (std::fabs(theta) <= 1e-16L) return;
  // Quarter and half turns are done by moving pixels exactly, without the rounding of the
  // resampling below.
  if (SameDouble(theta, M_PI / 2, 1e-16L)) return Rot90P();
  if (SameDouble(theta, M_PI, 1e-16L)) return Rot180();
  if (SameDouble(theta, 3 * M_PI / 2, 1e-16L)) return Rot90N();
  const double s = std::sin(double(theta)), c = std::cos(double(theta));
  int32_t w, h;
  // Size of the box round the turned picture, |c|·W + |s|·H by |s|·W + |c|·H. Here sine and cosine
  // share a sign; if both are negative, RoundSize drops the sign. 100 × 100 at 45° gives 141 ×
  // 141.
  if (s * c >= 0) {
    w = RoundSize(c * FWidth + s * FHeight);
    h = RoundSize(s * FWidth + c * FHeight);
  } else {
    // The signs differ here, so the subtraction adds the two magnitudes.
    w = RoundSize(s * FHeight - c * FWidth);
    h = RoundSize(s * FWidth - c * FHeight);
  }
  TakeContent(CentredResample(*this, w, h, [s, c](int32_t i, int32_t o, int32_t& u, int32_t& v) {
    // Turns the target point back by the angle to find its source, so a positive angle rotates the
    // picture counterclockwise, in line with Rot90P at π/2.
    return TryRoundCoord(i * c + o * s, u) && TryRoundCoord(o * c - i * s, v);
  }));
}

void TQBPixmap::Shear(double AAngle) {
  // At ±π/2 the tangent has no finite value and the width would grow without bound, so the limits
  // themselves are excluded.
  if (AAngle > M_PI / 2 || AAngle < -M_PI / 2 || SameDouble(std::fabs(AAngle), M_PI / 2, 1e-16L))
    throw EPixmapException(u"Skew angle must be between −π/2 and π/2.");
  if (std::fabs(AAngle) <= 1e-12) return;
  const long double d = std::fabs(std::tan(static_cast<long double>(AAngle)));
  // The room the furthest row needs: height 10 with a tangent of 0.5 adds 5 columns.
  const long double extra = std::ceil(FHeight * d);
  if (!(extra + FWidth < 2147483647.0L)) throw EPixmapException(u"Pixmap size out of range.");
  TQBPixmap r(int32_t(extra) + FWidth, FHeight, FBackgroundColor, FBackgroundColor);
  for (int32_t y = 0; y < FHeight; ++y) {
    // A positive angle pushes the top row furthest, a negative one the bottom row. With height 10
    // and d = 0.5 the offsets run from 5 down to 0, or from 0 up to 4. They do not exceed extra,
    // so each copied row fits.
    const int32_t x0 = RoundSize(AAngle > 0 ? d * (FHeight - y) : d * y);
    std::copy(Row(y), Row(y) + FWidth, r.Row(y) + x0);
  }
  TakeContent(r);
}

// Applies the matrix about the centre with the vertical axis pointing up. The size stays the same,
// so whatever is mapped outside is lost and uncovered places show the background.
void TQBPixmap::LinearTransform(const TRealMatrix& AMatrix) {
  if (AMatrix.Rows() != 2 || AMatrix.Cols() != 2) throw EPixmapException(u"Transformation matrix must be 2×2.");
  if (AMatrix.IsIdentity()) return;
  TRealMatrix inv;
  // The resampling goes from target to source and so needs the inverse; a singular matrix has
  // none.
  if (!AMatrix.TryInvert(inv)) throw EPixmapException(u"Transformation matrix must be invertible.");
  const TQBR a = inv(0, 0), b = inv(0, 1), c = inv(1, 0), d = inv(1, 1);
  TakeContent(CentredResample(*this, FWidth, FHeight, [=](int32_t i, int32_t o, int32_t& u, int32_t& v) {
    return TryRoundCoord(a * i + b * o, u) && TryRoundCoord(c * i + d * o, v);
  }));
}

void TQBPixmap::LinearTransform(long double A, long double B, long double C, long double D) {
  LinearTransform(TRealMatrix{{A, B}, {C, D}});
}

// AFunc is used as it stands, as a map from target to source, whereas LinearTransform inverts its
// matrix first. It is called once per target pixel, and an exception from it leaves the pixmap
// unchanged, since the content is replaced only at the end.
void TQBPixmap::CustomTransform(const std::function<TRealVector(const TRealVector&)>& AFunc) {
  TakeContent(CentredResample(*this, FWidth, FHeight, [&](int32_t i, int32_t o, int32_t& u, int32_t& v) {
    const TRealVector r = AFunc(TRealVector{TQBR(i), TQBR(o)});
    if (r.Dimension() != 2)
      throw EPixmapException(u"Pixmap transformation function must return a two-dimensional real vector.");
    return TryRoundCoord(r[0], u) && TryRoundCoord(r[1], v);
  }));
}

void TQBPixmap::Tiles(int32_t ANumRows, int32_t ANumCols, int32_t APadding, bool AShuffle) {
  if (ANumRows <= 0 || ANumCols <= 0) throw EPixmapException(u"The number of tile rows and columns must be positive.");
  // Whole-number tile sizes drop what is left over at the right and bottom: 103 pixels in 10
  // columns give tiles of 10 and lose 3.
  const int32_t tw = FWidth / ANumCols, th = FHeight / ANumRows, P = APadding;
  // Padding surrounds each tile, with one extra strip to close the grid: width 100, 4 columns and
  // padding 5 give (25 + 5) · 4 + 5 = 125. The products are formed in 64 bits so that the range
  // test below sees the true size.
  const int64_t w = (int64_t(tw) + P) * ANumCols + P, h = (int64_t(th) + P) * ANumRows + P;
  if (w > std::numeric_limits<int32_t>::max() || h > std::numeric_limits<int32_t>::max())
    throw EPixmapException(u"Pixmap size out of range.");
  // Negative padding can make an extent negative; it is passed on as 0 so that the size check
  // deals with it.
  CheckPixmapSize(int32_t(std::max<int64_t>(w, 0)), int32_t(std::max<int64_t>(h, 0)));
  const int64_t count = int64_t(ANumRows) * ANumCols;
  if (count > std::numeric_limits<int32_t>::max()) throw EPixmapException(u"Pixmap size out of range.");
  // slots[k] is the place in the grid that tile k moves to. Shuffling only permutes the places, so
  // each is still filled exactly once.
  std::vector<int32_t> slots(static_cast<std::size_t>(count));
  for (int32_t k = 0; k < int32_t(count); ++k) slots[std::size_t(k)] = k;
  if (AShuffle) ArrayShuffle(slots);
  TQBPixmap r(int32_t(w), int32_t(h), FBackgroundColor, FBackgroundColor);
  for (int32_t k = 0; k < int32_t(count); ++k) {
    NumericPoll();
    const TQBPixmap tile = GetRect(TRect{(k % ANumCols) * tw, (k / ANumCols) * th, (k % ANumCols) * tw + tw,
                                         (k / ANumCols) * th + th});
    const int32_t s = slots[std::size_t(k)];
    r.Draw(tile, (s % ANumCols) * (tw + P) + P, (s / ANumCols) * (th + P) + P);
  }
  TakeContent(r);
}
