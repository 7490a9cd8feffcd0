// The programs of one 3D view: each named GLSL program loaded from the embedded resources on first use, its
// standard uniforms looked up once, and the switch that makes a program current and feeds it the view's state.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QBString.h"
#include "ZglShaders.h"

class TZglContext;

// What the program manager reads of its view.
class TProgramHost {
 public:
  virtual ~TProgramHost() = default;
  // The context programs are loaded into.
  virtual TZglContext* ProgramContext() const = 0;
  virtual zglm4 Mat_MVP() const = 0;
  virtual zglv CameraPos() const = 0;
  virtual zglv LightPos() const = 0;
};

// A named program with its standard uniforms, each nullptr when the program has no active uniform of that name.
class TManagedProgram {
 public:
  // Takes over the program and looks up the standard uniforms in their fixed order.
  TManagedProgram(String AName, std::unique_ptr<TZglProgram> AProgram);

  const String& Name() const { return FName; }
  TZglProgram& Program() const { return *FProgram; }
  // The names of the standard uniforms the program has, in their fixed order.
  std::vector<String> ActiveStandardUniforms() const;

  TZglUniformFloatMat4* UMVP() const { return FMVP; }
  TZglUniformFloatVec3* UEye() const { return FEye; }
  TZglUniformFloatVec3* ULightPos() const { return FLightPos; }
  TZglUniformFloatVec3* UColor() const { return FColor; }
  TZglUniformFloat* USize() const { return FSize; }
  TZglUniformInt* UAnchorPoint() const { return FAnchorPoint; }
  TZglUniformBool* UFaceScreen() const { return FFaceScreen; }
  TZglUniformBool* UAttribColors() const { return FAttribColors; }
  TZglUniformFloat* UAspect() const { return FAspect; }
  TZglUniformFloatVec2* UDisplacement() const { return FDisplacement; }
  TZglUniformFloatMat4* UObjectMatrix() const { return FObjectMatrix; }
  TZglUniformFloatMat3* UNormalMatrix() const { return FNormalMatrix; }
  TZglUniformFloat* Ut() const { return Ft; }
  TZglUniformFloatVec3* UTranspColor() const { return FTranspColor; }
  TZglUniformFloatVec3* UOpaqueColor() const { return FOpaqueColor; }
  TZglUniformInt* UTranspColorMode() const { return FTranspColorMode; }
  TZglUniformFloat* UOpacity() const { return FOpacity; }
  // The projection alone, the object's scale and the smallest marker size per unit of clip w (markers).
  TZglUniformFloatMat4* UProjection() const { return FProjection; }
  TZglUniformFloat* UObjScale() const { return FObjScale; }
  TZglUniformFloat* UMinSize() const { return FMinSize; }
  // The frame's size in pixels (texts drawn pixel for pixel).
  TZglUniformFloatVec2* UViewport() const { return FViewport; }
  TZglUniformBool* UPP_Greyscale() const { return FPP[0]; }
  TZglUniformBool* UPP_Invert() const { return FPP[1]; }
  TZglUniformBool* UPP_FlipV() const { return FPP[2]; }
  TZglUniformBool* UPP_FlipH() const { return FPP[3]; }
  TZglUniformBool* UPP_Binary() const { return FPP[4]; }
  TZglUniformBool* UPP_Spectra() const { return FPP[5]; }
  TZglUniformBool* UPP_EdgeDetect() const { return FPP[6]; }
  TZglUniformBool* UPP_Sharpen() const { return FPP[7]; }
  TZglUniformBool* UPP_Blur() const { return FPP[8]; }
  TZglUniformBool* UPP_Underwater() const { return FPP[9]; }

 private:
  String FName;
  std::unique_ptr<TZglProgram> FProgram;
  TZglUniformFloatMat4* FMVP;
  TZglUniformFloatVec3* FEye;
  TZglUniformFloatVec3* FLightPos;
  TZglUniformFloatVec3* FColor;
  TZglUniformFloat* FSize;
  TZglUniformInt* FAnchorPoint;
  TZglUniformBool* FFaceScreen;
  TZglUniformBool* FAttribColors;
  TZglUniformFloat* FAspect;
  TZglUniformFloatVec2* FDisplacement;
  TZglUniformFloatMat4* FObjectMatrix;
  TZglUniformFloatMat3* FNormalMatrix;
  TZglUniformFloat* Ft;
  TZglUniformFloatVec3* FTranspColor;
  TZglUniformFloatVec3* FOpaqueColor;
  TZglUniformInt* FTranspColorMode;
  TZglUniformFloat* FOpacity;
  TZglUniformFloatMat4* FProjection;
  TZglUniformFloat* FObjScale;
  TZglUniformFloat* FMinSize;
  TZglUniformFloatVec2* FViewport;
  TZglUniformBool* FPP[10];
  // Every standard uniform in the fixed order, for ActiveStandardUniforms.
  std::vector<const TZglUniform*> FStandard;
};

// The three stage texts of a program resource: a line "#vertex…", "#geometry…" or "#fragment…" opens a stage and
// is dropped; every other line is appended to the current stage (the vertex stage at first) as CR LF and the line.
struct TProgramStages {
  std::string Vertex, Geometry, Fragment;
};
TProgramStages SplitProgramStages(const std::string& AText);

// Where a program's text comes from: the embedded resources (GlslProgramText) unless a test supplies its own.
using TProgramSource = std::function<std::string(StringView AName)>;

// The programs of one view, in load order; a program is loaded at most once per name.
class TProgramMgr {
 public:
  explicit TProgramMgr(TProgramHost* AHost, TProgramSource ASource = nullptr);
  ~TProgramMgr();

  // The loaded program of exactly that name, loading it on first use. A missing resource raises EResNotFound,
  // compile and link errors EZglError; nothing of a failed load remains, so the next call tries again.
  TManagedProgram& GetProgram(const String& AName);
  // Makes the named program current and sets MVP, eye and light from the view, the object and normal matrices to
  // the identity.
  void UseProgram(const String& AName);
  TManagedProgram* CurrentProgram() const { return FCurrentProgram; }
  const std::vector<std::unique_ptr<TManagedProgram>>& Programs() const { return FPrograms; }

  void BeginMonitorTime() { FTimeDependent = false; }
  // Whether a program with an active "t" was used since BeginMonitorTime.
  bool EndMonitorTime() const { return FTimeDependent; }

 private:
  TProgramHost* FHost;
  TProgramSource FSource;
  std::vector<std::unique_ptr<TManagedProgram>> FPrograms;
  TManagedProgram* FCurrentProgram = nullptr;
  bool FTimeDependent = false;
};
