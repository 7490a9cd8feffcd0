// Files, lines, line classes and the HTML export of the editor control.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "EditorFixture.h"
#include "QBFormat.h"

namespace {
// Runs the editor control through its line access, line classes, file loading and saving, and HTML
// export, using files in a temporary directory that lasts for one test. Path turns a bare name
// into a full path there, Export writes a page and reads it back through Read, and Has looks for
// one whole line in the result. Export also leaves the raw file in Bytes, so checks on bytes must
// follow a call to it and see only the latest page.
class EditorFiles : public TEditorTest {
 protected:
  QTemporaryDir Dir;
  String Path(const char* AName) { return Dir.filePath(AName).toStdU16String(); }
  // Gives an empty string both for an empty file and for one that cannot be opened, so a missing
  // page shows up as failed content checks.
  std::string Read(const String& APath) {
    QFile f(QString::fromStdU16String(APath));
    if (!f.open(QIODevice::ReadOnly)) return std::string();
    return f.readAll().toStdString();
  }
  // The export of the document as its lines (CR LF removed); Bytes keeps the file.
  std::vector<std::string> Export(const char* AName = "page.html") {
    Editor->ExportToHTML(Path(AName));
    Bytes = Read(Path(AName));
    std::vector<std::string> r;
    // Each step skips the two bytes of CR LF. Text after the last CR LF is dropped by the break:
    // "a\r\nb" gives only "a", because the search from position 3 finds nothing.
    for (size_t at = 0, next; at < Bytes.size(); at = next + 2) {
      next = Bytes.find("\r\n", at);
      if (next == std::string::npos) break;
      r.push_back(Bytes.substr(at, next - at));
    }
    return r;
  }
  // Compares the whole line with its indentation, so the expected strings must carry their leading
  // spaces.
  static bool Has(const std::vector<std::string>& ALines, const std::string& ALine) {
    return std::find(ALines.begin(), ALines.end(), ALine) != ALines.end();
  }
  std::string Bytes;
};
}  // namespace

TEST_F(EditorFiles, AddLineFillsTheEmptyFirstLine) {
  struct TCase {
    std::vector<std::pair<String, String>> Adds;
    int32_t Lines;
    String FirstClass;
  };
  const TCase cases[] = {
      {{{u"x", u""}}, 1, u""},
      {{{u"x", u""}, {u"y", u""}}, 2, u""},
      {{{u"h", u"Heading 1"}}, 1, u"Heading 1"},
      {{{u"", u"Heading 1"}, {u"y", u""}}, 2, u"Heading 1"},  // an empty line with a class is a line
  };
  for (const TCase& c : cases) {
    // Each case needs a fresh document with its one empty line, since that line is what the first
    // AddLine may fill.
    Editor->NewFile();
    for (const auto& [text, cls] : c.Adds) Editor->AddLine(text, cls);
    EXPECT_EQ(Editor->LineCount(), c.Lines);
    EXPECT_EQ(Editor->GetClass(0), c.FirstClass);
    EXPECT_EQ(Editor->GetLine(0), c.Adds[0].first);
  }
  // Looks at the last case only: NewFile started the history again, and the AddLine calls after it
  // added no step of their own.
  EXPECT_TRUE(UndoComments(*Editor) == std::vector<String>{u"Document created"});
}

TEST_F(EditorFiles, LineAccessAndItsErrors) {
  Editor->SetLastLine(u"only");
  EXPECT_EQ(Editor->LineCount(), 1);
  EXPECT_EQ(Editor->LastLine(), u"only");
  Editor->AddLine(u"second");
  Editor->SetCaretAfterEOL(false);
  // Column 6 is the end of "second", the furthest place allowed once the caret may not go past the
  // end of a line. Shortening the line to two characters then pulls the caret back to column 2.
  Editor->SetCaretPos(TPoint{6, 1});
  Editor->SetLine(1, u"ab");  // the caret follows the shorter line
  EXPECT_EQ(Editor->CaretPos(), (TPoint{2, 1}));
  EXPECT_EQ(Editor->LineArray(), (std::vector<String>{u"only", u"ab"}));
  // With two lines the valid indexes are 0 and 1, so these are the nearest bad values on either
  // side.
  for (int32_t bad : {-1, 2}) {
    try {
      Editor->SetLine(bad, u"x");
      ADD_FAILURE() << "no error for " << bad;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), Format(u"Line index %d out of bounds.", bad));
    }
    EXPECT_THROW(Editor->GetLine(bad), Exception);
  }
  Editor->InsertLine(u"first", 0);
  EXPECT_EQ(Editor->GetLine(0), u"first");
  Editor->SetEditMode(emConsole);
  // Console mode refuses the insertion with EAbort, although the same kind of call succeeded just
  // before the mode changed.
  EXPECT_THROW(Editor->InsertLine(u"no", 0), EAbort);
}

TEST_F(EditorFiles, ClassListKeepsPlacesAndLinesKeepTheirNames) {
  Editor->LoadDefaultClasses();
  ASSERT_EQ(Editor->ClassCount(), 6);
  const TClassRecord h4 = Editor->GetClassRecord(3);
  EXPECT_EQ(h4.Name, u"Heading 4");
  EXPECT_EQ(h4.Format.Size, 10);
  EXPECT_TRUE(h4.Format.Style.Contains(fsBold));
  EXPECT_EQ(h4.Format.Color, 0x800000u);  // navy on a white window
  EXPECT_GT(h4.Format.BoxSize.cx, 0);

  // Adding a class under a name already in the list replaces its record in place: the count stays
  // 6 and the index stays 1.
  Editor->AddClass(MakeClassRecord(u"Heading 2", 40, {fsItalic}, 0xFF));
  EXPECT_EQ(Editor->ClassCount(), 6);
  EXPECT_EQ(Editor->GetClassIndex(u"Heading 2"), 1);
  EXPECT_EQ(Editor->GetClassRecord(1).Format.Size, 40);
  EXPECT_EQ(Editor->GetClassIndex(u"heading 2"), -1);  // names compare exactly
  EXPECT_EQ(Editor->GetClassIndex(u""), -1);

  Editor->AddLine(u"t", u"Heading 3");
  EXPECT_FALSE(Editor->RemoveClass(u"Missing"));
  EXPECT_TRUE(Editor->RemoveClass(u"Heading 3"));
  // Removing index 2 moves the later classes down by one, so this class goes from 3 to 2. Indexes
  // must not be kept across a removal.
  EXPECT_EQ(Editor->GetClassIndex(u"Heading 4"), 2);
  TClassRecord r;
  EXPECT_FALSE(Editor->GetClassFromName(u"Heading 3", r));
  EXPECT_TRUE(r.Name.empty());
  Editor->ClearClasses();
  // The line stores the class by name, so it still reports the name after the class itself and
  // then the whole list are gone. The text "t" had filled the empty first line, hence index 0.
  EXPECT_EQ(Editor->GetClass(0), u"Heading 3");
}

TEST_F(EditorFiles, LoadSaveAndNewFileBeginNewUndoStates) {
  const String file = Path("in.txt");
  Editor->SetPlainText(u"one\r\ntwo");
  Editor->SaveToFile(file);
  // Three letters, CR LF and three letters make 8 bytes. Whatever the file holds after them is
  // left unchecked.
  EXPECT_EQ(Read(file).substr(0, 8), "one\r\ntwo");
  Editor->NewFile();
  Editor->LoadFromFile(file);
  EXPECT_EQ(Editor->LineArray(), (std::vector<String>{u"one", u"two"}));
  EXPECT_EQ(UndoComments(*Editor), (std::vector<String>{u"Document loaded"}));

  Editor->CliAddHistory(u"1+1");
  Editor->NewFile();
  // The console history belongs to the document's lifetime: a new file empties it along with the
  // undo steps.
  EXPECT_EQ(Editor->CliHistoryCount(), 0);
  EXPECT_EQ(UndoComments(*Editor), (std::vector<String>{u"Document created"}));

  Editor->AddLine(u"kept?");
  EXPECT_ANY_THROW(Editor->LoadFromFile(Path("missing.txt")));
  EXPECT_TRUE(Editor->TextFile()->Empty());  // a failed load leaves a new empty document
  EXPECT_EQ(UndoComments(*Editor), (std::vector<String>{u"Document created"}));
}

TEST_F(EditorFiles, ExportWritesThePageLineByLine) {
  Editor->LoadDefaultClasses();
  Editor->SetLastLine(u"a<b & c \"q\"");
  Editor->SetClass(0, u"Heading 1");
  Editor->SaveToFile(Path("x.txt"));
  const std::vector<std::string> page = Export();
  ASSERT_GE(Bytes.size(), 20u);
  // The UTF-8 byte order mark takes 3 bytes, the doctype 15 and CR LF 2, which makes 20.
  EXPECT_EQ(Bytes.substr(0, 20), "\xEF\xBB\xBF<!DOCTYPE html>\r\n");
  EXPECT_EQ(Bytes.find('\n') - 1, Bytes.find('\r'));
  // The style and span names lose the space of "Heading 1", and in text the quotes stay as they
  // are while < and & are escaped.
  for (const char* line : {"<title>x.txt</title>", ".Heading1 {", "  font-size: 28pt;", "  color: #000080;",
                           "  <h1>x.txt</h1>", "<span class=\"Heading1\">a&lt;b &amp; c \"q\"</span>",
                           "    <dd>(No interactive formatting)</dd>", "  background-color: #FFFFFF;"})
    EXPECT_TRUE(Has(page, line)) << line;
  EXPECT_TRUE(Has(page, "    <dd>" + Dir.filePath("x.txt").toStdString() + "</dd>"));
  EXPECT_EQ(page.back(), "</html>");

  Editor->SetIndentSize(4);
  for (const std::string& l : Export())
    if (l.find("<dt>") != std::string::npos) {
      // The dt lines sit two levels deep, so an indent of 4 gives 8 spaces, and the 4 characters
      // of the tag complete the 12 compared.
      EXPECT_EQ(l.substr(0, 12), "        <dt>") << l;
    }
  Editor->SetIndentSize(0);
  EXPECT_TRUE(Has(Export(), "<dt>File name</dt>"));
}

TEST_F(EditorFiles, ExportEscapesNamesAndNamesTheUntitledFile) {
  Editor->TextFile()->FileName.clear();
  Editor->SetLastLine(u"plain");
  std::vector<std::string> page = Export();
  EXPECT_TRUE(Has(page, "<title>Untitled file</title>"));
  EXPECT_TRUE(Has(page, "plain"));  // no class, no processor: no span
  EXPECT_FALSE(Has(page, ".Heading1 {"));

  Editor->SaveToFile(Path("a<b.txt"));
  page = Export();
  EXPECT_TRUE(Has(page, "<title>a&lt;b.txt</title>"));
  EXPECT_TRUE(Has(page, "  <h1>a&lt;b.txt</h1>"));
}

TEST_F(EditorFiles, ExportCarriesTheProcessorsOpenSpanIntoTheNextLine) {
  TBracketListFormattingProcessor fp;
  Editor->RegisterFP(&fp);
  Editor->SetFormattingProcessor(&fp);
  Editor->SetPlainText(u"f(x\r\ny");
  const std::vector<std::string> page = Export();
  EXPECT_TRUE(Has(page, "<span class=\"\">f</span><span class=\"bracket\">(x</span>"));
  // The bracket is still open at the end of the first line, so the next line starts in its span.
  // That span closes empty before "y", which gets a span without a class name.
  EXPECT_TRUE(Has(page, "<span class=\"bracket\"></span><span class=\"\">y</span>"));
  EXPECT_TRUE(Has(page, ".bracket {"));
  EXPECT_TRUE(Has(page, "    <dd>TBracketListFormattingProcessor</dd>"));
  // The processor is a local object and dies with this body, while the editor lives until
  // TearDown, so it is deselected first.
  Editor->SetFormattingProcessor(nullptr);
}
