// Argument readers of strings and options, characters and character sets, Booleans, colours and value records.
#include "ArgTestFcn.h"
#include "QBBooleanValues.h"

TEST(ArgTexts, StringAndCharacterOptions) {
  // A default in an Opt reader stands in for a missing argument only; a given one is tested as
  // strictly as by the plain reader. Options are compared with case, so "Inherited" does not match
  // "inherited". In the last row z is not allowed either, yet the non-ASCII character is what gets
  // reported.
  struct {
    const char16_t* Text;
    std::function<void(TArgCursor)> Read;
    const char* Message;
  } cases[] = {
      {u"x", [](TArgCursor c) { char16_t v; c.GetCharOneOfOpt(v, u"lrc", u'l'); },
       "Character \"x\" not allowed as argument. Expected one of \"lrc\"."},
      {u"lr", [](TArgCursor c) { char16_t v; c.GetCharOneOfOpt(v, u"lrc", u'l'); },
       "A character was expected as argument 1, but \"lr\" was given."},
      {u"", [](TArgCursor c) { char16_t v; c.GetChar(v); },
       "A character was expected as argument 1, but \"\" was given."},
      {u"Inherited", [](TArgCursor c) { String v; c.GetStringOneOf(v, {u"inherited"}); },
       "String \"Inherited\" not allowed as argument. Expected one of \"inherited\"."},
      {u"c", [](TArgCursor c) { String v; c.GetStringOneOfOpt(v, {u"a", u"b", u"d"}, u"a"); },
       "String \"c\" not allowed as argument. Expected one of \"a\", \"b\", \"d\"."},
      {u"zab", [](TArgCursor c) { TCharSet v; c.GetCharSetWithin(v, TCharSet().set('a').set('b')); },
       "Unsupported character \"z\"."},
      // Lowest code first, whatever the order in the text.
      {u"zy!", [](TArgCursor c) { TCharSet v; c.GetCharSetWithinOpt(v, TCharSet(), TCharSet()); },
       "Unsupported character \"!\"."},
      {u"a\u00e9z", [](TArgCursor c) { TCharSet v; c.GetCharSetWithin(v, TCharSet().set('a')); },
       "Invalid character in string of supposedly ASCII characters."},
  };
  for (const auto& k : cases) {
    TArgs args(S(k.Text));
    // The text is added to a failure so that the row can be told from the others.
    EXPECT_EQ(ErrorOf([&] { k.Read(args.Cursor()); }), k.Message) << U8(k.Text);
  }

  TArgs ok(S(u"c"), S(u"right"), S(u"ba"), S(u"w"));
  char16_t ch, dflt;
  String option;
  TCharSet set;
  bool flag;
  // Four strings meet six reads. The first GetCharOpt takes "w"; the second finds no argument and
  // must overwrite it with the default, as must GetBooleanOpt with true.
  ok.Cursor().GetCharOneOf(ch, u"lrc").GetStringOneOf(option, {u"left", u"right"}).GetASCIICharSet(set)
      .GetCharOpt(dflt, u'-').GetCharOpt(dflt, u'-').GetBooleanOpt(flag, true).CheckNoMoreArgs();
  EXPECT_EQ(ch, u'c');
  EXPECT_EQ(option, u"right");
  // The text was "ba": a character set keeps no order.
  EXPECT_EQ(set, TCharSet().set('a').set('b'));
  EXPECT_EQ(dflt, u'-');
  EXPECT_TRUE(flag);

  // Every one of them reads a string first.
  TArgs number(I(1));
  // A number is not turned into text, so the type error comes before any test of length.
  EXPECT_EQ(ErrorOf([&] { number.Cursor().GetChar(ch); }),
            "An object of type string was expected as argument 1, but an object of type integer was given.");
  EXPECT_EQ(ErrorOf([&] { TArgs().Cursor().GetStringOneOf(option, {u"a"}); }),
            "Too few arguments. A required argument of type string is missing.");
}

TEST(ArgTexts, Colours) {
  // A colour may be a colour value, an integer code or a text. In an integer the lowest byte is
  // red, so 0x0000FF gives (1, 0, 0).
  TArgs args(std::make_unique<TQuorbexColor>(TRGB(0, 0.5, 1), 1.0), I(0x0000FF), S(u"#00FF00"), I(0x1'000000FF));
  TRGB a, b, c, d, e;
  args.Cursor().GetColor(a).GetColor(b).GetColor(c).GetColor(d).GetColorOpt(e, TRGB(0.25, 0.25, 0.25)).CheckNoMoreArgs();
  EXPECT_EQ(a, TRGB(0, 0.5, 1));
  EXPECT_EQ(b, TRGB(1, 0, 0));
  EXPECT_EQ(c, TRGB(0, 1, 0));
  // Only the low 32 bits of an integer are the colour code.
  EXPECT_EQ(d, TRGB(1, 0, 0));
  EXPECT_EQ(e, TRGB(0.25, 0.25, 0.25));
  TArgs unknown(S(u"no such colour"));
  EXPECT_EQ(ErrorOf([&] { unknown.Cursor().GetColor(a); }), "Unsupported colour descriptor \"no such colour\".");
  // Integers and strings are accepted too, but a missing argument is reported as a missing color.
  EXPECT_EQ(ErrorOf([&] { TArgs().Cursor().GetColor(a); }),
            "Too few arguments. A required argument of type color is missing.");
}

TEST(ArgTexts, ValueRecords) {
  // The second vector is complex, but its imaginary parts are all zero, so it can be read as a
  // real one.
  TArgs args(RV({1, 2}), std::make_unique<TQuorbexComplexVector>(TComplexVector({TQBC(1, 0), TQBC(2, 0)})),
             std::make_unique<TQuorbexRealMatrix>(TRealMatrix({{1, 2}, {3, 4}})), NewBoolean(true));
  TRealVector v, w;
  TRealMatrix m;
  bool flag;
  args.Cursor().GetRealVector(v).GetRealVector(w).GetRealMatrix(m).GetBoolean(flag).CheckNoMoreArgs();
  EXPECT_EQ(w.Length(), 2);
  EXPECT_EQ(w[1], 2);
  // Indices count from 0: row 1, column 0 is the first number of {3, 4}.
  EXPECT_EQ(m(1, 0), 3);
  EXPECT_TRUE(flag);

  TArgs dflt;
  TRealVector d({7});
  dflt.Cursor().GetRealVectorOpt(v, d);
  // v still held {1, 2} from the read above, so 7 shows that the default replaced it.
  EXPECT_EQ(v[0], 7);
  TArgs complex(std::make_unique<TQuorbexComplexVector>(TComplexVector({TQBC(1, 1)})));
  // With 1+1i the imaginary part is not zero and the read must fail. The wording of the error is
  // not fixed here.
  EXPECT_NE(ErrorOf([&] { complex.Cursor().GetRealVector(v); }), "(none)");
  TArgs number(I(1));
  EXPECT_EQ(ErrorOf([&] { number.Cursor().GetRealMatrix(m); }),
            "An object of type matrix was expected as argument 1, but an object of type integer was given.");
}
