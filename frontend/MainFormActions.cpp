// The main window's commands that belong to no other unit: their actions, the start menu with its radio items,
// the update of check marks and enabled states, the next panel and the console input.
#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

#include "AboutForm.h"
#include "ClientDefs.h"
#include "HelpCommands.h"
#include "ListViewEx.h"
#include "MainForm.h"
#include "OptionsForm.h"
#include "QuorbexApplication.h"
#include "StartMenuPopup.h"
#include "UxPanel.h"
#include "TextEditor.h"
#include "TextFile.h"
#include "UxThemeForm.h"
#include "WinMgrForm.h"
#include "VisMgrForm.h"

namespace {

bool FocusWithin(const QWidget* AWidget) {
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
    if (w == AWidget) return true;
  return false;
}

}  // namespace

void TQuorbexMainForm::CreateCommandActions() {
  auto action = [this](QAction*& AAction, const char* AName, const char* ACaption, const char* AHint,
                       QKeySequence AKey) {
    AAction = new QAction(QString::fromUtf8(ACaption), this);
    AAction->setObjectName(QString::fromLatin1(AName));
    AAction->setStatusTip(QString::fromUtf8(AHint));
    if (!AKey.isEmpty()) {
      AAction->setShortcut(AKey);
      // Every window of the program passes on the keys it does not take; a modal dialog blocks them.
      AAction->setShortcutContext(Qt::ApplicationShortcut);
    }
    addAction(AAction);
  };
  action(aNextPanel, "aNextPanel", "Next panel", "Moves to the next panel in the GUI.", QKeySequence(Qt::Key_F6));
  action(aHelp, "aHelp", "Documentation", "", QKeySequence(Qt::Key_F1));
  action(aGotoConsole, "aGotoConsole", "Console input", "Moves to the console's input line.",
         QKeySequence(Qt::Key_F12));
  action(aUxTheme, "aUxTheme", "UI colour", "Displays the UI Colour window.", QKeySequence(Qt::CTRL | Qt::Key_F10));
  action(aDocEd, "aDocEd", "Documentation editor", "Opens the documentation editor.",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1));
  action(aDocHtmlCompile, "aDocHtmlCompile", "Compile hypertext documentation",
         "Compiles the hypertext version of the documentation.", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F2));
  action(aOptions, "aOptions", "Console options", "Reviews or changes console options.", QKeySequence(Qt::Key_F10));
  action(aWndMgr, "aWndMgr", "Window manager", "Displays the window manager.", QKeySequence(Qt::SHIFT | Qt::Key_F6));
  action(aAbout, "aAbout", "About", "Displays program, version, and copyright information.", QKeySequence());
  connect(aOptions, &QAction::triggered, this, [] { ShowOptionsDialog(); });
  connect(aWndMgr, &QAction::triggered, this, [this] { aWndMgrExecute(); });
  connect(aAbout, &QAction::triggered, this, [this] { ShowAboutBox(this); });
  connect(aNextPanel, &QAction::triggered, this, [this] { aNextPanelExecute(); });
  connect(aHelp, &QAction::triggered, this, [] { HelpExecute(QApplication::focusWidget()); });
  connect(aGotoConsole, &QAction::triggered, this, [this] { aGotoConsoleExecute(); });
  connect(aUxTheme, &QAction::triggered, this, [this] { ShowUxThemeDialog(this); });
  connect(aDocEd, &QAction::triggered, this, [] { DocEdExecute(); });
  connect(aDocHtmlCompile, &QAction::triggered, this, [] { DocHtmlCompileExecute(); });
  action(aVisObjMgr, "aVisObjMgr", "Visualization object manager", "Displays the visualization object manager.",
         QKeySequence());
  connect(aVisObjMgr, &QAction::triggered, this, [this] { aVisObjMgrExecute(); });

  // The actions made by the other units, named as the action list names them.
  const std::pair<QAction*, const char*> named[] = {
      {aMixed, "aMixed"},         {aConsole, "aConsole"},           {aImaging, "aImaging"},
      {aMaximizedView, "aMaximizedView"}, {aFullscreen, "aFullscreen"}, {aResizePanels, "aResizePanels"},
      {aNewProgram, "aNewProgram"}, {aOpenProgram, "aOpenProgram"},   {aPrint, "aPrint"},
      {aFindInConsole, "aFindInConsole"}, {aNextMatch, "aNextMatch"}, {aPrevMatch, "aPrevMatch"}};
  for (const auto& [a, name] : named) a->setObjectName(QString::fromLatin1(name));

  // The menu shows the full layout under a caption of its own: an item that mirrors the action and runs it.
  mnuFullUI = new QAction(QStringLiteral("Full UI\t") + aMixed->shortcut().toString(QKeySequence::PortableText),
                          this);
  mnuFullUI->setCheckable(true);
  connect(mnuFullUI, &QAction::triggered, this, [this] { aMixed->trigger(); });
  auto mirror = [this] {
    mnuFullUI->setEnabled(aMixed->isEnabled());
    mnuFullUI->setChecked(aMixed->isChecked());
  };
  connect(aMixed, &QAction::changed, this, mirror);
  mirror();
  auto* layouts = new QActionGroup(this);
  for (QAction* a : {mnuFullUI, aConsole, aImaging}) layouts->addAction(a);

  QuorbexMenu->addAction(mnuFullUI);
  QuorbexMenu->addAction(aConsole);
  QuorbexMenu->addAction(aImaging);
  QuorbexMenu->addSeparator();
  QuorbexMenu->addAction(aMaximizedView);
  QuorbexMenu->addAction(aFullscreen);
  QuorbexMenu->addSeparator();
  QuorbexMenu->addAction(aFindInConsole);
  QuorbexMenu->addAction(aPrevMatch);
  QuorbexMenu->addAction(aNextMatch);
  QuorbexMenu->addSeparator();
  QMenu* programs = QuorbexMenu->addMenu(QStringLiteral("Programs"));
  programs->addAction(aNewProgram);
  programs->addAction(aOpenProgram);
  QuorbexMenu->addSeparator();
  QuorbexMenu->addAction(aOptions);
  QuorbexMenu->addAction(aUxTheme);
  QuorbexMenu->addAction(aWndMgr);
  QMenu* toolWindows = QuorbexMenu->addMenu(QStringLiteral("Tool windows"));
  toolWindows->addAction(aVisObjMgr);
  QuorbexMenu->addSeparator();
  QuorbexMenu->addAction(aHelp);
  QuorbexMenu->addAction(aAbout);
  // A key that another window of the program does not take runs the command it is the shortcut of, as the
  // main window's own keys (the find keys among them) would there; a modal dialog keeps every key to itself.
  TQuorbexApplication::SetUnhandledKeyHandler([form = QPointer<TQuorbexMainForm>(this)](QKeyEvent& AKey,
                                                                                       QWidget& ATo) {
    if (!form || ATo.window() == form || QApplication::activeModalWidget() || !form->isEnabled()) return;
    form->UpdateActions();
    const QKeySequence key(AKey.keyCombination());
    for (QAction* a : form->actions())
      if (a->isEnabled() && a->shortcuts().contains(key)) {
        AKey.accept();
        a->trigger();
        return;
      }
  });
  connect(QuorbexMenu, &QMenu::aboutToShow, this, [this] { UpdateActions(); });
  connect(qApp, &QApplication::focusChanged, this, [this] { UpdateActions(); });
  UpdateActions();
}

void TQuorbexMainForm::UpdateActions() {
  aMixed->setChecked(FGUIMode == guiMixed);
  aConsole->setChecked(FGUIMode == guiConsole);
  aImaging->setChecked(FGUIMode == guiGallery);
  aFullscreen->setChecked(IsFullscreen());
  aPrint->setEnabled(ActiveTextEditor() != nullptr);
}

TTextEditor* TQuorbexMainForm::ActiveTextEditor() {
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
    if (auto* e = dynamic_cast<TTextEditor*>(w)) return e;
    if (w->isWindow()) break;
  }
  return nullptr;
}

void TQuorbexMainForm::aWndMgrExecute() {
  if (!WndMgr) WndMgr = new TWndMgr(this);
  // A hidden manager rebuilds its list as it shows; a visible one only comes forward.
  WndMgr->show();
  WndMgr->raise();
  WndMgr->activateWindow();
  if (WndMgr->isVisible() && WndMgr->lvForms->isEnabled()) WndMgr->lvForms->setFocus(Qt::OtherFocusReason);
}

void TQuorbexMainForm::aVisObjMgrExecute() {
  if (!VisMgr) new TVisMgr(this, [this](const TGUID& AGUID) { return ShowVisual(AGUID); });
  TVisMgr* form = VisMgr;
  form->show();
  form->raise();
  form->activateWindow();
  if (form->isVisible() && form->lvItems->isEnabled() && form->lvItems->View()->focusPolicy() != Qt::NoFocus)
    form->lvItems->View()->setFocus(Qt::OtherFocusReason);
}

void TQuorbexMainForm::aNextPanelExecute() { FocusNextPanel(this, {teConsole, GalleryPanel, IdentPanel, TaskPanel}); }

void TQuorbexMainForm::aGotoConsoleExecute() {
  TTextEditor& c = *teConsole;
  TTextFile& file = *c.TextFile();
  const int32_t last = c.LineCount() - 1;
  const TPoint caret = c.CaretPos();
  int32_t lastLength = last >= 0 ? static_cast<int32_t>(file.GetLine(last).size()) : 0;
  // A control line counts as one character at most.
  if (last >= 0 && file.IsControlLine(last)) lastLength = std::min(lastLength, 1);
  if (c.isVisible() && FocusWithin(&c) && caret.Y == last && caret.X == lastLength) {
    if (last >= 0 && !file.LineIsEmpty(last)) c.ClearLine();
    return;
  }
  if (FGUIMode == guiGallery) SetGUIMode(guiConsole);
  // In the imaging layout the console cannot take the focus yet: the console layout gives it when applied.
  if (c.isVisible() && c.isEnabled()) {
    c.activateWindow();
    c.setFocus(Qt::OtherFocusReason);
  }
  file.GotoEOF(false);
}
