// The pixel type and the pixmap record: creation, size, equality, filling, plain copying and statistics.
#include "qbpixmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "QBFormat.h"
#include "QBFpMode.h"
#include "QBPollHook.h"
#include "QBRandom.h"

// Does channel arithmetic on pixels and manages pixmaps, each a row-by-row pixel array behind a
// shared pointer. New arrays come from Reallocate, which checks the size first. Create makes an
// independent copy, whereas TakeContent shares the array, so a fill through one record then shows
// in the other. Rectangles are clipped before any row is touched, and setting up, copying and
// filling whole arrays call NumericPoll between blocks. Scaled channels are rounded here and
// reduced to their low byte.
uint8_t RoundToLowByte(long double x) {
  // llrintl is defined only inside the 64-bit range.
  if (!(std::fabs(x) < 9.2e18L)) {
    // NaN also ends up here, because the negated comparison is true for it.
    FpRaiseInvalid();
    return 0;
  }
  // Going through uint64_t makes the result wrap instead of saturate: 256 gives 0 and −1 gives
  // 255.
  return uint8_t(static_cast<uint64_t>(std::llrint(x)) & 0xFF);
}

TQBPixel::TQBPixel(const TRGB& AColor)
    : Blue(RoundToLowByte(static_cast<long double>(AColor.Blue) * 255)),
      Green(RoundToLowByte(static_cast<long double>(AColor.Green) * 255)),
      Red(RoundToLowByte(static_cast<long double>(AColor.Red) * 255)),
      Alpha(255) {}

TQBPixel::operator TRGB() const { return TRGB(Red / 255.0, Green / 255.0, Blue / 255.0); }

TQBPixel TQBPixel::GetRandomPixel() {
  // Drawn in separate statements because the evaluation order of constructor arguments is
  // unspecified; this fixes which random number goes to which channel.
  const auto r = uint8_t(RandomInt(255));
  const auto g = uint8_t(RandomInt(255));
  const auto b = uint8_t(RandomInt(255));
  return TQBPixel(b, g, r, 255);
}

// Channels saturate, so 200 + 100 gives 255, and the result is opaque whatever the alphas were.
TQBPixel operator+(TQBPixel APixel1, TQBPixel APixel2) {
  auto sat = [](int a, int b) { return uint8_t(a + b > 255 ? 255 : a + b); };
  return TQBPixel(sat(APixel1.Blue, APixel2.Blue), sat(APixel1.Green, APixel2.Green), sat(APixel1.Red, APixel2.Red),
                  255);
}

// The result is a vector because differences can be negative: each component lies in [−1, 1], in
// the order red, green, blue. Alpha is ignored.
TRealVector operator-(TQBPixel APixel1, TQBPixel APixel2) {
  return TRealVector({TQBR(int(APixel1.Red) - int(APixel2.Red)) / 255,
                      TQBR(int(APixel1.Green) - int(APixel2.Green)) / 255,
                      TQBR(int(APixel1.Blue) - int(APixel2.Blue)) / 255});
}

// Unlike addition, scaling wraps: 2 times a channel of 200 is 400, whose low byte is 144.
TQBPixel operator*(double AFactor, TQBPixel APixel) {
  return TQBPixel(RoundToLowByte(static_cast<long double>(APixel.Blue) * AFactor),
                  RoundToLowByte(static_cast<long double>(APixel.Green) * AFactor),
                  RoundToLowByte(static_cast<long double>(APixel.Red) * AFactor), 255);
}

// Orders by the HSV comparison of the colours and uses alpha only to break a tie.
int32_t ComparePixels(TQBPixel APixel1, TQBPixel APixel2) {
  const int32_t c = CompareRGBByHSV(APixel1.ToRGB(), APixel2.ToRGB());
  if (c != 0) return c;
  return APixel1.Alpha < APixel2.Alpha ? -1 : APixel1.Alpha > APixel2.Alpha ? 1 : 0;
}

// The pixels set up or filled between two polls.
constexpr std::size_t kPolledPixels = std::size_t(1) << 20;

void CheckPixmapSize(int64_t AWidth, int64_t AHeight) {
  if (AWidth <= 0 || AHeight <= 0) throw EPixmapException(u"Cannot create empty pixmap.");
  // Each side is below 2^31, so the product cannot overflow.
  if (AWidth > INT32_MAX || AHeight > INT32_MAX || AWidth * AHeight > kMaxPixmapPixels)
    throw EPixmapException(u"Pixmap size out of range.");
}

void TQBPixmap::Reallocate(int32_t AWidth, int32_t AHeight, bool AZero) {
  CheckPixmapSize(AWidth, AHeight);
  // Zeroed a block at a time with a poll between blocks: a large pixmap is abortable while it is set up.
  const std::size_t n = std::size_t(AWidth) * std::size_t(AHeight);
  // The new array is built in a local and the members change only at the end, so an exception from
  // the allocation or a poll leaves the pixmap as it was.
  auto pixels = std::make_shared<std::vector<TQBPixel>>();
  // Reserving the full size up front keeps the stepwise resizing from moving the pixels again and
  // again.
  pixels->reserve(n);
  while (pixels->size() < n) {
    if (!pixels->empty()) NumericPoll();
    pixels->resize(std::min(n, pixels->size() + kPolledPixels));
  }
  (void)AZero;  // vector elements start as zero bytes either way
  FPixels = std::move(pixels);
  FWidth = AWidth;
  FHeight = AHeight;
}

TQBPixmap::TQBPixmap(int32_t AWidth, int32_t AHeight, TQBPixel AColor, TQBPixel ABackgroundColor)
    : FBackgroundColor(ABackgroundColor) {
  Reallocate(AWidth, AHeight, false);
  Fill(AColor);
}

TQBPixmap::TQBPixmap(int32_t AWidth, int32_t AHeight, TQBPixel AColor)
    : TQBPixmap(AWidth, AHeight, AColor, kWhitePixel) {}

TQBPixmap::TQBPixmap(int32_t AWidth, int32_t AHeight) : TQBPixmap(AWidth, AHeight, kWhitePixel, kWhitePixel) {}

TQBPixmap TQBPixmap::CreateUninitialized(int32_t AWidth, int32_t AHeight) {
  TQBPixmap p;
  p.Reallocate(AWidth, AHeight, true);
  return p;
}

// Copies the pixels into a new array, so later changes to either pixmap do not reach the other. An
// empty source gives an empty copy.
TQBPixmap TQBPixmap::Create(const TQBPixmap& APixmap) {
  TQBPixmap p;
  p.FWidth = APixmap.FWidth;
  p.FHeight = APixmap.FHeight;
  p.FBackgroundColor = APixmap.FBackgroundColor;
  p.FPenPos = APixmap.FPenPos;
  if (APixmap.FPixels) {
    // Copied a block at a time with a poll between blocks: reading a large pixmap stays abortable.
    const std::vector<TQBPixel>& from = *APixmap.FPixels;
    p.FPixels = std::make_shared<std::vector<TQBPixel>>();
    p.FPixels->reserve(from.size());
    for (std::size_t k = 0; k < from.size(); k += kPolledPixels) {
      if (k > 0) NumericPoll();
      p.FPixels->insert(p.FPixels->end(), from.begin() + k, from.begin() + std::min(from.size(), k + kPolledPixels));
    }
  }
  return p;
}

TQBPixmap TQBPixmap::Clone() const { return Create(*this); }

// Compares raw bytes, so alpha counts, while background colour and pen position do not. Two empty
// pixmaps of the same size are equal without their data being read.
bool operator==(const TQBPixmap& APixmap1, const TQBPixmap& APixmap2) {
  if (APixmap1.FWidth != APixmap2.FWidth || APixmap1.FHeight != APixmap2.FHeight) return false;
  const std::size_t n = APixmap1.PixelCount();
  return n == 0 || std::memcmp(APixmap1.Data(), APixmap2.Data(), n * sizeof(TQBPixel)) == 0;
}

// An empty list gives true: the loop does not run, so element 0 is not accessed.
bool TQBPixmap::SameSize(const std::vector<TQBPixmap>& APixmaps) {
  for (const TQBPixmap& p : APixmaps)
    if (p.FWidth != APixmaps[0].FWidth || p.FHeight != APixmaps[0].FHeight) return false;
  return true;
}

void TQBPixmap::SetSize(int32_t AWidth, int32_t AHeight) {
  if (AWidth == FWidth && AHeight == FHeight) return;
  CheckPixmapSize(AWidth, AHeight);
  // With the width unchanged every pixel keeps its index, so rows are only added or cut off at the
  // end, new ones in the background colour.
  if (AWidth == FWidth && FPixels) {
    // A shared array is copied first (as a dynamic array's SetLength does), so that a copy of the record never
    // sees an array shorter than its own size.
    if (FPixels.use_count() > 1) FPixels = std::make_shared<std::vector<TQBPixel>>(*FPixels);
    FPixels->resize(std::size_t(AWidth) * std::size_t(AHeight), FBackgroundColor);
    FHeight = AHeight;
    return;
  }
  // A new width moves the rows: from 4 to 6 columns, the start of row 1 goes from index 4 to 6.
  // The old record therefore holds on to the old array while a new one is filled with background
  // and the common top left part is drawn back.
  const TQBPixmap old = *this;
  Reallocate(AWidth, AHeight, false);
  Fill(FBackgroundColor);
  if (old.FPixels) Draw(old, 0, 0);
}

// Drops only this record's hold on the array; another record sharing it keeps its pixels.
// Background colour and pen position remain.
void TQBPixmap::Free() {
  FPixels.reset();
  FWidth = FHeight = 0;
}

void TQBPixmap::Fill(TQBPixel AColor) {
  if (!FPixels) return;
  for (std::size_t k = 0; k < FPixels->size(); k += kPolledPixels) {
    if (k > 0) NumericPoll();
    std::fill(FPixels->begin() + k, FPixels->begin() + std::min(FPixels->size(), k + kPolledPixels), AColor);
  }
}

// Right and Bottom are exclusive. A rectangle wholly outside comes back inverted, not empty:
// columns 20 … 30 on a width of 10 give Left 20 and Right 10, so callers must test for Right <=
// Left.
TRect TQBPixmap::Clip(const TRect& ARect) const {
  TRect r = ARect;
  if (r.Left < 0) r.Left = 0;
  if (r.Top < 0) r.Top = 0;
  if (r.Right > FWidth) r.Right = FWidth;
  if (r.Bottom > FHeight) r.Bottom = FHeight;
  return r;
}

void TQBPixmap::FillRect(const TRect& ARect, TQBPixel AColor) {
  const TRect r = Clip(ARect);
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  for (int32_t y = r.Top; y < r.Bottom; ++y) std::fill(Row(y) + r.Left, Row(y) + r.Right, AColor);
}

void TQBPixmap::Draw(const TQBPixmap& APixmap, int32_t X, int32_t Y) {
  // In 64 bits, so that far-off positions cannot overflow.
  const int64_t x0 = std::max<int64_t>(X, 0), y0 = std::max<int64_t>(Y, 0);
  const int64_t x1 = std::min<int64_t>(int64_t(X) + APixmap.FWidth, FWidth);
  const int64_t y1 = std::min<int64_t>(int64_t(Y) + APixmap.FHeight, FHeight);
  if (x1 <= x0 || y1 <= y0) return;
  for (int64_t y = y0; y < y1; ++y)
    std::memmove(Row(int32_t(y)) + x0, APixmap.Row(int32_t(y - Y)) + (x0 - X), std::size_t(x1 - x0) * sizeof(TQBPixel));
}

// Shares the array instead of copying it; background colour and pen position stay those of this
// record.
void TQBPixmap::TakeContent(const TQBPixmap& APixmap) {
  FWidth = APixmap.FWidth;
  FHeight = APixmap.FHeight;
  FPixels = APixmap.FPixels;
}

TRGB TQBPixmap::AverageColor(const TRect& ARect) const {
  const TRect r = Clip(ARect);
  // Tested while still signed, because an inverted rectangle has a negative width that would turn
  // huge as unsigned.
  const int64_t w = int64_t(r.Right) - r.Left, h = int64_t(r.Bottom) - r.Top;
  if (w <= 0 || h <= 0) throw EPixmapException(u"TQBPixmap.AverageColor: The region is empty.");
  const uint64_t n = uint64_t(w) * uint64_t(h);
  // The largest 64-bit unsigned value divided by 255: up to this many pixels, a channel sum cannot
  // overflow even if every byte is 255.
  constexpr uint64_t kMaxCount = 72340172838076673ull;
  if (n > kMaxCount)
    throw EPixmapException(
        Format(u"TQBPixmap.AverageColor: Possible integer overflow (region consists of more than %d pixels). Use "
               u"AverageColorF instead.",
               kMaxCount));
  uint64_t sr = 0, sg = 0, sb = 0;
  for (int32_t y = r.Top; y < r.Bottom; ++y) {
    const TQBPixel* p = Row(y);
    for (int32_t x = r.Left; x < r.Right; ++x) sr += p[x].Red, sg += p[x].Green, sb += p[x].Blue;
  }
  // One divisor both averages and scales to [0, 1]: two pixels with red 255 and 0 give 255 / 510 =
  // 0.5.
  const long double d = 255.0L * static_cast<long double>(n);
  return TRGB(double(sr / d), double(sg / d), double(sb / d));
}

TRGB TQBPixmap::AverageColorF(const TRect& ARect) const {
  const TRect r = Clip(ARect);
  const int64_t w = int64_t(r.Right) - r.Left, h = int64_t(r.Bottom) - r.Top;
  if (w <= 0 || h <= 0) throw EPixmapException(u"TQBPixmap.AverageColorF: The region is empty.");
  // Dividing before adding keeps the sums within about 1, so no pixel limit is needed, at the
  // price of a rounding error per pixel.
  const double d = 255.0 * double(w) * double(h);
  double sr = 0, sg = 0, sb = 0;
  for (int32_t y = r.Top; y < r.Bottom; ++y) {
    const TQBPixel* p = Row(y);
    for (int32_t x = r.Left; x < r.Right; ++x) sr += p[x].Red / d, sg += p[x].Green / d, sb += p[x].Blue / d;
  }
  return TRGB(sr, sg, sb);
}

std::unordered_map<TColor, int32_t> TQBPixmap::CreateColorFreqDict() const {
  std::unordered_map<TColor, int32_t> dict;
  for (std::size_t i = 0; i < PixelCount(); ++i) ++dict[TColor((*FPixels)[i])];
  return dict;
}

int32_t TQBPixmap::ColorCount() const {
  std::unordered_set<TColor> colors;
  for (std::size_t i = 0; i < PixelCount(); ++i) colors.insert(TColor((*FPixels)[i]));
  return int32_t(colors.size());
}

// A pixmap without pixels counts as true, here and in IsGreyscale, because no pixel contradicts
// it.
bool TQBPixmap::OnlyBackground() const {
  for (std::size_t i = 0; i < PixelCount(); ++i)
    if (!((*FPixels)[i] == FBackgroundColor)) return false;
  return true;
}

bool TQBPixmap::IsGreyscale() const {
  for (std::size_t i = 0; i < PixelCount(); ++i)
    if (!(*FPixels)[i].IsGrey()) return false;
  return true;
}

// Calls AFcn with column then row, row by row from the top, once per pixel.
TQBPixmap TQBPixmap::Generate(int32_t AWidth, int32_t AHeight, const TGetPixelFcn& AFcn) {
  TQBPixmap p = CreateUninitialized(AWidth, AHeight);
  for (int32_t y = 0; y < AHeight; ++y) {
    TQBPixel* row = p.Row(y);
    for (int32_t x = 0; x < AWidth; ++x) row[x] = AFcn(x, y);
  }
  return p;
}

TQBPixmap TQBPixmap::CreateGradient(int32_t AWidth, int32_t AHeight, TColor AFromColor, TColor AToColor) {
  TQBPixmap p = CreateUninitialized(AWidth, AHeight);
  TRGB f(AFromColor);
  const TRGB t(AToColor);
  // A single row needs no step (it would divide by zero).
  const double k = AHeight > 1 ? 1.0 / (AHeight - 1) : 0.0;
  // One step per row, so the last row reaches the end colour up to rounding. Black to white over 3
  // rows has a step of 0.5 and gives the bytes 0, 128 and 255.
  const TRGB step((t.Red - f.Red) * k, (t.Green - f.Green) * k, (t.Blue - f.Blue) * k);
  for (int32_t y = 0; y < AHeight; ++y) {
    const TQBPixel c(f);
    std::fill(p.Row(y), p.Row(y) + AWidth, c);
    // The running colour stays in floating point, so the rounding to bytes does not add up from
    // row to row.
    f = TRGB(f.Red + step.Red, f.Green + step.Green, f.Blue + step.Blue);
  }
  return p;
}
