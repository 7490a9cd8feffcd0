// The identifier search pop-up.
#include "IdentSearch.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

#include "ClientDefs.h"
#include "FormattingProcessor.h"
#include "QtText.h"
#include "TextEditor.h"

// Shows a modal list of kernel identifiers and returns the one the user picks. SearchIdentifier
// sets the form's Kernel, Types and Filter, fills the list once, connects the list's events to the
// form's handlers and then blocks in exec. Typed characters edit Filter and menu items edit Types;
// both lead to PopulateListBox, which queries the kernel again and moves the caret to the best
// match. The result is read from the text of the selected line, so that text must begin with the
// identifier.
std::function<void(const String& ATopic)> IdentSearchOpenTopic;

namespace {

// Tab to carriage return and 0x85 are control characters by category, so the separator test below
// would miss them.
bool IsUnicodeWhiteSpace(char16_t C) {
  if ((C >= 9 && C <= 13) || C == 32 || C == 0x85 || C == 0xA0) return true;
  const QChar::Category cat = QChar(C).category();
  return cat == QChar::Separator_Line || cat == QChar::Separator_Paragraph || cat == QChar::Separator_Space;
}

// Drops control characters as well as spaces at both ends and keeps inner ones: " ab " gives from
// 1, to 3, hence "ab". For all-blank text both ends meet and the result is empty.
String Trimmed(const String& AText) {
  size_t from = 0, to = AText.size();
  while (from < to && AText[from] <= u' ') ++from;
  while (to > from && AText[to - 1] <= u' ') --to;
  return AText.substr(from, to - from);
}

// One menu item stands for both kinds, so they are switched as a pair.
constexpr TQBKernel::TIdentTypes VariableKinds =
    TQBKernel::IdentTypeBit(TQBKernel::itVariable) | TQBKernel::IdentTypeBit(TQBKernel::itFcnVariable);

}  // namespace

String ItemIdent(const String& AItem) {
  for (size_t i = 0; i < AItem.size(); ++i)
    if (IsUnicodeWhiteSpace(AItem[i])) return AItem.substr(0, i);
  return AItem;
}

TIdentSearchForm::TIdentSearchForm(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("IdentSearch"));
  setWindowTitle(QStringLiteral("Identifiers"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  resize(DpiScale(500), DpiScale(400));
  setMinimumSize(DpiScale(200), DpiScale(100));
  // Half the form's size is taken from the owner window's centre, so the size must be set first:
  // 500 by 400 around (800, 500) starts at (550, 300).
  if (AOwner) move(AOwner->window()->frameGeometry().center() - QPoint(width() / 2, height() / 2));

  lb = new TTextEditor(this);
  lb->setObjectName(QStringLiteral("lb"));
  lb->SetUseZuxThemes(true);
  lb->SetWantTab(false);
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setPointSize(12);
  lb->SetFont(font);
  lb->SetListBoxMode(true);
  lb->SetBorderType(btNone);
  lb->SetMarginLeft(DpiScale(8));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(lb);
}

// Left to Qt, the child list would be deleted in the base destructor, after the member FBrackets
// had already gone.
TIdentSearchForm::~TIdentSearchForm() {
  // The list goes before the colouring it uses.
  delete lb;
  lb = nullptr;
}

void TIdentSearchForm::AdoptBrackets(TBracketListFormattingProcessor* AProcessor) { FBrackets.reset(AProcessor); }

void TIdentSearchForm::resizeEvent(QResizeEvent* AEvent) {
  QDialog::resizeEvent(AEvent);
  // The constructor sizes and moves the form before it creates lb, hence the null test.
  if (lb) lb->MoveBalloonPostScroll();
}

void TIdentSearchForm::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  // Typing goes to the list at once.
  activateWindow();
  lb->setFocus(Qt::OtherFocusReason);
}

void TIdentSearchForm::moveEvent(QMoveEvent* AEvent) {
  QDialog::moveEvent(AEvent);
  if (lb) lb->MoveBalloonPostScroll();
}

void TIdentSearchForm::PopulateListBox() {
  Filter = Trimmed(Filter);
  setWindowTitle(Filter.empty() ? QStringLiteral("Identifiers") : QStr(u"Identifiers: " + Filter));
  // The two begin/end pairs are nested; each catch closes its own pair and rethrows, so a failing
  // query leaves neither open.
  lb->BeginVisualUpdate();
  try {
    lb->NewFile();
    lb->BeginAddLine();
    try {
      // The list is cleared before the query: when the store is locked, the list stays empty.
      for (const TQBKernel::TIdentInfo& info : Kernel->GetMatchingIdents(Types, Filter, false))
        lb->AddLine(info.FullDescription());
    } catch (...) {
      lb->EndAddLine();
      throw;
    }
    lb->EndAddLine();
    const QString filter = QStr(Filter);
    int32_t found = -1;
    for (int32_t i = 0; i < lb->LineCount() && found < 0; ++i)
      if (QStr(lb->GetLine(i)).startsWith(filter, Qt::CaseInsensitive)) found = i;
    if (found >= 0) lb->SetCaretPos(TPoint{0, found});
    else lb->TextFile()->GotoSOF(false);
  } catch (...) {
    lb->EndVisualUpdate(true);
    throw;
  }
  lb->EndVisualUpdate(true);
  OldFilter = Filter;
  lb->SetListBoxSelection(true);
}

void TIdentSearchForm::ListBoxKeyDown(uint16_t& AKey) {
  switch (AKey) {
    case VK_BACK: {
      // The list's own Backspace is suppressed; the filter loses its last character.
      char16_t back = 8;
      ListBoxKeyPress(back);
      AKey = 0;
      break;
    }
    case VK_ESCAPE: reject(); break;
    case VK_F1:
      // The handler is tested because calling an empty std::function throws.
      if (lb->ListBoxItemIndex() != -1 && IdentSearchOpenTopic) IdentSearchOpenTopic(SelectedIdent());
      break;
    default: break;
  }
}

void TIdentSearchForm::ListBoxKeyPress(char16_t& AKey) {
  if (AKey == 8) {
    if (!Filter.empty()) Filter.pop_back();
  } else if (QChar(AKey).category() == QChar::Other_Control) {
    // Other control characters keep their AKey value and stay with the list.
    return;
  } else {
    Filter += AKey;
  }
  // Trimming comes before the comparison: "sin" plus a space is "sin" again, equal to OldFilter,
  // and no query runs.
  Filter = Trimmed(Filter);
  AKey = 0;
  if (Filter != OldFilter) PopulateListBox();
}

void TIdentSearchForm::ListBoxSelect() { accept(); }

String TIdentSearchForm::SelectedIdent() const {
  const int32_t i = lb->ListBoxItemIndex();
  return i < 0 ? String() : ItemIdent(lb->GetLine(i));
}

void TIdentSearchForm::pmListPopup() {
  miVariables->setChecked(Types & TQBKernel::IdentTypeBit(TQBKernel::itVariable));
  miFunctions->setChecked(Types & TQBKernel::IdentTypeBit(TQBKernel::itFunction));
  miOperators->setChecked(Types & TQBKernel::IdentTypeBit(TQBKernel::itOperator));
}

void TIdentSearchForm::ToggleIdentType(QAction* AItem) {
  const auto kind = static_cast<TQBKernel::TIdentType>(AItem->data().toInt() & 0xFF);
  if (kind == TQBKernel::itVariable) {
    // Testing one bit and then setting or clearing both keeps the pair equal; flipping a lone
    // itVariable with XOR would leave only itFcnVariable.
    if (Types & TQBKernel::IdentTypeBit(TQBKernel::itVariable)) Types &= static_cast<TQBKernel::TIdentTypes>(~VariableKinds);
    else Types |= VariableKinds;
  } else {
    Types ^= TQBKernel::IdentTypeBit(kind);
  }
  // Called directly, since Filter is unchanged and the comparison in ListBoxKeyPress would skip
  // the query.
  PopulateListBox();
}

String SearchIdentifier(QWidget* AOwner, TQBKernel& AKernel, TQBKernel::TIdentTypes ATypes, const String& AFilter) {
  TIdentSearchForm form(AOwner);
  form.Kernel = &AKernel;
  form.Types = ATypes;
  form.Filter = AFilter;
  form.PopulateListBox();
  form.lb->OnListBoxSelect = [&form](void*) { form.ListBoxSelect(); };
  form.lb->OnKeyDown = [&form](void*, uint16_t& AKey, Qt::KeyboardModifiers) { form.ListBoxKeyDown(AKey); };
  form.lb->OnKeyPress = [&form](void*, char16_t& AKey, Qt::KeyboardModifiers) { form.ListBoxKeyPress(AKey); };
  // The kind in brackets after each name is drawn in the processor's grey.
  auto* brackets = new TBracketListFormattingProcessor();
  form.lb->SetFormattingProcessor(brackets);
  form.AdoptBrackets(brackets);

  form.pmList = new QMenu(&form);
  QObject::connect(form.pmList, &QMenu::aboutToShow, &form, [&form] { form.pmListPopup(); });
  auto item = [&form](const char* ACaption, const char* AHint, TQBKernel::TIdentType ATag) {
    QAction* a = form.pmList->addAction(QString::fromUtf8(ACaption));
    a->setStatusTip(QString::fromUtf8(AHint));
    a->setCheckable(true);
    a->setData(static_cast<int>(ATag));
    // triggered is not emitted by setChecked, so the marks set in pmListPopup don't toggle the
    // kinds.
    QObject::connect(a, &QAction::triggered, &form, [&form, a] { form.ToggleIdentType(a); });
    return a;
  };
  form.miVariables = item("Show variables", "Displays variables in the list.", TQBKernel::itVariable);
  form.miFunctions = item("Show functions", "Displays kernel functions in the list.", TQBKernel::itFunction);
  form.miOperators = item("Show operators ", "Displays operators in the list.", TQBKernel::itOperator);
  form.lb->SetPopupMenu(form.pmList);
  form.lb->setFocus(Qt::OtherFocusReason);
  // The form is still alive here, so the selected line can be read after exec has returned.
  return form.exec() == QDialog::Accepted ? form.SelectedIdent() : String();
}
