// TDocSrcFrm: the markup editor with its colouring, the window's fader and watcher, balloons that follow it.
#include "DocSrc.h"

#include <QVBoxLayout>

#include "ClientDefs.h"
#include "FormFader.h"
#include "FormattingProcessor.h"
#include "TextEditor.h"
#include "WindowWatcher.h"

namespace {
// The form is laid out for 120 pixels per inch.
int32_t FormScale(int32_t AValue) {
  return static_cast<int32_t>((static_cast<int64_t>(AValue) * ScreenPixelsPerInch() + 60) / 120);
}
}  // namespace

TDocSrcFrm::TDocSrcFrm() : QWidget(nullptr, Qt::Window) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("DocSrcFrm"));
  setWindowTitle(QStringLiteral("Source"));
  resize(FormScale(815), FormScale(556));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  teDocSource = new TTextEditor(this);
  teDocSource->setObjectName(QStringLiteral("teDocSource"));
  teDocSource->viewport()->setCursor(Qt::IBeamCursor);
  teDocSource->SetFont(QFont(QStringLiteral("DejaVu Sans Mono")));
  teDocSource->SetFallbackFonts({"Arial Unicode MS", "Lucida Sans Unicode", "DejaVu Sans Mono", "Consolas", "Segoe UI"});
  teDocSource->SetListBoxMode(false);
  teDocSource->SetListBoxSelection(false);
  QBRefFormattingProcessor = std::make_unique<TQBRefFormattingProcessor>();
  teDocSource->SetFormattingProcessor(QBRefFormattingProcessor.get());
  layout->addWidget(teDocSource);
  new TFormFader(this);
  new TWindowWatcher(this);
}

TDocSrcFrm::~TDocSrcFrm() {
  // The editor goes with the window's children, after the processor: unhook it first.
  teDocSource->SetFormattingProcessor(nullptr);
}

void TDocSrcFrm::moveEvent(QMoveEvent* AEvent) {
  QWidget::moveEvent(AEvent);
  teDocSource->MoveBalloonPostScroll();
}

void TDocSrcFrm::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  teDocSource->MoveBalloonPostScroll();
}
