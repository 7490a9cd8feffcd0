// Formatting processors: the update protocol, CSS helpers, hyperlinks, and the classes of the bracket-list,
// documentation-source and expression-language processors over a document.
#include <gtest/gtest.h>

#include "FormattingProcessor.h"
#include "QBTestSupport.h"
#include "Quorbex3FormattingProcessor.h"
#include "TextDocFixture.h"

namespace {

// Points a processor's text callbacks at a document, as the editor does when it attaches one.
void Attach(TFormattingProcessor& P, TTextFile& D) {
  P.OnGetLineWidth = [&D](int32_t L) { return D.GetPhysicalLineWidth(L); };
  P.OnGetChar = [&D](int32_t L, int32_t C) { return D.UnsafeGetChar(L, C); };
  P.OnGetLineCount = [&D] { return D.LineCount(); };
  P.FileChangeNotification(ctFile, 0, 0, 0, 0);
}

// The class of every character of a line, one digit each.
std::string Classes(TFormattingProcessor& P, const TTextFile& D, int32_t L) {
  std::string R;
  for (int32_t c = 0; c < D.GetPhysicalLineWidth(L); ++c)
    R += static_cast<char>('0' + P.GetCharCSSClass(L, c, D.UnsafeGetChar(L, c)));
  return R;
}

class TProcessorTest : public TDocTest {};

}  // namespace

TEST(FormattingProcessorBase, UpdatesBatchChangesAndCssHelpers) {
  TBracketListFormattingProcessor P;
  int Changes = 0;
  P.OnChange = [&](void* S) {
    EXPECT_EQ(S, &P);
    ++Changes;
  };
  P.SetBracketColor(P.BracketColor());  // unchanged: no event
  EXPECT_EQ(Changes, 0);
  P.BeginUpdate();
  P.BeginUpdate();
  P.SetBracketColor(0x123456);
  P.EndUpdate();
  EXPECT_EQ(Changes, 0);
  P.EndUpdate();
  EXPECT_EQ(Changes, 1);
  P.EndUpdate();  // unmatched: stays at 0 and still fires
  EXPECT_EQ(P.UpdateLevel(), 0);
  EXPECT_EQ(Changes, 2);

  uint8_t* Cache = reinterpret_cast<uint8_t*>(&P);
  EXPECT_EQ(P.GetCache(Cache), 0);
  EXPECT_EQ(Cache, nullptr);
  EXPECT_FALSE(P.RestoreCache(nullptr, 0));
  EXPECT_EQ(P.FileChangeNotification(ctLine, 1, 2, 3, 4), TChangeRecord{});

  EXPECT_EQ(ColorToCSS(0xFF0000), u"#0000FF");
  EXPECT_EQ(ColorToCSS(0x000099), u"#990000");
  EXPECT_EQ(ColorToCSS(0xFF000000u | 0x0F), u"#0F0000");  // the high byte is not looked at
  const TCSSRule R = MakeCSSRule(u"x", {MakeCSSDeclaration(u"", u"dropped"), MakeCSSDeclaration(u"color", u"red")});
  ASSERT_EQ(R.Declarations.size(), 1u);
  EXPECT_EQ(R.Declarations[0].Value, u"red");

  const THyperlink L(TPoint{3, 1}, 9, u"caption", u"");
  EXPECT_EQ(L.URL(), u"caption");
  EXPECT_EQ(L.ToRecord().URL, u"caption");
  EXPECT_EQ(THyperlink(TPoint{}, 0, u"c", u"http://x").ToRecord().URL, u"http://x");
}

TEST(FormattingProcessorBase, AssignCopiesColoursOrRefusesForeignClasses) {
  TQBRefFormattingProcessor A, B;
  B.SetLinkColor(0x010203);
  int Changes = 0;
  A.OnChange = [&](void*) { ++Changes; };
  A.Assign(&B);
  EXPECT_EQ(A.LinkColor(), 0x010203u);
  EXPECT_EQ(Changes, 1);
  TBracketListFormattingProcessor C;
  EXPECT_EQ(MessageText<EConvertError>([&] { A.Assign(&C); }),
            "Cannot assign a TBracketListFormattingProcessor to a TQBRefFormattingProcessor");
  EXPECT_EQ(MessageText<EConvertError>([&] { C.Assign(nullptr); }), "Cannot assign a nil to a TBracketListFormattingProcessor");
  TQuorbex3FormattingProcessor Q, Q2;
  Q2.SetNumberColor(7);
  Q.Assign(&Q2);
  EXPECT_EQ(Q.NumberColor(), 7u);
}

TEST_F(TProcessorTest, BracketLists) {
  Load({"f(a, [b]) c", ")x(y"});
  TBracketListFormattingProcessor P;
  Attach(P, Doc);
  EXPECT_EQ(Classes(P, Doc, 0), "01111111100");
  EXPECT_EQ(Classes(P, Doc, 1), "1010");
  TFontRecord F = MakeFontRecord(10, {fsItalic}, 0x112233);
  P.GetCharFormat(0, 3, u',', F);
  EXPECT_EQ(F.Color, 0x999999u);
  EXPECT_TRUE(F.Style.Contains(fsItalic));
  F.Color = 1;
  P.GetCharFormat(0, 0, u'f', F);
  EXPECT_EQ(F.Color, 1u);
  const TCSSRules R = P.GetCSSRules();
  ASSERT_EQ(R.size(), 2u);
  EXPECT_EQ(R[0], (TCSSRule{}));
  EXPECT_EQ(R[1], MakeCSSRule(u"bracket", {MakeCSSDeclaration(u"color", u"#999999")}));
  TColorScheme S;
  S.Soft = 0x445566;
  P.ApplyColorScheme(S);
  EXPECT_EQ(P.BracketColor(), 0x445566u);
}

TEST_F(TProcessorTest, DocumentationSource) {
  Load({"\xC2\xA7Head", "\xC2\xA7\xC2\xA7Sub", "<<x", ">>x", "<out", ">in", "!fail", "a `code` b",
        "a ``x`` b", "\xE2\x80\xB9" "cap|tgt\xE2\x80\xBA | `\xE2\x80\xB9l\xE2\x80\xBA` x", ""});
  TQBRefFormattingProcessor P;
  Attach(P, Doc);
  EXPECT_EQ(Classes(P, Doc, 0), "66666");
  EXPECT_EQ(Classes(P, Doc, 1), "77777");  // § is one unit
  EXPECT_EQ(Classes(P, Doc, 2), "888");
  EXPECT_EQ(Classes(P, Doc, 3), "888");
  EXPECT_EQ(Classes(P, Doc, 4), "4444");
  EXPECT_EQ(Classes(P, Doc, 5), "333");
  EXPECT_EQ(Classes(P, Doc, 6), "55555");
  EXPECT_EQ(Classes(P, Doc, 7), "0082222800");
  EXPECT_EQ(Classes(P, Doc, 8), "008808800");  // doubled backquotes are literal: no code
  EXPECT_EQ(Classes(P, Doc, 9), "8111811180008818800");  // a bar outside a link is plain; link wins over code
  EXPECT_EQ(P.GetCharCSSClass(10, 0, u'x'), 0);

  auto Format = [&](int32_t L, int32_t C) {
    TFontRecord F = MakeFontRecord(10, {fsItalic}, 0x010101);
    P.GetCharFormat(L, C, Doc.UnsafeGetChar(L, C), F);
    return F;
  };
  EXPECT_EQ(Format(0, 1).Color, 0x008000u);
  EXPECT_EQ(Format(0, 1).Style, (TFontStyles{fsBold}));  // replaced, not added
  EXPECT_EQ(Format(1, 3).Color, 0x008000u);
  EXPECT_EQ(Format(1, 3).Style, (TFontStyles{fsItalic}));
  EXPECT_EQ(Format(2, 2).Color, 0x999999u);
  EXPECT_EQ(Format(5, 1).Style, (TFontStyles{fsBold}));
  EXPECT_EQ(Format(5, 1).Color, 0x010101u);
  EXPECT_EQ(Format(6, 1).Color, 0x0000FFu);
  EXPECT_EQ(Format(9, 1).Color, 0xFF0000u);
  EXPECT_EQ(Format(4, 1), MakeFontRecord(10, {fsItalic}, 0x010101));

  const TCSSRules R = P.GetCSSRules();
  ASSERT_EQ(R.size(), 9u);
  const char* Selectors[] = {"text", "link", "code", "input", "output", "failure", "MainHeading", "subheading", ""};
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(S8(R[i].Selector), Selectors[i]);
  EXPECT_EQ(R[6].Declarations, (TCSSDeclarationBlock{{u"font-weight", u"bold"}, {u"color", u"#008000"}}));
  EXPECT_EQ(R[5].Declarations, (TCSSDeclarationBlock{{u"color", u"red"}}));
  EXPECT_EQ(R[1].Declarations, (TCSSDeclarationBlock{{u"color", u"#0000FF"}}));
  EXPECT_TRUE(R[8].Declarations.empty());

  TColorScheme S;
  S.Accent1 = 0x111111;
  S.Soft = 0x222222;
  P.SetLinkColor(5);
  P.ApplyColorScheme(S);
  EXPECT_EQ(P.HeadingColor(), 0x111111u);
  EXPECT_EQ(P.LinkColor(), 0xFF0000u);
  EXPECT_EQ(P.CodeColor(), 0x222222u);
}

TEST_F(TProcessorTest, ExpressionLanguageLiterals) {
  struct TCase {
    std::string Line, Classes;
  };
  const TCase Cases[] = {
      {"x1 + 2.5e\xE2\x88\x92" "3", "00000111111"},
      {"3\xE2\x88\x92" "2", "101"},
      {"3-2 4e+1", "10101111"},
      {".5 a. b", "1100000"},
      {"0x1F 12abc", "1111011111"},
      {"16#FF", "11111"},
      {"5# x", "1000"},
      {"5\"s\" \"t\"", "10022202"},
      {"\"a\"\"b\" \"\"", "222222022"},
      {"v2 _3", "00001"},
  };
  for (const TCase& C : Cases) {
    Load({C.Line});
    TQuorbex3FormattingProcessor P;
    Attach(P, Doc);
    EXPECT_EQ(Classes(P, Doc, 0), C.Classes) << C.Line;
  }
}

TEST_F(TProcessorTest, StringsOverLinesAndRebuilds) {
  Load({"a \"open", "still", "end\" 7", "9"});
  TQuorbex3FormattingProcessor P;
  Attach(P, Doc);
  EXPECT_EQ(Classes(P, Doc, 0), "0022222");
  EXPECT_EQ(Classes(P, Doc, 1), "22222");
  EXPECT_EQ(Classes(P, Doc, 2), "222201");
  EXPECT_EQ(Classes(P, Doc, 3), "1");
  ASSERT_EQ(P.ChrEvents().size(), 4u);
  // The number at the end of line 2 ended with its line: line 3 starts outside any number.
  EXPECT_EQ(P.ChrEvents()[2].back().second, TQuorbex3FormattingProcessor::ceNumberEnd);
  EXPECT_EQ(P.ChrEvents()[3].front().second, TQuorbex3FormattingProcessor::ceDefault);
  EXPECT_EQ(P.ChrEvents()[1].front(), (std::pair<int32_t, TQuorbex3FormattingProcessor::TChrEvent>{
                                          -1, TQuorbex3FormattingProcessor::ceStringBegin}));

  // Deleting the opening quote recolours every following line.
  Doc.SetLine(0, u"a open");
  EXPECT_EQ(P.FileChangeNotification(ctLineFrom, 0, 2, 0, 0), (TChangeRecord{ctLineRange, 0, 3, 0, 0}));
  EXPECT_EQ(Classes(P, Doc, 1), "00000");
  EXPECT_EQ(Classes(P, Doc, 2), "000222");  // the old closing quote now opens a string
  Doc.SetLine(1, u"\"x");
  EXPECT_EQ(P.FileChangeNotification(ctTwoChars, 3, 0, 1, 0), (TChangeRecord{ctLineRange, 1, 3, 0, 0}));
  EXPECT_EQ(Classes(P, Doc, 2), "222201");
  EXPECT_EQ(P.FileChangeNotification(ctPostFile, 2, 0, 0, 0), TChangeRecord{});
  EXPECT_EQ(P.FileChangeNotification(ctFile, 0, 0, 0, 0), (TChangeRecord{ctFile, 0, 0, 0, 0}));

  // Lines removed from the document stay at the end of the lists and are never read.
  Load({"1"});
  EXPECT_EQ(P.FileChangeNotification(ctLine, 0, 0, 0, 0).Data2, 0);
  EXPECT_EQ(P.ChrEvents().size(), 4u);
  EXPECT_EQ(P.GetCharCSSClass(3, 0, u'9'), 0);
  EXPECT_EQ(P.GetCharCSSClass(0, 0, u'1'), 1);

  // A document that outgrew the lists is rebuilt on the first query.
  Load({"\"", "x", "y", "z", "w"});
  EXPECT_EQ(P.GetCharCSSClass(4, 0, u'w'), 2);

  TFontRecord F = MakeFontRecord(9, {fsBold}, 1);
  P.GetCharFormat(4, 0, u'w', F);
  EXPECT_EQ(F.Color, 0xFF0000u);
  EXPECT_EQ(F.Style, (TFontStyles{fsBold}));
  const TCSSRules R = P.GetCSSRules();
  ASSERT_EQ(R.size(), 3u);
  EXPECT_EQ(R[1], MakeCSSRule(u"number", {MakeCSSDeclaration(u"color", u"#990000")}));
  EXPECT_EQ(R[2], MakeCSSRule(u"string", {MakeCSSDeclaration(u"color", u"#0000FF")}));
}

// Typing rebuilds the edited line and the lines after it only while their state at the start changes, so a
// character typed into a long program repaints its line, not the window below it.
TEST_F(TProcessorTest, RebuildsStopWhereTheStateAtALinesStartIsUnchanged) {
  Load({"x 1", "y", "\"s\"", "z 2"});
  TQuorbex3FormattingProcessor P;
  Attach(P, Doc);
  const auto events = P.ChrEvents();
  // A digit typed into line 0: that line from the cell on, nothing after it.
  Doc.SetLine(0, u"x 12");
  EXPECT_EQ(P.FileChangeNotification(ctChar, 0, 3, 0, 0), (TChangeRecord{ctLineFrom, 0, 3, 0, 0}));
  EXPECT_EQ(P.ChrEvents()[1], events[1]);
  // A quote opens a string that runs over line 1 into line 2, where the quotes now close and open one: every line
  // whose start changed is rebuilt and reported, up to the end here.
  Doc.SetLine(0, u"x \"12");
  EXPECT_EQ(P.FileChangeNotification(ctLineFrom, 0, 2, 0, 0), (TChangeRecord{ctLineRange, 0, 3, 0, 0}));
  EXPECT_EQ(Classes(P, Doc, 1), "2");
  EXPECT_EQ(Classes(P, Doc, 3), "222");
  // Closed again on line 0: lines 1 to 3 return to their old state, rebuilt as far as line 3's start differs.
  Doc.SetLine(0, u"x \"12\"");
  EXPECT_EQ(P.FileChangeNotification(ctChar, 0, 5, 0, 0), (TChangeRecord{ctLineRange, 0, 3, 0, 0}));
  EXPECT_EQ(Classes(P, Doc, 3), "001");
  Doc.SetLine(1, u"yy");
  EXPECT_EQ(P.FileChangeNotification(ctChar, 1, 1, 0, 0), (TChangeRecord{ctLineFrom, 1, 1, 0, 0}));
  // Another line count shifts the lists: everything from the change on is rebuilt.
  Load({"\"", "x 1", "y", "\"s\"", "z 2"});
  EXPECT_EQ(P.FileChangeNotification(ctLineFrom, 0, 0, 0, 0), (TChangeRecord{ctLineRange, 0, 4, 0, 0}));
  EXPECT_EQ(Classes(P, Doc, 4), "222");  // line 3's quotes now close the string and open another
}

TEST_F(TProcessorTest, EmptyDocumentAndNoDocument) {
  Load({""});
  TQuorbex3FormattingProcessor P;
  EXPECT_EQ(P.GetCharCSSClass(0, 0, u'x'), 0);  // nothing attached
  Attach(P, Doc);
  EXPECT_EQ(P.GetCharCSSClass(0, 0, u'x'), 0);
  EXPECT_EQ(P.GetCharCSSClass(-1, 0, u'x'), 0);
  EXPECT_EQ(P.GetCharCSSClass(1, 0, u'x'), 0);
}
