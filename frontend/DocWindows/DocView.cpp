// TDocFrm: components, construction and lifetime, the sidebar, navigation and history, links and application
// commands, the index and search panels, the Go to mode; the window list and the operations that open topics.
#include "DocView.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <sys/stat.h>

#include "ApplicationEvents.h"
#include "DocEd.h"
#include "DocSrc.h"
#include "MultiInput.h"
#include "TableDialog.h"
#include "ClientDefs.h"
#include "EditorStatusBar.h"
#include "EditorSupport.h"
#include "FormFader.h"
#include "QBDocTopics.h"
#include "QBVirtualKeys.h"
#include "QtText.h"
#include "TDMB.h"
#include "TextEditor.h"
#include "UxPanel.h"
#include "WindowWatcher.h"
#include "ZoomControl.h"

// The open documentation windows in the order of their construction. Each window enters itself in
// its constructor and leaves through Unregister; DestroyDocWindows relies on that to empty the
// list.
std::vector<TDocFrm*> DocWindows;
// The window that OpenTopic reuses: the last one built or activated, or null when none is open.
// Unregister moves it on, so it does not point to a destroyed window.
TDocFrm* CurrentDocWindow = nullptr;

// Web links leave the program through this variable, so another handler can be assigned in place
// of the desktop's.
std::function<void(const String& AUrl)> DocOpenUrl = [](const String& AUrl) {
  QDesktopServices::openUrl(QUrl(QStr(AUrl)));
};

namespace {

// The form is laid out for 120 pixels per inch.
int32_t FormScale(int32_t AValue) {
  // Half the divisor is added to round to the nearest pixel: 250 at 96 pixels per inch gives
  // (24000 + 60) / 120 = 200.
  return static_cast<int32_t>((static_cast<int64_t>(AValue) * ScreenPixelsPerInch() + 60) / 120);
}

const QStringList ViewerFallbackFonts = {"Arial Unicode MS", "Lucida Sans Unicode", "DejaVu Sans Mono", "Consolas",
                                         "Segoe UI"};

// Index names are folded with the same locale rules as the filter in PopulateIndex; different
// rules on the two sides would make equal letters miss each other.
QString LowerCased(const String& AText) { return QLocale::system().toLower(QStr(AText)); }

bool IsFileOnDisk(const String& APath) {
  struct stat st {};
  return ::stat(Utf16ToUtf8(APath).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// Control characters and white space start no filter.
bool StartsFilter(char16_t AKey) {
  // Return, Backspace and Tab arrive as characters below U+0020 and are refused here, so they keep
  // their meaning in the list. A letter or digit passes, and a space is refused by the test
  // further down.
  if (AKey <= 0x1F || (AKey >= 0x7F && AKey <= 0x9F)) return false;
  if (AKey == 0x85 || AKey == 0xA0) return false;
  const QChar c(AKey);
  return !c.isSpace() && c.category() != QChar::Separator_Space && c.category() != QChar::Separator_Line &&
         c.category() != QChar::Separator_Paragraph;
}

TTextEditor* NewField(QWidget* AParent, const char* AName, const char16_t* AHint, const char16_t* ATextHint) {
  auto* e = new TTextEditor(AParent);
  e->setObjectName(QString::fromLatin1(AName));
  e->SetSingleLine(true);
  e->SetSwaplist(true);
  // Tab and Return are not taken as text, which leaves Tab for moving between controls and Return
  // for the key handlers of the window.
  e->SetWantTab(false);
  e->SetWantReturn(false);
  e->SetCaretAfterEOL(false);
  if (AHint) e->setStatusTip(QStr(AHint));
  if (ATextHint) e->SetTextHint(ATextHint);
  return e;
}

TTextEditor* NewList(QWidget* AParent, const char* AName) {
  auto* l = new TTextEditor(AParent);
  l->setObjectName(QString::fromLatin1(AName));
  l->SetBorderType(btNone);
  l->SetListBoxMode(true);
  l->SetLineHighlight(true);
  l->SetEditMode(emReadOnly);
  l->SetMatchBrackets(false);
  l->SetErrorMessageOnReadOnlyError(false);
  return l;
}

// A refill of a list under one paint lock and one batch of lines, then read-only with its margin and the caret at
// the top, also after an error.
template <typename TFill>
void RefillList(TTextEditor* AList, int32_t AMarginLeft, TFill AFill) {
  // The list must be writable before it is cleared and filled. The inner handler ends the batch of
  // lines before the outer one ends the visual update, the reverse of the order in which they were
  // begun. After an error the list keeps the lines added so far, since the old ones are already
  // gone.
  AList->SetEditMode(emText);
  AList->BeginVisualUpdate();
  try {
    AList->BeginAddLine();
    try {
      AList->Clear();
      AFill();
    } catch (...) {
      AList->EndAddLine();
      throw;
    }
    AList->EndAddLine();
  } catch (...) {
    AList->EndVisualUpdate(true);
    AList->SetEditMode(emReadOnly);
    AList->SetRulerVisible(false);
    AList->SetMarginLeft(AMarginLeft);
    AList->TextFile()->GotoSOF(false);
    throw;
  }
  AList->EndVisualUpdate(true);
  AList->SetEditMode(emReadOnly);
  AList->SetRulerVisible(false);
  AList->SetMarginLeft(AMarginLeft);
  AList->TextFile()->GotoSOF(false);
}

}  // namespace

TDocFrm::TDocFrm(const String& ATopic, TSidebar ASidebar) : QWidget(nullptr, Qt::Window) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("DocFrm"));
  setWindowTitle(QStringLiteral("Documentation"));
  CreateComponents();
  pnSidebar->resize(DpiScale(250), pnSidebar->height());
  QBDoc::AddTopicLineClasses(teDocView);
  // The window registers before it loads anything. If filling the index or loading the topic
  // throws, the destructor does not run for a half-built object, so the catch block below has to
  // take the window off the list itself.
  DocWindows.push_back(this);
  FRegistered = true;
  CurrentDocWindow = this;
  try {
    PopulateIndex();
    Navigate(ATopic);
    // The window is still hidden here, so SetSidebar arranges the panels but leaves the focus
    // alone.
    SetSidebar(ASidebar);
    FFormFader = new TFormFader(this);
    new TWindowWatcher(this);
  } catch (...) {
    Unregister();
    throw;
  }
  // The actions' states follow on every idle moment, as the platform's action lists do.
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
          [this] { UpdateActions(); });
  UpdateActions();
}

TDocFrm::~TDocFrm() {
  delete FFormFader;
  FFormFader = nullptr;
  // Removal from the list happens while the object is still whole. Calling it a second time is
  // harmless, because FRegistered is cleared the first time.
  Unregister();
}

void TDocFrm::Unregister() {
  if (!FRegistered) return;
  FRegistered = false;
  DocWindows.erase(std::remove(DocWindows.begin(), DocWindows.end(), this), DocWindows.end());
  // When the current window goes, the most recently registered of the remaining ones takes its
  // place. With windows A, B and C open and C current, closing C makes B current.
  if (CurrentDocWindow == this) CurrentDocWindow = DocWindows.empty() ? nullptr : DocWindows.back();
}

QAction* TDocFrm::NewAction(const char* AName, const char16_t* ACaption, const char16_t* AHint, std::vector<QKeySequence> AKeys) {
  auto* a = new QAction(QStr(ACaption), this);
  a->setObjectName(QString::fromLatin1(AName));
  if (AHint) a->setStatusTip(QStr(AHint));
  a->setShortcuts(QList<QKeySequence>(AKeys.begin(), AKeys.end()));
  a->setShortcutContext(Qt::WindowShortcut);
  addAction(a);
  return a;
}

void TDocFrm::CreateComponents() {
  resize(FormScale(1199), FormScale(869));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  aBack = NewAction("aBack", u"Back", u"Goes back one page in history.", {QKeySequence(Qt::ALT | Qt::Key_Left)});
  aForward = NewAction("aForward", u"Forward", u"Goes forward one page in history.", {QKeySequence(Qt::ALT | Qt::Key_Right)});
  aClose = NewAction("aClose", u"Close", u"Closes this window.",
                     {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)});
  aHome = NewAction("aHome", u"H&ome", u"Goes to the help system's start page.", {QKeySequence(Qt::ALT | Qt::Key_Home)});
  aIndex = NewAction("aIndex", u"&Index", u"Opens the help index panel.", {});
  aSearch = NewAction("aSearch", u"&Search", u"Opens the help topic search panel.", {});
  aGoto = NewAction("aGoto", u"&Go to...", u"Let's you open a page by typing its name.", {});
  aIndex->setCheckable(true);
  aSearch->setCheckable(true);
  connect(aBack, &QAction::triggered, this, [this] { Back(); });
  connect(aForward, &QAction::triggered, this, [this] { Forward(); });
  connect(aClose, &QAction::triggered, this, [this] { close(); });
  connect(aHome, &QAction::triggered, this, [this] { Navigate(HomeTopic); });
  // Choosing the panel already on show closes the sidebar, so the same command opens and closes
  // it. The check mark is set from FSidebar in UpdateActions.
  connect(aIndex, &QAction::triggered, this, [this] { SetSidebar(FSidebar == sbIndex ? sbNone : sbIndex); });
  connect(aSearch, &QAction::triggered, this, [this] { SetSidebar(FSidebar == sbSearch ? sbNone : sbSearch); });
  connect(aGoto, &QAction::triggered, this, [this] { aGotoExecute(); });
  aFind = NewAction("aFind", u"Find on page", u"Searches for text on this page.", {QKeySequence(Qt::CTRL | Qt::Key_F)});
  aFindNext = NewAction("aFindNext", u"Find next", u"Goes to the next match in the text.", {QKeySequence(Qt::Key_F3)});
  aFindPrev = NewAction("aFindPrev", u"Find previous", u"Goes to the previous match in the text.",
                        {QKeySequence(Qt::Key_F2), QKeySequence(Qt::SHIFT | Qt::Key_F3)});
  aHelpTest = NewAction("aHelpTest", u"Help Test Action", nullptr, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T)});
  aShowSource = NewAction("aShowSource", u"Show source", u"Displays the source code of this page.",
                          {QKeySequence(Qt::CTRL | Qt::Key_U)});
  connect(aFind, &QAction::triggered, this, [this] {
    FocusControl(eFind);
    // FocusControl may decline, for instance while the window is hidden, so the text is selected
    // only if the box really has the focus.
    if (eFind->hasFocus()) eFind->SelectAll();
  });
  connect(aFindNext, &QAction::triggered, this, [this] { teDocView->FindNext(); });
  connect(aFindPrev, &QAction::triggered, this, [this] { teDocView->FindPrevious(); });
  connect(aHelpTest, &QAction::triggered, this, [this] { aHelpTestExecute(); });
  connect(aShowSource, &QAction::triggered, this, [this] { aShowSourceExecute(); });

  // The tool bar.
  pnToolbar = new TUxClient(this);
  pnToolbar->setObjectName(QStringLiteral("pnToolbar"));
  pnToolbar->setFixedHeight(FormScale(34));
  auto* bar = new QHBoxLayout(pnToolbar);
  bar->setContentsMargins(FormScale(4), FormScale(3), FormScale(4), FormScale(3));
  bar->setSpacing(FormScale(4));
  // Builds one tool bar button. A null action leaves the button without a command, as for History,
  // whose click is set by hand below; a null caption leaves the caption as it is after SetAction.
  auto button = [&](const char* AName, QAction* AAction, const char16_t* ACaption) {
    auto* b = new TUxButton(pnToolbar);
    b->setObjectName(QString::fromLatin1(AName));
    if (AAction) b->SetAction(AAction);
    if (ACaption) b->SetCaption(ACaption);
    b->setMinimumWidth(FormScale(40));
    bar->addWidget(b);
    return b;
  };
  btnBack = button("btnBack", aBack, u"\u25C0");
  btnHistory = button("btnHistory", nullptr, u"&History");
  btnHistory->setStatusTip(QStringLiteral("Shows the help browser history for this window."));
  btnForward = button("btnForward", aForward, u"\u25B6");
  btnHome = button("btnHome", aHome, nullptr);
  btnIndex = button("btnIndex", aIndex, nullptr);
  btnSearch = button("btnSearch", aSearch, nullptr);
  btnGoto = button("btnGoto", aGoto, nullptr);
  bar->addStretch(1);
  eFind = NewField(pnToolbar, "eFind", u"Searches for text on this page.", u"Find on page (Ctrl+F)");
  eFind->setFixedWidth(FormScale(250));
  bar->addWidget(eFind, 0, Qt::AlignVCenter);
  outer->addWidget(pnToolbar);

  pmHistory = new QMenu(this);
  pmHistory->setObjectName(QStringLiteral("pmHistory"));
  // The menu is filled each time it is about to open, so Visit, Back and Forward need not keep it
  // up to date.
  connect(pmHistory, &QMenu::aboutToShow, this, [this] { PopulateHistoryMenu(); });
  btnHistory->OnClick = [this] { pmHistory->popup(btnHistory->mapToGlobal(QPoint(0, btnHistory->height()))); };

  // The sidebar and the page behind the splitter.
  VSplitter = new TUxSplitter(Qt::Horizontal, this);
  VSplitter->setObjectName(QStringLiteral("VSplitter"));
  VSplitter->setHandleWidth(8);
  VSplitter->setChildrenCollapsible(false);
  VSplitter->SetColor(0xDABDA6);  // red 166, green 189, blue 218
  outer->addWidget(VSplitter, 1);
  pnSidebar = new QWidget(VSplitter);
  pnSidebar->setObjectName(QStringLiteral("pnSidebar"));
  pnSidebar->setAutoFillBackground(true);
  QPalette white = pnSidebar->palette();
  white.setColor(QPalette::Window, Qt::white);
  pnSidebar->setPalette(white);
  auto* sideLayout = new QVBoxLayout(pnSidebar);
  sideLayout->setContentsMargins(0, 0, 0, 0);
  sideLayout->setSpacing(0);

  pnIndex = new TUxPanel(pnSidebar);
  pnIndex->setObjectName(QStringLiteral("pnIndex"));
  pnIndex->SetCaption(u"Index");
  pnIndex->SetCaptionSize(28);
  pnIndex->SetColor(0xFFFFFF);
  sideLayout->addWidget(pnIndex);
  auto* indexLayout = new QVBoxLayout(pnIndex);
  indexLayout->setSpacing(FormScale(4));
  teIndexFilter = NewField(pnIndex, "teIndexFilter", u"Filters the index.", u"Filter index.");
  lbIndex = NewList(pnIndex, "lbIndex");
  auto* filterRow = new QVBoxLayout;
  filterRow->setContentsMargins(FormScale(4), FormScale(4), FormScale(4), 0);
  filterRow->addWidget(teIndexFilter);
  indexLayout->addLayout(filterRow);
  indexLayout->addWidget(lbIndex, 1);

  pnSearch = new TUxPanel(pnSidebar);
  pnSearch->setObjectName(QStringLiteral("pnSearch"));
  pnSearch->SetCaption(u"Search");
  pnSearch->SetCaptionSize(28);
  pnSearch->SetColor(0xFFFFFF);
  sideLayout->addWidget(pnSearch);
  auto* searchLayout = new QVBoxLayout(pnSearch);
  searchLayout->setContentsMargins(FormScale(6), FormScale(6), FormScale(6), FormScale(6));
  searchLayout->setSpacing(FormScale(4));
  Label1 = new QLabel(QStringLiteral("S&earch for:"), pnSearch);
  eSearchText = NewField(pnSearch, "eSearchText", nullptr, nullptr);
  Label1->setBuddy(eSearchText);
  cbMatchCase = new QCheckBox(QStringLiteral("&Match case"), pnSearch);
  cbMatchCase->setObjectName(QStringLiteral("cbMatchCase"));
  cbWholeWords = new QCheckBox(QStringLiteral("&Whole words"), pnSearch);
  cbWholeWords->setObjectName(QStringLiteral("cbWholeWords"));
  Label2 = new QLabel(QStringLiteral("M&atching topics:"), pnSearch);
  lbSearchMatches = NewList(pnSearch, "lbSearchMatches");
  lbSearchMatches->SetBorderType(btWin32ThinLine);
  Label2->setBuddy(lbSearchMatches);
  for (QWidget* w : std::initializer_list<QWidget*>{Label1, eSearchText, cbMatchCase, cbWholeWords, Label2})
    searchLayout->addWidget(w);
  searchLayout->addWidget(lbSearchMatches, 1);
  pnIndex->hide();
  pnSearch->hide();
  pnSidebar->hide();

  teDocView = new TTextEditor(VSplitter);
  teDocView->setObjectName(QStringLiteral("teDocView"));
  teDocView->SetBorderType(btNone);
  teDocView->SetBrowserContextMenu(true);
  teDocView->SetErrorMessageOnReadOnlyError(false);
  QFont viewFont(QStringLiteral("DejaVu Sans Mono"));
  viewFont.setPointSize(10);
  teDocView->SetFont(viewFont);
  teDocView->SetFallbackFonts(ViewerFallbackFonts);
  teDocView->SetRulerVisible(false);
  teDocView->SetMarginLeft(0);
  // The stretch factors give the extra width of a growing window to the page, while the sidebar
  // keeps the width the user chose.
  VSplitter->setStretchFactor(0, 0);
  VSplitter->setStretchFactor(1, 1);
  VSplitter->setSizes({DpiScale(250), width() - DpiScale(250)});

  sbContent = new TEditorStatusBar(this, {FormScale(220), FormScale(50), FormScale(50), FormScale(200)});
  sbContent->setObjectName(QStringLiteral("sbContent"));
  sbContent->setFixedHeight(FormScale(24));
  outer->addWidget(sbContent);
  zcDocView = new TZoomControl(this);
  zcDocView->setObjectName(QStringLiteral("zcDocView"));
  zcDocView->SetButtonSize(16);
  zcDocView->SetInitialZoom(100);
  zcDocView->SetZoomMin(10);
  zcDocView->SetZoomMax(500);
  zcDocView->SetZoomLevel(100);
  zcDocView->hide();
  sbContent->Bind(teDocView, zcDocView);
  sbContent->NoticePlace = TEditorStatusBar::npMessagePanel;
  sbContent->SetSizeGrip(true);
  sbContent->SizeGripReserve = [this] { return SizeGripWidth(); };

  pmDocView = new QMenu(this);
  pmDocView->setObjectName(QStringLiteral("pmDocView"));
  pmDocView->addSeparator();
  mnuPageInfo = pmDocView->addAction(QStringLiteral("Page info"));
  mnuPageInfo->setObjectName(QStringLiteral("mnuPageInfo"));
  mnuPageInfo->setStatusTip(QStringLiteral("Displays information about this page."));
  connect(mnuPageInfo, &QAction::triggered, this, [this] { mnuPageInfoClick(); });
  pmDocView->addAction(aShowSource);
  teDocView->AddMenuItems(pmDocView);

  ApplicationEvents = new TApplicationEvents(this);
  ApplicationEvents->OnHint = [this](TApplicationEvents&) { ShowHint(TApplicationEvents::Hint()); };

  // The handlers.
  teDocView->OnHyperlinkClick = [this](void*, const TLinkRec& ALink) {
    // The Shift state is read at the moment of the click, as the link event does not carry it.
    HyperlinkClick(ALink.URL, QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
  };
  teDocView->OnNavRequest = [this](void*, int32_t ACommand) { NavRequest(ACommand); };
  // The enabled flag passes through NavRequestEnabled and comes back unchanged for commands this
  // window does not handle.
  teDocView->OnNavRequestGetEnabled = [this](void*, int32_t ACommand, bool& AEnabled) {
    AEnabled = NavRequestEnabled(ACommand, AEnabled);
  };
  eFind->OnChange = [this](void*) { eFindChange(); };
  eFind->OnKeyDown = [this](void*, uint16_t& AKey, Qt::KeyboardModifiers AShift) {
    eFindKeyDown(AKey, AShift.testFlag(Qt::ShiftModifier));
  };
  teIndexFilter->OnChange = [this](void*) { PopulateIndex(); };
  teIndexFilter->OnKeyDown = [this](void*, uint16_t& AKey, Qt::KeyboardModifiers) { teIndexFilterKeyDown(AKey); };
  lbIndex->OnKeyDown = [this](void*, uint16_t& AKey, Qt::KeyboardModifiers) { lbIndexKeyDown(AKey); };
  lbIndex->OnKeyPress = [this](void*, char16_t& AKey, Qt::KeyboardModifiers) { lbIndexKeyPress(AKey); };
  lbIndex->OnListBoxChange = [this](void*) { lbTopicListBoxChange(lbIndex); };
  lbSearchMatches->OnListBoxChange = [this](void*) { lbTopicListBoxChange(lbSearchMatches); };
  // The search runs on Return, which the box itself never takes.
  eSearchText->OnKeyDown = [this](void*, uint16_t& AKey, Qt::KeyboardModifiers) { eSearchTextKeyDown(AKey); };
  pnIndex->installEventFilter(this);
  pnSearch->installEventFilter(this);
  // The application commands of the platform: browser keys and the mouse's side buttons in the viewer.
  teDocView->installEventFilter(this);
  // In a scroll area the mouse events arrive at the viewport and the key events at the widget
  // itself, so both are watched. AppCommand accepts either as its source.
  teDocView->viewport()->installEventFilter(this);

  // The tab order: tool bar, index panel (list, then filter), search panel, page.
  QWidget* order[] = {btnBack, btnHistory, btnForward, btnHome, btnIndex, btnSearch, btnGoto, eFind,
                      lbIndex, teIndexFilter, eSearchText, cbMatchCase, cbWholeWords, lbSearchMatches, teDocView};
  // Links neighbouring pairs, so 15 controls need 14 calls and the condition stops one before the
  // end. Reordering the array is enough to change the tab order.
  for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

// Loads and displays a topic without touching the history or the index selection, which is what
// lets Back, Forward, HistoryGo and Reload share it with Navigate.
void TDocFrm::ShowTopic(const String& ATopic) {
  const String path = TQBDoc::TopicFileName(ATopic, true);
  FTopicInfo = TTopicInfo();
  QBDoc::LoadTopic(teDocView, path, FTopicInfo, 1);
  teDocView->SetRulerVisible(false);
  teDocView->SetMarginLeft(DpiScale(10));
  // The topic name and title change after the load, so when loading throws the window still counts
  // as showing the earlier topic and Navigate accepts another attempt at the new one.
  FTopic = ATopic;
  setWindowTitle(QStr(ATopic));
}

void TDocFrm::Navigate(const String& ATopic) {
  // A blank name and the topic already on display are ignored. The comparison trims both names but
  // respects case, so " Intro " repeats "Intro" while "intro" is a new visit.
  if (IsBlankTopic(ATopic) || SameTopic(ATopic, FTopic)) return;
  teDocView->TextFile()->ClearFindData();
  ShowTopic(ATopic);
  // The visit is recorded once the page has loaded, so a topic that fails to open leaves no entry
  // in the history.
  FHistory.Visit(ATopic);
  SyncIndex(ATopic);
}

void TDocFrm::SyncIndex(const String& ATopic) {
  // Should the list report this selection as a change, its handler calls Navigate with the topic
  // already shown, which returns at once. That is why SyncIndex must run after ShowTopic has set
  // FTopic.
  lbIndex->SetListBoxItemIndex(lbIndex->TextFile()->IndexOf(ATopic));
}

void TDocFrm::Back() {
  // Moves within the history without recording a visit, so later entries survive. With A, B, C and
  // C on display, Back shows B and C can still be reached; following a link to D from there leaves
  // A, B, D.
  if (!FHistory.Back()) return;
  ShowTopic(FHistory.Current());
  SyncIndex(FHistory.Current());
}

void TDocFrm::Forward() {
  if (!FHistory.Forward()) return;
  ShowTopic(FHistory.Current());
  SyncIndex(FHistory.Current());
}

void TDocFrm::HistoryGo(int32_t AIndex) {
  if (!FHistory.Go(AIndex)) return;
  ShowTopic(FHistory.Current());
  SyncIndex(FHistory.Current());
}

void TDocFrm::Reload() {
  // The position is -1 while the history is empty, and Current would then throw, so the range is
  // tested first. The topic is read again from its archive.
  if (FHistory.Index() >= 0 && FHistory.Index() < FHistory.Count()) ShowTopic(FHistory.Current());
}

void TDocFrm::UpdateActions() {
  // Called before each idle period of the event loop, so it has to stay cheap: it compares state
  // and sets flags and loads nothing.
  aBack->setEnabled(FHistory.CanBack());
  aForward->setEnabled(FHistory.CanForward());
  aHome->setEnabled(FTopic != HomeTopic);
  aIndex->setChecked(FSidebar == sbIndex);
  aSearch->setChecked(FSidebar == sbSearch);
}

void TDocFrm::PopulateHistoryMenu() {
  pmHistory->clear();
  auto* group = new QActionGroup(pmHistory);
  for (const THistoryMenuItem& item : FHistory.MenuItems()) {
    // The topic as stored: an ampersand in it is no accelerator.
    QAction* a = pmHistory->addAction(QStr(item.Caption).replace('&', QStringLiteral("&&")));
    // The menu runs from newest to oldest while the history runs the other way, so a row's place
    // in the menu is not its position. The tag carries the position that HistoryGo expects.
    a->setData(item.Tag);
    a->setCheckable(true);
    a->setChecked(item.Checked);
    group->addAction(a);
    connect(a, &QAction::triggered, this, [this, a] { HistoryItemClick(a); });
  }
}

void TDocFrm::HistoryItemClick(QAction* AItem) {
  if (!AItem) return;
  const int32_t tag = AItem->data().toInt();
  // The tag is checked against the present length of the history, so an entry that no longer
  // exists is ignored.
  if (tag >= 0 && tag < FHistory.Count()) HistoryGo(tag);
}

void TDocFrm::HyperlinkClick(const String& AUrl, bool AShift) {
  // Addresses are sorted out first, so Shift has no effect on them. Anything that is no address is
  // taken as a topic name and opens here, or in a new window with Shift held.
  if (IsURL(AUrl)) {
    // A "file:" link could start a program of the archive's choosing: the user decides.
    if (IsFileURL(AUrl) &&
        MsgBox(u"").TextFmt(u"Do you want to open \"%s\"?", {AUrl}).YesNo().Execute(this) != mrYes)
      return;
    DocOpenUrl(WebAddress(AUrl));
  } else if (AShift) {
    OpenTopic(AUrl, true);
  } else {
    Navigate(AUrl);
  }
}

void TDocFrm::NavRequest(int32_t ACommand) {
  // The viewer's commands 279 and 280 go back and forward. 281 just paints the window again,
  // whereas acRefresh in AppCommand reads the topic anew. NavRequestEnabled has to know the same
  // numbers.
  switch (ACommand) {
    case 279: Back(); break;
    case 280: Forward(); break;
    case 281: repaint(); break;
    default: break;
  }
}

bool TDocFrm::NavRequestEnabled(int32_t ACommand, bool AEnabled) const {
  switch (ACommand) {
    // The answer comes from the actions, so the viewer's commands and the tool bar buttons agree.
    // It is as fresh as the last UpdateActions.
    case 279: return aBack->isEnabled();
    case 280: return aForward->isEnabled();
    case 281: return true;
    default: return AEnabled;
  }
}

bool TDocFrm::AppCommand(QObject* ASource, int32_t ACommand) {
  // Browser keys and side buttons count just when they come from the page or its viewport. For any
  // other source the result false lets the event continue to its receiver.
  if (ASource != teDocView && ASource != teDocView->viewport()) return false;
  switch (ACommand) {
    case acBack: Back(); return true;
    case acForward: Forward(); return true;
    case acRefresh: Reload(); return true;
    case acHome: Navigate(HomeTopic); return true;
    // The window is freed when it closes, but Qt defers that deletion to the event loop, so
    // returning from here into the event filter still finds a live object.
    case acClose: close(); return true;
    default: return false;
  }
}

bool TDocFrm::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AEvent->type() == QEvent::MouseButtonPress && (AWatched == pnIndex || AWatched == pnSearch)) {
    auto* m = static_cast<QMouseEvent*>(AEvent);
    // The press on a panel is observed and not consumed: the code continues to the base class
    // below, so the panel still receives it.
    SidebarMouseDown(static_cast<TUxPanel*>(AWatched), m->button(), static_cast<int32_t>(m->position().y()));
  } else if (AEvent->type() == QEvent::KeyPress) {
    static const std::pair<int, int32_t> keys[] = {{Qt::Key_Back, acBack},       {Qt::Key_Forward, acForward},
                                                   {Qt::Key_Refresh, acRefresh}, {Qt::Key_HomePage, acHome},
                                                   {Qt::Key_Close, acClose}};
    // A listed key returns whatever AppCommand answers. True swallows the key, so the page does
    // not act on it a second time; a key outside the table falls through to the base class.
    const int key = static_cast<QKeyEvent*>(AEvent)->key();
    for (const auto& [k, command] : keys)
      if (key == k) return AppCommand(AWatched, command);
  } else if (AEvent->type() == QEvent::MouseButtonPress) {
    const Qt::MouseButton b = static_cast<QMouseEvent*>(AEvent)->button();
    if (b == Qt::BackButton) return AppCommand(AWatched, acBack);
    if (b == Qt::ForwardButton) return AppCommand(AWatched, acForward);
  }
  return QWidget::eventFilter(AWatched, AEvent);
}

void TDocFrm::SidebarMouseDown(TUxPanel* APanel, Qt::MouseButton AButton, int32_t Y) {
  // A middle click on the caption strip closes the sidebar. Y is relative to the panel, so a click
  // below the caption's bottom edge belongs to the contents and does nothing here.
  if (AButton == Qt::MiddleButton && Y < APanel->CaptionRect().Bottom) SetSidebar(sbNone);
}

void TDocFrm::SetSidebar(TSidebar AValue) {
  // Setting the panel already shown changes nothing and in particular does not disarm the Go to
  // mode; any real change does.
  if (AValue == FSidebar) return;
  FGoto.Armed = false;
  FSidebar = AValue;
  pnIndex->setVisible(AValue == sbIndex);
  pnSearch->setVisible(AValue == sbSearch);
  pnSidebar->setVisible(AValue != sbNone);
  // Focus moves only in a visible window: to the index list, to the search box, or back to the
  // page when the sidebar closes.
  if (!isVisible()) return;
  FocusControl(AValue == sbIndex ? static_cast<QWidget*>(lbIndex)
               : AValue == sbSearch ? static_cast<QWidget*>(eSearchText)
                                    : static_cast<QWidget*>(teDocView));
}

void TDocFrm::FocusControl(QWidget* AControl) {
  // Does nothing when the control cannot take the focus. Callers that depend on the result check
  // hasFocus afterwards.
  if (isVisible() && AControl->isVisible() && AControl->isEnabled() && AControl->focusPolicy() != Qt::NoFocus)
    AControl->setFocus(Qt::OtherFocusReason);
}

void TDocFrm::PopulateIndex() {
  // The filter is trimmed and lower-cased once before the loop and matches anywhere in a name: "
  // AB " becomes "ab" and finds "Table". An empty filter lists every topic.
  const QString filter = QLocale::system().toLower(QStr(TrimTopic(teIndexFilter->PlainText())));
  RefillList(lbIndex, DpiScale(10), [&] {
    for (const String& name : TQBDoc::GetTopics())
      if (filter.isEmpty() || LowerCased(name).contains(filter, Qt::CaseSensitive)) lbIndex->AddLine(name);
  });
}

void TDocFrm::lbTopicListBoxChange(TTextEditor* ASender) {
  // A list without a selected line reports -1, for example after a refill, and must not navigate.
  if (!ASender || !ASender->ListBoxMode() || ASender->ListBoxItemIndex() == -1) return;
  Navigate(ASender->GetLine(ASender->ListBoxItemIndex()));
  // A topic opened from the search results gets the searched words marked. The phrase and options
  // come from the search that filled the list, not from the boxes, which may have been edited
  // since. The query takes "match case", hence the negated ssoIgnoreCase.
  if (ASender == lbSearchMatches)
    teDocView->Find(MakeFindQuery(FSearchPhrase, !FSearchOptions.Contains(ssoIgnoreCase),
                                  FSearchOptions.Contains(ssoWholeWords), false));
}

void TDocFrm::EndGotoPath() {
  if (!FGoto.Armed) return;
  // While the mode is armed the index panel is showing, because any change of the sidebar disarms
  // it. Going back therefore leads from the index to the search panel or to no sidebar.
  SetSidebar(FGoto.PreGotoSidebar);
  FGoto.Armed = false;
}

void TDocFrm::teIndexFilterKeyDown(uint16_t& AKey) {
  if (AKey == VK_RETURN) {
    AKey = 0;
    // With no line for the typed text the key is used up and everything else stays: sidebar, focus
    // and an armed Go to mode, so the user can go on typing.
    const int32_t line = lbIndex->TextFile()->IndexOfText2(teIndexFilter->PlainText());
    if (line < 0) return;
    lbIndex->SetListBoxItemIndex(line);
    // Called directly, so the topic opens even if setting the index reports no change. If it did
    // report one, the second call finds the topic already shown.
    lbTopicListBoxChange(lbIndex);
    EndGotoPath();
    // The focus goes to the page last, because restoring the sidebar in EndGotoPath may have put
    // it into the search box.
    FocusControl(teDocView);
  } else if (AKey == VK_UP || AKey == VK_DOWN) {
    const bool up = AKey == VK_UP;
    AKey = 0;
    FocusControl(lbIndex);
    if (lbIndex->LineCount() > 0) lbIndex->SetListBoxItemIndex(up ? lbIndex->LineCount() - 1 : 0);
  }
}

void TDocFrm::lbIndexKeyDown(uint16_t& AKey) {
  if (AKey == VK_BACK) {
    AKey = 0;
    FocusControl(teIndexFilter);
    // Backspace in the list continues editing the filter: the caret goes to the end first, so the
    // last character is removed wherever the caret stood before.
    teIndexFilter->TextFile()->GotoEOF(false);
    teIndexFilter->Backspace(false);
  } else if (AKey == VK_RETURN) {
    // The topic was opened when its line was selected, so Return has no navigating to do; it
    // leaves the list and ends an armed Go to.
    FocusControl(teDocView);
    EndGotoPath();
  }
}

void TDocFrm::lbIndexKeyPress(char16_t& AKey) {
  if (!StartsFilter(AKey)) return;
  // AKey is a reference, so the character is copied before the key is cleared to keep the list
  // from handling it.
  const char16_t typed = AKey;
  AKey = 0;
  FocusControl(teIndexFilter);
  // The typed character replaces the old filter instead of extending it, and the caret is put
  // behind it so that the next character follows on.
  teIndexFilter->SetPlainText(String(1, typed));
  teIndexFilter->TextFile()->GotoEOF(false);
}

void TDocFrm::eSearchTextKeyDown(uint16_t& AKey) {
  if (AKey != VK_RETURN) return;
  AKey = 0;
  // Phrase and options are kept as members because lbTopicListBoxChange needs them later to mark
  // the matches. The options start empty, so nothing carries over from the search before.
  FSearchPhrase = eSearchText->PlainText();
  FSearchOptions = TStringSearchOptions();
  if (!cbMatchCase->isChecked()) FSearchOptions.Include(ssoIgnoreCase);
  if (cbWholeWords->isChecked()) FSearchOptions.Include(ssoWholeWords);
  std::vector<String> found;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    // The result is collected before the list is cleared, so a search that throws leaves the old
    // matches standing. The wait cursor is taken back on both paths, as each override must be
    // undone once.
    found = TQBDoc::FullTextSearch(FSearchPhrase, FSearchOptions);
  } catch (...) {
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
  RefillList(lbSearchMatches, 0, [&] {
    for (const String& name : found) lbSearchMatches->AddLine(name);
  });
}

void TDocFrm::aGotoExecute() {
  const TSidebar before = FSidebar;
  SetSidebar(sbIndex);
  FocusControl(teIndexFilter);
  // Begin follows SetSidebar because that call clears Armed. The panel shown before was saved at
  // the top, since FSidebar now says sbIndex. If the index was open already, nothing is armed and
  // it stays open afterwards.
  FGoto.Begin(before);
  if (teIndexFilter->hasFocus())
    teIndexFilter->ShowBalloon(u"Enter a topic",
                               u"Type the name of the topic you wish\r\nto open and press Return to display it.\r\n\r\n"
                               u"You may also use the Up and Down\r\narrows to make a selection.",
                               bikInfo, bpCaretPos,
                               TPoint{static_cast<int32_t>(teIndexFilter->PlainText().size()), 0});
}

void TDocFrm::ShowHint(const QString& AHint) {
  const int32_t width = sbContent->fontMetrics().horizontalAdvance(AHint);
  // A hint narrower than the third panel is shown there. One of equal or greater width goes into
  // the simple text instead, and the other place is emptied each time so that no old hint remains.
  if (width < sbContent->Panel(2)->width()) {
    sbContent->SetSimpleText(String());
    sbContent->Panel(2)->setText(AHint);
  } else {
    sbContent->Panel(2)->clear();
    sbContent->SetSimpleText(FromQStr(AHint));
  }
}

void TDocFrm::closeEvent(QCloseEvent* AEvent) {
  bool hidden = false;
  for (TTextEditor* e : {teDocView, lbIndex, lbSearchMatches, eFind, teIndexFilter})
    if (e->BalloonVisible()) {
      e->HideBalloon();
      hidden = true;
    }
  // The first attempt to close takes away the visible balloons and keeps the window; with none
  // visible the window closes. All five editors are checked first, so one attempt removes them
  // all.
  if (hidden) AEvent->ignore();
  else AEvent->accept();
}

void TDocFrm::changeEvent(QEvent* AEvent) {
  QWidget::changeEvent(AEvent);
  // The FRegistered test keeps a window that has left the list from becoming the current one
  // again, which would leave CurrentDocWindow pointing to a window about to be destroyed.
  if (AEvent->type() == QEvent::ActivationChange && isActiveWindow() && FRegistered) CurrentDocWindow = this;
  else if (AEvent->type() == QEvent::WindowTitleChange) TWndMgr::CaptionChanged(this);
}

void TDocFrm::showEvent(QShowEvent* AEvent) {
  QWidget::showEvent(AEvent);
  sbContent->PlaceZoomControl();
}

void TDocFrm::MoveBalloons() {
  // A balloon belongs to a position in an editor, so after the window moves or changes size each
  // one is placed again; otherwise it would stay behind.
  for (TTextEditor* e : {lbIndex, lbSearchMatches, teDocView, eFind, teIndexFilter}) e->MoveBalloonPostScroll();
}

void TDocFrm::moveEvent(QMoveEvent* AEvent) {
  QWidget::moveEvent(AEvent);
  MoveBalloons();
}

void TDocFrm::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  MoveBalloons();
}

int32_t TDocFrm::SizeGripWidth() const {
  // The grip needs its 16 pixels only in a normal window; a maximized, minimized or full-screen
  // one is not resized by its corner.
  const bool normal = !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
  return normal && sbContent->SizeGrip() ? 16 : 0;
}

// Searches anew on each change of the find box, ignoring case and accepting parts of words. Return
// and F3 then step through the result.
void TDocFrm::eFindChange() { teDocView->Find(MakeFindQuery(eFind->PlainText(), false, false, false)); }

// Return steps through the marks, backwards with Shift held; Escape hands the focus to the page. The find box
// itself never takes either.
void TDocFrm::eFindKeyDown(uint16_t& AKey, bool AShift) {
  if (AKey == VK_RETURN) {
    AKey = 0;
    if (AShift) teDocView->FindPrevious();
    else teDocView->FindNext();
  } else if (AKey == VK_ESCAPE && teDocView->isVisible() && teDocView->isEnabled()) {
    AKey = 0;
    teDocView->setFocus(Qt::OtherFocusReason);
  }
}

void TDocFrm::mnuPageInfoClick() {
  if (FTopicInfo.Name.empty()) return;
  std::vector<String> names{u"Title", u"File name"};
  std::vector<String> values{FTopicInfo.Name, TQBDoc::TopicFileName(FTopicInfo.Name, true)};
  const String& meta = FTopicInfo.Metadata;
  // Splits the metadata at its line breaks. The last line ends at the end of the text, and start
  // then lies 2 beyond it, which ends the loop. Empty metadata skips the loop, leaving title and
  // file name.
  for (size_t start = 0; !meta.empty() && start <= meta.size();) {
    size_t end = meta.find(u"\r\n", start);
    if (end == String::npos) end = meta.size();
    const StringView line = StringView(meta).substr(start, end - start);
    const size_t colon = line.find(u':');
    // A line without a colon, an empty one included, means the metadata is no list of names and
    // values. The whole text is then shown as it is and no table appears.
    if (colon == StringView::npos) {
      MsgBox(FTopicInfo.Name).Text(meta).Info().OK().Execute(nullptr);
      return;
    }
    // The first colon separates name and value, so "Time: 10:30" gives "Time" and "10:30". Names
    // and values grow together, keeping both columns the same length.
    names.push_back(TrimTopic(line.substr(0, colon)));
    values.push_back(TrimTopic(line.substr(colon + 1)));
    start = end + 2;
  }
  TTableDialog::ShowTable(this, u"Page Information", u"", names, values, mtCustom, 0, 0);
}

void TDocFrm::aShowSourceExecute() {
  if (FTopic.empty()) return;
  // The window is held by a unique_ptr until it is shown, so a failing load frees it. After
  // release it belongs to itself and is freed when closed.
  auto source = std::make_unique<TDocSrcFrm>();
  source->teDocSource->SetFont(teDocView->Font());
  source->teDocSource->SetLineSpacing(0);
  source->teDocSource->SetLetterSpacing(0);
  source->teDocSource->SetUseZuxThemes(true);
  const String path = TQBDoc::TopicFileName(FTopic, true);
  TTopicInfo info;
  QBDoc::LoadTopic(source->teDocSource, path, info, 0);
  // The editor becomes read-only after the load, since the text has to be put into it first.
  source->teDocSource->SetEditMode(emReadOnly);
  source->teDocSource->TextFile()->StrictReadOnly = true;
  source->teDocSource->TextFile()->GotoSOF(false);
  source->setWindowTitle(QStr(u"Source of " + FTopic));
  source.release()->show();
}

void TDocFrm::aHelpTestExecute() {
  String term;
  if (!TMultiInputBox::TextInputBox(this, u"Search", u"Please enter the search term:", term, ecNormal, true, {}))
    return;
  String text;
  // The separator is added before every name but the first, so the list has no empty line at its
  // end.
  for (const String& name : TQBDoc::FullTextSearch(term, {ssoIgnoreCase})) text += (text.empty() ? u"" : u"\r\n") + name;
  MsgBox(text).OK().Execute(nullptr);
}

void OpenTopic(const String& ATopic, bool ANewWindow) {
  if (IsBlankTopic(ATopic)) return;
  // Without a current window a new one is opened even if ANewWindow is false. A reused window is
  // also raised and activated, as it may lie behind others. A new one frees itself when closed.
  if (!ANewWindow && CurrentDocWindow) {
    TDocFrm* w = CurrentDocWindow;
    w->Navigate(ATopic);
    w->raise();
    w->activateWindow();
    return;
  }
  (new TDocFrm(ATopic, sbNone))->show();
}

void OpenTopicWindow(const String& ATopic, TSidebar ASidebar) {
  if (IsBlankTopic(ATopic)) return;
  (new TDocFrm(ATopic, ASidebar))->show();
}

void ShowHelpTopic(const String& ATopic, bool ANewWindow) {
  // A topic without an archive does not end in an error: a new window opens on the start page with
  // the index showing, whatever ANewWindow says.
  if (IsFileOnDisk(TQBDoc::TopicFileName(ATopic, false))) OpenTopic(ATopic, ANewWindow);
  else OpenTopicWindow(TDocFrm::HomeTopic, sbIndex);
}

void DestroyDocWindows() {
  while (!DocWindows.empty()) delete DocWindows.back();
  // Deleting one window may take other top-level widgets with it: the list is read before.
  std::vector<QPointer<QWidget>> sources;
  // Source and editor windows keep no list of their own, so they are found among the top-level
  // widgets. The QPointers turn null when deleting one window takes another with it, and deleting
  // null does nothing.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (dynamic_cast<TDocSrcFrm*>(w) || dynamic_cast<TDocEdFrm*>(w)) sources.emplace_back(w);
  for (const QPointer<QWidget>& w : sources) delete w.data();
}
