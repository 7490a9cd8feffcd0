// The pixmap record: pixel conversions, creation and sizing, plain drawing, primitives, cropping, borders, statistics.
#include <gtest/gtest.h>

#include "QBRandom.h"
#include "qbpixmap.h"

namespace {

// Runs f and hands back the message of the EPixmapException it throws, in UTF-8. An exception of
// another type passes through and fails the test. The text "(no error)" turns a missing exception
// into a plain string mismatch.
template <typename F>
std::string PixmapError(F f) {
  try {
    f();
  } catch (const EPixmapException& e) {
    return Utf16ToUtf8(e.Message());
  }
  return "(no error)";
}

// Rows as text: '#' for APixel, '.' otherwise.
std::vector<std::string> Mask(const TQBPixmap& p, TQBPixel APixel) {
  // Whole pixels are compared, so one with the right colour but another alpha shows as '.'. Row y
  // is string y and column x is character x, so an expected mask reads like the picture itself.
  std::vector<std::string> rows;
  for (int32_t y = 0; y < p.Height(); ++y) {
    std::string s;
    for (int32_t x = 0; x < p.Width(); ++x) s += p.Pixel(x, y) == APixel ? '#' : '.';
    rows.push_back(s);
  }
  return rows;
}

// Red sits in the low byte of a TColor, and the conversion sets alpha to 255, which counts because
// Mask compares alpha too.
const TQBPixel kRed = TQBPixel(TColor(0x0000FF));

}  // namespace

TEST(PixelTest, Conversions) {
  const TQBPixel p(TColor(0x123456));  // TColor: red in the low byte
  EXPECT_EQ(p.Red, 0x56);
  EXPECT_EQ(p.Green, 0x34);
  EXPECT_EQ(p.Blue, 0x12);
  EXPECT_EQ(p.Alpha, 255);
  // From the high byte down the word holds alpha, red, green, blue: FF 56 34 12. That is the
  // reverse byte order of TColor, so a word can't be used as a colour without converting.
  EXPECT_EQ(p.Word(), 0xFF563412u);
  EXPECT_EQ(TColor(TQBPixel::FromWord(0x00563412)), 0x123456u);
  // 306 wraps to 50; 0.5 gives 127.5, which rounds to the even 128.
  EXPECT_EQ(TQBPixel(TRGB(1.2, 0, 0)).Red, 50);
  EXPECT_EQ(TQBPixel(TRGB(0.5, 0.5, 0.5)).Green, 128);
  EXPECT_DOUBLE_EQ(TQBPixel(TColor(0xFF)).ToRGB().Red, 1.0);
}

TEST(PixelTest, Arithmetic) {
  // The constructor takes blue, green, red, alpha. Hence a has red 100 and b has red 30, which
  // gives the 70 / 255 in the first element of the difference.
  const TQBPixel a(10, 200, 100, 7), b(10, 100, 30, 9);
  const TQBPixel sum = a + b;
  // Addition clamps each colour channel: green is 200 + 100 = 300 and becomes 255. Alpha comes out
  // as 255 whatever the operands hold, here 7 and 9.
  EXPECT_EQ(sum, TQBPixel(20, 255, 130, 255));
  const TRealVector diff = a - b;
  ASSERT_EQ(diff.Dimension(), 3);
  EXPECT_DOUBLE_EQ(double(diff[0]), 70.0 / 255);  // red first
  EXPECT_DOUBLE_EQ(double(diff[1]), 100.0 / 255);
  EXPECT_DOUBLE_EQ(double(diff[2]), 0);
  EXPECT_EQ(0.5 * TQBPixel(1, 3, 255, 0), TQBPixel(0, 2, 128, 255));  // ties to even, alpha 255
  EXPECT_EQ((2.0 * TQBPixel(200, 0, 0, 0)).Blue, 144);                // 400 wraps
  EXPECT_NE(a, a.WithoutAlpha());
  // Alpha is left out of both figures: 10 + 200 + 100 = 310, and 310 / 3 = 103.33 is given as 103.
  EXPECT_EQ(a.Sum(), 310);
  EXPECT_EQ(a.Average(), 103);
  EXPECT_TRUE(TQBPixel(5, 5, 5, 0).IsGrey());
  EXPECT_FALSE(a.IsGrey());
}

TEST(PixelTest, RandomPixelNeverHas255AndComparison) {
  // A fixed seed makes the 2000 draws the same on each run, so a failure can be repeated.
  SetRandomSeed(7);
  for (int i = 0; i < 2000; ++i) {
    const TQBPixel p = TQBPixel::GetRandomPixel();
    ASSERT_LT(p.Red, 255);
    ASSERT_LT(p.Green, 255);
    ASSERT_LT(p.Blue, 255);
    ASSERT_EQ(p.Alpha, 255);
  }
  const TQBPixel red(0, 0, 255, 255);
  EXPECT_EQ(ComparePixels(red, red), 0);
  // Two pixels of the same colour are still ordered by their alpha.
  EXPECT_EQ(ComparePixels(red.WithoutAlpha(), red), -1);
  // Different colours are ordered by CompareRGBByHSV. Swapping its operands and negating the
  // result also checks that the order is antisymmetric.
  EXPECT_EQ(ComparePixels(red, TQBPixel(0, 255, 0, 255)), -CompareRGBByHSV(TRGB(0, 1, 0), TRGB(1, 0, 0)));
}

TEST(PixmapTest, CreationAndSharing) {
  EXPECT_EQ(PixmapError([] { TQBPixmap(0, 5); }), "Cannot create empty pixmap.");
  EXPECT_EQ(PixmapError([] { TQBPixmap::CreateUninitialized(3, -1); }), "Cannot create empty pixmap.");
  // Sizes beyond what a pixmap holds are refused before any allocation.
  EXPECT_EQ(PixmapError([] { TQBPixmap(100000, 100000); }), "Pixmap size out of range.");
  // Each side is acceptable alone, but half the limit times 3 is one and a half times the limit,
  // so the product has to be checked as well.
  EXPECT_EQ(PixmapError([] { TQBPixmap(1, 1).SetSize(int32_t(kMaxPixmapPixels / 2), 3); }), "Pixmap size out of range.");
  // 2^31 is one more than an int32 can hold; the check takes 64-bit sizes so that such a value
  // arrives unwrapped.
  EXPECT_EQ(PixmapError([] { CheckPixmapSize(int64_t(1) << 31, 1); }), "Pixmap size out of range.");
  // The limit is inclusive: exactly kMaxPixmapPixels pixels are accepted.
  EXPECT_NO_THROW(CheckPixmapSize(kMaxPixmapPixels, 1));
  TQBPixmap u = TQBPixmap::CreateUninitialized(2, 2);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(u.Data()[i].Word(), 0u);
  EXPECT_EQ(u.BackgroundColor(), kWhitePixel);

  TQBPixmap a(3, 2, kRed);
  TQBPixmap shared = a;
  TQBPixmap clone = a.Clone();
  a.Pixel(1, 1) = kBlackPixel;
  EXPECT_EQ(shared.Pixel(1, 1), kBlackPixel);  // plain copies share the pixels
  EXPECT_EQ(clone.Pixel(1, 1), kRed);
  EXPECT_FALSE(a == clone);
  clone.Pixel(1, 1) = kBlackPixel;
  clone.SetBackgroundColor(kRed);
  EXPECT_TRUE(a == clone);  // background not compared
  // Both hold six red pixels, so it is the shape, 3 × 2 against 2 × 3, that makes them unequal.
  EXPECT_FALSE(a == TQBPixmap(2, 3, kRed));

  // Freeing leaves an object of size 0 × 0, a state the constructors refuse to create.
  a.Free();
  EXPECT_EQ(a.Width(), 0);
  EXPECT_EQ(a.Height(), 0);
  EXPECT_TRUE(TQBPixmap::SameSize({}));
  EXPECT_TRUE(TQBPixmap::SameSize({TQBPixmap(2, 2), TQBPixmap(2, 2, kRed)}));
  EXPECT_FALSE(TQBPixmap::SameSize({TQBPixmap(2, 2), TQBPixmap(2, 3)}));
}

TEST(PixmapTest, SetSize) {
  TQBPixmap p(4, 3, kRed, kBlackPixel);
  TQBPixmap shared = p;
  // Growing fills the new rows with the background colour, black here, and gives p its own pixels.
  // Resizing in the shared buffer would change the picture under the other copy.
  p.SetSize(4, 5);
  EXPECT_EQ(Mask(p, kRed), (std::vector<std::string>{"####", "####", "####", "....", "...."}));
  EXPECT_EQ(p.Pixel(0, 4), kBlackPixel);
  EXPECT_EQ(shared.Height(), 3);  // the copy keeps its own size and pixels
  p.SetSize(4, 1);
  EXPECT_EQ(shared.Pixel(3, 2), kRed);
  TQBPixmap q(4, 3, kRed);
  q.Pixel(1, 0) = kBlackPixel;
  q.SetSize(2, 3);
  // Narrowing cuts columns off the right of each row. The pixel at (1, 0) must stay there, which
  // would fail if the old buffer were simply read on with the new row length.
  EXPECT_EQ(Mask(q, kBlackPixel), (std::vector<std::string>{".#", "..", ".."}));
  // A refused size throws before anything changes, so q keeps its width of 2.
  EXPECT_EQ(PixmapError([&] { q.SetSize(0, 3); }), "Cannot create empty pixmap.");
  EXPECT_EQ(q.Width(), 2);
}

TEST(PixmapTest, FillRectAndPlainDraw) {
  TQBPixmap p(4, 3);
  // Right and bottom are exclusive, and the rectangle is clipped to the image: x from -5 to 2
  // leaves columns 0 and 1, y from 1 to 100 leaves rows 1 and 2.
  p.FillRect(TRect{-5, 1, 2, 100}, kRed);
  EXPECT_EQ(Mask(p, kRed), (std::vector<std::string>{"....", "##..", "##.."}));
  p.FillRect(TRect{3, 0, 3, 3}, kBlackPixel);  // empty
  EXPECT_EQ(Mask(p, kBlackPixel), (std::vector<std::string>{"....", "....", "...."}));

  // Blue holds the index x + 3·y, so a drawn pixel tells where it came from: 4 is (1, 1) and 8 is
  // (2, 2). Alpha 9 shows whether that byte is copied too.
  TQBPixmap top = TQBPixmap::Generate(3, 3, [](int32_t x, int32_t y) { return TQBPixel(uint8_t(x + 3 * y), 0, 0, 9); });
  TQBPixmap b(4, 4);
  b.Draw(top, -1, -1);  // the lower right 2 × 2 block lands at the top left, all four bytes
  EXPECT_EQ(b.Pixel(0, 0), TQBPixel(4, 0, 0, 9));
  EXPECT_EQ(b.Pixel(1, 1), TQBPixel(8, 0, 0, 9));
  EXPECT_EQ(b.Pixel(2, 0), kWhitePixel);
  TQBPixmap c(4, 4);
  // Column 4 is the first one outside a width of 4. The extreme offsets that follow check that
  // clipping doesn't wrap around when a size is added to them.
  c.Draw(top, 4, 0);
  c.Draw(top, INT32_MIN, INT32_MAX);
  EXPECT_TRUE(c.OnlyBackground());
}

TEST(PixmapTest, Lines) {
  TQBPixmap p(12, 6);
  // A line includes both of its ends, so one of length zero still sets a single pixel.
  p.DrawLine(TPoint{0, 0}, TPoint{0, 0}, 0);
  EXPECT_EQ(p.Pixel(0, 0), kBlackPixel);
  EXPECT_EQ(p.CreateColorFreqDict()[0], 1);

  TQBPixmap h(12, 1);
  // From 0 to 10 inclusive makes 11 pixels; the twelfth stays white.
  h.DrawLine(TPoint{0, 0}, TPoint{10, 0}, 0);
  EXPECT_EQ(Mask(h, kBlackPixel)[0], "###########.");

  // y advances by 6/11 per step: the rounded values 0 1 1 2 2 3 3 4 4 5 5.
  TQBPixmap d(11, 6);
  d.DrawLine(TPoint{0, 0}, TPoint{10, 5}, 0);
  // Collects the black rows column by column. A column with two black pixels or none would change
  // the length of the list, so this also checks for exactly one per column.
  std::vector<int> ys;
  for (int x = 0; x < 11; ++x)
    for (int y = 0; y < 6; ++y)
      if (d.Pixel(x, y) == kBlackPixel) ys.push_back(y);
  EXPECT_EQ(ys, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5}));
  EXPECT_EQ(d.PenPos(), (TPoint{10, 5}));

  // Far-off coordinates: nothing drawn, pen stays.
  d.DrawLine(TPoint{0, 0}, TPoint{2000000000, 0}, 0xFF);
  d.DrawLine(TPoint{INT32_MIN, 0}, TPoint{0, 0}, 0xFF);
  EXPECT_EQ(d.PenPos(), (TPoint{10, 5}));
  // Still just white and black: a refused line leaves out even the part that lies inside the
  // image.
  EXPECT_EQ(d.ColorCount(), 2);

  // Off the right edge: stops at the edge, pen at the end.
  TQBPixmap r(5, 1);
  r.DrawLine(TPoint{2, 0}, TPoint{1000, 0}, 0);
  EXPECT_EQ(Mask(r, kBlackPixel)[0], "..###");
  EXPECT_EQ(r.PenPos(), (TPoint{1000, 0}));
  // The pen forms and RealtimePenDraw, which moves the pen even when the line is refused.
  r.DrawLine(TPoint{0, 0}, 0xFF);
  EXPECT_EQ(Mask(r, kRed)[0], "#####");
  r.RealtimePenDraw(TPoint{-2000000000, 0}, 0);
  EXPECT_EQ(r.PenPos(), (TPoint{-2000000000, 0}));
}

TEST(PixmapTest, DisksAndSquares) {
  TQBPixmap p(7, 7);
  // The default disk is black with radius 2. A pixel belongs to it when dx² + dy² ≤ 4: (3, 1)
  // gives 4 and is set, (1, 2) gives 5 and is not.
  p.DrawDisk(TPoint{3, 3});
  EXPECT_EQ(Mask(p, kBlackPixel),
            (std::vector<std::string>{".......", "...#...", "..###..", ".#####.", "..###..", "...#...", "......."}));
  TQBPixmap one(3, 3);
  one.DrawDisk(TPoint{1, 1}, kRed, 0);
  EXPECT_EQ(Mask(one, kRed), (std::vector<std::string>{"...", ".#.", "..."}));
  TQBPixmap edge(4, 3);
  edge.DrawDisks({TPoint{0, 0}, TPoint{10, 10}}, kRed, 1);  // clipped; the second lies wholly outside
  EXPECT_EQ(Mask(edge, kRed), (std::vector<std::string>{"##..", "#...", "...."}));

  TQBPixmap s(6, 6);
  s.DrawSquare(TPoint{3, 3});  // from (1, 1) to (4, 4)
  EXPECT_EQ(Mask(s, kBlackPixel),
            (std::vector<std::string>{"......", ".####.", ".####.", ".####.", ".####.", "......"}));
  TQBPixmap s3(4, 4);
  // The square starts at the centre minus half the side, rounded down: 1 - 1 = 0 for side 3. The
  // even default side 4 above starts at 3 - 2 = 1 and so reaches one pixel further to the left and
  // top.
  s3.DrawSquares({TPoint{1, 1}}, kRed, 3);
  EXPECT_EQ(Mask(s3, kRed), (std::vector<std::string>{"###.", "###.", "###.", "...."}));
}

TEST(PixmapTest, FloodFillAndComponents) {
  TQBPixmap p(5, 3);
  p.FloodFill(TPoint{0, 0}, 0xFFFFFF);  // already that colour
  EXPECT_TRUE(p.OnlyBackground());
  // A start point outside the image is ignored, with no exception.
  p.FloodFill(TPoint{9, 0}, 0);
  EXPECT_TRUE(p.OnlyBackground());
  TQBPixmap q(5, 3);
  q.Pixel(0, 0) = TQBPixel(255, 255, 255, 0);  // differs in alpha only: not filled
  q.FloodFill(TPoint{2, 1}, 0xFF);
  EXPECT_EQ(Mask(q, kRed), (std::vector<std::string>{".####", "#####", "#####"}));

  // A black vertical line splits the white image; regions numbered by their first pixel.
  TQBPixmap c(5, 2);
  c.DrawLine(TPoint{2, 0}, TPoint{2, 1}, 0);
  std::vector<int32_t> calls;
  // The callback gets the running number of the region and returns its new colour. The black line
  // is not background, so it gets no number and two calls are expected.
  c.ComponentHighlight([&](int32_t k) {
    calls.push_back(k);
    return TColor(0x10 + k);
  });
  EXPECT_EQ(calls, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(c.Pixel(0, 1), TQBPixel(TColor(0x10)));
  EXPECT_EQ(c.Pixel(4, 0), TQBPixel(TColor(0x11)));
  // A region coloured as the background stays, and its next pixel starts another call.
  TQBPixmap w(3, 1);
  std::vector<int32_t> ks;
  // Call 0 returns white, so pixel 0 remains background. Pixel 1 then starts call 1, whose black
  // fill spreads over the whole row, pixel 0 included; nothing is left for a third call.
  w.ComponentHighlight([&](int32_t k) {
    ks.push_back(k);
    return k == 0 ? TColor(0xFFFFFF) : TColor(0);
  });
  EXPECT_EQ(ks, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(Mask(w, kBlackPixel)[0], "###");
}

TEST(PixmapTest, CuttingAndCropping) {
  TQBPixmap p(5, 4, kWhitePixel, kWhitePixel);
  p.Pixel(1, 1) = kRed;
  p.Pixel(3, 2) = kBlackPixel;
  // The smallest rectangle around the pixels (1, 1) and (3, 2), with right and bottom exclusive: 3
  // + 1 = 4 and 2 + 1 = 3.
  EXPECT_EQ(p.GetAutoCropRect(), (TRect{1, 1, 4, 3}));
  TQBPixmap g = p.GetRect(TRect{-3, -3, 2, 2});
  EXPECT_EQ(g.Width(), 2);
  EXPECT_EQ(Mask(g, kRed), (std::vector<std::string>{"..", ".#"}));
  // Starts at the width 5, so clipping leaves nothing; an empty result is an error here, unlike in
  // FillRect.
  EXPECT_EQ(PixmapError([&] { p.GetRect(TRect{5, 0, 9, 4}); }), "TQBPixmap.GetRect: Rectangle is empty.");
  p.SetPenPos(TPoint{7, 8});
  p.SetBackgroundColor(TQBPixel(TColor(0xFFFFFF)));
  // Crops in place to 3 × 2, which moves the black pixel from (3, 2) to (2, 1). The pen position
  // is kept as it was and not shifted along.
  p.AutoCrop();
  EXPECT_EQ(p.Width(), 3);
  EXPECT_EQ(p.Height(), 2);
  EXPECT_EQ(p.PenPos(), (TPoint{7, 8}));
  EXPECT_EQ(p.Pixel(2, 1), kBlackPixel);

  TQBPixmap bg(3, 3);
  EXPECT_EQ(bg.GetAutoCropRect(), (TRect{0, 0, 0, 0}));
  // With nothing but background the crop rectangle is empty, so the error comes from GetRect, and
  // the pixmap keeps its size.
  EXPECT_EQ(PixmapError([&] { bg.AutoCrop(); }), "TQBPixmap.GetRect: Rectangle is empty.");
  EXPECT_EQ(bg.Width(), 3);
}

TEST(PixmapTest, Borders) {
  TQBPixmap p(2, 1, kRed, kBlackPixel);
  // The first width goes to the left and right, the second to top and bottom: 2 + 2·1 = 4 wide and
  // 1 + 2·2 = 5 high. The clone has the default white background, not the black one of p.
  TQBPixmap b = p.CloneWithBorder(1, 2, 0x00FF00);
  EXPECT_EQ(b.Width(), 4);
  EXPECT_EQ(b.Height(), 5);
  EXPECT_EQ(b.BackgroundColor(), kWhitePixel);
  EXPECT_EQ(Mask(b, kRed), (std::vector<std::string>{"....", "....", ".##.", "....", "...."}));
  EXPECT_EQ(b.Pixel(0, 0), TQBPixel(TColor(0x00FF00)));
  EXPECT_EQ(PixmapError([&] { p.CloneWithBorder(-1, 0); }), "TQBPixmap.CloneWithBorder: Negative border width.");
  EXPECT_EQ(PixmapError([&] { p.CloneWithBorderExtension(0, -1); }),
            "TQBPixmap.CloneWithBorderExtension: Negative border width.");

  const TQBPixmap single(1, 1, kRed);
  const TQBPixmap e1 = single.CloneWithBorderExtension(1);
  EXPECT_TRUE(e1 == TQBPixmap(3, 3, kRed));
  // Edges and corners repeat the nearest pixel.
  TQBPixmap two =
      TQBPixmap::Generate(2, 2, [](int32_t x, int32_t y) { return TQBPixel(uint8_t(1 + x + 2 * y), 0, 0, 255); });
  const TQBPixmap e = two.CloneWithBorderExtension(2, 1);
  // Writes the blue values as digits with '/' after each row, which works because they run from 1
  // to 4. The source rows 12 and 34 become 111222 and 333444, with the first and last repeated
  // once.
  std::string blues;
  for (int32_t y = 0; y < e.Height(); ++y) {
    for (int32_t x = 0; x < e.Width(); ++x) blues += char('0' + e.Pixel(x, y).Blue);
    blues += '/';
  }
  EXPECT_EQ(blues, "111222/111222/333444/333444/");

  TQBPixmap x(2, 2, kRed, kBlackPixel);
  // The added columns take the pixmap's own background colour, and that background is kept, in
  // contrast to CloneWithBorder.
  x.ExpandCanvas(1, 0);
  EXPECT_EQ(Mask(x, kBlackPixel), (std::vector<std::string>{"#..#", "#..#"}));
  EXPECT_EQ(x.BackgroundColor(), kBlackPixel);
  x.AddBorder(1, 0xFF);
  EXPECT_EQ(x.Width(), 6);
  EXPECT_EQ(x.Pixel(0, 0), kRed);
}

TEST(PixmapTest, AverageColors) {
  TQBPixmap p(2, 1, kBlackPixel);
  p.Pixel(1, 0) = kWhitePixel;
  const TRGB a = p.AverageColor();
  EXPECT_DOUBLE_EQ(a.Red, 0.5);
  EXPECT_DOUBLE_EQ(a.Blue, 0.5);
  const TRGB f = p.AverageColorF();
  EXPECT_NEAR(f.Green, 0.5, 1e-15);
  // Clipping leaves the white pixel alone, so the mean is 1.
  const TRGB one = p.AverageColor(TRect{1, -4, 9, 9});
  EXPECT_DOUBLE_EQ(one.Green, 1.0);
  // An empty region has no mean.
  EXPECT_EQ(PixmapError([&] { p.AverageColor(TRect{1, 0, 1, 1}); }), "TQBPixmap.AverageColor: The region is empty.");
  // This rectangle has an area of its own but lies wholly outside the image, so it counts as empty
  // as well.
  EXPECT_EQ(PixmapError([&] { p.AverageColorF(TRect{5, 0, 9, 1}); }), "TQBPixmap.AverageColorF: The region is empty.");
}

TEST(PixmapTest, StatisticsAndGenerators) {
  TQBPixmap p(3, 1, kRed);
  p.Pixel(0, 0) = kRed.WithoutAlpha();  // same colour, alpha ignored
  p.Pixel(2, 0) = TQBPixel(7, 7, 7, 255);
  EXPECT_EQ(p.ColorCount(), 2);
  auto dict = p.CreateColorFreqDict();
  EXPECT_EQ(dict.size(), 2u);
  EXPECT_EQ(dict[0x0000FF], 2);
  EXPECT_FALSE(p.IsGreyscale());
  EXPECT_TRUE(TQBPixmap(2, 2, TQBPixel(9, 9, 9, 0)).IsGreyscale());
  // Unlike the colour statistics, this check does look at alpha: white with another alpha is not
  // the background.
  EXPECT_FALSE(TQBPixmap(2, 2, kWhitePixel.WithoutAlpha()).OnlyBackground());

  std::vector<std::pair<int, int>> order;
  // Pixels are requested row by row with x running fastest, an order that a generator with state
  // of its own depends on.
  TQBPixmap::Generate(2, 2, [&](int32_t x, int32_t y) {
    order.push_back({x, y});
    return kRed;
  });
  EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));

  const TQBPixmap g = TQBPixmap::CreateGradient(1, 3, 0x000000, 0xFFFFFF);
  EXPECT_EQ(g.Pixel(0, 0).Word(), 0xFF000000u);
  // Halfway between 0 and 255 lies 127.5, which becomes 128, that is 0x80.
  EXPECT_EQ(g.Pixel(0, 1).Word(), 0xFF808080u);
  EXPECT_EQ(g.Pixel(0, 2).Word(), 0xFFFFFFFFu);
  // With one row there is no distance to interpolate over, and the first colour is used.
  const TQBPixmap g1 = TQBPixmap::CreateGradient(2, 1, 0x0000FF, 0xFFFFFF);
  EXPECT_EQ(Mask(g1, kRed)[0], "##");
}
