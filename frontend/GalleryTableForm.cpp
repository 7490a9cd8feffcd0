// The table window: the table editor, fitted to its table on the first show.
#include <QEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include "Gallery.h"
#include "GalleryCore.h"
#include "QBTableEditor.h"
#include "WindowPlacement.h"

// --- TTableForm ---

TTableForm::TTableForm(QWidget* AOwner) : TQBOForm(AOwner) {
  setWindowTitle(QStringLiteral("Table"));
  TableEditor = new TQBTableEditor(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(TableEditor);
}

void TTableForm::SetTable(const TQBTable& ATable) { TableEditor->SetTable(ATable); }

TTableForm::~TTableForm() {
  TQBTableEditor* editor = TableEditor;
  TableEditor = nullptr;
  delete editor;
}

QSize TTableForm::FittedClientSize() const {
  QScreen* s = screen();
  const QRect work = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
  const TSize client = TableWindowClientSize(TableEditor->TotalHorizontalExtent(), TableEditor->TotalVerticalExtent(),
                                             TSize{work.width(), work.height()});
  return QSize(client.cx, client.cy);
}

void TTableForm::showEvent(QShowEvent* AEvent) {
  const bool first = !FHasShown && TableEditor;
  if (first) {
    resize(FittedClientSize());
    FHasShown = true;
  }
  // Fits the window, frame included, into the work area; the frame is not known before the window manager has
  // framed the window, so this takes the main window's as a guess.
  TQBOForm::showEvent(AEvent);
  if (first) {
    FGuessedFrame = WindowFrameMargins(*this);
    FFrameCheckPending = true;
  }
}

bool TTableForm::event(QEvent* AEvent) {
  const bool result = TQBOForm::event(AEvent);
  const QEvent::Type type = AEvent->type();
  if (!FFrameCheckPending || !TableEditor || !windowHandle() || (type != QEvent::Move && type != QEvent::Resize))
    return result;
  // The window manager frames the window after it shows: the frame, once known, places the window again when it is
  // not the guessed one (a maximised main window's has no borders). Until the framing's events have all come in,
  // Qt works the frame out from a stale size, at times negative on a side; the move of the client into its frame
  // comes last.
  const QMargins frame = windowHandle()->frameMargins();
  if (frame.isNull() || frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0) return result;
  if (frame != FGuessedFrame) {
    FGuessedFrame = frame;
    PlaceFrameInWorkArea(*this, QRect(pos(), FittedClientSize().grownBy(frame)));
  }
  if (type == QEvent::Move) FFrameCheckPending = false;
  return result;
}
