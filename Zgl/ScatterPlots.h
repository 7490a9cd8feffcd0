// 3D scatter plots: every point a small lit sphere, all instances of one sphere mesh shared per context; one colour
// and size, or a colour and relative size per point.
#pragma once

#include <memory>
#include <vector>

#include "GeometricObject3D.h"
#include "ZglRecords.h"

class TScatterPlot : public TGeometricObject3D {
 public:
  explicit TScatterPlot(TSceneHost* ACtl);
  String ClassName() const override { return u"TScatterPlot"; }
  // The sphere radius in object units; a NaN always counts as a change.
  float Size() const { return FSize; }
  void SetSize(float AValue);
  // The base keys, then "size".
  void Configure(const TQuorbexStructure& ASettings) override;

  void Draw(double AGlobalTime) override;
  void DataChanged() override;
  void FreeGLResources() override;
  void ResetGLHandles() override;
  int32_t IndexCount() const { return FIndexCount; }
  // The stock index of the point mesh.
  static constexpr uint8_t PointMeshIndex = 5;
  // The smallest radius of a marker on the screen, in pixels.
  static constexpr float MinMarkerPixels = 3;
  // The points under the object matrix.
  TBox3D DataBounds() const override;

 protected:
  uint32_t FVertexData = 0, FIndexData = 0;
  int32_t FIndexCount = 0;
  uint32_t FVAO = 0;
  uint32_t FInstanceData = 0;
  float FSize = 0.1f;
  int32_t FInstanceCount = 0;

  // The mesh from the stock table (built there first when missing) and the instance buffer with its attributes.
  void SetupPoints(const char16_t* ATag, const void* AData, std::size_t ABytes, int32_t ACount, bool AAdvanced);
  // The positions of the points (object coordinates).
  virtual std::vector<zglv> PointPositions() const = 0;
};

// The marker every point of a scatter plot draws: a ball of a few dozen triangles (4 × 8 cells), enough for a
// marker a few pixels across; many of them are instances of this one mesh.
void ScatterPointMesh(std::vector<GLfloat6>& AVertices, std::vector<uint32_t>& AIndices);

class TSimpleScatterPlot : public TScatterPlot {
 public:
  explicit TSimpleScatterPlot(TSceneHost* ACtl);
  String ClassName() const override { return u"TSimpleScatterPlot"; }
  const std::shared_ptr<const std::vector<GLfloat3>>& Data() const { return FPoints; }
  void SetData(std::shared_ptr<const std::vector<GLfloat3>> AValue);
  // Three reals per point, each rounded to single.
  void SetDataAsDoubles(const std::vector<std::array<long double, 3>>& AValue);
  void Setup() override;

 protected:
  std::vector<zglv> PointPositions() const override;

 private:
  std::shared_ptr<const std::vector<GLfloat3>> FPoints;
};

class TAdvScatterPlot : public TScatterPlot {
 public:
  explicit TAdvScatterPlot(TSceneHost* ACtl);
  String ClassName() const override { return u"TAdvScatterPlot"; }
  const std::shared_ptr<const std::vector<GLfloat7>>& Data() const { return FPoints; }
  void SetData(std::shared_ptr<const std::vector<GLfloat7>> AValue);
  // Five doubles per point (x, y, z, colour 0xRRGGBB, relative size); a trailing incomplete group is ignored; a
  // colour that is NaN or beyond 32 bits is black.
  void SetDataAsDoubles(const std::vector<double>& AValue);
  void Setup() override;

 protected:
  std::vector<zglv> PointPositions() const override;

 private:
  std::shared_ptr<const std::vector<GLfloat7>> FPoints;
};
