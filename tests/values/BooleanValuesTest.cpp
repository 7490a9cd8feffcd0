// Boolean values with their symbols, order, binary form and numbers; the success signal; the value factories.
#include <gtest/gtest.h>

#include "TestValues.h"

// Checks truth values, the success signal and the functions that create common values. A boolean
// holds a truth and two display symbols: the symbols reach the displayed, input and preview texts,
// while plain text, speech, copies, equality, order and hash follow the truth alone. Strings,
// numbers, lists, null and raw bytes can be turned into a truth, and a truth into numbers or one
// byte. The success signal has a failure value as its counterpart, and one factory chooses between
// the two from a bool. Each test builds its own values, so none depends on another having run.
TEST(BooleanValues, Registration) {
  const TQuorbexObjectClassData& d = QBOClassData(TQuorbexBoolean::StaticClass());
  EXPECT_EQ(U8(d.ClassTypeName), "boolean");
  EXPECT_EQ(d.ClassFlags, 0);
  EXPECT_TRUE(d.ExportExts.empty());
  EXPECT_FALSE(TQuorbexBoolean().IsContainer());
}

TEST(BooleanValues, SymbolsShowButToStringIsFixed) {
  TQuorbexBoolean t(true), f;
  EXPECT_FALSE(f.Value());
  EXPECT_EQ(U8(f.GetAsSingleLineText(DefaultFormatOptions)), "false");
  t.SetTrueSymbol(u"yes");
  t.SetFalseSymbol(u"no");
  EXPECT_EQ(U8(t.GetAsSingleLineText(PlainFormatOptions)), "yes");
  EXPECT_EQ(U8(t.GetAsMultilineText(DefaultFormatOptions)), "yes");
  EXPECT_EQ(U8(t.ToInputString()), "yes");
  EXPECT_EQ(U8(t.ToPreviewString()), "yes");
  // The fixed word is also one the conversion from strings accepts, whereas the symbol "yes" is
  // refused there.
  EXPECT_EQ(U8(t.ToString()), "true");
  EXPECT_EQ(U8(t.ToSpeech()), "true");
  // Copies take the truth, not the symbols.
  EXPECT_EQ(U8(TQuorbexBoolean(t).GetAsSingleLineText(DefaultFormatOptions)), "true");
  const TQBObjectPtr c = t.Clone();
  EXPECT_EQ(U8(c->GetAsSingleLineText(DefaultFormatOptions)), "true");
  EXPECT_TRUE(c->ToBoolean());
  // Equal although the two now display differently, since equality compares only the truths.
  EXPECT_TRUE(c->Equals(&t));
}

// A truth's own symbols go with it: a truth made later, mostly in the same block, shows the defaults and keeps
// only the symbols set on it.
TEST(BooleanValues, SymbolsLeaveWithTheirTruth) {
  // Each truth dies with its symbols still set, and the next round first asks for plain ones.
  // Symbols left behind by round one would therefore fail round two.
  for (int round = 0; round < 3; ++round) {
    auto t = std::make_unique<TQuorbexBoolean>(true);
    EXPECT_TRUE(t->HasPlainSymbols());
    EXPECT_EQ(U8(t->TrueSymbol()), "true");
    t->SetFalseSymbol(u"no");
    EXPECT_EQ(U8(t->TrueSymbol()), "true");
    // Plain means both symbols are the defaults, so changing the false one is enough to end it,
    // even for a value that is true.
    EXPECT_FALSE(t->HasPlainSymbols());
    t->SetTrueSymbol(u"yes");
    EXPECT_EQ(U8(t->GetAsSingleLineText(DefaultFormatOptions)), "yes");
  }
  TQuorbexBoolean plain(false);
  // Setting the default words explicitly still counts as plain: the texts decide, not whether a
  // setter was called.
  plain.SetTrueSymbol(u"true");
  plain.SetFalseSymbol(u"false");
  EXPECT_TRUE(plain.HasPlainSymbols());
}

TEST(BooleanValues, CopyConstructorConverts) {
  // Strings are matched without regard to case or outer spaces, and numbers are true unless zero,
  // negative ones included. A list is judged by whether it has elements, so one holding only false
  // is true.
  const struct {
    TQBObjectPtr Source;
    bool Expected;
  } cases[] = {
      {NewString(u" True "), true}, {NewString(u"FALSE"), false}, {NewInteger(0), false}, {NewInteger(-3), true},
      {List(), false},              {List(NewBoolean(false)), true}, {std::make_unique<TQuorbexNullObject>(), false},
  };
  for (const auto& c : cases) EXPECT_EQ(TQuorbexBoolean(*c.Source).Value(), c.Expected) << U8(c.Source->ToString());
  EXPECT_OBJ_ERROR(TQuorbexBoolean(TQuorbexString(u"yes")), "String \"yes\" cannot be converted to a boolean.");
}

TEST(BooleanValues, Numbers) {
  const TQuorbexBoolean t(true), f(false);
  const TQBObjectPtr one = t.ToNumber();
  // ASSERT leaves the test if the class is wrong, because the cast on the next line does not check
  // it.
  ASSERT_TRUE(one->Is<TQuorbexInteger>());
  EXPECT_EQ(static_cast<const TQuorbexInteger&>(*one).Value(), 1);
  EXPECT_EQ(static_cast<const TQuorbexInteger&>(*f.ToNumber()).Value(), 0);
  EXPECT_EQ(t.ToRealNumber(), 1.0L);
  EXPECT_EQ(f.ToComplexNumber(), (TQBC{0, 0}));
  EXPECT_EQ(t.ToComplexNumber(), (TQBC{1, 0}));
  // Starting from -1 shows that the call really wrote the 0.
  int64_t q = -1;
  EXPECT_TRUE(f.TryToQBI(q));
  EXPECT_EQ(q, 0);
  EXPECT_EQ(t.ToInteger(), 1);
  // A boolean is no number: list sums and number collections skip it.
  EXPECT_EQ(List(NewBoolean(true), NewInteger(2))->GetNumbers()->GetElementCount(), 1);
}

TEST(BooleanValues, OrderEqualityAndHash) {
  TQuorbexBoolean t(true), t2(true), f(false);
  // t2 differs from t only in its symbol, so the checks below show that comparison, equality and
  // hash ignore it.
  t2.SetTrueSymbol(u"on");
  EXPECT_EQ(CompareObjects(&f, &t), -1);
  EXPECT_EQ(CompareObjects(&t, &f), 1);
  EXPECT_EQ(CompareObjects(&t, &t2), 0);
  EXPECT_TRUE(t.Equals(&t2));
  EXPECT_FALSE(t.Equals(&f));
  TQuorbexInteger one(1);
  // The integer 1 is what t converts to, yet values of different classes are not equal.
  EXPECT_FALSE(t.Equals(&one));
  EXPECT_TRUE(SameObjects(&t, &t2, 0));
  // The tolerance would easily cover the distance between 1 and 0, so truths are evidently not
  // compared as numbers.
  EXPECT_FALSE(SameObjects(&t, &f, 1e9L));
  EXPECT_EQ(t.SortClassGetHashCode(), 1);
  EXPECT_EQ(f.SortClassGetHashCode(), 0);
  EXPECT_EQ(t.GetHashCode(), t2.GetHashCode());
  // After the null value, before numbers.
  TQuorbexNullObject null;
  EXPECT_EQ(CompareObjects(&null, &f), -1);
  EXPECT_EQ(CompareObjects(&t, &one), -1);
}

TEST(BooleanValues, BinaryForm) {
  const struct {
    std::vector<uint8_t> Bytes;
    bool Expected;
  } cases[] = {{{0, 0, 2}, true}, {{}, false}, {{0}, false}, {{0, 0, 0}, false}, {{255}, true}, {{1}, true}};
  for (const auto& c : cases) {
    // Starts with the opposite truth, so a SetBinaryData that did nothing would fail in each case.
    TQuorbexBoolean b(!c.Expected);
    b.SetBinaryData(c.Bytes);
    EXPECT_EQ(b.Value(), c.Expected) << c.Bytes.size();
    const uint8_t* buf;
    uint64_t len;
    // buf and len have no value until this call succeeds, and the length is checked before buf is
    // read; hence ASSERT for both.
    ASSERT_TRUE(b.GetBinaryData(buf, len));
    ASSERT_EQ(len, 1u);
    // What is written is always one byte, 0 or 1: {0, 0, 2} and {255} both come back as 1.
    EXPECT_EQ(*buf, c.Expected ? 1 : 0);
  }
  EXPECT_EQ(TQuorbexBoolean().GetMemorySize(), 1u);
}

TEST(SuccessIndication, TextsAndEquality) {
  TQuorbexSuccessIndication s, s2;
  EXPECT_EQ(U8(s.ToString()), "success");
  EXPECT_EQ(U8(s.GetAsSingleLineText(InputFormatOptions)), "success");
  EXPECT_EQ(U8(s.GetAsMultilineText(DefaultFormatOptions)), "success");
  // The input form is a DebugObject expression naming the type, unlike the bare word that the
  // other texts give.
  EXPECT_EQ(U8(s.ToInputString()), "DebugObject(\"success indication\")");
  EXPECT_TRUE(s.ToBoolean());
  EXPECT_TRUE(s.Equals(&s2));
  EXPECT_TRUE(SameObjects(&s, &s2, 0));
  EXPECT_EQ(CompareObjects(&s, &s2), 0);
  EXPECT_EQ(U8(CreateSignalObject(TSignalObjectKind::soSuccess, u"")->ToString()), "success");
  EXPECT_TRUE(s.Clone()->Is<TQuorbexSuccessIndication>());
  // After binary data and every ordinary value, before the control-flow values.
  TQuorbexFailure f;
  EXPECT_EQ(CompareObjects(List().get(), &s), -1);
  EXPECT_EQ(CompareObjects(&s, &f), -1);
  EXPECT_FALSE(s.Equals(&f));
}

TEST(SuccessIndication, CreateWithValue) {
  const TQBObjectPtr yes = TQuorbexSuccessIndication::CreateWithValue(true);
  EXPECT_TRUE(yes->Is<TQuorbexSuccessIndication>());
  const TQBObjectPtr no = TQuorbexSuccessIndication::CreateWithValue(false);
  EXPECT_FALSE(no->Is<TQuorbexSuccessIndication>());
  // Stops here if no failure came back, since the last line casts the value without a check. A
  // failure made this way carries an empty reason.
  ASSERT_TRUE(IsFailure(no.get()));
  EXPECT_EQ(no->QBOClassType(), TQuorbexFailure::StaticClass());
  EXPECT_TRUE(static_cast<const TQuorbexFailure&>(*no).FailureReason().empty());
}

TEST(ValueFactories, NumbersStringsBooleans) {
  const auto r = NewRealNumber(2.5L);
  EXPECT_EQ(r->Value(), 2.5L);
  const auto i = NewInteger(-7);
  EXPECT_EQ(i->Value(), -7);
  EXPECT_EQ(i->GetFormatCode(), 0u);
  const auto styled = NewIntegerWithStyle(fsMonth, 3);
  EXPECT_EQ(styled->GetStyle(), fsMonth);
  // Style and number base are separate settings: giving a style leaves the base at 0.
  EXPECT_EQ(styled->GetNumberBase(), 0);
  EXPECT_EQ(styled->Value(), 3);
  // 6/-8 is divided by 2 and the sign moves to the numerator, giving -3/4 with a positive
  // denominator.
  const auto q = NewRationalNumber(TRationalNumber(6, -8));
  EXPECT_EQ(q->Value().Numerator, -3);
  EXPECT_EQ(q->Value().Denominator, 4);
  EXPECT_EQ(NewComplexNumber(TQBC{1, -2})->Value(), (TQBC{1, -2}));
  EXPECT_EQ(U8(NewString(u"abc")->Value()), "abc");
  EXPECT_TRUE(NewBoolean(true)->Value());
  EXPECT_FALSE(NewBoolean(false)->Value());
}

TEST(ValueFactories, IntegerInBase) {
  // Without the flag, grouping stays 0 and is not marked as overridden; with it, base 2 below gets
  // groups of three digits and the override mark.
  const auto hex = NewIntegerInBase(16, false, 255);
  EXPECT_EQ(hex->GetNumberBase(), 16);
  EXPECT_EQ(hex->GetDigitGrouping(), 0);
  EXPECT_FALSE(hex->GetDigitGroupingOverride());
  const auto grouped = NewIntegerInBase(2, true, 5);
  EXPECT_EQ(grouped->GetDigitGrouping(), 3);
  EXPECT_TRUE(grouped->GetDigitGroupingOverride());
  // 0 is accepted and kept as the base, and 36 is the upper limit. The refused 1, 37 and -2 show
  // that 1 is a gap in the range, and that the grouping flag does not matter to the check.
  EXPECT_EQ(NewIntegerInBase(0, false, 1)->GetNumberBase(), 0);
  EXPECT_EQ(NewIntegerInBase(36, false, 1)->GetNumberBase(), 36);
  EXPECT_OBJ_ERROR(NewIntegerInBase(1, false, 1), "Invalid number base 1.");
  EXPECT_OBJ_ERROR(NewIntegerInBase(37, true, 1), "Invalid number base 37.");
  EXPECT_OBJ_ERROR(NewIntegerInBase(-2, false, 1), "Invalid number base -2.");
}
