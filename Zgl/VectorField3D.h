// The 3D vector field: one arrow per element at its origin along its vector, scaled so the longest arrow is Size
// long; every arrow an instance of one arrow mesh shared per context, the whole field one instanced draw call.
#pragma once

#include <memory>
#include <vector>

#include "GeometricObject3D.h"
#include "ZglRecords.h"

namespace zgl {

class TVectorField : public TGeometricObject3D {
 public:
  using TElements = std::vector<GLr3v3c3v>;
  explicit TVectorField(TSceneHost* ACtl);
  String ClassName() const override { return u"TVectorField"; }

  // The longest arrow's length in object units; a uniform, so nothing is rebuilt. NaN counts as a change.
  float Size() const { return FSize; }
  void SetSize(float AValue);
  // Where the element's origin lies on its arrow: 0 the tip, 0.5 the middle, 1 the tail. A uniform too.
  float AnchorPoint() const { return FAnchorPoint; }
  void SetAnchorPoint(float AValue);
  // Each arrow in its element's colour instead of Color.
  bool PerVertexColors() const { return FAttribColors; }
  void SetPerVertexColors(bool AValue);
  // The elements, shared with whoever gave them; the same array again changes nothing.
  const std::shared_ptr<const TElements>& Data() const { return FVectors; }
  void SetData(std::shared_ptr<const TElements> AValue);
  // The largest vector length, computed at set-up (0 without elements).
  float MaxNorm() const { return FMaxNorm; }
  // The factor the mesh is scaled by: Size / MaxNorm, or Size itself when MaxNorm is about 0.
  float SizeFactor() const;
  // How many times the element records were uploaded.
  int32_t Uploads() const { return FUploads; }
  // The stock index of the arrow mesh.
  static constexpr uint8_t ArrowMeshIndex = 6;
  static constexpr int32_t ArrowMeshVertices = 480;

  void Draw(double AGlobalTime) override;
  void Setup() override;
  void DataChanged() override;
  void FreeGLResources() override;
  void ResetGLHandles() override;
  // The base keys, then "size", "pervertexcolors", "anchorpoint".
  void Configure(const TQuorbexStructure& ASettings) override;

 private:
  uint32_t FVertexData = 0;
  uint32_t FVAO = 0;
  uint32_t FInstanceData = 0;
  float FSize = 1;
  std::shared_ptr<const TElements> FVectors;
  float FMaxNorm = 0;
  bool FAttribColors = false;
  float FAnchorPoint = 0.5f;
  int32_t FUploads = 0;
};

}  // namespace zgl
