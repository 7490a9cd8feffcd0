// Pixmap drawing primitives (lines, discs, squares, flood fill), cutting, cropping and borders.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "QBPollHook.h"
#include "QBRandom.h"
#include "qbpixmap.h"

namespace {
// INT32_MIN is tested first because its absolute value does not fit in 32 bits.
bool FarOff(int32_t v) { return v == INT32_MIN || std::abs(v) > 1000000000; }
int Sign(int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
}  // namespace

void TQBPixmap::DrawLine(TPoint AFrom, TPoint ATo, TColor AColor) {
  // Nothing is drawn and the pen stays where it was; the other ways out of this method move it to
  // ATo.
  if (FarOff(AFrom.X) || FarOff(AFrom.Y) || FarOff(ATo.X) || FarOff(ATo.Y)) return;
  const TQBPixel c(AColor);
  if (AFrom == ATo) {
    if (PixelExists(AFrom)) Pixel(AFrom.X, AFrom.Y) = c;
    FPenPos = ATo;
    return;
  }
  const int64_t dx = int64_t(ATo.X) - AFrom.X, dy = int64_t(ATo.Y) - AFrom.Y;
  const int64_t n = std::max(std::llabs(dx), std::llabs(dy)) + 1;
  // The longer axis advances by exactly 1 per step, and the added sign spreads the shorter one
  // evenly over all n pixels. From (0, 0) to (4, 2), n = 5 and the steps are 1 and 3/5, so y runs
  // 0, 0.6, 1.2, 1.8, 2.4 and rounds to 0, 1, 1, 2, 2.
  const double stepX = double(dx + Sign(dx)) / double(n), stepY = double(dy + Sign(dy)) / double(n);
  double x = AFrom.X, y = AFrom.Y;
  for (int64_t i = 0; i < n; ++i) {
    // |x|, |y| stay within about 2·10^9 here, so the rounding is in range.
    if ((i & 0xFFFFF) == 0xFFFFF) NumericPoll();  // a line far outside the image can take a long time
    const int64_t rx = std::llrint(x), ry = std::llrint(y);
    if (rx >= 0 && rx < FWidth && ry >= 0 && ry < FHeight) Pixel(int32_t(rx), int32_t(ry)) = c;
    x += stepX;
    y += stepY;
    // A point beyond an edge and still moving away cannot come back, so the rest is skipped. A
    // line that starts outside and heads inwards carries on.
    if ((x > FWidth && stepX > 0) || (x < 0 && stepX < 0) || (y > FHeight && stepY > 0) || (y < 0 && stepY < 0)) break;
  }
  FPenPos = ATo;
}

void TQBPixmap::RealtimePenDraw(TPoint APoint, TColor AColor) {
  DrawLine(FPenPos, APoint, AColor);
  // Set again because DrawLine leaves the pen alone when it rejects a far-off point.
  FPenPos = APoint;
}

// Fills one horizontal run per row, with half-width floor(√(r² − d²)) at distance d from the
// centre. Radius 2 gives runs of 1, 3, 5, 3 and 1 pixels. The 64-bit arithmetic keeps centre plus
// radius from overflowing, and rows are clipped before the loop.
void TQBPixmap::DrawDisk(TPoint APoint, TQBPixel AColor, int32_t ARadius) {
  const int64_t cx = APoint.X, cy = APoint.Y, r = ARadius;
  const int64_t yEnd = std::min<int64_t>(cy + r, int64_t(FHeight) - 1);
  for (int64_t y = std::max<int64_t>(cy - r, 0); y <= yEnd; ++y) {
    const int64_t d = cy - y;
    // r² − d² in 32 bits as the rule has it; a negative value (only for a negative radius) draws nothing.
    const int32_t q = int32_t(uint32_t(r * r - d * d));
    if (q < 0) continue;
    const int64_t w = int64_t(std::floor(std::sqrt(double(q))));
    const int64_t x0 = std::max<int64_t>(cx - w, 0), x1 = std::min<int64_t>(cx + w, int64_t(FWidth) - 1);
    if (x1 < x0) continue;
    std::fill(Row(int32_t(y)) + x0, Row(int32_t(y)) + x1 + 1, AColor);
  }
}

void TQBPixmap::DrawDisks(const std::vector<TPoint>& APoints, TQBPixel AColor, int32_t ARadius) {
  for (TPoint p : APoints) DrawDisk(p, AColor, ARadius);
}

void TQBPixmap::DrawSquare(TPoint APoint, TQBPixel AColor, int32_t ASide) {
  // The right and bottom edges are exclusive: side 4 at x = 10 covers 8 to 11, one more pixel to
  // the left than to the right, while side 5 covers 8 to 12 evenly.
  const int64_t left = int64_t(APoint.X) - ASide / 2, top = int64_t(APoint.Y) - ASide / 2;
  // Saturates rather than wraps, so a square near the 32-bit limits keeps its edges in order.
  auto clamp32 = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  FillRect(TRect{clamp32(left), clamp32(top), clamp32(left + ASide), clamp32(top + ASide)}, AColor);
}

void TQBPixmap::DrawSquares(const std::vector<TPoint>& APoints, TQBPixel AColor, int32_t ASide) {
  for (TPoint p : APoints) DrawSquare(p, AColor, ASide);
}

void TQBPixmap::FloodFill(TPoint APoint, TColor AColor) {
  if (!PixelExists(APoint)) return;
  const TQBPixel target = Pixel(APoint.X, APoint.Y);
  const TQBPixel c(AColor);
  // Without this exit a painted pixel would still match the target and be queued again without
  // end. All four bytes count, so the same colour with another alpha is still filled.
  if (target == c) return;
  std::deque<TPoint> queue;
  auto visit = [&](int32_t x, int32_t y) {
    TQBPixel& p = Pixel(x, y);
    if (p == target) {
      // Painting before queueing means a pixel no longer matches on a second visit, so each enters
      // the queue at most once.
      p = c;
      queue.push_back(TPoint{x, y});
    }
  };
  visit(APoint.X, APoint.Y);
  while (!queue.empty()) {
    const TPoint p = queue.front();
    queue.pop_front();
    // Pixel does no bounds check, so each of the four neighbours is tested here. Diagonal
    // neighbours do not connect.
    if (p.X > 0) visit(p.X - 1, p.Y);
    if (p.Y > 0) visit(p.X, p.Y - 1);
    if (p.X + 1 < FWidth) visit(p.X + 1, p.Y);
    if (p.Y + 1 < FHeight) visit(p.X, p.Y + 1);
  }
}

void TQBPixmap::ComponentHighlight(const TIndexColorFunction& AIndexColorFcn) {
  const TIndexColorFunction randomColor = [](int32_t) {
    const TColor r = TColor(RandomInt(256)), g = TColor(RandomInt(256)), b = TColor(RandomInt(256));
    return r | (g << 8) | (b << 16);
  };
  const TIndexColorFunction& fcn = AIndexColorFcn ? AIndexColorFcn : randomColor;
  int32_t k = 0;
  // Each background pixel still found in the scan starts a new 4-connected region, numbered from 0
  // in row-major order. The fill removes that region from later matches, which relies on the
  // function returning colours other than the background.
  for (int32_t y = 0; y < FHeight; ++y)
    for (int32_t x = 0; x < FWidth; ++x)
      if (Pixel(x, y) == FBackgroundColor) FloodFill(TPoint{x, y}, fcn(k++));
}

// The result covers only the part of ARect inside the image, so it can be smaller than asked for.
// The array may start uninitialized because the row copies overwrite all of it.
TQBPixmap TQBPixmap::GetRect(const TRect& ARect) const {
  const TRect r = Clip(ARect);
  if (r.Right <= r.Left || r.Bottom <= r.Top) throw EPixmapException(u"TQBPixmap.GetRect: Rectangle is empty.");
  TQBPixmap p = CreateUninitialized(r.Right - r.Left, r.Bottom - r.Top);
  for (int32_t y = r.Top; y < r.Bottom; ++y)
    std::memcpy(p.Row(y - r.Top), Row(y) + r.Left, std::size_t(r.Right - r.Left) * sizeof(TQBPixel));
  return p;
}

// The cut is made in full before our content is replaced, so an empty rectangle raises with the
// pixmap unchanged.
void TQBPixmap::CropTo(const TRect& ARect) { TakeContent(GetRect(ARect)); }

TRect TQBPixmap::GetAutoCropRect() const {
  // Starts inverted, so the first differing pixel sets all four bounds, and a right still at −1
  // means that only background was found. AutoCrop then raises, because GetRect refuses the empty
  // rectangle.
  int32_t left = FWidth, top = FHeight, right = -1, bottom = -1;
  for (int32_t y = 0; y < FHeight; ++y) {
    const TQBPixel* row = Row(y);
    for (int32_t x = 0; x < FWidth; ++x)
      if (!(row[x] == FBackgroundColor)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  }
  if (right < 0) return TRect{0, 0, 0, 0};
  // Right and bottom are exclusive: content in columns 3 to 7 gives left 3 and right 8, a width of
  // 5.
  return TRect{left, top, right + 1, bottom + 1};
}

namespace {
// The bordered size, refusing sizes beyond 32 bits as an empty pixmap cannot be made either.
void BorderedSize(const TQBPixmap& APixmap, int32_t bx, int32_t by, int32_t& w, int32_t& h) {
  // Computed in 64 bits so that the limit test sees the true sum; width 100 with a border of 10
  // gives 120.
  const int64_t w64 = int64_t(APixmap.Width()) + 2 * int64_t(bx), h64 = int64_t(APixmap.Height()) + 2 * int64_t(by);
  if (w64 > INT32_MAX || h64 > INT32_MAX) throw EPixmapException(u"Cannot create empty pixmap.");
  w = int32_t(w64);
  h = int32_t(h64);
}
}  // namespace

TQBPixmap TQBPixmap::CloneWithBorder(int32_t ABorderWidthX, int32_t ABorderWidthY, TColor ABorderColor) const {
  if (ABorderWidthX < 0 || ABorderWidthY < 0)
    throw EPixmapException(u"TQBPixmap.CloneWithBorder: Negative border width.");
  int32_t w, h;
  BorderedSize(*this, ABorderWidthX, ABorderWidthY, w, h);
  // The whole canvas takes the border colour first, then the image is copied over its middle.
  TQBPixmap p(w, h, TQBPixel(ABorderColor));
  p.Draw(*this, ABorderWidthX, ABorderWidthY);
  return p;
}

TQBPixmap TQBPixmap::CloneWithBorderExtension(int32_t ABorderWidthX, int32_t ABorderWidthY) const {
  if (ABorderWidthX < 0 || ABorderWidthY < 0)
    throw EPixmapException(u"TQBPixmap.CloneWithBorderExtension: Negative border width.");
  int32_t w, h;
  BorderedSize(*this, ABorderWidthX, ABorderWidthY, w, h);
  const int32_t bx = ABorderWidthX, by = ABorderWidthY;
  // Left uninitialized because the centre, the four edge strips and the four corners together
  // cover every pixel.
  TQBPixmap p = CreateUninitialized(w, h);
  p.Draw(*this, bx, by);
  for (int32_t x = 0; x < FWidth; ++x)
    for (int32_t i = 0; i < by; ++i) {
      // The strips above and below repeat the first and last row of the source, column by column.
      p.Pixel(bx + x, i) = Pixel(x, 0);
      p.Pixel(bx + x, by + FHeight + i) = Pixel(x, FHeight - 1);
    }
  for (int32_t y = 0; y < FHeight; ++y) {
    // The strips at the sides repeat the first and last pixel of each row; a zero border makes
    // these ranges empty.
    std::fill(p.Row(by + y), p.Row(by + y) + bx, Pixel(0, y));
    std::fill(p.Row(by + y) + bx + FWidth, p.Row(by + y) + w, Pixel(FWidth - 1, y));
  }
  // Each corner block takes the nearest corner pixel of the source.
  p.FillRect(TRect{0, 0, bx, by}, Pixel(0, 0));
  p.FillRect(TRect{bx + FWidth, 0, w, by}, Pixel(FWidth - 1, 0));
  p.FillRect(TRect{0, by + FHeight, bx, h}, Pixel(0, FHeight - 1));
  p.FillRect(TRect{bx + FWidth, by + FHeight, w, h}, Pixel(FWidth - 1, FHeight - 1));
  return p;
}

void TQBPixmap::ExpandCanvas(int32_t AByX, int32_t AByY) {
  // The conversion to TColor drops alpha, so the added margin is opaque even if the background
  // colour is not.
  TakeContent(CloneWithBorder(AByX, AByY, TColor(FBackgroundColor)));
}

void TQBPixmap::AddBorder(int32_t ABorderWidthX, int32_t ABorderWidthY, TColor ABorderColor) {
  TakeContent(CloneWithBorder(ABorderWidthX, ABorderWidthY, ABorderColor));
}
