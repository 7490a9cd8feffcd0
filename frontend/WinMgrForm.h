// TWndMgr: the "Windows" tool window listing the program's forms with their caption, kind and the active one's
// marker, with Go to, Close and Discard; TWindowWatcher, the component by which a window reports its creation and
// destruction; and the class-level reports that keep every manager in step.
#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

#include "WndMgrList.h"

class QAction;
class QLabel;
class QMenu;
class TApplicationEvents;
class TFormFader;
class TListViewEx;

class TWndMgr : public QWidget {
  Q_OBJECT
 public:
  // Owned by AOwner; joins the list of managers, brings its fader and its own watcher, registers the active-form
  // procedure. Hidden until shown.
  explicit TWndMgr(QWidget* AOwner);
  ~TWndMgr() override;

  // The class-level reports: every manager of the list, first to last; nothing without the list.
  static void FormAdded(QWidget* AForm);
  static void FormDestroyed(QWidget* AForm);
  static void CaptionChanged(QWidget* AForm);
  static void ActiveFormChanged();
  static void FormListChanged();

  // Rebuilds the rows from the registry of forms, sorted by the chosen column (Name ascending at first).
  void UpdateList();
  void AddFormItem(QWidget* AForm);
  void AddForm(QWidget* AForm);
  void RemoveForm(QWidget* AForm);
  void UpdateFormCaption(QWidget* AForm);
  void UpdateActiveFormIndicator();
  // The selected rows' forms in row order, those still alive and registered; a destroyed form's row gives none.
  std::vector<QWidget*> GetSelectedForms() const;
  // The one form when exactly one row is selected and it still has its form; else null.
  QWidget* GetSelectedForm() const;
  // The form a row refers to, null once that form is gone.
  QWidget* RowForm(int32_t AIndex) const;

  // The status text: the count of rows and of the selected ones.
  void lvFormsSelCntChange();
  void ApplicationEventsHint();
  void UpdateActions();

  TListViewEx* lvForms = nullptr;
  QLabel* sbForms = nullptr;
  QMenu* PopupMenu = nullptr;
  QAction* aGoTo = nullptr;
  QAction* aClose = nullptr;
  QAction* aDiscard = nullptr;
  TApplicationEvents* ApplicationEvents = nullptr;

 protected:
  void showEvent(QShowEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  // A row's reference to its form: guarded, so a form destroyed without a watcher is never acted on, nor is a new
  // window made later at the same address taken for it.
  struct TFormRef {
    QPointer<QWidget> Form;
  };
  std::vector<std::unique_ptr<TFormRef>> FRefs;
  // What the list of managers reaches: this manager's operations.
  std::unique_ptr<IWndMgr> FListener;
  TFormFader* FFader = nullptr;

  void FormShow();
  void SortRows();
  void aGoToExecute();
  void aCloseExecute();
  void aDiscardExecute();
  // The kind of a window made by a derived class is known only once its constructors have run.
  void RefreshTypes();
  void DropUnusedRefs();
};

// Owned by a form, which it reports as added at once and as destroyed when it goes with the form.
class TWindowWatcher : public QObject {
 public:
  // "Owner must be a form." unless AOwner is a form (null is none); then nothing is reported.
  explicit TWindowWatcher(QWidget* AOwner);
  ~TWindowWatcher() override;
  QWidget* Form() const { return FForm; }

 private:
  QWidget* FForm;
};

// The program's window manager: made by the main window's command on first use and owned by the main window.
extern QPointer<TWndMgr> WndMgr;
