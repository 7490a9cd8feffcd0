// The GL tests' fixture: the layer started once, a shown GL window control whose context the tests borrow, a program
// host with settable view state, and a small renderer into a framebuffer that reads the pixels back.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_3_3_Core>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "ProgramMgr.h"
#include "QBStructValues.h"
#include "VisCtl3D.h"
#include "ZglControl.h"
#include "ZglUnit.h"

// Waits for a state, pumping events; false when it did not come within the bound (a fault, never a timing).
inline bool WaitFor(const std::function<bool()>& AState, int AMaxMs = 20000) {
  QElapsedTimer clock;
  clock.start();
  while (!AState()) {
    if (clock.elapsed() > AMaxMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

inline bool OnX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// A control shown on the display, once its first frame is on the screen.
inline std::unique_ptr<TZglControl> ShownControl(int AWidth = 32, int AHeight = 32) {
  auto c = std::make_unique<TZglControl>();
  c->resize(AWidth, AHeight);
  bool swapped = false;
  QObject::connect(c.get(), &QOpenGLWidget::frameSwapped, [&] { swapped = true; });
  c->show();
  if (!WaitFor([&] { return swapped; })) return nullptr;
  QObject::disconnect(c.get(), &QOpenGLWidget::frameSwapped, nullptr, nullptr);
  return c;
}

class TTestProgramHost : public TProgramHost {
 public:
  TZglContext* Context = nullptr;
  zglm4 MVP = zglm4::Identity();
  zglv Eye, Light;
  TZglContext* ProgramContext() const override { return Context; }
  zglm4 Mat_MVP() const override { return MVP; }
  zglv CameraPos() const override { return Eye; }
  zglv LightPos() const override { return Light; }
};

using TPixel = std::array<uint8_t, 4>;

// One shown control for the suite; every test renders into framebuffers of its own in the control's context.
class ZglGLTest : public ::testing::Test {
 protected:
  static inline std::unique_ptr<TZglControl> Control;
  TTestProgramHost Host;
  std::unique_ptr<TProgramMgr> Programs;

  static void TearDownTestSuite() { Control.reset(); }

  void SetUp() override {
    if (!OnX11()) GTEST_SKIP() << "needs the X display (QT_QPA_PLATFORM=xcb)";
    if (!Control) Control = ShownControl();
    ASSERT_TRUE(Control) << "the control showed no frame";
    ASSERT_NE(Control->Context(), nullptr) << Utf16ToUtf8(Control->ContextError());
    Control->makeCurrent();
    Host.Context = Control->Context();
    Programs = std::make_unique<TProgramMgr>(&Host);
    // An error a test provoked on purpose stays with that test.
    while (GL().glGetError() != GL_NO_ERROR) {
    }
  }
  void TearDown() override {
    if (Control && Control->Context()) {
      Control->makeCurrent();
      Programs.reset();
    }
  }

  QOpenGLFunctions_3_3_Core& GL() { return Control->Context()->GL(); }
  // A constant value of an attribute without an array (Qt's 3.3 core class leaves glVertexAttrib3f out).
  void Attrib3(GLuint AIndex, const zglv& AValue) {
    Control->context()->functions()->glVertexAttrib3f(AIndex, AValue.x, AValue.y, AValue.z);
  }

  // A RGBA8 texture of W × H pixels, rows from the bottom.
  GLuint Texture(int AWidth, int AHeight, const std::vector<TPixel>& APixels) {
    GLuint t = 0;
    GL().glGenTextures(1, &t);
    GL().glBindTexture(GL_TEXTURE_2D, t);
    GL().glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GL().glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, AWidth, AHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, APixels.data());
    GL().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    GL().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    GL().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    GL().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
  }

  // Draws a quad covering the clip square into a W × H RGBA8 framebuffer cleared to AClear, with the program in
  // use: attribute 0 the corners (ACorners, 2 or 3 components each, in the order of a triangle strip), attribute 1
  // the texture coordinates (0, 0) … (1, 1) when asked; ASetup then sets uniforms and constant attributes.
  // Returns the pixels, rows from the bottom.
  std::vector<TPixel> Draw(int AWidth, int AHeight, const std::vector<float>& ACorners, int AComponents,
                           bool ATexCoords, const std::function<void()>& ASetup, TPixel AClear = {0, 0, 0, 0}) {
    auto& gl = GL();
    GLuint fbo = 0, color = 0, vao = 0, buffers[2] = {0, 0};
    gl.glGenFramebuffers(1, &fbo);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl.glGenRenderbuffers(1, &color);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, color);
    gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, AWidth, AHeight);
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    EXPECT_EQ(gl.glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    gl.glViewport(0, 0, AWidth, AHeight);
    gl.glDisable(GL_DEPTH_TEST);
    gl.glDisable(GL_BLEND);
    gl.glClearColor(AClear[0] / 255.0f, AClear[1] / 255.0f, AClear[2] / 255.0f, AClear[3] / 255.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    gl.glGenVertexArrays(1, &vao);
    gl.glBindVertexArray(vao);
    gl.glGenBuffers(2, buffers);
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(ACorners.size() * sizeof(float)), ACorners.data(), GL_STATIC_DRAW);
    gl.glVertexAttribPointer(0, AComponents, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl.glEnableVertexAttribArray(0);
    if (ATexCoords) {
      const float tc[] = {0, 0, 1, 0, 0, 1, 1, 1};
      gl.glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
      gl.glBufferData(GL_ARRAY_BUFFER, sizeof tc, tc, GL_STATIC_DRAW);
      gl.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
      gl.glEnableVertexAttribArray(1);
    }
    ASetup();
    gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    std::vector<TPixel> pixels(std::size_t(AWidth) * AHeight);
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.glReadPixels(0, 0, AWidth, AHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_EQ(gl.glGetError(), GLenum(GL_NO_ERROR));
    gl.glBindVertexArray(0);
    gl.glDeleteVertexArrays(1, &vao);
    gl.glDeleteBuffers(2, buffers);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, Control->defaultFramebufferObject());
    gl.glDeleteFramebuffers(1, &fbo);
    gl.glDeleteRenderbuffers(1, &color);
    return pixels;
  }

  // The clip square at z = 0 as a triangle strip.
  static std::vector<float> Square3() { return {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0}; }
  static std::vector<float> Square2() { return {-1, -1, 1, -1, -1, 1, 1, 1}; }
};

// Near within one step of a channel, for lit colours.
#define EXPECT_PIXEL_NEAR(P, R, G, B)        \
  do {                                       \
    const TPixel p_ = (P);                   \
    EXPECT_NEAR(int(p_[0]), (R), 1) << "red"; \
    EXPECT_NEAR(int(p_[1]), (G), 1) << "green"; \
    EXPECT_NEAR(int(p_[2]), (B), 1) << "blue"; \
  } while (0)

// A settings structure built member by member, as a kernel request brings it.
class TStructure {
 public:
  TStructure() : FValue(std::make_unique<TQuorbexStructure>()) {}
  TStructure& Add(const char16_t* AName, TQBObjectPtr AValue) {
    FValue->Add(AName, std::move(AValue), true);
    return *this;
  }
  operator const TQuorbexStructure&() const { return *FValue; }

 private:
  std::unique_ptr<TQuorbexStructure> FValue;
};

// A shown 3D view of its own per test, with a frame on the screen before the test starts.
class ZglSceneObjects : public ::testing::Test {
 protected:
  std::unique_ptr<TVisCtl3D> View;

  void SetUp() override {
    if (!OnX11()) GTEST_SKIP() << "needs the X display (QT_QPA_PLATFORM=xcb)";
    View = std::make_unique<TVisCtl3D>();
    // The default camera and axes the tests measure against; a test of the fit turns it on.
    View->AutoFit = false;
    View->resize(64, 48);
    View->show();
    ASSERT_TRUE(Frame());
  }
  bool Frame() {
    bool swapped = false;
    const auto c = QObject::connect(View.get(), &QOpenGLWidget::frameSwapped, [&] { swapped = true; });
    View->update();
    const bool ok = WaitFor([&] { return swapped; });
    QObject::disconnect(c);
    return ok;
  }
  template <typename T>
  T* Add() {
    return static_cast<T*>(View->AddObject(std::make_unique<T>(View.get())));
  }
  QOpenGLFunctions_3_3_Core& GL() {
    View->makeCurrent();
    return View->Context()->GL();
  }
};

