// The font combo box.
#include "FontCombobox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCollator>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

namespace {
// Each item in its own typeface, filled in the highlight or window colour, one line, vertically centred.
class TFontItemDelegate : public QStyledItemDelegate {
 public:
  explicit TFontItemDelegate(TFontCombobox* ACombo) : QStyledItemDelegate(ACombo), FCombo(ACombo) {}

  void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
    const bool selected = AOption.state & QStyle::State_Selected;
    const QPalette& pal = AOption.palette;
    APainter->fillRect(AOption.rect, selected ? pal.highlight() : pal.base());
    APainter->setFont(FCombo->ItemFont(AIndex.row()));
    APainter->setPen(selected ? pal.highlightedText().color() : pal.text().color());
    APainter->drawText(AOption.rect, Qt::TextSingleLine | Qt::AlignVCenter | Qt::AlignLeft,
                       AIndex.data(Qt::DisplayRole).toString());
  }

  // The outline metrics' ascent, descent and line gap, and 4 pixels more.
  QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
    const QFontMetrics fm(FCombo->ItemFont(AIndex.row()));
    return QSize(fm.horizontalAdvance(AIndex.data(Qt::DisplayRole).toString()) + 4,
                 fm.ascent() + fm.descent() + fm.leading() + 4);
  }

 private:
  TFontCombobox* FCombo;
};
}  // namespace

QString TFontCombobox::PlainFamilyName(const QString& AListed) {
  const qsizetype bracket = AListed.lastIndexOf(QStringLiteral(" ["));
  return bracket > 0 && AListed.endsWith(']') ? AListed.left(bracket) : AListed;
}

TFontCombobox::TFontCombobox(QWidget* AParent) : QComboBox(AParent) {
  BuildFontList();
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setItemDelegate(new TFontItemDelegate(this));
  setMaxVisibleItems(20);
  // The drop-down is at least one and a half times as wide as a long family name at the items' size.
  QFont f = font();
  f.setPointSize(ItemPointSize());
  const double w = QFontMetrics(f).horizontalAdvance("Arial Unicode MS Extra 2");
  view()->setMinimumWidth(static_cast<int>(std::nearbyint(1.5 * w)));
}

void TFontCombobox::BuildFontList() {
  FFonts.clear();
  QStringList seen;
  for (const QString& listed : QFontDatabase::families()) {
    // Vertical-writing variants and repeats of one family are left out; a family several foundries make is listed
    // once under its plain name, which is what a style names.
    const QString family = PlainFamilyName(listed);
    if (family.isEmpty() || family.startsWith('@') || seen.contains(family)) continue;
    seen << family;
    // An alias ("Monospace") resolves to another family: it is no family of its own.
    if (QFontInfo(QFont(family)).family().compare(family, Qt::CaseInsensitive) != 0) continue;
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(listed);
    FFonts.push_back(TFontEntry{family, systems.contains(QFontDatabase::Symbol)});
  }
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::stable_sort(FFonts.begin(), FFonts.end(),
                   [&](const TFontEntry& A, const TFontEntry& B) { return collator.compare(A.Name, B.Name) < 0; });
}

void TFontCombobox::LoadItems() {
  const QString text = currentText();
  const QSignalBlocker block(this);
  clear();
  for (const TFontEntry& e : FFonts) addItem(e.Name);
  setCurrentIndex(-1);
  setEditText(text);
}

int TFontCombobox::ItemPointSize() const { return std::max(font().pointSize(), 14); }

QFont TFontCombobox::ItemFont(int AIndex) const {
  QFont f = font();
  if (AIndex >= 0 && size_t(AIndex) < FFonts.size() && !FFonts[AIndex].Symbol) {
    f.setFamily(FFonts[AIndex].Name);
    f.setPointSize(ItemPointSize());
  }
  return f;
}
