// The colour swatch: shows a colour with its "#RRGGBB" text and, when interactive, opens the colour dialog,
// offers black and white, and copies and pastes the colour as text.
#pragma once

#include <QWidget>

#include <functional>

#include "QBString.h"
#include "QBSysColors.h"

class QMenu;

class TColorContainer : public QWidget {
  Q_OBJECT
 public:
  explicit TColorContainer(QWidget* AParent = nullptr);
  TColor Color() const { return FColor; }
  // Stores and repaints; never fires OnChange.
  void SetColor(TColor AValue);
  bool Interactive() const { return FInteractive; }
  // Also makes the swatch a tab stop, or not.
  void SetInteractive(bool AValue);
  // A menu of the caller's, shown in place of the swatch's own.
  void SetPopupMenu(QMenu* AMenu) { FUserMenu = AMenu; }
  // "Black", "White", a separator, "Copy", "Paste".
  QMenu* OwnMenu() const { return FPopupMenu; }
  // Fires after a change the user made.
  std::function<void()> OnChange;

  // The colour dialog on the swatch's colour; taking its result fires OnChange.
  void ShowDialog();
  void CopyColor() const;
  // The clipboard's text as a colour descriptor ("#RRGGBB" or a name); anything else changes nothing.
  void PasteColor();
  // The painted text: "#RRGGBB", in parentheses when disabled.
  String Text() const;

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;
  void contextMenuEvent(QContextMenuEvent* AEvent) override;
  void focusInEvent(QFocusEvent* AEvent) override;
  void focusOutEvent(QFocusEvent* AEvent) override;
  void changeEvent(QEvent* AEvent) override;

 private:
  // Sets the colour the user chose and fires OnChange, when it differs.
  void ChooseColor(TColor AValue);
  TColor FColor = 0x000000;
  bool FInteractive = false;
  QMenu* FPopupMenu;
  QMenu* FUserMenu = nullptr;
  bool FPressed = false;
};
