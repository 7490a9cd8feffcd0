// The SVG 1.1 document writer: element factories, containers kept balanced on a stack, definitions, pairing
// names, namespaces, and the document text.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "SVGTag.h"

class TSVGBuilder {
 public:
  enum class TNodeType : uint8_t { ntDefs, ntSymbol, ntMarker, ntGroup, ntSwitch, ntMetadata };

  // An abstract builder makes template tags that belong to no document.
  explicit TSVGBuilder(bool AAbstract = false) : FAbstract(AAbstract) {}
  virtual ~TSVGBuilder() = default;
  TSVGBuilder(const TSVGBuilder&) = delete;
  TSVGBuilder& operator=(const TSVGBuilder&) = delete;
  bool IsAbstract() const { return FAbstract; }

  String SVGVersion = u"1.1";
  // Written verbatim as the root's size.
  String Width = u"10cm";
  String Height = u"10cm";
  // Writes preserveAspectRatio="none".
  bool Stretch = false;
  TViewBox ViewBox;
  String Language;
  String Title;
  String Description;
  String LineBreak = u"\r\n";

  // --- Element factories (attributes with empty text are left out) ---
  TTag Tag(const String& ATagName);
  TTag StartTag(const String& ATagName);
  TTag EndTag(const String& ATagName);
  // Written only when it gets content.
  TTag OptionalTag(const String& ATagName);
  TTag XmlComment(const String& AComment);
  TTag SourceComment(const String& AText);
  TTag Line(const TSvgValue& X1, const TSvgValue& Y1, const TSvgValue& X2, const TSvgValue& Y2);
  TTag Line(const TSvgPair& P, const TSvgPair& Q);
  TTag PolyLine(const String& APoints);
  TTag PolyLine(const std::vector<TPoint>& APoints) { return PolyLine(PointsText(APoints)); }
  TTag PolyLine(const std::vector<TPointF>& APoints) { return PolyLine(PointsText(APoints)); }
  TTag PolyLine(const std::vector<TPointD>& APoints) { return PolyLine(PointsText(APoints)); }
  TTag Polygon(const String& APoints);
  TTag Polygon(const std::vector<TPoint>& APoints) { return Polygon(PointsText(APoints)); }
  TTag Polygon(const std::vector<TPointF>& APoints) { return Polygon(PointsText(APoints)); }
  TTag Polygon(const std::vector<TPointD>& APoints) { return Polygon(PointsText(APoints)); }
  TTag Rect(const TSvgValue& X, const TSvgValue& Y, const TSvgValue& W, const TSvgValue& H);
  TTag Rect(const TSvgRect& R) { return Rect(R.X, R.Y, R.W, R.H); }
  TTag Circle(const TSvgValue& X, const TSvgValue& Y, const TSvgValue& R);
  TTag Circle(const TSvgPair& ACentre, const TSvgValue& R) { return Circle(ACentre.A, ACentre.B, R); }
  TTag Circle(const TSvgValue& R);
  TTag Ellipse(const TSvgValue& X, const TSvgValue& Y, const TSvgValue& RX, const TSvgValue& RY);
  TTag Ellipse(const TSvgPair& ACentre, const TSvgValue& RX, const TSvgValue& RY) {
    return Ellipse(ACentre.A, ACentre.B, RX, RY);
  }
  // A circle when the radii are equal (the same text, or within 1e-12 relative, 1e-4 for singles).
  TTag Ellipse2(const TSvgValue& X, const TSvgValue& Y, const TSvgValue& RX, const TSvgValue& RY);
  TTag Ellipse2(const TSvgPair& ACentre, const TSvgValue& RX, const TSvgValue& RY) {
    return Ellipse2(ACentre.A, ACentre.B, RX, RY);
  }
  TTag Path(const String& AData, double APathLength = 0);
  // Angles in radians, counter-clockwise; y grows downwards.
  TTag Arc(double X, double Y, double RX, double RY, double T0, double T1);
  TTag Arc(TPointD X, double RX, double RY, double T0, double T1) { return Arc(X.X, X.Y, RX, RY, T0, T1); }
  TTag Sector(double X, double Y, double RX, double RY, double T0, double T1);
  TTag Sector(TPointD X, double RX, double RY, double T0, double T1) { return Sector(X.X, X.Y, RX, RY, T0, T1); }
  TTag Text(const TSvgValue& X, const TSvgValue& Y, const String& S);
  TTag Text(const TSvgPair& P, const String& S) { return Text(P.A, P.B, S); }
  TTag Text(const String& S);
  TTag TextPath(const String& APathRef, const String& S, const String& AStartOffset = String());
  TTag TextSpan(const String& S);
  TTag Link(const String& ARef);
  TTag Image(const TSvgValue& X, const TSvgValue& Y, const TSvgValue& W, const TSvgValue& H, const String& ARef);
  TTag Image(const TSvgPair& P, const TSvgPair& S, const String& ARef) { return Image(P.A, P.B, S.A, S.B, ARef); }
  TTag Image(const TSvgRect& R, const String& ARef) { return Image(R.X, R.Y, R.W, R.H, ARef); }
  TTag Use(const String& ARef);
  TTag Use(const TSvgValue& X, const TSvgValue& Y, const String& ARef);
  TTag Use(const TSvgValue& X, const TSvgValue& Y, const TSvgValue& W, const TSvgValue& H, const String& ARef);
  TTag Use(const TSvgPair& P, const String& ARef) { return Use(P.A, P.B, ARef); }
  TTag Use(const TSvgPair& P, const TSvgPair& S, const String& ARef) { return Use(P.A, P.B, S.A, S.B, ARef); }
  TTag Animate(const String& AAttributeName, const String& AAttributeType);
  TTag AnimateMotion(const String& APathData, const String& ARotate);
  // A type beyond ttSkewY raises "Invalid transform type.".
  TTag AnimateTransform(TTransformType AType);
  TTag AnimateSet(const String& AAttributeName, const String& ATo);
  TTag MPath(const String& APathName);
  TTag Style(const String& ACSS);
  TTag Style(const TCSSBuilder& ACSS) { return Style(ACSS.ToString()); }
  TTag Script(const String& AScript);
  TTag GroupTitle(const String& ATitle);
  TTag GroupDescription(const String& ADescription);

  // --- Containers: the open operations push, the close operations pop and check ---
  TTag BeginGroup() { return Open(TNodeType::ntGroup, u"g"); }
  TTag EndGroup() { return Close(TNodeType::ntGroup, u"g"); }
  TTag BeginDefs() { return Open(TNodeType::ntDefs, u"defs"); }
  TTag EndDefs() { return Close(TNodeType::ntDefs, u"defs"); }
  TTag BeginSymbol(const TViewBox& AViewBox);
  TTag EndSymbol() { return Close(TNodeType::ntSymbol, u"symbol"); }
  TTag BeginMarker(const TViewBox& AViewBox, const TSvgValue& ARefX, const TSvgValue& ARefY,
                   const TSvgValue& AMarkerWidth, const TSvgValue& AMarkerHeight, bool AStrokeWidth);
  TTag EndMarker() { return Close(TNodeType::ntMarker, u"marker"); }
  TTag BeginSwitch() { return Open(TNodeType::ntSwitch, u"switch"); }
  TTag EndSwitch() { return Close(TNodeType::ntSwitch, u"switch"); }
  TTag BeginMetadata() { return Open(TNodeType::ntMetadata, u"metadata"); }
  TTag EndMetadata() { return Close(TNodeType::ntMetadata, u"metadata"); }

  // --- Definitions: until the matching end, appended elements go into the definition ---
  TTag DefSymbol(const String& AID, const TViewBox& AViewBox);
  void EndDefSymbol() { EndDefinition(EndSymbol()); }
  TTag DefMarker(const String& AID, const TViewBox& AViewBox, const TSvgValue& ARefX, const TSvgValue& ARefY,
                 const TSvgValue& AMarkerWidth, const TSvgValue& AMarkerHeight, bool AStrokeWidth);
  void EndDefMarker() { EndDefinition(EndMarker()); }
  bool HasID(const String& AID) const { return FDefs.contains(AID); }

  // --- Pairing names ---
  void Define(const String& AName) { FDefines.insert(AName); }
  // Whether the name was defined.
  bool Undefine(const String& AName) { return FDefines.erase(AName) > 0; }

  // A second declaration of a prefix raises "XML namespace "%s" redeclared.".
  void DefineNamespace(const String& APrefix, const String& AURL);

  // The document; "Invalid SVG structure." while a container or definition is open.
  String AsXML() const;
  // AsXML in UTF-8 with a byte-order mark, replacing the file only once it is written completely.
  void SaveToFile(const String& AFileName) const;
  // Width ÷ height of the root size; "Couldn't determine aspect ratio." without a common absolute unit.
  double AspectRatio() const;

 private:
  friend class TTag;
  bool FAbstract;
  std::map<String, String> FDefs;  // id → text
  std::vector<String> FDefOrder;    // ids in insertion order
  std::vector<String> FParts;
  std::vector<TNodeType> FStack;
  std::set<String> FDefines;
  String FDefID;
  std::vector<std::pair<String, String>> FNamespaces;

  TTag NewTag(TTagKind AKind, const String& AName) { return TTag(AKind, AName, FAbstract ? nullptr : this); }
  TTag Open(TNodeType AType, const String& AName);
  TTag Close(TNodeType AType, const String& AName);
  void BeginDefinition(const String& AID);
  void EndDefinition(TTag AEndTag);
  // The element text of TTag::Append.
  void AppendText(const String& AText);
  template <class P>
  static String PointsText(const std::vector<P>& APoints);
};
