// The OpenGL context of one GL window control: the widget's QOpenGLContext with its 3.3 core functions, the
// check-then-switch make-current every GL-issuing routine calls first, the implementation facts, and the
// process-wide list of live contexts.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "QBString.h"
#include "ZglError.h"

class QOpenGLContext;
class QSurface;
class QOpenGLFunctions_3_3_Core;

// What the driver says about itself; zero and empty where a query gives nothing.
struct TGLImplInfo {
  struct {
    int32_t Major = 0, Minor = 0;
  } Version;
  String VersionString;
  String Vendor;
  String Renderer;
  String GLSL;
  uint32_t ContextProfileMask = 0;
  uint32_t ContextFlags = 0;
  struct TRange {
    int32_t Min = 0, Max = 0;
  };
  struct {
    TRange Aliased, Smooth;
  } LineWidths;
  uint32_t MaxSamples = 0;
  int32_t MaxTextureSize = 0;
  float MaxTextureAnisotropy = 0;
};

// The eleven rows of the view's "OpenGL info" table: name and value (the anisotropy in the user's number format).
std::vector<std::pair<String, String>> GLImplInfoRows(const TGLImplInfo& AInfo);

// A mesh of the stock table: buffers shared by every object of its shape drawn in the context.
struct TStockSurfaceData {
  uint32_t VertexData = 0;
  uint32_t IndexData = 0;
  int32_t IndexCount = 0;
  // The triangles of sub-grids of the same vertices, by their steps in u and v, made as objects on the screen need
  // them: the index buffer and its count.
  std::map<std::pair<int32_t, int32_t>, std::pair<uint32_t, int32_t>> Levels;
};
// 1 ellipsoid and sphere, 2 cylinder, 3 plane, 4 disk, 5 scatter-plot point sphere, 6 vector-field arrow.
using TStockSurfaceIndex = uint8_t;

// The mesh of one solid class shared by every object of that class in the context.
struct TSolidStoreRec {
  uint32_t VertexData = 0;
  int32_t Count = 0;
  int32_t RefCnt = 0;
};

// A drawable class's own cache of GL objects in a context; the context frees what is left of it when it ends.
class TZglContextCache {
 public:
  virtual ~TZglContextCache() = default;
  // Deletes the GL objects still held; the context is current.
  virtual void FreeGL(QOpenGLFunctions_3_3_Core& AGL) = 0;
};

class TZglContext {
 public:
  // Takes the widget's context and surface, current at the call. A context below OpenGL 3.3 core, or one without
  // the 3.3 core functions, is a failed creation: EZglError, and nothing of it stays in the context list.
  TZglContext(QOpenGLContext* AContext, QSurface* ASurface);
  // Releases the context if it is current; never raises.
  ~TZglContext();
  TZglContext(const TZglContext&) = delete;
  TZglContext& operator=(const TZglContext&) = delete;

  // Makes this context current unless it already is (one comparison then). ACaller names the calling routine
  // ("TZglShader.Compile") for the diagnostic line of a failure, which raises EZglError.
  void MakeCurrent(StringView ACaller);
  // The same without raising or logging.
  bool TryMakeCurrent();
  // The unconditional step behind MakeCurrent.
  void DoMakeCurrent(StringView ACaller);
  bool IsCurrent() const;

  // The GL 3.3 core entry points of this context.
  QOpenGLFunctions_3_3_Core& GL() const { return *FFunctions; }
  QOpenGLContext* Handle() const { return FContext; }

  // The shared meshes of this context; their buffers go with it.
  std::map<TStockSurfaceIndex, TStockSurfaceData> StockSurfaces;
  // The shared meshes of the solids, by drawable class name, with their users' count.
  std::map<String, TSolidStoreRec> StoredSolids;
  // Caches of drawable classes (by class name) that share more than one mesh per class.
  std::map<String, std::unique_ptr<TZglContextCache>> CustomBuffers;

  TGLImplInfo GetImplInfo();
  std::vector<String> GetExtensionNames();

  // Live contexts; −1 while the list does not exist (before InitializeZglUnit, after FinalizeZglUnit).
  static int32_t GlobalCount();
  // How many times a make-current reached the driver in this process (diagnostics and tests).
  static uint64_t DriverMakeCurrentCount();

 private:
  QOpenGLContext* FContext;
  QSurface* FSurface;
  QOpenGLFunctions_3_3_Core* FFunctions = nullptr;

  void Register();
  void Unregister();
};

// The process-wide context list, made and freed by the unit's start-up and shutdown.
void CreateZglContextList();
void FreeZglContextList();
