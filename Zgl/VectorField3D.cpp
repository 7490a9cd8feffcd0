// The 3D vector field.
#include "VectorField3D.h"

#include <QOpenGLFunctions_3_3_Core>

#include <cmath>

#include "DrawableConverters.h"
#include "SolidMeshes.h"
#include "Surfaces.h"
#include "VisCtl3D.h"
#include "ZglLog.h"

namespace zgl {

// Draws a field of arrows as instances of one mesh, with a record of 15 floats for each element.
// Setup fetches or creates the mesh that the context shares, turns the elements into records,
// finds the longest vector and describes both buffers in the vertex array; Draw then sets the
// uniforms and issues a single instanced call. New data repeats Setup once the vertex array
// exists, while size, anchor and colour mode are uniforms and cost no upload. The mesh buffer
// belongs to the context, the instance buffer and the vertex array to this object.
TVectorField::TVectorField(TSceneHost* ACtl) : TGeometricObject3D(ACtl) {
  FDefaultProgram = u"vf";
  FColor = 255;
  SetName(u"Vector field");
  FOptionsFrmClass = u"TVis3D_VectorFieldSettingsFrm";
}

void TVectorField::SetSize(float AValue) {
  if (FSize == AValue) return;
  FSize = AValue;
  Changed();
}

void TVectorField::SetAnchorPoint(float AValue) {
  if (FAnchorPoint == AValue) return;
  FAnchorPoint = AValue;
  Changed();
}

void TVectorField::SetPerVertexColors(bool AValue) {
  if (FAttribColors == AValue) return;
  FAttribColors = AValue;
  // With colours taken from the elements the object's own colour has no effect, and this flag
  // records that.
  FColorNotApplicable = AValue;
  Changed();
}

void TVectorField::SetData(std::shared_ptr<const TElements> AValue) {
  // Compares pointers, not contents. Null is allowed and leaves a field without arrows.
  if (AValue == FVectors) return;
  FVectors = std::move(AValue);
  DataChanged();
  Changed();
}

float TVectorField::SizeFactor() const { return std::fabs(FMaxNorm) <= 1e-4f ? FSize : FSize / FMaxNorm; }

void TVectorField::Setup() {
  TZglContext* ctx = ContextOf(FCtl);
  if (!ctx) return;
  ctx->MakeCurrent(u"TVectorField.Setup");
  auto& gl = ctx->GL();
  if (!FVAO) gl.glGenVertexArrays(1, &FVAO);
  gl.glBindVertexArray(FVAO);
  struct TUnbind {
    QOpenGLFunctions_3_3_Core& GL;
    ~TUnbind() { GL.glBindVertexArray(0); }
  } unbind{gl};
  // The first field set up in a context creates the mesh and enters it in StockSurfaces; later
  // ones reuse the buffer.
  const auto it = ctx->StockSurfaces.find(ArrowMeshIndex);
  if (it != ctx->StockSurfaces.end()) {
    FVertexData = it->second.VertexData;
  } else {
    const std::vector<GLfloat6> mesh = VectorFieldArrowMesh();
    gl.glGenBuffers(1, &FVertexData);
    gl.glBindBuffer(GL_ARRAY_BUFFER, FVertexData);
    gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.size() * sizeof(GLfloat6)), mesh.data(), GL_STATIC_DRAW);
    ctx->StockSurfaces[ArrowMeshIndex] = {FVertexData, 0, 0, {}};
  }
  if (!FInstanceData) gl.glGenBuffers(1, &FInstanceData);
  std::vector<GLfloat15> records;
  long double maxNorm = 0;
  if (FVectors) {
    records.reserve(FVectors->size());
    for (const GLr3v3c3v& e : *FVectors) {
      long double n = 0;
      const std::array<zglv, 3> map = VectorFieldElementMap(e.v, n);
      // A NaN length fails this comparison and so does not spoil the maximum.
      if (n > maxNorm) maxNorm = n;
      records.push_back({e.r.x, e.r.y, e.r.z, map[0].x, map[0].y, map[0].z, map[1].x, map[1].y, map[1].z, map[2].x,
                         map[2].y, map[2].z, e.c.x, e.c.y, e.c.z});
    }
  }
  FMaxNorm = static_cast<float>(maxNorm);
  gl.glBindBuffer(GL_ARRAY_BUFFER, FInstanceData);
  // Runs for an empty field as well, so records of earlier data do not remain in the buffer.
  gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(records.size() * sizeof(GLfloat15)), records.data(), GL_STATIC_DRAW);
  ++FUploads;
  // An attribute pointer records the buffer bound when it is set, so the mesh is bound for
  // attributes 0 and 2 and the instance buffer again for 3 to 7.
  gl.glBindBuffer(GL_ARRAY_BUFFER, FVertexData);
  gl.glEnableVertexAttribArray(0);
  gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
  gl.glEnableVertexAttribArray(2);
  gl.glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
  gl.glBindBuffer(GL_ARRAY_BUFFER, FInstanceData);
  for (GLuint a = 3; a <= 7; ++a) {
    gl.glEnableVertexAttribArray(a);
    // Five vectors of 12 bytes make up the 60-byte record: the origin at 0 (attribute 3), the
    // three map vectors at 12, 24 and 36, and the colour at 48 (attribute 7).
    gl.glVertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, 60, reinterpret_cast<void*>(std::uintptr_t(12 * (a - 3))));
    // Advances once per arrow instead of once per vertex.
    gl.glVertexAttribDivisor(a, 1);
  }
}

void TVectorField::Draw(double AGlobalTime) {
  TGeometricObject3D::Draw(AGlobalTime);
  QOpenGLFunctions_3_3_Core* gl = GLOf(FCtl);
  if (!gl || !FVAO) return;
  if (auto* view = dynamic_cast<TVisCtl3D*>(FCtl); view && view->ProgramMgr()->CurrentProgram()) {
    const TManagedProgram& p = *view->ProgramMgr()->CurrentProgram();
    SetValue(p.USize(), SizeFactor());
    SetValue(p.UAttribColors(), FAttribColors);
    // Shifts the anchor range so that the middle is zero: 0.5 passes 0, while 0 passes -0.5 and 1
    // passes 0.5.
    SetValue(p.UDisplacement(), zglv2(FAnchorPoint - 0.5f, 0));
  }
  // The count is read now but the records were uploaded in Setup, so the shared elements must not
  // change in number without another DataChanged.
  const GLsizei n = FVectors ? GLsizei(FVectors->size()) : 0;
  gl->glBindVertexArray(FVAO);
  gl->glDrawArraysInstanced(GL_TRIANGLES, 0, ArrowMeshVertices, n);
  gl->glBindVertexArray(0);
}

void TVectorField::DataChanged() {
  if (FVAO) Setup();
}

void TVectorField::FreeGLResources() {
  if (TryContextCurrent()) {
    auto& gl = *GLOf(FCtl);
    // FVertexData is left out on purpose: other fields in the context may be drawing with the same
    // mesh.
    if (FInstanceData) gl.glDeleteBuffers(1, &FInstanceData);
    if (FVAO) gl.glDeleteVertexArrays(1, &FVAO);
    FInstanceData = FVAO = 0;
  } else {
    DebugLog(u"TVectorField.FreeGLResources: TryContextCurrent returned false");
  }
  TGeometricObject3D::FreeGLResources();
}

void TVectorField::ResetGLHandles() {
  FVertexData = FVAO = FInstanceData = 0;
  TGeometricObject3D::ResetGLHandles();
}

void TVectorField::Configure(const TQuorbexStructure& ASettings) {
  TGeometricObject3D::Configure(ASettings);
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    const TQuorbexObject& v = *m.Value;
    if (m.Name == u"size")
      SetSize(static_cast<float>(ConfigReal(v)));
    else if (m.Name == u"pervertexcolors")
      SetPerVertexColors(ConfigBoolean(v));
    else if (m.Name == u"anchorpoint")
      SetAnchorPoint(static_cast<float>(ConfigReal(v)));
  });
}

}  // namespace zgl
