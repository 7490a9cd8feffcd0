// Run buttons: a private kernel per click, the hourglass while it runs, the result in a window.
#include "DocScriptButton.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "DocPixmapImage.h"
#include "QBDocExamples.h"
#include "QBNumFormat.h"
#include "QBPixmapValues.h"

namespace {

// Runs a topic's script when its button is clicked and shows the resulting object. A click goes
// from the button's signal to Click, which evaluates Script and passes a result other than null to
// ShowDocObject. That uses the handler stored in GShow, or the plain window here while none is
// set.
TShowDocObject GShow;

void ShowInPlainWindow(const TQuorbexObject& AValue) {
  auto* window = new QWidget(nullptr, Qt::Window);
  // Nothing else keeps the window, so closing it must free it together with its child widgets.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(QStringLiteral("Quorbex"));
  auto* layout = new QVBoxLayout(window);
  if (const auto* pixmap = QBOCast<TQuorbexPixmap>(&AValue)) {
    auto* label = new QLabel(window);
    label->setPixmap(QPixmap::fromImage(PixmapToImage(pixmap->Value())));
    layout->addWidget(label);
  } else {
    auto* text = new QPlainTextEdit(window);
    text->setReadOnly(true);
    text->setPlainText(QString::fromStdString(Utf16ToUtf8(AValue.ExplainedOutput(DefaultFormatOptions))));
    layout->addWidget(text);
    window->resize(480, 320);
  }
  window->show();
}

}  // namespace

TScriptButton::TScriptButton(QWidget* AOwner) : QPushButton(AOwner) {
  connect(this, &QPushButton::clicked, this, [this] { Click(); });
}

void TScriptButton::Click() {
  bool blank = true;
  // Control characters count as blank too, being below the space.
  for (char16_t c : Script) blank = blank && c <= u' ';
  if (blank) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Restores the cursor in its destructor, so the hourglass also goes when the evaluation raises.
  struct TRestore {
    ~TRestore() { QApplication::restoreOverrideCursor(); }
  } restore;
  TDocExampleKernel kernel(false);
  const TQBObjectPtr result = kernel.EvaluateOrRaise(Script);
  if (result && !result->Is<TQuorbexNullObject>()) ShowDocObject(*result);
}

void SetShowDocObject(TShowDocObject AShow) { GShow = std::move(AShow); }

void ShowDocObject(const TQuorbexObject& AValue) {
  if (GShow)
    GShow(AValue);
  else
    ShowInPlainWindow(AValue);
}
