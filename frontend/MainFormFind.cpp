// TQuorbexMainForm: the find bar under the console — the field searched at every keystroke, the two toggles, the
// next and previous match commands and their keys.
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "EditorSupport.h"
#include "MainForm.h"
#include "QtText.h"
#include "TextEditor.h"
#include "UxPanel.h"

namespace {
QFont MonoFont() {
  QFont f(QStringLiteral("DejaVu Sans Mono"));
  f.setPointSizeF(16 * 72.0 / 96.0);
  return f;
}
}  // namespace

void TQuorbexMainForm::CreateFindBar(QVBoxLayout* AConsoleLayout) {
  pnFind = new TUxClient(pnConsole);
  pnFind->setFixedHeight(34 * 96 / 120);
  auto* row = new QHBoxLayout(pnFind);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  lblFind = new QLabel(QStringLiteral("Find:"), pnFind);
  lblFind->setFixedWidth(59);
  lblFind->setAlignment(Qt::AlignCenter);
  lblFind->setAutoFillBackground(true);
  QPalette pal = lblFind->palette();
  pal.setColor(QPalette::Window, QColor(167, 192, 218));
  lblFind->setPalette(pal);
  row->addWidget(lblFind);

  eFind = new TTextEditor(pnFind);
  eFind->setObjectName(QStringLiteral("eFind"));
  eFind->SetSingleLine(true);
  eFind->SetSwaplist(true);
  eFind->SetFont(MonoFont());
  eFind->SetFallbackFonts({"Arial Unicode MS", "Lucida Sans Unicode", "DejaVu Sans Mono", "Consolas", "Segoe UI"});
  eFind->setStatusTip(QStringLiteral("Searches for text in the console."));
  eFind->setFixedWidth(222);
  eFind->OnChange = [this](void*) {
    FFindFromTop = true;
    RunFindQuery();
  };
  eFind->OnKeyDown = [this](void*, uint16_t& AKey, Qt::KeyboardModifiers AModifiers) {
    // Enter reaches FindFieldKey first: a single-line field leaves a plain Enter to its window.
    if (AKey == 13) {
      FindFieldKey(AModifiers);
      AKey = 0;
    } else if (AKey == 27) {
      pnFind->hide();
      if (isVisible() && teConsole->isEnabled()) teConsole->setFocus(Qt::OtherFocusReason);
    } else if (AKey == 9) {
      AKey = 0;  // the field takes no Tab
    }
  };
  eFind->OnKeyPress = [](void*, char16_t& AKey, Qt::KeyboardModifiers) {
    if (AKey == u'\r') AKey = 0;
  };
  row->addWidget(eFind);

  auto button = [this, row](const char16_t* ACaption, const char* AHint, int32_t AWidth) {
    auto* b = new TUxButton(pnFind);
    b->SetCaption(ACaption);
    if (AHint) b->setStatusTip(QString::fromUtf8(AHint));
    if (AWidth > 0) b->setFixedWidth(AWidth);
    row->addWidget(b);
    return b;
  };
  btnMatchCase = button(u"&Match case", "Distinguishes between capital and small letters.", 100);
  btnWholeWords = button(u"&Words", "Restricts matches to entire words.", 100);
  for (TUxButton* toggle : {btnMatchCase, btnWholeWords})
    toggle->OnClick = [this, toggle] {
      FFindFromTop = true;
      toggle->SetDown(!toggle->Down());
      RunFindQuery();
    };
  // The arrows run their commands and follow their enabled state and hints, keeping their own captions.
  btnFindPrev = button(u"\u25B2", nullptr, 30);
  btnFindNext = button(u"\u25BC", nullptr, 30);
  for (auto [b, a] : {std::pair{btnFindPrev, aPrevMatch}, std::pair{btnFindNext, aNextMatch}}) {
    b->setStatusTip(a->statusTip());
    b->setEnabled(a->isEnabled());
    b->OnClick = [a = a] { a->trigger(); };
    connect(a, &QAction::changed, b, [b = b, a = a] { b->setEnabled(a->isEnabled()); });
  }
  row->addStretch(1);
  btnCloseFindBar = button(u"\u2573", "Closes the find bar.", 30);
  btnCloseFindBar->OnClick = [this] { pnFind->hide(); };
  AConsoleLayout->addWidget(pnFind);
  pnFind->hide();
  teConsole->OnFindDataClear = [this](void*) { UpdateFindActions(); };
}

void TQuorbexMainForm::CreateFindActions() {
  auto action = [this](const char* ACaption, const char* AHint, QList<QKeySequence> AKeys) {
    auto* a = new QAction(QString::fromUtf8(ACaption), this);
    a->setStatusTip(QString::fromUtf8(AHint));
    a->setShortcuts(AKeys);
    // The main window's own keys: other windows (the documentation browser) search with the same ones.
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
    return a;
  };
  aFindInConsole = action("Find (in console)...", "Searches for text in the console.", {QKeySequence(Qt::CTRL | Qt::Key_F)});
  aNextMatch = action("Next match", "Goes to the next match in the console.", {QKeySequence(Qt::Key_F3)});
  aPrevMatch = action("Previous match", "Goes to the previous match in the console.",
                      {QKeySequence(Qt::Key_F2), QKeySequence(Qt::SHIFT | Qt::Key_F3)});
  connect(aFindInConsole, &QAction::triggered, this, [this] {
    pnFind->show();
    if (isVisible() && eFind->isEnabled()) eFind->setFocus(Qt::OtherFocusReason);
    eFind->SelectAll();
  });
  connect(aNextMatch, &QAction::triggered, this, [this] {
    if (FFindFromTop) teConsole->FindFromTop();
    else teConsole->FindNext();
    FFindFromTop = false;
  });
  connect(aPrevMatch, &QAction::triggered, this, [this] {
    teConsole->FindPrevious();
    FFindFromTop = false;
  });
  // Enabled while the console holds a match: after each query, and when the console drops its matches.
  UpdateFindActions();
}

int32_t TQuorbexMainForm::FindMatchCount() const { return teConsole->TextFile()->FindCount(); }

void TQuorbexMainForm::UpdateFindActions() {
  const bool any = teConsole && teConsole->TextFile() && FindMatchCount() > 0;
  aNextMatch->setEnabled(any);
  aPrevMatch->setEnabled(any);
}

void TQuorbexMainForm::RunFindQuery() {
  teConsole->Find(MakeFindQuery(eFind->TextFile()->GetPlainText(), btnMatchCase->Down(), btnWholeWords->Down(), false));
  UpdateFindActions();
}

void TQuorbexMainForm::FindFieldKey(Qt::KeyboardModifiers AModifiers) {
  QAction* a = AModifiers & Qt::ShiftModifier ? aPrevMatch : aNextMatch;
  // As the action runs from its key: its state refreshed first, nothing while nothing matches.
  UpdateFindActions();
  if (a->isEnabled()) a->trigger();
}
