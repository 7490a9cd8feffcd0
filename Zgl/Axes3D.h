// The coordinate system of a 3D view: three axes drawn as thin cylinders with number labels, and grids in the
// coordinate planes (any number of them).
#pragma once

#include <vector>

#include "Canvas2D.h"
#include "GeometricObject3D.h"
#include "SceneFit.h"

class TCylinder;
class TTextRect;

class TGrid : public TGeometricObject3D {
 public:
  explicit TGrid(TSceneHost* ACtl);
  String ClassName() const override { return u"TGrid"; }
  double XMin() const { return FXMin; }
  void SetXMin(double AValue);
  double XMax() const { return FXMax; }
  void SetXMax(double AValue);
  double XDelta() const { return FXDelta; }
  // Only a value above zero is taken.
  void SetXDelta(double AValue);
  double YMin() const { return FYMin; }
  void SetYMin(double AValue);
  double YMax() const { return FYMax; }
  void SetYMax(double AValue);
  double YDelta() const { return FYDelta; }
  void SetYDelta(double AValue);
  int32_t Index = 0;
  // The lines each way: Floor((max − min)/Δ + 1e−3) + 1, none when the quotient is negative.
  int32_t XLineCount() const;
  int32_t YLineCount() const;
  // The line ends as Setup uploads them: the x-lines, then the y-lines.
  std::vector<GLfloat3> Vertices() const;
  int32_t Count() const { return FCount; }

  void Draw(double AGlobalTime) override;
  void Setup() override;
  void DataChanged() override;
  void FreeGLResources() override;
  void ResetGLHandles() override;
  // The base keys, then "umin", "umax", "vmin", "vmax", "ustep", "vstep".
  void Configure(const TQuorbexStructure& ASettings) override;

 private:
  uint32_t FVertexData = 0;
  int32_t FCount = 0;
  uint32_t FVAO = 0;
  double FXMin = 0, FXMax = 10, FXDelta = 1, FYMin = 0, FYMax = 10, FYDelta = 1;
  void Set(double& AField, double AValue);
};

namespace zgl {

class TAxis : public TGeometricObject3D {
 public:
  explicit TAxis(TSceneHost* ACtl);
  String ClassName() const override { return u"TAxis"; }
  TCylinder* Cylinder() const { return FCylinder; }
  bool Labels() const { return FLabels; }
  void SetLabels(bool AValue);
  const TFont& LabelFont() const { return FLabelFont; }
  void SetLabelFont(const TFont& AValue) { FLabelFont.Assign(AValue); }
  TFont& EditLabelFont() { return FLabelFont; }
  double LabelDelta() const { return FLabelDelta; }
  // Only a value above zero is taken.
  void SetLabelDelta(double AValue);
  double NegativeLength() const { return FNegativeLength; }
  // A negative value is ignored.
  void SetNegativeLength(double AValue);
  double Length() const { return FLength; }
  void SetLength(double AValue);
  double Radius() const { return FRadius; }
  // Only a value above zero is taken.
  void SetRadius(double AValue);
  const String& LabelFormat() const { return FLabelFormat; }
  void SetLabelFormat(const String& AValue);
  int32_t Index = 0;
  // "x", "y", "z" for 0, 1, 2; else empty.
  String AxisName() const;
  // The value by the number pattern in invariant form, with U+2212 for the minus sign; −0 reads as 0 does.
  static String FormatAxisLabel(const String& AFormat, double AValue);

  TColor GetColor() const override;
  void SetColor(TColor AValue) override;
  void Setup() override;
  // Always sets up again.
  void DataChanged() override { Setup(); }
  void ProjectionChanged() override;
  // The base keys, then the label, length, radius and label-font keys.
  void Configure(const TQuorbexStructure& ASettings) override;
  // The base reference with "cylinder".
  std::unique_ptr<TQuorbexReference> CreateReference() const override;

 private:
  TCylinder* FCylinder = nullptr;
  bool FLabels = true;
  TFont FLabelFont;
  double FLabelDelta = 1.0;
  double FNegativeLength = 0;
  double FLength = 10.0;
  double FRadius = 0.1;
  String FLabelFormat = u"0";
  void SetupLabels();
  void PlaceLabel(TTextRect& ALabel, float AValue) const;
};

class TAxes : public TGeometricObject3D {
 public:
  explicit TAxes(TSceneHost* ACtl);
  String ClassName() const override { return u"TAxes"; }
  TAxis& X() const { return *FXAxis; }
  TAxis& Y() const { return *FYAxis; }
  TAxis& Z() const { return *FZAxis; }
  void SetX(const TAxis& AValue) { FXAxis->Assign(AValue); }
  void SetY(const TAxis& AValue) { FYAxis->Assign(AValue); }
  void SetZ(const TAxis& AValue) { FZAxis->Assign(AValue); }
  std::vector<TGrid*> Grids() const;
  int32_t GridCount() const { return static_cast<int32_t>(Grids().size()); }
  // 0 … 1024, else EZglError "Number of grids must be between 0 and 1024."; removes from the end, adds default grids.
  void SetGridCount(int32_t AValue);

  // The axes over the fitted box with its label steps, rods of one width on the screen whatever the axis scales,
  // and the first three grids on the box's floor and its two far walls (x = min and y = min).
  void FitTo(const TSceneFit& AFit);

  // The base keys, then "gridcount".
  void Configure(const TQuorbexStructure& ASettings) override;
  // The base reference with "x", "y", "z" and "grid1", "grid2", … in child order.
  std::unique_ptr<TQuorbexReference> CreateReference() const override;

 private:
  TAxis* FXAxis = nullptr;
  TAxis* FYAxis = nullptr;
  TAxis* FZAxis = nullptr;
};

}  // namespace zgl
