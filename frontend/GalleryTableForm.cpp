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
  if (!FHasShown && TableEditor) {
    QScreen* s = screen();
    const QRect work = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    const TSize client = TableWindowClientSize(TableEditor->TotalHorizontalExtent(),
                                               TableEditor->TotalVerticalExtent(), TSize{work.width(), work.height()});
    resize(client.cx, client.cy);
    FHasShown = true;
  }
  // Fits the window, frame included, into the work area.
  TQBOForm::showEvent(AEvent);
}
