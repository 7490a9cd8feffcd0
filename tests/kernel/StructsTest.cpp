// The predefined structure types: registry rules, templates, type tests, builders, converters, variables.
#include <gtest/gtest.h>

#include <cmath>

#include "QBArray.h"
#include "QBBooleanValues.h"
#include "QBColorValues.h"
#include "QBExpression.h"
#include "QBFcnMgr.h"
#include "QBFunctionValues.h"
#include "QBObjStore.h"
#include "QBStringValues.h"
#include "QBLanguageStructs.h"
#include "QBStructs.h"
#include "QBTestSupport.h"
#include "QBValueFactories.h"
#include "TestValues.h"

namespace {

// Checks the kernel's structures from the registered template through builder and type test to the
// converter that turns a structure back into a plain value. Shape flattens a structure into one
// line of text, so a single string comparison covers member names, order, classes and many of the
// values. The error cases run a call inside MessageText and compare the exception's wording, which
// makes those messages part of the contract. Tests share the registry behind StructureTypes() and
// the static counter in TFreedCount, so a test that changes either must restore or reset it.
const TQuorbexStructure& Sub(const TQuorbexStructure& S, const char16_t* AName) {
  const auto* s = QBOCast<TQuorbexStructure>(S.GetValue(AName));
  // The function returns a reference and has nothing to hand back when the cast fails. The
  // exception ends the running test as failed, and gtest goes on with the next one.
  if (!s) throw std::runtime_error("member is no structure");
  return *s;
}

// Converts the member instead of casting it, so a match here does not prove that the member is an
// integer; the "i=" in Shape does.
int64_t IntAt(const TQuorbexStructure& S, const char16_t* AName) { return S.GetValue(AName)->ToInt64(); }

// A member of another class yields "(no string)", so the comparison fails with readable text
// instead of dereferencing null.
std::string TextAt(const TQuorbexStructure& S, const char16_t* AName) {
  const auto* s = QBOCast<TQuorbexString>(S.GetValue(AName));
  return s ? U8(s->Value()) : "(no string)";
}

// "name:kind" for every member: i integer, r real, s string, b boolean, n null, the type name of a nested
// typed structure, l list, c colour (components and alpha), f function.
std::string Shape(const TQuorbexStructure& S) {
  std::string r;
  // Members counts from 1, so the last index is MemberCount() itself.
  for (int32_t i = 1; i <= S.MemberCount(); ++i) {
    const TMemberRef m = S.Members(i);
    // A class that no branch below knows keeps the "?", which then shows up as a mismatch in the
    // expected text.
    std::string kind = "?";
    // Integers, reals and booleans print their value after "=", strings directly after the "s". So
    // "name:s" is an empty string and "name:slime" holds the text lime.
    if (m.Value->Is<TQuorbexInteger>()) kind = "i=" + U8(m.Value->ToString());
    else if (m.Value->Is<TQuorbexRealNumber>()) kind = "r=" + U8(m.Value->ToString());
    else if (m.Value->Is<TQuorbexString>()) kind = "s" + U8(m.Value->ToString());
    else if (const auto* b = QBOCast<TQuorbexBoolean>(m.Value)) kind = b->Value() ? "b=true" : "b=false";
    else if (m.Value->Is<TQuorbexNullObject>()) kind = "n";
    else if (const auto* t = QBOCast<TQuorbexTypedStructure>(m.Value)) kind = U8(t->StructureTypeName());
    else if (m.Value->Is<TQuorbexArray>()) kind = "l" + std::to_string(m.Value->GetElementCount());
    else if (const auto* c = QBOCast<TQuorbexColor>(m.Value))
      kind = "c(" + CFormatReal("%Lg", c->Value().Red) + " " + CFormatReal("%Lg", c->Value().Green) + " " +
             CFormatReal("%Lg", c->Value().Blue) + " " + CFormatReal("%Lg", c->Alpha()) + ")";
    else if (m.Value->Is<TKernelFunctionObj>()) kind = "f";
    r += (r.empty() ? "" : " ") + U8(m.Name) + ":" + kind;
  }
  return r;
}

// Counts destructions, to see that a converter frees what it was handed.
struct TFreedCount : public TQuorbexInteger {
  // Shared by all instances and never reset by the class, so a test sets it to 0 before it counts.
  static inline int Freed = 0;
  using TQuorbexInteger::TQuorbexInteger;
  // Overrides a virtual destructor, so the count also rises when the object is deleted through a
  // base class pointer.
  ~TFreedCount() override { ++Freed; }
};

// A const unique_ptr still gives a non-const object, and the base class reference makes SetValue
// resolve in TQuorbexStructure. The tests use this to plant wrong values in structures that a
// builder made correctly.
TQuorbexStructure& Mutable(const std::unique_ptr<TQuorbexTypedStructure>& S) { return *S; }

}  // namespace

// The table must follow the order of the enum, because row k is compared with the kind whose
// number is k. A new kernel type needs a row at the matching place, with its members in template
// order and with their defaults.
TEST(KernelStructs, TemplatesInRegistrationOrder) {
  const std::pair<TKernelStructType, const char*> expected[] = {
      {TKernelStructType::Date, "year:i=0 month:i=0 day:i=0"},
      {TKernelStructType::Time, "hour:i=0 minute:i=0 second:i=0 millisecond:i=0"},
      {TKernelStructType::DateTime, "date:Date time:Time"},
      {TKernelStructType::RGB, "red:r=1 green:r=0 blue:r=0"},
      {TKernelStructType::HSV, "hue:r=0 saturation:r=1 value:r=1"},
      {TKernelStructType::HSL, "hue:r=0 saturation:r=1 lightness:r=0.5"},
      {TKernelStructType::StructMember, "name:s value:n"},
      {TKernelStructType::Variable, "name:s description:s created:DateTime value:n protected:b=false"},
      {TKernelStructType::VariableMetadata, "name:s description:s created:DateTime protected:b=false"},
      {TKernelStructType::RationalNumber, "numerator:i=1 denominator:i=1"},
      {TKernelStructType::MatrixSize, "rows:i=1 cols:i=1"},
      {TKernelStructType::NamedColor, "name:s color:c(1 0 0 1)"},
      {TKernelStructType::IntRect, "left:i=0 top:i=0 width:i=0 height:i=0"},
      {TKernelStructType::IntPoint, "x:i=0 y:i=0"},
      {TKernelStructType::IntRange, "from:i=0 to:i=0 step:i=1"},
      {TKernelStructType::ErrorInfo, "reason:s source:s stack:l0"},
      {TKernelStructType::OpData,
       "symbol:s kind:s precedence:i=0 associativity:s function:n ListLeft:b=false ListRight:b=false "
       "collapse:b=false"},
      {TKernelStructType::VersionData, "major:i=0 minor:i=0 release:i=0 build:i=0"},
      {TKernelStructType::HistoryItem, "cmd:s time:DateTime EvalTime:r=0 result:n"},
      {TKernelStructType::VisualObject, "ID:s name:s type:s realm:s title:s description:s"},
  };
  // Has to stop the test on a mismatch, since the loop below indexes the table up to
  // KernelStructTypeCount.
  ASSERT_EQ(std::size(expected), static_cast<size_t>(KernelStructTypeCount));
  for (int32_t k = 0; k < KernelStructTypeCount; ++k) {
    const auto kind = static_cast<TKernelStructType>(k);
    EXPECT_EQ(expected[k].first, kind);
    // Fetches the template by name, while the last check of the loop fetches it by kind; both
    // routes must give the same members.
    std::unique_ptr<TQuorbexStructureType> type = StructureTypes().GetStructureType(KernelStructTypeName(kind));
    EXPECT_TRUE(type->Is<TQuorbexKernelStructureType>());
    EXPECT_EQ(Shape(*type), expected[k].second) << U8(KernelStructTypeName(kind));
    EXPECT_EQ(Shape(*GetKernelStructType(kind)), expected[k].second);
  }
  // The nested defaults are complete structures of their own types.
  auto variable = GetKernelStructType(TKernelStructType::Variable);
  // Shape shows a nested typed structure by its type name alone, so the row for Variable says
  // nothing about the members inside "created". This goes down two levels, from created to date,
  // to see them.
  EXPECT_EQ(Shape(Sub(Sub(*variable, u"created"), u"date")), "year:i=0 month:i=0 day:i=0");
}

TEST(KernelStructs, RegistryRules) {
  TStructureTypeRegistry& r = StructureTypes();
  // The name alone decides: an empty type called Date is refused although its members differ from
  // those of the kernel's type.
  EXPECT_EQ(MessageText([&] { r.RegisterStructureType(TQuorbexStructureType(u"Date")); }),
            "There already is a registered structure type named \"Date\".");
  EXPECT_EQ(MessageText([&] { r.UnregisterStructureType(u"RGB"); }),
            "Cannot unregister kernel structure type \"RGB\".");
  EXPECT_EQ(MessageText([&] { r.UnregisterStructureType(u"NeverThere"); }),
            "Unknown structure type \"NeverThere\".");
  // Lookup is case-sensitive, so "date" is unknown although "Date" is registered.
  EXPECT_EQ(MessageText([&] { r.GetStructureType(u"date"); }), "Unknown structure type \"date\".");

  // A program's type: stored as a copy, handed out as copies, removable.
  TQuorbexStructureType mine(u"Pair");
  mine.Add(u"a", NewInteger(1));
  r.RegisterStructureType(mine);
  // Added after registration. The registry must still report one member below, which shows that it
  // stored a copy and not a reference to this object.
  mine.Add(u"b", NewInteger(2));
  auto copy = r.GetStructureType(u"Pair");
  EXPECT_EQ(copy->MemberCount(), 1);
  // The same check in the other direction: the change goes to the object that was handed out, and
  // a fresh lookup still counts one member.
  copy->Add(u"c", NewInteger(3));
  EXPECT_EQ(r.GetStructureType(u"Pair")->MemberCount(), 1);
  EXPECT_FALSE(copy->Is<TQuorbexKernelStructureType>());
  // Also leaves the shared registry as the test found it; otherwise a second run in the same
  // process would fail at the registration of Pair.
  r.UnregisterStructureType(u"Pair");
  EXPECT_EQ(MessageText([&] { r.GetStructureType(u"Pair"); }), "Unknown structure type \"Pair\".");

  // Copies of kernel types leave the registered template alone.
  auto date = GetKernelStructType(TKernelStructType::Date);
  // Adding a fourth member to the returned object must not reach the template, which keeps year,
  // month and day.
  date->Add(u"era", NewInteger(0));
  EXPECT_EQ(GetKernelStructType(TKernelStructType::Date)->MemberCount(), 3);
}

// Contrasts two kinds of test. IsKernelStruct and its variants ask for the type an object carries,
// while ValidateKernelStruct accepts an untyped structure whose members fit the template.
TEST(KernelStructs, TypeTestsAndGenericConstructors) {
  auto point = NewIntPointStruct(3, 4);
  EXPECT_TRUE(IsKernelStruct(TKernelStructType::IntPoint, point.get()));
  EXPECT_TRUE(IsKernelStructOfType(point.get(), TKernelStructType::IntPoint));
  EXPECT_FALSE(IsKernelStruct(TKernelStructType::IntRange, point.get()));
  // One match in the list is enough, here the second entry. An empty list matches nothing, as the
  // next check shows.
  EXPECT_TRUE(IsKernelStructOfTypes(point.get(), {TKernelStructType::IntRange, TKernelStructType::IntPoint}));
  EXPECT_FALSE(IsKernelStructOfTypes(point.get(), {}));
  EXPECT_FALSE(IsKernelStruct(TKernelStructType::IntPoint, nullptr));
  // The same members without the type are no kernel structure.
  TQuorbexStructure plain;
  plain.Add(u"x", NewInteger(3));
  plain.Add(u"y", NewInteger(4));
  EXPECT_FALSE(IsKernelStruct(TKernelStructType::IntPoint, &plain));
  EXPECT_TRUE(ValidateKernelStruct(TKernelStructType::IntPoint, plain));
  // For a plain member the name counts: with y renamed to z the two integers no longer form a
  // point. Deleting z then leaves x alone, which tests a missing member.
  plain.RenameMember(u"y", u"z");
  EXPECT_FALSE(ValidateKernelStruct(TKernelStructType::IntPoint, plain));
  plain.Delete(u"z");
  EXPECT_FALSE(ValidateKernelStruct(TKernelStructType::IntPoint, plain));

  // Nested members are compared by their content, not their name.
  TQuorbexStructure moment;
  // The template calls this member "date", yet the structure validates, because the value has the
  // members of a date.
  moment.Add(u"day", NewDateStruct(2026, 12, 15));
  moment.Add(u"time", NewTimeStruct(1, 2, 3, 4));
  EXPECT_TRUE(ValidateKernelStruct(TKernelStructType::DateTime, moment));
  moment.SetValue(u"time", NewIntPointStruct(0, 0));
  EXPECT_FALSE(ValidateKernelStruct(TKernelStructType::DateTime, moment));
  // A nested member must itself be a structure; a plain integer in its place is rejected just like
  // a structure with the wrong members.
  moment.SetValue(u"time", NewInteger(0));
  EXPECT_FALSE(ValidateKernelStruct(TKernelStructType::DateTime, moment));

  // Members not named here keep their template defaults, so from stays 0 and step stays 1.
  // release() gives up the unique_ptr's ownership, because a member reference carries a bare
  // pointer.
  auto byName = NewKernelStruct(TKernelStructType::IntRange, {MakeMemberRef(u"to", NewInteger(9).release())});
  EXPECT_EQ(Shape(*byName), "from:i=0 to:i=9 step:i=1");
  std::vector<TQBObjectPtr> three;
  // IntPoint has two members, so three values are one too many. The surplus is reported as an
  // error and not dropped.
  for (int i = 0; i < 3; ++i) three.push_back(NewInteger(i));
  EXPECT_EQ(MessageText([&] { NewKernelStructFromValues(TKernelStructType::IntPoint, std::move(three)); }),
            "Too many members (3) for structure type IntPoint with 2 member(s).");
}

TEST(KernelStructs, Builders) {
  // The whole part counts days and the fraction is the time of day: 0.75 * 24 = 18 hours. The date
  // builder ignores the fraction, and the time builder below ignores the days.
  auto date = NewDateStruct(46006.75);  // 2025-12-15 18:00
  EXPECT_EQ(Shape(*date), "year:i=2025 month:i=12 day:i=15");
  // The month's display style does not appear in Shape, so it is checked separately for both
  // overloads. The static_cast relies on the "i=12" just verified.
  EXPECT_EQ(static_cast<const TQuorbexInteger*>(date->GetValue(u"month"))->GetStyle(), fsMonth);
  EXPECT_EQ(static_cast<const TQuorbexInteger*>(NewDateStruct(1, 2, 3)->GetValue(u"month"))->GetStyle(), fsMonth);
  EXPECT_EQ(Shape(*NewTimeStruct(46006.75)), "hour:i=18 minute:i=0 second:i=0 millisecond:i=0");
  auto moment = NewDateTimeStruct(2000, 2, 29, 13, 14, 15, 678);
  EXPECT_TRUE(IsKernelStruct(TKernelStructType::Date, moment->GetValue(u"date")));
  EXPECT_TRUE(IsKernelStruct(TKernelStructType::Time, moment->GetValue(u"time")));
  EXPECT_EQ(IntAt(Sub(*moment, u"time"), u"millisecond"), 678);

  EXPECT_EQ(Shape(*NewHSLStruct(THSL(90, 0.25, 0.75))), "hue:r=90 saturation:r=0.25 lightness:r=0.75");
  EXPECT_EQ(Shape(*NewRationalNumberStruct(TRationalNumber(-3, 4))), "numerator:i=-3 denominator:i=4");
  EXPECT_EQ(Shape(*NewMatrixSizeStruct(TMatrixSize(2, 5))), "rows:i=2 cols:i=5");
  // The rectangle holds edges and the structure holds sizes: width is 15 - (-5) = 20 and height is
  // 40 - 10 = 30.
  EXPECT_EQ(Shape(*NewIntRectStruct(TRect{-5, 10, 15, 40})), "left:i=-5 top:i=10 width:i=20 height:i=30");
  // The widest possible rectangle: 2147483647 - (-2147483648) = 4294967295. That exceeds 32 bits,
  // so the builder must subtract in 64 bits.
  EXPECT_EQ(Shape(*NewIntRectStruct(TRect{INT32_MIN, 0, INT32_MAX, 0})),
            "left:i=-2147483648 top:i=0 width:i=4294967295 height:i=0");
  // Version parts are read as unsigned 32-bit numbers, so -1 comes out as 4294967295.
  EXPECT_EQ(Shape(*NewVersionDataStruct(TVersion{3, 1, -1, 0})), "major:i=3 minor:i=1 release:i=4294967295 build:i=0");
  EXPECT_EQ(Shape(*NewNamedColorStruct(u"lime", 0x00FF00)), "name:slime color:c(0 1 0 1)");

  TQBObjectPtr own = NewInteger(5);
  // Remembers the address before ownership moves on, so that the check below can tell the same
  // object from an equal copy.
  TQuorbexObject* raw = own.get();
  auto member = NewStructMemberStruct(MakeMemberRef(u"m", own.release()));
  EXPECT_EQ(member->GetValue(u"value"), raw);  // taken over, not copied
  EXPECT_EQ(TextAt(*member, u"name"), "m");

  // The null pointer for the result becomes a null object, so the member exists and can be read
  // like the others.
  auto history = NewHistoryItemStruct(u"1+1", nullptr, 0.5L, 46006.75);
  EXPECT_EQ(Shape(*history), "cmd:s1+1 time:DateTime EvalTime:r=0.5 result:n");
  // The builder takes description, title and realm in another order than the structure lists them,
  // and the distinct texts expose a swap. In the ID, the first two of the eight trailing bytes
  // form the fourth group, and small bytes keep their leading zero.
  auto visual = NewVisualObjectStruct(TGUID{0x0123ABCD, 0x4567, 0x89EF, {0xDE, 0xAD, 0xBE, 0xEF, 0, 1, 2, 0x3C}},
                                      u"n", u"t", u"d", u"ti", u"r");
  EXPECT_EQ(Shape(*visual),
            "ID:s{0123ABCD-4567-89EF-DEAD-BEEF0001023C} name:sn type:st realm:sr title:sti description:sd");
}

TEST(KernelStructs, ErrorInfoAndOpData) {
  auto none = NewErrorInfoStruct(u"why", {});
  EXPECT_EQ(Shape(*none), "reason:swhy source:s stack:l0");
  // The first class of the chain becomes the source, and the stack lists the whole chain in the
  // given order. With an empty chain, as above, both stay empty.
  auto chain = NewErrorInfoStruct(u"x", {TQBSymbolExprNode::StaticClass(), TQBListExprNode::StaticClass()});
  EXPECT_EQ(TextAt(*chain, u"source"), "symbol node");
  const TQuorbexObject* stack = chain->GetValue(u"stack");
  ASSERT_EQ(stack->GetElementCount(), 2);
  EXPECT_EQ(U8(stack->GetElement(1)->ToString()), "symbol node");
  EXPECT_EQ(U8(stack->GetElement(2)->ToString()), "list node");

  const TTreeNodeClass add = KernelFunctionClass(u"FCN_Add");
  // The three booleans are ListLeft, ListRight and collapse. Their pattern true, false, true shows
  // a mix-up of ListRight with either neighbour.
  auto op = NewOpDataStruct(u"+", u"infix", 6, true, false, true, add, u"left");
  EXPECT_EQ(Shape(*op),
            "symbol:s+ kind:sinfix precedence:i=6 associativity:sleft function:f ListLeft:b=true ListRight:b=false "
            "collapse:b=true");
  // Shape prints just "f" for a function, so the class it wraps needs its own check.
  EXPECT_EQ(static_cast<const TKernelFunctionObj*>(op->GetValue(u"function"))->FuncClass(), add);
  const TQBFunctionClassInfo notANode{u"TSomething"};
  // Three ways to be no function: a node class of another sort, a class info that merely has a
  // name, and null. They must give the same message.
  for (TQBFunctionClass bad : std::vector<TQBFunctionClass>{TQBSymbolExprNode::StaticClass(), &notANode, nullptr})
    EXPECT_EQ(MessageText([&] { NewOpDataStruct(u"+", u"infix", 6, false, false, false, bad, u"left"); }),
              "Invalid operator function.");
}

TEST(KernelStructs, RationalAndRangeConverters) {
  auto q = NewKernelStruct(TKernelStructType::RationalNumber, {MakeMemberRef(u"numerator", NewInteger(2).release()),
                                                               MakeMemberRef(u"denominator", NewInteger(4).release())});
  const TRationalNumber r = StructToRationalNumber(*q);
  EXPECT_EQ(r.Numerator, 2);  // not reduced
  EXPECT_EQ(r.Denominator, 4);
  // 1e30 lies far beyond the 64-bit limit of about 9.22e18, so the conversion has to fail instead
  // of wrapping.
  Mutable(q).SetValue(u"numerator", NewRealNumber(1e30L));
  EXPECT_EQ(MessageText([&] { StructToRationalNumber(*q); }), "Object cannot be represented as a 64-bit integer.");
  EXPECT_EQ(MessageText([&] { StructToRationalNumber(*NewIntPointStruct(1, 2)); }),
            "Invalid rational number structure.");

  int32_t from = 0, to = 0, step = 0;
  StructToIntRange(*NewIntRangeStruct(1, 10, 2), from, to, step);
  EXPECT_EQ((std::vector<int32_t>{from, to, step}), (std::vector<int32_t>{1, 10, 2}));
  auto wide = NewIntRangeStruct(0, 0, 1);
  // 2^40 = 1099511627776 fits the 64-bit integer in the structure but not the 32-bit output
  // parameter.
  Mutable(wide).SetValue(u"from", NewInteger(int64_t{1} << 40));
  // Neither conversion would produce 7: the earlier one left 1, and this structure holds 2^40.
  // Finding 7 afterwards shows that the failed call did not write to from.
  from = 7;
  EXPECT_EQ(MessageText([&] { StructToIntRange(*wide, from, to, step); }),
            "Object cannot be represented as a 32-bit integer.");
  EXPECT_EQ(from, 7);  // no partial result
  EXPECT_EQ(MessageText([&] { StructToIntRange(*NewIntPointStruct(1, 2), from, to, step); }),
            "Invalid integer range structure.");
}

TEST(KernelStructs, DateTimeConverter) {
  // The template's defaults are no calendar date.
  EXPECT_EQ(MessageText([] { StructToDateTime(*GetKernelStructType(TKernelStructType::DateTime)->New()); }),
            "Invalid argument to date encode");
  EXPECT_DOUBLE_EQ(StructToDateTime(*NewDateTimeStruct(2025, 12, 15, 18, 0, 0, 0)), 46006.75);
  // A date alone converts to the whole day and a time alone to the fraction, so 6 of 24 hours
  // gives 0.25.
  EXPECT_DOUBLE_EQ(StructToDateTime(*NewDateStruct(2025, 12, 15)), 46006.0);
  EXPECT_DOUBLE_EQ(StructToDateTime(*NewTimeStruct(6, 0, 0, 0)), 0.25);
  // Before the base day the time of day counts away from zero, so the structure decodes back.
  EXPECT_DOUBLE_EQ(StructToDateTime(*NewDateTimeStruct(-1.25)), -1.25);
  // Hours end at 23. The structure has the right type here, so the error comes from encoding the
  // time and not from the type check.
  EXPECT_EQ(MessageText([] { StructToDateTime(*NewTimeStruct(24, 0, 0, 0)); }), "Invalid argument to time encode");
  EXPECT_EQ(MessageText([] { StructToDateTime(*NewDateStruct(2023, 2, 29)); }), "Invalid argument to date encode");

  auto moment = NewDateTimeStruct(46006.75);
  // The outer structure is still a DateTime; the nested part has the wrong type, and the message
  // names that part.
  Mutable(moment).SetValue(u"date", NewIntPointStruct(1, 1));
  EXPECT_EQ(MessageText([&] { StructToDateTime(*moment); }), "Invalid date structure.");
  moment = NewDateTimeStruct(46006.75);
  Mutable(moment).SetValue(u"time", NewDateStruct(1, 1, 1));
  EXPECT_EQ(MessageText([&] { StructToDateTime(*moment); }), "Invalid time structure.");
  EXPECT_EQ(MessageText([] { StructToDateTime(TQuorbexStructure()); }), "Invalid datetime structure.");

  TFreedCount::Freed = 0;
  EXPECT_DOUBLE_EQ(StructToDateTimeFree(NewDateStruct(1899, 12, 30)), 0.0);
  // The counter object is no structure, so the call throws. The count of 1 below proves that the
  // argument was freed exactly once on this path too.
  EXPECT_EQ(MessageText([] { StructToDateTimeFree(std::make_unique<TFreedCount>(1)); }), "Invalid datetime structure.");
  EXPECT_EQ(TFreedCount::Freed, 1);
}

// The six flags are bits 0 to 5 of the control word. For 0x1332 the low byte is 0011 0010, so bits
// 1, 4 and 5 are set: Denormalized, Underflow and Precision. 0xF3B2 differs from it only in bits
// 7, 13, 14 and 15 and must get the same comment, so recognising a default may not depend on
// those.
TEST(KernelStructs, FPUControlWord) {
  struct TCase {
    uint16_t Word;
    const char* Comment;
    bool Flags[6];  // InvalidOp, Denormalized, ZeroDivide, Overflow, Underflow, Precision
  } cases[] = {
      {0x1332, "RTL default", {false, true, false, false, true, true}},
      {0x137F, "Platform default", {true, true, true, true, true, true}},
      {0xF3B2, "RTL default", {false, true, false, false, true, true}},
      {0x0000, "", {false, false, false, false, false, false}},
  };
  for (const TCase& c : cases) {
    auto s = NewFPUControlWordStruct(c.Word);
    // The result is an ordinary structure without a registered type, so type tests for kernel
    // structures do not apply to it.
    EXPECT_FALSE(s->Is<TQuorbexTypedStructure>());
    // ControlWord, comment and six flags. The test must stop on another count, because the loop
    // below reads members by position.
    ASSERT_EQ(s->MemberCount(), 8);
    const auto* word = QBOCast<TQuorbexInteger>(s->GetValue(u"ControlWord"));
    ASSERT_TRUE(word);
    EXPECT_EQ(word->Value(), c.Word);
    EXPECT_EQ(word->GetNumberBase(), 16);
    EXPECT_EQ(TextAt(*s, u"comment"), c.Comment) << c.Word;
    const char16_t* names[] = {u"InvalidOp", u"Denormalized", u"ZeroDivide", u"Overflow", u"Underflow", u"Precision"};
    for (int i = 0; i < 6; ++i) {
      // Positions start at 1 and the first two hold ControlWord and comment, so flag i sits at i +
      // 3, from 3 to 8.
      EXPECT_EQ(U8(s->Members(i + 3).Name), U8(names[i]));
      EXPECT_EQ(s->GetValue(names[i])->ToBoolean(), c.Flags[i]) << c.Word << " " << U8(names[i]);
    }
  }
}

TEST(KernelStructs, VariablesAsStructures) {
  TQuorbexVariable v(NewInteger(42), u"x", u"the answer", true, false);
  auto s = v.CreateStructure();
  EXPECT_TRUE(IsKernelStruct(TKernelStructType::Variable, s.get()));
  EXPECT_EQ(TextAt(*s, u"name"), "x");
  EXPECT_EQ(TextAt(*s, u"description"), "the answer");
  EXPECT_TRUE(s->GetValue(u"protected")->ToBoolean());
  EXPECT_EQ(IntAt(*s, u"value"), 42);
  // Different addresses mean that changing the structure's value leaves the variable alone.
  EXPECT_NE(s->GetValue(u"value"), v.ObjRef());  // a clone
  // The structure keeps whole milliseconds, so up to one millisecond, 1/86400000 of a day, may be
  // lost; 1e-9 covers rounding in the arithmetic.
  EXPECT_NEAR(StructToDateTime(*s->GetValue(u"created")), v.Time(), 1.0 / 86400000 + 1e-9);

  auto m = v.CreateMetadataStructure();
  EXPECT_TRUE(IsKernelStruct(TKernelStructType::VariableMetadata, m.get()));
  // Metadata is a type of its own without the value member, not a Variable whose value is null.
  EXPECT_FALSE(m->HasMember(u"value"));
  EXPECT_EQ(TextAt(*m, u"name"), "x");

  TQuorbexVariable empty;  // no value: the null value
  EXPECT_TRUE(empty.CreateStructure()->GetValue(u"value")->Is<TQuorbexNullObject>());
}
