// The table editor's painting against Qt's own table view on the same texts: 1000 × 1000 cells of "x,y" in a
// 1920 × 1080 client, one full frame and 30 page-downs each with its frame, rendered offscreen into an image.
// Prints paint_ratio and page_ratio, the editor's time over the view's (below 1 the editor is faster). Then a
// 100-column × 1000-row block of "x,y" texts pasted at (0, 0) into a table of that size, against a linear
// two-level split written with TQBTable::SetString, and select-all with copy against TQBTable::ToString:
// paste_ratio and copy_ratio.
#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "QBClipboardText.h"
#include "QBTableEditor.h"
#include "TableScroll.h"

namespace {
constexpr int kCols = 1000, kRows = 1000, kPages = 30, kRounds = 5;

class TTextsModel : public QAbstractTableModel {
 public:
  int rowCount(const QModelIndex&) const override { return kRows; }
  int columnCount(const QModelIndex&) const override { return kCols; }
  QVariant data(const QModelIndex& AIndex, int ARole) const override {
    if (ARole != Qt::DisplayRole) return QVariant();
    return QString("%1,%2").arg(AIndex.column()).arg(AIndex.row());
  }
};

// The best of several rounds, in seconds, so that the machine's other load counts as little as possible.
double Best(const std::function<void()>& ARound) {
  double best = 1e300;
  for (int i = 0; i < kRounds; ++i) {
    QElapsedTimer t;
    t.start();
    ARound();
    best = std::min(best, t.nsecsElapsed() * 1e-9);
  }
  return best;
}

void Frame(QWidget& AWidget, QImage& AImage) {
  QPainter p(&AImage);
  AWidget.render(&p);
}
}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);

  TQBTable table;
  table.SetSize(kCols, kRows);
  for (int32_t y = 0; y < kRows; ++y)
    for (int32_t x = 0; x < kCols; ++x)
      table.SetString(TPoint{x, y}, Utf8ToUtf16(std::to_string(x) + "," + std::to_string(y)));
  TQBTableEditor editor;
  editor.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  editor.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  editor.resize(1920, 1080);
  editor.SetTable(table);
  editor.show();

  TTextsModel model;
  QTableView view;
  view.setModel(&model);
  view.horizontalHeader()->hide();
  view.verticalHeader()->hide();
  view.horizontalHeader()->setDefaultSectionSize(101);
  view.verticalHeader()->setDefaultSectionSize(33);
  view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  view.setFrameStyle(QFrame::NoFrame);
  view.resize(1920, 1080);
  view.show();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();

  const double ourPaint = Best([&] { Frame(editor, image); });
  const double viewPaint = Best([&] { Frame(view, image); });
  const double ourPages = Best([&] {
    editor.VertScroll(SB_TOP);
    for (int i = 0; i < kPages; ++i) {
      editor.VertScroll(SB_PAGEDOWN);
      Frame(editor, image);
    }
  });
  const double viewPages = Best([&] {
    view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    for (int i = 0; i < kPages; ++i) {
      view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
      Frame(view, image);
    }
  });
  std::printf("frame %.3f ms (view %.3f ms), %d pages %.3f ms (view %.3f ms)\n", ourPaint * 1e3, viewPaint * 1e3,
              kPages, ourPages * 1e3, viewPages * 1e3);
  std::printf("paint_ratio %.3f\npage_ratio %.3f\n", ourPaint / viewPaint, ourPages / viewPages);

  // The clipboard block: 100 × 1000 cells of "x,y".
  constexpr int kBlockCols = 100, kBlockRows = 1000;
  TQBTable block;
  block.SetSize(kBlockCols, kBlockRows);
  for (int32_t y = 0; y < kBlockRows; ++y)
    for (int32_t x = 0; x < kBlockCols; ++x)
      block.SetString(TPoint{x, y}, Utf8ToUtf16(std::to_string(x) + "," + std::to_string(y)));
  const String text = block.ToString();
  TQBTableEditor target;
  target.resize(1920, 1080);
  TQBTable empty;
  empty.SetSize(kBlockCols, kBlockRows);
  target.SetTable(empty);
  const double ourPaste = Best([&] {
    SetClipboardText(text);
    target.PasteFromClipboard();
  });
  TQBTable plain;
  plain.SetSize(kBlockCols, kBlockRows);
  const double splitPaste = Best([&] {
    SetClipboardText(text);
    String t;
    GetClipboardText(t);
    // Lines at CR LF, then fields at TAB, each written in turn.
    size_t start = 0;
    for (int32_t y = 0; y < kBlockRows && start <= t.size(); ++y) {
      size_t end = t.find(u"\r\n", start);
      if (end == String::npos) end = t.size();
      size_t field = start;
      for (int32_t x = 0; x < kBlockCols && field <= end; ++x) {
        size_t tab = t.find(u'\t', field);
        if (tab == String::npos || tab > end) tab = end;
        plain.SetString(TPoint{x, y}, t.substr(field, tab - field));
        field = tab + 1;
      }
      start = end + 2;
    }
  });
  if (!(target.Table().Equals(&block))) {
    std::fprintf(stderr, "the pasted table differs from the block\n");
    return 1;
  }
  const double ourCopy = Best([&] {
    target.SelectAll();
    target.CopyToClipboard();
    target.SelectAll();
  });
  String copied;
  GetClipboardText(copied);
  if (copied != text) {
    std::fprintf(stderr, "the copied text differs from the table's text form\n");
    return 1;
  }
  const double toString = Best([&] { SetClipboardText(block.ToString()); });
  std::printf("paste %.3f ms (split %.3f ms), copy %.3f ms (ToString %.3f ms)\n", ourPaste * 1e3, splitPaste * 1e3,
              ourCopy * 1e3, toString * 1e3);
  std::printf("paste_ratio %.3f\ncopy_ratio %.3f\n", ourPaste / splitPaste, ourCopy / toString);
  return 0;
}
