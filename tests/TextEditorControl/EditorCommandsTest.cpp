// The numbered editor commands, their menu predicates and the control's own menus with the host's items.
#include <QAction>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "EditorFixture.h"
#include "ModalHelper.h"

namespace {
class EditorCommands : public TEditorTest {
 protected:
  // Passes a command on with zero for the parameters left out. Text and record parameters travel
  // as pointers cast to numbers, so what they point to must live until the call returns.
  intptr_t Cmd(int32_t C, intptr_t P1 = 0, intptr_t P2 = 0, intptr_t P3 = 0, intptr_t P4 = 0) {
    return Editor->EditorCommand(C, P1, P2, P3, P4);
  }
  // Turns a zero-terminated text into a command parameter. The tests pass literals, which exist
  // for the whole run.
  static intptr_t T(const char16_t* S) { return reinterpret_cast<intptr_t>(S); }
  // The first call places the caret without a selection and the second extends from there, so
  // AFrom becomes the anchor and ATo the caret.
  void Select(TPoint AFrom, TPoint ATo) {
    Editor->TextFile()->CaretPos().SetPoint(AFrom, false);
    Editor->TextFile()->CaretPos().SetPoint(ATo, true);
  }
  // The menu's item of that caption (top level or in a submenu); null when none.
  static QAction* Item(QMenu* AMenu, const QString& ACaption) {
    for (QAction* a : AMenu->actions()) {
      // The part after a tab is the shortcut, so "Copy" is found whatever key is shown beside it.
      // Submenus are searched at the place where they occur, and the first match wins.
      if (a->text().section('\t', 0, 0) == ACaption) return a;
      if (a->menu())
        if (QAction* c = Item(a->menu(), ACaption)) return c;
    }
    return nullptr;
  }
  // Brings the editor's menu up to date with the document and returns that same menu. Tests call
  // it again after a change, because visibility, checks and submenu contents are those of the last
  // refresh.
  QMenu* Refreshed() {
    Editor->RefreshContextMenu(Editor->TextMenu());
    return Editor->TextMenu();
  }
};

TEST_F(EditorCommands, TheWordsHighBitsReplaceTheFirstParameter) {
  Load({"abc def"});
  Editor->TextFile()->CaretPos().SetPoint(7, 0, false);
  // 65538 is 1 * 65536 + 2, and the 1 in the high word takes the place of the 0 passed as P1. The
  // caret jumps from 7 to the start of "def" at 4; the plain 2 below moves by a single character.
  Cmd(65538, 0);  // 2 with Word on
  EXPECT_EQ(Editor->CaretPos().X, 4);
  Cmd(2, 0);
  EXPECT_EQ(Editor->CaretPos().X, 3);

  Load({"Hello"});
  Select({0, 0}, {5, 0});
  Cmd(65736);  // 200 (ROT-13 of the selection) with P1 = 1
  EXPECT_EQ(Editor->GetLine(0), u"Uryyb");
  // 65738 is 202 with P1 = 1: the inverse Vigenère, which undoes the plain one.
  Select({0, 0}, {5, 0});
  Cmd(202, 0, T(u"KEY"));
  EXPECT_NE(Editor->GetLine(0), u"Uryyb");
  Select({0, 0}, {5, 0});
  Cmd(65738, 0, T(u"KEY"));
  EXPECT_EQ(Editor->GetLine(0), u"Uryyb");
}

TEST_F(EditorCommands, HeadersZeroAndNumbersOutsideTheRangeDoNothing) {
  Load({"one", "two"});
  Editor->TextFile()->CaretPos().SetPoint(1, 1, false);
  // The number of versions is compared at the end, so a command that left the text alone but
  // recorded an undo step would be noticed.
  const int32_t versions = Editor->TextFile()->HistoryManager().Count();
  for (int32_t c : {0, 152, 153, 154, 159, 196, 283, 65535, -1}) {
    EXPECT_EQ(Cmd(c, 1, 1, 1, 1), 0) << c;
    EXPECT_EQ(Editor->PlainText(), u"one\r\ntwo") << c;
    EXPECT_EQ(Editor->CaretPos(), (TPoint{1, 1})) << c;
  }
  EXPECT_EQ(Editor->TextFile()->HistoryManager().Count(), versions);
}

TEST_F(EditorCommands, FilterWantsTheRecordTagAndEffectsTheirRange) {
  Load({"apple", "pear", "apricot"});
  TFilterOptions o;
  o.StartsWith = u"ap";
  // Without the right tag in P1 the pointer in P2 is not used as a filter, and the three lines
  // stay.
  EXPECT_EQ(Cmd(271, 19, reinterpret_cast<intptr_t>(&o)), 0);
  EXPECT_EQ(Editor->LineCount(), 3);
  EXPECT_EQ(Cmd(271, FilterOptionsTag, reinterpret_cast<intptr_t>(&o)), 1);
  EXPECT_EQ(Editor->LineArray(), (std::vector<String>{u"apple", u"apricot"}));

  // 6 is one above the highest effect, since 5 is accepted below. The refused value leaves the
  // setting as it was.
  EXPECT_EQ(Cmd(252, 6), 0);
  EXPECT_EQ(Editor->BitmapEffect(), beNone);
  EXPECT_EQ(Cmd(252, 5), 1);
  EXPECT_EQ(Cmd(253), 5);
  EXPECT_EQ(Cmd(254, -1), 0);
  EXPECT_EQ(Editor->DisabledEffect(), beGrayscale);
}

TEST_F(EditorCommands, RepetitionsAndRandomNumbers) {
  Load({"abcdef"});
  // P1 is the number of runs and P2 the command: command 1 moves one to the right, so three runs
  // end at column 3. A count of 0 below runs nothing.
  Cmd(256, 3, 1);
  EXPECT_EQ(Editor->CaretPos().X, 3);
  Cmd(256, 0, 1);
  EXPECT_EQ(Editor->CaretPos().X, 3);
  // 259 repeats 258's command with its own parameters: 4 (up) with selection, twice.
  Load({"a", "b", "c"});
  Editor->TextFile()->CaretPos().SetPoint(0, 2, false);
  Cmd(257, 2);
  Cmd(258, 4);
  Cmd(259, 1);
  EXPECT_EQ(Editor->CaretPos(), (TPoint{0, 0}));
  EXPECT_EQ(Editor->SelEndPos(), (TPoint{0, 2}));

  for (int i = 0; i < 200; ++i) {
    // With equal bounds the result is drawn from 0 up to, but not including, 2147483647. With -2
    // and 1 the upper bound is also excluded, which leaves -2, -1 and 0.
    const intptr_t r = Cmd(229, 7, 7);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 2147483647);
    const intptr_t s = Cmd(229, -2, 1);
    ASSERT_GE(s, -2);
    ASSERT_LT(s, 1);
  }
}

TEST_F(EditorCommands, ARepetitionThatRunsItselfEnds) {
  Load({"abc"});
  Cmd(257, 1000);
  // The stored command is the repetition itself. Without a guard each of the 1000 runs would start
  // another 1000 and the nesting would not end.
  Cmd(258, 259);
  EXPECT_EQ(Cmd(259, 1), 0);
  // The guard resets: a plain repetition works afterwards.
  Cmd(256, 2, 1);
  EXPECT_EQ(Editor->CaretPos().X, 2);
}

TEST_F(EditorCommands, PropertiesReadBackWhatTheirSettersWrote) {
  // Pairs of the number that reads a property and the number that writes it. The writer is not
  // always the higher one, as 211 and 210 show.
  struct TCase {
    int32_t Get, Set;
    intptr_t Value;
  };
  const TCase cases[] = {
      {45, 46, 1},   {47, 48, 1},   {55, 56, 0},   {57, 58, 0},   {73, 74, 1},   {79, 80, 1},   {82, 83, 0},
      {90, 91, 4},   {92, 93, 7},   {96, 97, 1},   {98, 99, 0},   {100, 101, 2}, {102, 103, 1}, {104, 105, '*'},
      {106, 107, 0}, {129, 130, 0}, {138, 139, 0}, {171, 172, 1}, {211, 210, 1}, {240, 241, 1}, {246, 245, 0},
      {248, 247, 1}, {255, 254, 3}, {41, 42, emReadOnly},
  };
  for (const TCase& c : cases) {
    Cmd(c.Set, c.Value);
    EXPECT_EQ(Cmd(c.Get), c.Value) << c.Get;
  }
  Cmd(282);
  // The table left this property at 0, so the 1 read here comes from command 282.
  EXPECT_EQ(Cmd(57), 1);
  EXPECT_TRUE(Editor->CommandChecked(282));
}

TEST_F(EditorCommands, TextParametersAndCaretQueries) {
  Load({"ab"});
  Editor->TextFile()->CaretPos().SetPoint(2, 0, false);
  Cmd(242, 0);  // a null text is empty
  Cmd(242, T(u"cd"));
  Cmd(216, -12);
  // Texts and numbers are inserted at the caret one after the other: "ab", then "cd", then -12
  // written as digits.
  EXPECT_EQ(Editor->GetLine(0), u"abcd-12");
  EXPECT_EQ(Cmd(29), 1);
  EXPECT_EQ(Cmd(35), 7);
  EXPECT_EQ(Cmd(224), 8);
  // The parameters are column and line of the start, then of the end. Columns 1 to 3 of "abcd-12"
  // give "bc".
  Cmd(81, 1, 0, 3, 0);
  EXPECT_EQ(Editor->SelText(), u"bc");
  // The result is the number of matches. "abcd-12" has a small b only, so "B" gives 0 when case
  // matters and 1 when it does not.
  EXPECT_EQ(Cmd(124, T(u"B"), 1), 0);  // match case
  EXPECT_EQ(Cmd(124, T(u"B"), 0), 1);
}

TEST_F(EditorCommands, PrintSettingsAndBalloons) {
  Cmd(177, 150, 90);
  Cmd(178, 1, 0, u'>', 0x0000FF);
  EXPECT_EQ(Cmd(181), 150);
  EXPECT_EQ(Cmd(180), 90);
  // 177 takes two numbers that are read back by 181 and 180, in this order.
  EXPECT_EQ(Cmd(182), 1);
  EXPECT_EQ(Cmd(183), u'>');
  EXPECT_EQ(Cmd(184), 0x0000FF);
  Cmd(178, 0, 1, 0, 0);
  // 182 packs the two switches of 178 into one number, the first in the low word and the second in
  // the high word. 0 and 1 therefore give 65536.
  EXPECT_EQ(Cmd(182), 1 << 16);
  EXPECT_EQ(Cmd(183), 0);

  Load({"text"});
  EXPECT_EQ(Cmd(110, T(u"Title"), T(u"Text"), bikInfo | 0x300, bpRemain), 1);
  EXPECT_EQ(Cmd(113), 1);
  EXPECT_EQ(Editor->BalloonTitle(), u"Title");
  Cmd(111);
  EXPECT_EQ(Cmd(113), 0);
  // Here P4 holds the index, so the kind and bpRemain share P3: the kind is in the low byte and
  // bpRemain in the byte above. Command 110 has a parameter free for each.
  EXPECT_EQ(Cmd(112, 0, T(u"At index"), 0xFF | (bpRemain << 8), 2), 1);  // an unknown kind shows no icon
  EXPECT_EQ(Editor->BalloonText(), u"At index");
}

TEST_F(EditorCommands, CaesarAsksForItsShiftWhenGivenNone) {
  Load({"abc"});
  Select({0, 0}, {3, 0});
  Cmd(201, 2);
  EXPECT_EQ(Editor->GetLine(0), u"cde");
  EXPECT_EQ(UndoComments(*Editor).back(), u"Selection transformed (Caesar 2)");

  // Starts as true so that the check below also fails when the dialog never appears.
  bool okFor27 = true;
  // Has to be set up before the command, which does not return until its dialog is closed.
  WhenModal([&](QDialog* D) {
    auto* edit = D->findChild<QLineEdit*>("edit");
    auto* ok = D->findChild<QPushButton*>("ok");
    edit->setText("27");
    okFor27 = ok->isEnabled();
    edit->setText("-2");
    ok->click();
  });
  Select({0, 0}, {3, 0});
  // Zero is not a shift, so the dialog asks for one. It refuses 27, and the -2 confirmed in the
  // handler turns "cde" back into "abc".
  Cmd(201, 0);
  EXPECT_FALSE(okFor27);
  EXPECT_EQ(Editor->GetLine(0), u"abc");

  // Cancel ends the command.
  WhenModal([](QDialog* D) { D->reject(); });
  Select({0, 0}, {3, 0});
  Cmd(198, 0);
  EXPECT_EQ(Editor->GetLine(0), u"abc");
}

TEST_F(EditorCommands, InputBoxInsertsTheConfirmedText) {
  Load({"ab"});
  Editor->TextFile()->CaretPos().SetPoint(1, 0, false);
  QString title, shown;
  WhenModal([&](QDialog* D) {
    title = D->windowTitle();
    shown = D->findChild<QLineEdit*>("edit")->text();
    D->findChild<QLineEdit*>("edit")->setText("XY");
    D->findChild<QPushButton*>("ok")->click();
  });
  // The three texts are the title, the prompt and the preset value. The confirmed text goes in at
  // the caret between "a" and "b".
  Cmd(243, T(u"Insert"), T(u"Text to insert:"), T(u"start"));
  EXPECT_EQ(title, "Insert");
  EXPECT_EQ(shown, "start");
  EXPECT_EQ(Editor->GetLine(0), u"aXYb");
  WhenModal([](QDialog* D) { D->reject(); });
  // Runs with null for the texts; a cancelled dialog leaves the line as it is.
  Cmd(243);
  EXPECT_EQ(Editor->GetLine(0), u"aXYb");
}

TEST_F(EditorCommands, ReadOnlyMenusHideTheEditingItems) {
  Load({"text"});
  Select({0, 0}, {4, 0});
  QMenu* m = Refreshed();
  // Checked while the text can still be edited, so that the hidden item below is due to the
  // read-only mode.
  EXPECT_TRUE(Item(m, "Transform")->isVisible());
  Editor->SetEditMode(emReadOnly);
  m = Refreshed();
  for (const char* hidden : {"Cut", "Paste", "Clear", "Undo", "Redo", "Transform"})
    EXPECT_FALSE(Item(m, hidden)->isVisible()) << hidden;
  for (const char* shown : {"Copy", "Select all"}) EXPECT_TRUE(Item(m, shown)->isVisible()) << shown;
}

TEST_F(EditorCommands, BrowserMenuShowsNavigationAndPrint) {
  QMenu* m = Refreshed();
  for (const char* hidden : {"Back", "Forward", "Print..."}) EXPECT_FALSE(Item(m, hidden)->isVisible()) << hidden;
  EXPECT_TRUE(Item(m, "Allow caret beyond EOL")->isVisible());

  Editor->SetBrowserContextMenu(true);
  m = Refreshed();
  for (const char* shown : {"Back", "Forward", "Print..."}) EXPECT_TRUE(Item(m, shown)->isVisible()) << shown;
  EXPECT_FALSE(Item(m, "Allow caret beyond EOL")->isVisible());
  EXPECT_FALSE(Item(m, "Back")->isEnabled());  // no handler

  // The host decides for each navigation command whether it can be used; this handler allows 280
  // alone.
  Editor->OnNavRequestGetEnabled = [](void*, int32_t C, bool& AEnabled) { AEnabled = C == 280; };
  std::vector<int32_t> requests;
  Editor->OnNavRequest = [&](void*, int32_t C) { requests.push_back(C); };
  m = Refreshed();
  EXPECT_FALSE(Item(m, "Back")->isEnabled());
  EXPECT_TRUE(Item(m, "Forward")->isEnabled());
  Item(m, "Forward")->trigger();
  // The handler above left 281 disabled, yet the command run directly still reaches the host. The
  // predicate governs the menu item, not the command.
  Cmd(281);
  EXPECT_EQ(requests, (std::vector<int32_t>{280, 281}));
}

TEST_F(EditorCommands, BookmarkSubmenusFollowTheUsedBookmarks) {
  Load({"one", "two", "three"});
  QMenu* m = Refreshed();
  QMenu* go = Item(m, "Goto bookmark")->menu();
  // With no bookmark set the submenu holds one disabled placeholder instead of being empty.
  ASSERT_EQ(go->actions().size(), 1);
  EXPECT_EQ(go->actions()[0]->text(), "(No bookmarks set.)");
  EXPECT_FALSE(go->actions()[0]->isEnabled());
  EXPECT_EQ(Item(m, "Set bookmark")->menu()->actions().size(), Editor->BookmarkCount());

  Editor->TextFile()->CaretPos().SetPoint(2, 1, false);
  Item(m, "Set bookmark")->menu()->actions()[3]->trigger();  // bookmark 3 at the caret
  // Moves the caret away so that the jump back to 2,1 can be seen.
  Editor->TextFile()->CaretPos().SetPoint(0, 0, false);
  m = Refreshed();
  go = Item(m, "Goto bookmark")->menu();
  ASSERT_EQ(go->actions().size(), 1);
  // The item carries a whole command number: bookmark 3 in the high word and command 156 in the
  // low one, 3 * 65536 + 156 = 196764. One command thus serves all bookmarks.
  EXPECT_EQ(go->actions()[0]->data().toInt(), (3 << 16) + 156);
  EXPECT_TRUE(go->actions()[0]->text().endsWith("\tCtrl+3"));
  go->actions()[0]->trigger();
  EXPECT_EQ(Editor->CaretPos(), (TPoint{2, 1}));
  QMenu* clear = Item(m, "Clear bookmark")->menu();
  ASSERT_EQ(clear->actions().size(), 3);  // bookmark 3, separator, "Clear all"
  clear->actions()[2]->trigger();
  EXPECT_EQ(Editor->UsedBookmarkCount(), 0);
}

TEST_F(EditorCommands, ClassesSubmenuAssignsAndChecks) {
  Load({"one", "two"});
  Editor->LoadDefaultClasses();
  Editor->TextFile()->UseLineClasses = true;
  QMenu* m = Refreshed();
  ASSERT_TRUE(Item(m, "Classes")->isVisible());
  QMenu* classes = Item(m, "Classes")->menu();
  EXPECT_TRUE(classes->actions()[0]->isChecked());  // "No class"
  // Taken before the click, so the assigned class is compared with the record's own name and no
  // name is written into the test.
  const String name = Editor->GetClassRecord(1).Name;
  classes->actions()[3]->trigger();  // "No class", separator, class 0, class 1
  EXPECT_EQ(Editor->GetClass(0), name);
  m = Refreshed();
  classes = Item(m, "Classes")->menu();
  EXPECT_FALSE(classes->actions()[0]->isChecked());
  EXPECT_TRUE(classes->actions()[3]->isChecked());
}

TEST_F(EditorCommands, HostItemsGoLastAndKeepTheirState) {
  Load({"text"});
  QAction host("Host item");
  host.setEnabled(false);
  Editor->AddMenuItem(&host);
  // A null item must be ignored; the empty menu at the end of the test shows that it left nothing
  // behind.
  Editor->AddMenuItem(nullptr);
  // The menu is opened twice, because an item added again at each opening would show up only the
  // second time, as a count of 2.
  for (int shown = 0; shown < 2; ++shown) {
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(10, 10), Editor->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(Editor.get(), &request);
    QMenu* m = Editor->TextMenu();
    ASSERT_FALSE(m->actions().isEmpty());
    EXPECT_EQ(m->actions().last(), &host);
    // The refresh before showing sets the state of the editor's own items, but the host's disabled
    // item must stay disabled.
    EXPECT_FALSE(host.isEnabled());
    EXPECT_EQ(m->actions().count(&host), 1);
    m->hide();
  }
  Editor->RemoveMenuItem(&host);
  QMenu other;
  // After the removal there are no host items left to attach, so the other menu stays empty.
  Editor->AttachCustomMenuItems(&other);
  EXPECT_TRUE(other.actions().isEmpty());
}

// An item that is also a window's action (its shortcut works through the window) leaves only the menu it came
// from when the editor's menu takes it.
TEST_F(EditorCommands, AHostItemKeepsItsWindow) {
  Load({"text"});
  QWidget window;
  QAction item("Show source");
  window.addAction(&item);
  QMenu from;
  // The action now belongs to the window and to this menu at the same time, which QAction permits.
  // Taking it over must undo the second link and keep the first.
  from.addAction(&item);
  Editor->AddMenuItems(&from);
  QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(10, 10), Editor->mapToGlobal(QPoint(10, 10)));
  QApplication::sendEvent(Editor.get(), &request);
  QMenu* m = Editor->TextMenu();
  EXPECT_EQ(m->actions().count(&item), 1);
  m->hide();
  EXPECT_TRUE(window.actions().contains(&item)) << "the window lost the action and with it its shortcut";
  EXPECT_FALSE(from.actions().contains(&item));
}

TEST_F(EditorCommands, EnabledRulesFollowTheDocument) {
  Load({"one"});
  // A single line without a selection: these three commands have nothing to work on yet.
  EXPECT_FALSE(Editor->CommandEnabled(18));
  EXPECT_FALSE(Editor->CommandEnabled(205));
  EXPECT_FALSE(Editor->CommandEnabled(215));
  Load({"one", "two"});
  Select({0, 0}, {2, 1});
  EXPECT_TRUE(Editor->CommandEnabled(18));
  EXPECT_TRUE(Editor->CommandEnabled(205));
  // The high word is set aside before the rule is looked up, so 65738 is judged as command 202.
  EXPECT_TRUE(Editor->CommandEnabled(65738));
  Editor->TextFile()->CaretPos().CreateSelection({0, 0}, {2, 1}, stBlock);
  // The selection covers the same points as before, but as a block, which rules out 194 and still
  // allows 189.
  EXPECT_FALSE(Editor->CommandEnabled(194));
  EXPECT_TRUE(Editor->CommandEnabled(189));
  Editor->setEnabled(false);
  // A disabled control switches off even a command that the document and its selection would
  // permit.
  EXPECT_FALSE(Editor->CommandEnabled(18));
}
}  // namespace
