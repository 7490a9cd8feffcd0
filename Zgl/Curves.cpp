// Space curves.
#include "Curves.h"

#include <QOpenGLFunctions_3_3_Core>

#include "Surfaces.h"
#include "ZglLog.h"

// Turns points or a function of one parameter into vertices and draws them as an OpenGL line
// strip. Both curve classes work alike: Vertices() gives the stored points or samples the
// function, Setup uploads the result and notes the count, and Draw draws that many vertices. A
// setter that installs a source drops the rival one, then calls DataChanged, which uploads again
// only if a buffer exists, and then Changed. The GL steps are shared through Upload, DrawStrip and
// Release.
std::vector<double> CurveSamples(const TInterval& ADomain) {
  std::vector<double> t(1000);
  const long double a = ADomain.a, b = ADomain.b;
  // A thousand points have 999 gaps, hence the divisor. For the interval 2 to 4, t[0] is 2, t[1]
  // is 2 + 2/999, about 2.002, and t[999] is 2 + 1998/999 = 4.
  for (int i = 0; i < 1000; ++i) t[std::size_t(i)] = static_cast<double>(a + i * (b - a) / 999);
  return t;
}

namespace {

// The GL part both classes share: one buffer of vertices of AStride bytes, position at 0, colour at 12 when given.
template <typename TVertex>
void Upload(TSceneHost* AHost, const char16_t* ATag, uint32_t& AVAO, uint32_t& ABuffer, const std::vector<TVertex>& AV,
            bool AColour) {
  // Without a context nothing is created and the handles keep their values.
  TZglContext* ctx = ContextOf(AHost);
  if (!ctx) return;
  ctx->MakeCurrent(ATag);
  auto& gl = ctx->GL();
  // The handles are references to the curve's fields: made on the first upload and reused later,
  // when glBufferData replaces the whole contents.
  if (!AVAO) gl.glGenVertexArrays(1, &AVAO);
  gl.glBindVertexArray(AVAO);
  // Unbinds the vertex array on leaving the function, so later GL calls cannot alter it by
  // accident.
  struct TUnbind {
    QOpenGLFunctions_3_3_Core& GL;
    ~TUnbind() { GL.glBindVertexArray(0); }
  } unbind{gl};
  if (!ABuffer) gl.glGenBuffers(1, &ABuffer);
  gl.glBindBuffer(GL_ARRAY_BUFFER, ABuffer);
  gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(AV.size() * sizeof(TVertex)), AV.data(), GL_STATIC_DRAW);
  gl.glEnableVertexAttribArray(0);
  // The vertex array records the buffer bound at this moment, so the glBindBuffer above has to
  // come first.
  gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TVertex), nullptr);
  if (AColour) {
    gl.glEnableVertexAttribArray(1);
    // The colour starts after the position's three floats of 4 bytes each, 3 × 4 = 12.
    gl.glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(TVertex), reinterpret_cast<void*>(12));
  }
}

void DrawStrip(TSceneHost* AHost, uint32_t AVAO, int32_t ACount, float ALineWidth) {
  QOpenGLFunctions_3_3_Core* gl = GLOf(AHost);
  if (!gl || !AVAO) return;
  gl->glBindVertexArray(AVAO);
  // Line width is state of the context, not of the curve, so it is put back to 1 after the draw
  // for whatever is drawn next.
  if (ALineWidth != 1) gl->glLineWidth(ALineWidth);
  gl->glDrawArrays(GL_LINE_STRIP, 0, ACount);
  if (ALineWidth != 1) gl->glLineWidth(1);
  gl->glBindVertexArray(0);
}

// Deletes the GL objects only with the context current. Otherwise the handles are kept and, if
// there is a vertex array, the failure is logged.
void Release(TDrawable3D& AObject, TSceneHost* AHost, const char16_t* ATag, uint32_t& AVAO, uint32_t& ABuffer) {
  if (AObject.TryContextCurrent()) {
    auto& gl = *GLOf(AHost);
    if (ABuffer) gl.glDeleteBuffers(1, &ABuffer);
    if (AVAO) gl.glDeleteVertexArrays(1, &AVAO);
    ABuffer = AVAO = 0;
  } else if (AVAO) {
    DebugLog(String(ATag) + u".FreeGLResources: TryContextCurrent returned false");
  }
}

}  // namespace

// --- TCurve3D ---

TCurve3D::TCurve3D(TSceneHost* ACtl) : TGeometricObject3D(ACtl) {
  FDefaultProgram = u"ucdef";
  SetName(u"Curve");
}

void TCurve3D::SetCurveFunction(TCurveParamFcn AValue) {
  FCurveFunction = std::move(AValue);
  // Vertices() prefers stored data, so old data must go or the new function would have no effect.
  // Setting an empty function leaves the data alone.
  if (FCurveFunction) FData.reset();
  DataChanged();
  Changed();
}

void TCurve3D::SetData(std::shared_ptr<const std::vector<zglv>> AValue) {
  // Compares the pointers, not the points: an equal vector in another allocation counts as new
  // data.
  if (AValue == FData) return;
  FData = std::move(AValue);
  if (FData && !FData->empty()) FCurveFunction = nullptr;
  DataChanged();
  Changed();
}

void TCurve3D::SetDomain(const TInterval& AValue) {
  if (AValue == FDomain) return;
  FDomain = AValue;
  DataChanged();
  Changed();
}

std::vector<zglv> TCurve3D::Vertices() const {
  if (FData && !FData->empty()) return *FData;
  std::vector<zglv> v;
  // No function or an interval of zero length gives an empty curve, not a single point.
  if (!FCurveFunction || FDomain.a == FDomain.b) return v;
  for (double t : CurveSamples(FDomain)) v.push_back(FCurveFunction(t));
  return v;
}

void TCurve3D::Setup() {
  const std::vector<zglv> v = Vertices();
  FCount = static_cast<int32_t>(v.size());
  Upload(FCtl, u"TCurve3D.Setup", FVAO, FVertexData, v, false);
}

void TCurve3D::DataChanged() {
  // Before the first Setup there is no buffer to refresh; Setup will read the current values
  // anyway.
  if (FVertexData) Setup();
}

void TCurve3D::Draw(double AGlobalTime) {
  TGeometricObject3D::Draw(AGlobalTime);
  DrawStrip(FCtl, FVAO, FCount, LineWidth());
}

void TCurve3D::FreeGLResources() {
  Release(*this, FCtl, u"TCurve3D", FVAO, FVertexData);
  TGeometricObject3D::FreeGLResources();
}

void TCurve3D::ResetGLHandles() {
  // Forgets the handles without any GL call, unlike FreeGLResources, which deletes the objects.
  FVertexData = FVAO = 0;
  FCount = 0;
  TGeometricObject3D::ResetGLHandles();
}

// --- TColoredCurve3D ---

TColoredCurve3D::TColoredCurve3D(TSceneHost* ACtl) : TGeometricObject3D(ACtl) {
  FDefaultProgram = u"default";
  SetName(u"Coloured curve");
  FColorNotApplicable = true;
}

void TColoredCurve3D::SetCurveFunction(TCurveParamFcn AValue) {
  FCurveFunction = std::move(AValue);
  if (FCurveFunction) FData.reset();
  DataChanged();
  Changed();
}

void TColoredCurve3D::SetCurveColorFunction(TCurveParamColorFcn AValue) {
  FCurveColorFunction = std::move(AValue);
  // A colour function alone yields no vertices: once the data are dropped, the curve is empty
  // until a curve function is set as well.
  if (FCurveColorFunction) FData.reset();
  DataChanged();
  Changed();
}

void TColoredCurve3D::SetData(std::shared_ptr<const std::vector<GLr3c3v>> AValue) {
  if (AValue == FData) return;
  FData = std::move(AValue);
  if (FData && !FData->empty()) {
    FCurveFunction = nullptr;
    FCurveColorFunction = nullptr;
  }
  DataChanged();
  Changed();
}

void TColoredCurve3D::SetDomain(const TInterval& AValue) {
  if (AValue == FDomain) return;
  FDomain = AValue;
  DataChanged();
  Changed();
}

std::vector<GLr3c3v> TColoredCurve3D::Vertices() const {
  if (FData && !FData->empty()) return *FData;
  std::vector<GLr3c3v> v;
  if (!FCurveFunction || FDomain.a == FDomain.b) return v;
  for (double t : CurveSamples(FDomain)) v.push_back({FCurveFunction(t), FCurveColorFunction ? FCurveColorFunction(t) : zglv()});
  return v;
}

void TColoredCurve3D::Setup() {
  const std::vector<GLr3c3v> v = Vertices();
  FCount = static_cast<int32_t>(v.size());
  Upload(FCtl, u"TColoredCurve3D.Setup", FVAO, FVertexData, v, true);
}

void TColoredCurve3D::DataChanged() {
  if (FVertexData) Setup();
}

void TColoredCurve3D::Draw(double AGlobalTime) {
  TGeometricObject3D::Draw(AGlobalTime);
  DrawStrip(FCtl, FVAO, FCount, LineWidth());
}

void TColoredCurve3D::FreeGLResources() {
  Release(*this, FCtl, u"TColoredCurve3D", FVAO, FVertexData);
  TGeometricObject3D::FreeGLResources();
}

void TColoredCurve3D::ResetGLHandles() {
  FVertexData = FVAO = 0;
  FCount = 0;
  TGeometricObject3D::ResetGLHandles();
}

TBox3D TCurve3D::DataBounds() const {
  TBox3D box;
  // Goes through Vertices(), so a curve given by a function is sampled again on each call, whether
  // or not it has been uploaded.
  for (const zglv& p : Vertices()) box.Grow(p);
  return box.Transformed(FObjectMatrix);
}

TBox3D TColoredCurve3D::DataBounds() const {
  TBox3D box;
  for (const GLr3c3v& p : Vertices()) box.Grow(p.r);
  return box.Transformed(FObjectMatrix);
}
