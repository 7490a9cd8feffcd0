// The scene's settings window: its buttons (the view's parts, then the top-level objects), the camera frame it
// opens on, an object removed behind its back, and the pressed button clicked again.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QTest>

#include "AxesSettingsFrm3D.h"
#include "DrawableButton.h"
#include "ListViewEx.h"
#include "ObjMgrFrm3D.h"
#include "SceneSettingsFrm3D.h"
#include "ViewSettingsFrm3D.h"
#include "ZglFrameSupport.h"

namespace {

std::vector<std::string> Captions(const TVis3D_SceneSettingsFrm& AFrame) {
  std::vector<std::string> captions;
  for (const TDrawableButton* b : AFrame.Buttons()) captions.push_back(Utf16ToUtf8(b->Caption()));
  return captions;
}

TEST_F(ZglFrameContainers, TheSceneWindowOpensOnTheCameraAndListsTopLevelObjects) {
  Named(u"Quad");
  TDrawable3D* outer = Named(u"Outer");
  outer->AddChild({u"TGeometricObject3D", [](TSceneHost* h) { return std::make_unique<TGeometricObject3D>(h); }});
  auto f = Frame<TVis3D_SceneSettingsFrm>(&View->Scene());
  EXPECT_EQ(Captions(*f), (std::vector<std::string>{"View", "Axes", "Objects", "Quad", "Outer"}));
  EXPECT_TRUE(f->Buttons()[0]->Down());
  ASSERT_NE(dynamic_cast<TVis3D_ViewSettingsFrm*>(f->Frm), nullptr);
  EXPECT_EQ(f->Frm->Drawable(), &View->Camera());
  f->Buttons()[1]->Click();
  EXPECT_FALSE(f->Buttons()[0]->Down());
  EXPECT_NE(dynamic_cast<TVis3D_AxesSettingsFrm*>(f->Frm), nullptr);
}

TEST_F(ZglFrameContainers, AnObjectRemovedBehindTheWindowDisablesItsButton) {
  TDrawable3D* quad = Named(u"Quad");
  auto f = Frame<TVis3D_SceneSettingsFrm>(&View->Scene());
  View->RemoveObject(quad);
  TDrawableButton* button = f->Buttons()[3];
  const auto titles = Answering([&] { button->Click(); });
  EXPECT_EQ(titles, std::vector<std::string>{"This object has been deleted."});
  EXPECT_FALSE(button->isEnabled());
  EXPECT_TRUE(f->Buttons()[0]->Down());
}

TEST_F(ZglFrameContainers, ClickingThePressedButtonKeepsTheFrameAndItsEdits) {
  auto f = Frame<TVis3D_SceneSettingsFrm>(&View->Scene());
  TDrawableOptionsFrm3D* shown = f->Frm;
  auto* camera = dynamic_cast<TVis3D_ViewSettingsFrm*>(shown);
  ASSERT_NE(camera, nullptr);
  Type(camera->eR, "7");
  f->Buttons()[0]->Click();
  EXPECT_EQ(f->Frm, shown);
  EXPECT_EQ(Text(camera->eR), "7");
}

// Delete in the object manager inside the scene window: the column loses the deleted objects' buttons, and the
// object manager stays selected; an object added later gets its button.
TEST_F(ZglFrameContainers, TheButtonColumnFollowsTheObjectList) {
  Named(u"Quad");
  Named(u"Ball");
  auto f = Frame<TVis3D_SceneSettingsFrm>(&View->Scene());
  f->Buttons()[2]->Click();
  auto* manager = dynamic_cast<TVis3D_DrawableListSettingsFrm*>(f->Frm);
  ASSERT_NE(manager, nullptr);
  manager->ListView->SetSelected(1, true);
  manager->ListView->SetSelected(2, true);
  QTest::keyClick(manager->ListView->View(), Qt::Key_Delete);
  ASSERT_TRUE(WaitFor([&] { return Captions(*f).size() == 3; })) << ::testing::PrintToString(Captions(*f));
  EXPECT_EQ(Captions(*f), (std::vector<std::string>{"View", "Axes", "Objects"}));
  EXPECT_TRUE(f->Buttons()[2]->Down());
  EXPECT_EQ(f->Frm, manager);
  Named(u"Later");
  ASSERT_TRUE(WaitFor([&] { return Captions(*f).size() == 4; }));
  EXPECT_EQ(Captions(*f).back(), "Later");
}

}  // namespace
