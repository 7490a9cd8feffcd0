// The SVG document writer: numbers, escaping, merging, containers, definitions and the document.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>

#include "QBTestSupport.h"
#include "SVGBuilder.h"
#include "Vis2DTestSupport.h"

namespace {

// Pins the exact text the SVG writer produces, from single numbers up to the saved file. A typical
// test creates a TSVGBuilder, takes a tag from one of its factories and chains attributes onto it.
// It then reads the tag with ToString, or appends it and reads the whole document through AsXML.
// BodyLines cuts the frame off such a document so that just the appended elements are compared.
std::string U8(const String& S) { return Utf16ToUtf8(S); }

// The body lines of a builder's document (between the root start tag and "</svg>"), split at its LineBreak.
std::vector<std::string> BodyLines(const TSVGBuilder& B) {
  std::vector<std::string> lines;
  const std::string doc = U8(B.AsXML()), lb = U8(B.LineBreak);
  size_t p = 0;
  // The text after the last break is not pushed by the loop, because find has then failed; the
  // line below it adds that rest.
  for (size_t q; (q = doc.find(lb, p)) != std::string::npos; p = q + lb.size()) lines.push_back(doc.substr(p, q - p));
  lines.push_back(doc.substr(p));
  // The XML declaration and the root start tag are the first two lines and the root's end tag is
  // the last, so an empty builder gives an empty list. A title would stay in the result, as it
  // follows the root.
  return {lines.begin() + 2, lines.end() - 1};
}

TEST(SvgWriterNumbers, GeneralAndPercentGForms) {
  struct TCase {
    double V;
    const char* General;
    const char* G;
  };
  // Both forms keep 15 significant digits and switch to an exponent below 1E-4 and from 1E15 on.
  // They differ just in the exponent: General writes it as short as possible, G pads it to three
  // digits, so 1e-5 is 1E-5 or 1E-005.
  const TCase cases[] = {
      {0, "0", "0"},
      {-2, "-2", "-2"},
      {1.5, "1.5", "1.5"},
      {1e-5, "1E-5", "1E-005"},
      {1e-4, "0.0001", "0.0001"},
      {0.00012345, "0.00012345", "0.00012345"},
      {1.5e20, "1.5E20", "1.5E020"},
      {-2.5e-300, "-2.5E-300", "-2.5E-300"},
      {123456789012345.0, "123456789012345", "123456789012345"},
      {1e15, "1E15", "1E015"},
      {999999999999999.9, "1E15", "1E015"},  // rounded to 15 digits first
      {1.0 / 3, "0.333333333333333", "0.333333333333333"},
      {static_cast<double>(0.1f), "0.100000001490116", "0.100000001490116"},
  };
  // A German locale has a decimal comma, which must not reach the SVG text. Where it is not
  // installed, setlocale returns null and changes nothing; the cases still run, and the test
  // reports itself as skipped at the end.
  const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  for (const TCase& c : cases) {
    EXPECT_EQ(U8(SvgNumber(c.V)), c.General) << c.V;
    EXPECT_EQ(U8(SvgG(c.V)), c.G) << c.V;
  }
  double v = 0;
  EXPECT_TRUE(TrySvgStrToFloat(u"-1.25", v));
  EXPECT_EQ(v, -1.25);
  // The comma is refused even while the German locale is active.
  EXPECT_FALSE(TrySvgStrToFloat(u"1,25", v));
  EXPECT_FALSE(TrySvgStrToFloat(u"", v));
  // The locale belongs to the whole process and GTEST_SKIP returns from the test, so the reset has
  // to come first, or later tests would run with a decimal comma.
  std::setlocale(LC_ALL, "C");
  if (!german) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
}

TEST(SvgWriterNumbers, ValuesOfEachKind) {
  EXPECT_EQ(U8(TSvgValue(2).Text), "2");
  // A float is widened to double before it is written, which brings out the digits after 0.1.
  EXPECT_EQ(U8(TSvgValue(0.1f).Text), "0.100000001490116");
  EXPECT_EQ(U8(TSvgValue(1e-5).Text), "1E-5");
  struct TCase {
    double V;
    const char* Text;
  };
  // 0.0625 is exact in binary and so a true tie at the third decimal: it goes away from zero, to
  // 0.063 and -0.063, where rounding to even would give 0.062. Trailing zeros go too, so 1.9996
  // becomes 2.
  for (const TCase& c : {TCase{1.25, "1.25"}, TCase{2, "2"}, TCase{0.0625, "0.063"}, TCase{-0.0625, "-0.063"},
                         TCase{1.9996, "2"}, TCase{0.0004, "0"}, TCase{12.5, "12.5"}})
    EXPECT_EQ(U8(SvgDecimal3(c.V)), c.Text) << c.V;
}

TEST(SvgWriterTypes, ViewBoxesTransformsAndStyleSheets) {
  EXPECT_EQ(U8(TViewBox(-1, -1, 2, 2).ToString()), "-1 -1 2 2");
  // The last two arguments scale x and y: 1 * 2, 2 * 0.5, 3 * 2 and 4 * 0.5 give "2 1 6 2".
  EXPECT_EQ(U8(TViewBox(1.0f, 2.0f, 3.0f, 4.0f, 2.0f, 0.5f).ToString()), "2 1 6 2");
  EXPECT_FALSE(TViewBox(0, 0, 0, 2).Valid());
  EXPECT_EQ(TViewBox(1, 2, 3, 4).Xmax(), 4);
  // A y offset of 0 is left out, as is a rotation centre at the origin further down.
  EXPECT_EQ(U8(TTransform::Translation(5, 0)), "translate(5)");
  EXPECT_EQ(U8(TTransform::Translation(5, 2)), "translate(5,2)");
  EXPECT_EQ(U8(TTransform::Translation(TPointD(0.5, -1))), "translate(0.5,-1)");
  EXPECT_EQ(U8(TTransform::Rotation(30, 0, 0)), "rotate(30)");
  EXPECT_EQ(U8(TTransform::Rotation(30, 1, 2)), "rotate(30 1,2)");
  EXPECT_EQ(U8(TTransform::RotationRad(static_cast<float>(std::numbers::pi / 2))), "rotate(90)");
  // Transforms use the G form with its three-digit exponent, and the digits are those of the float
  // nearest to 1e-5.
  EXPECT_EQ(U8(TTransform::Scaling(1e-5f)), "scale(9.99999974737875E-006)");
  // An empty transform is neutral in a product and leaves no stray blank.
  EXPECT_EQ(U8(TTransform() * TTransform::Scaling(2)), "scale(2)");
  EXPECT_EQ(U8(TTransform::Scaling(2) * TTransform::Rotation(1)), "scale(2) rotate(1)");
  TCSSBuilder css;
  // Declarations are trimmed and end in exactly one semicolon, whether they came with none, one or
  // two.
  css.RuleSet(u"polyline", {u"fill: none"}).RuleSet(u".a", {u"stroke: red; ", u"x: 1;;"});
  EXPECT_EQ(U8(css.ToString()), "polyline {\r\n  fill: none;\r\n}\r\n.a {\r\n  stroke: red;\r\n  x: 1;\r\n}");
}

TEST(SvgWriterDocument, AnEmptyBuilder) {
  TSVGBuilder b;
  EXPECT_EQ(U8(b.AsXML()),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" "
            "width=\"10cm\" height=\"10cm\" viewBox=\"0 0 0 0\">\r\n</svg>");
}

TEST(SvgWriterDocument, RootAttributesTitleAndNamespaces) {
  TSVGBuilder b;
  b.Language = u"en";
  // An empty Width drops its attribute, while Height keeps its default of 10cm.
  b.Width = u"";
  b.Stretch = true;
  b.ViewBox = TViewBox(0, 0, 400, 300);
  b.Title = u"T<1>";
  b.DefineNamespace(u"qbd", u"urn:quorbex");
  // The prefix may be given with or without "xmlns:"; it is written once either way.
  b.DefineNamespace(u"xmlns:z", u"urn:z");
  EXPECT_EQ(MessageText<ESVGException>([&] { b.DefineNamespace(u"qbd", u"urn:other"); }),
            "XML namespace \"qbd\" redeclared.");
  b.LineBreak = u"\n";
  const std::string doc = U8(b.AsXML());
  EXPECT_NE(doc.find("version=\"1.1\" xml:lang=\"en\" height=\"10cm\" preserveAspectRatio=\"none\" "
                     "viewBox=\"0 0 400 300\" xmlns:qbd=\"urn:quorbex\" xmlns:z=\"urn:z\">\n<title>T&lt;1&gt;</title>\n</svg>"),
            std::string::npos)
      << doc;
}

TEST(SvgWriterTag, EscapingCommentsAndCDATA) {
  TSVGBuilder b;
  // The same five characters are escaped in attribute values and in content.
  b.Text(1.5, 2, u"&<>\"'").Class(u"&<>\"'").Append();
  // XML forbids a double hyphen inside a comment, so pairs are replaced from the left by an en
  // dash: three hyphens become a dash and one hyphen.
  b.XmlComment(u"a--b---c").Append();
  // A "]]>" in the content would end the CDATA section early, so it is split over two sections.
  b.Style(u"x]]>y").Append();
  // An optional tag without content writes nothing, not even an empty element, so the expected
  // list has no line for it.
  b.OptionalTag(u"title").ContentText(u"").Append();
  b.GroupDescription(u"d").Append();
  b.Tag(u"g").ContentXML(u"<raw/>").Append();
  // XML 1.0 allows neither these control characters nor U+FFFE and U+FFFF. Each becomes U+FFFD,
  // while the tab is allowed and stays.
  b.Text(u"bad \x01\x1F\t\uFFFE\uFFFF ok").Append();
  EXPECT_EQ(BodyLines(b), (std::vector<std::string>{
                              "<text x=\"1.5\" y=\"2\" class=\"&amp;&lt;&gt;&quot;&apos;\">&amp;&lt;&gt;&quot;&apos;</text>",
                              "<!-- a\u2013b\u2013-c -->",
                              "<style type=\"text/css\"><![CDATA[",
                              "x]]]]><![CDATA[>y",
                              "]]></style>",
                              "<desc>d</desc>",
                              "<g><raw/></g>",
                              "<text>bad \uFFFD\uFFFD\t\uFFFD\uFFFD ok</text>",
                          }));
}

TEST(SvgWriterTag, AttributesMergeOrReplaceInPlace) {
  TSVGBuilder b;
  TTag t = b.Rect(0, 0, 10, 5).Class(u"axis").Class(u"Y axis").Style(u"fill:red").Style(u"stroke:blue; ");
  // Each operation changes the tag it is called on and returns a changed copy.
  t = t.Attrib(u"x", 3).Attrib(u"new", u"").ID(u"").Fill(u"").Fill(0x0000FFu).Stroke(clWindow);
  EXPECT_EQ(U8(t.ToString()), "<rect x=\"3\" y=\"0\" width=\"10\" height=\"5\" class=\"axis Y-axis\" "
                              "style=\"fill:red; stroke:blue\" new=\"\" fill=\"#FF0000\" stroke=\"#FFFFFF\" />");
  TTag c = t.Clone();
  c.Attrib(u"x", 4);
  EXPECT_EQ(U8(t.AttribValue(u"x")), "3");  // a copy has its own attributes
  // The blank in a class name becomes a hyphen only when it is joined to an earlier class, as in
  // "Y-axis" above; a first value is kept as given. The style below likewise keeps its semicolon.
  EXPECT_EQ(U8(b.Tag(u"a").Class(u"").Class(u"p q").ToString()), "<a class=\"p q\" />");
  EXPECT_EQ(U8(b.Tag(u"a").Style(u"").Style(u"a;").ToString()), "<a style=\"a;\" />");
  // A list of attributes is appended without looking for equal names, so both k remain.
  EXPECT_EQ(U8(b.Tag(u"a").Attribs(std::vector<TTag::TAttrib>{{u"k", u"1"}, {u"k", u"2"}}).ToString()), "<a k=\"1\" k=\"2\" />");
  EXPECT_EQ(U8(b.Tag(u"a").AttribIf(u"k", 1, false).AttribIf(u"j", 2, true).ToString()), "<a j=\"2\" />");
}

TEST(SvgWriterTag, NamedWriters) {
  TSVGBuilder b;
  struct TCase {
    TTag Tag;
    const char* Text;
  };
  TFont font;
  font.SetName(u"Serif");
  font.SetSize(12);
  // clNone means that no fill attribute is written; the second font has a colour and gets one.
  font.SetColor(clNone);
  font.SetStyles(static_cast<TFontStyles>(TFontStyle::fsItalic) | static_cast<TFontStyles>(TFontStyle::fsBold) |
                 static_cast<TFontStyles>(TFontStyle::fsUnderline));
  TFont pixels;
  // A font set by height is written as a bare number, one set by size with the unit pt.
  pixels.SetHeight(20);
  pixels.SetColor(0x00FF00u);
  // A plain marker name is wrapped as url(#m1), while none, inherit and a complete url(...) pass
  // unchanged and an empty name writes no attribute.
  const TCase cases[] = {
      {b.Tag(u"a").StrokeWidth(2), "stroke-width=\"2\""},
      {b.Tag(u"a").StrokeWidthPx(2), "stroke-width=\"2px\""},
      {b.Tag(u"a").StrokeWidthPx(1.25f), "stroke-width=\"1.25px\""},
      {b.Tag(u"a").StrokeWidth(1.25f), "stroke-width=\"1.25\""},
      {b.Tag(u"a").MarkerStart(u"m1").MarkerMid(u"none").MarkerEnd(u"url(#x)"),
       "marker-start=\"url(#m1)\" marker-mid=\"none\" marker-end=\"url(#x)\""},
      {b.Tag(u"a").MarkerEnd(u"inherit").MarkerStart(u""), "marker-end=\"inherit\""},
      {b.Tag(u"a").TextAnchor(TAlignment::taCenter).DominantBaseline(TVerticalAlignment::taAlignTop),
       "text-anchor=\"middle\" dominant-baseline=\"text-before-edge\""},
      {b.Tag(u"a").A_Begin(2).A_Duration(0.5f).A_End(u"click").A_RepeatIndefinitely(),
       "begin=\"2s\" dur=\"0.5s\" end=\"click\" repeatCount=\"indefinite\""},
      {b.Tag(u"a").A_Values(std::vector<int32_t>{1, 2}).A_KeyTimes(std::vector<float>{0, 0.5f}),
       "values=\"1;2\" keyTimes=\"0;0.5\""},
      {b.Tag(u"a").Font(&font), "font-family=\"Serif\" font-size=\"12pt\" font-style=\"italic\" font-weight=\"bold\""},
      {b.Tag(u"a").Font(&pixels), "font-family=\"Sans Serif\" font-size=\"20\" fill=\"#00FF00\""},
      {b.Tag(u"a").Font(nullptr).FillOpacity(0.5f).Opacity(1), "fill-opacity=\"0.5\" opacity=\"1\""},
      {b.Tag(u"a").Transform(TTransform()).TransformIf(TTransform::Scaling(2), false), ""},
  };
  for (const TCase& c : cases) {
    // The blank belongs to the attributes, so the last case, which has none, expects a bare
    // element.
    const std::string expected = std::string("<a") + (*c.Text ? " " : "") + c.Text + " />";
    EXPECT_EQ(U8(c.Tag.ToString()), expected);
  }
}

TEST(SvgWriterTag, FactoriesAndRescaling) {
  TSVGBuilder b;
  struct TCase {
    TTag Tag;
    const char* Text;
  };
  TSVGBuilder abstract(true);
  // Angles run counter-clockwise while SVG's y points down, so a point is (x + rx * cos t, y - ry
  // * sin t): the sector at t = 2 has 1 + 10 * cos 2 = -3.16 and 1 - 10 * sin 2 = -8.09. Ellipse2
  // yields a circle when its numeric radii agree within a tolerance, which is wider for floats
  // than for doubles. RescalePoints scales radii and polygon points but leaves a centre where it
  // is; unequal factors turn a circle into an ellipse.
  const TCase cases[] = {
      {b.Line(TPointD(0.5, 1), TPoint{2, 3}), "<line x1=\"0.5\" y1=\"1\" x2=\"2\" y2=\"3\" />"},
      {b.PolyLine(std::vector<TPoint>{{1, 2}, {3, 4}}), "<polyline points=\"1,2 3,4\" />"},
      {b.Polygon(std::vector<TPointD>{{1e-5, 2}, {0.5, 1}}), "<polygon points=\"1E-005,2 0.5,1\" />"},
      {b.Rect(TRectD(1, 5, 0, 8)), "<rect x=\"1\" y=\"5\" width=\"0\" height=\"3\" />"},
      {b.Rect(TRect{1, 5, 0, 8}), "<rect x=\"1\" y=\"5\" width=\"-1\" height=\"3\" />"},
      {b.Circle(TPointD(1, 2), 3), "<circle cx=\"1\" cy=\"2\" r=\"3\" />"},
      {b.Ellipse2(0, 0, 1.0, 1.0 + 1e-13), "<circle cx=\"0\" cy=\"0\" r=\"1\" />"},
      {b.Ellipse2(0, 0, 1.0, 1.0 + 1e-11), "<ellipse cx=\"0\" cy=\"0\" rx=\"1\" ry=\"1.00000000001\" />"},
      {b.Ellipse2(0, 0, 1.0f, 1.00001f), "<circle cx=\"0\" cy=\"0\" r=\"1\" />"},
      {b.Ellipse2(0, 0, u"2", u"2.0"), "<ellipse cx=\"0\" cy=\"0\" rx=\"2\" ry=\"2.0\" />"},
      {b.Path(u"M0,0", 10), "<path d=\"M0,0\" pathLength=\"10\" />"},
      {b.Arc(0, 0, 10, 5, 0, std::numbers::pi), "<path d=\"M10,0 A10,5 0 1,0 -10,-6.12323399573677E-016\" />"},
      {b.Sector(1, 1, 10, 10, 2, 2), "<path d=\"M1,1 L-3.16146836547142,-8.09297426825682 A10,10 0 0,0 "
                                     "-3.16146836547142,-8.09297426825682 Z\" />"},
      {b.TextPath(u"p", u"t", u"50%"), "<textPath xlink:href=\"#p\" startOffset=\"50%\">t</textPath>"},
      {b.TextPath(u"", u"t"), "<textPath>t</textPath>"},
      {b.Image(TRectD(0, 0, 4, 2), u""), "<image x=\"0\" y=\"0\" width=\"4\" height=\"2\" />"},
      {b.Use(TPointD(1, 2), u"#s"), "<use x=\"1\" y=\"2\" xlink:href=\"#s\" />"},
      {b.Animate(u"x", u"XML"), "<animate attributeType=\"XML\" attributeName=\"x\" />"},
      {b.AnimateTransform(TTransformType::ttSkewY),
       "<animateTransform attributeName=\"transform\" attributeType=\"XML\" type=\"skewY\" />"},
      {b.MPath(u"p"), "<mpath xlink:href=\"#p\" />"},
      {abstract.Circle(3).RescalePoints(2, 1), "<ellipse rx=\"6\" ry=\"3\" />"},
      {abstract.Circle(1, 1, 3).RescalePoints(2, 2), "<circle cx=\"1\" cy=\"1\" r=\"6\" />"},
      {abstract.Ellipse(1, 1, 3, 4).RescalePoints(2, 0.5), "<ellipse cx=\"1\" cy=\"1\" rx=\"6\" ry=\"2\" />"},
      {abstract.Polygon(u" 1,2  -3,0.5 ").RescalePoints(2, -1), "<polygon points=\"2,-2 -6,-0.5\" />"},
  };
  for (const TCase& c : cases) EXPECT_EQ(U8(c.Tag.ToString()), c.Text);
  // The second point lacks its y here; in the next case a pair has one comma too many.
  EXPECT_EQ(MessageText<ESVGException>([&] { abstract.Polygon(u"1,2 3").RescalePoints(2, 2); }), "Invalid point string.");
  EXPECT_EQ(MessageText<ESVGException>([&] { abstract.Polygon(u"1,2,3").RescalePoints(2, 2); }), "Invalid point string.");
  EXPECT_EQ(MessageText<ESVGException>([&] { b.AnimateTransform(static_cast<TTransformType>(5)); }),
            "Invalid transform type.");
  EXPECT_EQ(MessageText([&] { TTag(static_cast<TTagKind>(9), u"a", nullptr).ToString(); }), "Invalid tag kind.");
}

TEST(SvgWriterTag, LargeArcFlag) {
  TSVGBuilder b;
  const auto flag = [&](double t0, double t1) {
    const std::string d = U8(b.Sector(0, 0, 10, 10, t0, t1).AttribValue(u"d"));
    // The first lone 0 in the path is the arc's axis rotation, and the large-arc flag is the
    // character right after it.
    return d.substr(d.find(" 0 ") + 3, 1);
  };
  // The flag follows the counter-clockwise sweep reduced to one turn and is 1 from half a turn on:
  // -pi/2 counts as 3 * pi/2 and gives 1, while 2 * pi + 0.5 counts as 0.5 and gives 0.
  EXPECT_EQ(flag(0, 3 * std::numbers::pi / 2), "1");
  EXPECT_EQ(flag(0, std::numbers::pi / 2), "0");
  EXPECT_EQ(flag(1, 1), "0");
  EXPECT_EQ(flag(0, std::numbers::pi), "1");
  EXPECT_EQ(flag(0, -std::numbers::pi / 2), "1");  // counter-clockwise that is three quarters
  EXPECT_EQ(flag(0, 2 * std::numbers::pi + 0.5), "0");
}

TEST(SvgWriterBuilder, AbstractTemplatesAndPairedAppends) {
  TSVGBuilder b;
  TSVGBuilder abstract(true);
  abstract.Circle(1).Append();  // belongs to no document
  TTag t = abstract.Circle(2);
  t.Associate(abstract).Append();
  // Associate moves the tag to the other builder, so the same template now lands in b's document.
  t.Associate(b).Append();
  EXPECT_EQ(abstract.AsXML().find(u"circle"), String::npos);
  // Append with a name also defines that name. AppendIf writes only while the name is defined and
  // then undefines it, which pairs an end tag with its start tag.
  b.BeginGroup().Append(u"g1");
  b.EndGroup().AppendIf(u"g1");
  b.EndTag(u"g").AppendIf(u"g1");  // already undefined: not written
  b.Define(u"n");
  EXPECT_TRUE(b.Undefine(u"n"));
  EXPECT_FALSE(b.Undefine(u"n"));
  EXPECT_EQ(BodyLines(b), (std::vector<std::string>{"<circle r=\"2\" />", "<g>", "</g>"}));
}

TEST(SvgWriterBuilder, StructureErrors) {
  TSVGBuilder b;
  const std::string structure = "Invalid SVG structure.";
  EXPECT_EQ(MessageText<ESVGException>([&] { b.EndGroup(); }), structure);  // nothing open
  b.BeginGroup().Append();
  // The end must match the innermost open element, here a group. The failed call leaves the group
  // open, so the EndGroup below still succeeds.
  EXPECT_EQ(MessageText<ESVGException>([&] { b.EndSwitch(); }), structure);
  EXPECT_EQ(MessageText<ESVGException>([&] { b.AsXML(); }), structure);
  b.EndGroup().Append();
  b.DefSymbol(u"s", TViewBox(0, 0, 1, 1)).Append();
  // A definition cannot begin inside another one, and the document cannot be read until the open
  // one has ended.
  EXPECT_EQ(MessageText<ESVGException>([&] { b.DefMarker(u"m", TViewBox(), 0, 0, 1, 1, true); }), structure);
  EXPECT_EQ(MessageText<ESVGException>([&] { b.AsXML(); }), structure);
  b.EndDefSymbol();
  EXPECT_EQ(MessageText([&] { b.DefSymbol(u"s", TViewBox()); }), "Duplicates not allowed");
  EXPECT_TRUE(b.HasID(u"s"));
  // The refused DefMarker did not register its ID, whereas the finished symbol's ID stays taken.
  EXPECT_FALSE(b.HasID(u"m"));
  EXPECT_EQ(BodyLines(b).size(), 6u);  // <defs>, the symbol's two lines, </defs>, <g>, </g>
}

TEST(SvgWriterBuilder, DefinitionsGoIntoTheDefsSectionInInsertionOrder) {
  TSVGBuilder b;
  b.LineBreak = u"\n\n";  // a definition's own lines stay joined by CR LF
  b.Rect(0, 0, 1, 1).Append();
  // The last argument chooses the marker units: true gives strokeWidth, false userSpaceOnUse.
  b.DefMarker(u"z", TViewBox(-1, -1, 2, 2), 0, 0, 2, 2, true).Append();
  b.Circle(1).Append();
  b.EndDefMarker();
  b.DefSymbol(u"a", TViewBox(0, 0, 1, 1)).Append();
  b.GroupTitle(u"").Append();
  b.EndDefSymbol();
  // BeginMarker writes into the body at the current place, unlike DefMarker. The empty refX drops
  // its attribute.
  b.BeginMarker(TViewBox(), u"", 1.5, 2, 3, false).Append();
  b.EndMarker().Append();
  // The defs section comes before the rectangle although the rectangle was appended first, and z
  // precedes a because IDs are not sorted.
  EXPECT_EQ(BodyLines(b),
            (std::vector<std::string>{
                "<defs>",
                "<marker viewBox=\"-1 -1 2 2\" refX=\"0\" refY=\"0\" markerUnits=\"strokeWidth\" markerWidth=\"2\" "
                "markerHeight=\"2\" id=\"z\">\r\n<circle r=\"1\" />\r\n</marker>",
                "<symbol viewBox=\"0 0 1 1\" id=\"a\">\r\n</symbol>",
                "</defs>",
                "<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" />",
                "<marker viewBox=\"0 0 0 0\" refY=\"1.5\" markerUnits=\"userSpaceOnUse\" markerWidth=\"2\" "
                "markerHeight=\"3\">",
                "</marker>",
            }));
}

TEST(SvgWriterBuilder, AspectRatio) {
  TSVGBuilder b;
  struct TCase {
    const char16_t* W;
    const char16_t* H;
    double Ratio;
  };
  // Blanks around the text and the case of the unit do not matter: " 20PX " over "10px" is 2.
  for (const TCase& c : {TCase{u"10cm", u"10cm", 1}, TCase{u" 20PX ", u"10px", 2}, TCase{u"3", u"4", 0.75},
                         TCase{u"1.5in", u"3IN", 0.5}}) {
    b.Width = c.W;
    b.Height = c.H;
    EXPECT_DOUBLE_EQ(b.AspectRatio(), c.Ratio) << U8(c.W);
  }
  // The units must be the same, since no conversion takes place: 10cm over 10mm fails.
  // Percentages, a zero side, a decimal comma and an empty side fail as well; Ratio is not used
  // here.
  for (const TCase& c : {TCase{u"10cm", u"10mm", 0}, TCase{u"50%", u"50%", 0}, TCase{u"0cm", u"1cm", 0},
                         TCase{u"1,5cm", u"1cm", 0}, TCase{u"", u"1", 0}}) {
    b.Width = c.W;
    b.Height = c.H;
    EXPECT_EQ(MessageText<ESVGException>([&] { b.AspectRatio(); }), "Couldn't determine aspect ratio.") << U8(c.W);
  }
}

TEST(SvgWriterBuilder, SaveToFileWritesUtf8WithAByteOrderMark) {
  const std::string path = ::testing::TempDir() + "svgwriter_test.svg";
  TSVGBuilder b;
  b.Text(u"\u2211").Append();
  b.SaveToFile(Utf8ToUtf16(path));
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  // The byte-order mark is added on saving and is not part of AsXML.
  EXPECT_EQ(bytes.str(), "\xEF\xBB\xBF" + U8(b.AsXML()));
  EXPECT_NE(bytes.str().find("<text>\xE2\x88\x91</text>"), std::string::npos);
  std::remove(path.c_str());
}

TEST(SvgWriterBuilder, SpaceToSvgUsesTheViewBox) {
  THeadlessDiagramHost host;
  // The view spans -10 to 10 both ways, so the origin falls on the middle of the viewBox.
  EXPECT_EQ(host.SpaceToSvg(TViewBox(0, 0, 200, 100), TPointD(0, 0)), TPointD(100, 50));
  // The point (10, 10) is the top right corner, (10 + 200, 20); the offsets 1 and -1 are added
  // afterwards, which gives (211, 19).
  EXPECT_EQ(host.SpaceToSvg(TViewBox(10, 20, 200, 100), TPointD(10, 10), 1, -1), TPointD(211, 19));
  // A viewBox without width gives the origin for a point that would otherwise lie elsewhere.
  EXPECT_EQ(host.SpaceToSvg(TViewBox(0, 0, 0, 100), TPointD(1, 1)), TPointD(0, 0));
}

}  // namespace
