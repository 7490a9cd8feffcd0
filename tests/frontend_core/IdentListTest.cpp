// The identifier panel's logic on a real kernel: the rows of a fresh kernel with and without system symbols, the
// operators, variables after evaluations, a store held by another thread, and the delete and rename plans and
// texts.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "IdentList.h"

namespace {

using TRowTexts = std::vector<std::string>;

// Joins each row's three texts as "name|type|value" in UTF-8, so whole lists compare as plain
// strings and print legibly on failure. A row without a value keeps its second bar, which is why
// later checks look for a trailing "|".
TRowTexts Texts(const TIdentRows& ARows) {
  TRowTexts r;
  for (const auto& row : ARows) {
    const TIdentRowTexts t = IdentRowTexts(row);
    r.push_back(Utf16ToUtf8(t.Name + u"|" + t.Type + u"|" + t.Value));
  }
  return r;
}

class IdentListTest : public ::testing::Test {
 protected:
  TQBKernel Kernel;
  void SetUp() override { Kernel.Init(); }
  // An unreadable store is recorded as a failure and yields an empty list instead of dereferencing
  // an empty optional. The calling test runs on, so it must check the size before it uses front(),
  // back() or an index.
  TIdentRows Read(TQBKernel::TIdentTypes AKinds, bool AHideSystem = true) {
    std::optional<TIdentRows> rows = ReadIdents(Kernel, AKinds, AHideSystem);
    EXPECT_TRUE(rows);
    return rows ? *rows : TIdentRows{};
  }
};

TEST_F(IdentListTest, AFreshKernelShowsTheConstantsWithoutTheSystemSymbols) {
  // The three flags select variables, functions and operators, in that order.
  const TIdentRows rows = Read(IdentKinds(true, false, false));
  EXPECT_EQ(Texts(rows), (TRowTexts{"e|real number|2.71828182846", "π|real number|3.14159265359",
                                    "ℎ|real number|6.62607015⋅10^−34", "ℏ|real number|1.05457181765⋅10^−34"}));
  EXPECT_EQ(IdentCountText(rows.size()), u"4 identifier(s)");
  const TIdentRows all = Read(IdentKinds(true, false, false), false);
  // The difference of 7 equals the number of names looked up below, so one more system symbol
  // fails here even when all seven are found.
  EXPECT_EQ(all.size(), rows.size() + 7);
  std::vector<String> names;
  for (const auto& r : all) names.push_back(r.Name);
  for (const char16_t* n : {u"i", u"false", u"true", u"otherwise", u"\u2205", u"\u00B6", u"\u221E"})
    EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << Utf16ToUtf8(n);
}

TEST_F(IdentListTest, OperatorsAndFunctions) {
  TRowTexts plus, minus;
  for (const std::string& t : Texts(Read(IdentKinds(false, false, true)))) {
    // The bar is part of the prefix, so an operator whose name merely begins with "+" is not
    // counted.
    if (t.starts_with("+|")) plus.push_back(t);
    if (t.starts_with("\u2212|")) minus.push_back(t);
  }
  // The list holds one row per definition, not per name: two prefix rows with identical texts both
  // stay.
  EXPECT_EQ(plus, (TRowTexts{"+|prefix|identity", "+|prefix|identity", "+|infix|add"}));
  EXPECT_EQ(minus.size(), 3u);
  // Functions first, each a "function" without value, then the variables.
  const TIdentRows rows = Read(IdentKinds(true, true, false));
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front().IdentType, TQBKernel::itFunction);
  EXPECT_EQ(IdentRowTexts(rows.front()).Type, u"function");
  EXPECT_EQ(IdentRowTexts(rows.front()).Value, u"");
  EXPECT_TRUE(IsVariableRow(rows.back()));
}

TEST_F(IdentListTest, VariablesAfterEvaluations) {
  Kernel.Evaluate(u"a \u2254 42");
  TRowTexts rows = Texts(Read(IdentKinds(true, false, false)));
  ASSERT_GE(rows.size(), 2u);
  // One assignment gives two rows, because the result is also stored in "ans".
  EXPECT_EQ(rows[0], "a|integer|42");
  EXPECT_EQ(rows[1], "ans|integer|42");
  Kernel.Evaluate(u"d \u2254 now()");
  // This has to be the last evaluation: "ans" then holds the function too and moves to the end
  // beside "f".
  Kernel.Evaluate(u"f \u2254 (x \u21A6 x^2)");
  rows = Texts(Read(IdentKinds(true, false, false)));
  bool dateTime = false;
  // The value of now() differs on every run, so only name and type are compared.
  for (const std::string& r : rows) dateTime |= r.starts_with("d|DateTime|");
  EXPECT_TRUE(dateTime) << ::testing::PrintToString(rows);
  // Variables holding a user-defined function ("ans" now too) come last, without a value.
  ASSERT_GE(rows.size(), 2u);
  EXPECT_TRUE(rows[rows.size() - 2].starts_with("ans|") && rows[rows.size() - 2].ends_with("|")) << rows[rows.size() - 2];
  EXPECT_TRUE(rows.back().starts_with("f|") && rows.back().ends_with("|")) << rows.back();
}

TEST_F(IdentListTest, AStoreHeldElsewhereLeavesTheListAsItIs) {
  std::mutex m;
  std::condition_variable cv;
  bool held = false, done = false;
  std::thread holder([&] {
    TQBKernel::TLockInfo lock;
    Kernel.LockObjStore(lock);
    std::unique_lock<std::mutex> g(m);
    held = true;
    cv.notify_all();
    // Waiting releases the mutex but not the store, so the main thread can go on while the store
    // stays locked.
    cv.wait(g, [&] { return done; });
    Kernel.UnlockObjStore(lock);
  });
  {
    std::unique_lock<std::mutex> g(m);
    cv.wait(g, [&] { return held; });
  }
  // The holder lets go only after done is set below, so a read that waited for the store would
  // hang here. EXPECT rather than ASSERT matters too: returning early would destroy a thread that
  // is still joinable, which ends the process.
  EXPECT_FALSE(ReadIdents(Kernel, IdentKinds(true, false, false), true));
  {
    std::lock_guard<std::mutex> g(m);
    done = true;
  }
  cv.notify_all();
  // After the join the store has been unlocked, so the next read cannot race with the holder.
  holder.join();
  EXPECT_TRUE(ReadIdents(Kernel, IdentKinds(true, false, false), true));
}

TEST(IdentListTexts, StructureTypeNames) {
  // Only the exact, case-sensitive wrapping with its closing quote is removed; any other text
  // comes back unchanged.
  EXPECT_EQ(StripStructureTypeName(u"structure of type \"Date\""), u"Date");
  EXPECT_EQ(StripStructureTypeName(u"structure of type \"\""), u"");
  EXPECT_EQ(StripStructureTypeName(u"Structure of type \"Date\""), u"Structure of type \"Date\"");
  EXPECT_EQ(StripStructureTypeName(u"structure of type \"Date"), u"structure of type \"Date");
  EXPECT_EQ(StripStructureTypeName(u"integer"), u"integer");
}

TQBKernel::TIdentInfo Var(const char16_t* AName, bool AProtected, const char16_t* APreview = u"1") {
  TQBKernel::TIdentInfo r = TQBKernel::TIdentInfo::CreateVar(TQBKernel::itVariable, AName,
                                                             AProtected ? IdentAttribBit(iaProtected) : 0, u"integer",
                                                             nullptr);
  r.Preview = APreview;
  return r;
}

TEST(IdentListCommands, DeletePlans) {
  // Index 0 is a function, 1 and 3 are protected, and 2 is the only row that can be deleted.
  const TIdentRows rows = {TQBKernel::TIdentInfo::CreateFcn(u"sin"), Var(u"\u03C0", true), Var(u"a", false, u"42"),
                           Var(u"e", true)};
  // With at least one deletable row in the selection, the protected one is dropped without a
  // message.
  TIdentDeletePlan p = PlanDelete(rows, {1, 2});
  EXPECT_EQ(p.Names, std::vector<String>{u"a"});
  EXPECT_EQ(p.Previews, std::vector<String>{u"42"});
  EXPECT_TRUE(p.ProtectedMessage.empty());
  EXPECT_EQ(PlanDelete(rows, {1}).ProtectedMessage, u"The selected variable is protected and cannot be deleted.");
  EXPECT_EQ(PlanDelete(rows, {1, 3}).ProtectedMessage,
            u"All of the selected variables are protected and cannot be deleted.");
  p = PlanDelete(rows, {0});
  EXPECT_TRUE(p.Names.empty() && p.ProtectedMessage.empty()) << "functions are skipped without a word";
  // Index 4 is one past the last row; it aborts the whole plan, so even the valid index 2
  // contributes no name.
  p = PlanDelete(rows, {2, 4});
  EXPECT_TRUE(p.Abort);
  EXPECT_TRUE(p.Names.empty());

  EXPECT_EQ(DeleteCommandText({u"a", u"b"}), u"try(delete(a)); try(delete(b))");
  try {
    // One invalid name makes the whole call throw, although "a" before it is valid.
    DeleteCommandText({u"a", u"\u00B6"});
    ADD_FAILURE() << "no error";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), u"\"\u00B6\" is not a valid identifier.");
  }
  // The existence check comes first so that an existing "b" is not overwritten, and "a" is deleted
  // only after it has been copied. Quotes inside the message are doubled.
  EXPECT_EQ(RenameCommandText(u"a", u"b"),
            u"if(succeeded(b), error(\"There already exists a variable named \"\"b\"\".\")); b \u2254 a; delete(a)");
}

TEST(IdentListCommands, MenuEnabling) {
  const TIdentRows rows = {TQBKernel::TIdentInfo::CreateFcn(u"sin"), Var(u"a", false)};
  const struct {
    std::vector<int32_t> Selected;
    int32_t ItemIndex;
    bool Variable, Single, Delete;
  } cases[] = {
      {{}, -1, false, false, false}, {{0, 1}, 0, false, false, true}, {{0}, 0, false, true, true},
      {{1}, 1, true, true, true},    {{1}, -1, false, false, true},   {{1}, 5, false, false, true},
  };
  // Delete needs just a non-empty selection, even of a function. The variable commands need
  // exactly one selected row that is a variable, and an item index pointing at it: with row 1
  // selected, -1 and 5 leave only Delete.
  for (const auto& c : cases) {
    const TIdentMenuEnabling e = IdentMenuEnabling(rows, c.Selected, c.ItemIndex);
    // Together with the "or" below, this pins all four flags to the same expected value.
    EXPECT_EQ(e.Open && e.Rename && e.SaveAs && e.CopyValue, c.Variable) << c.ItemIndex;
    EXPECT_EQ(e.Open || e.Rename || e.SaveAs || e.CopyValue, c.Variable) << c.ItemIndex;
    EXPECT_EQ(e.Insert && e.CopyName, c.Single) << c.ItemIndex;
    EXPECT_EQ(e.Delete, c.Delete) << c.ItemIndex;
  }
}

}  // namespace
