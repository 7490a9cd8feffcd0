// TTextEditor: the character selection of F9: the look-alike set of the character before the caret, offered as
// 64 × 64 tiles (or a report) with Unicode names, code points and blocks; the chosen one replaces it.
#include <QDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "TextEditor.h"
#include "UnicodeData.h"
#include "ModalDialog.h"

namespace {
QIcon CharImage(char16_t AChar, const QFont& AFont) {
  QImage image(64, 64, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  QFont f = AFont;
  f.setPixelSize(64);
  p.setFont(f);
  p.setPen(Qt::black);
  p.drawText(image.rect(), Qt::AlignCenter | Qt::TextSingleLine, QString(QChar(AChar)));
  p.end();
  return QIcon(QPixmap::fromImage(image));
}

// The list of the dialog: Enter takes the current item like a double click.
class TCharSelectionList : public QTreeWidget {
 public:
  std::function<void()> OnChoose;

 protected:
  void keyPressEvent(QKeyEvent* AEvent) override {
    if ((AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) && OnChoose) return OnChoose();
    QTreeWidget::keyPressEvent(AEvent);
  }
};
}  // namespace

void TTextEditor::ShowCharSelection() {
  const int32_t group = LookAlikeGroup(GetCharBeforeCaret());
  if (group < 0) return;
  const String chars = LookAlikeChars(group);

  QDialog form(this, Qt::Tool);
  form.setWindowTitle("Character Selection");
  form.resize(600, 400);
  const QPoint centre = mapToGlobal(viewport()->geometry().center());
  form.move(centre - QPoint(form.width() / 2, form.height() / 2));
  auto* layout = new QVBoxLayout(&form);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* list = new TCharSelectionList();
  list->setObjectName("CharSelectionList");
  layout->addWidget(list);
  list->setColumnCount(3);
  list->setHeaderLabels({"Description", "Codepoint", "Block"});
  list->setColumnWidth(0, 200);
  list->setColumnWidth(1, 75);
  list->setColumnWidth(2, 200);
  list->setRootIsDecorated(false);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setIconSize(QSize(64, 64));
  list->setSortingEnabled(false);
  for (char16_t c : chars) {
    auto* item = new QTreeWidgetItem();
    const QString name = QString::fromStdU16String(UCD.GetChrName(c));
    const QString code = QString::fromStdU16String(UCD.GetChrCodepointStr(c));
    const QString block = QString::fromStdU16String(UCD.GetChrBlock(c));
    item->setIcon(0, CharImage(c, FFont));
    item->setText(1, code);
    item->setText(2, block);
    // Tiles: the name with the code point and the block on two lines below it, one column.
    if (FMultiCharReportView) item->setText(0, name);
    else item->setText(0, name + "\n" + code + "\n" + block);
    list->addTopLevelItem(item);
  }
  if (!FMultiCharReportView) {
    list->setColumnHidden(1, true);
    list->setColumnHidden(2, true);
    list->setHeaderHidden(true);
  }
  if (list->topLevelItemCount() > 0) list->setCurrentItem(list->topLevelItem(0));

  char32_t chosen = 0;
  auto choose = [&] {
    const QTreeWidgetItem* item = list->currentItem();
    if (!item) return;
    const QString code = item->text(1);
    if (code.startsWith("U+")) {
      bool ok = false;
      const uint v = code.mid(2).toUInt(&ok, 16);
      if (ok) chosen = v;
    }
    form.accept();
  };
  list->OnChoose = choose;
  connect(list, &QTreeWidget::itemDoubleClicked, &form, [&](QTreeWidgetItem*, int) { choose(); });
  list->setFocus();
  if (ShowModal(form) == QDialog::Accepted && chosen != 0 && chosen <= 0xFFFF) {
    Backspace(false);
    InsertChar(static_cast<char16_t>(chosen), false);
  }
}
