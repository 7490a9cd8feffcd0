// Argument readers of lists in both spellings, arrays of one class, integer point lists and point coordinates.
#include <algorithm>
#include <cmath>

#include "ArgTestFcn.h"
#include "QBSetValues.h"

namespace {

// Each inner list is one row, so RM({{1, 2}}) has one row and two columns.
TQBObjectPtr RM(std::initializer_list<std::initializer_list<TQBR>> rows) {
  return std::make_unique<TQuorbexRealMatrix>(TRealMatrix(rows));
}

// The values are taken by value and moved on, so the set ends up owning them and the caller keeps
// nothing. The comma fold adds them from left to right.
template <class... V>
TQBObjectPtr SetOf(V... v) {
  auto set = std::make_unique<TQuorbexSet>();
  (set->AddElement(TQBObjectPtr(std::move(v))), ...);
  return set;
}

}  // namespace

TEST(ArgLists, BothSpellingsOfAList) {
  // The same three values are given once as three arguments and once as a single array argument,
  // and both must read alike.
  TArgs separate(I(12), I(18), I(30));
  TArgs array(L(I(12), I(18), I(30)));
  EXPECT_EQ(separate.Cursor().GetInt64List(), (std::vector<int64_t>{12, 18, 30}));
  EXPECT_EQ(array.Cursor().GetInt64List(), (std::vector<int64_t>{12, 18, 30}));
  // From the cursor on only.
  EXPECT_EQ(separate.Cursor(1).GetInt64List(), (std::vector<int64_t>{18, 30}));
  // Index 3 is one past the last of three arguments. It is a valid start and gives an empty list,
  // not an error about a missing argument.
  EXPECT_TRUE(separate.Cursor(3).GetInt64List().empty());
  EXPECT_TRUE(TArgs().Cursor().GetRealList().empty());

  // Separate arguments follow the integer rule; array elements must already be integers.
  TArgs integral(I(1), R(2.0000001L), Q(4, 1));
  // The real number 2.0000001 is near enough to 2 to count as an integer when it stands as an
  // argument of its own.
  EXPECT_EQ(integral.Cursor().GetInt64List(), (std::vector<int64_t>{1, 2, 4}));
  TArgs inArray(L(I(1), R(2.0000001L)));
  // The same 2.0000001 is refused inside an array, because there the type of the element is
  // tested, not its value.
  EXPECT_EQ(ErrorOf([&] { inArray.Cursor().GetInt64List(); }),
            "The array must contain only objects of type integer, but it contains an object of type real number.");
  TArgs wrongSeparate(I(1), S(u"x"));
  EXPECT_EQ(ErrorOf([&] { wrongSeparate.Cursor().GetRealList(); }),
            "An object of type real number was expected as argument 2, but an object of type string was given.");

  TArgs arrayAndMore(L(I(1)), I(2));
  // An array in first place is the whole list, so the 2 after it is one argument too many and not
  // a further element.
  EXPECT_EQ(ErrorOf([&] { arrayAndMore.Cursor().GetInt64List(); }), "Too many arguments.");
  // The element test comes before the test for further arguments.
  TArgs badArrayAndMore(L(S(u"a")), I(2));
  EXPECT_EQ(ErrorOf([&] { badArrayAndMore.Cursor().GetInt64List(); }),
            "The array must contain only objects of type integer, but it contains an object of type string.");

  // Array forms convert with the value's own conversion.
  TArgs reals(L(Q(1, 4), C(2, 0)));
  // 1/4 becomes 0.25, and the complex number 2+0i becomes 2 because its imaginary part is zero.
  EXPECT_EQ(reals.Cursor().GetRealList(), (std::vector<long double>{0.25L, 2.0L}));
  TArgs complexInRealList(L(C(2, 1)));
  // 2+1i has no real value. The error comes from the conversion, which is why it names neither an
  // argument nor the array.
  EXPECT_EQ(ErrorOf([&] { complexInRealList.Cursor().GetRealList(); }), "Object isn't a real number.");
  TArgs complexes(I(1), L(I(1)));
  // The array spelling counts only where the list starts. After the separate argument 1, an array
  // is just a value of the wrong type.
  EXPECT_EQ(ErrorOf([&] { complexes.Cursor().GetComplexList(); }),
            "An object of type complex number was expected as argument 2, but an object of type array was given.");

  TArgs strings(L(S(u"a"), S(u"b")));
  EXPECT_EQ(strings.Cursor().GetStringList(), (std::vector<String>{u"a", u"b"}));
  TArgs vectors(RV({1, 2}), RV({3}));
  const auto vs = vectors.Cursor().GetRealVectorList();
  ASSERT_EQ(vs.size(), 2u);
  EXPECT_EQ(vs[1][0], 3);
  TArgs matrices(L(RM({{1, 2}})));
  // A real matrix is accepted where complex ones are read. Row and column count from 0, so (0, 1)
  // is the second column.
  EXPECT_EQ(matrices.Cursor().GetComplexMatrixList().at(0)(0, 1).Re, 2);

  // The object list hands out the array's own elements.
  TArgs objects(L(I(1), S(u"x")));
  const auto os = objects.Cursor().GetObjectList();
  ASSERT_EQ(os.size(), 2u);
  // Both sides mean the second element: os counts from 0, GetElement from 1. Equal pointers show
  // that nothing was cloned, so the list must not be used after the arguments are gone.
  EXPECT_EQ(os[1], objects.Arg(0).Value->GetElement(2));
}

TEST(ArgLists, ArraysOfOneClass) {
  TArgs args(L(I(1), S(u"a"), RV({1})));
  TQuorbexArray* list;
  // The integer passes as a number, and the message names the string, the first element that does
  // not fit, not the vector after it.
  EXPECT_EQ(ErrorOf([&] { args.Cursor().GetArrayOf(TQuorbexNumber::StaticClass(), list); }),
            "The array must contain only objects of type number, but it contains an object of type string.");
  // With the base class the mixed array is accepted. The returned cursor stands at 1, just past
  // the array.
  EXPECT_EQ(args.Cursor().GetArrayOf(TQuorbexObject::StaticClass(), list).Index, 1);
  EXPECT_EQ(list, args.Arg(0).Value.get());
  TQuorbexArray dflt;
  TArgs none;
  // With no argument left, list is set to the caller's own default object, which must therefore
  // outlive the use of list.
  none.Cursor().GetArrayOfOpt(TQuorbexString::StaticClass(), list, &dflt);
  EXPECT_EQ(list, &dflt);

  TArgs strings(L(S(u"a"), S(u"b")), I(1));
  std::vector<String> texts;
  // Unlike the list readers, this one takes exactly one array argument, so the integer behind it
  // is left for the next reader and raises no error.
  EXPECT_EQ(strings.Cursor().GetStringArray(texts).Index, 1);
  EXPECT_EQ(texts, (std::vector<String>{u"a", u"b"}));
  EXPECT_EQ(ErrorOf([&] { strings.Cursor(1).GetStringArray(texts); }),
            "An object of type array was expected as argument 2, but an object of type integer was given.");
  std::vector<TQBSound> sounds;
  EXPECT_EQ(ErrorOf([&] { strings.Cursor().GetSoundArray(sounds); }),
            "The array must contain only objects of type sound, but it contains an object of type string.");
  EXPECT_EQ(ErrorOf([&] { TArgs().Cursor().GetSoundArray(sounds); }),
            "Too few arguments. A required argument of type array is missing.");
}

TEST(ArgLists, IntegerPointLists) {
  TArgs set(SetOf(RV({2, 3}), RV({4, 5})));
  std::vector<TPoint> points;
  EXPECT_EQ(set.Cursor().GetIntPointList(points).Index, 1);
  ASSERT_EQ(points.size(), 2u);
  // The test does not rely on the order in which the set hands out its elements. The X values 2
  // and 4 differ, so comparing X alone settles the order.
  std::sort(points.begin(), points.end(), [](TPoint a, TPoint b) { return a.X < b.X; });
  EXPECT_EQ(points[0].X, 2);
  EXPECT_EQ(points[0].Y, 3);
  EXPECT_EQ(points[1].X, 4);
  EXPECT_EQ(points[1].Y, 5);

  // Both ends of the 32-bit range are still allowed. The vector holds two points from the read
  // above, and at(0) must now be the new one, so old content is replaced.
  TArgs edges(L(RV({-2147483648.0L, 2147483647.0L})));
  edges.Cursor().GetIntPointList(points);
  EXPECT_EQ(points.at(0).X, INT32_MIN);
  EXPECT_EQ(points.at(0).Y, INT32_MAX);

  const long double big = std::ldexp(1.0L, 40);
  // The refused values are, in order: three coordinates, a fraction, a vector outside a list, an
  // element that is no vector, and three coordinates outside 32 bits. The low 32 bits of 2^40 + 5
  // are 5, so a plain cut would let it through. Factories are stored because the values themselves
  // can only be moved.
  std::vector<std::function<TQBObjectPtr()>> refused = {
      [] { return L(RV({1, 2, 3})); },     [] { return L(RV({1, 2.5L})); }, [] { return RV({1, 2}); },
      [] { return L(I(1)); },              [=] { return L(RV({big + 5, 1})); },
      [] { return L(RV({2147483648.0L, 0})); }, [] { return L(RV({0, -2147483649.0L})); },
  };
  for (const auto& make : refused) {
    // The leading 0 shifts the value to index 1, which the message counts as argument 2.
    TArgs args(I(0), make());
    EXPECT_EQ(ErrorOf([&] { args.Cursor(1).GetIntPointList(points); }),
              "A list or set of integer points was expected as argument 2.");
  }
}

TEST(ArgLists, PointCoordinates) {
  TArgs matrix(RM({{1, 2}, {3, 4}, {5, 6}}));
  // On entry dim is the required dimension, or 0 to take it from the points; on return it holds
  // the dimension used. Each matrix row is a point, so this matrix has three points of dimension 2
  // and a demand for 3 fails.
  int32_t dim = 3;
  EXPECT_EQ(ErrorOf([&] { matrix.Cursor().GetPointCoords(dim); }), "Invalid point list.");
  dim = 0;
  EXPECT_EQ(matrix.Cursor().GetPointCoords(dim), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(dim, 2);

  dim = 0;
  // No arguments at all are an empty point list, and dim is still set, to 2.
  EXPECT_TRUE(TArgs().Cursor().GetPointCoords(dim).empty());
  EXPECT_EQ(dim, 2);
  TArgs empty(L());
  // An empty array, in contrast to no arguments, is refused.
  EXPECT_EQ(ErrorOf([&] { empty.Cursor().GetPointCoords(dim); }), "Invalid point list.");

  // A point may be a vector or an array of numbers, even mixed in one list. The coordinates come
  // out flat, point after point.
  TArgs array(L(RV({1, 2, 3}), L(I(4), I(5), I(6))));
  dim = 0;
  EXPECT_EQ(array.Cursor().GetPointCoords(dim), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(dim, 3);
  TArgs arrayAndMore(L(RV({1, 2})), RV({1, 2}));
  dim = 0;
  EXPECT_EQ(ErrorOf([&] { arrayAndMore.Cursor().GetPointCoords(dim); }), "Too many arguments.");

  // With dim 0 the points must still agree: two have 2 coordinates and the last has 3.
  TArgs separate(RV({1, 2}), RV({3, 4}), RV({5, 6, 7}));
  dim = 0;
  EXPECT_EQ(ErrorOf([&] { separate.Cursor().GetPointCoords(dim); }), "Invalid point list.");
  TArgs pairs(RV({1, 2}), RV({3, 4}));
  const std::vector<TQBR2> p = pairs.Cursor().GetPoints2D();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[1].X, 3);
  EXPECT_EQ(p[1].Y, 4);
  TArgs three(RV({1, 2, 3}));
  // Here the dimension is fixed at 2, so a vector of three coordinates is not accepted as a point.
  EXPECT_EQ(ErrorOf([&] { three.Cursor().GetPoints2D(); }), "Invalid point list.");
  // A value without values of its own raises its own error.
  TArgs number(I(1));
  dim = 0;
  // Only the fact that an error is raised is tested; its text is left open.
  EXPECT_NE(ErrorOf([&] { number.Cursor().GetPointCoords(dim); }), "(none)");
}
