// The styled text table: sizing, cell access errors, computed style layers, text form and saving.
#include <gtest/gtest.h>

#include "QBTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "QBTable.h"

namespace {

std::string U8(const String& s) { return Utf16ToUtf8(s); }


// A table whose every layer names itself under the key "k" and also sets a key of its own.
TQBTable LayeredTable(int32_t w, int32_t h) {
  TQBTable t;
  t.SetSize(w, h);
  // Lists are flat: name, value, name, value. The value of "k" shows which layer won, while the
  // layer's own key shows that it took part even when a later one overrode its "k".
  t.SetStyle({u"k", u"table", u"table", u"1"});
  t.SetFirstRow({u"k", u"firstrow", u"firstrow", u"1"});
  t.SetLastRow({u"k", u"lastrow", u"lastrow", u"1"});
  t.SetFirstCol({u"k", u"firstcol", u"firstcol", u"1"});
  t.SetLastCol({u"k", u"lastcol", u"lastcol", u"1"});
  t.SetEvenRows({u"k", u"evenrow", u"evenrow", u"1"});
  t.SetOddRows({u"k", u"oddrow", u"oddrow", u"1"});
  t.SetEvenCols({u"k", u"evencol", u"evencol", u"1"});
  t.SetOddCols({u"k", u"oddcol", u"oddcol", u"1"});
  return t;
}

// Owns a fresh folder for one test and deletes it with its contents on scope exit, which also
// covers a test that returns early from a failed ASSERT.
class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/qbtable-XXXXXX";
    FPath = mkdtemp(tmpl);
  }
  ~TempDir() { std::filesystem::remove_all(FPath); }
  std::string File(const char* name) const { return FPath + "/" + name; }
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
};

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  // The empty braces build the end-of-stream iterator. Binary mode keeps the bytes unchanged, so
  // CR LF pairs and the byte order mark can be compared.
  return {std::istreambuf_iterator<char>(f), {}};
}

}  // namespace

TEST(TQBTable, NewTableIsOneByOneWithTab) {
  TQBTable t;
  EXPECT_EQ(t.Width(), 1);
  EXPECT_EQ(t.Height(), 1);
  EXPECT_EQ(t.ColSepChar(), u'\t');
  EXPECT_EQ(t.GetString({0, 0}), u"");
  EXPECT_TRUE(t.GetCellStyle({0, 0}).IsEmpty());
  EXPECT_TRUE(t.GetComputedStyle({0, 0}).IsEmpty());
  EXPECT_EQ(U8(t.ToString()), "");
}

TEST(TQBTable, CellAccessOutsideTheTable) {
  TQBTable t;
  t.SetSize(2, 3);
  // Points are column, then row. In a table 2 wide and 3 high, {2, 0} is just past the right edge
  // and {0, 3} just below the bottom, while {1, 2} is the last valid cell.
  for (TPoint p : {TPoint{2, 0}, TPoint{0, 3}, TPoint{-1, 0}, TPoint{0, -1}}) {
    EXPECT_FALSE(t.CellExists(p));
    const std::string expected =
        "Table has no cell with index " + std::to_string(p.X) + ", " + std::to_string(p.Y) + ".";
    EXPECT_EQ(MessageText<ETableException>([&] { t.GetString(p); }), expected);
    EXPECT_EQ(MessageText<ETableException>([&] { t.SetString(p, u"x"); }), expected);
    EXPECT_EQ(MessageText<ETableException>([&] { t.GetCellStyle(p); }), expected);
    EXPECT_EQ(MessageText<ETableException>([&] { t.SetCellStyle(p, {}); }), expected);
    EXPECT_EQ(MessageText<ETableException>([&] { t.GetComputedStyle(p); }), expected);
  }
  EXPECT_TRUE(t.CellExists({1, 2}));
}

TEST(TQBTable, SizingKeepsCellsInsideAndRefusesBelowOne) {
  TQBTable t;
  t.SetSize(2, 2);
  t.SetString({0, 0}, u"a");
  t.SetString({1, 0}, u"b");
  t.SetString({0, 1}, u"c");
  t.SetString({1, 1}, u"d");
  t.SetCellStyle({1, 1}, {u"color", u"red"});
  t.SetSize(3, 3);
  // Separators stand between cells and CR LF between rows, with none at the end. Three columns
  // therefore always give two tabs per row, even where the cells are empty.
  EXPECT_EQ(U8(t.ToString()), "a\tb\t\r\nc\td\t\r\n\t\t");
  EXPECT_EQ(U8(t.GetCellStyle({1, 1}).ToString()), "color: red");
  for (TPoint p : {TPoint{2, 0}, TPoint{2, 1}, TPoint{0, 2}, TPoint{1, 2}, TPoint{2, 2}})
    EXPECT_TRUE(t.GetCellStyle(p).IsEmpty());

  EXPECT_EQ(MessageText<ETableException>([&] { t.SetSize(0, 5); }), "Invalid table size 0\u00D75.");
  EXPECT_EQ(MessageText<ETableException>([&] { t.SetSize(4, -1); }), "Invalid table size 4\u00D7-1.");
  EXPECT_EQ(MessageText<ETableException>([&] { t.SetWidth(0); }), "Invalid table width 0.");
  EXPECT_EQ(MessageText<ETableException>([&] { t.SetHeight(-3); }), "Invalid table height -3.");
  EXPECT_EQ(t.Width(), 3);  // a failed check changes nothing
  EXPECT_EQ(t.Height(), 3);

  t.SetWidth(1);
  // The final CR LF does not terminate the text: it separates the second row from the third, which
  // is empty.
  EXPECT_EQ(U8(t.ToString()), "a\r\nc\r\n");
  t.SetHeight(4);
  EXPECT_EQ(t.Height(), 4);
  EXPECT_EQ(t.Width(), 1);
  t.SetSize(1, 1);
  EXPECT_EQ(U8(t.ToString()), "a");
  // Grown cells come back empty, not with the texts that were cut.
  t.SetSize(2, 2);
  EXPECT_EQ(U8(t.ToString()), "a\t\r\n\t");
  EXPECT_TRUE(t.GetCellStyle({1, 1}).IsEmpty());
}

TEST(TQBTable, CellStylesAreIndependentCopies) {
  TQBTable t;
  t.SetSize(2, 1);
  TQBAttributes style{u"font", u"Arial"};
  t.SetCellStyle({0, 0}, style);
  style.SetProp(u"font", u"Courier");  // the caller's list is not the cell's
  // GetCellStyle hands out a list of its own, so the size set on it must not show up in the cell
  // read again below.
  TQBAttributes got = t.GetCellStyle({0, 0});
  got.SetProp(u"size", u"9");
  EXPECT_EQ(U8(t.GetCellStyle({0, 0}).ToString()), "font: Arial");
  TQBAttributes layer = t.Style();
  layer.SetProp(u"x", u"1");
  EXPECT_TRUE(t.Style().IsEmpty());
  // New cells from a resize each have a list of their own.
  t.SetSize(3, 2);
  // Cells() is indexed row first, the reverse of TPoint. Copying a TQBAttributes shares its list,
  // as the write through a copy in CopiesAndEquality shows, so b would see the change to a if the
  // resize had given both cells one list.
  TQBAttributes a = t.Cells()[1][0].Style, b = t.Cells()[1][1].Style;
  a.SetProp(u"only", u"here");
  EXPECT_TRUE(b.IsEmpty());
}

// Layers are applied in this order, later ones overriding: table, column parity, row parity, first
// or last column, first or last row, cell. Parity counts from zero, so row 0 is even. An
// overridden key keeps its place, which is why "k" stays in front.
TEST(TQBTable, ComputedStyleLayerOrder) {
  struct Case {
    int32_t w, h;
    TPoint cell;
    const char* expected;  // the last layer applied comes first; what a higher layer set wins
  } cases[] = {
      {3, 3, {0, 0}, "k: firstrow; table: 1; evencol: 1; evenrow: 1; firstcol: 1; firstrow: 1"},
      {3, 3, {2, 2}, "k: lastrow; table: 1; evencol: 1; evenrow: 1; lastcol: 1; lastrow: 1"},
      {3, 3, {1, 1}, "k: oddrow; table: 1; oddcol: 1; oddrow: 1"},
      {3, 3, {1, 2}, "k: lastrow; table: 1; oddcol: 1; evenrow: 1; lastrow: 1"},
      {3, 3, {2, 1}, "k: lastcol; table: 1; evencol: 1; oddrow: 1; lastcol: 1"},
      {4, 4, {3, 3}, "k: lastrow; table: 1; oddcol: 1; oddrow: 1; lastcol: 1; lastrow: 1"},
      // One row: only the first-row style; one column: only the first-column style.
      {1, 1, {0, 0}, "k: firstrow; table: 1; evencol: 1; evenrow: 1; firstcol: 1; firstrow: 1"},
      {3, 1, {2, 0}, "k: firstrow; table: 1; evencol: 1; evenrow: 1; lastcol: 1; firstrow: 1"},
  };
  for (const Case& c : cases) {
    const TQBTable t = LayeredTable(c.w, c.h);
    EXPECT_EQ(U8(t.GetComputedStyle(c.cell).ToString()), c.expected) << c.cell.X << "," << c.cell.Y;
  }
  TQBTable t = LayeredTable(3, 3);
  // Names match without regard to case: "K" overrides the layers' "k" instead of adding a second
  // entry. The computed list keeps the earlier spelling, the cell's own list keeps "K".
  t.SetCellStyle({1, 1}, {u"K", u"cell"});
  EXPECT_EQ(U8(t.GetComputedStyle({1, 1}).ToString()), "k: cell; table: 1; oddcol: 1; oddrow: 1");
  EXPECT_EQ(U8(t.GetComputedStyle({1, 1}).GetValue(u"k")), "cell");
  // Computing does not touch the cell's own style.
  EXPECT_EQ(U8(t.GetCellStyle({1, 1}).ToString()), "K: cell");
}

TEST(TQBTable, ClearingKeepsTheTableStyle) {
  TQBTable t = LayeredTable(2, 2);
  t.SetString({1, 1}, u"text");
  t.SetCellStyle({1, 1}, {u"a", u"1"});
  // Copied while text and styles are still set, so that ClearAllTextAndStyle below has something
  // to clear.
  TQBTable u = t;
  t.ClearCellStyles();
  EXPECT_TRUE(t.GetCellStyle({1, 1}).IsEmpty());
  EXPECT_FALSE(t.FirstRow().IsEmpty());
  // Drops the row and column layers as well as the cell styles, but neither the table's own style
  // nor any text.
  t.ClearAllStyles();
  EXPECT_EQ(U8(t.GetComputedStyle({0, 0}).ToString()), "k: table; table: 1");
  for (const TQBAttributes& l : {t.FirstRow(), t.LastRow(), t.FirstCol(), t.LastCol(), t.EvenRows(), t.OddRows(),
                                 t.EvenCols(), t.OddCols()})
    EXPECT_TRUE(l.IsEmpty());
  EXPECT_EQ(t.GetString({1, 1}), u"text");
  t.ClearAllText();
  EXPECT_EQ(t.GetString({1, 1}), u"");
  u.ClearAllTextAndStyle();
  EXPECT_EQ(U8(u.ToString()), "\t\r\n\t");
  EXPECT_EQ(U8(u.Style().ToString()), "k: table; table: 1");
  EXPECT_TRUE(u.GetCellStyle({1, 1}).IsEmpty());
}

TEST(TQBTable, CopiesAndEquality) {
  TQBTable t = LayeredTable(2, 3);
  t.SetString({1, 2}, u"x");
  t.SetCellStyle({1, 2}, {u"a", u"1"});
  t.SetColSepChar(u';');

  const TQBTable copy(&t);
  EXPECT_TRUE(t.Equals(&copy));
  EXPECT_TRUE(t.Equals(&t));
  EXPECT_EQ(copy.ColSepChar(), u';');
  EXPECT_EQ(U8(copy.GetCellStyle({1, 2}).ToString()), "a: 1");
  EXPECT_EQ(U8(copy.OddCols().ToString()), "k: oddcol; oddcol: 1");

  // Styles are not compared; texts and size are.
  std::unique_ptr<TQBTable> other = t.Clone();
  other->ClearAllStyles();
  EXPECT_TRUE(t.Equals(other.get()));
  other->SetString({0, 0}, u"y");
  EXPECT_FALSE(t.Equals(other.get()));
  // Holds the same texts plus an empty column, so only the size can make the two differ.
  TQBTable wider = t;
  wider.SetWidth(3);
  EXPECT_FALSE(t.Equals(&wider));
  EXPECT_FALSE(t.Equals(nullptr));

  // The copy owns its styles: changing one table's cell style list leaves the other alone.
  TQBAttributes shared = t.Cells()[2][1].Style;
  shared.SetProp(u"a", u"changed");
  EXPECT_EQ(U8(t.GetCellStyle({1, 2}).ToString()), "a: changed");
  EXPECT_EQ(U8(copy.GetCellStyle({1, 2}).ToString()), "a: 1");

  // Constructing from a pointer reports a null source with the same message as Assign.
  EXPECT_EQ(MessageText<Exception>([] { TQBTable bad(static_cast<const TQBTable*>(nullptr)); }),
            "TQBTable.Assign: Source is nil.");
  EXPECT_EQ(MessageText<Exception>([&] { t.Assign(nullptr); }), "TQBTable.Assign: Source is nil.");
  EXPECT_EQ(t.ColSepChar(), u';');
  // Assigning a table to itself must keep its content; clearing the target before reading the
  // source would lose the text checked next.
  t.Assign(&t);
  EXPECT_EQ(t.GetString({1, 2}), u"x");
}

TEST(TQBTable, TextForm) {
  TQBTable t;
  t.SetSize(2, 2);
  t.SetString({0, 0}, u"a");
  t.SetString({1, 0}, u"b");
  t.SetString({0, 1}, u"c");
  t.SetString({1, 1}, u"d");
  EXPECT_EQ(U8(t.ToString()), "a\tb\r\nc\td");
  // The separator is applied when the text is built, so changing it affects cells that are already
  // filled. The row break stays CR LF.
  t.SetColSepChar(u',');
  EXPECT_EQ(U8(t.ToString()), "a,b\r\nc,d");
}

TEST(TQBTable, MemorySize) {
  TQBTable t;
  // The count is the object itself, 4 bytes for each row and 8 for each cell, before any text or
  // style.
  const int64_t base = static_cast<int64_t>(sizeof(TQBTable)) + 4 + 8;  // one row, one empty cell
  EXPECT_EQ(t.GetMemorySize(), base);
  t.SetString({0, 0}, u"abc");
  t.SetCellStyle({0, 0}, {u"n", u"v"});
  t.SetOddRows({u"xy", u""});
  // "abc" takes 3 UTF-16 units of 2 bytes, so 6. Each of the two style entries adds 4 bytes of
  // characters, "n" + "v" and "xy" + "", and 8 more for the pair.
  EXPECT_EQ(t.GetMemorySize(), base + 6 + (4 + 8) + (4 + 8));
  t.SetSize(2, 2);
  // Growing from 1×1 to 2×2 adds one row of 4 bytes and three empty cells of 8, while the text and
  // styles already counted stay.
  EXPECT_EQ(t.GetMemorySize(), base + 6 + 12 + 12 + 4 + 3 * 8);
}

TEST(TQBTable, SaveTextToFileWritesUtf8WithBomAndReplaces) {
  TempDir dir;
  const std::string path = dir.File("table.txt");
  {
    std::ofstream old(path, std::ios::binary);
    old << "old content that is longer than the new one";
  }
  // Saving replaces the file but must keep its permissions; the mode is read back below.
  chmod(path.c_str(), 0640);
  TQBTable t;
  t.SetSize(2, 2);
  t.SetString({0, 0}, u"\u00E9t\u00E9");
  // A surrogate pair in UTF-16, which must be written as one four-byte UTF-8 sequence and not as
  // two three-byte ones.
  t.SetString({1, 0}, u"\U0001D11E");
  t.SetString({0, 1}, u"\u4E01");
  t.SaveTextToFile(Utf8ToUtf16(path));
  // The first three bytes are the UTF-8 byte order mark. The final tab comes from the empty cell
  // {1, 1}.
  EXPECT_EQ(ReadAll(path), "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9\t\xF0\x9D\x84\x9E\r\n\xE4\xB8\x81\t");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // Nothing is left behind beside the target.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);

  // A new file in the same folder; reading it back gives the table's text after the mark.
  const std::string fresh = dir.File("fresh \u00FC.txt");
  t.SaveTextToFile(Utf8ToUtf16(fresh));
  const std::string bytes = ReadAll(fresh);
  // Has to be fatal: substr(3) throws when the string is shorter than three bytes.
  ASSERT_GE(bytes.size(), 3u);
  EXPECT_EQ(Utf8ToUtf16(bytes.substr(3)), t.ToString());
}

TEST(TQBTable, SaveTextToFileFailureKeepsNothingAndRaises) {
  TempDir dir;
  TQBTable t;
  const std::string missing = dir.File("no/such/folder/t.txt");
  const std::string msg = MessageText<EInOutError>([&] { t.SaveTextToFile(Utf8ToUtf16(missing)); });
  // rfind with position 0 tests for a prefix. The rest of the message, after the file name, is
  // left unchecked.
  EXPECT_EQ(msg.rfind("Cannot create file \"" + missing + "\". ", 0), 0u) << msg;
  // A folder as target: the rename fails and the temporary file is removed again.
  const std::string folder = dir.File("sub");
  std::filesystem::create_directory(folder);
  EXPECT_THROW(t.SaveTextToFile(Utf8ToUtf16(folder)), EInOutError);
  // The one entry is the target folder itself. A leftover temporary file would raise the count,
  // and so would a folder "no" created by the first attempt.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}
