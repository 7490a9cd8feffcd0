// Printing: jobs written to PDF files, the events and the abort, and the grid on an image page.
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "EditorFixture.h"
#include "QBException.h"

namespace {
class EditorPrint : public TEditorTest {
 protected:
  QTemporaryDir Dir;
  QString Pdf;
  std::vector<std::string> Events;

  void SetUp() override {
    TEditorTest::SetUp();
    Pdf = Dir.filePath("job.pdf");
    Editor->Printer().setOutputFileName(Pdf);
    Editor->OnPrintBegin = [this](void*, int32_t N) {
      Events.push_back("begin " + std::to_string(N));
      EXPECT_TRUE(Editor->HasNotificationMessage(5));
    };
    Editor->OnPrintEnd = [this](void*) { Events.push_back("end"); };
  }
  // The pages of the PDF written; -1 when there is no such file.
  int Pages() {
    QFile f(Pdf);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray data = f.readAll();
    EXPECT_TRUE(data.startsWith("%PDF-"));
    static const QRegularExpression page(R"(/Type\s*/Page(?!s))");
    return static_cast<int>(QString::fromLatin1(data).count(page));
  }
};

TEST_F(EditorPrint, JobsAndTheirPages) {
  Load({""});
  Editor->Print(u"Empty", 0, -1);
  EXPECT_EQ(Pages(), 1);
  EXPECT_EQ(Events, (std::vector<std::string>{"begin 1", "end"}));
  EXPECT_TRUE(Editor->isEnabled());
  EXPECT_FALSE(Editor->HasNotificationMessage(5));

  // Enough lines for more than one page, each reported.
  Load(std::vector<std::string>(300, "line"));
  int32_t progress = 0;
  Editor->OnPrintProgress = [&](void*, int32_t Cur, int32_t N) {
    EXPECT_EQ(Cur, ++progress);
    EXPECT_EQ(N, 300);
    EXPECT_FALSE(Editor->isEnabled());
    return true;
  };
  Editor->Print(u"Long", 0, -1);
  EXPECT_EQ(progress, 300);
  EXPECT_GT(Pages(), 1);
}

TEST_F(EditorPrint, SelectionOnlyWithASelection) {
  Load({"a", "b", "c"});
  Editor->PrintSelection(u"None");
  EXPECT_EQ(Pages(), -1);
  EXPECT_TRUE(Events.empty());
  Editor->TextFile()->CaretPos().SetPoint(0, 1, false);
  Editor->TextFile()->CaretPos().SetPoint(1, 2, true);
  Editor->EditorCommand(176, 0);  // whole lines 1 and 2
  EXPECT_EQ(Events, (std::vector<std::string>{"begin 2", "end"}));
  EXPECT_EQ(Pages(), 1);
}

TEST_F(EditorPrint, ProgressAnsweringFalseAborts) {
  Load({"a", "b", "c"});
  Editor->OnPrintProgress = [](void*, int32_t, int32_t) { return false; };
  EXPECT_THROW(Editor->Print(u"Abort", 0, -1), EAbort);
  EXPECT_EQ(Events, (std::vector<std::string>{"begin 3", "end"}));
  EXPECT_TRUE(Editor->isEnabled());
  EXPECT_FALSE(Editor->HasNotificationMessage(5));
}

TEST_F(EditorPrint, GridOnAnImagePage) {
  // A 50 x 40 picture prints six times its cell (width + 4, height): 324 x 240 printer pixels.
  QImage picture(50, 40, QImage::Format_RGB32);
  picture.fill(QColor(255, 0, 0));
  Load({"x"});
  Editor->AddGraphic(picture);
  ASSERT_EQ(Editor->LineCount(), 2);
  ASSERT_TRUE(Editor->LineIsControl(0));  // pictures go before the last line
  ASSERT_NE(Editor->GetControlFromLine(0), nullptr);
  QImage page(2000, 2000, QImage::Format_RGB32);
  page.fill(Qt::white);
  int pages = 1;
  {
    QPainter p(&page);
    Editor->PrintOn(p, TSize{2000, 2000}, [&] { ++pages; }, 0, -1);
  }
  QRect red;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if ((page.pixel(x, y) & 0xFFFFFF) == 0xFF0000) red |= QRect(x, y, 1, 1);
  EXPECT_EQ(red.size(), QSize(324, 240));
  EXPECT_EQ(red.left(), Editor->PrintSettings().HorizontalMargin);
  EXPECT_EQ(pages, 1);

  // Plain wrap at the right margin: a mark one and a half cells left of the continuation.
  TPrintSettings& s = Editor->PrintSettings();
  s.NiceWordWrap = false;
  s.ShowWordWrapIcon = true;
  s.WordWrapIcon = u'\u2588';
  s.WordWrapIconColor = 0x0000FF;
  s.HorizontalMargin = 100;
  Load({std::string(40, 'M')});
  QImage narrow(400, 600, QImage::Format_RGB32);
  narrow.fill(Qt::white);
  {
    QPainter p(&narrow);
    Editor->PrintOn(p, TSize{400, 600}, [] {}, 0, 0);
  }
  int markLeft = -1;
  for (int x = 0; x < narrow.width() && markLeft < 0; ++x)
    for (int y = 0; y < narrow.height(); ++y)
      if ((narrow.pixel(x, y) & 0xFFFFFF) == 0xFF0000) { markLeft = x; break; }
  ASSERT_GE(markLeft, 0);
  EXPECT_LT(markLeft, 100);
  EXPECT_GT(markLeft, 100 - 3 * QFontMetrics(Editor->Font(), &narrow).horizontalAdvance('M'));
}
}  // namespace
