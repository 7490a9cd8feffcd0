// The suite's chapter on variables and assignment: several targets, protection, and assignment into parts of values.
#include "QBKernelDefs.h"
#include "QBValueFactories.h"
#include "SelfTest.h"
#include "SelfTestData.h"
#include "SuiteChapters.h"

namespace {

// Every member of H's two persons, and three member paths that must fail.
void TestParentsH(TSelfTester& T, int32_t ALine, const String& AMotherFirst, const String& AMotherLast,
                  const String& AMotherSex, const String& AFatherFirst, const String& AFatherLast,
                  const String& AFatherSex) {
  T.TestString(ALine, u"H.mother.name.first", AMotherFirst);
  T.TestString(ALine, u"H.mother.name.last", AMotherLast);
  T.TestString(ALine, u"H.mother.sex", AMotherSex);
  T.TestString(ALine, u"H.father.name.first", AFatherFirst);
  T.TestString(ALine, u"H.father.name.last", AFatherLast);
  T.TestString(ALine, u"H.father.sex", AFatherSex);
  T.TestFailure(ALine, u"H.mother.name.first.initial", true, u"Unsupported subscript operation.");
  T.TestFailure(ALine, u"H.father.name.middle", true, u"There is no member named \"middle\".");
  T.TestFailure(ALine, u"H.mother.address", true, u"There is no member named \"address\".");
}

// The four person variables keep their values whatever is assigned into H.
void TestPersonsUnchanged(TSelfTester& T, int32_t ALine) {
  T.Test(ALine, u"P1", SamplePerson1());
  T.Test(ALine, u"P2", SamplePerson2());
  T.Test(ALine, u"P3", SamplePerson3());
  T.Test(ALine, u"P4", SamplePerson4());
}

}  // namespace

void SuiteVariablesRows(TSelfTester& T) {
  // Sequences and several targets.
  T.TestString(__LINE__, u"x ≔ \"Hello, \"; y ≔ \"World\"", u"World");
  T.TestString(__LINE__, u"x | y", u"Hello, World");
  T.TestInteger(__LINE__, u"a ≔ b, c ≔ 7, 11", 11);
  T.TestInteger(__LINE__, u"a", 11);
  T.TestInteger(__LINE__, u"b", 7);
  T.TestInteger(__LINE__, u"c", 7);
  T.TestInteger(__LINE__, u"n, k ≔ 1; n + k", 2);
  T.TestInteger(__LINE__, u"f ≔ x ↦ x + 1; fp ≔ x ↦ 2⋅x; (fp, fpp) ≔ (f, fp); fp(10) + fpp(10)", 31);
  T.TestSignal(__LINE__, u"delete(x); delete(y)", TSignalObjectKind::soSuccess);
  T.TestFailure(__LINE__, u"x + y", true, u"Unknown identifier \"y\".");

  // Protection.
  T.TestFailure(__LINE__, u"e ≔ 2", true, u"Cannot modify or delete protected variable \"e\".");
  T.TestSignal(__LINE__, u"protect(a)", TSignalObjectKind::soSuccess);
  T.TestFailure(__LINE__, u"a ≔ 100", true, u"Cannot modify or delete protected variable \"a\".");
  T.TestSignal(__LINE__, u"unprotect(a)", TSignalObjectKind::soSuccess);
  T.TestInteger(__LINE__, u"a ≔ 100", 100);

  // Assignment into strings, vectors, matrices and structures.
  T.TestFailure(__LINE__, u"S ≔ struct(\"a\": 5); S[\"a\"].part1 ≔ \"cat\"", true, u"Object \"S[a]\" is not a structure.");
  T.TestString(__LINE__, u"S ≔ \"Hello\"; S[-1] ≔ \"!\"", u"!");
  T.TestString(__LINE__, u"S", u"Hell!");
  T.TestFailure(__LINE__, u"S[1] ≔ 5", true,
                u"A character was expected, but an object of type \"integer\" given, when setting a character in a "
                u"string.");
  T.TestFailure(__LINE__, u"v ≔ ❨1, 2, 3❩; v[1] ≔ i", true,
                u"A real number was expected, but an object of type \"complex number\" given, when setting a "
                u"component in a real vector.");
  T.TestFailure(__LINE__, u"v ≔ ❨1, i❩; v[1] ≔ \"horse\"", true,
                u"A real or complex number was expected, but an object of type \"string\" given, when setting a "
                u"component in a complex vector.");
  T.TestFailure(__LINE__, u"A ≔ ❨❨1, 2, 3❩, ❨4, 5, 6❩❩; A[1, 4]", true, u"Index (1, 4) out of bounds.");
  T.TestInteger(__LINE__, u"A['(-1, 3)] ≔ 9", 9);
  T.TestRealMatrix(__LINE__, u"A", 3, {1, 2, 3, 4, 5, 9});
  T.TestSignal(__LINE__, u"things ≔ struct(\"bools\": 0, \"n\": 1); protect(things)", TSignalObjectKind::soSuccess);
  T.TestSignal(__LINE__, u"things.bools ≔ '(true, false)", TSignalObjectKind::soFailure);
  T.TestSignal(__LINE__, u"unprotect(things); delete(things)", TSignalObjectKind::soSuccess);
  T.TestSignal(__LINE__, u"delete(A); delete(b)", TSignalObjectKind::soSuccess);

  // Nested structures are values: copied on assignment, never shared.
  T.TestSignal(__LINE__, u"name ≔ (fn, ln) ↦ struct(\"first\": fn, \"last\": ln);", TSignalObjectKind::soNull);
  T.TestSignal(__LINE__, u"person ≔ (fn, ln, sex, age) ↦ struct(\"name\": name(fn, ln), \"sex\": sex, \"age\": age);",
               TSignalObjectKind::soNull);
  T.Test(__LINE__,
         u"P1 ≔ person(\"Agnes\", \"Lindqvist\", \"female\", 40); P2 ≔ person(\"Bertil\", \"Sandberg\", \"male\", 69); "
         u"P3 ≔ person(\"Carl\", \"Holm\", \"male\", 45); P4 ≔ person(\"Dagny\", \"Ek\", \"female\", 25)",
         SamplePerson4());
  T.Test(__LINE__, u"parents ≔ struct(\"mother\": P1, \"father\": P3)", SampleParents());
  T.TestSignal(__LINE__, u"H ≔ struct(\"mother\": P4, \"father\": P2);", TSignalObjectKind::soNull);
  TestParentsH(T, __LINE__, u"Dagny", u"Ek", u"female", u"Bertil", u"Sandberg", u"male");
  T.TestInteger(__LINE__, u"H.mother.age", 25);
  T.TestInteger(__LINE__, u"H.father.age", 69);

  T.TestString(__LINE__, u"H.father.name.first ≔ \"Bengt\"", u"Bengt");
  TestParentsH(T, __LINE__, u"Dagny", u"Ek", u"female", u"Bengt", u"Sandberg", u"male");
  TestPersonsUnchanged(T, __LINE__);

  T.Test(__LINE__, u"H.father.name ≔ name(\"Carl\", \"Holm\")", MakeName(u"Carl", u"Holm"));
  TestParentsH(T, __LINE__, u"Dagny", u"Ek", u"female", u"Carl", u"Holm", u"male");
  TestPersonsUnchanged(T, __LINE__);
  T.TestBoolean(__LINE__, u"H = parents", false);

  T.Test(__LINE__, u"H.father ≔ P3", SamplePerson3());
  TestParentsH(T, __LINE__, u"Dagny", u"Ek", u"female", u"Carl", u"Holm", u"male");
  T.TestInteger(__LINE__, u"H.father.age", 45);
  TestPersonsUnchanged(T, __LINE__);

  T.Test(__LINE__, u"H.mother ≔ P1", SamplePerson1());
  TestParentsH(T, __LINE__, u"Agnes", u"Lindqvist", u"female", u"Carl", u"Holm", u"male");
  T.TestInteger(__LINE__, u"H.mother.age", 40);
  T.TestBoolean(__LINE__, u"H = parents", true);
  TestPersonsUnchanged(T, __LINE__);

  T.TestInteger(__LINE__, u"H.mother.age ≔ 70", 70);
  T.TestInteger(__LINE__, u"H.mother.age", 70);
  T.TestInteger(__LINE__, u"P1.age", 40);
  T.TestReal(__LINE__, u"H.father.age ≔ 75.5", 75.5L);
  T.TestReal(__LINE__, u"H.father.age", 75.5L);
  T.TestInteger(__LINE__, u"P3.age", 45);
  TestParentsH(T, __LINE__, u"Agnes", u"Lindqvist", u"female", u"Carl", u"Holm", u"male");
  TestPersonsUnchanged(T, __LINE__);

  // A person member may become a string.
  T.TestString(__LINE__, u"H.mother ≔ \"unknown\"; H.father ≔ \"absent\"", u"absent");
  T.TestString(__LINE__, u"H.mother", u"unknown");
  T.TestString(__LINE__, u"H.father", u"absent");
  T.TestFailure(__LINE__, u"H.mother.name", true, u"Unsupported subscript operation.");
  T.TestString(__LINE__, u"H.mother, H.father ≔ \"nobody\"", u"nobody");
  T.TestString(__LINE__, u"H.mother", u"nobody");
  T.TestString(__LINE__, u"H.father", u"nobody");
  TestPersonsUnchanged(T, __LINE__);
  T.TestFailure(__LINE__, u"Q.mother", true, u"Unknown identifier \"Q\".");
}
