// TIdentFrm: the "Identifiers" panel — the kernel's variables (and on request its functions and operators) with
// their kinds and values, and the commands that open, insert, delete, rename, copy and save them.
#pragma once

#include <QWidget>

#include <functional>

#include "IdentList.h"

class QAction;
class QLabel;
class QMenu;
class TListViewEx;

class TIdentFrm : public QWidget {
  Q_OBJECT
 public:
  // Hidden until the main window docks it.
  explicit TIdentFrm(QWidget* AOwner);
  ~TIdentFrm() override;

  // Remembers the kernel and refreshes from it; a store that stays locked leaves the list as it is.
  void UpdateIdents(TQBKernel* AKernel);

  void pmIdentsPopup();
  void OpenSelected();
  void mnuInsertClick();
  void DeleteSelected();
  void mnuRenameClick();
  // 0 default form (the value's own clipboard form), 1 pretty, 2 single line, 3 truncated single line, 4 input
  // form, 5 unformatted; other numbers copy nothing.
  void CopyValue(int32_t AFormat);
  void mnuCopyNameClick();
  void mnuSaveAsClick();

  const TIdentRows& Idents() const { return FIdents; }
  std::vector<int32_t> GetSelectedIndices() const;
  // Shows a value in a window of its own, captioned with the variable's name (the object windows plug in here).
  std::function<void(const TQuorbexObject& AValue, const String& ACaption)> OnShowObject;

  TListViewEx* lvIdents = nullptr;
  QLabel* StatusBar = nullptr;
  QMenu* pmIdents = nullptr;
  QAction *mnuOpen = nullptr, *mnuInsert = nullptr, *mnuDelete = nullptr, *mnuRename = nullptr,
          *smnuCopyValue = nullptr, *mnuCopyName = nullptr, *mnuSaveAs = nullptr, *mnuShowVariables = nullptr,
          *mnuShowKernelFunctions = nullptr, *mnuShowOperators = nullptr, *mnuHideSystem = nullptr;
  std::vector<QAction*> CopyValueItems;  // by their tag 0 … 5

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  TQBKernel* FKernel = nullptr;
  TIdentRows FIdents;
  int32_t ItemIndex() const;
  const TQBKernel::TIdentInfo* SingleVariable() const;
  // Runs AAction on the selected variable's value under the client store lock (released in every case).
  void WithSelectedValue(const std::function<void(const TQBKernel::TIdentInfo&, TQuorbexObject&)>& AAction);
};

// The program's one identifier panel; null before it is created and after it is gone.
extern TIdentFrm* IdentFrm;
