// The GL window control: a view control on QOpenGLWidget (OpenGL 3.3 core, not forward-compatible so that wide
// lines stay legal, 24 depth bits) that owns the context of its current GL surface and drives painting. The 3D view
// descends from it.
#pragma once

#include <QOpenGLWidget>

#include <chrono>
#include <memory>

#include "QBSysColors.h"
#include "VisCtl.h"
#include "ZglContext.h"
#include "ZglVectors.h"

class TZglControl : public QOpenGLWidget, public virtual TVisCtl {
  Q_OBJECT

 public:
  explicit TZglControl(QWidget* AParent = nullptr);
  // A descendant that holds GL objects frees them in its own destructor first (ReleaseContext does it through
  // GLDone while the descendant still exists).
  ~TZglControl() override;

  // The context of the current GL surface; nullptr before the first initialisation, after a failed one, and while
  // the widget has no surface.
  TZglContext* Context() const { return FContext.get(); }
  // Why the last context creation failed; empty when it did not.
  const String& ContextError() const { return FContextError; }

  // The clear colour; white at first.
  TColor Color() const { return FColor; }
  void SetColor(TColor AValue);
  // Width / height; 1 when either is 0.
  double AspectRatio() const;
  // Frames per second between the last two paints; 0 before the second.
  double FPS() const { return FFPS; }

  // Sets the GL clear colour from Color when a context exists.
  void ApplyClearColor();

  // The text painted in place of a scene when there is no context.
  static constexpr const char16_t* NoContextText = u"OpenGL context not set up.";

 protected:
  // Runs once for every new context, right after its creation; empty here.
  virtual void GLInit() {}
  // Runs before a context goes (its surface is destroyed or the control is), with the context current; the
  // place to free GL objects. Empty here.
  virtual void GLDone() {}
  // The paint step, with the context current and the clear done.
  virtual void Paint() {}
  // Frees the context after GLDone; the destructors of descendants call it first.
  void ReleaseContext();

  // Buffers cleared before each paint: colour and depth unless a descendant clears its own targets.
  uint32_t FClearMask;

  void initializeGL() override;
  void resizeGL(int AWidth, int AHeight) override;
  void paintGL() override;

 private:
  std::unique_ptr<TZglContext> FContext;
  String FContextError;
  TColor FColor = 0xFFFFFF;
  zglv FGlCtlColor{1, 1, 1};
  std::chrono::steady_clock::time_point FPrevTick{};
  double FFPS = 0;

  void PaintNoContext();
};
