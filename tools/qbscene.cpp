// The 3D engine's driver: one GL window control on the X display (xcb; under Xvfb with Mesa's llvmpipe), then the
// actions in the order given.
//
//   qbscene [--size WxH] [--bare] [--color #RRGGBB] [--grab FILE] [--info] [--extensions] [--programs]
//
// --size sets the control's client size (400x300); --bare makes a plain GL window control (the only kind so far);
// --color its clear colour; --grab writes the control's pixels as it shows them to a PNG; --info prints the rows of
// the "OpenGL info" table as "Name: Value"; --extensions the extension names, one a line; --programs loads the
// twelve programs and prints "NAME: linked; uniforms U, …" with the standard uniforms each has. Errors go to
// standard error with exit code 1.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ProgramMgr.h"
#include "QBException.h"
#include "QBFormat.h"
#include "ZglControl.h"
#include "ZglUnit.h"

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

int Run(int argc, char** argv) {
  int width = 400, height = 300;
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
    } else if (a == "--color" || a == "--grab") {
      actions.emplace_back(a, value());
    } else if (a == "--info" || a == "--extensions" || a == "--programs") {
      actions.emplace_back(a, "");
    } else {
      Fail("unknown argument " + a);
    }
  }

  TZglControl control;
  control.resize(width, height);
  bool swapped = false;
  QObject::connect(&control, &QOpenGLWidget::frameSwapped, [&] { swapped = true; });
  control.show();
  // The first frame on the screen: the context exists (or has failed) by then.
  QElapsedTimer clock;
  clock.start();
  while (!swapped) {
    if (clock.elapsed() > 30000) Fail("the control showed no frame");
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }

  for (const auto& [action, arg] : actions) {
    if (action == "--color") {
      control.SetColor(ParseColor(arg));
    } else if (action == "--grab") {
      const QImage image = control.grabFramebuffer();
      if (!image.save(QString::fromStdString(arg), "PNG")) Fail("cannot write " + arg);
    } else if (action == "--info") {
      for (const auto& [name, v] : GLImplInfoRows(ContextOf(control).GetImplInfo())) Print(name + u": " + v);
    } else if (action == "--extensions") {
      for (const String& name : ContextOf(control).GetExtensionNames()) Print(name);
    } else if (action == "--programs") {
      PrintPrograms(control);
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
