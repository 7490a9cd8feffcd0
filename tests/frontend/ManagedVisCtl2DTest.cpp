// The imaging panel's diagram controls over real widgets: named controls docked as the panel's visible child,
// detached into a window of their name and docked back, temporary controls replaced, and the sweep at shutdown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "ClientVisualWindows.h"
#include "ManagedVisCtl2D.h"
#include "QBException.h"
#include "VisForm.h"

namespace {

// Each test requests controls through TClientVisuals and then checks where they ended up, among
// the panel's children or the application's top-level windows. SetUp creates the registries before
// a test asks for a target. TearDown sweeps them while the widgets still exist, because fixture
// members are destroyed only afterwards. The tests cover moving one control between panel and
// window, the sweep with both kinds present, and a second control under a taken name.
class ManagedVisCtl2DTest : public ::testing::Test {
 protected:
  QWidget Owner;
  // Owned by Owner as its parent, so it needs no delete; Owner is declared first and therefore
  // outlives Visuals and Windows.
  QWidget* Panel = new QWidget(&Owner);
  TClientVisualWindows Windows{TImagingPanel{Panel, &Owner, {}}};
  TClientVisuals Visuals{Windows};

  void SetUp() override {
    CreateVisualRegistries();
    Owner.resize(400, 300);
    // A child widget reports isVisible only when its ancestors are shown, so the visible-only
    // checks depend on this.
    Owner.show();
  }
  void TearDown() override { SweepVisualRegistries(); }

  TDiagramHost& Target(const String& AName) {
    Visuals.State().DiagramName = AName;
    bool created = false;
    return Visuals.ClientTargetDiagram(created);
  }
  // Looks at direct children only, so a control that has moved into a window drops out even though
  // it still exists.
  template <class T>
  std::vector<T*> PanelChildren(bool AVisibleOnly) const {
    std::vector<T*> found;
    for (QObject* child : Panel->children()) {
      if (auto* c = dynamic_cast<T*>(child); c && (!AVisibleOnly || c->isVisible())) found.push_back(c);
    }
    return found;
  }
  static std::vector<QWidget*> WindowsNamed(const QString& ATitle) {
    std::vector<QWidget*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle() == ATitle) found.push_back(w);
    return found;
  }
};

TEST_F(ManagedVisCtl2DTest, NamedControlsDetachAndDock) {
  Visuals.State().PopupTarget = false;
  Target(u"");
  ASSERT_EQ(PanelChildren<TTemporaryVisCtl2D>(false).size(), 1u);
  auto& a = dynamic_cast<TManagedVisCtl2D&>(Target(u"A"));
  // The named request removed the temporary control, which is why no reference to it was kept
  // above.
  EXPECT_TRUE(PanelChildren<TTemporaryVisCtl2D>(false).empty());
  EXPECT_EQ(PanelChildren<TManagedVisCtl2D>(true), std::vector<TManagedVisCtl2D*>{&a});
  auto& b = dynamic_cast<TManagedVisCtl2D&>(Target(u"B"));
  EXPECT_FALSE(a.isVisible());
  // A hidden control detaches into a visualisation window that shows it.
  a.Detach();
  ASSERT_EQ(WindowsNamed("A").size(), 1u);
  EXPECT_TRUE(qobject_cast<TVisFrm*>(WindowsNamed("A")[0]));
  EXPECT_TRUE(a.isVisible());
  // Hidden children count here too: b alone proves that a has left the panel, not merely been
  // hidden.
  EXPECT_EQ(PanelChildren<TManagedVisCtl2D>(false), std::vector<TManagedVisCtl2D*>{&b});
  a.Detach();  // already in a window: nothing
  EXPECT_EQ(WindowsNamed("A").size(), 1u);
  a.Dock();
  EXPECT_TRUE(WindowsNamed("A").empty());
  EXPECT_EQ(PanelChildren<TManagedVisCtl2D>(true), std::vector<TManagedVisCtl2D*>{&a});
  // The same address shows that the name finds the existing control again.
  EXPECT_EQ(&Target(u"A"), &a);
  // The context menu offers what the control's place allows.
  QAction *detach = nullptr, *dock = nullptr;
  for (QAction* act : a.findChildren<QAction*>()) {
    if (act->text() == "Detach") detach = act;
    if (act->text() == "Dock") dock = act;
  }
  ASSERT_TRUE(detach && dock);
  EXPECT_EQ(detach->statusTip(), "Detaches this diagram from the main form.");
  EXPECT_EQ(dock->statusTip(), "Attaches this diagram in the main form.");
  a.OnBeforeContextPopup(&a);
  EXPECT_TRUE(detach->isVisible());
  EXPECT_FALSE(dock->isVisible());
  detach->trigger();
  // The entries' visibility is brought up to date by this call, so it is repeated after the move.
  a.OnBeforeContextPopup(&a);
  EXPECT_FALSE(detach->isVisible());
  EXPECT_TRUE(dock->isVisible());
  dock->trigger();
  EXPECT_EQ(PanelChildren<TManagedVisCtl2D>(true), std::vector<TManagedVisCtl2D*>{&a});
}

TEST_F(ManagedVisCtl2DTest, TheSweepFreesDockedAndDetachedControls) {
  Target(u"one");
  Target(u"two");
  auto& three = dynamic_cast<TManagedVisCtl2D&>(Target(u"three"));
  three.SetDetached(true);
  ASSERT_EQ(WindowsNamed("three").size(), 1u);
  // TearDown sweeps once more, so a sweep must also work with the registries already gone.
  SweepVisualRegistries();
  EXPECT_EQ(ManagedDiagrams(), nullptr);
  EXPECT_TRUE(PanelChildren<TManagedVisCtl2D>(false).empty());
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_EQ(w->findChild<TManagedVisCtl2D*>(), nullptr);
}

TEST_F(ManagedVisCtl2DTest, ATakenNameIsRefused) {
  Target(u"A");
  try {
    TManagedVisCtl2D again(u"A", TImagingPanel{Panel, &Owner, {}});
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Duplicates not allowed");
  }
  // The failed construction must leave the first holder's entry in place.
  EXPECT_NE(ManagedDiagrams()->Find(u"A"), nullptr);
}

}  // namespace
