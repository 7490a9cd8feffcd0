// The tool window and the "UI Colour" dialog through the probe on the X display: the window list, a PNG of the
// tool window's frame, the dialog's status text, a hue picked on its bar and the default colour restored.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include "QBTestPaths.h"

namespace {

QStringList RunProbe(const QString& AScript, const char* ALocale, QTemporaryDir& ADir, int& AExitCode) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("HOME", ADir.path());
  env.insert("XDG_CONFIG_HOME", ADir.filePath(".config"));
  env.insert("LC_ALL", ALocale);
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(QBBuildPath(QB_FEPROBE), {});
  p.write(AScript.toUtf8());
  p.closeWriteChannel();
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished();
    AExitCode = -1;
    return {};
  }
  AExitCode = p.exitCode();
  return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

QStringList Starting(const QStringList& ALines, const QString& APrefix) {
  QStringList r;
  for (const QString& l : ALines)
    if (l.startsWith(APrefix)) r << l;
  return r;
}

double HueOfHex(const QString& AHex) { return QColor::fromString(AHex).hsvHueF() * 360; }

// The status text's decimals follow the user's number settings.
class UxFormShot : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(UxFormShot, ToolWindowAndThemeDialog) {
  if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "no X display (./test.sh provides one)";
  const auto [locale, point] = GetParam();
  auto decimals = [point](const char* AText) { return QString::fromUtf8(AText).replace(".", point); };
  QTemporaryDir dir;
  const QString shot = dir.filePath("tool.png");
  int code = 0;
  const QStringList out = RunProbe(QString("uxform 300 200\nwindows\nshotwin Tool %1\n"
                                           "uicolour\nuicolour status\nuicolour click 108 16\ntheme\nuicolour status\n"
                                           "uicolour restore\ntheme\nuicolour\ntheme\nuicolour status\n")
                                       .arg(shot),
                                   locale, dir, code);
  ASSERT_EQ(code, 0);
  const QStringList tool = Starting(out, "window|Tool|");
  ASSERT_EQ(tool.size(), 1) << out.join('\n').toStdString();
  EXPECT_TRUE(tool[0].startsWith("window|Tool|TUxForm|")) << tool[0].toStdString();
  EXPECT_TRUE(tool[0].endsWith(QString::fromUtf8("|300×200|visible"))) << tool[0].toStdString();

  const QImage png(shot);
  ASSERT_FALSE(png.isNull());
  // The band beside the caption, and the frame, in the theme's caption colour, active or inactive.
  for (const QPoint at : {QPoint(20, 8), QPoint(png.width() - 20, 8), QPoint(2, png.height() / 2)}) {
    const QColor c = png.pixelColor(at);
    const bool active = c == QColor(0x92, 0x64, 0x64);
    const bool inactive = std::abs(c.red() - 0xC8) <= 2 && std::abs(c.green() - 0xA9) <= 2 && std::abs(c.blue() - 0xA9) <= 2;
    EXPECT_TRUE(active || inactive) << at.x() << "," << at.y() << ": " << c.name().toStdString();
  }

  const QStringList status = Starting(out, "uistatus|"), theme = Starting(out, "theme|");
  ASSERT_EQ(status.size(), 3);
  ASSERT_EQ(theme.size(), 3);
  EXPECT_EQ(status[0], decimals("uistatus|Hue: 0°  Sat: 0.32  Val: 0.57  Hex: #926464"));
  EXPECT_NEAR(HueOfHex(theme[0].section('|', 1, 1)), 120, 2) << theme[0].toStdString();
  EXPECT_TRUE(status[1].startsWith(decimals("uistatus|Hue: 120°  Sat: 0.32  Val: 0.57"))) << status[1].toStdString();
  EXPECT_TRUE(theme[1].startsWith("theme|#926464|")) << theme[1].toStdString();
  // A new dialog shows the colour in force and changes nothing by being activated.
  EXPECT_EQ(theme[2], theme[1]);
  EXPECT_EQ(status[2], status[0]);
}

INSTANTIATE_TEST_SUITE_P(Locales, UxFormShot,
                         ::testing::Values(std::pair{"C.UTF-8", "."}, std::pair{"de_DE.UTF-8", ","}));

}  // namespace
