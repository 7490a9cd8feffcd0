// Variables and scopes: protection, the scope stack, clones on read, paths, the predefined constants.
#include <gtest/gtest.h>

#include <cmath>

#include "QBObjStore.h"
#include "QBStringValues.h"
#include "TestValues.h"

namespace {

// Counts live instances so that a refused assignment shows it freed what it was given.
class TCountedValue : public TTestNumber {
 public:
  // Shared by all tests in the program, so each check for 0 relies on earlier instances having
  // been destroyed as well.
  static inline int Live = 0;
  explicit TCountedValue(long double v) : TTestNumber(v) { ++Live; }
  ~TCountedValue() override { --Live; }
};

// Takes the members by value because the object pointers can only be moved: each value is moved
// out of the local vector into the structure, which then owns it. Callers fill the vector with
// emplace_back, since an initializer list would have to copy the pointers.
std::unique_ptr<TQuorbexStructure> Struct(std::vector<std::pair<String, TQBObjectPtr>> AMembers) {
  auto s = std::make_unique<TQuorbexStructure>();
  for (auto& [n, v] : AMembers) s->Add(n, std::move(v));
  return s;
}

// E stands first so that a call names only the exception type and F is deduced. An exception of
// another type is not caught here and fails the test through the framework. The message is
// compared in full, after conversion to UTF-8.
template <typename E, typename F>
void ExpectRaise(F AFunction, const char* AMessage) {
  try {
    AFunction();
    ADD_FAILURE() << "no exception, expected " << AMessage;
  } catch (const E& e) {
    EXPECT_EQ(U8(e.Message()), AMessage);
  }
}

// A global store with the constants, in a stack holding it alone, as a kernel has them.
class ObjStoreTest : public ::testing::Test {
 protected:
  TQuorbexObjStore Global;
  // Holds the address of Global, so Global must stay declared above it: members are built in
  // declaration order and destroyed in reverse.
  TObjStoreStack Stack{{&Global}};
  void SetUp() override { LoadDefVars(Global); }

  // Looks the name up through the whole stack, so the innermost holder answers. An unknown name
  // raises EUnknownIdentifier before v is dereferenced.
  long double Read(const String& AName) {
    TQBObjectPtr v;
    Stack.GetValue(AName, v);
    return v->ToRealNumber();
  }
};

}  // namespace

TEST_F(ObjStoreTest, ProtectedVariableRefusesAndFreesTheValue) {
  ExpectRaise<EVariableProtectionException>(
      [&] { Stack.SetVariable(u"π", std::make_unique<TCountedValue>(3)); },
      "Cannot modify or delete protected variable \"π\".");
  // The value was handed over before the refusal, so a count of 0 proves the failed call destroyed
  // it.
  EXPECT_EQ(TCountedValue::Live, 0);
  EXPECT_EQ(Read(u"π"), 3.14159265358979323846264338327950288L);
  // Calls the store without the stack, which shows that the protection check also holds at store
  // level. The last argument is the protection flag asked for; it does not unlock the existing
  // variable.
  ExpectRaise<EVariableProtectionException>(
      [&] { Global.SetVariable(u"e", std::make_unique<TCountedValue>(1), u"", false); },
      "Cannot modify or delete protected variable \"e\".");
  EXPECT_EQ(TCountedValue::Live, 0);
  ExpectRaise<EVariableProtectionException>([&] { Stack.TryRemoveVariable(u"i"); },
                                            "Cannot modify or delete protected variable \"i\".");
  TQuorbexVariable* v;
  ASSERT_TRUE(Global.TryGetVariable(u"π", v));
  // Protection covers the variable's name and description as well as its value, even when the
  // caller holds the variable itself.
  EXPECT_THROW(v->SetName(u"p"), EVariableProtectionException);
  EXPECT_THROW(v->SetDescription(u""), EVariableProtectionException);
  // A protected root refuses a path assignment too, and frees the value.
  TLValueData path{TSubscript(u"x"), TSubscript(u"π")};
  // Paths are written leaf first, so this one means π.x. The expected exception is the protection
  // one, not the complaint that π is not a structure.
  EXPECT_THROW(Stack.SetVariable(&path, std::make_unique<TCountedValue>(1)), EVariableProtectionException);
  EXPECT_EQ(TCountedValue::Live, 0);
}

TEST_F(ObjStoreTest, PredefinedConstants) {
  // The two flags are independent: π is protected but not system, ¶ is system but not protected,
  // and i is both.
  const struct {
    const char16_t* Name;
    bool Protected, System;
  } cases[] = {{u"π", true, false},        {u"e", true, false},  {u"i", true, true}, {u"false", true, true},
               {u"true", true, true},      {u"otherwise", true, true}, {u"∅", true, true},
               {u"ℎ", true, false},        {u"ℏ", true, false},  {u"¶", false, true}, {u"∞", true, true}};
  for (const auto& c : cases) {
    TQuorbexVariable* v;
    ASSERT_TRUE(Global.TryGetVariable(c.Name, v)) << U8(c.Name);
    EXPECT_EQ(v->IsProtected(), c.Protected) << U8(c.Name);
    EXPECT_EQ(v->IsSystem(), c.System) << U8(c.Name);
    EXPECT_FALSE(v->Description().empty());
  }
  // Matches the number of rows in the table, so a constant added to LoadDefVars without a row here
  // makes the test fail.
  EXPECT_EQ(Global.Objs.size(), 11u);
  EXPECT_EQ(Read(u"e"), std::exp(1.0L));
  EXPECT_EQ(Read(u"ℏ"), 1.054571817646156391e-34L);
  EXPECT_TRUE(std::isinf(Read(u"∞")));
  TQuorbexObject* ref;
  Stack.GetObjRef(u"true", ref);
  EXPECT_TRUE(ref->ToBoolean());
  Stack.GetObjRef(u"false", ref);
  EXPECT_FALSE(ref->ToBoolean());
  Stack.GetObjRef(u"i", ref);
  EXPECT_EQ(QBOCast<TQuorbexComplexNumber>(ref)->Value().Im, 1);
  Stack.GetObjRef(u"∅", ref);
  EXPECT_EQ(QBOCast<TQuorbexSet>(ref)->Cardinality(), 0);
}

TEST_F(ObjStoreTest, LineBreakIsWritableAndLoadDefVarsRestoresIt) {
  // Succeeds because ¶ is the one predefined name without protection. The return value is the
  // store that received the assignment.
  TQuorbexObjStore* s = Stack.SetVariable(u"¶", std::make_unique<TQuorbexString>());
  EXPECT_EQ(s, &Global);
  TQuorbexObject* ref;
  Stack.GetObjRef(u"¶", ref);
  EXPECT_EQ(ref->ToString(), u"");
  // Runs on a store that is already filled, so loading has to get past the protected constants
  // still in it and also put back the overwritten ¶.
  LoadDefVars(Global);
  Stack.GetObjRef(u"¶", ref);
  EXPECT_EQ(ref->ToString(), u"\r\n");
}

TEST_F(ObjStoreTest, NewNamesFollowTheIdentifierRule) {
  EXPECT_EQ(Stack.SetVariable(u"x1", Num(5)), &Global);
  EXPECT_EQ(Read(u"x1"), 5);
  TQuorbexVariable* v;
  ASSERT_TRUE(Global.TryGetVariable(u"x1", v));
  EXPECT_FALSE(v->IsProtected() || v->IsSystem());
  EXPECT_TRUE(v->Description().empty());
  // One case each for a leading digit, an underscore and an empty name. The refused value must be
  // freed here too.
  for (const char* bad : {"1x", "a_b", ""}) {
    ExpectRaise<EInvalidIdentName>([&] { Stack.SetVariable(Utf8ToUtf16(bad), std::make_unique<TCountedValue>(1)); },
                                   (std::string("Invalid identifier name \"") + bad + "\".").c_str());
    EXPECT_EQ(TCountedValue::Live, 0);
  }
  // The name x is valid, so the error can only come from there being no store to put it in.
  TObjStoreStack empty;
  ExpectRaise<EVariableException>([&] { empty.SetVariable(u"x", std::make_unique<TCountedValue>(1)); },
                                  "The object store stack is empty.");
  EXPECT_EQ(TCountedValue::Live, 0);
  // The store itself applies no identifier rule.
  Global.SetVariable(u"1x", Num(1), u"d", true);
  // The name 1x, refused through the stack above, is now present. The final true of the direct
  // call set protection, and the system flag stays off.
  ASSERT_TRUE(Global.TryGetVariable(u"1x", v));
  EXPECT_TRUE(v->IsProtected());
  EXPECT_FALSE(v->IsSystem());
}

TEST_F(ObjStoreTest, ReadsAreClonesAndObjRefIsTheStoredValue) {
  Stack.SetVariable(u"v", Num(2));
  TQBObjectPtr copy;
  Stack.GetValue(u"v", copy);
  TQuorbexObject* ref;
  Stack.GetObjRef(u"v", ref);
  EXPECT_NE(copy.get(), ref);
  EXPECT_TRUE(copy->Equals(ref));
  TQuorbexVariable* v;
  Global.TryGetVariable(u"v", v);
  // Value() hands out a fresh copy, while ObjRef() points at the object the variable owns.
  EXPECT_NE(v->Value().get(), v->ObjRef());
  ExpectRaise<EUnknownIdentifier>([&] { Stack.GetValue(u"nope", copy); }, "Unknown identifier \"nope\".");
  ExpectRaise<EUnknownIdentifier>([&] { Stack.GetObjRef(u"nope", ref); }, "Unknown identifier \"nope\".");
  // Extract moves ownership out instead of cloning, so the variable is left with a null reference
  // and taken now keeps the object alive.
  TQBObjectPtr taken = v->Extract();
  EXPECT_EQ(v->ObjRef(), nullptr);
  EXPECT_EQ(taken->ToRealNumber(), 2);
}

TEST_F(ObjStoreTest, ForceSetOverridesProtection) {
  // The last two arguments are the protected and system flags. They replace the old ones, so π
  // goes from protected and not system to the reverse.
  Global.ForceSetVariable(u"π", Num(3), u"three", false, true);
  TQuorbexVariable* v;
  Global.TryGetVariable(u"π", v);
  EXPECT_FALSE(v->IsProtected());
  EXPECT_TRUE(v->IsSystem());
  EXPECT_EQ(v->Description(), u"three");
  EXPECT_EQ(Read(u"π"), 3);
  // With a name that does not exist yet, the forced call creates the variable.
  Global.ForceSetVariable(u"new", Num(1), u"", true, true);
  Global.TryGetVariable(u"new", v);
  // Attributes are a bit set with one bit per flag, so both flags together are the two bits
  // combined.
  EXPECT_EQ(v->Attributes(), IdentAttribBit(iaProtected) | IdentAttribBit(iaSystem));
}

TEST_F(ObjStoreTest, VariableListIsOrdinalAndUnique) {
  for (const char16_t* n : {u"b", u"B", u"a"}) Stack.SetVariable(n, Num(1));
  TQuorbexObjStore inner;
  Stack.Push(&inner);
  inner.SetVariable(u"a", Num(2), u"", false);
  // Order follows the character codes: B (U+0042) comes before a (U+0061), and ¶ (U+00B6) before π
  // (U+03C0). The name a exists in both stores but is listed once, giving 11 constants plus 3
  // names.
  const std::vector<String> expected{u"B", u"a", u"b", u"e", u"false", u"i", u"otherwise", u"true",
                                     u"¶", u"π", u"ℎ", u"ℏ", u"∅", u"∞"};
  EXPECT_EQ(Stack.GetVariableList(), expected);
}

TEST_F(ObjStoreTest, ScopesSearchInnermostFirst) {
  TQuorbexObjStore inner;
  // Push returns the position of the new store. Global sits at 0, so the inner one gets 1.
  EXPECT_EQ(Stack.Push(&inner), 1);
  EXPECT_EQ(Stack.Top(), &inner);
  EXPECT_EQ(Stack.Bottom(), &Global);
  EXPECT_EQ(Stack.SetVariable(u"n", Num(1)), &inner);  // new names go to the top
  // Writing straight to Global gives the outer scope its own n, which the inner n hides from reads
  // through the stack.
  Global.SetVariable(u"n", Num(2), u"", false);
  EXPECT_EQ(Read(u"n"), 1);
  EXPECT_EQ(Stack.SetVariable(u"n", Num(3)), &inner);  // assignment reaches the innermost holder
  // Each removal takes only the innermost n, so the value 2 in Global becomes visible again. The
  // next call removes that one, and a third finds nothing and returns null without raising.
  EXPECT_EQ(Stack.TryRemoveVariable(u"n"), &inner);
  EXPECT_EQ(Read(u"n"), 2);
  EXPECT_EQ(Stack.TryRemoveVariable(u"n"), &Global);
  EXPECT_EQ(Stack.TryRemoveVariable(u"n"), nullptr);
  EXPECT_EQ(Stack.GetStore(1), &inner);
  // Two stores make 0 and 1 the valid positions. A negative position is refused, not counted from
  // the top.
  EXPECT_THROW(Stack.GetStore(2), ERangeError);
  EXPECT_THROW(Stack.GetStore(-1), ERangeError);
  EXPECT_EQ(Stack.Pop(), &inner);
  EXPECT_EQ(Stack.Count(), 1);
  Stack.Clear();
  // An empty stack answers Pop and Top with null, unlike SetVariable, which raises.
  EXPECT_EQ(Stack.Pop(), nullptr);
  EXPECT_EQ(Stack.Top(), nullptr);
}

TEST_F(ObjStoreTest, ClearAllVarsRemovesTheConstantsToo) {
  TQuorbexObjStore inner;
  Stack.Push(&inner);
  inner.SetVariable(u"x", Num(1), u"", true);
  // Empties every store on the stack, including the protected x, but leaves the stores on it:
  // after the reload, π is again found through the same stack.
  ClearAllVars(Stack);
  EXPECT_TRUE(inner.Objs.empty());
  ExpectRaise<EUnknownIdentifier>([&] { Read(u"π"); }, "Unknown identifier \"π\".");
  LoadDefVars(Global);
  EXPECT_EQ(Read(u"π"), 3.14159265358979323846264338327950288L);
}

// v = struct {a: 1, b: struct {c: 2}, l: list [10, 20]}
class ObjStorePathTest : public ObjStoreTest {
 protected:
  void SetUp() override {
    ObjStoreTest::SetUp();
    std::vector<TQBObjectPtr> items;
    items.push_back(Num(10));
    items.push_back(Num(20));
    std::vector<std::pair<String, TQBObjectPtr>> inner;
    inner.emplace_back(u"c", Num(2));
    std::vector<std::pair<String, TQBObjectPtr>> m;
    m.emplace_back(u"a", Num(1));
    m.emplace_back(u"b", Struct(std::move(inner)));
    m.emplace_back(u"l", NewArray(std::move(items)));
    Stack.SetVariable(u"v", Struct(std::move(m)));
    Stack.SetVariable(u"n", Num(7));
  }
  // Fetches the stored structure, not a clone, so the tests see what an assignment really changed.
  TQuorbexStructure& V() {
    TQuorbexObject* ref;
    Stack.GetObjRef(u"v", ref);
    return *QBOCast<TQuorbexStructure>(ref);
  }
  // A member of the fixture because subscripts are built from its address, so it has to outlive
  // the paths that use it.
  TQuorbexInteger Two{2};
};

TEST_F(ObjStorePathTest, AssignsThroughMembersAndSubscripts) {
  // Leaf first again: this is v.b.c, with the root variable as the last entry.
  TLValueData member{TSubscript(u"c"), TSubscript(u"b"), TSubscript(u"v")};
  EXPECT_EQ(Stack.SetVariable(&member, Num(5)), &Global);
  EXPECT_EQ(QBOCast<TQuorbexStructure>(V().GetValue(u"b"))->GetValue(u"c")->ToRealNumber(), 5);
  // Means v.l[2]. Indexes start at 1, so the second element, 20, becomes 25.
  TLValueData element{TSubscript(&Two), TSubscript(u"l"), TSubscript(u"v")};
  Stack.SetVariable(&element, Num(25));
  EXPECT_EQ(V().GetValue(u"l")->GetElement(2)->ToRealNumber(), 25);
  TLValueData root{TSubscript(u"w")};
  EXPECT_EQ(Stack.SetVariable(&root, Num(9)), &Global);  // one element: assignment by name
  EXPECT_EQ(Read(u"w"), 9);
}

TEST_F(ObjStorePathTest, PathErrorsFreeTheValueAndChangeNothing) {
  // Messages name the path up to the object that failed: v.a holds the number 1, so x cannot be a
  // member of it. The zz row shows that assignment does not create missing members.
  const struct {
    TLValueData Path;
    const char* Message;
  } cases[] = {
      {{TSubscript(u"x"), TSubscript(u"n")}, "Object \"n\" is not a structure."},
      {{TSubscript(u"x"), TSubscript(u"a"), TSubscript(u"v")}, "Object \"v.a\" is not a structure."},
      {{TSubscript(u"zz"), TSubscript(u"b"), TSubscript(u"v")}, "Structure \"v.b\" has no member named \"zz\"."},
      {{TSubscript(u"x"), TSubscript(u"q")}, "Unknown identifier \"q\"."},
      {{}, "Empty lvalue data."},
      {{TSubscript(u"x"), TSubscript(&Two)}, "Invalid lvalue data root."},
      {{TSubscript(u"x"), TSubscript(u"")}, "Invalid lvalue data root."},
  };
  for (const auto& c : cases) {
    // The rows raise different exception types, so this catches the common base and compares
    // messages only. ADD_FAILURE reports a call that did not raise.
    try {
      Stack.SetVariable(&c.Path, std::make_unique<TCountedValue>(1));
      ADD_FAILURE() << c.Message;
    } catch (const Exception& e) {
      EXPECT_EQ(U8(e.Message()), c.Message);
    }
    EXPECT_EQ(TCountedValue::Live, 0) << c.Message;
  }
  ExpectRaise<EExpressionException>([&] { Stack.SetVariable(nullptr, Num(1)); }, "Unassigned lvalue data.");
  TQBObjectPtr out;
  ExpectRaise<EExpressionException>([&] { Stack.GetValue(nullptr, out); }, "Unassigned lvalue data.");
  // The first row tried to assign n.x, and n must still hold its old number.
  EXPECT_EQ(Read(u"n"), 7);
}

TEST_F(ObjStorePathTest, ReadsThroughPaths) {
  TLValueData path{TSubscript(u"c"), TSubscript(u"b"), TSubscript(u"v")};
  TQuorbexObject* ref;
  TStoreStackRes r = Stack.GetObjRef(&path, ref);
  EXPECT_TRUE(r.Success);
  EXPECT_EQ(r.Store, &Global);
  // Compares addresses: the path leads to the very object inside the structure, not to a copy.
  EXPECT_EQ(ref, QBOCast<TQuorbexStructure>(V().GetValue(u"b"))->GetValue(u"c"));
  TQBObjectPtr copy;
  r = Stack.GetValue(&path, copy);
  EXPECT_TRUE(r.Success);
  EXPECT_NE(copy.get(), ref);
  EXPECT_EQ(copy->ToRealNumber(), 2);
  TLValueData element{TSubscript(&Two), TSubscript(u"l"), TSubscript(u"v")};
  Stack.GetValue(&element, copy);
  EXPECT_EQ(copy->ToRealNumber(), 20);
  // A step that does not lead anywhere gives no value and no exception.
  TLValueData missing{TSubscript(u"c"), TSubscript(u"x"), TSubscript(u"a"), TSubscript(u"v")};
  // Means v.a.x.c, which stops at x because a is a number. Store still names Global, since the
  // root v was found there, and ref is cleared.
  r = Stack.GetObjRef(&missing, ref);
  EXPECT_FALSE(r.Success);
  EXPECT_EQ(ref, nullptr);
  EXPECT_EQ(r.Store, &Global);
  // Protected roots: no reference, but a copy.
  TLValueData pi{TSubscript(u"π")};
  // A lookup by path withholds the reference, through which a protected value could be changed.
  // The lookup by plain name does give one, as the constants test uses it.
  EXPECT_FALSE(Stack.GetObjRef(&pi, ref).Success);
  r = Stack.GetValue(&pi, copy);
  EXPECT_TRUE(r.Success);
  EXPECT_EQ(copy->ToRealNumber(), 3.14159265358979323846264338327950288L);
}
