// The SVG writer's small types: its exception, number texts, the value a factory or writer takes, view
// boxes, transform lists, style sheets and the fixed text tables.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "DoublePoint.h"
#include "QBException.h"
#include "QBString.h"

QB_DECLARE_EXCEPTION(ESVGException, Exception)

// Numbers as the writer puts them: 15 significant digits, "." always, trailing zeros removed, fixed for
// 1e-4 ≤ |v| < 1e15 (and 0), else mantissa, "E" and the exponent without "+" or leading zeros ("1E-5").
String SvgNumber(double AValue);
// The same digits and thresholds with at least three exponent digits ("1E-005"), for texts built
// from several numbers (points, view boxes, transforms, paths).
String SvgG(double AValue);
// At most three decimals, rounded half away from zero, trailing zeros dropped ("0.###").
String SvgDecimal3(double AValue);
// Standard Base64 with a CR LF after every 76 characters (none after the last line).
String Base64Lines(std::string_view AData);
// Text to number in the invariant format; the whole text must be a number.
bool TrySvgStrToFloat(const String& AText, double& AValue);

template <class T>
concept SvgNumeric = std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char16_t>;

// One attribute value: a text, or an integer, single or double number together with its text.
struct TSvgValue {
  enum class TKind : uint8_t { Text, Integer, Single, Double };
  TKind Kind = TKind::Text;
  String Text;
  double Number = 0;

  TSvgValue() = default;
  TSvgValue(String AText) : Text(std::move(AText)) {}
  TSvgValue(const char16_t* AText) : Text(AText) {}
  template <SvgNumeric T>
  TSvgValue(T AValue) {
    if constexpr (std::is_integral_v<T>) {
      Kind = TKind::Integer;
      Text = IntToStr(static_cast<int64_t>(AValue));
    } else {
      // A single is widened exactly: 0.1f is written 0.100000001490116.
      Kind = std::is_same_v<T, float> ? TKind::Single : TKind::Double;
      Text = SvgNumber(static_cast<double>(AValue));
    }
    Number = static_cast<double>(AValue);
  }
  bool IsNumber() const { return Kind != TKind::Text; }
};

// A point or size of any of the platform's and the engine's records, as two values.
struct TSvgPair {
  TSvgValue A, B;
  TSvgPair(TPoint P) : A(P.X), B(P.Y) {}
  TSvgPair(TPointF P) : A(P.X), B(P.Y) {}
  TSvgPair(TPointD P) : A(P.X), B(P.Y) {}
  TSvgPair(TSize S) : A(S.cx), B(S.cy) {}
  TSvgPair(TSizeF S) : A(S.Width), B(S.Height) {}
  TSvgPair(TSizeD S) : A(S.Width), B(S.Height) {}
};

// A rectangle as x, y, width, height: integer and single rectangles as they are, a double rectangle with
// its negative sides taken as 0.
struct TSvgRect {
  TSvgValue X, Y, W, H;
  TSvgRect(const TRect& R);
  TSvgRect(const TRectF& R);
  TSvgRect(const TRectD& R);
};

struct TViewBox {
  float Xmin = 0, Ymin = 0, Width = 0, Height = 0;

  TViewBox() = default;
  TViewBox(float AXmin, float AYmin, float AWidth, float AHeight)
      : Xmin(AXmin), Ymin(AYmin), Width(AWidth), Height(AHeight) {}
  TViewBox(int32_t AXmin, int32_t AYmin, int32_t AWidth, int32_t AHeight)
      : TViewBox(static_cast<float>(AXmin), static_cast<float>(AYmin), static_cast<float>(AWidth),
                 static_cast<float>(AHeight)) {}
  TViewBox(float AXmin, float AYmin, float AWidth, float AHeight, float AScaleX, float AScaleY)
      : TViewBox(AXmin * AScaleX, AYmin * AScaleY, AWidth * AScaleX, AHeight * AScaleY) {}
  float Xmax() const { return Xmin + Width; }
  float Ymax() const { return Ymin + Height; }
  bool Valid() const { return Width > 0 && Height > 0; }
  // "%g %g %g %g".
  String ToString() const;
};

// The text of an SVG transform list.
struct TTransform {
  String FData;

  TTransform() = default;
  TTransform(String AData) : FData(std::move(AData)) {}
  operator const String&() const { return FData; }
  // R when L is empty, else L, a blank and R.
  friend TTransform operator*(const TTransform& L, const TTransform& R);

  static TTransform Rotation(float AAngleDeg, float CX = 0, float CY = 0);
  static TTransform RotationRad(float AAngle, float CX = 0, float CY = 0);
  static TTransform Scaling(float AFactor);
  static TTransform Translation(float X, float Y);
  static TTransform Translation(TPointD P);
};

struct TCSSBuilder {
  struct TRuleSet {
    String Selector;
    std::vector<String> Rules;
  };
  std::vector<TRuleSet> RuleSets;

  TCSSBuilder& RuleSet(const String& ASelector, const std::vector<String>& ARules);
  // Rule sets separated by CR LF: "selector {", each rule on its own line indented by two blanks and ended
  // by one ";", then "}".
  String ToString() const;
};

// Names in animateTransform.
enum class TTransformType : uint8_t { ttTranslation, ttScaling, ttRotation, ttSkewX, ttSkewY };

// The fixed tables: length units (the first entry empty), the dominant baseline by vertical alignment
// (top, bottom, centre), the text anchor by horizontal alignment (left, right, centre), marker units (by
// "scaled with the stroke width"), transform type names.
extern const std::array<const char16_t*, 10> SvgLengthUnits;
extern const std::array<const char16_t*, 3> SvgDominantBaselines;
extern const std::array<const char16_t*, 3> SvgTextAnchors;
extern const std::array<const char16_t*, 2> SvgMarkerUnits;
extern const std::array<const char16_t*, 5> SvgTransformTypeNames;

// Trailing blanks and semicolons removed.
String TrimRuleEnd(const String& AText);
