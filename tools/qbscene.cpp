// The 3D engine's driver: a 3D view (or with --bare a plain GL window control) on the X display (xcb; under Xvfb
// with Mesa's llvmpipe), painted once, then the actions in the order given.
//
//   qbscene [--size WxH] [--bare] [--color #RRGGBB] [--grab FILE] [--info] [--extensions] [--programs]
//           [--demo NAME]… [--set PATH.KEY=VALUE]… [--axes on|off] [--pick X,Y] [--png FILE] [--save FILE WxH]
//           [--frames N] [--wait MS] [--print objects|msaa|time|camera|clipboard|stock|solids] [--drag X0,Y0,X1,Y1]
//           [--wheel N[,ctrl|shift]] [--key NAME] [--menu X,Y[,shift] | --menu key] [--choose X,Y,CAPTION]
//           [--custom-item CAPTION] [--image-size WxH] [--file PATH] [--clipboard-png FILE] [--screen-height H]
//           [--frame PATH] [--frame-set NAME=TEXT]… [--frame-click NAME] [--frame-dump] [--frame-png FILE]
//           [--frame-select ROWS] [--input TEXT]
//           [--obj FILE] [--obj-file FILE] [--fit on|off]
//
// --fit on lets the view fit itself to its first data as the program's scenes do (off by default, so that the demos
// keep the default camera and axes); "sincos" is z = sin x · cos y sampled 129 × 129 over (−10…10)² in red,
// "longarrow" a red arrow from the origin to (6, −6, 3).
// --size sets the client size (400x300); --color the clear colour; --grab writes the pixels as the control shows
// them to a PNG; --info prints the rows of the "OpenGL info" table as "Name: Value"; --extensions the extension
// names; --programs loads the twelve programs and prints "NAME: linked; uniforms U, …". The view's actions: --demo
// adds a test drawable ("quad": "Quad", a red square (−2…2)² at z = 0; "tophalf": "Top half", a blue band over the
// upper half of clip space; "broken": a drawable whose program does not exist); --set configures what PATH names
// ("scene", the scene reference's sub-reference names such as "view", or "#N", the N-th demo object, then
// sub-reference names) with one member, as a kernel request does (VALUE as in qbzgl); --pick prints "pick NAME" or
// "pick nil"; --png saves the view at its size, --save at another; --frames paints N frames, --wait pumps events;
// --print (after any pending paint) "N CLASS "NAME" visible|hidden [child of "PARENT"]" per object, "msaa N",
// "time T", "camera R THETA PHI", the clipboard's text. --drag presses the left button, moves once and releases;
// --wheel turns N steps of 120; --key sends Left, Right, Up, Down, Plus, Minus, KeypadPlus, KeypadMinus, Ctrl+A,
// Ctrl+C or Ctrl+S; --menu opens the context menu at a point (with Shift) or from the keyboard and prints it (one
// line per visible item, submenu items indented, "-" for separators, else "CAPTION | HINT" with " | checked" and
// " | disabled"); --choose opens it at a point and triggers the item whose caption before a tab is CAPTION, message
// boxes answered Yes, the image-size dialog confirmed as proposed or with --image-size, the save dialog with --file;
// --custom-item registers an item of the driver's own; --clipboard-png saves the clipboard's picture. The demo
// "nested" is a top-level "Outer" drawing nothing with its child "Inner" drawing the quad; "image" a 4 × 2 picture
// (top row red, bottom row blue) at the origin with scale (1, 4, 4); "text" a black "abc" at the origin. The view's
// axes are on from the start; --screen-height stands in for the screen's height that sizes text pictures. The solids:
// "cube", "tetrahedron", "octahedron", "dodecahedron", "icosahedron", "pyramid" (scale 2, green), "solidcylinder"
// (radius 1, height 2, green), "tube" (hole 0.5), "sector" (180°), "solidcone"; "arrow" from the origin along
// (0, 0, 5) in red; "vectorfield" (0, 0, 4) at the origin in red and (0, 0, 2) at (4, 0, 0) in blue, per element.
// --obj FILE adds a green OBJ model given the file's text, --obj-file FILE one that reads the file itself; --print
// solids the context's shared solid meshes ("solid CLASS vertices N refs K", "cylinder INNER ANGLE counts A B C refs
// K").
// --frame builds the settings window of the drawable at PATH as its ShowOptionsForm would and shows it without a
// modal loop ("scene", "view", "objects", "axes" are the scene reference's parts); --frame-set, --frame-click,
// --frame-select, --frame-dump and --frame-png act on it (qbsceneframes.h); --input answers the next text-input
// dialog (task dialogs get OK); an error the frame raises prints "error: MESSAGE" and the actions go on.
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>
#include <QElapsedTimer>
#include <QImage>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Arrow3D.h"
#include "Axes3D.h"
#include "Curves.h"
#include "TextRects.h"
#include "GeometricObject3D.h"
#include "ScatterPlots.h"
#include "Solids.h"
#include "VectorField3D.h"
#include "Surfaces.h"
#include "ProgramMgr.h"
#include "QBException.h"
#include "QBFormat.h"
#include "ZglControl.h"
#include "ImageSizeForm.h"
#include "QBClipboardBitmap.h"
#include "QBClipboardText.h"
#include "QBSaveDialog.h"
#include "TableDialog.h"
#include "TaskDialog.h"
#include "VisCtl3D.h"
#include "qbpixmapfiles.h"
#include "ZglDriverValues.h"
#include "ZglUnit.h"
#include "qbsceneframes.h"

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
  } else if (AName == "nested") {
    auto outer = std::make_unique<TGeometricObject3D>(&AView);
    outer->SetName(u"Outer");
    // Draws nothing itself.
    outer->SetDefaultProgram(String());
    TDrawable3D* added = AView.AddObject(std::move(outer));
    TDrawable3D* inner = added->AddChild({u"TDemoQuad", [](TSceneHost* h) {
                                            return std::make_unique<TDemoQuad>(
                                                h, std::array<float, 12>{-2, -2, 0, 2, -2, 0, -2, 2, 0, 2, 2, 0}, false);
                                          }});
    inner->SetName(u"Inner");
    static_cast<TGeometricObject3D*>(inner)->SetColor(0x0000FF);
    return added;
  } else if (AName == "sphere" || AName == "ellipsoid" || AName == "cylinder" || AName == "cone" ||
             AName == "plane" || AName == "disk" || AName == "infiniteplane") {
    if (AName == "sphere") o = std::make_unique<TSphere>(&AView);
    if (AName == "ellipsoid") o = std::make_unique<TEllipsoid>(&AView);
    if (AName == "cylinder") o = std::make_unique<TCylinder>(&AView);
    if (AName == "cone") o = std::make_unique<TCone>(&AView);
    if (AName == "plane") o = std::make_unique<TPlane>(&AView);
    if (AName == "disk") o = std::make_unique<TDisk>(&AView);
    if (AName == "infiniteplane") o = std::make_unique<TInfinitePlane>(&AView);
    o->SetColor(0x0000FF);
  } else if (AName == "surface" || AName == "badsurface") {
    // z = x·y on a 257 × 257 grid over (−2…2)², as a surface plot sends it.
    auto s = std::make_unique<TCustomSurface>(&AView);
    auto data = std::make_shared<std::vector<zglv>>();
    for (int j = 0; j < 257; ++j)
      for (int i = 0; i < 257; ++i) {
        const float x = -2 + 4.0f * i / 256, y = -2 + 4.0f * j / 256;
        data->push_back({x, y, x * y});
      }
    if (AName == "badsurface") data->pop_back();
    s->Nx = s->Ny = 257;
    s->SetDomain(TRectDom::Create(-2, 2, -2, 2));
    s->SetData(std::move(data));
    s->SetColor(0x0000FF);
    o = std::move(s);
  } else if (AName == "sincos") {
    auto s = std::make_unique<TCustomSurface>(&AView);
    auto data = std::make_shared<std::vector<zglv>>();
    for (int j = 0; j < 129; ++j)
      for (int i = 0; i < 129; ++i) {
        const float x = -10 + 20.0f * i / 128, y = -10 + 20.0f * j / 128;
        data->push_back({x, y, std::sin(x) * std::cos(y)});
      }
    s->Nx = s->Ny = 129;
    s->SetDomain(TRectDom::Create(-10, 10, -10, 10));
    s->SetData(std::move(data));
    s->SetColor(0x0000FF);
    o = std::move(s);
  } else if (AName == "longarrow") {
    auto a = std::make_unique<TArrow>(&AView);
    a->SetVector({6, -6, 3});
    a->SetColor(0x0000FF);
    o = std::move(a);
  } else if (AName == "colouredsurface") {
    auto s = std::make_unique<TCustomColoredSurface>(&AView);
    s->SetDomain(TRectDom::Create(-2, 2, -2, 2));
    s->SetSurfaceFunction([](double u, double v) { return zglv(float(u), float(v), float(u * v / 2)); });
    s->SetSurfaceColorFunction([](double u, double v) { return zglv(float((u + 2) / 4), 0, float((v + 2) / 4)); });
    o = std::move(s);
  } else if (AName == "circle" || AName == "colouredcurve") {
    const auto circle = [](double t) { return zglv(float(std::cos(t)), float(std::sin(t)), 0); };
    if (AName == "circle") {
      auto c = std::make_unique<TCurve3D>(&AView);
      c->SetCurveFunction(circle);
      c->SetDomain(TInterval::Create(0, 2 * std::numbers::pi));
      c->SetColor(0xFF0000);
      c->SetLineWidth(3);
      o = std::move(c);
    } else {
      auto c = std::make_unique<TColoredCurve3D>(&AView);
      c->SetCurveFunction(circle);
      c->SetCurveColorFunction([](double t) { return zglv(float(t / (2 * std::numbers::pi)), 0, 1); });
      c->SetDomain(TInterval::Create(0, 2 * std::numbers::pi));
      c->SetLineWidth(3);
      o = std::move(c);
    }
  } else if (AName == "scatter") {
    auto p = std::make_unique<TSimpleScatterPlot>(&AView);
    p->SetDataAsDoubles({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}});
    o = std::move(p);
  } else if (AName == "advscatter") {
    auto p = std::make_unique<TAdvScatterPlot>(&AView);
    p->SetDataAsDoubles({0, 0, 0, 16711680, 10, 0, 0, 4, 255, 5});
    o = std::move(p);
  } else if (AName == "image") {
    // 4 × 2: the top row red, the bottom row blue (B, G, R bytes).
    auto r = std::make_unique<TImageRect>(&AView);
    TBitmap bitmap(4, 2, TPixelFormat::pf24bit);
    for (int x = 0; x < 4; ++x) {
      bitmap.ScanLine(0)[3 * x + 2] = 255;
      bitmap.ScanLine(1)[3 * x] = 255;
    }
    r->SetBitmap(bitmap);
    r->SetScale({1, 4, 4});
    o = std::move(r);
  } else if (AName == "text") {
    auto t = std::make_unique<TTextRect>(&AView);
    t->SetText(u"abc");
    t->SetColor(0);
    o = std::move(t);
  } else if (AName == "cube" || AName == "tetrahedron" || AName == "octahedron" || AName == "dodecahedron" ||
             AName == "icosahedron" || AName == "pyramid") {
    o.reset(static_cast<TGeometricObject3D*>(TSolidModel::FromString(Utf8ToUtf16(AName)).Create(&AView).release()));
    o->SetScale({2, 2, 2});
    o->SetColor(0x00FF00);
  } else if (AName == "solidcylinder" || AName == "tube" || AName == "sector") {
    auto c = std::make_unique<TSolidCylinder>(&AView);
    c->SetRadius(1);
    c->SetHeight(2);
    if (AName == "tube") c->SetInnerRadiusFraction(0.5);
    if (AName == "sector") c->SetAngle(180);
    c->SetColor(0x00FF00);
    o = std::move(c);
  } else if (AName == "solidcone") {
    auto c = std::make_unique<TSolidCone>(&AView);
    c->SetRadius(1);
    c->SetHeight(2);
    c->SetColor(0x00FF00);
    o = std::move(c);
  } else if (AName == "arrow") {
    auto a = std::make_unique<TArrow>(&AView);
    a->SetVector({0, 0, 5});
    a->SetColor(0x0000FF);
    o = std::move(a);
  } else if (AName == "vectorfield") {
    auto f = std::make_unique<zgl::TVectorField>(&AView);
    auto data = std::make_shared<zgl::TVectorField::TElements>();
    data->push_back({{0, 0, 0}, {0, 0, 4}, {1, 0, 0}});
    data->push_back({{4, 0, 0}, {0, 0, 2}, {0, 0, 1}});
    f->SetData(std::move(data));
    f->SetPerVertexColors(true);
    o = std::move(f);
  } else if (AName == "broken") {
    o = std::make_unique<TGeometricObject3D>(&AView);
    o->SetDefaultProgram(u"nosuchprogram");
    o->SetName(u"Broken");
  } else {
    Fail("unknown demo " + AName);
  }
  return AView.AddObject(std::move(o));
}

// A file's bytes as UTF-8 text (a byte-order mark dropped), as a payload brings a model's text.
String ReadText(const std::string& APath) {
  std::FILE* f = std::fopen(APath.c_str(), "rb");
  if (!f) Fail("cannot read " + APath);
  std::string bytes;
  char buf[65536];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
  std::fclose(f);
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
  return Utf8ToUtf16(bytes);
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

void PrintMenu(const QMenu* AMenu, const std::string& AIndent) {
  for (const QAction* a : AMenu->actions()) {
    if (!a->isVisible()) continue;
    if (a->isSeparator()) {
      std::printf("%s-\n", AIndent.c_str());
      continue;
    }
    std::string line = AIndent + a->text().toStdString();
    if (!a->statusTip().isEmpty()) line += " | " + a->statusTip().toStdString();
    if (a->isChecked()) line += " | checked";
    if (!a->isEnabled()) line += " | disabled";
    std::printf("%s\n", line.c_str());
    if (a->menu()) PrintMenu(a->menu(), AIndent + "  ");
  }
}

QAction* FindItem(const QMenu* AMenu, const QString& ACaption) {
  for (QAction* a : AMenu->actions()) {
    if (a->text().section('\t', 0, 0) == ACaption && !a->menu()) return a;
    if (a->menu())
      if (QAction* found = FindItem(a->menu(), ACaption)) return found;
  }
  return nullptr;
}

// Answers the modal dialogs a chosen item opens: Yes (or OK) in message boxes, the image-size dialog confirmed
// with the given size (0 keeps the proposed one).
void AnswerDialogs(int AWidth, int AHeight) {
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal) return;
  if (auto* size = qobject_cast<TImageSizeFrm*>(modal)) {
    if (AWidth > 0) {
      size->cbMaintainAspectRatio->setChecked(false);
      size->eWidth->setValue(AWidth);
      size->eHeight->setValue(AHeight);
    }
    size->btnOk->click();
    return;
  }
  if (auto* table = qobject_cast<TTableDialogForm*>(modal)) {
    for (const std::string& row : Split(Utf16ToUtf8(table->RowsText()), '\r')) {
      std::string line = row;
      if (!line.empty() && line[0] == '\n') line.erase(0, 1);
      std::printf("table %s\n", line.c_str());
    }
    table->accept();
    return;
  }
  for (const char* name : {"Button6", "Button1"})
    if (auto* b = modal->findChild<QPushButton*>(name)) {
      b->click();
      return;
    }
  if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
}

void SendKey(QWidget* AWidget, const std::string& AName) {
  struct TKey {
    const char* Name;
    int Key;
    Qt::KeyboardModifiers Mods;
    const char* Text;
  };
  const TKey keys[] = {{"Left", Qt::Key_Left, Qt::NoModifier, ""},      {"Right", Qt::Key_Right, Qt::NoModifier, ""},
                       {"Up", Qt::Key_Up, Qt::NoModifier, ""},          {"Down", Qt::Key_Down, Qt::NoModifier, ""},
                       {"Plus", Qt::Key_Plus, Qt::NoModifier, "+"},     {"Minus", Qt::Key_Minus, Qt::NoModifier, "-"},
                       {"KeypadPlus", Qt::Key_Plus, Qt::KeypadModifier, "+"},
                       {"KeypadMinus", Qt::Key_Minus, Qt::KeypadModifier, "-"},
                       {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, "\x01"},
                       {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "\x03"},
                       {"Ctrl+S", Qt::Key_S, Qt::ControlModifier, "\x13"}};
  for (const TKey& k : keys)
    if (AName == k.Name) {
      QKeyEvent press(QEvent::KeyPress, k.Key, k.Mods, QString::fromLatin1(k.Text));
      QApplication::sendEvent(AWidget, &press);
      QKeyEvent release(QEvent::KeyRelease, k.Key, k.Mods, QString::fromLatin1(k.Text));
      QApplication::sendEvent(AWidget, &release);
      return;
    }
  Fail("unknown key " + AName);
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

String Number(double AValue) { return FloatGeneral15(AValue); }
String Vector(const zglv& AV) { return Number(AV.x) + u" " + Number(AV.y) + u" " + Number(AV.z); }
String Colour(TColor AColor) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", AColor & 0xFF, (AColor >> 8) & 0xFF, (AColor >> 16) & 0xFF);
  return AsciiToString(buf);
}
String Boolean(bool AValue) { return AValue ? u"true" : u"false"; }

// Class and name, then the Configure keys of the object with their current values.
void PrintObject(const TDrawable3D& AObject) {
  Print(AObject.ClassName() + u" \"" + AObject.Name() + u"\"");
  const auto row = [](const char16_t* AKey, const String& AValue) { Print(String(AKey) + u" " + AValue); };
  row(u"title", AObject.Title());
  row(u"description", AObject.Description());
  row(u"linewidth", Number(AObject.LineWidth()));
  row(u"visible", Boolean(AObject.Visible()));
  row(u"animationspeed", Number(AObject.AnimationSpeed()));
  if (const auto* g = dynamic_cast<const TGeometricObject3D*>(&AObject)) {
    row(u"color", Colour(g->Color()));
    row(u"position", Vector(g->Position()));
    row(u"direction", Vector(g->Direction()));
    row(u"scale", Vector(g->Scale()));
    row(u"rotation", Number(g->Rotation() * std::numbers::pi / 180));
  }
  if (const auto* s = dynamic_cast<const TAbstractSurface3D*>(&AObject)) {
    row(u"showsurface", Boolean(s->ShowSurface()));
    row(u"showparametercurves", Boolean(s->ShowParameterCurves()));
    row(u"linecolor", Colour(s->LineColor()));
    row(u"parametercurvecounts", IntToStr(s->ParamCurveCounts().nx) + u" " + IntToStr(s->ParamCurveCounts().ny));
    row(u"unisided", Boolean(s->Unisided()));
  }
  if (const auto* e = dynamic_cast<const TEllipsoid*>(&AObject)) {
    row(u"axislengths", Vector(e->AxisLengths()));
    row(u"radius", Number(e->Scale().x));
  }
  if (const auto* c = dynamic_cast<const TCylinder*>(&AObject)) {
    row(u"axislengths", Number(c->AxisLengths().x) + u" " + Number(c->AxisLengths().y));
    row(u"radius", Number(c->Radius()));
    row(u"height", Number(c->Height()));
  }
  if (const auto* c = dynamic_cast<const TCone*>(&AObject)) {
    row(u"axislengths", Number(c->AxisLengths().x) + u" " + Number(c->AxisLengths().y));
    row(u"radius", Number(c->AxisLengths().x));
    row(u"height", Number(c->Height()));
  }
  if (const auto* d = dynamic_cast<const TDisk*>(&AObject)) row(u"radius", Number(d->Radius()));
  if (const auto* p = dynamic_cast<const TScatterPlot*>(&AObject)) row(u"size", Number(p->Size()));
  if (const auto* t = dynamic_cast<const TTextRect*>(&AObject)) {
    row(u"text", t->Text());
    row(u"opacity", Number(t->Opacity()));
    row(u"textresfactor", Number(t->TextResFactor()));
    row(u"highquality", Boolean(t->HighQuality()));
    row(u"facescreen", Boolean(t->FaceScreen()));
    row(u"textanchorpoint", AnchorPointToStr(t->AnchorPoint()));
    row(u"fontheight", IntToStr(t->FontHeight()));
    row(u"aspect", Number(t->Aspect()));
    row(u"texture", IntToStr(t->TextureWidth()) + u" " + IntToStr(t->TextureHeight()));
  }
  if (const auto* r = dynamic_cast<const TImageRect*>(&AObject)) {
    row(u"transparentcolor", Colour(r->TransparentColor()));
    row(u"opaquecolor", Colour(r->OpaqueColor()));
    row(u"transparencymode", TransparentColorModeToString(r->TransparentColorMode()));
  }
  if (const auto* g = dynamic_cast<const TGrid*>(&AObject)) {
    row(u"umin", Number(g->XMin()));
    row(u"umax", Number(g->XMax()));
    row(u"ustep", Number(g->XDelta()));
    row(u"vmin", Number(g->YMin()));
    row(u"vmax", Number(g->YMax()));
    row(u"vstep", Number(g->YDelta()));
    row(u"lines", IntToStr(g->XLineCount()) + u" " + IntToStr(g->YLineCount()));
  }
  if (const auto* a = dynamic_cast<const zgl::TAxis*>(&AObject)) {
    row(u"labels", Boolean(a->Labels()));
    row(u"labelformat", a->LabelFormat());
    row(u"labeldistance", Number(a->LabelDelta()));
    row(u"length", Number(a->Length()));
    row(u"negativelength", Number(a->NegativeLength()));
    row(u"radius", Number(a->Radius()));
  }
  if (const auto* a = dynamic_cast<const zgl::TAxes*>(&AObject)) row(u"gridcount", IntToStr(a->GridCount()));
  if (const auto* m = dynamic_cast<const TSolidModel*>(&AObject)) row(u"vertices", IntToStr(m->VertexCount()));
  if (const auto* r = dynamic_cast<const TRoundSolid*>(&AObject)) {
    row(u"radius", Number(r->Radius()));
    row(u"height", Number(r->Height()));
  }
  if (const auto* c = dynamic_cast<const TSolidCylinder*>(&AObject)) {
    row(u"angle", Number(c->Angle()));
    row(u"innerradius", Number(c->InnerRadiusFraction()));
    row(u"counts", IntToStr(c->Counts()[0]) + u" " + IntToStr(c->Counts()[1]) + u" " + IntToStr(c->Counts()[2]));
  }
  if (const auto* a = dynamic_cast<const TArrow*>(&AObject)) {
    row(u"vector", Vector(a->Vector()));
    row(u"headsize", Number(a->HeadSize()));
    row(u"headaspect", Number(a->Aspect()));
  }
  if (const auto* f = dynamic_cast<const zgl::TVectorField*>(&AObject)) {
    Print(Format(u"elements %d maxnorm %s", f->Data() ? int(f->Data()->size()) : 0, Number(f->MaxNorm())));
    row(u"size", Number(f->Size()));
    row(u"anchorpoint", Number(f->AnchorPoint()));
    row(u"pervertexcolors", Boolean(f->PerVertexColors()));
  }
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
  int width = 400, height = 300, screenHeight = 0;
  bool bare = false, fit = false;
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
    } else if (a == "--screen-height") {
      const std::string v = value();
      if (std::sscanf(v.c_str(), "%d", &screenHeight) != 1 || screenHeight < 1) Fail("bad screen height " + v);
    } else if (a == "--bare") {
      bare = true;
    } else if (a == "--fit") {
      const std::string v = value();
      if (v != "on" && v != "off") Fail("--fit on|off");
      fit = v == "on";
    } else if (a == "--print" && i + 2 < argc && std::string(argv[i + 1]) == "object") {
      actions.emplace_back(a, std::string("object ") + argv[i + 2]);
      i += 2;
    } else if (a == "--color" || a == "--grab" || a == "--demo" || a == "--set" || a == "--axes" || a == "--pick" ||
               a == "--png" || a == "--frames" || a == "--wait" || a == "--print" || a == "--drag" || a == "--wheel" ||
               a == "--key" || a == "--menu" || a == "--choose" || a == "--custom-item" || a == "--image-size" ||
               a == "--file" || a == "--clipboard-png" || a == "--obj" || a == "--obj-file" || a == "--frame" ||
               a == "--frame-set" || a == "--frame-click" || a == "--frame-png" || a == "--frame-select" ||
               a == "--input") {
      actions.emplace_back(a, value());
    } else if (a == "--save") {
      const std::string file = value();
      actions.emplace_back(a, file + "\n" + value());
    } else if (a == "--info" || a == "--extensions" || a == "--programs" || a == "--frame-dump") {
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
    view->ScreenHeightOverride = screenHeight;
    view->AutoFit = fit;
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
  control->setWindowTitle(QStringLiteral("qbscene"));
  control->resize(width, height);
  control->show();
  Frames(*control, 1);

  std::vector<TDrawable3D*> demos;
  std::vector<std::unique_ptr<QAction>> customItems;
  int imageWidth = 0, imageHeight = 0;
  TFrameDriver frames;
  for (const auto& [action, arg] : actions) {
    if (action == "--input") {
      frames.QueueInput(arg);
      continue;
    }
    if (action.starts_with("--frame") && action != "--frames") {
      try {
        if (action == "--frame") frames.Open(Resolve(needView(action), demos, arg));
        if (action == "--frame-set") frames.Set(arg);
        if (action == "--frame-click") frames.Click(arg);
        if (action == "--frame-dump") frames.Dump();
        if (action == "--frame-png") frames.Png(arg);
        if (action == "--frame-select") frames.Select(arg);
      } catch (const EDriverError&) {
        throw;
      } catch (const Exception& e) {
        Print(u"error: " + e.Message());
        std::fflush(stdout);
      }
      continue;
    }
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
    } else if (action == "--obj" || action == "--obj-file") {
      auto m = std::make_unique<TObjModel>(&needView(action));
      m->SetColor(0x00FF00);
      if (action == "--obj")
        m->LoadModel(ReadText(arg));
      else
        m->LoadModelFromFile(Utf8ToUtf16(arg));
      demos.push_back(view->AddObject(std::move(m)));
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
      } else if (arg == "stock") {
        TZglContext& ctx = ContextOf(*control);
        for (const auto& [index, mesh] : ctx.StockSurfaces)
          Print(Format(u"stock %d indices %d", int(index), mesh.IndexCount));
      } else if (arg == "solids") {
        TZglContext& ctx = ContextOf(*control);
        for (const auto& [name, solid] : ctx.StoredSolids)
          Print(Format(u"solid %s vertices %d refs %d", name, solid.Count, solid.RefCnt));
        if (const auto* cache = TSolidCylinder::MeshCache(ctx))
          for (const auto& [key, item] : *cache)
            Print(Format(u"cylinder %s %s counts %d %d %d refs %d", Number(key.InnerRadius), Number(key.Angle),
                         item.Counts[0], item.Counts[1], item.Counts[2], item.RefCnt));
      } else if (arg.starts_with("object ")) {
        PrintObject(Resolve(v, demos, arg.substr(7)));
      } else if (arg == "clipboard") {
        String text;
        GetClipboardText(text);
        std::printf("%s\n", Utf16ToUtf8(text).c_str());
      } else if (arg == "camera") {
        Print(u"camera " + FloatGeneral15(v.r) + u" " + FloatGeneral15(v.Theta) + u" " + FloatGeneral15(v.Phi));
      } else {
        Fail("--print objects|msaa|time|camera|clipboard|stock|solids|object PATH");
      }
    } else if (action == "--drag") {
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      if (std::sscanf(arg.c_str(), "%d,%d,%d,%d", &x0, &y0, &x1, &y1) != 4) Fail("--drag X0,Y0,X1,Y1");
      TVisCtl3D& v = needView(action);
      const auto mouse = [&](QEvent::Type AType, int X, int Y, Qt::MouseButton AButton, Qt::MouseButtons AButtons) {
        const QPointF p(X, Y);
        QMouseEvent e(AType, p, v.mapToGlobal(p), AButton, AButtons, Qt::NoModifier);
        QApplication::sendEvent(&v, &e);
      };
      mouse(QEvent::MouseButtonPress, x0, y0, Qt::LeftButton, Qt::LeftButton);
      mouse(QEvent::MouseMove, x1, y1, Qt::NoButton, Qt::LeftButton);
      mouse(QEvent::MouseButtonRelease, x1, y1, Qt::LeftButton, Qt::NoButton);
    } else if (action == "--wheel") {
      TVisCtl3D& v = needView(action);
      const auto parts = Split(arg, ',');
      int64_t n = 0;
      if (!TryDriverInteger(parts[0], n)) Fail("--wheel N[,ctrl|shift]");
      Qt::KeyboardModifiers mods = Qt::NoModifier;
      if (parts.size() > 1) mods = parts[1] == "ctrl" ? Qt::ControlModifier : parts[1] == "shift" ? Qt::ShiftModifier : Qt::NoModifier;
      const QPointF p(v.width() / 2.0, v.height() / 2.0);
      QWheelEvent e(p, v.mapToGlobal(p), QPoint(), QPoint(0, int(120 * n)), Qt::NoButton, mods, Qt::NoScrollPhase, false);
      QApplication::sendEvent(&v, &e);
    } else if (action == "--key") {
      SendKey(&needView(action), arg);
    } else if (action == "--menu") {
      TVisCtl3D& v = needView(action);
      Frames(*control, 1);
      const QMenu* menu = nullptr;
      if (arg == "key") {
        menu = v.PrepareContextMenu(v.rect().center(), true, false);
      } else {
        const auto parts = Split(arg, ',');
        const auto [x, y] = Pair(parts[0] + "," + (parts.size() > 1 ? parts[1] : ""), ',');
        menu = v.PrepareContextMenu({x, y}, false, parts.size() > 2 && parts[2] == "shift");
      }
      PrintMenu(menu, "");
      Frames(*control, 1);
    } else if (action == "--choose") {
      TVisCtl3D& v = needView(action);
      const std::size_t c1 = arg.find(','), c2 = arg.find(',', c1 + 1);
      if (c1 == std::string::npos || c2 == std::string::npos) Fail("--choose X,Y,CAPTION");
      const auto [x, y] = Pair(arg.substr(0, c2), ',');
      Frames(*control, 1);
      QAction* item = FindItem(v.PrepareContextMenu({x, y}, false, true), QString::fromStdString(arg.substr(c2 + 1)));
      if (!item) Fail("no menu item " + arg.substr(c2 + 1));
      QTimer answer;
      QObject::connect(&answer, &QTimer::timeout, [&] { AnswerDialogs(imageWidth, imageHeight); });
      answer.start(20);
      item->trigger();
      answer.stop();
      Frames(*control, 2);
    } else if (action == "--custom-item") {
      customItems.push_back(std::make_unique<QAction>(QString::fromStdString(arg)));
      needView(action).AddMenuItem(customItems.back().get());
    } else if (action == "--image-size") {
      const auto [w, h] = Pair(arg, 'x');
      imageWidth = w;
      imageHeight = h;
    } else if (action == "--file") {
      HeadlessSaveDialog().SetReply(true, Utf8ToUtf16(arg), 2);
    } else if (action == "--clipboard-png") {
      TBitmap bitmap;
      if (!GetClipboardBitmap(bitmap)) Fail("no picture on the clipboard");
      SaveBitmapByExtension(bitmap, Utf8ToUtf16(arg), ifFromExtension);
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
