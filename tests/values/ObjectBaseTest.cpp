// The value protocol's defaults: refusals with type names, ownership of stores, subscripts, conversions.
#include <gtest/gtest.h>

#include "TestValues.h"

// The text value supports none of these operations, so each call ends in a refusal. The type name
// in the message is the object's own, here "test text".
TEST(ValueProtocol, RefusalsNameTheRegistryType) {
  TTestText s(u"ab");
  EXPECT_OBJ_ERROR(s.UnaryMinus(), "Cannot compute unary minus of an object of type \"test text\".");
  EXPECT_OBJ_ERROR(s.GetElement(1), "Object type \"test text\" is not a suitable container.");
  EXPECT_OBJ_ERROR(s.GetMaxLen(), "An object of type \"test text\" has no maximum display length setting.");
  EXPECT_OBJ_ERROR(s.GetValueFromPoint({1, 1}),
                   "Object type \"test text\" is not a container that can be indexed by two integers.");
  EXPECT_OBJ_ERROR(s.Sort(), "An object of type \"test text\" cannot be sorted using this type of comparer.");
  EXPECT_OBJ_ERROR(s.Shuffle(), "An object of type \"test text\" cannot be shuffled.");
  EXPECT_OBJ_ERROR(s.Reverse(), "An object of type \"test text\" cannot be reversed.");
  EXPECT_OBJ_ERROR(s.RemoveDuplicates(), "Cannot remove duplicates from an object of type \"test text\".");
  EXPECT_OBJ_ERROR(s.RemoveAdjacentDuplicatesEps(0),
                   "Cannot remove adjacent duplicates from an object of type \"test text\".");
  EXPECT_OBJ_ERROR(s.Frequencies(), "Cannot compute member frequencies in an object of type \"test text\".");
  EXPECT_OBJ_ERROR(s.CollapseSequences(), "Cannot compute adjacent member counts in an object of type \"test text\".");
  EXPECT_OBJ_ERROR(s.Part2d(std::vector<TRange>{TRange(1)}, std::vector<TRange>{TRange(1)}),
                   "Cannot extract two-dimensional part of an object of type \"test text\".");
  EXPECT_OBJ_ERROR(s.RotLeft(1), "An object of type \"test text\" cannot be rotated.");
  EXPECT_OBJ_ERROR(s.ToCharacter(), "An object of type \"test text\" cannot be converted to a character.");
  EXPECT_OBJ_ERROR(s.ToColor(), "An object of type \"test text\" cannot be converted to a colour.");
  EXPECT_OBJ_ERROR(s.ToRealMatrix(), "An object of type \"test text\" cannot be converted to a real matrix.");
  EXPECT_OBJ_ERROR(s.SetBinaryData(std::vector<uint8_t>{1}),
                   "An object of type \"test text\" cannot be set using binary data.");
  // These numeric conversions word their refusals without a type name, so the null object does not
  // appear in the text.
  EXPECT_OBJ_ERROR(TQuorbexNullObject().ToInteger(), "Object cannot be represented as a 64-bit integer.");
  EXPECT_OBJ_ERROR(TQuorbexNullObject().ToInt32(), "Object cannot be represented as a 32-bit integer.");
  EXPECT_OBJ_ERROR(TQuorbexNullObject().ToRat(), "Object isn't a rational number.");
  EXPECT_OBJ_ERROR(TQuorbexNullObject().ToQBR(), "Object isn't a real number.");
  EXPECT_OBJ_ERROR(TQuorbexNullObject().ToQBC(), "Object isn't a complex number.");
  // The plain base object refuses to be cloned, so a value type has to supply its own Clone.
  EXPECT_OBJ_ERROR(TQuorbexObject().Clone(), "No copy constructor for object of type \"object\".");
  // The message names the receiving type first and the type of the source second.
  EXPECT_OBJ_ERROR(s.RaiseNoCopyConstructor(TQuorbexNullObject()),
                   "Object type \"test text\" has no copy constructor for object type \"null\".");
}

// A value that counts its destructions, to see that refused stores free what they were given.
struct TCounted : public TQuorbexObject {
  // Counts destructions, not live instances, and keeps its value between tests, so a test has to
  // reset it before counting.
  static inline int Freed = 0;
  ~TCounted() override { ++Freed; }
};

TEST(ValueProtocol, RefusedStoresFreeTheirArgument) {
  // A number is no container, so all five kinds of store below are refused. Each argument is a
  // separate object already handed over when the refusal is raised.
  TTestNumber n(1);
  TCounted::Freed = 0;
  EXPECT_THROW(n.SetElement(1, std::make_unique<TCounted>()), EQuorbexObjectException);
  EXPECT_THROW(n.AddElement(std::make_unique<TCounted>()), EQuorbexObjectException);
  EXPECT_THROW(n.Insert(1, std::make_unique<TCounted>()), EQuorbexObjectException);
  EXPECT_THROW(n.SetValueFromPoint({1, 1}, std::make_unique<TCounted>()), EQuorbexObjectException);
  EXPECT_THROW(n.SetSubscript(TSubscript(u"x"), std::make_unique<TCounted>()), EQuorbexObjectException);
  // One destruction for each of the five calls. A smaller count would mean that a refused store
  // leaked its argument.
  EXPECT_EQ(TCounted::Freed, 5);
}

TEST(ValueProtocol, Defaults) {
  TTestNumber n(2.5);
  // Here -1 means that there is no capacity to report, and a value that is not a container
  // occupies a single cell, 1 by 1.
  EXPECT_EQ(n.GetCapacity(), -1);
  EXPECT_EQ(n.GetPlanarExtent(), (TSize{1, 1}));
  EXPECT_EQ(n.GetMemorySize(), 0u);
  EXPECT_EQ(U8(TQuorbexObject().ToString()), "object");
  EXPECT_EQ(TQuorbexObject().GetAsSingleLineText(DefaultFormatOptions), u"");
  EXPECT_EQ(n.ToSpeech(), n.ToString());
  EXPECT_TRUE(n.ToBoolean());
  // Starts with a pointer that is not null and a length that is not zero, so the checks below
  // prove that the refusal resets both. The pointer is never dereferenced.
  const uint8_t* buf = reinterpret_cast<const uint8_t*>(1);
  uint64_t len = 7;
  EXPECT_FALSE(n.GetBinaryData(buf, len));
  EXPECT_EQ(buf, nullptr);
  EXPECT_EQ(len, 0u);
}

TEST(ValueProtocol, NullValue) {
  TQuorbexNullObject a, b;
  EXPECT_TRUE(a.Equals(&b));
  // Null and an empty list are both false as booleans, yet they are not equal. The temporary clone
  // lives until the end of the statement, so the raw pointer stays valid during the call.
  EXPECT_FALSE(a.Equals(TQuorbexArray().Clone().get()));
  EXPECT_FALSE(a.ToBoolean());
  EXPECT_EQ(a.ToString(), u"");
  EXPECT_EQ(U8(a.ToInputString()), "0;");
  EXPECT_EQ(U8(a.GetTypeName()), "null");
  EXPECT_FALSE(a.IsContainer());
  EXPECT_TRUE(TQuorbexNullObject(TTestNumber(3)).Equals(&a));  // copies nothing from any source
  EXPECT_TRUE(a.Clone()->Is<TQuorbexNullObject>());
}

TEST(ValueProtocol, GetValueCopiesGetElementBorrows) {
  auto list = List(Num(1), List(Num(2)));
  // Borrowed from the list, which must therefore outlive it; the copy on the next line belongs to
  // the caller.
  TQuorbexObject* stored = list->GetElement(2);
  TQBObjectPtr copy = list->GetValue(2);
  EXPECT_NE(copy.get(), stored);
  // Changes the copy from [2] to [2, 3]. The stored inner list still counts one element, so the
  // copy shares nothing with it.
  copy->Append(Num(3));
  EXPECT_EQ(stored->GetElementCount(), 1);
}

TEST(ValueProtocol, ToBooleanOfContainers) {
  EXPECT_FALSE(TQuorbexArray().ToBoolean());
  // Only the number of elements matters: a list holding a single null is true although null itself
  // is false.
  EXPECT_TRUE(List(std::make_unique<TQuorbexNullObject>())->ToBoolean());
  EXPECT_FALSE(TTestText(u"").ToBoolean());
  EXPECT_TRUE(TTestText(u"a").ToBoolean());
}

TEST(ValueProtocol, SingleElementRule) {
  long double r = 0;
  // The rule is applied again at each level, so [[2.5]] is unwrapped twice and gives 2.5.
  EXPECT_TRUE(List(List(Num(2.5)))->TryToQBR(r));
  EXPECT_EQ(r, 2.5L);
  // Two elements are ambiguous and none gives nothing to convert, so both are refused by returning
  // false, without an exception.
  EXPECT_FALSE(List(Num(1), Num(2))->TryToQBR(r));
  EXPECT_FALSE(TQuorbexArray().TryToQBR(r));
  EXPECT_FALSE(TQuorbexNullObject().IsQBR());
  EXPECT_EQ(List(Num(7))->ToInt32(), 7);
  EXPECT_TRUE(List(Num(7))->IsQBI());
  // The single element is found, but 7.5 is not a whole number.
  EXPECT_FALSE(List(Num(7.5))->IsQBI());
  // A value container of one value converts through that (temporary) value.
  TTestGrid grid(1, 1);
  EXPECT_TRUE(grid.TryToQBR(r));
  // A test grid cell holds ten times its row plus its column, so row 1, column 1 gives 11.
  EXPECT_EQ(r, 11);
  EXPECT_FALSE(TTestGrid(1, 2).IsQBR());
}

TEST(ValueProtocol, IndexChecks) {
  // Positive indexes count from 1 and negative ones from the end. With length 3, index 1 gives
  // offset 0, -1 gives 3 - 1 = 2, and -3 gives 0.
  EXPECT_EQ(TQuorbexObject::IndexToOffset(1, 3), 0);
  EXPECT_EQ(TQuorbexObject::IndexToOffset(-1, 3), 2);
  EXPECT_EQ(TQuorbexObject::IndexToOffset(-3, 3), 0);
  EXPECT_EQ(TQuorbexObject::IndexToPositive(-1, 3), 3);
  // Zero is never a valid index, -4 reaches one step before the start of three elements, and with
  // length 0 even index 1 is refused.
  EXPECT_OBJ_ERROR(TQuorbexObject::IndexToOffset(0, 3), "Index 0 out of bounds.");
  EXPECT_OBJ_ERROR(TQuorbexObject::IndexToOffset(-4, 3), "Index -4 out of bounds.");
  EXPECT_OBJ_ERROR(TQuorbexObject::IndexToOffset(1, 0), "Index 1 out of bounds.");
  // Points hold the column first and the row second. In a grid 3 wide and 2 high, column -1
  // becomes offset 2 and row 2 becomes offset 1.
  EXPECT_EQ(TQuorbexObject::PointToOffset({-1, 2}, {3, 2}), (TPoint{2, 1}));
  // The message puts the row first, so the point {4, 2} is reported as (2, 4).
  EXPECT_OBJ_ERROR(TQuorbexObject::PointToOffset({4, 2}, {3, 2}), "Index (2, 4) out of bounds.");
}

TEST(Subscripts, ReadByIndexPointFirstLast) {
  auto list = List(Num(10), Num(20), Num(30));
  // Kept in named variables because a subscript is built from the address of its index object,
  // which must still exist when it is used.
  TTestNumber two(2), minusOne(-1);
  EXPECT_EQ(list->GetSubscriptedValue(TSubscript(&two))->ToRealNumber(), 20);
  EXPECT_EQ(list->GetSubscriptedValue(TSubscript(&minusOne))->ToRealNumber(), 30);
  EXPECT_EQ(list->GetSubscriptedValue(TSubscript(TSubscriptKind::skFirst, 0))->ToRealNumber(), 10);
  EXPECT_EQ(list->GetSubscriptedValue(TSubscript(TSubscriptKind::skLast, 0))->ToRealNumber(), 30);
  // The pick is random, so the test can only check that it is one of the elements.
  const long double r = list->GetSubscriptedValue(TSubscript(TSubscriptKind::skRandom, 0))->ToRealNumber();
  EXPECT_TRUE(r == 10 || r == 20 || r == 30);
  // Subscripted references are the list's own element objects, the same pointers that GetElement
  // returns.
  EXPECT_EQ(list->GetSubscriptedRef(TSubscript(TSubscriptKind::skLast, 0)), list->GetElement(3));
  EXPECT_EQ(list->GetSubscriptedRef(TSubscript(&two)), list->GetElement(2));

  // [2, 3] on a planar value container reads row 2, column 3; on a list it is unsupported.
  TTestGrid grid(2, 3);
  // Row first, unlike a point: [2, 3] reads the cell with value 23, and the store below is checked
  // through the point {3, 2}.
  auto rc = List(Num(2), Num(3));
  EXPECT_EQ(grid.GetSubscriptedValue(TSubscript(rc.get()))->ToRealNumber(), 23);
  EXPECT_OBJ_ERROR(list->GetSubscriptedValue(TSubscript(rc.get())), "Unsupported subscript operation.");
  TQuorbexObject* ref;
  EXPECT_FALSE(grid.TryGetSubscriptedRef(TSubscript(&two), ref));  // packed values have no element object
  EXPECT_EQ(ref, nullptr);
  grid.SetSubscript(TSubscript(rc.get()), Num(99));
  EXPECT_EQ(grid.GetValueFromPoint({3, 2})->ToRealNumber(), 99);
  grid.SetSubscript(TSubscript(TSubscriptKind::skFirst, 0), Num(5));
  EXPECT_EQ(grid.GetValue(1)->ToRealNumber(), 5);

  TQuorbexArray empty;
  // Shows that the call raises at all; the try block below checks only the text and would pass
  // silently if nothing were thrown.
  EXPECT_THROW(empty.GetSubscriptedValue(TSubscript(TSubscriptKind::skLast, 0)), EQuorbexObjectException);
  try {
    empty.GetSubscriptedValue(TSubscript(TSubscriptKind::skLast, 0));
  } catch (const EQuorbexObjectException& e) {
    // The last element is addressed as index -1, which has nothing to refer to in an empty list.
    EXPECT_EQ(U8(e.Message()), "Index -1 out of bounds.");
  }
  // On a value that is not a container, the refusal concerns the type and not the index.
  EXPECT_OBJ_ERROR(TTestNumber(1).GetSubscriptedValue(TSubscript(TSubscriptKind::skFirst, 0)),
                   "Object type \"test number\" is not a suitable container.");
  EXPECT_OBJ_ERROR(list->GetSubscriptedValue(TSubscript(u"name")), "Unsupported subscript operation.");
}

TEST(Subscripts, StoreByIndexTakesTheValue) {
  auto list = List(Num(1), Num(2));
  TTestNumber one(1);
  list->SetSubscript(TSubscript(&one), Num(7));
  list->SetSubscript(TSubscript(TSubscriptKind::skLast, 0), Num(8));
  // The expected text is put together from the preset's own delimiters, so the test survives a
  // change of them. The values are 7 and 8 because both stores replaced an element and added none.
  EXPECT_EQ(U8(list->GetAsSingleLineText(PlainFormatOptions)),
            U8(PlainFormatOptions.Lists.LeftDelim + u"7" + PlainFormatOptions.Lists.ElementSep + u"8" +
               PlainFormatOptions.Lists.RightDelim));
}

TEST(Subscripts, TextForm) {
  TTestNumber n(3);
  // The number passed with a subscript shows only for rows and columns; first, last and random
  // leave it out. The diagonal kinds have no written form and print as [?].
  const struct {
    TSubscript S;
    const char* Text;
  } cases[] = {
      {TSubscript(&n), "[3]"},
      {TSubscript(u"name"), ".name"},
      {TSubscript(TSubscriptKind::skFirst, 0), ".first"},
      {TSubscript(TSubscriptKind::skLast, 0), ".last"},
      {TSubscript(TSubscriptKind::skRandom, 0), ".random"},
      {TSubscript(TSubscriptKind::skRowIndex, 3), ".rows[3]"},
      {TSubscript(TSubscriptKind::skColIndex, -2), ".cols[-2]"},
      {TSubscript(TSubscriptKind::skMainDiagonal, 0), "[?]"},
      {TSubscript(TSubscriptKind::skSuperdiagonal, 0), "[?]"},
      {TSubscript(TSubscriptKind::skSubdiagonal, 0), "[?]"},
      {TSubscript(TSubscriptKind::skAntidiagonal, 0), "[?]"},
  };
  for (const auto& c : cases) EXPECT_EQ(U8(c.S.ToString()), c.Text);
}

TEST(ValueProtocol, NumbersAndComplexity) {
  // Numbers are collected depth first through all levels and the text is skipped, so [1, "x", [2,
  // [3]]] gives 1, 2, 3.
  auto nested = List(Num(1), Txt(u"x"), List(Num(2), List(Num(3))));
  auto numbers = nested->GetNumbers();
  ASSERT_EQ(numbers->GetElementCount(), 3);
  EXPECT_EQ(numbers->GetElement(3)->ToRealNumber(), 3);
  // Too deep nesting is refused by the general exception class.
  TQBObjectPtr deep = Num(1);
  // Wraps the number in 70 lists, one inside another, which is deeper than the recursion limit
  // allows.
  for (int i = 0; i < 70; ++i) deep = List(std::move(deep));
  // The object exception must be caught first: the clause for the general class would otherwise
  // take it too, and the wrong type would go unnoticed.
  try {
    deep->GetNumbers();
    FAIL();
  } catch (const EQuorbexObjectException&) {
    FAIL() << "must not be an object exception";
  } catch (const Exception& e) {
    EXPECT_EQ(U8(e.Message()), "TQuorbexObject.AddNumbersToArray: Too deep recursion.");
  }
  EXPECT_FALSE(TQuorbexArray().GetIsComplex());
  EXPECT_FALSE(nested->GetIsComplex());
}

TEST(ValueProtocol, TextFallbacks) {
  TQuorbexArray list;
  for (int i = 0; i < 3000; ++i) list.Add(Num(123456));
  // The list's own limit lies well above 1024, and 3000 numbers of six digits exceed both, so the
  // length checked next is the preview's own cap.
  list.SetMaxLen(5000);
  EXPECT_EQ(list.ToPreviewString().size(), 1024u);
  // The input form is the one-line text under the input preset.
  auto one = List(Num(5));
  EXPECT_EQ(one->ToInputString(), one->GetAsSingleLineText(InputFormatOptions));
  // For a short list, the explained form falls back to the plain multiline text.
  EXPECT_EQ(one->ExplainedOutput(DefaultFormatOptions), one->GetAsMultilineText(DefaultFormatOptions));
}
