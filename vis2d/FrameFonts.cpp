// Font name, point size and the four styles cross over; nothing else differs between the two.
#include "FrameFonts.h"

#include <algorithm>

#include "QtText.h"

// Carries family, point size and four style flags between the engine's TFont and Qt's QFont, one
// function per direction; the way back starts from an existing TFont, which supplies the rest.
QFont ToQFont(const TFont& AFont) {
  QFont font(QStr(AFont.Name()));
  // Qt refuses point sizes below 1, so a zero or negative size becomes 1.
  font.setPointSize(std::max(1, AFont.Size()));
  font.setBold(AFont.HasStyle(TFontStyle::fsBold));
  font.setItalic(AFont.HasStyle(TFontStyle::fsItalic));
  font.setUnderline(AFont.HasStyle(TFontStyle::fsUnderline));
  font.setStrikeOut(AFont.HasStyle(TFontStyle::fsStrikeOut));
  return font;
}

TFont WithQFont(const TFont& ABase, const QFont& AFont) {
  TFont font;
  font.Assign(ABase);
  // Starting from zero clears base styles that AFont lacks.
  TFontStyles styles = 0;
  if (AFont.bold()) styles |= static_cast<TFontStyles>(TFontStyle::fsBold);
  if (AFont.italic()) styles |= static_cast<TFontStyles>(TFontStyle::fsItalic);
  if (AFont.underline()) styles |= static_cast<TFontStyles>(TFontStyle::fsUnderline);
  if (AFont.strikeOut()) styles |= static_cast<TFontStyles>(TFontStyle::fsStrikeOut);
  font.SetName(FromQStr(AFont.family()));
  // A QFont sized in pixels reports -1 here; the base's size then stays.
  if (AFont.pointSize() > 0) font.SetSize(AFont.pointSize());
  font.SetStyles(styles);
  return font;
}
