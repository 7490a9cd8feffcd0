// The 3D view on the display: the scene drawn straight into the window without multisampling or effects, the hit
// test's restoring also after a failed paint, removals, a failing set-up, throttled repaints while a scene is
// filled, and the animation clock of a time-dependent effect.
#include <gtest/gtest.h>

#include "GeometricObject3D.h"
#include "QBResourceLibrary.h"
#include "QBTestSupport.h"
#include "VisCtl3D.h"
#include "ZglTestSupport.h"

namespace {

class TCountingView : public TVisCtl3D {
 public:
  int Paints = 0;

 protected:
  void Paint() override {
    ++Paints;
    TVisCtl3D::Paint();
  }
};

// A drawable whose set-up fails, or whose program does not exist.
class TFaulty : public TGeometricObject3D {
 public:
  TFaulty(TSceneHost* ACtl, bool ASetupFails) : TGeometricObject3D(ACtl), FSetupFails(ASetupFails) {
    if (!ASetupFails) FDefaultProgram = u"nosuchprogram";
  }
  void Setup() override {
    if (FSetupFails) throw EZglError(u"no buffers");
  }

 private:
  bool FSetupFails;
};

class ZglView : public ::testing::Test {
 protected:
  std::unique_ptr<TCountingView> View;
  std::vector<String> Errors;

  void SetUp() override {
    if (!OnX11()) GTEST_SKIP() << "needs the X display (QT_QPA_PLATFORM=xcb)";
    View = std::make_unique<TCountingView>();
    View->AutoFit = false;
    View->OnPaintError = [this](const String& AMessage) { Errors.push_back(AMessage); };
    View->resize(64, 48);
    View->show();
    ASSERT_TRUE(Frame());
    ASSERT_NE(View->Context(), nullptr);
  }
  // One more frame on the screen.
  bool Frame() {
    bool swapped = false;
    const auto c = QObject::connect(View.get(), &QOpenGLWidget::frameSwapped, [&] { swapped = true; });
    View->update();
    const bool ok = WaitFor([&] { return swapped; });
    QObject::disconnect(c);
    QApplication::processEvents();
    return ok;
  }
  TDrawable3D* Add(std::unique_ptr<TDrawable3D> AObject) { return View->AddObject(std::move(AObject)); }
};

TEST_F(ZglView, WithoutMultisamplingOrEffectsTheSceneGoesStraightToTheWindow) {
  EXPECT_GT(View->SampleCount(), 0);
  EXPECT_NE(View->LastSceneTarget(), View->defaultFramebufferObject());
  View->SetMSAA(0);
  ASSERT_TRUE(Frame());
  EXPECT_EQ(View->LastSceneTarget(), View->defaultFramebufferObject());
  TPPEs blur;
  blur.Include(TPPE::ppBlur);
  View->SetEffects(blur);
  ASSERT_TRUE(Frame());
  EXPECT_NE(View->LastSceneTarget(), View->defaultFramebufferObject());
  EXPECT_TRUE(View->PreviousOutput().PostProc);
}

TEST_F(ZglView, HitTestRestoresSamplesAndEffectsAlsoWhenThePaintFails) {
  View->SetMSAA(2);
  TPPEs invert;
  invert.Include(TPPE::ppInvert);
  View->SetEffects(invert);
  Add(std::make_unique<TFaulty>(View.get(), false));
  EXPECT_THROW(View->HitTest(10, 10), EResNotFound);
  EXPECT_EQ(View->SampleCount(), 2);
  EXPECT_EQ(View->Effects(), invert);
  EXPECT_FALSE(View->Stencil);
  // In a normal frame the error leaves the paint for the handler, once for the same message.
  ASSERT_TRUE(Frame());
  ASSERT_TRUE(Frame());
  EXPECT_EQ(Errors, std::vector<String>{u"Resource nosuchprogram not found"});
}

TEST_F(ZglView, RemovalsAndAFailingSetup) {
  TDrawable3D* parent = Add(std::make_unique<TGeometricObject3D>(View.get()));
  TDrawable3D* child = parent->AddChild({u"TGeometricObject3D", [](TSceneHost* h) { return std::make_unique<TGeometricObject3D>(h); }});
  TDrawable3D* kept = Add(std::make_unique<TGeometricObject3D>(View.get()));
  kept->Protected = true;
  EXPECT_EQ(MessageText([&] { View->RemoveObject(child); }), "Cannot remove child object.");
  EXPECT_EQ(MessageText([&] { View->RemoveObject(kept); }), "Cannot remove protected object.");
  TDrawable3D* faulty = Add(std::make_unique<TFaulty>(View.get(), true));
  TDrawable3D* fine = Add(std::make_unique<TGeometricObject3D>(View.get()));
  ASSERT_TRUE(Frame());
  // Only the object whose set-up failed is hidden, and the paint goes on.
  EXPECT_FALSE(faulty->Visible());
  EXPECT_TRUE(fine->Visible());
  EXPECT_TRUE(Errors.empty());
  View->ClearScene();
  // The protected ones stay: the one of the test and the view's axes with their children.
  std::vector<TDrawable3D*> left;
  for (int32_t i = 0; i < View->ObjectCount(); ++i)
    if (View->GetObject(i) != View->Axes() && !View->GetObject(i)->Parent()) left.push_back(View->GetObject(i));
  EXPECT_EQ(left, std::vector<TDrawable3D*>{kept});
}

TEST_F(ZglView, ChangesWhileTheSceneIsFilledRepaintOnce) {
  TDrawable3D* o = Add(std::make_unique<TGeometricObject3D>(View.get()));
  ASSERT_TRUE(Frame());
  View->BeginBackgroundPaint();
  const int before = View->Paints;
  for (int i = 0; i < 100; ++i) o->SetVisible(i % 2 == 0);
  // The throttle's timer repaints once after 50 ms; nothing else asks for a frame.
  ASSERT_TRUE(WaitFor([&] { return View->Paints > before; }));
  QApplication::processEvents();
  EXPECT_EQ(View->Paints, before + 1);
  View->EndBackgroundPaint();
}

TEST_F(ZglView, AnUnderwaterSceneRunsTheClockAndStopsItWhenCleared) {
  TPPEs water;
  water.Include(TPPE::ppUnderwater);
  View->SetEffects(water);
  // The animation timer keeps painting: the clock advances by the time between frames.
  ASSERT_TRUE(WaitFor([&] { return View->GlobalTime > 0.05; }));
  View->SetEffects({});
  ASSERT_TRUE(Frame());
  const double stopped = View->GlobalTime;
  const int paints = View->Paints;
  ASSERT_TRUE(Frame());
  EXPECT_EQ(View->GlobalTime, stopped);
  // Without the timer only the frame asked for came.
  EXPECT_EQ(View->Paints, paints + 1);
}

}  // namespace
