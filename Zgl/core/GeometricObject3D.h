// The base of every placed 3D drawable: colour, the simple transformation (position, direction, per-axis scale,
// rotation about the local z axis) or a manual matrix, and the object and normal matrices derived from them,
// nested inside a geometric parent's.
#pragma once

#include "Drawable3D.h"
#include "QBSysColors.h"

class TGeometricObject3D : public TDrawable3D {
 public:
  explicit TGeometricObject3D(TSceneHost* ACtl);
  String ClassName() const override { return u"TGeometricObject3D"; }

  TColor Color() const { return GetColor(); }
  virtual TColor GetColor() const { return FColor; }
  virtual void SetColor(TColor AValue);
  const zglv& Position() const { return FPosition; }
  void SetPosition(const zglv& AValue);
  const zglv& Direction() const { return FDirection; }
  void SetDirection(const zglv& AValue);
  const zglv& Scale() const { return FScale; }
  void SetScale(const zglv& AValue);
  // Degrees about the local z axis.
  float Rotation() const { return FRotation; }
  void SetRotation(float AValue);
  const zglm4& ManualMatrix() const { return FManualMatrix; }
  void SetManualMatrix(const zglm4& AValue);
  // The simple transformation as a matrix (without the parent's), without an update or an event.
  void SetManualMatrix();
  bool UseManualMatrix() const { return FUseManualMatrix; }
  void SetUseManualMatrix(bool AValue);
  const zglm4& ObjectMatrix() const { return FObjectMatrix; }
  const zglm& NormalMatrix() const { return FNormalMatrix; }
  bool ColorNotApplicable() const { return FColorNotApplicable; }

  // The object's matrices, then those of its geometric children.
  virtual void UpdateObjectMatrix();
  // Colour, placement, line width and animation speed of another geometric object.
  void Assign(const TGeometricObject3D& ASource);
  // The animated rotation, then "color", "OM" and "NormalMatrix" on the current program.
  void Draw(double AGlobalTime) override;
  // The base keys, then "color", "position", "direction", "scale", "rotation" (radians).
  void Configure(const TQuorbexStructure& ASettings) override;

  // The matrix that turns the local z axis onto the direction.
  static zglm4 DirectionMatrix(const zglv& ADirection);

 protected:
  TColor FColor = 0;
  zglv FPosition{0, 0, 0};
  zglv FDirection{0, 0, 1};
  zglv FScale{1, 1, 1};
  float FRotation = 0;
  zglm4 FObjectMatrix = zglm4::Identity();
  zglm FNormalMatrix = zglm::Identity();
  zglm4 FManualMatrix = zglm4::Identity();
  bool FUseManualMatrix = false;
  bool FColorNotApplicable = false;

 private:
  zglm4 SimpleMatrix() const;
};

// A drawable whose size is one radius (the sphere), so the function library sets it without the GL layer.
class IRadius3D {
 public:
  virtual float Radius() const = 0;
  virtual void SetRadius(float AValue) = 0;

 protected:
  ~IRadius3D() = default;
};
