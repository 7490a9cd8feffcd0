// Table values: cell order, string cells and their refusals, functionals, matrix conversion, texts, order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "QBNumberValues.h"
#include "QBTableValues.h"
#include "TestValues.h"

namespace {

TQBObjectPtr Int(int64_t v) { return std::make_unique<TQuorbexInteger>(v); }

// Rows of cells, each row a list of texts.
std::unique_ptr<TQuorbexTable> Table(std::initializer_list<std::initializer_list<const char16_t*>> ARows) {
  // Needs at least one row, because the width is read from the first one; the other rows should
  // have the same length.
  TQBTable t;
  t.SetSize(static_cast<int32_t>(ARows.begin()->size()), static_cast<int32_t>(ARows.size()));
  int32_t y = 0;
  for (const auto& row : ARows) {
    int32_t x = 0;
    // The point names the column first and counts from 0, unlike the points of the value interface
    // in the tests below, which count from 1.
    for (const char16_t* cell : row) t.SetString({x++, y}, cell);
    ++y;
  }
  return NewTable(t);
}

// Counts destructions, to see that refused cell values are freed.
struct TCounted : public TQuorbexInteger {
  // One counter for all instances; the test that reads it sets it to 0 first.
  static inline int Freed = 0;
  using TQuorbexInteger::TQuorbexInteger;
  ~TCounted() override { ++Freed; }
};

// The factory is not set on a table but for all of them, so it is installed before each test and
// taken out after it; tests using cells as objects must therefore use TEST_F.
class TableValue : public ::testing::Test {
 protected:
  // The test text class stands in for the language's strings.
  void SetUp() override {
    // Cells are stored as plain strings; this function makes the object that represents one when a
    // cell is read as a value.
    SetTableStringFactory([](const String& s) -> TQBObjectPtr { return std::make_unique<TTestText>(s); });
  }
  void TearDown() override { SetTableStringFactory(nullptr); }
};

}  // namespace

TEST_F(TableValue, CellsInRowOrder) {
  auto t = Table({{u"a", u"b"}, {u"c", u"d"}, {u"e", u"f"}});  // 2 columns, 3 rows
  EXPECT_EQ(t->GetValueCount(), 6);
  // Counting runs along the rows: with two columns, index 3 is the first cell of the second row.
  EXPECT_EQ(U8(t->GetValue(3)->ToString()), "c");
  EXPECT_EQ(U8(t->GetValue(-1)->ToString()), "f");
  EXPECT_OBJ_ERROR(t->GetValue(7), "Index 7 out of bounds.");
  EXPECT_EQ(t->GetPlanarExtent().cx, 2);
  EXPECT_EQ(t->GetPlanarExtent().cy, 3);
  // A point gives the column first: {2, 3} is column 2 in row 3.
  EXPECT_EQ(U8(t->GetValueFromPoint({2, 3})->ToString()), "f");
  // The message names the row first, so the point {3, 1} is reported as (1, 3).
  EXPECT_OBJ_ERROR(t->GetValueFromPoint({3, 1}), "Index (1, 3) out of bounds.");
  // A [row, column] subscript reads through the point.
  auto rc = List(Int(3), Int(1));
  EXPECT_EQ(U8(t->GetSubscriptedValue(TSubscript(rc.get()))->ToString()), "e");
}

TEST_F(TableValue, CellsTakeStringsOnly) {
  auto t = Table({{u"a", u"b"}, {u"c", u"d"}});
  t->SetValue(2, Txt(u"B"));
  t->SetValueFromPoint({1, 2}, Txt(u"C"));
  EXPECT_EQ(U8(t->ToString()), "a\tB\r\nC\td");
  TCounted::Freed = 0;
  EXPECT_OBJ_ERROR(t->SetValue(1, std::make_unique<TCounted>(5)),
                   "A string was expected, but an object of type \"integer\" given, when setting a cell in a table.");
  EXPECT_OBJ_ERROR(t->SetValueFromPoint({1, 1}, std::make_unique<TCounted>(5)),
                   "A string was expected, but an object of type \"integer\" given, when setting a cell in a table.");
  // Index and type are both wrong in this call and the next. The message shows that the index is
  // checked first, and the value must be freed on that path too, which makes four in all.
  EXPECT_OBJ_ERROR(t->SetValueFromPoint({0, 1}, std::make_unique<TCounted>(5)), "Index (1, 0) out of bounds.");
  EXPECT_OBJ_ERROR(t->SetValue(5, std::make_unique<TCounted>(5)), "Index 5 out of bounds.");
  EXPECT_EQ(TCounted::Freed, 4);
  EXPECT_EQ(U8(t->ToString()), "a\tB\r\nC\td");
  // Resizing to three columns and one row keeps the cells that still fit and adds an empty one,
  // hence the trailing tab.
  t->SetPlanarExtent({3, 1});
  EXPECT_EQ(U8(t->ToString()), "a\tB\t");
}

TEST_F(TableValue, Functionals) {
  auto t = Table({{u"x", u"yy"}, {u"x", u"zzz"}});
  const TQBOPredicate isX = [](const TQuorbexObject& v) { return v.ToString() == u"x"; };
  EXPECT_EQ(t->Count(isX), 2);
  EXPECT_TRUE(t->Exists(isX));
  EXPECT_FALSE(t->ForAll(isX));
  EXPECT_TRUE(t->ForAll([](const TQuorbexObject& v) { return v.SortClass() == TSortClass::SORTCLASS_TEXT; }));

  const TQBOFunction twice = [](const TQuorbexObject& v) -> TQBObjectPtr { return Txt((v.ToString() + v.ToString()).c_str()); };
  t->Apply(twice, nullptr, 2);  // deeper levels change nothing
  EXPECT_EQ(U8(t->ToString()), "x\tyy\r\nx\tzzz");
  // The predicate limits the change to cells equal to x: both become xx while yy and zzz stay.
  t->Apply(twice, isX, 1);
  EXPECT_EQ(U8(t->ToString()), "xx\tyy\r\nxx\tzzz");
  EXPECT_OBJ_ERROR(t->Apply([](const TQuorbexObject&) { return Int(1); }, nullptr, 0),
                   "String application function must return a string.");

  // Unlike SetValue, Replace takes an integer and stores its text. The cells xx, yy and xx have
  // two characters and become 7; zzz has three and stays.
  t->Replace([](const TQuorbexObject& v) { return v.ToString().size() == 2; }, *Int(7), 1);
  EXPECT_EQ(U8(t->ToString()), "7\t7\r\n7\tzzz");
  // Without a predicate every cell would qualify, but level 3 lies deeper than the cells, so
  // nothing changes.
  t->Replace(nullptr, *Txt(u"q"), 3);
  EXPECT_EQ(U8(t->ToString()), "7\t7\r\n7\tzzz");

  const TQBOAccumulator join = [](const TQuorbexObject& acc, const TQuorbexObject& v) -> TQBObjectPtr {
    return Txt((acc.ToString() + v.ToString()).c_str());
  };
  const TQBObjectPtr start = Txt(u">");
  EXPECT_EQ(U8(t->Accumulate(*start, join)->ToString()), ">777zzz");
  // The steps list holds the result after each cell and leaves out the start value, so four cells
  // give four entries.
  EXPECT_EQ(U8(t->AccumulateStepsList(*start, join)->GetAsSingleLineText(DefaultFormatOptions)),
            "(>7, >77, >777, >777zzz)");
}

TEST_F(TableValue, GenericSearchFindsCellsByRowAndColumn) {
  auto t = Table({{u"a", u"b"}, {u"x", u"d"}});
  // The result is a (row, column) pair, the order a subscript takes, not the order of a point.
  EXPECT_EQ(U8(t->IndexOfValue(*Txt(u"x"))->GetAsSingleLineText(DefaultFormatOptions)), "(2, 1)");
  EXPECT_TRUE(t->IndexOfValue(*Txt(u"zz"))->Is<TQuorbexNullObject>());
}

TEST_F(TableValue, WithSpecificValues) {
  auto t = Table({{u"", u""}, {u"", u""}, {u"", u""}});
  // A spacing other than the default shows below that the filled table does not take it over: it
  // has 2 again.
  t->SetColSpacing(5);
  EXPECT_OBJ_ERROR(t->WithSpecificValues(*List(Int(1), Int(2), Int(3), Int(4), Int(5))),
                   "Cannot populate a 3\u00D72 array with a list of 5 values.");
  // Integers are accepted here and turned into texts, filling the cells row by row.
  auto filled = t->WithSpecificValues(*List(Int(1), Int(2), Int(3), Int(4), Int(5), Txt(u"six")));
  EXPECT_EQ(U8(filled->ToString()), "1\t2\r\n3\t4\r\n5\tsix");
  EXPECT_EQ(static_cast<TQuorbexTable&>(*filled).ColSpacing(), 2);
}

TEST_F(TableValue, MatrixConversions) {
  // A leading blank and an exponent are accepted. The matrix counts from 0 with the row first, so
  // m(0, 1) is the cell 2.5.
  const TRealMatrix m = Table({{u"1", u"2.5"}, {u" 3", u"-4e1"}})->ToRealMatrix();
  ASSERT_EQ(m.Rows(), 2);
  EXPECT_EQ(m(0, 1), 2.5L);
  EXPECT_EQ(m(1, 0), 3);
  EXPECT_EQ(m(1, 1), -40);
  auto withComplex = Table({{u"1", u"1+i"}});
  // The same table fails as a real matrix and succeeds as a complex one, so the refusal depends on
  // the target type.
  EXPECT_OBJ_ERROR(withComplex->ToRealMatrix(), "Cannot convert string \"1+i\" to a real number.");
  const TComplexMatrix z = withComplex->ToComplexMatrix();
  EXPECT_EQ(z(0, 1).Im, 1);
  EXPECT_OBJ_ERROR(Table({{u"abc"}})->ToComplexMatrix(), "Cannot convert string \"abc\" to a complex number.");
  EXPECT_OBJ_ERROR(Table({{u"0x10"}})->ToRealMatrix(), "Cannot convert string \"0x10\" to a real number.");
  EXPECT_OBJ_ERROR(Table({{u""}})->ToRealMatrix(), "Cannot convert string \"\" to a real number.");
}

TEST_F(TableValue, MultilineTextAlignsColumns) {
  auto t = Table({{u"ab", u"c"}, {u"d", u"efg"}});
  // Each column is as wide as its longest cell, here 2 and 3, with two blanks between. The last
  // column is padded as well, so c is followed by two blanks.
  EXPECT_EQ(U8(t->GetAsMultilineText(DefaultFormatOptions)), "ab  c  \r\nd   efg");
  t->SetAlignment(TAlignment::taRightJustify);
  EXPECT_EQ(U8(t->GetAsMultilineText(DefaultFormatOptions)), "ab    c\r\n d  efg");
  t->SetAlignment(TAlignment::taCenter);
  t->SetColSpacing(0);
  // When centring leaves an odd blank it goes to the right: d in a column of width 2 becomes d and
  // a blank.
  EXPECT_EQ(U8(t->GetAsMultilineText(DefaultFormatOptions)), "ab c \r\nd efg");
  // On a single line the sign U+21B2 takes the place of the row break.
  EXPECT_EQ(U8(t->GetAsSingleLineText(DefaultFormatOptions)), "ab\tc\u21B2d\tefg");
}

TEST_F(TableValue, CopiesEqualityOrderAndHash) {
  auto t = Table({{u"a", u"b"}});
  t->SetAlignment(TAlignment::taCenter);
  t->SetColSpacing(4);
  auto copy = t->Clone();
  const auto& c = static_cast<const TQuorbexTable&>(*copy);
  EXPECT_EQ(c.Alignment(), TAlignment::taCenter);
  EXPECT_EQ(c.ColSpacing(), 4);
  EXPECT_TRUE(c.Equals(t.get()));
  EXPECT_EQ(c.GetHashCode(), t->GetHashCode());
  // The contents are equal, so this compares identity: the copy must hold a table of its own.
  EXPECT_NE(c.Value(), t->Value());

  // A flat list becomes one column with a row for each element.
  auto fromList = TQuorbexTable(*List(Int(1), Int(2)));
  EXPECT_EQ(fromList.GetPlanarExtent().cy, 2);
  EXPECT_EQ(fromList.ColSpacing(), 2);

  auto wide = Table({{u"a", u"b", u"c"}});
  auto tall = Table({{u"z"}, {u"z"}});
  EXPECT_EQ(CompareObjects(wide.get(), tall.get()), -1);  // height first
  EXPECT_EQ(CompareObjects(t.get(), wide.get()), -1);     // then width
  EXPECT_EQ(CompareObjects(Table({{u"a", u"c"}}).get(), t.get()), 1);  // then the texts
  EXPECT_TRUE(SameObjects(t.get(), Table({{u"a", u"b"}}).get(), 0));
  EXPECT_FALSE(t->Equals(Table({{u"a", u"B"}}).get()));
  // Both rows read ab when their cells are joined, so the hash must take the cell boundaries into
  // account.
  EXPECT_NE(t->GetHashCode(), Table({{u"ab", u""}}).get()->GetHashCode());
}

TEST_F(TableValue, SaveWritesTheTableText) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qb_table_test";
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "t.txt";
  Table({{u"a", u"\u00E9"}})->SaveToFile(Utf8ToUtf16(file.string()));
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file starts with the UTF-8 byte order mark. The literal is split because the a would
  // otherwise be read as another hex digit of the escape before it.
  EXPECT_EQ(bytes, "\xEF\xBB\xBF" "a\t\xC3\xA9");
  std::filesystem::remove_all(dir);
}
