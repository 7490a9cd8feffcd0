// The form fader: windows dimmed once for the outermost modal run and brought back after it, the active window's
// fader moved last, the overlay's place and colour, a raising dialog still undimming, the order of the modal
// notices, and the registry's absence.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ApplicationEvents.h"
#include "ClientDefs.h"
#include "FormFader.h"
#include "MainForm.h"
#include "MainFormFixture.h"
#include "ProbeRunner.h"
#include "ModalDialog.h"
#include "QBModalLevel.h"
#include "TaskDialog.h"
#include "TextBufWin.h"
#include "UxPanel.h"
#include "Zux.h"

namespace {

TFormFader* FaderOf(QWidget* AOwner) {
  for (TFormFader* f : *FaderList)
    if (f->Owner() == AOwner) return f;
  return nullptr;
}

// Runs ADuring inside a modal run of an empty dialog owned by AOwner, then ends the run.
void DuringModal(QWidget* AOwner, const std::function<void()>& ADuring) {
  QDialog dialog(AOwner);
  QTimer::singleShot(0, &dialog, [&] {
    ADuring();
    dialog.reject();
  });
  ShowModal(dialog);
}

class FormFaderTest : public TMainFormFixture {
 protected:
  void SetUp() override {
    ASSERT_NE(FaderList, nullptr);
    NewForm();
    Form->show();
    Form->activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == Form.get(); }));
  }
  TFormFader* MainFader() { return FaderOf(Form.get()); }
};

TEST_F(FormFaderTest, TheMainWindowIsDimmedAboveItsStatusBarInTheThemesColour) {
  ASSERT_NE(MainFader(), nullptr);
  EXPECT_FALSE(MainFader()->Faded());
  bool faded = false;
  QRect rect;
  QColor color;
  DuringModal(Form.get(), [&] {
    faded = MainFader()->Faded();
    rect = MainFader()->Shadow()->geometry();
    color = MainFader()->Shadow()->Color();
  });
  EXPECT_TRUE(faded);
  EXPECT_EQ(rect, QRect(0, 0, Form->width(), Form->height() - Form->FrontEndStatusBar->height()));
  EXPECT_EQ(color, QColor(0x92, 0x64, 0x64, TFormFader::AlphaBlendValue));
  EXPECT_FALSE(MainFader()->Faded());
  EXPECT_TRUE(MainFader()->Shadow()->testAttribute(Qt::WA_TransparentForMouseEvents));

  // The next run takes a theme changed in between; without the status bar the whole client area is covered.
  TUx::ThemeUpdate(TUxTheme(0x00FF00));
  Form->FrontEndStatusBar->hide();
  DuringModal(Form.get(), [&] {
    rect = MainFader()->Shadow()->geometry();
    color = MainFader()->Shadow()->Color();
  });
  TUx::ThemeUpdate(TUxTheme(0x646492));
  EXPECT_EQ(rect, QRect(QPoint(0, 0), Form->size()));
  EXPECT_EQ(color, QColor(0, 0xFF, 0, TFormFader::AlphaBlendValue));
}

TEST_F(FormFaderTest, NestedDialogsFadeOnceAndUnfadeOnce) {
  int begins = 0, ends = 0;
  TApplicationEvents counter;
  counter.OnModalBegin = [&](TApplicationEvents&) { ++begins; };
  counter.OnModalEnd = [&](TApplicationEvents&) { ++ends; };
  bool fadedInside = false, fadedAfterInner = false;
  DuringModal(Form.get(), [&] {
    QDialog* outer = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // A message box from the dialog: the outer dialog itself carries no fader and stays undimmed.
    DuringModal(outer, [&] { fadedInside = MainFader()->Faded(); });
    fadedAfterInner = MainFader()->Faded();
  });
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(fadedInside);
  EXPECT_TRUE(fadedAfterInner);
  EXPECT_FALSE(MainFader()->Faded());
  EXPECT_EQ(ModalLevel(), 0);
}

TEST_F(FormFaderTest, ADialogFromATextBufferWindowBringsThatWindowBack) {
  auto* buffer = new TTextBufFrm(Form.get(), u"log", u"one\r\n", [](const String&) {});
  buffer->show();
  buffer->activateWindow();
  ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == buffer; }));
  bool bothFaded = false;
  DuringModal(buffer, [&] { bothFaded = MainFader()->Faded() && FaderOf(buffer)->Faded(); });
  EXPECT_TRUE(bothFaded);
  EXPECT_EQ(FaderList->back(), FaderOf(buffer));
  EXPECT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == buffer; }));
  // A later run from the main window brings the main window back; the buffer's fader stays last.
  Form->activateWindow();
  ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == Form.get(); }));
  DuringModal(Form.get(), [] {});
  EXPECT_EQ(FaderList->back(), FaderOf(buffer));
  EXPECT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == Form.get(); }));
  delete buffer;
  EXPECT_EQ(FaderOf(buffer), nullptr);
}

TEST_F(FormFaderTest, HiddenWindowsAreSkippedAndUnfadedAllTheSame) {
  auto* buffer = new TTextBufFrm(Form.get(), u"log", u"", [](const String&) {});
  bool hiddenFaded = true;
  DuringModal(Form.get(), [&] {
    hiddenFaded = FaderOf(buffer)->Faded();
    // Shown and dimmed by hand during the run: the end hides its overlay too.
    buffer->show();
    FaderOf(buffer)->Fade();
  });
  EXPECT_FALSE(hiddenFaded);
  EXPECT_FALSE(FaderOf(buffer)->Faded());
  delete buffer;
}

namespace {
class TRaisingDialog : public TTaskDialog {
 public:
  bool FadedInside = false;
  bool Execute(QWidget*) override {
    FadedInside = FaderOf(QuorbexMainForm)->Faded();
    throw Exception(u"refused");
  }
};
}  // namespace

TEST_F(FormFaderTest, ATaskDialogThatRaisesStillUnfades) {
  TRaisingDialog d;
  EXPECT_THROW(ExecuteModal(d), Exception);
  EXPECT_TRUE(d.FadedInside);
  EXPECT_FALSE(MainFader()->Faded());
  EXPECT_EQ(ModalLevel(), 0);
}

// A component made after the fader's (as the main window's own) hears both notices first.
TEST_F(FormFaderTest, LaterApplicationEventsRunBeforeTheOverlays) {
  std::vector<std::string> seen;
  TApplicationEvents watch;
  watch.OnModalBegin = [&](TApplicationEvents&) { seen.push_back(MainFader()->Faded() ? "begin faded" : "begin"); };
  watch.OnModalEnd = [&](TApplicationEvents&) { seen.push_back(MainFader()->Faded() ? "end faded" : "end"); };
  DuringModal(Form.get(), [] {});
  EXPECT_EQ(seen, (std::vector<std::string>{"begin", "end faded"}));
}

TEST(FormFaderRegistry, WithoutTheRegistryNothingIsDimmedOrRaised) {
  FinalizeFormFader();
  {
    QWidget w;
    w.show();
    TFormFader f(&w);
    EXPECT_EQ(FaderList, nullptr);
    TFormFader::FaderModalBegin();
    EXPECT_FALSE(f.Faded());
    TFormFader::FaderModalEnd();
    DuringModal(&w, [] {});
  }
  InitializeFormFader();
  ASSERT_NE(FaderList, nullptr);
  EXPECT_TRUE(FaderList->empty());
}

class FormFaderShot : public TProbeShot {};

// Under the X server as a user meets it: ColorDialog() typed in the console dims the console by 64/255 towards the
// theme's colour and leaves the status bar; closing it brings everything back.
TEST_F(FormFaderShot, ColorDialogFromTheConsole) {
  const QStringList out = Probe(QString("shot %1\ntype ColorDialog()\nkey Enter\nmodal\nfaders\nshot %2\nendmodal\nfaders\nshot %3\nactive\n")
                                           .arg(Home.filePath("a.png"), Home.filePath("b.png"), Home.filePath("c.png")));
  QStringList faders, active;
  for (const QString& l : out) {
    if (l.startsWith("fader|")) faders << l;
    if (l.startsWith("active|")) active << l;
  }
  EXPECT_EQ(faders, (QStringList{"fader|Quorbex|faded 1|rect 0,0,980,701|color #926464",
                                 "fader|Quorbex|faded 0|rect 0,0,980,701|color #926464"}));
  EXPECT_EQ(active, QStringList{"active|Quorbex"});

  const QImage a(Home.filePath("a.png")), b(Home.filePath("b.png")), c(Home.filePath("c.png"));
  ASSERT_FALSE(a.isNull() || b.isNull() || c.isNull());
  auto blended = [](int AFrom, int ATo) { return AFrom + (ATo - AFrom) * 64.0 / 255; };
  for (const QPoint at : {QPoint(500, 300), QPoint(100, 600)}) {
    const QColor before = a.pixelColor(at), dimmed = b.pixelColor(at);
    EXPECT_NEAR(dimmed.red(), blended(before.red(), 0x92), 2) << at.x() << "," << at.y();
    EXPECT_NEAR(dimmed.green(), blended(before.green(), 0x64), 2);
    EXPECT_NEAR(dimmed.blue(), blended(before.blue(), 0x64), 2);
    EXPECT_EQ(c.pixel(at), a.pixel(at));
  }
  // The status bar is not dimmed (its start button, disabled while a dialog runs, and its text between 100 and 400,
  // the kernel's state, differ).
  for (int x = 400; x < a.width() - 30; x += 7) ASSERT_EQ(b.pixel(x, 713), a.pixel(x, 713)) << "status bar at " << x;
}

}  // namespace
