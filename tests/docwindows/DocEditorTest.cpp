// The documentation editor offscreen with a real kernel on a fixture folder: the gate, the list with its classes,
// coverage and topic index, switching and storing, the mended failures, the typing aids, the preview and the close.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitterHandle>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include "DocEd.h"
#include "EditorStatusBar.h"
#include "QBDoc.h"
#include "QtText.h"
#include "QBRegistry.h"
#include "QBZipArchive.h"
#include "TextEditor.h"
#include "UxPanel.h"

namespace {

// SetDocPath, TearDown and the first test all go through this key, so a value that is written is
// also the one deleted, and no test leaves a "DocPath" behind for the next.
const String QuorbexKey = u"Software\\Kestrane\\Quorbex";

// Each test gets a temporary folder of its own that serves twice: as TQBDoc's documentation folder
// and as the registry's "DocPath", which the editor checks when it is constructed. Two topics, sin
// and Quorbex, have archives from the start; others the tests use, such as cos and tan, begin
// without one. Tests leave their editors open, and TearDown collects them by type.
class DocEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so this must be a writable array and not a pointer
    // to a literal.
    char pattern[] = "/tmp/qbdoced-XXXXXX";
    FDir = mkdtemp(pattern);
    // TopicFileName is given no folder yet yields a path inside this one, so the folder has to be
    // set before the topics are written.
    TQBDoc::SetDocFolder(Utf8ToUtf16(FDir));
    TQBDoc::WriteTopic(u"sin", u"\u00A7 sin\r\nThe sine.", {}, TQBDoc::TopicFileName(u"sin", false));
    TQBDoc::WriteTopic(u"Quorbex", u"\u00A7 Quorbex", {}, TQBDoc::TopicFileName(u"Quorbex", false));
    SetDocPath(TRegValue::FromString(Utf8ToUtf16(FDir)));
  }
  void TearDown() override {
    // Deleting one window may take another with it. A QPointer then turns null, and deleting null
    // does nothing, where a plain pointer would be deleted twice.
    std::vector<QPointer<QWidget>> editors;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (dynamic_cast<TDocEdFrm*>(w)) editors.emplace_back(w);
    // The editors go while their folder and "DocPath" still exist; both are removed only after
    // this loop.
    for (const QPointer<QWidget>& w : editors) delete w.data();
    TRegistryStore::Default().DeleteValue(TRegRoot::CurrentUser, QuorbexKey, u"DocPath");
    TQBDoc::SetDocFolder(String());
    std::filesystem::remove_all(FDir);
  }
  static void SetDocPath(const TRegValue& AValue) {
    TRegistryStore::Default().WriteValue(TRegRoot::CurrentUser, QuorbexKey, u"DocPath", AValue);
  }
  // Focus checks and simulated typing need an active window, hence the wait. It is an EXPECT
  // because the ASSERT macros return without a value and cannot stand in a function that returns a
  // pointer.
  TDocEdFrm* Editor() {
    TDocEdFrm* e = OpenDocEditor(nullptr);
    e->activateWindow();
    QApplication::setActiveWindow(e);
    EXPECT_TRUE(QTest::qWaitForWindowActive(e));
    return e;
  }
  // The text must match a whole line: identifiers carry their kind, as in "tan (function)", while
  // plain topics such as "Quorbex" stand alone. A negative result means the list has no such line.
  static int32_t Line(TDocEdFrm* AEditor, const char16_t* AText) {
    return AEditor->lbIdents->TextFile()->IndexOf(AText);
  }
  static String ClassOf(TDocEdFrm* AEditor, const char16_t* AText) {
    const int32_t line = Line(AEditor, AText);
    return line < 0 ? u"(none)" : AEditor->lbIdents->TextFile()->GetClass(line);
  }
  // Binary mode keeps the byte order mark and the "\r\n" pairs that the tests compare. A file that
  // cannot be opened reads as an empty string.
  std::string ReadFile(const std::string& AName) const {
    std::ifstream in(FDir + "/" + AName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string FDir;
};

// The constructor itself is the gate, so a refusal shows as an exception and no window comes to
// exist. An empty string, a plain file, a missing folder and an absent value all give
// EDocException; a value of the wrong registry type gives a different message.
TEST_F(DocEditor, TheGateNeedsAFolderNamedAsAString) {
  // The unnamed stream closes at the end of the statement, so the path exists, but as a file and
  // not as a folder.
  std::ofstream(FDir + "/file") << "x";
  const TRegValue refused[] = {TRegValue::FromString(u""), TRegValue::FromString(Utf8ToUtf16(FDir + "/file")),
                               TRegValue::FromString(Utf8ToUtf16(FDir + "/missing"))};
  for (const TRegValue& value : refused) {
    SetDocPath(value);
    try {
      TDocEdFrm editor(nullptr);
      FAIL() << "no error";
    } catch (const EDocException& e) {
      EXPECT_EQ(e.Message(), u"You don't have access to the documentation editor.");
    }
  }
  TRegistryStore::Default().DeleteValue(TRegRoot::CurrentUser, QuorbexKey, u"DocPath");
  EXPECT_THROW(TDocEdFrm(nullptr), EDocException);
  SetDocPath(TRegValue::FromDword(1));
  try {
    TDocEdFrm editor(nullptr);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Invalid data type for 'DocPath'");
  }
  // An expandable string is used as it stands.
  SetDocPath(TRegValue::FromString(Utf8ToUtf16(FDir), TRegValueType::ExpandSz));
  TDocEdFrm editor(nullptr);
  EXPECT_EQ(editor.Path(), Utf8ToUtf16(FDir));
}

TEST_F(DocEditor, TheListItsCoverageAndTheTopicIndex) {
  // Written before the editor opens, because the list is expected to show it at once. It is no
  // identifier, so its archive is what brings it into the list.
  TQBDoc::WriteTopic(u"Extra topic", u"x", {}, TQBDoc::TopicFileName(u"Extra topic", false));
  TDocEdFrm* e = Editor();
  EXPECT_EQ(ClassOf(e, u"sin (function)"), u"Existing file");
  EXPECT_EQ(ClassOf(e, u"cos (function)"), u"Nonexisting file");
  EXPECT_EQ(ClassOf(e, u"Quorbex"), u"Existing file");
  EXPECT_EQ(ClassOf(e, u"Extra topic"), u"Existing file");
  // Counted line by line, since a search for the first match would not reveal a second "+
  // (operator)".
  int plus = 0;
  for (int32_t i = 0; i < e->lbIdents->LineCount(); ++i) plus += e->lbIdents->GetLine(i) == u"+ (operator)" ? 1 : 0;
  EXPECT_EQ(plus, 1);
  // Lines and their documented share.
  const int32_t lines = e->lbIdents->LineCount();
  // The prefix is the digits of the count plus the 16 characters of " identifier(s); ". With 250
  // lines, for example, 3 + 16 = 19 characters are compared, and the share after them is left
  // open.
  EXPECT_EQ(e->sbIdents->text().toStdString().substr(0, std::to_string(lines).size() + 16),
            std::to_string(lines) + " identifier(s); ");
  const std::string index = ReadFile("index.zdx");
  EXPECT_EQ(index.substr(0, 3), "\xEF\xBB\xBF");
  for (const char* row : {"sin\tsin\r\n", "Quorbex\tQuorbex\r\n", "Extra topic\tExtra topic\r\n"})
    EXPECT_NE(index.find(row), std::string::npos) << row;
  // One row for each archive: the two from SetUp and "Extra topic". The cos line is listed but has
  // no archive, so it adds no row.
  EXPECT_EQ(std::count(index.begin(), index.end(), '\n'), 3);
}

// A change in the markup editor starts PreviewTimer; when it runs out, the text is stored, the
// line's class is updated and the preview is rendered. The test follows that path for new text,
// for emptied text and for a close before the timer has fired.
TEST_F(DocEditor, TypingStoresAndRendersAfterThePause) {
  TDocEdFrm* e = Editor();
  const String tan = TQBDoc::TopicFileName(u"tan", false);
  e->lbIdents->SetListBoxItemIndex(Line(e, u"tan (function)"));
  EXPECT_EQ(e->TopicName(), u"tan");
  EXPECT_TRUE(e->teContent->isEnabled());
  e->teContent->setFocus();
  // Every change counts the pause anew.
  QTest::keyClicks(e->teContent, QStringLiteral("Hello"));
  EXPECT_TRUE(e->PreviewTimer->isActive());
  // More than 300 ms must be left right after the last key, so the second batch of keys falls into
  // the same pause and "Hello" is not stored alone.
  EXPECT_GT(e->PreviewTimer->remainingTime(), 300);
  QTest::keyClicks(e->teContent, QStringLiteral(" world"));
  // The timer fires only while events are processed, which this macro does as it waits. The file
  // is awaited first, then the preview, which may follow later.
  QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(Utf16ToUtf8(tan)), 5000);
  QTRY_VERIFY_WITH_TIMEOUT(e->tePreview->isEnabled(), 5000);
  EXPECT_NE(e->tePreview->PlainText().find(u"Hello world"), String::npos);
  EXPECT_EQ(ClassOf(e, u"tan (function)"), u"Existing file");
  TTopicArchiveReader archive(tan);
  EXPECT_EQ(archive.Member("name.txt"), std::optional<std::string>("tan"));
  EXPECT_EQ(archive.Member("text.qbml"), std::optional<std::string>("Hello world"));
  // A missing member becomes an empty string, so the count below fails with 0 instead of the test
  // stopping on an empty optional.
  const std::string metadata = archive.Member("metadata.txt").value_or("");
  EXPECT_EQ(std::count(metadata.begin(), metadata.end(), '\n'), 2);

  // Emptied, the archive goes, the line turns red and the preview is empty and disabled.
  e->teContent->SelectAll();
  QTest::keyClick(e->teContent, Qt::Key_Delete);
  // The preview was enabled above, so this wait cannot end before the emptied text has been
  // handled, and the checks after it see the final state.
  QTRY_VERIFY_WITH_TIMEOUT(!e->tePreview->isEnabled(), 5000);
  EXPECT_FALSE(std::filesystem::exists(Utf16ToUtf8(tan)));
  EXPECT_EQ(ClassOf(e, u"tan (function)"), u"Nonexisting file");
  EXPECT_EQ(e->tePreview->PlainText(), u"");

  // Closing stores and rebuilds the full-text index.
  QTest::keyClicks(e->teContent, QStringLiteral("Hello world"));
  // The timer is still pending here, so the text reaches the archive only if closing stores it.
  // The pointer turns null once the window is destroyed.
  QPointer<TDocEdFrm> alive = e;
  e->close();
  // Closing only schedules the deletion; outside a running event loop it has to be carried out by
  // asking for this event type explicitly.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
  EXPECT_EQ(TQBDoc::FullTextSearch(u"world", {}), (std::vector<String>{u"tan"}));
}

TEST_F(DocEditor, FailuresLeaveNoArchiveToBeOverwritten) {
  // An archive without markup: the topic is closed before the error goes on, and the next refresh keeps the file.
  TZipWriter zip;
  // Only the name goes in. Without "text.qbml" the archive counts as invalid when the topic is
  // opened.
  zip.Add("name.txt", "cos");
  std::ofstream(FDir + "/cos.qbdoc", std::ios::binary) << zip.Finish();
  const std::string before = ReadFile("cos.qbdoc");
  TDocEdFrm* e = Editor();
  try {
    // The topic opens within this call, so its error comes straight out of the selection.
    e->lbIdents->SetListBoxItemIndex(Line(e, u"cos (function)"));
    FAIL() << "no error";
  } catch (const EDocException& x) {
    EXPECT_EQ(x.Message(), u"Invalid documentation file.");
  }
  EXPECT_EQ(e->TopicName(), u"");
  EXPECT_FALSE(e->teContent->isEnabled());
  // Called directly instead of waiting for the pause. An empty markup editor means "delete the
  // archive", so if cos were still the open topic, this call would remove the file.
  e->PreviewTimerTimer();
  EXPECT_EQ(ReadFile("cos.qbdoc"), before);

  // Names that share an archive: "a/b" would open "ab"'s text.
  TQBDoc::WriteTopic(u"ab", u"ab's text", {}, TQBDoc::TopicFileName(u"ab", false));
  try {
    // The slash has no place in the file name, so "a/b" leads to the archive of "ab". The name
    // kept inside the archive gives the clash away.
    e->EditTopic(u"a/b");
    FAIL() << "no error";
  } catch (const EDocException& x) {
    EXPECT_EQ(x.Message(), u"The archive \"" + TQBDoc::TopicFileName(u"ab", false) + u"\" holds the topic \"ab\".");
  }
  EXPECT_EQ(e->FileName(), u"");
  EXPECT_EQ(TTopicArchiveReader(TQBDoc::TopicFileName(u"ab", false)).Member("text.qbml"),
            std::optional<std::string>("ab's text"));

  // An emptied topic whose archive cannot be deleted (a folder stands there) is reported, its line kept.
  std::filesystem::create_directories(FDir + "/tan.qbdoc/inside");
  e->EditTopic(u"tan");
  try {
    // Nothing was typed, so tan is empty and storing it means deleting its archive.
    e->StoreTopic();
    FAIL() << "no error";
  } catch (const EDocException& x) {
    EXPECT_EQ(x.Message(), u"Couldn't delete \"" + TQBDoc::TopicFileName(u"tan", false) + u"\".");
  }
}

TEST_F(DocEditor, TypingAids) {
  TDocEdFrm* e = Editor();
  e->lbIdents->SetListBoxItemIndex(Line(e, u"tan (function)"));
  TTextEditor& t = *e->teContent;
  t.setFocus();
  ASSERT_TRUE(t.hasFocus());
  const Qt::KeyboardModifiers chord = Qt::ControlModifier | Qt::ShiftModifier;
  QTest::keyClicks(&t, QStringLiteral("a "));
  // D adds its sign and a blank after it, while N below adds the sign alone.
  QTest::keyClick(&t, Qt::Key_D, chord);
  EXPECT_EQ(t.PlainText(), u"a \u2227 ");
  QTest::keyClick(&t, Qt::Key_N, chord);
  EXPECT_EQ(t.PlainText(), u"a \u2227 \u00AC");
  t.SetPlainText(u"x");
  t.SelectAll();
  // With a selection, the braces go around it and the inner text stays selected, so "x" becomes
  // "{x}" with "x" still marked.
  QTest::keyClick(&t, Qt::Key_S, chord);
  EXPECT_EQ(t.PlainText(), u"{x}");
  EXPECT_EQ(t.SelText(), u"x");
  // Ctrl or Shift alone, and letters without a chord, type as ever.
  t.SetPlainText(u"");
  QTest::keyClick(&t, Qt::Key_A, chord);
  // The chord with A must have left the text empty, so the single "D" checked below covers both
  // keys.
  QTest::keyClick(&t, 'D', Qt::ShiftModifier);
  EXPECT_EQ(t.PlainText(), u"D");

  // Code and link wrap the selection and keep it; the other three replace it with a sign and leave
  // nothing selected, as "q" turns into the minus sign.
  const struct {
    QAction* Action;
    const char16_t *Text, *Result, *Selected;
  } actions[] = {{e->aCode, u"f(x)", u"`f(x)`", u"f(x)"},
                 {e->aLink, u"topic", u"\u2039topic\u203A", u"topic"},
                 {e->aBullet, u"", u"\u2022", u""},
                 {e->aCDot, u"", u"\u22C5", u""},
                 {e->aMinus, u"q", u"\u2212", u""}};
  for (const auto& a : actions) {
    t.SetPlainText(a.Text);
    t.SelectAll();
    a.Action->trigger();
    EXPECT_EQ(t.PlainText(), a.Result) << a.Action->objectName().toStdString();
    EXPECT_EQ(t.SelText(), a.Selected) << a.Action->objectName().toStdString();
  }
  // Continues from the last row of the table, whose minus sign is still in the editor with the
  // caret behind it. Reordering the rows would change the expected text.
  QTest::keyClick(&t, Qt::Key_T, chord);
  EXPECT_EQ(t.PlainText(), u"\u2212\u21A6");
  // Away from the markup editor the actions insert nothing.
  e->lbIdents->setFocus();
  e->aBullet->trigger();
  EXPECT_EQ(t.PlainText(), u"\u2212\u21A6");
}

TEST_F(DocEditor, WindowCommands) {
  TDocEdFrm* e = Editor();
  e->lbIdents->SetListBoxItemIndex(Line(e, u"sin (function)"));
  // F6: list, markup, preview, list.
  e->lbIdents->setFocus();
  e->aUINavigate->trigger();
  EXPECT_TRUE(e->teContent->hasFocus());
  // Enabled by hand, because a disabled widget cannot take the focus and the preview may not have
  // been rendered yet.
  e->tePreview->setEnabled(true);
  e->aUINavigate->trigger();
  EXPECT_TRUE(e->tePreview->hasFocus());
  e->aUINavigate->trigger();
  EXPECT_TRUE(e->lbIdents->hasFocus());
  // F12 twice: back as before, the preview following the markup editor.
  const bool hidden = e->teContent->ShowHiddenCharacters();
  e->aHiddenChars->trigger();
  EXPECT_EQ(e->tePreview->ShowHiddenCharacters(), !hidden);
  e->aHiddenChars->trigger();
  EXPECT_EQ(e->teContent->ShowHiddenCharacters(), hidden);
  EXPECT_EQ(e->tePreview->ShowHiddenCharacters(), hidden);
  // The splitters' bottoms in the status bars' colour, the rest in their own.
  QSplitterHandle* handle = e->Splitter->handle(1);
  const QImage face = handle->grab().toImage();
  EXPECT_EQ(face.pixelColor(face.width() / 2, face.height() - 2), e->sbContent->palette().color(QPalette::Window));
  EXPECT_EQ(face.pixelColor(face.width() / 2, 2), ToQColor(e->Splitter->Color()));
  // Caret beyond the line end only while the markup editor has the focus.
  e->aCaretAfterEOL->trigger();
  EXPECT_FALSE(e->teContent->CaretAfterEOL());
  e->teContent->setFocus();
  e->aCaretAfterEOL->trigger();
  EXPECT_TRUE(e->teContent->CaretAfterEOL());
}

TEST_F(DocEditor, GotoTopicAndPreviewLinksStoreFirstAndSelectTheLine) {
  TDocEdFrm* e = Editor();
  e->lbIdents->SetListBoxItemIndex(Line(e, u"tan (function)"));
  e->teContent->setFocus();
  QTest::keyClicks(e->teContent, QStringLiteral("See cos"));
  // The link goes to its topic, after the edited one was stored.
  e->tePreviewHyperlinkClick(u"cos");
  EXPECT_TRUE(std::filesystem::exists(Utf16ToUtf8(TQBDoc::TopicFileName(u"tan", false))));
  EXPECT_EQ(e->TopicName(), u"cos");
  EXPECT_EQ(e->lbIdents->ListBoxItemIndex(), Line(e, u"cos (function)"));

  // Goto topic offers the word at the caret; a name the list lacks opens with nothing selected anew.
  String offered;
  // The dialog blocks aGotoTopicExecute in an event loop of its own, so only a timer started
  // beforehand can operate it. Ticks before the dialog appears find no modal widget and return.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) return;
    auto* edit = box->findChild<QLineEdit*>(QStringLiteral("edit"));
    offered = FromQStr(edit->text());
    edit->setText(QStringLiteral("New topic"));
    box->findChild<QPushButton*>(QStringLiteral("ok"))->click();
  });
  poll.start(10);
  e->teContent->SetPlainText(u"word");
  // Column 2 lies inside the word, between "o" and "r", yet the whole word must be offered.
  e->teContent->SetCaretPos({2, 0});
  e->aGotoTopicExecute();
  poll.stop();
  EXPECT_EQ(offered, u"word");
  EXPECT_EQ(e->TopicName(), u"New topic");
  // The list has no line for "New topic", so the selection stays on cos although another topic is
  // open.
  EXPECT_EQ(e->lbIdents->ListBoxItemIndex(), Line(e, u"cos (function)"));
  // The text set above belonged to cos, so it must have been stored there before the new topic
  // opened.
  EXPECT_EQ(TTopicArchiveReader(TQBDoc::TopicFileName(u"cos", false)).Member("text.qbml"),
            std::optional<std::string>("word"));
}

}  // namespace
