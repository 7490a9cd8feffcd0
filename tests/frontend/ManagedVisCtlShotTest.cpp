// The visual targets in the running program through the probe on the X display, from a fresh home: unnamed
// diagrams and scenes in numbered windows, unnamed plots in the imaging panel's one temporary control (an unnamed
// scene replacing the temporary diagram too), and named diagrams and scenes detached through their menu entries and
// docked back.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "ProbeRunner.h"

namespace {

// The lines between two marks.
QStringList Section(const QStringList& ALines, int AIndex, const QString& APrefix) {
  QStringList r;
  int mark = 0;
  for (const QString& l : ALines) {
    if (l == "mark|") ++mark;
    else if (mark == AIndex && l.startsWith(APrefix)) r << l;
  }
  return r;
}

QStringList VisibleWindowCaptions(const QStringList& AWindowLines) {
  QStringList captions;
  for (const QString& l : AWindowLines)
    if (l.endsWith("|visible")) captions << l.section('|', 1, 1);
  captions.sort();
  return captions;
}

QString Line(const char* AText) { return QString::fromUtf8(AText) + '\n'; }

TEST(ManagedVisCtlShot, UnnamedVisualsOpenNumberedWindows) {
  if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "no X display (./test.sh provides one)";
  QTemporaryDir dir;
  int code = 0;
  const QStringList out = RunProbe(Line("type diagram()\nkey Enter\nidle") +
                                       Line("type plot(y = sin(x), -π, π)\nkey Enter\nidle") +
                                       Line("type scene()\nkey Enter\nidle\nmark\nwindows\nmark"),
                                   dir, code);
  ASSERT_EQ(code, 0) << out.join('\n').toStdString();
  const QStringList windows = Section(out, 1, "window|");
  EXPECT_EQ(VisibleWindowCaptions(windows),
            (QStringList{"Quorbex", "Unnamed diagram 1", "Unnamed diagram 2", "Unnamed scene 1"}))
      << windows.join('\n').toStdString();
  for (const QString& w : windows)
    if (w.startsWith("window|Unnamed")) {
      EXPECT_EQ(w.section('|', 2, 2), "TVisFrm") << w.toStdString();
    }
}

TEST(ManagedVisCtlShot, PanelTargetsAndANamedDiagramDetachedAndDocked) {
  if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "no X display (./test.sh provides one)";
  QTemporaryDir dir;
  int code = 0;
  const QStringList out = RunProbe(
      Line("type diagram(\"@panel\")\nkey Enter\nidle\ntype plot(y = x^2, -1, 1)\nkey Enter\nidle") +
          Line("type plot(y = sin(x), -π, π)\nkey Enter\nidle\nmark\npanel\nwindows\nmark") +
          Line("type diagram(\"A\")\nkey Enter\nidle\npanel\nmark\nmenu panel Detach\nwindows\npanel\nmark") +
          Line("menu A Dock\nwindows\npanel\nmark\ntype diagram(\"a\")\nkey Enter\nidle\npanel\nmark"),
      dir, code);
  ASSERT_EQ(code, 0) << out.join('\n').toStdString();
  // Two plots: one temporary control, no window.
  EXPECT_EQ(Section(out, 1, "panel|"), QStringList{"panel|TTemporaryVisCtl2D||visible"});
  EXPECT_EQ(VisibleWindowCaptions(Section(out, 1, "window|")), QStringList{"Quorbex"});
  // The printed references brought the panel into view.
  EXPECT_EQ(Section(out, 1, "layout|"), QStringList{"layout|mixed"});
  // The named diagram replaces the temporary control.
  EXPECT_EQ(Section(out, 2, "panel|"), QStringList{"panel|TManagedVisCtl2D|A|visible"});
  // Detached: a window "A", nothing in the panel.
  EXPECT_EQ(VisibleWindowCaptions(Section(out, 3, "window|")), (QStringList{"A", "Quorbex"}));
  EXPECT_TRUE(Section(out, 3, "panel|").isEmpty());
  // Docked: the panel's only visible child, the window gone.
  EXPECT_EQ(VisibleWindowCaptions(Section(out, 4, "window|")), QStringList{"Quorbex"});
  EXPECT_EQ(Section(out, 4, "panel|"), QStringList{"panel|TManagedVisCtl2D|A|visible"});
  // Another letter case, another control.
  EXPECT_EQ(Section(out, 5, "panel|"),
            (QStringList{"panel|TManagedVisCtl2D|A|hidden", "panel|TManagedVisCtl2D|a|visible"}));
}

TEST(ManagedVisCtlShot, ScenesReplaceTheTemporaryDiagramAndDetachAndDock) {
  if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "no X display (./test.sh provides one)";
  QTemporaryDir dir;
  int code = 0;
  const QStringList out = RunProbe(
      Line("type diagram(\"@panel\")\nkey Enter\nidle\ntype plot(y = x, -1, 1)\nkey Enter\nidle\npanel\nmark") +
          Line("type scene()\nkey Enter\nidle\npanel\nmark\ntype scene(\"S\")\nkey Enter\nidle\npanel\nmark") +
          Line("menu panel Dock\nmenu panel Detach\nwindows\npanel\nmark\nmenu S Detach\nmenu S Dock\nwindows\npanel\nmark"),
      dir, code);
  ASSERT_EQ(code, 0) << out.join('\n').toStdString();
  EXPECT_EQ(Section(out, 0, "panel|"), QStringList{"panel|TTemporaryVisCtl2D||visible"});
  EXPECT_EQ(Section(out, 1, "panel|"), QStringList{"panel|TTemporaryVisCtl3D||visible"});
  EXPECT_EQ(Section(out, 2, "panel|"), QStringList{"panel|TManagedVisCtl3D|S|visible"});
  // Docked, "Dock" is not offered; detached, "Detach" is not.
  EXPECT_EQ(Section(out, 3, "menu|"), QStringList{"menu|hidden"});
  EXPECT_EQ(VisibleWindowCaptions(Section(out, 3, "window|")), (QStringList{"Quorbex", "S"}));
  for (const QString& w : Section(out, 3, "window|S|")) EXPECT_EQ(w.section('|', 2, 2), "TVisFrm");
  EXPECT_TRUE(Section(out, 3, "panel|").isEmpty());
  EXPECT_EQ(Section(out, 4, "menu|"), QStringList{"menu|hidden"});
  EXPECT_EQ(VisibleWindowCaptions(Section(out, 4, "window|")), QStringList{"Quorbex"});
  EXPECT_EQ(Section(out, 4, "panel|"), QStringList{"panel|TManagedVisCtl3D|S|visible"});
}

// A printed reference shows its diagram; its window settings detach and dock it; removing its root frees it; a scene
// saved with sizes is rendered at them.
TEST(ManageVisualsShot, ReferencesShowAdjustRemoveAndSave) {
  if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "no X display (./test.sh provides one)";
  // No hyphen in the path: the console types a minus sign for it.
  QTemporaryDir dir(QDir::tempPath() + "/qbscene_XXXXXX");
  const QString image = dir.filePath("scene.png");
  int code = 0;
  const QStringList out = RunProbe(
      Line("type d ≔ diagram(\"A\")\nkey Enter\nidle\nwait 100\npanel\nmark") +
          Line("type AdjustVisual(d, \"windowwidth\": 640)\nkey Enter\nidle\nwindows\nmark") +
          Line("type AdjustVisual(d, \"detached\": false)\nkey Enter\nidle\nwindows\npanel\nmark") +
          Line("type RemoveVisual(d)\nkey Enter\nidle\npanel\nmark") +
          QString("type SaveToFile(scene(), \"%1\", struct(\"width\": 320, \"height\": 200))\nkey Enter\nidle\n"
                  "waitfile %1\n")
              .arg(image),
      dir, code);
  ASSERT_EQ(code, 0) << out.join('\n').toStdString();
  EXPECT_EQ(Section(out, 0, "layout|"), QStringList{"layout|mixed"});
  EXPECT_EQ(Section(out, 0, "panel|"), QStringList{"panel|TManagedVisCtl2D|A|visible"});
  const QStringList detached = Section(out, 1, "window|A|");
  ASSERT_EQ(detached.size(), 1) << out.join('\n').toStdString();
  EXPECT_TRUE(detached[0].contains("|640×")) << detached[0].toStdString();
  EXPECT_TRUE(Section(out, 2, "window|A|").isEmpty());
  EXPECT_EQ(Section(out, 2, "panel|"), QStringList{"panel|TManagedVisCtl2D|A|visible"});
  EXPECT_TRUE(Section(out, 3, "panel|").isEmpty());
  // The image is made at the scene's next paint, after the command has answered: the probe waits for it.
  const QImage shot(image);
  EXPECT_EQ(shot.size(), QSize(320, 200));
}

}  // namespace
