// The program manager of a 3D view.
#include "ProgramMgr.h"

#include "ZglContext.h"
#include "ZglGlsl.h"

namespace {

// Turns the text of a named GLSL program into a linked program and makes it current with the
// view's state. GetProgram returns a loaded program or splits the text into stages, compiles and
// links them and wraps the result in a TManagedProgram, which looks up its uniforms. UseProgram
// builds on it and switches only when the program differs from FCurrentProgram, a plain pointer
// into the list that owns the programs.
std::vector<std::string> TextLines(const std::string& AText) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] != '\r' && AText[i] != '\n') continue;
    lines.push_back(AText.substr(start, i - start));
    // CR LF counts as one break; a lone CR or LF is one too.
    if (AText[i] == '\r' && i + 1 < AText.size() && AText[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A final break adds no empty line, but blank lines inside are kept: "a\n\nb\n" gives "a", ""
  // and "b".
  if (start < AText.size()) lines.push_back(AText.substr(start));
  return lines;
}

}  // namespace

TProgramStages SplitProgramStages(const std::string& AText) {
  TProgramStages stages;
  std::string* current = &stages.Vertex;
  for (const std::string& line : TextLines(AText)) {
    if (line.starts_with("#vertex")) {
      current = &stages.Vertex;
    } else if (line.starts_with("#geometry")) {
      current = &stages.Geometry;
    } else if (line.starts_with("#fragment")) {
      current = &stages.Fragment;
    } else {
      *current += "\r\n";
      *current += line;
    }
  }
  return stages;
}

TManagedProgram::TManagedProgram(String AName, std::unique_ptr<TZglProgram> AProgram)
    : FName(std::move(AName)), FProgram(std::move(AProgram)) {
  TZglProgram& p = *FProgram;
  // The uniform's class is deduced from the field's type. A null result is recorded too, hence the
  // test in ActiveStandardUniforms.
  const auto add = [&](auto*& AField, const char16_t* AUniform) {
    AField = p.AddUniform<std::remove_pointer_t<std::remove_reference_t<decltype(AField)>>>(AUniform);
    FStandard.push_back(AField);
  };
  add(FMVP, u"MVP");
  add(FEye, u"eye");
  add(FLightPos, u"lightpos");
  add(FColor, u"color");
  add(FSize, u"size");
  add(FAnchorPoint, u"AnchorPoint");
  add(FFaceScreen, u"FaceScreen");
  add(FAttribColors, u"AttribColors");
  add(FAspect, u"aspect");
  add(FDisplacement, u"displacement");
  add(FObjectMatrix, u"OM");
  add(FNormalMatrix, u"NormalMatrix");
  add(Ft, u"t");
  add(FTranspColor, u"transpcolor");
  add(FOpaqueColor, u"opaquecolor");
  add(FTranspColorMode, u"transpmode");
  add(FOpacity, u"opacity");
  add(FProjection, u"P");
  add(FObjScale, u"objscale");
  add(FMinSize, u"minsize");
  add(FViewport, u"viewport");
  // The order must match the indices in the UPP_ getters: "ppbinary" is FPP[4], read by
  // UPP_Binary.
  const char16_t* effects[10] = {u"ppgreyscale", u"ppinvert", u"ppflipv",     u"ppfliph",   u"ppbinary",
                                 u"ppspectra",   u"ppedgedetect", u"ppsharpen", u"ppblur", u"ppunderwater"};
  for (int i = 0; i < 10; ++i) add(FPP[i], effects[i]);
}

std::vector<String> TManagedProgram::ActiveStandardUniforms() const {
  std::vector<String> names;
  for (const TZglUniform* u : FStandard)
    if (u) names.push_back(u->Name());
  return names;
}

TProgramMgr::TProgramMgr(TProgramHost* AHost, TProgramSource ASource)
    : FHost(AHost), FSource(ASource ? std::move(ASource) : TProgramSource(&GlslProgramText)) {}

TProgramMgr::~TProgramMgr() {
  // Cleared before the program it points to is destroyed.
  FCurrentProgram = nullptr;
  FPrograms.clear();
}

TManagedProgram& TProgramMgr::GetProgram(const String& AName) {
  for (const auto& p : FPrograms)
    if (p->Name() == AName) return *p;
  const TProgramStages stages = SplitProgramStages(FSource(AName));
  TZglContext* context = FHost->ProgramContext();
  // Owned here until the link: a failure anywhere frees the shaders and the program.
  auto program = std::make_unique<TZglProgram>(context);
  {
    // The shaders must live until Link; the linked program no longer needs them, so they go at the
    // end of this block.
    std::vector<std::unique_ptr<TZglShader>> shaders;
    if (!stages.Vertex.empty()) shaders.push_back(std::make_unique<TZglVertexShader>(context, stages.Vertex));
    if (!stages.Geometry.empty()) shaders.push_back(std::make_unique<TZglGeometryShader>(context, stages.Geometry));
    if (!stages.Fragment.empty()) shaders.push_back(std::make_unique<TZglFragmentShader>(context, stages.Fragment));
    for (const auto& s : shaders) {
      s->Compile();
      program->AttachShader(*s);
    }
    program->Link();
  }
  // Reached only after a successful link. The list holds pointers, so references handed out
  // earlier stay valid when it grows.
  FPrograms.push_back(std::make_unique<TManagedProgram>(AName, std::move(program)));
  return *FPrograms.back();
}

void TProgramMgr::UseProgram(const String& AName) {
  TManagedProgram& p = GetProgram(AName);
  if (&p != FCurrentProgram) {
    p.Program().Use();
    // Recorded after Use, so a switch that raises is tried again next time.
    FCurrentProgram = &p;
  }
  // Set on every call, even without a switch, because the view may have changed since.
  SetValue(p.UMVP(), FHost->Mat_MVP());
  SetValue(p.UEye(), FHost->CameraPos());
  SetValue(p.ULightPos(), FHost->LightPos());
  // Resets what an earlier object may have left in these uniforms.
  SetValue(p.UObjectMatrix(), zglm4::Identity());
  SetValue(p.UNormalMatrix(), zglm::Identity());
  // Only ever raised here, so one such program marks the whole span since BeginMonitorTime.
  if (p.Ut()) FTimeDependent = true;
}
