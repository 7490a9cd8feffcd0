// The container frames and the rectangles' frames: the camera frame's animation, the object manager (its rows,
// visibility, commands and the deletion that skips protected objects), the axes frame's grids, and the image and
// text rectangles' frames. The scene window's tests are in ZglSceneWindowTest.cpp: the header of its themed
// buttons cannot meet the engine's axes header.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

#include <string>

#include "Axes3D.h"
#include "AxesSettingsFrm3D.h"
#include "ColorContainer.h"
#include "DrawableOptionsFrm3D.h"
#include "FrameFields.h"
#include "ListViewEx.h"
#include "ObjMgrFrm3D.h"
#include "QBException.h"
#include "RectSettingsFrm3D.h"
#include "TextRects.h"
#include "ViewSettingsFrm3D.h"
#include "ZglFrameSupport.h"

namespace {

zgl::TAxes& AxesOf(TVisCtl3D& AView) { return *static_cast<zgl::TAxes*>(AView.Axes()); }

TEST_F(ZglFrameContainers, TheCameraFrameAnimatesToTheEnteredPoint) {
  auto f = Frame<TVis3D_ViewSettingsFrm>(&View->Camera());
  EXPECT_EQ(Text(f->eR), "25");
  EXPECT_EQ(Text(f->eTheta), "45");
  EXPECT_TRUE(f->rbPerspective->isChecked());
  Type(f->eTheta, "90");
  Type(f->ePhi, "0");
  f->ApplyButton()->Click();
  EXPECT_TRUE(View->Camera().Animating());
  ASSERT_TRUE(WaitFor([&] { return !View->Camera().Animating(); }, 5000));
  const zglv eye = View->Camera().CameraPosition();
  EXPECT_NEAR(eye.x, 25, 1e-3);
  EXPECT_NEAR(eye.y, 0, 1e-3);
  EXPECT_NEAR(eye.z, 0, 1e-3);
  // The radio button applies at once.
  f->rbOrthographic->setChecked(true);
  EXPECT_EQ(View->Projection(), TProjection::Orthographic);
}

TEST_F(ZglFrameContainers, TheObjectManagerListsTopLevelObjectsAndHidesAtOnce) {
  TDrawable3D* a = Named(u"A");
  Named(u"B");
  auto f = Frame<TVis3D_DrawableListSettingsFrm>(&View->Objects());
  std::vector<std::string> rows;
  for (int32_t i = 0; i < f->ListView->ItemCount(); ++i) rows.push_back(Utf16ToUtf8(f->ListView->Item(i).Caption));
  // The axes' cylinders, labels and grids are children, not rows.
  EXPECT_EQ(rows, (std::vector<std::string>{"Axes", "A", "B"}));
  f->ListView->SetChecked(1, false);
  EXPECT_FALSE(a->Visible());
  f->ListView->SetSelected(0, true);
  f->UpdateActions();
  EXPECT_FALSE(f->aMoveUp->isEnabled());
  EXPECT_TRUE(f->aMoveDown->isEnabled());
  f->ListView->SetSelected(1, true);
  f->UpdateActions();
  EXPECT_FALSE(f->aMoveUp->isEnabled());
  EXPECT_FALSE(f->aMeta->isEnabled());
  EXPECT_TRUE(f->aDelete->isEnabled());
  // The axes' children lie between the axes and A in the object list: A still moves above the axes.
  f->ListView->SetSelected(0, false);
  f->aMoveUp->trigger();
  EXPECT_LT(View->Objects().IndexOf(a), View->Objects().IndexOf(View->Axes()));
  EXPECT_EQ(Utf16ToUtf8(f->ListView->Item(0).Caption), "A");
  EXPECT_TRUE(f->ListView->Selected(0));
}

TEST_F(ZglFrameContainers, DeleteRemovesEveryRemovableObjectAndRebuildsBeforeReporting) {
  Named(u"A");
  Named(u"B");
  auto f = Frame<TVis3D_DrawableListSettingsFrm>(&View->Objects());
  f->ListView->SelectAll();
  // The axes come first: the removal goes on past them.
  EXPECT_EQ(ErrorOf([&] { f->DeleteSelected(); }), "Cannot remove protected object.");
  ASSERT_EQ(f->ListView->ItemCount(), 1);
  EXPECT_EQ(Utf16ToUtf8(f->ListView->Item(0).Caption), "Axes");
  EXPECT_EQ(f->ListView->Data(0), View->Axes());
  int32_t topLevel = 0;
  for (int32_t i = 0; i < View->Objects().ItemCount(); ++i) topLevel += View->Objects().GetItem(i)->Parent() ? 0 : 1;
  EXPECT_EQ(topLevel, 1);
  // The rows point at live objects: checking one is safe.
  f->ListView->SetChecked(0, false);
  EXPECT_FALSE(View->Axes()->Visible());
}

TEST_F(ZglFrameContainers, TheAxesFrameAddsRenamesAndDeletesGrids) {
  auto f = Frame<TVis3D_AxesSettingsFrm>(&AxesOf(*View));
  EXPECT_EQ(f->CurrentPage(), f->PageButtons()[1]);
  EXPECT_EQ(f->lbGrids->count(), 3);
  Answering([&] { f->btnAdd->Click(); }, {"G"});
  ASSERT_EQ(f->lbGrids->count(), 4);
  EXPECT_EQ(f->lbGrids->item(3)->text().toStdString(), "G");
  EXPECT_EQ(AxesOf(*View).GridCount(), 4);
  EXPECT_EQ(f->FGridCtl, nullptr);
  EXPECT_FALSE(f->btnDelete->isEnabled());
  f->lbGrids->setCurrentRow(3);
  ASSERT_NE(f->FGridCtl, nullptr);
  EXPECT_EQ(Utf16ToUtf8(f->FGridCtl->Drawable()->Name()), "G");
  EXPECT_TRUE(f->btnDelete->isEnabled());
  Answering([&] { f->RenameGrid(); }, {"H"});
  EXPECT_EQ(f->lbGrids->item(3)->text().toStdString(), "H");
  EXPECT_EQ(Utf16ToUtf8(AxesOf(*View).Grids().back()->Name()), "H");
  f->lbGrids->setCurrentRow(3);
  f->btnDelete->Click();
  EXPECT_EQ(f->lbGrids->count(), 3);
  EXPECT_EQ(AxesOf(*View).GridCount(), 3);
  EXPECT_EQ(f->FGridCtl, nullptr);
}

TEST_F(ZglFrameContainers, AGridDeletedBehindTheAxesFrameIsReported) {
  auto f = Frame<TVis3D_AxesSettingsFrm>(&AxesOf(*View));
  AxesOf(*View).DeleteChild(AxesOf(*View).Grids().front());
  EXPECT_EQ(ErrorOf([&] { f->lbGrids->setCurrentRow(0); }), "This object has been removed.");
  EXPECT_EQ(f->FGridCtl, nullptr);
}

TEST_F(ZglFrameContainers, TheImageFrameEnablesTheColoursTheModeUses) {
  auto* r = Add<TImageRect>();
  auto f = Frame<TVis3D_ImageRectSettingsFrm>(r);
  EXPECT_EQ(f->cbTransparencyMode->count(), 4);
  EXPECT_FALSE(f->ccTransparentColor->isEnabled());
  EXPECT_FALSE(f->lblTransparentColor->isEnabled());
  EXPECT_FALSE(f->ccOpaqueColor->isEnabled());
  f->cbTransparencyMode->setCurrentIndex(1);
  EXPECT_EQ(r->TransparentColorMode(), TTransparentColorMode::tcmEqual);
  EXPECT_TRUE(f->ccTransparentColor->isEnabled());
  EXPECT_FALSE(f->ccOpaqueColor->isEnabled());
  f->cbTransparencyMode->setCurrentIndex(3);
  EXPECT_TRUE(f->ccOpaqueColor->isEnabled());
  EXPECT_TRUE(f->lblOpaqueColor->isEnabled());
}

TEST_F(ZglFrameContainers, TheTextFrameKeepsTheProportionsAnchorsAndQuality) {
  auto* t = Add<TTextRect>();
  t->SetText(u"abc");
  t->SetTextResFactor(2);
  ASSERT_TRUE(ZglSceneObjects::Frame());
  auto f = Frame<TVis3D_TextRectSettingsFrm>(t);
  EXPECT_EQ(f->tbQuality->value(), 5);
  Type(f->eScaleX, "2");
  Type(f->eText, "abcdefgh");
  EXPECT_EQ(Utf16ToUtf8(t->Text()), "abcdefgh");
  ASSERT_GT(t->Aspect(), 0);
  // The quality written after the text builds the picture again, at a slightly different aspect.
  EXPECT_NEAR(ReadFloat(f->eScaleY), 2 * t->Aspect(), 1e-3);
  EXPECT_NEAR(t->Scale().y, 2 * t->Aspect(), 1e-3);
  EXPECT_TRUE(f->Anchors[0]->Down());
  f->Anchors[4]->Click();
  EXPECT_EQ(t->AnchorPoint(), TAnchorPoint::apCenter);
  EXPECT_FALSE(f->Anchors[0]->Down());
  EXPECT_TRUE(f->Anchors[4]->Down());
  struct {
    int Position;
    double Factor;
  } const steps[] = {{0, 0.1}, {1, 0.25}, {5, 1.25}};
  for (const auto& s : steps) {
    f->tbQuality->setValue(s.Position);
    f->ApplyButton()->Click();
    EXPECT_DOUBLE_EQ(t->TextResFactor(), s.Factor) << s.Position;
  }
  // The displacement counts only while the rectangle faces the screen.
  EXPECT_FALSE(f->eDispX->isEnabled());
  Type(f->eDispX, "3");
  f->ApplyButton()->Click();
  EXPECT_EQ(t->Displacement().x, 0.0f);
  f->cbFaceScreen->setChecked(true);
  EXPECT_TRUE(f->eDispX->isEnabled());
  EXPECT_EQ(t->Displacement().x, 3.0f);
}

}  // namespace
