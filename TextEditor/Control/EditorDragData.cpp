// The adapter between the editor's Qt-free drag data object and QMimeData, and the runner of a drag.
#include "EditorDragData.h"

#include <QDrag>

#include <cstring>

#include "TextEditor.h"

TTextEditorDataObject CreateEditorDataObject(const TTextEditor& AEditor) {
  return TTextEditorDataObject(AEditor.SelText());
}

QMimeData* EditorDataMimeData(const TTextEditorDataObject& AData) {
  auto* mime = new QMimeData();
  TStgMedium medium;
  const TFormatEtc request{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  if (AData.GetData(request, medium) == S_OK && medium.hGlobal) {
    // The block ends with one zero code unit.
    std::u16string text(medium.hGlobal->size() / 2, u'\0');
    if (!text.empty()) std::memcpy(text.data(), medium.hGlobal->data(), text.size() * 2);
    if (!text.empty()) text.pop_back();
    mime->setText(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
  }
  return mime;
}

namespace {
TEditorDragRunner& DragRunner() {
  static TEditorDragRunner runner;
  return runner;
}
}  // namespace

void SetEditorDragRunner(TEditorDragRunner ARunner) { DragRunner() = std::move(ARunner); }

Qt::DropAction RunEditorDrag(QDrag& ADrag, Qt::DropActions AAllowed) {
  if (DragRunner()) return DragRunner()(ADrag, AAllowed);
  return ADrag.exec(AAllowed);
}
