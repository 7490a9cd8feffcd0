// The program as a user starts it: "/SelfTest" runs the self-test without any window, and the probe shows the
// window on the X display with a computed result.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include "QBTestPaths.h"

namespace {

QString RunProgram(QProcess& AProcess, const QString& AProgram, const QStringList& AArgs, const QProcessEnvironment& AEnv,
            const QByteArray& AInput, int ATimeoutMs) {
  AProcess.setProcessEnvironment(AEnv);
  AProcess.start(AProgram, AArgs);
  AProcess.write(AInput);
  AProcess.closeWriteChannel();
  if (!AProcess.waitForFinished(ATimeoutMs)) {
    AProcess.kill();
    AProcess.waitForFinished();
    return QStringLiteral("<timed out>");
  }
  return QString::fromUtf8(AProcess.readAllStandardOutput());
}

// No display and no platform: any attempt to open a window would end the process with an error.
TEST(FrontEndProgramTest, TheSelfTestModeOpensNoWindow) {
  QTemporaryDir home;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("QT_QPA_PLATFORM");
  env.remove("WAYLAND_DISPLAY");
  env.insert("HOME", home.path());
  env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
  env.insert("XDG_DATA_HOME", home.filePath(".local/share"));
  QProcess p;
  const QString out = RunProgram(p, QBBuildPath(QB_QUORBEX), {"/SelfTest"}, env, "\n", 900000);
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  EXPECT_TRUE(out.contains("Elapsed time: ")) << out.right(400).toStdString();
  EXPECT_TRUE(out.contains("Press Return to exit.")) << out.right(400).toStdString();
}

// The window with a computed result on the X display, as ./run.sh shows it.
TEST(FrontEndProbeShot, TheWindowShowsAComputedResult) {
  if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "no X display (./test.sh provides one)";
  QTemporaryDir dir;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("HOME", dir.path());
  QProcess p;
  const QString out = RunProgram(p, QBBuildPath(QB_FEPROBE), {"-o", dir.filePath("shot.png")}, env,
                          "type 2*3\nkey Enter\nidle\nhistory\n", 60000);
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
  EXPECT_TRUE(lines.contains("caption|Quorbex"));
  EXPECT_TRUE(lines.contains("kernel|2⋅3"));
  const qsizetype end = lines.indexOf("--");
  ASSERT_GE(end, 0);
  EXPECT_EQ(lines.value(end + 1), "|Quorbex kernel 3.1.0");
  const QStringList tail = lines.mid(lines.size() - 6, 4);
  EXPECT_EQ(tail, (QStringList{"Prompt|2⋅3", "Output|6", "|", "Prompt|"}));

  const QImage shot(dir.filePath("shot.png"));
  ASSERT_FALSE(shot.isNull());
  EXPECT_GE(shot.width(), 400);
  EXPECT_GE(shot.height(), 400);
  // The result is painted in the grey of the Output class somewhere in the console.
  bool grey = false;
  for (int y = 0; y < shot.height() && !grey; ++y)
    for (int x = 0; x < shot.width() && !grey; ++x) grey = (shot.pixel(x, y) & 0xFFFFFF) == 0x808080;
  EXPECT_TRUE(grey);
}

// Message and input boxes answered by the probe's script, and the system clipboard read by paste() on the GUI thread.
TEST(FrontEndProbeShot, DialogsAndTheClipboardReachTheLanguage) {
  if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "no X display (./test.sh provides one)";
  QTemporaryDir dir;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("HOME", dir.path());
  QProcess p;
  const QString out = RunProgram(p, QBBuildPath(QB_FEPROBE), {}, env,
                                 "msgbox 1\n"
                                 "type MessageBox(\"Go?\", \"warning\", '(\"&Yes\", \"&No\"), \"Yes\", \"No\")\n"
                                 "key Enter\nidle\n"
                                 "inputbox Ada\ntype InputBox(\"Name?\", \"x\")\nkey Enter\nidle\n"
                                 "inputbox cancel\ntype InputBox(\"Name?\")\nkey Enter\nidle\n"
                                 "clipboard text hello\ntype paste()\nkey Enter\nidle\n"
                                 "clipboard image 3 2 FF0000\ntype p ≔ paste(); '(string(p), GetRGB(AverageColor(p)))\n"
                                 "key Enter\nidle\n",
                                 60000);
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
  EXPECT_TRUE(lines.contains("msgbox|warning|Go?|&Yes,&No|default 0|cancel 1")) << out.toStdString();
  EXPECT_TRUE(lines.contains("inputbox|Name?|x"));
  for (const char* expected : {"Output|No", "Output|Ada", "|The operation was cancelled by the user.", "Output|hello",
                               "Output|A pixmap of size 3×2.", "Output|(red: 1, green: 0, blue: 0)"})
    EXPECT_TRUE(lines.contains(QString::fromUtf8(expected))) << expected << "\n" << out.toStdString();
}

}  // namespace
