// The console layer: the in-memory screen and the ANSI terminal's tracked rows and escape sequences.
#include <gtest/gtest.h>

#include "QBConsole.h"

namespace {

std::string U8(const String& s) {
  return Utf16ToUtf8(s);
}

void Collect(void* AContext, const std::string& ABytes) {
  *static_cast<std::string*>(AContext) += ABytes;
}

}  // namespace

TEST(MemoryConsole, PositionedWritesLeaveTheCursor) {
  TMemoryConsole c;
  c.Write(u"banner\r\n");
  EXPECT_EQ(c.GetCursorPosition(), (TConsoleCoord{0, 1}));
  c.WriteAt({2, 4}, u"stats");
  EXPECT_EQ(c.GetCursorPosition(), (TConsoleCoord{0, 1}));
  c.Write(u"ab");
  c.WriteAt({0, 1}, u"X");
  c.Write(u"c");
  EXPECT_EQ(U8(c.Row(0)), "banner");
  EXPECT_EQ(U8(c.Row(1)), "Xbc");
  EXPECT_EQ(U8(c.Row(4)), "  stats");
  c.SetCursorPosition({0, 6});
  c.Write(u"line\r\n");
  EXPECT_EQ(c.GetCursorPosition(), (TConsoleCoord{0, 7}));
  EXPECT_EQ(U8(c.Row(6)), "line");
}

TEST(MemoryConsole, WrapsAtItsWidthLikeATerminal) {
  TMemoryConsole c(4);
  c.Write(u"abcd");
  // The last column leaves a pending wrap: the cursor stays in the row until the next character.
  EXPECT_EQ(c.GetCursorPosition(), (TConsoleCoord{3, 0}));
  c.Write(u"e\r\n");
  EXPECT_EQ(U8(c.Row(0)), "abcd");
  EXPECT_EQ(U8(c.Row(1)), "e");
  EXPECT_EQ(c.GetCursorPosition(), (TConsoleCoord{0, 2}));
  c.Write(u"wxyz\r\n");
  EXPECT_EQ(c.GetCursorPosition(), (TConsoleCoord{0, 3}));
}

TEST(MemoryConsole, ReadLineTakesQueuedInputAndEchoesIt) {
  TMemoryConsole c;
  c.Input.push_back(u"");
  String line = u"x";
  EXPECT_TRUE(c.ReadLine(line));
  EXPECT_EQ(line, String());
  EXPECT_EQ(c.GetCursorPosition(), (TConsoleCoord{0, 1}));
  EXPECT_FALSE(c.ReadLine(line));
}

TEST(AnsiConsole, ReachesRowsByRelativeMovesAndCreatesRowsBelow) {
  std::string out;
  TAnsiConsole c(&Collect, &out, 80, 24);
  c.Write(u"banner\r\n");
  EXPECT_EQ(out, "banner\r\n");
  out.clear();
  // Row 3 does not exist yet: line breaks make it; then the column is set.
  c.WriteAt({0, 3}, u"Total");
  EXPECT_EQ(out, "\r\n\r\n\x1b[1GTotal");
  out.clear();
  // Back to the cursor (row 1) before text is written there.
  c.Write(u"x");
  EXPECT_EQ(out, "\x1b[2A\x1b[1Gx");
  out.clear();
  c.WriteAt({4, 3}, u"y");
  EXPECT_EQ(out, "\x1b[2B\x1b[5Gy");
  EXPECT_EQ(c.GetCursorPosition(), (TConsoleCoord{1, 1}));
  out.clear();
  // Setting the cursor moves the terminal's cursor too, below the last row as well.
  c.SetCursorPosition({0, 5});
  EXPECT_EQ(out, "\r\n\r\n\x1b[1G");
  out.clear();
  c.Write(u"z");
  EXPECT_EQ(out, "z");
}

TEST(AnsiConsole, RowsScrolledOffTheScreenAreNotWritten) {
  std::string out;
  TAnsiConsole c(&Collect, &out, 80, 5);
  c.WriteAt({0, 0}, u"stats");
  for (int i = 0; i < 6; ++i) c.Write(u"line\r\n");
  EXPECT_EQ(c.GetCursorPosition(), (TConsoleCoord{0, 6}));
  EXPECT_FALSE(c.RowVisible(0));
  EXPECT_TRUE(c.RowVisible(2));
  out.clear();
  c.WriteAt({0, 0}, u"stats");
  EXPECT_EQ(out, "");
  c.WriteAt({0, 2}, u"s");
  EXPECT_EQ(out, "\x1b[4A\x1b[1Gs");
}

TEST(AnsiConsole, LoneLineFeedsBecomeCrLf) {
  std::string out;
  TAnsiConsole c(&Collect, &out, 80, 24);
  c.Write(u"a\nb\r\nc");
  EXPECT_EQ(out, "a\r\nb\r\nc");
  EXPECT_EQ(c.GetCursorPosition(), (TConsoleCoord{1, 2}));
}

// A tab moves a terminal's cursor to the next stop of eight without writing; sent as such, the model would count
// one cell and a later wrap or relative move would land on the wrong row.
TEST(AnsiConsole, TabsReachTheTerminalAsTheSpacesTheModelCounts) {
  std::string out;
  TAnsiConsole c(&Collect, &out, 20, 24);
  c.Write(u"ab\tc\r\n\td");
  EXPECT_EQ(out, "ab      c\r\n        d");
  EXPECT_EQ(c.GetCursorPosition(), (TConsoleCoord{9, 1}));
  out.clear();
  // Near the right edge the tab stops in the last column, as a terminal's does.
  c.WriteAt({16, 2}, u"x\ty");
  EXPECT_EQ(out, "\r\n\x1b[17Gx  y");
  out.clear();
  // The tab ends in column 16, ten digits follow on a 20-column row: the text wraps once into row 4, and the
  // cursor comes back three rows up.
  c.WriteAt({12, 3}, u"\t0123456789");
  EXPECT_EQ(out, "\r\n\x1b[13G    0123456789");
  out.clear();
  c.Write(u"z");
  EXPECT_EQ(out, "\x1b[3A\x1b[10Gz");
}

TEST(AppendingConsole, AppendsAndDropsPositionedWrites) {
  std::string out;
  TAppendingConsole c(&Collect, &out, [](void*, String& ALine) {
    ALine = u"typed";
    return true;
  });
  EXPECT_FALSE(c.Positional());
  c.Write(u"banner\r\n");
  c.WriteAt({0, 0}, u"stats");
  // A later row is reached with line breaks, an earlier one not at all.
  c.SetCursorPosition({0, 3});
  c.Write(u"text\r\n");
  c.SetCursorPosition({0, 1});
  c.Write(u"more\r\n");
  EXPECT_EQ(out, "banner\n\n\ntext\nmore\n");
  EXPECT_EQ(c.GetCursorPosition(), (TConsoleCoord{0, 5}));
  String line;
  EXPECT_TRUE(c.ReadLine(line));
  EXPECT_EQ(line, u"typed");
}
