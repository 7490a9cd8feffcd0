// 3D scatter plots.
#include "ScatterPlots.h"

#include <QOpenGLFunctions_3_3_Core>

#include <cmath>

#include "DoublePoint.h"
#include "DrawableConverters.h"
#include "SurfaceMesh.h"
#include "Surfaces.h"
#include "VisCtl3D.h"
#include "ZglLog.h"

TScatterPlot::TScatterPlot(TSceneHost* ACtl) : TGeometricObject3D(ACtl) {
  SetName(u"Scatter plot");
  FOptionsFrmClass = u"TVis3D_ScatterPlotSettingsFrm";
}

void TScatterPlot::SetSize(float AValue) {
  // Compared exactly, without a tolerance, so setting the same size again does not report a
  // change.
  if (FSize == AValue) return;
  FSize = AValue;
  Changed();
}

void TScatterPlot::Configure(const TQuorbexStructure& ASettings) {
  TGeometricObject3D::Configure(ASettings);
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    if (m.Name == u"size") SetSize(static_cast<float>(ConfigReal(*m.Value)));
  });
}

// Run by Setup of both plot classes, at first and again on new data. The vertex array and the
// instance buffer are created once and reused, so a repeat only replaces the instance data and the
// attribute layout. Without a context nothing happens, and FVAO stays 0.
void TScatterPlot::SetupPoints(const char16_t* ATag, const void* AData, std::size_t ABytes, int32_t ACount,
                               bool AAdvanced) {
  TZglContext* ctx = ContextOf(FCtl);
  if (!ctx) return;
  ctx->MakeCurrent(ATag);
  auto& gl = ctx->GL();
  if (!FVAO) gl.glGenVertexArrays(1, &FVAO);
  gl.glBindVertexArray(FVAO);
  // Unbinds on leaving the method, also by an exception, so that later buffer bindings by other
  // code do not change this vertex array.
  struct TUnbind {
    QOpenGLFunctions_3_3_Core& GL;
    ~TUnbind() { GL.glBindVertexArray(0); }
  } unbind{gl};
  // The first plot in a context builds the mesh; later ones take over its buffer names and index
  // count.
  const auto it = ctx->StockSurfaces.find(PointMeshIndex);
  if (it != ctx->StockSurfaces.end()) {
    FVertexData = it->second.VertexData;
    FIndexData = it->second.IndexData;
    FIndexCount = it->second.IndexCount;
  } else {
    std::vector<GLfloat6> vertices;
    std::vector<uint32_t> indices;
    ScatterPointMesh(vertices, indices);
    gl.glGenBuffers(1, &FVertexData);
    gl.glGenBuffers(1, &FIndexData);
    gl.glBindBuffer(GL_ARRAY_BUFFER, FVertexData);
    gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(GLfloat6)), vertices.data(), GL_STATIC_DRAW);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, FIndexData);
    gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    FIndexCount = static_cast<int32_t>(indices.size());
    ctx->StockSurfaces[PointMeshIndex] = {FVertexData, FIndexData, FIndexCount, {}};
  }
  gl.glBindBuffer(GL_ARRAY_BUFFER, FVertexData);
  // The index buffer binding is stored in the vertex array, so it has to be made while that is
  // bound; Draw then binds only the vertex array.
  gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, FIndexData);
  gl.glEnableVertexAttribArray(0);
  // A mesh vertex is six floats, 24 bytes: attribute 0 reads the first three, attribute 2 the
  // three from byte 12.
  gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
  gl.glEnableVertexAttribArray(2);
  gl.glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
  if (!FInstanceData) gl.glGenBuffers(1, &FInstanceData);
  // Each attribute keeps the buffer that was bound when its pointer was set. Attributes 0 and 2
  // therefore stay with the mesh, while those set from here on read the instance data.
  gl.glBindBuffer(GL_ARRAY_BUFFER, FInstanceData);
  gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(ABytes), AData, GL_STATIC_DRAW);
  FInstanceCount = ACount;
  // Seven floats per point are 28 bytes: position at 0, colour at 12, relative size at 24. The
  // simple plot has only the position, 12 bytes.
  const GLsizei stride = AAdvanced ? 28 : 12;
  gl.glEnableVertexAttribArray(3);
  gl.glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  // A divisor of 1 advances the attribute once per instance instead of once per vertex, so a whole
  // marker shares one position.
  gl.glVertexAttribDivisor(3, 1);
  if (AAdvanced) {
    gl.glEnableVertexAttribArray(4);
    gl.glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    gl.glVertexAttribDivisor(4, 1);
    gl.glEnableVertexAttribArray(5);
    gl.glVertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
    gl.glVertexAttribDivisor(5, 1);
  }
}

void TScatterPlot::Draw(double AGlobalTime) {
  TGeometricObject3D::Draw(AGlobalTime);
  QOpenGLFunctions_3_3_Core* gl = GLOf(FCtl);
  // FVAO is 0 until Setup has run with a context, and a plot without points has nothing to draw.
  if (!gl || !FVAO || FInstanceCount == 0) return;
  if (auto* view = dynamic_cast<TVisCtl3D*>(FCtl); view && view->ProgramMgr()->CurrentProgram()) {
    const TManagedProgram& p = *view->ProgramMgr()->CurrentProgram();
    SetValue(p.USize(), FSize);
    SetValue(p.UProjection(), view->Mat_P());
    // The marker's radius is in object units: the object's and the fitted scene's mean scale turn it into the
    // camera's.
    const zglm a = zglm(view->SceneMatrix() * FObjectMatrix);
    // The determinant of the upper 3 × 3 part is the volume factor, and its cube root the mean
    // scale: scales of 2, 4 and 8 give 64 and so 4. Rotation does not affect it, and the absolute
    // value covers mirrored matrices.
    const double det = a.m(0, 0) * (a.m(1, 1) * a.m(2, 2) - a.m(1, 2) * a.m(2, 1)) -
                       a.m(0, 1) * (a.m(1, 0) * a.m(2, 2) - a.m(1, 2) * a.m(2, 0)) +
                       a.m(0, 2) * (a.m(1, 0) * a.m(2, 1) - a.m(1, 1) * a.m(2, 0));
    SetValue(p.UObjScale(), float(std::cbrt(std::fabs(det))));
    const int32_t h = view->ViewportHeight();
    const float p11 = view->Mat_P().m(1, 1);
    // Radius per unit of depth, in a perspective view, that covers MinMarkerPixels: with p11 = 2
    // and a height of 600 it is 6 / 1200 = 0.005. A zero height or p11 gives 0 instead of a
    // division by zero.
    SetValue(p.UMinSize(), h > 0 && p11 != 0 ? float(2 * MinMarkerPixels / (std::fabs(p11) * h)) : 0.0f);
  }
  gl->glBindVertexArray(FVAO);
  gl->glDrawElementsInstanced(GL_TRIANGLES, FIndexCount, GL_UNSIGNED_INT, nullptr, FInstanceCount);
  gl->glBindVertexArray(0);
}

void ScatterPointMesh(std::vector<GLfloat6>& AVertices, std::vector<uint32_t>& AIndices) {
  std::vector<uint32_t> curves;
  // The curve indices are a required output of the surface routine, but the marker draws triangles
  // only, so they are discarded.
  EllipsoidSurfProc(AVertices, AIndices, curves, 5, 9, 1, 1, false, nullptr);
}

// Covers the centres of the points only; the marker radius is not added.
TBox3D TScatterPlot::DataBounds() const {
  TBox3D box;
  for (const zglv& p : PointPositions()) box.Grow(p);
  return box.Transformed(FObjectMatrix);
}

std::vector<zglv> TSimpleScatterPlot::PointPositions() const {
  std::vector<zglv> v;
  if (FPoints)
    for (const GLfloat3& p : *FPoints) v.emplace_back(p);
  return v;
}

std::vector<zglv> TAdvScatterPlot::PointPositions() const {
  std::vector<zglv> v;
  if (FPoints)
    for (const GLfloat7& p : *FPoints) v.emplace_back(p[0], p[1], p[2]);
  return v;
}

void TScatterPlot::DataChanged() {
  // Before the first Setup there is nothing to refresh: the points wait in the plot, and Setup
  // uploads them when it runs.
  if (FVAO) Setup();
}

// Deletes only what belongs to this plot. The mesh buffers are left alone, because other plots of
// the context use them through the stock table.
void TScatterPlot::FreeGLResources() {
  if (TryContextCurrent()) {
    auto& gl = *GLOf(FCtl);
    if (FInstanceData) gl.glDeleteBuffers(1, &FInstanceData);
    if (FVAO) gl.glDeleteVertexArrays(1, &FVAO);
    FInstanceData = FVAO = 0;
  } else if (FVAO) {
    DebugLog(u"TScatterPlot.FreeGLResources: TryContextCurrent returned false");
  }
  TGeometricObject3D::FreeGLResources();
}

// Forgets the names without any GL call, the mesh's included, so the next Setup looks the mesh up
// or builds it again.
void TScatterPlot::ResetGLHandles() {
  FVertexData = FIndexData = FVAO = FInstanceData = 0;
  FIndexCount = FInstanceCount = 0;
  TGeometricObject3D::ResetGLHandles();
}

TSimpleScatterPlot::TSimpleScatterPlot(TSceneHost* ACtl) : TScatterPlot(ACtl) {
  FDefaultProgram = u"scatter";
  FColor = 0x0000FF;
}

void TSimpleScatterPlot::SetData(std::shared_ptr<const std::vector<GLfloat3>> AValue) {
  // Compares the pointers, not the points: passing the same vector again uploads nothing.
  if (AValue == FPoints) return;
  FPoints = std::move(AValue);
  DataChanged();
  Changed();
}

void TSimpleScatterPlot::SetDataAsDoubles(const std::vector<std::array<long double, 3>>& AValue) {
  auto points = std::make_shared<std::vector<GLfloat3>>();
  points->reserve(AValue.size());
  for (const auto& p : AValue) points->push_back({float(p[0]), float(p[1]), float(p[2])});
  FPoints = std::move(points);
  DataChanged();
  Changed();
}

void TSimpleScatterPlot::Setup() {
  // Stands in for missing data, so Setup still creates the GL objects, with an instance count of
  // 0.
  static const std::vector<GLfloat3> none;
  const std::vector<GLfloat3>& p = FPoints ? *FPoints : none;
  SetupPoints(u"TSimpleScatterPlot.Setup", p.data(), p.size() * sizeof(GLfloat3), int32_t(p.size()), false);
}

TAdvScatterPlot::TAdvScatterPlot(TSceneHost* ACtl) : TScatterPlot(ACtl) {
  FDefaultProgram = u"advsca";
  FColorNotApplicable = true;
  SetName(u"Advanced scatter plot");
}

void TAdvScatterPlot::SetData(std::shared_ptr<const std::vector<GLfloat7>> AValue) {
  if (AValue == FPoints) return;
  FPoints = std::move(AValue);
  DataChanged();
  Changed();
}

void TAdvScatterPlot::SetDataAsDoubles(const std::vector<double>& AValue) {
  auto points = std::make_shared<std::vector<GLfloat7>>();
  // Stops at the last full group: 12 values give two points.
  for (std::size_t i = 0; i + 5 <= AValue.size(); i += 5) {
    int32_t c = 0;
    // 0xRRGGBB: red in the third byte; NaN or a number beyond 32 bits is black.
    if (!TryRoundToInt32(AValue[i + 3], c)) c = 0;
    const uint32_t rgb = static_cast<uint32_t>(c);
    // FromColor expects red in the lowest byte, so red and blue change places: 0xFF8000 becomes
    // 0x0080FF.
    const zglv colour = zglv::FromColor(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
    // The order must match the attribute offsets in SetupPoints: position, colour, size.
    points->push_back({float(AValue[i]), float(AValue[i + 1]), float(AValue[i + 2]), colour.x, colour.y, colour.z,
                       float(AValue[i + 4])});
  }
  FPoints = std::move(points);
  DataChanged();
  Changed();
}

void TAdvScatterPlot::Setup() {
  static const std::vector<GLfloat7> none;
  const std::vector<GLfloat7>& p = FPoints ? *FPoints : none;
  SetupPoints(u"TAdvScatterPlot.Setup", p.data(), p.size() * sizeof(GLfloat7), int32_t(p.size()), true);
}
