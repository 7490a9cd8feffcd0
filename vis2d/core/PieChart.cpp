// The pie chart.
#include "PieChart.h"

#include <cmath>
#include <numbers>

#include "DrawableConverters.h"
#include "SVGBuilder.h"
#include "View2D.h"
#include "qbcolors.h"

namespace {

// Shares and the start angle are held as fractions of a turn and become radians through this
// factor.
constexpr double Turn = 2 * std::numbers::pi;

// The canvas moved by a slice's displacement while it lives, back to identity afterwards in any case.
struct TDisplacedCanvas {
  TCanvas2D& Canvas;
  bool Active;
  TDisplacedCanvas(TCanvas2D& ACanvas, bool AActive, TPointD AOffset) : Canvas(ACanvas), Active(AActive) {
    if (Active) Canvas.SetTransform(TMatrix2D::Translation(static_cast<float>(AOffset.X), static_cast<float>(AOffset.Y)));
  }
  ~TDisplacedCanvas() {
    // Resets to identity rather than to the transform found before, so two displacements must not
    // be nested on one canvas: the inner one's end would also drop the outer offset.
    if (Active) Canvas.SetTransform(TMatrix2D::Identity());
  }
  TDisplacedCanvas(const TDisplacedCanvas&) = delete;
  TDisplacedCanvas& operator=(const TDisplacedCanvas&) = delete;
};

}  // namespace

TPieChart::TPieChart(TDiagramHost* ACtl, TView2D* AView) : TCategoryChart(ACtl, AView) {
  FChartTypeName = FName = u"Pie chart";
  FLabelVisible = true;
  FValueLabelVisible = true;
  // Label positions have two units, told apart in LabelPoint: below 1 a fraction of the radius,
  // from 1 on pixels beyond the rim. So labels start inside the slice at 0.8 of the radius and
  // values 10 pixels outside.
  FLabelPosition = 0.8;
  FValueLabelPosition = 10;
  FDetailsOptionsFrmClass = u"TVis2D_PieChartSettingsFrm";
}

TCategoryElement& TPieChart::AddCategory(const String& ALabel, double AValue) {
  TCategoryElement& e = TCategoryChart::AddCategory(ALabel, AValue);
  const int32_t n = Slices().Count();
  // The hue advances by 30 degrees with the count: 150 for n = 1, 180 for n = 2. It repeats after
  // twelve slices.
  e.Style().SetColor(TRGB(THSV((n * 30 + 120) % 360, 0.28, 0.88)));
  return e;
}

void TPieChart::SetOrigin(TPointD AValue) {
  // An equal value returns before Changed, so setting the same origin again raises no
  // notification; the radius and start angle setters do likewise.
  if (FOrigin.X == AValue.X && FOrigin.Y == AValue.Y) return;
  FOrigin = AValue;
  Changed();
}

void TPieChart::SetRadius(double AValue) {
  if (FRadius == AValue) return;
  FRadius = AValue;
  Changed();
}

void TPieChart::SetStartAngle(double AValue) {
  if (FStartAngle == AValue) return;
  FStartAngle = AValue;
  Changed();
}

// Gives one entry per slice, in slice order, because the callers index the result by slice number.
// Negative values count as zero in the sum and in their own share: 3, -1, 1 yields 0.75, 0, 0.25.
// Without a positive value every share is 0 and no slice is drawn.
std::vector<double> TPieChart::Shares() const {
  double sum = 0;
  for (int32_t i = 0; i < Slices().Count(); ++i) sum += std::max(0.0, Slices().Item(i).Value());
  std::vector<double> r;
  for (int32_t i = 0; i < Slices().Count(); ++i) {
    const double v = Slices().Item(i).Value();
    // A lone positive value is divided by itself and gives exactly 1, which the whole-turn
    // branches in Draw and WriteSVG test for.
    r.push_back(sum > 0 && v > 0 ? v / sum : 0);
  }
  return r;
}

TPointD TPieChart::PixelRadii() const {
  const TRect c = FCtl->CanvasRect();
  const double xspan = FView->XSpan(), yspan = FView->YSpan();
  // The two axes are scaled separately, so the pie becomes an ellipse when they differ in pixels
  // per unit. A radius of 2 on a span of 10 across 500 pixels gives 100. A zero span would divide
  // by zero, so the radius is then taken as pixels.
  return {xspan != 0 ? FRadius * c.Right / xspan : FRadius, yspan != 0 ? FRadius * c.Bottom / yspan : FRadius};
}

std::vector<TPieChart::TSlice> TPieChart::SliceGeometry() const {
  std::vector<TSlice> r;
  double a = FStartAngle;
  for (const double share : Shares()) {
    // With start angle 0 and shares 0.75 and 0.25, the first slice runs from 0 to 1.5π with its
    // middle at 0.75π, and the second from there to 2π. A zero share leaves the running angle
    // where it was.
    TSlice s{share, Turn * a, Turn * (a + share), Turn * (a + share / 2), {}};
    a += share;
    r.push_back(s);
  }
  for (int32_t i = 0; i < Slices().Count(); ++i) {
    // The displacement is a fraction of the radius and pushes the slice outward along its middle
    // angle. The vertical part is negated because pixel y grows downwards.
    const double d = Slices().Item(i).Style().Displacement() * FRadius;
    r[static_cast<size_t>(i)].Offset = {FView->ScaleX(d * std::cos(r[static_cast<size_t>(i)].Phi)),
                                        -FView->ScaleY(d * std::sin(r[static_cast<size_t>(i)].Phi))};
  }
  return r;
}

// Returns the top left corner of a text box of AW by AH pixels, placed along the direction APhi.
TPointD TPieChart::LabelPoint(double APhi, double P, double AW, double AH) const {
  const TPointD dir = DirectionVector(APhi);
  if (P >= 1) {
    const TPointD a = FCtl->SpaceToCanvas(FOrigin + FRadius * dir);
    // The box is moved outward by half its size plus P. For a 40 by 12 text at angle 0 with P = 10
    // the offset is (10, -6): the left edge is 10 pixels from the rim and the text is centred on
    // it vertically. At a quarter turn it is (-20, -22), so the bottom edge is 10 pixels above the
    // rim.
    return {a.X + std::nearbyint(dir.X * (AW / 2 + P) - AW / 2), a.Y + std::nearbyint(-AH / 2 - dir.Y * (AH / 2 + P))};
  }
  const TPointD a = FCtl->SpaceToCanvas(FOrigin + P * FRadius * dir);
  return {a.X - AW / 2, a.Y - AH / 2};
}

// Unlike LabelPoint this returns the middle of the text, unrounded, since the SVG text is anchored
// there. The extents matter only for P >= 1.
TPointD TPieChart::SvgLabelPoint(const TViewBox& AViewBox, double APhi, double P, double AW, double AH) const {
  const TPointD dir = DirectionVector(APhi);
  if (P >= 1) {
    const TPointD a = FCtl->SpaceToSvg(AViewBox, FOrigin + FRadius * dir);
    return {a.X + dir.X * (AW / 2 + P), a.Y - dir.Y * (AH / 2 + P)};
  }
  return FCtl->SpaceToSvg(AViewBox, FOrigin + P * FRadius * dir);
}

void TPieChart::Draw() {
  TCanvas2D* canvas = Canvas();
  if (!canvas) return;
  const std::vector<TSlice> geometry = SliceGeometry();
  const TPointD radii = PixelRadii();
  const TSizeF arcRadii{static_cast<float>(radii.X), static_cast<float>(radii.Y)};
  for (int32_t i = 0; i < Slices().Count(); ++i) {
    const TSlice& g = geometry[static_cast<size_t>(i)];
    // Written as a negation so that a share that is not a number is skipped too.
    if (!(g.Share > 0)) continue;
    TPointF centre, from, to, half;
    // If one of these points cannot be converted, the slice is left out and the others are still
    // drawn.
    if (!FCtl->TrySpaceToD2d1(FOrigin, centre) ||
        !FCtl->TrySpaceToD2d1(FOrigin + FRadius * DirectionVector(g.T0), from) ||
        !FCtl->TrySpaceToD2d1(FOrigin + FRadius * DirectionVector(g.T1), to) ||
        !FCtl->TrySpaceToD2d1(FOrigin + FRadius * DirectionVector(g.T0 + Turn / 2), half))
      continue;
    TPathFigure f;
    f.Start = centre;
    f.Filled = f.Closed = true;
    f.Segments.push_back(TPathSegment::LineTo(from));
    // Counter-clockwise on the screen; a whole turn as two halves, since an arc from a point to itself is empty.
    if (g.Share >= 1) {
      f.Segments.push_back(TPathSegment::ArcTo(half, arcRadii, 0, false, false));
      f.Segments.push_back(TPathSegment::ArcTo(from, arcRadii, 0, false, false));
    } else {
      // Two arcs join the same end points; from half a turn on the long one is needed, for
      // instance for a share of 0.75.
      f.Segments.push_back(TPathSegment::ArcTo(to, arcRadii, 0, false, g.Share >= 0.5));
    }
    const TElementStyle& style = Slices().Item(i).Style();
    style.ApplyTo(*canvas);
    // The path is computed undisplaced and moved by the transform. The guard ends with this pass
    // of the loop, so the next slice starts unmoved.
    const TDisplacedCanvas displaced(*canvas, style.Displacement() != 0, g.Offset);
    canvas->FillPath({f});
    // The outline comes after the fill, which would otherwise cover the inner half of the border.
    canvas->DrawPath({f});
  }
  // Labels get a second pass, so that a later slice cannot paint over the text of an earlier one.
  for (int32_t i = 0; i < Slices().Count(); ++i) {
    const TSlice& g = geometry[static_cast<size_t>(i)];
    if (g.Share > 0 && (FLabelVisible || FValueLabelVisible)) DrawLabels(*canvas, Slices().Item(i), g);
  }
  TCategoryChart::Draw();
}

void TPieChart::DrawLabels(TCanvas2D& ACanvas, const TCategoryElement& ASlice, const TSlice& AGeometry) {
  const TDisplacedCanvas displaced(ACanvas, ASlice.Style().Displacement() != 0, AGeometry.Offset);
  ACanvas.Font.Assign(FontOrControls(FLabelFont));
  ACanvas.Brush.Style = TBrushStyle::bsClear;
  const TPointD radii = PixelRadii();
  // Compares with the diameters of the whole disc, not with the slice, and applies to outside
  // labels as well.
  const auto fits = [&](TSize E) { return !(2 * radii.X < E.cx || 2 * radii.Y < E.cy); };
  if (FLabelVisible) {
    const TSize e = ACanvas.TextExtent(ASlice.Label());
    // A label wider or higher than the disc leaves out both texts of the slice.
    if (!fits(e)) return;
    const TPointD p = LabelPoint(AGeometry.Phi, FLabelPosition, e.cx, e.cy);
    TextOutAt(ASlice.Label(), p.X, p.Y);
  }
  if (FValueLabelVisible) {
    // Without a value font the label font set above stays in force.
    if (FValueFont) ACanvas.Font.Assign(*FValueFont);
    const String text = ValueLabelText(ASlice.Value());
    const TSize e = ACanvas.TextExtent(text);
    // The label is already drawn here, so just the value text is dropped.
    if (!fits(e)) return;
    const TPointD p = LabelPoint(AGeometry.Phi, FValueLabelPosition, e.cx, e.cy);
    TextOutAt(text, p.X, p.Y);
  }
}

void TPieChart::WriteSVG(TSVGBuilder& B) {
  const std::vector<TSlice> geometry = SliceGeometry();
  const TPointD radii = PixelRadii();
  const TPointD c = FCtl->SpaceToSvg(B.ViewBox, FOrigin);
  for (int32_t i = 0; i < Slices().Count(); ++i) {
    const TSlice& g = geometry[static_cast<size_t>(i)];
    if (!(g.Share > 0)) continue;
    const TElementStyle& style = Slices().Item(i).Style();
    TTag t = B.Sector(c, radii.X, radii.Y, g.T0, g.T1);
    if (g.Share >= 1) {
      // A whole turn as two half arcs: the sector to the opposite point, then the arc back.
      String d = B.Sector(c, radii.X, radii.Y, g.T0, g.T0 + Turn / 2).AttribValue(u"d");
      const String back = B.Arc(c, radii.X, radii.Y, g.T0 + Turn / 2, g.T0).AttribValue(u"d");
      // Depends on how the builder spaces its path text: the sector loses its last two characters,
      // the arc everything before its first blank, and the joined path is closed again here. A
      // change of that format must be matched in this line.
      d = d.substr(0, d.size() - 2) + back.substr(back.find(u' ')) + u" Z";
      t = B.Path(d);
    }
    t = style.WithAttributes(t.Class(u"slice"));
    // Slices are written in place and moved by a transform attribute, as Draw does with the
    // canvas.
    if (style.Displacement() != 0) t = t.Transform(TTransform::Translation(g.Offset));
    t.Append();
  }
  for (int32_t i = 0; i < Slices().Count(); ++i) {
    const TSlice& g = geometry[static_cast<size_t>(i)];
    if (g.Share > 0 && (FLabelVisible || FValueLabelVisible)) WriteLabelsSVG(B, Slices().Item(i), g);
  }
  TCategoryChart::WriteSVG(B);
}

void TPieChart::WriteLabelsSVG(TSVGBuilder& B, const TCategoryElement& ASlice, const TSlice& AGeometry) {
  const bool displaced = ASlice.Style().Displacement() != 0;
  if (displaced) B.BeginGroup().Transform(TTransform::Translation(AGeometry.Offset)).Append();
  TCanvas2D* canvas = Canvas();
  // Outside labels are measured on the canvas; the fit test is the canvas's alone.
  const auto extent = [&](const std::unique_ptr<TFont>& AFont, const String& AText, double P) {
    // A zero size is enough inside the disc, where the text is centred on its point. Without a
    // canvas an outside text gets no allowance for its size: at angle 0 with P = 10, a 40 pixel
    // wide text is centred 10 pixels from the rim instead of 30. Measuring leaves the canvas's
    // font changed.
    if (P < 1 || !canvas) return TSize{};
    canvas->Font.Assign(FontOrControls(AFont));
    return canvas->TextExtent(AText);
  };
  const auto text = [&](const String& AText, double P, const std::unique_ptr<TFont>& AFont, const char16_t* AClass) {
    const TSize e = extent(AFont, AText, P);
    const TFont& font = SvgFont(AFont.get());
    const TPointD at = SvgLabelPoint(B.ViewBox, AGeometry.Phi, P, e.cx, e.cy);
    // SVG places text by its baseline, so the vertical middle is converted first; the anchor
    // centres it horizontally.
    B.Text(at.X, SvgBaselineY(at.Y, TVerticalAlignment::taVerticalCenter, &font), AText)
        .Class(AClass)
        .Font(&font)
        .TextAnchor(u"middle")
        .Append();
  };
  if (FLabelVisible) text(ASlice.Label(), FLabelPosition, FLabelFont, u"category-label");
  if (FValueLabelVisible) text(ValueLabelText(ASlice.Value()), FValueLabelPosition, FValueFont, u"value-label");
  // Tested with the same flag as the opening, so that the group is closed exactly when it was
  // begun.
  if (displaced) B.EndGroup().Append();
}

void TPieChart::Configure(const TQuorbexStructure& ASettings) {
  TCategoryChart::Configure(ASettings);
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    const TQuorbexObject& v = *m.Value;
    if (m.Name == u"startangle") {
      // In turns, counter-clockwise from the right: 0.25 lets the first slice begin at the top.
      SetStartAngle(ConfigReal(v));
    } else if (m.Name == u"x") {
      // Keeps the other coordinate, so "x" and "y" can be given alone. Together with "position",
      // whichever is visited last wins.
      SetOrigin({ConfigReal(v), FOrigin.Y});
    } else if (m.Name == u"y") {
      SetOrigin({FOrigin.X, ConfigReal(v)});
    } else if (m.Name == u"position") {
      const TRealVector p = ConfigVector(v);
      // A vector of another dimension is ignored and the origin stays as it was.
      if (p.Dimension() == 2) SetOrigin({static_cast<double>(p[0]), static_cast<double>(p[1])});
    } else if (m.Name == u"radius") {
      SetRadius(ConfigReal(v));
    }
  });
}
