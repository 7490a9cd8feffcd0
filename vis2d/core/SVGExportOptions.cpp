// SVG export options and the parsing of the size texts.
#include "SVGExportOptions.h"

#include <clocale>
#include <locale>

#include "QBException.h"
#include "QBFormat.h"
#include "SVGTypes.h"

namespace {

// The decimal separator of the user's locale (the environment's), "." when it cannot be had.
char UserDecimalSeparator() {
  try {
    // Building the environment's locale throws when it names one the system does not have, hence
    // the fallback.
    return std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
  } catch (const std::exception&) {
    return '.';
  }
}

String Trimmed(const String& S) {
  size_t b = 0, e = S.size();
  while (b < e && S[b] <= u' ') ++b;
  while (e > b && S[e - 1] <= u' ') --e;
  return S.substr(b, e - b);
}

double ParseNumber(const String& ANumber) {
  const String n = Trimmed(ANumber);
  double v = 0;
  // Going through unsigned char keeps a separator byte above 127 from becoming a negative value
  // and widening to the wrong character.
  const auto separator = static_cast<char16_t>(static_cast<unsigned char>(UserDecimalSeparator()));
  String user = n;
  bool userForm = true;
  if (separator != u'.') {
    // A "." is no decimal separator in this locale.
    userForm = user.find(u'.') == String::npos;
    for (char16_t& c : user)
      if (c == separator) c = u'.';
  }
  // The user's form is tried first, then the plain one. With a comma as separator, "2,5" is read
  // as "2.5" here, while "2.5" fails the test for a point and is read unchanged by the next line.
  if (userForm && TrySvgStrToFloat(user, v)) return v;
  if (TrySvgStrToFloat(n, v)) return v;
  throw EConvertError(Format(u"'%s' is not a valid floating point value", ANumber));
}

// One size text: its value and unit.
void ParseDimension(const String& AText, double& AValue, String& AUnit) {
  AValue = 0;
  AUnit.clear();
  // An empty text is accepted as size 0 without a unit, which SetDimensionsFromText treats as not
  // given.
  if (Trimmed(AText).empty()) return;
  String number = AText;
  for (size_t i = 1; i < SvgLengthUnits.size(); ++i) {
    const String unit = SvgLengthUnits[i];
    if (AText.size() < unit.size()) continue;
    String tail = AText.substr(AText.size() - unit.size());
    for (char16_t& c : tail)
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    if (tail == unit) {
      AUnit = unit;
      number = AText.substr(0, AText.size() - unit.size());
      break;
    }
  }
  AValue = ParseNumber(number);
}

}  // namespace

void TSVGExportOptions::SetDimensionsFromText(const String& AWidth, const String& AHeight) {
  double w, h;
  String wu, hu;
  ParseDimension(AWidth, w, wu);
  ParseDimension(AHeight, h, hu);
  // The units need to agree only when both sizes are given: "10cm" with an empty height passes and
  // takes "cm".
  if (w != 0 && h != 0 && wu != hu) throw ESVGException(u"Width and height units do not match.");
  if (w < 0) throw ESVGException(u"Width must not be negative.");
  if (h < 0) throw ESVGException(u"Height must not be negative.");
  // Assigned only after every check, so a refused text leaves the previous options in place.
  Width = static_cast<float>(w);
  Height = static_cast<float>(h);
  LengthUnit = w != 0 ? wu : hu;
}

void TSVGExportOptions::Validate() const {
  bool known = false;
  for (const char16_t* unit : SvgLengthUnits) known = known || LengthUnit == unit;
  // Written as negated comparisons so that NaN is refused too.
  if (!(Width >= 0) || !(Height >= 0) || !known) throw ESVGException(u"Invalid SVG export options.");
}
