// Argument readers the screenshot drivers share: Booleans, #RRGGBB colours and integers. A value that does not
// read ends the driver with "<tool>: message" and exit code 1.
#pragma once

#include <QString>

#include <cstdio>
#include <cstdlib>

#include "QBSysColors.h"

// The driver's name in its messages; each driver sets it first thing in main.
inline const char* ShotToolName = "shot";

[[noreturn]] inline void Fail(const QString& AMessage) {
  std::fprintf(stderr, "%s: %s\n", ShotToolName, AMessage.toUtf8().constData());
  std::exit(1);
}

inline bool ParseBool(const QString& V) {
  if (V == "true" || V == "1") return true;
  if (V == "false" || V == "0") return false;
  Fail("not a Boolean: " + V);
}

inline TColor ParseColor(const QString& V) {
  bool ok = false;
  const uint32_t rgb = V.mid(1).toUInt(&ok, 16);
  if (!V.startsWith('#') || V.size() != 7 || !ok) Fail("not a #RRGGBB colour: " + V);
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

inline int ParseInt(const QString& V) {
  bool ok = false;
  const int r = V.toInt(&ok);
  if (!ok) Fail("not an integer: " + V);
  return r;
}
