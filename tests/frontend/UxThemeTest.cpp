// The "UI Colour" dialog: the theme's colour loaded at activation, a hue picked on the bar recolouring the interface
// and saved by the main window, the default colour restored, a repeated activation publishing nothing, the dialog
// freed when closed. The status text uses the user's decimal comma (the GUI tests run under de_DE).
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include "HueSelector.h"
#include "MainForm.h"
#include "QBRegistry.h"
#include "SVColorMap.h"
#include "TextEditor.h"
#include "UxPanel.h"
#include "UxThemeForm.h"
#include "Zux.h"

namespace {

// TColor keeps red in its low byte, so this is red 0x92 with green and blue 0x64, which the status
// text shows as #926464.
constexpr TColor DefaultColor = 0x646492;

struct TNoDialogs : IStartupDialogs {
  void Fatal(const String&, const String&) override {}
  void Info(const String&, const String&) override {}
};

// Unpacks red, green and blue from the low byte upwards and scales each to 0..1. 0x00FF00 gives
// (0, 1, 0) and so a hue of 120.
double HueOf(TColor AColor) {
  return ZColors::RGBToHSV({(AColor & 0xFF) / 255.0, ((AColor >> 8) & 0xFF) / 255.0, ((AColor >> 16) & 0xFF) / 255.0})
      .hsvHue;
}

// Empty while the value does not exist, which lets a test poll for the main window's delayed
// write.
std::optional<TRegValue> StoredColor() {
  return TRegistryStore::Default().ReadValue(TRegRoot::CurrentUser, u"Software\\Kestrane\\Quorbex", u"UxColor");
}

class UxThemeTest : public ::testing::Test {
 protected:
  TNoDialogs Dialogs;
  std::unique_ptr<TQuorbexMainForm> Form;
  // Becomes null when the dialog is destroyed, so a test can watch for its end, and TearDown then
  // deletes a null pointer, which does nothing.
  QPointer<TUxThemeFrm> Dialog;
  QObject CallbackOwner;
  int Published = 0;

  void SetUp() override {
    // A colour saved by an earlier test would otherwise still be there, and StoredColor() could
    // not tell this test's write from the old one.
    TRegistryStore::Default().DeleteValue(TRegRoot::CurrentUser, u"Software\\Kestrane\\Quorbex", u"UxColor");
    Form = std::make_unique<TQuorbexMainForm>(&Dialogs, [](int ACode) { FAIL() << "exit " << ACode; });
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    TUx::RegisterCallback(&CallbackOwner, [this] { ++Published; });
    Dialog = new TUxThemeFrm(Form.get(), 96);
    Dialog->show();
    Dialog->activateWindow();
    // Loaded at its activation.
    QElapsedTimer t;
    t.start();
    while (Dialog->StatusBar->text().isEmpty() && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(Dialog->StatusBar->text().isEmpty()) << "the dialog was not activated";
    // Whatever was published while the dialog opened is dropped, so the tests count from zero.
    Published = 0;
  }
  void TearDown() override {
    // The dialog goes before the form that was passed to it as parent.
    delete Dialog.data();
    Form.reset();
    // The theme is shared by the whole process and outlives the form, so the next test needs it
    // set back.
    TUx::ThemeUpdate(TUxTheme(DefaultColor));
  }
  QString Status() const { return Dialog->StatusBar->text(); }
};

TEST_F(UxThemeTest, ShowsTheDefaultColour) {
  EXPECT_EQ(Dialog->windowTitle(), "UI Colour");
  // Red is 146, green and blue 100: saturation is 46/146 = 0.315 and value 146/255 = 0.573,
  // rounded to two places.
  EXPECT_EQ(Status(), QString::fromUtf8("Hue: 0°  Sat: 0,32  Val: 0,57  Hex: #926464"));
  EXPECT_EQ(Dialog->CurColor(), DefaultColor);
  // The sizes are designed at 120 pixels per inch.
  EXPECT_EQ(Dialog->HueSelector->size(), QSize(325, 32));
}

TEST_F(UxThemeTest, AHuePickedOnTheBarRecoloursAndIsSaved) {
  const double sat = Dialog->SVColorMap->Saturation(), val = Dialog->SVColorMap->Value();
  // 108 of the bar's 325 pixels is about a third, hence a hue near 120 of 360. The check below
  // allows 2 degrees, because a pixel is worth about 1.1 and the colour's 8-bit channels round
  // once more.
  QTest::mouseClick(Dialog->HueSelector, Qt::LeftButton, Qt::NoModifier, QPoint(108, 16));
  const TColor active = TUx::CurrentTheme().ActiveCaptionColor;
  EXPECT_NEAR(HueOf(active), 120, 2);
  EXPECT_EQ(Published, 1);
  EXPECT_DOUBLE_EQ(Dialog->SVColorMap->Hue(), Dialog->HueSelector->Hue());
  EXPECT_DOUBLE_EQ(Dialog->SVColorMap->Saturation(), sat);
  EXPECT_DOUBLE_EQ(Dialog->SVColorMap->Value(), val);
  EXPECT_TRUE(Status().startsWith(QString::fromUtf8("Hue: 120°  Sat: 0,32  Val: 0,57  Hex: #"))) << Status().toStdString();
  // Every themed panel of the main window follows at once.
  EXPECT_EQ(Form->pnConsole->CaptionColor(), active);

  // The main window writes the colour about a second later.
  QElapsedTimer t;
  t.start();
  while (!StoredColor() && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  // Ends the test if the wait ran out, since the next line dereferences the optional.
  ASSERT_TRUE(StoredColor());
  EXPECT_EQ(*StoredColor(), TRegValue::FromDword(active));
}

TEST_F(UxThemeTest, RestoreBringsBackTheDefaultWhateverWasShown) {
  QTest::mouseClick(Dialog->SVColorMap, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  // Makes sure the click really left the default; otherwise the restore would have nothing to
  // prove.
  ASSERT_NE(TUx::CurrentTheme().ActiveCaptionColor, DefaultColor);
  QTest::mouseClick(Dialog->HueSelector, Qt::LeftButton, Qt::NoModifier, QPoint(200, 16));
  Dialog->mnuRestoreDefaultColor->trigger();
  EXPECT_EQ(TUx::CurrentTheme().ActiveCaptionColor, DefaultColor);
  EXPECT_EQ(Dialog->CurColor(), DefaultColor);
  EXPECT_EQ(Status(), QString::fromUtf8("Hue: 0°  Sat: 0,32  Val: 0,57  Hex: #926464"));
  EXPECT_EQ(Form->pnConsole->CaptionColor(), DefaultColor);
}

TEST_F(UxThemeTest, ActivatingAgainShowsTheColourSetElsewhereAndPublishesNothing) {
  TUx::ThemeUpdate(TUxTheme(0x00FF00));
  // The update above is a publication of its own, so the count restarts before the activation
  // under test.
  Published = 0;
  QEvent activate(QEvent::WindowActivate);
  // sendEvent delivers the event before it returns, so the checks need no wait and do not depend
  // on the window manager.
  QApplication::sendEvent(Dialog.data(), &activate);
  EXPECT_EQ(Published, 0);
  EXPECT_EQ(Dialog->CurColor(), 0x00FF00u);
  EXPECT_TRUE(Status().startsWith(QString::fromUtf8("Hue: 120°  Sat: 1,00  Val: 1,00"))) << Status().toStdString();
  QApplication::processEvents();
  EXPECT_FALSE(StoredColor());
}

TEST_F(UxThemeTest, ClosingFreesTheDialogAndTheColourStays) {
  QTest::mouseClick(Dialog->HueSelector, Qt::LeftButton, Qt::NoModifier, QPoint(108, 16));
  const TColor chosen = TUx::CurrentTheme().ActiveCaptionColor;
  Dialog->close();
  QElapsedTimer t;
  // close() does not have to free the dialog at once; the loop runs events until the QPointer
  // clears or 5 seconds pass.
  t.start();
  while (Dialog && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(Dialog.isNull());
  EXPECT_EQ(TUx::CurrentTheme().ActiveCaptionColor, chosen);
  EXPECT_TRUE(TUxThemeFrm::Instances().empty());
}

TEST_F(UxThemeTest, CtrlF10OpensANewDialogEachTime) {
  // The fixture's own dialog is already in the list, so the new ones are expected from this index
  // on. The clean-up loop at the end relies on a deleted dialog leaving the list.
  const size_t before = TUxThemeFrm::Instances().size();
  QTest::keyClick(Form->teConsole, Qt::Key_F10, Qt::ControlModifier);
  QTest::keyClick(Form->teConsole, Qt::Key_F10, Qt::ControlModifier);
  ASSERT_EQ(TUxThemeFrm::Instances().size(), before + 2);
  for (size_t i = before; i < TUxThemeFrm::Instances().size(); ++i) {
    EXPECT_EQ(TUxThemeFrm::Instances()[i]->parentWidget(), Form.get());
    EXPECT_TRUE(TUxThemeFrm::Instances()[i]->isVisible());
  }
  while (TUxThemeFrm::Instances().size() > before) delete TUxThemeFrm::Instances().back();
}

}  // namespace
