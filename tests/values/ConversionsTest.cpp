// The base class's conversions: single-value numbers, vectors, lists, tables, and text alignment.
#include <gtest/gtest.h>

#include "QBSetValues.h"
#include "TestValues.h"

// Drives the conversions that values offer, with plain numbers, texts, lists, grids and sets as
// sources. A container turns into a number by way of its single element, which may itself be a
// container, so nested lists unwrap step by step. Conversions to lists and tables accept scalars
// too, as one element or one cell. Failures split in two: the To forms throw with an exact
// message, the TryTo forms return false.
TEST(Conversions, SingleValueNumbers) {
  EXPECT_EQ(List(Num(2.5))->ToRealNumber(), 2.5L);
  EXPECT_EQ(List(List(Num(4)))->ToRealNumber(), 4);
  EXPECT_OBJ_ERROR(List(Num(1), Num(2))->ToRealNumber(),
                   "A container with more than a single value cannot be converted to a number.");
  EXPECT_OBJ_ERROR(TQuorbexArray().ToRealNumber(), "An empty container cannot be converted to a number.");
  EXPECT_OBJ_ERROR(TQuorbexArray().ToComplexNumber(), "An empty container cannot be converted to a number.");
  EXPECT_OBJ_ERROR(TQuorbexNullObject().ToRealNumber(), "An object of type null cannot be converted to a real number.");
  EXPECT_OBJ_ERROR(TQuorbexNullObject().ToComplexNumber(),
                   "An object of type null cannot be converted to a complex number.");
  EXPECT_OBJ_ERROR(TTestText(u"").ToRealNumber(), "An empty container cannot be converted to a number.");
  EXPECT_EQ(TTestGrid(1, 1).ToRealNumber(), 11);
  EXPECT_OBJ_ERROR(TTestGrid(2, 1).ToRealNumber(),
                   "A container with more than a single value cannot be converted to a number.");
  EXPECT_EQ(List(Num(-3))->ToInteger(), -3);
  EXPECT_OBJ_ERROR(List(Num(0.5))->ToInteger(), "Object cannot be represented as a 64-bit integer.");
  EXPECT_OBJ_ERROR(List(Num(1))->ToRationalNumber(), "Object isn't a rational number.");
  // A one-character text's only value is that text again: the single-element rule must not chase it forever.
  long double x;
  EXPECT_FALSE(TTestText(u"x").TryToQBR(x));
  int64_t n;
  EXPECT_FALSE(List(Txt(u"x"))->TryToQBI(n));
}

TEST(Conversions, RealVectorSkipsNonNumbers) {
  const TRealVector v = List(Num(1), Txt(u"x"), Num(2))->ToRealVector();
  ASSERT_EQ(v.Dimension(), 2);
  EXPECT_EQ(v[0], 1);
  EXPECT_EQ(v[1], 2);
  // An empty list gives an empty vector, while a bare number below is refused: this conversion
  // wants a container, even though ToList accepts a scalar.
  EXPECT_EQ(TQuorbexArray().ToRealVector().Dimension(), 0);
  EXPECT_OBJ_ERROR(TTestNumber(1).ToRealVector(),
                   "An object of type \"test number\" cannot be converted to a real vector.");
  EXPECT_OBJ_ERROR(TTestNumber(1).AsRealVector(),
                   "An object of type \"test number\" cannot be converted to a real vector.");
}

TEST(Conversions, ToList) {
  auto one = TTestNumber(3).ToList();
  ASSERT_EQ(one->GetElementCount(), 1);
  EXPECT_EQ(one->GetElement(1)->ToRealNumber(), 3);
  auto chars = TTestText(u"ab").ToList();
  ASSERT_EQ(chars->GetElementCount(), 2);
  EXPECT_EQ(U8(chars->GetElement(2)->ToString()), "b");
  auto src = List(Num(1), List(Num(2)));
  auto copy = src->ToList();
  EXPECT_TRUE(copy->Equals(src.get()));
  // Equal in value but at another address: nested lists are cloned, so changing the copy leaves
  // the source alone.
  EXPECT_NE(copy->GetElement(2), src->GetElement(2));
}

TEST(Conversions, ToTable) {
  const TQBTable grid = TTestGrid(2, 3).ToTable();
  EXPECT_EQ(grid.Width(), 3);
  EXPECT_EQ(grid.Height(), 2);
  // Table cells are addressed from zero as column, then row; {2, 1} is column 3 of row 2, and the
  // grid fills each cell with row and column digits, hence 23.
  EXPECT_EQ(U8(grid.GetString({2, 1})), "23");
  const TQBTable column = List(Num(1), Txt(u"x"), Num(3))->ToTable();
  EXPECT_EQ(column.Width(), 1);
  EXPECT_EQ(column.Height(), 3);
  EXPECT_EQ(U8(column.GetString({0, 1})), "x");
  const TQBTable chars = TTestText(u"hi").ToTable();
  EXPECT_EQ(chars.Height(), 2);
  EXPECT_EQ(U8(chars.GetString({0, 1})), "i");
  const TQBTable cell = TTestNumber(7).ToTable();
  EXPECT_EQ(cell.Width(), 1);
  EXPECT_EQ(U8(cell.GetString({0, 0})), "7");
  try {
    TQuorbexSet().ToTable();
    FAIL();
  } catch (const ETableException& e) {
    EXPECT_EQ(U8(e.Message()), "Invalid table size 1\u00D70.");
  }
}

TEST(Conversions, AlignText) {
  // Three blanks are to be shared: 3 div 2 = 1 goes left and the remaining 2 go right.
  EXPECT_EQ(U8(AlignText(u"ab", 5, TAlignment::taCenter)), " ab  ");
  EXPECT_EQ(U8(AlignText(u"ab", 5, TAlignment::taLeftJustify)), "ab   ");
  EXPECT_EQ(U8(AlignText(u"ab", 5, TAlignment::taRightJustify)), "   ab");
  EXPECT_EQ(U8(AlignText(u"abcdef", 3, TAlignment::taRightJustify)), "abcdef");
  // 7 is no member of the enumeration; the text comes back unpadded instead of raising an error.
  EXPECT_EQ(U8(AlignText(u"ab", 5, static_cast<TAlignment>(7))), "ab");
}
