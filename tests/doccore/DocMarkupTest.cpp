// The QBML parse: line kinds, blocks, inline links and backticks, and examples through fake and real kernels.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "QBDocMarkup.h"
#include "QBKernel.h"
#include "QBPixmapValues.h"
#include "QBStringValues.h"

namespace {

// Answers each code from a table: a text becomes a string value, "?" nothing (an example that fails).
class TFakeKernel : public IDocExampleKernel {
 public:
  // The counter belongs to the caller and must outlive the kernel. Sharing it lets a test add up
  // evaluations over all kernels made.
  explicit TFakeKernel(int* ACount) : FCount(ACount) {}
  TQBObjectPtr Evaluate(const String& ACode) override {
    ++*FCount;
    // The code arrives with a line break after each line, so the comparisons include it.
    if (ACode == u"?\r\n") return nullptr;
    if (ACode == u"pic\r\n") return std::make_unique<TQuorbexPixmap>(TQBPixmap(4, 3));
    // The result holds link marks and two lines on purpose: a test can see whether the marks were
    // kept literally or parsed.
    return std::make_unique<TQuorbexString>(u"see \u2039Sine|sin\u203A\r\nnext");
  }

 private:
  int* FCount;
};

// Flattened parse result. A line reads "class|text", a link "line:first..last:target" with
// zero-based columns, the last one inclusive.
struct TParsed {
  std::vector<std::string> Lines;
  std::vector<std::string> Links;
  TDocObjectMap Objects;
  int Kernels = 0, Evaluations = 0;
};

TParsed Parse(const std::vector<String>& ALines, TDocKernelFactory AFactory = nullptr) {
  TParsed p;
  TDocLinkList links;
  // Without a factory of its own, a test gets the fake kernel, and each call of the factory is
  // counted. That shows when the parser asks for a kernel at all.
  if (!AFactory)
    AFactory = [&p] {
      ++p.Kernels;
      return std::make_unique<TFakeKernel>(&p.Evaluations);
    };
  const std::unique_ptr<TTextFile> doc = QBDocMarkup::ParseQbml(ALines, &links, &p.Objects, AFactory);
  for (int32_t i = 0; i < doc->LineCount(); ++i)
    p.Lines.push_back(Utf16ToUtf8(doc->GetClass(i) + u"|" + doc->GetLine(i)));
  for (const auto& l : links)
    p.Links.push_back(Utf16ToUtf8(Format(u"%d:%d..%d:", l->Location.Y, l->Location.X, l->EndPos) + l->URL()));
  return p;
}

using Lines = std::vector<std::string>;

TEST(QBDocMarkup, LineKindsAndHeadings) {
  // The result has an empty line at the top and another at the end, so the first source line is
  // found at index 1.
  EXPECT_EQ(Parse({}).Lines, (Lines{"|", "|"}));
  const TParsed p = Parse({u"\u00A7\u00A7 Title \u2039x\u203A", u"\u00A7\u00A7\u00A7\u00A7\u00A7\u00A7\u00A7\u00A7 deep",
                           u"!", u"! bad ", u"< out", u"> in", u"  > text  ", u"~set x", u"   "});
  // The number of section signs is the heading level. A leading blank turns "> text" into plain
  // text, with the indent kept and the trailing blanks cut. The last two inputs together leave
  // just one empty line before the closing one.
  EXPECT_EQ(p.Lines, (Lines{"|", "Heading 2|Title x", "Heading 8|deep", "Error output|", "Error output|bad",
                            "Output|out", "Input|in", "|  > text", "|", "|"}));
  // Columns count in the shown text, after the marks are gone: "Title " takes 0 to 5, so x is at
  // 6..6.
  EXPECT_EQ(p.Links, (Lines{"1:6..6:x"}));
  EXPECT_EQ(Parse({u"\u00A7 \u2039Intro\u203A"}).Links, (Lines{"1:0..4:Intro"}));
}

// The first bar separates caption from target and later bars belong to the target, as in cap and
// t|u. A bar in first place separates nothing. An unclosed link loses its mark and gives no link,
// and an empty one ends one column before it starts, 0..-1.
TEST(QBDocMarkup, InlineSyntax) {
  const struct {
    String Text;
    std::string Line;
    Lines Links;
  } cases[] = {
      {u"`a`", "|a", {}},
      {u"``", "|`", {}},
      {u"\u2039|x\u203A", "||x", {"1:0..1:|x"}},
      {u"\u2039abc", "|abc", {}},
      {u"a \u2039cap|t|u\u203A b", "|a cap b", {"1:2..4:t|u"}},
      {u"\u2039\u203A", "|", {"1:0..-1:"}},
  };
  for (const auto& c : cases) {
    const TParsed p = Parse({c.Text});
    EXPECT_EQ(p.Lines[1], c.Line) << Utf16ToUtf8(c.Text);
    EXPECT_EQ(p.Links, c.Links) << Utf16ToUtf8(c.Text);
  }
}

TEST(QBDocMarkup, BlocksShowCollectAndClose) {
  TParsed p = Parse({u">>!", u"a", u"~img x", u"b", u">>", u">>> 1+1", u"<<", u"a", u"  b", u"<<", u">>", u"plain",
                     u">> note"});
  // The block opened by ">>!" shows its lines and then a marker with the script, each line
  // followed by a blank; the ~img line is dropped from both. ">>> 1+1" opens no block because text
  // follows the signs. A closing line may carry text, like ">> note".
  EXPECT_EQ(p.Lines, (Lines{"|", "Input|a", "Input|b", "|<!<a b ", "Input|>> 1+1", "Output|a", "Output|  b",
                            "Input|plain", "|"}));
  // Nothing here needs evaluation, so the factory must not have been called.
  EXPECT_EQ(p.Kernels, 0);
  // An evaluated block gives its result lines; a hidden one its inline text, links on their own lines.
  p = Parse({u">>>", u"x", u">>", u">>@", u"y", u">> end", u">>>", u"?", u">>", u">>>", u"never closed"});
  EXPECT_EQ(p.Lines, (Lines{"|", "Input|x", "Output|see \u2039Sine|sin\u203A", "Output|next", "|see Sine", "|next",
                            "Input|?", "Error output|Couldn't evaluate expression.", "Input|never closed", "|"}));
  EXPECT_EQ(p.Links, (Lines{"4:4..7:sin"}));
  EXPECT_EQ(p.Kernels, 1);
  // x, y and ? were evaluated. The block without an end shows its line but is not run.
  EXPECT_EQ(p.Evaluations, 3);
}

TEST(QBDocMarkup, PictureAndSoundResultsBecomeObjectMarkers) {
  const TParsed p = Parse({u">>>", u"pic", u">>", u">>>", u"pic", u">>"});
  // The number after the marker is the key into the object map, counted from 0 in the order of the
  // examples.
  EXPECT_EQ(p.Lines, (Lines{"|", "Input|pic", "|<~<0", "Input|pic", "|<~<1", "|"}));
  ASSERT_EQ(p.Objects.size(), 2u);
  EXPECT_TRUE(p.Objects.at(1)->Is<TQuorbexPixmap>());
}

// A real example kernel: one per topic, restricted, within its time limit.
TEST(QBDocMarkupKernel, ExamplesShareAKernelAndCannotWriteFiles) {
  char pattern[] = "/tmp/qbdoc-kernel-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  const std::string file = dir + "/F";
  std::ofstream(file) << "keep";
  // The second example reads the x set by the first, so 42 proves a common kernel. The third
  // fails, yet the fourth still runs and gets the refusal as its output.
  const TParsed p = Parse({u">>>", u"x \u2254 6", u">>", u">>>", u"x\u22C57", u">>", u">>>", u")(", u">>", u">>>",
                           u"DeleteFile(\"" + Utf8ToUtf16(file) + u"\")", u">>"},
                          DocExampleKernels());
  EXPECT_EQ(p.Lines[4], "Output|42");
  EXPECT_EQ(p.Lines[6], "Error output|Couldn't evaluate expression.");
  EXPECT_NE(p.Lines[9].find("This operation is not allowed in documentation examples."), std::string::npos)
      << p.Lines[9];
  EXPECT_TRUE(std::filesystem::exists(file));
  std::filesystem::remove_all(dir);
}

TEST(QBDocMarkupKernel, AnEndlessExampleIsAbortedAtTheLimit) {
  const auto start = std::chrono::steady_clock::now();
  // The loop would run 10^12 times, so only the limit of 300 can end it. The example after it must
  // still give its result.
  const TParsed p = Parse({u">>>", u"for(i, 1, 10^12, i)", u">>", u">>>", u"1+1", u">>"},
                          [] { return std::make_unique<TDocExampleKernel>(true, 300); });
  EXPECT_EQ(p.Lines[2], "Error output|Couldn't evaluate expression.");
  EXPECT_EQ(p.Lines[4], "Output|2");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
}

TEST(QBDocMarkupKernel, AnUnrestrictedKernelWritesFiles) {
  char pattern[] = "/tmp/qbdoc-kernel-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  // The counterpart of the restricted case: with false, the same kind of file operation goes
  // through.
  TDocExampleKernel open(false);
  const TQBObjectPtr r = open.Evaluate(u"CreateDirectory(\"" + Utf8ToUtf16(dir) + u"/sub\")");
  ASSERT_TRUE(r);
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/sub"));
  std::filesystem::remove_all(dir);
}

}  // namespace
