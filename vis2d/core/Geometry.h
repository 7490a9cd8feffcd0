// The plane shapes the language places in a diagram: the base with its owned style, the rectangle (rotated
// about its lower-left corner), the circle (an ellipse when the axes are scaled differently) and the polygon.
#pragma once

#include <memory>
#include <vector>

#include "ElementStyle.h"

class TGeometry : public TDrawable {
 public:
  TGeometry(TDiagramHost* ACtl, TView2D* AView);
  ~TGeometry() override;
  String ClassName() const override { return u"TGeometry"; }

  TElementStyle& Style() const { return *FStyle; }
  // Assigns into the owned style.
  void SetStyle(const TElementStyle& AValue) { FStyle->Assign(&AValue); }

  // The base keys, then the same structure to the style.
  void Configure(const TQuorbexStructure& ASettings) override;

 protected:
  // The object and its style under the shape's own name.
  void SetShapeName(const String& AName);
  // A diagram extent in canvas pixels: × canvas width / view x span and × canvas height / view y span, the
  // value itself along an axis whose span is 0.
  TPointD PixelExtent(double AX, double AY) const;

 private:
  std::unique_ptr<TElementStyle> FStyle;
};

// A rectangle of the plane: Top is the lower y, so (Left, Top) is the lower-left corner, the rotation's pivot.
class TRectangle : public TGeometry {
 public:
  TRectangle(TDiagramHost* ACtl, TView2D* AView);
  String ClassName() const override { return u"TRectangle"; }

  const TRectD& Rect() const { return FRect; }
  void SetRect(const TRectD& AValue);
  // Counter-clockwise, radians.
  double Angle() const { return FRotAngle; }
  void SetAngle(double AValue);

  void Draw() override;
  // A rect with a non-negative height; rotated about the same pivot as on the canvas.
  void WriteSVG(TSVGBuilder& ABuilder) override;
  // "top", "left", "right", "bottom" (one side each, the others kept) and "rotation".
  void Configure(const TQuorbexStructure& ASettings) override;

 private:
  TRectD FRect;
  double FRotAngle = 0;
};

class TCircle : public TGeometry {
 public:
  TCircle(TDiagramHost* ACtl, TView2D* AView);
  String ClassName() const override { return u"TCircle"; }

  TPointD Center() const { return FCenter; }
  void SetCenter(TPointD AValue);
  // Diagram units.
  double Radius() const { return FRadius; }
  void SetRadius(double AValue);
  // The radii in canvas pixels.
  TPointD PixelRadii() const { return PixelExtent(FRadius, FRadius); }

  void Draw() override;
  // A circle when the pixel radii are equal, else an ellipse.
  void WriteSVG(TSVGBuilder& ABuilder) override;
  // "position" (only a vector of two components) and "radius".
  void Configure(const TQuorbexStructure& ASettings) override;

 private:
  TPointD FCenter;
  double FRadius = 1.0;
};

class TPolygon : public TGeometry {
 public:
  TPolygon(TDiagramHost* ACtl, TView2D* AView);
  String ClassName() const override { return u"TPolygon"; }

  const std::vector<TPointD>& Points() const { return FPoints; }
  // Copies the vertices and always fires a change.
  void SetPoints(const std::vector<TPointD>& AValue);

  // Only with more than two vertices and a fill or a border; nothing when a vertex cannot be mapped.
  void Draw() override;
  // A polygon through every vertex, whatever their number.
  void WriteSVG(TSVGBuilder& ABuilder) override;
  // "vertices": a point list.
  void Configure(const TQuorbexStructure& ASettings) override;

 private:
  std::vector<TPointD> FPoints;
};
