// The font combo box: the installed font families, each name drawn in its own typeface, above a field in which a
// family name may also be typed.
#pragma once

#include <QComboBox>
#include <QStringList>

#include <vector>

class TFontCombobox : public QComboBox {
  Q_OBJECT
 public:
  // One family and whether it is a symbol font (drawn and measured in the control's own font).
  struct TFontEntry {
    QString Name;
    bool Symbol = false;
  };

  // Builds the font list once; the items stay empty until LoadItems.
  explicit TFontCombobox(QWidget* AParent = nullptr);

  // The items become a copy of the font list.
  void LoadItems();
  const std::vector<TFontEntry>& Fonts() const { return FFonts; }
  // The size list items are drawn in: the control's font size, at least 14 points.
  int ItemPointSize() const;
  // The font an item is drawn and measured in.
  QFont ItemFont(int AIndex) const;
  // The family of a name as the font database lists it, "Family [Foundry]" when several foundries make it.
  static QString PlainFamilyName(const QString& AListed);

 private:
  std::vector<TFontEntry> FFonts;

  void BuildFontList();
};
