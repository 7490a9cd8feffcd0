// The quick design dialog: its size, its first preview, the value bar and the read-only preview.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include "QBTableEditor.h"
#include "TableQuickDesignWin.h"

TEST(TableQuickDesignDialog, PreviewFollowsTheControls) {
  TQBTable t;
  t.SetSize(3, 3);
  t.SetOddRows(TQBAttributes{u"background-color", u"#FF0000"});
  TTableQuickDesignFrm d;
  d.SetTable(&t);
  QSize size;
  TSchemeColors first, bottom;
  String style;
  bool readOnly = false, noSelection = false;
  // exec() blocks in its own event loop, so the steps are queued first and run once the dialog is
  // up. The results go into locals and most are checked after it returns.
  QTimer::singleShot(0, [&] {
    size = d.size();
    first = d.SchemeColors();
    readOnly = d.PreviewEditor()->ReadOnly();
    noSelection = d.PreviewEditor()->NoSelection();
    // The caller's red odd rows are already gone from the preview, which shows the design's own
    // lists.
    EXPECT_TRUE(d.PreviewTable().OddRows().IsEmpty());
    // Position 24 is the dark end of the bar: the header turns black, while the stripe colour
    // keeps its own value.
    d.findChild<QSlider*>("tbValue")->setValue(24);
    bottom = d.SchemeColors();
    d.findChild<QCheckBox*>("cbGridlinesX")->setChecked(false);
    style = d.PreviewTable().Style().ToString();
    // Without this click exec() would not return and the test would hang.
    d.findChild<QPushButton*>("btnCancel")->click();
  });
  EXPECT_EQ(d.exec(), QDialog::Rejected);
  EXPECT_EQ(size, QSize(858, 649));
  EXPECT_EQ(ColorToHex(first.Header), u"#6787F0");
  EXPECT_EQ(bottom.Header, 0u);
  EXPECT_EQ(ColorToHex(bottom.RowStripe), u"#E5EAF9");
  EXPECT_TRUE(style.starts_with(u"horizontal-grid-width: 0; horizontal-grid-color: #000000"));
  EXPECT_TRUE(readOnly);
  EXPECT_TRUE(noSelection);
  EXPECT_EQ(t.OddRows().ToString(), u"background-color: #FF0000");  // the caller's table is never written
}

// At the dialog's own size every option's caption shows whole, inside its group and beside its neighbour.
TEST(TableQuickDesignDialog, OptionCaptionsAreNotClipped) {
  TTableQuickDesignFrm d;
  d.show();
  // Lets pending layout and show events run, so that the geometry read below is final.
  QApplication::processEvents();
  const auto boxes = d.findChildren<QCheckBox*>();
  // Stops the test if the search finds another number of boxes; with none, the loop would pass
  // without checking anything.
  ASSERT_EQ(boxes.size(), 9);
  for (QCheckBox* b : boxes) {
    const QString name = b->objectName();
    // The size hint includes the caption, so a narrower box would cut it off.
    EXPECT_GE(b->width(), b->sizeHint().width()) << name.toStdString();
    EXPECT_LE(b->geometry().right(), b->parentWidget()->width()) << name.toStdString();
    for (QCheckBox* other : boxes)
      if (other != b) {
        EXPECT_FALSE(b->geometry().intersects(other->geometry())) << name.toStdString();
      }
  }
  EXPECT_EQ(d.size(), QSize(858, 649));
}
