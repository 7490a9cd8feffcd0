// The ruler properties dialog: its state after showing, the apply step, the Apply button and the editor's menu item.
#include <QAction>
#include <QFontDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "ColorBox.h"
#include "EditorFixture.h"
#include "ModalHelper.h"
#include "RulerPropertiesWin.h"

namespace {
// Drives the ruler properties dialog through its public controls and checks what reaches its
// owner. The fixture fills the Pr properties before the dialog shows; the controls then reflect
// them, and OK or Apply writes them back and calls OnApply. The handler copies the properties at
// that moment, so the tests see the values the owner would read. The last test runs the same
// dialog modally from the editor's ruler menu.
class RulerDialog : public ::testing::Test {
 protected:
  TRulerPropertiesFrm Dialog;
  int Applies = 0;
  TColor AppliedColor = 0, AppliedFontColor = 0;
  int32_t AppliedWidth = 0;

  void SetUp() override {
    Dialog.PrFont = QFont("Segoe UI", 10);
    Dialog.PrFontColor = 0x112233;
    Dialog.PrWidth = 40;
    Dialog.OnApply = [this](void*) {
      ++Applies;
      AppliedColor = Dialog.PrColor;
      AppliedFontColor = Dialog.PrFontColor;
      AppliedWidth = Dialog.PrWidth;
    };
  }
  void Show(TColor AColor) {
    Dialog.PrColor = AColor;
    Dialog.show();
    ProcessEvents();
  }
};

TEST_F(RulerDialog, DefaultColorsDisableTheColorBoxes) {
  Show(clDefault);
  EXPECT_EQ(Dialog.size(), QSize(395, 280));
  EXPECT_EQ(Dialog.windowTitle(), "Ruler Properties");
  EXPECT_TRUE(Dialog.rbDefColors->isChecked());
  // The casts give the list a single element type, which a braced list in a range-for needs.
  for (QWidget* w : {static_cast<QWidget*>(Dialog.lblBg), static_cast<QWidget*>(Dialog.cbBgColor),
                     static_cast<QWidget*>(Dialog.lblFg), static_cast<QWidget*>(Dialog.cbFgColor)})
    EXPECT_FALSE(w->isEnabled());
  // Filling the controls while showing must not count as a change by the user.
  EXPECT_FALSE(Dialog.btnApply->isEnabled());
  EXPECT_EQ(Dialog.stFontName->text(), "Segoe UI, 10 pt");
  EXPECT_EQ(Dialog.eWidth->text(), "40");

  Dialog.rbCustColors->click();
  EXPECT_TRUE(Dialog.cbBgColor->isEnabled());
  EXPECT_TRUE(Dialog.btnApply->isEnabled());
}

TEST_F(RulerDialog, UntouchedCustomColorsApplyWhiteAndBlack) {
  Show(clDefault);
  // The default colour has no entry of its own to show, so the boxes offer white and black.
  // Applying them replaces the font colour 0x112233 from SetUp with black.
  Dialog.rbCustColors->click();
  Dialog.btnOk->click();
  EXPECT_EQ(Applies, 1);
  EXPECT_EQ(AppliedColor, 0xFFFFFFu);
  EXPECT_EQ(AppliedFontColor, 0x000000u);
  EXPECT_EQ(Dialog.result(), QDialog::Accepted);

  // Back to default colours: the font colour stays as it was.
  Dialog.show();
  ProcessEvents();
  EXPECT_TRUE(Dialog.rbCustColors->isChecked());
  Dialog.rbDefColors->click();
  Dialog.btnApply->click();
  EXPECT_EQ(AppliedColor, clDefault);
  EXPECT_EQ(AppliedFontColor, 0x000000u);
}

TEST_F(RulerDialog, ShownColorsAndACustomEntry) {
  Show(0x123456);  // no listed colour: the custom entry
  EXPECT_TRUE(Dialog.rbCustColors->isChecked());
  EXPECT_EQ(Dialog.cbBgColor->currentIndex(), 0);
  EXPECT_EQ(Dialog.cbBgColor->Selected(), 0x123456u);
  EXPECT_EQ(Dialog.cbFgColor->Selected(), 0x112233u);
  EXPECT_FALSE(Dialog.btnApply->isEnabled());
  // findText gives -1 for a missing name and 0 is the custom entry, so a listed colour has to be
  // above 0.
  const int red = Dialog.cbFgColor->findText("Red");
  ASSERT_GT(red, 0);
  Dialog.cbFgColor->setCurrentIndex(red);
  // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the test
  // emits it itself.
  emit Dialog.cbFgColor->activated(red);
  EXPECT_TRUE(Dialog.btnApply->isEnabled());
  Dialog.btnApply->click();
  EXPECT_EQ(AppliedColor, 0x123456u);
  EXPECT_EQ(AppliedFontColor, 0x0000FFu);
}

TEST_F(RulerDialog, ApplyKeepsAnEmptyWidthAndDisablesItself) {
  Show(clDefault);
  // Clearing the edit counts as a change and enables Apply, but an empty width has no number to
  // store, so PrWidth keeps its 40.
  Dialog.eWidth->clear();
  ASSERT_TRUE(Dialog.btnApply->isEnabled());
  Dialog.btnApply->click();
  EXPECT_EQ(Applies, 1);
  EXPECT_EQ(AppliedWidth, 40);
  EXPECT_FALSE(Dialog.btnApply->isEnabled());
  Dialog.eWidth->setText("25");
  EXPECT_TRUE(Dialog.btnApply->isEnabled());
  Dialog.btnApply->click();
  EXPECT_EQ(AppliedWidth, 25);
  // Cancel neither applies again nor undoes the width of 25 already applied.
  Dialog.btnCancel->click();
  EXPECT_EQ(Applies, 2);
}

TEST_F(RulerDialog, CancelledFontDialogChangesNothing) {
  Show(clDefault);
  WhenModal([](QDialog* D) {
    EXPECT_NE(qobject_cast<QFontDialog*>(D), nullptr);
    D->reject();
  });
  Dialog.btnFontChange->click();
  EXPECT_EQ(Dialog.PrFont.family(), "Segoe UI");
  EXPECT_EQ(Dialog.stFontName->text(), "Segoe UI, 10 pt");
  EXPECT_FALSE(Dialog.btnApply->isEnabled());

  // The size is taken over while the underline is dropped. Just the end of the label is compared,
  // since the font dialog may settle on another family.
  WhenModal([](QDialog* D) {
    auto* fonts = static_cast<QFontDialog*>(D);
    QFont f = fonts->currentFont();
    f.setPointSize(14);
    f.setUnderline(true);
    fonts->setCurrentFont(f);
    fonts->accept();
  });
  Dialog.btnFontChange->click();
  EXPECT_EQ(Dialog.PrFont.pointSize(), 14);
  EXPECT_FALSE(Dialog.PrFont.underline());
  EXPECT_TRUE(Dialog.stFontName->text().endsWith(", 14 pt"));
  EXPECT_TRUE(Dialog.btnApply->isEnabled());
}

class RulerDialogEditor : public TEditorTest {};

TEST_F(RulerDialogEditor, PropertiesItemAppliesToTheRuler) {
  ASSERT_EQ(Editor->RulerMenu()->actions().size(), 1);
  QAction* properties = Editor->RulerMenu()->actions()[0];
  EXPECT_EQ(properties->text(), "Properties");
  WhenModal([](QDialog* D) {
    auto* ruler = static_cast<TRulerPropertiesFrm*>(D);
    EXPECT_EQ(ruler->eWidth->text(), "60");
    ruler->rbCustColors->click();
    ruler->eWidth->setText("33");
    ruler->btnApply->click();
    // This edit comes after Apply and is discarded by Cancel, so the ruler ends at 33, not 99. The
    // colours are the white and black of untouched custom boxes.
    ruler->eWidth->setText("99");
    ruler->btnCancel->click();
  });
  properties->trigger();
  EXPECT_EQ(Editor->RulerWidth(), 33);
  EXPECT_EQ(Editor->RulerColor(), 0xFFFFFFu);
  EXPECT_EQ(Editor->RulerFontColor(), 0x000000u);
}
}  // namespace
