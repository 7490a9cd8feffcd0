// The identifier search pop-up: the identifier of a line, the population (trimmed filter, caption, kernel order,
// the line selected), typing into the filter, the kind menu, F1, and an empty list.
#include <QAction>
#include <QMenu>
#include <QTest>

#include "IdentSearch.h"
#include "ProgEditorFixture.h"
#include "QBKernel.h"
#include "TextEditor.h"

namespace {

// Drives the identifier pop-up mostly without showing it: a real kernel supplies the names, the
// tests set the filter and the kinds, and key presses go straight to the form's handlers. Each
// change of filter or kinds fills the list again, which in turn decides the window title and the
// selected identifier. The last test runs the real modal call instead and acts as its user from a
// timer. Filter and kinds persist in the form between calls, so the order of steps within a test
// matters.
TEST(IdentSearchItems, TheIdentifierEndsAtTheFirstUnicodeWhiteSpace) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"sin (function)", u"sin"}, {u"x\u00A0(variable)", u"x"}, {u"y\u2003(constant)", u"y"},
      {u"f\t(user-defined function)", u"f"}, {u"alone", u"alone"}, {u"", u""}, {u"a\u2028b", u"a"}};
  for (const auto& [item, ident] : cases) EXPECT_EQ(ItemIdent(item), ident);
}

// Members are destroyed in reverse order, so Form goes before its parent Owner. The other way
// round Owner would delete the form and the unique_ptr would delete it a second time.
class IdentSearchTest : public ::testing::Test {
 protected:
  TQBKernel Kernel;
  QWidget Owner;
  std::unique_ptr<TIdentSearchForm> Form;

  // Defines one name of each user-made kind before the form exists: MyValue holds a number and is
  // listed as a variable, MyFunction holds a mapping and is listed as a user-defined function. The
  // filter "my" therefore finds exactly these two.
  void SetUp() override {
    Kernel.Evaluate(u"MyValue \u2254 5");
    Kernel.Evaluate(u"MyFunction \u2254 x \u21A6 x + 1");
    Form = std::make_unique<TIdentSearchForm>(&Owner);
    Form->Kernel = &Kernel;
    Form->Types = TQBKernel::AllIdentTypes;
  }
  void Populate(const String& AFilter) {
    Form->Filter = AFilter;
    Form->PopulateListBox();
  }
  std::vector<String> Lines() const {
    std::vector<String> l;
    for (int32_t i = 0; i < Form->lb->LineCount(); ++i) l.push_back(Form->lb->GetLine(i));
    return l;
  }
  String Selected() const { return Form->SelectedIdent(); }
  // Works on a copy of the key, so a caller cannot see whether the form consumed it. Tests that
  // check this call ListBoxKeyPress with a variable of their own.
  void Press(char16_t AKey) { Form->ListBoxKeyPress(AKey); }
};

TEST_F(IdentSearchTest, ThePopulationTrimsTheFilterListsEveryKindInOrderAndSelectsTheFirstBeginning) {
  Populate(u"  sin ");
  EXPECT_EQ(Form->Filter, u"sin");
  EXPECT_EQ(Form->windowTitle(), "Identifiers: sin");
  const auto lines = Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0], u"sin (function)") << "names only containing the filter come earlier";
  EXPECT_EQ(Selected(), u"sin");
  Populate(u"my");
  EXPECT_EQ(Lines(), (std::vector<String>{u"MyValue (variable)", u"MyFunction (user-defined function)"}));
  EXPECT_EQ(Selected(), u"MyValue") << "matching ignores case";
  Populate(u"");
  EXPECT_EQ(Form->windowTitle(), "Identifiers");
  EXPECT_EQ(Form->lb->ListBoxItemIndex(), 0);
}

TEST_F(IdentSearchTest, TypingEditsTheFilterAndRepopulatesOnlyOnAChange) {
  Populate(u"sq");
  char16_t key = u'r';
  Form->ListBoxKeyPress(key);
  EXPECT_EQ(key, 0) << "the list never sees the character";
  EXPECT_EQ(Form->windowTitle(), "Identifiers: sqr");
  Press(u' ');
  EXPECT_EQ(Form->Filter, u"sqr") << "a blank is trimmed away";
  // Character 8 is backspace. Three presses empty "sqr"; the fourth meets an empty filter and must
  // leave it empty.
  Press(8);
  Press(8);
  Press(8);
  Press(8);
  EXPECT_EQ(Form->Filter, u"");
  EXPECT_EQ(Form->windowTitle(), "Identifiers");
  char16_t enter = 13;
  Form->ListBoxKeyPress(enter);
  EXPECT_EQ(enter, 13) << "control characters are the list's";
  // Backspace is taken at key-down: the list's own handling never runs.
  Populate(u"ab");
  uint16_t back = VK_BACK;
  Form->ListBoxKeyDown(back);
  EXPECT_EQ(back, 0);
  EXPECT_EQ(Form->Filter, u"a");
}

TEST_F(IdentSearchTest, TheKindMenuSwitchesKindsAndShowsThemOnOpening) {
  // Starts with user-defined functions alone, a kind that has no menu item of its own.
  Form->Types = TQBKernel::IdentTypeBit(TQBKernel::itFcnVariable);
  Populate(u"my");
  QMenu menu;
  Form->pmList = &menu;
  Form->miVariables = menu.addAction("Show variables");
  Form->miFunctions = menu.addAction("Show functions");
  Form->miOperators = menu.addAction("Show operators ");
  for (QAction* a : menu.actions()) a->setCheckable(true);
  Form->miVariables->setData(static_cast<int>(TQBKernel::itVariable));
  Form->miFunctions->setData(static_cast<int>(TQBKernel::itFunction));
  Form->pmListPopup();
  EXPECT_FALSE(Form->miVariables->isChecked()) << "a user-defined function alone marks nothing";
  Form->ToggleIdentType(Form->miVariables);
  EXPECT_EQ(Form->Types, TQBKernel::IdentTypeBit(TQBKernel::itVariable) | TQBKernel::IdentTypeBit(TQBKernel::itFcnVariable));
  EXPECT_EQ(Lines().size(), 2u);
  // Variables and user-defined functions are both shown here, and switching variables off removes
  // both bits, which leaves 0.
  Form->ToggleIdentType(Form->miVariables);
  EXPECT_EQ(Form->Types, 0);
  EXPECT_EQ(Selected(), u"") << "nothing listed, nothing selected";
  Form->ToggleIdentType(Form->miFunctions);
  EXPECT_EQ(Form->Types, TQBKernel::IdentTypeBit(TQBKernel::itFunction));
  // The menu is local to this test and dies before the form, so the form must not keep its
  // address.
  Form->pmList = nullptr;
}

TEST_F(IdentSearchTest, F1OpensTheSelectedTopicAndAnEmptyListOffersNothing) {
  std::vector<String> topics;
  IdentSearchOpenTopic = [&](const String& ATopic) { topics.push_back(ATopic); };
  Populate(u"sqrt");
  uint16_t f1 = VK_F1;
  Form->ListBoxKeyDown(f1);
  Populate(u"zzzq");
  EXPECT_EQ(Form->windowTitle(), "Identifiers: zzzq");
  EXPECT_EQ(Form->lb->ListBoxItemIndex(), -1);
  Form->ListBoxKeyDown(f1);
  // The hook outlives this test but refers to the local topics, so it is removed before they go.
  IdentSearchOpenTopic = nullptr;
  EXPECT_EQ(topics, (std::vector<String>{u"sqrt"}));
}

TEST(IdentSearchModal, EscapeAndAnEmptyListReturnNothingAndEnterTheChoice) {
  TQBKernel kernel;
  QWidget owner;
  // SearchIdentifier blocks in its modal loop, so a timer plays the user from inside that loop. It
  // stops before acting, so that AUser runs once, and rejects a form that is still open
  // afterwards; otherwise the call would not return.
  auto run = [&](const char16_t* AFilter, std::function<void(TIdentSearchForm&)> AUser) {
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (auto* f = dynamic_cast<TIdentSearchForm*>(QApplication::activeModalWidget())) {
        poll.stop();
        AUser(*f);
        if (f->isVisible()) f->reject();
      }
    });
    poll.start(5);
    return SearchIdentifier(&owner, kernel, TQBKernel::AllIdentTypes, AFilter);
  };
  EXPECT_EQ(run(u"sqr", [](TIdentSearchForm& F) { QTest::keyClick(F.lb, Qt::Key_Return); }), u"sqr");
  EXPECT_EQ(run(u"sqr", [](TIdentSearchForm& F) { QTest::keyClick(F.lb, Qt::Key_Escape); }), u"");
  EXPECT_EQ(run(u"zzzq", [](TIdentSearchForm& F) { QTest::keyClick(F.lb, Qt::Key_Return); }), u"");
}

}  // namespace
