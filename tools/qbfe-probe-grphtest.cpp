// qbfe-probe's driver of the graphics test: waits for each test's commands, photographs what it drew, classifies it
// and presses F9 for the next.
#include "qbfe-probe-grphtest.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "GraphicsTest.h"
#include "GrphTest.h"
#include "MainForm.h"
#include "QBKernel.h"
#include "QBException.h"
#include "QBFailures.h"
#include "QtText.h"
#include "TextEditor.h"
#include "UxPanel.h"
#include "VisForm.h"

namespace {

// Steps the running graphics test through its tests and turns what each one left on screen into a
// PNG file and one output line. For each test the driver runs the event loop until the commands
// are done, takes the pictures, searches the console for an error, and then presses F9. Pictures
// and console must be read before that key, because it lets the next test begin. An error in the
// console outranks a blank picture, and a blank picture outranks a drawn one.
constexpr qint64 TestTimeoutMs = 300 * 1000;

bool Idle(TQuorbexMainForm& AForm) {
  return AForm.JobsInFlight() == 0 && !AForm.Kernel()->AsyncRunning() && AForm.Kernel()->WorkQueue().empty();
}

// Runs the event loop until ACondition holds or AMs have passed; whether it holds.
bool WaitUntil(const std::function<bool()>& ACondition, qint64 AMs) {
  QElapsedTimer t;
  t.start();
  // The condition is tested before the clock, so one that already holds returns true without
  // running any event, and one met during the last slice still counts.
  while (!ACondition()) {
    if (t.elapsed() > AMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

bool ConsoleHas(TQuorbexMainForm& AForm, const String& ALine) {
  TTextEditor& c = *AForm.teConsole;
  // Searched from the end, where the newest lines are; the whole line must match.
  for (int32_t i = c.LineCount() - 1; i >= 0; --i)
    if (c.GetLine(i) == ALine) return true;
  return false;
}

// The first failure in the console: its reason's first line (the line under the "Error" line), or the "Error" line
// itself when no reason follows; empty when nothing failed.
String FirstFailure(TQuorbexMainForm& AForm) {
  TTextEditor& c = *AForm.teConsole;
  for (int32_t i = 0; i < c.LineCount(); ++i)
    if (c.TextFile()->GetClass(i) == u"Error") {
      // The next line is taken as the reason only if it exists, has no class and is not empty. An
      // "Error" line at the very end of the console, or directly above another "Error" line, is
      // returned itself.
      if (i + 1 < c.LineCount() && c.TextFile()->GetClass(i + 1).empty() && !c.GetLine(i + 1).empty())
        return c.GetLine(i + 1);
      return c.GetLine(i);
    }
  return String();
}

// The imaging panel and every visible visualisation window, in creation order.
std::vector<QImage> Pictures(TQuorbexMainForm& AForm) {
  std::vector<QImage> parts;
  // grab() renders the widget through Qt instead of copying the screen, so windows that overlap
  // are still pictured whole.
  if (AForm.GalleryPanel && AForm.GalleryPanel->isVisible())
    parts.push_back(AForm.GalleryPanel->grab().toImage());
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<TVisFrm*>(w) && w->isVisible()) parts.push_back(w->grab().toImage());
  return parts;
}

// The pictures side by side on grey, tops aligned.
QImage SideBySide(const std::vector<QImage>& AParts) {
  constexpr int gap = 8;
  int width = 0, height = 1;
  for (const QImage& p : AParts) {
    // The gap is added only when something stands to the left: widths 300 and 200 give 300, then
    // 300 + 200 + 8 = 508.
    width += p.width() + (width > 0 ? gap : 0);
    height = std::max(height, p.height());
  }
  // With no parts the size is still 1 by 1, because an image of zero width is null and could be
  // neither painted nor saved.
  QImage out(std::max(width, 1), height, QImage::Format_RGB32);
  out.fill(QColor(128, 128, 128));
  QPainter painter(&out);
  int x = 0;
  for (const QImage& p : AParts) {
    painter.drawImage(x, 0, p);
    x += p.width() + gap;
  }
  return out;
}

// No picture, or every pixel of every picture of one colour.
bool OfOneColour(const std::vector<QImage>& AParts) {
  // One reference colour serves all the pictures, so two plain windows of different colours do not
  // count as blank. The parts are tested rather than the joined picture, whose grey gaps would add
  // a colour of their own.
  bool first = true;
  QRgb colour = 0;
  for (const QImage& part : AParts) {
    // After the conversion each pixel is one QRgb with the same alpha, so the rows can be read
    // directly and only the colour decides.
    const QImage p = part.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < p.height(); ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(p.constScanLine(y));
      for (int x = 0; x < p.width(); ++x) {
        if (first) {
          colour = row[x];
          first = false;
        } else if (row[x] != colour) {
          return false;
        }
      }
    }
  }
  return true;
}

// The thumbnails in rows of eight, each with its test number.
QImage ContactSheet(const std::vector<QImage>& AThumbs) {
  constexpr int cols = 8, cellW = 240, cellH = 170, labelH = 20;
  // Rounds up: 8 thumbnails give (8 + 7) / 8 = 1 row, 9 give 2.
  const int rows = (static_cast<int>(AThumbs.size()) + cols - 1) / cols;
  QImage sheet(cols * cellW, std::max(rows, 1) * cellH, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  for (size_t i = 0; i < AThumbs.size(); ++i) {
    const int x = static_cast<int>(i % cols) * cellW, y = static_cast<int>(i / cols) * cellH;
    const QImage& t = AThumbs[i];
    // Centred in the part of the cell below the label: a thumbnail of 232 by 100 lands 4 pixels in
    // and 20 + 25 pixels down.
    painter.drawImage(x + (cellW - t.width()) / 2, y + labelH + (cellH - labelH - t.height()) / 2, t);
    painter.setPen(Qt::black);
    painter.drawText(QRect(x, y, cellW, labelH), Qt::AlignCenter, QString::number(i + 1));
    painter.setPen(QColor(200, 200, 200));
    painter.drawRect(x, y, cellW - 1, cellH - 1);
  }
  return sheet;
}

void PressF9() {
  QWidget* target = QApplication::focusWidget();
  // Without a focused widget the key goes to the active window, then to the first top-level
  // widget; value(0) yields null for an empty list, and then no key is sent.
  if (!target) target = QApplication::activeWindow();
  if (!target) target = QApplication::topLevelWidgets().value(0);
  if (target) QTest::keyClick(target, Qt::Key_F9);
}

// A value of the main window's kernel as one line, evaluated on the GUI thread; a failure's reason after "failure: ".
std::string KernelValue(TQuorbexMainForm& AForm, const String& AExpr) {
  String text;
  try {
    // A failure object and a thrown exception both end up as "failure: " text; a null result
    // leaves the text empty.
    const TQuorbexObject* result = AForm.Kernel()->Evaluate(AExpr);
    if (const auto* failure = QBOCast<TQuorbexFailure>(result)) text = u"failure: " + failure->FailureReason();
    else if (result) text = result->ExplainedOutput(AForm.Kernel()->FormatOptions());
  } catch (const Exception& e) {
    text = u"failure: " + e.Message();
  }
  return QStr(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).trimmed().toStdString();
}

void PrintFigures(TQuorbexMainForm& AForm) {
  static const char16_t* const names[] = {u"SecondsBetween(StartTime, EndTime)", u"InitialMemUsage",
                                          u"FinalMemUsage", u"InitialHandles", u"FinalHandles",
                                          u"FinalZglCtxCount"};
  for (const char16_t* n : names) std::cout << "figure|" << Utf16ToUtf8(n) << '|' << KernelValue(AForm, n) << '\n';
  std::cout.flush();
}

}  // namespace

int RunGraphicsTestDriver(TQuorbexMainForm& AForm, const QString& ADir) {
  if (!QDir().mkpath(ADir)) {
    std::cerr << "qbfe-probe: cannot make the folder " << ADir.toStdString() << '\n';
    return 2;
  }
  // Current() is null until the test has started, so the reference below may be taken only after
  // this wait.
  if (!WaitUntil([] { return TGrphTest::Current() != nullptr; }, 30000)) {
    std::cerr << "qbfe-probe: the graphics test did not start\n";
    return 2;
  }
  TGraphicsTest& test = *TGrphTest::Current();
  const int count = static_cast<int>(TGraphicsTest::Tests().size());
  int code = 0;
  std::vector<QImage> thumbs;
  for (int n = 1; n <= count; ++n) {
    QElapsedTimer clock;
    clock.start();
    const String prompt = n == count ? u"Press F9 to exit." : u"Press F9 to continue.";
    // Every test but the last shows the same prompt, so the prompt alone does not tell which test
    // has finished. Position() counts from 0 and ties it to test n.
    const bool done = WaitUntil(
        [&] { return test.Position() == n - 1 && Idle(AForm) && ConsoleHas(AForm, prompt); }, TestTimeoutMs);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", clock.elapsed() / 1000.0);
    if (!done) {
      std::cout << "test|" << n << "|failure|timeout|" << seconds << std::endl;
      // A timeout ends the run here, without figures, contact sheet or F9; the kernel gets up to
      // 30 s to come to rest first.
      AForm.Kernel()->AbortAll();
      WaitUntil([&] { return Idle(AForm); }, 30000);
      return 1;
    }
    // Delivers events already posted, such as layout requests, before the windows are pictured.
    QApplication::sendPostedEvents();
    const std::vector<QImage> parts = Pictures(AForm);
    const QImage picture = SideBySide(parts);
    const QString file = QDir(ADir).filePath(QStringLiteral("test-%1.png").arg(n, 3, 10, QLatin1Char('0')));
    // A failed write makes the exit code 1, but the picture in memory is still classified and the
    // run goes on.
    if (!picture.save(file, "PNG")) {
      std::cerr << "qbfe-probe: cannot write " << file.toStdString() << '\n';
      code = 1;
    }
    thumbs.push_back(picture.scaled(232, 140, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    const String failure = FirstFailure(AForm);
    if (!failure.empty()) {
      std::cout << "test|" << n << "|failure|" << Utf16ToUtf8(failure) << '|' << seconds << std::endl;
      code = 1;
    } else if (OfOneColour(parts)) {
      std::cout << "test|" << n << "|blank|" << file.toStdString() << '|' << seconds << std::endl;
      code = 1;
    } else {
      std::cout << "test|" << n << "|drawn|" << file.toStdString() << '|' << seconds << std::endl;
    }
    if (n == count) {
      // Must come before the last F9, which closes the window whose kernel is asked for the
      // figures.
      PrintFigures(AForm);
      ContactSheet(thumbs).save(QDir(ADir).filePath(QStringLiteral("sheet.png")), "PNG");
    }
    PressF9();
  }
  // The last F9 closes the window through its normal road.
  if (!WaitUntil([&] { return !AForm.isVisible(); }, 60000)) {
    std::cerr << "qbfe-probe: the main window stayed open after the last test\n";
    code = 1;
  }
  return code;
}
