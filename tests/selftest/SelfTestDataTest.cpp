// The failure block, the tables and the sample-data builders of the self-test.
#include <gtest/gtest.h>

#include "QBKernelDefs.h"
#include "QBNumberValues.h"
#include "QBTestSupport.h"
#include "SelfTest.h"
#include "SelfTestData.h"

namespace {

// Pins down the fixed data and small builders that the self-test draws on: the failure report, the
// prime and name tables, filler text, sample persons, containers made from constants, and sign
// conversion. The tests share no state and can run in any order. Most texts are converted to UTF-8
// before comparison, so that a failure prints readably.
std::string U8(const String& s) {
  return Utf16ToUtf8(s);
}

}  // namespace

TEST(SelfTestItem, FailureBlockIsExact) {
  const TSelfTester::TTestItem item(u"1391\t1 + 1", u"TQuorbexInteger(3)", u"TQuorbexInteger(2)");
  const std::string rule(44, '-');
  // The block is framed by two rules of 44 dashes and uses CR LF throughout. "Actual" is indented
  // two columns further than "Expected" so that the colons line up.
  EXPECT_EQ(U8(item.ToString()), rule + "\r\nTest failed.\r\n1391\t1 + 1\r\n  Expected: TQuorbexInteger(3)\r\n"
                                        "    Actual: TQuorbexInteger(2)\r\n" + rule + "\r\n");
}

TEST(SelfTestData, Tables) {
  EXPECT_EQ(ASmallPrimes.front(), 2);
  EXPECT_EQ(ASmallPrimes[1], 3);
  // Index 999 holds the thousandth prime, 7919, which is also the largest value IsSmallPrime
  // accepts below.
  EXPECT_EQ(ASmallPrimes[999], 7919);
  EXPECT_TRUE(std::is_sorted(ASmallPrimes.begin(), ASmallPrimes.end()));
  EXPECT_EQ(U8(ANumFmtNames[0]), "default");
  EXPECT_EQ(U8(ANumFmtNames[4]), "power");
  // Indexed by a bool: false gives no prefix, true the minus sign U+2212 rather than a hyphen.
  EXPECT_EQ(U8(ASignPrefix[false]), "");
  EXPECT_EQ(U8(ASignPrefix[true]), "\u2212");
}

TEST(SelfTestData, IsSmallPrime) {
  EXPECT_TRUE(IsSmallPrime(7919));
  EXPECT_TRUE(IsSmallPrime(2));
  // A composite close to the limit: 7917 = 3 · 7 · 13 · 29.
  EXPECT_FALSE(IsSmallPrime(7917));
  EXPECT_FALSE(IsSmallPrime(1));
  // Beyond the limit the function raises an error instead of answering false, even for an even
  // number.
  EXPECT_EQ(MessageText([] { IsSmallPrime(7920); }), "IsSmallPrime: Prime candidate not small enough.");
}

TEST(SelfTestData, LoremIpsum) {
  EXPECT_EQ(LoremIpsum(0), String());
  EXPECT_EQ(LoremIpsum(-3), String());
  EXPECT_EQ(LoremIpsum(1).size(), 445u);
  const String two = LoremIpsum(2);
  // Two paragraphs of 445 characters plus one CR LF between them: 445 + 2 + 445 = 892. Nothing
  // follows the last, so the second starts at index 447.
  EXPECT_EQ(two.size(), 892u);
  EXPECT_EQ(two.substr(445, 2), u"\r\n");
  EXPECT_EQ(U8(two.substr(447, 11)), "Lorem ipsum");
}

TEST(SelfTestData, PersonsAndNames) {
  const auto person = SamplePerson2();
  // Members are numbered from 1. The assertion ends the test before the numbered reads if the
  // count is wrong.
  ASSERT_EQ(person->MemberCount(), 3);
  EXPECT_EQ(U8(person->GetMember(1).Name), "name");
  EXPECT_EQ(U8(person->GetMember(2).Name), "sex");
  EXPECT_EQ(U8(person->GetMember(3).Name), "age");
  EXPECT_EQ(U8(person->GetMember(2).Value->ToString()), "male");
  EXPECT_EQ(person->GetMember(3).Value->ToInteger(), 69);
  // The name is itself a structure, with first and last as its members.
  const auto* name = QBOCast<TQuorbexStructure>(person->GetMember(1).Value);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(U8(name->GetMember(1).Name), "first");
  EXPECT_EQ(U8(name->GetMember(2).Name), "last");

  const auto parents = SampleParents();
  // Compares by value against a separately requested person; the temporary lives until the end of
  // the expression, long enough for the raw pointer.
  EXPECT_TRUE(parents->GetMember(1).Value->Equals(SamplePerson1().get()));
  EXPECT_TRUE(parents->GetMember(2).Value->Equals(SamplePerson3().get()));
  EXPECT_EQ(MakeNameAge(u"Ada", 36)->MemberCount(), 2);
  EXPECT_EQ(U8(MakeNameAge(u"Ada", 36, u"female")->GetMember(3).Name), "sex");
}

TEST(SelfTestData, ContainersAndVariantConstants) {
  // -1 marks the place of a null, and the elements after it keep their positions.
  const auto withNull = MakeIntArrayWithNull({1, -1, 3});
  EXPECT_TRUE(withNull->GetElement(2)->Is<TQuorbexNullObject>());
  EXPECT_EQ(withNull->GetElement(3)->ToInteger(), 3);
  // A set keeps one of equal values.
  EXPECT_EQ(MakeIntSet({1, 2, 2, 3})->GetElementCount(), 3);

  // Both integer widths become real numbers, not integer objects, and a single character becomes a
  // text just as a string does.
  const auto list = qboarr({1, int64_t(2), 2.5, true, u"x", u'y'});
  ASSERT_EQ(list->GetElementCount(), 6);
  EXPECT_TRUE(list->GetElement(1)->Is<TQuorbexRealNumber>());
  EXPECT_TRUE(list->GetElement(2)->Is<TQuorbexRealNumber>());
  EXPECT_EQ(U8(list->GetElement(5)->ToString()), "x");
  EXPECT_EQ(U8(list->GetElement(6)->ToString()), "y");
  // A pointer to int can be put in the list but has no conversion, so each builder reports it
  // under its own name.
  const int unsupported = 0;
  EXPECT_EQ(MessageText([&] { qboarr({1, &unsupported}); }), "qboarr: Unsupported variant type.");
  EXPECT_EQ(MessageText([&] { qboset({&unsupported}); }), "qboset: Unsupported variant type.");

  const auto pair = MakeStrIntPair(u"a", 7);
  ASSERT_EQ(pair->GetElementCount(), 2);
  EXPECT_EQ(pair->GetElement(2)->ToInteger(), 7);
}

TEST(SelfTestData, SignConversions) {
  EXPECT_EQ(U8(ToMathSigns(u"-3*i")), "\u22123\u22C5i");
  EXPECT_EQ(U8(ToFigureSpaces(u"1 234 5")), "1\u2007234\u20075");
}
