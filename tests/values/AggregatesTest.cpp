// Sums, products, means and extrema of lists of numbers: the kind of each result, overflow, and the refusals.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "QBFpMode.h"
#include "QBMatrixValues.h"
#include "QBVectorValues.h"
#include "TestValues.h"

namespace {

// These three helpers return the common pointer type, so one list can mix the kinds and a call on
// a single number goes through the base class.
TQBObjectPtr I(int64_t n) { return std::make_unique<TQuorbexInteger>(n); }
TQBObjectPtr R(long double x) { return std::make_unique<TQuorbexRealNumber>(x); }
TQBObjectPtr C(long double re, long double im) { return std::make_unique<TQuorbexComplexNumber>(TQBC(re, im)); }

// The result's kind and value: "integer 6", "real 3.5", "complex 1+2i".
std::string Describe(const TQuorbexObject& AObj) {
  // Integers are printed exactly. Reals get 21 significant digits, enough to show whole numbers
  // around 2^64, which have 20 digits, without an exponent.
  if (AObj.Is<TQuorbexInteger>()) return "integer " + std::to_string(AObj.ToInteger());
  // Adding 0 turns a negative zero into 0.
  if (AObj.Is<TQuorbexRealNumber>()) return "real " + CFormatReal("%.21Lg", AObj.ToRealNumber() + 0.0L);
  if (AObj.Is<TQuorbexComplexNumber>()) {
    // The forced sign of the second part joins the two: -1 and 0 give "-1+0i".
    const TQBC z = static_cast<const TQuorbexComplexNumber&>(AObj).Value();
    return "complex " + CFormatReal("%.21Lg", z.Re + 0.0L) + CFormatReal("%+.21Lg", z.Im + 0.0L) + "i";
  }
  // Another kind is shown by its type name, so a wrong result gives a readable mismatch instead of
  // a bad conversion.
  return U8(AObj.GetTypeName());
}

// Returns the message as a value, so that a missing exception shows up as an ordinary failed
// comparison. Exceptions of other families are not caught here.
template <class F>
std::string ErrorOf(F&& AAction) {
  try {
    AAction();
  } catch (const Exception& e) {
    return U8(e.Message());
  }
  return "no exception";
}

}  // namespace

TEST(Aggregates, SumChoosesTheKindOfResult) {
  // For INT64_MAX and 1 the 64-bit sum wraps to -9223372036854775808 while the real sum is
  // 9223372036854775808; they disagree, so the real one is returned. With a further -1 the wrapped
  // sum comes back to INT64_MAX, both agree, and the result stays an integer.
  const struct {
    std::unique_ptr<TQuorbexArray> List;
    const char* Sum;
  } cases[] = {
      {List(I(1), I(2), I(3)), "integer 6"},
      {List(I(1), R(2.5L)), "real 3.5"},
      {List(I(1), C(0, 2)), "complex 1+2i"},
      // A complex member counts as complex whatever its imaginary part.
      {List(I(1), C(2, 0)), "complex 3+0i"},
      // The complex members add up to exactly zero.
      {List(I(1), C(0, 2), C(0, -2)), "real 1"},
      // The 64-bit sum wraps and no longer agrees with the real sum ...
      {List(I(INT64_MAX), I(1)), "real 9223372036854775808"},
      // ... while a wrap that later members undo does not matter.
      {List(I(INT64_MAX), I(1), I(-1)), "integer 9223372036854775807"},
      {List(), "integer 0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Describe(*c.List->N_sum()), c.Sum) << c.Sum;
  // A NaN part is not zero: the result stays complex.
  EXPECT_TRUE(List(I(1), C(0, NAN))->N_sum()->Is<TQuorbexComplexNumber>());
  // A value container sums its values.
  EXPECT_EQ(Describe(*TTestGrid(2, 2).N_sum()), "real 66");
}

TEST(Aggregates, ProductChoosesTheKindOfResult) {
  // Complex factors are dropped when their product is exactly 1, where the sum drops complex
  // members that add up to 0. So i times i stays complex although -1 is real. INT64_MAX times 2 is
  // 2^64 - 2, which no 64-bit integer holds, and the result becomes real. The empty product is 1.
  const struct {
    std::unique_ptr<TQuorbexArray> List;
    const char* Product;
  } cases[] = {
      {List(I(2), I(3), I(7)), "integer 42"},
      {List(I(2), R(0.5L)), "real 1"},
      {List(C(0, 1), C(0, 1)), "complex -1+0i"},
      // The complex factors multiply to exactly 1.
      {List(I(3), C(1, 0)), "real 3"},
      {List(I(INT64_MAX), I(2)), "real 18446744073709551614"},
      {List(), "integer 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Describe(*c.List->N_product()), c.Product) << c.Product;
}

TEST(Aggregates, SumAndProductRefusals) {
  // The text is refused both as the first member and as a later one.
  EXPECT_OBJ_ERROR(List(Txt(u"x"), I(1))->N_sum(), "Cannot compute sum of this container.");
  EXPECT_OBJ_ERROR(List(I(1), Txt(u"x"))->N_sum(), "Cannot compute sum of this container.");
  // The wording depends on the receiver: a plain number is an "object", while a list or a text is
  // a "container", even though the text's elements cannot be added.
  EXPECT_OBJ_ERROR(I(1)->N_sum(), "Cannot compute sum of this object.");
  EXPECT_OBJ_ERROR(TTestText(u"ab").N_sum(), "Cannot compute sum of this container.");
  EXPECT_OBJ_ERROR(List(I(1), Txt(u"x"))->N_product(), "Cannot compute product of this container.");
  EXPECT_OBJ_ERROR(I(1)->N_product(), "Cannot compute product of this object.");
  // An empty container is no number either.
  EXPECT_OBJ_ERROR(List()->ToNumber(), "An empty container cannot be converted to a number.");
}

TEST(Aggregates, Means) {
  // The mean of integers is a real, since the division need not come out even; it stays one for
  // whole results too.
  EXPECT_EQ(Describe(*List(I(1), I(2))->N_ArithmeticMean()), "real 1.5");
  EXPECT_EQ(Describe(*List(C(1, 2), C(3, 0))->N_ArithmeticMean()), "complex 2+1i");
  // The square root of 2 times 8 is 4, compared with a tolerance because the root is computed in
  // floating point.
  EXPECT_NEAR(static_cast<double>(List(I(2), I(8))->N_GeometricMean()->ToRealNumber()), 4.0, 1e-15);
  EXPECT_EQ(Describe(*List(I(1), I(1))->N_HarmonicMean()), "real 1");
  // Three members over 1 + 1/2 + 1/4 give 12/7. Both sides go through the same formatting, which
  // compares kind and digits together.
  EXPECT_EQ(Describe(*List(I(1), I(2), I(4))->N_HarmonicMean()), Describe(*R(12.0L / 7)));
  // The grid's two values are 11 and 12.
  EXPECT_EQ(Describe(*TTestGrid(1, 2).N_ArithmeticMean()), "real 11.5");

  // Complex members: the square root of i·i and 1 / (1/i).
  const TQBC g = static_cast<const TQuorbexComplexNumber&>(*List(C(0, 1), C(0, 1))->N_GeometricMean()).Value();
  // i times i is -1, and the expected root is i rather than -i, hence real part 0 and imaginary
  // part 1.
  EXPECT_NEAR(static_cast<double>(g.Re), 0, 1e-15);
  EXPECT_NEAR(static_cast<double>(g.Im), 1, 1e-15);
  EXPECT_EQ(Describe(*List(C(0, 1))->N_HarmonicMean()), "complex 0+1i");

  // The loops go over pointers to member functions, so they need the plain pointer from get(). The
  // temporary list lives until the end of the full expression, which keeps that pointer valid
  // during the call.
  for (const auto& mean : {&TQuorbexObject::N_ArithmeticMean}) {
    EXPECT_OBJ_ERROR((List().get()->*mean)(), "Cannot compute the mean of an empty list.");
    EXPECT_OBJ_ERROR((I(1).get()->*mean)(), "Cannot compute mean of an object of type \"integer\".");
  }
  for (const auto& mean : {&TQuorbexObject::N_GeometricMean, &TQuorbexObject::N_HarmonicMean}) {
    EXPECT_OBJ_ERROR((List().get()->*mean)(), "Cannot compute the mean of an empty list.");
    EXPECT_OBJ_ERROR((I(1).get()->*mean)(), "Cannot compute mean of an object of type \"integer\".");
    EXPECT_OBJ_ERROR((List(I(1), Txt(u"x")).get()->*mean)(), "Cannot compute mean of this object.");
  }
}

TEST(Aggregates, MeansRaiseTheFloatingPointErrorsInTheWorker) {
  {
    // The mode holds as long as this object lives; the inner block ends it before the GUI mode is
    // set below.
    TFpModeScope worker(TFpMode::fpWorker);
    // The product is -1, and its square root does not exist among the reals.
    EXPECT_EQ(ErrorOf([] { List(I(-1), I(1))->N_GeometricMean(); }), "Invalid floating point operation");
    EXPECT_EQ(ErrorOf([] { List(I(1), I(0))->N_HarmonicMean(); }), "Floating point division by zero");
  }
  // The GUI thread gets the IEEE results instead.
  TFpModeScope gui(TFpMode::fpGui);
  EXPECT_TRUE(std::isnan(List(I(-1), I(1))->N_GeometricMean()->ToRealNumber()));
  // 1/0 is infinity here, and 2 divided by infinity gives 0.
  EXPECT_EQ(List(I(1), I(0))->N_HarmonicMean()->ToRealNumber(), 0);
}

TEST(Aggregates, Extrema) {
  // One real member makes the result real even when an integer wins: 2 and 1.5 give "real 2".
  // Integers alone stay integers, so both ends of the 64-bit range come out exactly. A complex
  // member with imaginary part 0 is compared as a real.
  const struct {
    std::unique_ptr<TQuorbexArray> List;
    const char *Max, *Min;
  } cases[] = {
      {List(I(1), I(5), I(3)), "integer 5", "integer 1"},
      {List(I(1), R(5.5L), I(3)), "real 5.5", "real 1"},
      {List(I(2), R(1.5L)), "real 2", "real 1.5"},
      {List(R(2), I(7)), "real 7", "real 2"},
      {List(I(INT64_MIN), I(INT64_MAX)), "integer 9223372036854775807", "integer -9223372036854775808"},
      {List(C(4, 0), I(1)), "real 4", "real 1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Describe(*c.List->N_max()), c.Max) << c.Max;
    EXPECT_EQ(Describe(*c.List->N_min()), c.Min) << c.Min;
  }
  // Value containers give reals.
  EXPECT_EQ(Describe(*TTestGrid(2, 2).N_max()), "real 22");
  // The 2 by 2 grid holds 11, 12, 21 and 22.
  EXPECT_EQ(Describe(*TTestGrid(2, 2).N_min()), "real 11");

  // Three refusals are kept apart: a member that cannot be compared, an empty list, and a receiver
  // that is no container, whose type is then named.
  EXPECT_OBJ_ERROR(List(I(1), Txt(u"x"))->N_max(), "Cannot find the largest value in this list.");
  EXPECT_OBJ_ERROR(List(Txt(u"x"))->N_min(), "Cannot find the smallest value in this list.");
  EXPECT_OBJ_ERROR(List()->N_max(), "Cannot find the largest value in an empty list.");
  EXPECT_OBJ_ERROR(List()->N_min(), "Cannot find the smallest value in an empty list.");
  EXPECT_OBJ_ERROR(I(1)->N_max(), "Cannot find the largest number in an object of type \"integer\".");
  EXPECT_OBJ_ERROR(I(1)->N_min(), "Cannot find the smallest number in an object of type \"integer\".");
  // A non-zero imaginary part has no place in the order, so the conversion to a real raises.
  EXPECT_OBJ_ERROR(List(C(0, 1))->N_max(), "Object isn't a real number.");
}

// Lists of vectors and matrices add up component-wise and multiply in list order; real stays real.
TEST(Aggregates, VectorsAndMatrices) {
  // The lambdas fix the return type to the common pointer, which lets List mix real and complex
  // operands.
  auto rv = [](TRealVector v) -> TQBObjectPtr { return NewRealVector(v); };
  auto cv = [](TComplexVector v) -> TQBObjectPtr { return NewComplexVector(v); };
  auto rm = [](TRealMatrix m) -> TQBObjectPtr { return NewRealMatrix(m); };
  auto cm = [](TComplexMatrix m) -> TQBObjectPtr { return NewComplexMatrix(m); };
  auto text = [](const auto& v) { return U8(v->ToInputString()); };

  auto sum = List(rv({1, 2}), rv({10, 20}))->N_sum();
  EXPECT_TRUE(sum->Is<TQuorbexRealVector>());
  EXPECT_EQ(sum->ToRealVector(), TRealVector({11, 22}));
  EXPECT_TRUE(List(rv({1, 2}), cv({TQBC(0, 1), TQBC(0, 0)}))->N_sum()->Is<TQuorbexComplexVector>());
  // The two complex vectors cancel to zero, so the result falls back to a real vector, as the sum
  // of numbers does.
  EXPECT_TRUE(List(rv({1, 2}), cv({TQBC(0, 1), 0}), cv({TQBC(0, -1), 0}))->N_sum()->Is<TQuorbexRealVector>());
  auto mean = List(rv({1, 2}), rv({2, 4}))->N_ArithmeticMean();
  // Component-wise: (1 + 2) / 2 and (2 + 4) / 2.
  EXPECT_EQ(mean->ToRealVector(), TRealVector({1.5L, 3}));
  // A vector and a number do not add, not even a vector with one component.
  EXPECT_OBJ_ERROR(List(rv({1}), I(1))->N_sum(), "Cannot compute sum of this container.");

  auto msum = List(rm({{1, 2}, {3, 4}}), rm({{1, 1}, {1, 1}}))->N_sum();
  EXPECT_TRUE(msum->Is<TQuorbexRealMatrix>());
  EXPECT_EQ(msum->ToRealMatrix(), TRealMatrix({{2, 3}, {4, 5}}));
  EXPECT_TRUE(List(rm({{1}}), cm({{TQBC(0, 1)}}))->N_sum()->Is<TQuorbexComplexMatrix>());
  // The same rule for matrices: i and -i cancel, and the sum is real again.
  EXPECT_TRUE(List(rm({{1}}), cm({{TQBC(0, 1)}}), cm({{TQBC(0, -1)}}))->N_sum()->Is<TQuorbexRealMatrix>());

  // Matrix products are not commutative, so the list order shows.
  const TRealMatrix A{{1, 1}, {0, 1}}, B{{1, 0}, {1, 1}};
  // A times B is {{2, 1}, {1, 1}}, while B times A would be {{1, 1}, {1, 2}}.
  EXPECT_EQ(List(rm(A), rm(B))->N_product()->ToRealMatrix(), A * B);
  // The factor i sits on the second matrix alone and can be drawn out of the product, so the
  // expected value is A times B, scaled by i.
  auto cprod = List(rm(A), cm(TComplexMatrix(B) * TQBC(0, 1)))->N_product();
  EXPECT_TRUE(cprod->Is<TQuorbexComplexMatrix>());
  EXPECT_EQ(text(cprod), text(cm(TComplexMatrix(A * B) * TQBC(0, 1))));
  // Refused although the inner sizes of 2×3 and 3×1 agree; the factors that multiply above are
  // square and of equal size.
  EXPECT_OBJ_ERROR(List(rm({{1, 2, 3}, {4, 5, 6}}), rm({{1}, {2}, {3}}))->N_product(),
                   "Cannot compute product of this container.");
  // A matrix and a number do not mix in a product either.
  EXPECT_OBJ_ERROR(List(rm(A), I(2))->N_product(), "Cannot compute product of this container.");
}
