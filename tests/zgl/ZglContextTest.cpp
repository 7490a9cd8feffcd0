// The GL window control and its context: the context count through start-up, showing and freeing; one driver call
// for two make-currents; a new context and GLInit again when the control moves to another window; the aspect ratio.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QVBoxLayout>

#include "QBGraphicsHooks.h"
#include "ZglTestSupport.h"

namespace {

class TCountingControl : public TZglControl {
 public:
  int Inits = 0;
  int Dones = 0;
  ~TCountingControl() override { ReleaseContext(); }

 protected:
  void GLInit() override { ++Inits; }
  void GLDone() override { ++Dones; }
};

class ZglContextLife : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OnX11()) GTEST_SKIP() << "needs the X display (QT_QPA_PLATFORM=xcb)";
  }
};

TEST_F(ZglContextLife, GlobalCountFollowsTheUnitAndTheControls) {
  EXPECT_EQ(TZglContext::GlobalCount(), 0);
  // The kernel's "zgl ctx count" reaches the layer through the hook.
  EXPECT_EQ(GraphicsContextCount(), 0);
  {
    auto c = ShownControl();
    ASSERT_TRUE(c);
    EXPECT_EQ(TZglContext::GlobalCount(), 1);
    EXPECT_EQ(GraphicsContextCount(), 1);
  }
  EXPECT_EQ(TZglContext::GlobalCount(), 0);
  FinalizeZglUnit();
  EXPECT_EQ(TZglContext::GlobalCount(), -1);
  EXPECT_EQ(GraphicsContextCount(), 0);
  InitializeZglUnit();
  EXPECT_EQ(TZglContext::GlobalCount(), 0);
}

TEST_F(ZglContextLife, TwoMakeCurrentsMakeOneDriverCall) {
  auto a = ShownControl(), b = ShownControl();
  ASSERT_TRUE(a && b && a->Context() && b->Context());
  b->Context()->MakeCurrent(u"test");
  const uint64_t before = TZglContext::DriverMakeCurrentCount();
  a->Context()->MakeCurrent(u"test");
  a->Context()->MakeCurrent(u"test");
  EXPECT_TRUE(a->Context()->TryMakeCurrent());
  EXPECT_EQ(TZglContext::DriverMakeCurrentCount() - before, 1u);
  EXPECT_TRUE(a->Context()->IsCurrent());
  EXPECT_FALSE(b->Context()->IsCurrent());
}

TEST_F(ZglContextLife, AControlMovedToAnotherWindowGetsANewContext) {
  QMainWindow first, second;
  auto* c = new TCountingControl;
  first.setCentralWidget(c);
  first.resize(64, 64);
  first.show();
  ASSERT_TRUE(WaitFor([&] { return c->Inits == 1; }));
  const TZglContext* old = c->Context();
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(TZglContext::GlobalCount(), 1);
  // Another top-level window: Qt destroys the old context and initialises a new one.
  second.setCentralWidget(c);
  second.resize(64, 64);
  second.show();
  c->update();
  ASSERT_TRUE(WaitFor([&] { return c->Inits == 2; }));
  EXPECT_EQ(c->Dones, 1);
  EXPECT_NE(c->Context(), nullptr);
  EXPECT_EQ(TZglContext::GlobalCount(), 1);
}

TEST_F(ZglContextLife, AspectRatioAndColour) {
  TZglControl c;
  c.resize(200, 0);
  EXPECT_EQ(c.AspectRatio(), 1);
  c.resize(200, 100);
  EXPECT_EQ(c.AspectRatio(), 2);
  EXPECT_EQ(c.Color(), TColor{0xFFFFFF});
  // No context yet: the colour is kept for the first one, nothing is drawn.
  c.SetColor(0x996633);
  EXPECT_EQ(c.Color(), TColor{0x996633});
  EXPECT_EQ(c.Context(), nullptr);
}

using ZglContextInfo = ZglGLTest;

TEST_F(ZglContextInfo, TheDriverFactsAndTheTableRows) {
  const TGLImplInfo info = Control->Context()->GetImplInfo();
  EXPECT_GE(std::pair(info.Version.Major, info.Version.Minor), std::pair(3, 3));
  // A core context that is not forward-compatible, so wide lines stay legal.
  EXPECT_EQ(info.ContextProfileMask, 1u);
  EXPECT_EQ(info.ContextFlags & 1u, 0u);
  EXPECT_GT(info.LineWidths.Aliased.Max, 1);
  const auto rows = GLImplInfoRows(info);
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(rows[0].first, u"Version");
  EXPECT_EQ(rows[4].second, u"00000001");
  EXPECT_EQ(rows[10].first, u"Max texture anisotropy");
  const auto extensions = Control->Context()->GetExtensionNames();
  EXPECT_FALSE(extensions.empty());
  GL().glLineWidth(3);
  EXPECT_EQ(GL().glGetError(), GLenum(GL_NO_ERROR));
  GL().glLineWidth(1);
}

}  // namespace
