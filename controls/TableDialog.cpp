// The table dialog's building and sizing rules, its painting, icon, beep and clipboard text.
#include "TableDialog.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

#include "ClientDefs.h"
#include "QBClipboardText.h"
#include "QtText.h"
#include "TaskDialog.h"
#include "ModalDialog.h"

namespace {
// Builds and shows a modal dialog with a two-column list of names and values, an optional icon and
// title, and a row of buttons. The ShowTable overloads end in the one that calls BuildTable and
// runs the form. BuildTable creates the controls, measures the texts, then settles the window size
// and after it the column widths, since each step reads sizes left by the one before. The form
// itself paints the background, icon and title, and handles keys. Pixel constants go through S for
// the screen's scale.
int32_t S(int32_t AValue) { return DpiScale(AValue); }

constexpr TColor HeadingColor = 0x993300;
constexpr TColor RuleColor = 0xDFDFDF;

// The standard icon's identifier by dialog type; 0 for none.
int32_t IconKindOf(TMsgDlgType AType) {
  switch (AType) {
    case mtWarning: return 32515;
    case mtError: return 32513;
    case mtInformation: return 32516;
    case mtConfirmation: return 32514;
    default: return 0;
  }
}

QStyle::StandardPixmap StandardIcon(int32_t AIconKind) {
  switch (AIconKind) {
    case 32515: return QStyle::SP_MessageBoxWarning;
    case 32513: return QStyle::SP_MessageBoxCritical;
    case 32514: return QStyle::SP_MessageBoxQuestion;
    default: return QStyle::SP_MessageBoxInformation;
  }
}

// A plain list whose row height can be read before it is shown.
class TTableList : public QTreeWidget {
 public:
  using QTreeWidget::QTreeWidget;
  // Needs at least one row; the list has uniform row heights, so the first row speaks for the
  // rest.
  int32_t RowHeight() const { return topLevelItemCount() ? rowHeight(indexFromItem(topLevelItem(0))) : 0; }
};
}  // namespace

// Used both for painting the title and for measuring it in BuildTable, so the computed width fits
// the drawn text. Without either family the application's font stays.
QFont HeadingFont() {
  QFont f = QApplication::font();
  const QStringList families = QFontDatabase::families();
  if (families.contains("Segoe UI")) f.setFamily("Segoe UI");
  else if (families.contains("Tahoma")) f.setFamily("Tahoma");
  f.setPointSize(12);
  return f;
}

TTableDialogForm::TTableDialogForm(QWidget* AOwner) : QDialog(AOwner) {
  QFont f = font();
  if (QFontDatabase::families().contains("Segoe UI")) f.setFamily("Segoe UI");
  f.setPointSize(9);
  setFont(f);
}

// Gives "A", tab, "1", line break, "B", tab, "2" for two rows, with no break at the end; without a
// list the text is empty.
String TTableDialogForm::RowsText() const {
  String text;
  const QTreeWidget* list = FData.ListView;
  for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
    if (i > 0) text += u"\r\n";
    const QTreeWidgetItem* item = list->topLevelItem(i);
    text += FromQStr(item->text(0)) + u'\t' + FromQStr(item->text(1));
  }
  return text;
}

void TTableDialogForm::CopyRows() const { SetClipboardText(RowsText()); }

// Closing by the title bar arrives here through QDialog, and so ends with mrCancel whatever
// buttons exist.
void TTableDialogForm::reject() { done(mrCancel); }

void TTableDialogForm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The 41 units are the button height 25 plus 8 below and 8 above: in a form 480 high at scale 1
  // the rule is at 439 and the buttons start at 447.
  const int32_t rule = height() - S(41);
  p.fillRect(0, 0, width(), rule, Qt::white);
  p.fillRect(0, rule, width(), 1, ToQColor(RuleColor));
  if (!FData.Icon.isNull()) p.drawPixmap(QRect(S(8), S(8), S(32), S(32)), FData.Icon);
  if (!FData.Title.empty()) {
    // A QRect made from two points includes both corners, hence the -1 on the right and bottom.
    const QRect r(QPoint(FData.IconKind ? S(48) : S(8), S(8)), QPoint(width() - S(8) - 1, S(40) - 1));
    p.setFont(HeadingFont());
    p.setPen(ToQColor(HeadingColor));
    p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
               p.fontMetrics().elidedText(QStr(FData.Title), Qt::ElideRight, r.width()));
  }
}

void TTableDialogForm::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  // The icon is fetched once, at the first showing; until then it is null and paintEvent leaves it
  // out.
  if (FIconLoaded) return;
  FIconLoaded = true;
  if (FData.IconKind) FData.Icon = style()->standardIcon(StandardIcon(FData.IconKind), nullptr, this).pixmap(S(32), S(32));
}

void TTableDialogForm::keyPressEvent(QKeyEvent* AEvent) {
  if (AEvent->key() == Qt::Key_Escape && AEvent->modifiers() == Qt::NoModifier) {
    // Escape means the cancel button; without one it does nothing.
    if (FCancelButton) FCancelButton->click();
    return;
  }
  if (AEvent->key() == Qt::Key_C && AEvent->modifiers() == Qt::ControlModifier) return CopyRows();
  QDialog::keyPressEvent(AEvent);
}

// The form sees Ctrl+C before the list and the buttons do.
bool TTableDialogForm::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AEvent->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(AEvent);
    if (key->key() == Qt::Key_C && key->modifiers() == Qt::ControlModifier) {
      CopyRows();
      // Consuming the key keeps the list from its own copy, which would put only the current cell
      // on the clipboard.
      return true;
    }
  }
  return QDialog::eventFilter(AWatched, AEvent);
}

void TTableDialogForm::resizeEvent(QResizeEvent* AEvent) {
  QDialog::resizeEvent(AEvent);
  PlaceControls();
}

// The list is anchored on all sides, the buttons right and bottom.
void TTableDialogForm::PlaceControls() {
  const int32_t nb = static_cast<int32_t>(FButtons.size());
  for (int32_t i = 0; i < nb; ++i) {
    QPushButton* b = FButtons[i];
    // Counts from the right edge and relies on equal button widths: with width 640 and two buttons
    // of 75, the left edges are 474 and 557, leaving 8 at the right.
    b->move(width() - (S(8) + b->width()) * (nb - i), height() - b->height() - S(8));
  }
  // The list is null until BuildTable has made it.
  if (QTreeWidget* list = FData.ListView) {
    const QRect g = list->geometry();
    list->resize(std::max(0, width() - FListRight - g.left()), std::max(0, height() - FListBottom - g.top()));
  }
}

std::unique_ptr<TTableDialogForm> TTableDialog::BuildTable(
    QWidget* AOwner, StringView ACaption, StringView ATitle, const std::vector<String>& ANames,
    const std::vector<String>& AValues, const std::vector<int32_t>& AButtonTypes,
    const std::vector<String>& AButtonLabels, int32_t ADefaultButton, int32_t ACancelButton, TMsgDlgType ADialogType,
    int32_t AWidth, int32_t AHeight) {
  if (ANames.size() != AValues.size()) throw Exception(u"The lengths of the columns don't match.");
  if (AButtonTypes.size() != AButtonLabels.size()) throw Exception(u"The lengths of the button arrays don't match.");

  auto form = std::make_unique<TTableDialogForm>(AOwner);
  TTableDialogForm& f = *form;
  TTableDialogForm::TFormData& data = f.FData;
  f.setWindowTitle(QStr(ACaption));
  // A size of 0 asks for automatic sizing; 640 by 480 is then only the starting size that the
  // measuring below corrects.
  f.resize(S(AWidth ? AWidth : 640), S(AHeight ? AHeight : 480));
  data.IconKind = IconKindOf(ADialogType);
  data.Title = String(ATitle);
  const bool icon = data.IconKind != 0, heading = !data.Title.empty();

  const int32_t nb = static_cast<int32_t>(AButtonTypes.size());
  for (int32_t i = 0; i < nb; ++i) {
    auto* b = new QPushButton(QStr(AButtonLabels[i]), &f);
    const int32_t result = AButtonTypes[i];
    b->setDefault(result == ADefaultButton);
    // With auto-default off, moving the focus to another button does not change which one Enter
    // presses.
    b->setAutoDefault(false);
    // The first button with the cancel result becomes the one Escape clicks.
    if (result == ACancelButton && !f.FCancelButton) f.FCancelButton = b;
    b->resize(S(75), S(25));
    QObject::connect(b, &QPushButton::clicked, &f, [&f, result] {
      // A button with mrNone leaves the dialog open.
      if (result != mrNone) f.done(result);
    });
    b->installEventFilter(&f);
    f.FButtons.push_back(b);
  }

  // The form is the parent of the list and the buttons and deletes them; the pointers kept in the
  // form's data do not own them.
  auto* list = new TTableList(&f);
  data.ListView = list;
  list->setFrameShape(QFrame::NoFrame);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setHeaderHidden(true);
  list->setColumnCount(2);
  list->installEventFilter(&f);
  const int32_t left = S(8) + (icon ? S(40) : 0);
  const int32_t top = heading ? S(48) : S(8);
  // At 640 by 480 with icon and heading the list starts at 48, 48 and is 584 by 387, so it ends at
  // 435, just above the rule at 439.
  list->setGeometry(left, top, f.width() - S(16) - (icon ? S(40) : 0),
                    f.height() - (heading ? S(68) : S(28)) - S(25));
  // These margins are what PlaceControls keeps at later sizes, so they are taken before any
  // resizing.
  f.FListRight = f.width() - list->geometry().right() - 1;
  f.FListBottom = f.height() - list->geometry().bottom() - 1;
  f.PlaceControls();
  // Room kept free beside the columns for a vertical scroll bar.
  const int32_t sw = f.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) + S(2);
  auto clientWidth = [list] { return list->width() - 2 * list->frameWidth(); };
  list->header()->resizeSection(0, std::min(S(150), clientWidth() / 2));
  list->header()->resizeSection(1, clientWidth() - list->header()->sectionSize(0) - sw);

  int32_t wn = 0, wv = 0;
  const QFontMetrics metrics(list->font());
  list->setUpdatesEnabled(false);
  for (size_t i = 0; i < ANames.size(); ++i) {
    auto* item = new QTreeWidgetItem(list, QStringList{QStr(ANames[i]), QStr(AValues[i])});
    (void)item;
    // Three extra letters are measured with each text as padding.
    wn = std::max(wn, static_cast<int32_t>(metrics.horizontalAdvance("XXI" + QStr(ANames[i]))));
    wv = std::max(wv, static_cast<int32_t>(metrics.horizontalAdvance("XXI" + QStr(AValues[i]))));
  }
  list->setUpdatesEnabled(true);
  const int32_t ih = list->RowHeight();

  if (AWidth == 0) {
    int32_t E = S(300);
    if (heading) {
      const int32_t titleWidth = QFontMetrics(HeadingFont()).horizontalAdvance(QStr(data.Title));
      E = std::max(S(300), std::min(S(800), S(8) + (icon ? S(40) : 0) + titleWidth + S(16)));
    }
    // The lower bound must hold all buttons with their gaps: three need 225 + 32 = 257.
    E = std::max(E, S(75) * nb + S(8) * (nb + 1));
    const int32_t K = std::max(wn, wv);
    // The narrower column counts for at least a fifth of the wider one. With wn 120, wv 400, sw 20
    // and side margins of 16, the width becomes 16 + 400 + 120 + 20 = 556.
    const int32_t L = std::max(std::min(wn, wv), K / 5);
    // The buttons' room wins over the upper bound when they need more.
    f.resize(std::max(E, std::min(f.width() - list->width() + K + L + sw, S(800))), f.height());
  }
  if (AHeight == 0) {
    const int32_t rows = static_cast<int32_t>(ANames.size());
    // The list still has its old height here, so the difference is the space around it. With 53
    // around it and ten rows of 20, the height is 53 + 11 * 20 = 273, one row to spare.
    f.resize(f.width(), std::clamp(f.height() - list->height() + (rows + 1) * ih, S(100), S(600)));
  }
  // A hidden widget gets its resize event only when shown, so the list is fitted by hand before
  // its width is read below.
  f.PlaceControls();

  const int32_t lcw = clientWidth();
  const int32_t v = lcw - sw;
  const int32_t wn12 = static_cast<int32_t>(std::nearbyint(1.2 * wn));
  // The name column gets a fifth more if it stays under half and the values still fit. For v 520,
  // wn 120 and wv 400, 144 + 400 is too much and 120 stays.
  if (wn12 < v / 2 && wn12 + wv < v) wn = wn12;
  // Two columns that both want more than half share the width equally.
  if (v / 2 < wn && v / 2 < wv) wn = v / 2;
  // A name column over two thirds is also cut to half when the values need more than a third: v
  // 600, wn 450 and wv 250 give 300.
  if ((2 * v) / 3 < wn && v / 3 < wv) wn = v / 2;
  const int32_t nameWidth = std::clamp(wn, lcw / 6, std::max(lcw / 6, (3 * lcw) / 4));
  list->header()->resizeSection(0, nameWidth);
  list->header()->resizeSection(1, lcw - nameWidth - sw);
  // The column widths were worked out for this size, so the user cannot change it.
  f.setFixedSize(f.size());

  for (QPushButton* b : f.FButtons)
    if (b->isDefault()) {
      b->setFocus();
      break;
    }
  return form;
}

int32_t TTableDialog::ShowTable(QWidget* AOwner, StringView ACaption, StringView ATitle,
                                const std::vector<String>& ANames, const std::vector<String>& AValues,
                                const std::vector<int32_t>& AButtonTypes, const std::vector<String>& AButtonLabels,
                                int32_t ADefaultButton, int32_t ACancelButton, TMsgDlgType ADialogType, int32_t AWidth,
                                int32_t AHeight) {
  std::unique_ptr<TTableDialogForm> form = BuildTable(AOwner, ACaption, ATitle, ANames, AValues, AButtonTypes,
                                                      AButtonLabels, ADefaultButton, ACancelButton, ADialogType,
                                                      AWidth, AHeight);
  // Only mtCustom opens silently.
  if (ADialogType != mtCustom) QApplication::beep();
  return ShowModal(*form);
}

int32_t TTableDialog::ShowTable(QWidget* AOwner, StringView ACaption, StringView ATitle,
                                const std::vector<String>& ANames, const std::vector<String>& AValues,
                                TMsgDlgType ADialogType, int32_t AWidth, int32_t AHeight) {
  // The single button is both default and cancel, so Enter and Escape both return mrOk.
  return ShowTable(AOwner, ACaption, ATitle, ANames, AValues, {mrOk}, {u"OK"}, mrOk, mrOk, ADialogType, AWidth,
                   AHeight);
}

int32_t TTableDialog::ShowTable(QWidget* AOwner, StringView ACaption, const std::vector<String>& ANames,
                                const std::vector<String>& AValues, TMsgDlgType ADialogType, int32_t AWidth,
                                int32_t AHeight) {
  // The empty title leaves out the heading, and the list starts higher.
  return ShowTable(AOwner, ACaption, u"", ANames, AValues, ADialogType, AWidth, AHeight);
}
