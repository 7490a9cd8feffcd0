// The visual targets in the running program through the probe on the X display, from a fresh home: unnamed
// diagrams and scenes in numbered windows, unnamed plots in the imaging panel's one temporary control (an unnamed
// scene replacing the temporary diagram too), and named diagrams and scenes detached through their menu entries and
// docked back.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

namespace {

QStringList RunProbe(const QString& AScript, QTemporaryDir& ADir, int& AExitCode) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("LIBGL_ALWAYS_SOFTWARE", "1");
  env.insert("HOME", ADir.path());
  env.insert("XDG_CONFIG_HOME", ADir.filePath(".config"));
  QProcess p;
  p.setProcessEnvironment(env);
  // The first run's welcome is answered.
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
  return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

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
    if (w.startsWith("window|Unnamed")) EXPECT_EQ(w.section('|', 2, 2), "TVisFrm") << w.toStdString();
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
  EXPECT_EQ(Section(out, 1, "layout|"), QStringList{"layout|console"});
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

}  // namespace
