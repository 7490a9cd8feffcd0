// The 3D arrow: a vector drawn from the arrow's position, a solid cone for the head and a thin solid cylinder for the
// shaft, both children laid out along the arrow's local z axis, which its direction turns onto the vector.
#pragma once

#include "GeometricObject3D.h"

class TSolidCone;
class TSolidCylinder;

class TArrow : public TGeometricObject3D {
 public:
  explicit TArrow(TSceneHost* ACtl);
  String ClassName() const override { return u"TArrow"; }

  // From tail to tip, in the parent's coordinates; an equal vector changes nothing.
  const zglv& Vector() const { return FVector; }
  void SetVector(const zglv& AValue);
  // The head's length, and its radius as a fraction of that length. The head drawn is at least a tenth and at most a
  // fifth of the arrow's length, so that it shows on a long arrow and leaves a shaft on a short one.
  float HeadSize() const { return FHeadSize; }
  void SetHeadSize(float AValue);
  float Aspect() const { return FAspect; }
  void SetAspect(float AValue);
  TSolidCone* Head() const { return FHead; }
  TSolidCylinder* Line() const { return FLine; }

  // The line width is the shaft's radius; the colour is the shaft's, and writing it colours both children.
  float GetLineWidth() const override;
  void SetLineWidth(float AValue) override;
  TColor GetColor() const override;
  void SetColor(TColor AValue) override;

  // The layout of head and shaft; an arrow shorter than a tenth of its head hides both.
  void Setup() override;
  // The head's length as drawn.
  float DrawnHeadSize() const;
  // The shaft at least MinShaftPixels across on the screen, whatever the line width says.
  void BeforeFrame() override;
  static constexpr float MinShaftPixels = 2;
  // Tail and tip.
  TBox3D DataBounds() const override;
  void DataChanged() override;
  // The base keys, then "vector", "headsize", "headaspect".
  void Configure(const TQuorbexStructure& ASettings) override;
  // The arrow's reference with "head" and "line".
  std::unique_ptr<TQuorbexReference> CreateReference() const override;

 private:
  zglv FVector{0, 0, 0};
  float FHeadSize = 0.2f;
  float FAspect = 0.5f;
  TSolidCone* FHead = nullptr;
  TSolidCylinder* FLine = nullptr;
  bool FSetup = false;
};
