// TTextEditor: printing a range of lines on the fixed grid of "M" cells, with wrap marks and embedded controls.
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <cmath>

#include "QBException.h"
#include "TextEditor.h"
#include "ModalDialog.h"

namespace {
// The packed value holds red in its low byte and blue in its third, so the channels are taken out
// one by one: 0x993300 gives red 0, green 51, blue 153.
QColor PrintColor(TColor AColor) {
  const TColor c = ColorToRGB(AColor);
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// AFont is a copy, so the caller's font keeps its own size and style. A size below 1 is raised to
// 1 because Qt refuses a point size of zero or less.
QFont PrintFont(QFont AFont, int32_t ASize, TFontStyles AStyle) {
  AFont.setPointSizeF(std::max(ASize, 1));
  AFont.setBold(AStyle.Contains(fsBold));
  AFont.setItalic(AStyle.Contains(fsItalic));
  AFont.setUnderline(AStyle.Contains(fsUnderline));
  AFont.setStrikeOut(AStyle.Contains(fsStrikeOut));
  return AFont;
}

// Embedded controls print six times their screen cell, whatever the printer's resolution.
constexpr int32_t ControlPrintFactor = 6;
}  // namespace

// Created on first use and then kept, so what the user picks in PrintGUI's dialog is still set
// when Print fetches the same printer.
QPrinter& TTextEditor::Printer() {
  if (!FPrinter) FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *FPrinter;
}

String TTextEditor::DocumentTitle() const {
  return QFileInfo(QString::fromStdU16String(FTextFile->FileName)).fileName().toStdU16String();
}

// Only the -1 for "last line" is resolved here; Print does the clamping. A range that ends before
// it starts draws nothing.
void TTextEditor::PrintOn(QPainter& P, const TSize& APage, const std::function<void()>& ANewPage,
                          int32_t AFirstLine, int32_t ALastLine) {
  TTextFile& f = *FTextFile;
  const TPrintSettings& s = *FPrintSettings;
  if (ALastLine == -1) ALastLine = LineCount() - 1;
  const int32_t steps = ALastLine - AFirstLine + 1;
  TSlowCallClock clock;
  clock.Clock.start();
  int32_t y = s.VerticalMargin;
  for (int32_t L = AFirstLine; L <= ALastLine; ++L) {
    LineFont(L);
    const QFont lineFont = PrintFont(FFont, FCurrentFormat.Size, FCurrentFormat.Style);
    P.setFont(lineFont);
    QWidget* control = LineIsControl(L) ? GetControlFromLine(L) : nullptr;
    int32_t cx, cy;
    if (control) {
      // A control 100 pixels wide and 20 high takes (100 + 4) * 6 = 624 by 120 device units.
      cx = (control->width() + 4) * ControlPrintFactor;
      cy = control->height() * ControlPrintFactor;
    } else {
      // Measured against the paint device, so the cell is in the printer's pixels and not the
      // screen's.
      const QFontMetrics m(lineFont, P.device());
      cx = m.horizontalAdvance(QLatin1Char('M'));
      cy = m.height();
    }
    // With a page 1000 high, a margin of 50 and rows of 40, y = 910 still fits and 911 opens a new
    // page. A row taller than the page gets a fresh page and is drawn there anyway.
    auto pageCheck = [&] {
      if (APage.cy - s.VerticalMargin < y + cy) {
        ANewPage();
        y = s.VerticalMargin;
      }
    };
    pageCheck();
    int32_t x = s.HorizontalMargin;
    const String line = f.GetLine(L);
    // A control line is a single cell. An empty line has none, yet y still moves down by its
    // height.
    const int32_t n = control || f.IsControlLine(L) ? 1 : static_cast<int32_t>(line.size());
    std::vector<int32_t> wraps;
    // The width is passed in columns: a page of 4000 with margins of 100 and cells of 50 gives 76.
    if (s.WordWrap && s.NiceWordWrap && !control)
      f.FindWhereToWrap(L, (APage.cx - 2 * s.HorizontalMargin) / std::max(cx, 1), wraps);
    for (int32_t c = 0; c < n; ++c) {
      const bool wrap = s.WordWrap && (s.NiceWordWrap ? std::find(wraps.begin(), wraps.end(), c) != wraps.end()
                                                      : APage.cx - s.HorizontalMargin < x);
      if (wrap) {
        // The page check must follow the step down, because the continuation row may itself be the
        // one that no longer fits.
        y += FLineSpacing + cy;
        pageCheck();
        x = s.HorizontalMargin;
        if (s.ShowWordWrapIcon) {
          P.setFont(PrintFont(lineFont, FCurrentFormat.Size, TFontStyles()));
          P.setPen(PrintColor(s.WordWrapIconColor));
          P.drawText(QRect(x - (3 * cx) / 2, y, cx, cy), Qt::AlignLeft | Qt::AlignTop,
                     QString(QChar(s.WordWrapIcon)));
        }
      }
      if (control) {
        P.drawPixmap(QRect(x, y, cx, cy), control->grab());
      } else if (c < static_cast<int32_t>(line.size())) {
        TFontRecord format;
        const char16_t shown = CellFormat(L, c, line[static_cast<size_t>(c)], format, &clock);
        P.setFont(PrintFont(lineFont, format.Size, format.Style));
        P.setPen(PrintColor(format.Color));
        // The rectangle is two cells wide so that a glyph wider than "M" is not clipped; the next
        // cell still starts only cx further on.
        P.drawText(QRect(x, y, cx * 2, cy), Qt::AlignLeft | Qt::AlignTop, QString(QChar(shown)));
      }
      x += cx;
    }
    y += cy;
    // A handler that returns false ends the job: the exception passes through Print, which aborts
    // the printer and restores the editor.
    if (OnPrintProgress && !OnPrintProgress(this, L - AFirstLine + 1, steps)) throw EAbort();
  }
}

void TTextEditor::Print(const String& ATitle, int32_t AFirstLine, int32_t ALastLine) {
  if (ALastLine == -1) ALastLine = LineCount() - 1;
  AFirstLine = std::max(AFirstLine, 0);
  ALastLine = std::min(ALastLine, LineCount() - 1);
  AddNotification(5);
  if (OnPrintBegin) OnPrintBegin(this, ALastLine - AFirstLine + 1);
  // While the editor is disabled SetTextFile returns at once, so a progress handler cannot swap
  // the document under the loop.
  setEnabled(false);
  auto cleanUp = [this] {
    setEnabled(true);
    RemoveNotification(5);
    if (OnPrintEnd) OnPrintEnd(this);
  };
  QPrinter& printer = Printer();
  try {
    printer.setDocName(QString::fromStdU16String(ATitle));
    QPainter painter;
    if (!painter.begin(&printer)) throw Exception(u"Printing failed: the printer could not start the job.");
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    try {
      PrintOn(painter, TSize{page.width(), page.height()},
              [&printer] {
                if (!printer.newPage()) throw Exception(u"Printing failed: the printer refused a new page.");
              },
              AFirstLine, ALastLine);
    } catch (...) {
      // Abort comes before end, since ending the painter first would complete the job with the
      // pages drawn so far.
      printer.abort();
      painter.end();
      throw;
    }
    painter.end();
  } catch (...) {
    cleanUp();
    throw;
  }
  cleanUp();
}

void TTextEditor::PrintSelection(const String& ATitle) {
  if (!FTextFile->HasSelection()) return;
  TPoint a, b;
  FTextFile->CaretPos().GetSelBdry(a, b);
  // Only the rows of the selection count, so its first and last lines are printed whole.
  Print(ATitle, a.Y, b.Y);
}

void TTextEditor::PrintGUI(const String& ATitle) {
  QPrinter& printer = Printer();
  QPrintDialog dialog(&printer, this);
  const bool selection = FTextFile->HasSelection();
  dialog.setOption(QAbstractPrintDialog::PrintSelection, selection);
  if (ShowModal(dialog) != QDialog::Accepted) return;
  if (selection && dialog.printRange() == QAbstractPrintDialog::Selection) PrintSelection(ATitle);
  else Print(ATitle, 0, -1);
}
