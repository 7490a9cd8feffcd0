// Vector values: text forms and their cutting, order, the operators, element access, list algorithms, storage.
#include <gtest/gtest.h>

#include <cstring>

#include "../numeric/LinearAlgebraTolerance.h"
#include "QBNumErrors.h"
#include "QBObjects.h"
#include "QBTestSupport.h"
#include "TestValues.h"

namespace {

using TRV = TQuorbexRealVector;
using TCV = TQuorbexComplexVector;
std::unique_ptr<TRV> RV(std::initializer_list<TQBR> c) { return std::make_unique<TRV>(TRealVector(c)); }
std::unique_ptr<TCV> CV(std::initializer_list<TQBC> c) { return std::make_unique<TCV>(TComplexVector(c)); }
TQBObjectPtr R(TQBR x) { return std::make_unique<TQuorbexRealNumber>(x); }
TQBObjectPtr C(TQBR re, TQBR im) { return std::make_unique<TQuorbexComplexNumber>(TQBC(re, im)); }
TQBObjectPtr I(int64_t n) { return std::make_unique<TQuorbexInteger>(n); }
std::string Line(const TQuorbexObject& o, const TFormatOptions& f = DefaultFormatOptions) {
  return U8(o.GetAsSingleLineText(f));
}
std::string Multi(const TQuorbexObject& o, const TFormatOptions& f = DefaultFormatOptions) {
  return U8(o.GetAsMultilineText(f));
}
std::string Text(const TQBObjectPtr& o) { return o ? Line(*o) : "<nil>"; }
template <class T>
std::string Text(const std::unique_ptr<T>& o) {
  return o ? Line(*o) : "<nil>";
}

// Holds for numbers greater than the bound.
TQBOPredicate Above(TQBR ABound) {
  return [ABound](const TQuorbexObject& o) { return o.ToQBR() > ABound; };
}

}  // namespace

TEST(VectorText, OneLineAndInputForms) {
  const auto v = RV({1, 2, 3});
  EXPECT_EQ(Line(*v), "(1, 2, 3)");
  EXPECT_EQ(U8(v->ToInputString()), "❨1, 2, 3❩");
  EXPECT_EQ(U8(v->ToPreviewString()), "(1, 2, 3)");
  EXPECT_EQ(Line(*RV({})), "()");
  EXPECT_EQ(Line(*CV({TQBC(1, 1), TQBC(0, -2)})), "(1 + i, −2⋅i)");
  const auto five = RV({1, 2, 3, 4, 5});
  five->SetMaxLen(2);
  EXPECT_EQ(five->GetMaxLen(), 2);
  EXPECT_EQ(Line(*five), "(1, 2, …)");
  EXPECT_EQ(U8(five->ToInputString()), "❨1, 2, …❩");
  // A limit below 1 from the options still writes the first component.
  TFormatOptions none = DefaultFormatOptions;
  none.Vectors.MaxLen = 0;
  EXPECT_EQ(Line(*RV({7, 8}), none), "(7, …)");
  EXPECT_EQ(Multi(*RV({7, 8}), none), "(7, …)");
}

TEST(VectorText, VerticalForm) {
  EXPECT_EQ(Multi(*RV({1, 22, 333})), " ⎛ 1 ⎞\r\ne⎜22 ⎟\r\n ⎝333⎠");
  // The marked line: the second of two, the third of four.
  EXPECT_EQ(Multi(*RV({1, 2})), " ⎛1⎞\r\ne⎝2⎠");
  EXPECT_EQ(Multi(*RV({1, 2, 3, 4})), " ⎛1⎞\r\n ⎜2⎟\r\ne⎜3⎟\r\n ⎝4⎠");
  // One component, and more than the default's eight, stay on one line; the input form never stacks.
  EXPECT_EQ(Multi(*RV({5})), "(5)");
  EXPECT_EQ(Multi(*RV({1, 2, 3, 4, 5, 6, 7, 8, 9})), "(1, 2, 3, 4, 5, 6, 7, 8, 9)");
  EXPECT_EQ(Multi(*RV({1, 2}), InputFormatOptions), "❨1, 2❩");
  EXPECT_EQ(U8(RV({1, 2})->ExplainedOutput(DefaultFormatOptions)), " ⎛1⎞\r\ne⎝2⎠");
  // Cut at three: four lines, the last a centred ellipsis, its width counted from the hidden 4th text.
  const auto cut = RV({10, 2, 3, 4000, 5});
  cut->SetMaxLen(3);
  EXPECT_EQ(Multi(*cut), " ⎛ 10 ⎞\r\n ⎜ 2  ⎟\r\ne⎜ 3  ⎟\r\n ⎝ ⋮  ⎠");
  EXPECT_EQ(Line(*cut), "(10, 2, 3, …)");
  // The plain preset stacks from two components on and never cuts.
  const std::string plain = Multi(*RV({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), PlainFormatOptions);
  EXPECT_EQ(plain.substr(0, plain.find('\r')), " ⎛1 ⎞");
  EXPECT_EQ(plain.substr(plain.rfind('\n') + 1), " ⎝10⎠");
}

TEST(VectorText, PlainSpokenAndFormatCode) {
  EXPECT_EQ(U8(RV({1, 2.5, 3})->ToString()), "1\r\n2.5\r\n3");
  EXPECT_EQ(U8(RV({})->ToString()), "");
  EXPECT_EQ(U8(RV({1, 2, 3})->ToSpeech()), "Begin vector of dimension 3. 1. Next: 2.. Next: 3. End vector.");
  EXPECT_EQ(U8(RV({})->ToSpeech()), "Begin vector of dimension 0.  End vector.");
  // The value's format code reaches every component; a copy does not carry it or MaxLen over.
  const auto v = RV({1.0L / 3, 16});
  v->SetNumDigits(3);
  v->SetNumDigitsOverride(true);
  v->SetMaxLen(1);
  EXPECT_EQ(U8(v->GetComponentText(0, DefaultFormatOptions)), "0.333");
  EXPECT_EQ(Line(*v), "(0.333, …)");
  EXPECT_EQ(U8(v->GetComponentDefaultText(0)), "0.333333333333");
  const TQBObjectPtr copy = v->Clone();
  EXPECT_EQ(Line(*copy), "(0.333333333333, 16)");
}

TEST(VectorProtocol, ExtentAndDimension) {
  const auto v = RV({1, 2});
  EXPECT_EQ(v->GetValueCount(), 2);
  EXPECT_EQ(v->GetPlanarExtent().cx, 1);
  EXPECT_EQ(v->GetPlanarExtent().cy, 2);
  EXPECT_OBJ_ERROR(v->SetPlanarExtent({2, 4}), "A vector must be a single column.");
  EXPECT_EQ(Line(*v), "(1, 2)");
  v->SetPlanarExtent({1, 4});
  EXPECT_EQ(Line(*v), "(1, 2, 0, 0)");
  EXPECT_EQ(MessageText<EMathException>([&] { v->SetDimension(-1); }),
            "Cannot create vector with negative dimension.");
  const auto c = CV({TQBC(1, 1)});
  c->SetDimension(2);
  EXPECT_EQ(Line(*c), "(1 + i, 0)");
  EXPECT_FALSE(v->IsPlanarContainer());
  EXPECT_TRUE(c->GetIsComplex());
  EXPECT_EQ(U8(v->GetTypeName()), "real vector");
  EXPECT_EQ(U8(c->GetTypeName()), "complex vector");
}

TEST(VectorOperators, RealOrComplexByOperands) {
  const auto u = RV({1, 2, 3}), w = RV({4, 5, 6});
  EXPECT_EQ(Text(TQuorbexVector::Add(*u, *w)), "(5, 7, 9)");
  EXPECT_EQ(Text(TQuorbexVector::Subtract(*u, *w)), "(−3, −3, −3)");
  const auto sum = TQuorbexVector::Add(*u, static_cast<const TQuorbexNumber&>(*C(0, 1)));
  EXPECT_TRUE(sum->Is<TQuorbexComplexVector>());
  EXPECT_EQ(Text(sum), "(1 + i, 2 + i, 3 + i)");
  EXPECT_EQ(Text(TQuorbexVector::Multiply(*u, static_cast<const TQuorbexNumber&>(*I(2)))), "(2, 4, 6)");
  EXPECT_EQ(Text(TQuorbexVector::Divide(*u, static_cast<const TQuorbexNumber&>(*R(2)))), "(0.5, 1, 1.5)");
  EXPECT_EQ(Text(TQuorbexVector::CrossProduct(*u, *w)), "(−3, 6, −3)");
  EXPECT_EQ(Text(TQuorbexVector::InnerProduct(*u, *w)), "32");
  // Complex: the right operand conjugated.
  const auto z = CV({TQBC(0, 1)});
  EXPECT_EQ(Text(TQuorbexVector::InnerProduct(*z, *z)), "1");
  EXPECT_EQ(Text(TQuorbexVector::InnerProduct(*RV({1}), *z)), "−i");
  const auto angle = TQuorbexVector::Angle(*CV({TQBC(1, 0), TQBC(0, 0)}), *CV({TQBC(0, 0), TQBC(2, 0)}));
  EXPECT_TRUE(angle->Is<TQuorbexRealNumber>());
  EXPECT_NEAR_LD((angle->ToQBR()), 1.5707963267948966, 1e-15);
  EXPECT_EQ(MessageText([&] { TQuorbexVector::CrossProduct(*RV({1, 2}), *RV({3, 4})); }),
            "Vector cross product only defined in ℝ³.");
  EXPECT_NE(MessageText([&] { TQuorbexVector::Add(*RV({1, 2}), *RV({3})); }), "<no exception>");
}

TEST(VectorOperators, Concat) {
  const auto a = RV({1, 2});
  const auto b = CV({TQBC(0, 1)});
  const auto ab = TQuorbexVector::Concat({a.get(), b.get()});
  EXPECT_TRUE(ab->Is<TQuorbexComplexVector>());
  EXPECT_EQ(Text(ab), "(1, 2, i)");
  const auto none = TQuorbexVector::Concat({});
  EXPECT_TRUE(none->Is<TQuorbexRealVector>());
  EXPECT_EQ(none->GetDimension(), 0);
  EXPECT_EQ(Text(TQuorbexVector::Concat({a.get(), a.get()})), "(1, 2, 1, 2)");
}

TEST(VectorOrder, CompareSameEqualsHash) {
  EXPECT_LT(CompareObjects(RV({5}).get(), RV({1, 1}).get()), 0);
  EXPECT_LT(CompareObjects(RV({1, 2}).get(), RV({1, 3}).get()), 0);
  EXPECT_GT(CompareObjects(CV({TQBC(1, 1)}).get(), CV({TQBC(1, 0)}).get()), 0);
  EXPECT_EQ(CompareObjects(RV({1, 2}).get(), CV({TQBC(1, 0), TQBC(2, 0)}).get()), 0);
  // Within the standard tolerance the order calls them equal.
  EXPECT_EQ(CompareObjects(RV({1}).get(), RV({1 + 1e-17L}).get()), 0);
  EXPECT_TRUE(SameObjects(RV({1, 2}).get(), CV({TQBC(1, 0), TQBC(2, 0)}).get(), 0));
  EXPECT_TRUE(SameObjects(RV({1}).get(), RV({1 + 1e-17L}).get(), 0));
  EXPECT_FALSE(SameObjects(RV({1}).get(), RV({1.1L}).get(), 0.05L));
  EXPECT_TRUE(SameObjects(RV({1}).get(), RV({1.1L}).get(), 0.2L));
  EXPECT_FALSE(SameObjects(RV({1}).get(), RV({1, 1}).get(), 1));
  EXPECT_FALSE(SameObjects(CV({TQBC(1, 0)}).get(), CV({TQBC(1, 1)}).get(), 0.5L));

  const auto r = RV({1, 2});
  const auto c = CV({TQBC(1, 0), TQBC(2, 0)});
  EXPECT_TRUE(r->Equals(c.get()));
  EXPECT_TRUE(c->Equals(r.get()));
  EXPECT_EQ(r->GetHashCode(), c->GetHashCode());
  EXPECT_FALSE(r->Equals(RV({1, 2 + 1e-17L}).get()));
  EXPECT_FALSE(RV({std::nanl("")})->Equals(RV({std::nanl("")}).get()));
  EXPECT_FALSE(r->Equals(List(Num(1), Num(2)).get()));
  // −0 equals 0, so it must hash alike.
  EXPECT_TRUE(RV({-0.0L})->Equals(RV({0.0L}).get()));
  EXPECT_EQ(RV({-0.0L})->GetHashCode(), RV({0.0L})->GetHashCode());
  EXPECT_NE(CV({TQBC(1, 0), TQBC(2, 1e-17L)})->GetHashCode(), c->GetHashCode());
  EXPECT_EQ(RV({})->SortClassGetHashCode(), 0);
}

TEST(VectorElements, AccessAndTypeErrors) {
  const auto v = RV({1, 2, 3});
  EXPECT_EQ(Text(v->GetValue(-1)), "3");
  EXPECT_TRUE(v->GetValue(1)->Is<TQuorbexRealNumber>());
  EXPECT_OBJ_ERROR(v->GetValue(0), "Index 0 out of bounds.");
  EXPECT_OBJ_ERROR(v->GetValueFromPoint({2, 1}), "Index (1, 2) out of bounds.");
  EXPECT_OBJ_ERROR(v->GetValueFromPoint({1, -1}), "Index (-1, 1) out of bounds.");
  EXPECT_EQ(Text(v->GetValueFromPoint({1, 2})), "2");
  v->SetValue(2, I(7));
  EXPECT_EQ(Line(*v), "(1, 7, 3)");
  EXPECT_OBJ_ERROR(v->SetValue(1, Txt(u"5a")),
                   "A real number was expected, but an object of type \"test text\" given, when setting a component "
                   "in a real vector.");
  EXPECT_OBJ_ERROR(v->SetValue(1, C(1, 1)),
                   "A real number was expected, but an object of type \"complex number\" given, when setting a "
                   "component in a real vector.");
  EXPECT_OBJ_ERROR(v->SetValue(4, R(1)), "Index 4 out of bounds.");
  // The point form asks only for a real: a one-number list passes, a non-number is refused.
  v->SetValueFromPoint({1, 1}, List(R(9)));
  EXPECT_EQ(Line(*v), "(9, 7, 3)");
  EXPECT_OBJ_ERROR(v->SetValueFromPoint({1, 1}, Txt(u"xy")),
                   "A real number was expected, but an object of type \"test text\" given, when setting an entry in "
                   "a real matrix.");

  const auto c = CV({TQBC(1, 1), TQBC(2, 0)});
  EXPECT_TRUE(c->GetValue(2)->Is<TQuorbexComplexNumber>());
  c->SetValue(1, R(4));
  EXPECT_EQ(Line(*c), "(4, 2)");
  EXPECT_OBJ_ERROR(c->SetValue(1, Txt(u"5a")),
                   "A real or complex number was expected, but an object of type \"test text\" given, when setting "
                   "a component in a complex vector.");
  EXPECT_OBJ_ERROR(c->SetValueFromPoint({1, 1}, Txt(u"5a")),
                   "A real or complex number was expected, but an object of type \"test text\" given, when setting "
                   "an entry in a complex matrix.");

  TQuorbexArray numbers;
  c->AddNumbersToArray(numbers, 0);
  ASSERT_EQ(numbers.GetElementCount(), 2);
  EXPECT_TRUE(numbers.GetElement(1)->Is<TQuorbexComplexNumber>());
}

TEST(VectorConversions, NumbersVectorsMatrices) {
  EXPECT_EQ(U8(ComplexToStr(RV({3, 4})->ToComplexNumber(), false, DefaultFormatOptions)), "3 + 4⋅i");
  EXPECT_EQ(RV({7})->ToComplexNumber(), TQBC(7, 0));
  EXPECT_OBJ_ERROR(RV({3, 4, 5})->ToComplexNumber(),
                   "A container with more than a single value cannot be converted to a number.");
  EXPECT_OBJ_ERROR(CV({TQBC(3, 0), TQBC(4, 0)})->ToComplexNumber(),
                   "A container with more than a single value cannot be converted to a number.");
  EXPECT_EQ(RV({2.5})->ToQBR(), 2.5L);

  const auto c = CV({TQBC(1, 0), TQBC(2, 1e-17L)});
  EXPECT_EQ(c->ToRealVector(), TRealVector({1, 2}));
  EXPECT_OBJ_ERROR(CV({TQBC(1, 1)})->ToRealVector(),
                   "Complex vector cannot be converted to real vector because it contains a non-real component 1 + "
                   "i.");
  EXPECT_OBJ_ERROR(CV({TQBC(1, 1)})->ToRealMatrix(),
                   "Complex vector cannot be converted to real matrix because it contains a non-real component 1 + "
                   "i.");
  const TRealMatrix col = RV({1, 2})->ToRealMatrix();
  EXPECT_EQ(col.Rows(), 2);
  EXPECT_EQ(col.Cols(), 1);
  EXPECT_EQ(CV({TQBC(1, 2)})->ToComplexMatrix()(0, 0), TQBC(1, 2));
  EXPECT_EQ(RV({1, 2})->ToComplexVector()[1], TQBC(2, 0));

  // The copy constructors convert: a list of numbers, a complex vector with real components.
  const TRV fromList(*List(I(1), Txt(u"xy"), R(2)));
  EXPECT_EQ(Line(fromList), "(1, 2)");
  const TRV fromComplex(*c);
  EXPECT_EQ(Line(fromComplex), "(1, 2)");
  const TCV widened(*RV({1, 2}));
  EXPECT_EQ(Line(widened), "(1, 2)");

  // Transposes are one-row matrices; the complex one conjugates only when asked to.
  EXPECT_EQ(Text(CV({TQBC(1, 1)})->Transpose()), "((1 + i))");
  EXPECT_EQ(Text(CV({TQBC(1, 1)})->ConjugateTranspose()), "((1 − i))");
  EXPECT_EQ(Text(RV({1, 2})->Transpose()), "((1, 2))");
}

TEST(VectorNumeric, NormsAndEntityOperations) {
  const auto v = RV({-3, 2});
  EXPECT_EQ(v->Norm(ntMaxRowSum, 0, nullptr), 3);
  EXPECT_EQ(v->Norm(ntMaxColSum, 0, nullptr), 5);
  EXPECT_EQ(v->Norm(ntSumNorm, 0, nullptr), 5);
  EXPECT_EQ(v->Norm(ntKNorm, 1, nullptr), 3);
  EXPECT_NEAR_LD((v->Norm(ntPNorm, 2, nullptr)), std::sqrt(13.0L), 1e-15);
  EXPECT_OBJ_ERROR(v->Norm(ntSpectral, 0, nullptr), "Cannot compute spectral norm of an object of type \"real vector\".");
  EXPECT_OBJ_ERROR(CV({TQBC(1, 0)})->Norm(ntSpectral, 0, nullptr),
                   "Cannot compute spectral norm of an object of type \"complex vector\".");
  EXPECT_EQ(Text(v->Abs()), "(3, 2)");
  EXPECT_EQ(Text(v->UnaryMinus()), "(3, −2)");
  EXPECT_EQ(Text(v->Square()), "13");
  EXPECT_EQ(Text(v->ImaginaryPart()), "(0, 0)");
  EXPECT_EQ(Text(v->ScaledBy(2)), "(−6, 4)");
  EXPECT_TRUE(RV({1, 2})->IsPositive(0));
  EXPECT_FALSE(v->IsNonNegative(0));
  EXPECT_TRUE(RV({1e-20L, 0})->IsZero(0));

  const auto z = CV({TQBC(3, 4)});
  EXPECT_TRUE(z->Square()->Is<TQuorbexComplexNumber>());
  EXPECT_EQ(Text(z->Square()), "25");
  EXPECT_TRUE(z->NormSquared()->Is<TQuorbexRealNumber>());
  EXPECT_EQ(Text(z->NormSquared()), "25");
  EXPECT_EQ(z->Norm(ntEuclidean, 0, nullptr), 5);
  EXPECT_TRUE(z->Abs()->Is<TQuorbexRealVector>());
  EXPECT_EQ(Text(z->RealPart()), "(3)");
  EXPECT_EQ(Text(z->ImaginaryPart()), "(4)");
  EXPECT_OBJ_ERROR(z->IsPositive(0), "Cannot determine the sign of an object of type \"complex vector\".");

  const auto zero = RV({0, 0});
  EXPECT_EQ(Text(zero->NormalizedIfNonzero()), "(0, 0)");
  EXPECT_EQ(MessageText([&] { zero->Normalized(); }), "Cannot normalize the zero vector.");
  EXPECT_EQ(Text(RV({3, 4})->Normalized()), "(0.6, 0.8)");
  EXPECT_EQ(Text(RV({3, 4})->NormalizedIfNonzero()), "(0.6, 0.8)");

  EXPECT_EQ(Text(RV({1, 2, 4})->N_sum()), "7");
  EXPECT_EQ(Text(RV({1, 2, 4})->N_product()), "8");
  EXPECT_EQ(Text(RV({1, 2, 4})->N_GeometricMean()), "2");
  EXPECT_EQ(Text(RV({1, 5, 4})->N_max()), "5");
  EXPECT_EQ(MessageText([] { RV({})->N_max(); }), "Cannot find maximum component in a vector of dimension 0.");
  EXPECT_EQ(Text(CV({TQBC(1, 1), TQBC(2, 0)})->N_sum()), "3 + i");

  const auto fuzzy = RV({1 + 1e-12L, 2.5});
  fuzzy->Defuzz(1e-10);
  EXPECT_EQ(fuzzy->Value()[0], 1);
  EXPECT_EQ(fuzzy->Value()[1], 2.5L);
}

TEST(VectorAlgorithms, PartsAndRotations) {
  const auto v = RV({1, 2, 3});
  EXPECT_EQ(Text(v->First(0)), "()");
  EXPECT_EQ(Text(v->Last(-3)), "()");
  EXPECT_EQ(Text(v->First(10)), "(1, 2, 3)");
  EXPECT_EQ(Text(v->Last(2)), "(2, 3)");
  EXPECT_EQ(Text(RV({})->First(2)), "()");
  EXPECT_EQ(Text(RV({})->Last(2)), "()");
  EXPECT_EQ(Text(RV({})->Part(1, 3)), "()");
  EXPECT_EQ(Text(v->Part(2, 1)), "()");
  EXPECT_EQ(MessageText<EMathException>([&] { v->Part(3, 1); }), "Cannot create vector with negative dimension.");
  EXPECT_EQ(Text(v->Part(2)), "(2, 3)");
  EXPECT_EQ(Text(v->Part(std::vector<int32_t>{3, 1, 3})), "(3, 1, 3)");
  EXPECT_EQ(MessageText<EMathException>([&] { v->Part(std::vector<int32_t>{4}); }), "Invalid subvector specification.");
  EXPECT_EQ(Text(v->Part(std::vector<TRange>{TRange(2, 3, 1), TRange(1)})), "(2, 3, 1)");
  EXPECT_EQ(Text(v->RotLeft(1)), "(2, 3, 1)");
  EXPECT_EQ(Text(v->RotRight(1)), "(3, 1, 2)");
  EXPECT_TRUE(CV({TQBC(1, 1), TQBC(2, 0)})->First(1)->Is<TQuorbexComplexVector>());
  EXPECT_EQ(Text(CV({TQBC(1, 1), TQBC(2, 0)})->RotLeft(1)), "(2, 1 + i)");
  EXPECT_EQ(Text(RV({1, 2, 1, 3, 3})->RemoveDuplicates()), "(1, 2, 3)");
  EXPECT_EQ(Text(RV({1, 1, 2, 1})->RemoveAdjacentDuplicates()), "(1, 2, 1)");
  EXPECT_EQ(Text(RV({1, 1.05L, 2})->RemoveDuplicatesEps(0.1L)), "(1, 2)");
}

TEST(VectorAlgorithms, CountsAndRuns) {
  EXPECT_EQ(Text(RV({2, 1, 2})->Frequencies()), "((2, 2), (1, 1))");
  EXPECT_EQ(Text(RV({-0.0L, 0, std::nanl(""), std::nanl("")})->Frequencies()), "((0, 2), (NAN, 1), (NAN, 1))");
  EXPECT_EQ(Text(RV({1, 1.4L, 1.8L})->FrequenciesEps(0.5L)), "((1, 2), (1.8, 1))");
  EXPECT_EQ(Text(RV({1, 1, 2, 1})->CollapseSequences()), "((1, 2), (2, 1), (1, 1))");
  EXPECT_EQ(Text(RV({1, 1.1L, 1.25L})->CollapseSequencesEps(0.2L)), "((1, 2), (1.25, 1))");
  EXPECT_EQ(Text(RV({})->Frequencies()), "()");
  const auto c = CV({TQBC(1, 1), TQBC(2, 0), TQBC(1, 1)});
  const auto f = c->Frequencies();
  EXPECT_EQ(Text(f), "((1 + i, 2), (2, 1))");
  EXPECT_TRUE(static_cast<TQuorbexArray*>(f->GetElement(1))->GetElement(1)->Is<TQuorbexComplexNumber>());
  EXPECT_EQ(Text(CV({TQBC(1, 0), TQBC(1, 0.1L), TQBC(1, 1)})->FrequenciesEps(0.2L)), "((1, 2), (1 + i, 1))");
  EXPECT_EQ(Text(CV({TQBC(1, 0), TQBC(1, 0), TQBC(1, 1)})->CollapseSequences()), "((1, 2), (1 + i, 1))");
}

TEST(VectorAlgorithms, SearchesAndPredicates) {
  const auto v = RV({1, 3, 3, 5});
  EXPECT_EQ(Text(v->IndexOfValue(*I(3))), "2");
  EXPECT_TRUE(v->IndexOfValue(*I(4))->Is<TQuorbexNullObject>());
  EXPECT_TRUE(v->IndexOfValue(*Txt(u"3a"))->Is<TQuorbexNullObject>());
  EXPECT_EQ(Text(v->IndexOfValueEps(*R(3.05L), 0.1L)), "2");
  EXPECT_EQ(Text(v->IndicesOfValue(*R(3))), "(2, 3)");
  EXPECT_EQ(Text(v->IndicesOfValue(*Txt(u"3a"))), "()");
  EXPECT_EQ(Text(v->IndicesOfValueEps(*R(4), 1)), "(2, 3, 4)");
  EXPECT_EQ(Text(v->IndicesOf(Above(2))), "(2, 3, 4)");
  EXPECT_EQ(v->Count(Above(2)), 3);
  EXPECT_TRUE(v->Exists(Above(4)));
  EXPECT_FALSE(v->ForAll(Above(1)));
  EXPECT_TRUE(RV({})->ForAll(Above(1)));
  EXPECT_FALSE(RV({})->Exists(Above(1)));
  EXPECT_EQ(Text(v->Filter(Above(2))), "(3, 3, 5)");
  // Complex: both parts must match.
  const auto c = CV({TQBC(1, 1), TQBC(2, 0)});
  EXPECT_EQ(Text(c->IndexOfValue(*I(2))), "2");
  EXPECT_TRUE(c->IndexOfValue(*R(1))->Is<TQuorbexNullObject>());
  EXPECT_EQ(Text(c->IndexOfValueEps(*C(1, 1.01L), 0.1L)), "1");
}

TEST(VectorAlgorithms, FoldsApplyReplace) {
  const auto add = [](const TQuorbexObject& a, const TQuorbexObject& b) -> TQBObjectPtr {
    return TQuorbexNumber::Add(static_cast<const TQuorbexNumber&>(a), static_cast<const TQuorbexNumber&>(b));
  };
  const auto v = RV({1, 2, 3});
  const TQBObjectPtr zero = I(0);
  EXPECT_EQ(Text(v->Accumulate(*zero, add)), "6");
  EXPECT_EQ(Text(zero), "0");
  EXPECT_EQ(Text(RV({})->Accumulate(*zero, add)), "0");
  EXPECT_EQ(Text(v->AccumulateStepsList(*zero, add)), "(1, 3, 6)");

  const TQBOFunction twice = [](const TQuorbexObject& o) -> TQBObjectPtr { return R(2 * o.ToQBR()); };
  v->Apply(twice, Above(1), 1);
  EXPECT_EQ(Line(*v), "(1, 4, 6)");
  v->Apply(twice, nullptr, 2);
  EXPECT_EQ(Line(*v), "(1, 4, 6)");
  // A failing result: the components before it keep their new values.
  const TQBOFunction textAbove3 = [](const TQuorbexObject& o) -> TQBObjectPtr {
    return o.ToQBR() > 3 ? Txt(u"xy") : R(0);
  };
  EXPECT_OBJ_ERROR(v->Apply(textAbove3, nullptr, 0), "Real number application function must return a real number.");
  EXPECT_EQ(Line(*v), "(0, 4, 6)");
  v->Replace(Above(5), *R(-1), 1);
  EXPECT_EQ(Line(*v), "(0, 4, −1)");
  v->Replace(nullptr, *I(9), 0);
  EXPECT_EQ(Line(*v), "(9, 9, 9)");
  EXPECT_OBJ_ERROR(v->Replace(nullptr, *C(1, 1), 1), "Object isn't a real number.");
  const auto c = CV({TQBC(1, 0)});
  EXPECT_OBJ_ERROR(c->Apply([](const TQuorbexObject&) { return Txt(u"ab"); }, nullptr, 1),
                   "Complex number application function must return a complex number.");
  EXPECT_OBJ_ERROR(c->Replace(nullptr, *Txt(u"ab"), 1), "Object isn't a complex number.");
  c->Replace(nullptr, *C(0, 2), 1);
  EXPECT_EQ(Line(*c), "(2⋅i)");
}

TEST(VectorAlgorithms, InPlaceEdits) {
  const auto v = RV({1, 2});
  v->Insert(-1, I(3));
  EXPECT_EQ(Line(*v), "(1, 2, 3)");
  v->Insert(1, R(0));
  EXPECT_EQ(Line(*v), "(0, 1, 2, 3)");
  EXPECT_OBJ_ERROR(v->Insert(6, R(0)), "Index 6 out of bounds.");
  EXPECT_OBJ_ERROR(v->Insert(1, Txt(u"xy")), "Object isn't a real number.");
  v->Append(R(4));
  EXPECT_OBJ_ERROR(v->Append(C(1, 1)), "Object isn't a real number.");
  EXPECT_EQ(Line(*v), "(0, 1, 2, 3, 4)");
  // ExtendWith: a complex number is refused by the plain exception class.
  try {
    v->ExtendWith(C(1, 1));
    ADD_FAILURE() << "no exception";
  } catch (const EQuorbexObjectException&) {
    ADD_FAILURE() << "object exception";
  } catch (const Exception& e) {
    EXPECT_EQ(U8(e.Message()), "Object isn't a real number.");
  }
  v->ExtendWith(R(5));
  v->ExtendWith(List(I(6), I(7)));
  EXPECT_EQ(Line(*v), "(0, 1, 2, 3, 4, 5, 6, 7)");
  v->Remove({1, 1, 20, 3});
  EXPECT_EQ(Line(*v), "(1, 3, 4, 5, 6, 7)");
  v->RemoveFirst(2);
  EXPECT_EQ(Line(*v), "(4, 5, 6, 7)");
  v->Swap(1, -1);
  EXPECT_EQ(Line(*v), "(7, 5, 6, 4)");
  EXPECT_OBJ_ERROR(v->Swap(1, 5), "Index 5 out of bounds.");
  v->Reverse();
  EXPECT_EQ(Line(*v), "(4, 6, 5, 7)");
  v->Sort();
  EXPECT_EQ(Line(*v), "(4, 5, 6, 7)");
  EXPECT_EQ(MessageText<EArrayException>([&] { v->Truncate(-1); }), "New length must be non-negative.");
  v->Truncate(9);
  v->Truncate(2);
  EXPECT_EQ(Line(*v), "(4, 5)");
  const auto c = CV({TQBC(1, 0)});
  c->ExtendWith(C(0, 1));
  c->Insert(-1, R(3));
  EXPECT_EQ(Line(*c), "(1, i, 3)");
}

TEST(VectorAlgorithms, Sorts) {
  const auto v = RV({3, 1, 2});
  v->Sort(TDescendingStandardOrderQBRComparer());
  EXPECT_EQ(Line(*v), "(3, 2, 1)");
  v->Sort(TQBOComparer());
  EXPECT_EQ(Line(*v), "(1, 2, 3)");
  v->Sort(TDescendingModulusQBCComparer());
  EXPECT_EQ(Line(*v), "(3, 2, 1)");
  v->SafeSort(TQBOComparer());
  EXPECT_EQ(Line(*v), "(1, 2, 3)");

  const auto c = CV({TQBC(3, 0), TQBC(1, 0)});
  c->Sort(TStandardOrderQBRComparer());
  EXPECT_EQ(Line(*c), "(1, 3)");
  EXPECT_OBJ_ERROR(CV({TQBC(1, 1)})->Sort(TStandardOrderQBRComparer()),
                   "Complex vector cannot be converted to real vector because it contains a non-real component 1 + "
                   "i.");
  EXPECT_OBJ_ERROR(c->Sort(), "An object of type \"complex vector\" cannot be sorted using this type of comparer.");
  const auto d = CV({TQBC(0, 3), TQBC(1, 0), TQBC(0, -2)});
  d->Sort(TModulusQBCComparer());
  EXPECT_EQ(Line(*d), "(1, −2⋅i, 3⋅i)");
  d->Sort(TQBOComparer());
  EXPECT_EQ(Line(*d), "(−2⋅i, 3⋅i, 1)");
}

TEST(VectorValues, SharedStorageAndCopies) {
  TRealVector record{1, 2, 3};
  const auto v = TQuorbexRealVector::CreateWithValue(record);
  // The value holds the record itself: a write through either side is seen by the other.
  record[0] = 10;
  EXPECT_EQ(Line(*v), "(10, 2, 3)");
  v->SetValue(2, R(20));
  EXPECT_EQ(record[1], 20);
  EXPECT_TRUE(v->AsRealVector().SharesStorageWith(record));
  EXPECT_FALSE(v->ToRealVector().SharesStorageWith(record));
  // A clone is independent; in-place operations of the original do not reach it.
  const TQBObjectPtr copy = v->Clone();
  v->Reverse();
  EXPECT_EQ(Line(*copy), "(10, 20, 3)");
  EXPECT_EQ(Line(*v), "(3, 20, 10)");
  EXPECT_EQ(record[0], 3);
  copy->SetValue(1, R(0));
  EXPECT_EQ(Line(*v), "(3, 20, 10)");

  TComplexVector crecord{TQBC(1, 1)};
  const auto c = NewComplexVector(crecord);
  crecord[0] = TQBC(5, 0);
  EXPECT_EQ(Line(*c), "(5)");
  EXPECT_TRUE(c->AsComplexVector().SharesStorageWith(crecord));
  EXPECT_FALSE(c->ToComplexVector().SharesStorageWith(crecord));
  const TQBObjectPtr ccopy = c->Clone();
  c->SetValue(1, C(0, 1));
  EXPECT_EQ(Line(*ccopy), "(5)");
}

TEST(VectorValues, BinaryFormAndMemory) {
  const auto v = RV({1.5L, -2});
  const uint8_t* buf = nullptr;
  uint64_t len = 0;
  ASSERT_TRUE(v->GetBinaryData(buf, len));
  ASSERT_EQ(len, 20u);
  long double x = 0;
  std::memcpy(&x, buf + 10, 10);
  EXPECT_EQ(x, -2);
  EXPECT_EQ(v->GetMemorySize(), 20u);
  EXPECT_OBJ_ERROR(v->SetBinaryData(buf, len), "An object of type \"real vector\" cannot be set using binary data.");
  const auto c = CV({TQBC(1, -3)});
  ASSERT_TRUE(c->GetBinaryData(buf, len));
  ASSERT_EQ(len, 20u);
  std::memcpy(&x, buf + 10, 10);
  EXPECT_EQ(x, -3);
  EXPECT_EQ(c->GetMemorySize(), 20u);
}

TEST(VectorValues, WithSpecificValuesAndFactories) {
  const auto v = RV({1, 2, 3});
  const TQBObjectPtr five = v->WithSpecificValues(*List(I(1), I(2), I(3), I(4), I(5)));
  EXPECT_TRUE(five->Is<TQuorbexRealVector>());
  EXPECT_EQ(Line(*five), "(1, 2, 3, 4, 5)");
  EXPECT_EQ(Line(*v), "(1, 2, 3)");
  EXPECT_TRUE(v->WithSpecificValues(*List(C(0, 1)))->Is<TQuorbexComplexVector>());
  EXPECT_TRUE(CV({})->WithSpecificValues(*List(I(1)))->Is<TQuorbexComplexVector>());
  EXPECT_TRUE(NumericArrayClass(false, false) == TQuorbexRealVector::StaticClass());
  EXPECT_TRUE(NumericArrayClass(false, true) == TQuorbexComplexVector::StaticClass());
}
