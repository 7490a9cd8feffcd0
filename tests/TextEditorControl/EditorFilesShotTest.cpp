// The console, the HTML export and a list box through tools/editorshot on the X display, driven as a user would.
#include <QFile>

#include "EditorShotScript.h"

// The suite keeps its own name: its tests run one at a time on the X display (*Shot).
class EditorFilesShot : public EditorShotScript {};

TEST_F(EditorFilesShot, ConsoleAnswerArrivesWhileTheUserTypes) {
  const QString out = Run(
      "prompt-class Prompt\nset EditMode emConsole\ncli-prompt\nfocus\ntype 1+1\nkey Return\ntype ab\n"
      // the front end's output: empty the input line, write nested, put the typed text and the caret back
      "set LastLine\ncli-begin\ncli-write 2 Output\ncli-writeln\ncli-end\nset LastLine ab\ncaret 2 3\n"
      "lines\ndump\n");
  EXPECT_TRUE(out.startsWith("input: 1+1\n0\tPrompt\t1+1\n1\tOutput\t2\n2\t\t\n3\tPrompt\tab\ndump caret 2,3 "))
      << out.toStdString();
}

TEST_F(EditorFilesShot, ExportOfASavedFile) {
  const QString file = Dir.filePath("x.txt"), page = Dir.filePath("x.html");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("a<b & c\r\n");
  f.close();
  const QString out = Run("load " + file + "\ndefault-classes\nclass 0 Heading 1\nexport " + page + "\nlines\n");
  EXPECT_EQ(out, "0\tHeading 1\ta<b & c\n");
  QFile h(page);
  ASSERT_TRUE(h.open(QIODevice::ReadOnly));
  const QByteArray html = h.readAll();
  EXPECT_TRUE(html.startsWith("\xEF\xBB\xBF<!DOCTYPE html>\r\n"));
  for (const char* s : {"<title>x.txt</title>\r\n", ".Heading1 {\r\n  font-size: 28pt;\r\n  color: #000080;\r\n",
                        "<span class=\"Heading1\">a&lt;b &amp; c</span>\r\n"})
    EXPECT_TRUE(html.contains(s)) << s;
}

TEST_F(EditorFilesShot, ListBoxDrawsTheSelectedItemAcrossTheLine) {
  const QString out = Run(
      "set UseSystemColors false\nset SelBackgroundColor #0000FF\nset ListBoxMode true\n"
      "text a\\nb\\nc\nset ListBoxItemIndex 1\ndump\n");
  const int cy = out.section("cell ", 1).section(',', 1).trimmed().toInt();
  ASSERT_GT(cy, 0) << out.toStdString();
  ASSERT_FALSE(Image.isNull());
  EXPECT_EQ(Pixel(390, cy + cy / 2), 0x0000FFu);
  EXPECT_EQ(Pixel(390, cy / 2), 0xFFFFFFu);
}
