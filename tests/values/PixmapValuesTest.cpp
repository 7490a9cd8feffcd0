// Pixmap values: pixels by index and point, texts, order and hash, list algorithms, files, clipboard, resources.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "QBClipboardBitmap.h"
#include "QBColorValues.h"
#include "QBFiles.h"
#include "QBBinaryDataValues.h"
#include "QBOSError.h"
#include "QBObjects.h"
#include "QBPixmapValues.h"
#include "QBResources.h"
#include "QBTestSupport.h"
#include "TestValues.h"

namespace {

namespace fs = std::filesystem;

// The word holds alpha, red, green and blue from the highest byte down, while the four-argument
// constructor takes blue, green, red, alpha. kRed therefore equals TQBPixel(0, 0, 255, 255).
constexpr TQBPixel kRed = TQBPixel::FromWord(0xFFFF0000);
constexpr TQBPixel kGreen = TQBPixel::FromWord(0xFF00FF00);
constexpr TQBPixel kBlue = TQBPixel::FromWord(0xFF0000FF);

// 3 wide, 2 high, every pixel different: (x, y) 0-based gets red 10·x, green 10·y, blue 7, alpha 255.
TQuorbexPixmap Sample() {
  // The constructor takes width before height. The tests below rely on these numbers: the green
  // byte tells the row and the red byte the column, so any misplaced pixel can be recognised.
  TQBPixmap p(3, 2);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) p.Pixel(x, y) = TQBPixel(7, uint8_t(10 * y), uint8_t(10 * x), 255);
  return TQuorbexPixmap(p);
}

TQBPixel PixelOf(const TQBObjectPtr& AColor) {
  EXPECT_TRUE(AColor->Is<TQuorbexColor>());
  return static_cast<const TQuorbexColor&>(*AColor).AsPixel();
}

std::unique_ptr<TQuorbexColor> Color(TQBPixel APixel) { return NewColorFromPixel(APixel.Word()); }

TEST(PixmapValues, PixelsByIndexAndPointInRowMajorOrder) {
  // Points are 1-based (column, row) and indices run along the rows from 1, so index = (row - 1)·3
  // + column, and column 1 of row 2 has index 4. Negative indices count from the end: -1 is index
  // 6 and -6 is index 1. Pixel(x, y) on the record stays 0-based.
  const TQuorbexPixmap p = Sample();
  EXPECT_EQ(p.GetValueCount(), 6);
  EXPECT_EQ(p.GetPlanarExtent().cx, 3);
  EXPECT_EQ(p.GetPlanarExtent().cy, 2);
  EXPECT_EQ(PixelOf(p.GetValueFromPoint({1, 1})), TQBPixel(7, 0, 0, 255));
  EXPECT_EQ(PixelOf(p.GetValueFromPoint({3, 2})), TQBPixel(7, 10, 20, 255));
  EXPECT_EQ(PixelOf(p.GetValueFromPoint({2, 1})), TQBPixel(7, 0, 10, 255));
  EXPECT_EQ(PixelOf(p.GetValue(1)), TQBPixel(7, 0, 0, 255));
  EXPECT_EQ(PixelOf(p.GetValue(4)), TQBPixel(7, 10, 0, 255));  // first of the second row
  EXPECT_EQ(PixelOf(p.GetValue(-1)), TQBPixel(7, 10, 20, 255));
  EXPECT_EQ(PixelOf(p.GetValue(-6)), TQBPixel(7, 0, 0, 255));
  // A pixel as a colour: bytes / 255, alpha included.
  TQBPixmap translucent(1, 1, TQBPixel(0, 51, 255, 102));
  // The temporary pixmap is gone after this statement, but the returned colour is an object of its
  // own and stays valid. Expected parts: red 255/255 = 1, green 51/255 = 0.2, alpha 102/255 = 0.4.
  const TQBObjectPtr c = TQuorbexPixmap(translucent).GetValue(1);
  const auto& color = static_cast<const TQuorbexColor&>(*c);
  EXPECT_DOUBLE_EQ(color.Value().Red, 1.0);
  EXPECT_DOUBLE_EQ(color.Value().Green, 0.2);
  EXPECT_DOUBLE_EQ(color.Value().Blue, 0.0);
  EXPECT_DOUBLE_EQ(color.Alpha(), 0.4);
}

TEST(PixmapValues, BadIndicesAndPointsAreRefused) {
  TQuorbexPixmap p = Sample();
  // With six pixels the valid indices are 1 to 6 and -6 to -1. These three are the nearest values
  // outside, and 0 is never valid.
  for (int32_t i : {0, 7, -7}) EXPECT_OBJ_ERROR(p.GetValue(i), U8(Format(u"Index %d out of bounds.", i)));
  // The row comes first in the message.
  EXPECT_OBJ_ERROR(p.GetValueFromPoint({0, 1}), "Index (1, 0) out of bounds.");
  EXPECT_OBJ_ERROR(p.GetValueFromPoint({4, 1}), "Index (1, 4) out of bounds.");
  EXPECT_OBJ_ERROR(p.GetValueFromPoint({1, 3}), "Index (3, 1) out of bounds.");
  EXPECT_OBJ_ERROR(p.GetValueFromPoint({-1, 1}), "Index (1, -1) out of bounds.");
  // A bad point is reported before the value's type.
  EXPECT_OBJ_ERROR(p.SetValueFromPoint({4, 1}, Num(1)), "Index (1, 4) out of bounds.");
  EXPECT_OBJ_ERROR(p.SetValue(7, Num(1)), "Index 7 out of bounds.");
  // Equality with a fresh sample shows that the refused setters changed no pixel at all.
  EXPECT_EQ(p.Value(), Sample().Value());
}

TEST(PixmapValues, SettersTakeColoursOnly) {
  TQuorbexPixmap p = Sample();
  // Index -1 is the last pixel, 0-based (2, 1). The point {1, 2} in the next line is column 1 of
  // row 2, 0-based (0, 1).
  p.SetValue(-1, Color(kRed));
  p.SetValueFromPoint({1, 2}, Color(TQBPixel(1, 2, 3, 4)));
  EXPECT_EQ(p.Value().Pixel(2, 1), kRed);
  EXPECT_EQ(p.Value().Pixel(0, 1), TQBPixel(1, 2, 3, 4));
  const char* message =
      "A colour was expected, but an object of type \"real number\" given, when setting a pixel in a pixmap.";
  // Index and point are valid in both calls, so only the type of the value can cause the refusal,
  // and the message names that type.
  EXPECT_OBJ_ERROR(p.SetValue(1, std::make_unique<TQuorbexRealNumber>(0.5L)), message);
  EXPECT_OBJ_ERROR(p.SetValueFromPoint({1, 1}, std::make_unique<TQuorbexRealNumber>(0.5L)), message);
  EXPECT_EQ(p.Value().Pixel(0, 0), TQBPixel(7, 0, 0, 255));
}

TEST(PixmapValues, TextsSizeAndBytes) {
  const TQuorbexPixmap big{TQBPixmap(640, 480)};
  EXPECT_EQ(U8(big.ToString()), "A pixmap of size 640×480.");
  EXPECT_EQ(U8(big.GetAsSingleLineText(DefaultFormatOptions)), "A pixmap of size 640×480.");
  EXPECT_EQ(U8(big.GetAsMultilineText(DefaultFormatOptions)), "A pixmap of size 640×480.");
  EXPECT_EQ(U8(big.ExplainedOutput(DefaultFormatOptions)), "A pixmap of size 640×480.");
  EXPECT_EQ(U8(big.ToInputString()), "A pixmap of size 640×480.");
  EXPECT_EQ(U8(big.GetTypeName()), "pixmap");
  EXPECT_EQ(big.ClassFlags(), QBO_VALUE | QBO_ORDERED | QBO_PLANAR);
  // Four bytes for each pixel and a fixed 24 on top: 640·480·4 + 24 = 1228824.
  EXPECT_EQ(big.GetMemorySize(), 640u * 480u * 4u + 24u);

  const TQuorbexPixmap p = Sample();
  const uint8_t* buf;
  uint64_t len;
  ASSERT_TRUE(p.GetBinaryData(buf, len));
  // Six pixels of four bytes follow each other without padding between the rows, so the last pixel
  // starts at byte 20.
  EXPECT_EQ(len, 24u);
  EXPECT_EQ(std::vector<int>(buf + 20, buf + 24), (std::vector<int>{7, 10, 20, 255}));  // blue, green, red, alpha
  EXPECT_EQ(p.ToBinaryObject()->DataLength(), 24);
  // No numbers inside.
  TQuorbexArray numbers;
  p.AddNumbersToArray(numbers, 1);
  EXPECT_EQ(numbers.GetElementCount(), 0);
}

TEST(PixmapValues, RealMatrixHoldsTheColourNumbers) {
  // The colour number is red + 256·green + 65536·blue. Pure blue gives 255·65536 = 16711680;
  // below, pure red gives 255 and a green byte of 1 gives 256.
  EXPECT_EQ(TQuorbexPixmap(TQBPixmap(1, 1, kBlue)).ToRealMatrix(), TRealMatrix({{16711680}}));
  // Rows are image rows; alpha is dropped.
  TQBPixmap p(2, 1, kRed);
  p.Pixel(1, 0) = TQBPixel(0, 1, 0, 0);
  EXPECT_EQ(TQuorbexPixmap(p).ToRealMatrix(), TRealMatrix({{255, 256}}));
  // A matrix counts rows first, so an image 3 wide and 2 high becomes 2 rows by 3 columns.
  EXPECT_EQ(Sample().ToRealMatrix().Rows(), 2);
  EXPECT_EQ(Sample().ToRealMatrix().Cols(), 3);
}

TEST(PixmapValues, CopiesAndAdoptedRecords) {
  const TQuorbexPixmap p = Sample();
  const TQBObjectPtr copy = p.Clone();
  ASSERT_TRUE(copy->Is<TQuorbexPixmap>());
  static_cast<TQuorbexPixmap&>(*copy).SetValue(1, Color(kRed));
  EXPECT_EQ(p.Value().Pixel(0, 0), TQBPixel(7, 0, 0, 255));  // deep copy

  TQBPixmap record(2, 2, kGreen);
  // Unlike Clone, this takes over the record without copying its pixels. Whoever still holds the
  // record sees later edits made through the value.
  const auto adopted = TQuorbexPixmap::CreateWithValue(record);
  adopted->SetValue(1, Color(kRed));
  EXPECT_EQ(record.Pixel(0, 0), kRed);  // shares the pixel array

  // The constructor accepts any object at compile time and refuses an unsuitable class at run
  // time, naming both types.
  EXPECT_OBJ_ERROR(TQuorbexPixmap(TTestNumber(1)),
                   "Object type \"pixmap\" has no copy constructor for object type \"test number\".");
}

TEST(PixmapValues, EqualityOrderAndHash) {
  const TQuorbexPixmap a = Sample();
  TQuorbexPixmap b = Sample();
  EXPECT_TRUE(a.Equals(&b));
  EXPECT_TRUE(SameObjects(&a, &b, 0));
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
  // The hash covers the raw bytes of all 6·4 = 24 pixel bytes, alpha included, which agrees with
  // Equals comparing alpha too.
  EXPECT_EQ(a.SortClassGetHashCode(), static_cast<int32_t>(hashlittle(a.Value().Data(), 24, 0)));
  EXPECT_EQ(TQuorbexPixmap().SortClassGetHashCode(), 0);

  // Alpha alone makes a difference.
  b.Value().Pixel(1, 0).Alpha = 254;
  EXPECT_FALSE(a.Equals(&b));
  EXPECT_FALSE(SameObjects(&a, &b, 0));
  // A value of another class compares as unequal and raises nothing.
  const TTestNumber n(1);
  EXPECT_FALSE(a.Equals(&n));

  // Height first, then width, then the pixels by hue, saturation and value.
  const TQuorbexPixmap wide{TQBPixmap(5, 1, kRed)}, tall{TQBPixmap(1, 2, kRed)}, narrow{TQBPixmap(4, 1, kRed)};
  // Height decides before the number of pixels: 5×1 sorts before 1×2 although it has more pixels.
  // In the next line the heights are equal, so width 4 sorts before width 5.
  EXPECT_LT(CompareObjects(&wide, &tall), 0);
  EXPECT_LT(CompareObjects(&narrow, &wide), 0);
  const TQuorbexPixmap red{TQBPixmap(1, 1, kRed)}, green{TQBPixmap(1, 1, kGreen)};
  // With equal sizes the result is that of the first differing pixel pair, here the only one.
  EXPECT_EQ(CompareObjects(&red, &green), ComparePixels(kRed, kGreen));
  EXPECT_NE(CompareObjects(&red, &green), 0);
  const TQuorbexPixmap red2{TQBPixmap(1, 1, kRed)};
  EXPECT_EQ(CompareObjects(&red, &red2), 0);
  // After colours, before sounds.
  EXPECT_GT(CompareObjects(&red, Color(kRed).get()), 0);
}

TEST(PixmapValues, PredicatesSeeEveryPixelAsAColour) {
  TQuorbexPixmap p = Sample();
  // Indices 2 and 6 are the 0-based pixels (1, 0) and (2, 1). The call counts below follow from
  // these places.
  p.SetValue(2, Color(kRed));
  p.SetValue(6, Color(kRed));
  std::vector<const TQuorbexObject*> seen;
  const auto isRed = [&](const TQuorbexObject& c) {
    // Only addresses are recorded. The walk reuses one colour object for all pixels, so a
    // predicate that wants to keep a colour must clone it instead of holding the reference.
    seen.push_back(&c);
    return c.ToPixel() == kRed;
  };
  EXPECT_EQ(p.Count(isRed), 2);
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen.front(), seen.back());  // one scratch colour
  seen.clear();
  EXPECT_TRUE(p.Exists(isRed));
  // Index 1 is no match and index 2 is the first red pixel, so two calls are enough.
  EXPECT_EQ(seen.size(), 2u);  // stops at the first match
  seen.clear();
  EXPECT_FALSE(p.ForAll(isRed));
  EXPECT_EQ(seen.size(), 1u);  // stops at the first mismatch
  EXPECT_TRUE(TQuorbexPixmap(TQBPixmap(2, 2, kRed)).ForAll(isRed));

  // The base's position search walks points: the last red pixel is row 2, column 3.
  const auto positions = p.IndicesOfValue(*Color(kRed));
  // Each position is a list of row and column, the reverse of a point's order. Index 6 is reported
  // as 2, 3.
  ASSERT_EQ(positions->GetElementCount(), 2);
  const TQuorbexObject* last = positions->GetElement(2);
  ASSERT_EQ(last->GetElementCount(), 2);
  EXPECT_EQ(last->GetElement(1)->ToInteger(), 2);
  EXPECT_EQ(last->GetElement(2)->ToInteger(), 3);
}

TEST(PixmapValues, ApplyAndReplacePaintPixels) {
  TQuorbexPixmap p = Sample();
  // Only the pixels of the first row are inverted.
  p.Apply([](const TQuorbexObject& c) -> TQBObjectPtr {
            const TQBPixel x = c.ToPixel();
            return Color(TQBPixel(255 - x.Blue, 255 - x.Green, 255 - x.Red, x.Alpha));
          },
          [](const TQuorbexObject& c) { return c.ToPixel().Green == 0; }, 1);
  // The condition picks the first row because green is 10·y. There the last pixel (7, 0, 20)
  // becomes (255 - 7, 255 - 0, 255 - 20) = (248, 255, 235), with alpha kept. The second row has
  // green 10 and stays.
  EXPECT_EQ(p.Value().Pixel(2, 0), TQBPixel(248, 255, 235, 255));
  EXPECT_EQ(p.Value().Pixel(2, 1), TQBPixel(7, 10, 20, 255));
  // Level 2 leaves the image alone.
  p.Apply([](const TQuorbexObject&) -> TQBObjectPtr { return Num(1); }, nullptr, 2);
  // A function that gives no colour stops the walk; pixels done keep their colours.
  int calls = 0;
  EXPECT_OBJ_ERROR(p.Apply(
                       [&](const TQuorbexObject&) -> TQBObjectPtr {
                         // The first call returns a valid colour and the second a number, so the
                         // error comes with one pixel already painted.
                         if (++calls == 1) return Color(kRed);
                         return Num(1);
                       },
                       nullptr, 1),
                   "Colour application function must return a colour.");
  EXPECT_EQ(p.Value().Pixel(0, 0), kRed);
  // This pixel still has the value from the inversion above, (7, 0, 10) turned into (248, 255,
  // 245). Nothing is rolled back after the error: pixel (0, 0) stays red.
  EXPECT_EQ(p.Value().Pixel(1, 0), TQBPixel(248, 255, 245, 255));

  // A null predicate selects every pixel. The level argument works as in Apply: at level 2,
  // further down, nothing is painted.
  p.Replace(nullptr, *Color(kBlue), 1);
  EXPECT_EQ(p.Value(), TQBPixmap(3, 2, kBlue));
  p.SetValue(1, Color(kRed));
  p.Replace([](const TQuorbexObject& c) { return c.ToPixel() == kRed; }, *Color(kGreen), 1);
  EXPECT_EQ(p.Value().Pixel(0, 0), kGreen);
  EXPECT_EQ(p.Value().Pixel(1, 0), kBlue);
  p.Replace(nullptr, *Color(kRed), 2);
  EXPECT_EQ(p.Value().Pixel(1, 0), kBlue);
  // A value without a pixel form raises its own error before anything changes.
  EXPECT_THROW(p.Replace(nullptr, *Txt(u"red"), 1), Exception);
  EXPECT_EQ(p.Value().Pixel(1, 0), kBlue);
}

TEST(PixmapValues, AccumulationFoldsThePixels) {
  const TQuorbexPixmap p = Sample();
  // Sum of the red bytes: 0 + 10 + 20 for each row.
  const auto addRed = [](const TQuorbexObject& acc, const TQuorbexObject& c) -> TQBObjectPtr {
    // The accumulator is the result of the previous call, so the fold may produce any type and is
    // not bound to colours.
    return Num(acc.ToRealNumber() + c.ToPixel().Red);
  };
  const TTestNumber zero(0);
  EXPECT_EQ(p.Accumulate(zero, addRed)->ToRealNumber(), 60);
  // The list holds the result after each pixel and leaves out the initial value: 0, 10, 30, 30,
  // 40, 60.
  const auto steps = p.AccumulateStepsList(zero, addRed);
  ASSERT_EQ(steps->GetElementCount(), 6);
  EXPECT_EQ(steps->GetElement(1)->ToRealNumber(), 0);
  EXPECT_EQ(steps->GetElement(2)->ToRealNumber(), 10);
  EXPECT_EQ(steps->GetElement(6)->ToRealNumber(), 60);
  // The first step gets the initial value itself.
  const TQuorbexObject* first = nullptr;
  p.AccumulateStepsList(zero, [&](const TQuorbexObject& acc, const TQuorbexObject&) -> TQBObjectPtr {
    if (!first) first = &acc;
    return Num(0);
  });
  // Equal addresses prove that the callback sees the caller's object and not a copy of it.
  EXPECT_EQ(first, &zero);
  // Without pixels the function is never called and the result has the initial value.
  EXPECT_EQ(U8(TQuorbexPixmap().Accumulate(zero, addRed)->ToString()), "0");
}

TEST(PixmapValues, FrequenciesGroupWholePixelWords) {
  // Six red pixels, three of which are overwritten below, leave 3 red, 2 blue and 1 translucent
  // red. The last differs from kRed in alpha only and must form a group of its own.
  TQBPixmap record(3, 2, kRed);
  record.Pixel(1, 0) = kBlue;
  record.Pixel(2, 1) = TQBPixel(0, 0, 255, 128);  // red, but translucent
  record.Pixel(0, 1) = kBlue;
  const auto f = TQuorbexPixmap(record).Frequencies();
  ASSERT_EQ(f->GetElementCount(), 3);
  const struct {
    TQBPixel Pixel;
    int64_t Count;
  } expected[] = {{kRed, 3}, {kBlue, 2}, {TQBPixel(0, 0, 255, 128), 1}};
  for (int32_t i = 0; i < 3; ++i) {
    // List elements count from 1 and the expected array from 0. The order of the pairs is checked
    // as well as their counts.
    const TQuorbexObject* pair = f->GetElement(i + 1);
    ASSERT_EQ(pair->GetElementCount(), 2);
    EXPECT_EQ(pair->GetElement(1)->ToPixel(), expected[i].Pixel) << i;
    EXPECT_EQ(pair->GetElement(2)->ToInteger(), expected[i].Count) << i;
    EXPECT_TRUE(pair->GetElement(2)->Is<TQuorbexInteger>());
  }
  // The capacity equals the number of groups, so the result keeps no spare room.
  EXPECT_EQ(f->GetCapacity(), 3);
}

TEST(PixmapValues, FillingFromAList) {
  const TQuorbexPixmap p = Sample();
  // The list fills the rows in order: its second colour lands at 0-based (1, 0) and its sixth at
  // (2, 1).
  const auto list = List(Color(kRed), Color(kGreen), Color(kBlue), Color(kRed), Color(kGreen), Color(kBlue));
  const TQBObjectPtr filled = p.WithSpecificValues(*list);
  ASSERT_TRUE(filled->Is<TQuorbexPixmap>());
  const TQBPixmap& q = static_cast<const TQuorbexPixmap&>(*filled).Value();
  EXPECT_EQ(q.Width(), 3);
  EXPECT_EQ(q.Height(), 2);
  EXPECT_EQ(q.Pixel(1, 0), kGreen);
  EXPECT_EQ(q.Pixel(2, 1), kBlue);
  // The source supplies only the size; its own pixels must not change.
  EXPECT_EQ(p.Value(), Sample().Value());
  // The message gives rows before columns, 2×3, whereas ToString gives width before height.
  EXPECT_OBJ_ERROR(p.WithSpecificValues(*List(Color(kRed))), "Cannot populate a 2×3 array with a list of 1 values.");
  // Six elements fit the size, so it is the text in third place that raises the error.
  EXPECT_THROW(p.WithSpecificValues(*List(Color(kRed), Color(kRed), Txt(u"x"), Color(kRed), Color(kRed),
                                          Color(kRed))),
               Exception);
  // AccumulateSteps fills a pixmap with the running colours.
  const TQBObjectPtr steps = p.AccumulateSteps(*Color(kRed), [](const TQuorbexObject&, const TQuorbexObject& c) {
    return c.Clone();
  });
  EXPECT_TRUE(steps->Equals(&p));
}

TEST(PixmapValues, ExtentShuffleAndReverseWorkInPlace) {
  TQuorbexPixmap p = Sample();
  p.SetPlanarExtent({2, 3});
  EXPECT_EQ(p.Value().Width(), 2);
  EXPECT_EQ(p.Value().Height(), 3);
  // Pixels keep their column and row, not their index. Kept by index, this place would hold the
  // old (0, 1) with red 0; it holds the old (1, 1) with red 10.
  EXPECT_EQ(p.Value().Pixel(1, 1), TQBPixel(7, 10, 10, 255));  // the overlap is kept

  TQuorbexPixmap r = Sample();
  // The whole sequence is reversed, not each row: (x, y) moves to (2 - x, 1 - y). Doing it twice
  // restores the image.
  r.Reverse();
  EXPECT_EQ(r.Value().Pixel(0, 0), TQBPixel(7, 10, 20, 255));
  EXPECT_EQ(r.Value().Pixel(2, 1), TQBPixel(7, 0, 0, 255));
  r.Reverse();
  // The temporary sample lives until the end of the full expression, so its address is valid
  // during the call.
  EXPECT_TRUE(r.Equals(&static_cast<const TQuorbexObject&>(Sample())));

  TQuorbexPixmap s = Sample();
  s.Shuffle();
  // The order after a shuffle can't be predicted, so only facts independent of it are checked. All
  // six pixels differ, hence six groups mean that none was lost or doubled.
  const auto f = s.Frequencies();
  EXPECT_EQ(f->GetElementCount(), 6);  // the same six pixels in some order
  EXPECT_EQ(s.Count([](const TQuorbexObject& c) { return c.ToPixel().Blue == 7; }), 6);
}

class PixmapFilesTest : public ::testing::Test {
 protected:
  fs::path FDir;
  void SetUp() override {
    // The name has only the process id, so tests of this fixture in one process use the same
    // folder one after another, and TearDown must remove it in between.
    FDir = fs::path(::testing::TempDir()) / ("qb-pixmapvalues-" + std::to_string(getpid()));
    fs::create_directories(FDir);
  }
  void TearDown() override { fs::remove_all(FDir); }
  String Path(const char* AName) const { return Utf8ToUtf16((FDir / AName).string()); }
};

TEST_F(PixmapFilesTest, LoadingByTheRegisteredExtensions) {
  // The order counts as well as the content, because the save dialog offers a class's first
  // extension.
  EXPECT_EQ(QBOClassData(TQuorbexPixmap::StaticClass()).ExportExts,
            (std::vector<String>{u"bmp", u"png", u"gif", u"jpg"}));
  const TQuorbexPixmap p = Sample();
  for (const char* name : {"a.bmp", "a.png", "a.jpg"}) {
    p.SaveToFile(Path(name));
    const TQBObjectPtr loaded = TQuorbexObject::LoadFromFile(Path(name), nullptr, String());
    ASSERT_TRUE(loaded->Is<TQuorbexPixmap>()) << name;
    const TQBPixmap& q = static_cast<const TQuorbexPixmap&>(*loaded).Value();
    EXPECT_EQ(q.Width(), 3) << name;
    EXPECT_EQ(q.Height(), 2) << name;
    // JPEG is lossy, so only the size is compared for it; the other two formats must return every
    // byte, alpha included.
    if (std::string(name) != "a.jpg") {
      EXPECT_TRUE(loaded->Equals(&p)) << name;
    }
  }
  // A one-pixel red GIF.
  const std::string gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\xff"
                        "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b",
                        35);
  // The data contains zero bytes, so the string above is built with its length; without it the
  // text would end at the first zero.
  WriteFileReplacing(Path("a.gif"), gif);
  const TQBObjectPtr g = TQuorbexObject::LoadFromFile(Path("a.gif"), nullptr, String());
  ASSERT_TRUE(g->Is<TQuorbexPixmap>());
  EXPECT_EQ(static_cast<const TQuorbexPixmap&>(*g).Value(), TQBPixmap(1, 1, kRed));
  // GIF is read but not written; a missing file raises the loader's error.
  EXPECT_THROW(p.SaveToFile(Path("b.gif")), EPixmapException);
  // The refusal leaves no empty or partial file behind.
  EXPECT_FALSE(fs::exists(FDir / "b.gif"));
  EXPECT_THROW(TQuorbexObject::LoadFromFile(Path("missing.png"), nullptr, String()), Exception);
}

TEST(PixmapValues, ClipboardGetsTheImage) {
  Sample().CopyToClipboard();
  TBitmap bitmap;
  ASSERT_TRUE(GetClipboardBitmap(bitmap));
  EXPECT_EQ(bitmap.Width(), 3);
  EXPECT_EQ(bitmap.Height(), 2);
  // The image has passed through the clipboard and a bitmap, and the bottom right pixel shows that
  // neither rows nor colour bytes were swapped on the way.
  EXPECT_EQ(TQBPixmap(bitmap).Pixel(2, 1), TQBPixel(7, 10, 20, 255));
}

TEST(PixmapValues, BitmapResourceLoadsAsAPixmap) {
  const TQBObjectPtr v = LoadResourceObject(u"Gradient");
  ASSERT_TRUE(v->Is<TQuorbexPixmap>());
  const TQBPixmap& p = static_cast<const TQuorbexPixmap&>(*v).Value();
  EXPECT_EQ(U8(v->ToString()), "A pixmap of size 8×4.");
  EXPECT_EQ(p.Pixel(0, 0), TQBPixel(128, 0, 0, 255));
  EXPECT_EQ(p.Pixel(7, 3), TQBPixel(128, 255, 255, 255));

  // MessageText runs the function and returns the text of the exception it raises, so the whole
  // message can be compared.
  EXPECT_EQ(MessageText([] { LoadResourceObject(u"no such thing"); }), "Resource \"no such thing\" not found.");
  // Without the library the error comes before any value is made.
  SetResourceLibraryFileName(u"/nonexistent-qb-folder/qbres.dll");
  EXPECT_THROW(LoadResourceObject(u"gradient"), EOSError);
  SetResourceLibraryFileName(u"");
}

}  // namespace
