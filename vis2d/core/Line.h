// Straight lines between two points of the plane, stroked with the style's border, and their two line-end
// markers: figures drawn in pixels along the line's screen direction, pulling the line back by their inset;
// in SVG shared marker definitions.
#pragma once

#include <memory>

#include "Geometry.h"
#include "LineEndMarkers.h"

class TLine;

class TLineEndMarkerDrawable : public TDrawable {
 public:
  TLineEndMarkerDrawable(TDiagramHost* ACtl, TView2D* AView);
  String ClassName() const override { return u"TLineEndMarkerDrawable"; }

  TLineEndMarker Kind() const { return FLineEndMarker; }
  void SetKind(TLineEndMarker AValue);
  bool Filled() const { return FFilled; }
  void SetFilled(bool AValue);
  // The end's diagram point and the screen direction (radians, y down) in which the line runs into it; both
  // are taken from the line before each use.
  TPointD Point() const { return FPoint; }
  void SetPoint(TPointD AValue);
  double Angle() const { return FAngle; }
  void SetAngle(double AValue);
  // Scales across (X) and along (Y) the line.
  double SizeX() const { return FSizeX; }
  void SetSizeX(double AValue);
  double SizeY() const { return FSizeY; }
  void SetSizeY(double AValue);
  double Size() const { return FSizeX; }
  // Both scales, one change.
  void SetSize(double AValue);
  // The outline's width in pixels; the line's border width before each use.
  int32_t Width() const { return FWidth; }
  void SetWidth(int32_t AValue);
  TColor Color() const { return FColor; }
  void SetColor(TColor AValue);
  // Drawn in the line's border colour instead of Color.
  bool LineColor() const { return FLineColor; }
  void SetLineColor(bool AValue);
  TLine* Line() const { return FLine; }
  void SetLine(TLine* AValue) { FLine = AValue; }

  // Point, Angle and Width from the line, without notification; nothing without a line.
  void UpdateFromLine();
  // The pixels by which the line is pulled back at this end (negative: lengthened).
  double Inset() const;
  // The line's border colour with LineColor (and a line), else Color.
  TColor DrawColor() const;
  // The id of this marker's shared definition in a diagram document; empty for none, without a line, or on a
  // writer that keeps no marker definitions.
  String SvgMarkerID(TSVGBuilder& ABuilder);

  // Kind, Point, Angle, the sizes, Width and Color from another marker, without notification; other sources
  // are refused.
  void Assign(const TPersistent* Source) override;
  // The figure in DrawColor, turned along the line and moved to its end.
  void Draw() override;
  // The line writes the marker's reference; the marker writes no element of its own.
  void WriteSVG(TSVGBuilder& ABuilder) override {}
  // The base keys, "shape", "filled", "sizex", "sizey", "size", "linewidth", "color", "linecolor".
  void Configure(const TQuorbexStructure& ASettings) override;

 private:
  TLineEndMarker FLineEndMarker = TLineEndMarker::lemNone;
  bool FFilled = true;
  TPointD FPoint;
  double FAngle = 0;
  double FSizeX = 4;
  double FSizeY = 4;
  int32_t FWidth = 1;
  TColor FColor = clNavy;
  bool FLineColor = true;
  TLine* FLine = nullptr;
};

class TLine : public TGeometry {
 public:
  TLine(TDiagramHost* ACtl, TView2D* AView);
  ~TLine() override;
  String ClassName() const override { return u"TLine"; }

  TPointD Start() const { return FStart; }
  void SetStart(TPointD AValue);
  TPointD End() const { return FEnd; }
  void SetEnd(TPointD AValue);
  double DX() const { return FEnd.X - FStart.X; }
  double DY() const { return FEnd.Y - FStart.Y; }
  TLineEndMarkerDrawable& StartMarker() const { return *FStartMarker; }
  // Assigns into the owned marker.
  void SetStartMarker(const TLineEndMarkerDrawable& AValue) { FStartMarker->Assign(&AValue); }
  TLineEndMarkerDrawable& EndMarker() const { return *FEndMarker; }
  void SetEndMarker(const TLineEndMarkerDrawable& AValue) { FEndMarker->Assign(&AValue); }

  // The canvas points P of Start and Q of End, and P2, Q2 pulled back from them by the markers' insets,
  // never past the midpoint.
  void CanvasEnds(TPointD& P, TPointD& Q, TPointD& P2, TPointD& Q2) const;

  // The shortened segment, then the two markers.
  void Draw() override;
  // One line element with the markers' references and the unshortened ends as "qbd:" attributes.
  void WriteSVG(TSVGBuilder& ABuilder) override;
  // The geometry's keys, then "start" and "end" (vectors of two components only).
  void Configure(const TQuorbexStructure& ASettings) override;
  // With "start" and "end", the markers' references.
  std::unique_ptr<TQuorbexReference> CreateReference() const override;

 private:
  TPointD FStart, FEnd;
  std::unique_ptr<TLineEndMarkerDrawable> FStartMarker, FEndMarker;

  friend class TLineEndMarkerDrawable;
  // The direction of the line on the screen in pixels.
  TPointD PixelDirection() const { return PixelExtent(DX(), DY()); }
};
