// Find with match navigation, replace all, sorting and filtering, the line edits and scripts of the editor control.
#include <functional>

#include "EditorFixture.h"

namespace {
// Exercises searching, replacing, scripts, sorting, filtering and line edits, checking the text or
// selection they leave and the comments they add to the undo history. Load and Select prepare the
// document, FindText starts a search with its three flags off, and Verb builds a script command
// from a number. FindText has to run before the navigation calls, which walk the matches it found.
// Tests that count undo steps call MakeUndoRoot first, so that the count starts from one entry.
class EditorFind : public TEditorTest {
 protected:
  // The first call places the caret without a selection, and the second extends from there, so the
  // caret ends at ATo.
  void Select(TPoint AFrom, TPoint ATo) {
    Editor->TextFile()->CaretPos().SetPoint(AFrom, false);
    Editor->TextFile()->CaretPos().SetPoint(ATo, true);
  }
  int32_t FindText(const char16_t* S) { return Editor->Find(MakeFindQuery(S, false, false, false)); }
  // A found match leaves the caret at its start and SelEndPos just past its last character.
  // Passing the same point twice checks that nothing is selected.
  void ExpectSelected(TPoint A, TPoint B) {
    EXPECT_EQ(Editor->CaretPos(), A);
    EXPECT_EQ(Editor->SelEndPos(), B);
  }
  static TEditorCommand Verb(int32_t AVerb, TScriptParam P1 = {}) {
    TEditorCommand c;
    c.Verb = AVerb;
    c.Param1 = P1;
    return c;
  }
};

TEST_F(EditorFind, NoMatchLeavesTheCaret) {
  Load({"alpha", "beta"});
  Editor->TextFile()->CaretPos().SetPoint(2, 1, false);
  EXPECT_EQ(FindText(u"zeta"), 0);
  // Find returns a count, so 0 means nothing found, while the navigation calls return a match
  // index from 0 and use -1 for none.
  EXPECT_EQ(Editor->FindFromTop(), -1);
  EXPECT_EQ(Editor->FindNext(), -1);
  ExpectSelected({2, 1}, {2, 1});
}

TEST_F(EditorFind, FromTopStartsOverThenGoesOnFromTheCaret) {
  Load({"ab ab", "xx ab"});
  Editor->TextFile()->GotoEOF();
  // Case is ignored, so "AB" finds match 0 at column 0 and match 1 at column 3 of the first line,
  // and match 2 at column 3 of the second.
  EXPECT_EQ(FindText(u"AB"), 3);
  EXPECT_TRUE(Editor->StartOver());
  // After a new search the first call ignores the caret, here at the end of the file, and takes
  // match 0. It also clears StartOver, so the next call goes on from the caret.
  EXPECT_EQ(Editor->FindFromTop(), 0);
  ExpectSelected({0, 0}, {2, 0});
  EXPECT_FALSE(Editor->StartOver());
  EXPECT_EQ(Editor->FindFromTop(), 1);
  ExpectSelected({3, 0}, {5, 0});
  EXPECT_EQ(Editor->FindNext(), 2);
  ExpectSelected({3, 1}, {5, 1});
  EXPECT_EQ(Editor->FindNext(), -1);
  // The failed FindNext neither wrapped round nor moved the caret, so going back from match 2
  // gives 1.
  EXPECT_EQ(Editor->FindPrevious(), 1);
  EXPECT_EQ(Editor->FindPrevious(), 0);
  EXPECT_EQ(Editor->FindPrevious(), -1);
  ExpectSelected({0, 0}, {2, 0});
  // A caret inside a match: the next one follows.
  Editor->TextFile()->CaretPos().SetPoint(4, 0, false);
  EXPECT_EQ(Editor->FindNext(), 2);
}

TEST_F(EditorFind, ReplaceAllIsOneNamedStep) {
  Load({"aXa"});
  Editor->MakeUndoRoot();
  EXPECT_EQ(Editor->ReplaceAll(MakeFindQuery(u"q", false, false, false), u"b", false), 0);
  // A replacement that finds nothing adds no undo step, so only the root is there.
  EXPECT_EQ(UndoComments(*Editor).size(), 1u);
  EXPECT_EQ(Editor->ReplaceAll(MakeFindQuery(u"a", false, false, false), u"b", false), 2);
  EXPECT_EQ(Editor->GetLine(0), u"bXb");
  EXPECT_EQ(UndoComments(*Editor).back(), u"Replaced 2 instance(s) of \"a\" by \"b\"");
  Editor->Undo();
  EXPECT_EQ(Editor->GetLine(0), u"aXa");

  Editor->SetSingleLine(true);
  EXPECT_EQ(Editor->ReplaceAll(MakeFindQuery(u"a\\na", false, false, true), u"b", false), 0);
  EXPECT_EQ(Editor->GetLine(0), u"aXa");
}

TEST_F(EditorFind, ScriptNumbersWithTheCounterAsOneStep) {
  Editor->MakeUndoRoot();
  // The single command runs three times with the counter starting at 1 and growing by 1. Command
  // 222 supplies the counter as the text to insert, so the passes write 1, 2 and 3 and leave the
  // counter at 4.
  Editor->RunScript({Verb(216, {ptCommand, 222})}, 3, 1, 1);
  EXPECT_EQ(Editor->PlainText(), u"123");
  EXPECT_EQ(Editor->ScriptCounter(), 4);
  EXPECT_EQ(Editor->EditorCommand(222), 4);
  EXPECT_FALSE(Editor->ScriptRunning());
  // The three insertions share one step, which is why a single Undo empties the document.
  EXPECT_EQ(UndoComments(*Editor), (std::vector<String>{u"Initial text", u"Script executed"}));
  EXPECT_EQ(Editor->NotificationCount(), 0);
  EXPECT_TRUE(Editor->Undo());
  EXPECT_EQ(Editor->PlainText(), u"");
}

TEST_F(EditorFind, AnAbortCommandStopsTheScript) {
  Load({"ab"});
  Editor->MakeUndoRoot();
  Editor->TextFile()->CaretPos().SetPoint(2, 0, false);
  // 217 fires at the end of the line, before the text that would follow it.
  Editor->RunScript({Verb(217), Verb(216, {ptConstant, 7})}, 5, 0, 1);
  EXPECT_EQ(Editor->PlainText(), u"ab");
  // Five passes were asked for, but the first one aborts, so the 7 is not inserted and the counter
  // does not advance from 0.
  EXPECT_EQ(Editor->ScriptCounter(), 0);
  EXPECT_EQ(UndoComments(*Editor).back(), u"Script partially executed before being aborted");

  // A command that raises ends the script after its final steps: 208 with null clears the comparer, so 206
  // refuses to sort.
  Editor->AddLine(u"cd");
  EXPECT_ANY_THROW(Editor->RunScript({Verb(221, {ptConstant, 9}), Verb(208), Verb(206)}, 1, 0, 0));
  EXPECT_FALSE(Editor->ScriptRunning());
  // Command 221 set the counter to 9 before the failure. The step between passes is 0, so the
  // value shows that the earlier command took effect although the script threw.
  EXPECT_EQ(Editor->ScriptCounter(), 9);
  EXPECT_EQ(UndoComments(*Editor).back(), u"Script executed");
  EXPECT_EQ(Editor->NotificationCount(), 0);
}

TEST_F(EditorFind, SortChecksItsComparer) {
  Load({"pear", "Apple", "fig"});
  Editor->MakeUndoRoot();
  // Without a selection, or with a range of one line, sorting returns false and adds no undo step.
  EXPECT_FALSE(Editor->SortSelection());
  EXPECT_FALSE(Editor->Sort(1, 1));
  EXPECT_EQ(UndoComments(*Editor).size(), 1u);
  EXPECT_TRUE(Editor->Sort());
  EXPECT_EQ(Editor->LineArray(), (std::vector<String>{u"Apple", u"fig", u"pear"}));
  EXPECT_EQ(UndoComments(*Editor).back(), u"Sorted lines");
  Editor->SetSortReverseOrder(true);
  Select({0, 1}, {1, 2});
  EXPECT_TRUE(Editor->SortSelection());
  EXPECT_EQ(Editor->LineArray(), (std::vector<String>{u"Apple", u"pear", u"fig"}));

  // This comparer says that a comes after b and also b after a. Such an answer gives no order, and
  // Sort throws instead of using it.
  Editor->SetLineComparer([](const String&, const String&) { return 1; });
  EXPECT_ANY_THROW(Editor->Sort());
  Editor->SetLineComparer(nullptr);
  EXPECT_ANY_THROW(Editor->Sort());
  // The root and the two successful sorts make three; the calls that threw added nothing.
  EXPECT_EQ(UndoComments(*Editor).size(), 3u);
}

TEST_F(EditorFind, FilterKeepsOrRemovesTheMatches) {
  Load({"apple", "Apricot", "pear"});
  Editor->Filter(u"", u"ap", u"", false, false);
  EXPECT_EQ(Editor->LineArray(), (std::vector<String>{u"apple", u"Apricot"}));
  EXPECT_EQ(UndoComments(*Editor).back(), u"Lines filtered");
  // With both flags on, "ap" no longer matches "Apricot" and the matching lines are removed
  // instead of kept, so only "apple" goes.
  Editor->Filter(u"", u"ap", u"", true, true);
  EXPECT_EQ(Editor->LineArray(), (std::vector<String>{u"Apricot"}));
}

TEST_F(EditorFind, LineEditsNameTheirSteps) {
  struct TCase {
    std::vector<std::string> Lines;
    TPoint From, To;
    std::function<void(TTextEditor&)> Edit;
    std::vector<std::string> After;
    const char16_t* Step;  // null: no step
  };
  // The indent rows move by two spaces at a time, except the last, which strips all four. Filling
  // an empty selection changes nothing and must not leave a step.
  const TCase cases[] = {
      {{"ab"}, {0, 0}, {2, 0}, [](TTextEditor& E) { E.SurroundText(u"(", u")"); }, {"(ab)"},
       u"Selection surrounded by \"(\" and \")\""},
      {{"ab"}, {0, 0}, {2, 0}, [](TTextEditor& E) { E.FillWithChar(u'*'); }, {"**"},
       u"Filled selection with character *"},
      {{"ab"}, {0, 0}, {0, 0}, [](TTextEditor& E) { E.FillWithChar(u'*'); }, {"ab"}, nullptr},
      {{"a", "b"}, {0, 0}, {0, 0}, [](TTextEditor& E) { E.SwapLinesBelow(); }, {"b", "a"}, u"Lines swapped"},
      {{"a", "b"}, {0, 1}, {0, 1}, [](TTextEditor& E) { E.SwapLinesAbove(); }, {"b", "a"}, u"Lines swapped"},
      {{"a"}, {0, 0}, {0, 0}, [](TTextEditor& E) { E.AddIndent(); }, {"  a"}, u"Indent increased"},
      {{"    a"}, {0, 0}, {0, 0}, [](TTextEditor& E) { E.RemoveIndent(); }, {"  a"}, u"Indent decreased"},
      {{"    a"}, {0, 0}, {0, 0}, [](TTextEditor& E) { E.RemoveAllIndent(); }, {"a"}, u"Indent removed"},
  };
  for (const TCase& c : cases) {
    Load(c.Lines);
    // Every row starts with a history of one entry, so a size of 1 after the edit proves that no
    // step was added.
    Editor->MakeUndoRoot();
    Select(c.From, c.To);
    c.Edit(*Editor);
    std::vector<String> after;
    for (const std::string& l : c.After) after.push_back(U(l));
    EXPECT_EQ(Editor->LineArray(), after) << c.Lines[0];
    const std::vector<String> steps = UndoComments(*Editor);
    if (c.Step) {
      EXPECT_EQ(steps.back(), String(c.Step));
    } else {
      EXPECT_EQ(steps.size(), 1u) << c.Lines[0];
    }
  }
}
}  // namespace
