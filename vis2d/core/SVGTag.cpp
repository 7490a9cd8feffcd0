// SVG elements: attributes, content, rescaling, appending and rendering.
#include "SVGTag.h"

#include <cmath>

#include "SVGBuilder.h"
#include "qbcolors.h"

// Builds a single SVG element and renders it as markup. The fluent operations change the tag they
// are called on and return a copy, so in a chain the second call already works on a copy, and the
// finished element is what the last call returns. Attribute values and content are stored raw;
// ToString escapes attribute values and plain text while it puts the element together. Append
// passes that text to the bound builder, which the tag points to but does not own.
String XmlEscape(const String& AText) {
  String s;
  s.reserve(AText.size());
  for (char16_t c : AText) {
    switch (c) {
      case u'&': s += u"&amp;"; break;
      case u'<': s += u"&lt;"; break;
      case u'>': s += u"&gt;"; break;
      case u'"': s += u"&quot;"; break;
      case u'\'': s += u"&apos;"; break;
      default: s += c;
    }
  }
  return s;
}

// Characters are replaced one for one, so the length stays the same; surrogates pass through
// unchecked.
String XmlSafeText(const String& AText) {
  String s = AText;
  for (char16_t& c : s)
    if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF) c = 0xFFFD;
  return s;
}

String TTag::AttribValue(const String& AName) const {
  for (const TAttrib& a : FAttribs)
    if (a.first == AName) return a.second;
  return String();
}

// An abstract builder leaves the earlier binding, if any, in place. The pointer is copied with the
// tag, so the builder must outlive the copies that are still to be appended.
TTag TTag::Associate(TSVGBuilder& ABuilder) {
  if (!ABuilder.IsAbstract()) FSVG = &ABuilder;
  return *this;
}

TTag TTag::Name(const String& ATagName) {
  FName = ATagName;
  return *this;
}

TTag TTag::StartTag() {
  FKind = TTagKind::tkStart;
  return *this;
}

TTag TTag::EndTag() {
  FKind = TTagKind::tkEnd;
  return *this;
}

TTag TTag::SelfClosed() {
  FKind = TTagKind::tkSelfClose;
  return *this;
}

// An optional tag keeps its kind, so that empty content still makes ToString return nothing; other
// kinds turn into an element with a closing tag.
TTag TTag::ContentText(const String& AContent) {
  FContent = AContent;
  FContentType = TContentType::ctText;
  if (FKind != TTagKind::tkOptionalWithChild) FKind = TTagKind::tkWithChild;
  return *this;
}

TTag TTag::ContentXML(const String& AContent) {
  FContent = AContent;
  FContentType = TContentType::ctXML;
  if (FKind != TTagKind::tkOptionalWithChild) FKind = TTagKind::tkWithChild;
  return *this;
}

TTag TTag::CDATA(const String& AContent) {
  FContent = AContent;
  FKind = TTagKind::tkWithCDATA;
  return *this;
}

TTag TTag::Attrib(const String& AName, const TSvgValue& AValue) {
  for (TAttrib& a : FAttribs) {
    if (a.first != AName) continue;
    if (AName == u"class") {
      // With class "a" present, adding "b c" gives "a b-c": the new value counts as one class
      // name, so its blanks must not split it.
      String v = AValue.Text;
      for (char16_t& c : v)
        if (c == u' ') c = u'-';
      a.second += (a.second.empty() ? u"" : u" ") + v;
    } else if (AName == u"style") {
      a.second += (a.second.empty() ? u"" : u"; ") + TrimRuleEnd(AValue.Text);
    } else {
      a.second = AValue.Text;
    }
    return *this;
  }
  FAttribs.emplace_back(AName, AValue.Text);
  return *this;
}

// The test is on the text, so the number 0, whose text is "0", is still written.
TTag TTag::AttribIf(const String& AName, const TSvgValue& AValue) {
  return AValue.Text.empty() ? *this : Attrib(AName, AValue);
}

// The condition alone decides here; an empty text is written as an empty attribute.
TTag TTag::AttribIf(const String& AName, const TSvgValue& AValue, bool ACondition) {
  return ACondition ? Attrib(AName, AValue) : *this;
}

// The names must not be present yet: XML allows an attribute once per element, and Attrib and
// AttribValue find just the first of two.
TTag TTag::Attribs(const std::vector<TAttrib>& AAttribs) {
  FAttribs.insert(FAttribs.end(), AAttribs.begin(), AAttribs.end());
  return *this;
}

TTag TTag::Attribs(const std::map<String, String>& AAttribs) {
  FAttribs.insert(FAttribs.end(), AAttribs.begin(), AAttribs.end());
  return *this;
}

namespace {

// Equal within max(min(|a|, |b|)·r, r).
bool SameWithin(double A, double B, double R) {
  return std::fabs(A - B) <= std::max(std::min(std::fabs(A), std::fabs(B)) * R, R);
}

// A text that is not wholly a number, such as "50%", comes back unchanged.
String ScaledNumber(const String& AText, double AFactor) {
  double v;
  return TrySvgStrToFloat(AText, v) ? SvgNumber(v * AFactor) : AText;
}

// Pairs are separated by blanks and need a comma inside: "1,2 3,4" with the factors 2 and 10
// becomes "2,20 6,40". Runs of blanks are skipped. A bad pair throws before the caller assigns the
// result, so the attribute keeps its old text.
String RescaledPoints(const String& APoints, double AXFactor, double AYFactor) {
  String out;
  size_t i = 0;
  while (i < APoints.size()) {
    size_t j = APoints.find(u' ', i);
    if (j == String::npos) j = APoints.size();
    const String pair = APoints.substr(i, j - i);
    i = j + 1;
    if (pair.empty()) continue;
    const size_t comma = pair.find(u',');
    double x, y;
    if (comma == String::npos || !TrySvgStrToFloat(pair.substr(0, comma), x) ||
        !TrySvgStrToFloat(pair.substr(comma + 1), y))
      throw ESVGException(u"Invalid point string.");
    if (!out.empty()) out += u' ';
    out += SvgG(x * AXFactor) + u',' + SvgG(y * AYFactor);
  }
  return out;
}

}  // namespace

TTag TTag::RescalePoints(double AXFactor, double AYFactor) {
  for (size_t i = 0; i < FAttribs.size(); ++i) {
    TAttrib& a = FAttribs[i];
    if (a.first == u"points") {
      a.second = RescaledPoints(a.second, AXFactor, AYFactor);
      break;
    }
    if (a.first == u"rx") {
      a.second = ScaledNumber(a.second, AXFactor);
    } else if (a.first == u"ry") {
      a.second = ScaledNumber(a.second, AYFactor);
    } else if (a.first == u"r") {
      if (SameWithin(AXFactor, AYFactor, 1e-12)) {
        a.second = ScaledNumber(a.second, AXFactor);
      } else {
        // The radius is copied first because the next line overwrites it, and ry needs it too: r =
        // 5 with the factors 2 and 3 gives rx = 10 and ry = 15.
        const String r = a.second;
        a = {u"rx", ScaledNumber(r, AXFactor)};
        FName = u"ellipse";
        FAttribs.emplace_back(u"ry", ScaledNumber(r, AYFactor));
        // Going on would reach the new ry and scale it a second time; the append may also have
        // moved the vector's storage, which ends the life of the reference a.
        break;
      }
    }
  }
  return *this;
}

TTag TTag::Append(const String& AOpName) {
  if (!FSVG) return *this;
  FSVG->AppendText(ToString());
  if (!AOpName.empty()) FSVG->Define(AOpName);
  return *this;
}

TTag TTag::AppendIf(const String& AOpName) {
  // Append gets no name, so the name just undefined is not defined again.
  if (FSVG && FSVG->Undefine(AOpName)) Append();
  return *this;
}

TTag TTag::Fill(TColor AValue) { return Fill(ColorToHex(AValue)); }

TTag TTag::Stroke(TColor AValue) { return Stroke(ColorToHex(AValue)); }

TTag TTag::StrokeWidthPx(int32_t AValue) { return Named(u"stroke-width", IntToStr(AValue) + u"px"); }

// 0.1f gives "0.1px" here, where the general number text would show the digits of the widened
// single.
TTag TTag::StrokeWidthPx(float AValue) { return Named(u"stroke-width", SvgDecimal3(AValue) + u"px"); }

TTag TTag::TextAnchor(TAlignment AValue) {
  // The enum's value is the table index, so the two orders must agree; a value outside the table
  // leaves the tag unchanged.
  const auto i = static_cast<size_t>(AValue);
  return i < SvgTextAnchors.size() ? TextAnchor(String(SvgTextAnchors[i])) : *this;
}

TTag TTag::DominantBaseline(TVerticalAlignment AValue) {
  const auto i = static_cast<size_t>(AValue);
  return i < SvgDominantBaselines.size() ? DominantBaseline(String(SvgDominantBaselines[i])) : *this;
}

String TTag::MarkerRef(const String& AValue) {
  if (AValue.empty() || AValue == u"none" || AValue == u"inherit" || AValue.starts_with(u"url(#")) return AValue;
  return u"url(#" + AValue + u')';
}

TSvgValue TTag::Seconds(const TSvgValue& AValue) {
  // The number 2 becomes "2s", while the text "2" is taken as the caller wrote it.
  return AValue.IsNumber() ? TSvgValue(AValue.Text + u's') : AValue;
}

TTag TTag::Font(const TFont* AFont) {
  if (!AFont) return *this;
  // The returned copies can be dropped, since these calls change this tag itself.
  FontFamily(AFont->Name());
  FontSize(AFont->Size() > 0 ? IntToStr(AFont->Size()) + u"pt" : IntToStr(AFont->Height()));
  if (AFont->Color() != clNone) Fill(AFont->Color());
  if (AFont->HasStyle(TFontStyle::fsItalic)) FontItalic();
  if (AFont->HasStyle(TFontStyle::fsBold)) FontBold();
  return *this;
}

String TTag::ToString() const {
  if (FKind == TTagKind::tkComment) {
    String c = FContent;
    // XML forbids "--" inside a comment. Each pair becomes one dash, and the blank before the
    // closing mark keeps a last single "-" away from it.
    for (size_t p = c.find(u"--"); p != String::npos; p = c.find(u"--", p + 1)) c.replace(p, 2, u"\u2013");
    return u"<!-- " + c + u" -->";
  }
  if (FKind == TTagKind::tkOptionalWithChild && FContent.empty()) return String();
  // Stops a value cast from outside the enum; comments have returned above, so the switch below
  // meets just the kinds it names.
  if (static_cast<uint8_t>(FKind) > static_cast<uint8_t>(TTagKind::tkComment)) throw Exception(u"Invalid tag kind.");
  String s = u"<";
  if (FKind == TTagKind::tkEnd) s += u'/';
  s += FName;
  // XML end tags carry no attributes. Values must arrive unescaped: "&amp;" would come out as
  // "&amp;amp;".
  if (FKind != TTagKind::tkEnd)
    for (const TAttrib& a : FAttribs) s += u' ' + a.first + u"=\"" + XmlEscape(a.second) + u'"';
  switch (FKind) {
    case TTagKind::tkStart:
    case TTagKind::tkEnd:
      s += u'>';
      break;
    case TTagKind::tkSelfClose:
      s += u" />";
      break;
    case TTagKind::tkWithChild:
    case TTagKind::tkOptionalWithChild:
      // XML content goes in as it stands, so the caller must supply well-formed markup.
      s += u'>' + (FContentType == TContentType::ctText ? XmlEscape(FContent) : FContent) + u"</" + FName + u'>';
      break;
    case TTagKind::tkWithCDATA: {
      String c = FContent;
      // A "]]>" in the content would end the section early, so it is split over two sections. The
      // search resumes after the 15 characters put in; they contain "]]>" themselves, and
      // searching them again would never end.
      for (size_t p = c.find(u"]]>"); p != String::npos; p = c.find(u"]]>", p + 15)) c.replace(p, 3, u"]]]]><![CDATA[>");
      s += u"><![CDATA[" + c + u"]]></" + FName + u'>';
      break;
    }
    default:
      break;
  }
  return s;
}
