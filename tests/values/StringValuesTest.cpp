// String values: registry record, display texts with cut and quoting, characters, parts, order, hash and algorithms.
#include <gtest/gtest.h>

#include <set>

#include "QBRandom.h"
#include "TestValues.h"

namespace {

// The result is a unique_ptr, so a temporary made here is freed at the end of the expression that
// uses it.
std::unique_ptr<TQuorbexString> Str(const String& s) { return NewString(s); }

std::string TextOf(const TQBObjectPtr& v) { return U8(v->ToString()); }

// Starts from a copy of the default options and changes only the string part, leaving the shared
// defaults untouched.
TFormatOptions WithStringLimit(int32_t AMaxLen, bool AQuoted) {
  TFormatOptions o = DefaultFormatOptions;
  o.Strings.MaxLen = AMaxLen;
  o.Strings.Quoted = AQuoted;
  return o;
}

}  // namespace

TEST(StringValues, Registration) {
  const TQuorbexObjectClassData& d = QBOClassData(TQuorbexString::StaticClass());
  EXPECT_EQ(U8(d.ClassTypeName), "string");
  EXPECT_EQ(d.ClassFlags, QBO_VALUE | QBO_ORDERED);
  // Must stop the test on failure, as the fixed index 14 below would otherwise read past a shorter
  // list. The list's order matters too: first, fifteenth and last entries are compared by
  // position.
  ASSERT_EQ(d.ExportExts.size(), 35u);
  EXPECT_EQ(U8(d.ExportExts.front()), "txt");
  EXPECT_EQ(U8(d.ExportExts[14]), "xhtml");
  EXPECT_EQ(U8(d.ExportExts.back()), "ps1");
  // The lookup ignores the case of the extension: "PS1" finds the registered "ps1".
  EXPECT_EQ(QBOClassByFileName(u"Setup.PS1"), TQuorbexString::StaticClass());
  EXPECT_EQ(QBOClassByFileName(u"unit.pas"), TQuorbexString::StaticClass());
  // A refusal of the base class names the registry type.
  EXPECT_OBJ_ERROR(Str(u"a")->UnaryMinus(), "Cannot compute unary minus of an object of type \"string\".");
  EXPECT_OBJ_ERROR(Str(u"ba")->Sort(), "An object of type \"string\" cannot be sorted using this type of comparer.");
}

TEST(StringValues, DisplayTexts) {
  // One unit longer than the default display limit of 1000, so the default form must cut exactly
  // one character.
  const String long1001(1001, u'x');
  const struct {
    String Text;
    // A limit of 0 means that the value has none of its own, and the limit of the options applies.
    int32_t MaxLen;
    const TFormatOptions* Options;
    const char* Multi;
    // Differs from the multiline text only where CR LF stands: the pair becomes one ↲, while a
    // lone CR or LF stays as it is.
    const char* Single;
  } cases[] = {
      {u"abcdefgh", 5, &DefaultFormatOptions, "abcde…", "abcde…"},
      // The input form reads back as the whole string: the display length does not cut it.
      {u"abcdefgh", 5, &InputFormatOptions, "\"abcdefgh\"", "\"abcdefgh\""},
      {u"abcde", 5, &DefaultFormatOptions, "abcde", "abcde"},
      {u"", 0, &InputFormatOptions, "\"\"", "\"\""},
      {u"\"", 0, &InputFormatOptions, "\"\"\"\"", "\"\"\"\""},
      {u"a\"b", 0, &PlainFormatOptions, "\"a\"\"b\"", "\"a\"\"b\""},
      // Doubled quotes do not count against the limit.
      {u"\"\"\"x", 3, &DefaultFormatOptions, "\"\"\"…", "\"\"\"…"},
      {u"\"\"\"x", 3, &InputFormatOptions, "\"\"\"\"\"\"\"x\"", "\"\"\"\"\"\"\"x\""},
      {u"a\r\nb", 0, &DefaultFormatOptions, "a\r\nb", "a↲b"},
      {u"a\r\nb", 0, &InputFormatOptions, "\"a\r\nb\"", "\"a↲b\""},
      {u"a\nb\rc\td", 0, &InputFormatOptions, "\"a\nb\rc\td\"", "\"a\nb\rc\td\""},
      // A cut between CR and LF leaves a lone CR.
      {u"ab\r\ncd", 3, &DefaultFormatOptions, "ab\r…", "ab\r…"},
  };
  for (const auto& c : cases) {
    TQuorbexString s(c.Text);
    s.SetMaxLen(c.MaxLen);
    EXPECT_EQ(U8(s.GetAsMultilineText(*c.Options)), c.Multi) << U8(c.Text);
    // The cut comes before the line break is replaced. With limit 3, "ab\r\ncd" is cut to "ab\r",
    // and the CR without its LF is no longer a pair to show as ↲.
    EXPECT_EQ(U8(s.GetAsSingleLineText(*c.Options)), c.Single) << U8(c.Text);
  }
  TQuorbexString big(long1001);
  EXPECT_EQ(big.GetAsSingleLineText(DefaultFormatOptions), String(1000, u'x') + u"…");
  EXPECT_EQ(big.ToInputString(), u"\"" + long1001 + u"\"");
  // The options' limit applies when the value's own is not positive.
  big.SetMaxLen(-3);
  // Quoting alone does not prevent the cut: with these options the text is shortened to 2
  // characters and the ellipsis stands inside the quotes. Only the input form shows the whole
  // string.
  EXPECT_EQ(big.GetAsSingleLineText(WithStringLimit(2, true)), u"\"xx…\"");
  // 1000 characters and the ellipsis make 1001.
  EXPECT_EQ(TQuorbexString(String(3000, u'y')).ToPreviewString().size(), 1001u);
  // The input string is the single-line form: the quote is doubled and the line break shown as ↲.
  // ToString below returns the text unchanged.
  EXPECT_EQ(U8(TQuorbexString(u"a\"\r\nb").ToInputString()), "\"a\"\"↲b\"");
  EXPECT_EQ(U8(TQuorbexString(u"x\r\ny").ToString()), "x\r\ny");
}

TEST(StringValues, CopiesDropTheDisplayLimit) {
  TQuorbexString s(u"abcdef");
  // The limit affects only how the value is displayed; the stored text stays whole, as the clone's
  // text shows.
  s.SetMaxLen(2);
  EXPECT_EQ(s.GetMaxLen(), 2);
  const TQBObjectPtr c = s.Clone();
  EXPECT_EQ(c->GetMaxLen(), 0);
  EXPECT_EQ(TQuorbexString(s).GetMaxLen(), 0);
  EXPECT_EQ(TextOf(c), "abcdef");
  // The copy constructor doubles as the conversion of any value to its plain text.
  EXPECT_EQ(U8(TQuorbexString(TQuorbexInteger(-42)).Value()), "-42");
  EXPECT_EQ(U8(TQuorbexString(*List(Str(u"a"), NewInteger(1))).Value()), U8(List(Str(u"a"), NewInteger(1))->ToString()));
  TQuorbexString a(u"ab"), b(u""), c2(u"cde");
  EXPECT_EQ(U8(TQuorbexString::Concat({&a, &b, &c2})->Value()), "abcde");
  // Concatenating nothing gives an empty string object, not null.
  EXPECT_EQ(TQuorbexString::Concat({})->Value(), u"");
}

TEST(StringValues, CharactersByIndex) {
  // Indexes start at 1, and negative ones count from the end, so for three characters 1 to 3 and
  // -3 to -1 are valid. 0 never is.
  TQuorbexString s(u"abc");
  EXPECT_EQ(s.GetValueCount(), 3);
  EXPECT_EQ(TextOf(s.GetValue(-1)), "c");
  EXPECT_EQ(TextOf(s.GetValue(1)), "a");
  EXPECT_TRUE(s.GetValue(2)->Is<TQuorbexString>());
  EXPECT_OBJ_ERROR(s.GetValue(0), "Index 0 out of bounds.");
  EXPECT_OBJ_ERROR(s.GetValue(4), "Index 4 out of bounds.");
  EXPECT_OBJ_ERROR(s.GetValue(-4), "Index -4 out of bounds.");
  // The two writes turn "abc" into "abz" and then into "\"bz".
  s.SetValue(-1, Str(u"z"));
  s.SetValue(1, Str(u"\""));
  EXPECT_EQ(U8(s.Value()), "\"bz");
  // The new value must be a string of exactly one character. The integer 5 is refused below
  // although its text has one character, and the later check shows that no refused call changed
  // the text.
  EXPECT_OBJ_ERROR(s.SetValue(1, Str(u"xy")),
                   "A character was expected, but an object of type \"string\" given, when setting a character in a "
                   "string.");
  EXPECT_OBJ_ERROR(s.SetValue(1, NewInteger(5)),
                   "A character was expected, but an object of type \"integer\" given, when setting a character in a "
                   "string.");
  EXPECT_OBJ_ERROR(s.SetValue(9, Str(u"q")), "Index 9 out of bounds.");
  EXPECT_EQ(U8(s.Value()), "\"bz");
  // Subscripts of the language reach the characters through the base protocol.
  TQuorbexInteger two(2);
  EXPECT_EQ(TextOf(s.GetSubscriptedValue(TSubscript(&two))), "b");
  EXPECT_EQ(TextOf(s.GetSubscriptedValue(TSubscript(TSubscriptKind::skLast, 0))), "z");
  s.SetSubscript(TSubscript(TSubscriptKind::skFirst, 0), Str(u"A"));
  EXPECT_EQ(U8(s.Value()), "Abz");
  // The list holds one string of length 1 for each character, in order.
  EXPECT_TRUE(s.ToList()->Equals(List(Str(u"A"), Str(u"b"), Str(u"z")).get()));
}

TEST(StringValues, Parts) {
  const TQuorbexString s(u"abcde");
  // Counts and bounds are clamped, not refused: First(9) gives the whole text and First(-1) an
  // empty one. Part takes inclusive bounds starting at 1. Part(0, 2) spans three positions, so
  // moving its start to 1 gives "abc". The span from INT32_MIN to INT32_MAX holds 2^32 positions,
  // more than 32 bits can count. Index lists may repeat and reorder characters, and ranges have a
  // step and may count from the end.
  const struct {
    TQBObjectPtr Result;
    const char* Expected;
  } cases[] = {
      {s.First(2), "ab"},       {s.First(0), ""},         {s.First(-1), ""},        {s.First(9), "abcde"},
      {s.Last(2), "de"},        {s.Last(0), ""},          {s.Last(9), "abcde"},     {s.Part(2, 4), "bcd"},
      // A start below 1 counts as 1 and keeps the count.
      {s.Part(0, 2), "abc"},    {s.Part(-1, 1), "abc"},   {s.Part(4, 10), "de"},    {s.Part(3, 2), ""},
      {s.Part(6, 9), ""},       {s.Part(INT32_MIN, INT32_MAX), "abcde"},          {s.Part(3), "cde"},
      {s.Part(-7), "abcde"},    {s.Part(6), ""},
      {s.Part(std::vector<int32_t>{5, 1, 1}), "eaa"},
      {s.Part(std::vector<int32_t>{}), ""},
      {s.Part(std::vector<TRange>{{-2, -1, 1}}), "de"},
      {s.Part(std::vector<TRange>{{1, 5, 2}}), "ace"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextOf(c.Result), c.Expected);
  // Index lists are strict where bounds are clamped, and negative entries do not count from the
  // end.
  EXPECT_OBJ_ERROR(s.Part(std::vector<int32_t>{2, 6}), "Index 6 out of bounds.");
  EXPECT_OBJ_ERROR(s.Part(std::vector<int32_t>{-1}), "Index -1 out of bounds.");
  // The parts are new objects; the source text is unchanged after all of the calls.
  EXPECT_EQ(U8(s.Value()), "abcde");
}

TEST(StringValues, Rotations) {
  // Counts wrap around the length and negative ones rotate the other way: 4 on "abc" acts as 1,
  // and so does INT32_MAX, which leaves remainder 1 when divided by 3. INT32_MIN has no positive
  // counterpart in 32 bits, so it cannot simply be negated. An empty text has no length to divide
  // by and must come back empty.
  const struct {
    const char16_t* Text;
    int32_t N;
    const char* Left;
    const char* Right;
  } cases[] = {
      {u"abc", 1, "bca", "cab"},      {u"abc", -1, "cab", "bca"}, {u"abc", 3, "abc", "abc"},
      {u"abc", 4, "bca", "cab"},      {u"abc", 0, "abc", "abc"},  {u"", 5, "", ""},
      {u"abcd", INT32_MIN, "abcd", "abcd"}, {u"abc", INT32_MAX, "bca", "cab"},
  };
  for (const auto& c : cases) {
    const TQuorbexString s(c.Text);
    EXPECT_EQ(TextOf(s.RotLeft(c.N)), c.Left) << U8(c.Text) << " " << c.N;
    EXPECT_EQ(TextOf(s.RotRight(c.N)), c.Right) << U8(c.Text) << " " << c.N;
  }
}

TEST(StringValues, InPlaceEdits) {
  // A positive index is where the inserted text will start, so length + 1 appends. Negative ones
  // count from the position after the end: for "ab", -1 means 3, -2 means 2 and -3 means 1.
  const struct {
    int32_t Index;
    const char* Expected;
  } inserts[] = {{-1, "abxy"}, {1, "xyab"}, {3, "abxy"}, {2, "axyb"}, {-3, "xyab"}, {-2, "axyb"}};
  for (const auto& c : inserts) {
    TQuorbexString s(u"ab");
    s.Insert(c.Index, Str(u"xy"));
    EXPECT_EQ(U8(s.Value()), c.Expected) << c.Index;
  }
  // For two characters the valid positions reach from 1 to 3 and from -3 to -1. A refused call
  // must leave the text as it was.
  for (int32_t bad : {0, 4, -4}) {
    TQuorbexString s(u"ab");
    EXPECT_OBJ_ERROR(s.Insert(bad, Str(u"xy")), "Index " + std::to_string(bad) + " out of bounds.");
    EXPECT_EQ(U8(s.Value()), "ab");
  }
  TQuorbexString s(u"abc");
  // Repeated indexes remove a character once, and indexes outside the text are ignored. Here -1
  // does not mean the last character, or the c would be gone.
  s.Remove({2, 2, 9, 0, -1});
  EXPECT_EQ(U8(s.Value()), "ac");
  // The text grows from "ac" to "acd", "acd42" and "7acd42". ExtendWith and Insert take the text
  // of any value, while Append accepts only a string of one character.
  s.Append(Str(u"d"));
  s.ExtendWith(NewInteger(42));
  s.Insert(1, NewInteger(7));
  EXPECT_EQ(U8(s.Value()), "7acd42");
  EXPECT_OBJ_ERROR(s.Append(Str(u"xy")), "A string of length 2 cannot be converted to a character.");
  EXPECT_OBJ_ERROR(s.Append(NewInteger(1)), "An object of type \"integer\" cannot be converted to a character.");
  s.Swap(1, -1);
  EXPECT_EQ(U8(s.Value()), "2acd47");
  // Swapping a position with itself is allowed and changes nothing.
  s.Swap(2, 2);
  EXPECT_OBJ_ERROR(s.Swap(1, 7), "Index 7 out of bounds.");
  s.Reverse();
  EXPECT_EQ(U8(s.Value()), "74dca2");
  s.RemoveFirst(2);
  EXPECT_EQ(U8(s.Value()), "dca2");
  // A negative count removes nothing, and truncating to more than the current length does not pad.
  s.RemoveFirst(-1);
  s.Truncate(10);
  EXPECT_EQ(U8(s.Value()), "dca2");
  s.Truncate(3);
  EXPECT_EQ(U8(s.Value()), "dca");
  try {
    // Unlike RemoveFirst, Truncate refuses a negative argument, with an array exception.
    s.Truncate(-1);
    ADD_FAILURE() << "no exception";
  } catch (const EArrayException& e) {
    EXPECT_EQ(U8(e.Message()), "New length must be non-negative.");
  }
  // A count above the length simply empties the text.
  s.RemoveFirst(5);
  EXPECT_EQ(U8(s.Value()), "");
}

TEST(StringValues, ShuffleReachesEveryPermutation) {
  // A fixed seed makes the outcome repeatable. With 300 even shuffles, the chance of missing one
  // given order of the six is (5/6)^300, about 2 in 10^24.
  SetRandomSeed(12345);
  std::set<String> seen;
  for (int i = 0; i < 300; ++i) {
    TQuorbexString s(u"abc");
    s.Shuffle();
    seen.insert(s.Value());
  }
  // Comparing the whole sets also shows that no shuffle lost or doubled a character.
  EXPECT_EQ(seen, (std::set<String>{u"abc", u"acb", u"bac", u"bca", u"cab", u"cba"}));
  TQuorbexString empty;
  empty.Shuffle();
  EXPECT_EQ(empty.Value(), u"");
}

TEST(StringValues, OrderEqualityAndHash) {
  // Each text sorts before the next: ASCII letters fold to upper case first, then the exact units decide.
  const char16_t* ordered[] = {u"", u"A", u"a", u"ab", u"abc", u"apple", u"B", u"Banana", u"banana", u"cherry", u"_",
                               u"\u00E9"};
  // Compares every pair, not just neighbours, and in both directions, so an order that is not
  // transitive or not antisymmetric is noticed. "_" (0x5F) comes after the letters because they
  // fold to upper case, at most 0x5A; folding to lower case would put it before them. "A" and "a"
  // tie at first, then 0x41 sorts before 0x61.
  for (size_t i = 0; i + 1 < std::size(ordered); ++i) {
    for (size_t j = i + 1; j < std::size(ordered); ++j) {
      TQuorbexString a(ordered[i]), b(ordered[j]);
      EXPECT_EQ(CompareObjects(&a, &b), -1) << U8(ordered[i]) << " < " << U8(ordered[j]);
      EXPECT_EQ(CompareObjects(&b, &a), 1);
    }
  }
  TQuorbexString a(u"a"), A(u"A"), a2(u"a");
  EXPECT_LT(CompareObjects(&a, NewString(u"_").get()), 0);
  EXPECT_EQ(CompareObjects(&a, &a2), 0);
  // Folding serves only the order: texts that differ in case are never equal.
  EXPECT_FALSE(SameObjects(&a, &A, 0));
  EXPECT_TRUE(SameObjects(&a, &a2, 1));
  EXPECT_TRUE(a.Equals(&a2));
  EXPECT_FALSE(a.Equals(&A));
  // Both show as 1, yet a text and a number are different values.
  TQuorbexString one(u"1");
  TQuorbexInteger n1(1);
  EXPECT_FALSE(one.Equals(&n1));
  // Texts sort after numbers and booleans and before lists.
  TQuorbexBoolean t(true);
  EXPECT_EQ(CompareObjects(&n1, &one), -1);
  EXPECT_EQ(CompareObjects(&t, &one), -1);
  EXPECT_EQ(CompareObjects(&one, List().get()), -1);
  // lookup3 of the 2 × length bytes, initial value 0.
  const String text = u"hello";
  // Five characters of two bytes each give the length 10.
  EXPECT_EQ(TQuorbexString(text).SortClassGetHashCode(), static_cast<int32_t>(hashlittle(text.data(), 10, 0)));
  // Equal texts must share a hash. It covers the exact units, so case matters here just as it does
  // for equality.
  EXPECT_EQ(a.GetHashCode(), a2.GetHashCode());
  EXPECT_NE(a.GetHashCode(), A.GetHashCode());
  EXPECT_EQ(TQuorbexString().SortClassGetHashCode(), static_cast<int32_t>(hashlittle("", 0, 0)));
}

TEST(StringValues, Search) {
  // The position is that of the first match, counted from 1, and case matters. An empty needle is
  // never found, and an integer is not turned into text for the search.
  const struct {
    const char16_t* Text;
    TQBObjectPtr Needle;
    int64_t Position;  // 0: the null value
  } cases[] = {
      {u"hello", Str(u"lo"), 4}, {u"hello", Str(u"l"), 3},  {u"hello", Str(u"hello"), 1}, {u"hello", Str(u"L"), 0},
      {u"hello", Str(u""), 0},   {u"1", NewInteger(1), 0}, {u"", Str(u"a"), 0},           {u"ab", Str(u"abc"), 0},
  };
  for (const auto& c : cases) {
    const TQBObjectPtr r = TQuorbexString(c.Text).IndexOfValue(*c.Needle);
    if (c.Position == 0) {
      EXPECT_TRUE(r->Is<TQuorbexNullObject>()) << U8(c.Text);
    } else {
      ASSERT_TRUE(r->Is<TQuorbexInteger>()) << U8(c.Text);
      EXPECT_EQ(r->ToInteger(), c.Position);
    }
  }
}

TEST(StringValues, BaseAlgorithmsUseTheStringsOwn) {
  // Contains asks IndexOfValue, so on a string it is a substring test.
  const TQuorbexString s(u"hello");
  EXPECT_TRUE(s.Contains(TQuorbexString(u"ell")));
  EXPECT_FALSE(s.Contains(TQuorbexString(u"")));
  EXPECT_FALSE(s.Contains(TQuorbexString(u"L")));
  TQuorbexString t(u"banana");
  // Goes through the characters and replaces those equal to the first argument, so "banana"
  // becomes "bonono"; removing each "o" then leaves "bnn".
  t.Replace(TQuorbexString(u"a"), TQuorbexString(u"o"), 1);
  EXPECT_EQ(U8(t.Value()), "bonono");
  t.RemoveIf([](const TQuorbexObject& c) { return c.ToString() == u"o"; }, 1);
  EXPECT_EQ(U8(t.Value()), "bnn");
  // A null condition accepts every character, so all of them come back as a list of one-character
  // strings.
  const auto picked = TQuorbexString(u"ab").Pick(nullptr, 1);
  ASSERT_EQ(picked->GetElementCount(), 2);
  EXPECT_EQ(U8(picked->GetElement(2)->ToString()), "b");
}

TEST(StringValues, CharacterAlgorithms) {
  const TQuorbexString s(u"banana");
  const auto isA = [](const TQuorbexObject& c) { return c.ToString() == u"a"; };
  EXPECT_EQ(TextOf(s.Filter(isA)), "aaa");
  EXPECT_EQ(s.Count(isA), 3);
  EXPECT_TRUE(s.Exists(isA));
  EXPECT_FALSE(s.ForAll(isA));
  const TQuorbexString empty;
  EXPECT_EQ(TextOf(empty.Filter(isA)), "");
  // With no characters to test, Exists is false and ForAll is true.
  EXPECT_FALSE(empty.Exists(isA));
  EXPECT_TRUE(empty.ForAll(isA));
  // One scratch string of length 1 serves every call; the early stops show in the number of calls.
  std::set<const TQuorbexObject*> views;
  int calls = 0;
  const auto watch = [&](const TQuorbexObject& c) {
    // Collects the addresses of the arguments. As the same object is filled anew for each
    // character, a condition must not keep a reference to it after returning.
    views.insert(&c);
    ++calls;
    EXPECT_TRUE(IsCharacterString(&c));
    return c.ToString() != u"n";
  };
  EXPECT_FALSE(s.ForAll(watch));
  // ForAll stops at the first refusal: b and a pass, n fails, so there are three calls for six
  // characters.
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(views.size(), 1u);
  calls = 0;
  EXPECT_TRUE(s.Exists([&](const TQuorbexObject& c) { return ++calls, c.ToString() == u"a"; }));
  // Exists stops at the first match, the a in second place.
  EXPECT_EQ(calls, 2);
  // The first occurrence of each character is kept, in order. The adjacent variant below only
  // shortens runs, so the final a of "aabbbca" stays.
  EXPECT_EQ(TextOf(s.RemoveDuplicates()), "ban");
  EXPECT_EQ(TextOf(TQuorbexString(u"aabbbca").RemoveAdjacentDuplicates()), "abca");
  // A string holds no numbers of its own.
  EXPECT_EQ(List(NewString(u"12"), NewInteger(3))->GetNumbers()->GetElementCount(), 1);
}

TEST(StringValues, Folds) {
  // Returns a new object each time and leaves the accumulator it is given unchanged.
  const auto concat = [](const TQuorbexObject& acc, const TQuorbexObject& c) -> TQBObjectPtr {
    return NewString(acc.ToString() + c.ToString());
  };
  const TQuorbexString s(u"abc");
  TQuorbexString init(u"x");
  // The accumulator goes from "x" through "xa" and "xab" to "xabc", while init itself stays as it
  // was.
  const TQBObjectPtr r = s.Accumulate(init, concat);
  EXPECT_EQ(TextOf(r), "xabc");
  EXPECT_EQ(U8(init.Value()), "x");
  // An empty text returns a copy of the initial value.
  const TQBObjectPtr e = TQuorbexString().Accumulate(init, concat);
  // The result must be a separate object, as the returned pointer owns it while init is a local
  // variable.
  EXPECT_NE(e.get(), &init);
  EXPECT_TRUE(e->Equals(&init));
  const auto steps = s.AccumulateStepsList(init, concat);
  // The list holds the result after each character, without the initial value, so three characters
  // give three entries and an empty text gives none.
  ASSERT_EQ(steps->GetElementCount(), 3);
  EXPECT_EQ(U8(steps->GetElement(1)->ToString()), "xa");
  EXPECT_EQ(U8(steps->GetElement(3)->ToString()), "xabc");
  EXPECT_EQ(TQuorbexString().AccumulateStepsList(init, concat)->GetElementCount(), 0);
  // A raising accumulator leaks nothing (the sanitizer run checks) and passes the exception on.
  int n = 0;
  const auto failing = [&](const TQuorbexObject& acc, const TQuorbexObject& c) -> TQBObjectPtr {
    // Fails on the second call, when the first intermediate result already exists and has to be
    // released.
    if (++n == 2) throw EInvArgs(u"stop");
    return concat(acc, c);
  };
  EXPECT_THROW(s.Accumulate(init, failing), EInvArgs);
  // The counter must start over, or the second fold would never reach 2 and would not raise.
  n = 0;
  EXPECT_THROW(s.AccumulateStepsList(init, failing), EInvArgs);
}

TEST(StringValues, ApplyAndReplace) {
  // Subtracting 32 gives upper case only for ASCII a to z: 97 becomes 65.
  const auto upper = [](const TQuorbexObject& c) -> TQBObjectPtr {
    return NewString(String(1, static_cast<char16_t>(c.ToCharacter() - 32)));
  };
  const auto notB = [](const TQuorbexObject& c) { return c.ToString() != u"b"; };
  TQuorbexString s(u"abc");
  s.Apply(upper, nullptr, 1);
  EXPECT_EQ(U8(s.Value()), "ABC");
  TQuorbexString t(u"abc");
  t.Apply(upper, notB, 0);
  // The condition leaves out b, and the last argument 0 reaches the characters just as 1 does.
  EXPECT_EQ(U8(t.Value()), "AbC");
  // With 2, nothing is visited. Otherwise "A" (65) would become "!" (33) by another subtraction of
  // 32.
  t.Apply(upper, nullptr, 2);
  EXPECT_EQ(U8(t.Value()), "AbC");
  // Characters changed before the failing call stay changed.
  TQuorbexString u(u"abc");
  // The first call turns a into A, and the second returns two characters and raises, so c is never
  // reached.
  int calls = 0;
  EXPECT_OBJ_ERROR(u.Apply([&](const TQuorbexObject& c) -> TQBObjectPtr {
    return ++calls == 2 ? NewString(u"xy") : upper(c);
  }, nullptr, 1), "Character application function must return a single character.");
  EXPECT_EQ(U8(u.Value()), "Abc");
  EXPECT_OBJ_ERROR(u.Apply([](const TQuorbexObject&) -> TQBObjectPtr { return NewInteger(1); }, nullptr, 1),
                   "Character application function must return a single character.");

  TQuorbexString r(u"banana");
  const TQuorbexString star(u"*");
  r.Replace([](const TQuorbexObject& c) { return c.ToString() == u"a"; }, star, 1);
  EXPECT_EQ(U8(r.Value()), "b*n*n*");
  // A null condition matches everything, yet at 2 no character is reached; with 0 below, all six
  // are replaced.
  r.Replace(nullptr, star, 2);
  EXPECT_EQ(U8(r.Value()), "b*n*n*");
  r.Replace(nullptr, star, 0);
  EXPECT_EQ(U8(r.Value()), "******");
  // The new value must be one character even when nothing would be replaced.
  const TQuorbexString two(u"xy");
  // Empty text and a condition that is never true both leave nothing to replace, so the errors can
  // only come from checking the new value first.
  TQuorbexString none;
  EXPECT_OBJ_ERROR(none.Replace(nullptr, two, 1), "A string of length 2 cannot be converted to a character.");
  EXPECT_OBJ_ERROR(r.Replace([](const TQuorbexObject&) { return false; }, two, 1),
                   "A string of length 2 cannot be converted to a character.");
  EXPECT_EQ(U8(r.Value()), "******");
}

TEST(StringValues, CharacterAndBinaryForms) {
  EXPECT_EQ(TQuorbexString(u"q").ToCharacter(), u'q');
  EXPECT_OBJ_ERROR(TQuorbexString().ToCharacter(), "A string of length 0 cannot be converted to a character.");
  EXPECT_OBJ_ERROR(TQuorbexString(u"abc").ToCharacter(), "A string of length 3 cannot be converted to a character.");
  // The test also accepts a null pointer, for which the answer is false.
  const struct {
    TQBObjectPtr Value;
    bool Expected;
  } characterCases[] = {
      {NewString(u"a"), true}, {NewString(u""), false}, {NewString(u"ab"), false}, {NewInteger(1), false},
      {nullptr, false},
  };
  for (const auto& c : characterCases) EXPECT_EQ(IsCharacterString(c.Value.get()), c.Expected);

  TQuorbexString s(u"h\u00E9");
  const uint8_t* buf;
  uint64_t len;
  ASSERT_TRUE(s.GetBinaryData(buf, len));
  // Each character gives its low byte first, so é (U+00E9) is E9 00. The bytes are copied here,
  // before the text they describe is replaced below.
  EXPECT_EQ(std::vector<uint8_t>(buf, buf + len), (std::vector<uint8_t>{0x68, 0x00, 0xE9, 0x00}));
  // Two characters of two bytes each; no terminating zero is counted.
  EXPECT_EQ(s.GetMemorySize(), 4u);
  // UTF-16 little-endian; the odd last byte is dropped.
  s.SetBinaryData(std::vector<uint8_t>{0x41, 0x00, 0xAC, 0x20, 0x7A});
  // 41 00 gives A and AC 20 gives €, while the single 7A has no partner.
  EXPECT_EQ(s.Value(), u"A\u20AC");
  // Empty data is valid and clears the text.
  s.SetBinaryData(std::vector<uint8_t>{});
  EXPECT_EQ(s.Value(), u"");
  EXPECT_EQ(s.GetMemorySize(), 0u);
}
