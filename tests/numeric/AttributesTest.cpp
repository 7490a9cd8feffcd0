// Attribute lists: lookup by ASCII-case-insensitive name, replacement in place, merging and text.
#include <gtest/gtest.h>

#include "QBAttributes.h"

namespace {

std::string U8(const String& s) { return Utf16ToUtf8(s); }

}  // namespace

TEST(TQBAttributes, CreateFromPairsKeepsDuplicates) {
  EXPECT_TRUE(TQBAttributes(std::vector<String>{}).IsEmpty());
  // The strings are read as alternating names and values, so four of them make two entries.
  // Construction does not merge names that differ only in case, unlike SetProp.
  const TQBAttributes a{u"a", u"1", u"A", u"2"};
  ASSERT_EQ(a.Count(), 2);
  EXPECT_EQ(U8(a.ToString()), "a: 1; A: 2");
  EXPECT_EQ(U8(a.GetValue(u"A")), "1");  // the first entry of that name
  try {
    // Three strings leave "b" without a value, which must throw rather than drop the name.
    TQBAttributes odd{u"a", u"1", u"b"};
    FAIL() << "no exception";
  } catch (const EAttributeException& e) {
    EXPECT_EQ(U8(e.Message()), "Odd length of attribute name-value list.");
  }
}

TEST(TQBAttributes, SetPropReplacesTheFirstMatchKeepingNameAndPlace) {
  TQBAttributes a;
  a.SetProp(u"font", u"Courier");
  a.SetProp(u"color", u"red");
  a.SetProp(u"Font", u"Arial");
  a.SetProp(TQBAttribute(u"size", u"12"));
  EXPECT_EQ(U8(a.ToString()), "font: Arial; color: red; size: 12");
}

TEST(TQBAttributes, OnlyAsciiLettersAreFolded) {
  TQBAttributes a{u"\u00E9cran", u"x", u"Stra\u00DFe", u"y"};
  // Preset so that the failed lookup below is seen to empty the output instead of leaving the old
  // text.
  String v = u"stale";
  EXPECT_FALSE(a.TryGetValue(u"\u00C9CRAN", v));  // É is not folded to é
  EXPECT_EQ(v, u"");
  EXPECT_TRUE(a.TryGetValue(u"\u00E9CRAN", v));
  EXPECT_EQ(v, u"x");
  EXPECT_TRUE(a.TryGetValue(u"STRA\u00DFE", v));
  EXPECT_FALSE(a.TryGetValue(u"STRASSE", v));
  EXPECT_FALSE(a.TryGetValue(u"cran", v));  // whole names only
  EXPECT_EQ(a.GetValue(u"missing"), u"");
  // Each pair differs only in bit 0x20, just as "A" and "a" do, so a fold that sets that bit
  // without a range check would make them equal.
  EXPECT_FALSE(SameAttributeName(u"[", u"{"));  // neighbours of the letter ranges stay apart
  EXPECT_FALSE(SameAttributeName(u"@", u"`"));
}

TEST(TQBAttributes, RemoveTakesTheFirstMatchOnly) {
  TQBAttributes a{u"a", u"1", u"b", u"2", u"A", u"3"};
  // The case-insensitive match reaches "a" first, so that entry goes and the exactly spelled "A"
  // stays.
  a.Remove(u"A");
  EXPECT_EQ(U8(a.ToString()), "b: 2; A: 3");
  a.Remove(u"zzz");
  EXPECT_EQ(a.Count(), 2);
  a.Clear();
  EXPECT_EQ(U8(a.ToString()), "");
}

TEST(TQBAttributes, CopiesShareAndCloneDetaches) {
  TQBAttributes a{u"a", u"1"};
  TQBAttributes shared = a;
  TQBAttributes clone = a.Clone();
  TQBAttributes clone2;
  a.Clone(clone2);
  // Both clones were taken before these writes. The writes go through the copy, yet they show in
  // the original, added entry included.
  shared.SetProp(u"a", u"changed");
  shared.SetProp(u"b", u"new");
  EXPECT_EQ(U8(a.ToString()), "a: changed; b: new");
  EXPECT_EQ(U8(clone.ToString()), "a: 1");
  EXPECT_EQ(U8(clone2.ToString()), "a: 1");
}

TEST(TQBAttributes, MultiplicationLetsTheRightWin) {
  const TQBAttributes left{u"a", u"1", u"B", u"2"}, right{u"b", u"3", u"c", u"4"};
  const TQBAttributes m = left * right;
  // "b" matches "B": the left name and place stay, the right value 3 is taken, and the unmatched
  // "c" goes to the end.
  EXPECT_EQ(U8(m.ToString()), "a: 1; B: 3; c: 4");
  // The operands are untouched, and duplicates within one operand collapse onto the first.
  EXPECT_EQ(U8(left.ToString()), "a: 1; B: 2");
  EXPECT_EQ(U8((TQBAttributes{u"x", u"1", u"X", u"2"} * TQBAttributes()).ToString()), "x: 2");
  EXPECT_TRUE((TQBAttributes() * TQBAttributes()).IsEmpty());
}

TEST(TQBAttributes, MemorySize) {
  EXPECT_EQ(TQBAttribute(u"ab", u"cde").MemorySize(), 2 * 5 + 8);
  // The first pair costs 2 * 5 + 8 = 18 and the empty pair 8, with nothing added for the list
  // itself.
  EXPECT_EQ((TQBAttributes{u"ab", u"cde", u"", u""}).MemorySize(), 18 + 8);
  EXPECT_EQ(TQBAttributes().MemorySize(), 0);
}
