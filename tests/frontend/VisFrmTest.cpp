// The visualisation window: placed beside the main window, the kept ratio on resizes, "Set size..." on a maximised
// window, the key "s" and what passes to the control, the close that hides or frees; and the probe's run under the
// X server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ImageSizeForm.h"
#include "MainForm.h"
#include "MainFormFixture.h"
#include "ProbeRunner.h"
#include "VisCtl2D.h"
#include "VisForm.h"
#include "VisPlacement.h"
#include "WindowPlacement.h"

namespace {

class VisFrmTest : public TMainFormFixture {
 protected:
  void SetUp() override {
    NewForm();
    ShowForm();
  }
  // Answers the next size dialog with OK and these values; any other modal window is closed, so nothing hangs.
  static void AnswerSize(int32_t AWidth, int32_t AHeight, double AAspect) {
    QTimer::singleShot(0, [=] {
      QWidget* modal = QApplication::activeModalWidget();
      auto* d = qobject_cast<TImageSizeFrm*>(modal);
      if (!d) {
        ADD_FAILURE() << "no size dialog";
        if (modal) modal->close();
        return;
      }
      d->Setup(AWidth, AHeight, AAspect);
      d->btnOk->click();
    });
  }
};

// A frame larger than the work area shrinks to it; one past an edge moves back inside, the far edges first.
TEST(WindowPlacement, TheFrameFitsTheWorkArea) {
  const QRect work(1600, 40, 1280, 984);  // a second screen below a panel
  const struct {
    QRect Frame, Fitted;
  } cases[] = {
      {{1700, 100, 800, 600}, {1700, 100, 800, 600}},  // inside: unchanged
      {{2480, 100, 810, 600}, {2070, 100, 810, 600}},  // past the right edge
      {{1700, 800, 800, 600}, {1700, 424, 800, 600}},  // past the bottom
      {{1500, 0, 800, 600}, {1600, 40, 800, 600}},     // left of and above it
      {{1650, 60, 3000, 2000}, {1600, 40, 1280, 984}},  // larger than it
  };
  for (const auto& c : cases) EXPECT_EQ(FitFrameInWorkArea(c.Frame, work), c.Fitted) << c.Frame.x() << "," << c.Frame.y();
}

TEST_F(VisFrmTest, PlacedInTheWorkAreaWhiteAndHidden) {
  TVisFrm v(Form.get());
  EXPECT_FALSE(v.isVisible());
  EXPECT_EQ(v.windowTitle(), "");
  EXPECT_EQ(v.Aspect(), 0);
  EXPECT_EQ(v.palette().color(QPalette::Window), QColor(Qt::white));
  // The offscreen screen leaves no room of 400 beside the main window: the work area's right edge. The bounds are
  // the frame's, which the window manager draws as it does the main window's.
  const QRect work = Form->screen()->availableGeometry();
  const QRect frame(v.pos(), v.size().grownBy(Form->windowHandle()->frameMargins()));
  EXPECT_EQ(frame.right(), work.right());
  EXPECT_EQ(frame.width(), std::min(800, work.width()));
  EXPECT_TRUE(work.contains(frame));
}

TEST_F(VisFrmTest, TheKeptRatioAndSetSizeOnAMaximisedWindow) {
  TVisFrm v(Form.get());
  v.show();
  v.showMaximized();
  QApplication::processEvents();
  AnswerSize(300, 200, 1.5);
  v.SysCommand(TVisFrm::CmdSetSize);
  EXPECT_FALSE(v.isMaximized());
  EXPECT_EQ(v.size(), QSize(300, 200)) << "exactly the entered size, though it does not match the ratio";
  EXPECT_EQ(v.Aspect(), 1.5);
  // The ratio binds the outer width to the outer height (the frame included).
  v.resize(400, 101);
  EXPECT_EQ(v.frameGeometry().width(), AspectWidth(1.5, v.frameGeometry().height()));
  EXPECT_EQ(v.height(), 101);
  v.resize(10, 99);
  EXPECT_EQ(v.frameGeometry().width(), AspectWidth(1.5, v.frameGeometry().height()));
  AnswerSize(100, 100, 2);
  v.SysCommand(TVisFrm::CmdSetSize);
  v.resize(500, 10);
  EXPECT_EQ(v.frameGeometry().width(), 64);
}

TEST_F(VisFrmTest, OnlyTheSmallSOpensTheSizeDialog) {
  TVisFrm v(Form.get());
  auto* edit = new QLineEdit(&v);
  v.show();
  edit->setFocus();
  QTest::keyClicks(edit, "S");
  QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(edit->text(), "S") << "S and Ctrl+S reach the control";
  AnswerSize(250, 150, 0);
  QTest::keyClick(edit, 's');
  EXPECT_EQ(edit->text(), "S") << "s is the window's";
  EXPECT_EQ(v.size(), QSize(250, 150));
  EXPECT_EQ(v.Aspect(), 0);
}

TEST_F(VisFrmTest, CloseHidesAndWithShiftFrees) {
  QPointer<TVisFrm> a = new TVisFrm(Form.get()), b = new TVisFrm(Form.get()), c = new TVisFrm(Form.get());
  for (TVisFrm* w : {a.data(), b.data(), c.data()}) w->show();
  a->close();
  QApplication::processEvents();
  ASSERT_FALSE(a.isNull());
  EXPECT_FALSE(a->isVisible());
  const auto held = TVisFrm::ShiftHeld;
  TVisFrm::ShiftHeld = [] { return true; };
  b->close();
  TVisFrm::ShiftHeld = held;
  c->SysCommand(TVisFrm::CmdCloseAndDiscard);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(b.isNull());
  EXPECT_TRUE(c.isNull());
  QStringList items;
  for (QAction* act : a->WindowMenu()->actions()) items << (act->isSeparator() ? "-" : act->text());
  EXPECT_EQ(items, (QStringList{"-", "Set size...", "-", "Close and discard\tShift+Alt+F4"}));
}

// The diagram a window holds has "Set size..." and "Close and discard" at the end of its context menu; the latter
// frees the window and the diagram in it. A diagram that leaves its window (docked) loses the two when the window
// goes, rather than keeping items that no longer exist.
TEST_F(VisFrmTest, TheHeldDiagramsContextMenuSetsTheSizeAndDiscards) {
  const auto shownItems = [](TVisCtl2D& ACtl) {
    ACtl.PopupContextMenu(QPoint(0, 0));
    QStringList items;
    for (QAction* act : ACtl.ContextMenu().actions())
      if (act->isVisible()) items << (act->isSeparator() ? "-" : act->text());
    ACtl.ContextMenu().hide();
    return items;
  };
  QPointer<TVisFrm> window = new TVisFrm(Form.get());
  QPointer<TVisCtl2D> diagram = new TVisCtl2D;
  window->Hold(*diagram);
  diagram->setParent(window);
  window->show();
  const QStringList items = shownItems(*diagram);
  ASSERT_GE(items.size(), 3);
  EXPECT_EQ(items.mid(items.size() - 3), (QStringList{"-", "Set size...", "Close and discard"}));
  const auto item = [&](const QString& AText) {
    for (QAction* act : diagram->ContextMenu().actions())
      if (act->text() == AText) return act;
    return static_cast<QAction*>(nullptr);
  };
  AnswerSize(300, 200, 0);
  item("Set size...")->trigger();
  EXPECT_EQ(window->width(), 300);
  item("Close and discard")->trigger();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
  EXPECT_TRUE(diagram.isNull());

  auto* other = new TVisFrm(Form.get());
  TVisCtl2D docked;
  other->Hold(docked);
  delete other;
  EXPECT_FALSE(shownItems(docked).contains("Close and discard"));
}

class VisFrmShot : public TProbeShot {};

TEST_F(VisFrmShot, PlacedSizedClosedAndDiscarded) {
  const QStringList out = Probe("mainwin 0 0 640 1024\nvisfrm V\nwindows\nsetsize 400 200 2\nwinkey V s\nwait 200\nwindows\n"
          "winresize V 500 300\nwait 100\nwindows\nclose V\nwindows\nvisfrm W\nvisfrm X\nclose shift W\n"
          "syscommand X 102\nwait 200\nwindows\n");
  QStringList v;
  bool others = false;
  for (const QString& l : out) {
    if (l.startsWith("window|V|")) v << l;
    others |= l.startsWith("window|W|") || l.startsWith("window|X|");
  }
  ASSERT_EQ(v.size(), 5);
  const QStringList first = v[0].split('|');
  EXPECT_EQ(first[2], "TVisFrm");
  const QStringList bounds = first[3].split(',');
  EXPECT_EQ(bounds[0], "640");
  EXPECT_TRUE(bounds[1].toInt() >= 0 && bounds[1].toInt() <= 423) << bounds[1].toStdString();
  EXPECT_EQ(bounds[2] + "," + bounds[3], "640,600");
  EXPECT_EQ(first[5], "visible");
  EXPECT_EQ(v[1].split('|')[4], QString::fromUtf8("400×200"));
  EXPECT_EQ(v[2].split('|')[3].split(',')[2], "600");
  EXPECT_TRUE(v[3].endsWith("|hidden"));
  EXPECT_FALSE(others) << "W and X are gone";
}

}  // namespace
