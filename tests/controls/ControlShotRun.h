// Runs tools/controlshot as a new user would (96 pixels per inch, no settings of an earlier run) on the X display
// of ./test.sh and reads the PNG it writes; an empty image when it does not finish.
#pragma once

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "QBTestPaths.h"

inline QImage RunControlShot(const QStringList& AArguments) {
  QTemporaryDir dir;
  const QString png = dir.filePath("shot.png");
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("QT_FONT_DPI", "96");
  env.remove("QT_SCALE_FACTOR");
  env.remove("LC_ALL");
  // A new user: no settings of an earlier run.
  QTemporaryDir home;
  env.insert("HOME", home.path());
  env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
  env.insert("XDG_DATA_HOME", home.filePath(".local/share"));
  p.setProcessEnvironment(env);
  p.start(QBBuildPath(QB_CONTROLSHOT), AArguments + QStringList{"-o", png});
  if (!p.waitForFinished(30000)) return QImage();
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QImage(png);
}
