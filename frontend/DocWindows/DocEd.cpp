// TDocEdFrm: the gate, components and layout, the list with its coverage and topic index, switching and storing
// topics, the typing aids, the live preview and the close that rebuilds the full-text index.
#include "DocEd.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QSplitterHandle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <array>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

#include "ClientDefs.h"
#include "DocEditorRules.h"
#include "EditorStatusBar.h"
#include "EditorSupport.h"
#include "FormFader.h"
#include "FormattingProcessor.h"
#include "MultiInput.h"
#include "QBDocTopics.h"
#include "QBFiles.h"
#include "QBFormat.h"
#include "QBKernel.h"
#include "QBRegistryKey.h"
#include "QtText.h"
#include "TextEditor.h"
#include "UxPanel.h"
#include "WindowWatcher.h"
#include "ZoomControl.h"

namespace {

// The form is laid out for 120 pixels per inch.
int32_t FormScale(int32_t AValue) {
  // Adding 60, half the divisor, rounds to the nearest pixel, and the 64-bit product cannot
  // overflow. At 96 pixels per inch a height of 24 gives (2304 + 60) / 120 = 19; at 120 it stays
  // 24.
  return static_cast<int32_t>((static_cast<int64_t>(AValue) * ScreenPixelsPerInch() + 60) / 120);
}

// An empty path is refused before stat is asked, so a missing registry value counts as no folder.
bool IsFolder(const String& APath) {
  struct stat st {};
  return !APath.empty() && ::stat(Utf16ToUtf8(APath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Anything that exists and is no directory counts as a file. A failing stat, for whatever reason,
// reads as "not there", and the callers then treat the topic as undocumented.
bool IsFile(const String& APath) {
  struct stat st {};
  return ::stat(Utf16ToUtf8(APath).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// "DocPath" as stored (an expandable string used literally), or the gate's refusal.
String GatedDocPath() {
  String path;
  {
    TRegistry reg;
    // The value is checked before it is read, so a missing key or value leaves the path empty and
    // ends in the refusal below instead of a read error.
    if (reg.OpenKey(u"Software\\Kestrane\\Quorbex", false) && reg.ValueExists(u"DocPath"))
      path = reg.ReadString(u"DocPath");
  }
  if (!IsFolder(path)) throw EDocException(u"You don't have access to the documentation editor.");
  return path;
}

const QStringList EditorFallbackFonts = {"Arial Unicode MS", "Lucida Sans Unicode", "DejaVu Sans Mono", "Consolas",
                                         "Segoe UI"};
constexpr const char16_t* ExistingFile = u"Existing file";
constexpr const char16_t* NonexistingFile = u"Nonexisting file";

TTextEditor* NewEditor(QWidget* AParent, const char* AName) {
  auto* e = new TTextEditor(AParent);
  e->setObjectName(QString::fromLatin1(AName));
  e->SetBorderType(btNone);
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  // A character height of 16 pixels at the form's 120 pixels per inch, as points.
  font.setPointSizeF(FormScale(16) * 72.0 / 96.0);
  e->SetFont(font);
  e->SetFallbackFonts(EditorFallbackFonts);
  e->SetRulerVisible(false);
  e->SetMarginLeft(0);
  return e;
}

}  // namespace

// The path is computed as an argument of the delegated constructor, so a refusal is thrown before
// the QWidget base or any component exists and nothing has to be undone.
TDocEdFrm::TDocEdFrm(QWidget* AOwner) : TDocEdFrm(AOwner, GatedDocPath()) {}

TDocEdFrm::TDocEdFrm(QWidget* AOwner, const String& APath) : QWidget(AOwner, Qt::Window), FPath(APath) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("DocEdFrm"));
  setWindowTitle(QStringLiteral("Documentation Editor"));
  CreateComponents();
  QBDoc::AddTopicLineClasses(tePreview);
  FFormFader = new TFormFader(this);
  new TWindowWatcher(this);
  setWindowState(Qt::WindowMaximized);
}

TDocEdFrm::~TDocEdFrm() {
  // The kernel is deleted only when ownership was handed over with SetOwnsKernel; otherwise
  // whoever called SetKernel keeps it.
  if (FOwnsKernel) delete FKernel;
  FKernel = nullptr;
  // The editors go with the window's children after the processors: unhook them first.
  teContent->SetFormattingProcessor(nullptr);
  // Members are destroyed after this body but before the QWidget base deletes its children.
  // Without this call the list would outlive FListProcessor with a pointer to it still set.
  lbIdents->SetFormattingProcessor(nullptr);
}

QAction* TDocEdFrm::NewAction(const char* AName, const char16_t* ACaption, const char16_t* AHint,
                              const QKeySequence& AKey) {
  auto* a = new QAction(QStr(ACaption), this);
  a->setObjectName(QString::fromLatin1(AName));
  a->setStatusTip(QStr(AHint));
  a->setShortcut(AKey);
  a->setShortcutContext(Qt::WindowShortcut);
  // A shortcut works only for an action attached to a widget. These actions sit on no menu or
  // button here, so adding them to the window is what makes their keys respond.
  addAction(a);
  return a;
}

// Builds the three panels from left to right, then the zoom controls, timer, actions and handlers.
// The order matters: the status bars bind to editors that must exist, and the final UpdateActions
// reads both teContent and the actions.
void TDocEdFrm::CreateComponents() {
  resize(FormScale(1483), FormScale(941));
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  Splitter = new TUxSplitter(Qt::Horizontal, this);
  Splitter->setObjectName(QStringLiteral("VSplitter"));
  Splitter->setHandleWidth(FormScale(8));
  Splitter->setChildrenCollapsible(false);
  outer->addWidget(Splitter);

  // Creates a captioned panel as the next child of the splitter, so the order of the calls below
  // fixes the order on screen and the meaning of the indexes in Splitter->sizes().
  auto panel = [this](const char* AName, const char16_t* ACaption) {
    auto* p = new TUxPanel(Splitter);
    p->setObjectName(QString::fromLatin1(AName));
    p->SetCaption(ACaption);
    p->SetCaptionSize(28);
    auto* layout = new QVBoxLayout(p);
    layout->setSpacing(0);
    return std::make_pair(p, layout);
  };
  auto [idents, identsLayout] = panel("pnIdents", u"Identifiers");
  pnIdents = idents;
  pnIdents->CaptionFont().setFamily(QStringLiteral("Arial"));
  lbIdents = NewEditor(pnIdents, "lbIdents");
  lbIdents->SetListBoxMode(true);
  lbIdents->SetEditMode(emReadOnly);
  lbIdents->SetLineHighlight(true);
  lbIdents->SetMatchBrackets(false);
  lbIdents->SetListBoxSelection(false);
  lbIdents->SetListBoxHideSelection(false);
  lbIdents->SetErrorMessageOnReadOnlyError(false);
  identsLayout->addWidget(lbIdents, 1);
  sbIdents = new QLabel(pnIdents);
  sbIdents->setObjectName(QStringLiteral("sbIdents"));
  sbIdents->setFixedHeight(FormScale(24));
  identsLayout->addWidget(sbIdents);

  auto [content, contentLayout] = panel("pnContent", u"Editor");
  pnContent = content;
  teContent = NewEditor(pnContent, "teContent");
  QBRefFormattingProcessor = std::make_unique<TQBRefFormattingProcessor>();
  // The editor receives a plain pointer while the window keeps ownership through the unique_ptr,
  // which is why the destructor has to unhook it.
  teContent->SetFormattingProcessor(QBRefFormattingProcessor.get());
  teContent->SetCaretAfterEOL(false);
  teContent->SetLineHighlight(true);
  teContent->SetSwaplist(true);
  teContent->SetAllowBitmapPaste(true);
  teContent->SetLineSpacing(0);
  // The editor stays disabled until EditTopic gives it a topic, since text typed without a file
  // name could not be stored.
  teContent->setEnabled(false);
  contentLayout->addWidget(teContent, 1);
  const std::array<int32_t, 4> widths{FormScale(220), FormScale(50), FormScale(50), FormScale(200)};
  sbContent = new TEditorStatusBar(pnContent, widths);
  sbContent->setObjectName(QStringLiteral("sbContent"));
  sbContent->setFixedHeight(FormScale(24));
  contentLayout->addWidget(sbContent);

  auto [preview, previewLayout] = panel("pnPreview", u"Preview");
  pnPreview = preview;
  tePreview = NewEditor(pnPreview, "tePreview");
  tePreview->SetErrorMessageOnReadOnlyError(false);
  tePreview->SetAllowBitmapPaste(true);
  tePreview->SetLineSpacing(0);
  previewLayout->addWidget(tePreview, 1);
  sbPreview = new TEditorStatusBar(pnPreview, widths);
  sbPreview->setObjectName(QStringLiteral("sbPreview"));
  sbPreview->setFixedHeight(FormScale(24));
  previewLayout->addWidget(sbPreview);
  // The widths add up to the form's design width: 449 + 447 + 571 for the panels and 16 for two
  // handles of 8 make 1483.
  Splitter->setSizes({FormScale(449), FormScale(1483 - 449 - 571 - 16), FormScale(571)});
  // The splitters' bottoms continue the row of status bars across the gaps.
  Splitter->OnPaint = [this](QSplitterHandle& AHandle, QPainter& APainter) {
    if (!sbContent->isVisible()) return;
    const int32_t h = sbContent->height();
    APainter.fillRect(0, AHandle.height() - h, AHandle.width(), h, sbContent->palette().color(QPalette::Window));
  };
  // Handle 1 lies between the identifier panel and the editor. Moving handle 2 leaves the user's
  // own split between editor and preview alone. QSplitter does not emit this signal for setSizes,
  // so FormResize cannot call itself through it.
  connect(Splitter, &QSplitter::splitterMoved, this, [this](int, int AIndex) {
    if (AIndex == 1) FormResize();  // the identifier panel changed size: the halves again
  });

  auto zoom = [this](const char* AName) {
    auto* z = new TZoomControl(this);
    z->setObjectName(QString::fromLatin1(AName));
    z->SetButtonSize(16);
    z->SetInitialZoom(100);
    z->SetZoomMin(10);
    z->SetZoomMax(500);
    z->SetZoomLevel(100);
    z->hide();
    return z;
  };
  zcContent = zoom("zcContent");
  zcPreview = zoom("zcPreview");
  sbContent->Bind(teContent, zcContent);
  sbPreview->Bind(tePreview, zcPreview);
  sbPreview->NoticePlace = TEditorStatusBar::npMessagePanel;
  sbPreview->SetSizeGrip(true);
  // Both status bars ask the same function, so they reserve the same width and their layouts stay
  // alike even though the grip is set on the preview's bar.
  for (TEditorStatusBar* bar : {sbContent, sbPreview}) bar->SizeGripReserve = [this] { return PreviewSizeGripWidth(); };

  PreviewTimer = new QTimer(this);
  // The timer repeats by nature, but its handler stops it at once, so it fires once after 500 ms
  // without a change. The start here gives the preview its first pass.
  PreviewTimer->setInterval(500);
  connect(PreviewTimer, &QTimer::timeout, this, [this] { PreviewTimerTimer(); });
  PreviewTimer->start();

  aUINavigate = NewAction("aUINavigate", u"Next UI part", u"Moves between major UI parts.", Qt::Key_F6);
  aBullet = NewAction("aBullet", u"Insert bullet", u"Inserts a bullet at the caret, replacing any selection.",
                      QKeySequence(Qt::CTRL | Qt::Key_Q));
  aMinus = NewAction("aMinus", u"Insert minus sign", u"Inserts a minus sign at the caret, replacing any selection.",
                     QKeySequence(Qt::CTRL | Qt::Key_M));
  aCDot = NewAction("aCDot", u"Insert dot operator", u"Insert a dot operator at the caret, replacing any selection.",
                    QKeySequence(Qt::CTRL | Qt::Key_T));
  aCaretAfterEOL = NewAction("aCaretAfterEOL", u"Caret beyond EOL", u"Toggles the caret beyond EOL feature on and off.",
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_C));
  aHiddenChars = NewAction("aHiddenChars", u"Show hidden characters",
                           u"Toggles the display of hidden characters on and off.", Qt::Key_F12);
  aCode = NewAction("aCode", u"Insert code markers", u"Inserts code markers at the caret, surrounding any selection.",
                    QKeySequence(Qt::CTRL | Qt::Key_K));
  aSave = NewAction("aSave", u"Save", u"Saves the current file to disk.", QKeySequence(Qt::CTRL | Qt::Key_S));
  aLink = NewAction("aLink", u"Insert hyperlink", u"Inserts a hyperlink at the caret, surrounding any selection.",
                    QKeySequence(Qt::CTRL | Qt::Key_H));
  aGotoTopic = NewAction("aGotoTopic", u"Goto topic", u"Opens a particular topic.", Qt::Key_F1);
  aRefreshList = NewAction("aRefreshList", u"Refresh", u"Reloads the list of topics.", Qt::Key_F5);
  aCaretAfterEOL->setCheckable(true);
  aHiddenChars->setCheckable(true);
  connect(aUINavigate, &QAction::triggered, this,
          [this] { FocusNextPanel(this, {lbIdents, pnContent, pnPreview}); });
  connect(aBullet, &QAction::triggered, this, [this] { OnContent([](TTextEditor& e) { e.InsertText(u"\u2022"); }); });
  connect(aMinus, &QAction::triggered, this, [this] { OnContent([](TTextEditor& e) { e.InsertText(u"\u2212"); }); });
  connect(aCDot, &QAction::triggered, this, [this] { OnContent([](TTextEditor& e) { e.InsertText(u"\u22C5"); }); });
  connect(aCode, &QAction::triggered, this, [this] { OnContent([](TTextEditor& e) { e.SurroundText(u"`", u"`"); }); });
  connect(aLink, &QAction::triggered, this,
          [this] { OnContent([](TTextEditor& e) { e.SurroundText(u"\u2039", u"\u203A"); }); });
  // Triggering a checkable action has already flipped its check mark. When the editor lacks the
  // focus nothing is toggled, and UpdateActions puts the mark back to the editor's real state.
  connect(aCaretAfterEOL, &QAction::triggered, this, [this] {
    if (teContent->hasFocus()) teContent->SetCaretAfterEOL(!teContent->CaretAfterEOL());
    UpdateActions();
  });
  connect(aHiddenChars, &QAction::triggered, this, [this] {
    teContent->SetShowHiddenCharacters(!teContent->ShowHiddenCharacters());
    // The preview copies the editor's new state instead of toggling its own, so the two cannot
    // drift apart.
    tePreview->SetShowHiddenCharacters(teContent->ShowHiddenCharacters());
    UpdateActions();
  });
  connect(aSave, &QAction::triggered, this, [this] { StoreTopic(); });
  connect(aGotoTopic, &QAction::triggered, this, [this] { aGotoTopicExecute(); });
  connect(aRefreshList, &QAction::triggered, this, [this] { LoadIdents(); });
  // The dispatcher signals this just before the event loop goes to sleep, so the action states are
  // refreshed after each burst of events without every method having to ask for it.
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
          [this] { UpdateActions(); });

  teContent->OnKeyPress = [this](void*, char16_t& AKey, Qt::KeyboardModifiers AModifiers) {
    teContentKeyPress(AKey, AModifiers);
  };
  // Every change counts the preview's pause anew.
  teContent->OnChange = [this](void*) { PreviewTimer->start(); };
  tePreview->OnHyperlinkClick = [this](void*, const TLinkRec& ALink) { tePreviewHyperlinkClick(ALink.URL); };
  // The handler is attached last, when the components it reaches through StoreTopic, CloseTopic
  // and EditTopic have been created.
  AttachListChange(true);
  setTabOrder(lbIdents, teContent);
  setTabOrder(teContent, tePreview);
  UpdateActions();
}

void TDocEdFrm::UpdateActions() {
  // The editors hold the real state and the actions merely mirror it. Save follows FFileName,
  // which is empty exactly while no topic is open.
  aCaretAfterEOL->setChecked(teContent->CaretAfterEOL());
  aHiddenChars->setChecked(teContent->ShowHiddenCharacters());
  aSave->setEnabled(!FFileName.empty());
}

void TDocEdFrm::OnContent(const std::function<void(TTextEditor&)>& AAction) {
  // The typing aids are window-wide shortcuts, so without this test pressing one in the list or
  // the preview would change the text of the markup editor.
  if (teContent->hasFocus()) AAction(*teContent);
}

void TDocEdFrm::AttachListChange(bool AAttach) {
  // Code that rebuilds the list or moves its selection detaches the handler first. Otherwise such
  // a change could be taken for the user's choice, storing the topic and loading another one.
  if (!AAttach) {
    lbIdents->OnListBoxChange = nullptr;
    return;
  }
  lbIdents->OnListBoxChange = [this](void*) {
    // The old topic is stored before the switch, because EditTopic and CloseTopic replace
    // FTopicName and FFileName, which StoreTopic needs to find the right archive.
    StoreTopic();
    if (lbIdents->ListBoxItemIndex() == -1) CloseTopic();
    else EditTopic(TopicOfListLine(lbIdents->GetLine(lbIdents->ListBoxItemIndex())));
  };
}

int32_t TDocEdFrm::PreviewSizeGripWidth() const {
  // A maximized, minimized or full-screen window cannot be dragged by its corner, so no room is
  // reserved for a grip then.
  const bool normal = !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
  return normal && sbPreview->SizeGrip() ? 16 : 0;
}

void TDocEdFrm::FormResize() {
  const QList<int> sizes = Splitter->sizes();
  // The sizes are addressed by position below, so the method does nothing unless all three panels
  // are in the splitter.
  if (sizes.size() != 3) return;
  const int32_t handle = Splitter->handleWidth();
  const int32_t preview = std::max(PreviewWidth(Splitter->width(), sizes[0], handle, handle), 0);
  // The editor gets what the other parts leave. With a width of 1483, a list of 449, handles of 8
  // and a preview of 571 that is 1483 - 449 - 16 - 571 = 447. The lower limit of 0 covers a window
  // narrower than its fixed parts.
  const int32_t content = std::max(Splitter->width() - sizes[0] - 2 * handle - preview, 0);
  Splitter->setSizes({sizes[0], content, preview});
}

void TDocEdFrm::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  FormResize();
}

void TDocEdFrm::showEvent(QShowEvent* AEvent) {
  QWidget::showEvent(AEvent);
  // The size hooks are set when the window is shown and removed at the end of a successful
  // closeEvent; a close that fails leaves them in place because the window stays open.
  for (TTextEditor* e : {lbIdents, teContent, tePreview}) e->SetSizeHooks();
  sbContent->PlaceZoomControl();
  sbPreview->PlaceZoomControl();
  teContent->SetMarginLeft(DpiScale(10));
  FormResize();
}

void TDocEdFrm::closeEvent(QCloseEvent* AEvent) {
  // A failure of the store or of the rebuild keeps the window open and reaches the error display.
  AEvent->ignore();
  // The last edits go to the archive before the full-text index is built; in the other order the
  // rebuild would run without them.
  StoreTopic();
  FFormFader->Fade();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    TQBDoc::BuildFullTextIndex();
  } catch (...) {
    // Cursor and fade are restored before the error goes on, since the window stays open and must
    // be usable again. The event is still marked as ignored at this point.
    QApplication::restoreOverrideCursor();
    FFormFader->Unfade();
    throw;
  }
  QApplication::restoreOverrideCursor();
  FFormFader->Unfade();
  for (TTextEditor* e : {tePreview, teContent, lbIdents}) e->RemoveSizeHooks();
  AEvent->accept();
}

// Rebuilds the list in nested stages: cursor and detached handler, visual update, batch of lines.
// Each catch block closes its own stage and rethrows, so an error at any depth leaves the list
// read-only, painted and with its handler attached.
void TDocEdFrm::LoadIdents() {
  if (!FKernel) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int32_t selected = lbIdents->ListBoxItemIndex();
  // The selection is remembered as text, not as a number, because the line may stand elsewhere
  // after the reload.
  const String remembered = selected >= 0 ? lbIdents->GetLine(selected) : String();
  AttachListChange(false);
  int32_t lines = 0, documented = 0;
  try {
    lbIdents->BeginVisualUpdate();
    try {
      lbIdents->SetEditMode(emText);
      lbIdents->NewFile();
      const int32_t size = static_cast<int32_t>(std::lround(lbIdents->Font().pointSizeF()));
      lbIdents->AddClass(MakeClassRecord(ExistingFile, size, TFontStyles(), 0xFF0000));
      lbIdents->AddClass(MakeClassRecord(NonexistingFile, size, TFontStyles(), 0x0000FF));
      lbIdents->BeginAddLine();
      try {
        std::vector<String> added;
        for (const TQBKernel::TIdentInfo& ident : FKernel->GetMatchingIdents(TQBKernel::AllIdentTypes, u"", false)) {
          const String line = ident.FullDescription();
          // Several identifiers can produce the same description; such a line is listed and
          // counted once, so duplicates do not distort the coverage.
          if (std::find(added.begin(), added.end(), line) != added.end()) continue;
          // The archive is looked up by the bare name, not by the full description shown in the
          // line, so identifiers sharing a name share its state.
          const bool exists = IsFile(TQBDoc::TopicFileName(ident.Name, false));
          lbIdents->AddLine(line, exists ? ExistingFile : NonexistingFile);
          added.push_back(line);
          ++lines;
          documented += exists ? 1 : 0;
        }
        // The index text starts with the UTF-8 byte order mark and is built from UTF-8 pieces
        // throughout.
        std::string index = "\xEF\xBB\xBF";
        const std::filesystem::path folder(Utf16ToUtf8(FPath));
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
          std::string ext = entry.path().extension().string();
          // The extension is compared in lower case, so "Topic.QBDOC" is accepted on a
          // case-sensitive file system too. The unsigned char cast keeps tolower defined for bytes
          // above 127.
          for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
          if (!entry.is_regular_file() || ext != ".qbdoc") continue;
          const String name = TTopicArchiveReader(Utf8ToUtf16(entry.path().string())).DisplayName();
          // Each archive gets a row, whether or not its topic is already listed. A file
          // "abc.qbdoc" with the display name "Abc" adds "abc", a tab, "Abc" and a line break.
          index += entry.path().stem().string() + "\t" + Utf16ToUtf8(name) + "\r\n";
          bool listed = false;
          // The kernel's lines are full descriptions, so each is reduced to its topic before the
          // comparison. Archives matching no line are added under their display name and count as
          // documented.
          for (const String& line : added) listed = listed || TopicOfListLine(line) == name;
          if (listed) continue;
          lbIdents->AddLine(name, ExistingFile);
          added.push_back(name);
          ++lines;
          ++documented;
        }
        // The index is written after the whole folder has been read, so an archive that fails to
        // load leaves the previous "index.zdx" in place.
        WriteFileReplacing(FPath + u"/index.zdx", index);
      } catch (...) {
        lbIdents->EndAddLine();
        throw;
      }
      lbIdents->EndAddLine();
    } catch (...) {
      lbIdents->EndVisualUpdate(true);
      lbIdents->SetEditMode(emReadOnly);
      throw;
    }
    lbIdents->EndVisualUpdate(true);
    lbIdents->SetEditMode(emReadOnly);
    FListProcessor = std::make_unique<TBracketListFormattingProcessor>();
    lbIdents->SetFormattingProcessor(FListProcessor.get());
    lbIdents->SetMarginLeft(DpiScale(10));
    if (remembered.empty()) {
      lbIdents->TextFile()->GotoSOF(false);
    } else {
      // The handler is still detached here, so restoring the selection does not store or reopen
      // the topic being edited.
      lbIdents->SetListBoxItemIndex(lbIdents->TextFile()->IndexOf(remembered));
    }
  } catch (...) {
    AttachListChange(true);
    QApplication::restoreOverrideCursor();
    throw;
  }
  AttachListChange(true);
  sbIdents->setText(QStr(CoverageText(lines, documented)));
  QApplication::restoreOverrideCursor();
}

// Names the topic first and then fills the editor. It does not store the previous topic, so
// callers run StoreTopic before it. A topic without an archive starts as an empty text.
void TDocEdFrm::EditTopic(const String& ATopic) {
  FTopicName = ATopic;
  FFileName = TQBDoc::TopicFileName(FTopicName, false);
  pnContent->SetCaption(FTopicName);
  teContent->setEnabled(true);
  try {
    if (IsFile(FFileName)) {
      // Names that share one archive must not open each other's text, nor replace it at the next store.
      const std::optional<std::string> stored = TTopicArchiveReader(FFileName).Member("name.txt");
      // An archive without a "name.txt" member passes this check; a name that differs, even in
      // letter case, is refused.
      if (stored && Utf8ToUtf16(*stored) != FTopicName)
        throw EDocException(
            Format(u"The archive \"%s\" holds the topic \"%s\".", FFileName, Utf8ToUtf16(*stored)));
      TTopicInfo info;
      QBDoc::LoadTopic(teContent, FFileName, info, 0);
    } else {
      teContent->NewFile();
    }
  } catch (...) {
    // No half-loaded text may reach the archive at the next store.
    CloseTopic();
    throw;
  }
  teContent->SetRulerVisible(false);
  teContent->SetMarginLeft(DpiScale(10));
  UpdateActions();
}

void TDocEdFrm::CloseTopic() {
  // The names are cleared before the text. If the text went first, a store in between would find
  // an empty editor with a file name and delete the archive.
  FTopicName.clear();
  FFileName.clear();
  pnContent->SetCaption(u"");
  teContent->NewFile();
  teContent->setEnabled(false);
  UpdateActions();
}

void TDocEdFrm::StoreTopic() {
  if (FFileName.empty()) return;
  // An empty text stands for "no documentation". Removing a file that does not exist sets no error
  // code, so a new topic left empty passes without complaint.
  if (teContent->TextFile()->Empty()) {
    std::error_code ec;
    std::filesystem::remove(Utf16ToUtf8(FFileName), ec);
    if (ec || IsFile(FFileName)) throw EDocException(Format(u"Couldn't delete \"%s\".", FFileName));
    MarkTopicState(false);
  } else {
    QBDoc::SaveTopic(FTopicName, teContent, FFileName);
    MarkTopicState(true);
  }
}

void TDocEdFrm::MarkTopicState(bool AExists) {
  // The loop does not stop at the first match, because several descriptions can lead to the same
  // topic and all their lines must change colour. The list is writable just while a class is set.
  for (int32_t i = 0; i < lbIdents->LineCount(); ++i) {
    if (TopicOfListLine(lbIdents->GetLine(i)) != FTopicName) continue;
    lbIdents->SetEditMode(emText);
    try {
      lbIdents->SetClass(i, AExists ? ExistingFile : NonexistingFile);
    } catch (...) {
      lbIdents->SetEditMode(emReadOnly);
      throw;
    }
    lbIdents->SetEditMode(emReadOnly);
  }
}

bool TDocEdFrm::SelectTopicInList() {
  const int32_t selected = lbIdents->ListBoxItemIndex();
  // When the right line is already selected nothing is touched, which keeps the selection and
  // avoids a pass through the list.
  if (selected >= 0 && TopicOfListLine(lbIdents->GetLine(selected)) == FTopicName) return true;
  AttachListChange(false);
  bool found = false;
  for (int32_t i = 0; i < lbIdents->LineCount() && !found; ++i)
    if (TopicOfListLine(lbIdents->GetLine(i)) == FTopicName) {
      lbIdents->SetListBoxItemIndex(i);
      found = true;
    }
  AttachListChange(true);
  return found;
}

void TDocEdFrm::SyncTopicList() {
  // A topic created since the last load has no line yet, so the list is reloaded once. A topic
  // that is neither an identifier nor stored still has none afterwards, and the second result is
  // therefore ignored.
  if (SelectTopicInList()) return;
  LoadIdents();
  SelectTopicInList();
}

void TDocEdFrm::aGotoTopicExecute() {
  // The input box is prefilled with the word at the caret when nothing is selected, otherwise with
  // the selection.
  String text = teContent->SelLength() == 0 && teContent->CaretPos() == teContent->SelEndPos() ? teContent->GetWord()
                                                                                               : teContent->SelText();
  if (!TMultiInputBox::TextInputBox(this, u"Quorbex", u"Please enter the topic to open:", text, ecNormal, false, {}))
    return;
  // Storing waits until the box has been confirmed, so cancelling changes neither the archive nor
  // the open topic.
  StoreTopic();
  EditTopic(text);
  SyncTopicList();
}

void TDocEdFrm::tePreviewHyperlinkClick(const String& AUrl) {
  // The same sequence as in aGotoTopicExecute: store under the old name, switch, then bring the
  // list into line.
  StoreTopic();
  EditTopic(AUrl);
  SyncTopicList();
}

void TDocEdFrm::teContentKeyPress(char16_t& AKey, Qt::KeyboardModifiers AModifiers) {
  // Both Ctrl and Shift must be held. Any other key, or a character without a chord, returns with
  // AKey untouched and is handled by the editor as usual.
  if (!AModifiers.testFlag(Qt::ControlModifier) || !AModifiers.testFlag(Qt::ShiftModifier)) return;
  const std::optional<TDocChord> chord = DocChordOf(AKey);
  if (!chord) return;
  switch (chord->Kind) {
    case TDocChord::ckSurround: teContent->SurroundText(chord->Before, chord->After); break;
    case TDocChord::ckSpaced:
      // After a space the symbol gets a matching space behind it: "a " becomes "a", space, symbol,
      // space. Directly after a letter just the symbol is inserted. The caret must be at the
      // selection's end for the space before it to count.
      if (teContent->GetCharBeforeCaret() == u' ' && teContent->CaretPos() == teContent->SelEndPos())
        teContent->InsertText(String(chord->Before) + u" ");
      else
        teContent->InsertText(chord->Before);
      break;
    case TDocChord::ckPlain: teContent->InsertText(chord->Before); break;
  }
  // Clearing the key tells the editor that it has been used, so the character itself is not typed
  // as well.
  AKey = 0;
}

void TDocEdFrm::PreviewTimerTimer() {
  PreviewTimer->stop();
  if (!FFileName.empty()) {
    // The preview is loaded from the archive, not from the editor, so the text has to be stored
    // first. An empty text deletes the archive here, and the preview then falls through to being
    // cleared and disabled.
    StoreTopic();
    if (IsFile(FFileName)) {
      tePreview->setEnabled(true);
      TTopicInfo scratch;
      QBDoc::LoadTopic(tePreview, FFileName, scratch, 1);
      tePreview->SetRulerVisible(false);
      tePreview->SetMarginLeft(DpiScale(10));
      return;
    }
  }
  tePreview->NewFile();
  tePreview->setEnabled(false);
}

TDocEdFrm* OpenDocEditor(QWidget* AOwner) {
  auto* editor = new TDocEdFrm(AOwner);
  try {
    // The kernel is handed over and marked as owned before the list is loaded, so deleting the
    // editor after a failure in LoadIdents frees the kernel too.
    editor->SetKernel(new TQBKernel());
    editor->SetOwnsKernel(true);
    editor->LoadIdents();
  } catch (...) {
    delete editor;
    throw;
  }
  editor->show();
  return editor;
}
