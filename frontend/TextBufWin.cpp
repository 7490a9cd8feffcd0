// TTextBufFrm: one named output buffer in a window of its own.
#include "TextBufWin.h"

#include <QCloseEvent>
#include <QFontInfo>
#include <QVBoxLayout>

#include "FormFader.h"
#include "TextEditor.h"
#include "WinMgrForm.h"

namespace {

// Shows one buffer's text in a top-level window that Qt deletes once it is closed. The constructor
// loads the trimmed text, makes the editor read-only and puts the caret at the end; later changes
// come through AddLine and Clear, which both go through Editing. On closing, the callback given at
// construction receives the buffer's name, so that whoever lists the windows by name can drop its
// pointer in time.
QFont PixelFont(const char* AFamily, const char* AFallback, int32_t APixelHeight) {
  QFont f(AFamily);
  if (QFontInfo(f).family() != QString::fromLatin1(AFamily)) f = QFont(AFallback);
  f.setPointSizeF(APixelHeight * 72.0 / 96.0);
  return f;
}

// Edits by code only: the editor is read-only in between, also when the edit fails.
template <class F>
void Editing(TTextEditor& AEditor, F AEdit) {
  // The editor accepts changes only between this line and the switch back to emReadOnly, which
  // both the normal and the exception path make.
  AEditor.SetEditMode(emText);
  try {
    AEdit();
  } catch (...) {
    AEditor.SetEditMode(emReadOnly);
    throw;
  }
  AEditor.SetEditMode(emReadOnly);
}

}  // namespace

TTextBufFrm::TTextBufFrm(QWidget* AOwner, const String& ABufferName, const String& ABufferText,
                         std::function<void(const String&)> AClosed)
    : QWidget(AOwner, Qt::Window | Qt::WindowStaysOnTopHint), FBufferName(ABufferName), FClosed(std::move(AClosed)) {
  // After a close the object is gone, so a pointer to it must not be used once closeEvent has run.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("TextBufFrm"));
  setFont(PixelFont("Segoe UI", "DejaVu Sans", 13));
  resize(482, 455);
  setWindowTitle(QString::fromStdU16String(ABufferName));
  new TFormFader(this);
  new TWindowWatcher(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  teBuffer = new TTextEditor(this);
  teBuffer->setObjectName(QStringLiteral("teBuffer"));
  layout->addWidget(teBuffer);
  teBuffer->SetBorderType(btNone);
  teBuffer->SetUseZuxThemes(true);
  teBuffer->SetFont(PixelFont("DejaVu Sans Mono", "DejaVu Sans Mono", 20));
  teBuffer->SetFallbackFonts({"Arial Unicode MS", "Lucida Sans Unicode", "DejaVu Sans Mono", "Consolas", "Segoe UI"});
  teBuffer->SetRulerFont(PixelFont("Tahoma", "DejaVu Sans", 13));
  teBuffer->SetListBoxSelection(false);
  teBuffer->SetListBoxMode(false);
  // The text goes in before read-only mode is set, so the first load needs no Editing.
  teBuffer->SetPlainText(TrimBufferText(ABufferText));
  teBuffer->SetEditMode(emReadOnly);
  teBuffer->TextFile()->GotoEOF();
}

void TTextBufFrm::AddLine(const String& AText) {
  Editing(*teBuffer, [&] { teBuffer->AddLine(AText); });
}

void TTextBufFrm::Clear() {
  Editing(*teBuffer, [&] { teBuffer->Clear(); });
}

void TTextBufFrm::closeEvent(QCloseEvent* AEvent) {
  // The callback may be empty, hence the test. It runs while the window still exists, since the
  // deletion follows the accepted close.
  if (FClosed) FClosed(FBufferName);
  AEvent->accept();
}
