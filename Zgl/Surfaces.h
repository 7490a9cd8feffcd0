// The surface drawables: stock shapes placed and sized by their object matrix (one mesh per context and shape),
// custom surfaces from functions or sampled grids, coloured custom surfaces, and the infinite plane; each shows the
// lit surface and optionally its parameter curves.
#pragma once

#include <memory>
#include <vector>

#include "GeometricObject3D.h"
#include "SurfaceMesh.h"
#include "ZglContext.h"

class TVisCtl3D;

// Requested numbers of curves of constant u (nx) and of constant v (ny).
struct TParamCurveFamilySize {
  int32_t nx = 64, ny = 64;
  TParamCurveFamilySize() = default;
  TParamCurveFamilySize(int32_t ANx, int32_t ANy) : nx(ANx), ny(ANy) {}
  TParamCurveFamilySize(int32_t AN) : nx(AN), ny(AN) {}
  friend bool operator==(const TParamCurveFamilySize&, const TParamCurveFamilySize&) = default;
};

class TAbstractSurface3D : public TGeometricObject3D {
 public:
  explicit TAbstractSurface3D(TSceneHost* ACtl);
  String ClassName() const override { return u"TAbstractSurface3D"; }

  bool ShowSurface() const { return FShowSurface; }
  void SetShowSurface(bool AValue);
  bool ShowParameterCurves() const { return FShowParameterCurves; }
  void SetShowParameterCurves(bool AValue);
  TColor LineColor() const { return FLineColor; }
  void SetLineColor(TColor AValue);
  const TParamCurveFamilySize& ParamCurveCounts() const { return FParamCurveCounts; }
  void SetParamCurveCounts(const TParamCurveFamilySize& AValue);
  bool Unisided() const { return FUnisided; }
  void SetUnisided(bool AValue);
  // The geometric part, then the surface's display settings (not Unisided).
  void Assign(const TAbstractSurface3D& ASource);
  void Configure(const TQuorbexStructure& ASettings) override;

  virtual void UpdateParamCurves() {}
  virtual void UpdateProgram() {}

 protected:
  bool FShowSurface = true;
  bool FShowParameterCurves = false;
  TColor FLineColor = 0;
  TParamCurveFamilySize FParamCurveCounts;
  bool FUnisided = false;
  // The view with its GL functions; nullptr on a host without GL.
  TVisCtl3D* View() const;
};

// The GL work of a surface over either vertex record: position and normal, or position, colour and normal.
template <typename TVertex>
class TSurface3D : public TAbstractSurface3D {
 public:
  explicit TSurface3D(TSceneHost* ACtl) : TAbstractSurface3D(ACtl) {}

  void Draw(double AGlobalTime) override;
  void Setup() override;
  void FreeGLResources() override;
  void ResetGLHandles() override;
  void UpdateParamCurves() override;
  void UpdateProgram() override;

  // A stock shape's unit box under the object matrix; empty for other surfaces.
  TBox3D DataBounds() const override;

  // For tests and drivers: the counts uploaded and the buffers in use.
  int32_t IndexCount() const { return FIndexCount; }
  int32_t CurveIndexCount() const { return FPCICount; }
  uint32_t VertexBuffer() const { return FVertexData; }
  uint32_t CurveBuffer() const { return FPCIData; }
  // The sub-grid steps the next frame draws a stock mesh with (1, 1 for other surfaces and without a view height).
  TMeshSteps DrawSteps() const;
  // The triangle indices the last frame drew.
  int32_t DrawnIndexCount() const { return FDrawnIndexCount; }

 protected:
  uint32_t FVertexData = 0, FIndexData = 0, FPCIData = 0;
  int32_t FIndexCount = 0, FPCICount = 0;
  int32_t FDrawnIndexCount = 0;
  uint32_t FVAO = 0;
  String FSurfProgram, FSurfProgramUnisided, FCurveProgram;
  bool FStockSurface = false;
  TStockSurfaceIndex FStockID = 0;
  TParamSurfProc<TVertex> FSurfProc = nullptr;

  void SetPrograms(const String& ASurface, const String& AUnisided, const String& ACurves);
  String Tag() const;
};

class TBasicSurface3D : public TSurface3D<GLfloat6> {
 public:
  explicit TBasicSurface3D(TSceneHost* ACtl);
  String ClassName() const override { return u"TBasicSurface3D"; }
};

class TColoredSurface3D : public TSurface3D<GLfloat9> {
 public:
  explicit TColoredSurface3D(TSceneHost* ACtl);
  String ClassName() const override { return u"TColoredSurface3D"; }
};

class TEllipsoid : public TBasicSurface3D {
 public:
  explicit TEllipsoid(TSceneHost* ACtl);
  String ClassName() const override { return u"TEllipsoid"; }
  zglv AxisLengths() const { return FScale; }
  void SetAxisLengths(const zglv& AValue) { SetScale(AValue); }
  // "axislengths" (three components), "radius".
  void Configure(const TQuorbexStructure& ASettings) override;
};

class TSphere : public TEllipsoid, public IRadius3D {
 public:
  explicit TSphere(TSceneHost* ACtl);
  String ClassName() const override { return u"TSphere"; }
  float Radius() const override { return FScale.x; }
  void SetRadius(float AValue) override { SetScale({AValue, AValue, AValue}); }
};

class TCylinder : public TBasicSurface3D {
 public:
  explicit TCylinder(TSceneHost* ACtl);
  String ClassName() const override { return u"TCylinder"; }
  zglv2 AxisLengths() const { return FScale.xy(); }
  void SetAxisLengths(const zglv2& AValue) { SetScale({AValue.x, AValue.y, FScale.z}); }
  float Height() const { return FScale.z; }
  void SetHeight(float AValue) { SetScale({FScale.x, FScale.y, AValue}); }
  float Radius() const { return FScale.x; }
  void SetRadius(float AValue) { SetScale({AValue, AValue, FScale.z}); }
  // "axislengths" (two components), "radius", "height".
  void Configure(const TQuorbexStructure& ASettings) override;
};

class TCone : public TBasicSurface3D {
 public:
  explicit TCone(TSceneHost* ACtl);
  String ClassName() const override { return u"TCone"; }
  zglv2 AxisLengths() const { return FScale.xy(); }
  void SetAxisLengths(const zglv2& AValue) { SetScale({AValue.x, AValue.y, FScale.z}); }
  float Height() const { return FScale.z; }
  void SetHeight(float AValue) { SetScale({FScale.x, FScale.y, AValue}); }
  // "axislengths" (two components), "radius", "height".
  void Configure(const TQuorbexStructure& ASettings) override;
  TBox3D DataBounds() const override;
};

class TPlane : public TBasicSurface3D {
 public:
  explicit TPlane(TSceneHost* ACtl);
  String ClassName() const override { return u"TPlane"; }
};

class TDisk : public TBasicSurface3D {
 public:
  explicit TDisk(TSceneHost* ACtl);
  String ClassName() const override { return u"TDisk"; }
  float Radius() const { return FScale.x; }
  void SetRadius(float AValue) { SetScale({AValue, AValue, AValue}); }
  // "radius".
  void Configure(const TQuorbexStructure& ASettings) override;
};

// A surface from a function of (u, v) or a sampled grid of Nx × Ny points over its domain.
class TCustomSurface : public TBasicSurface3D {
 public:
  explicit TCustomSurface(TSceneHost* ACtl);
  String ClassName() const override { return u"TCustomSurface"; }
  const TSurfParamFcn& SurfaceFunction() const { return FSurfaceFunction; }
  // A function clears the data.
  void SetSurfaceFunction(TSurfParamFcn AValue);
  const std::shared_ptr<const std::vector<zglv>>& Data() const { return FData; }
  // Taken over, shared; non-empty data clear the function.
  void SetData(std::shared_ptr<const std::vector<zglv>> AValue);
  const TRectDom& Domain() const { return FDomain; }
  void SetDomain(const TRectDom& AValue);
  void DataChanged() override;
  // The sampled points (or the function at 33 × 33 points of the domain) under the object matrix.
  TBox3D DataBounds() const override;
  int32_t Nx = 0, Ny = 0;

 private:
  TSurfParamFcn FSurfaceFunction;
  std::shared_ptr<const std::vector<zglv>> FData;
  TRectDom FDomain;
};

class TCustomColoredSurface : public TColoredSurface3D {
 public:
  explicit TCustomColoredSurface(TSceneHost* ACtl);
  String ClassName() const override { return u"TCustomColoredSurface"; }
  const TSurfParamFcn& SurfaceFunction() const { return FSurfaceFunction; }
  void SetSurfaceFunction(TSurfParamFcn AValue);
  const TSurfParamColorFcn& SurfaceColorFunction() const { return FSurfaceColorFunction; }
  void SetSurfaceColorFunction(TSurfParamColorFcn AValue);
  const std::shared_ptr<const std::vector<GLr3c3v>>& Data() const { return FData; }
  // Non-empty data clear both functions.
  void SetData(std::shared_ptr<const std::vector<GLr3c3v>> AValue);
  const TRectDom& Domain() const { return FDomain; }
  void SetDomain(const TRectDom& AValue);
  void DataChanged() override;
  TBox3D DataBounds() const override;
  int32_t Nx = 0, Ny = 0;

 private:
  TSurfParamFcn FSurfaceFunction;
  TSurfParamColorFcn FSurfaceColorFunction;
  std::shared_ptr<const std::vector<GLr3c3v>> FData;
  TRectDom FDomain;
};

void CustomSurfProc(std::vector<GLfloat6>& AVertices, std::vector<uint32_t>& AIndices,
                    std::vector<uint32_t>& ACurveIndices, int32_t ANu, int32_t ANv, int32_t ANCurvesU, int32_t ANCurvesV,
                    bool ACurvesOnly, const TDrawable3D* AObject);
void CustomColoredSurfProc(std::vector<GLfloat9>& AVertices, std::vector<uint32_t>& AIndices,
                           std::vector<uint32_t>& ACurveIndices, int32_t ANu, int32_t ANv, int32_t ANCurvesU,
                           int32_t ANCurvesV, bool ACurvesOnly, const TDrawable3D* AObject);

// The plane z = 0 over [−500, 500]², fading with the distance from its origin, its curves the unit grid.
class TInfinitePlane : public TAbstractSurface3D {
 public:
  explicit TInfinitePlane(TSceneHost* ACtl);
  String ClassName() const override { return u"TInfinitePlane"; }
  void Draw(double AGlobalTime) override;
  void Setup() override;
  void DataChanged() override;
  void FreeGLResources() override;
  void ResetGLHandles() override;

 private:
  uint32_t FVertexData = 0, FIndexData = 0, FPCIData = 0;
  int32_t FIndexCount = 0, FPCICount = 0;
  uint32_t FVAO = 0;
};

// The GL functions of a host that is a 3D view, or nullptr.
class QOpenGLFunctions_3_3_Core;
QOpenGLFunctions_3_3_Core* GLOf(TSceneHost* AHost);
TZglContext* ContextOf(TSceneHost* AHost);
