// The holders of diagrams over real widgets: removing a root frees a docked named control (its name free again) or
// the visualisation window without its close handling, and leaves the temporary control; showing makes a panel
// control the visible one (revealing the panel) or shows its window again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "Axes.h"
#include "ClientVisualWindows.h"
#include "Drawable.h"
#include "ManagedVisCtl2D.h"
#include "VisForm.h"

namespace {

class ManageVisuals : public ::testing::Test {
 protected:
  QWidget Owner;
  QWidget* Panel = new QWidget(&Owner);
  int Reveals = 0;
  TClientVisualWindows Windows{TImagingPanel{Panel, &Owner, [this] { ++Reveals; }}};
  TClientVisuals Visuals{Windows};

  void SetUp() override {
    CreateVisualRegistries();
    Owner.show();
  }
  void TearDown() override { SweepVisualRegistries(); }

  TDiagramHost& Target(const String& AName) {
    Visuals.State().DiagramName = AName;
    bool created = false;
    return Visuals.ClientTargetDiagram(created);
  }
};

TEST_F(ManageVisuals, RemovingARootFreesItsHolder) {
  // A docked named diagram: the control goes and its name is free; no other panel child becomes visible.
  Target(u"B");
  TDiagramHost& a = Target(u"A");
  const QPointer<QWidget> aWidget = dynamic_cast<QWidget*>(&a);
  ASSERT_FALSE(aWidget->isHidden());
  Visuals.Objects().ClientRemoveVisual(a.Diagram().GUID());
  EXPECT_TRUE(aWidget.isNull());
  EXPECT_EQ(ManagedDiagrams()->Find(u"A"), nullptr);
  for (QWidget* w : Panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) EXPECT_TRUE(w->isHidden());

  // A diagram in a window: the window is destroyed, not closed (a close would only hide it).
  Visuals.State().DiagramName.clear();
  TDiagramHost& unnamed = Target(u"");
  const QPointer<QWidget> window = dynamic_cast<QWidget*>(&unnamed)->window();
  ASSERT_TRUE(qobject_cast<TVisFrm*>(window));
  const TGUID root = unnamed.Diagram().GUID();
  Visuals.Objects().ClientRemoveVisual(root);
  EXPECT_TRUE(window.isNull());
  TDrawable* found = nullptr;
  EXPECT_FALSE(TDrawable::TryGetDrawableByGUID(root, found));

  // The temporary control stays, and its root still resolves.
  Visuals.State().PopupTarget = false;
  TDiagramHost& temporary = Target(u"");
  Visuals.Objects().ClientRemoveVisual(temporary.Diagram().GUID());
  EXPECT_TRUE(TDrawable::TryGetDrawableByGUID(temporary.Diagram().GUID(), found));
}

TEST_F(ManageVisuals, ShowingBringsTheHolderIntoView) {
  TDiagramHost& a = Target(u"A");
  TDiagramHost& b = Target(u"B");
  EXPECT_TRUE(Visuals.Objects().ClientShowVisual(a.Axes().GUID()));
  EXPECT_EQ(Reveals, 1);
  EXPECT_FALSE(dynamic_cast<QWidget*>(&a)->isHidden());
  EXPECT_TRUE(dynamic_cast<QWidget*>(&b)->isHidden());
  // A closed window is shown again, with its size kept.
  Visuals.State().DiagramName.clear();
  TDiagramHost& unnamed = Target(u"");
  QWidget* window = dynamic_cast<QWidget*>(&unnamed)->window();
  window->resize(500, 300);
  window->close();
  ASSERT_FALSE(window->isVisible());
  EXPECT_TRUE(Visuals.Objects().ClientShowVisual(unnamed.Diagram().GUID()));
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->size(), QSize(500, 300));
  EXPECT_EQ(Reveals, 1);
}

}  // namespace
