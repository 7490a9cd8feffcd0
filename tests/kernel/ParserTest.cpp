// Parser: tree shapes for precedence, associativity, chains, calls, subscripts and brackets; errors and depth limits.
#include <gtest/gtest.h>

#include "QBFcnKernelClasses.h"
#include "QBParser.h"
#include "QBStringValues.h"
#include "QBTestSupport.h"
#include "TestValues.h"

namespace {

// Builds the text depth first, so one string comparison checks a whole tree. Symbols and literals
// print without brackets; the other nodes always get them, so a node without children still shows,
// as in FCN_Set(). Plain list nodes print as "list", while FCN_ListExprNode keeps its class name.
std::string Shape(const TQBExprNode* ANode) {
  if (IsSymbolNode(ANode) || NodeCast<TQBLiteralExprNode>(ANode)) return U8(ANode->ToString());
  std::string s = IsListNode(ANode) && !NodeCast<FCN_ListExprNode>(ANode) ? "list" : U8(ANode->NodeClassType()->ClassName);
  s += "(";
  for (int32_t i = 0; i < ANode->ChildCount(); ++i) s += (i ? ", " : "") + Shape(ANode->GetExprChild(i));
  return s + ")";
}

// The parse result is a temporary that lives until the full expression ends, so the root stays
// valid while Shape walks it.
std::string ShapeOf(StringView AText) { return Shape(ParseExpression(AText)->GetRoot()); }

// Only EParseException is turned into text; another exception escapes and fails the test. Success
// has its own text, so accepted and refused inputs can share one table.
std::string ErrorOf(StringView AText) {
  try {
    ParseExpression(AText);
  } catch (const EParseException& e) {
    return U8(e.Message());
  }
  return "(no error)";
}

// The separator goes between pieces only: "1" three times with "+" gives "1+1+1". A count of zero
// gives an empty string.
String Repeat(StringView APiece, int32_t ACount, StringView ASeparator) {
  String s;
  for (int32_t i = 0; i < ACount; ++i) {
    if (i) s += ASeparator;
    s += APiece;
  }
  return s;
}


}  // namespace

// A run of one operator such as + or < becomes a single node with many children, while - and mixed
// comparisons nest to the left and ^ nests to the right. Brackets keep their own node: (a+b)+c is
// not merged into a three-child sum. Function names are matched by case, so length(x) is a direct
// call but Length(x) is an image of an unknown symbol.
TEST(Parser, Shapes) {
  const struct {
    const char16_t* Text;
    const char* Shape;
  } cases[] = {
      {u"a+b-c", "FCN_Subtract(FCN_Add(a, b), c)"},
      {u"a-b-c", "FCN_Subtract(FCN_Subtract(a, b), c)"},
      {u"a+b+c", "FCN_Add(a, b, c)"},
      {u"(a+b)+c", "FCN_Add(FCN_Add(a, b), c)"},
      {u"a+(b+c)", "FCN_Add(a, FCN_Add(b, c))"},
      {u"a<b<c", "FCN_LessThan(a, b, c)"},
      {u"a<b\u2264c", "FCN_LessThanOrEqualTo(FCN_LessThan(a, b), c)"},
      {u"a\u2260b\u2260c", "FCN_NotEquals(FCN_NotEquals(a, b), c)"},
      {u"a;b;c", "FCN_Do(a, b, c)"},
      {u"a;", "FCN_Do(a, 0;)"},
      {u"a^b^c", "FCN_Power(a, FCN_Power(b, c))"},
      {u"a+b\u22C5c", "FCN_Add(a, FCN_Multiply(b, c))"},
      {u"-2^2", "FCN_UnaryMinus(FCN_Power(2, 2))"},
      {u"2^-2", "FCN_Power(2, FCN_UnaryMinus(2))"},
      {u"-a\u22C5b", "FCN_Multiply(FCN_UnaryMinus(a), b)"},
      {u"-a+b", "FCN_Add(FCN_UnaryMinus(a), b)"},
      {u"x!^2", "FCN_Power(FCN_Factorial(x), 2)"},
      {u"5#", "FCN_Primorial(5)"},
      {u"#v+1", "FCN_Add(FCN_Length(v), 1)"},
      {u"x \u2254 5", "FCN_Assign(list(x), list(5))"},
      {u"x \u2254 y \u2254 1", "FCN_Assign(list(x), list(FCN_Assign(list(y), list(1))))"},
      {u"f \u2254 x \u21A6 x^2 + 1",
       "FCN_Assign(list(f), list(FCN_CreateFunction(list(x), FCN_Add(FCN_Power(x, 2), 1))))"},
      {u"(x, y) \u21A6 x+y", "FCN_CreateFunction(list(x, y), FCN_Add(x, y))"},
      {u"a \u2254 1; b", "FCN_Do(FCN_Assign(list(a), list(1)), b)"},
      {u"length(x)", "FCN_Length(x)"},
      {u"card(x, y, z)", "FCN_Length(x, y, z)"},
      {u"length()", "FCN_Length()"},
      {u"length((x, y))", "FCN_Length(x, y)"},
      {u"Length(x)", "FCN_Image(Length, x)"},
      {u"f(2)", "FCN_Image(f, 2)"},
      {u"f()", "FCN_Image(f)"},
      {u"g(1)(2)", "FCN_Image(FCN_Image(g, 1), 2)"},
      {u"(x \u21A6 x^2)(3)", "FCN_Image(FCN_CreateFunction(list(x), FCN_Power(x, 2)), 3)"},
      {u"f(s:1, t:2)", "FCN_Image(f, FCN_MakeMember(s, 1), FCN_MakeMember(t, 2))"},
      {u"v[i]", "FCN_Subscript(v, i)"},
      {u"m[i, j]", "FCN_Subscript(m, i, j)"},
      {u"m[i][j]", "FCN_Subscript(FCN_Subscript(m, i), j)"},
      {u"a.b(c)", "FCN_Image(FCN_AccessMember(a, b), c)"},
      {u"a.b.c", "FCN_AccessMember(FCN_AccessMember(a, b), c)"},
      {u"[1+2]", "FCN_Add(1, 2)"},
      {u"[1, 2]", "FCN_ClosedInterval(1, 2)"},
      {u"{}", "FCN_Set()"},
      {u"{1, 2}", "FCN_Set(1, 2)"},
      {u"\u27681, 2\u2769", "FCN_Vector(1, 2)"},
      {u"\u230Ax\u230B+\u2308y\u2309", "FCN_Add(FCN_Floor(x), FCN_Ceil(y))"},
      {u"{1}+{2}", "FCN_Add(FCN_Set(1), FCN_Set(2))"},
      {u"2.5", "2.5"},
      {u"x", "x"},
      {u"exprl(1, 2)", "FCN_ListExprNode(1, 2)"},
      {u"\u221Aa.b", "FCN_Sqrt(FCN_AccessMember(a, b))"},
  };
  // A wrong shape lets the loop go on, but a row that raises ends the test, leaving the later rows
  // unchecked.
  for (const auto& c : cases) EXPECT_EQ(ShapeOf(c.Text), c.Shape) << U8(c.Text);
}

TEST(Parser, LeavesAndTags) {
  auto e = ParseExpression(u"(a+b)+c");
  TQBExprNode* outer = e->GetRoot();
  // The outer sum has no brackets of its own, hence -1. A Tag of 0 is not proof of a bracket,
  // since the leaf c carries 0 too.
  EXPECT_EQ(outer->Tag, -1);
  EXPECT_EQ(outer->GetExprChild(0)->Tag, 0);  // the token index of "("
  EXPECT_EQ(outer->GetExprChild(1)->Tag, 0);  // a leaf: not an operator node
  EXPECT_EQ(e->Context, nullptr);

  // Replacing e drops the first tree, so outer must not be used from here on.
  e = ParseExpression(u"1+2.5");
  const auto* i = NodeCast<TQBLiteralExprNode>(e->GetRoot()->GetExprChild(0));
  const auto* r = NodeCast<TQBLiteralExprNode>(e->GetRoot()->GetExprChild(1));
  ASSERT_TRUE(i && r);
  EXPECT_TRUE(i->Literal->Is<TQuorbexInteger>());
  EXPECT_TRUE(r->Literal->Is<TQuorbexRealNumber>());
  // 2.5 has an exact binary form, so comparing with == is sound here.
  EXPECT_EQ(r->Literal->ToRealNumber(), 2.5L);

  // 300 grouping brackets cost nothing.
  e = ParseExpression(String(300, u'(') + u"7" + String(300, u')'));
  // Grouping brackets leave no node behind, so the literal itself is the root, although 300 levels
  // is more than the node depth limit tested below.
  EXPECT_TRUE(NodeCast<TQBLiteralExprNode>(e->GetRoot()));
  EXPECT_EQ(e->GetRoot()->ToString(), u"7");
}

TEST(Parser, StringLiterals) {
  // Without the C++ escapes the source is "say ""hi""": the outer quotes delimit it and each
  // doubled quote inside stands for one.
  auto e = ParseExpression(u"\"say \"\"hi\"\"\"");
  const auto* n = NodeCast<TQBLiteralExprNode>(e->GetRoot());
  ASSERT_TRUE(n);
  EXPECT_TRUE(n->Literal->Is<TQuorbexString>());
  EXPECT_EQ(U8(n->Literal->ToString()), "say \"hi\"");
}

TEST(Parser, Errors) {
  const struct {
    const char16_t* Text;
    const char* Message;
  } cases[] = {
      {u"", "No expression created."},
      {u"   ", "No expression created."},
      {u"1, 2", "TParser.AddNode: Parent node not specified."},
      {u"(1, 2)", "TParser.AddNode: Parent node not specified."},
      // A prefix or postfix operator that is not at the edge of its range would drop tokens.
      {u"a.-b", "TParser.ParsePart: Operand missing before prefix operator."},
      {u"a.\u221Ab", "TParser.ParsePart: Operand missing before prefix operator."},
      {u"a.(\u221Ab)", "(no error)"},
      {u"a!.b", "TParser.ParsePart: Operand missing after postfix operator."},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.Text), c.Message) << U8(c.Text);

  // Token lists the tokenizer never makes.
  TTokenList t;
  t.push_back(TToken::MakeIdentifier(u"x", 1));
  t.push_back(TToken::MakeOperator(TOperator::oExclamation, -1, 2));
  t.push_back(TToken::MakeIdentifier(u"y", 3));
  try {
    // Calls the parser directly with x ! y. The call has to throw; ADD_FAILURE is reached only if
    // it returns.
    TParser::Parse(t);
    ADD_FAILURE();
  } catch (const EParseException& e) {
    EXPECT_EQ(U8(e.Message()), "TParser.ParsePart: Operand missing after postfix operator.");
  }
  // The list is reused, so the tokens of the first case must go before + y is built.
  t.clear();
  t.push_back(TToken::MakeOperator(TOperator::oPlus, -1, 1));
  t.push_back(TToken::MakeIdentifier(u"y", 2));
  try {
    TParser::Parse(t);
    ADD_FAILURE();
  } catch (const EParseException& e) {
    EXPECT_EQ(U8(e.Message()), "TParser.ParsePart: Left operand missing.");
  }
}

TEST(Parser, DepthLimits) {
  EXPECT_NO_THROW(ParseExpression(Repeat(u"1", 1024, u"+")));
  EXPECT_EQ(ErrorOf(Repeat(u"1", 1025, u"+")), "Expression is too deep.");
  EXPECT_NO_THROW(ParseExpression(Repeat(u"a", 1024, u";")));
  // The limit also counts the operands of a flat chain: 1024 pass and 1025 are refused, although
  // they would all be children of one node, as the next check shows.
  EXPECT_EQ(ErrorOf(Repeat(u"a", 1025, u";")), "Expression is too deep.");
  EXPECT_EQ(ParseExpression(Repeat(u"1", 1024, u"+"))->GetRoot()->ChildCount(), 1024);

  EXPECT_EQ(ParseExpression(u"length(" + Repeat(u"a", 1022, u",") + u")")->GetRoot()->ChildCount(), 1022);
  // Inside a call the boundary is two lower than for a bare chain: 1022 arguments pass, 1023 do
  // not.
  EXPECT_EQ(ErrorOf(u"length(" + Repeat(u"a", 1023, u",") + u")"), "Expression is too deep.");

  // Node depth: 255 nested negations below the root parse, 256 do not.
  EXPECT_NO_THROW(ParseExpression(Repeat(u"-(", 255, u"") + u"1" + String(255, u')')));
  EXPECT_EQ(ErrorOf(Repeat(u"-(", 256, u"") + u"1" + String(256, u')')), "Expression is too deep.");
  // Unlike grouping brackets, each pair of braces makes a set node, so 300 of them exceed the
  // depth limit.
  EXPECT_EQ(ErrorOf(String(300, u'{') + String(300, u'}')), "Expression is too deep.");
}

// Lines far beyond the depth limit: refused at once, with memory linear in the line (each level used to keep
// its own list of split candidates over the whole rest of the line).
TEST(Parser, HugeListsAndSumsAreTooDeepQuicklyAndInLittleMemory) {
  struct TCase {
    String Line;
    // In KiB, so 200 << 10 is 204800 KiB, or 200 MiB.
    int64_t MaxGrowthKiB;
  };
  const TCase cases[] = {
      {u"{" + Repeat(u"1", 300000, u",") + u"}", 200 << 10},  // 600 KB of text (was 2.3 GB)
      {Repeat(u"1", 500000, u"+"), 320 << 10},                // 1 MB (was 3.7 GB)
  };
  for (const TCase& c : cases) {
    // A child process gives each line its own memory and CPU figures, apart from what this process
    // already used to build the text. The lambda answers 0 only for the expected message.
    const TChildRun run = RunInChild([&] { return ErrorOf(c.Line) == "Expression is too deep." ? 0 : 1; });
    EXPECT_EQ(run.Exit, 0) << c.Line.size();
    // Sanitizers add memory and time of their own, so such builds check the outcome only.
    if (!QBSanitized) {
      EXPECT_LT(run.PeakGrowthKiB, c.MaxGrowthKiB) << c.Line.size();
      // About a second alone; the bound leaves room for a machine shared with other tests, and a walk that is
      // quadratic in the line would still take minutes.
      EXPECT_LT(run.CpuSeconds, 10.0) << c.Line.size();
    }
  }
}

TEST(Parser, CompareOpPrec) {
  using P = TParser::TOpPrec;
  // True goes to the operator that binds first. Group 5 comes ahead of group 16 although 9 is
  // greater than 0. Within one group the smaller first number wins when left-associative, as the
  // first minus does in a-b-c, and the larger when right-associative, as the second power does in
  // a^b^c.
  const TPrecGroup left{16, TOpAssoc::osLeft}, right{5, TOpAssoc::osRight};
  EXPECT_TRUE(CompareOpPrec(P::Create(9, right), P::Create(0, left)));
  EXPECT_TRUE(CompareOpPrec(P::Create(1, left), P::Create(2, left)));
  EXPECT_TRUE(CompareOpPrec(P::Create(2, right), P::Create(1, right)));
  EXPECT_FALSE(CompareOpPrec(P::Create(1, right), P::Create(2, right)));
}
