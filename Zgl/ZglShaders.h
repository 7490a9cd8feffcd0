// Thin wrappers over GL shader objects, program objects and uniform locations. Every routine makes its context
// current first; destructors never raise and only log when they cannot.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QBString.h"
#include "ZglMatrices.h"

class TZglContext;
class QOpenGLFunctions_3_3_Core;

class TZglShader {
 public:
  virtual ~TZglShader();
  TZglShader(const TZglShader&) = delete;
  TZglShader& operator=(const TZglShader&) = delete;

  // Raises "Shader handle empty." without a GL shader and "Shader not successfully compiled: " with the driver's
  // log when the source does not compile.
  void Compile();
  uint32_t Handle() const { return FHandle; }
  const std::string& Source() const { return FSource; }

 protected:
  // Creates the GL shader of the kind and hands it the source; "Couldn't create shader." when GL gives none.
  TZglShader(TZglContext* AContext, uint32_t AKind, const std::string& ASource);

 private:
  TZglContext* FContext;
  uint32_t FKind;
  uint32_t FHandle = 0;
  std::string FSource;
};

class TZglVertexShader : public TZglShader {
 public:
  TZglVertexShader(TZglContext* AContext, const std::string& ASource);
};
class TZglFragmentShader : public TZglShader {
 public:
  TZglFragmentShader(TZglContext* AContext, const std::string& ASource);
};
class TZglGeometryShader : public TZglShader {
 public:
  TZglGeometryShader(TZglContext* AContext, const std::string& ASource);
};

// The location of one active uniform of one program. The typed classes differ in their SetValue, which takes the
// uniform by pointer: a nullptr (a uniform the program does not have) does nothing.
class TZglUniform {
 public:
  virtual ~TZglUniform() = default;
  const String& Name() const { return FName; }
  int32_t Handle() const { return FHandle; }
  // The setters' first step: the context made current with the tag "CLASS.SetValue" and its functions; nullptr
  // for a nullptr uniform.
  static QOpenGLFunctions_3_3_Core* Prepare(const TZglUniform* AUniform, const char16_t* AClass);

 protected:
  TZglUniform(TZglContext* AContext, String AName, int32_t AHandle)
      : FContext(AContext), FName(std::move(AName)), FHandle(AHandle) {}
  TZglContext* FContext;
  String FName;
  int32_t FHandle;
};

// The uniform of that name in the GL program, or nullptr when it is no active uniform there.
template <typename T>
T* TryCreateUniform(TZglContext* AContext, uint32_t AProgram, const String& AName);
int32_t UniformLocation(TZglContext* AContext, uint32_t AProgram, const String& AName);

#define QB_ZGL_UNIFORM_CLASS(Name)                                                                       \
  class Name : public TZglUniform {                                                                      \
   public:                                                                                               \
    Name(TZglContext* AContext, String AName, int32_t AHandle) : TZglUniform(AContext, std::move(AName), AHandle) {} \
    static constexpr const char16_t* ClassName = u## #Name;                                              \
  };
QB_ZGL_UNIFORM_CLASS(TZglUniformFloat)
QB_ZGL_UNIFORM_CLASS(TZglUniformFloatVec2)
QB_ZGL_UNIFORM_CLASS(TZglUniformFloatVec3)
QB_ZGL_UNIFORM_CLASS(TZglUniformFloatMat3)
QB_ZGL_UNIFORM_CLASS(TZglUniformFloatMat4)
QB_ZGL_UNIFORM_CLASS(TZglUniformInt)
QB_ZGL_UNIFORM_CLASS(TZglUniformBool)
#undef QB_ZGL_UNIFORM_CLASS

void SetValue(const TZglUniformFloat* U, float AValue);
void SetValue(const TZglUniformFloatVec2* U, const zglv2& AValue);
void SetValue(const TZglUniformFloatVec2* U, float AX, float AY);
void SetValue(const TZglUniformFloatVec3* U, const zglv& AValue);
void SetValue(const TZglUniformFloatVec3* U, float AX, float AY, float AZ);
// Matrices are stored row by row: uploaded with transposition requested.
void SetValue(const TZglUniformFloatMat3* U, const zglm& AValue);
void SetValue(const TZglUniformFloatMat4* U, const zglm4& AValue);
void SetValue(const TZglUniformInt* U, int32_t AValue);
void SetValue(const TZglUniformBool* U, bool AValue);

class TZglProgram {
 public:
  explicit TZglProgram(TZglContext* AContext);
  ~TZglProgram();
  TZglProgram(const TZglProgram&) = delete;
  TZglProgram& operator=(const TZglProgram&) = delete;

  // "A shader of this kind has already been attached to the program." for a shader attached before.
  void AttachShader(const TZglShader& AShader);
  // The attribute's location; "Couldn't bind attribute." when the program has no such active attribute.
  int32_t AddAttribute(const String& AName);
  // "Program handle empty." or "Program not successfully linked: " with the driver's log; on success every
  // attached shader is detached.
  void Link();
  void Use();
  void Unuse();
  // The typed uniform of that name, kept by the program, or nullptr.
  template <typename T>
  T* AddUniform(const String& AName) {
    T* u = TryCreateUniform<T>(FContext, FHandle, AName);
    if (u) FUniforms.emplace_back(u);
    return u;
  }
  uint32_t Handle() const { return FHandle; }
  TZglContext* Context() const { return FContext; }

 private:
  TZglContext* FContext;
  std::map<uint32_t, std::string> FShaders;
  uint32_t FHandle = 0;
  std::vector<std::unique_ptr<TZglUniform>> FUniforms;
};

template <typename T>
T* TryCreateUniform(TZglContext* AContext, uint32_t AProgram, const String& AName) {
  const int32_t location = UniformLocation(AContext, AProgram, AName);
  return location < 0 ? nullptr : new T(AContext, AName, location);
}
