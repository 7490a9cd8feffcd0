// The tableshot driver as tests and users run it: its printed answers, its PNG and its refusal of bad arguments.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include "QBTestPaths.h"

namespace {
struct TRun {
  // Stays -1 when the driver does not finish in time, which no test takes for a result.
  int Exit = -1;
  QStringList Lines;
  QString Errors;
};

// Runs the driver offscreen with the script on its standard input.
TRun TableShot(const QStringList& AArguments, const QString& AScript = QString()) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  // Without a script the option is left out, and the driver works from its arguments alone.
  p.start(QBBuildPath(QB_TABLESHOT), AArguments + (AScript.isEmpty() ? QStringList() : QStringList{"--script", "-"}));
  p.write(AScript.toUtf8());
  // Ends the driver's standard input; without it a script read up to its end would keep the driver
  // waiting until the timeout.
  p.closeWriteChannel();
  TRun r;
  if (!p.waitForFinished(60000)) return r;
  r.Exit = p.exitCode();
  // Empty lines are dropped, so the indexes used by the tests count lines with text.
  r.Lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  r.Errors = QString::fromUtf8(p.readAllStandardError());
  return r;
}

// Masks out the alpha byte, so that a pixel compares with a plain 0xRRGGBB value.
uint32_t Rgb(const QImage& AImage, int X, int Y) { return AImage.pixel(X, Y) & 0xFFFFFF; }
}  // namespace

TEST(TableDriver, GeometryAnswers) {
  // Border 3, cells of 100 × 32 and grid lines of 1 give columns at 3, 104 and 205, a width of 3 +
  // 300 + 2 + 3 = 308 and a height of 3 + 64 + 1 + 3 = 71. A grid line counts with the cell before
  // it, so 103,35 is still cell 0,0. The hit area likewise takes in one pixel past the last cell:
  // 305 and 68 hit, 306 and 69 do not.
  const TRun r = TableShot({"--table", "3x2"}, "dump\ncellat 103 35\ncellrect 1 1\nhit 2 10\nhit 3 10\nhit 305 10\n"
                                               "hit 306 10\nhit 50 68\nhit 50 69\n");
  ASSERT_EQ(r.Exit, 0) << r.Errors.toStdString();
  EXPECT_EQ(r.Lines, (QStringList{"dump client 640,480 extents 308,71 collefts 3,104,205 colwidths 100,100,100 "
                                  "scroll 0,0 active 0,0 anchor 0,0",
                                  "cellat 0,0", "cellrect 104,36,204,68", "hit false", "hit true", "hit true",
                                  "hit false", "hit true", "hit false"}));
  EXPECT_TRUE(TableShot({"--table", "1x1"}, "dump\n").Lines.value(0).contains("extents 106,38 "));
  // None of the three values is usable, so the defaults apply: 3 + 2 × 100 + 1 + 3 = 207 wide and
  // 3 + 32 + 3 = 38 high.
  const TRun styled =
      TableShot({"--table", "2x1", "--style", "table-border-width: -2; cell-height: 1; cell-width: abc"}, "dump\n");
  EXPECT_TRUE(styled.Lines.value(0).contains("extents 207,38 ")) << styled.Lines.value(0).toStdString();
  // A cell height of 0 is stored as 2: row 1 starts at 3 + 2 + 1.
  EXPECT_EQ(TableShot({"--table", "1x3", "--set", "CellHeight=0"}, "cellrect 0 1\n").Lines,
            QStringList{"cellrect 3,6,103,8"});
}

TEST(TableDriver, PaintedPixels) {
  QTemporaryDir dir;
  const QString png = dir.filePath("t.png");
  const QStringList base = {"--size", "400x200", "--table", "3x2", "--set", "Color=#FFFF00",
                            "--style", "background-color: #00FF00", "-o", png};
  ASSERT_EQ(TableShot(base).Exit, 0);
  QImage img(png);
  ASSERT_EQ(img.size(), QSize(400, 200));
  // The table covers 308 × 71 pixels, so 350,150 shows the control's own colour. The next pixels
  // are the border, a vertical and a horizontal grid line, and the inside of cell 1,1.
  EXPECT_EQ(Rgb(img, 350, 150), 0xFFFF00u);
  EXPECT_EQ(Rgb(img, 200, 1), 0x000000u);
  EXPECT_EQ(Rgb(img, 103, 50), 0x808080u);
  EXPECT_EQ(Rgb(img, 150, 35), 0x808080u);
  EXPECT_EQ(Rgb(img, 150, 50), 0x00FF00u);
  // Row 2 of the image belongs to the 3 pixel border, yet the active cell's frame is painted over
  // it. With NoSelection the same pixel is black again.
  EXPECT_EQ(Rgb(img, 50, 2), 0x0078D7u);
  ASSERT_EQ(TableShot(base + QStringList{"--anchor", "1,1"}).Exit, 0);
  img = QImage(png);
  // Selected cells are inverted, green 00FF00 to FF00FF, except the active cell 0,0, which keeps
  // its background.
  EXPECT_EQ(Rgb(img, 150, 50), 0xFF00FFu);
  EXPECT_EQ(Rgb(img, 50, 20), 0x00FF00u);
  ASSERT_EQ(TableShot(base + QStringList{"--set", "NoSelection=true"}).Exit, 0);
  EXPECT_EQ(Rgb(QImage(png), 50, 2), 0x000000u);
}

TEST(TableDriver, ScrollAnswers) {
  // A line is one cell plus its grid line: 33 down or 101 to the right. A wheel step of -120
  // scrolls 48 pixels down, or 1 with shift; the second wheel number scrolls sideways, here by 20.
  // Each answer starts from the position that the one before left.
  const TRun r = TableShot({"--size", "400x300", "--table", "10x100"},
                           "scrollbar v linedown\nscrollbar h lineright\nwheel -120\nwheel -120 shift\nwheel 0 120\n");
  ASSERT_EQ(r.Exit, 0) << r.Errors.toStdString();
  EXPECT_EQ(r.Lines, (QStringList{"scroll 0,33", "scroll 101,33", "scroll 101,81", "scroll 101,82", "scroll 121,82"}));
  // This table is smaller than the client area, so nothing scrolls. A hidden bar has a page of the
  // full client size and a maximum one below it.
  const TRun small = TableShot({"--size", "400x300", "--table", "2x2"},
                               "scrollbar v linedown\nscrollbar h pagedown\nwheel -120\nwheel 0 120 shift\nbars\n");
  EXPECT_EQ(small.Lines, (QStringList{"scroll 0,0", "scroll 0,0", "scroll 0,0", "scroll 0,0",
                                      "bars v hidden max 299 page 300 pos 0 h hidden max 399 page 400 pos 0"}));
}

TEST(TableDriver, RepaintLog) {
  const TRun r = TableShot({"--size", "300x200", "--table", "2x2"}, "invalidations\n");
  EXPECT_EQ(r.Lines, QStringList{"end"});  // setting up is not logged
}

TEST(TableDriver, BadArgumentsExitWithTwo) {
  // The arguments are refused with exit code 2 and a message under the driver's name, be it an
  // unknown option, a missing value or a value that can't be used.
  for (const QStringList& args : {QStringList{"--table", "0x3"}, QStringList{"--table", "3"}, QStringList{"--bogus"},
                                  QStringList{"--layer", "middle=bold: true"}, QStringList{"--set", "Color=#GG0000"},
                                  QStringList{"--cellstyle", "9,9=bold: true"}, QStringList{"--size"}}) {
    const TRun r = TableShot(args);
    EXPECT_EQ(r.Exit, 2) << args.join(' ').toStdString();
    EXPECT_TRUE(r.Errors.contains("tableshot: ")) << r.Errors.toStdString();
  }
  // A script line that can't be carried out ends the driver with the same code as a bad argument.
  EXPECT_EQ(TableShot({"--table", "2x2"}, "scrollbar v sideways\n").Exit, 2);
  EXPECT_EQ(TableShot({"--table", "2x2"}, "frobnicate\n").Exit, 2);
}

TEST(TableDriver, SelectionAnswers) {
  // The first invalidations call prints what setactive caused, so the second log holds just the
  // shift click. Point 320,50 lies in column 3, which starts at 3 + 3 × 101 = 306, and in row 1.
  // The second selectall takes back the first, which is why the dump ends with the selection 1,1
  // to 3,1.
  TRun r = TableShot({"--size", "800x400", "--table", "10x10"},
                     "setactive 1 1\ninvalidations\npress 320 50 shift\ninvalidations\nselectall\nselectall\ndump\n");
  ASSERT_EQ(r.Exit, 0) << r.Errors.toStdString();
  EXPECT_EQ(r.Lines.mid(r.Lines.indexOf("end") + 1, 14),
            (QStringList{"draw border", "draw grid", "invalidate 205,36,406,68", "draw cell 0,0", "draw cell 0,1",
                         "draw cell 0,2", "draw cell 1,0", "draw cell 1,1", "draw cell 1,2", "draw cell 2,0",
                         "draw cell 2,1", "draw cell 2,2", "draw cell 3,1", "end"}));
  EXPECT_TRUE(r.Lines.last().endsWith("active 3,1 anchor 1,1")) << r.Lines.last().toStdString();
  r = TableShot({"--size", "400x300", "--table", "10x100"},
                "setactive 0 99\ndump\nkeystate scrolllock on\npress 200 150\nmove 100 50 left\ndump\ncursor\n"
                "release 100 50\ncursor\n");
  ASSERT_EQ(r.Lines.size(), 4);
  // The third word of the dump is the client size. Its height is read from the answer and not
  // assumed, because a horizontal scroll bar can take some of it.
  const int clientHeight = r.Lines[0].section(' ', 2, 2).section(',', 1).toInt();
  // Row 99 starts at 3 + 99 × 33 = 3270 and ends at 3302, and the table scrolls just far enough to
  // show that edge. The whole height is 3305, the end that the panning below runs into.
  EXPECT_TRUE(r.Lines[0].contains(QString("scroll 0,%1 ").arg(3302 - clientHeight))) << r.Lines[0].toStdString();
  // Panned by the pointer's travel from the scrolled position, clamped at the end.
  EXPECT_TRUE(r.Lines[1].contains(QString("scroll 100,%1 ").arg(3305 - clientHeight))) << r.Lines[1].toStdString();
  EXPECT_TRUE(r.Lines[1].endsWith("active 0,99 anchor 0,99"));
  // The hand is closed while the button is down and open after the release, as scroll lock is
  // still on.
  EXPECT_EQ(r.Lines.mid(2), (QStringList{"cursor control closed", "cursor control open"}));
  r = TableShot({"--size", "400x300", "--table", "10x100"},
                "keystate scrolllock on\npress 200 150\nmove 100 50 left\ndump\n");
  EXPECT_TRUE(r.Lines.value(0).contains("scroll 100,100 active 0,0 anchor 0,0")) << r.Lines.value(0).toStdString();
  // With shift held, the same drag selects instead of panning: the anchor is the pressed cell 1,4,
  // the active cell the one under the pointer, 0,1, and the scroll position stays.
  r = TableShot({"--size", "400x300", "--table", "10x100"},
                "keystate scrolllock on\nkeystate shift on\npress 200 150\nmove 100 50 left\ndump\n");
  EXPECT_TRUE(r.Lines.value(0).contains("scroll 0,0 active 0,1 anchor 1,4")) << r.Lines.value(0).toStdString();
  // The column is wider than the client area, so its left edge wins over its right one: 3 + 5 ×
  // 101 = 508.
  r = TableShot({"--size", "400x300", "--table", "10x100", "--cellstyle", "5,0=column-width: 1000"}, "setactive 5 0\ndump\n");
  EXPECT_TRUE(r.Lines.value(0).contains("scroll 508,0 ")) << r.Lines.value(0).toStdString();
}

TEST(TableDriver, EditingAnswers) {
  const QStringList letters = {"--table", "3x3", "--cells", "a,b,c;d,e,f;g,h,i"};
  // Point 150,50 is cell 1,1. The editor covers that cell's rectangle and starts with its text;
  // Escape drops the typed text.
  TRun r = TableShot(letters, "dblclick 150 50\neditor\netype x\nekey Escape\ncells\n");
  EXPECT_EQ(r.Lines, (QStringList{"editor visible rect 104,36,204,68 text \"e\"", "a|b|c", "d|e|f", "g|h|i"}));
  // Enter writes the text and moves the active cell one row down, from 1,1 to 1,2.
  r = TableShot(letters, "dblclick 150 50\netype x\nekey Enter\ncells\ndump\n");
  EXPECT_EQ(r.Lines.mid(0, 3), (QStringList{"a|b|c", "d|x|f", "g|h|i"}));
  EXPECT_TRUE(r.Lines.value(3).endsWith("active 1,2 anchor 1,2"));
  // Ctrl+Enter writes the text to each selected cell and leaves the selection as it was.
  r = TableShot(letters, "setsel 0 0 2 1\nedit 7\nekey ctrl+Enter\ncells\ndump\n");
  EXPECT_EQ(r.Lines.mid(0, 3), (QStringList{"7|7|7", "7|7|7", "g|h|i"}));
  EXPECT_TRUE(r.Lines.value(3).endsWith("active 2,1 anchor 0,0"));
  // One refused cell does not stop the fill: 1,1 keeps "e" and the other five cells change.
  r = TableShot(letters + QStringList{"--refuse", "1,1"}, "setsel 0 0 2 1\nedit 7\nekey ctrl+Enter\ncells\n");
  EXPECT_EQ(r.Lines, (QStringList{"7|7|7", "7|e|7", "g|h|i"}));
  // In a read-only table the double click on 1,1 beeps and opens no editor. On 0,0 it selects the
  // whole table, and on 2,0 that column from its last row to its first.
  r = TableShot(letters + QStringList{"--set", "ReadOnly=true"},
                "dblclick 150 50\nbeeps\neditor\ndblclick 20 20\ndump\ndblclick 250 20\ndump\n");
  ASSERT_EQ(r.Lines.size(), 4) << r.Errors.toStdString();
  EXPECT_EQ(r.Lines[0], "beeps 1");
  EXPECT_TRUE(r.Lines[1].startsWith("editor hidden"));
  EXPECT_TRUE(r.Lines[2].endsWith("active 0,0 anchor 2,2"));
  EXPECT_TRUE(r.Lines[3].endsWith("active 2,0 anchor 2,2"));
  // Corners outside the table are moved to the nearest cell: -1 becomes 0, and 5 and 9 become 2.
  // The selection is then the whole table, so clear empties all nine cells.
  r = TableShot(letters, "setsel -1 0 5 9\ndump\nclear\ncells\n");
  EXPECT_TRUE(r.Lines.value(0).endsWith("active 2,2 anchor 0,0"));
  EXPECT_EQ(r.Lines.mid(1), (QStringList{"||", "||", "||"}));
  // Texts with separators and line breaks are escaped.
  r = TableShot({"--table", "2x1"}, "edit a|b\\c\nekey Enter\ncells\n");
  EXPECT_EQ(r.Lines, QStringList{"a\\|b\\\\c|"});
}

TEST(TableDriver, KeyboardClipboardAndRowsAnswers) {
  // A second ctrl+A restores the selection from before the first. Moving with Right in between
  // makes it forget that, so the last ctrl+A selects everything again.
  TRun r = TableShot({"--table", "2x2", "--cells", "a,b;c,d"},
                     "key ctrl+A\nkey ctrl+C\nclipboard\nkey ctrl+A\ndump\nkey ctrl+A\nkey Right\nkey ctrl+A\ndump\n");
  ASSERT_EQ(r.Lines.size(), 3) << r.Errors.toStdString();
  EXPECT_EQ(r.Lines[0], "clipboard a\\tb\\nc\\td");
  EXPECT_TRUE(r.Lines[1].endsWith("active 0,0 anchor 0,0"));
  EXPECT_TRUE(r.Lines[2].endsWith("active 0,0 anchor 1,1"));
  // The pastes follow each other in one table, so later answers still show earlier texts. The bare
  // LF in the third block starts a new row here, because text from the clipboard has its line ends
  // converted first. pastecell puts the whole text into the active cell, with a mark for the line
  // break and the tab kept.
  r = TableShot({"--table", "3x3", "--fill"},
                "clip x\\r\\n\npaste\ncells\nclip x\\r\\n\\r\\n\npaste\ncells\nclip p\\tq\\nr\npaste\ncells\n"
                "clip a\\r\\nb\\tc\npastecell\ncells\n");
  EXPECT_EQ(r.Lines, (QStringList{"x|1,0|2,0", "0,1|1,1|2,1", "0,2|1,2|2,2", "x|1,0|2,0", "|1,1|2,1", "0,2|1,2|2,2",
                                  "p|q|2,0", "r|1,1|2,1", "0,2|1,2|2,2", "a↲b\\tc|q|2,0", "r|1,1|2,1",
                                  "0,2|1,2|2,2"}));
  // Pasting into the cell beeps when read-only, but pasting a block is silent: the count is still
  // 1 after it.
  r = TableShot({"--table", "3x3", "--fill", "--set", "ReadOnly=true"},
                "clip a\\r\\nb\\tc\npastecell\nbeeps\npaste\nbeeps\ncells\n");
  EXPECT_EQ(r.Lines, (QStringList{"beeps 1", "beeps 1", "0,0|1,0|2,0", "0,1|1,1|2,1", "0,2|1,2|2,2"}));
  // Typing on a cell opens the editor with the typed character in place of the old text, and
  // Escape brings "abc" back.
  r = TableShot({"--table", "1x1", "--cells", "abc"}, "type x\neditor\nekey Escape\ncells\n");
  EXPECT_EQ(r.Lines, (QStringList{"editor visible rect 3,3,103,35 text \"x\"", "abc"}));
}

TEST(TableDriver, SavedFiles) {
  QTemporaryDir dir;
  const QString file = dir.filePath("out.txt");
  ASSERT_EQ(TableShot({"--table", "2x2", "--cells", "a,b;c,d"}, "save " + file + "\n").Exit, 0);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // A UTF-8 byte order mark, then tabs between cells and CR LF between rows on this platform too,
  // with no line end after the last row.
  EXPECT_EQ(f.readAll().toHex(' '), "ef bb bf 61 09 62 0d 0a 63 09 64");
  f.close();
  ASSERT_EQ(TableShot({"--table", "1x1"}, "save " + file + "\n").Exit, 0);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // One empty cell leaves the mark alone. The longer text saved before is gone, so the file is
  // replaced as a whole.
  EXPECT_EQ(f.readAll().toHex(' '), "ef bb bf");
  f.close();
  // A failed save shows the error; the old file stays.
  const TRun r = TableShot({"--table", "1x1", "--cells", "new"}, "save " + dir.filePath("no/such/folder.txt") + "\n");
  EXPECT_TRUE(r.Lines.value(0).startsWith("error ")) << r.Lines.value(0).toStdString();
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll().toHex(' '), "ef bb bf");
}

TEST(TableDriver, RowAndColumnAnswers) {
  // Inserts before the active row: four rows make 3 + 4 × 32 + 3 + 3 = 137 pixels. The active cell
  // keeps its position and so stands in the new empty row, while the bold style moves down with
  // its text to row 2.
  TRun r = TableShot({"--table", "3x3", "--fill", "--cellstyle", "1,1=bold: true"},
                     "setactive 1 1\ninsertrow -1\ndump\ncells\nstyles\n");
  ASSERT_EQ(r.Lines.size(), 9) << r.Errors.toStdString();
  EXPECT_TRUE(r.Lines[0].contains("extents 308,137 ")) << r.Lines[0].toStdString();
  EXPECT_TRUE(r.Lines[0].endsWith("active 1,1 anchor 1,1"));
  EXPECT_EQ(r.Lines.mid(1, 4), (QStringList{"0,0|1,0|2,0", "||", "0,1|1,1|2,1", "0,2|1,2|2,2"}));
  EXPECT_EQ(r.Lines.mid(5), (QStringList{"||", "||", "|bold: true|", "||"}));
  // The active cell goes to the place of the deleted row, from row 5 to row 2.
  r = TableShot({"--table", "1x8"}, "setactive 0 5\ndeleterow 2\ndump\n");
  EXPECT_TRUE(r.Lines.value(0).endsWith("active 0,2 anchor 0,2"));
  // Widths are kept in the cell styles of row 0, so they move along with their columns, and the
  // new column has the default 100.
  r = TableShot({"--table", "3x1", "--cellstyle", "1,0=column-width: 50", "--cellstyle", "2,0=column-width: 70"},
                "setactive 1 0\ninsertcol -1\ndump\n");
  EXPECT_TRUE(r.Lines.value(0).contains("colwidths 100,100,50,70 ")) << r.Lines.value(0).toStdString();
}

TEST(TableDriver, DialogAnswers) {
  // Answers are queued before the command that opens the dialog, since the command blocks until it
  // closes. OK rewrites the values in small letters and drops the unknown key and the font size 0,
  // but keeps a padding of 0. Cancel returns the list exactly as given.
  TRun r = TableShot({}, "answer ok\nstyledialog bold: TRUE; foo: 1; text-align: Center; font-size: 0; padding: 0\n"
                         "answer cancel\nstyledialog bold: TRUE; foo: 1\n");
  EXPECT_EQ(r.Lines, (QStringList{"result true attrs bold: true; text-align: center; padding: 0",
                                  "result false attrs bold: TRUE; foo: 1"}));
  // The full style that the dialog writes, with the border width left open as %1.
  const QString style =
      "style table-border-width: %1; table-border-color: #000000; horizontal-grid-width: 1; horizontal-grid-color: "
      "#000000; vertical-grid-width: 1; vertical-grid-color: #000000; cell-width: 100; cell-height: 32";
  r = TableShot({"--table", "3x1"}, "answer ok\ndesigndialog\n");
  EXPECT_EQ(r.Lines.value(1), style.arg(3));
  r = TableShot({"--table", "3x1", "--cellstyle", "0,0=column-width: 80", "--cellstyle", "2,0=column-width: 120"},
                "answer ok\ndesigndialog\n");
  EXPECT_EQ(r.Lines.value(2), "widths 80||120");
  // Apply counts once and its 5 stays in the table after Cancel. The widths line holds one part
  // for each of the three columns, empty where no width is set.
  r = TableShot({"--table", "3x1"}, "answer set eBorderWidth=5\nanswer click btnApply\nanswer cancel\ndesigndialog\n");
  EXPECT_EQ(r.Lines, (QStringList{"applied 1", style.arg(5), "widths ||"}));
  QTemporaryDir dir;
  r = TableShot({"--table", "3x1"}, "answer shot " + dir.filePath("s.png") + "\nanswer cancel\nstyledialog\n" +
                                        "answer shot " + dir.filePath("d.png") + "\nanswer cancel\ndesigndialog\n");
  EXPECT_EQ(QImage(dir.filePath("s.png")).size(), QSize(421, 335));
  EXPECT_EQ(QImage(dir.filePath("d.png")).size(), QSize(642, 566));
  // The font list: one line per family.
  r = TableShot({}, "fonts\n");
  EXPECT_TRUE(r.Lines.contains("font DejaVu Sans")) << r.Lines.join('\n').toStdString();
}

TEST(TableDriver, MenuAndCommandAnswers) {
  TRun r = TableShot({"--table", "3x5"}, "menu\n");
  // One line for the menu's position and one for each of its 14 items.
  ASSERT_EQ(r.Lines.size(), 15) << r.Errors.toStdString();
  EXPECT_EQ(r.Lines[0], "menu at 69,24");
  for (const QString& l : r.Lines.mid(1)) EXPECT_TRUE(l.endsWith(" enabled")) << l.toStdString();
  r = TableShot({"--table", "3x5", "--set", "ReadOnly=true"}, "menu\n");
  EXPECT_EQ(r.Lines.filter(" enabled"), (QStringList{"item Copy enabled", "item Select all enabled",
                                                     "item Transform enabled", "item Save to file... enabled"}));
  // The dialog starts with the present size as its text. Four columns and two rows then give 3 +
  // 400 + 3 + 3 = 409 by 71 pixels.
  r = TableShot({"--table", "3x5"}, "answer text 4 x 2\nanswer ok\ncommand 101\ndump\n");
  EXPECT_EQ(r.Lines.value(0), "was \"3 x 5\"");
  EXPECT_TRUE(r.Lines.value(1).contains("extents 409,71 ") && r.Lines.value(1).endsWith("active 0,0 anchor 0,0"))
      << r.Lines.value(1).toStdString();
  // A capital X is no size, so OK is disabled and the table keeps its three columns and five rows,
  // 308 × 170 pixels.
  r = TableShot({"--table", "3x5"}, "answer text 3X5\nanswer ok\ncommand 101\ndump\n");
  EXPECT_EQ(r.Lines.mid(0, 2), (QStringList{"was \"3 x 5\"", "ok disabled"}));
  EXPECT_TRUE(r.Lines.value(2).contains("extents 308,170 "));
  // The window's client area fits the result: the transposed table has three columns and two rows,
  // 308 × 71 pixels.
  r = TableShot({"--table", "2x3", "--cells", "a,b;c,d;e,f"}, "selectall\nanswer dump\nanswer close\ncommand 201\n");
  EXPECT_EQ(r.Lines, (QStringList{"transform table a,c,e|b,d,f", "client 308,71"}));
  // Command 203 reads the selection along the rows, 202 down the columns. Each dump also prints a
  // line for the client size, so the second result has index 2.
  r = TableShot({"--table", "2x2", "--cells", "a,b;c,d"},
                "selectall\nanswer dump\nanswer close\ncommand 203\nanswer dump\nanswer close\ncommand 202\n");
  EXPECT_EQ(r.Lines.value(0), "transform lines a|b|c|d");
  EXPECT_EQ(r.Lines.value(2), "transform lines a|c|b|d");
}

TEST(TableDriver, QuickDesignAnswers) {
  TRun r = TableShot({"--table", "3x3", "--layer", "oddrows=background-color: #FF0000"},
                     "answer ok\nquickdialog\nlayers\n");
  ASSERT_EQ(r.Lines.size(), 19) << r.Errors.toStdString();
  EXPECT_EQ(r.Lines[0], "scheme #6787F0 #516ABD #E5EAF9 #E5EAF9");
  // The last nine lines are the answer to the layers command.
  const QStringList layers = r.Lines.mid(10);
  EXPECT_EQ(layers[1], "layer firstrow background-color: #6787F0; text-color: #FFFFFF; bold: true");
  EXPECT_EQ(layers[5], "layer evenrows background-color: #E5EAF9; text-color: #000000");
  // Odd rows keep the red they had before the dialog, while the even rows get the scheme's light
  // colour.
  EXPECT_EQ(layers[6], "layer oddrows background-color: #FF0000");
  r = TableShot({"--table", "3x3"}, "answer set tbValue=24\nanswer ok\nquickdialog\n");
  // The slider changes the scheme's first two colours to black and leaves the two light ones
  // alone.
  EXPECT_EQ(r.Lines.value(0), "scheme #000000 #000000 #E5EAF9 #E5EAF9");
  QTemporaryDir dir;
  TableShot({"--table", "3x3"}, "answer shot " + dir.filePath("q.png") + "\nanswer cancel\nquickdialog\n");
  EXPECT_EQ(QImage(dir.filePath("q.png")).size(), QSize(858, 649));
}
