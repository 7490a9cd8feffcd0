// The drawing surface of the 2D engine: pen, brush, font, shapes, path figures, transforms, text and
// bitmaps in canvas coordinates (DIPs). The GUI library paints with QPainter behind it; tests record.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "DoublePoint.h"
#include "QBBitmap.h"
#include "QBString.h"
#include "QBSysColors.h"
#include "VisCtl.h"

// The platform's "no colour" value (not a system colour).
constexpr TColor clNone = 0x1FFFFFFFu;
constexpr TColor clBlack = 0x000000u;
constexpr TColor clWhite = 0xFFFFFFu;
constexpr TColor clNavy = 0x800000u;
constexpr TColor clWindow = kSysColorFlag | COLOR_WINDOW;
constexpr TColor clWindowText = kSysColorFlag | COLOR_WINDOWTEXT;

enum class TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;

// A font description. Size (points) and Height (pixels; negative: character height without leading) follow
// each other through PixelsPerInch as the platform's fonts do. Setters fire OnChange when a value changes.
class TFont {
 public:
  const String& Name() const { return FName; }
  void SetName(const String& AValue);
  int32_t Size() const { return FSize; }
  void SetSize(int32_t AValue);
  int32_t Height() const { return FHeight; }
  void SetHeight(int32_t AValue);
  int32_t PixelsPerInch() const { return FPixelsPerInch; }
  // Keeps Size and recomputes Height.
  void SetPixelsPerInch(int32_t AValue);
  TFontStyles Styles() const { return FStyles; }
  void SetStyles(TFontStyles AValue);
  bool HasStyle(TFontStyle AStyle) const { return FStyles & static_cast<TFontStyles>(AStyle); }
  TColor Color() const { return FColor; }
  void SetColor(TColor AValue);
  // Copies every setting and fires OnChange once when anything differed.
  void Assign(const TFont& ASource);
  // The pixel height of a line of text (|Height|, at least 1).
  int32_t PixelHeight() const;

  TNotifyEvent OnChange;

 private:
  String FName = u"Sans Serif";
  int32_t FSize = 9;
  int32_t FHeight = -12;
  int32_t FPixelsPerInch = 96;
  TFontStyles FStyles = 0;
  TColor FColor = clWindowText;
  void Changed();
};

enum class TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };
enum class TBrushStyle : uint8_t { bsSolid, bsClear };

struct TPen2D {
  TColor Color = clBlack;
  float Width = 1;
  TPenStyle Style = TPenStyle::psSolid;
};

// Opacity is a byte; the surface takes it as byte / 255.
struct TBrush2D {
  TColor Color = clWhite;
  uint8_t Opacity = 255;
  TBrushStyle Style = TBrushStyle::bsSolid;
};

// A 3×2 affine matrix: (x, y) ↦ (x·M11 + y·M21 + DX, x·M12 + y·M22 + DY).
struct TMatrix2D {
  float M11 = 1, M12 = 0, M21 = 0, M22 = 1, DX = 0, DY = 0;

  static TMatrix2D Identity() { return {}; }
  static TMatrix2D Translation(float AX, float AY);
  static TMatrix2D Scale(float ASX, float ASY);
  // Clockwise on the screen (y down) for positive angles, about ACenter.
  static TMatrix2D Rotation(float AAngleDeg, TPointF ACenter = {});
  // Applies L first, then R.
  friend TMatrix2D operator*(const TMatrix2D& L, const TMatrix2D& R);
  TPointF Apply(TPointF P) const { return {P.X * M11 + P.Y * M21 + DX, P.X * M12 + P.Y * M22 + DY}; }
  bool IsIdentity() const { return *this == TMatrix2D(); }
  friend bool operator==(const TMatrix2D&, const TMatrix2D&) = default;
};

// One segment of a path figure: a straight line or an elliptic arc to Point.
struct TPathSegment {
  enum class TKind : uint8_t { Line, Arc };
  TKind Kind = TKind::Line;
  TPointF Point;
  // Arcs only: the radii, the ellipse's rotation, the direction and the large-arc choice.
  TSizeF Radii;
  float RotationDeg = 0;
  bool Clockwise = true;
  bool LargeArc = false;

  static TPathSegment LineTo(TPointF P) { return {TKind::Line, P, {}, 0, true, false}; }
  static TPathSegment ArcTo(TPointF P, TSizeF ARadii, float ARotationDeg, bool AClockwise, bool ALargeArc) {
    return {TKind::Arc, P, ARadii, ARotationDeg, AClockwise, ALargeArc};
  }
};

struct TPathFigure {
  TPointF Start;
  // A hollow figure is never filled; a closed one returns to Start.
  bool Filled = false;
  bool Closed = false;
  std::vector<TPathSegment> Segments;
};
using TPathGeometry = std::vector<TPathFigure>;

// A bitmap in the surface's own form: made once, drawn many times, dropped when the surface is recreated.
class TDeviceBitmap {
 public:
  virtual ~TDeviceBitmap() = default;
  int32_t Width = 0, Height = 0;
};

// Shapes are filled with Brush (unless clear) and outlined with Pen (unless clear); text uses Font and
// Brush. Everything passes through the current transform.
class TCanvas2D {
 public:
  virtual ~TCanvas2D() = default;

  TPen2D Pen;
  TBrush2D Brush;
  TFont Font;

  virtual void Clear(TColor AColor) = 0;
  virtual void Line(TPointF P1, TPointF P2) = 0;
  virtual void Rectangle(const TRectF& ARect) = 0;
  virtual void Ellipse(TPointF ACenter, float ARadiusX, float ARadiusY) = 0;
  // The filled figures of the geometry with Brush.
  virtual void FillPath(const TPathGeometry& AGeometry) = 0;
  // Every figure's outline with Pen.
  virtual void DrawPath(const TPathGeometry& AGeometry) = 0;
  const TMatrix2D& Transform() const { return FTransform; }
  virtual void SetTransform(const TMatrix2D& AMatrix) { FTransform = AMatrix; }
  // The text's top-left corner at (X, Y).
  virtual void TextOut(int32_t X, int32_t Y, const String& AText) = 0;
  virtual TSize TextExtent(const String& AText) = 0;
  // The distance from a line's top to its baseline in Font; the base takes four fifths of the line's height.
  virtual int32_t TextAscent();
  virtual void DrawBitmap(const TBitmap& ABitmap, const TRectF& ADest, float AOpacity) = 0;
  // The base keeps a copy and draws it with DrawBitmap; surfaces with their own image form override both.
  virtual std::unique_ptr<TDeviceBitmap> CreateDeviceBitmap(const TBitmap& ABitmap);
  // Stretched to ADest with linear interpolation.
  virtual void DrawDeviceBitmap(const TDeviceBitmap& ABitmap, const TRectF& ADest, float AOpacity);

 private:
  TMatrix2D FTransform;
};

// Writes every call as one line of text into Calls and measures text with fixed metrics: CharWidth per
// UTF-16 code unit, LineHeight per line.
class TRecordingCanvas2D : public TCanvas2D {
 public:
  std::vector<String> Calls;
  int32_t CharWidth = 8;
  int32_t LineHeight = 16;

  void Clear(TColor AColor) override;
  void Line(TPointF P1, TPointF P2) override;
  void Rectangle(const TRectF& ARect) override;
  void Ellipse(TPointF ACenter, float ARadiusX, float ARadiusY) override;
  void FillPath(const TPathGeometry& AGeometry) override;
  void DrawPath(const TPathGeometry& AGeometry) override;
  void SetTransform(const TMatrix2D& AMatrix) override;
  void TextOut(int32_t X, int32_t Y, const String& AText) override;
  TSize TextExtent(const String& AText) override;
  void DrawBitmap(const TBitmap& ABitmap, const TRectF& ADest, float AOpacity) override;
  std::unique_ptr<TDeviceBitmap> CreateDeviceBitmap(const TBitmap& ABitmap) override;

 private:
  String PenText() const;
  String BrushText() const;
};
