// The modal identifier search of Tab completion.
#include "SearchIdentifier.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

#include "ClientDefs.h"
#include "QtText.h"
#include "UxForm.h"
#include "ModalDialog.h"

namespace {

// Lists the kernel's matching identifiers and narrows them as the user types. Keys reach the list
// first, but the form's event filter takes them, edits FFilter and calls Reload, which queries the
// kernel again and refills the list. SearchIdentifier runs the form modally and reads the current
// line once it is accepted.
class TIdentSearchForm : public TUxForm {
 public:
  TIdentSearchForm(QWidget* AOwner, TQBKernel& AKernel, TQBKernel::TIdentTypes ATypes, const String& AFilter)
      : TUxForm(AOwner), FKernel(AKernel), FTypes(ATypes), FFilter(AFilter) {
    setObjectName(QStringLiteral("IdentifierSearch"));
    FList = new QListWidget(GetClientWindow());
    FList->setObjectName(QStringLiteral("lvIdents"));
    // Without the filter the list would use typed letters for its own keyboard search.
    FList->installEventFilter(this);
    auto* layout = new QVBoxLayout(GetClientWindow());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FList);
    connect(FList, &QListWidget::itemActivated, this, [this] { accept(); });
    Reload();
  }

  String Choice() const {
    const QListWidgetItem* item = FList->currentItem();
    return item ? FromQStr(item->text()) : String();
  }

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    if (AWatched == FList && AEvent->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(AEvent);
      if (key->key() == Qt::Key_Backspace) {
        if (!FFilter.empty()) FFilter.pop_back();
        Reload();
        return true;
      }
      // Enter is consumed even when nothing matches, so the form stays open for another filter.
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (FList->currentItem()) accept();
        return true;
      }
      const QString text = key->text();
      // Esc and Tab yield no printable text and go on to the base class, as do Ctrl combinations.
      if (!text.isEmpty() && text[0].isPrint() && !(key->modifiers() & Qt::ControlModifier)) {
        FFilter += FromQStr(text);
        Reload();
        return true;
      }
    }
    return TUxForm::eventFilter(AWatched, AEvent);
  }

 private:
  TQBKernel& FKernel;
  TQBKernel::TIdentTypes FTypes;
  String FFilter;
  QListWidget* FList = nullptr;

  void Reload() {
    setWindowTitle(FFilter.empty() ? QStringLiteral("Identifiers") : QStr(u"Identifiers: " + FFilter));
    std::vector<TQBKernel::TIdentInfo> idents;
    try {
      idents = FKernel.GetMatchingIdents(FTypes, FFilter, false);
    } catch (const Exception&) {
      // The running job holds the variables: offer the rest.
      const auto noVars = static_cast<TQBKernel::TIdentTypes>(
          FTypes & ~(TQBKernel::IdentTypeBit(TQBKernel::itVariable) | TQBKernel::IdentTypeBit(TQBKernel::itFcnVariable)));
      // A second failure is not caught here and leaves Reload.
      idents = FKernel.GetMatchingIdents(noVars, FFilter, false);
    }
    FList->clear();
    for (const auto& i : idents) FList->addItem(QStr(i.Name));
    // Selecting the first match lets Enter accept it without an arrow key.
    if (FList->count() > 0) FList->setCurrentRow(0);
  }
};

}  // namespace

String SearchIdentifier(QWidget* AOwner, TQBKernel& AKernel, TQBKernel::TIdentTypes ATypes, const String& AFilter) {
  TIdentSearchForm form(AOwner, AKernel, ATypes, AFilter);
  // The form outlives its modal loop, so its list can still be read here.
  return ShowModal(form) == QDialog::Accepted ? form.Choice() : String();
}
