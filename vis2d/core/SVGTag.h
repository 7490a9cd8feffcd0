// One SVG element while it is being built: a value record whose fluent operations change it and return a
// copy of the result, and its rendering as text.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "Canvas2D.h"
#include "DrawableConverters.h"
#include "SVGTypes.h"

class TSVGBuilder;

enum class TTagKind : uint8_t { tkStart, tkEnd, tkSelfClose, tkWithChild, tkOptionalWithChild, tkWithCDATA, tkComment };

class TTag {
 public:
  enum class TContentType : uint8_t { ctText, ctXML };
  using TAttrib = std::pair<String, String>;

  TTag() = default;
  TTag(TTagKind AKind, String AName, TSVGBuilder* ABuilder, String AContent = String())
      : FKind(AKind), FName(std::move(AName)), FContent(std::move(AContent)), FSVG(ABuilder) {}

  TTagKind Kind() const { return FKind; }
  const String& TagName() const { return FName; }
  const std::vector<TAttrib>& Attribs() const { return FAttribs; }
  const String& Content() const { return FContent; }
  TSVGBuilder* Builder() const { return FSVG; }
  // The value of an attribute, empty when it is missing.
  String AttribValue(const String& AName) const;

  // Binds the tag to ABuilder unless that builder is abstract.
  TTag Associate(TSVGBuilder& ABuilder);
  TTag Clone() const { return *this; }

  TTag Name(const String& ATagName);
  TTag StartTag();
  TTag EndTag();
  TTag SelfClosed();
  TTag ContentText(const String& AContent);
  TTag ContentXML(const String& AContent);
  TTag CDATA(const String& AContent);
  // Appends a new key; merges "class" (blanks of the new value become "-") and "style" (after "; ",
  // trailing blanks and semicolons dropped); replaces the value of any other key in place.
  TTag Attrib(const String& AName, const TSvgValue& AValue);
  // Text: only when not empty.
  TTag AttribIf(const String& AName, const TSvgValue& AValue);
  TTag AttribIf(const String& AName, const TSvgValue& AValue, bool ACondition);
  // Every pair in order, without merging.
  TTag Attribs(const std::vector<TAttrib>& AAttribs);
  TTag Attribs(const std::map<String, String>& AAttribs);
  // Scales a template around the origin: a point list, or rx, ry and r (a circle becomes an ellipse when
  // the factors differ).
  TTag RescalePoints(double AXFactor, double AYFactor);
  // Adds the element's text to its builder's body or open definition; a non-empty AOpName is then defined.
  TTag Append(const String& AOpName = String());
  // Appends only when AOpName was defined (and undefines it).
  TTag AppendIf(const String& AOpName);

  // Named writers; each skips an empty text value.
  TTag ID(const String& AValue) { return Named(u"id", AValue); }
  TTag Class(const String& AValue) { return Named(u"class", AValue); }
  TTag Style(const String& AValue) { return Named(u"style", AValue); }
  TTag x(const TSvgValue& AValue) { return Named(u"x", AValue); }
  TTag y(const TSvgValue& AValue) { return Named(u"y", AValue); }
  TTag Width(const TSvgValue& AValue) { return Named(u"width", AValue); }
  TTag Height(const TSvgValue& AValue) { return Named(u"height", AValue); }
  TTag Transform(const TTransform& AValue) { return Named(u"transform", AValue.FData); }
  TTag TransformIf(const TTransform& AValue, bool ACondition) { return ACondition ? Transform(AValue) : *this; }
  TTag Fill(const String& AValue) { return Named(u"fill", AValue); }
  TTag Fill(TColor AValue);
  TTag FillIf(TColor AValue, bool ACondition) { return ACondition ? Fill(AValue) : *this; }
  TTag FillIf(const String& AValue, bool ACondition) { return ACondition ? Fill(AValue) : *this; }
  TTag FillOpacity(const TSvgValue& AValue) { return Named(u"fill-opacity", AValue); }
  TTag Opacity(const TSvgValue& AValue) { return Named(u"opacity", AValue); }
  TTag Stroke(const String& AValue) { return Named(u"stroke", AValue); }
  TTag Stroke(TColor AValue);
  TTag StrokeIf(TColor AValue, bool ACondition) { return ACondition ? Stroke(AValue) : *this; }
  TTag StrokeIf(const String& AValue, bool ACondition) { return ACondition ? Stroke(AValue) : *this; }
  TTag StrokeWidth(const TSvgValue& AValue) { return Named(u"stroke-width", AValue); }
  TTag StrokeWidthIf(const TSvgValue& AValue, bool ACondition) { return ACondition ? StrokeWidth(AValue) : *this; }
  // An integer + "px", a single in the "0.###" form + "px".
  TTag StrokeWidthPx(int32_t AValue);
  TTag StrokeWidthPx(float AValue);
  TTag TextAnchor(const String& AValue) { return Named(u"text-anchor", AValue); }
  TTag TextAnchor(TAlignment AValue);
  TTag DominantBaseline(const String& AValue) { return Named(u"dominant-baseline", AValue); }
  TTag DominantBaseline(TVerticalAlignment AValue);
  // An id becomes "url(#id)"; empty, "none", "inherit" and "url(#…" stay as they are.
  TTag MarkerStart(const String& AValue) { return Named(u"marker-start", MarkerRef(AValue)); }
  TTag MarkerEnd(const String& AValue) { return Named(u"marker-end", MarkerRef(AValue)); }
  TTag MarkerMid(const String& AValue) { return Named(u"marker-mid", MarkerRef(AValue)); }
  // Numbers are followed by "s".
  TTag A_Begin(const TSvgValue& AValue) { return Named(u"begin", Seconds(AValue)); }
  TTag A_End(const TSvgValue& AValue) { return Named(u"end", Seconds(AValue)); }
  TTag A_Duration(const TSvgValue& AValue) { return Named(u"dur", Seconds(AValue)); }
  TTag A_RepeatDuration(const TSvgValue& AValue) { return Named(u"repeatDur", Seconds(AValue)); }
  TTag A_RepeatCount(const TSvgValue& AValue) { return Named(u"repeatCount", AValue); }
  TTag A_RepeatIndefinitely() { return Named(u"repeatCount", u"indefinite"); }
  TTag A_Values(const String& AValue) { return Named(u"values", AValue); }
  TTag A_Values(const std::vector<int32_t>& AValues) { return Named(u"values", Joined(AValues)); }
  TTag A_Values(const std::vector<float>& AValues) { return Named(u"values", Joined(AValues)); }
  TTag A_KeyTimes(const String& AValue) { return Named(u"keyTimes", AValue); }
  TTag A_KeyTimes(const std::vector<int32_t>& AValues) { return Named(u"keyTimes", Joined(AValues)); }
  TTag A_KeyTimes(const std::vector<float>& AValues) { return Named(u"keyTimes", Joined(AValues)); }
  TTag A_From(const TSvgValue& AValue) { return Named(u"from", AValue); }
  TTag A_To(const TSvgValue& AValue) { return Named(u"to", AValue); }
  TTag FontFamily(const String& AValue) { return Named(u"font-family", AValue); }
  // No unit is added.
  TTag FontSize(const TSvgValue& AValue) { return Named(u"font-size", AValue); }
  TTag FontStretch(const String& AValue) { return Named(u"font-stretch", AValue); }
  TTag FontStyle(const String& AValue) { return Named(u"font-style", AValue); }
  TTag FontVariant(const String& AValue) { return Named(u"font-variant", AValue); }
  TTag FontWeight(const String& AValue) { return Named(u"font-weight", AValue); }
  TTag FontItalic() { return FontStyle(u"italic"); }
  TTag FontOblique() { return FontStyle(u"oblique"); }
  TTag FontBold() { return FontWeight(u"bold"); }
  TTag FontBolder() { return FontWeight(u"bolder"); }
  TTag FontLighter() { return FontWeight(u"lighter"); }
  // Family, size ("%dpt", or the pixel height), colour unless clNone, italic and bold; nullptr: unchanged.
  TTag Font(const TFont* AFont);

  // The element as one line of markup: empty for an optional element without content.
  String ToString() const;

 private:
  TTagKind FKind = TTagKind::tkSelfClose;
  String FName;
  std::vector<TAttrib> FAttribs;
  String FContent;
  TContentType FContentType = TContentType::ctText;
  TSVGBuilder* FSVG = nullptr;

  TTag Named(const String& AName, const TSvgValue& AValue) { return AttribIf(AName, AValue); }
  static String MarkerRef(const String& AValue);
  static TSvgValue Seconds(const TSvgValue& AValue);
  template <class T>
  static String Joined(const std::vector<T>& AValues) {
    String s;
    for (size_t i = 0; i < AValues.size(); ++i) s += (i ? u";" : u"") + TSvgValue(AValues[i]).Text;
    return s;
  }
};

// The five markup characters as entities, each once.
String XmlEscape(const String& AText);
// C0 controls other than tab, LF and CR, and U+FFFE and U+FFFF, which XML 1.0 forbids, as U+FFFD.
String XmlSafeText(const String& AText);
