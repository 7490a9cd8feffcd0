// The table window: the table editor, fitted to its table on the first show.
#include <QScreen>
#include <QVBoxLayout>

#include "Gallery.h"
#include "GalleryCore.h"
#include "QBTableEditor.h"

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

void TTableForm::showEvent(QShowEvent* AEvent) {
  TQBOForm::showEvent(AEvent);
  if (FHasShown || !TableEditor) return;
  QScreen* s = screen();
  const QRect work = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
  const TSize client = TableWindowClientSize(TableEditor->TotalHorizontalExtent(), TableEditor->TotalVerticalExtent(),
                                             TSize{work.width(), work.height()});
  resize(client.cx, client.cy);
  // The frame too stays inside the work area.
  const QSize frame = frameGeometry().size() - geometry().size();
  resize(std::min(width(), work.width() - frame.width()), std::min(height(), work.height() - frame.height()));
  FHasShown = true;
}
