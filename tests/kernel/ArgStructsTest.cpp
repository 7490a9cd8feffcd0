// Argument readers of kernel structures, dates and times, integer ranges and structures built from members.
#include <cmath>

#include "ArgTestFcn.h"
#include "QBStructs.h"

namespace {

TQBObjectPtr Member(const char16_t* AName, TQBObjectPtr AValue) {
  // release() gives up the pointer, so the value belongs to the new structure from here on.
  return NewStructMemberStruct(TMemberRef{AName, AValue.release()});
}

}  // namespace

TEST(ArgStructs, DatesAndTimes) {
  TArgs args(NewDateTimeStruct(2020, 5, 17, 13, 30, 0, 0), NewDateStruct(2021, 1, 2), NewTimeStruct(6, 0, 0, 0),
             R(45000.25L));
  const TDateTime full = StructToDateTime(*args.Arg(0).Value);
  TDateTime date, time, dt, dateOnly, timeOnly, number;
  // Each reader returns a cursor one argument further, so four reads use up the four arguments and
  // the closing check passes.
  args.Cursor().GetDate(date).GetDate(dateOnly).GetTime(timeOnly).GetDateTime(number).CheckNoMoreArgs();
  // Argument 1 is read again from a fresh cursor. Reading does not use it up, so its date, its
  // time and the whole can be had in turn.
  args.Cursor().GetTime(time);
  args.Cursor().GetDateTime(dt);
  // The whole part of a date-time is the day and the fraction is the time of day, so 13:30 is 13.5
  // / 24 = 0.5625.
  EXPECT_EQ(date, std::trunc(full));
  EXPECT_NEAR(time, 13.5 / 24, 1e-9);
  EXPECT_EQ(dt, full);
  EXPECT_EQ(dateOnly, StructToDateTime(*args.Arg(1).Value));
  EXPECT_NEAR(timeOnly, 0.25, 1e-12);
  EXPECT_EQ(number, 45000.25);
  // A Date is a date-time at midnight; a Time is no date.
  args.Cursor(1).GetDateTime(dt);
  EXPECT_EQ(dt, dateOnly);

  // The three readers share one wording and differ only in the type they name. GetDateTimeOpt is
  // among them because its default covers a missing argument, not one of the wrong type.
  struct {
    std::function<void(TArgCursor)> Read;
    const char* Type;
  } cases[] = {{[](TArgCursor c) { TDateTime v; c.GetDate(v); }, "Date"},
               {[](TArgCursor c) { TDateTime v; c.GetTime(v); }, "Time"},
               {[](TArgCursor c) { TDateTime v; c.GetDateTimeOpt(v, 0); }, "DateTime"}};
  TArgs wrong(S(u"today"), C(1, 1));
  for (const auto& k : cases) {
    EXPECT_EQ(ErrorOf([&] { k.Read(wrong.Cursor()); }),
              std::string("An object of type ") + k.Type +
                  " was expected as argument 1, but an object of type string was given.");
    EXPECT_EQ(ErrorOf([&] { k.Read(wrong.Cursor(1)); }),
              std::string("An object of type ") + k.Type +
                  " was expected as argument 2, but an object of type complex number was given.");
  }
  // Index 2 is past both arguments. The missing argument is reported as an object, not as a Date,
  // since a date need not be a structure.
  EXPECT_EQ(ErrorOf([&] { cases[0].Read(wrong.Cursor(2)); }),
            "Too few arguments. A required argument of type object is missing.");
  TArgs time2(NewTimeStruct(1, 0, 0, 0));
  EXPECT_EQ(ErrorOf([&] { cases[0].Read(time2.Cursor()); }),
            "An object of type Date was expected as argument 1, but an object of type structure of type \"Time\" was "
            "given.");
  TArgs none;
  // Without an argument the default 12.5 is stored as it is.
  none.Cursor().GetDateTimeOpt(dt, 12.5);
  EXPECT_EQ(dt, 12.5);
}

TEST(ArgStructs, KernelStructures) {
  TArgs args(NewIntPointStruct(1, 2), NewDateStruct(2000, 1, 1), std::make_unique<TQuorbexStructure>());
  TQuorbexTypedStructure* s;
  EXPECT_EQ(args.Cursor().GetKernelStruct(TKernelStructType::IntPoint, s).Index, 1);
  // The structure is only lent: s points at the value that the argument still owns.
  EXPECT_EQ(s, args.Arg(0).Value.get());
  // A typed structure of another type and an untyped structure fail with different messages, the
  // second one in the general wording for a wrong class.
  EXPECT_EQ(ErrorOf([&] { args.Cursor(1).GetKernelStruct(TKernelStructType::IntPoint, s); }),
            "The structure in argument 2 must be of type IntPoint.");
  EXPECT_EQ(ErrorOf([&] { args.Cursor(2).GetKernelStruct(TKernelStructType::IntPoint, s); }),
            "An object of type typed structure was expected as argument 3, but an object of type structure was "
            "given.");
  // CheckArg counts from 0 while its messages count from 1. Three arguments make 0 to 2 valid, so
  // index 3 below raises a range error.
  EXPECT_NO_THROW(args.Fcn().CheckArg(1, TKernelStructType::Date));
  EXPECT_EQ(ErrorOf([&] { args.Fcn().CheckArg(0, TKernelStructType::Date); }),
            "An object of type Date was expected as argument 1, but an object of type structure of type \"IntPoint\" "
            "was given.");
  EXPECT_EQ(ErrorOf([&] { args.Fcn().CheckArg(3, TKernelStructType::Date); }),
            "TQBFunction.CheckArg: AIndex out of range.");

  std::unique_ptr<TQuorbexTypedStructure> taken;
  // The type is tested before anything is taken, so after this failure the argument still has its
  // value.
  EXPECT_EQ(ErrorOf([&] { args.Cursor(1).TakeKernelStruct(TKernelStructType::IntRange, taken); }),
            "An object of type IntRange was expected as argument 2, but an object of type structure of type \"Date\" "
            "was given.");
  EXPECT_NE(args.Arg(1).Value, nullptr);
  // On success the ownership moves to the caller and the argument is left with a null value, so it
  // cannot be read a second time.
  args.Cursor(1).TakeKernelStruct(TKernelStructType::Date, taken);
  EXPECT_EQ(taken->StructureTypeName(), u"Date");
  EXPECT_EQ(args.Arg(1).Value, nullptr);
}

TEST(ArgStructs, StructuresFromMembers) {
  TArgs members(Member(u"first-name", S(u"Ada")), Member(u"last name", S(u"Lovelace")));
  // The address is noted before the read, because afterwards the member argument no longer holds
  // the value. Element 2 of a member structure is its value, element 1 its name.
  TQuorbexObject* const ada = members.Arg(0).Value->GetElement(2);
  std::unique_ptr<TQuorbexStructure> s = members.Cursor().GetMemberStruct();
  ASSERT_EQ(s->MemberCount(), 2);
  // Hyphens and spaces are dropped from the names, so "first-name" becomes "firstname". Members
  // count from 1.
  EXPECT_EQ(s->Members(1).Name, u"firstname");
  EXPECT_EQ(s->Members(2).Name, u"lastname");
  // The value moved over, not copied; the member argument keeps its structure without it.
  EXPECT_EQ(s->Members(1).Value, ada);
  ASSERT_NE(members.Arg(0).Value, nullptr);
  EXPECT_EQ(static_cast<TQuorbexStructure&>(*members.Arg(0).Value).GetValue(u"value"), nullptr);

  auto plain = std::make_unique<TQuorbexStructure>();
  plain->Add(u"a", I(1));
  TQuorbexStructure* const plainPtr = plain.get();
  // A single plain structure is not built from members but handed over whole: the same object
  // comes back and the argument is left empty.
  TArgs whole(std::move(plain));
  EXPECT_EQ(whole.Cursor().GetMemberStruct().get(), plainPtr);
  EXPECT_EQ(whole.Arg(0).Value, nullptr);

  TArgs wholeAndMore(std::make_unique<TQuorbexStructure>(), I(1));
  EXPECT_EQ(ErrorOf([&] { wholeAndMore.Cursor().GetMemberStruct(); }), "Too many arguments.");
  // The test for further arguments comes before the structure is taken, so a failed read leaves it
  // in place.
  EXPECT_NE(wholeAndMore.Arg(0).Value, nullptr);
  // No arguments give an empty structure, not a null pointer.
  EXPECT_EQ(TArgs().Cursor().GetMemberStruct()->MemberCount(), 0);
  TArgs memberAndMore(Member(u"a", I(1)), I(2));
  // Once the first argument is a member, the ones after it must be members too.
  EXPECT_EQ(ErrorOf([&] { memberAndMore.Cursor().GetMemberStruct(); }),
            "An object of type typed structure was expected as argument 2, but an object of type integer was given.");
}

TEST(ArgStructs, Ranges) {
  // This type bears the name IntRange but has no step member, which shows that the step may be
  // missing and then counts as 1.
  TQuorbexStructureType noStep(u"IntRange");
  noStep.Add(u"from", I(2));
  noStep.Add(u"to", I(9));
  // Each argument is a separate case, read with its own cursor. A range is read from one argument,
  // so the others do not disturb it.
  TArgs args(I(3), noStep.New(), L(I(1), NewIntRangeStruct(2, 8, 2)), S(u"1..2"), L(S(u"x")), I(1LL << 40));
  std::vector<TRange> r;
  args.Cursor().GetRanges(r);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].From, 3);
  // A single integer is a range from itself to itself: 3 becomes 3 to 3 with step 1.
  EXPECT_EQ(r[0].To, 3);
  EXPECT_EQ(r[0].Step, 1);
  args.Cursor(1).GetRanges(r);
  EXPECT_EQ(r.at(0).From, 2);
  EXPECT_EQ(r.at(0).To, 9);
  EXPECT_EQ(r.at(0).Step, 1);
  args.Cursor(2).GetRanges(r);
  // An array gives one range per element. The size is 2 although r was filled by earlier reads, so
  // each read replaces the old content.
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1].Step, 2);
  EXPECT_EQ(r[1].To, 8);
  // Text is not parsed as a range. A wrong argument and a wrong array element, as in the next
  // case, have messages of their own.
  EXPECT_EQ(ErrorOf([&] { args.Cursor(3).GetRanges(r); }), "Invalid function arguments.");
  EXPECT_EQ(ErrorOf([&] { args.Cursor(4).GetRanges(r); }), "Invalid integer range structure.");
  // 2^40 does not fit in 32 bits, and it is refused by the integer conversion, not cut to its low
  // bits.
  EXPECT_EQ(ErrorOf([&] { args.Cursor(5).GetRanges(r); }), "Object cannot be represented as a 32-bit integer.");
}
