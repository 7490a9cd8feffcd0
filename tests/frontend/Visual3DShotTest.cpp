// 3D functions typed into the running program through the probe on the X display: sphere() opens "Unnamed scene 1"
// with a red sphere in its middle; a call with a bad vector opens no window.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "ProbeRunner.h"

namespace {

TEST(Visual3DShot, ASphereOpensARedSceneAndABadVectorNoWindow) {
  if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "no X display (./test.sh provides one)";
  QTemporaryDir dir;
  const QString png = dir.filePath("scene.png");
  int code = 0;
  const QStringList out = RunProbe(QString::fromUtf8("type sphere()\nkey Enter\nidle\nshotwin Unnamed scene 1 ") + png +
                                       QString::fromUtf8("\ntype ellipsoid(❨0, 0❩)\nkey Enter\nidle\nwindows\ndump\n"),
                                   dir, code, true);
  ASSERT_EQ(code, 0) << out.join('\n').toStdString();
  QImage shot(png);
  ASSERT_FALSE(shot.isNull());
  if (qEnvironmentVariableIsSet("QB_SHOT_COPY")) shot.save(qEnvironmentVariable("QB_SHOT_COPY"));
  // The 9 × 9 pixels at the centre, on average red-dominant.
  double r = 0, g = 0, b = 0;
  for (int y = shot.height() / 2 - 4; y <= shot.height() / 2 + 4; ++y)
    for (int x = shot.width() / 2 - 4; x <= shot.width() / 2 + 4; ++x) {
      const QColor c = shot.pixelColor(x, y);
      r += c.red(), g += c.green(), b += c.blue();
    }
  EXPECT_GT(r, g + 40 * 81) << r / 81 << " " << g / 81 << " " << b / 81;
  EXPECT_GT(r, b + 40 * 81) << r / 81 << " " << g / 81 << " " << b / 81;
  QStringList scenes;
  for (const QString& l : out)
    if (l.startsWith("window|Unnamed scene")) scenes << l.section('|', 1, 1);
  EXPECT_EQ(scenes, QStringList{"Unnamed scene 1"}) << out.join('\n').toStdString();
  EXPECT_TRUE(out.join('\n').contains("Vector must be three-dimensional.")) << out.join('\n').toStdString();
}

}  // namespace
