// TUxForm: the base of the borderless tool windows — a themed frame panel with the caption in its title band, an
// inner client window for the contents, moving and sizing by the frame's zones and a Move/Size/Close window menu.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>

#include "UxFormGeometry.h"
#include "UxPanel.h"

class QMenu;

class TUxForm : public QDialog {
  Q_OBJECT
 public:
  // The frame panel: presses outside the client window fall through to the form, which decides by the zone.
  class TUxPanelCT : public TUxPanel {
   public:
    explicit TUxPanelCT(QWidget* AParent) : TUxPanel(AParent) { setMouseTracking(true); }
  };
  // The plain container of the contents.
  class TClientWindow : public QWidget {
   public:
    explicit TClientWindow(QWidget* AParent) : QWidget(AParent) {}
  };

  // The window menu's commands, kept in each item's data.
  static constexpr int32_t SC_SIZE = 0xF000, SC_MOVE = 0xF010, SC_CLOSE = 0xF060;

  // AOwner must be a top-level window; anything else raises "TUxForm.CreateNew: Owner must be a TCustomForm.".
  // APixelsPerInch 0 takes the screen's.
  explicit TUxForm(QWidget* AOwner, int32_t ADummy = 0, int32_t APixelsPerInch = 0);

  // The parent on which a derived window places its controls.
  QWidget* GetClientWindow() const { return cpn; }
  // The window's size such that the client window gets exactly ASize (within the size constraints); the top-left
  // corner stays.
  void SetClientSize(const QSize& ASize);
  // The handler of the window menu's items: the item's command.
  void WindowMenuItemClick(QObject* ASender);
  void SysCommand(int32_t ACommand);

  TUxFormZone ZoneAt(const QPoint& APos) const;
  // The point, in the window's coordinates, at which Alt+Space opens the window menu.
  QPoint InnerTopLeft() const;
  // The keyboard move or size mode runs (arrow keys, Enter ends, Esc puts the window back).
  bool KeyboardModeActive() const { return FKeyMode != kmNone; }

  TUxPanelCT* pn = nullptr;
  TClientWindow* cpn = nullptr;
  QMenu* pmWindow = nullptr;

 protected:
  void showEvent(QShowEvent* AEvent) override;
  void hideEvent(QHideEvent* AEvent) override;
  void changeEvent(QEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  enum TKeyMode { kmNone, kmMove, kmSize };
  TKeyMode FKeyMode = kmNone;
  QRect FKeyModeStart;
  bool FPlaced = false;

  void StartKeyboardMode(TKeyMode AMode);
  void EndKeyboardMode(bool ARestore);
  bool KeyboardModeKey(int AKey);
};
