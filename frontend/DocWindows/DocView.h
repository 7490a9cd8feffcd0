// TDocFrm, the documentation browser: one rendered topic at a time with its own history, the index and full-text
// search in a sidebar; the list of browser windows, the current one, and the operations that open topics.
#pragma once

#include <QWidget>

#include <functional>
#include <vector>

#include "DocHistory.h"
#include "QBDoc.h"
#include "QBString.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class TApplicationEvents;
class TEditorStatusBar;
class TFormFader;
class TTextEditor;
class TUxButton;
class TUxClient;
class TUxPanel;
class TUxSplitter;
class TZoomControl;

class TDocFrm : public QWidget {
 public:
  // A hidden window that already shows ATopic and is current; the caller shows it. A topic that cannot be shown
  // makes the constructor fail, and the window is gone from DocWindows again.
  TDocFrm(const String& ATopic, TSidebar ASidebar);
  ~TDocFrm() override;

  // The application commands that the window takes from the viewer: browser back, forward, refresh, home, close.
  enum TAppCommand : int32_t { acBack = 1, acForward = 2, acRefresh = 3, acHome = 7, acClose = 31 };
  static constexpr const char16_t* HomeTopic = u"Quorbex";

  // Puts the topic on the page, history untouched.
  void ShowTopic(const String& ATopic);
  // A visit: shown, entered into the history, its index line selected. Blank names and the topic on display
  // change nothing.
  void Navigate(const String& ATopic);
  void Back();
  void Forward();
  void HistoryGo(int32_t AIndex);
  void Reload();
  // The index list anew from the topic list, narrowed by the filter box's text.
  void PopulateIndex();

  TSidebar Sidebar() const { return FSidebar; }
  void SetSidebar(TSidebar AValue);
  TFormFader* FormFader() const { return FFormFader; }
  const TDocHistory& History() const { return FHistory; }
  const String& Topic() const { return FTopic; }
  const TTopicInfo& TopicInfo() const { return FTopicInfo; }
  bool GotoPath() const { return FGoto.Armed; }

  // The actions' enabled and checked states, as on every idle moment.
  void UpdateActions();
  // An application command that arose in ASource: true when the window took it (only from the viewer).
  bool AppCommand(QObject* ASource, int32_t ACommand);
  // A link of the page activated: an address goes to the desktop (a "file:" one after asking), a topic with Shift
  // to a new window, any other topic here.
  void HyperlinkClick(const String& AUrl, bool AShift);
  // The history menu rebuilt as it opens: newest first, the entry on display checked.
  void PopulateHistoryMenu();
  void HistoryItemClick(QAction* AItem);
  // The application's hint: into panel 2 when it fits there, else across the whole status bar.
  void ShowHint(const QString& AHint);
  // The size grip's room at the status bar's right end: 16 in the normal state with the grip on, else 0.
  int32_t SizeGripWidth() const;
  // Page information: a table of the title, the archive and the metadata's "name: value" lines, or, when a line
  // has no colon, the whole metadata in a message box.
  void mnuPageInfoClick();
  // A window of its own with the topic's markup, read-only.
  void aShowSourceExecute();
  // A full-text search for a typed term, its topics listed in a message.
  void aHelpTestExecute();
  // Every match of the find box's text marked on the page, letter case ignored, inside words too.
  void eFindChange();
  void eFindKeyDown(uint16_t& AKey, bool AShift);
  // The viewer's browser commands 279 (back), 280 (forward) and 281 (repaint).
  void NavRequest(int32_t ACommand);
  bool NavRequestEnabled(int32_t ACommand, bool AEnabled) const;

  // The components.
  TUxClient* pnToolbar = nullptr;
  TUxButton* btnBack = nullptr;
  TUxButton* btnHistory = nullptr;
  TUxButton* btnForward = nullptr;
  TUxButton* btnHome = nullptr;
  TUxButton* btnIndex = nullptr;
  TUxButton* btnSearch = nullptr;
  TUxButton* btnGoto = nullptr;
  TTextEditor* eFind = nullptr;
  TUxSplitter* VSplitter = nullptr;
  QWidget* pnSidebar = nullptr;
  TUxPanel* pnIndex = nullptr;
  TTextEditor* teIndexFilter = nullptr;
  TTextEditor* lbIndex = nullptr;
  TUxPanel* pnSearch = nullptr;
  QLabel* Label1 = nullptr;
  TTextEditor* eSearchText = nullptr;
  QCheckBox* cbMatchCase = nullptr;
  QCheckBox* cbWholeWords = nullptr;
  QLabel* Label2 = nullptr;
  TTextEditor* lbSearchMatches = nullptr;
  TTextEditor* teDocView = nullptr;
  TEditorStatusBar* sbContent = nullptr;
  TZoomControl* zcDocView = nullptr;
  TApplicationEvents* ApplicationEvents = nullptr;
  QMenu* pmHistory = nullptr;
  QAction* aBack = nullptr;
  QAction* aForward = nullptr;
  QAction* aClose = nullptr;
  QAction* aHome = nullptr;
  QAction* aIndex = nullptr;
  QAction* aSearch = nullptr;
  QAction* aGoto = nullptr;
  QAction* aFind = nullptr;
  QAction* aFindNext = nullptr;
  QAction* aFindPrev = nullptr;
  QAction* aShowSource = nullptr;
  QAction* aHelpTest = nullptr;
  // The page's own context-menu items: a separator, "Page info" and "Show source".
  QMenu* pmDocView = nullptr;
  QAction* mnuPageInfo = nullptr;

  // The handlers of the panels' controls (the lists share the selection handler).
  void lbTopicListBoxChange(TTextEditor* ASender);
  void teIndexFilterKeyDown(uint16_t& AKey);
  void lbIndexKeyDown(uint16_t& AKey);
  void lbIndexKeyPress(char16_t& AKey);
  void eSearchTextKeyDown(uint16_t& AKey);
  void aGotoExecute();

 protected:
  void closeEvent(QCloseEvent* AEvent) override;
  void changeEvent(QEvent* AEvent) override;
  void showEvent(QShowEvent* AEvent) override;
  void moveEvent(QMoveEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  void CreateComponents();
  QAction* NewAction(const char* AName, const char16_t* ACaption, const char16_t* AHint, std::vector<QKeySequence> AKeys);
  // Selects the topic's line in the index list, or nothing when the list does not hold it exactly.
  void SyncIndex(const String& ATopic);
  void SidebarMouseDown(TUxPanel* APanel, Qt::MouseButton AButton, int32_t Y);
  void EndGotoPath();
  void FocusControl(QWidget* AControl);
  void MoveBalloons();
  // Out of DocWindows; the last window there becomes current when this one was.
  void Unregister();

  TSidebar FSidebar = sbNone;
  TDocHistory FHistory;
  String FTopic;
  String FSearchPhrase;
  TStringSearchOptions FSearchOptions{};
  TTopicInfo FTopicInfo;
  TFormFader* FFormFader = nullptr;
  TGotoMode FGoto;
  bool FRegistered = false;
};

// Every browser window from its construction to its destruction, in creation order; not owning.
extern std::vector<TDocFrm*> DocWindows;
// The window most recently constructed or activated, or null.
extern TDocFrm* CurrentDocWindow;

// The topic in the current window (brought to the front), or in a new window without sidebar when ANewWindow is
// set or none exists. A blank name does nothing.
void OpenTopic(const String& ATopic, bool ANewWindow);
// Always a new window on the topic with the sidebar. A blank name does nothing.
void OpenTopicWindow(const String& ATopic, TSidebar ASidebar);
// Context help: OpenTopic when the topic has an archive, else a new window on "Quorbex" with the index.
void ShowHelpTopic(const String& ATopic, bool ANewWindow);

// Opens a web address on the desktop; tests and drivers record instead.
extern std::function<void(const String& AUrl)> DocOpenUrl;
// Destroys the browser, source and editor windows still open; the program calls it before its application object
// goes.
void DestroyDocWindows();
