// The table design dialog.
#include "TableDesignWin.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include "ColorContainer.h"
#include "QtText.h"
#include "ScrollBoxEx.h"
#include "TableStyleDialogWin.h"
#include "TextEditor.h"

namespace {
// Builds the dialog in which a table's design is edited, and carries the values between its
// widgets and a working state. The constructor only lays out the widgets; the first show loads the
// table into the state and from there into the widgets. The "..." buttons change the state's
// layers alone, so the table stays as it was until OK or Apply runs ApplyChanges, which collects
// the fields into the state, writes it to the table and then notifies the host.
QLineEdit* DigitsEdit(const QString& AName, const QString& AText) {
  auto* e = new QLineEdit(AText);
  e->setObjectName(AName);
  // Accepts an empty field or up to three digits, so typing can give 0 to 999 at most. The
  // validator restricts typing only: setText in FormShow can still show a longer value from the
  // table.
  e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), e));
  e->setMaximumWidth(60);
  return e;
}

TColorContainer* Swatch(const QString& AName) {
  auto* c = new TColorContainer;
  c->setObjectName(AName);
  c->SetInteractive(true);
  c->SetColor(0x000000);
  c->setMinimumSize(80, 23);
  return c;
}

// The buddy lets the "&" letter of the caption move the focus to the control, so the control has
// to exist before its label.
QLabel* Label(const QString& ACaption, QWidget* ABuddy) {
  auto* l = new QLabel(ACaption);
  l->setBuddy(ABuddy);
  return l;
}
}  // namespace

// Widgets are created without a parent and get one when their layout is installed. No table is
// needed yet: the values set here stand only until FormShow replaces them.
TTableDesignFrm::TTableDesignFrm(QWidget* AOwner) : QDialog(AOwner) {
  InstallDialogFontSubstitutes();
  setWindowTitle("Table Design");
  // Done before the dialog is shown, because changing the flags of a visible widget hides it.
  setWindowFlags((windowFlags() | Qt::WindowMaximizeButtonHint) & ~Qt::WindowMinimizeButtonHint);
  QFont f("Segoe UI");
  f.setPointSize(8);
  setFont(f);
  // The platform's minimum of 512 × 604 counts the window's frame; this is its client part.
  setMinimumSize(496, 566);
  resize(642, 566);

  ccBorderColor = Swatch("ccBorderColor");
  eBorderWidth = DigitsEdit("eBorderWidth", "1");
  auto* border = new QGroupBox("Outer border");
  auto* bl = new QGridLayout(border);
  bl->addWidget(Label("&Colour:", ccBorderColor), 0, 0);
  bl->addWidget(ccBorderColor, 0, 1);
  bl->addWidget(Label("&Width:", eBorderWidth), 1, 0);
  bl->addWidget(eBorderWidth, 1, 1);

  ccGridColorX = Swatch("ccGridColorX");
  ccGridColorY = Swatch("ccGridColorY");
  eGridWidthX = DigitsEdit("eGridWidthX", "1");
  eGridWidthY = DigitsEdit("eGridWidthY", "1");
  auto* grid = new QGroupBox("Internal grid");
  auto* gl = new QGridLayout(grid);
  // The X column edits the horizontal-grid attributes, the Y column the vertical-grid ones.
  gl->addWidget(Label("&X", ccGridColorX), 0, 1);
  gl->addWidget(Label("&Y", ccGridColorY), 0, 2);
  gl->addWidget(Label("C&olour:", ccGridColorX), 1, 0);
  gl->addWidget(ccGridColorX, 1, 1);
  gl->addWidget(ccGridColorY, 1, 2);
  gl->addWidget(Label("Wi&dth:", eGridWidthX), 2, 0);
  gl->addWidget(eGridWidthX, 2, 1);
  gl->addWidget(eGridWidthY, 2, 2);

  eCellWidth = DigitsEdit("eCellWidth", "100");
  eCellHeight = DigitsEdit("eCellHeight", "32");
  auto* cell = new QGroupBox("Default cell size");
  auto* cl = new QGridLayout(cell);
  cl->addWidget(Label("Wid&th:", eCellWidth), 0, 0);
  cl->addWidget(eCellWidth, 0, 1);
  cl->addWidget(Label("&Height:", eCellHeight), 1, 0);
  cl->addWidget(eCellHeight, 1, 1);

  teColWidths = new TTextEditor;
  teColWidths->setObjectName("teColWidths");
  teColWidths->SetNumbersOnly(true);
  teColWidths->SetWantTab(false);
  teColWidths->SetCaretAfterEOL(false);
  teColWidths->SetListBoxMode(false);
  teColWidths->SetMultiCharSelect(false);
  QFont mono("DejaVu Sans Mono");
  mono.setPointSize(8);
  teColWidths->SetFont(mono);
  teColWidths->SetFallbackFonts({"Arial Unicode MS", "Lucida Sans Unicode", "DejaVu Sans Mono", "Consolas", "Segoe UI"});
  auto* widths = new QGroupBox("Colu&mn width");
  auto* wl = new QVBoxLayout(widths);
  wl->addWidget(teColWidths);

  auto* left = new QVBoxLayout;
  left->addWidget(border);
  left->addWidget(grid);
  left->addWidget(cell);
  left->addWidget(widths, 1);

  // The nine layers, each a label, a "..." button and the list's text below them.
  static const char* const captions[kDesignLayerCount] = {"&Base style:", "&First row:",    "F&irst column:",
                                                          "&Last row:",   "Last col&umn:",  "&Even rows:",
                                                          "E&ven columns:", "Odd row&s:",   "Odd colum&ns:"};
  // Like the captions and the memo names, indexed by TDesignLayer; a change in the enum's order
  // has to be made in all three arrays.
  static const char* const buttons[kDesignLayerCount] = {"btnBasicStyle", "btnFirstRow", "btnFirstCol",
                                                         "btnLastRow",    "btnLastCol",  "btnEvenRows",
                                                         "btnEvenCols",   "btnOddRows",  "btnOddCols"};
  static const char* const memos[kDesignLayerCount] = {"mBaseStyle",     "mFirstRowStyle", "mFirstColStyle",
                                                       "mLastRowStyle",  "mLastColStyle",  "mEvenRowsStyle",
                                                       "mEvenColsStyle", "mOddRowsStyle",  "mOddColsStyle"};
  auto* box = new TScrollBoxEx;
  box->setObjectName("sbCellStyles");
  // The rows take the width of the viewport, so long style texts wrap in their memos and no
  // horizontal scroll bar is needed.
  box->setWidgetResizable(true);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* rows = new QWidget;
  auto* rl = new QVBoxLayout(rows);
  for (int i = 0; i < kDesignLayerCount; ++i) {
    auto* button = new QToolButton;
    button->setObjectName(buttons[i]);
    button->setText("...");
    auto* label = new QLabel(captions[i]);
    QFont lf("Segoe UI");
    lf.setPointSize(12);
    label->setFont(lf);
    // Besides the shortcut, EditStyle relies on this link to find the row's label from the clicked
    // button.
    label->setBuddy(button);
    FLayerLabels[i] = label;
    auto* memo = new QLabel;
    memo->setObjectName(memos[i]);
    memo->setWordWrap(true);
    memo->setFixedHeight(46);
    memo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    memo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FMemos[i] = memo;
    auto* head = new QHBoxLayout;
    head->addWidget(label, 1);
    head->addWidget(button);
    rl->addLayout(head);
    rl->addWidget(memo);
    const auto layer = static_cast<TDesignLayer>(i);
    // The button and layer are captured by value, as both are locals of one loop pass. The memo is
    // rewritten only when the style dialog was accepted; after a cancel it keeps its text.
    connect(button, &QToolButton::clicked, this, [this, button, layer] {
      if (EditStyle(button, layer)) FMemos[layer]->setText(QStr(FState.Layers[layer].ToString()));
    });
  }
  rl->addStretch(1);
  box->setWidget(rows);
  auto* styles = new QGroupBox("Cell styles");
  auto* sl = new QVBoxLayout(styles);
  sl->addWidget(box);

  auto* top = new QHBoxLayout;
  top->addLayout(left, 1);
  top->addWidget(styles, 1);

  auto* ok = new QPushButton("OK");
  ok->setObjectName("btnOk");
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel");
  cancel->setObjectName("btnCancel");
  auto* apply = new QPushButton("&Apply");
  apply->setObjectName("btnApply");
  // The table is written before the dialog closes. Cancel only closes it, so what an earlier Apply
  // wrote stays in the table.
  connect(ok, &QPushButton::clicked, this, [this] {
    ApplyChanges();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(apply, &QPushButton::clicked, this, &TTableDesignFrm::ApplyChanges);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(ok);
  bottom->addWidget(cancel);
  bottom->addWidget(apply);

  auto* all = new QVBoxLayout(this);
  all->addLayout(top, 1);
  all->addLayout(bottom);
}

void TTableDesignFrm::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  // A dialog can be shown more than once, for example after being hidden; loading only the first
  // time keeps the user's unsaved edits.
  if (!FLoaded) FormShow();
  FLoaded = true;
}

void TTableDesignFrm::FormShow() {
  if (!FTable) return;
  FState = LoadDesign(*FTable);
  ccBorderColor->SetColor(FState.BorderColor);
  ccGridColorX->SetColor(FState.GridColorX);
  ccGridColorY->SetColor(FState.GridColorY);
  eBorderWidth->setText(QStr(FState.BorderWidth));
  eGridWidthX->setText(QStr(FState.GridWidthX));
  eGridWidthY->setText(QStr(FState.GridWidthY));
  eCellWidth->setText(QStr(FState.CellWidth));
  eCellHeight->setText(QStr(FState.CellHeight));
  if (FTable->Height() >= 1) {
    // One line per column, empty ones included (added lines would fill a single empty line instead).
    String lines;
    // The separator goes before every line but the first: the widths "50", "" and "80" become
    // "50\r\n\r\n80", which is three lines, so line i stays with column i.
    for (size_t i = 0; i < FState.ColWidths.size(); ++i) lines += (i ? u"\r\n" : u"") + FState.ColWidths[i];
    teColWidths->BeginVisualUpdate();
    teColWidths->SetPlainText(lines);
    teColWidths->EndVisualUpdate(true);
  }
  for (int i = 0; i < kDesignLayerCount; ++i) FMemos[i]->setText(QStr(FState.Layers[i].ToString()));
}

void TTableDesignFrm::ApplyChanges() {
  if (!FTable) return;
  FState.BorderColor = ccBorderColor->Color();
  FState.GridColorX = ccGridColorX->Color();
  FState.GridColorY = ccGridColorY->Color();
  // The texts are taken as typed, without parsing; an emptied field reaches ApplyDesign as an
  // empty string.
  FState.BorderWidth = FromQStr(eBorderWidth->text());
  FState.GridWidthX = FromQStr(eGridWidthX->text());
  FState.GridWidthY = FromQStr(eGridWidthY->text());
  FState.CellWidth = FromQStr(eCellWidth->text());
  FState.CellHeight = FromQStr(eCellHeight->text());
  // Emptied first, since a second Apply would otherwise append its lines after the old ones and
  // the new widths would never be reached.
  FState.ColWidths.clear();
  for (int32_t i = 0; i < teColWidths->LineCount(); ++i) FState.ColWidths.push_back(teColWidths->GetLine(i));
  ApplyDesign(*FTable, FState);
  // Runs for OK as well as Apply, when the table already holds the new design and the dialog is
  // still open.
  if (OnApply) OnApply(*this);
}

// The title comes from the label whose buddy is the clicked button, so "F&irst column:" opens a
// dialog titled "First column".
bool TTableDesignFrm::EditStyle(QToolButton* ASender, TDesignLayer ALayer) {
  String title;
  for (QLabel* l : FLayerLabels)
    if (l->buddy() == ASender) title = StyleDialogTitle(FromQStr(l->text()));
  return ExecuteStyleDialog(this, title, FState.Layers[ALayer]);
}
