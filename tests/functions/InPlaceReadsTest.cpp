// Functions that read a stored container where it is: no copy of the variable is made, and it stays unchanged.
#include "FcnTestSupport.h"

namespace {

// A list that counts the copies made of it.
class TCountedList : public TQuorbexArray {
  QBO_CLASS(TCountedList, TQuorbexArray)
 public:
  static inline int Copies = 0;
  TCountedList() = default;
  explicit TCountedList(const TQuorbexObject& AObject) : TQuorbexArray(AObject) { ++Copies; }
};

}  // namespace

QBO_REGISTER(TCountedList, u"counted list", QBO_OBJECT | QBO_ORDERED, u"")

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
}

}  // namespace
