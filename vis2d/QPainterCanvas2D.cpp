// The drawing surface on QPainter.
#include "QPainterCanvas2D.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The length is passed along, so the text needs no terminator and may contain null characters.
QString ToQString(const String& S) { return QString::fromUtf16(S.data(), static_cast<qsizetype>(S.size())); }

QPointF Q(TPointF P) { return {P.X, P.Y}; }

// An arc from P0 to the segment's point on the ellipse the segment describes (the endpoint form of SVG),
// appended as line pieces; radii too small for the chord are scaled up, degenerate radii give a line.
void AppendArc(QPainterPath& APath, TPointF P0, const TPathSegment& S) {
  const double x1 = P0.X, y1 = P0.Y, x2 = S.Point.X, y2 = S.Point.Y;
  double rx = std::fabs(S.Radii.Width), ry = std::fabs(S.Radii.Height);
  if (rx == 0 || ry == 0 || (x1 == x2 && y1 == y2)) {
    APath.lineTo(x2, y2);
    return;
  }
  // The calculation moves to the ellipse's own axes: the origin is the middle of the chord and the
  // rotation is undone. There the start is (x1p, y1p) and the end is its mirror image (-x1p,
  // -y1p).
  const double phi = S.RotationDeg * std::numbers::pi / 180, c = std::cos(phi), s = std::sin(phi);
  const double dx = (x1 - x2) / 2, dy = (y1 - y2) / 2;
  const double x1p = c * dx + s * dy, y1p = -s * dx + c * dy;
  // Above 1 the chord is too long for the radii. From (0, 0) to (20, 0) with both radii 5, x1p is
  // -10 and lambda is 100 / 25 = 4, so the radii double to 10 and just reach.
  const double lambda = x1p * x1p / (rx * rx) + y1p * y1p / (ry * ry);
  if (lambda > 1) {
    rx *= std::sqrt(lambda);
    ry *= std::sqrt(lambda);
  }
  const double num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
  const double den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
  // After scaling up, the numerator is zero in theory but rounding can make it slightly negative;
  // max keeps the root from giving NaN.
  double k = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
  // On a screen with y down, clockwise is the direction of increasing angle.
  if (S.LargeArc == S.Clockwise) k = -k;
  // The centre is found in the ellipse's axes and then rotated and shifted back. The sign of k
  // chooses between the two ellipses that pass through both points.
  const double cxp = k * rx * y1p / ry, cyp = -k * ry * x1p / rx;
  const double cx = c * cxp - s * cyp + (x1 + x2) / 2, cy = s * cxp + c * cyp + (y1 + y2) / 2;
  const double t1 = std::atan2((y1p - cyp) / ry, (x1p - cxp) / rx);
  // The raw difference may run the wrong way round, so a full turn is added or taken off. From pi
  // to 0 it is -pi, which a clockwise arc turns into +pi.
  double dt = std::atan2((-y1p - cyp) / ry, (-x1p - cxp) / rx) - t1;
  if (S.Clockwise && dt < 0) dt += 2 * std::numbers::pi;
  if (!S.Clockwise && dt > 0) dt -= 2 * std::numbers::pi;
  // A full turn gets 64 pieces, so a half turn gets 32; a very short arc still gets 2.
  const int n = std::clamp(static_cast<int>(std::ceil(std::fabs(dt) / (2 * std::numbers::pi) * 64)), 2, 64);
  for (int i = 1; i < n; ++i) {
    const double t = t1 + dt * i / n;
    const double ex = rx * std::cos(t), ey = ry * std::sin(t);
    APath.lineTo(c * ex - s * ey + cx, s * ex + c * ey + cy);
  }
  // The last piece goes to the given end point, not a computed one, so rounding leaves no gap
  // before the next segment.
  APath.lineTo(x2, y2);
}

// A figure without segments counts as a polyline as well.
bool IsPolyline(const TPathFigure& F) {
  return std::all_of(F.Segments.begin(), F.Segments.end(),
                     [](const TPathSegment& S) { return S.Kind == TPathSegment::TKind::Line; });
}

// The closing edge is not part of the result; the drawing call that takes the points decides
// whether to close them.
QPolygonF PolygonOf(const TPathFigure& F) {
  QPolygonF p;
  p.reserve(static_cast<qsizetype>(F.Segments.size()) + 1);
  p << Q(F.Start);
  for (const TPathSegment& s : F.Segments) p << Q(s.Point);
  return p;
}

}  // namespace

QPainterPath PathOfFigure(const TPathFigure& F) {
  QPainterPath path(Q(F.Start));
  // A segment stores only its end, while an arc also needs its start, so the previous end is
  // carried along.
  TPointF last = F.Start;
  for (const TPathSegment& s : F.Segments) {
    if (s.Kind == TPathSegment::TKind::Line)
      path.lineTo(Q(s.Point));
    else
      AppendArc(path, last, s);
    last = s.Point;
  }
  if (F.Closed) path.closeSubpath();
  return path;
}

// Callers draw in units of 1/96 inch, and FScale takes these to device pixels: 144 pixels per inch
// give 1.5. Zero or a negative value counts as 96.
TQPainterCanvas2D::TQPainterCanvas2D(QPainter& APainter, int32_t APixelsPerInch)
    : FPainter(APainter), FScale(APixelsPerInch > 0 ? APixelsPerInch / 96.0 : 1.0) {
  Font.SetPixelsPerInch(APixelsPerInch > 0 ? APixelsPerInch : 96);
  FPainter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
  // This puts FScale into the painter before the first drawing call, even if no caller sets a
  // transform.
  SetTransform(TMatrix2D::Identity());
}

QColor TQPainterCanvas2D::ToQColor(TColor AColor, qreal AOpacity) {
  if (AColor == clNone) return Qt::transparent;
  const TColor c = ColorToRGB(AColor);
  // The red part is in the lowest byte and blue in the third, so 0xFF8000 becomes red 0, green
  // 128, blue 255.
  QColor q(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
  q.setAlphaF(static_cast<float>(std::clamp<qreal>(AOpacity, 0, 1)));
  return q;
}

void TQPainterCanvas2D::SelectPen() {
  if (Pen.Style == TPenStyle::psClear || Pen.Color == clNone) {
    FPainter.setPen(Qt::NoPen);
    return;
  }
  // The table is indexed by the pen style's number, so its order must match TPenStyle and a new
  // style needs an entry here.
  static constexpr Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                            Qt::DashDotDotLine, Qt::NoPen};
  QPen pen(ToQColor(Pen.Color), Pen.Width, styles[static_cast<size_t>(Pen.Style)], Qt::FlatCap, Qt::MiterJoin);
  FPainter.setPen(pen);
}

void TQPainterCanvas2D::SelectBrush() {
  if (Brush.Style == TBrushStyle::bsClear || Brush.Color == clNone)
    FPainter.setBrush(Qt::NoBrush);
  else
    FPainter.setBrush(ToQColor(Brush.Color, Brush.Opacity / 255.0));
}

// A font of 9 points becomes 12 units, since a point is 1/72 inch and a unit 1/96. The lower limit
// of 1 is there because Qt does not accept a pixel size of zero.
QFont TQPainterCanvas2D::CurrentFont() const {
  QFont f(ToQString(Font.Name()));
  // The size in points as DIPs; the painter's scale takes it to device pixels.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(Font.Size() * 96.0 / 72))));
  f.setBold(Font.HasStyle(TFontStyle::fsBold));
  f.setItalic(Font.HasStyle(TFontStyle::fsItalic));
  f.setUnderline(Font.HasStyle(TFontStyle::fsUnderline));
  f.setStrikeOut(Font.HasStyle(TFontStyle::fsStrikeOut));
  return f;
}

void TQPainterCanvas2D::Clear(TColor AColor) {
  FPainter.save();
  // Without the transform the rectangle covers the device in its own pixels, wherever the current
  // transform would put it.
  FPainter.resetTransform();
  // Source mode replaces the pixels instead of blending, so clNone makes the surface transparent
  // rather than leaving it unchanged.
  FPainter.setCompositionMode(QPainter::CompositionMode_Source);
  if (QPaintDevice* d = FPainter.device()) FPainter.fillRect(QRect(0, 0, d->width(), d->height()), ToQColor(AColor));
  FPainter.restore();
}

void TQPainterCanvas2D::Line(TPointF P1, TPointF P2) {
  SelectPen();
  FPainter.drawLine(Q(P1), Q(P2));
}

void TQPainterCanvas2D::Rectangle(const TRectF& R) {
  SelectPen();
  SelectBrush();
  // Normalizing accepts corners given in the opposite order.
  FPainter.drawRect(QRectF(QPointF(R.Left, R.Top), QPointF(R.Right, R.Bottom)).normalized());
}

void TQPainterCanvas2D::Ellipse(TPointF ACenter, float ARadiusX, float ARadiusY) {
  SelectPen();
  SelectBrush();
  FPainter.drawEllipse(Q(ACenter), ARadiusX, ARadiusY);
}

// Figures are filled one by one, so an overlap of two figures does not cut a hole; only a figure
// that crosses itself does, by the odd-even rule that both branches use.
void TQPainterCanvas2D::FillPath(const TPathGeometry& AGeometry) {
  FPainter.setPen(Qt::NoPen);
  SelectBrush();
  for (const TPathFigure& f : AGeometry) {
    if (!f.Filled) continue;
    if (IsPolyline(f))
      FPainter.drawPolygon(PolygonOf(f), Qt::OddEvenFill);
    else
      FPainter.drawPath(PathOfFigure(f));
  }
}

void TQPainterCanvas2D::DrawPath(const TPathGeometry& AGeometry) {
  SelectPen();
  // Without this the calls below would also fill the shapes with the brush left from earlier
  // drawing.
  FPainter.setBrush(Qt::NoBrush);
  for (const TPathFigure& f : AGeometry) {
    if (!IsPolyline(f))
      FPainter.drawPath(PathOfFigure(f));
    else if (f.Closed)
      FPainter.drawPolygon(PolygonOf(f));
    else
      FPainter.drawPolyline(PolygonOf(f));
  }
}

void TQPainterCanvas2D::SetTransform(const TMatrix2D& M) {
  TCanvas2D::SetTransform(M);
  // Qt applies the left matrix first, so M acts in drawing units and the scale comes last: with
  // FScale 1.5, a DX of 10 moves by 15 pixels. The base class keeps M without the scale.
  FPainter.setTransform(QTransform(M.M11, M.M12, M.M21, M.M22, M.DX, M.DY) * QTransform::fromScale(FScale, FScale));
}

void TQPainterCanvas2D::TextOut(int32_t X, int32_t Y, const String& AText) {
  const QFont f = CurrentFont();
  FPainter.setFont(f);
  FPainter.setPen(ToQColor(Font.Color()));
  const QString text = ToQString(AText);
  const QFontMetricsF m(f);
  // A solid brush paints a background behind the text, as wide as its advance and as high as the
  // font.
  if (Brush.Style == TBrushStyle::bsSolid && Brush.Color != clNone)
    FPainter.fillRect(QRectF(X, Y, m.horizontalAdvance(text), m.height()), ToQColor(Brush.Color, Brush.Opacity / 255.0));
  // Y is the top of the text while drawText expects the baseline, so the ascent is added.
  FPainter.drawText(QPointF(X, Y + m.ascent()), text);
}

TSize TQPainterCanvas2D::TextExtent(const String& AText) {
  const QFontMetricsF m(CurrentFont());
  const QString text = ToQString(AText);
  // Both sizes are rounded up so that the text is not larger than reported. They are in drawing
  // units, before FScale.
  return {static_cast<int32_t>(std::ceil(m.horizontalAdvance(text))), static_cast<int32_t>(std::ceil(m.height()))};
}

int32_t TQPainterCanvas2D::TextAscent() { return static_cast<int32_t>(std::ceil(QFontMetricsF(CurrentFont()).ascent())); }

namespace {

class TQImageBitmap : public TDeviceBitmap {
 public:
  explicit TQImageBitmap(QImage AImage) : Image(std::move(AImage)) {
    Width = Image.width();
    Height = Image.height();
  }
  QImage Image;
};

}  // namespace

std::unique_ptr<TDeviceBitmap> TQPainterCanvas2D::CreateDeviceBitmap(const TBitmap& B) {
  // An empty bitmap gives a null image, which DrawDeviceBitmap later skips.
  if (B.Width() <= 0 || B.Height() <= 0) return std::make_unique<TQImageBitmap>(QImage());
  // This image only refers to the bitmap's rows. The row length is passed because rows may be
  // padded beyond Width times the pixel size.
  const QImage view(B.ScanLine(0), B.Width(), B.Height(), B.BytesPerLine(),
                    B.PixelFormat() == TPixelFormat::pf32bit ? QImage::Format_ARGB32 : QImage::Format_BGR888);
  // The conversion copies, so the device bitmap outlives the bitmap's pixels.
  return std::make_unique<TQImageBitmap>(view.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void TQPainterCanvas2D::DrawDeviceBitmap(const TDeviceBitmap& ABitmap, const TRectF& D, float AOpacity) {
  const auto* b = dynamic_cast<const TQImageBitmap*>(&ABitmap);
  // A bitmap of another canvas class has no QImage here, so the base class draws it.
  if (!b) return TCanvas2D::DrawDeviceBitmap(ABitmap, D, AOpacity);
  if (b->Image.isNull()) return;
  // The opacity and the render hint hold for this image only; restore brings back the former
  // values.
  FPainter.save();
  FPainter.setOpacity(std::clamp(AOpacity, 0.0f, 1.0f));
  FPainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  FPainter.drawImage(QRectF(QPointF(D.Left, D.Top), QPointF(D.Right, D.Bottom)), b->Image);
  FPainter.restore();
}

void TQPainterCanvas2D::DrawBitmap(const TBitmap& B, const TRectF& D, float AOpacity) {
  if (B.Width() <= 0 || B.Height() <= 0) return;
  // The image borrows the bitmap's pixels without copying and lives only during this call. For
  // repeated drawing, CreateDeviceBitmap saves the format conversion each time.
  const QImage image(B.ScanLine(0), B.Width(), B.Height(), B.BytesPerLine(),
                     B.PixelFormat() == TPixelFormat::pf32bit ? QImage::Format_ARGB32 : QImage::Format_BGR888);
  FPainter.save();
  FPainter.setOpacity(std::clamp(AOpacity, 0.0f, 1.0f));
  FPainter.drawImage(QRectF(QPointF(D.Left, D.Top), QPointF(D.Right, D.Bottom)), image);
  FPainter.restore();
}
