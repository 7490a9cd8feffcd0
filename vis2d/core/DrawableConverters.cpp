// Conversions of configuration values, point lists, alignments and anchor points.
#include "DrawableConverters.h"

#include <array>

#include "QBArray.h"
#include "QBFormat.h"
#include "QBMatrixValues.h"
#include "QBPixmapValues.h"

// Turns loosely typed kernel values and strings into the C++ types that drawables store: numbers,
// colours, bitmaps, point lists, alignments and anchor points. The functions keep no state, and
// input that cannot be read raises an exception, so a caller that converts before it stores keeps
// its old setting. Anchors travel as a number from 0 to 8, which AnchorCell splits into column and
// row and both AnchorOffset overloads turn into a shift.
String ConfigText(const TQuorbexObject& AValue) { return AValue.ToString(); }
double ConfigReal(const TQuorbexObject& AValue) { return static_cast<double>(AValue.ToRealNumber()); }
int32_t ConfigInt32(const TQuorbexObject& AValue) { return AValue.ToInt32(); }
bool ConfigBoolean(const TQuorbexObject& AValue) { return AValue.ToBoolean(); }
TColor ConfigColor(const TQuorbexObject& AValue) { return static_cast<TColor>(AValue.ToColor()); }
TRealVector ConfigVector(const TQuorbexObject& AValue) { return AValue.AsRealVector(); }

std::unique_ptr<TBitmap> ConfigBitmap(const TQuorbexObject& AValue) {
  const auto* pixmap = QBOCast<TQuorbexPixmap>(&AValue);
  if (!pixmap) throw EInvalidCast(u"Invalid class typecast");
  return pixmap->Value().CreateGDIBitmap();
}

namespace {

[[noreturn]] void RaiseInvalidPointList() { throw Exception(u"Invalid 2D point list."); }

// Reports a null element, a value count other than 2, entries that do not convert to reals and a
// vector of another dimension as the same point list error. The count is tested before
// AsRealVector, so the conversion runs on two-value elements alone.
TPointD ElementPoint(const TQuorbexObject* AElement) {
  if (!AElement || AElement->GetValueCount() != 2) RaiseInvalidPointList();
  TRealVector v;
  try {
    v = AElement->AsRealVector();
  } catch (const EQuorbexObjectException&) {
    RaiseInvalidPointList();
  }
  if (v.Dimension() != 2) RaiseInvalidPointList();
  return TPointD(v);
}

}  // namespace

// An empty array gives an empty list without an error. One bad element, or a column count other
// than 2, fails the whole conversion and drops the points gathered so far.
std::vector<TPointD> PointListFromValue(const TQuorbexObject& AValue) {
  std::vector<TPointD> points;
  if (const auto* list = QBOCast<TQuorbexArray>(&AValue)) {
    points.reserve(static_cast<size_t>(list->GetElementCount()));
    for (const TQuorbexObject* e : list->AsArray()) points.push_back(ElementPoint(e));
  } else if (const auto* matrix = QBOCast<TQuorbexRealMatrix>(&AValue)) {
    const TRealMatrix& m = matrix->Value();
    if (m.Cols() != 2) RaiseInvalidPointList();
    points.reserve(static_cast<size_t>(m.Rows()));
    for (int32_t i = 0; i < m.Rows(); ++i)
      points.emplace_back(static_cast<double>(m(i, 0)), static_cast<double>(m(i, 1)));
  } else {
    RaiseInvalidPointList();
  }
  return points;
}

TAlignment StrToAlignment(const String& AText) {
  if (AText == u"left") return TAlignment::taLeftJustify;
  if (AText == u"right") return TAlignment::taRightJustify;
  if (AText == u"center") return TAlignment::taCenter;
  throw Exception(Format(u"Invalid alignment: \"%s\".", AText));
}

TVerticalAlignment StrToVerticalAlignment(const String& AText) {
  if (AText == u"top") return TVerticalAlignment::taAlignTop;
  if (AText == u"bottom") return TVerticalAlignment::taAlignBottom;
  if (AText == u"center") return TVerticalAlignment::taVerticalCenter;
  throw Exception(Format(u"Invalid alignment: \"%s\".", AText));
}

namespace {

// The position in this array is the numeric value of TAnchorPoint, because StrToAnchorPoint and
// AnchorPointToStr cast between the two, so both orders must change together. The index is also 3
// × row + column: "right" at 5 is row 1, column 2.
constexpr std::array<const char16_t*, 9> AnchorNames = {u"top-left", u"top",         u"top-right",
                                                        u"left",     u"center",      u"right",
                                                        u"bottom-left", u"bottom",   u"bottom-right"};

[[noreturn]] void RaiseInvalidAnchor() { throw Exception(u"Invalid anchor point."); }

}  // namespace

void AnchorCell(TAnchorPoint AAnchor, int32_t& h, int32_t& v) {
  const auto a = static_cast<uint32_t>(AAnchor);
  if (a > 8) RaiseInvalidAnchor();
  h = static_cast<int32_t>(a % 3);
  v = static_cast<int32_t>(a / 3);
}

TAnchorPoint StrToAnchorPoint(const String& AText) {
  for (size_t i = 0; i < AnchorNames.size(); ++i)
    if (AText == AnchorNames[i]) return static_cast<TAnchorPoint>(i);
  RaiseInvalidAnchor();
}

String AnchorPointToStr(TAnchorPoint AAnchor) {
  const auto a = static_cast<size_t>(AAnchor);
  return a < AnchorNames.size() ? String(AnchorNames[a]) : String();
}

// For apBottom on a rectangle 5 wide and 4 high the cell is column 1, row 2, so dx = -5 / 2 = -2
// and dy = -8 / 2 = -4.
TRect AnchorOffset(const TRect& ARect, TAnchorPoint AAnchor) {
  int32_t h, v;
  AnchorCell(AAnchor, h, v);
  // In 64 bits: a width near the 32-bit limit must not overflow before the halving.
  const int64_t dx = -(h * (static_cast<int64_t>(ARect.Right) - ARect.Left)) / 2;
  const int64_t dy = -(v * (static_cast<int64_t>(ARect.Bottom) - ARect.Top)) / 2;
  const auto move = [](int32_t c, int64_t d) { return static_cast<int32_t>(static_cast<int64_t>(c) + d); };
  return {move(ARect.Left, dx), move(ARect.Top, dy), move(ARect.Right, dx), move(ARect.Bottom, dy)};
}

TRectD AnchorOffset(const TRectD& ARect, TAnchorPoint AAnchor) {
  int32_t h, v;
  AnchorCell(AAnchor, h, v);
  // A negative side only cancels the shift on its axis; the result keeps that side as it was,
  // since r is copied from ARect.
  const double w = ARect.Right - ARect.Left > 0 ? ARect.Right - ARect.Left : 0;
  const double hh = ARect.Bottom - ARect.Top > 0 ? ARect.Bottom - ARect.Top : 0;
  TRectD r = ARect;
  r.Offset(-h * w / 2, -v * hh / 2);
  return r;
}
