// GL shader objects, program objects and uniform locations.
#include "ZglShaders.h"

#include <QOpenGLFunctions_3_3_Core>

#include "QBFormat.h"
#include "ZglContext.h"
#include "ZglError.h"
#include "ZglLog.h"

namespace {

// Names and sources cross to GL as 8-bit text; the programs and the standard names are ASCII.
std::string Ansi(const String& AText) {
  std::string s;
  s.reserve(AText.size());
  for (char16_t c : AText) s += c < 0x100 ? static_cast<char>(c) : '?';
  return s;
}

// Shaders and programs have separate GL queries of the same shape, so the callers pass the
// matching pair as member pointers. The length is asked for first, then the text is fetched into a
// buffer of that size.
template <typename GetInfo, typename GetLog>
String InfoLog(QOpenGLFunctions_3_3_Core& gl, GLuint AObject, GetInfo AGetInfo, GetLog AGetLog) {
  GLint length = 0;
  (gl.*AGetInfo)(AObject, GL_INFO_LOG_LENGTH, &length);
  // GL reports 0 when there is no log; one byte is still reserved so that the second query gets a
  // real buffer.
  std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
  GLsizei written = 0;
  (gl.*AGetLog)(AObject, static_cast<GLsizei>(log.size()), &written, log.data());
  // The length counts the closing null but the written count does not: for "error" they are 6 and
  // 5, and cutting to 5 drops the null.
  log.resize(static_cast<std::size_t>(std::max(written, 0)));
  return Utf8ToUtf16(log);
}

}  // namespace

// The context pointer is borrowed and is used again by Compile and the destructor, so the context
// must outlive the shader. When the constructor throws, the destructor does not run, and there is
// no GL shader to release.
TZglShader::TZglShader(TZglContext* AContext, uint32_t AKind, const std::string& ASource)
    : FContext(AContext), FKind(AKind), FSource(ASource) {
  FContext->MakeCurrent(u"TZglShader.Create");
  QOpenGLFunctions_3_3_Core& gl = FContext->GL();
  FHandle = gl.glCreateShader(FKind);
  if (FHandle == 0) throw EZglError(u"Couldn't create shader.");
  const char* text = FSource.c_str();
  // With no length array GL reads up to the closing null. It copies the text during the call, so
  // the local pointer need not live on.
  gl.glShaderSource(FHandle, 1, &text, nullptr);
}

// Uses TryMakeCurrent because a destructor must not raise. GL only marks a shader that is still
// attached to a program and deletes it once it is detached, so this object may go before the
// program is linked.
TZglShader::~TZglShader() {
  if (FHandle == 0) return;
  if (FContext && FContext->TryMakeCurrent()) {
    FContext->GL().glDeleteShader(FHandle);
    FHandle = 0;
  } else {
    DebugLog(u"TZglShader.Destroy error");
  }
}

void TZglShader::Compile() {
  if (FHandle == 0) throw EZglError(u"Shader handle empty.");
  FContext->MakeCurrent(u"TZglShader.Compile");
  QOpenGLFunctions_3_3_Core& gl = FContext->GL();
  gl.glCompileShader(FHandle);
  GLint status = 0;
  // glCompileShader returns nothing, so the outcome has to be asked for; otherwise a bad source
  // would first show up as a failed link.
  gl.glGetShaderiv(FHandle, GL_COMPILE_STATUS, &status);
  if (status != GL_TRUE)
    throw EZglError(u"Shader not successfully compiled: " +
                    InfoLog(gl, FHandle, &QOpenGLFunctions_3_3_Core::glGetShaderiv,
                            &QOpenGLFunctions_3_3_Core::glGetShaderInfoLog));
}

TZglVertexShader::TZglVertexShader(TZglContext* AContext, const std::string& ASource)
    : TZglShader(AContext, GL_VERTEX_SHADER, ASource) {}
TZglFragmentShader::TZglFragmentShader(TZglContext* AContext, const std::string& ASource)
    : TZglShader(AContext, GL_FRAGMENT_SHADER, ASource) {}
TZglGeometryShader::TZglGeometryShader(TZglContext* AContext, const std::string& ASource)
    : TZglShader(AContext, GL_GEOMETRY_SHADER, ASource) {}

// The program must be linked first, because GL assigns locations while linking. GL answers -1 for
// a name that is not active, which TryCreateUniform turns into nullptr.
int32_t UniformLocation(TZglContext* AContext, uint32_t AProgram, const String& AName) {
  AContext->MakeCurrent(u"TZglUniform.TryCreate");
  return AContext->GL().glGetUniformLocation(AProgram, Ansi(AName).c_str());
}

// The nullptr test comes before the context switch, so setting a uniform the program lacks leaves
// the current context alone.
QOpenGLFunctions_3_3_Core* TZglUniform::Prepare(const TZglUniform* AUniform, const char16_t* AClass) {
  if (!AUniform) return nullptr;
  AUniform->FContext->MakeCurrent(String(AClass) + u".SetValue");
  return &AUniform->FContext->GL();
}

// glUniform writes to the program in use, not to the one the location was taken from, so
// TZglProgram::Use has to come before this and the other setters.
void SetValue(const TZglUniformFloat* U, float AValue) {
  if (auto* gl = TZglUniform::Prepare(U, TZglUniformFloat::ClassName)) gl->glUniform1f(U->Handle(), AValue);
}
void SetValue(const TZglUniformFloatVec2* U, const zglv2& AValue) {
  if (auto* gl = TZglUniform::Prepare(U, TZglUniformFloatVec2::ClassName)) gl->glUniform2fv(U->Handle(), 1, AValue.ptr());
}
void SetValue(const TZglUniformFloatVec2* U, float AX, float AY) {
  if (auto* gl = TZglUniform::Prepare(U, TZglUniformFloatVec2::ClassName)) gl->glUniform2f(U->Handle(), AX, AY);
}
void SetValue(const TZglUniformFloatVec3* U, const zglv& AValue) {
  if (auto* gl = TZglUniform::Prepare(U, TZglUniformFloatVec3::ClassName)) gl->glUniform3fv(U->Handle(), 1, AValue.ptr());
}
void SetValue(const TZglUniformFloatVec3* U, float AX, float AY, float AZ) {
  if (auto* gl = TZglUniform::Prepare(U, TZglUniformFloatVec3::ClassName)) gl->glUniform3f(U->Handle(), AX, AY, AZ);
}
// GL expects columns one after another. Without GL_TRUE the element at index 1, row 0 column 1
// here, would be taken as row 1 column 0.
void SetValue(const TZglUniformFloatMat3* U, const zglm& AValue) {
  if (auto* gl = TZglUniform::Prepare(U, TZglUniformFloatMat3::ClassName))
    gl->glUniformMatrix3fv(U->Handle(), 1, GL_TRUE, AValue.ptr());
}
void SetValue(const TZglUniformFloatMat4* U, const zglm4& AValue) {
  if (auto* gl = TZglUniform::Prepare(U, TZglUniformFloatMat4::ClassName))
    gl->glUniformMatrix4fv(U->Handle(), 1, GL_TRUE, AValue.ptr());
}
void SetValue(const TZglUniformInt* U, int32_t AValue) {
  if (auto* gl = TZglUniform::Prepare(U, TZglUniformInt::ClassName)) gl->glUniform1i(U->Handle(), AValue);
}
// GL has no setter for booleans; a GLSL bool takes an integer, with 0 as false and anything else
// as true.
void SetValue(const TZglUniformBool* U, bool AValue) {
  if (auto* gl = TZglUniform::Prepare(U, TZglUniformBool::ClassName)) gl->glUniform1i(U->Handle(), AValue ? 1 : 0);
}

TZglProgram::TZglProgram(TZglContext* AContext) : FContext(AContext) {
  FContext->MakeCurrent(u"TZglProgram.Create");
  FHandle = FContext->GL().glCreateProgram();
  if (FHandle == 0) throw EZglError(u"Couldn't create program.");
}

TZglProgram::~TZglProgram() {
  if (FHandle != 0) {
    if (FContext && FContext->TryMakeCurrent()) {
      FContext->GL().glDeleteProgram(FHandle);
      FHandle = 0;
    } else {
      DebugLog(u"TZglProgram.Destroy error");
    }
  }
  // The program owns its uniforms, so pointers handed out by AddUniform end here.
  FUniforms.clear();
  FShaders.clear();
}

// The map is keyed by GL handle, so attaching the same shader object a second time fails at
// emplace, before GL is called.
void TZglProgram::AttachShader(const TZglShader& AShader) {
  FContext->MakeCurrent(u"TZglProgram.AttachShader");
  if (!FShaders.emplace(AShader.Handle(), AShader.Source()).second)
    throw EZglError(u"A shader of this kind has already been attached to the program.");
  FContext->GL().glAttachShader(FHandle, AShader.Handle());
}

// Call it after Link, since attribute locations exist only in a linked program. An input the
// shader declares but does not use may be dropped by the GLSL compiler and then raises here,
// whereas a missing uniform just gives nullptr.
int32_t TZglProgram::AddAttribute(const String& AName) {
  FContext->MakeCurrent(u"TZglProgram.AddAttribute");
  const GLint location = FContext->GL().glGetAttribLocation(FHandle, Ansi(AName).c_str());
  if (location == -1) throw EZglError(u"Couldn't bind attribute.");
  return location;
}

// The shaders must be attached and compiled by now. A failed link raises before the detaching
// below, so the shaders stay attached and listed.
void TZglProgram::Link() {
  if (FHandle == 0) throw EZglError(u"Program handle empty.");
  FContext->MakeCurrent(u"TZglProgram.Link");
  QOpenGLFunctions_3_3_Core& gl = FContext->GL();
  gl.glLinkProgram(FHandle);
  GLint status = 0;
  gl.glGetProgramiv(FHandle, GL_LINK_STATUS, &status);
  if (status != GL_TRUE)
    throw EZglError(u"Program not successfully linked: " +
                    InfoLog(gl, FHandle, &QOpenGLFunctions_3_3_Core::glGetProgramiv,
                            &QOpenGLFunctions_3_3_Core::glGetProgramInfoLog));
  // The linked program keeps its own executable and no longer needs the shader objects. Detaching
  // them lets GL free those already marked for deletion.
  for (const auto& [shader, source] : FShaders) gl.glDetachShader(FHandle, shader);
  FShaders.clear();
}

void TZglProgram::Use() {
  FContext->MakeCurrent(u"TZglProgram.Use");
  FContext->GL().glUseProgram(FHandle);
}

// Program 0 means none, so this drops whichever program is in use in the context, even if it is
// another one.
void TZglProgram::Unuse() {
  FContext->MakeCurrent(u"TZglProgram.Unuse");
  FContext->GL().glUseProgram(0);
}
