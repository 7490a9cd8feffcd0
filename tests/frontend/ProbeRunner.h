// Runs qbfe-probe on the X display with a script on its standard input, from a fresh home (its settings below
// ".config" there). Its output lines and error output, or none and exit code -1 when it outlives 90 s.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include "QBTestPaths.h"

struct TProbeRun {
  int ExitCode = -1;
  QStringList Lines;
  QByteArray Errors;
};

// AArgs are the probe's own arguments.
inline TProbeRun RunProbeScript(const QByteArray& AScript, const QString& AHome, const QStringList& AArgs = {}) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("LIBGL_ALWAYS_SOFTWARE", "1");
  env.insert("HOME", AHome);
  env.insert("XDG_CONFIG_HOME", AHome + "/.config");
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(QBBuildPath(QB_FEPROBE), AArgs);
  p.write(AScript);
  p.closeWriteChannel();
  TProbeRun run;
  if (!p.waitForFinished(90000)) {
    p.kill();
    p.waitForFinished();
    return run;
  }
  run.ExitCode = p.exitCode();
  run.Lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  run.Errors = p.readAllStandardError();
  return run;
}

// The same with the welcome of the first run answered; the error output follows the lines when asked.
inline QStringList RunProbe(const QString& AScript, QTemporaryDir& ADir, int& AExitCode, bool AWithErrors = false) {
  TProbeRun run = RunProbeScript(AScript.toUtf8(), ADir.path(), {"--answer", "OK"});
  AExitCode = run.ExitCode;
  if (AWithErrors && run.ExitCode != -1)
    run.Lines += QString::fromUtf8(run.Errors).split('\n', Qt::SkipEmptyParts);
  return run.Lines;
}

// A test of the probe on the X display (skipped without one), run from the fresh home Home.
class TProbeShot : public ::testing::Test {
 protected:
  QTemporaryDir Home;
  void SetUp() override {
    if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "no X display (./test.sh provides one)";
  }
  // The probe's output lines; a probe that does not end with exit code 0 (-1: it timed out) fails the test.
  QStringList Probe(const QString& AScript, const QStringList& AArgs = {}) {
    const TProbeRun run = RunProbeScript(AScript.toUtf8(), Home.path(), AArgs);
    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    return run.Lines;
  }
};
