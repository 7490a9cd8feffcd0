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

void TScatterPlot::SetupPoints(const char16_t* ATag, const void* AData, std::size_t ABytes, int32_t ACount,
                               bool AAdvanced) {
  TZglContext* ctx = ContextOf(FCtl);
  if (!ctx) return;
  ctx->MakeCurrent(ATag);
  auto& gl = ctx->GL();
  if (!FVAO) gl.glGenVertexArrays(1, &FVAO);
  gl.glBindVertexArray(FVAO);
  struct TUnbind {
    QOpenGLFunctions_3_3_Core& GL;
    ~TUnbind() { GL.glBindVertexArray(0); }
  } unbind{gl};
  const auto it = ctx->StockSurfaces.find(PointMeshIndex);
  if (it != ctx->StockSurfaces.end()) {
    FVertexData = it->second.VertexData;
    FIndexData = it->second.IndexData;
    FIndexCount = it->second.IndexCount;
  } else {
    std::vector<GLfloat6> vertices;
    std::vector<uint32_t> indices, curves;
    EllipsoidSurfProc(vertices, indices, curves, 33, 33, 0, 0, false, nullptr);
    gl.glGenBuffers(1, &FVertexData);
    gl.glGenBuffers(1, &FIndexData);
    gl.glBindBuffer(GL_ARRAY_BUFFER, FVertexData);
    gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(GLfloat6)), vertices.data(), GL_STATIC_DRAW);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, FIndexData);
    gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    FIndexCount = static_cast<int32_t>(indices.size());
    ctx->StockSurfaces[PointMeshIndex] = {FVertexData, FIndexData, FIndexCount};
  }
  gl.glBindBuffer(GL_ARRAY_BUFFER, FVertexData);
  gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, FIndexData);
  gl.glEnableVertexAttribArray(0);
  gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
  gl.glEnableVertexAttribArray(2);
  gl.glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
  if (!FInstanceData) gl.glGenBuffers(1, &FInstanceData);
  gl.glBindBuffer(GL_ARRAY_BUFFER, FInstanceData);
  gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(ABytes), AData, GL_STATIC_DRAW);
  FInstanceCount = ACount;
  const GLsizei stride = AAdvanced ? 28 : 12;
  gl.glEnableVertexAttribArray(3);
  gl.glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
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
  if (!gl || !FVAO || FInstanceCount == 0) return;
  if (auto* view = dynamic_cast<TVisCtl3D*>(FCtl); view && view->ProgramMgr()->CurrentProgram())
    SetValue(view->ProgramMgr()->CurrentProgram()->USize(), FSize);
  gl->glBindVertexArray(FVAO);
  gl->glDrawElementsInstanced(GL_TRIANGLES, FIndexCount, GL_UNSIGNED_INT, nullptr, FInstanceCount);
  gl->glBindVertexArray(0);
}

void TScatterPlot::DataChanged() {
  if (FVAO) Setup();
}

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
  for (std::size_t i = 0; i + 5 <= AValue.size(); i += 5) {
    int32_t c = 0;
    // 0xRRGGBB: red in the third byte; NaN or a number beyond 32 bits is black.
    if (!TryRoundToInt32(AValue[i + 3], c)) c = 0;
    const uint32_t rgb = static_cast<uint32_t>(c);
    const zglv colour = zglv::FromColor(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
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
