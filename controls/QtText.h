// The controls' meeting point of the system's UTF-16 strings and colours with Qt's.
#pragma once

#include <QColor>
#include <QString>

#include "QBString.h"
#include "QBSysColors.h"

inline QString QStr(StringView AText) {
  return QString::fromUtf16(AText.data(), static_cast<qsizetype>(AText.size()));
}
inline String FromQStr(const QString& AText) { return AText.toStdU16String(); }

// System-colour values become the colour they stand for.
inline QColor ToQColor(TColor AColor) {
  const TColor c = ColorToRGB(AColor);
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
inline TColor FromQColor(const QColor& AColor) {
  return static_cast<TColor>(AColor.red()) | (static_cast<TColor>(AColor.green()) << 8) |
         (static_cast<TColor>(AColor.blue()) << 16);
}
