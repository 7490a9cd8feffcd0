// The identifier search pop-up of Tab completion (the console's and the program editors'): the kernel's
// identifiers whose names contain a filter the user narrows or widens by typing, the kinds switched in the list's
// menu, F1 for the selected identifier's help; the chosen identifier comes back.
#pragma once

#include <QDialog>

#include <functional>
#include <memory>

#include "QBKernel.h"

class QAction;
class QMenu;
class TBracketListFormattingProcessor;
class TTextEditor;

// The identifier of a list line: its text up to the first white space (Unicode's), the whole text without any.
String ItemIdent(const String& AItem);

// F1 on a selected identifier: the topic to open (the documentation window sets this; empty: F1 does nothing).
extern std::function<void(const String& ATopic)> IdentSearchOpenTopic;

class TIdentSearchForm : public QDialog {
 public:
  explicit TIdentSearchForm(QWidget* AOwner);
  ~TIdentSearchForm() override;

  TQBKernel* Kernel = nullptr;
  TQBKernel::TIdentTypes Types = 0;  // the kinds listed now; the menu changes them
  String Filter;                     // trimmed by every population
  String OldFilter;                  // the filter of the last completed population
  TTextEditor* lb = nullptr;
  QAction* miVariables = nullptr;
  QAction* miFunctions = nullptr;
  QAction* miOperators = nullptr;
  QMenu* pmList = nullptr;

  // Rebuilds the list and the caption from a fresh query and selects the first line that begins with the filter.
  void PopulateListBox();
  void ListBoxKeyDown(uint16_t& AKey);
  void ListBoxKeyPress(char16_t& AKey);
  void ListBoxSelect();
  // The check marks from Types, each time the menu opens.
  void pmListPopup();
  void ToggleIdentType(QAction* AItem);
  // The identifier of the selected line; empty when none is selected.
  String SelectedIdent() const;
  // The list's colouring, owned by the form and freed after the list.
  void AdoptBrackets(TBracketListFormattingProcessor* AProcessor);

 protected:
  void showEvent(QShowEvent* AEvent) override;
  void moveEvent(QMoveEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;

 private:
  std::unique_ptr<TBracketListFormattingProcessor> FBrackets;
};

// The modal pop-up over AOwner with the kernel's identifiers of ATypes containing AFilter: the chosen identifier,
// or empty when it closed without a choice. "Object store is locked." of the first population leaves it, and no
// pop-up shows.
String SearchIdentifier(QWidget* AOwner, TQBKernel& AKernel, TQBKernel::TIdentTypes ATypes, const String& AFilter);
