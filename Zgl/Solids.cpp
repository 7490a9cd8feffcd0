// Solids and models.
#include "Solids.h"

#include <QOpenGLFunctions_3_3_Core>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "DrawableConverters.h"
#include "ObjFile.h"
#include "SolidMeshes.h"
#include "Surfaces.h"
#include "TextEncodings.h"
#include "ZglError.h"
#include "ZglLog.h"

namespace {

// Binds a vertex array and unbinds it on every way out.
struct TBoundVAO {
  QOpenGLFunctions_3_3_Core& GL;
  TBoundVAO(QOpenGLFunctions_3_3_Core& AGL, uint32_t& AVAO) : GL(AGL) {
    // AVAO refers to the owner's field, so the name made on the first set-up stays with the object
    // and later set-ups bind the same vertex array.
    if (!AVAO) GL.glGenVertexArrays(1, &AVAO);
    GL.glBindVertexArray(AVAO);
  }
  ~TBoundVAO() { GL.glBindVertexArray(0); }
};

// Attribute 0 the position, 2 the normal, of GLfloat6 vertices in the bound array buffer.
void PositionNormalAttributes(QOpenGLFunctions_3_3_Core& AGL, uint32_t ABuffer) {
  // A vertex array records the buffer bound at the time of each glVertexAttribPointer call, so the
  // caller's vertex array must be bound before this runs. One vertex is six floats, 24 bytes, with
  // the normal starting after the three position floats at byte 12.
  AGL.glBindBuffer(GL_ARRAY_BUFFER, ABuffer);
  AGL.glEnableVertexAttribArray(0);
  AGL.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
  AGL.glEnableVertexAttribArray(2);
  AGL.glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
}

void FillBuffer(QOpenGLFunctions_3_3_Core& AGL, uint32_t& ABuffer, const std::vector<GLfloat6>& AData) {
  // An existing buffer keeps its name and only gets new contents, so vertex arrays that already
  // point to it stay valid.
  if (!ABuffer) AGL.glGenBuffers(1, &ABuffer);
  AGL.glBindBuffer(GL_ARRAY_BUFFER, ABuffer);
  AGL.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(AData.size() * sizeof(GLfloat6)), AData.data(), GL_STATIC_DRAW);
}

// Gives up one user of a class's shared mesh: at the last one the buffer goes. A buffer that is not the shared one
// (no table entry) is the object's own.
void ReleaseStoredMesh(TZglContext& AContext, const String& AClass, uint32_t ABuffer, int32_t ACount) {
  auto& gl = AContext.GL();
  const auto it = AContext.StoredSolids.find(AClass);
  if (it == AContext.StoredSolids.end()) {
    gl.glDeleteBuffers(1, &ABuffer);
    return;
  }
  // The caller passes what it believes it shares; a difference from the table would mean lowering
  // the count of someone else's mesh.
  ZglCheck(it->second.VertexData == ABuffer && it->second.Count == ACount,
           u"a solid's mesh is not the mesh its class shares.");
  // With two cubes alive the count goes from 2 to 1 and the buffer stays for the other; the second
  // release brings it to 0, and buffer and entry go together, so a later cube uploads afresh.
  if (--it->second.RefCnt <= 0) {
    gl.glDeleteBuffers(1, &ABuffer);
    AContext.StoredSolids.erase(it);
  }
}

// The cylinders' meshes of one context.
class TCylinderCache : public TZglContextCache {
 public:
  std::map<TSolidCylinder::TBufferStoreKey, TSolidCylinder::TBufferStoreItem> Items;
  void FreeGL(QOpenGLFunctions_3_3_Core& AGL) override {
    // Deletes every cached buffer whatever its reference count, since the whole cache is being
    // emptied.
    for (auto& [key, item] : Items) AGL.glDeleteBuffers(1, &item.VertexData);
    Items.clear();
  }
};

TCylinderCache* CylinderCache(TZglContext& AContext, bool ACreate) {
  auto& slot = AContext.CustomBuffers[u"TSolidCylinder"];
  if (!slot && ACreate) slot = std::make_unique<TCylinderCache>();
  // The cast is unchecked: nothing but a TCylinderCache may be stored under this name.
  return static_cast<TCylinderCache*>(slot.get());
}

}  // namespace

// --- The registry ---

void TSolidModel::RegisterSolid(const TDrawable3DClass& AClass, const String& AName) {
  RegisterSolidClass(AClass, AName);
}

bool TSolidModel::TryFromString(const String& S, TDrawable3DClass& AClass) {
  const TDrawable3DClass* c = FindSolidClass(S);
  // A name can be known to the registry before its constructor is attached; until then it counts
  // as unknown, and AClass is left untouched.
  if (!c || !c->Create) return false;
  AClass = *c;
  return true;
}

TDrawable3DClass TSolidModel::FromString(const String& S) {
  TDrawable3DClass c;
  if (!TryFromString(S, c)) throw Exception(Format(u"Unknown solid: \"%s\".", S));
  return c;
}

void RegisterBuiltInSolids() {
  // The initialiser of a function-local static runs once, so repeated calls register nothing
  // again.
  static const bool done = [] {
    TSolidModel::RegisterSolid(DrawableClassOf<TSolidCube>(u"TSolidCube"), u"cube");
    TSolidModel::RegisterSolid(DrawableClassOf<TSolidCylinder>(u"TSolidCylinder"), u"cylinder");
    TSolidModel::RegisterSolid(DrawableClassOf<TSolidCone>(u"TSolidCone"), u"cone");
    TSolidModel::RegisterSolid(DrawableClassOf<TSolidTetrahedron>(u"TSolidTetrahedron"), u"tetrahedron");
    TSolidModel::RegisterSolid(DrawableClassOf<TSolidOctahedron>(u"TSolidOctahedron"), u"octahedron");
    TSolidModel::RegisterSolid(DrawableClassOf<TSolidDodecahedron>(u"TSolidDodecahedron"), u"dodecahedron");
    TSolidModel::RegisterSolid(DrawableClassOf<TSolidIcosahedron>(u"TSolidIcosahedron"), u"icosahedron");
    TSolidModel::RegisterSolid(DrawableClassOf<TSolidPyramid>(u"TSolidPyramid"), u"pyramid");
    return true;
  }();
  (void)done;
}

// --- TSolidModel ---

TSolidModel::TSolidModel(TSceneHost* ACtl) : TGeometricObject3D(ACtl) { SetName(u"Solid model"); }

void TSolidModel::Upload(const std::vector<GLfloat6>& AData) {
  // On a first set-up with no data the handle stays 0, which Setup and Draw take as "nothing to
  // draw".
  if (AData.empty()) return;
  FillBuffer(*GLOf(FCtl), FVertexData, AData);
  // Counts vertices, not floats, because glDrawArrays in Draw takes vertices.
  FCount = static_cast<int32_t>(AData.size());
}

void TSolidModel::Setup() {
  TZglContext* ctx = ContextOf(FCtl);
  if (!ctx) return;
  ctx->MakeCurrent(u"TSolidModel.Setup");
  auto& gl = ctx->GL();
  // Bound before the attributes are set, since they are recorded in the bound vertex array; the
  // guard also unbinds it on the early returns below.
  TBoundVAO bound(gl, FVAO);
  if (FStored) {
    // A second set-up keeps the mesh it holds: it is counted once.
    if (!FVertexData) {
      // The table is keyed by class name, so all objects of a class in one context draw the same
      // buffer. The first cube uploads and enters the mesh with count 1; the second finds it,
      // takes the handle and makes the count 2.
      const auto it = ctx->StoredSolids.find(ClassName());
      if (it != ctx->StoredSolids.end()) {
        FVertexData = it->second.VertexData;
        FCount = it->second.Count;
        ++it->second.RefCnt;
      } else {
        UploadVertexData();
        if (!FVertexData) return;
        ctx->StoredSolids[ClassName()] = {FVertexData, FCount, 1};
      }
    }
  } else {
    // An own mesh is uploaded on every set-up, into the same buffer; this is how DataChanged
    // brings a newly loaded model to the context.
    UploadVertexData();
    if (!FVertexData) return;
  }
  PositionNormalAttributes(gl, FVertexData);
}

void TSolidModel::Draw(double AGlobalTime) {
  TGeometricObject3D::Draw(AGlobalTime);
  QOpenGLFunctions_3_3_Core* gl = GLOf(FCtl);
  if (!gl || !FVertexData) return;
  gl->glBindVertexArray(FVAO);
  gl->glDrawArrays(GL_TRIANGLES, 0, FCount);
  gl->glBindVertexArray(0);
}

void TSolidModel::DataChanged() {
  // Without a buffer there is nothing to refresh; the first Setup reads the current data anyway.
  if (FVertexData) Setup();
}

void TSolidModel::FreeGLResources() {
  if (!TryContextCurrent()) {
    DebugLog(u"TSolidModel.FreeGLResources: TryContextCurrent returned false");
  } else {
    TZglContext& ctx = *ContextOf(FCtl);
    auto& gl = ctx.GL();
    if (FVAO) gl.glDeleteVertexArrays(1, &FVAO);
    FVAO = 0;
    if (FVertexData) {
      // The handle and count are copied because the fields are cleared before the release, which
      // still needs both values for its check against the shared entry.
      const uint32_t buffer = FVertexData;
      const int32_t count = FCount;
      FVertexData = 0;
      FCount = 0;
      if (FStored)
        ReleaseStoredMesh(ctx, ClassName(), buffer, count);
      else
        gl.glDeleteBuffers(1, &buffer);
    }
  }
  TGeometricObject3D::FreeGLResources();
}

void TSolidModel::ResetGLHandles() {
  // Drops the names without any GL call and without lowering the shared reference count, unlike
  // FreeGLResources. The next Setup starts from nothing.
  FVertexData = FVAO = 0;
  FCount = 0;
  TGeometricObject3D::ResetGLHandles();
}

// --- TObjModel ---

TObjModel::TObjModel(TSceneHost* ACtl) : TSolidModel(ACtl) { FOptionsFrmClass = u"TVis3D_ModelSettingsFrm"; }

void TObjModel::Load(const std::vector<StringView>& ALines) {
  // Parsed into a local vector, so an exception from the reader leaves FBuf and the uploaded
  // buffer as they were.
  std::vector<GLfloat6> mesh;
  LoadObjFile(ALines, mesh);
  FBuf = std::move(mesh);
  DataChanged();
  Changed();
}

void TObjModel::LoadModel(const String& AData) {
  // Stored before the split because the lines are views into FSource; it must not change until
  // Load returns.
  FSource = AData;
  // Every line break counts: a text written on Linux (LF) or by an old Mac (CR) is as good as a CR LF one.
  Load(SplitObjLines(FSource));
}

void TObjModel::LoadModel(const std::vector<String>& ALines) {
  String joined;
  for (std::size_t i = 0; i < ALines.size(); ++i) {
    if (i > 0) joined += u"\r\n";
    joined += ALines[i];
  }
  // No break follows the last line: "a" and "b" become "a", CR LF, "b". The views passed to Load
  // point into ALines, not into the joined text.
  FSource = std::move(joined);
  std::vector<StringView> lines(ALines.begin(), ALines.end());
  Load(lines);
}

void TObjModel::LoadModelFromFile(const String& AFileName, const TEncoding* AEncoding) {
  const String text = ReadTextFile(AFileName, AEncoding);
  std::vector<String> lines;
  // The lines are copied into strings and joined again by LoadModel, so Source ends up with CR LF
  // breaks whatever the file used.
  for (StringView line : SplitObjLines(text)) lines.emplace_back(line);
  LoadModel(lines);
}

void TObjModel::LoadModelFromFile(const String& AFileName) {
  TTextEncoding encoding = TTextEncoding::teUTF8;
  TTextEncodings possible, marks;
  DetectEncoding(AFileName, encoding, possible, marks, 0);
  // Only a byte-order mark decides; a file without one is read as UTF-8.
  const bool marked = marks.Contains(encoding);
  LoadModelFromFile(AFileName, marked ? EncodingOf(encoding) : TEncoding::UTF8());
}

void TObjModel::UploadVertexData() { Upload(FBuf); }

void TObjModel::Configure(const TQuorbexStructure& ASettings) {
  TSolidModel::Configure(ASettings);
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    if (m.Name == u"source") LoadModel(ConfigText(*m.Value));
  });
}

// --- The raw solids ---

TRawModel::TRawModel(TSceneHost* ACtl) : TSolidModel(ACtl) { FStored = true; }

// The vertices are built for the upload and then dropped. For a shared mesh this happens only when
// the context has no entry for the class yet.
void TRawModel::UploadVertexData() { Upload(GetVertexData()); }

// Pairs a class with its display name and mesh function. The class itself is declared by
// QB_RAW_SOLID in the header, and RegisterBuiltInSolids makes its name known, so a new solid needs
// an entry in all three places.
#define QB_RAW_SOLID_BODY(CLASS, NAME, MESH)                                       \
  CLASS::CLASS(TSceneHost* ACtl) : TRawModel(ACtl) { SetName(NAME); }              \
  std::vector<GLfloat6> CLASS::GetVertexData() const { return MESH(); }
QB_RAW_SOLID_BODY(TSolidCube, u"Solid cube", CubeMesh)
QB_RAW_SOLID_BODY(TSolidTetrahedron, u"Solid tetrahedron", TetrahedronMesh)
QB_RAW_SOLID_BODY(TSolidOctahedron, u"Solid octahedron", OctahedronMesh)
QB_RAW_SOLID_BODY(TSolidDodecahedron, u"Solid dodecahedron", DodecahedronMesh)
QB_RAW_SOLID_BODY(TSolidIcosahedron, u"Solid icosahedron", IcosahedronMesh)
QB_RAW_SOLID_BODY(TSolidPyramid, u"Solid pyramid", PyramidMesh)
#undef QB_RAW_SOLID_BODY

// --- TRoundSolid ---

void TRoundSolid::Configure(const TQuorbexStructure& ASettings) {
  TGeometricObject3D::Configure(ASettings);
  // "radius" writes both x and y of the scale and leaves the height, while "axislengths" can set
  // them apart for an elliptical section. The mesh itself does not change.
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    if (m.Name == u"axislengths")
      SetAxisLengths(zglv2(ConfigVector(*m.Value)));
    else if (m.Name == u"radius")
      SetRadius(static_cast<float>(ConfigReal(*m.Value)));
    else if (m.Name == u"height")
      SetHeight(static_cast<float>(ConfigReal(*m.Value)));
  });
}

// --- TSolidCylinder ---

TSolidCylinder::TSolidCylinder(TSceneHost* ACtl) : TRoundSolid(ACtl) {
  SetName(u"Solid cylinder");
  FOptionsFrmClass = u"TVis3D_CylinderSettingsFrm";
}

void TSolidCylinder::SetAngle(double AValue) {
  // Tested before the clamp, which would let a NaN through. A NaN also equals nothing, so it would
  // pass the test for a change and spoil the ordering of the cache's keys.
  if (std::isnan(AValue)) return;
  AValue = std::clamp(AValue, 0.0, 360.0);
  // Compared after clamping: setting 400 on a full cylinder becomes 360 and rebuilds nothing.
  if (AValue == FAngle) return;
  FAngle = AValue;
  DataChanged();
  Changed();
}

void TSolidCylinder::SetInnerRadiusFraction(double AValue) {
  if (std::isnan(AValue)) return;
  // At 0 the cylinder is solid, and 1 puts the hole's edge on the outer radius; 1.5 is stored as
  // 1.
  AValue = std::clamp(AValue, 0.0, 1.0);
  if (AValue == FInnerRadius) return;
  FInnerRadius = AValue;
  DataChanged();
  Changed();
}

void TSolidCylinder::Configure(const TQuorbexStructure& ASettings) {
  TRoundSolid::Configure(ASettings);
  // The setting gives the angle in radians and the object keeps degrees, so pi / 2 becomes 90.
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    if (m.Name == u"innerradius")
      SetInnerRadiusFraction(ConfigReal(*m.Value));
    else if (m.Name == u"angle")
      SetAngle(ConfigReal(*m.Value) * 180 / std::numbers::pi);
  });
}

const std::map<TSolidCylinder::TBufferStoreKey, TSolidCylinder::TBufferStoreItem>* TSolidCylinder::MeshCache(
    TZglContext& AContext) {
  const auto it = AContext.CustomBuffers.find(u"TSolidCylinder");
  return it == AContext.CustomBuffers.end() ? nullptr : &static_cast<TCylinderCache*>(it->second.get())->Items;
}

void TSolidCylinder::AcquireMesh(TZglContext& AContext) {
  TCylinderCache& cache = *CylinderCache(AContext, true);
  // The key holds the exact doubles, so only cylinders with identical hole and angle share a mesh;
  // 90 and 90.001 give two entries.
  const TBufferStoreKey key{FInnerRadius, FAngle};
  const auto it = cache.Items.find(key);
  if (it != cache.Items.end()) {
    TBufferStoreItem& item = it->second;
    ZglCheck(item.InnerRadius == key.InnerRadius && item.Angle == key.Angle,
             u"a cached cylinder mesh does not carry its key.");
    // Overwrites the handle without releasing the mesh held before, so this must be called only
    // while FVertexData is 0, as Setup does.
    FVertexData = item.VertexData;
    FCounts = item.Counts;
    FTwoSides = item.TwoSides;
    ++item.RefCnt;
  } else {
    // FillBuffer would reuse an existing buffer and so overwrite a mesh that other cylinders may
    // still be drawing.
    if (FVertexData) throw Exception(u"Vertex data already present.");
    const TCylinderMesh mesh = CylinderMesh(FInnerRadius, FAngle);
    FillBuffer(AContext.GL(), FVertexData, mesh.Vertices);
    FCounts = mesh.Counts;
    FTwoSides = mesh.TwoSides;
    cache.Items[key] = {key.InnerRadius, key.Angle, FVertexData, FCounts, FTwoSides, 1};
  }
  // Remembers which entry is held. When a setter calls DataChanged, FAngle or FInnerRadius already
  // has its new value, so the release could not find the old entry from them.
  FBSK = key;
}

void TSolidCylinder::ReleaseMesh() {
  // Without a current context nothing is released and the handle is kept, so the reference is not
  // lost.
  if (!FVertexData || !TryContextCurrent()) return;
  TZglContext& ctx = *ContextOf(FCtl);
  const uint32_t buffer = FVertexData;
  FVertexData = 0;
  FCounts = {};
  TCylinderCache* cache = CylinderCache(ctx, false);
  if (!cache) return;
  const auto it = cache->Items.find(FBSK);
  if (it == cache->Items.end()) return;
  ZglCheck(it->second.InnerRadius == FBSK.InnerRadius && it->second.Angle == FBSK.Angle &&
               it->second.VertexData == buffer,
           u"a cylinder's mesh is not the cached mesh of its key.");
  // Other cylinders with the same hole and angle keep the buffer alive; the last one deletes it
  // and removes the entry.
  if (--it->second.RefCnt <= 0) {
    ctx.GL().glDeleteBuffers(1, &buffer);
    cache->Items.erase(it);
  }
}

void TSolidCylinder::Setup() {
  TZglContext* ctx = ContextOf(FCtl);
  if (!ctx) return;
  ctx->MakeCurrent(u"TSolidCylinder.Setup");
  auto& gl = ctx->GL();
  TBoundVAO bound(gl, FVAO);
  // A second set-up keeps the mesh it holds.
  if (!FVertexData) AcquireMesh(*ctx);
  // Set on every set-up, because after a change of hole or angle the vertex array still points to
  // the previous mesh's buffer.
  PositionNormalAttributes(gl, FVertexData);
}

void TSolidCylinder::Draw(double AGlobalTime) {
  TGeometricObject3D::Draw(AGlobalTime);
  QOpenGLFunctions_3_3_Core* gl = GLOf(FCtl);
  if (!gl || !FVertexData) return;
  gl->glBindVertexArray(FVAO);
  // Taken from the key of the mesh in use, not from FInnerRadius, so the primitive type fits the
  // buffer drawn. An end with a hole is a ring drawn as a strip; a full end is a fan.
  const bool hole = FBSK.InnerRadius != 0;
  const GLenum ends = hole ? GL_TRIANGLE_STRIP : GL_TRIANGLE_FAN;
  gl->glDrawArrays(ends, 0, FCounts[0]);
  if (FTwoSides) {
    // The middle run holds two strips of equal length, drawn separately because a single strip
    // would join them with stray triangles. With counts 10, 40, 10 the ends start at 0 and 50, and
    // the strips cover 10 to 29 and 30 to 49.
    const int32_t half = FCounts[1] / 2;
    gl->glDrawArrays(GL_TRIANGLE_STRIP, FCounts[0], half);
    gl->glDrawArrays(GL_TRIANGLE_STRIP, FCounts[0] + half, half);
  } else {
    gl->glDrawArrays(GL_TRIANGLE_STRIP, FCounts[0], FCounts[1]);
  }
  gl->glDrawArrays(ends, FCounts[0] + FCounts[1], FCounts[2]);
  gl->glBindVertexArray(0);
}

void TSolidCylinder::DataChanged() {
  if (!FVertexData) return;
  // The release must come first: it sets the handle to 0, and Setup acquires a mesh for the new
  // values only then. If another cylinder shares the old mesh, its count drops from 2 to 1 and the
  // buffer stays.
  ReleaseMesh();
  Setup();
}

void TSolidCylinder::FreeGLResources() {
  if (TryContextCurrent()) {
    auto& gl = *GLOf(FCtl);
    if (FVAO) gl.glDeleteVertexArrays(1, &FVAO);
    FVAO = 0;
    ReleaseMesh();
  } else {
    DebugLog(u"TSolidCylinder.FreeGLResources: TryContextCurrent returned false");
  }
  TRoundSolid::FreeGLResources();
}

void TSolidCylinder::ResetGLHandles() {
  // FBSK may keep its old value, since it is read only while a mesh is held.
  FVertexData = FVAO = 0;
  FCounts = {};
  TRoundSolid::ResetGLHandles();
}

// --- TSolidCone ---

TSolidCone::TSolidCone(TSceneHost* ACtl) : TRoundSolid(ACtl) { SetName(u"Solid cone"); }

void TSolidCone::Setup() {
  TZglContext* ctx = ContextOf(FCtl);
  if (!ctx) return;
  ctx->MakeCurrent(u"TSolidCone.Setup");
  auto& gl = ctx->GL();
  TBoundVAO bound(gl, FVAO);
  if (!FVertexData) {
    const auto it = ctx->StoredSolids.find(ClassName());
    if (it != ctx->StoredSolids.end()) {
      FVertexData = it->second.VertexData;
      FCount = it->second.Count;
      ++it->second.RefCnt;
    } else {
      FillBuffer(gl, FVertexData, ConeMesh());
      // Unlike TSolidModel's count this is the number of segments, not of vertices; the table
      // entry and the check at release use the same figure.
      FCount = ConeSegments;
      ctx->StoredSolids[ClassName()] = {FVertexData, FCount, 1};
    }
  }
  PositionNormalAttributes(gl, FVertexData);
}

void TSolidCone::Draw(double AGlobalTime) {
  TGeometricObject3D::Draw(AGlobalTime);
  QOpenGLFunctions_3_3_Core* gl = GLOf(FCtl);
  if (!gl || !FVertexData) return;
  gl->glBindVertexArray(FVAO);
  // A closed fan of n segments needs n + 2 vertices: the centre, n on the rim and the first rim
  // vertex again. With 32 segments the first fan covers vertices 0 to 33 and the second starts at
  // 34.
  gl->glDrawArrays(GL_TRIANGLE_FAN, 0, FCount + 2);
  gl->glDrawArrays(GL_TRIANGLE_FAN, FCount + 2, FCount + 2);
  gl->glBindVertexArray(0);
}

void TSolidCone::DataChanged() {
  // The cone's mesh depends on no setting, as radius and height act through the scale, so this
  // only sets the attributes again.
  if (FVertexData) Setup();
}

void TSolidCone::FreeGLResources() {
  if (!TryContextCurrent()) {
    DebugLog(u"TSolidCone.FreeGLResources: TryContextCurrent returned false");
  } else {
    TZglContext& ctx = *ContextOf(FCtl);
    if (FVAO) ctx.GL().glDeleteVertexArrays(1, &FVAO);
    FVAO = 0;
    if (FVertexData) {
      const uint32_t buffer = FVertexData;
      const int32_t count = FCount;
      FVertexData = 0;
      FCount = 0;
      // Cones share one entry per context under the class name, in the same table as the built-in
      // polyhedra.
      ReleaseStoredMesh(ctx, ClassName(), buffer, count);
    }
  }
  TRoundSolid::FreeGLResources();
}

void TSolidCone::ResetGLHandles() {
  FVertexData = FVAO = 0;
  FCount = 0;
  TRoundSolid::ResetGLHandles();
}
