// Solid bodies of a scene: the models drawn as one triangle list (OBJ models and the built-in polyhedra, whose
// meshes are shared per context with reference counts), the cylinder with its sector and tube forms and a mesh
// cache keyed by hole and angle, the cone; and the registry of the language's solid names.
#pragma once

#include <array>
#include <map>
#include <vector>

#include "GeometricObject3D.h"
#include "SolidNames.h"
#include "ZglVectors.h"

class TEncoding;
class TZglContext;

// The class record of a drawable class: its name and its constructor on a view.
template <class T>
TDrawable3DClass DrawableClassOf(const char16_t* AName) {
  return {AName, [](TSceneHost* AHost) { return std::make_unique<T>(AHost); }};
}

class TSolidModel : public TGeometricObject3D {
 public:
  explicit TSolidModel(TSceneHost* ACtl);
  String ClassName() const override { return u"TSolidModel"; }

  // The mesh is shared per context (every built-in solid) or the object's own (OBJ models).
  bool Stored() const { return FStored; }
  uint32_t VertexBuffer() const { return FVertexData; }
  int32_t VertexCount() const { return FCount; }

  void Draw(double AGlobalTime) override;
  void Setup() override;
  void DataChanged() override;
  void FreeGLResources() override;
  void ResetGLHandles() override;

  // --- The solid registry (names are case-sensitive) ---
  static void RegisterSolid(const TDrawable3DClass& AClass, const String& AName);
  // True and the class when S names a solid whose constructor is attached.
  static bool TryFromString(const String& S, TDrawable3DClass& AClass);
  // The class, else Exception "Unknown solid: "S".".
  static TDrawable3DClass FromString(const String& S);

 protected:
  uint32_t FVertexData = 0;
  int32_t FCount = 0;
  uint32_t FVAO = 0;
  bool FStored = false;

  // Fills the buffer (made when there is none) from the model's data; nothing for empty data.
  virtual void UploadVertexData() {}
  void Upload(const std::vector<GLfloat6>& AData);
};

// The mesh of an OBJ text.
class TObjModel : public TSolidModel {
 public:
  explicit TObjModel(TSceneHost* ACtl);
  String ClassName() const override { return u"TObjModel"; }

  const String& Source() const { return FSource; }
  void SetSource(const String& AValue) { LoadModel(AValue); }
  // Source := the text, split at CR LF, LF and a lone CR and read by the OBJ reader. A parse error
  // (EZglObjFileError) leaves the previous mesh while Source already holds the new text.
  void LoadModel(const String& AData);
  // Source := the lines joined with CR LF; then as above.
  void LoadModel(const std::vector<String>& ALines);
  // The lines of the file in the given encoding, or the one its byte-order mark names, else UTF-8.
  void LoadModelFromFile(const String& AFileName, const TEncoding* AEncoding);
  void LoadModelFromFile(const String& AFileName);
  const std::vector<GLfloat6>& Mesh() const { return FBuf; }
  // The base keys, then "source" (the value's text).
  void Configure(const TQuorbexStructure& ASettings) override;

 protected:
  void UploadVertexData() override;

 private:
  String FSource;
  std::vector<GLfloat6> FBuf;
  void Load(const std::vector<StringView>& ALines);
};

// A solid whose class supplies its mesh; shared per context.
class TRawModel : public TSolidModel {
 public:
  explicit TRawModel(TSceneHost* ACtl);
  String ClassName() const override { return u"TRawModel"; }
  virtual std::vector<GLfloat6> GetVertexData() const { return {}; }

 protected:
  void UploadVertexData() override;
};

#define QB_RAW_SOLID(CLASS)                                              \
  class CLASS : public TRawModel {                                      \
   public:                                                              \
    explicit CLASS(TSceneHost* ACtl);                                   \
    String ClassName() const override { return u## #CLASS; }            \
    std::vector<GLfloat6> GetVertexData() const override;               \
  };
QB_RAW_SOLID(TSolidCube)
QB_RAW_SOLID(TSolidTetrahedron)
QB_RAW_SOLID(TSolidOctahedron)
QB_RAW_SOLID(TSolidDodecahedron)
QB_RAW_SOLID(TSolidIcosahedron)
QB_RAW_SOLID(TSolidPyramid)
#undef QB_RAW_SOLID

// The cylinder, cone and their radius, height and axis lengths as the scale.
class TRoundSolid : public TGeometricObject3D {
 public:
  using TGeometricObject3D::TGeometricObject3D;
  zglv2 AxisLengths() const { return FScale.xy(); }
  void SetAxisLengths(const zglv2& AValue) { SetScale({AValue.x, AValue.y, FScale.z}); }
  float Height() const { return FScale.z; }
  void SetHeight(float AValue) { SetScale({FScale.x, FScale.y, AValue}); }
  float Radius() const { return FScale.x; }
  void SetRadius(float AValue) { SetScale({AValue, AValue, FScale.z}); }
  uint32_t VertexBuffer() const { return FVertexData; }
  // The base keys, then "axislengths", "radius", "height".
  void Configure(const TQuorbexStructure& ASettings) override;

 protected:
  uint32_t FVertexData = 0;
  uint32_t FVAO = 0;
};

class TSolidCylinder : public TRoundSolid {
 public:
  // The meshes of a context's cylinders, by (hole, angle) as stored.
  struct TBufferStoreKey {
    double InnerRadius = 0, Angle = 360;
    friend auto operator<=>(const TBufferStoreKey&, const TBufferStoreKey&) = default;
  };
  struct TBufferStoreItem {
    double InnerRadius = 0, Angle = 0;
    uint32_t VertexData = 0;
    std::array<int32_t, 3> Counts{};
    bool TwoSides = false;
    int32_t RefCnt = 0;
  };

  explicit TSolidCylinder(TSceneHost* ACtl);
  String ClassName() const override { return u"TSolidCylinder"; }
  // Degrees, clamped to [0, 360]; 0 is meshed as 0.1. A NaN changes nothing.
  double Angle() const { return FAngle; }
  void SetAngle(double AValue);
  // The hole's radius relative to the outer one, clamped to [0, 1]. A NaN changes nothing.
  double InnerRadiusFraction() const { return FInnerRadius; }
  void SetInnerRadiusFraction(double AValue);
  const std::array<int32_t, 3>& Counts() const { return FCounts; }
  bool TwoSides() const { return FTwoSides; }
  // The keys of TRoundSolid, then "innerradius" and "angle" (radians).
  void Configure(const TQuorbexStructure& ASettings) override;

  void Draw(double AGlobalTime) override;
  void Setup() override;
  void DataChanged() override;
  void FreeGLResources() override;
  void ResetGLHandles() override;
  // The cache of a context (nullptr before its first cylinder).
  static const std::map<TBufferStoreKey, TBufferStoreItem>* MeshCache(TZglContext& AContext);

 private:
  TBufferStoreKey FBSK;
  std::array<int32_t, 3> FCounts{};
  bool FTwoSides = false;
  double FAngle = 360;
  double FInnerRadius = 0;
  void AcquireMesh(TZglContext& AContext);
  void ReleaseMesh();
};

class TSolidCone : public TRoundSolid {
 public:
  explicit TSolidCone(TSceneHost* ACtl);
  String ClassName() const override { return u"TSolidCone"; }
  int32_t Count() const { return FCount; }

  void Draw(double AGlobalTime) override;
  void Setup() override;
  void DataChanged() override;
  void FreeGLResources() override;
  void ResetGLHandles() override;

 private:
  int32_t FCount = 0;
};

// Attaches the constructors of the built-in solids to the registry (once; the unit's start-up calls it).
void RegisterBuiltInSolids();
