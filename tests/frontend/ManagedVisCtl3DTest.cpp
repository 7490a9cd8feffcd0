// Scene targets on a platform without OpenGL widgets (Qt's offscreen one, where these tests run): refused with "No
// visualization control." before anything changes, so no scene control is ever shown there. Scene controls on the
// X display are driven through the probe (ManagedVisCtlShot).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>

#include "ClientVisualWindows.h"
#include "ManagedVisCtl2D.h"
#include "QBException.h"

namespace {

TEST(ManagedVisCtl3DTest, WithoutOpenGLWidgetsScenesAreRefusedAndThePanelStays) {
  if (QGuiApplication::platformName() != "offscreen") GTEST_SKIP() << "a platform with OpenGL widgets";
  CreateVisualRegistries();
  QWidget owner;
  auto* panel = new QWidget(&owner);
  TClientVisualWindows windows{TImagingPanel{panel, &owner, {}}};
  TClientVisuals visuals{windows};
  EXPECT_FALSE(windows.ScenesAvailable());
  visuals.State().PopupTarget = false;
  bool created = false;
  TDiagramHost& temporary = visuals.ClientTargetDiagram(created);
  for (const String name : {u"", u"S"}) {
    visuals.State().SceneName = name;
    try {
      visuals.ClientTargetScene(created);
      ADD_FAILURE() << "a scene control";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"No visualization control.");
    }
  }
  EXPECT_EQ(panel->findChildren<QWidget*>(), QList<QWidget*>{dynamic_cast<QWidget*>(&temporary)});
  EXPECT_EQ(ManagedScenes()->Count(), 0u);
  EXPECT_EQ(visuals.State().UnnamedSceneCount, 0u);
  SweepVisualRegistries();
}

}  // namespace
