// The hypertext compile: topic pages from their markup, pictures and drawings, the index and go-to pages, and the
// output folder's life.
#include <filesystem>

#include "DocFixture.h"
#include "QBDocHtmlCompile.h"
#include "QBDocHtmlHost.h"
#include "QBStringValues.h"
#include "QBTestSupport.h"

namespace {

// Topic stores this unless a test passes its own text. The Modified line matters: a page whose
// metadata lacks it fails to compile.
const char Metadata[] = "Author: Ann\r\nModified: 2020-01-02 12:34:56.789Z\r\nVersion: 1.0";

std::string Utf8(const String& AText) { return Utf16ToUtf8(AText); }

// Puts CRLF between lines but not after the last, so a topic's text doesn't end in an extra empty
// line.
std::string Lines(const std::vector<std::string>& ALines) {
  std::string out;
  for (size_t i = 0; i < ALines.size(); ++i) out += (i ? "\r\n" : "") + ALines[i];
  return out;
}

// Counts the page kernels; each answers an example with its code's text.
class TEchoKernel : public IDocExampleKernel {
 public:
  // The leading "=" tells a computed result from the code itself when both appear on a page.
  TQBObjectPtr Evaluate(const String& ACode) override { return std::make_unique<TQuorbexString>(u"=" + ACode); }
};

class TCountingHost : public IHypertextHost {
 public:
  std::unique_ptr<IDocExampleKernel> NewPageKernel() override {
    ++Kernels;
    return std::make_unique<TEchoKernel>();
  }
  void ReportMissingRecording(const String&) override {}
  int Kernels = 0;
};

// The host is registered by address while FHost lives in the fixture, so it has to be unregistered
// before the fixture goes. GoogleTest builds a new fixture for each test, which starts the kernel
// count at zero.
class QBDocCompile : public DocFolderFixture {
 protected:
  void SetUp() override {
    DocFolderFixture::SetUp();
    SetHypertextHost(&FHost);
    // CompileHypertext copies this stylesheet to the output and fails without it.
    WriteFile("qbdoc.css", "body {}");
  }
  void TearDown() override {
    SetHypertextHost(nullptr);
    // A test may have replaced the routine that deletes folders; left in place, it would carry
    // over to later tests in the same process.
    SetDeleteFolderRoutine(nullptr);
    DocFolderFixture::TearDown();
  }
  // A topic archive under its own name and the index that lists the topics in the given order.
  void Topic(const std::string& AName, const std::vector<std::string>& ALines,
             std::vector<std::pair<std::string, std::string>> AMore = {}, const std::string& AMetadata = Metadata) {
    AMore.insert(AMore.begin(), {{"text.qbml", Lines(ALines)}, {"name.txt", AName}, {"metadata.txt", AMetadata}});
    const std::string archive = Utf8(TQBDoc::TopicFileName(Utf8ToUtf16(AName), false));
    // TopicFileName returns a full path, but WriteArchive takes a name inside the documentation
    // folder, so the part after the last slash is cut out.
    WriteArchive(archive.substr(archive.rfind('/') + 1), AMore);
  }
  void Index(const std::vector<std::string>& ANames) {
    std::string index = "\xEF\xBB\xBF";
    // A topic is the text after the first tab; the "x" before it is a filler.
    for (const std::string& n : ANames) index += "x\t" + n + "\r\n";
    WriteFile("index.zdx", index);
  }
  // The lines of a topic's page between "<main>" and "</main>".
  std::vector<std::string> Main(const std::string& AName, const std::vector<std::string>& ALines) {
    Topic(AName, ALines);
    TQBDoc::TopicToHtml(Utf8ToUtf16(AName));
    return MainOf(ReadFile("html/" + Utf8(TQBDoc::TopicHtmlFileName(Utf8ToUtf16(AName), true))));
  }
  static std::vector<std::string> MainOf(const std::string& APage) {
    // The 8 is the length of "<main>" with its CRLF. The break before "</main>" is left out, so an
    // empty last line in a result means that the content ended with a break of its own.
    const size_t from = APage.find("<main>\r\n") + 8, to = APage.find("\r\n</main>");
    std::vector<std::string> lines;
    std::string body = APage.substr(from, to - from);
    // Pushes the piece before each CRLF and, when no further one is found, the rest, even if that
    // is empty: "a\r\n" gives "a" and "".
    for (size_t start = 0;;) {
      const size_t end = body.find("\r\n", start);
      lines.push_back(body.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) return lines;
      start = end + 2;
    }
  }
  TCountingHost FHost;
};

using V = std::vector<std::string>;

TEST_F(QBDocCompile, ListsAndParagraphs) {
  // The indented line without a marker joins the bullet's paragraph, "- C" nests inside the item
  // that is still open, and the blank line before plain text ends the list.
  EXPECT_EQ(Main("L", {"\xE2\x80\xA2 A", "  B", "  - C", "\xE2\x80\xA2 D", "", "E"}),
            (V{"<article>", "<ul>", "  <li>", "    <p>A B</p>", "    <ul>", "      <li>", "        <p>C</p>",
               "      </li>", "    </ul>", "  </li>", "  <li>", "    <p>D</p>", "  </li>", "</ul>", "<p>E</p>",
               "</article>", ""}));
  // A blank line keeps the outer list open before a bullet; between nested items it closes both lists, and the
  // next nested marker opens an indented block.
  EXPECT_EQ(Main("M", {"\xE2\x80\xA2 A", "", "\xE2\x80\xA2 B", "  - C", "", "  - D"}),
            (V{"<article>", "<ul>", "  <li>", "    <p>A</p>", "  </li>", "  <li>", "    <p>B</p>", "    <ul>",
               "      <li>", "        <p>C</p>", "      </li>", "    </ul>", "  </li>", "</ul>", "<pre>- D</pre>",
               "</article>", ""}));
  // A hyphen joins without a blank; the lvalue note joins its paragraph as a sentence; "~html" lands at once.
  EXPECT_EQ(Main("P", {"pre-", "fix and", "~html <hr class=\"x\"/>", "\xC2\xA7\xC2\xA7 <b>", "  code  ", "  more",
                       "x", "  \xE2\x80\xA3 is an lvalue of s"}),
            (V{"<article>", "<hr class=\"x\"/>", "<p>pre-fix and</p>", "", "<h2>&lt;b&gt;</h2>", "<pre>code",
               "more</pre>",
               "<p>x The returned value is an lvalue of s.</p>", "</article>", ""}));
}

TEST_F(QBDocCompile, RulesHeadingsBlocksAndSettings) {
  std::string rule80, rule79;
  // The rule character takes three bytes in UTF-8, so cutting three below leaves 79 of them, one
  // too few for a rule.
  for (int i = 0; i < 80; ++i) rule80 += "\xE2\x94\x81";
  rule79 = rule80.substr(3);
  const V page = Main("R", {rule80, rule79, "", "\xC2\xA7\xC2\xA7\xC2\xA7\xC2\xA7\xC2\xA7\xC2\xA7\xC2\xA7\xC2\xA7 T",
                            "> a<b", "< out", "! bad", ">>", "raw <i>", ">>", "<<", "  kept", "<<", "~set noarticle",
                            ">>", "open"});
  // Eight section signs exceed the deepest heading, h6, so six set the level and two stay as text.
  // One-line input is escaped, but the text of a ">>" block passes through as markup, and its
  // indentation is kept. "~set noarticle" takes away the article tags of the whole page, although
  // it stands near the end.
  EXPECT_EQ(page, (V{"<hr/>", "<p>" + rule79 + "</p>", "", "<h6>\xC2\xA7\xC2\xA7 T</h6>",
                     "<pre class=\"input\">a&lt;b</pre>", "<pre class=\"output\">out</pre>",
                     "<pre class=\"error\">bad</pre>", "<pre class=\"input\">", "raw <i>", "</pre>",
                     "<pre class=\"output\">", "  kept", "</pre>", "<pre class=\"input\">", "open", ""}));
  // "~clear" takes the setting back before the end of the page.
  EXPECT_EQ(Main("S", {"~set noarticle", "a", "~clear noarticle"}), (V{"<article>", "<p>a</p>", "</article>", ""}));
}

TEST_F(QBDocCompile, ExamplesShareOnePageKernel) {
  // ">>>" shows the code and its value, while ">>@" shows just the value, as a paragraph. The
  // blank line that opens the first block is dropped before the code is evaluated; otherwise the
  // result would start with a lone "=".
  EXPECT_EQ(Main("X", {">>>", "", "1 <", "2", ">>", ">>@", "h", ">>", "~set id=t"}),
            (V{"<article>", "<pre class=\"input\">", "1 &lt;", "2", "</pre>", "<pre class=\"output\">", "=1 &lt;",
               "2", "</pre>", "<p>=h</p>", "</article>", ""}));
  // Two examples ran on this page with one kernel, so later examples can build on earlier ones.
  // The page below has none and asks for no kernel.
  EXPECT_EQ(FHost.Kernels, 1);
  Main("Y", {"no examples"});
  EXPECT_EQ(FHost.Kernels, 1);
}

TEST_F(QBDocCompile, PicturesAndDrawings) {
  const std::string png = "\x89PNG fake";
  // The archive holds a picture for placeholder 1 alone; the directive after placeholder 2
  // supplies that one from the "prerendered" folder.
  Topic("Pic", {"\xEF\xBF\xBC\xEF\xBF\xBF" "1", "\xEF\xBF\xBC\xEF\xBF\xBF" "2", "~img drawing x"},
        {{"image1.png", png}});
  std::filesystem::create_directories(PathOf("prerendered"));
  WriteFile("prerendered/drawing.svg", "<svg/>");
  TQBDoc::TopicToHtml(u"Pic");
  // The file name is a hash of the topic name followed by the picture number, since pictures of
  // all topics go to one "images" folder.
  const std::string name = Utf8(NameHash(u"Pic1")) + ".png";
  EXPECT_EQ(MainOf(ReadFile("html/Pic.html")),
            (V{"<article>", "<p><img src=\"images/" + name + "\" alt=\"Image 1\" /></p>",
               "<p><img src=\"images/drawing.svg\" alt=\"Image 2\" /></p>", "</article>", ""}));
  EXPECT_EQ(ReadFile("html/images/" + name), png);
  EXPECT_EQ(ReadFile("html/images/drawing.svg"), "<svg/>");

  // Showing picture 1 twice yields the same hashed name twice, which is refused as a collision.
  Topic("Twice", {"\xEF\xBF\xBC\xEF\xBF\xBF" "1", "\xEF\xBF\xBC\xEF\xBF\xBF" "1"}, {{"image1.png", png}});
  EXPECT_EQ(MessageText<EDocException>([] { TQBDoc::TopicToHtml(u"Twice"); }), "Image file name collision.");
  // A drawing's name names a file of "prerendered", never a way out of it.
  WriteFile("evil.svg", "<svg/>");
  // evil.svg does exist one level above "prerendered", where "../evil" would lead, so the error
  // can't come from a file that is simply absent. The backslash form must fail alike.
  for (const std::string& bad : {std::string("../evil"), std::string("..\\evil"), std::string("a/../../evil")}) {
    Topic("Evil", {"\xEF\xBF\xBC\xEF\xBF\xBF" "1", "~img " + bad});
    EXPECT_EQ(MessageText<EDocException>([] { TQBDoc::TopicToHtml(u"Evil"); }), "Missing SVG image file: " + bad);
  }
  Topic("Short", {"\xEF\xBF\xBC\xEF\xBF\xBF" "1", "~img"});
  EXPECT_EQ(MessageText<EDocException>([] { TQBDoc::TopicToHtml(u"Short"); }), "Incomplete ~img directive.");
  // What follows the placeholder is read as a number, so the failure is a conversion error and not
  // an EDocException.
  Topic("Nan", {"\xEF\xBF\xBC\xEF\xBF\xBF" "x1"});
  EXPECT_EQ(MessageText<EConvertError>([] { TQBDoc::TopicToHtml(u"Nan"); }), "'x1' is not a valid integer value");
}

TEST_F(QBDocCompile, PagePlaceholdersAndMetadata) {
  // Metadata keys match in any case and their values are trimmed. The title and author are escaped
  // when filled in, but a "%CONTENT%" in the topic's own text stays as it is.
  Topic("Q\"t", {"%TITLE% and %CONTENT% by %AUTHOR%"}, {}, "author:  A<B \r\nMODIFIED: 2020-01-02 00:00:00");
  TQBDoc::TopicToHtml(u"Q\"t");
  const std::string page = ReadFile("html/" + Utf8(TQBDoc::TopicHtmlFileName(u"Q\"t", true)));
  EXPECT_EQ(MainOf(page)[1], "<p>Q&quot;t and %CONTENT% by A&lt;B</p>");
  EXPECT_NE(page.find("<meta name=\"author\" content=\"A&lt;B\" />"), std::string::npos);
  Topic("NoDate", {"x"}, {}, "Author: A");
  EXPECT_EQ(MessageText<EDocException>([] { TQBDoc::TopicToHtml(u"NoDate"); }),
            "HtmlFormatDateTime: invalid string \"\".");
  // The missing date must be noticed before the page is written, or a partial file would stay
  // behind.
  EXPECT_FALSE(std::filesystem::exists(PathOf("html/NoDate.html")));
}

TEST_F(QBDocCompile, IndexAndGotoPages) {
  for (const char* name : {"2D plots", "apple", "Banana", "+", "a\"b\\c"}) Topic(name, {"x"});
  Index({"2D plots", "apple", "a\"b\\c", "Banana", "+"});
  TQBDoc::CompileHypertext();
  // The pages come out sorted, not in index order. A header appears where the group changes, so
  // "#" stands twice: for digits before the letters and for symbols after them. Quote and
  // backslash are dropped from the file name, giving "abc.html", while blank and plus are
  // percent-encoded.
  EXPECT_EQ(MainOf(ReadFile("html/docindex.html")),
            (V{"<ul class=\"helpindex\">", "  <li class=\"indexheader\">#</li>",
               "  <li><a href=\"2D%20plots.html\">2D plots</a></li>", "  <li class=\"indexheader\">A</li>",
               "  <li><a href=\"abc.html\">a\"b\\c</a></li>", "  <li><a href=\"apple.html\">apple</a></li>",
               "  <li class=\"indexheader\">B</li>", "  <li><a href=\"Banana.html\">Banana</a></li>",
               "  <li class=\"indexheader\">#</li>", "  <li><a href=\"%2B.html\">+</a></li>", "</ul>"}));
  const std::string go = ReadFile("html/docgoto.html");
  // The same topic name is written plain in the option list but with escapes in the script's
  // table. Two fixed entries close the table, and the last has no comma.
  for (const char* part : {"    <option>2D plots</option>\r\n", "    <option>a\"b\\c</option>\r\n",
                           "\"2D plots\": \"2D%20plots.html\",\r\n", "\"a\\\"b\\\\c\": \"abc.html\",\r\n",
                           "\"Home\": \"Quorbex.html\",\r\n\"Documentation index\": \"docindex.html\"\r\n};\r\n"
                           "function GotoTopic()\r\n{\r\n",
                           "  alert(\"Topic \\\"\" + TopicName + \"\\\" not found.\");\r\n  return false;\r\n}\r\n"
                           "//-->\r\n</script>\r\n</main>",
                           "<title>Enter a topic \xE2\x80\x93 Quorbex documentation</title>"})
    EXPECT_NE(go.find(part), std::string::npos) << part;
  EXPECT_TRUE(go.starts_with("\xEF\xBB\xBF") && go.ends_with("</html>"));
  EXPECT_EQ(ReadFile("html/qbdoc.css"), "body {}");
}

TEST_F(QBDocCompile, FailuresLeaveNoOutput) {
  // An old output goes before the first page; an empty documentation still gets its index pages.
  std::filesystem::create_directories(PathOf("html/images"));
  WriteFile("html/old.html", "old");
  // An index with nothing but a byte order mark lists no topics.
  Index({});
  TQBDoc::CompileHypertext();
  EXPECT_FALSE(std::filesystem::exists(PathOf("html/old.html")));
  EXPECT_TRUE(std::filesystem::exists(PathOf("html/docindex.html")));
  EXPECT_TRUE(std::filesystem::exists(PathOf("html/docgoto.html")));

  // The link's target has no archive, so the compile fails on this page, and the whole output
  // folder must go with it.
  Topic("a", {"see \xE2\x80\xB9x\xE2\x80\xBA"});
  Index({"a"});
  EXPECT_EQ(MessageText<EDocException>([] { TQBDoc::CompileHypertext(); }), "Topic \"x\" not found.");
  EXPECT_FALSE(std::filesystem::exists(PathOf("html")));
  Topic("a", {"fine"});
  // One topic listed twice is refused by the list that collects the pages, with its own exception
  // type.
  Index({"a", "a"});
  EXPECT_EQ(MessageText<EListError>([] { TQBDoc::CompileHypertext(); }), "Duplicates not allowed");
  EXPECT_FALSE(std::filesystem::exists(PathOf("html")));
  Index({"a"});
  // Index and topic are valid at this point, which leaves the stylesheet as the sole cause of the
  // failure.
  std::filesystem::remove(PathOf("qbdoc.css"));
  EXPECT_NE(MessageText([] { TQBDoc::CompileHypertext(); }).find("qbdoc.css"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(PathOf("html")));

  // A folder that stays is "Target not clean." before any topic is read.
  WriteFile("qbdoc.css", "");
  std::filesystem::create_directories(PathOf("html"));
  // A routine that deletes nothing stands for a folder that can't be removed; TearDown takes it
  // back.
  SetDeleteFolderRoutine([](const String&) {});
  // Reading this index would give a topic "unread" without an archive, so going past the folder
  // check would bring a different message.
  WriteFile("index.zdx", "unread");
  std::filesystem::remove(PathOf("a.qbdoc"));
  EXPECT_EQ(MessageText<EDocException>([] { TQBDoc::CompileHypertext(); }), "Target not clean.");
  EXPECT_TRUE(std::filesystem::exists(PathOf("html")));
}

TEST(QBDocCompileScript, JsEscape) {
  // CRLF becomes a single \n. Writing "<" as a code keeps a topic name from closing the script
  // element it stands in.
  EXPECT_EQ(JsEscape(u"a\"b\\c\r\nd<"), u"a\\\"b\\\\c\\nd\\u003C");
  // A lone CR and a lone LF each become \n. The null is appended separately, because building the
  // string from a literal would stop at it.
  EXPECT_EQ(JsEscape(String(u"'\t\r|\n>&") + char16_t(0)), u"\\'\\t\\n|\\n\\u003E\\u0026\\0");
}

}  // namespace
