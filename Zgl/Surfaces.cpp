// The surface drawables.
#include "Surfaces.h"

#include <QOpenGLFunctions_3_3_Core>

#include <cmath>

#include "DoublePoint.h"
#include "DrawableConverters.h"
#include "QBFormat.h"
#include "QBRealVector.h"
#include "VisCtl3D.h"
#include "ZglLog.h"

// Turns parametric shapes, functions and sampled grids into OpenGL vertex and index buffers and
// draws them as lit triangles, parameter curves or both. Setup tessellates and uploads, then Draw
// picks an index buffer for each part over one shared vertex buffer. Stock shapes take their
// vertex and triangle buffers from a map in the context, while the vertex array and curve indices
// belong to each surface. Setters store their value first and rebuild afterwards, and a rebuild
// does nothing until Setup has made a vertex buffer. Freeing or resetting zeroes the handles,
// which stops drawing until the next Setup.
QOpenGLFunctions_3_3_Core* GLOf(TSceneHost* AHost) {
  TZglContext* c = ContextOf(AHost);
  return c ? &c->GL() : nullptr;
}

// A null host and a host of another type both give nullptr, since dynamic_cast maps each to null.
// Setup and UpdateParamCurves take that as nothing to do.
TZglContext* ContextOf(TSceneHost* AHost) {
  auto* view = dynamic_cast<TVisCtl3D*>(AHost);
  return view ? view->Context() : nullptr;
}

namespace {

// Each component rounded ties to even within 32 bits.
TParamCurveFamilySize CurveCounts(const TRealVector& AV) {
  const zglv2 v(AV);
  int32_t nx = 0, ny = 0;
  // One component out of range fails the whole setting. The exception leaves before
  // SetParamCurveCounts is entered, so the surface keeps its former counts.
  if (!TryRoundToInt32(v.x, nx) || !TryRoundToInt32(v.y, ny))
    throw Exception(u"Object cannot be represented as a 32-bit integer.");
  return {nx, ny};
}

}  // namespace

// --- TAbstractSurface3D ---

TAbstractSurface3D::TAbstractSurface3D(TSceneHost* ACtl) : TGeometricObject3D(ACtl) {
  SetName(u"Surface");
  FOptionsFrmClass = u"TVis3D_SurfaceSettingsFrm";
}

TVisCtl3D* TAbstractSurface3D::View() const { return dynamic_cast<TVisCtl3D*>(FCtl); }

// The flag is stored before UpdateProgram, which reads it to choose the program.
void TAbstractSurface3D::SetShowSurface(bool AValue) {
  if (FShowSurface == AValue) return;
  FShowSurface = AValue;
  UpdateProgram();
  Changed();
}

void TAbstractSurface3D::SetShowParameterCurves(bool AValue) {
  if (FShowParameterCurves == AValue) return;
  FShowParameterCurves = AValue;
  UpdateProgram();
  Changed();
}

void TAbstractSurface3D::SetUnisided(bool AValue) {
  if (FUnisided == AValue) return;
  FUnisided = AValue;
  UpdateProgram();
  Changed();
}

// No program or buffer depends on this colour; Draw reads it afresh each frame, so a change notice
// is enough.
void TAbstractSurface3D::SetLineColor(TColor AValue) {
  if (FLineColor == AValue) return;
  FLineColor = AValue;
  Changed();
}

// Only the line indices are rebuilt, not the mesh. Before Setup the rebuild returns at once, and
// Setup later reads the counts stored here.
void TAbstractSurface3D::SetParamCurveCounts(const TParamCurveFamilySize& AValue) {
  if (FParamCurveCounts == AValue) return;
  FParamCurveCounts = AValue;
  UpdateParamCurves();
  Changed();
}

// The values that affect programs or buffers go through their setters. The line colour needs no
// such work and is copied directly, covered by the final Changed, which runs even when nothing
// differed.
void TAbstractSurface3D::Assign(const TAbstractSurface3D& ASource) {
  TGeometricObject3D::Assign(ASource);
  SetShowSurface(ASource.FShowSurface);
  SetShowParameterCurves(ASource.FShowParameterCurves);
  SetParamCurveCounts(ASource.FParamCurveCounts);
  FLineColor = ASource.FLineColor;
  Changed();
}

// Names are compared exactly with lower-case literals, and a name not listed here is passed over.
// Derived classes therefore run their own pass over the same structure after calling this one.
void TAbstractSurface3D::Configure(const TQuorbexStructure& ASettings) {
  TGeometricObject3D::Configure(ASettings);
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    const TQuorbexObject& v = *m.Value;
    if (m.Name == u"showsurface") {
      SetShowSurface(ConfigBoolean(v));
    } else if (m.Name == u"showparametercurves") {
      SetShowParameterCurves(ConfigBoolean(v));
    } else if (m.Name == u"linecolor") {
      SetLineColor(ConfigColor(v));
    } else if (m.Name == u"parametercurvecounts") {
      SetParamCurveCounts(CurveCounts(ConfigVector(v)));
    } else if (m.Name == u"unisided") {
      SetUnisided(ConfigBoolean(v));
    }
  });
}

// --- TSurface3D ---

template <typename TVertex>
String TSurface3D<TVertex>::Tag() const {
  return std::is_same_v<TVertex, GLfloat6> ? u"TSurface3D<GLfloat6>" : u"TSurface3D<GLfloat9>";
}

template <typename TVertex>
void TSurface3D<TVertex>::SetPrograms(const String& ASurface, const String& AUnisided, const String& ACurves) {
  // The starting program is the two-sided surface one, which agrees with the initial flags:
  // surface shown, not unisided. Later flag changes go through UpdateProgram.
  FSurfProgram = ASurface;
  FSurfProgramUnisided = AUnisided;
  FCurveProgram = ACurves;
  FDefaultProgram = ASurface;
}

// Either adopts the context's mesh for a stock shape or runs FSurfProc and uploads its result.
// FSurfProc must have been set by the concrete class's constructor. DataChanged calls this again
// to rebuild, in which case the vertex array and a custom surface's buffers are reused.
template <typename TVertex>
void TSurface3D<TVertex>::Setup() {
  TZglContext* ctx = ContextOf(FCtl);
  if (!ctx) return;
  ctx->MakeCurrent(Tag());
  auto& gl = ctx->GL();
  if (!FVAO) gl.glGenVertexArrays(1, &FVAO);
  gl.glBindVertexArray(FVAO);
  // A destructor does the unbinding so that the early return for stock meshes and an exception
  // from FSurfProc also leave no vertex array bound.
  struct TUnbind {
    QOpenGLFunctions_3_3_Core& GL;
    ~TUnbind() { GL.glBindVertexArray(0); }
  } unbind{gl};
  // Stock meshes are shared as GLfloat6 records. A GLfloat9 surface would read them with the wrong
  // stride, so it always builds its own.
  if constexpr (std::is_same_v<TVertex, GLfloat9>) FStockSurface = false;
  // The vertex buffer must be bound to GL_ARRAY_BUFFER before this is called, because each pointer
  // call records that binding in the vertex array. The normal is the last three floats: with six
  // floats the stride is 24 and the normal starts at 12; with nine it is 36, with colour at 12 and
  // the normal at 24.
  const auto attributes = [&] {
    constexpr GLsizei stride = sizeof(TVertex);
    gl.glEnableVertexAttribArray(0);
    gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    if constexpr (std::is_same_v<TVertex, GLfloat9>) {
      gl.glEnableVertexAttribArray(1);
      gl.glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    }
    gl.glEnableVertexAttribArray(2);
    gl.glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(stride - 12));
  };
  // The handles are borrowed from the map, not copied buffers. They must be set before
  // UpdateParamCurves, which returns early while FVertexData is 0; the curves are built here
  // because their counts differ from surface to surface.
  if (FStockSurface) {
    const auto it = ctx->StockSurfaces.find(FStockID);
    if (it != ctx->StockSurfaces.end()) {
      FVertexData = it->second.VertexData;
      FIndexData = it->second.IndexData;
      FIndexCount = it->second.IndexCount;
      gl.glBindBuffer(GL_ARRAY_BUFFER, FVertexData);
      attributes();
      UpdateParamCurves();
      return;
    }
  }
  std::vector<TVertex> vertices;
  std::vector<uint32_t> indices, curves;
  FSurfProc(vertices, indices, curves, StockMeshLines, StockMeshLines, FParamCurveCounts.nx, FParamCurveCounts.ny,
            false, this);
  FIndexCount = static_cast<int32_t>(indices.size());
  FPCICount = static_cast<int32_t>(curves.size());
  // A stock surface gets this far only when the map has no mesh for its shape, so it makes new
  // buffers instead of refilling a handle it may still hold. A custom surface refills its own.
  if (!FVertexData || FStockSurface) gl.glGenBuffers(1, &FVertexData);
  if (!FIndexData || FStockSurface) gl.glGenBuffers(1, &FIndexData);
  if (!FPCIData) gl.glGenBuffers(1, &FPCIData);
  gl.glBindBuffer(GL_ARRAY_BUFFER, FVertexData);
  gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(TVertex)), vertices.data(), GL_STATIC_DRAW);
  gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, FIndexData);
  gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
  // A vertex array has a single element buffer slot, so this binding replaces the triangle one.
  // Draw therefore binds the index buffer it needs before each draw call.
  gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, FPCIData);
  gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(curves.size() * 4), curves.data(), GL_STATIC_DRAW);
  attributes();
  // From here on the map holds the mesh for every later surface of this shape, and FreeGLResources
  // leaves these two buffers alone. The empty braces are the coarser levels, which StockLevel
  // fills on demand.
  if (FStockSurface) ctx->StockSurfaces[FStockID] = {FVertexData, FIndexData, FIndexCount, {}};
}

// The default steps mean the full grid; StockLevel recognises them and returns the mesh's own
// index buffer.
template <typename TVertex>
TMeshSteps TSurface3D<TVertex>::DrawSteps() const {
  if (!FStockSurface || !FCtl) return {};
  // Hundreds of small spheres, or a thin rod, would otherwise each cost the full grid's triangles every frame.
  return StockMeshSteps(TStockShape(FStockID), FCtl->SceneMatrix() * FObjectMatrix, FCtl->Eye(),
                        FCtl->Projection() == TProjection::Perspective, FCtl->FOV(), FCtl->r,
                        FCtl->ViewportHeight());
}

namespace {

// The index buffer of a stock mesh's sub-grid, made on first use and kept with the mesh.
std::pair<uint32_t, int32_t> StockLevel(TZglContext& ACtx, TStockSurfaceIndex AID, const TMeshSteps& ASteps) {
  auto it = ACtx.StockSurfaces.find(AID);
  // A zero buffer tells Draw to keep the surface's own index buffer.
  if (it == ACtx.StockSurfaces.end()) return {0, 0};
  TStockSurfaceData& mesh = it->second;
  if (ASteps == TMeshSteps{}) return {mesh.IndexData, mesh.IndexCount};
  // Both steps form the key, so steps 2 and 4 are a different level from 4 and 2.
  const auto key = std::pair{ASteps.U, ASteps.V};
  if (const auto level = mesh.Levels.find(key); level != mesh.Levels.end()) return level->second;
  std::vector<uint32_t> indices;
  CoarseTriangles(StockMeshLines, StockMeshLines, ASteps.U, ASteps.V, indices);
  auto& gl = ACtx.GL();
  uint32_t buffer = 0;
  gl.glGenBuffers(1, &buffer);
  // Draw has its vertex array bound at this point, so this changes that array's element buffer.
  // Draw must bind the returned buffer after this call, not before.
  gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
  gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
  return mesh.Levels[key] = {buffer, int32_t(indices.size())};
}

}  // namespace

// Replaces the curve indices and drops the other two vectors. The indices point into the vertices
// already uploaded, so the grid line counts passed here must equal those in Setup. It ends with no
// vertex array bound, so a caller must finish its own vertex array work first.
template <typename TVertex>
void TSurface3D<TVertex>::UpdateParamCurves() {
  if (!FVertexData) return;
  TZglContext* ctx = ContextOf(FCtl);
  if (!ctx) return;
  ctx->MakeCurrent(Tag());
  auto& gl = ctx->GL();
  gl.glBindVertexArray(FVAO);
  std::vector<TVertex> vertices;
  std::vector<uint32_t> indices, curves;
  FSurfProc(vertices, indices, curves, StockMeshLines, StockMeshLines, FParamCurveCounts.nx, FParamCurveCounts.ny,
            true, this);
  FPCICount = static_cast<int32_t>(curves.size());
  if (!FPCIData) gl.glGenBuffers(1, &FPCIData);
  gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, FPCIData);
  gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(curves.size() * 4), curves.data(), GL_STATIC_DRAW);
  gl.glBindVertexArray(0);
}

// The surface takes precedence when both parts are shown. With neither shown the program stays as
// it was, and Draw returns before needing one.
template <typename TVertex>
void TSurface3D<TVertex>::UpdateProgram() {
  if (FShowSurface)
    FDefaultProgram = FUnisided ? FSurfProgramUnisided : FSurfProgram;
  else if (FShowParameterCurves)
    FDefaultProgram = FCurveProgram;
}

// The surface is drawn first and the curves after it, both from the vertices recorded in the
// vertex array. A surface with both parts hidden skips the base class's drawing too, and one
// without a vertex array stops after it.
template <typename TVertex>
void TSurface3D<TVertex>::Draw(double AGlobalTime) {
  if (!FShowSurface && !FShowParameterCurves) return;
  TGeometricObject3D::Draw(AGlobalTime);
  QOpenGLFunctions_3_3_Core* gl = GLOf(FCtl);
  if (!gl || !FVAO) return;
  gl->glBindVertexArray(FVAO);
  if (FShowSurface) {
    // Colour and matrices are sent after the program is chosen, and sent again for the curves,
    // because GL keeps uniform values per program.
    FCtl->UseProgram(FUnisided ? FSurfProgramUnisided : FSurfProgram);
    FCtl->SetProgramColor(zglv::FromColor(FColor));
    FCtl->SetProgramObjectMatrix(FObjectMatrix);
    FCtl->SetProgramNormalMatrix(FNormalMatrix);
    // Starts from the full mesh, which custom surfaces keep. A stock surface swaps in a coarser
    // level when StockLevel returns a buffer.
    std::pair<uint32_t, int32_t> level{FIndexData, FIndexCount};
    if (FStockSurface)
      if (TZglContext* ctx = ContextOf(FCtl))
        if (const auto l = StockLevel(*ctx, FStockID, DrawSteps()); l.first) level = l;
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, level.first);
    gl->glDrawElements(GL_TRIANGLES, level.second, GL_UNSIGNED_INT, nullptr);
    FDrawnIndexCount = level.second;
  }
  if (FShowParameterCurves) {
    FCtl->UseProgram(FCurveProgram);
    FCtl->SetProgramColor(zglv::FromColor(FLineColor));
    FCtl->SetProgramObjectMatrix(FObjectMatrix);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, FPCIData);
    if (LineWidth() != 1) gl->glLineWidth(LineWidth());
    gl->glDrawElements(GL_LINES, FPCICount, GL_UNSIGNED_INT, nullptr);
    // Line width is state of the whole context, so it goes back to 1 to keep this surface's width
    // from reaching later drawables.
    if (LineWidth() != 1) gl->glLineWidth(1);
  }
  gl->glBindVertexArray(0);
}

// Deletes what this surface owns. A stock shape's vertex and triangle buffers stay, since the map
// and other surfaces still use them, but the handles here are zeroed all the same. If the context
// cannot be made current, nothing is deleted or zeroed and a held handle is logged.
template <typename TVertex>
void TSurface3D<TVertex>::FreeGLResources() {
  if (TryContextCurrent()) {
    auto& gl = *GLOf(FCtl);
    if (!FStockSurface) {
      if (FIndexData) gl.glDeleteBuffers(1, &FIndexData);
      if (FVertexData) gl.glDeleteBuffers(1, &FVertexData);
    }
    if (FPCIData) gl.glDeleteBuffers(1, &FPCIData);
    if (FVAO) gl.glDeleteVertexArrays(1, &FVAO);
    FIndexData = FVertexData = FPCIData = FVAO = 0;
  } else if (FVAO || FVertexData) {
    DebugLog(Tag() + u".FreeGLResources: TryContextCurrent returned false");
  }
  TAbstractSurface3D::FreeGLResources();
}

// Forgets the handles without any GL call, so it needs no current context. It fits the case where
// the context and its buffers are already gone; otherwise FreeGLResources is the one that releases
// them.
template <typename TVertex>
void TSurface3D<TVertex>::ResetGLHandles() {
  FVertexData = FIndexData = FPCIData = FVAO = 0;
  FIndexCount = FPCICount = FDrawnIndexCount = 0;
  TAbstractSurface3D::ResetGLHandles();
}

// The cases must match the FStockID values set in the constructors below. A cylinder of radius 2
// and height 5, neither moved nor turned, takes the box (-1, -1, 0) to (1, 1, 1) to (-2, -2, 0) to
// (2, 2, 5). An ID of 0 gives an empty box.
template <typename TVertex>
TBox3D TSurface3D<TVertex>::DataBounds() const {
  TBox3D unit;
  switch (FStockID) {
    case 1: unit.Grow({-1, -1, -1}), unit.Grow({1, 1, 1}); break;
    case 2: unit.Grow({-1, -1, 0}), unit.Grow({1, 1, 1}); break;
    case 3:
    case 4: unit.Grow({-1, -1, 0}), unit.Grow({1, 1, 0}); break;
    default: return unit;
  }
  return unit.Transformed(FObjectMatrix);
}

// The member bodies are visible only in this source file, so other files link against these two
// instantiations. They must come after the bodies, and another vertex record would need its own
// line here.
template class TSurface3D<GLfloat6>;
template class TSurface3D<GLfloat9>;

// --- The concrete surfaces ---

TBasicSurface3D::TBasicSurface3D(TSceneHost* ACtl) : TSurface3D<GLfloat6>(ACtl) {
  SetPrograms(u"uclight", u"uclightus", u"ucdef");
  SetName(u"Surface");
}

TColoredSurface3D::TColoredSurface3D(TSceneHost* ACtl) : TSurface3D<GLfloat9>(ACtl) {
  // Both surface programs are the same, so switching Unisided does not change how this surface is
  // lit.
  SetPrograms(u"light", u"light", u"default");
  SetName(u"Coloured surface");
  FColorNotApplicable = true;
}

// The stock ID is the key under which the mesh is shared in the context, so two shapes must not
// use the same one. Spheres inherit ID 1 and so share the ellipsoid's mesh, differing in scale
// alone.
TEllipsoid::TEllipsoid(TSceneHost* ACtl) : TBasicSurface3D(ACtl) {
  FSurfProc = &EllipsoidSurfProc;
  FStockSurface = true;
  FStockID = 1;
  SetName(u"Ellipsoid");
}

// Both names write the whole scale, so if a structure gives both, the one visited last holds.
void TEllipsoid::Configure(const TQuorbexStructure& ASettings) {
  TBasicSurface3D::Configure(ASettings);
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    if (m.Name == u"axislengths") {
      SetAxisLengths(zglv(ConfigVector(*m.Value)));
    } else if (m.Name == u"radius") {
      const float r = static_cast<float>(ConfigReal(*m.Value));
      SetAxisLengths({r, r, r});
    }
  });
}

TSphere::TSphere(TSceneHost* ACtl) : TEllipsoid(ACtl) { SetName(u"Sphere"); }

TCylinder::TCylinder(TSceneHost* ACtl) : TBasicSurface3D(ACtl) {
  FSurfProc = &CylinderSurfProc;
  FStockSurface = true;
  FStockID = 2;
  SetName(u"Cylinder");
}

// Radius and height each keep the other's components, so their order does not matter: from a scale
// of (1, 1, 1), radius 2 gives (2, 2, 1) and height 5 then gives (2, 2, 5). Axis lengths and
// radius write the same two components, and the later one holds.
void TCylinder::Configure(const TQuorbexStructure& ASettings) {
  TBasicSurface3D::Configure(ASettings);
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    if (m.Name == u"axislengths")
      SetAxisLengths(zglv2(ConfigVector(*m.Value)));
    else if (m.Name == u"radius")
      SetRadius(static_cast<float>(ConfigReal(*m.Value)));
    else if (m.Name == u"height")
      SetHeight(static_cast<float>(ConfigReal(*m.Value)));
  });
}

// Not a stock shape: each cone owns its buffers and is drawn with its full grid. Its stock ID
// stays 0, which is why it has its own DataBounds.
TCone::TCone(TSceneHost* ACtl) : TBasicSurface3D(ACtl) {
  FSurfProc = &ConeSurfProc;
  SetName(u"Cone");
}

void TCone::Configure(const TQuorbexStructure& ASettings) {
  TBasicSurface3D::Configure(ASettings);
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    if (m.Name == u"axislengths") {
      SetAxisLengths(zglv2(ConfigVector(*m.Value)));
    } else if (m.Name == u"radius") {
      const float r = static_cast<float>(ConfigReal(*m.Value));
      SetAxisLengths({r, r});
    } else if (m.Name == u"height") {
      SetHeight(static_cast<float>(ConfigReal(*m.Value)));
    }
  });
}

TPlane::TPlane(TSceneHost* ACtl) : TBasicSurface3D(ACtl) {
  FSurfProc = &PlaneSurfProc;
  FStockSurface = true;
  FStockID = 3;
  SetName(u"Plane");
}

TDisk::TDisk(TSceneHost* ACtl) : TBasicSurface3D(ACtl) {
  FSurfProc = &DiskSurfProc;
  FStockSurface = true;
  FStockID = 4;
  SetName(u"Disk");
}

void TDisk::Configure(const TQuorbexStructure& ASettings) {
  TBasicSurface3D::Configure(ASettings);
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    if (m.Name == u"radius") SetRadius(static_cast<float>(ConfigReal(*m.Value)));
  });
}

// --- Custom surfaces ---

TCustomSurface::TCustomSurface(TSceneHost* ACtl) : TBasicSurface3D(ACtl) {
  FSurfProc = &CustomSurfProc;
  SetName(u"Surface");
}

// Setting an empty function leaves existing data in place. There is no equality test, so every
// call rebuilds the mesh once Setup has run.
void TCustomSurface::SetSurfaceFunction(TSurfParamFcn AValue) {
  FSurfaceFunction = std::move(AValue);
  if (FSurfaceFunction) FData.reset();
  DataChanged();
  Changed();
}

// Nx and Ny must already describe the new grid, because the rebuild here reads them: Nx = 3 with
// Ny = 2 goes with 6 points. Pointers are compared, not contents, so after changing just Nx or Ny
// call DataChanged directly. Null or empty data leave the function alone.
void TCustomSurface::SetData(std::shared_ptr<const std::vector<zglv>> AValue) {
  if (AValue == FData) return;
  FData = std::move(AValue);
  if (FData && !FData->empty()) FSurfaceFunction = nullptr;
  DataChanged();
  Changed();
}

void TCustomSurface::SetDomain(const TRectDom& AValue) {
  if (AValue == FDomain) return;
  FDomain = AValue;
  DataChanged();
  Changed();
}

// Before the first Setup there is nothing to rebuild, so setters may be called in any number
// beforehand, and Setup uses the values then held.
void TCustomSurface::DataChanged() {
  if (FVertexData) Setup();
}

TCustomColoredSurface::TCustomColoredSurface(TSceneHost* ACtl) : TColoredSurface3D(ACtl) {
  FSurfProc = &CustomColoredSurfProc;
}

void TCustomColoredSurface::SetSurfaceFunction(TSurfParamFcn AValue) {
  FSurfaceFunction = std::move(AValue);
  if (FSurfaceFunction) FData.reset();
  DataChanged();
  Changed();
}

// Clears the data, as the position function does, but the two functions leave each other in place
// because they are used together. Setting both after Setup rebuilds the mesh twice.
void TCustomColoredSurface::SetSurfaceColorFunction(TSurfParamColorFcn AValue) {
  FSurfaceColorFunction = std::move(AValue);
  if (FSurfaceColorFunction) FData.reset();
  DataChanged();
  Changed();
}

// Each sample carries its own colour, so the colour function goes along with the position
// function. As with the uncoloured surface, set Nx and Ny first.
void TCustomColoredSurface::SetData(std::shared_ptr<const std::vector<GLr3c3v>> AValue) {
  if (AValue == FData) return;
  FData = std::move(AValue);
  if (FData && !FData->empty()) {
    FSurfaceFunction = nullptr;
    FSurfaceColorFunction = nullptr;
  }
  DataChanged();
  Changed();
}

void TCustomColoredSurface::SetDomain(const TRectDom& AValue) {
  if (AValue == FDomain) return;
  FDomain = AValue;
  DataChanged();
  Changed();
}

void TCustomColoredSurface::DataChanged() {
  if (FVertexData) Setup();
}

// The outputs are cleared before the type check, so an object of another class yields an empty
// mesh, not stale contents.
void CustomSurfProc(std::vector<GLfloat6>& V, std::vector<uint32_t>& I, std::vector<uint32_t>& C, int32_t Nu,
                    int32_t Nv, int32_t NCU, int32_t NCV, bool CurvesOnly, const TDrawable3D* AObject) {
  V.clear();
  I.clear();
  C.clear();
  const auto* s = dynamic_cast<const TCustomSurface*>(AObject);
  if (!s) return;
  zdef({&Nu, &Nv, &NCU, &NCV}, {129, 129, 64, 64});
  // A static const vector lets the conditional below yield a reference, so the shared samples are
  // read without being copied.
  static const std::vector<zglv> none;
  const std::vector<zglv>& data = s->Data() ? *s->Data() : none;
  // Sampled data fix the grid, so their own dimensions replace the requested line counts. This
  // happens for a curves-only call too, which keeps the curve indices in step with the uploaded
  // vertices.
  if (!data.empty()) {
    Nu = s->Nx;
    Nv = s->Ny;
  }
  const TRectDom& d = s->Domain();
  TriangulateSurface(s->SurfaceFunction(), nullptr, Nu, d.umin, d.umax, d.vmin, d.vmax, Nv, NCU, NCV, false, V, I, C,
                     CurvesOnly, data);
}

void CustomColoredSurfProc(std::vector<GLfloat9>& V, std::vector<uint32_t>& I, std::vector<uint32_t>& C, int32_t Nu,
                           int32_t Nv, int32_t NCU, int32_t NCV, bool CurvesOnly, const TDrawable3D* AObject) {
  V.clear();
  I.clear();
  C.clear();
  const auto* s = dynamic_cast<const TCustomColoredSurface*>(AObject);
  if (!s) return;
  zdef({&Nu, &Nv, &NCU, &NCV}, {129, 129, 64, 64});
  static const std::vector<GLr3c3v> none;
  const std::vector<GLr3c3v>& data = s->Data() ? *s->Data() : none;
  if (!data.empty()) {
    Nu = s->Nx;
    Nv = s->Ny;
  }
  const TRectDom& d = s->Domain();
  // The line counts follow the domain here, whereas TriangulateSurface takes Nu before the domain
  // and Nv after it. Numbers convert silently, so a mixed-up order would still compile.
  TriangulateColoredSurface(s->SurfaceFunction(), s->SurfaceColorFunction(), nullptr, d.umin, d.umax, d.vmin, d.vmax,
                            Nu, Nv, NCU, NCV, false, V, I, C, CurvesOnly, data);
}

// --- The infinite plane ---

TInfinitePlane::TInfinitePlane(TSceneHost* ACtl) : TAbstractSurface3D(ACtl) {
  // The base class's UpdateProgram does nothing, so this program stays whatever is shown, for the
  // plane and its curves alike.
  FDefaultProgram = u"ucinf";
  FShowSurface = true;
  SetName(u"Infinite plane");
}

void TInfinitePlane::Setup() {
  TZglContext* ctx = ContextOf(FCtl);
  if (!ctx) return;
  ctx->MakeCurrent(u"TInfinitePlane.Setup");
  auto& gl = ctx->GL();
  std::vector<GLfloat6> vertices;
  std::vector<uint32_t> indices, curves;
  // 1001 lines across 1000 units make 1000 steps of length 1. The curve counts equal the line
  // counts and are fixed here, so FParamCurveCounts plays no part.
  TriangulateSurface([](double u, double v) { return zglv(float(u), float(v), 0); },
                     [](double, double) { return zglv(0, 0, 1); }, 1001, -500, 500, -500, 500, 1001, 1001, 1001, false,
                     vertices, indices, curves, false, {});
  FIndexCount = static_cast<int32_t>(indices.size());
  FPCICount = static_cast<int32_t>(curves.size());
  if (!FVAO) gl.glGenVertexArrays(1, &FVAO);
  gl.glBindVertexArray(FVAO);
  if (!FVertexData) gl.glGenBuffers(1, &FVertexData);
  if (!FIndexData) gl.glGenBuffers(1, &FIndexData);
  if (!FPCIData) gl.glGenBuffers(1, &FPCIData);
  gl.glBindBuffer(GL_ARRAY_BUFFER, FVertexData);
  gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(GLfloat6)), vertices.data(), GL_STATIC_DRAW);
  gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, FPCIData);
  gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(curves.size() * 4), curves.data(), GL_STATIC_DRAW);
  gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, FIndexData);
  gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
  gl.glEnableVertexAttribArray(0);
  // Position is at offset 0 and the normal at 12 in a 24-byte record. Location 1, the colour in
  // nine-float records, is left disabled.
  gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
  gl.glEnableVertexAttribArray(2);
  gl.glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
  gl.glBindVertexArray(0);
}

void TInfinitePlane::DataChanged() {
  if (FVertexData) Setup();
}

// Both parts are drawn without a program change in between, so the second colour simply replaces
// the first.
void TInfinitePlane::Draw(double AGlobalTime) {
  TGeometricObject3D::Draw(AGlobalTime);
  QOpenGLFunctions_3_3_Core* gl = GLOf(FCtl);
  if (!gl || !FVAO) return;
  gl->glBindVertexArray(FVAO);
  if (FShowSurface) {
    FCtl->SetProgramColor(zglv::FromColor(FColor));
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, FIndexData);
    gl->glDrawElements(GL_TRIANGLES, FIndexCount, GL_UNSIGNED_INT, nullptr);
  }
  if (FShowParameterCurves) {
    FCtl->SetProgramColor(zglv::FromColor(FLineColor));
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, FPCIData);
    if (LineWidth() != 1) gl->glLineWidth(LineWidth());
    gl->glDrawElements(GL_LINES, FPCICount, GL_UNSIGNED_INT, nullptr);
    if (LineWidth() != 1) gl->glLineWidth(1);
  }
  gl->glBindVertexArray(0);
}

// These buffers are not shared through the context's map, so all of them are deleted here.
void TInfinitePlane::FreeGLResources() {
  if (TryContextCurrent()) {
    auto& gl = *GLOf(FCtl);
    for (uint32_t* b : {&FVertexData, &FIndexData, &FPCIData})
      if (*b) gl.glDeleteBuffers(1, b);
    if (FVAO) gl.glDeleteVertexArrays(1, &FVAO);
    FVertexData = FIndexData = FPCIData = FVAO = 0;
  } else if (FVAO) {
    DebugLog(u"TInfinitePlane.FreeGLResources: TryContextCurrent returned false");
  }
  TAbstractSurface3D::FreeGLResources();
}

void TInfinitePlane::ResetGLHandles() {
  FVertexData = FIndexData = FPCIData = FVAO = 0;
  FIndexCount = FPCICount = 0;
  TAbstractSurface3D::ResetGLHandles();
}

// --- Data bounds ---

namespace {

// The points of a function over the domain, 33 × 33 of them.
template <class TPoint>
TBox3D SampledBox(const TRectDom& ADomain, const TPoint& APoint) {
  // Both ends of each range are included: for u from 0 to 8, i = 0 gives 0, i = 4 gives 1 and i =
  // 32 gives 8. The box is that of the samples, so a peak between two of them is not counted.
  TBox3D box;
  for (int j = 0; j <= 32; ++j)
    for (int i = 0; i <= 32; ++i)
      box.Grow(APoint(ADomain.umin + (ADomain.umax - ADomain.umin) * i / 32.0,
                      ADomain.vmin + (ADomain.vmax - ADomain.vmin) * j / 32.0));
  return box;
}

}  // namespace

TBox3D TCustomSurface::DataBounds() const {
  TBox3D box;
  // Data win over the function, as they do when the mesh is built. The else belongs to this test
  // because the loop contains no if; adding one there would need braces.
  if (FData && !FData->empty())
    for (const zglv& p : *FData) box.Grow(p);
  else if (FSurfaceFunction)
    box = SampledBox(FDomain, FSurfaceFunction);
  return box.Transformed(FObjectMatrix);
}

// Only positions count, so a colour function without a position function gives an empty box.
TBox3D TCustomColoredSurface::DataBounds() const {
  TBox3D box;
  if (FData && !FData->empty())
    for (const GLr3c3v& p : *FData) box.Grow(p.r);
  else if (FSurfaceFunction)
    box = SampledBox(FDomain, FSurfaceFunction);
  return box.Transformed(FObjectMatrix);
}

// The unit cone lies within x and y from -1 to 1 and z from 0 to 1; the object matrix then sizes
// and places that box.
TBox3D TCone::DataBounds() const {
  TBox3D unit;
  unit.Grow({-1, -1, 0});
  unit.Grow({1, 1, 1});
  return unit.Transformed(FObjectMatrix);
}
