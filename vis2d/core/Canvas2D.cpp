// Fonts, matrices and the recording drawing surface.
#include "Canvas2D.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "qbcolors.h"

// --- TFont ---

namespace {

// Round(a·b / c) ties to even, in 64 bits; 0 for c = 0.
int32_t MulDivRound(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return 0;
  // The product is formed as a double, so two large factors cannot overflow 32 bits before the
  // division.
  const double r = std::nearbyint(static_cast<double>(a) * b / c);
  int32_t v = 0;
  // A result outside the 32-bit range becomes 0 rather than a wrapped value.
  return TryRoundToInt32(r, v) ? v : 0;
}

}  // namespace

void TFont::Changed() {
  if (OnChange) OnChange(this);
}

void TFont::SetName(const String& AValue) {
  if (FName == AValue) return;
  FName = AValue;
  Changed();
}

// Size in points and height in pixels are kept as a pair, the height negative for a positive size:
// 10 at 96 pixels per inch is 13.33, stored as -13. Both are compared because SetHeight(-14) also
// rounds to size 10 (10.5, tie to even), and SetSize(10) must then still bring the height to -13.
void TFont::SetSize(int32_t AValue) {
  const int32_t h = -MulDivRound(AValue, FPixelsPerInch, 72);
  if (FSize == AValue && FHeight == h) return;
  FSize = AValue;
  FHeight = h;
  Changed();
}

void TFont::SetHeight(int32_t AValue) {
  const int32_t s = -MulDivRound(AValue, 72, FPixelsPerInch);
  if (FHeight == AValue && FSize == s) return;
  FHeight = AValue;
  FSize = s;
  Changed();
}

// The point size stays and the height is derived anew from it, not scaled from the old height.
// Values of 0 or less are refused, as SetHeight divides by this field.
void TFont::SetPixelsPerInch(int32_t AValue) {
  if (AValue <= 0 || AValue == FPixelsPerInch) return;
  FPixelsPerInch = AValue;
  const int32_t size = FSize;
  // Size 0, for example, has height 0 at every resolution, so without this SetSize would return
  // early and the new resolution would go unannounced.
  FSize = size + 1;  // forces SetSize to recompute and notify
  SetSize(size);
}

void TFont::SetStyles(TFontStyles AValue) {
  if (FStyles == AValue) return;
  FStyles = AValue;
  Changed();
}

void TFont::SetColor(TColor AValue) {
  if (FColor == AValue) return;
  FColor = AValue;
  Changed();
}

void TFont::Assign(const TFont& ASource) {
  if (&ASource == this) return;
  // The comparison has to come before the copying. However many fields differ, the owner gets one
  // notification, after all of them are in place; OnChange itself is not copied and stays with
  // this font.
  const bool differs = FName != ASource.FName || FSize != ASource.FSize || FHeight != ASource.FHeight ||
                       FPixelsPerInch != ASource.FPixelsPerInch || FStyles != ASource.FStyles ||
                       FColor != ASource.FColor;
  FName = ASource.FName;
  FSize = ASource.FSize;
  FHeight = ASource.FHeight;
  FPixelsPerInch = ASource.FPixelsPerInch;
  FStyles = ASource.FStyles;
  FColor = ASource.FColor;
  if (differs) Changed();
}

int32_t TFont::PixelHeight() const {
  // Widened to 64 bits because the lowest 32-bit value has no positive counterpart; height 0 comes
  // out as 1 and -13 as 13.
  const int64_t h = FHeight < 0 ? -static_cast<int64_t>(FHeight) : FHeight;
  return static_cast<int32_t>(std::clamp<int64_t>(h, 1, 2147483647));
}

// --- TMatrix2D ---

TMatrix2D TMatrix2D::Translation(float AX, float AY) { return {1, 0, 0, 1, AX, AY}; }

TMatrix2D TMatrix2D::Scale(float ASX, float ASY) { return {ASX, 0, 0, ASY, 0, 0}; }

TMatrix2D TMatrix2D::Rotation(float AAngleDeg, TPointF ACenter) {
  const double a = static_cast<double>(AAngleDeg) * std::numbers::pi / 180;
  const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
  // Moves the centre to the origin, turns, then moves back. Around the origin, 90 degrees takes
  // (1, 0) to (0, 1), which is clockwise where y grows downwards.
  return Translation(-ACenter.X, -ACenter.Y) * TMatrix2D{c, s, -s, c, 0, 0} * Translation(ACenter.X, ACenter.Y);
}

// Points are row vectors, so L acts first and R second, and swapping them changes the result:
// Translation(10, 0) * Scale(2, 2) has DX = 20, the reverse order DX = 10.
TMatrix2D operator*(const TMatrix2D& L, const TMatrix2D& R) {
  return {L.M11 * R.M11 + L.M12 * R.M21,        L.M11 * R.M12 + L.M12 * R.M22,
          L.M21 * R.M11 + L.M22 * R.M21,        L.M21 * R.M12 + L.M22 * R.M22,
          L.DX * R.M11 + L.DY * R.M21 + R.DX, L.DX * R.M12 + L.DY * R.M22 + R.DY};
}

namespace {

// The default device bitmap: it holds its own TBitmap and so does not refer to the caller's object
// after creation.
class TBitmapCopy : public TDeviceBitmap {
 public:
  explicit TBitmapCopy(const TBitmap& ABitmap) : Bitmap(ABitmap) {
    Width = ABitmap.Width();
    Height = ABitmap.Height();
  }
  TBitmap Bitmap;
};

}  // namespace

std::unique_ptr<TDeviceBitmap> TCanvas2D::CreateDeviceBitmap(const TBitmap& ABitmap) {
  return std::make_unique<TBitmapCopy>(ABitmap);
}

void TCanvas2D::DrawDeviceBitmap(const TDeviceBitmap& ABitmap, const TRectF& ADest, float AOpacity) {
  // A device bitmap of another class fails the cast and nothing is drawn.
  if (const auto* copy = dynamic_cast<const TBitmapCopy*>(&ABitmap)) DrawBitmap(copy->Bitmap, ADest, AOpacity);
}

// --- TRecordingCanvas2D ---

namespace {

// The shortest text that reads back as the same single.
String Num(float X) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, X);
  // to_chars writes no terminating zero, so the length comes from the returned end pointer.
  return AsciiToString(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}

String Pt(TPointF P) { return Num(P.X) + u',' + Num(P.Y); }

// A closed, filled figure with one line reads "filled M0,0 L10,0 Z"; any segment that is not a
// line is written as an arc.
String FigureText(const TPathFigure& F) {
  String s = String(F.Filled ? u"filled" : u"hollow") + u" M" + Pt(F.Start);
  for (const TPathSegment& seg : F.Segments) {
    if (seg.Kind == TPathSegment::TKind::Line) {
      s += u" L" + Pt(seg.Point);
    } else {
      s += u" A" + Num(seg.Radii.Width) + u',' + Num(seg.Radii.Height) + u' ' + Num(seg.RotationDeg) +
           (seg.LargeArc ? u" large" : u" small") + (seg.Clockwise ? u" cw " : u" ccw ") + Pt(seg.Point);
    }
  }
  if (F.Closed) s += u" Z";
  return s;
}

String PathText(const TPathGeometry& G) {
  String s;
  for (const TPathFigure& f : G) s += u" [" + FigureText(f) + u']';
  return s;
}

}  // namespace

// Pen and brush are turned into text at the moment of each call, so later changes to them leave
// the recorded entries as they were.
String TRecordingCanvas2D::PenText() const {
  if (Pen.Style == TPenStyle::psClear) return u" pen clear";
  return u" pen " + ColorToHex(Pen.Color) + u' ' + Num(Pen.Width) +
         (Pen.Style == TPenStyle::psSolid ? String() : u" style " + IntToStr(static_cast<int>(Pen.Style)));
}

String TRecordingCanvas2D::BrushText() const {
  if (Brush.Style == TBrushStyle::bsClear) return u" brush clear";
  return u" brush " + ColorToHex(Brush.Color) + u' ' + IntToStr(Brush.Opacity);
}

void TRecordingCanvas2D::Clear(TColor AColor) { Calls.push_back(u"Clear " + ColorToHex(AColor)); }

void TRecordingCanvas2D::Line(TPointF P1, TPointF P2) { Calls.push_back(u"Line " + Pt(P1) + u' ' + Pt(P2) + PenText()); }

void TRecordingCanvas2D::Rectangle(const TRectF& R) {
  Calls.push_back(u"Rectangle " + Pt({R.Left, R.Top}) + u' ' + Pt({R.Right, R.Bottom}) + PenText() + BrushText());
}

void TRecordingCanvas2D::Ellipse(TPointF C, float RX, float RY) {
  Calls.push_back(u"Ellipse " + Pt(C) + u' ' + Num(RX) + u',' + Num(RY) + PenText() + BrushText());
}

void TRecordingCanvas2D::FillPath(const TPathGeometry& G) { Calls.push_back(u"FillPath" + PathText(G) + BrushText()); }

void TRecordingCanvas2D::DrawPath(const TPathGeometry& G) { Calls.push_back(u"DrawPath" + PathText(G) + PenText()); }

void TRecordingCanvas2D::SetTransform(const TMatrix2D& M) {
  // The base call keeps the canvas's own transform current; the recording comes on top of it.
  TCanvas2D::SetTransform(M);
  Calls.push_back(M.IsIdentity() ? String(u"Transform identity")
                                 : u"Transform " + Num(M.M11) + u' ' + Num(M.M12) + u' ' + Num(M.M21) + u' ' +
                                       Num(M.M22) + u' ' + Num(M.DX) + u' ' + Num(M.DY));
}

void TRecordingCanvas2D::TextOut(int32_t X, int32_t Y, const String& AText) {
  Calls.push_back(u"TextOut " + IntToStr(X) + u',' + IntToStr(Y) + u" \"" + AText + u"\" font " + Font.Name() + u' ' +
                  IntToStr(Font.Size()) + u' ' + ColorToHex(Font.Color()) + BrushText());
}

// Measures with fixed character cells, so results do not depend on installed fonts or on Font.
// "ab\r\ncde" is 3 characters wide and 2 lines high, as carriage returns are not counted; an empty
// text has width 0 but still one line of height.
TSize TRecordingCanvas2D::TextExtent(const String& AText) {
  int64_t lines = 1, longest = 0, current = 0;
  for (char16_t c : AText) {
    if (c == u'\n') {
      ++lines;
      current = 0;
    } else if (c != u'\r') {
      longest = std::max(longest, ++current);
    }
  }
  // The products are 64-bit and capped, so a very long text cannot wrap to a negative extent.
  return {static_cast<int32_t>(std::min<int64_t>(longest * CharWidth, 2147483647)),
          static_cast<int32_t>(std::min<int64_t>(lines * LineHeight, 2147483647))};
}

void TRecordingCanvas2D::DrawBitmap(const TBitmap& B, const TRectF& D, float AOpacity) {
  Calls.push_back(u"DrawBitmap " + IntToStr(B.Width()) + u'x' + IntToStr(B.Height()) + u' ' + Pt({D.Left, D.Top}) +
                  u' ' + Pt({D.Right, D.Bottom}) + u" opacity " + Num(AOpacity));
}

std::unique_ptr<TDeviceBitmap> TRecordingCanvas2D::CreateDeviceBitmap(const TBitmap& B) {
  Calls.push_back(u"CreateDeviceBitmap " + IntToStr(B.Width()) + u'x' + IntToStr(B.Height()));
  // The base makes the copy that DrawDeviceBitmap recognises, so drawing it later is recorded as a
  // DrawBitmap.
  return TCanvas2D::CreateDeviceBitmap(B);
}

// An estimate of four fifths of the line height, in integer arithmetic: a height of 16 gives 64 /
// 5 = 12.
int32_t TCanvas2D::TextAscent() { return TextExtent(u"X").cy * 4 / 5; }
