// The OpenGL context of one GL window control. Qt makes the widget's context current itself around its paint and
// resize steps, so the "current pair" is Qt's own: the current context and its surface, compared before each switch.
#include "ZglContext.h"

#include <QLocale>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>
#include <QSurface>

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "QBFormat.h"
#include "ZglLog.h"

namespace {

// Null until CreateZglContextList runs. Each function that uses it checks for that, so a context
// made without the list works but is not counted. The list does not own its contexts.
std::vector<TZglContext*>* ContextList = nullptr;
// Counts attempts, failed ones included; calls that find the context already current add nothing.
std::atomic<uint64_t> DriverCalls{0};

constexpr GLenum MaxTextureAnisotropyName = 0x84FF;  // GL_MAX_TEXTURE_MAX_ANISOTROPY(_EXT)

String GLText(QOpenGLFunctions_3_3_Core& gl, GLenum AName) {
  const auto* s = reinterpret_cast<const char*>(gl.glGetString(AName));
  // glGetString gives null for a query the driver refuses; that becomes an empty string.
  return s ? Utf8ToUtf16(s) : String();
}

String Hex8(uint32_t AValue) {
  char buf[16];
  // Pads to eight digits, so 1 gives "00000001"; with the terminator that takes 9 of the 16 bytes.
  std::snprintf(buf, sizeof buf, "%08X", AValue);
  return AsciiToString(buf);
}

}  // namespace

void CreateZglContextList() {
  // A second call keeps the existing list and its entries.
  if (!ContextList) ContextList = new std::vector<TZglContext*>();
}

void FreeZglContextList() {
  delete ContextList;
  // The null makes GlobalCount return -1 again and turns a later Unregister of a surviving context
  // into a no-op.
  ContextList = nullptr;
}

int32_t TZglContext::GlobalCount() { return ContextList ? static_cast<int32_t>(ContextList->size()) : -1; }

uint64_t TZglContext::DriverMakeCurrentCount() { return DriverCalls.load(); }

void TZglContext::Register() {
  if (!ContextList) return;
  ContextList->push_back(this);
  DebugLogFmt(u"ZGL context count: %d", ContextList->size());
}

void TZglContext::Unregister() {
  if (!ContextList) return;
  const auto it = std::find(ContextList->begin(), ContextList->end(), this);
  // A context created while there was no list is not found here, and nothing is logged.
  if (it == ContextList->end()) return;
  ContextList->erase(it);
  DebugLogFmt(u"ZGL context count: %d", ContextList->size());
}

TZglContext::TZglContext(QOpenGLContext* AContext, QSurface* ASurface) : FContext(AContext), FSurface(ASurface) {
  DebugLog(u"TZglContext.Create");
  // Registered before the checks, so a failure must take it out again: C++ runs no destructor for
  // an object whose constructor threw, and the list would keep a dangling pointer.
  Register();
  try {
    if (!FContext || !FSurface) throw EZglError(u"Couldn't obtain device context during GL context creation.");
    const QSurfaceFormat format = FContext->format();
    // Pairs compare by major version first, then minor: 4.1 passes, 3.2 and 2.1 fail. The profile
    // counts too, so a 4.6 compatibility context is refused, with a message that lacks the word
    // "core".
    const auto version = std::pair(format.majorVersion(), format.minorVersion());
    if (version < std::pair(3, 3) || format.profile() != QSurfaceFormat::CoreProfile)
      throw EZglError(Format(u"OpenGL 3.3 core is not available: the driver gave OpenGL %d.%d%s.", version.first,
                             version.second, format.profile() == QSurfaceFormat::CoreProfile ? u" core" : u""));
    // Must come before the functions are loaded, because Qt resolves the entry points against the
    // current context.
    MakeCurrent(u"TZglContext.Create[1]");
    FFunctions = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(FContext);
    if (!FFunctions || !FFunctions->initializeOpenGLFunctions())
      throw EZglError(u"OpenGL 3.3 core is not available: its entry points could not be loaded.");
  } catch (...) {
    Unregister();
    throw;
  }
}

TZglContext::~TZglContext() {
  DebugLog(u"TZglContext.Destroy");
  // The shared meshes outlive every object that drew them, and end with the context.
  if (FFunctions && (!StockSurfaces.empty() || !StoredSolids.empty() || !CustomBuffers.empty()) && TryMakeCurrent()) {
    // Deleting buffers needs this context current, and a destructor must not throw, hence
    // TryMakeCurrent in the condition above. If it fails, the deletions are skipped.
    for (const auto& [index, mesh] : StockSurfaces) {
      FFunctions->glDeleteBuffers(1, &mesh.VertexData);
      FFunctions->glDeleteBuffers(1, &mesh.IndexData);
      // The finer or coarser index buffers of a mesh are separate GL objects and are deleted
      // besides its main one.
      for (const auto& [steps, level] : mesh.Levels) FFunctions->glDeleteBuffers(1, &level.first);
    }
    // The users' count is not consulted: with the context ending, the buffers go even if it is
    // above zero.
    for (const auto& [name, solid] : StoredSolids) FFunctions->glDeleteBuffers(1, &solid.VertexData);
    for (const auto& [name, cache] : CustomBuffers) cache->FreeGL(*FFunctions);
  }
  // The context itself belongs to the widget; only the thread's binding to it is ours to drop.
  if (FContext && QOpenGLContext::currentContext() == FContext) FContext->doneCurrent();
  FContext = nullptr;
  FSurface = nullptr;
  Unregister();
}

bool TZglContext::IsCurrent() const {
  // The surface is compared as well, since one context can be current on another surface, and
  // drawing would then land there.
  return QOpenGLContext::currentContext() == FContext && FContext->surface() == FSurface;
}

void TZglContext::MakeCurrent(StringView ACaller) {
  // The common case costs just the comparison and leaves the driver alone.
  if (!IsCurrent()) DoMakeCurrent(ACaller);
}

bool TZglContext::TryMakeCurrent() {
  if (IsCurrent()) return true;
  if (!FContext || !FSurface) return false;
  ++DriverCalls;
  return FContext->makeCurrent(FSurface);
}

// Counts first, then tries. A missing context or surface takes the same path as a refused switch:
// a log line with both pointers in hexadecimal, then EZglError with the caller's name in front.
void TZglContext::DoMakeCurrent(StringView ACaller) {
  ++DriverCalls;
  if (FContext && FSurface && FContext->makeCurrent(FSurface)) return;
  DebugLogFmt(u"TZglContext.DoMakeCurrent failed when invoked by %s for DC %x and RC %x.", ACaller,
              reinterpret_cast<uintptr_t>(FSurface), reinterpret_cast<uintptr_t>(FContext));
  throw EZglError(Format(u"%s: the OpenGL context could not be made current.", ACaller));
}

TGLImplInfo TZglContext::GetImplInfo() {
  MakeCurrent(u"TZglContext.GetImplInfo");
  QOpenGLFunctions_3_3_Core& gl = GL();
  TGLImplInfo r;
  // Two elements, because the line width queries write a minimum and a maximum.
  GLint v[2] = {0, 0};
  const auto integer = [&](GLenum AName) {
    // Cleared before each query, so one the driver refuses yields 0 and not the previous answer.
    v[0] = v[1] = 0;
    gl.glGetIntegerv(AName, v);
    return v[0];
  };
  r.Version.Major = integer(GL_MAJOR_VERSION);
  r.Version.Minor = integer(GL_MINOR_VERSION);
  r.VersionString = GLText(gl, GL_VERSION);
  r.Vendor = GLText(gl, GL_VENDOR);
  r.Renderer = GLText(gl, GL_RENDERER);
  r.GLSL = GLText(gl, GL_SHADING_LANGUAGE_VERSION);
  r.ContextProfileMask = static_cast<uint32_t>(integer(GL_CONTEXT_PROFILE_MASK));
  r.ContextFlags = static_cast<uint32_t>(integer(GL_CONTEXT_FLAGS));
  // The return value is just the minimum, so both ends are read from v afterwards. GL holds these
  // widths as floats and rounds them for an integer query.
  integer(GL_ALIASED_LINE_WIDTH_RANGE);
  r.LineWidths.Aliased = {v[0], v[1]};
  integer(GL_SMOOTH_LINE_WIDTH_RANGE);
  r.LineWidths.Smooth = {v[0], v[1]};
  r.MaxSamples = static_cast<uint32_t>(integer(GL_MAX_SAMPLES));
  r.MaxTextureSize = integer(GL_MAX_TEXTURE_SIZE);
  // The anisotropy limit is not part of OpenGL 3.3 core, so it is asked for only where an
  // extension defines it; otherwise the field stays 0.
  if (FContext->hasExtension("GL_EXT_texture_filter_anisotropic") ||
      FContext->hasExtension("GL_ARB_texture_filter_anisotropic"))
    gl.glGetFloatv(MaxTextureAnisotropyName, &r.MaxTextureAnisotropy);
  // A query the driver refused leaves an error behind that must not surface in the next caller's check.
  while (gl.glGetError() != GL_NO_ERROR) {
  }
  return r;
}

std::vector<String> TZglContext::GetExtensionNames() {
  MakeCurrent(u"TZglContext.GetExtensionNames");
  QOpenGLFunctions_3_3_Core& gl = GL();
  // Starts at 0, so a refused query gives an empty list.
  GLint n = 0;
  gl.glGetIntegerv(GL_NUM_EXTENSIONS, &n);
  std::vector<String> names;
  for (GLint i = 0; i < n; ++i) {
    // A core profile no longer returns all extensions as one string, so they are fetched by index.
    // A null name is stored as an empty string, which keeps the list at n entries.
    const auto* s = reinterpret_cast<const char*>(gl.glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    names.push_back(s ? Utf8ToUtf16(s) : String());
  }
  return names;
}

std::vector<std::pair<String, String>> GLImplInfoRows(const TGLImplInfo& AInfo) {
  // A range of 1 to 10 shows as "1..10". The two masks are shown in hexadecimal because they are
  // bit fields, and the version row adds the numeric version in brackets after the driver's own
  // text.
  const auto range = [](const TGLImplInfo::TRange& R) { return IntToStr(R.Min) + u".." + IntToStr(R.Max); };
  return {
      {u"Version", Format(u"%s (%d.%d)", AInfo.VersionString, AInfo.Version.Major, AInfo.Version.Minor)},
      {u"Vendor", AInfo.Vendor},
      {u"Renderer", AInfo.Renderer},
      {u"GLSL version", AInfo.GLSL},
      {u"Context profile mask", Hex8(AInfo.ContextProfileMask)},
      {u"Context flags", Hex8(AInfo.ContextFlags)},
      {u"Line widths (aliased)", range(AInfo.LineWidths.Aliased)},
      {u"Line widths (smooth)", range(AInfo.LineWidths.Smooth)},
      {u"Max MSAA samples", UIntToStr(AInfo.MaxSamples)},
      {u"Max texture size", IntToStr(AInfo.MaxTextureSize)},
      {u"Max texture anisotropy", QLocale::system().toString(AInfo.MaxTextureAnisotropy).toStdU16String()},
  };
}
