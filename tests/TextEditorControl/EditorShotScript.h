// The fixture of the suites that drive tools/editorshot with a script on the X display, as a user would.
#pragma once

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "QBTestPaths.h"

class EditorShotScript : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "no X display (./test.sh provides one)";
  }
  QTemporaryDir Dir;
  // Runs the script; the shot in Image, standard output returned.
  QString Run(const QString& AScript) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("LC_ALL");
    p.setProcessEnvironment(env);
    p.start(QBBuildPath(QB_EDITORSHOT), {"--size", "400x200", "--script", "-", "-o", Dir.filePath("shot.png")});
    p.write(AScript.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(30000)) return QString();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    Image = QImage(Dir.filePath("shot.png"));
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  QRgb Pixel(int X, int Y) { return Image.pixel(X, Y) & 0xFFFFFF; }
  QImage Image;
};
