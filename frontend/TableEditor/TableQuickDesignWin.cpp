// The quick design dialog.
#include "TableQuickDesignWin.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QSlider>

#include <algorithm>

#include "HSColorMap.h"
#include "QBTableEditor.h"
#include "TableStyleDialogWin.h"

namespace {
// The client size that the fixed coordinates in resizeEvent are written for; the difference from
// it becomes dx and dy, so a change here has to go with a change of those coordinates.
constexpr int kWidth = 858, kHeight = 649;
}

// Builds the controls with their starting values first and connects the signals last, so that no
// tick or range set here runs UpdatePreview before the preview editor exists.
TTableQuickDesignFrm::TTableQuickDesignFrm(QWidget* AOwner) : QDialog(AOwner) {
  InstallDialogFontSubstitutes();
  setWindowTitle("Quick Design");
  setWindowFlags((windowFlags() | Qt::WindowMaximizeButtonHint) & ~Qt::WindowMinimizeButtonHint &
                 ~Qt::WindowContextHelpButtonHint);
  // The platform's minimum of 600 × 464 counts the window's frame; this is its client part.
  setMinimumSize(584, 426);
  gbColors = new QGroupBox("Colours", this);
  HSColorMap = new THSColorMap(gbColors);
  HSColorMap->setObjectName("HSColorMap");
  tbValue = new QSlider(Qt::Vertical, gbColors);
  tbValue->setObjectName("tbValue");
  tbValue->setRange(0, 24);
  tbValue->setInvertedAppearance(true);  // position 0 at the top
  tbValue->setTickPosition(QSlider::NoTicks);
  gbOptions = new QGroupBox("Options", this);
  // Field is a reference to the member pointer, so one table can both create the boxes and later
  // connect them.
  struct TBox {
    QCheckBox*& Field;
    const char* Name;
    const char* Caption;
    bool Ticked;
    int X, Y;
  };
  const TBox boxes[] = {{cbFirstRow, "cbFirstRow", "Highlight &first row", true, 16, 24},
                        {cbFirstCol, "cbFirstCol", "Highlight f&irst column", true, 190, 24},
                        {cbEvenRows, "cbEvenRows", "Highlight every other &row", true, 16, 54},
                        {cbEvenCols, "cbEvenCols", "Highlight every other &column", false, 190, 54},
                        {cbLastRow, "cbLastRow", "Highlight the l&ast row", false, 16, 84},
                        {cbLastCol, "cbLastCol", "Highlight the last c&olumn", false, 190, 84},
                        {cbGridlinesX, "cbGridlinesX", "&Horizontal gridlines", true, 16, 115},
                        {cbGridlinesY, "cbGridlinesY", "&Vertical gridlines", true, 190, 115},
                        {cbDarkBackground, "cbDarkBackground", "&Dark background", false, 16, 168}};
  for (const TBox& b : boxes) {
    // Assigning through the reference sets the member itself, such as cbFirstRow. The connect loop
    // below and resizeEvent read those members, so this loop has to run before them.
    b.Field = new QCheckBox(b.Caption, gbOptions);
    b.Field->setObjectName(b.Name);
    b.Field->setChecked(b.Ticked);
    b.Field->move(b.X, b.Y);
  }
  gbPreview = new QGroupBox("Preview", this);
  FPreviewEditor = new TQBTableEditor(gbPreview);
  FPreviewEditor->setObjectName("PreviewEditor");
  FPreviewEditor->SetColor(0xFFFFFF);
  FPreviewEditor->SetNoSelection(true);
  FPopupMenu = new QMenu(this);
  btnOk = new QPushButton("OK", this);
  btnOk->setObjectName("btnOk");
  btnOk->setDefault(true);
  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setObjectName("btnCancel");
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The boxes' handler runs also when a box is set by code, as a click's would.
  for (const TBox& b : boxes) connect(b.Field, &QCheckBox::toggled, this, &TTableQuickDesignFrm::UpdatePreview);
  HSColorMap->OnChange = [this] { UpdatePreview(); };
  connect(tbValue, &QSlider::valueChanged, this, &TTableQuickDesignFrm::tbValueChange);
  // resizeEvent dereferences every group, box and button, so all of them must exist before a
  // resize event is delivered.
  resize(kWidth, kHeight);
}

// A reference to the table that UpdatePreview writes to, not a snapshot: the caller sees each
// later change of colour or options.
const TQBTable& TTableQuickDesignFrm::PreviewTable() const { return FPreviewEditor->Table(); }

// The controls anchored as the form lays them out at 858 × 649.
void TTableQuickDesignFrm::resizeEvent(QResizeEvent* AEvent) {
  QDialog::resizeEvent(AEvent);
  // The option boxes in two columns each as wide as its widest caption, so that no caption is clipped; the
  // options take what they need from the colours.
  int left = 170, right = 170;
  for (QCheckBox* b : {cbFirstRow, cbEvenRows, cbLastRow, cbGridlinesX, cbDarkBackground})
    left = std::max(left, b->sizeHint().width());
  for (QCheckBox* b : {cbFirstCol, cbEvenCols, cbLastCol, cbGridlinesY}) right = std::max(right, b->sizeHint().width());
  // Margin, left column, gap, right column and margin. At the least widths this is 16 + 170 + 4 +
  // 170 + 8 = 368, so grow is 5; a left column of 200 makes it 398 and grow 35.
  const int options = std::max(363, 16 + left + 4 + right + 8), grow = options - 363;
  // The y given by the constructor's move is kept; only x and the size are worked out anew.
  for (QCheckBox* b : {cbFirstRow, cbEvenRows, cbLastRow, cbGridlinesX, cbDarkBackground})
    b->setGeometry(16, b->y(), left, std::max(17, b->sizeHint().height()));
  for (QCheckBox* b : {cbFirstCol, cbEvenCols, cbLastCol, cbGridlinesY})
    b->setGeometry(16 + left + 4, b->y(), right, std::max(17, b->sizeHint().height()));
  // The width gained over the form's, less what the options took. The options' right edge, 487 +
  // dx + options, thus stays 8 pixels from the client's right edge at any width.
  const int dx = width() - kWidth - grow, dy = height() - kHeight;
  gbColors->setGeometry(8, 8, 473 + dx, 204);
  HSColorMap->setGeometry(16, 24, 417 + dx, 167);
  tbValue->setGeometry(439 + dx, 16, 31, 185);
  gbOptions->setGeometry(487 + dx, 8, options, 204);
  gbPreview->setGeometry(8, 218, 842 + dx, 392 + dy);
  // Measured from the group box, so it must follow the group's new geometry.
  FPreviewEditor->setGeometry(16, 24, gbPreview->width() - 32, gbPreview->height() - 40);
  btnOk->setGeometry(694 + dx, 616 + dy, 75, 25);
  btnCancel->setGeometry(775 + dx, 616 + dy, 75, 25);
}

// The preview is filled on the first show only, so SetTable has to be called before it; showing
// the dialog again keeps the colour, the options and the preview as they were.
void TTableQuickDesignFrm::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  if (!FShown) FormShow();
  FShown = true;
}

// Without a table the preview keeps the one its editor already has. The closing UpdatePreview
// writes the scheme whether or not setting hue and saturation has called OnChange.
void TTableQuickDesignFrm::FormShow() {
  if (FTable) FPreviewEditor->SetTable(*FTable);
  FPreviewEditor->SetReadOnly(true);
  FPreviewEditor->SetPopupMenu(FPopupMenu);
  HSColorMap->SetHue(226);
  HSColorMap->SetSaturation(1);
  UpdatePreview();
}

void TTableQuickDesignFrm::tbValueChange() {
  // The top of the slider is full value: position 0 gives 1.0, 6 gives 0.75 and 24 gives 0. The
  // cast keeps the division from being done in integers.
  HSColorMap->SetValue(1.0 - double(tbValue->value()) / tbValue->maximum());
  UpdatePreview();
}

// Reads the colour and all boxes afresh, so every control can share this one handler.
// ApplyQuickDesign clears the style lists before writing, so the result depends on the current
// settings and not on the earlier ones.
void TTableQuickDesignFrm::UpdatePreview() {
  const ZColors::THSV c = HSColorMap->Color();
  TQuickDesignOptions o;
  o.FirstRow = cbFirstRow->isChecked();
  o.FirstCol = cbFirstCol->isChecked();
  o.EvenRows = cbEvenRows->isChecked();
  o.EvenCols = cbEvenCols->isChecked();
  o.LastRow = cbLastRow->isChecked();
  o.LastCol = cbLastCol->isChecked();
  o.GridlinesX = cbGridlinesX->isChecked();
  o.GridlinesY = cbGridlinesY->isChecked();
  o.DarkBackground = cbDarkBackground->isChecked();
  // Only a changed gridline state calls for new metrics; a mere change of colour needs no more
  // than the repaint below.
  if (ApplyQuickDesign(FPreviewEditor->Table(), THSV(c.hsvHue, c.hsvSaturation, c.hsvValue), o, &FScheme))
    FPreviewEditor->UpdateMetricsFromStyle();
  FPreviewEditor->viewport()->update();
}
