// Structures, structure types and typed structures: member rules (also for Insert and SetMember), typed
// arrangements, access by name, texts, order, validation, the type registry and the colour conversion.
#include <gtest/gtest.h>

#include "QBNumberValues.h"
#include "QBStructTypes.h"
#include "QBStructValues.h"
#include "TestValues.h"

namespace {

// Gives back an owning pointer that can go straight into Add or SetValue; MakeMemberRef takes a
// raw pointer instead, which is why the tests below call .release() on it.
TQBObjectPtr Int(int64_t v) { return std::make_unique<TQuorbexInteger>(v); }
TQBObjectPtr Real(long double v) { return std::make_unique<TQuorbexRealNumber>(v); }

// Counts destructions, to see that values handed to a refusing operation are freed.
struct TCounted : public TQuorbexInteger {
  // Shared by all instances and never reset by the class, so a test that reads it must set it to 0
  // first.
  static inline int Freed = 0;
  using TQuorbexInteger::TQuorbexInteger;
  // The override shows that the base destructor is virtual, so deleting through a TQBObjectPtr is
  // counted too.
  ~TCounted() override { ++Freed; }
};

// Each call builds a fresh structure, so a test may change its own freely. Later expectations rely
// on a = 1 at position 1 and b = 2 at position 2.
std::unique_ptr<TQuorbexStructure> AB() {
  auto s = std::make_unique<TQuorbexStructure>();
  s->Add(u"a", Int(1));
  s->Add(u"b", Int(2));
  return s;
}

// Passes only if the statement raises EStructureException or a descendant with exactly this text.
// Any other exception class escapes the handler and fails the whole test. The do/while (0) wrapper
// makes the macro one statement that takes a closing semicolon.
#define EXPECT_STRUCT_ERROR(AStatement, AText)             \
  do {                                                     \
    try {                                                  \
      AStatement;                                          \
      ADD_FAILURE() << "no exception from " #AStatement;   \
    } catch (const EStructureException& e_) {             \
      EXPECT_EQ(U8(e_.Message()), AText);                  \
    }                                                      \
  } while (0)

}  // namespace

// The first two calls break two rules at once, since their value is nil as well, so the message
// received shows which check ran first: duplicate and name both come before the nil test.
TEST(StructValue, AddChecksDuplicateThenNameThenValue) {
  auto s = AB();
  TCounted::Freed = 0;
  EXPECT_STRUCT_ERROR(s->Add(u"a", nullptr), "The structure already contains a member named \"a\".");
  EXPECT_STRUCT_ERROR(s->Add(u"1x", nullptr), "Invalid member name: \"1x\".");
  EXPECT_STRUCT_ERROR(s->Add(u"c", nullptr), "Member value is nil.");
  EXPECT_STRUCT_ERROR(s->Add(u"b", std::make_unique<TCounted>(5)), "The structure already contains a member named \"b\".");
  // Add owns the value from the moment of the call, so a refused value must be destroyed exactly
  // once.
  EXPECT_EQ(TCounted::Freed, 1);
  s->Add(u"b", Int(3), true);  // the uniqueness check may be skipped by callers that know better
  EXPECT_EQ(s->MemberCount(), 3);
  // AddElement takes no name and makes one from the new position. Three members exist here (a, b,
  // b), so the fourth is called Member4.
  EXPECT_TRUE(s->AddElement(Int(4)));
  EXPECT_EQ(U8(s->GetMember(4).Name), "Member4");
}

// Insert used to skip the name rule and the nil test, SetMember the uniqueness test.
TEST(StructValue, InsertAndSetMemberApplyAddsChecks) {
  auto s = AB();
  EXPECT_STRUCT_ERROR(s->Insert(1, u"9lives", Int(0)), "Invalid member name: \"9lives\".");
  EXPECT_STRUCT_ERROR(s->Insert(1, u"c", nullptr), "Member value is nil.");
  EXPECT_STRUCT_ERROR(s->Insert(1, u"b", Int(0)), "The structure already contains a member named \"b\".");
  // With two members the positions 1 to 3 are open to Insert, where 3 appends; 4 would leave a
  // gap.
  EXPECT_STRUCT_ERROR(s->Insert(4, u"c", Int(0)), "Index 4 out of bounds.");
  s->Insert(3, u"c", Int(3));
  // Inserting at 1 moves a, b and c up by one, so from here on position 2 is a and position 3 is
  // b.
  s->Insert(1, u"z", Int(0));
  EXPECT_EQ(U8(s->GetAsSingleLineText(DefaultFormatOptions)), "(z: 0, a: 1, b: 2, c: 3)");

  TCounted::Freed = 0;
  // Position 2 holds a, and the name b belongs to position 3, so this would make a second b. The
  // raw object passed in must still be freed by the refusing call.
  EXPECT_STRUCT_ERROR(s->SetMember(2, MakeMemberRef(u"b", new TCounted(9))),
                      "The structure already contains a member named \"b\".");
  EXPECT_EQ(TCounted::Freed, 1);
  EXPECT_STRUCT_ERROR(s->SetMember(2, MakeMemberRef(u"a b", Int(9).release())), "Invalid member name: \"a b\".");
  EXPECT_STRUCT_ERROR(s->SetMember(2, MakeMemberRef(u"q", nullptr)), "Member value is nil.");
  // This macro accepts EQuorbexObjectException and its descendants, so the index error is not tied
  // to EStructureException here.
  EXPECT_OBJ_ERROR(s->SetMember(9, MakeMemberRef(u"q", Int(9).release())), "Index 9 out of bounds.");
  s->SetMember(2, MakeMemberRef(u"a", Int(10).release()));  // keeping its own name is no duplicate
  // A negative position counts from the end: -1 is the last of four members, so c: 3 gives way to
  // d: 4.
  s->SetMember(-1, MakeMemberRef(u"d", Int(4).release()));
  EXPECT_EQ(U8(s->GetAsSingleLineText(DefaultFormatOptions)), "(z: 0, a: 10, b: 2, d: 4)");
}

TEST(StructValue, AccessByPositionAndName) {
  auto s = AB();
  EXPECT_EQ(U8(s->GetMember(-1).Name), "b");
  // Positions start at 1 and negative ones count from the end, which leaves 0 as no position at
  // all.
  EXPECT_STRUCT_ERROR(s->GetMember(0), "Index 0 out of bounds.");
  // Compares pointers: access by name and by position must reach the same stored object, not two
  // copies.
  EXPECT_EQ(s->GetValue(u"b"), s->GetElement(2));
  EXPECT_STRUCT_ERROR(s->GetValue(u"c"), "There is no member named \"c\".");
  EXPECT_EQ(s->IndexOfName(u"A"), 0);  // names are case-sensitive
  int32_t i32 = 0;
  int64_t i64 = 0;
  // The out parameter selects the 32-bit or the 64-bit overload; both forms are exercised here.
  EXPECT_TRUE(s->HasIntegerMember(u"a", i32));
  EXPECT_EQ(i32, 1);
  // SetValue with a new name appends a member, so r becomes the third. Its value 2.5 is no
  // integer, hence the false below; a missing name gives false as well instead of raising.
  s->SetValue(u"r", Real(2.5L));
  EXPECT_FALSE(s->HasIntegerMember(u"r", i64));
  EXPECT_FALSE(s->HasIntegerMember(u"none", i64));

  s->SetValue(u"a", Int(7));
  EXPECT_EQ(s->GetValue(u"a")->ToInteger(), 7);
  // The last position is r, so its 2.5 is replaced by 8 while the name stays.
  s->SetValueByIndex(-1, Int(8));
  EXPECT_EQ(s->GetValue(u"r")->ToInteger(), 8);
  EXPECT_STRUCT_ERROR(s->SetValueByIndex(1, nullptr), "Member value is nil.");
  EXPECT_OBJ_ERROR(s->SetValueByIndex(5, Int(0)), "Index 5 out of bounds.");

  // Release hands the value to the caller but keeps the member: looking up a gives nullptr rather
  // than the error for a missing name. The SetValue that follows refills the same slot, so a stays
  // first. Had it been appended again, the Delete(-1) further down would remove a instead of c.
  TQBObjectPtr released = s->Release(u"a");
  EXPECT_EQ(released->ToInteger(), 7);
  EXPECT_EQ(s->GetValue(u"a"), nullptr);
  s->SetValue(u"a", Int(1));

  s->RenameMember(u"r", u"c");
  EXPECT_STRUCT_ERROR(s->RenameMember(u"c", u"a"), "The structure already contains a member named \"a\".");
  EXPECT_STRUCT_ERROR(s->RenameMember(u"x", u"y"), "There is no member named \"x\".");
  EXPECT_STRUCT_ERROR(s->RenameMember(u"c", u"-"), "Invalid member name: \"-\".");
  s->Delete(u"b");
  EXPECT_STRUCT_ERROR(s->Delete(u"b"), "There is no member named \"b\".");
  // After b is gone the members are a and c (once r), so the last one removed here is c.
  s->Delete(-1);
  EXPECT_EQ(U8(s->GetAsSingleLineText(DefaultFormatOptions)), "(a: 1)");
  try {
    // A negative argument is a length here, not a position from the end, so it is refused. The
    // error is an EArrayException, which EXPECT_STRUCT_ERROR would not catch, hence the
    // handwritten try block.
    s->Truncate(-1);
    ADD_FAILURE();
  } catch (const EArrayException& e) {
    EXPECT_EQ(U8(e.Message()), "New length must be non-negative.");
  }
  s->Truncate(0);
  EXPECT_EQ(s->MemberCount(), 0);
}

TEST(StructValue, SubscriptsByNameOrStringIndex) {
  auto s = AB();
  TQBObjectPtr v;
  ASSERT_TRUE(s->TryGetSubscriptedValue(TSubscript(String(u"b")), v));
  EXPECT_EQ(v->ToInteger(), 2);
  // The Value form hands out a copy, so changing it cannot touch the structure. The Ref form below
  // must return the stored object itself.
  EXPECT_NE(v.get(), s->GetValue(u"b"));
  const TQBObjectPtr name = Txt(u"a");
  TQuorbexObject* ref = nullptr;
  ASSERT_TRUE(s->TryGetSubscriptedRef(TSubscript(name.get()), ref));
  EXPECT_EQ(ref, s->GetValue(u"a"));
  const TQBObjectPtr two = Int(2);
  ASSERT_TRUE(s->TryGetSubscriptedValue(TSubscript(two.get()), v));  // a number indexes by position
  EXPECT_EQ(v->ToInteger(), 2);
  s->SetSubscript(TSubscript(String(u"c")), Int(3));
  // The temporary text lives until the end of the full statement, so the raw pointer given to the
  // subscript stays valid during the call. The name exists, so its value is replaced, whereas c
  // above was appended.
  s->SetSubscript(TSubscript(Txt(u"a").get()), Int(10));
  EXPECT_EQ(U8(s->GetAsSingleLineText(DefaultFormatOptions)), "(a: 10, b: 2, c: 3)");
  EXPECT_STRUCT_ERROR(s->GetSubscriptedValue(TSubscript(String(u"zz"))), "There is no member named \"zz\".");
}

TEST(StructValue, Texts) {
  auto inner = std::make_unique<TQuorbexStructure>();
  inner->Add(u"c", Int(2));
  auto s = std::make_unique<TQuorbexStructure>();
  s->Add(u"a", Int(1));
  s->Add(u"b", std::move(inner));
  // The multiline form flattens nesting into dotted paths, so c inside b becomes b.c. The
  // single-line form keeps the nesting in parentheses.
  EXPECT_EQ(U8(s->GetAsMultilineText(DefaultFormatOptions)), "a: 1\r\nb.c: 2");
  EXPECT_EQ(U8(s->ToString()), "a: 1\r\nb.c: 2");
  EXPECT_EQ(U8(s->GetAsSingleLineText(DefaultFormatOptions)), "(a: 1, b: (c: 2))");
  TFormatOptions quoted = DefaultFormatOptions;
  quoted.Strings.Quoted = true;
  EXPECT_EQ(U8(s->GetAsSingleLineText(quoted)), "(\"a\": 1, \"b\": (\"c\": 2))");
  // The input format quotes the names and also puts the word structure before each level, nested
  // ones included.
  EXPECT_EQ(U8(s->GetAsSingleLineText(InputFormatOptions)), "structure(\"a\": 1, \"b\": structure(\"c\": 2))");
  EXPECT_EQ(U8(AB()->ToSpeech()),
            "Begin structure.\r\nMember name: a. Member value: 1.\r\nMember name: b. Member value: 2.\r\n"
            "End structure.");
}

TEST(StructValue, EqualityOrderAndHash) {
  auto ab = AB();
  auto ba = std::make_unique<TQuorbexStructure>();
  ba->Add(u"b", Int(2));
  ba->Add(u"a", Int(1));
  // The same names and values in another order are not equal: position is part of a structure's
  // value.
  EXPECT_FALSE(ab->Equals(ba.get()));
  EXPECT_EQ(CompareObjects(ab.get(), ba.get()), -1);  // the first differing name decides
  EXPECT_EQ(CompareObjects(ba.get(), ab.get()), 1);
  auto same = AB();
  // A real 2.0 counts as equal to the integer 2, so the hash codes must agree as well, or equal
  // structures would land in different hash buckets.
  same->SetValue(u"b", Real(2.0L));
  EXPECT_TRUE(ab->Equals(same.get()));
  EXPECT_EQ(ab->GetHashCode(), same->GetHashCode());
  EXPECT_EQ(CompareObjects(ab.get(), same.get()), 0);
  // The change of about 1e-17 lies far below the tolerance of 1e-10, so SameObjects must overlook
  // it.
  same->SetValue(u"b", Real(2.0L + 1e-17L));
  EXPECT_TRUE(SameObjects(ab.get(), same.get(), 1e-10L));
  auto longer = AB();
  longer->Insert(1, u"A", Int(0));  // "A" sorts before "a", but the count decides first
  EXPECT_EQ(CompareObjects(ab.get(), longer.get()), -1);
  EXPECT_FALSE(ab->Equals(longer.get()));
}

TEST(StructValue, CreateWithValueFreesEverythingOnFailure) {
  TCounted::Freed = 0;
  // The second member fails, when the first is already stored and the third not yet reached. All
  // three objects must be freed, wherever they stand at that moment.
  EXPECT_STRUCT_ERROR(TQuorbexStructure::CreateWithValue({MakeMemberRef(u"a", new TCounted(1)),
                                                          MakeMemberRef(u"a", new TCounted(2)),
                                                          MakeMemberRef(u"b", new TCounted(3))}),
                      "The structure already contains a member named \"a\".");
  EXPECT_EQ(TCounted::Freed, 3);
  std::vector<TQBObjectPtr> values;
  values.push_back(Int(1));
  // Two names meet one value; the counts must match before the lists can be paired by position.
  EXPECT_STRUCT_ERROR(TQuorbexStructure::CreateWithValue({u"a", u"b"}, std::move(values)),
                      "The number of member names must equal the number of member values.");
  std::vector<TQBObjectPtr> two;
  two.push_back(Int(1));
  two.push_back(Int(2));
  EXPECT_EQ(TQuorbexStructure::CreateWithValue({u"x", u"y"}, std::move(two))->MemberCount(), 2);
  EXPECT_EQ(U8(NewStructure({MakeMemberRef(u"k", Int(1).release())})->ToString()), "k: 1");
  // Any object reference is accepted at compile time, so a wrong type is refused only at run time,
  // with both type names in the message.
  EXPECT_OBJ_ERROR(TQuorbexStructure(*Int(1)),
                   "Object type \"structure\" has no copy constructor for object type \"integer\".");
}

TEST(StructValue, FilterValidateAndStructTypes) {
  auto s = AB();
  s->Add(u"c", Int(3));
  // Filtering keeps names and order: of 1, 2 and 3 the values 1 and 3 pass, still named a and c.
  const TQBObjectPtr odd = s->Filter([](const TQuorbexObject& v) { return v.ToInteger() % 2 == 1; });
  EXPECT_EQ(U8(odd->GetAsSingleLineText(DefaultFormatOptions)), "(a: 1, c: 3)");

  auto templ = std::make_unique<TQuorbexStructure>();
  templ->Add(u"n", Int(0));
  templ->Add(u"sub", AB());
  auto good = std::make_unique<TQuorbexStructure>();
  good->Add(u"n", Txt(u"any"));  // a template number accepts any value
  good->Add(u"sub", AB());
  EXPECT_TRUE(good->ValidateAgainst(*templ));
  good->SetValue(u"sub", Int(5));  // where the template holds a structure, a number fails
  EXPECT_FALSE(good->ValidateAgainst(*templ));
  // The members a and b do not match the template's n and sub, so validation fails.
  EXPECT_FALSE(AB()->ValidateAgainst(*templ));

  auto type = AB()->ToStructType(u"T");
  EXPECT_EQ(U8(type->Name()), "T");
  EXPECT_EQ(U8(type->GetTypeName()), "structure type");
  // Clone returns a general object pointer, hence the cast; the type's name must survive the copy.
  EXPECT_EQ(U8(static_cast<TQuorbexStructureType&>(*type->Clone()).Name()), "T");
}

TEST(StructValue, TypedStructuresFreezeTheirArrangement) {
  auto type = AB()->ToStructType(u"T");
  std::vector<TQBObjectPtr> three;
  for (int i = 0; i < 3; ++i) three.push_back(Int(i));
  // The template of T has two members, so three positional values cannot be placed.
  EXPECT_STRUCT_ERROR(type->New(std::move(three)), "Too many members (3) for structure type T with 2 member(s).");

  // Positional values fill the members from the front and the rest keep the template's values: 9
  // goes to a, and b stays 2.
  std::vector<TQBObjectPtr> one;
  one.push_back(Int(9));
  auto t = type->New(std::move(one));
  EXPECT_EQ(U8(t->GetTypeName()), "structure of type \"T\"");
  EXPECT_EQ(U8(t->GetAsSingleLineText(DefaultFormatOptions)), "(a: 9, b: 2)");
  t->SetValue(u"b", Int(5));
  t->SetValueByIndex(1, Int(6));
  // Renaming a member to its own name leaves the arrangement as it is, so it must pass even though
  // the structure is typed.
  t->RenameMember(u"a", u"a");
  const char* frozen = "Cannot alter member arrangement in a typed structure.";
  EXPECT_STRUCT_ERROR(t->Add(u"c", Int(0)), frozen);
  EXPECT_STRUCT_ERROR(t->SetValue(u"c", Int(0)), frozen);
  EXPECT_STRUCT_ERROR(t->Delete(1), frozen);
  EXPECT_STRUCT_ERROR(t->Delete(u"a"), frozen);
  EXPECT_STRUCT_ERROR(t->Clear(), frozen);
  EXPECT_STRUCT_ERROR(t->Insert(1, u"c", Int(0)), frozen);
  EXPECT_STRUCT_ERROR(t->RenameMember(u"a", u"z"), frozen);
  EXPECT_STRUCT_ERROR(t->SetMember(1, MakeMemberRef(u"z", Int(0).release())), frozen);
  EXPECT_STRUCT_ERROR(t->Truncate(1), frozen);
  // The name matches the one at position 1, so only the value changes. Together with the SetValue
  // above this gives a: 1, b: 5.
  t->SetMember(1, MakeMemberRef(u"a", Int(1).release()));
  EXPECT_EQ(U8(t->GetAsSingleLineText(DefaultFormatOptions)), "(a: 1, b: 5)");
  // A clone keeps its type, and with it the frozen arrangement.
  auto copy = t->Clone();
  EXPECT_EQ(U8(copy->GetTypeName()), "structure of type \"T\"");
  EXPECT_STRUCT_ERROR(copy->AddElement(Int(0)), frozen);

  // Members given by name may leave others out: b becomes 7 and a keeps the template's 1.
  auto named = type->New({MakeMemberRef(u"b", Int(7).release())});
  EXPECT_EQ(U8(named->GetAsSingleLineText(DefaultFormatOptions)), "(a: 1, b: 7)");
  TCounted::Freed = 0;
  // The unknown name z comes first, yet the value for the valid name a must be freed too, which
  // makes two.
  EXPECT_STRUCT_ERROR(type->New({MakeMemberRef(u"z", new TCounted(1)), MakeMemberRef(u"a", new TCounted(2))}),
                      "Structure type \"T\" does not contain a member named \"z\".");
  EXPECT_EQ(TCounted::Freed, 2);
  EXPECT_EQ(type->New()->MemberCount(), 2);
  EXPECT_EQ(type->MemberCount(), 2);  // the template is untouched
}

TEST(StructValue, TypeRegistry) {
  // The reference leads to the shared registry, so what a test registers must be unregistered
  // again or it stays for later tests.
  TStructureTypeRegistry& r = StructureTypes();
  EXPECT_STRUCT_ERROR(r.GetStructureType(u"NoSuch"), "Unknown structure type \"NoSuch\".");
  EXPECT_STRUCT_ERROR(r.UnregisterStructureType(u"RGB"), "Cannot unregister kernel structure type \"RGB\".");
  EXPECT_STRUCT_ERROR(r.RegisterStructureType(TQuorbexStructureType(u"HSV")),
                      "There already is a registered structure type named \"HSV\".");
  auto mine = AB()->ToStructType(u"Mine");
  r.RegisterStructureType(*mine);
  EXPECT_EQ(r.GetStructureType(u"Mine")->MemberCount(), 2);
  r.UnregisterStructureType(u"Mine");
  // A second removal must report the name as unknown, which proves that the first one took effect.
  EXPECT_STRUCT_ERROR(r.UnregisterStructureType(u"Mine"), "Unknown structure type \"Mine\".");
  auto rgb = r.GetStructureType(u"RGB");
  EXPECT_TRUE(rgb->Is<TQuorbexKernelStructureType>());
  EXPECT_EQ(U8(rgb->ClassTypeName()), "TQuorbexKernelStructureType");
}

TEST(StructValue, ColourCoordinateStructures) {
  TStructureTypeRegistry& r = StructureTypes();
  std::vector<TQBObjectPtr> rgbValues;
  // Only red and green are supplied; blue keeps the template's value, expected as 0 below.
  rgbValues.push_back(Real(0.25L));
  rgbValues.push_back(Int(1));
  const TRGB rgb = r.GetStructureType(u"RGB")->New(std::move(rgbValues))->ToColor();
  EXPECT_EQ(rgb.Red, 0.25);
  EXPECT_EQ(rgb.Green, 1);
  EXPECT_EQ(rgb.Blue, 0);
  // Only the hue is set, so the other coordinates come from the template. A hue of 120 degrees
  // must give pure green. The tolerance allows for rounding in the conversion.
  const TRGB hsv = r.GetStructureType(u"HSV")->New({MakeMemberRef(u"hue", Real(120).release())})->ToColor();
  EXPECT_NEAR(hsv.Green, 1, 1e-12);
  EXPECT_NEAR(hsv.Red, 0, 1e-12);
  const TRGB hsl = r.GetStructureType(u"HSL")->New({MakeMemberRef(u"hue", Real(240).release())})->ToColor();
  EXPECT_NEAR(hsl.Blue, 1, 1e-12);
  // The members alone do not make a colour structure.
  auto plain = std::make_unique<TQuorbexStructure>();
  plain->Add(u"red", Int(1));
  plain->Add(u"green", Int(0));
  plain->Add(u"blue", Int(0));
  // The EKernelException handler stands first because handlers are tried in order: that class must
  // fail the test even where it would match Exception too.
  try {
    plain->ToColor();
    ADD_FAILURE();
  } catch (const EKernelException&) {
    ADD_FAILURE() << "a plain Exception was expected";
  } catch (const Exception& e) {
    EXPECT_EQ(U8(e.Message()), "Invalid colour coordinates structure.");
  }
}

// A structure with many members finds names through a table: after each change of names or order every name
// must still be found at its first position, as a walk over the members finds it, and a removed one not at all.
TEST(StructValue, ManyMembersFoundByNameThroughEveryChange) {
  // Compares IndexOfName with a plain backward walk that keeps the smallest position bearing the
  // same name. With m3 at positions 3 and 41, both rounds expect 3. AStep only labels a failure.
  const auto expectNamesFound = [](const TQuorbexStructure& AStructure, const char* AStep) {
    for (int32_t i = 1; i <= AStructure.MemberCount(); ++i) {
      int32_t earliest = i;
      for (int32_t k = i - 1; k >= 1; --k)
        if (AStructure.NameAt(k) == AStructure.NameAt(i)) earliest = k;
      EXPECT_EQ(AStructure.IndexOfName(AStructure.NameAt(i)), earliest) << AStep << ": " << U8(AStructure.NameAt(i));
    }
    EXPECT_EQ(AStructure.IndexOfName(u"absent"), 0) << AStep;
  };
  TQuorbexStructure s;
  for (int k = 1; k <= 40; ++k) s.Add(u"m" + IntToStr(k), Int(k));
  expectNamesFound(s, "added");
  EXPECT_STRUCT_ERROR(s.Add(u"m17", Int(0)), "The structure already contains a member named \"m17\".");
  // Skipping the uniqueness check puts a second m3 at position 41; lookups must go on finding the
  // first, with value 3 and not 99.
  s.Add(u"m3", Int(99), true);
  expectNamesFound(s, "duplicate appended");
  EXPECT_EQ(s.GetValue(u"m3")->ToInteger(), 3);
  // Every member moves up by one, so all remembered positions are out of date: m1 must now be
  // found at 2.
  s.Insert(1, u"front", Int(0));
  expectNamesFound(s, "inserted");
  EXPECT_EQ(s.IndexOfName(u"m1"), 2);
  s.Delete(u"m2");
  // With m2 gone the order starts front, m1, m3, m4, m5, so this removes m5.
  s.Delete(5);
  expectNamesFound(s, "deleted");
  EXPECT_EQ(s.IndexOfName(u"m2"), 0);
  s.RenameMember(u"m10", u"ten");
  // Position 3 holds the first m3. Once it is renamed, the duplicate at the end becomes the
  // earliest m3, and the lookup must switch to it instead of losing the name.
  s.SetMember(3, MakeMemberRef(u"third", Int(3).release()));
  expectNamesFound(s, "renamed");
  EXPECT_EQ(s.IndexOfName(u"m10"), 0);
  EXPECT_NE(s.IndexOfName(u"ten"), 0);
  EXPECT_STRUCT_ERROR(s.Add(u"ten", Int(0)), "The structure already contains a member named \"ten\".");
  auto copy = s.Clone();
  // Changing the original after cloning shows that the copy owns its values: its m40 stays 40.
  s.SetValue(u"m40", Int(-40));
  expectNamesFound(static_cast<const TQuorbexStructure&>(*copy), "cloned");
  EXPECT_EQ(static_cast<const TQuorbexStructure&>(*copy).GetValue(u"m40")->ToInteger(), 40);
  const TQBObjectPtr odd = s.Filter([](const TQuorbexObject& v) { return v.ToInteger() % 2 != 0; });
  expectNamesFound(static_cast<const TQuorbexStructure&>(*odd), "filtered");
  s.Truncate(20);
  expectNamesFound(s, "truncated");
  EXPECT_EQ(s.IndexOfName(u"m30"), 0);
  s.Truncate(5);
  // m30 stood at position 29 before the cuts; now it follows five members and must be found at 6,
  // not at its old place.
  s.Add(u"m30", Int(30));
  expectNamesFound(s, "shrunk and grown");
  s.Clear();
  // After Clear no older name may be found, and m1 must be found at position 1.
  s.Add(u"m1", Int(1));
  expectNamesFound(s, "cleared");
  EXPECT_EQ(s.IndexOfName(u"m30"), 0);
}
