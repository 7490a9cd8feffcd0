// The renderers of topic pages: inline markup, box-drawing tables, the values of examples and prerendered sounds.
#include <filesystem>

#include "DocFixture.h"
#include "QBDocHtmlHost.h"
#include "QBDocHtmlRender.h"
#include "QBPixmapValues.h"
#include "QBSoundValues.h"
#include "QBStringValues.h"
#include "QBTableValues.h"
#include "QBTestSupport.h"
#include "qbsounds.h"
#include "qbwavefile.h"

namespace {

// Tests the pieces that turn topic text into HTML: inline markup, box-drawing tables, example
// values and recorded sounds. Each renderer works on a TTopicPageContext, which carries the
// topic's name, lines and settings in and collects the page's lines in Output. Tables are compared
// line by line with expected HTML put together by small builders. Values come from a fake kernel
// handed out by a test host, so no real example code is evaluated; pictures and sounds land as
// files in the fixture's html folder and are read back from there.
int32_t WaveBits(const std::string& APath) {
  TQBSound sound;
  LoadWaveFile(Utf8ToUtf16(APath), sound);
  return sound.FBitsPerSample;
}

std::vector<std::string> Utf8Lines(const std::vector<String>& ALines, size_t AFrom = 0) {
  std::vector<std::string> out;
  for (size_t i = AFrom; i < ALines.size(); ++i) out.push_back(Utf16ToUtf8(ALines[i]));
  return out;
}

// Link targets must exist as topics, so the fixture writes empty archives for those the tests link
// to; any other name raises an error.
class QBDocHtmlInline : public DocFolderFixture {
 protected:
  void SetUp() override {
    DocFolderFixture::SetUp();
    WriteArchive("sine.qbdoc", {{"text.qbml", ""}});
    WriteArchive("2D plots.qbdoc", {{"text.qbml", ""}});
    // The name holds a character that is special in links, so TopicFileName chooses the file's
    // name. Its folder is cut off because WriteArchive puts the fixture's folder in front again.
    const std::string bar = Utf16ToUtf8(TQBDoc::TopicFileName(u"|x", false));
    WriteArchive(bar.substr(bar.rfind('/') + 1), {{"text.qbml", ""}});
    FContext.TopicName = u"T";
  }
  String Html(StringView AText) { return InlineToHtml(FContext, AText); }
  TTopicPageContext FContext;
};

TEST_F(QBDocHtmlInline, MarkupBecomesHtml) {
  // The first bar in a link parts caption from target, but a bar right after the opening bracket
  // belongs to the topic's name. Backticks in a caption stay literal, and an empty link yields
  // nothing. Inside code a doubled backtick stands for one, so `a``b` gives a`b. Quotes are
  // escaped in an address but not in running text. A text that is just one symbol gets U+FE0E
  // appended, which asks for text instead of emoji presentation; "a" and "&" do not.
  const std::pair<String, String> cases[] = {
      {u"\u2039the sine function|sine\u203A", u"<a href=\"sine.html\">the sine function</a>"},
      {u"see \u2039sine\u203A and \u20392D plots\u203A.",
       u"see <a href=\"sine.html\">sine</a> and <a href=\"2D%20plots.html\">2D plots</a>."},
      {u"\u2039a<b `c`|sine\u203A", u"<a href=\"sine.html\">a&lt;b `c`</a>"},
      {u"\u2039go|http://a\"b&c\u203A", u"<a href=\"http://a&quot;b&amp;c\">go</a>"},
      {u"\u2039mail|MAILTO:x@y\u203A", u"<a href=\"MAILTO:x@y\">mail</a>"},
      {u"\u2039\u203Ax", u"x"},
      {u"\u2039|x\u203A", u"<a href=\"" + TQBDoc::TopicPageLink(u"|x") + u"\">|x</a>"},
      {u"`a``b` & <i> \"q\" | \u203A", u"<code>a`b</code> &amp; &lt;i&gt; \"q\" | \u203A"},
      {u"``", u"`\uFE0E"},
      {u"+", u"+\uFE0E"},
      {u"\u2192", u"\u2192\uFE0E"},
      {u"a", u"a"},
      {u"&", u"&amp;"},
      {u"", u""},
  };
  for (const auto& [markup, html] : cases) EXPECT_EQ(Html(markup), html) << Utf16ToUtf8(markup);
}

TEST_F(QBDocHtmlInline, UnbalancedMarkupAndMissingTopicsRaise) {
  // An unclosed link is a syntax error even if its target exists, as "sine" does here; the message
  // names the page's topic, not the target.
  for (const String& bad : {String(u"a`b"), String(u"\u2039open"), String(u"\u2039cap|sine"), String(u"`")})
    EXPECT_EQ(MessageText<EDocException>([&] { Html(bad); }), "Syntax error in \"T\".") << Utf16ToUtf8(bad);
  EXPECT_EQ(MessageText<EDocException>([&] { Html(u"\u2039zz\u203A"); }), "Topic \"zz\" not found.");
}

TEST_F(QBDocHtmlInline, AddressesAreLinkedAsTheyAre) {
  // Schemes are recognised in any letter case. The web and ftp kinds need "//" after the colon,
  // file and mailto only the colon, and www its dot.
  for (const char16_t* url : {u"http://a", u"HTTPS://a", u"ftp://a", u"Gopher://a", u"ws://a", u"wss://a", u"file:x",
                              u"mailto:a", u"WWW.a"})
    EXPECT_EQ(Html(u"\u2039go|" + String(url) + u"\u203A"), u"<a href=\"" + String(url) + u"\">go</a>");
  // These just miss the address forms, so they are looked up as topic names and fail as missing
  // topics.
  for (const char16_t* topic : {u"http:/a", u"www", u"news:a"})
    EXPECT_EQ(MessageOf<EDocException>([&] { Html(u"\u2039go|" + String(topic) + u"\u203A"); }),
              u"Topic \"" + String(topic) + u"\" not found.");
}

// ---- Box-drawing tables ----

struct TTableRun {
  // Html is the page output, LastLine the index of the last source line that belongs to the table,
  // and Lines the source after the run, since the renderer strips indentation from it in place.
  std::vector<std::string> Html;
  int32_t LastLine;
  std::vector<std::string> Lines;
};

// AStart is the index of the line where the table begins; lines before it must stay untouched.
TTableRun RunTable(const std::vector<String>& ALines, int32_t AStart = 0) {
  TTopicPageContext context;
  context.Lines = ALines;
  BoxTableToHtml(context, AStart);
  EXPECT_TRUE(context.TableConsumed);
  return {Utf8Lines(context.Output), context.TableLastLine, Utf8Lines(context.Lines)};
}

// Cell, Row and Table nest to build the expected output. Each HTML line is an element of its own
// with its exact indentation, because the renderer's lines are compared one to one.
std::vector<std::string> Cell(const char* AOpen, const std::string& AText, const char* AClose) {
  return {AOpen, AText, AClose};
}

std::vector<std::string> Row(const std::vector<std::vector<std::string>>& ACells) {
  std::vector<std::string> out{"  <tr>"};
  for (const auto& c : ACells) out.insert(out.end(), c.begin(), c.end());
  out.push_back("  </tr>");
  return out;
}

std::vector<std::string> Th(const std::string& AText) { return Cell("    <th>", "      " + AText, "    </th>"); }
std::vector<std::string> Td(const std::string& AText) { return Cell("    <td>", "      " + AText, "    </td>"); }

std::vector<std::string> Table(const std::vector<std::vector<std::string>>& ARows) {
  std::vector<std::string> out{"<table>"};
  for (const auto& r : ARows) out.insert(out.end(), r.begin(), r.end());
  out.push_back("</table>");
  return out;
}

// The corner cell for "x ╲ n": the text before the diagonal labels the rows, the text after it the
// columns.
const char CornerDiv[] =
    "<div><span class=\"rows\" title=\"Rows\">x</span><span class=\"cols\" title=\"Columns\">n</span></div>";

// With a single inner rule, the part above it is the header row, and below it a line whose first
// cell is blank continues the row before. So "a2" joins "a" with a line break, while the blank
// piece under "b" adds nothing. The corner turns the first column into header cells too.
TEST(QBDocHtmlBoxTable, HeaderRowHeaderColumnAndCorner) {
  const TTableRun run = RunTable({u"intro",
                                  u"  \u250C\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u252C\u2500\u2500\u2500"
                                  u"\u2500\u2500\u252C\u2500\u2500\u2500\u2500\u2500\u2510",
                                  u"  \u2502 x \u2572 n  \u2502 1   \u2502 2   \u2502",
                                  u"  \u251C\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u253C\u2500\u2500\u2500"
                                  u"\u2500\u2500\u253C\u2500\u2500\u2500\u2500\u2500\u2524",
                                  u"  \u2502 sin    \u2502 a   \u2502 b   \u2502",
                                  u"  \u2502        \u2502 a2  \u2502     \u2502",
                                  u"  \u2502 cos    \u2502 c   \u2502 d   \u2502",
                                  u"  \u2514\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2534\u2500\u2500\u2500"
                                  u"\u2500\u2500\u2534\u2500\u2500\u2500\u2500\u2500\u2518",
                                  u"after"},
                                 1);
  EXPECT_EQ(run.Html, Table({Row({Cell("    <th class=\"superheader\">", CornerDiv, "    </th>"), Th("1"), Th("2")}),
                             Row({Th("sin"), Td("a<br/>a2"), Td("b")}), Row({Th("cos"), Td("c"), Td("d")})}));
  // The bottom rule at index 7 is the table's last line; "after" at index 8 is left to the page.
  EXPECT_EQ(run.LastLine, 7);
  // The common indentation left the table's lines, and only theirs.
  EXPECT_EQ(run.Lines[2], "\xE2\x94\x82 x \xE2\x95\xB2 n  \xE2\x94\x82 1   \xE2\x94\x82 2   \xE2\x94\x82");
  EXPECT_EQ(run.Lines[0], "intro");
}

// The count of inner rules decides the rows. With none, all lines form one row; with several, each
// group between two rules is a row and none is a header.
TEST(QBDocHtmlBoxTable, RowsByRulesAndContinuations) {
  const String top = u"\u250C\u2500\u252C\u2500\u2510", mid = u"\u251C\u2500\u253C\u2500\u2524",
               bottom = u"\u2514\u2500\u2534\u2500\u2518";
  // Only a top and a bottom rule: one row, the pieces of every line joined.
  EXPECT_EQ(RunTable({top, u"\u2502 a \u2502 b \u2502", u"\u2502   \u2502 c \u2502", u"\u2502 d \u2502 e \u2502",
                      bottom})
                .Html,
            Table({Row({Td("a<br/>d"), Td("b<br/>c<br/>e")})}));
  // A rule between every two rows: one row per group, no header row; a blank group merges into the next one.
  EXPECT_EQ(RunTable({top, u"\u2502 a \u2502 b \u2502", mid, u"\u2502   \u2502   \u2502", mid,
                      u"\u2502 c \u2502 d", mid, u"\u2502 e \u2502 f \u2502", bottom})
                .Html,
            Table({Row({Td("a"), Td("b")}), Row({Td("c"), Td("d")}), Row({Td("e"), Td("f")})}));
  // A line without its closing bar appends its last piece without a line break.
  EXPECT_EQ(RunTable({top, u"\u2502 a \u2502 b", u"\u2502 c \u2502 d", bottom}).Html,
            Table({Row({Td("a<br/>c"), Td("bd")})}));
}

TEST(QBDocHtmlBoxTable, CornersExtentAndIndentation) {
  // A diagonal behind two bars is cell text; without a corner no header column.
  const TTableRun plain = RunTable({u"\u250C\u2500\u252C\u2500\u252C\u2500\u2510",
                                    u"\u2502 h \u2502 i \u2572 j \u2502 k \u2502",
                                    u"\u251C\u2500\u253C\u2500\u253C\u2500\u2524",
                                    u"\u2502 p \u2502 q \u2502 r \u2502",
                                    u"\u2514\u2500\u2534\u2500\u2534\u2500\u2518"});
  // One inner rule makes h, i and k header cells, yet "p" stays an ordinary cell, since only a
  // diagonal in the first cell makes a header column.
  EXPECT_EQ(plain.Html, Table({Row({Th("h"), Th("i \xE2\x95\xB2 j"), Th("k")}), Row({Td("p"), Td("q"), Td("r")})}));
  // Corner labels are the topic's text: escaped. The table runs to the topic's last line.
  const TTableRun corner =
      RunTable({u"\u2500\u2500", u"\u2502 a<b \u2572 \"c\" \u2502 1 \u2502", u"\u2502 r \u2502 2 \u2502"});
  // Index 3 is the cell's content, after the lines that open the table, the row and the cell.
  EXPECT_EQ(corner.Html[3],
            "<div><span class=\"rows\" title=\"Rows\">a&lt;b</span>"
            "<span class=\"cols\" title=\"Columns\">&quot;c&quot;</span></div>");
  // There is no bottom rule, so the table ends with the last line, index 2.
  EXPECT_EQ(corner.LastLine, 2);
  // A corner that heads nothing still shows its labels in a plain cell.
  const TTableRun bare = RunTable({u"\u2500\u2500", u"\u2502 x \u2572 n \u2502 c"});
  EXPECT_EQ(bare.Html, Table({Row({Cell("    <td>", CornerDiv, "    </td>"), Td("c")})}));
  // More than 80 white-space characters of indentation lose 80.
  const TTableRun deep = RunTable({String(85, u' ') + u"\u2500", String(90, u' ') + u"\u2502 x \u2502"});
  // The common indentation is the smaller of 85 and 90, capped at 80. That leaves 85 - 80 = 5
  // spaces here and 90 - 80 = 10 on the next line.
  EXPECT_EQ(deep.Lines[0], std::string(5, ' ') + "\xE2\x94\x80");
  EXPECT_EQ(deep.Lines[1], std::string(10, ' ') + "\xE2\x94\x82 x \xE2\x94\x82");
}

// ---- Values of examples and prerendered sounds ----

// Evaluates codes from a table of values; counts the kernels the host makes.
class TFakeValueKernel : public IDocExampleKernel {
 public:
  // The code picks the kind of value: a pixmap 2 wide and 3 high, a sound of 8 or 32 bits, a table
  // of 2 or 3 columns, or an exception. Any other code comes back as a string of itself, so a test
  // can pass the text to be rendered directly.
  TQBObjectPtr Evaluate(const String& ACode) override {
    if (ACode == u"pixmap") return std::make_unique<TQuorbexPixmap>(TQBPixmap(2, 3));
    if (ACode.starts_with(u"sound")) return NewSound(SineTone(ACode == u"sound8" ? 8 : 32, 8000, 440, 0.5, 0.01));
    if (ACode.starts_with(u"table")) {
      auto table = std::make_unique<TQBTable>();
      const int32_t width = ACode == u"table3" ? 3 : 2;
      table->SetSize(width, 2);
      // Cell texts name column, then row: "c10" is the second cell of the first row. The first
      // cell is overwritten afterwards with "a<b" so that escaping shows up in the output.
      for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < width; ++x) table->SetString(TPoint{x, y}, Format(u"c%d%d", x, y));
      table->SetString(TPoint{0, 0}, u"a<b");
      return std::make_unique<TQuorbexTable>(std::move(table));
    }
    if (ACode == u"raise") throw EDocException(u"raised");
    return std::make_unique<TQuorbexString>(ACode);
  }
};

// Records what the renderers ask of their host: how many kernels they requested and which
// recordings they reported missing.
class TTestHost : public IHypertextHost {
 public:
  std::unique_ptr<IDocExampleKernel> NewPageKernel() override {
    ++Kernels;
    return std::make_unique<TFakeValueKernel>();
  }
  void ReportMissingRecording(const String& AText) override { Reports.push_back(AText); }
  int Kernels = 0;
  std::vector<String> Reports;
};

// The context lives for the whole test, so its settings, output and kernel carry over from one
// Render call to the next.
class QBDocHtmlValues : public DocFolderFixture {
 protected:
  void SetUp() override {
    DocFolderFixture::SetUp();
    // The host is registered by address and is a member of this fixture, so TearDown must
    // unregister it before the fixture is destroyed.
    SetHypertextHost(&FHost);
    // The folders for pictures and sounds are made here, before anything is rendered into them.
    std::filesystem::create_directories(PathOf("html/images"));
    std::filesystem::create_directories(PathOf("html/audio"));
    FContext.TopicName = u"P";
    FContext.HtmlFolder = Utf8ToUtf16(PathOf("html"));
  }
  void TearDown() override {
    SetHypertextHost(nullptr);
    DocFolderFixture::TearDown();
  }
  // Output keeps growing, so only the lines added by this call are returned.
  std::vector<std::string> Render(const String& ACode, bool AHidden) {
    const size_t before = FContext.Output.size();
    RenderValueBlock(FContext, ACode, AHidden);
    return Utf8Lines(FContext.Output, before);
  }
  TTestHost FHost;
  TTopicPageContext FContext;
};

TEST_F(QBDocHtmlValues, PicturesAndSoundsAreFilesNamedByTopicAndCode) {
  // The file name is a hash of the topic's name directly followed by the code, here "P" and
  // "pixmap".
  const std::string png = Utf16ToUtf8(NameHash(u"Ppixmap")) + ".png";
  EXPECT_EQ(Render(u"pixmap", false),
            std::vector<std::string>{"<p><img src=\"images/" + png +
                                     "\" alt=\"A pixmap of size 2\xC3\x97" "3.\" /></p>"});
  EXPECT_TRUE(ReadFile("html/images/" + png).starts_with("\x89PNG"));
  // The same code twice in one topic gives the same file name, which raises an error instead of
  // overwriting the picture; whether the block is hidden makes no difference.
  EXPECT_EQ(MessageText<EDocException>([&] { Render(u"pixmap", true); }), "Image file name collision.");
  // Another topic name changes the hash, so the same code renders again.
  FContext.TopicName = u"Q";
  EXPECT_EQ(Render(u"pixmap", true).size(), 1u);

  const std::string deep = Utf16ToUtf8(NameHash(u"Qsound32")) + ".wav";
  EXPECT_TRUE(Render(u"sound32", false)[0].starts_with("<p><audio controls src=\"audio/" + deep + "\">A "));
  // The 32-bit sound is written with 16 bits per sample, whereas the 8-bit one below keeps its
  // depth.
  EXPECT_EQ(WaveBits(PathOf("html/audio/" + deep)), 16);
  Render(u"sound8", true);
  EXPECT_EQ(WaveBits(PathOf("html/audio/" + Utf16ToUtf8(NameHash(u"Qsound8")) + ".wav")), 8);
  EXPECT_EQ(MessageText<EDocException>([&] { Render(u"sound8", true); }), "Audio file name collision.");
  // One kernel serves the page.
  EXPECT_EQ(FHost.Kernels, 1);
}

TEST_F(QBDocHtmlValues, TablesListsParagraphsAndOutputBlocks) {
  // With "dl" set, a table of two columns becomes a definition list, the first column giving the
  // terms and the second their descriptions.
  FContext.Settings[u"dl"] = String();
  // The quote shows that the id is escaped as an attribute.
  FContext.Settings[u"id"] = u"t\"1";
  EXPECT_EQ(Render(u"table", true),
            (std::vector<std::string>{"<dl id=\"t&quot;1\">", "  <dt>a&lt;b</dt>", "  <dd>c10</dd>",
                                      "  <dt>c01</dt>", "  <dd>c11</dd>", "</dl>"}));
  // The id is used up by the table that carries it, so the next table does not repeat it.
  EXPECT_FALSE(FContext.Settings.contains(u"id"));
  EXPECT_EQ(Render(u"table3", true),
            (std::vector<std::string>{"<table class=\"grid\">", "  <tr>", "    <td>a&lt;b</td>", "    <td>c10</td>",
                                      "    <td>c20</td>", "  </tr>", "  <tr>", "    <td>c01</td>", "    <td>c11</td>",
                                      "    <td>c21</td>", "  </tr>", "</table>"}));
  FContext.Settings.erase(u"dl");
  EXPECT_EQ(Render(u"table", true)[0], "<table class=\"grid\">");
  // A shown table is its explained text in an output block.
  const std::vector<std::string> shown = Render(u"table", false);
  EXPECT_EQ(shown.front(), "<pre class=\"output\">");
  EXPECT_EQ(shown.back(), "</pre>");
  // More than three lines means at least two lines of content between the opening and closing
  // tags.
  EXPECT_GT(shown.size(), 3u);

  // In hidden text a blank line starts a new paragraph and a single line break stays inside one;
  // the result is one output element.
  EXPECT_EQ(Render(u"one\r\ntwo\r\n\r\n`x`", true), std::vector<std::string>{"<p>one\r\ntwo</p><p><code>x</code></p>"});
  // In shown text each line is an element of its own, the blank one included, and inline markup
  // still applies.
  EXPECT_EQ(Render(u"a<\r\n\r\n`b`", false),
            (std::vector<std::string>{"<pre class=\"output\">", "a&lt;", "", "<code>b</code>", "</pre>"}));
  EXPECT_EQ(MessageText<EDocException>([&] { Render(u"`odd", false); }), "Syntax error in \"P\".");
  // An exception from the kernel reaches the caller with its message unchanged.
  EXPECT_EQ(MessageText<EDocException>([&] { Render(u"raise", false); }), "raised");
}

// A recording's hash has a line break between topic and code, unlike that of a rendered value, so
// the two kinds of file get different names for the same code.
TEST_F(QBDocHtmlValues, PrerenderedSoundsAreCopiedOrReported) {
  const std::string name = Utf16ToUtf8(NameHash(u"P\r\nplay()")) + ".wav";
  PrerenderedAudio(FContext, u"play()");
  EXPECT_TRUE(FContext.Output.empty());
  // A missing recording adds nothing to the page; the host is told the code and, after a blank
  // line, the file name under which the recording is expected.
  EXPECT_EQ(FHost.Reports, std::vector<String>{u"play()\r\n\r\n" + Utf8ToUtf16(name)});
  std::filesystem::create_directories(PathOf("prerendered"));
  // The file is copied without being decoded, so its content need not be a valid sound.
  WriteFile("prerendered/" + name, "RIFF recorded");
  PrerenderedAudio(FContext, u"play()");
  EXPECT_EQ(Utf8Lines(FContext.Output),
            std::vector<std::string>{"<p><audio controls src=\"audio/" + name +
                                     "\">Pre-recorded output of audio.</audio></p>"});
  EXPECT_EQ(ReadFile("html/audio/" + name), "RIFF recorded");
  // The copy made by the previous call already holds this name, so a second use on the page is an
  // error.
  EXPECT_EQ(MessageText<EDocException>([&] { PrerenderedAudio(FContext, u"play()"); }), "Audio file name collision.");
  // The code is only a key to the recording and is not evaluated, so no kernel is requested.
  EXPECT_EQ(FHost.Kernels, 0);
}

}  // namespace
