// Space curves: a polyline in one colour or with a colour per vertex, from points or from a function of one
// parameter sampled over an interval, both ends included.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "GeometricObject3D.h"
#include "ZglRecords.h"

using TCurveParamFcn = std::function<zglv(double t)>;
using TCurveParamColorFcn = std::function<zglv(double t)>;

// The 1000 parameters a + i·(b − a)/999, i = 0 … 999: the last one is b, so a closed curve closes.
std::vector<double> CurveSamples(const TInterval& ADomain);

class TCurve3D : public TGeometricObject3D {
 public:
  explicit TCurve3D(TSceneHost* ACtl);
  String ClassName() const override { return u"TCurve3D"; }
  const TCurveParamFcn& CurveFunction() const { return FCurveFunction; }
  // A function clears the data.
  void SetCurveFunction(TCurveParamFcn AValue);
  const std::shared_ptr<const std::vector<zglv>>& Data() const { return FData; }
  // Taken over, shared; non-empty data clear the function.
  void SetData(std::shared_ptr<const std::vector<zglv>> AValue);
  const TInterval& Domain() const { return FDomain; }
  void SetDomain(const TInterval& AValue);
  // The vertices as Setup uploads them.
  std::vector<zglv> Vertices() const;
  int32_t Count() const { return FCount; }
  // The vertices under the object matrix.
  TBox3D DataBounds() const override;

  void Draw(double AGlobalTime) override;
  void Setup() override;
  void DataChanged() override;
  void FreeGLResources() override;
  void ResetGLHandles() override;

 private:
  uint32_t FVertexData = 0;
  int32_t FCount = 0;
  TCurveParamFcn FCurveFunction;
  std::shared_ptr<const std::vector<zglv>> FData;
  TInterval FDomain;
  uint32_t FVAO = 0;
};

class TColoredCurve3D : public TGeometricObject3D {
 public:
  explicit TColoredCurve3D(TSceneHost* ACtl);
  String ClassName() const override { return u"TColoredCurve3D"; }
  const TCurveParamFcn& CurveFunction() const { return FCurveFunction; }
  void SetCurveFunction(TCurveParamFcn AValue);
  const TCurveParamColorFcn& CurveColorFunction() const { return FCurveColorFunction; }
  void SetCurveColorFunction(TCurveParamColorFcn AValue);
  const std::shared_ptr<const std::vector<GLr3c3v>>& Data() const { return FData; }
  // Non-empty data clear both functions.
  void SetData(std::shared_ptr<const std::vector<GLr3c3v>> AValue);
  const TInterval& Domain() const { return FDomain; }
  void SetDomain(const TInterval& AValue);
  // Black without a colour function.
  std::vector<GLr3c3v> Vertices() const;
  int32_t Count() const { return FCount; }
  TBox3D DataBounds() const override;

  void Draw(double AGlobalTime) override;
  void Setup() override;
  void DataChanged() override;
  void FreeGLResources() override;
  void ResetGLHandles() override;

 private:
  uint32_t FVertexData = 0;
  int32_t FCount = 0;
  TCurveParamFcn FCurveFunction;
  TCurveParamColorFcn FCurveColorFunction;
  std::shared_ptr<const std::vector<GLr3c3v>> FData;
  TInterval FDomain;
  uint32_t FVAO = 0;
};
