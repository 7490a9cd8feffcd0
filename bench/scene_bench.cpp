// Frame time of the 3D view against a plain QOpenGLWidget in the same run, on the X display (Xvfb, llvmpipe), an
// 800 × 600 view without anti-aliasing or effects, two scenes:
// - data: axes hidden, a 257 × 257 TCustomSurface and a 10⁵-point TSimpleScatterPlot; the reference draws the same
//   393,216 surface indices and 10⁵ instances of the scatter plot's marker mesh;
// - default: the axes and grids as a new scene shows them, fitted to a 200 × 200 TCustomSurface; the reference draws
//   only the surface's triangles.
// The reference uses a trivial shader (MVP · position, one colour) and the depth test. A frame is a synchronous
// repaint (the widget's paintGL with its framebuffer bound, since QWidget::repaint does not render a GL widget at
// once) and glFinish; after a warm-up frame the best of five (data) or of forty (default: a few milliseconds each),
// the two sides' frames taken in turns.
// Prints engine_ms, reference_ms and frame_ratio for the first, default_engine_ms, default_reference_ms and
// default_ratio for the second.
#include <QApplication>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>
#include <QOpenGLWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>

#include "ScatterPlots.h"
#include "SurfaceMesh.h"
#include "Surfaces.h"
#include "VisCtl3D.h"
#include "ZglUnit.h"

namespace {

constexpr int W = 800, H = 600, Points = 100000;

std::vector<zglv> SurfaceData(int N) {
  std::vector<zglv> d;
  for (int j = 0; j < N; ++j)
    for (int i = 0; i < N; ++i) {
      const float x = -2 + 4.0f * i / (N - 1), y = -2 + 4.0f * j / (N - 1);
      d.push_back({x, y, x * y});
    }
  return d;
}

std::vector<GLfloat3> PointData() {
  std::mt19937 random(1);
  std::uniform_real_distribution<float> u(-5, 5);
  std::vector<GLfloat3> p(Points);
  for (GLfloat3& q : p) q = {u(random), u(random), u(random)};
  return p;
}

// The reference: two buffers of the same meshes, one trivial program, in a surface of the view's format (3.3 core,
// a 24-bit depth buffer, no stencil, alpha or samples), so that both sides fill the same buffers.
class TReference : public QOpenGLWidget {
 public:
  TReference() {
    QSurfaceFormat f;
    f.setRenderableType(QSurfaceFormat::OpenGL);
    f.setVersion(3, 3);
    f.setProfile(QSurfaceFormat::CoreProfile);
    f.setOption(QSurfaceFormat::DeprecatedFunctions);
    f.setDepthBufferSize(24);
    f.setStencilBufferSize(0);
    f.setAlphaBufferSize(0);
    f.setSamples(0);
    setFormat(f);
  }
  void Frame() {
    makeCurrent();
    paintGL();
    gl->glFinish();
  }
  zglm4 MVP;
  std::vector<GLfloat6> SurfaceVertices, PointVertices;
  std::vector<uint32_t> SurfaceIndices, PointIndices;
  std::vector<GLfloat3> Instances;
  QOpenGLFunctions_3_3_Core* gl = nullptr;

 protected:
  GLuint FProgram = 0, FSurface = 0, FPoints = 0;
  GLint FMVP = -1, FSize = -1;

  GLuint Mesh(const std::vector<GLfloat6>& AV, const std::vector<uint32_t>& AI, const std::vector<GLfloat3>* AInst) {
    GLuint vao = 0, b[3] = {0, 0, 0};
    gl->glGenVertexArrays(1, &vao);
    gl->glBindVertexArray(vao);
    gl->glGenBuffers(3, b);
    gl->glBindBuffer(GL_ARRAY_BUFFER, b[0]);
    gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(AV.size() * sizeof(GLfloat6)), AV.data(), GL_STATIC_DRAW);
    gl->glEnableVertexAttribArray(0);
    gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b[1]);
    gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(AI.size() * 4), AI.data(), GL_STATIC_DRAW);
    if (AInst) {
      gl->glBindBuffer(GL_ARRAY_BUFFER, b[2]);
      gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(AInst->size() * 12), AInst->data(), GL_STATIC_DRAW);
      gl->glEnableVertexAttribArray(3);
      gl->glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
      gl->glVertexAttribDivisor(3, 1);
    }
    gl->glBindVertexArray(0);
    return vao;
  }

  void initializeGL() override {
    gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(context());
    gl->initializeOpenGLFunctions();
    const char* vs = "#version 330 core\nlayout(location = 0) in vec3 coords;\nlayout(location = 3) in vec3 origin;\n"
                     "uniform mat4 MVP;\nuniform float size;\n"
                     "void main() { gl_Position = MVP * vec4(origin + size * coords, 1.0); }\n";
    const char* fs = "#version 330 core\nout vec4 FragColor;\nvoid main() { FragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n";
    FProgram = gl->glCreateProgram();
    for (auto [kind, src] : {std::pair{GLenum(GL_VERTEX_SHADER), vs}, std::pair{GLenum(GL_FRAGMENT_SHADER), fs}}) {
      const GLuint s = gl->glCreateShader(kind);
      gl->glShaderSource(s, 1, &src, nullptr);
      gl->glCompileShader(s);
      gl->glAttachShader(FProgram, s);
    }
    gl->glLinkProgram(FProgram);
    FMVP = gl->glGetUniformLocation(FProgram, "MVP");
    FSize = gl->glGetUniformLocation(FProgram, "size");
    FSurface = Mesh(SurfaceVertices, SurfaceIndices, nullptr);
    if (!Instances.empty()) FPoints = Mesh(PointVertices, PointIndices, &Instances);
    gl->glEnable(GL_DEPTH_TEST);
  }

  void paintGL() override {
    gl->glClearColor(1, 1, 1, 1);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl->glUseProgram(FProgram);
    gl->glUniformMatrix4fv(FMVP, 1, GL_TRUE, MVP.ptr());
    gl->glUniform1f(FSize, 1);
    gl->glBindVertexArray(FSurface);
    gl->glDrawElements(GL_TRIANGLES, GLsizei(SurfaceIndices.size()), GL_UNSIGNED_INT, nullptr);
    if (FPoints) {
      gl->glUniform1f(FSize, 0.1f);
      gl->glBindVertexArray(FPoints);
      gl->glDrawElementsInstanced(GL_TRIANGLES, GLsizei(PointIndices.size()), GL_UNSIGNED_INT, nullptr,
                                  GLsizei(Instances.size()));
    }
    gl->glBindVertexArray(0);
  }
};

// The view drawing one frame at once into its framebuffer.
class TBenchView : public TVisCtl3D {
 public:
  void Frame() {
    makeCurrent();
    paintGL();
    Context()->GL().glFinish();
  }
};

double FrameMs(const std::function<void()>& AFrame) {
  const auto t0 = std::chrono::steady_clock::now();
  AFrame();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

struct TBest {
  double Engine = 1e300, Reference = 1e300;
};

// The best of N frames of each side, taken in turns (engine, reference, engine, …) so that the shared machine's
// load, which swings a frame of milliseconds by several times over seconds, weighs on both alike.
TBest BestOf(const std::function<void()>& AEngine, const std::function<void()>& AReference, int N) {
  TBest best;
  for (int i = 0; i < N; ++i) {
    const double e = FrameMs(AEngine), r = FrameMs(AReference);
    best.Engine = std::min(best.Engine, e);
    best.Reference = std::min(best.Reference, r);
    if (N <= 5) std::fprintf(stderr, "frame %d: %.1f ms, reference %.1f ms\n", i + 1, e, r);
  }
  return best;
}

// Shown, and its first frame on the screen.
void Show(QOpenGLWidget& AWidget) {
  bool swapped = false;
  QObject::connect(&AWidget, &QOpenGLWidget::frameSwapped, [&] { swapped = true; });
  AWidget.resize(W, H);
  AWidget.show();
  while (!swapped) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

std::unique_ptr<TCustomSurface> Surface(TVisCtl3D& AView, int N, const std::vector<zglv>& AData) {
  auto s = std::make_unique<TCustomSurface>(&AView);
  s->Nx = s->Ny = N;
  s->SetDomain(TRectDom::Create(-2, 2, -2, 2));
  s->SetData(std::make_shared<std::vector<zglv>>(AData));
  s->SetColor(0x0000FF);
  return s;
}

// The engine's view with its objects shown and warmed up, then the reference over the same surface (and points
// when given) with the engine's MVP, and the two sides' best of N frames.
TBest Compare(TBenchView& AView, int N, const std::vector<zglv>& ASurface, const std::vector<GLfloat3>& APoints,
              int AFrames) {
  Show(AView);
  // The first frame fits the scene and sets up its objects; on llvmpipe a frame of 10⁵ markers takes a second.
  AView.Frame();
  TReference ref;
  ref.MVP = AView.Mat_MVP();
  std::vector<uint32_t> curves;
  TriangulateSurface(nullptr, nullptr, N, -2, 2, -2, 2, N, 1, 1, false, ref.SurfaceVertices, ref.SurfaceIndices, curves,
                     false, ASurface);
  ScatterPointMesh(ref.PointVertices, ref.PointIndices);
  ref.Instances = APoints;
  Show(ref);
  ref.Frame();
  return BestOf([&] { AView.Frame(); }, [&] { ref.Frame(); }, AFrames);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "xcb", 0);
  QApplication app(argc, argv);
  InitializeZglUnit();
  const std::vector<zglv> surface = SurfaceData(257), small = SurfaceData(200);
  const std::vector<GLfloat3> points = PointData();
  TBest data, scene;
  {
    TBenchView view;
    view.SetMSAA(0);
    view.SetShowAxes(false);
    view.AddObject(Surface(view, 257, surface));
    auto p = std::make_unique<TSimpleScatterPlot>(&view);
    p->SetData(std::make_shared<std::vector<GLfloat3>>(points));
    view.AddObject(std::move(p));
    data = Compare(view, 257, surface, points, 5);
  }
  {
    TBenchView view;
    view.SetMSAA(0);
    view.AddObject(Surface(view, 200, small));
    scene = Compare(view, 200, small, {}, 40);
  }
  std::printf("engine_ms %.2f\nreference_ms %.2f\nframe_ratio %.3f\n", data.Engine, data.Reference,
              data.Engine / data.Reference);
  std::printf("default_engine_ms %.2f\ndefault_reference_ms %.2f\ndefault_ratio %.3f\n", scene.Engine,
              scene.Reference, scene.Engine / scene.Reference);
  FinalizeZglUnit();
  return 0;
}
