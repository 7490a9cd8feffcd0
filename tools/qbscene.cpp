// The 3D engine's driver: a 3D view (or with --bare a plain GL window control) on the X display (xcb; under Xvfb
// with Mesa's llvmpipe), painted once, then the actions in the order given.
//
//   qbscene [--size WxH] [--bare] [--color #RRGGBB] [--grab FILE] [--info] [--extensions] [--programs]
//           [--demo NAME]… [--set PATH.KEY=VALUE]… [--axes on|off] [--pick X,Y] [--png FILE] [--save FILE WxH]
//           [--frames N] [--wait MS] [--print objects|msaa|time|camera]
//
// --size sets the client size (400x300); --color the clear colour; --grab writes the pixels as the control shows
// them to a PNG; --info prints the rows of the "OpenGL info" table as "Name: Value"; --extensions the extension
// names; --programs loads the twelve programs and prints "NAME: linked; uniforms U, …". The view's actions: --demo
// adds a test drawable ("quad": "Quad", a red square (−2…2)² at z = 0; "tophalf": "Top half", a blue band over the
// upper half of clip space; "broken": a drawable whose program does not exist); --set configures what PATH names
// ("scene", the scene reference's sub-reference names such as "view", or "#N", the N-th demo object, then
// sub-reference names) with one member, as a kernel request does (VALUE as in qbzgl); --pick prints "pick NAME" or
// "pick nil"; --png saves the view at its size, --save at another; --frames paints N frames, --wait pumps events;
// --print (after any pending paint) "N CLASS "NAME" visible|hidden [child of "PARENT"]" per object, "msaa N",
// "time T", "camera R THETA PHI". Paint errors print "error: MESSAGE" on standard error; other failures exit 1.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GeometricObject3D.h"
#include "ProgramMgr.h"
#include "QBException.h"
#include "QBFormat.h"
#include "ZglControl.h"
#include "VisCtl3D.h"
#include "ZglDriverValues.h"
#include "ZglUnit.h"

#include <QOpenGLFunctions_3_3_Core>

namespace {

QB_DECLARE_EXCEPTION(EDriverError, Exception)

[[noreturn]] void Fail(const std::string& AMessage) { throw EDriverError(Utf8ToUtf16(AMessage)); }

void Print(const String& ALine) { std::printf("%s\n", Utf16ToUtf8(ALine).c_str()); }

// The programs in the order the view's table lists them.
constexpr const char16_t* ProgramNames[] = {u"default", u"ucdef", u"ucinf",  u"light", u"uclight", u"uclightus",
                                            u"scatter", u"advsca", u"vf",    u"zimage", u"ztext",  u"tex"};

// A program host with the identity for every matrix, for loading programs outside a scene.
class TPlainHost : public TProgramHost {
 public:
  explicit TPlainHost(TZglContext* AContext) : FContext(AContext) {}
  TZglContext* ProgramContext() const override { return FContext; }
  zglm4 Mat_MVP() const override { return zglm4::Identity(); }
  zglv CameraPos() const override { return {}; }
  zglv LightPos() const override { return {}; }

 private:
  TZglContext* FContext;
};

TZglContext& ContextOf(TZglControl& AControl) {
  if (!AControl.Context()) Fail("OpenGL context not set up: " + Utf16ToUtf8(AControl.ContextError()));
  return *AControl.Context();
}

// A square of four corners drawn as a triangle strip, in the object's frame or (AClip) straight in clip space.
class TDemoQuad : public TGeometricObject3D {
 public:
  TDemoQuad(TSceneHost* ACtl, std::array<float, 12> ACorners, bool AClip)
      : TGeometricObject3D(ACtl), FCorners(ACorners), FClip(AClip) {
    FDefaultProgram = u"ucdef";
  }
  void Setup() override {
    auto& gl = View().Context()->GL();
    gl.glGenVertexArrays(1, &FVAO);
    gl.glBindVertexArray(FVAO);
    gl.glGenBuffers(1, &FBuffer);
    gl.glBindBuffer(GL_ARRAY_BUFFER, FBuffer);
    gl.glBufferData(GL_ARRAY_BUFFER, sizeof(float) * 12, FCorners.data(), GL_STATIC_DRAW);
    gl.glEnableVertexAttribArray(0);
    gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl.glBindVertexArray(0);
  }
  void Draw(double AGlobalTime) override {
    TGeometricObject3D::Draw(AGlobalTime);
    if (!FVAO) return;
    if (FClip) SetValue(View().ProgramMgr()->CurrentProgram()->UMVP(), zglm4::Identity());
    auto& gl = View().Context()->GL();
    gl.glBindVertexArray(FVAO);
    gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl.glBindVertexArray(0);
  }
  void FreeGLResources() override {
    if (TryContextCurrent()) {
      auto& gl = View().Context()->GL();
      if (FBuffer) gl.glDeleteBuffers(1, &FBuffer);
      if (FVAO) gl.glDeleteVertexArrays(1, &FVAO);
    }
    ResetGLHandles();
  }
  void ResetGLHandles() override { FVAO = FBuffer = 0; }

 private:
  std::array<float, 12> FCorners;
  bool FClip;
  GLuint FVAO = 0, FBuffer = 0;
  TVisCtl3D& View() const { return *dynamic_cast<TVisCtl3D*>(FCtl); }
};

TDrawable3D* AddDemo(TVisCtl3D& AView, const std::string& AName) {
  std::unique_ptr<TGeometricObject3D> o;
  if (AName == "quad") {
    o = std::make_unique<TDemoQuad>(&AView, std::array<float, 12>{-2, -2, 0, 2, -2, 0, -2, 2, 0, 2, 2, 0}, false);
    o->SetName(u"Quad");
    o->SetColor(0x0000FF);
  } else if (AName == "tophalf") {
    o = std::make_unique<TDemoQuad>(&AView, std::array<float, 12>{-1, 0, 0, 1, 0, 0, -1, 1, 0, 1, 1, 0}, true);
    o->SetName(u"Top half");
    o->SetColor(0xFF0000);
  } else if (AName == "broken") {
    o = std::make_unique<TGeometricObject3D>(&AView);
    o->SetDefaultProgram(u"nosuchprogram");
    o->SetName(u"Broken");
  } else {
    Fail("unknown demo " + AName);
  }
  return AView.AddObject(std::move(o));
}

std::vector<std::string> Split(const std::string& S, char ASeparator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t to = S.find(ASeparator, from);
    parts.push_back(S.substr(from, to == std::string::npos ? std::string::npos : to - from));
    if (to == std::string::npos) return parts;
    from = to + 1;
  }
}

// What a path names, through the references the kernel would hold.
TDrawable3D& Resolve(TVisCtl3D& AView, const std::vector<TDrawable3D*>& ADemos, const std::string& APath) {
  std::vector<std::string> names = Split(APath, '.');
  std::unique_ptr<TQuorbexReference> ref;
  if (!names[0].empty() && names[0][0] == '#') {
    int64_t n = 0;
    if (!TryDriverInteger(names[0].substr(1), n) || n < 1 || n > int64_t(ADemos.size())) Fail("no object " + names[0]);
    ref = ADemos[std::size_t(n - 1)]->CreateReference();
    names.erase(names.begin());
  } else {
    ref = AView.Scene().CreateReference();
    if (names[0] == "scene") names.erase(names.begin());
  }
  const TQuorbexReference* at = ref.get();
  for (const std::string& name : names) {
    const auto it = at->Subrefs().find(Utf8ToUtf16(name));
    if (it == at->Subrefs().end()) throw Exception(u"Unknown reference.");
    at = it->second.get();
  }
  TDrawable3D* drawable = nullptr;
  if (!TDrawable3D::TryGetDrawableByGUID(at->GUID(), drawable)) Fail("the object of " + APath + " no longer exists");
  return *drawable;
}

void Set(TVisCtl3D& AView, const std::vector<TDrawable3D*>& ADemos, const std::string& AAssignment) {
  const std::size_t eq = AAssignment.find('=');
  const std::size_t dot = AAssignment.rfind('.', eq);
  if (eq == std::string::npos || dot == std::string::npos) Fail("--set needs PATH.KEY=VALUE: " + AAssignment);
  Resolve(AView, ADemos, AAssignment.substr(0, dot)).Configure(*DriverSetting(AAssignment.substr(dot + 1)));
}

std::pair<int, int> Pair(const std::string& AText, char ASeparator) {
  int a = 0, b = 0;
  const std::string format = std::string("%d") + ASeparator + "%d";
  if (std::sscanf(AText.c_str(), format.c_str(), &a, &b) != 2) Fail("bad pair " + AText);
  return {a, b};
}

void PrintPrograms(TZglControl& AControl) {
  TZglContext& context = ContextOf(AControl);
  AControl.makeCurrent();
  TPlainHost host(&context);
  TProgramMgr manager(&host);
  for (const char16_t* name : ProgramNames) {
    try {
      const TManagedProgram& p = manager.GetProgram(name);
      String line = String(name) + u": linked; uniforms ";
      const std::vector<String> uniforms = p.ActiveStandardUniforms();
      for (std::size_t i = 0; i < uniforms.size(); ++i) line += (i > 0 ? u", " : u"") + uniforms[i];
      Print(line);
    } catch (const Exception& e) {
      Fail(Utf16ToUtf8(String(name) + u": " + e.Message()));
    }
  }
}

TColor ParseColor(const std::string& AText) {
  if (AText.size() != 7 || AText[0] != '#') Fail("a colour is #RRGGBB: " + AText);
  char* end = nullptr;
  const unsigned long v = std::strtoul(AText.c_str() + 1, &end, 16);
  if (*end != 0) Fail("a colour is #RRGGBB: " + AText);
  // TColor holds red in the low byte.
  return static_cast<TColor>(((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16));
}

// Paints N frames on the screen and waits for each.
void Frames(TZglControl& AControl, int AFrames) {
  for (int i = 0; i < AFrames; ++i) {
    bool swapped = false;
    const auto c = QObject::connect(&AControl, &QOpenGLWidget::frameSwapped, [&] { swapped = true; });
    AControl.update();
    QElapsedTimer clock;
    clock.start();
    while (!swapped) {
      if (clock.elapsed() > 30000) Fail("the control showed no frame");
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    QObject::disconnect(c);
  }
  // Errors of the paint are reported after it.
  QApplication::processEvents();
}

void PrintObjects(TVisCtl3D& AView) {
  for (int32_t i = 0; i < AView.ObjectCount(); ++i) {
    const TDrawable3D* o = AView.GetObject(i);
    String line = Format(u"%d %s \"%s\" %s", i + 1, o->ClassName(), o->Name(), o->Visible() ? u"visible" : u"hidden");
    if (o->Parent()) line += Format(u" child of \"%s\"", o->Parent()->Name());
    Print(line);
  }
}

int Run(int argc, char** argv) {
  int width = 400, height = 300;
  bool bare = false;
  std::vector<std::pair<std::string, std::string>> actions;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) Fail(a + " needs a value");
      return argv[++i];
    };
    if (a == "--size") {
      const std::string v = value();
      if (std::sscanf(v.c_str(), "%dx%d", &width, &height) != 2 || width < 1 || height < 1) Fail("bad size " + v);
    } else if (a == "--bare") {
      bare = true;
    } else if (a == "--color" || a == "--grab" || a == "--demo" || a == "--set" || a == "--axes" || a == "--pick" ||
               a == "--png" || a == "--frames" || a == "--wait" || a == "--print") {
      actions.emplace_back(a, value());
    } else if (a == "--save") {
      const std::string file = value();
      actions.emplace_back(a, file + "\n" + value());
    } else if (a == "--info" || a == "--extensions" || a == "--programs") {
      actions.emplace_back(a, "");
    } else {
      Fail("unknown argument " + a);
    }
  }

  std::unique_ptr<TZglControl> control;
  TVisCtl3D* view = nullptr;
  if (bare) {
    control = std::make_unique<TZglControl>();
  } else {
    auto v = std::make_unique<TVisCtl3D>();
    view = v.get();
    view->OnPaintError = [](const String& AMessage) {
      std::fprintf(stderr, "error: %s\n", Utf16ToUtf8(AMessage).c_str());
      std::fflush(stderr);
    };
    control = std::move(v);
  }
  const auto needView = [&](const std::string& AAction) -> TVisCtl3D& {
    if (!view) Fail(AAction + " needs the 3D view (not --bare)");
    return *view;
  };
  control->resize(width, height);
  control->show();
  Frames(*control, 1);

  std::vector<TDrawable3D*> demos;
  for (const auto& [action, arg] : actions) {
    if (action == "--color") {
      control->SetColor(ParseColor(arg));
    } else if (action == "--grab") {
      const QImage image = control->grabFramebuffer();
      if (!image.save(QString::fromStdString(arg), "PNG")) Fail("cannot write " + arg);
    } else if (action == "--info") {
      for (const auto& [name, v] : GLImplInfoRows(ContextOf(*control).GetImplInfo())) Print(name + u": " + v);
    } else if (action == "--extensions") {
      for (const String& name : ContextOf(*control).GetExtensionNames()) Print(name);
    } else if (action == "--programs") {
      PrintPrograms(*control);
    } else if (action == "--demo") {
      demos.push_back(AddDemo(needView(action), arg));
    } else if (action == "--set") {
      Set(needView(action), demos, arg);
    } else if (action == "--axes") {
      if (arg != "on" && arg != "off") Fail("--axes on|off");
      needView(action).SetShowAxes(arg == "on");
    } else if (action == "--pick") {
      const auto [x, y] = Pair(arg, ',');
      Frames(*control, 1);
      const TDrawable3D* o = needView(action).HitTest(x, y);
      Print(o ? u"pick " + o->Name() : String(u"pick nil"));
      Frames(*control, 1);
    } else if (action == "--png") {
      needView(action).SaveToBitmap(Utf8ToUtf16(arg), width, height);
      Frames(*control, 1);
    } else if (action == "--save") {
      const std::size_t nl = arg.find('\n');
      const auto [w, h] = Pair(arg.substr(nl + 1), 'x');
      needView(action).SaveToBitmap(Utf8ToUtf16(arg.substr(0, nl)), w, h);
      Frames(*control, 1);
    } else if (action == "--frames") {
      int64_t n = 0;
      if (!TryDriverInteger(arg, n) || n < 0) Fail("--frames needs a count");
      Frames(*control, int(n));
    } else if (action == "--wait") {
      int64_t ms = 0;
      if (!TryDriverInteger(arg, ms) || ms < 0) Fail("--wait needs milliseconds");
      QElapsedTimer clock;
      clock.start();
      while (clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
    } else if (action == "--print") {
      TVisCtl3D& v = needView(action);
      Frames(*control, 1);
      if (arg == "objects") {
        PrintObjects(v);
      } else if (arg == "msaa") {
        Print(u"msaa " + IntToStr(v.SampleCount()));
      } else if (arg == "time") {
        Print(u"time " + FloatGeneral15(v.GlobalTime));
      } else if (arg == "camera") {
        Print(u"camera " + FloatGeneral15(v.r) + u" " + FloatGeneral15(v.Theta) + u" " + FloatGeneral15(v.Phi));
      } else {
        Fail("--print objects|msaa|time|camera");
      }
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "xcb", 0);
  QApplication app(argc, argv);
  InitializeZglUnit();
  int code = 1;
  try {
    code = Run(argc, argv);
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
  }
  FinalizeZglUnit();
  return code;
}
