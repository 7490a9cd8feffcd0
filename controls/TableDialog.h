// The table dialog: name and value pairs in two columns under an optional heading and a standard icon, with any
// row of buttons, sized to its contents; it beeps like a message box and copies its rows on Ctrl+C.
#pragma once

#include <QDialog>
#include <QPixmap>

#include <cstdint>
#include <memory>
#include <vector>

#include "QBString.h"

class QPushButton;
class QTreeWidget;

enum TMsgDlgType : int32_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// The built window of one table.
class TTableDialogForm : public QDialog {
  Q_OBJECT
 public:
  struct TFormData {
    QTreeWidget* ListView = nullptr;
    int32_t IconKind = 0;  // the standard icon's identifier, 0 for none
    QPixmap Icon;
    String Title;
  };

  explicit TTableDialogForm(QWidget* AOwner);
  TFormData& Data() { return FData; }
  const std::vector<QPushButton*>& Buttons() const { return FButtons; }
  // The rows as name TAB value joined by CR LF; an empty text without rows.
  String RowsText() const;
  // Puts RowsText on the clipboard.
  void CopyRows() const;
  // Closing the window answers mrCancel.
  void reject() override;

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void showEvent(QShowEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;

 private:
  friend class TTableDialog;
  void PlaceControls();
  TFormData FData;
  std::vector<QPushButton*> FButtons;
  QPushButton* FCancelButton = nullptr;
  bool FIconLoaded = false;
  // The list's distances to the right and bottom edges, kept as the form changes size.
  int32_t FListRight = 0, FListBottom = 0;
};

class TTableDialog {
 public:
  // One "OK" button (result 1) that is both the default and the cancel button; no heading.
  static int32_t ShowTable(QWidget* AOwner, StringView ACaption, const std::vector<String>& ANames,
                           const std::vector<String>& AValues, TMsgDlgType ADialogType, int32_t AWidth = 0,
                           int32_t AHeight = 0);
  // The same with a heading.
  static int32_t ShowTable(QWidget* AOwner, StringView ACaption, StringView ATitle, const std::vector<String>& ANames,
                           const std::vector<String>& AValues, TMsgDlgType ADialogType, int32_t AWidth = 0,
                           int32_t AHeight = 0);
  // Sizes at 96 pixels per inch, 0 to fit the contents; the result is the closing button's modal result.
  static int32_t ShowTable(QWidget* AOwner, StringView ACaption, StringView ATitle, const std::vector<String>& ANames,
                           const std::vector<String>& AValues, const std::vector<int32_t>& AButtonTypes,
                           const std::vector<String>& AButtonLabels, int32_t ADefaultButton, int32_t ACancelButton,
                           TMsgDlgType ADialogType, int32_t AWidth = 0, int32_t AHeight = 0);
  // The window ShowTable shows, built and sized but not shown; raises before building when the arrays do not
  // pair up.
  static std::unique_ptr<TTableDialogForm> BuildTable(QWidget* AOwner, StringView ACaption, StringView ATitle,
                                                      const std::vector<String>& ANames,
                                                      const std::vector<String>& AValues,
                                                      const std::vector<int32_t>& AButtonTypes,
                                                      const std::vector<String>& AButtonLabels,
                                                      int32_t ADefaultButton, int32_t ACancelButton,
                                                      TMsgDlgType ADialogType, int32_t AWidth, int32_t AHeight);
};

// The heading's font: Segoe UI, else Tahoma, else the application's, at 12 pt.
QFont HeadingFont();
