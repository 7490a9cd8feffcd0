// TDocEdFrm, the documentation editor: the identifiers and topics with their coverage, the markup editor with its
// typing aids, and a live preview of the stored topic; each topic is stored as its archive.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

#include "QBString.h"

class QAction;
class QLabel;
class QTimer;
class TBracketListFormattingProcessor;
class TEditorStatusBar;
class TFormFader;
class TQBKernel;
class TQBRefFormattingProcessor;
class TTextEditor;
class TUxPanel;
class TUxSplitter;
class TZoomControl;

class TDocEdFrm : public QWidget {
 public:
  // EDocException "You don't have access to the documentation editor." unless "DocPath" of
  // "Software\Kestrane\Quorbex" names an existing folder (a value of another type fails its read); nothing is
  // built then. A top-level window owned by AOwner, freed when it closes.
  explicit TDocEdFrm(QWidget* AOwner);
  ~TDocEdFrm() override;

  TQBKernel* Kernel() const { return FKernel; }
  void SetKernel(TQBKernel* AKernel) { FKernel = AKernel; }
  bool OwnsKernel() const { return FOwnsKernel; }
  void SetOwnsKernel(bool AValue) { FOwnsKernel = AValue; }
  const String& Path() const { return FPath; }
  const String& TopicName() const { return FTopicName; }
  const String& FileName() const { return FFileName; }

  // The list anew from the kernel's identifiers and the folder's archives, "index.zdx" rewritten, the coverage
  // shown; nothing without a kernel.
  void LoadIdents();
  // The edited topic written to its archive, or the archive deleted for an empty text; its lines recoloured.
  void StoreTopic();
  // ATopic in the markup editor; on a failure the topic is closed before the error goes on.
  void EditTopic(const String& ATopic);
  void CloseTopic();
  void MarkTopicState(bool AExists);
  // Selects the edited topic's line, loading the list once more when it has none.
  void SyncTopicList();
  // The preview from the stored archive (the timer's work).
  void PreviewTimerTimer();
  // The preview's width from the client width.
  void FormResize();
  int32_t PreviewSizeGripWidth() const;
  void aGotoTopicExecute();
  void tePreviewHyperlinkClick(const String& AUrl);
  // A character typed into the markup editor with Ctrl and Shift held: its chord, if it has one.
  void teContentKeyPress(char16_t& AKey, Qt::KeyboardModifiers AModifiers);

  // The components.
  TUxPanel* pnIdents = nullptr;
  TTextEditor* lbIdents = nullptr;
  QLabel* sbIdents = nullptr;
  TUxSplitter* Splitter = nullptr;  // the identifier panel, editor and preview behind VSplitter and VSplitter2
  TUxPanel* pnContent = nullptr;
  TTextEditor* teContent = nullptr;
  TEditorStatusBar* sbContent = nullptr;
  TZoomControl* zcContent = nullptr;
  TUxPanel* pnPreview = nullptr;
  TTextEditor* tePreview = nullptr;
  TEditorStatusBar* sbPreview = nullptr;
  TZoomControl* zcPreview = nullptr;
  QTimer* PreviewTimer = nullptr;
  QAction *aUINavigate = nullptr, *aBullet = nullptr, *aMinus = nullptr, *aCDot = nullptr,
          *aCaretAfterEOL = nullptr, *aHiddenChars = nullptr, *aCode = nullptr, *aSave = nullptr,
          *aLink = nullptr, *aGotoTopic = nullptr, *aRefreshList = nullptr;

 protected:
  void closeEvent(QCloseEvent* AEvent) override;
  void showEvent(QShowEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;

 private:
  TDocEdFrm(QWidget* AOwner, const String& APath);
  void CreateComponents();
  QAction* NewAction(const char* AName, const char16_t* ACaption, const char16_t* AHint, const QKeySequence& AKey);
  // Runs AAction on the markup editor while it has the focus.
  void OnContent(const std::function<void(TTextEditor&)>& AAction);
  bool SelectTopicInList();
  void AttachListChange(bool AAttach);
  void UpdateActions();

  TFormFader* FFormFader = nullptr;
  TQBKernel* FKernel = nullptr;
  bool FOwnsKernel = false;
  String FTopicName;
  String FFileName;
  String FPath;
  std::unique_ptr<TQBRefFormattingProcessor> QBRefFormattingProcessor;
  std::unique_ptr<TBracketListFormattingProcessor> FListProcessor;
};

// Opens a documentation editor as the main window's command does: a kernel of its own, the list loaded, shown.
// The gate's error passes on.
TDocEdFrm* OpenDocEditor(QWidget* AOwner);
