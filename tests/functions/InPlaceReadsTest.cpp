// Functions that read a stored container or structure where it is: no copy of the variable is made, and it stays
// unchanged.
#include "FcnTestSupport.h"
#include "QBStructValues.h"

namespace {

// A list that counts the copies made of it.
class TCountedList : public TQuorbexArray {
  QBO_CLASS(TCountedList, TQuorbexArray)
 public:
  static inline int Copies = 0;
  TCountedList() = default;
  explicit TCountedList(const TQuorbexObject& AObject) : TQuorbexArray(AObject) { ++Copies; }
};

// A real vector that counts the copies made of it.
class TCountedVector : public TQuorbexRealVector {
  QBO_CLASS(TCountedVector, TQuorbexRealVector)
 public:
  static inline int Copies = 0;
  TCountedVector() = default;
  explicit TCountedVector(const TRealVector& AValue) : TQuorbexRealVector(AValue) {}
  explicit TCountedVector(const TQuorbexObject& AObject) : TQuorbexRealVector(AObject) { ++Copies; }
};

// A structure that counts the copies made of it.
class TCountedStructure : public TQuorbexStructure {
  QBO_CLASS(TCountedStructure, TQuorbexStructure)
 public:
  static inline int Copies = 0;
  TCountedStructure() = default;
  explicit TCountedStructure(const TQuorbexObject& AObject) : TQuorbexStructure(AObject) { ++Copies; }
};

}  // namespace

QBO_REGISTER(TCountedStructure, u"counted structure", QBO_OBJECT | QBO_ORDERED, u"")
QBO_REGISTER(TCountedList, u"counted list", QBO_OBJECT | QBO_ORDERED, u"")
QBO_REGISTER(TCountedVector, u"counted vector", QBO_VALUE | QBO_ORDERED, u"")

namespace {

using InPlaceReads = FunctionTest;

TEST_F(InPlaceReads, QueriesOfAStoredListCopyNothing) {
  auto list = std::make_unique<TCountedList>();
  for (int64_t k = 1; k <= 1000; ++k) list->Add(NewInteger(k));
  SetVar(u"X", std::move(list));
  TCountedList::Copies = 0;
  Expect({
      {"first(X)", "integer: 1"},
      {"last(X)", "integer: 1000"},
      {"#first(X, 3) + #last(X, 3)", "integer: 6"},
      {"sum(X)", "integer: 500500"},
      {"max(X) + min(X)", "integer: 1001"},
      {"mean(X)", "real number: 500.5"},
      {"#part(X, range(2, 4))", "integer: 3"},
      {"random(X) ≥ 1", "boolean: true"},
  });
  EXPECT_EQ(TCountedList::Copies, 0);
  // The rearranging functions work on a copy and leave the variable as it was.
  Expect({{"first(reverse(X))", "integer: 1000"}, {"first(X)", "integer: 1"}});
  EXPECT_EQ(TCountedList::Copies, 1);
  // = and ≠ compare the stored list itself; beside reverse's value, only reverse copies.
  TCountedList::Copies = 0;
  Expect({{"X = X", "boolean: true"}, {"X ≠ X", "boolean: false"}, {"X = reverse(X)", "boolean: false"}});
  EXPECT_EQ(TCountedList::Copies, 1);
}

TEST_F(InPlaceReads, AggregatesOfAStoredVectorCopyNothing) {
  std::vector<TQBR> components(100000);
  for (size_t k = 0; k < components.size(); ++k) components[k] = static_cast<TQBR>(k + 1);
  SetVar(u"V", std::make_unique<TCountedVector>(TRealVector(std::move(components))));
  TCountedVector::Copies = 0;
  Expect({
      {"sum(V)", "real number: 5000050000"},
      {"max(V) - min(V)", "real number: 99999"},
      {"first(V) + last(V)", "real number: 100001"},
      {"random(V) ≥ 1", "boolean: true"},
  });
  EXPECT_EQ(TCountedVector::Copies, 0);
  // The arithmetic operators read a stored operand in place too; a function that takes its argument's value
  // makes the one copy.
  Expect({{"sum(V + 0)", "real number: 5000050000"}});
  EXPECT_EQ(TCountedVector::Copies, 0);
  Expect({{"sum(identity(V))", "real number: 5000050000"}});
  EXPECT_EQ(TCountedVector::Copies, 1);
}

TEST_F(InPlaceReads, MemberQueriesOfAStoredStructureCopyNothing) {
  auto inner = std::make_unique<TCountedStructure>();
  inner->Add(u"x", NewInteger(0));
  auto outer = std::make_unique<TCountedStructure>();
  for (int k = 1; k <= 100; ++k) outer->Add(u"m" + Utf8ToUtf16(std::to_string(k)), NewInteger(k));
  outer->Add(u"inner", std::move(inner));
  SetVar(u"R", std::move(outer));
  TCountedStructure::Copies = 0;
  Expect({
      {"IndexOfName(R, \"m42\")", "integer: 42"},
      {"HasMember(R, \"m0\")", "boolean: false"},
      {"HasMember(R.inner, \"x\")", "boolean: true"},
  });
  EXPECT_EQ(TCountedStructure::Copies, 0);
  // An edit takes a copy (the outer structure and its inner one) and leaves the variable as it was.
  Expect({{"IndexOfName(RemoveMember(R, 1), \"m42\")", "integer: 41"}, {"IndexOfName(R, \"m42\")", "integer: 42"}});
  EXPECT_EQ(TCountedStructure::Copies, 2);
}

}  // namespace
