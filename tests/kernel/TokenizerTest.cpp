// Tokenizer: tokens and their texts, unary and bracket decisions, numeric literals and every syntax error.
#include <gtest/gtest.h>

#include "QBFcnMgr.h"
#include "QBTokenizer.h"
#include "TestValues.h"

namespace {

// Runs short expressions through the tokenizer and compares what comes out with tables of expected
// results. Describe joins the printed tokens, ErrorOf returns the message of a syntax error, and
// Operators keeps the operator codes, which are needed because different minus operators print the
// same sign. The Operators tests then check the lookup tables by which characters, precedences and
// function classes are assigned. Token indices count from 0 but columns count from 1.
std::string Describe(StringView AText) {
  std::string s;
  for (const auto& t : TTokenizer::Tokenize(AText)) {
    if (!s.empty()) s += " | ";
    s += U8(t->ToString());
  }
  return s;
}

std::string ErrorOf(StringView AText) {
  try {
    // The tokens are dropped, since only the error matters. Exceptions of another class are not
    // caught here and fail the test by themselves.
    TTokenizer::Tokenize(AText);
  } catch (const ESyntaxException& e) {
    return U8(e.Message());
  }
  // A visible text, so that input accepted by mistake shows up as such in the failed comparison.
  return "(no error)";
}

std::vector<TOperator> Operators(StringView AText) {
  std::vector<TOperator> ops;
  for (const auto& t : TTokenizer::Tokenize(AText))
    if (t->Kind == TTokenKind::tkOperator) ops.push_back(t->Operator);
  return ops;
}

}  // namespace

// A partner index points into the token list: in f(x) the tokens are f 0, ( 1, x 2 and ) 3, so the
// brackets name 3 and 1. Context decides several cases: a dot after a value is an operator, as in
// a.5, but starts a number in .5. A minus right after the exponent's e belongs to the number,
// while in 1e5-3 it subtracts.
TEST(Tokenizer, TokenTexts) {
  // Based literals are checked at their limits: 36#zzzzz is 36^5 - 1 = 60466175, and
  // 0xFFFFFFFFFFFFFFFF fills all 64 bits and reads as -1. A decimal number too large for 64 bits
  // becomes a float instead of an error.
  const struct {
    const char16_t* Text;
    const char* Tokens;
  } cases[] = {
      {u"", ""},
      {u" \t\u00A0\u2003", ""},
      {u"a;", "Identifier \"a\" | Infix operator ; | Implicit null"},
      {u"f(x)", "Identifier \"f\" | Bracket ( applying on left value \u2013 partner at idx 3 | Identifier \"x\" | "
                "Bracket ) \u2013 partner at idx 1"},
      {u"16#1F", "Integer literal 31"},
      {u"16#ff+2#101", "Integer literal 255 | Infix operator + | Integer literal 5"},
      {u"36#zzzzz", "Integer literal 60466175"},
      {u"16#7FFFFFFFFFFFFFFF", "Integer literal 9223372036854775807"},
      {u"16#1e", "Integer literal 30"},
      {u"0x1F", "Integer literal 31"},
      {u"0xFFFFFFFFFFFFFFFF", "Integer literal -1"},
      {u"0x00000000000000001", "Integer literal 1"},
      {u"9223372036854775807", "Integer literal 9223372036854775807"},
      {u"007", "Integer literal 7"},
      {u"12345678901234567890", "Float literal 1.23456789012346E19"},
      {u"1e\u22125", "Float literal 0.00001"},
      {u"1e5-3", "Float literal 100000 | Infix operator \u2212 | Integer literal 3"},
      {u"2.5E+3", "Float literal 2500"},
      {u".5", "Float literal 0.5"},
      {u"1.", "Float literal 1"},
      {u".", "Float literal 0"},
      {u"-.", "Prefix operator \u2212 | Float literal 0"},
      {u"(.)+.", "Bracket ( \u2013 partner at idx 2 | Float literal 0 | Bracket ) \u2013 partner at idx 0 | Infix operator + | Float literal 0"},
      {u"a.5", "Identifier \"a\" | Infix operator . | Integer literal 5"},
      {u"5#", "Integer literal 5 | Postfix operator #"},
      {u"#v", "Prefix operator # | Identifier \"v\""},
      {u"\"say \"\"hi\"\"\"", "String literal \"say \"hi\"\""},
      {u"\"\"", "String literal \"\""},
      {u"x\u2254\u221A\u00ACy", "Identifier \"x\" | Infix operator \u2254 | Prefix operator \u221A | Prefix operator \u00AC | "
                                "Identifier \"y\""},
      {u"a~b\u2215c", "Identifier \"a\" | Infix operator \u223C | Identifier \"b\" | Infix operator / | Identifier \"c\""},
      {u"\u03B1_1'$", "Identifier \"\u03B1_1'$\""},
      {u"{}", "Bracket { \u2013 partner at idx 1 | Bracket } \u2013 partner at idx 0"},
      {u"f()", "Identifier \"f\" | Bracket ( applying on left value \u2013 partner at idx 2 | "
               "Bracket ) \u2013 partner at idx 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Describe(c.Text), c.Tokens) << U8(c.Text);
}

// A minus with no value before it is unary and comes in two forms. The loose one has precedence 6,
// weaker than the 5 of the power operator, so -x^2 negates the power. It appears at the start or
// after a binary plus or minus.
TEST(Tokenizer, UnaryForms) {
  using enum TOperator;
  EXPECT_EQ(Operators(u"-x"), (std::vector{oLooseUnaryMinus}));
  EXPECT_EQ(Operators(u"\u2212x"), (std::vector{oLooseUnaryMinus}));
  // Directly after ^ the tight form is required; a loose minus would bind more weakly than the
  // power whose exponent it belongs to.
  EXPECT_EQ(Operators(u"2^-3"), (std::vector{oCircumflex, oUnaryMinus}));
  EXPECT_EQ(Operators(u"a-b"), (std::vector{oMinus}));
  EXPECT_EQ(Operators(u"a - -b"), (std::vector{oMinus, oLooseUnaryMinus}));
  EXPECT_EQ(Operators(u"\u221A-x"), (std::vector{oSqrt, oUnaryMinus}));
  // The second sign follows a prefix operator and therefore takes the tight form, as it does after
  // the root sign above.
  EXPECT_EQ(Operators(u"--x"), (std::vector{oLooseUnaryMinus, oUnaryMinus}));
  EXPECT_EQ(Operators(u"+x++y"), (std::vector{oLooseUnaryPlus, oPlus, oLooseUnaryPlus}));
  // The same character is a prefix or a postfix operator, depending on whether a value stands
  // before it.
  EXPECT_EQ(Operators(u"#v"), (std::vector{oNumberSignPrefix}));
  EXPECT_EQ(Operators(u"v#"), (std::vector{oNumberSignPostfix}));
  // A postfix operator completes a value, so another postfix operator may follow it directly.
  EXPECT_EQ(Operators(u"x!*"), (std::vector{oExclamation, oAsterisk}));
}

TEST(Tokenizer, BracketsAndColumns) {
  TTokenList t = TTokenizer::Tokenize(u"[1, 2]");
  // A comma directly inside square brackets that apply to nothing makes an interval. Following a
  // value, as in v[1, 2], the same brackets stay square and are marked as applying.
  EXPECT_EQ(t[0]->Bracket.ID, TBracket::bInterval);
  EXPECT_EQ(t[4]->Bracket.ID, TBracket::bSquare);  // the closing bracket keeps its kind
  EXPECT_EQ(t[0]->Bracket.Partner, 4);
  t = TTokenizer::Tokenize(u"v[1, 2]");
  EXPECT_EQ(t[1]->Bracket.ID, TBracket::bSquare);
  EXPECT_TRUE(t[1]->Bracket.Applying);
  t = TTokenizer::Tokenize(u"[1]");
  EXPECT_EQ(t[0]->Bracket.ID, TBracket::bSquare);
  EXPECT_FALSE(t[0]->Bracket.Applying);
  // The interval decision belongs to the innermost bracket only.
  t = TTokenizer::Tokenize(u"[(1, 2)]");
  EXPECT_EQ(t[0]->Bracket.ID, TBracket::bSquare);

  t = TTokenizer::Tokenize(u"(a;)");
  // The tokens are (, a, ;, the implicit null and ). The test must stop on another count before
  // indexing.
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t[3]->Kind, TTokenKind::tkImplicitNull);
  // The implicit null takes the column of what follows the semicolon, here the closing bracket at
  // 4. At the end of the text it gets the column just past it, which is 3 for "a;".
  EXPECT_EQ(t[3]->Pos, 4);
  t = TTokenizer::Tokenize(u"a;");
  EXPECT_EQ(t[2]->Pos, 3);
  // Operators carry the index of the innermost open bracket.
  t = TTokenizer::Tokenize(u"a+(b+{c})");
  // The first plus is outside any bracket and gets -1. The second, token 4, gets 2, the index of
  // the round bracket; the brace opens after it and does not count.
  EXPECT_EQ(t[1]->BracketID, -1);
  EXPECT_EQ(t[4]->BracketID, 2);
  t = TTokenizer::Tokenize(u"\"ab\"+x");
  EXPECT_EQ(t[0]->Pos, 1);
  // The quotes count as columns: "ab" takes 1 to 4, so the plus stands at 5.
  EXPECT_EQ(t[1]->Pos, 5);
  EXPECT_EQ(t[2]->Pos, 6);
}

TEST(Tokenizer, SyntaxErrors) {
  // Long literals are cut to 64 characters plus "..." in messages. For a string the opening quote
  // is not counted, which leaves 64 q; for the number below the leading 1 counts, which leaves 63.
  const String longText(70, u'q');
  const String cut = String(64, u'q') + u"...";
  // The column names the token at fault: the second of two adjacent values, the operator that
  // lacks an operand, or the opening quote of an unterminated string. In (1)(2)x the second
  // bracket applies to the first, so the error comes only at the x in column 7. In the last case
  // the doubled quote stands for a quote character, so the string never ends.
  const struct {
    String Text;
    String Message;
  } cases[] = {
      {u"()", u"Empty bracket at column 1."},
      {u"x[]", u"Empty bracket at column 2."},
      {u"\u2768\u2769", u"Empty bracket at column 1."},
      {u"(1]", u"Closing bracket ] at column 3 doesn't match the most recent opening bracket ( at column 1."},
      {u"[1}", u"Closing bracket } at column 3 doesn't match the most recent opening bracket [ at column 1."},
      {u")", u"Negative bracket level starting at column 1."},
      {u"((1)", u"There is at least one open bracket at the end of the expression. The following brackets are open: "
                u"\"(\"."},
      {u"{[\u230A1", u"There is at least one open bracket at the end of the expression. The following brackets are "
                     u"open: \"{[\u230A\"."},
      {u"x y", u"Adjacent values at column 3; a comma or operator was expected."},
      {u"x!(2)", u"Adjacent values at column 3; a comma or operator was expected."},
      {u"x{1}", u"Adjacent values at column 2; a comma or operator was expected."},
      {u"x \u00ACy", u"Adjacent values at column 3; a comma or operator was expected."},
      {u"2\"s\"", u"Adjacent values at column 2; a comma or operator was expected."},
      {u"(1)(2)x", u"Adjacent values at column 7; a comma or operator was expected."},
      {u"1,,2", u"Value missing after comma at column 2."},
      {u"f(1,)", u"Value missing after comma at column 4."},
      {u"1,", u"Value missing after comma at column 2."},
      {u"(,1)", u"Value missing before comma at column 2."},
      {u",1", u"Value missing before comma at column 1."},
      {u"1+", u"Operand missing after operator + at column 2."},
      {u"(1-)", u"Operand missing after operator \u2212 at column 3."},
      {u"*2", u"Operand missing before operator * at column 1."},
      {u"1+/2", u"Operand missing before operator / at column 3."},
      {u"2x", u"Invalid numeric literal \"2x\" starting at column 1."},
      {u"1.2.3", u"Invalid numeric literal \"1.2.3\" starting at column 1."},
      {u"..", u"Invalid numeric literal \"..\" starting at column 1."},
      {u".e5", u"Invalid numeric literal \".e5\" starting at column 1."},
      {u"1e2e3", u"Invalid numeric literal \"1e2e3\" starting at column 1."},
      {u"1e", u"Invalid numeric literal \"1e\" starting at column 1."},
      {u"0x1E", u"Invalid numeric literal \"0x1E\" starting at column 1."},
      {u"0x", u"Invalid numeric literal \"0x\" starting at column 1."},
      {u"1+16#8000000000000000", u"Invalid numeric literal \"16#8000000000000000\" starting at column 3."},
      {u"16#abc#2", u"Invalid numeric literal \"16#abc#2\" starting at column 1."},
      {u"16#1.5", u"Invalid numeric literal \"16#1.5\" starting at column 1."},
      {u"20#K", u"Invalid base-20 digit \"K\" in numeric literal \"20#K\" starting at column 1."},
      {u"2#102", u"Invalid base-2 digit \"2\" in numeric literal \"2#102\" starting at column 1."},
      {u"37#123", u"Invalid number base 37 in numeric literal \"37#123\" starting at column 1."},
      {u"1#0", u"Invalid number base 1 in numeric literal \"1#0\" starting at column 1."},
      {u"99999999999#1", u"Invalid numeric literal \"99999999999#1\" starting at column 1."},
      {u"1" + longText, u"Invalid numeric literal \"1" + String(63, u'q') + u"...\" starting at column 1."},
      {u"\"alfa\" + \"beta", u"Unterminated string literal \"beta\" starting at column 10."},
      {u"\"" + longText, u"Unterminated string literal \"" + cut + u"\" starting at column 1."},
      {u"\"a\"\"", u"Unterminated string literal \"a\"\"\" starting at column 1."},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.Text), U8(c.Message)) << U8(c.Text);
}

TEST(Operators, HelperTables) {
  using enum TOperator;
  // Binary, tight and loose minus share the sign U+2212, so the symbol cannot be used to tell them
  // apart.
  EXPECT_EQ(TOperatorHelper::Symbol(oMinus), u'\u2212');
  EXPECT_EQ(TOperatorHelper::Symbol(oUnaryMinus), u'\u2212');
  EXPECT_EQ(TOperatorHelper::Symbol(oLooseUnaryMinus), u'\u2212');
  EXPECT_EQ(TOperatorHelper::Symbol(oLooseUnaryPlus), u'+');
  EXPECT_EQ(TOperatorHelper::Symbol(oNumberSignPrefix), u'#');
  EXPECT_EQ(TOperatorHelper::Symbol(oTilde), u'\u223C');
  // Subset and subset-or-equal are the same function, while the not-equal form below has one of
  // its own.
  EXPECT_EQ(TOperatorHelper::FunctionClass(oSubset), TOperatorHelper::FunctionClass(oSubsetEq));
  EXPECT_EQ(TOperatorHelper::FunctionClass(oSuperset), TOperatorHelper::FunctionClass(oSupersetEq));
  EXPECT_NE(TOperatorHelper::FunctionClass(oSubset), TOperatorHelper::FunctionClass(oSubsetNEq));
  EXPECT_EQ(TOperatorHelper::FunctionClass(oCRing), TOperatorHelper::FunctionClass(oUnaryPlus));
  // For the number 71 FunctionClass falls back to the class of oQuestion, whereas Kind and Symbol
  // reject the same number further down.
  EXPECT_EQ(TOperatorHelper::FunctionClass(71), TOperatorHelper::FunctionClass(oQuestion));
  EXPECT_EQ(TOperatorHelper::FunctionClass(oPeriod)->ClassName, u"FCN_AccessMember");

  // Smaller numbers bind tighter: member access has 1 and the semicolon 100.
  const struct {
    TOperator Op;
    TOperatorKind Kind;
    int32_t Prec;
    TOpAssoc Assoc;
  } cases[] = {
      {oMapsTo, TOperatorKind::okInfix, 36, TOpAssoc::osLeft},   {oAssign, TOperatorKind::okInfix, 90, TOpAssoc::osRight},
      {oLooseUnaryMinus, TOperatorKind::okPrefix, 6, TOpAssoc::osRight},
      {oUnaryPlus, TOperatorKind::okPrefix, 4, TOpAssoc::osRight},
      {oCircumflex, TOperatorKind::okInfix, 5, TOpAssoc::osRight}, {oPeriod, TOperatorKind::okInfix, 1, TOpAssoc::osLeft},
      {oAsterisk, TOperatorKind::okPostfix, 3, TOpAssoc::osLeft}, {oSemicolon, TOperatorKind::okInfix, 100, TOpAssoc::osLeft},
      {oBackslash, TOperatorKind::okInfix, 40, TOpAssoc::osLeft}, {oSection, TOperatorKind::okPrefix, 4, TOpAssoc::osRight},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TOperatorHelper::Kind(c.Op), c.Kind);
    EXPECT_EQ(TOperatorHelper::Precedence(c.Op).Precedence, c.Prec);
    EXPECT_EQ(TOperatorHelper::Precedence(c.Op).Associativity, c.Assoc);
  }
  // Every operator of one precedence number shares its associativity.
  for (int32_t a = 0; a < OperatorCount; ++a)
    for (int32_t b = 0; b < OperatorCount; ++b)
      if (TOperatorHelper::Precedence(a).Precedence == TOperatorHelper::Precedence(b).Precedence) {
        // Operators of equal precedence can stand side by side in one expression. If one grouped
        // to the left and another to the right, a chain of the two would have no defined grouping.
        EXPECT_EQ(TOperatorHelper::Precedence(a).Associativity, TOperatorHelper::Precedence(b).Associativity);
      }

  // Returns the message, or an empty string if nothing was thrown. Both returns must have the same
  // type because the lambda's result type is deduced from them.
  auto message = [](auto f) {
    try {
      f();
    } catch (const ESyntaxException& e) {
      return U8(e.Message());
    }
    return std::string();
  };
  EXPECT_EQ(message([] { TOperatorHelper::Kind(71); }), "TOperatorHelper.Kind: Unknown operator.");
  EXPECT_EQ(message([] { TOperatorHelper::Precedence(-1); }), "TOperatorHelper.Precedence: Unknown operator.");
  EXPECT_EQ(message([] { TOperatorHelper::Symbol(71); }), "TOperatorHelper.Symbol: Unknown operator.");

  EXPECT_EQ(U8(OperatorKindName(TOperatorKind::okPostfix)), "postfix");
  EXPECT_EQ(U8(OperatorKindCaption(TOperatorKind::okInfix)), "Infix");
  EXPECT_EQ(U8(OpAssocName(TOpAssoc::osRight)), "right");
}

TEST(Operators, CharacterTable) {
  using enum TOperator;
  int32_t found = 0;
  // The counter is wider than 16 bits on purpose: a char16_t would wrap from 0xFFFF to 0 and the
  // loop would never end.
  for (char32_t c = 1; c < 0x10000; ++c) {
    TOperator op;
    if (LookupOperatorChar(static_cast<char16_t>(c), op)) ++found;
  }
  // Counts characters, not operators, since several characters can name one operator, as the three
  // slashes below do. A change to the character table must be matched here.
  EXPECT_EQ(found, 70);
  // The table gives the form that follows a value: a minus yields oMinus and # yields the postfix
  // operator. Choosing the prefix form takes context, which a lookup by single character does not
  // have.
  const struct {
    char16_t C;
    TOperator Op;
  } cases[] = {{u'\u2044', oSolidus}, {u'\u2215', oSolidus}, {u'/', oSolidus}, {u'\u223C', oTilde}, {u'~', oTilde},
               {u'#', oNumberSignPostfix}, {u'-', oMinus}, {u'\u2212', oMinus}, {u'+', oPlus}, {u'\\', oBackslash}};
  for (const auto& c : cases) {
    TOperator op;
    // Must stop the test on failure, because op has no initial value to compare.
    ASSERT_TRUE(LookupOperatorChar(c.C, op));
    EXPECT_EQ(op, c.Op);
  }
  TBracket b;
  bool closing;
  ASSERT_TRUE(LookupBracketChar(u']', b, closing));
  // The character alone gives a square bracket, never an interval; that depends on a comma inside,
  // which the tokenizer finds out later.
  EXPECT_EQ(b, TBracket::bSquare);
  EXPECT_TRUE(closing);
}
