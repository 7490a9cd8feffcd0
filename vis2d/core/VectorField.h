// A plane vector field as one arrow per sample: a fixed arrow polygon with a scale-and-rotation kept per sample,
// recomputed when the samples or the scaling change, so painting only sets a transform per arrow.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "ElementStyle.h"

class TVectorField : public TDrawable {
 public:
  struct TVectorFieldElement {
    TPointD Position, Vector;
    static TVectorFieldElement Create(TPointD APosition, TPointD AVector) { return {APosition, AVector}; }
  };

  // Behind the axes; arrows without an outline.
  TVectorField(TDiagramHost* ACtl, TView2D* AView);
  ~TVectorField() override;
  String ClassName() const override { return u"TVectorField"; }

  // The arrow in DIPs, y down: 20 long pointing up, its middle at the origin.
  static const std::vector<TPointF>& ArrowPolygon();

  void BeginAddVector() {}
  // Vectors of length at most 1e-12 are ignored; no matrix update and no notification until EndAddVector.
  void AddVector(TPointD APosition, TPointD AVector);
  void EndAddVector();
  void Clear();
  const std::vector<TVectorFieldElement>& Vectors() const { return FVectors; }
  const std::vector<TMatrix2D>& Matrices() const { return FMatrices; }
  double MaxMagnitude() const { return FMaxMag; }
  bool UseMagnitude() const { return FUseMag; }
  void SetUseMagnitude(bool AValue);
  double ArrowScale() const { return FArrowScale; }
  // Negative and NaN values are ignored.
  void SetArrowScale(double AValue);
  TElementStyle& Style() const { return *FStyle; }
  TElementStyle* StyleObject() const override { return FStyle.get(); }
  void SetStyle(const TElementStyle& AValue) { FStyle->Assign(&AValue); }

  // Nothing while the matrices are stale; the transform is identity afterwards in any case.
  void Draw() override;
  // The shared symbol "vf-arrow" and a group of class "vector-field" with one use per sample.
  void WriteSVG(TSVGBuilder& ABuilder) override;
  // The base keys, "arrowscale", "usemagnitude"; then the style's keys.
  void Configure(const TQuorbexStructure& ASettings) override;

 private:
  std::optional<TPathGeometry> FArrow;
  std::vector<TVectorFieldElement> FVectors;
  std::vector<TMatrix2D> FMatrices;
  double FMaxMag = 0;
  bool FUseMag = true;
  std::unique_ptr<TElementStyle> FStyle;
  double FArrowScale = 1;

  void UpdateMatrices();
  // The arrow's scale for an element: ArrowScale, times its share of the largest length when so set.
  double ArrowFactor(const TVectorFieldElement& AElement, double AMaxMag) const;
  // The screen rotation (clockwise degrees) that turns the upward arrow along the element's vector.
  static double ArrowAngle(const TVectorFieldElement& AElement);
};
