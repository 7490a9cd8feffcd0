// The three dialogs as a user works them: the cell style dialog's ticking handlers and caption, the table design
// dialog's Apply, Cancel and nested style dialog, and the font combo box's list and item fonts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <utility>
#include <vector>

#include "ColorContainer.h"
#include "FontCombobox.h"
#include "QtText.h"
#include "TableDesignWin.h"
#include "TableStyleDialogWin.h"

namespace {
// Runs AAct on the modal dialog once it shows.
void WhenModal(std::function<void(QWidget&)> AAct) {
  // The timer fires from the event loop that the dialog's own exec() starts, so this has to be
  // called before the call that blocks. AAct must close the dialog, or that call does not return.
  // Locals captured by reference stay alive, because the test is still waiting inside exec() when
  // AAct runs.
  QTimer::singleShot(0, [AAct] {
    QWidget* m = QApplication::activeModalWidget();
    ASSERT_NE(m, nullptr);
    AAct(*m);
  });
}
template <typename T>
T* Child(QWidget& ADialog, const char* AName) {
  // Controls are found by type and object name together, so renaming a control or changing its
  // class breaks the tests that use it.
  T* w = ADialog.findChild<T*>(AName);
  EXPECT_NE(w, nullptr) << AName;
  return w;
}
void Click(QWidget& ADialog, const char* AName) { Child<QAbstractButton>(ADialog, AName)->click(); }
}  // namespace

TEST(TableStyleDialog, ChangesTickTheirBoxes) {
  TQBAttributes attrs{u"bold", u"true", u"foo", u"1"};
  QString title;
  QSize size;
  WhenModal([&](QWidget& d) {
    title = d.windowTitle();
    size = d.size();
    EXPECT_TRUE(Child<QCheckBox>(d, "cbUseTextWeight")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(d, "cbPadding")->isChecked());
    // Setting the text from code is enough to tick the padding box: "padding: 5" is in the result
    // though the box is not touched here.
    Child<QLineEdit>(d, "ePadding")->setText("5");
    auto* align = Child<QComboBox>(d, "cbAlignment");
    align->setCurrentIndex(2);
    // Qt sends activated() for a user's choice and not for setCurrentIndex(), so the test sends it
    // by hand to reach the handler that ticks the box.
    emit align->activated(2);
    auto* swatch = Child<TColorContainer>(d, "ccTextColor");
    swatch->SetColor(0x0000FF);  // set by code: no tick
    EXPECT_FALSE(Child<QCheckBox>(d, "cbUseTextColor")->isChecked());
    Child<QCheckBox>(d, "cbUseTextWeight")->setChecked(false);  // unticked: dropped
    Click(d, "btnOk");
  });
  EXPECT_TRUE(ExecuteStyleDialog(nullptr, u"Odd rows", attrs));
  EXPECT_EQ(title, "Odd rows");
  EXPECT_EQ(size, QSize(421, 335));
  // The list is built anew from the ticked boxes in the dialog's own order: text-align comes
  // before padding although padding was set first. "foo", which has no box, is gone.
  EXPECT_EQ(attrs.ToString(), u"text-align: right; padding: 5");
}

TEST(TableStyleDialog, CancelKeepsTheList) {
  TQBAttributes attrs{u"foo", u"1"};
  QString title;
  WhenModal([&](QWidget& d) {
    title = d.windowTitle();
    Child<QLineEdit>(d, "eBorderWidth")->setText("9");
    Click(d, "btnCancel");
  });
  // An empty title makes the dialog show "Style". Unlike after OK, the unknown key "foo" survives,
  // since Cancel leaves the caller's list alone.
  EXPECT_FALSE(ExecuteStyleDialog(nullptr, String(), attrs));
  EXPECT_EQ(title, "Style");
  EXPECT_EQ(attrs.ToString(), u"foo: 1");
}

TEST(TableDesignDialog, ApplyThenCancelKeepsWhatApplyWrote) {
  TQBTable t;
  t.SetSize(3, 1);
  TTableDesignFrm d;
  d.SetTable(&t);
  int applied = 0;
  d.OnApply = [&](TTableDesignFrm&) { ++applied; };
  QSize size;
  WhenModal([&](QWidget& m) {
    size = m.size();
    Child<QLineEdit>(m, "eBorderWidth")->setText("5");
    // Apply writes 5 to the table and leaves the dialog open. The 8 typed afterwards lives in the
    // field alone, so Cancel drops it without taking back the 5.
    Click(m, "btnApply");
    Child<QLineEdit>(m, "eBorderWidth")->setText("8");
    Click(m, "btnCancel");
  });
  d.exec();
  EXPECT_EQ(size, QSize(642, 566));
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(t.Style().GetValue(u"table-border-width"), u"5");
}

TEST(TableDesignDialog, EachLayerOpensTheStyleDialogUnderItsName) {
  TQBTable t;
  t.SetOddCols(TQBAttributes{u"italic", u"true"});
  TTableDesignFrm d;
  d.SetTable(&t);
  QString title;
  WhenModal([&](QWidget& m) {
    // The style dialog that the button opens is answered from its own event loop.
    WhenModal([&](QWidget& style) {
      title = style.windowTitle();
      auto* weight = Child<QComboBox>(style, "cbTextWeight");
      weight->setCurrentIndex(1);
      emit weight->activated(1);
      Click(style, "btnOk");
    });
    Click(m, "btnOddCols");
    // The label shows the new list at once, with bold ahead of the italic that was there before.
    EXPECT_EQ(Child<QLabel>(m, "mOddColsStyle")->text(), "bold: true; italic: true");
    EXPECT_TRUE(t.OddCols().GetValue(u"bold").empty());  // the table waits for OK
    Click(m, "btnOk");
  });
  d.exec();
  EXPECT_EQ(title, "Odd columns");
  EXPECT_EQ(t.OddCols().ToString(), u"bold: true; italic: true");
}

TEST(FontCombobox, FamiliesOnceSortedAndDrawnLarge) {
  TFontCombobox c;
  EXPECT_EQ(c.count(), 0);  // until the items are loaded
  c.LoadItems();
  ASSERT_GT(c.count(), 0);
  // Entries and combo box items share their index; the position found in names is passed to
  // ItemFont() below.
  ASSERT_EQ(size_t(c.count()), c.Fonts().size());
  QStringList names;
  for (const TFontCombobox::TFontEntry& f : c.Fonts()) {
    EXPECT_FALSE(f.Name.startsWith('@'));
    EXPECT_FALSE(names.contains(f.Name)) << f.Name.toStdString();
    if (!names.isEmpty()) {
      EXPECT_LE(QString::compare(names.last(), f.Name, Qt::CaseInsensitive), 0);
    }
    names << f.Name;
  }
  // Each family once under its plain name, and no alias of another family.
  for (const QString& n : names) {
    EXPECT_FALSE(n.contains('[')) << n.toStdString();
    // QFontInfo tells the family that Qt really picked, so an alias would answer with another name
    // than its own.
    EXPECT_EQ(QFontInfo(QFont(n)).family(), n);
  }
  for (const char* alias : {"Monospace", "Sans Serif", "Serif"}) EXPECT_FALSE(names.contains(alias)) << alias;
  // A bracketed suffix is cut off together with the blank before it. Brackets that make up the
  // whole name, or that stand in the middle, stay.
  for (const auto& [listed, plain] : std::vector<std::pair<QString, QString>>{
           {"C059 [UKWN]", "C059"}, {"Nimbus Sans [URW ]", "Nimbus Sans"}, {"DejaVu Sans", "DejaVu Sans"},
           {"[x]", "[x]"}, {"A [b] c", "A [b] c"}})
    EXPECT_EQ(TFontCombobox::PlainFamilyName(listed), plain) << listed.toStdString();
  QFont small = c.font();
  small.setPointSize(8);
  c.setFont(small);
  const int sans = names.indexOf("DejaVu Sans");
  ASSERT_GE(sans, 0);
  // The list draws its items with at least 14 points: a font of 8 is raised to 14, while 16 below
  // is kept.
  EXPECT_EQ(c.ItemFont(sans).pointSize(), 14);
  EXPECT_EQ(c.ItemFont(sans).family(), "DejaVu Sans");
  QFont large = c.font();
  large.setPointSize(16);
  c.setFont(large);
  EXPECT_EQ(c.ItemFont(sans).pointSize(), 16);
  // A typed name that is no family stays the text.
  c.setEditText("No Such Family");
  EXPECT_EQ(c.currentText(), "No Such Family");
}
