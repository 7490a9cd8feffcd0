// The object windows as ShowObject opens them beside a main window: the text window's views and colour bars, the
// pixmap in the imaging panel or a window, the sound window and its player, the table window's fit, and the calls
// that show nothing or refuse.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <thread>

#include "Gallery.h"
#include "ImageViewer.h"
#include "MainForm.h"
#include "QBException.h"
#include "QBKernel.h"
#include "QBTableEditor.h"
#include "SndPlayer.h"
#include "TextEditor.h"
#include "UxPanel.h"
#include "qbplayback.h"

namespace {

struct TNoDialogs : IStartupDialogs {
  void Fatal(const String&, const String&) override {}
  void Info(const String&, const String&) override {}
};

bool WaitUntil(const std::function<bool()>& ACondition, int AMs = 10000) {
  QElapsedTimer t;
  t.start();
  while (!ACondition()) {
    if (t.elapsed() > AMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

class ObjectWindow : public ::testing::Test {
 protected:
  TNoDialogs Dialogs;
  std::unique_ptr<TQuorbexMainForm> Form;

  void SetUp() override {
    setenv("QB_AUDIO", "null", 1);
    Form = std::make_unique<TQuorbexMainForm>(&Dialogs, [](int ACode) { FAIL() << "exit " << ACode; });
    Form->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    TQBSound().Stop();
    WaitUntil([] { return !IsSoundPlaying(); });
    Form.reset();
  }
  const TQuorbexObject& Value(const char16_t* AExpr) {
    const TQuorbexObject* v = Form->Kernel()->Evaluate(AExpr);
    EXPECT_TRUE(v);
    return *v;
  }
  template <typename T>
  std::vector<T*> Windows() {
    std::vector<T*> result;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* t = dynamic_cast<T*>(w)) result.push_back(t);
    return result;
  }
  template <typename T>
  T* OnlyWindow() {
    const std::vector<T*> all = Windows<T>();
    EXPECT_EQ(all.size(), 1u);
    return all.empty() ? nullptr : all.front();
  }
  static QStringList Lines(TTextEditor& AEditor) {
    QStringList lines;
    for (int32_t i = 0; i < AEditor.LineCount(); ++i) lines << QString::fromStdU16String(AEditor.GetLine(i));
    return lines;
  }
};

TEST_F(ObjectWindow, ColourInPrettyFormAndTheOtherViews) {
  ShowObject(&Value(u"rgb(1, 0, 0)"), u"c", false);
  auto* w = OnlyWindow<TTextQBOForm>();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("c"));
  const QString bar(14, QChar(0x2588));
  EXPECT_EQ(Lines(*w->Console), (QStringList{"RGB      HSV", "1.000    0°", "0.000    1.000", "0.000    1.000", "",
                                             "#FF0000", "", "red", "", bar, bar}));
  EXPECT_EQ(w->Console->TextFile()->GetClass(10), u"Color box");
  EXPECT_EQ(w->Console->TextFile()->EditMode, emReadOnly);
  // The menu: five views, one checked, the one last rendered; a view replaces the text and the bars.
  QMenu* menu = w->ContextMenu();
  ASSERT_EQ(menu->actions().size(), 5);
  emit menu->aboutToShow();
  EXPECT_TRUE(menu->actions()[0]->isChecked());
  menu->actions()[1]->trigger();
  EXPECT_EQ(Lines(*w->Console), QStringList{"rgba(1.000, 0.000, 0.000, 1.000)"});
  emit menu->aboutToShow();
  int checked = 0;
  for (QAction* a : menu->actions()) checked += a->isChecked();
  EXPECT_EQ(checked, 1);
  EXPECT_TRUE(menu->actions()[1]->isChecked());
  EXPECT_EQ(w->ViewType(), 2);
}

TEST_F(ObjectWindow, TextWindowSizes) {
  // A short value gets the least size, a long one the most; the own caption stays without one given.
  ShowObject(&Value(u"2/3"), String(), true);
  ShowObject(&Value(u"IdentityMatrix(60)"), u"big", true);
  const std::vector<TTextQBOForm*> windows = Windows<TTextQBOForm>();
  ASSERT_EQ(windows.size(), 2u);
  for (TTextQBOForm* w : windows) {
    if (w->windowTitle() == "Object") {
      EXPECT_EQ(w->size(), QSize(200, 100));
      // The fitted text needs no scroll bars once the window shows; the long one scrolls.
      QScrollBar* h = w->Console->horizontalScrollBar();
      QScrollBar* v = w->Console->verticalScrollBar();
      EXPECT_TRUE(WaitUntil([&] { return w->isVisible() && !h->isVisible() && !v->isVisible(); }));
    } else {
      // The most size, less what the work area leaves once the frame is counted.
      const QRect work = w->screen()->availableGeometry();
      EXPECT_TRUE(work.contains(w->frameGeometry())) << "the frame lies outside the work area";
      const QSize frame = w->frameGeometry().size() - w->size();
      EXPECT_EQ(w->size(), QSize(800, 600).boundedTo(work.size() - frame));
      EXPECT_TRUE(WaitUntil([&] { return w->Console->verticalScrollBar()->isVisible(); }));
    }
  }
}

TEST_F(ObjectWindow, DisplayedPixmapsShareTheImagingViewer) {
  ASSERT_EQ(Form->GUIMode(), guiConsole);
  ShowObject(&Value(u"CreatePixmap(40, 30, rgb(1, 0, 0))"), u"ignored", false);
  // The layout change is posted: it applies once the event loop runs.
  EXPECT_TRUE(WaitUntil([&] { return Form->GUIMode() == guiMixed; }));
  TImageViewerGUI* viewer = ImagingViewer();
  ASSERT_TRUE(viewer);
  EXPECT_EQ(viewer->parentWidget(), static_cast<QWidget*>(Form->GalleryPanel));
  EXPECT_EQ(viewer->ImageViewer()->Bitmap()->Image().pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_TRUE(Windows<TPixmapForm>().empty());
  ShowObject(&Value(u"CreatePixmap(20, 10, rgb(0, 0, 1))"), String(), false);
  EXPECT_EQ(ImagingViewer(), viewer);
  EXPECT_EQ(viewer->ImageViewer()->Bitmap()->Image().size(), QSize(20, 10));
  EXPECT_EQ(viewer->ImageViewer()->Bitmap()->Image().pixel(0, 0), qRgb(0, 0, 255));
  // In a window: its own viewer, with the caption given to it and its viewer.
  ShowObject(&Value(u"CreatePixmap(4, 3, rgb(0, 1, 0))"), u"P", true);
  auto* w = OnlyWindow<TPixmapForm>();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("P"));
  EXPECT_EQ(w->ImageViewerGUI->ImageViewer()->Caption(), u"P");
  EXPECT_EQ(viewer->ImageViewer()->Bitmap()->Image().size(), QSize(20, 10));
}

TEST_F(ObjectWindow, ConsoleResultsOfPixmapsAndSounds) {
  // What the main window does after printing a job's result.
  QTest::keyClicks(Form->teConsole, QStringLiteral("SineTone(440, 0.5, 1, 16, 8000)"));
  QTest::keyClick(Form->teConsole, Qt::Key_Return);
  ASSERT_TRUE(WaitUntil([this] { return Windows<TSoundPlayerForm>().size() == 1; }));
  EXPECT_EQ(Windows<TSoundPlayerForm>()[0]->windowTitle(), QStringLiteral("Audio Player"));
  EXPECT_EQ(Form->GUIMode(), guiConsole);
  QTest::keyClicks(Form->teConsole, QStringLiteral("2 + 2"));
  QTest::keyClick(Form->teConsole, Qt::Key_Return);
  QTest::keyClicks(Form->teConsole, QStringLiteral("CreatePixmap(5, 5, rgb(1, 0, 0))"));
  QTest::keyClick(Form->teConsole, Qt::Key_Return);
  ASSERT_TRUE(WaitUntil([] { return ImagingViewer() && !ImagingViewer()->ImageViewer()->Bitmap()->Image().isNull(); }));
  EXPECT_EQ(Windows<TTextQBOForm>().size(), 0u);
  // The switch to the mixed layout is posted after the picture is shown.
  EXPECT_TRUE(WaitUntil([this] { return Form->GUIMode() == guiMixed; })) << "layout " << int(Form->GUIMode());
}

TEST_F(ObjectWindow, SoundWindowPlaysAndStopsWhenClosed) {
  ShowObject(&Value(u"SineTone(440, 0.5, 3, 16, 8000)"), u"s", false);
  auto* w = OnlyWindow<TSoundPlayerForm>();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->size(), QSize(320, 32));
  TSoundPlayer& p = *w->SoundPlayer;
  QTest::keyClick(&p, Qt::Key_Space);
  ASSERT_TRUE(WaitUntil([&] { return p.State() == sndPlaying; }));
  EXPECT_TRUE(IsSoundPlaying());
  // Pause and resume through the same button.
  QTest::keyClick(&p, Qt::Key_Space);
  ASSERT_TRUE(WaitUntil([&] { return p.State() == sndPaused; }));
  QTest::keyClick(&p, Qt::Key_Space);
  ASSERT_TRUE(WaitUntil([&] { return p.State() == sndPlaying; }));
  QPointer<TSoundPlayerForm> alive(w);
  w->close();
  ASSERT_TRUE(WaitUntil([&] { return alive.isNull() && !IsSoundPlaying(); }));
}

TEST_F(ObjectWindow, PlayerMenuAndKeysWithoutASound) {
  TSoundPlayer p;
  p.resize(320, 32);
  p.show();
  emit p.ContextMenu()->aboutToShow();
  EXPECT_FALSE(p.SndInfoItem()->isEnabled());
  EXPECT_FALSE(p.SndSaveItem()->isEnabled());
  QTest::keyClick(&p, Qt::Key_Space);
  QApplication::processEvents();
  EXPECT_EQ(p.State(), sndStopped);
  EXPECT_EQ(p.TimeText(), QStringLiteral("0.0 / 0.0"));
  // A large font drops the spaces first, then the duration.
  p.SetSound(SineTone(16, 8000, 440, 0.5, 65));
  EXPECT_EQ(p.TimeText(), QStringLiteral("0.0 / 1:05"));
  QFont big = p.font();
  big.setPixelSize(20);
  p.setFont(big);
  p.resize(190, 32);
  const QFontMetrics m(big);
  const int room = 3 * 32;  // the text's area is three buttons wide
  const QString expected = m.horizontalAdvance("0.0 / 1:05") <= room ? "0.0 / 1:05"
                           : m.horizontalAdvance("0.0/1:05") <= room ? "0.0/1:05" : "0.0";
  EXPECT_EQ(p.TimeText(), expected);
  p.resize(168, 32);
  big.setPixelSize(40);
  p.setFont(big);
  EXPECT_EQ(p.TimeText(), QStringLiteral("0.0"));
  emit p.ContextMenu()->aboutToShow();
  EXPECT_TRUE(p.SndInfoItem()->isEnabled());
}

TEST_F(ObjectWindow, PlayerSeeksByKeysAndTrack) {
  TSoundPlayer p;
  p.resize(320, 32);
  p.show();
  p.SetSound(SineTone(16, 8000, 440, 0.5, 4));
  // A press on the track seeks there (the track runs from x 80 to 208), a release lets go of the mouse.
  QTest::mousePress(&p, Qt::LeftButton, Qt::NoModifier, QPoint(144, 16));
  EXPECT_DOUBLE_EQ(p.Position(), 2);
  QTest::mouseRelease(&p, Qt::LeftButton, Qt::NoModifier, QPoint(144, 16));
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  const struct {
    Qt::Key Key;
    double Position;
  } keys[] = {{Qt::Key_PageDown, 3}, {Qt::Key_PageDown, 4}, {Qt::Key_PageDown, 4}, {Qt::Key_Home, 0},
              {Qt::Key_PageUp, 0},   {Qt::Key_End, 4}};
  for (const auto& k : keys) {
    QTest::keyClick(&p, k.Key);
    EXPECT_DOUBLE_EQ(p.Position(), k.Position) << k.Key;
  }
  EXPECT_EQ(p.State(), sndStopped);
  // Right moves the keyboard's button to Stop; Space there while stopped rewinds.
  QTest::keyClick(&p, Qt::Key_Right);
  QTest::keyClick(&p, Qt::Key_Space);
  EXPECT_DOUBLE_EQ(p.Position(), 0);
  EXPECT_FALSE(IsSoundPlaying());
}

TEST_F(ObjectWindow, TableWindowFitsItsTableOnce) {
  ShowObject(&Value(u"ToTable(IdentityMatrix(2))"), u"T", false);
  auto* w = OnlyWindow<TTableForm>();
  ASSERT_TRUE(w);
  ASSERT_TRUE(WaitUntil([w] { return w->isVisible(); }));
  QApplication::processEvents();
  TQBTableEditor& e = *w->TableEditor;
  EXPECT_EQ(w->size(), QSize(e.TotalHorizontalExtent(), e.TotalVerticalExtent()));
  EXPECT_FALSE(e.horizontalScrollBar()->isVisible());
  EXPECT_FALSE(e.verticalScrollBar()->isVisible());
  w->resize(400, 300);
  w->hide();
  w->show();
  QApplication::processEvents();
  EXPECT_EQ(w->size(), QSize(400, 300));
}

TEST_F(ObjectWindow, NullShowsNothingAndOtherThreadsAreRefused) {
  ShowObject(nullptr, u"x", true);
  const TQuorbexNullObject null;
  ShowObject(&null, u"x", true);
  EXPECT_TRUE(Windows<TQBOForm>().empty());
  const TQuorbexObject& v = Value(u"1");
  String message;
  std::thread([&] {
    try {
      ShowObject(&v, String(), true);
    } catch (const Exception& e) {
      message = e.Message();
    }
  }).join();
  EXPECT_EQ(message, u"This facility can only be used from the main thread.");
  EXPECT_TRUE(Windows<TQBOForm>().empty());
}

}  // namespace
