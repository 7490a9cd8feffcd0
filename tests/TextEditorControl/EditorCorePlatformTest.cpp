// The Qt platform services the control unit installs, and number text after QApplication set the locale.
#include <QClipboard>
#include <QElapsedTimer>

#include <clocale>
#include <cstring>

#include "EditorFixture.h"
#include "QBClipboard.h"
#include "QBFormat.h"
#include "QBNumFormat.h"
#include "TextClipboard.h"

TEST(EditorCorePlatform, NumberTextIgnoresTheLocaleQtSet) {
  // The test main asks for de_DE.UTF-8; QApplication's setlocale made it the process locale.
  const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
  ASSERT_NE(numeric, nullptr);
  if (std::strncmp(numeric, "de_DE", 5) != 0) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.1f", 1.5);
  EXPECT_STREQ(buf, "1,5");  // the C library now writes a decimal comma
  EXPECT_EQ(RealToStr(DefaultFormatOptions, 1.5L), u"1.5");
  long double x = 0;
  ASSERT_TRUE(TryCStrToReal("2.25", x));
  EXPECT_EQ(x, 2.25L);
  EXPECT_EQ(Format(u"%.2f", 3.5), u"3.50");
}

TEST(EditorCorePlatform, ClipboardsReachQt) {
  TextClipboard().SetText(u"Grüße");
  EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("Grüße"));
  EXPECT_EQ(TextClipboard().GetText(), u"Grüße");
  Clipboard().SetData(0xC123, {1, 2, 3});
  std::vector<uint8_t> block;
  ASSERT_TRUE(Clipboard().GetData(0xC123, block));
  EXPECT_EQ(block, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_FALSE(TextClipboard().HasText());
}

TEST(EditorCorePlatform, QtTimerRunsItsHandler) {
  int ticks = 0;
  TQtTimer timer(5, [&] { ++ticks; });
  EXPECT_FALSE(timer.Enabled());
  timer.SetEnabled(true);
  QElapsedTimer t;
  t.start();
  while (ticks < 2 && t.elapsed() < 2000) QApplication::processEvents();
  timer.SetEnabled(false);
  EXPECT_GE(ticks, 2);
  EXPECT_FALSE(timer.Enabled());
}
