// Runs qbfe-probe on the X display with a script on its standard input, from a fresh home in ADir; the welcome of
// the first run is answered. Its output lines (with its error output after them when asked), or none and exit code
// -1 when it outlives 90 s.
#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

inline QStringList RunProbe(const QString& AScript, QTemporaryDir& ADir, int& AExitCode, bool AWithErrors = false) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("LIBGL_ALWAYS_SOFTWARE", "1");
  env.insert("HOME", ADir.path());
  env.insert("XDG_CONFIG_HOME", ADir.filePath(".config"));
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(QB_FEPROBE, {"--answer", "OK"});
  p.write(AScript.toUtf8());
  p.closeWriteChannel();
  if (!p.waitForFinished(90000)) {
    p.kill();
    p.waitForFinished();
    AExitCode = -1;
    return {};
  }
  AExitCode = p.exitCode();
  QByteArray out = p.readAllStandardOutput();
  if (AWithErrors) out += p.readAllStandardError();
  return QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts);
}
