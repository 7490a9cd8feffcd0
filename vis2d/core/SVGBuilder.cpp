// The SVG document writer.
#include "SVGBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "QBFiles.h"
#include "QBFormat.h"

namespace {

// Builds an SVG document from tags made by factory methods. A tag that is appended hands its text
// to AppendText, which stores it in the document body or, while a definition is open, in that
// definition. Container methods push and pop a stack of node types as their tags are made, so
// begin and end calls must nest properly. AsXML then puts the root, title, description,
// definitions and body together, and raises the structure error if anything is still open.
[[noreturn]] void RaiseStructure() { throw ESVGException(u"Invalid SVG structure."); }

}  // namespace

// Writes "x,y" pairs separated by single spaces, so (1, 2) and (3, 4) become "1,2 3,4"; no points
// give an empty text. Integer points skip the floating-point formatter.
template <class P>
String TSVGBuilder::PointsText(const std::vector<P>& APoints) {
  String s;
  for (const P& p : APoints) {
    if (!s.empty()) s += u' ';
    if constexpr (std::is_same_v<P, TPoint>)
      s += IntToStr(p.X) + u',' + IntToStr(p.Y);
    else
      s += SvgG(static_cast<double>(p.X)) + u',' + SvgG(static_cast<double>(p.Y));
  }
  return s;
}

// The template's body exists only in this file, while the inline PolyLine and Polygon overloads in
// the header call it from elsewhere. A further point type needs its own instantiation here.
template String TSVGBuilder::PointsText(const std::vector<TPoint>&);
template String TSVGBuilder::PointsText(const std::vector<TPointF>&);
template String TSVGBuilder::PointsText(const std::vector<TPointD>&);

// --- Factories ---

TTag TSVGBuilder::Tag(const String& ATagName) { return NewTag(TTagKind::tkSelfClose, ATagName); }
TTag TSVGBuilder::StartTag(const String& ATagName) { return NewTag(TTagKind::tkStart, ATagName); }
TTag TSVGBuilder::EndTag(const String& ATagName) { return NewTag(TTagKind::tkEnd, ATagName); }
TTag TSVGBuilder::OptionalTag(const String& ATagName) { return NewTag(TTagKind::tkOptionalWithChild, ATagName); }

TTag TSVGBuilder::XmlComment(const String& AComment) {
  return TTag(TTagKind::tkComment, String(), FAbstract ? nullptr : this, AComment);
}

TTag TSVGBuilder::SourceComment(const String& AText) { return XmlComment(AText); }

TTag TSVGBuilder::Line(const TSvgValue& X1, const TSvgValue& Y1, const TSvgValue& X2, const TSvgValue& Y2) {
  return Tag(u"line").AttribIf(u"x1", X1).AttribIf(u"y1", Y1).AttribIf(u"x2", X2).AttribIf(u"y2", Y2);
}

TTag TSVGBuilder::Line(const TSvgPair& P, const TSvgPair& Q) { return Line(P.A, P.B, Q.A, Q.B); }

TTag TSVGBuilder::PolyLine(const String& APoints) { return Tag(u"polyline").AttribIf(u"points", APoints); }

TTag TSVGBuilder::Polygon(const String& APoints) { return Tag(u"polygon").AttribIf(u"points", APoints); }

TTag TSVGBuilder::Rect(const TSvgValue& X, const TSvgValue& Y, const TSvgValue& W, const TSvgValue& H) {
  return Tag(u"rect").AttribIf(u"x", X).AttribIf(u"y", Y).AttribIf(u"width", W).AttribIf(u"height", H);
}

TTag TSVGBuilder::Circle(const TSvgValue& X, const TSvgValue& Y, const TSvgValue& R) {
  return Tag(u"circle").AttribIf(u"cx", X).AttribIf(u"cy", Y).AttribIf(u"r", R);
}

TTag TSVGBuilder::Circle(const TSvgValue& R) { return Tag(u"circle").AttribIf(u"r", R); }

TTag TSVGBuilder::Ellipse(const TSvgValue& X, const TSvgValue& Y, const TSvgValue& RX, const TSvgValue& RY) {
  return Tag(u"ellipse").AttribIf(u"cx", X).AttribIf(u"cy", Y).AttribIf(u"rx", RX).AttribIf(u"ry", RY);
}

TTag TSVGBuilder::Ellipse2(const TSvgValue& X, const TSvgValue& Y, const TSvgValue& RX, const TSvgValue& RY) {
  bool equal;
  if (!RX.IsNumber() || !RY.IsNumber()) {
    // If either radius is not a number there is nothing to measure, so only identical texts count
    // as equal.
    equal = RX.Text == RY.Text;
  } else {
    const bool single = RX.Kind == TSvgValue::TKind::Single || RY.Kind == TSvgValue::TKind::Single;
    const double r = single ? 1e-4 : 1e-12;
    const double a = std::fabs(RX.Number), b = std::fabs(RY.Number);
    // The tolerance scales with the smaller radius but never drops below r, so radii under 1 are
    // compared absolutely. With a single-precision radius, 200 and 200.01 differ by 0.01, within
    // 200 · 1e-4 = 0.02, and make a circle; as doubles they stay an ellipse.
    equal = std::fabs(RX.Number - RY.Number) <= std::max(std::min(a, b) * r, r);
  }
  return equal ? Circle(X, Y, RX) : Ellipse(X, Y, RX, RY);
}

TTag TSVGBuilder::Path(const String& AData, double APathLength) {
  TTag t = Tag(u"path").AttribIf(u"d", AData);
  // A length of 0 means that none was given, and the attribute is left out.
  return APathLength != 0 ? t.Attrib(u"pathLength", APathLength) : t;
}

namespace {

// 1 when the counter-clockwise angle from T0 to T1, reduced to [0, 2π), is at least π.
int LargeArcFlag(double T0, double T1) {
  constexpr double turn = 2 * std::numbers::pi;
  const double a = std::fmod(T0, turn), b = std::fmod(T1, turn);
  // Angles a whole turn apart, such as 0 and 2π, reduce to the same value and count as no arc at
  // all.
  if (a == b) return 0;
  double d = T1 - T0;
  // Subtracting the floored number of turns also lifts negative differences into range. From 3π/2
  // to π the difference is -π/2, its floor in turns is -1, and the result is 3π/2, which sets the
  // flag.
  d -= turn * std::floor(d / turn);
  return d >= std::numbers::pi ? 1 : 0;
}

String ArcText(double X, double Y, double RX, double RY, double T0, double T1) {
  const double x1 = X + RX * std::cos(T1), y1 = Y - RY * std::sin(T1);
  // The sweep flag is fixed at 0, which runs counter-clockwise on screen because y grows
  // downwards. Swapping T0 and T1 therefore gives the rest of the ellipse, not the same arc
  // backwards.
  return u"A" + SvgG(RX) + u',' + SvgG(RY) + u" 0 " + IntToStr(LargeArcFlag(T0, T1)) + u",0 " + SvgG(x1) + u',' +
         SvgG(y1);
}

}  // namespace

TTag TSVGBuilder::Arc(double X, double Y, double RX, double RY, double T0, double T1) {
  // The sine is subtracted to turn upward angles into downward coordinates: with centre (0, 0) and
  // radii 10, an angle of π/2 lies at (0, -10). ArcText computes the end point the same way, and
  // the two must agree for the arc to keep its centre.
  const double x0 = X + RX * std::cos(T0), y0 = Y - RY * std::sin(T0);
  return Path(u"M" + SvgG(x0) + u',' + SvgG(y0) + u' ' + ArcText(X, Y, RX, RY, T0, T1));
}

// The path goes from the centre to the point at T0, along the arc to T1, and "Z" draws the
// straight edge back to the centre.
TTag TSVGBuilder::Sector(double X, double Y, double RX, double RY, double T0, double T1) {
  const double x0 = X + RX * std::cos(T0), y0 = Y - RY * std::sin(T0);
  return Path(u"M" + SvgG(X) + u',' + SvgG(Y) + u" L" + SvgG(x0) + u',' + SvgG(y0) + u' ' +
              ArcText(X, Y, RX, RY, T0, T1) + u" Z");
}

TTag TSVGBuilder::Text(const TSvgValue& X, const TSvgValue& Y, const String& S) {
  return Tag(u"text").AttribIf(u"x", X).AttribIf(u"y", Y).ContentText(S);
}

TTag TSVGBuilder::Text(const String& S) { return Tag(u"text").ContentText(S); }

TTag TSVGBuilder::TextPath(const String& APathRef, const String& S, const String& AStartOffset) {
  TTag t = Tag(u"textPath");
  // The "#" is added here, as in MPath, so callers pass the bare id. Use and Link write their
  // reference as given, so a reference within the document must bring its own "#".
  if (!APathRef.empty()) t.Attrib(u"xlink:href", u"#" + APathRef);
  return t.AttribIf(u"startOffset", AStartOffset).ContentText(S);
}

TTag TSVGBuilder::TextSpan(const String& S) { return Tag(u"tspan").ContentText(S); }

TTag TSVGBuilder::Link(const String& ARef) { return Tag(u"a").AttribIf(u"xlink:href", ARef); }

TTag TSVGBuilder::Image(const TSvgValue& X, const TSvgValue& Y, const TSvgValue& W, const TSvgValue& H,
                        const String& ARef) {
  return Tag(u"image").AttribIf(u"x", X).AttribIf(u"y", Y).AttribIf(u"width", W).AttribIf(u"height", H)
      .AttribIf(u"xlink:href", ARef);
}

TTag TSVGBuilder::Use(const String& ARef) { return Tag(u"use").AttribIf(u"xlink:href", ARef); }

TTag TSVGBuilder::Use(const TSvgValue& X, const TSvgValue& Y, const String& ARef) {
  return Tag(u"use").AttribIf(u"x", X).AttribIf(u"y", Y).AttribIf(u"xlink:href", ARef);
}

TTag TSVGBuilder::Use(const TSvgValue& X, const TSvgValue& Y, const TSvgValue& W, const TSvgValue& H,
                      const String& ARef) {
  return Tag(u"use").AttribIf(u"x", X).AttribIf(u"y", Y).AttribIf(u"width", W).AttribIf(u"height", H)
      .AttribIf(u"xlink:href", ARef);
}

TTag TSVGBuilder::Animate(const String& AAttributeName, const String& AAttributeType) {
  return Tag(u"animate").AttribIf(u"attributeType", AAttributeType).AttribIf(u"attributeName", AAttributeName);
}

TTag TSVGBuilder::AnimateMotion(const String& APathData, const String& ARotate) {
  return Tag(u"animateMotion").AttribIf(u"path", APathData).AttribIf(u"rotate", ARotate);
}

TTag TSVGBuilder::AnimateTransform(TTransformType AType) {
  const auto i = static_cast<size_t>(AType);
  // The names are looked up by the enum's numeric value, so a value outside the table must be
  // refused before indexing.
  if (i >= SvgTransformTypeNames.size()) throw ESVGException(u"Invalid transform type.");
  return Tag(u"animateTransform").Attrib(u"attributeName", u"transform").Attrib(u"attributeType", u"XML")
      .Attrib(u"type", SvgTransformTypeNames[i]);
}

TTag TSVGBuilder::AnimateSet(const String& AAttributeName, const String& ATo) {
  return Tag(u"set").AttribIf(u"attributeName", AAttributeName).AttribIf(u"to", ATo);
}

TTag TSVGBuilder::MPath(const String& APathName) { return Tag(u"mpath").Attrib(u"xlink:href", u"#" + APathName); }

TTag TSVGBuilder::Style(const String& ACSS) {
  return Tag(u"style").Attrib(u"type", u"text/css").CDATA(LineBreak + ACSS + LineBreak);
}

TTag TSVGBuilder::Script(const String& AScript) {
  // Script text commonly contains "<" and "&&", which a CDATA section keeps from being read as
  // markup.
  return Tag(u"script").Attrib(u"type", u"text/javascript").CDATA(LineBreak + AScript + LineBreak);
}

// As an optional tag, an empty title leaves no element behind, so callers need not test for it;
// GroupDescription works alike.
TTag TSVGBuilder::GroupTitle(const String& ATitle) { return OptionalTag(u"title").ContentText(ATitle); }

TTag TSVGBuilder::GroupDescription(const String& ADescription) { return OptionalTag(u"desc").ContentText(ADescription); }

// --- Containers ---

TTag TSVGBuilder::Open(TNodeType AType, const String& AName) {
  // The container counts as open once its tag is made, not once it is appended. A start tag that
  // is created and then dropped still needs its matching close call.
  FStack.push_back(AType);
  return StartTag(AName);
}

TTag TSVGBuilder::Close(TNodeType AType, const String& AName) {
  // Closing with nothing open is refused like a mismatch: the stack is never popped empty.
  if (FStack.empty() || FStack.back() != AType) RaiseStructure();
  // Only the innermost container can be closed: EndDefs with a group still open inside raises the
  // error and leaves the stack as it was.
  FStack.pop_back();
  return EndTag(AName);
}

TTag TSVGBuilder::BeginSymbol(const TViewBox& AViewBox) {
  return Open(TNodeType::ntSymbol, u"symbol").Attrib(u"viewBox", AViewBox.ToString());
}

TTag TSVGBuilder::BeginMarker(const TViewBox& AViewBox, const TSvgValue& ARefX, const TSvgValue& ARefY,
                              const TSvgValue& AMarkerWidth, const TSvgValue& AMarkerHeight, bool AStrokeWidth) {
  return Open(TNodeType::ntMarker, u"marker")
      .Attrib(u"viewBox", AViewBox.ToString())
      .AttribIf(u"refX", ARefX)
      .AttribIf(u"refY", ARefY)
      .Attrib(u"markerUnits", SvgMarkerUnits[AStrokeWidth ? 1 : 0])
      .AttribIf(u"markerWidth", AMarkerWidth)
      .AttribIf(u"markerHeight", AMarkerHeight);
}

// --- Definitions ---

void TSVGBuilder::BeginDefinition(const String& AID) {
  // Definitions cannot nest, because FDefID holds a single id. Both checks come before any change,
  // so a refused definition leaves the builder untouched.
  if (!FDefID.empty()) RaiseStructure();
  if (FDefs.contains(AID)) throw EListError(u"Duplicates not allowed");
  FDefs.emplace(AID, String());
  FDefOrder.push_back(AID);
  // A non-empty FDefID is also the sign that a definition is open, so the id must not be empty.
  // HasID reports the id from here on, before the definition has any text.
  FDefID = AID;
}

TTag TSVGBuilder::DefSymbol(const String& AID, const TViewBox& AViewBox) {
  // The definition must be open before the caller appends the returned start tag, or that tag
  // would go to the document body.
  BeginDefinition(AID);
  return BeginSymbol(AViewBox).Attrib(u"id", AID);
}

TTag TSVGBuilder::DefMarker(const String& AID, const TViewBox& AViewBox, const TSvgValue& ARefX,
                            const TSvgValue& ARefY, const TSvgValue& AMarkerWidth, const TSvgValue& AMarkerHeight,
                            bool AStrokeWidth) {
  BeginDefinition(AID);
  return BeginMarker(AViewBox, ARefX, ARefY, AMarkerWidth, AMarkerHeight, AStrokeWidth).Attrib(u"id", AID);
}

void TSVGBuilder::EndDefinition(TTag AEndTag) {
  // The end tag has to be appended while FDefID is still set, so that it closes the element inside
  // the definition's own text. The caller has already popped the stack by making this tag, so a
  // mismatch raises before the definition ends.
  AEndTag.Append();
  FDefID.clear();
}

void TSVGBuilder::AppendText(const String& AText) {
  if (FDefID.empty()) {
    // Body parts are kept one by one, empty ones included; AsXML skips the empty ones and joins
    // the rest with LineBreak.
    FParts.push_back(AText);
    return;
  }
  const auto it = FDefs.find(FDefID);
  if (it == FDefs.end()) RaiseStructure();
  // An optional element without content adds nothing, not an empty line.
  if (AText.empty()) return;
  if (!it->second.empty()) it->second += u"\r\n";
  it->second += AText;
}

void TSVGBuilder::DefineNamespace(const String& APrefix, const String& AURL) {
  for (const auto& ns : FNamespaces)
    if (ns.first == APrefix) throw ESVGException(Format(u"XML namespace \"%s\" redeclared.", APrefix));
  // Kept in a list, so AsXML writes the namespaces in the order of their declaration.
  FNamespaces.emplace_back(APrefix, AURL);
}

// --- The document ---

String TSVGBuilder::AsXML() const {
  if (!FStack.empty() || !FDefID.empty()) RaiseStructure();
  // The document's own containers are opened and closed on a scratch builder, so their balance is checked.
  TSVGBuilder scratch(true);
  // Scratch tags are turned into text with ToString rather than appended, so this const method
  // leaves the builder's own parts and stack alone and can be called repeatedly.
  std::vector<String> lines;
  lines.push_back(u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>");
  TTag root = scratch.StartTag(u"svg")
                  .Attrib(u"xmlns", u"http://www.w3.org/2000/svg")
                  .Attrib(u"xmlns:xlink", u"http://www.w3.org/1999/xlink")
                  .AttribIf(u"version", SVGVersion)
                  .AttribIf(u"xml:lang", Language)
                  .AttribIf(u"width", Width)
                  .AttribIf(u"height", Height);
  if (Stretch) root.Attrib(u"preserveAspectRatio", u"none");
  root.Attrib(u"viewBox", ViewBox.ToString());
  for (const auto& [prefix, url] : FNamespaces)
    root.Attrib(prefix.find(u':') != String::npos ? prefix : u"xmlns:" + prefix, url);
  lines.push_back(root.ToString());
  for (const String& s : {scratch.GroupTitle(Title).ToString(), scratch.GroupDescription(Description).ToString()})
    if (!s.empty()) lines.push_back(s);
  if (!FDefs.empty()) {
    lines.push_back(scratch.BeginDefs().ToString());
    // FDefs is sorted by id, so the separate order list is what keeps the definitions in the order
    // they were made. A definition without text is skipped.
    for (const String& id : FDefOrder)
      if (const String& text = FDefs.at(id); !text.empty()) lines.push_back(text);
    lines.push_back(scratch.EndDefs().ToString());
  }
  for (const String& part : FParts)
    if (!part.empty()) lines.push_back(part);
  // The root was made with StartTag, which does not touch the stack, so it is closed with EndTag;
  // Close would find nothing to pop.
  lines.push_back(scratch.EndTag(u"svg").ToString());
  if (!scratch.FStack.empty()) RaiseStructure();
  String doc;
  for (size_t i = 0; i < lines.size(); ++i) doc += (i ? LineBreak : String()) + lines[i];
  return XmlSafeText(doc);
}

void TSVGBuilder::SaveToFile(const String& AFileName) const {
  WriteFileReplacing(AFileName, "\xEF\xBB\xBF" + Utf16ToUtf8(AsXML()));
}

namespace {

// The number and the unit of a root size; false for an unknown or missing unit or a bad number.
bool SplitLength(const String& AText, double& AValue, String& AUnit) {
  size_t b = 0, e = AText.size();
  while (b < e && AText[b] <= u' ') ++b;
  while (e > b && AText[e - 1] <= u' ') --e;
  const String s = AText.substr(b, e - b);
  AUnit.clear();
  String number = s;
  for (size_t i = 1; i < SvgLengthUnits.size(); ++i) {
    const String unit = SvgLengthUnits[i];
    if (s.size() < unit.size()) continue;
    String tail = s.substr(s.size() - unit.size());
    for (char16_t& c : tail)
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    if (tail == unit) {
      AUnit = unit;
      number = s.substr(0, s.size() - unit.size());
      break;
    }
  }
  // If no unit matched, number is still the whole trimmed text, so an unknown suffix is left to
  // the number parser to refuse.
  return TrySvgStrToFloat(number, AValue);
}

}  // namespace

double TSVGBuilder::AspectRatio() const {
  double w, h;
  String uw, uh;
  // Units are compared, not converted, so 10cm by 50mm is refused. Percentages are refused because
  // width and height refer to different lengths of the surrounding area. The negated comparisons
  // also catch NaN.
  if (!SplitLength(Width, w, uw) || !SplitLength(Height, h, uh) || uw != uh || uw == u"%" || !(w > 0) || !(h > 0))
    throw ESVGException(u"Couldn't determine aspect ratio.");
  return w / h;
}
