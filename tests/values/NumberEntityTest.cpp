// The per-value format code, the refusals of the numeric entity, the norm type names and the simple real domains.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "QBObjects.h"
#include "QBTestSupport.h"

namespace {

// The smallest concrete numeric entity: only the inherited behaviour.
class TPlainEntity : public TQuorbexNumericEntity {
  QBO_CLASS(TPlainEntity, TQuorbexNumericEntity)
 public:
  TPlainEntity() = default;
  // Accepts any object, not only another TPlainEntity; what is carried over is left to the base
  // constructor.
  explicit TPlainEntity(const TQuorbexObject& AObject) : TQuorbexNumericEntity(AObject) {}
};
// The registered name "plain entity" is the one the refusal messages below must quote.
QBO_REGISTER(TPlainEntity, u"plain entity", 0, u"")

std::string Msg(const String& s) { return Utf16ToUtf8(s); }

}  // namespace

// Each field gets its largest legal value, so a field written at the wrong shift or with too wide
// a mask would spill into a neighbour and change the combined code.
TEST(NumberEntity, FieldsOccupyTheirBitsAndKeepTheOthers) {
  TPlainEntity e;
  EXPECT_EQ(e.GetFormatCode(), 0u);
  e.SetNumDigits(32767);
  e.SetNumberBase(36);
  e.SetDigitGrouping(127);
  e.SetMinLength(255);
  e.SetDigitGroupingOverride(true);
  e.SetNumberFormat(nfExponent);
  // The expected sum spells out the layout: digits from bit 0, base from bit 16, grouping from bit
  // 32 with its override at bit 39, number format from bit 40 and minimum length from bit 48.
  // nfExponent is stored as 3.
  EXPECT_EQ(e.GetFormatCode(), 0x7FFFull | (36ull << 16) | (127ull << 32) | (1ull << 39) | (3ull << 40) | (255ull << 48));
  // The style has its own field as well, so setting it must leave the grouping and its override as
  // they were.
  e.SetStyle(fsMonth);
  EXPECT_EQ(e.GetStyle(), fsMonth);
  EXPECT_EQ(e.GetDigitGrouping(), 127);
  EXPECT_TRUE(e.GetDigitGroupingOverride());
  e.SetNumberFormat(nfDefExp);
  // nfDefExp does not survive the round trip: it reads back as nfDefault.
  EXPECT_EQ(e.GetNumberFormat(), nfDefault);
  // Reserved bits are kept as written and change no field.
  e.SetFormatCode(0xFF00F80000000000ull | (3ull << 40));
  // Bits 43 to 47 and 56 to 63 are set here, right beside the format and minimum length fields,
  // yet the format still reads as 3 and the length as 0.
  EXPECT_EQ(e.GetNumberFormat(), nfExponent);
  EXPECT_EQ(e.GetMinLength(), 0);
  EXPECT_EQ(e.GetFormatCode(), 0xFF00F80000000000ull | (3ull << 40));
}

TEST(NumberEntity, SettersRejectOutOfRangeAndKeepTheCode) {
  TPlainEntity e;
  e.SetNumberBase(16);
  // Base 16 makes the starting code nonzero, so a setter that cleared the code before throwing
  // would be noticed too.
  const uint64_t before = e.GetFormatCode();
  struct Case {
    // Every lambda has its own type; std::function lets them share one array. They capture e by
    // reference, so all cases act on the same entity.
    std::function<void()> Set;
    const char* Text;
  } cases[] = {
      {[&] { e.SetNumDigits(32768); }, "Invalid number of digits 32768."},
      {[&] { e.SetNumDigits(-1); }, "Invalid number of digits -1."},
      {[&] { e.SetNumberBase(1); }, "Invalid number base 1."},
      {[&] { e.SetNumberBase(37); }, "Invalid number base 37."},
      {[&] { e.SetDigitGrouping(128); }, "Invalid digit grouping size 128."},
      {[&] { e.SetDigitGrouping(-1); }, "Invalid digit grouping size -1."},
      {[&] { e.SetMinLength(256); }, "Invalid minimum length 256."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MessageText<EQuorbexObjectException>(c.Set), c.Text);
    EXPECT_EQ(e.GetFormatCode(), before) << c.Text;
  }
  // 0 is legal although 1 is not: the accepted bases are 0 and 2 to 36.
  e.SetNumberBase(0);
  EXPECT_EQ(e.GetNumberBase(), 0);
}

TEST(NumberEntity, ApplyFormatCodeLaysOverridesOverTheOptions) {
  TPlainEntity e;
  TFormatOptions o = DefaultFormatOptions;
  o.Numbers.MinLength = 3;
  // A fresh entity has code 0 and overrides nothing, so the caller's minimum length of 3 comes
  // through.
  TFormatOptions r = e.ApplyFormatCode(o);
  EXPECT_EQ(r.Numbers.NumDigits, o.Numbers.NumDigits);
  EXPECT_EQ(r.Numbers.MinLength, 3);

  e.SetNumDigits(4);  // without its override the caller's digits stay
  e.SetMinLength(5);
  e.SetDigitGrouping(2);
  e.SetDigitGroupingOverride(true);
  e.SetNumberBase(16);
  e.SetNumberFormat(nfFixed);
  e.SetNumberFormatOverride(true);
  // The opposite of the caller's setting is used, so the expected result can only come from the
  // override.
  e.SetPrettyExp(!o.Numbers.PrettyExp);
  e.SetPrettyExpOverride(true);
  r = e.ApplyFormatCode(o);
  EXPECT_EQ(r.Numbers.NumDigits, o.Numbers.NumDigits);
  // The minimum length needs no override flag: the larger of the two values wins, here 5 over 3,
  // and further down the caller's 8 over 5.
  EXPECT_EQ(r.Numbers.MinLength, 5);
  // One grouping size serves both the integer and the fractional digits, while the grouping
  // character stays the caller's.
  EXPECT_EQ(r.Numbers.IntGrouping, 2);
  EXPECT_EQ(r.Numbers.FracGrouping, 2);
  EXPECT_EQ(r.Numbers.Base, 16);
  EXPECT_EQ(r.Numbers.NumberFormat, nfFixed);
  EXPECT_EQ(r.Numbers.PrettyExp, !o.Numbers.PrettyExp);
  EXPECT_EQ(r.Numbers.IntGropingChar, o.Numbers.IntGropingChar);
  e.SetNumDigitsOverride(true);
  o.Numbers.MinLength = 8;
  r = e.ApplyFormatCode(o);
  EXPECT_EQ(r.Numbers.NumDigits, 4);
  EXPECT_EQ(r.Numbers.MinLength, 8);
}

TEST(NumberEntity, CopyKeepsTheFormatCodeOfANumericSource) {
  TPlainEntity e;
  e.SetNumberBase(2);
  TQBObjectPtr c = e.Clone();
  EXPECT_EQ(static_cast<TPlainEntity&>(*c).GetFormatCode(), e.GetFormatCode());
}

// The entity is const, so these operations must be callable without changing it. IsPositive and
// IsNonZero share one message about the sign, and Norm names the requested norm type in its text.
TEST(NumberEntity, BaseOperationsRefuseNamingTheType) {
  const TPlainEntity e;
  struct Case {
    std::function<void()> Call;
    const char* Text;
  } cases[] = {
      {[&] { e.RealPart(); }, "Cannot compute real part of an object of type \"plain entity\"."},
      {[&] { e.ImaginaryPart(); }, "Cannot compute imaginary part of an object of type \"plain entity\"."},
      {[&] { e.Abs(); }, "Cannot compute absolute value or modulus of an object of type \"plain entity\"."},
      {[&] { e.Square(); }, "Cannot compute square of an object of type \"plain entity\"."},
      {[&] { e.Norm(ntSpectral, 0, {}); }, "Cannot compute spectral norm of an object of type \"plain entity\"."},
      {[&] { e.NormSquared(); }, "Cannot compute norm square of an object of type \"plain entity\"."},
      {[&] { e.Inverse(); }, "Cannot invert an object of type \"plain entity\"."},
      {[&] { e.Transpose(); }, "Cannot transpose an object of type \"plain entity\"."},
      {[&] { e.ConjugateTranspose(); }, "Cannot conjugate transpose an object of type \"plain entity\"."},
      {[&] { e.ScaledBy(2); }, "Cannot scale an object of type \"plain entity\"."},
      {[&] { e.IsPositive(0); }, "Cannot determine the sign of an object of type \"plain entity\"."},
      {[&] { e.IsNonZero(0); }, "Cannot determine the sign of an object of type \"plain entity\"."},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageText<EQuorbexObjectException>(c.Call), c.Text);
}

TEST(NormTypes, NamesAndParser) {
  EXPECT_EQ(Msg(NormTypeName(ntMaxColSum)), "max column sum norm");
  EXPECT_EQ(Msg(NormTypeShortName(ntPNorm)), "p");
  // The parser accepts short and long names and ignores case: "MAX" and "K" are short forms, "Max
  // Row Sum Norm" a long one. The bare word "norm" matches neither, and the exception quotes it as
  // typed.
  EXPECT_EQ(ParseNormType(u"MAX"), ntMaxNorm);
  EXPECT_EQ(ParseNormType(u"Max Row Sum Norm"), ntMaxRowSum);
  EXPECT_EQ(ParseNormType(u"euclidean NORM"), ntEuclidean);
  EXPECT_EQ(ParseNormType(u"K"), ntKNorm);
  EXPECT_EQ(MessageText<EUnknownIdentifier>([] { ParseNormType(u"norm"); }), "Unknown norm type \"norm\".");
}

TEST(SimpleDomains, ShapesComplementAndNaN) {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  TSimpleDomainDescription d{0, 1, sddBie, false};
  EXPECT_TRUE(d.Contains(0));
  EXPECT_TRUE(d.Contains(0.5L));
  EXPECT_FALSE(d.Contains(1));
  // NaN counts as inside a domain. The complement simply inverts the answer, so NaN falls outside
  // once the flag is set.
  EXPECT_TRUE(d.Contains(nan));
  d.Complement = true;
  EXPECT_FALSE(d.Contains(0));
  EXPECT_TRUE(d.Contains(1));
  EXPECT_FALSE(d.Contains(nan));
  struct Case {
    TSDDKind Kind;
    long double X;
    bool In;
  } cases[] = {{sddLt, 0, false}, {sddLt, -1, true},  {sddLeq, 0, true},  {sddGt, 0, false}, {sddGeq, 0, true},
               {sddBii, 1, true}, {sddBei, 0, false}, {sddBei, 1, true},  {sddBee, 1, false}, {sddBee, 0.5L, true},
               {sddGt, nan, true}};
  // One-sided kinds measure against the first bound, 0, and ignore the second: sddLt holds for -1
  // but not for 0, although 0 is below 1.
  for (const Case& c : cases) EXPECT_EQ((TSimpleDomainDescription{0, 1, c.Kind, false}.Contains(c.X)), c.In);
  // The value 8 matches no kind, and Contains must throw rather than return an arbitrary answer.
  EXPECT_EQ(MessageText<EKernelException>([] { TSimpleDomainDescription{0, 1, static_cast<TSDDKind>(8)}.Contains(0); }),
            "Invalid SDD kind.");
}
