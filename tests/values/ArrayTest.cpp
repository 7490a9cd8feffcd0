// The list value: growth, indexing and its errors, ownership of elements, text forms, order and hash.
#include <gtest/gtest.h>

#include "TestValues.h"

namespace {

// Counts destructions so that ownership transfers can be checked.
struct TTracked : public TTestNumber {
  static inline int Freed = 0;
  using TTestNumber::TTestNumber;
  ~TTracked() override { ++Freed; }
};

String Delim(std::initializer_list<const char16_t*> parts, const TFormatOptions& o) {
  String s = o.Lists.LeftDelim;
  bool first = true;
  for (const char16_t* p : parts) {
    if (!first) s += o.Lists.ElementSep;
    s += p;
    first = false;
  }
  return s + o.Lists.RightDelim;
}

}  // namespace

TEST(ArrayValue, Growth) {
  TQuorbexArray a;
  EXPECT_EQ(a.GetCapacity(), 0);
  std::vector<int32_t> caps;
  for (int i = 0; i < 31; ++i) {
    EXPECT_EQ(a.Add(Num(i)), i);
    if (caps.empty() || caps.back() != a.GetCapacity()) caps.push_back(a.GetCapacity());
  }
  EXPECT_EQ(caps, (std::vector<int32_t>{20, 30, 45}));
  a.TrimExcess();
  EXPECT_EQ(a.GetCapacity(), 31);
  a.SetCapacity(10);  // a capacity below the count lowers the count
  EXPECT_EQ(a.GetElementCount(), 10);
  a.SetCapacity(10);
  a.Add(Num(0));  // 10 grows to 15
  EXPECT_EQ(a.GetCapacity(), 15);
  EXPECT_EQ(a.GetMemorySize(), 15u * 4);
  EXPECT_OBJ_ERROR(a.Add(nullptr), "Cannot insert nil into array.");
}

// Room made at once for a count is the room adding them one by one leaves, from empty, from a list with some
// elements and from a capacity set by hand.
TEST(ArrayValue, ReserveAsAddedLeavesTheCapacityAddsLeave) {
  const struct {
    int32_t Before, Capacity, Count;
  } cases[] = {{0, 0, 0}, {0, 0, 1}, {0, 0, 20}, {0, 0, 21}, {0, 0, 1000}, {5, 0, 300}, {0, 7, 8}, {3, 12, 100}};
  for (const auto& c : cases) {
    TQuorbexArray added, reserved;
    for (TQuorbexArray* a : {&added, &reserved}) {
      if (c.Capacity > 0) a->SetCapacity(c.Capacity);
      for (int32_t i = 0; i < c.Before; ++i) a->Add(Num(i));
    }
    reserved.ReserveAsAdded(c.Count);
    for (int32_t i = c.Before; i < c.Count; ++i) {
      added.Add(Num(i));
      reserved.Add(Num(i));
    }
    EXPECT_EQ(reserved.GetCapacity(), added.GetCapacity()) << c.Before << " " << c.Capacity << " " << c.Count;
    EXPECT_EQ(reserved.GetElementCount(), added.GetElementCount());
  }
}

TEST(ArrayValue, Indexing) {
  auto a = List(Num(1), Num(2), Num(3));
  EXPECT_EQ(a->GetElement(-1)->ToRealNumber(), 3);
  EXPECT_EQ(a->GetElement(-3)->ToRealNumber(), 1);
  const struct {
    int32_t Index;
    const char* Text;
  } bad[] = {{0, "Index 0 out of bounds."}, {4, "Index 4 out of bounds."}, {-4, "Index -4 out of bounds."}};
  for (const auto& b : bad) {
    try {
      a->GetElement(b.Index);
      ADD_FAILURE();
    } catch (const EArrayException& e) {
      EXPECT_EQ(U8(e.Message()), b.Text);
    }
    EXPECT_OBJ_ERROR(a->Release(b.Index), b.Text);
    EXPECT_OBJ_ERROR(a->SetElement(b.Index, Num(0)), b.Text);
    EXPECT_OBJ_ERROR(a->Swap(b.Index, 1), b.Text);
  }
  a->Swap(1, -1);
  EXPECT_EQ(U8(a->GetAsSingleLineText(PlainFormatOptions)), U8(Delim({u"3", u"2", u"1"}, PlainFormatOptions)));
}

TEST(ArrayValue, StoresTakeOwnership) {
  TTracked::Freed = 0;
  {
    TQuorbexArray a;
    a.Add(std::make_unique<TTracked>(1));
    a.SetElement(1, std::make_unique<TTracked>(2));  // the replaced element is freed
    EXPECT_EQ(TTracked::Freed, 1);
    a.SetElement(1, nullptr);  // nil is ignored
    EXPECT_EQ(a.GetElement(1)->ToRealNumber(), 2);
    EXPECT_THROW(a.Insert(3, std::make_unique<TTracked>(3)), EQuorbexObjectException);  // count + 2
    EXPECT_EQ(TTracked::Freed, 2);
    EXPECT_THROW(a.SetElement(5, std::make_unique<TTracked>(4)), EQuorbexObjectException);
    EXPECT_EQ(TTracked::Freed, 3);
    TQBObjectPtr released = a.Release(1);
    EXPECT_EQ(a.GetElementCount(), 1);
    a.SetElement(1, std::move(released));
  }
  EXPECT_EQ(TTracked::Freed, 4);  // destruction frees the elements

  // A list that does not own its elements leaves them alone.
  TTracked kept(9);
  {
    TQuorbexArray a;
    a.Add(TQBObjectPtr(&kept));
    a.SetOwnsObjects(false);
  }
  EXPECT_EQ(kept.Value(), 9);
  // Nor does it free the ones it removes; an owning list frees them.
  TTracked::Freed = 0;
  TTracked first(1), second(2);
  {
    TQuorbexArray a;
    a.Add(TQBObjectPtr(&first));
    a.Add(TQBObjectPtr(&second));
    a.SetOwnsObjects(false);
    a.Remove(std::vector<int32_t>{1});
    EXPECT_EQ(a.GetElementCount(), 1);
  }
  {
    TQuorbexArray a;
    a.Add(std::make_unique<TTracked>(3));
    a.Add(std::make_unique<TTracked>(4));
    a.Remove(std::vector<int32_t>{2});
    EXPECT_EQ(TTracked::Freed, 1);
  }
  EXPECT_EQ(TTracked::Freed, 2);

  // The open-array constructor reports the first nil by its 0-based position and frees every value.
  TTracked::Freed = 0;
  std::vector<TQBObjectPtr> v;
  v.push_back(std::make_unique<TTracked>(1));
  v.push_back(nullptr);
  v.push_back(std::make_unique<TTracked>(3));
  v.push_back(nullptr);
  try {
    TQuorbexArray a(std::move(v));
    ADD_FAILURE();
  } catch (const EArrayException& e) {
    EXPECT_EQ(U8(e.Message()), "Element with index 1 is nil.");
  }
  EXPECT_EQ(TTracked::Freed, 2);
}

TEST(ArrayValue, InsertTruncateRemove) {
  auto a = List(Num(1), Num(2));
  a->Insert(-1, Num(3));  // appends
  a->Insert(1, Num(0));
  a->Insert(3, Num(1.5));
  EXPECT_EQ(U8(a->ToString()), "0\r\n1\r\n1.5\r\n2\r\n3");
  EXPECT_OBJ_ERROR(a->Insert(1, nullptr), "Cannot insert nil into array.");
  EXPECT_OBJ_ERROR(a->Truncate(-1), "New length must be non-negative.");
  a->Truncate(5);
  EXPECT_EQ(a->GetElementCount(), 5);
  a->Remove({2, 2, 0, -1, 9, 4});
  EXPECT_EQ(U8(a->ToString()), "0\r\n1.5\r\n3");
  // Removed in place: the list grows again behind the elements kept.
  a->Remove(std::vector<int32_t>{});
  a->Add(Num(7));
  EXPECT_EQ(U8(a->ToString()), "0\r\n1.5\r\n3\r\n7");
  a->Remove(std::vector<int32_t>{4});
  EXPECT_EQ(U8(a->ToString()), "0\r\n1.5\r\n3");
  auto c = List(Num(1), Num(2), Num(3), Num(4));
  c->Remove(std::vector<int32_t>{4, 1, 1});
  EXPECT_EQ(U8(c->ToString()), "2\r\n3");
  a->RemoveFirst(0);
  a->RemoveFirst(1);
  EXPECT_EQ(U8(a->ToString()), "1.5\r\n3");
  a->RemoveFirst(10);
  EXPECT_EQ(a->GetElementCount(), 0);
  auto b = List(Num(4), Num(5));
  b->Truncate(1);
  EXPECT_EQ(b->GetCapacity(), 1);
}

TEST(ArrayValue, ExtendWith) {
  auto a = List(Num(1));
  a->ExtendWith(List(Num(2), Num(3)));
  EXPECT_EQ(U8(a->ToString()), "1\r\n2\r\n3");
  EXPECT_OBJ_ERROR(a->ExtendWith(Num(4)), "Object type \"test number\" is not a suitable container.");
  EXPECT_EQ(a->GetElementCount(), 3);
}

TEST(ArrayValue, CopyConstructor) {
  auto a = List(Num(1), List(Num(2)));
  a->SetMaxLen(7);
  TQuorbexArray copy(*a);
  EXPECT_TRUE(copy.Equals(a.get()));
  EXPECT_NE(copy.GetElement(2), a->GetElement(2));
  EXPECT_EQ(copy.GetMaxLen(), 7);
  TQuorbexArray wrap{TTestNumber(5)};
  EXPECT_EQ(wrap.GetElementCount(), 1);
  EXPECT_EQ(wrap.GetElement(1)->ToRealNumber(), 5);
  EXPECT_EQ(a->ToStringArray(), (std::vector<String>{u"1", u"2"}));
}

TEST(ArrayValue, TextForms) {
  TFormatOptions o = DefaultFormatOptions;
  auto five = List(Num(1), Num(2), Num(3), Num(4), Num(5));
  o.Lists.MaxLen = 3;
  EXPECT_EQ(U8(five->GetAsSingleLineText(o)), U8(Delim({u"1", u"2", u"3", u"\u2026"}, o)));
  EXPECT_EQ(U8(five->GetAsMultilineText(o)), "1\r\n2\r\n3\r\n\u22EE");
  o.Lists.MaxLen = 0;
  EXPECT_EQ(U8(five->GetAsSingleLineText(o)), U8(o.Lists.LeftDelim + u"\u2026" + o.Lists.RightDelim));
  EXPECT_EQ(U8(five->GetAsMultilineText(o)), "\u22EE");
  five->SetMaxLen(2);  // the list's own limit wins over the options
  EXPECT_EQ(U8(five->GetAsSingleLineText(o)), U8(Delim({u"1", u"2", u"\u2026"}, o)));
  o.Lists.MaxLen = 100;
  EXPECT_EQ(U8(TQuorbexArray().GetAsSingleLineText(o)), U8(o.Lists.LeftDelim + o.Lists.RightDelim));
  EXPECT_EQ(U8(TQuorbexArray().ToSpeech()), "Empty list.");
  EXPECT_EQ(U8(List(Num(1), Txt(u"x"))->ToSpeech()),
            "Begin list of length 2.\r\nElement 1: 1.\r\nElement 2: x.\r\nEnd list.");
}

TEST(ArrayValue, OrderEqualityHash) {
  auto a = List(Num(1), Num(2)), b = List(Num(1), Num(2)), c = List(Num(1), Num(3)), d = List(Num(9));
  EXPECT_TRUE(a->Equals(b.get()));
  EXPECT_FALSE(a->Equals(c.get()));
  EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
  EXPECT_EQ(a->SortClassGetHashCode(),
            HashIntegers({2, a->GetElement(1)->GetHashCode(), a->GetElement(2)->GetHashCode()}));
  EXPECT_EQ(CompareObjects(a.get(), c.get()), -1);
  EXPECT_EQ(CompareObjects(d.get(), a.get()), -1);  // the shorter list first, whatever its elements
  EXPECT_EQ(CompareObjects(a.get(), b.get()), 0);
  EXPECT_TRUE(SameObjects(a.get(), c.get(), 1.0L));
  EXPECT_FALSE(SameObjects(a.get(), c.get(), 0.5L));
  EXPECT_FALSE(SameObjects(a.get(), d.get(), 100));
  // Elements of different sort classes compare by sort class.
  EXPECT_EQ(CompareObjects(List(Txt(u"a")).get(), List(Num(5)).get()), 1);
  // −0 and 0 elements: equal lists, equal hashes.
  EXPECT_EQ(List(Num(-0.0L))->GetHashCode(), List(Num(0.0L))->GetHashCode());
  // A list is not equal to a value of another class with the same values.
  TTestGrid grid(1, 2);
  EXPECT_FALSE(List(Num(11), Num(12))->Equals(&grid));
  TQuorbexAssignmentList al;
  al.Add(Num(1));
  al.Add(Num(2));
  EXPECT_TRUE(a->Equals(&al));
  EXPECT_EQ(CompareObjects(a.get(), &al), 0);
}
