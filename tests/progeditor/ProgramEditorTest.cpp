// The program editor window as a user meets it: captions and numbering, loading, the two saves and their files,
// failed writes, the close question, running the program, the tree pane's width rules, the program menu, modal
// dialogs and hints.
#include <QPointer>
#include <QTest>

#include <QLabel>

#include <csignal>
#include <sys/stat.h>
#include <sys/resource.h>

#include "ApplicationEvents.h"
#include "BackgroundParser.h"
#include "ProgEditorFixture.h"
#include "QBFiles.h"
#include "QBUnprivileged.h"
#include "ProgramEditorForm.h"
#include "StartMenuPopup.h"
#include "TDMB.h"
#include "TextEditor.h"
#include "UxPanel.h"

namespace {

// Exercises the editor from its pure rules for captions and pane widths up to real windows with
// files, message boxes and a running syntax check. The windows are children of a common owner and
// reach the main window through a recording host, so a test can see what was queued or attached.
// Message boxes block their caller, so an answering object must be alive before the call that
// shows one. Outcomes of the background check arrive through the event loop, and tests that need
// one wait for it while processing events.
TEST(ProgramEditorRules, CaptionsAndTheNameTheQuestionShows) {
  struct TCase {
    const char16_t* File;
    bool Modified;
    const char16_t* Caption;
    const char16_t* Title;
  } cases[] = {
      {u"/work/demo.prg", false, u"demo", u"demo.prg"},
      {u"/work/demo.prg", true, u"demo *", u"demo.prg"},
      {u"New program 3", false, u"New program 3", u"New program 3"},
      {u"/work/archive.tar.gz", false, u"archive.tar", u"archive.tar.gz"},  // only the last dot counts
      {u"/work.d/plain", false, u"plain", u"plain"},                       // a dot in the folder is no extension
      {u"/work/.hidden", true, u" *", u".hidden"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(ProgramCaption(c.File, c.Modified), c.Caption);
    EXPECT_EQ(ProgramFileTitle(c.File), c.Title);
  }
}

TEST(ProgramEditorRules, TreePaneWidths) {
  // Shown: a width below 100 becomes 150, and 150 pixels stay for the program.
  EXPECT_EQ(TreeWidthOnShow(1057, 475), 475);
  // 400 less the 150 kept for the program leaves 250, which is below the 475 wanted.
  EXPECT_EQ(TreeWidthOnShow(400, 475), 250);
  EXPECT_EQ(TreeWidthOnShow(300, 475), 150);
  // A width that is too small jumps to 150 and is not merely raised to 100: 99 gives 150, yet 100
  // stays as it is.
  EXPECT_EQ(TreeWidthOnShow(1057, 99), 150);
  EXPECT_EQ(TreeWidthOnShow(1057, 100), 100);
  // Resized: the pane shrinks to leave 150; below a client width of 300 it goes (-1).
  EXPECT_EQ(TreeWidthOnResize(400, 250), 250);
  // 350 - 150 = 200, so the pane gives up 50 of its 250 pixels.
  EXPECT_EQ(TreeWidthOnResize(350, 250), 200);
  EXPECT_EQ(TreeWidthOnResize(300, 250), 150);
  // Only 149 pixels would remain beside the program, so even a pane of 150 is hidden.
  EXPECT_EQ(TreeWidthOnResize(299, 150), -1);
}

class ProgramEditorTest : public ::testing::Test {
 protected:
  // Destroyed in reverse order: first the folder, then Owner with the editors still open, and last
  // the host, which those editors point to.
  TTestHost Host;
  QWidget Owner;
  TTempFolder Folder;

  // Opens a file, or a new program when the name is empty. Owner deletes the window unless the
  // test closes or deletes it first. Events are processed so that showing and activation have
  // taken effect before keys are typed.
  TProgramEditor* Open(const std::string& AFile = std::string()) {
    auto* e = new TProgramEditor(&Owner, &Host, Utf8ToUtf16(AFile));
    e->show();
    e->activateWindow();
    ProcessEvents();
    return e;
  }
  static std::string Caption(TProgramEditor* E) { return E->windowTitle().toStdString(); }
  static void Type(TProgramEditor* E, const char* AText) { QTest::keyClicks(E->teProgram, QString::fromUtf8(AText)); }
  int32_t Editors() const { return WindowsOf(Owner); }
};

TEST_F(ProgramEditorTest, NewProgramsAreNumberedByTheProcessAndOpeningAFileTakesNoNumber) {
  // The counter belongs to the whole process and earlier tests may have moved it, so the numbers
  // are checked relative to this value: first takes +1, second +2, the opened file none, third +3.
  const uint64_t before = NewProgramCounter;
  TProgramEditor* first = Open();
  TProgramEditor* second = Open();
  WriteBytes(Folder.File("x.prg"), "1");
  Open(Folder.File("x.prg"));
  delete first;
  TProgramEditor* third = Open();
  EXPECT_EQ(Caption(second), "New program " + std::to_string(before + 2));
  EXPECT_EQ(Caption(third), "New program " + std::to_string(before + 3)) << "closing gives no number back";
  EXPECT_FALSE(third->Modified());
  // Three new programs and the opened file; deleting the first does not lower the count.
  EXPECT_EQ(Host.Attached, 4);
}

TEST_F(ProgramEditorTest, SaveKeepsTheLinesAndSaveAsTrimsFileAndDocumentAsOneUndoStep) {
  const std::string demo = Folder.File("demo.prg"), d2 = Folder.File("d2.prg");
  // The literal is split because a hex escape takes every hex digit that follows, and the "a"
  // would become part of it.
  WriteBytes(demo, "\xEF\xBB\xBF" "a   \nb");
  TProgramEditor* e = Open(demo);
  EXPECT_EQ(Caption(e), "demo");
  // Moves the caret behind "b", so the typed character lands on the last line and the blanks after
  // "a" stay untouched.
  QTest::keyClick(e->teProgram, Qt::Key_End, Qt::ControlModifier);
  Type(e, "x");
  EXPECT_EQ(Caption(e), "demo *");

  EXPECT_TRUE(e->Save());
  EXPECT_EQ(ReadBytes(demo), "a   \r\nbx\r\n") << "no byte-order mark, CR LF after every line";
  EXPECT_EQ(Caption(e), "demo");

  EXPECT_TRUE(e->SaveAsFile(Utf8ToUtf16(d2)));
  EXPECT_EQ(ReadBytes(d2), "a\r\nbx\r\n");
  EXPECT_EQ(ReadBytes(demo), "a   \r\nbx\r\n");
  EXPECT_EQ(Caption(e), "d2");
  EXPECT_EQ(e->teProgram->GetLine(0), u"a") << "the document shows what was saved";
  // A single undo brings the blanks back but keeps the typed "x", so the trim must not be merged
  // with the typing before it.
  e->teProgram->Undo();
  EXPECT_EQ(e->teProgram->GetLine(0), u"a   ");
  EXPECT_EQ(e->teProgram->GetLine(1), u"bx") << "the trim alone was undone";
}

TEST_F(ProgramEditorTest, AFailedWriteIsShownKeepsTheMarkAndLeavesTheOldFile) {
  const std::string demo = Folder.File("demo.prg");
  WriteBytes(demo, "old\r\n");
  TProgramEditor* e = Open(demo);
  Type(e, "a much longer program than the old one");
  // The system refuses files longer than 8 bytes: the writer's temporary file fails half-way.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // Only the soft limit is lowered. An ordinary process may raise it again up to the hard limit,
  // but could not undo a lowered hard limit.
  small.rlim_cur = 8;
  setrlimit(RLIMIT_FSIZE, &small);
  bool saved = true;
  {
    TBoxAnswers answers({mrOk});
    saved = e->Save();
    // Restored before the checks, because the limit holds for every file this process writes,
    // including a log of the test output.
    setrlimit(RLIMIT_FSIZE, &old);
    ASSERT_EQ(answers.Seen.size(), 1u);
    EXPECT_EQ(answers.Seen[0].Caption, QApplication::applicationName());
    EXPECT_EQ(answers.Seen[0].Main, QString("The program could not be saved to \"%1\".").arg(demo.c_str()));
    EXPECT_FALSE(answers.Seen[0].Details.isEmpty()) << "the system's message";
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(Caption(e), "demo *");
  EXPECT_EQ(ReadBytes(demo), "old\r\n");

  TBoxAnswers answers({mrOk});
  // The proc file system lets no file be created there, so this write fails without any limit set.
  // It shows that a failed save under a new name does not adopt that name.
  EXPECT_FALSE(e->SaveAsFile(u"/proc/x.prg"));
  EXPECT_EQ(answers.Seen.size(), 1u);
  EXPECT_EQ(e->FileName(), Utf8ToUtf16(demo)) << "the name stays";
  EXPECT_EQ(Caption(e), "demo *");
}

// A program whose bytes are no valid UTF-8 (a Latin-1 "é", FF FE) opens with a notice, and a save after an edit on
// another line gives those bytes back unchanged.
TEST_F(ProgramEditorTest, BytesThatAreNoUtf8SurviveAnEditElsewhereAndTheSave) {
  const std::string file = Folder.File("latin.prg"), copy = Folder.File("copy.prg");
  // E9 would start a three-byte UTF-8 sequence, but a blank follows, and FF and FE never occur in
  // UTF-8. One such byte makes the whole file read as Windows-1252, so the valid bytes E2 89 94
  // must survive as three single characters too.
  WriteBytes(file, "s \xE2\x89\x94 \"caf\xE9 \xFF\xFE\";\r\n1+2\r\n");
  TProgramEditor* e = Open(file);
  auto* notice = e->findChild<QLabel*>("lblEncoding");
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->isVisible());
  EXPECT_EQ(notice->text(), "Not valid UTF-8: read and saved byte for byte as Windows-1252.");
  e->teProgram->SetCaretPos({3, 1});
  Type(e, "+3");
  EXPECT_TRUE(e->Save());
  EXPECT_EQ(ReadBytes(file), "s \xE2\x89\x94 \"caf\xE9 \xFF\xFE\";\r\n1+2+3\r\n");
  EXPECT_TRUE(e->SaveAsFile(Utf8ToUtf16(copy)));
  EXPECT_EQ(ReadBytes(copy), ReadBytes(file));
  // A valid program shows no notice.
  WriteBytes(file, "caf\xC3\xA9\r\n");
  EXPECT_FALSE(Open(file)->findChild<QLabel*>("lblEncoding")->isVisible());
}

// As an ordinary user (root writes anything): Save to a read-only program, the user's own or another's, shows the
// system's reason and replaces nothing, although the folder would let the writer rename a new file over it.
TEST_F(ProgramEditorTest, SaveToAFileTheUserMayNotWriteFailsWithTheReason) {
  std::string why;
  const TUnprivilegedUser user = TUnprivilegedUser::Find(why);
  if (!why.empty()) GTEST_SKIP() << why;
  // A folder from mkdtemp is open to its owner alone. With full access for everybody, the mode of
  // the file itself is left as the only reason for a refusal.
  chmod(Folder.Path.c_str(), 0777);
  const std::string mine = Folder.File("mine.prg"), theirs = Folder.File("theirs.prg");
  for (const std::string& f : {mine, theirs}) WriteBytes(f, "1+2\r\n");
  // Run as root, the test gives one file to the unprivileged user and keeps the other. Otherwise
  // the current user already owns both.
  if (geteuid() == 0) {
    ASSERT_EQ(chown(mine.c_str(), user.Uid, user.Gid), 0);
  }
  chmod(mine.c_str(), 0444);
  // Under root, 0644 lets the unprivileged user read the file but not write it. Without root the
  // file is the user's own, so the write bit has to go there as well.
  chmod(theirs.c_str(), geteuid() == 0 ? 0644 : 0444);
  for (const std::string& f : {mine, theirs}) {
    TProgramEditor* e = Open(f);
    Type(e, "x");
    bool saved = true;
    TBoxAnswers answers({mrOk});
    {
      // Only the save runs under the other identity; the file is read back after this block.
      TEffectiveUser as(user);
      ASSERT_TRUE(as.Ok()) << "cannot run as the unprivileged user";
      saved = e->Save();
    }
    EXPECT_FALSE(saved) << f;
    ASSERT_EQ(answers.Seen.size(), 1u) << f;
    EXPECT_EQ(answers.Seen[0].Details,
              QString("Cannot create file \"%1\". %2").arg(f.c_str(), QStr(ErrnoText(EACCES))));
    EXPECT_EQ(ReadBytes(f), "1+2\r\n") << f;
    EXPECT_EQ(Caption(e).back(), '*') << f;
  }
}

// A window with a long program and its tree shown holds hundreds of MB; closing it gives them back to the system,
// and the tree pane keeps no copies of earlier trees in an undo history.
TEST_F(ProgramEditorTest, ClosingAWindowGivesItsMemoryBack) {
  // The second number in statm is the resident size in pages; times the page size and divided by a
  // million it gives megabytes.
  auto resident = [] {
    long pages = 0, rss = 0;
    std::ifstream("/proc/self/statm") >> pages >> rss;
    return rss * sysconf(_SC_PAGESIZE) / 1e6;
  };
  std::string text;
  // A line takes about 31 bytes and a block about 3 kB, so a million bytes need some 320 blocks.
  // The brackets keep each sequence of statements short; the same 32,000 or so assignments in one
  // flat sequence would be refused as too deep.
  for (int block = 0; text.size() < 1000000; ++block) {
    text += "(";
    for (int k = 0; k < 100; ++k) text += "v" + std::to_string(k) + " \xE2\x89\x94 (v" + std::to_string(block) +
                                          " + 1)\xE2\x8B\x85sqrt(3);\r\n";
    text += "0);\r\n";
  }
  // The closing 0 keeps the program from ending in a separator.
  WriteBytes(Folder.File("long.prg"), text + "0");
  ProcessEvents();
  const double before = resident();
  // A QPointer becomes null when its object is destroyed, which is how the wait after the close
  // notices the end of the window.
  QPointer<TProgramEditor> e = Open(Folder.File("long.prg"));
  e->aShowAST->trigger();
  ASSERT_TRUE(WaitFor([&] { return e->ParseResult() == pcParsed && e->teAST->LineCount() > 1; }, 120000));
  e->RequestReparse();  // a second tree replaces the first
  const int32_t passes = e->BackgroundParser()->Passes();
  ASSERT_TRUE(WaitFor([&] { return e->BackgroundParser()->Passes() > passes; }, 120000));
  ProcessEvents();
  EXPECT_LT(e->teAST->TextFile()->HistoryManager().Size(), 10000);
  const double open = resident();
  EXPECT_GT(open - before, 100) << "the window holds what a long program needs";
  // A program marked as modified would ask before closing, and nothing here answers a message box.
  e->teProgram->TextFile()->FileModified = false;
  e->close();
  ASSERT_TRUE(WaitFor([&] { return e.isNull(); }));
  // What the window held goes back after its destruction, from a posted call: on a busy machine later than the
  // first events.
  double closed = 0;
  // At least three quarters of the growth must go. With 100 MB before and 500 MB open, the closed
  // figure has to fall below 200 MB.
  EXPECT_TRUE(WaitFor([&] { return (closed = resident()) - before < (open - before) / 4; }, 30000))
      << before << " MB before, " << open << " MB open, " << closed << " MB closed";
}

TEST_F(ProgramEditorTest, SaveAsksForANameWhenTheFileIsNewOrGoneAndACancelWritesNothing) {
  const std::string demo = Folder.File("demo.prg");
  WriteBytes(demo, "1\r\n");
  TProgramEditor* loaded = Open(demo);
  TProgramEditor* fresh = Open();
  int asked = 0;
  for (TProgramEditor* e : {loaded, fresh}) {
    // Stands in for the file dialog; returning false means that the user cancelled.
    e->AskSaveFileName = [&](QWidget*, String&) {
      ++asked;
      return false;
    };
    Type(e, "2");
  }
  // The file vanishes while its window is open, so Save has a name but no file behind it and must
  // ask, just as for a new program.
  std::remove(demo.c_str());
  const std::string before = Caption(fresh);
  EXPECT_FALSE(fresh->Save());
  EXPECT_FALSE(loaded->Save());
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Caption(fresh), before);
  EXPECT_FALSE(std::ifstream(demo).good());
  // A name chosen in the dialog is where Save as writes.
  fresh->AskSaveFileName = [&](QWidget*, String& AName) {
    // The chosen name goes back through the reference, and true confirms it.
    AName = Utf8ToUtf16(Folder.File("chosen.prg"));
    return true;
  };
  EXPECT_TRUE(fresh->Save());
  EXPECT_EQ(ReadBytes(Folder.File("chosen.prg")), "2\r\n");
  EXPECT_EQ(Caption(fresh), "chosen");
}

TEST_F(ProgramEditorTest, TheCloseQuestion) {
  TProgramEditor* plain = Open();
  {
    // With an empty list any box would be answered with Cancel and recorded, so an unexpected
    // question fails the checks instead of hanging the test.
    TBoxAnswers none({});
    EXPECT_TRUE(plain->close()) << "an unmodified program closes without a question";
    EXPECT_TRUE(none.Seen.empty());
  }
  TProgramEditor* e = Open();
  const String name = e->FileName();
  e->AskSaveFileName = [](QWidget*, String&) { return false; };
  Type(e, "1");
  {
    // One answer for each close: Cancel keeps the window, Yes leads into the save whose name
    // dialog is cancelled above, and No discards the text and closes.
    TBoxAnswers answers({mrCancel, mrYes, mrNo});
    EXPECT_FALSE(e->close());
    EXPECT_FALSE(e->close()) << "Yes on a new program asks for a name; its cancel keeps the window";
    ASSERT_EQ(answers.Seen.size(), 2u);
    EXPECT_EQ(answers.Seen[0].Main, "Do you want to save the changes made to \"" + QStr(name) + "\"?");
    EXPECT_EQ(answers.Seen[0].Buttons, (std::vector<QString>{"Yes", "No", "Cancel"}));
    EXPECT_TRUE(e->close());
  }
  ProcessEvents();
  EXPECT_EQ(Editors(), 0);
}

TEST_F(ProgramEditorTest, AFileThatCannotBeReadOpensNoWindow) {
  try {
    // When the constructor throws, C++ destroys the base parts already built, which takes the
    // widget off Owner's children again, and frees its memory.
    new TProgramEditor(&Owner, &Host, Utf8ToUtf16(Folder.File("missing.prg")));
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find(u"Cannot open file"), String::npos) << Utf16ToUtf8(e.Message());
  }
  ProcessEvents();
  EXPECT_EQ(Editors(), 0);
}

TEST_F(ProgramEditorTest, ExecuteQueuesTheWholeTextOnTheMainWindowsKernel) {
  TProgramEditor* e = Open();
  e->teProgram->SetPlainText(u"x \u2254 1;\r\nx + 1");
  // Execute stays disabled until the check has accepted the text, and triggering a disabled action
  // does nothing. The wait therefore has to come first.
  ASSERT_TRUE(WaitFor([&] { return e->sbParser->Caption() == u"Syntax OK"; })) << Utf16ToUtf8(e->sbParser->Caption());
  ASSERT_TRUE(e->aExecute->isEnabled());
  e->aExecute->trigger();
  ASSERT_EQ(Host.Jobs.Queued.size(), 1u);
  EXPECT_EQ(Host.Jobs.Queued[0], u"x \u2254 1;\r\nx + 1");
  // Without a main window nothing happens.
  TProgramEditor alone(&Owner, nullptr, String());
  // Calls the handler directly, since the action of an empty program is disabled and would not
  // reach the case of a null host.
  alone.aExecuteExecute();
  EXPECT_EQ(Host.Jobs.Queued.size(), 1u);
}

TEST_F(ProgramEditorTest, TheTreePaneFollowsTheWindowsWidth) {
  TProgramEditor* e = Open();
  // One pixel below the least width that has room for both panes, so the request to show the tree
  // is refused and the check mark taken back.
  e->resize(299, e->height());
  ProcessEvents();
  e->aShowAST->trigger();
  EXPECT_FALSE(e->TreeShown());
  EXPECT_FALSE(e->aShowAST->isChecked());
  e->resize(400, e->height());
  ProcessEvents();
  e->aShowAST->trigger();
  ASSERT_TRUE(e->TreeShown());
  EXPECT_TRUE(e->aShowAST->isChecked());
  // 400 - 150 = 250; the next step, at 350, takes the pane down to 200 by the same rule.
  EXPECT_EQ(e->teAST->width(), 250);
  e->resize(350, e->height());
  ProcessEvents();
  EXPECT_EQ(e->teAST->width(), 200);
  e->resize(299, e->height());
  ProcessEvents();
  EXPECT_FALSE(e->TreeShown());
  EXPECT_FALSE(e->aShowAST->isChecked());
}

TEST_F(ProgramEditorTest, TheProgramMenuAndTheButtonDuringModalDialogs) {
  TProgramEditor* e = Open();
  std::vector<QString> items;
  // The ampersand that marks an access key is removed, so the list compares plain captions.
  for (QAction* a : e->ProgramMenu->actions()) items.push_back(a->isSeparator() ? "-" : a->text().remove('&'));
  EXPECT_EQ(items, (std::vector<QString>{"New program", "Open program...", "-", "Save", "Save as...", "-", "Print...", "-",
                                         "Show tree", "Execute"}));
  EXPECT_EQ(e->ProgramMenu->Tag, StartMenuTag);
  EXPECT_EQ(e->btnProgram->PopupMenu, e->ProgramMenu);

  TProgramEditor* other = Open();
  // Both start as true, so the checks below also fail if the box never appeared and the function
  // inside it never ran.
  bool enabledInside = true, gripInside = true;
  {
    TBoxAnswers answers({mrOk}, [&] {
      enabledInside = e->btnProgram->isEnabled();
      gripInside = e->sbParser->SizeGrip();
    });
    // Blocks until the box is answered. The box belongs to the other window, yet the button and
    // the size grip of the first one must be off meanwhile.
    MsgBox(u"Another window's question").Execute(other);
  }
  ProcessEvents();
  EXPECT_FALSE(enabledInside);
  EXPECT_FALSE(gripInside);
  EXPECT_TRUE(e->btnProgram->isEnabled());
  EXPECT_TRUE(e->sbParser->SizeGrip());
}

TEST_F(ProgramEditorTest, AHintReplacesTheStatusLineUntilItIsEmpty) {
  TProgramEditor* e = Open();
  e->SetStatusText(u"Syntax OK", false);
  TApplicationEvents::SetHint("Saves the program.");
  EXPECT_EQ(e->sbParser->Caption(), u"Saves the program.");
  // A verdict that arrives under a hint is kept but not shown. Clearing the hint must bring up
  // this one and not the "Syntax OK" from before it.
  e->SetStatusText(u"newer verdict", false);
  EXPECT_EQ(e->sbParser->Caption(), u"Saves the program.");
  TApplicationEvents::SetHint("");
  EXPECT_EQ(e->sbParser->Caption(), u"newer verdict");
}

}  // namespace
