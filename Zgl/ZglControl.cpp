// The GL window control. Qt's initializeGL stands for the window handle's creation and the context's
// aboutToBeDestroyed for its destruction, so a control moved to another window gets a new context and GLInit again.
#include "ZglControl.h"

#include <QFontMetrics>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QPainter>
#include <QSurfaceFormat>

#include "ZglLog.h"

namespace {

QSurfaceFormat ZglFormat() {
  QSurfaceFormat f;
  f.setRenderableType(QSurfaceFormat::OpenGL);
  f.setVersion(3, 3);
  f.setProfile(QSurfaceFormat::CoreProfile);
  // Without it Qt asks for a forward-compatible context, in which line widths above 1 are errors.
  f.setOption(QSurfaceFormat::DeprecatedFunctions);
  f.setDepthBufferSize(24);
  f.setStencilBufferSize(0);
  f.setAlphaBufferSize(0);
  f.setSamples(0);
  return f;
}

}  // namespace

TZglControl::TZglControl(QWidget* AParent)
    : QOpenGLWidget(AParent), FClearMask(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT) {
  setFormat(ZglFormat());
  // The arrow keys reach the control.
  setFocusPolicy(Qt::StrongFocus);
}

TZglControl::~TZglControl() {
  // The widget's destructor destroys the context after this object is gone: the connection must not reach it.
  if (context()) disconnect(context(), nullptr, this, nullptr);
  ReleaseContext();
}

void TZglControl::ReleaseContext() {
  if (!FContext) return;
  if (FContext->TryMakeCurrent()) {
    GLDone();
  } else {
    DebugLog(u"TZglControl.ReleaseContext: TryMakeCurrent returned false");
  }
  FContext.reset();
}

void TZglControl::initializeGL() {
  ReleaseContext();
  FContextError.clear();
  QOpenGLContext* ctx = context();
  if (ctx) {
    disconnect(ctx, &QOpenGLContext::aboutToBeDestroyed, this, nullptr);
    connect(ctx, &QOpenGLContext::aboutToBeDestroyed, this, [this] {
      makeCurrent();
      ReleaseContext();
      doneCurrent();
    });
  }
  try {
    FContext = std::make_unique<TZglContext>(ctx, ctx ? ctx->surface() : nullptr);
  } catch (const Exception& e) {
    // The control keeps its window without a context and says so where the scene would be.
    FContextError = e.Message();
    DebugLog(e.Message());
    return;
  }
  ApplyClearColor();
  GLInit();
}

void TZglControl::resizeGL(int AWidth, int AHeight) {
  if (!FContext) return;
  FContext->MakeCurrent(u"TZglControl.Resize");
  const qreal ratio = devicePixelRatioF();
  FContext->GL().glViewport(0, 0, static_cast<GLsizei>(AWidth * ratio), static_cast<GLsizei>(AHeight * ratio));
}

void TZglControl::paintGL() {
  const auto now = std::chrono::steady_clock::now();
  if (FPrevTick.time_since_epoch().count() != 0 && FPrevTick < now)
    FFPS = 1.0 / std::chrono::duration<double>(now - FPrevTick).count();
  FPrevTick = now;
  if (!FContext) {
    PaintNoContext();
    return;
  }
  FContext->MakeCurrent(u"TZglControl.WMPaint");
  if (FClearMask != 0) FContext->GL().glClear(FClearMask);
  Paint();
}

void TZglControl::PaintNoContext() {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setPen(Qt::black);
  p.setFont(font());
  const QString text = QString::fromStdU16String(NoContextText);
  p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, QFontMetrics(font()).elidedText(text, Qt::ElideRight, width()));
}

void TZglControl::SetColor(TColor AValue) {
  FColor = AValue;
  FGlCtlColor = zglv::FromColor(ColorToRGB(AValue));
  ApplyClearColor();
  update();
}

double TZglControl::AspectRatio() const {
  if (width() == 0 || height() == 0) return 1;
  return static_cast<double>(width()) / height();
}

void TZglControl::ApplyClearColor() {
  if (!FContext) return;
  FContext->MakeCurrent(u"TZglControl.ApplyClearColor");
  FContext->GL().glClearColor(FGlCtlColor.x, FGlCtlColor.y, FGlCtlColor.z, 1);
}
