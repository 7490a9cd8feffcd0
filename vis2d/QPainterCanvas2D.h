// The 2D engine's drawing surface on a QPainter (a widget's or an image's): canvas coordinates in DIPs, scaled
// by PPI/96, antialiased.
#pragma once

#include <QPainter>

#include "Canvas2D.h"

class TQPainterCanvas2D : public TCanvas2D {
 public:
  // The painter is borrowed for the canvas's lifetime.
  TQPainterCanvas2D(QPainter& APainter, int32_t APixelsPerInch);

  void Clear(TColor AColor) override;
  void Line(TPointF P1, TPointF P2) override;
  void Rectangle(const TRectF& ARect) override;
  void Ellipse(TPointF ACenter, float ARadiusX, float ARadiusY) override;
  void FillPath(const TPathGeometry& AGeometry) override;
  void DrawPath(const TPathGeometry& AGeometry) override;
  void SetTransform(const TMatrix2D& AMatrix) override;
  void TextOut(int32_t X, int32_t Y, const String& AText) override;
  TSize TextExtent(const String& AText) override;
  int32_t TextAscent() override;
  void DrawBitmap(const TBitmap& ABitmap, const TRectF& ADest, float AOpacity) override;
  // A premultiplied QImage, drawn with smooth scaling.
  std::unique_ptr<TDeviceBitmap> CreateDeviceBitmap(const TBitmap& ABitmap) override;
  void DrawDeviceBitmap(const TDeviceBitmap& ABitmap, const TRectF& ADest, float AOpacity) override;

  // A platform colour (system colours resolved) as a Qt colour.
  static QColor ToQColor(TColor AColor, qreal AOpacity = 1);

 private:
  QPainter& FPainter;
  double FScale;

  void SelectPen();
  void SelectBrush();
  QFont CurrentFont() const;
};

// A figure as a Qt path: straight segments as lines, elliptic arcs (given by their end points, as in SVG) as
// short line pieces along the ellipse.
QPainterPath PathOfFigure(const TPathFigure& AFigure);
