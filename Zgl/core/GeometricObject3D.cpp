// The geometric object base.
#include "GeometricObject3D.h"

#include <cmath>
#include <numbers>

#include "DrawableConverters.h"

// Turns a drawable's placement into the matrices its shaders use. Setters ignore an equal value,
// and those that change the active placement rebuild the matrices before calling Changed, so a
// listener reads current ones. UpdateObjectMatrix combines the object's own transformation, simple
// or manual, with a geometric parent's object matrix and then descends into the geometric
// children, so a parent has to be current before its children. Draw hands the stored colour and
// matrices to the host.
TGeometricObject3D::TGeometricObject3D(TSceneHost* ACtl) : TDrawable3D(ACtl) {
  FDefaultProgram = u"uclight";
  SetName(u"Geometric object");
  FOptionsFrmClass = u"TVis3D_GeoObjSettingsFrm";
  UpdateObjectMatrix();
}

void TGeometricObject3D::SetColor(TColor AValue) {
  if (FColor == AValue) return;
  FColor = AValue;
  Changed();
}

void TGeometricObject3D::SetPosition(const zglv& AValue) {
  if (FPosition == AValue) return;
  FPosition = AValue;
  UpdateObjectMatrix();
  Changed();
}

void TGeometricObject3D::SetDirection(const zglv& AValue) {
  if (FDirection == AValue) return;
  FDirection = AValue;
  UpdateObjectMatrix();
  Changed();
}

void TGeometricObject3D::SetScale(const zglv& AValue) {
  if (FScale == AValue) return;
  FScale = AValue;
  UpdateObjectMatrix();
  Changed();
}

void TGeometricObject3D::SetRotation(float AValue) {
  if (FRotation == AValue) return;
  FRotation = AValue;
  UpdateObjectMatrix();
  Changed();
}

void TGeometricObject3D::SetManualMatrix(const zglm4& AValue) {
  if (FManualMatrix == AValue) return;
  FManualMatrix = AValue;
  // While the manual matrix is not in use it affects nothing drawn, so the value is only stored;
  // SetUseManualMatrix(true) brings it into effect.
  if (!FUseManualMatrix) return;
  UpdateObjectMatrix();
  Changed();
}

void TGeometricObject3D::SetManualMatrix() { FManualMatrix = SimpleMatrix(); }

void TGeometricObject3D::SetUseManualMatrix(bool AValue) {
  if (FUseManualMatrix == AValue) return;
  FUseManualMatrix = AValue;
  UpdateObjectMatrix();
  Changed();
}

zglm4 TGeometricObject3D::DirectionMatrix(const zglv& ADirection) {
  // Along z the cross product below is close to zero and gives no rotation axis. A zero vector
  // ends here too and yields the identity.
  if (std::fabs(ADirection.x) <= 1e-4f && std::fabs(ADirection.y) <= 1e-4f) {
    zglm4 d = zglm4::Identity();
    // A reflection in the xy-plane, not a half turn.
    if (ADirection.z < 0) d.m(2, 2) = -1;
    return d;
  }
  // For (1, 0, 0) the angle is acos(0) = 90 degrees, and the axis z × x is (0, 1, 0).
  const double alpha = std::acos(double(ADirection.Normalized().z)) * 180 / std::numbers::pi;
  return RotationMatrix(zglv(0, 0, 1) ^ ADirection, static_cast<float>(alpha));
}

zglm4 TGeometricObject3D::SimpleMatrix() const {
  // A point meets the factors from right to left: scale, spin, tilt, shift. So the scale acts
  // along the object's own axes and leaves the position alone.
  return TranslationMatrix(FPosition) * DirectionMatrix(FDirection) * RotationMatrix(zglv(0, 0, 1), FRotation) *
         ScaleMatrix(FScale.x, FScale.y, FScale.z);
}

void TGeometricObject3D::UpdateObjectMatrix() {
  zglm4 m = FUseManualMatrix ? FManualMatrix : SimpleMatrix();
  if (const auto* parent = dynamic_cast<const TGeometricObject3D*>(FParent)) m = parent->ObjectMatrix() * m;
  FObjectMatrix = m;
  // The inverse transpose keeps normals perpendicular under uneven scale: scale (2, 1, 1)
  // multiplies normals by (0.5, 1, 1).
  FNormalMatrix = zglm(m).Transpose().Inverse();
  for (TDrawable3D* child : FChildren)
    if (auto* g = dynamic_cast<TGeometricObject3D*>(child)) g->UpdateObjectMatrix();
}

void TGeometricObject3D::Assign(const TGeometricObject3D& ASource) {
  // The fields are written directly, so there is one rebuild and one Changed. The manual matrix
  // and its flag are not taken over.
  FColor = ASource.FColor;
  FPosition = ASource.FPosition;
  FDirection = ASource.FDirection;
  FScale = ASource.FScale;
  FRotation = ASource.FRotation;
  FLineWidth = ASource.FLineWidth;
  FAnimationSpeed = ASource.FAnimationSpeed;
  UpdateObjectMatrix();
  Changed();
}

void TGeometricObject3D::Draw(double AGlobalTime) {
  if (FAnimationSpeed != 0) {
    // Computed from absolute time, so no error builds up over frames, and stored without
    // SetRotation, which would raise Changed during drawing.
    FRotation = static_cast<float>(AGlobalTime * FAnimationSpeed);
    UpdateObjectMatrix();
  }
  if (!FCtl) return;
  FCtl->SetProgramColor(zglv::FromColor(FColor));
  FCtl->SetProgramObjectMatrix(FObjectMatrix);
  FCtl->SetProgramNormalMatrix(FNormalMatrix);
}

void TGeometricObject3D::Configure(const TQuorbexStructure& ASettings) {
  TDrawable3D::Configure(ASettings);
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    const TQuorbexObject& v = *m.Value;
    if (m.Name == u"color") {
      SetColor(ConfigColor(v));
    } else if (m.Name == u"position") {
      SetPosition(zglv(ConfigVector(v)));
    } else if (m.Name == u"direction") {
      SetDirection(zglv(ConfigVector(v)));
    } else if (m.Name == u"scale") {
      SetScale(zglv(ConfigVector(v)));
    } else if (m.Name == u"rotation") {
      SetRotation(static_cast<float>(ConfigReal(v) * 180 / std::numbers::pi));
    }
  });
}
