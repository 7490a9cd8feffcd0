// The status bar of an editor window: the caret's position or the selection's extent, insert or overwrite, an empty
// spacer and the zoom slider's panel; a double-click goes to a line or toggles overwrite, the editor's
// notifications take the whole bar while they stand, and the slider and the editor's zoom follow each other.
#pragma once

#include <QWidget>

#include <array>
#include <functional>

#include "QBGeometry.h"
#include "EditorStatusText.h"
#include "QBString.h"

class QLabel;
class TTextEditor;
class TZoomControl;

// The nearest whole number, a half going to the even neighbour (ZoomOfLevel).
int32_t RoundHalfEven(double AValue);

class QSizeGrip;

class TEditorStatusBar : public QWidget {
 public:
  // Where the editor's notices go: across the whole bar, or into panel 2 with the other panels left as they are.
  enum TNoticePlace { npSimpleText, npMessagePanel };

  // The widths of the position, mode, spacer (at design time) and zoom panels.
  explicit TEditorStatusBar(QWidget* AParent, std::array<int32_t, 4> AWidths = {220, 50, 50, 200});

  TNoticePlace NoticePlace = npSimpleText;
  // The room the slider leaves at the bar's right end for the window's size grip (none when unset).
  std::function<int32_t()> SizeGripReserve;
  // A size grip in the bottom-right corner, shown while the window is in its normal state.
  bool SizeGrip() const { return FSizeGrip != nullptr; }
  void SetSizeGrip(bool AValue);

  // Takes over the editor's selection, overwrite, zoom and notification events and the slider's change event.
  void Bind(TTextEditor* AEditor, TZoomControl* AZoom);
  // The slider sits on the zoom panel from now on.
  void PlaceZoomControl();

  QLabel* Panel(int32_t AIndex) const { return FPanels[static_cast<size_t>(AIndex)]; }
  // Panel 3 reaches from the end of panel 2 to the bar's right edge; the slider covers it less the grip's reserve.
  QRect SliderRect() const;
  int32_t PanelWidth(int32_t AIndex) const { return FWidths[static_cast<size_t>(AIndex)]; }
  // The notification shown across the bar; empty while the panels show.
  String SimpleText() const;
  // Text across the whole bar (empty: the panels again).
  void SetSimpleText(const String& AText) { SimpleNotification(AText); }
  // The go-to dialog: the line number chosen (1-based) or false. Drivers and tests set their own.
  std::function<bool(QWidget* AOwner, int32_t& ALine, int32_t AMax)> AskLineNumber;

  void UpdatePosition();
  void UpdateMode();
  // A double-click at the bar's x: panel 0 (its right edge included) goes to a line, panel 1 toggles overwrite.
  void DoubleClickAt(int32_t X);
  // Panel 2 takes what panels 0, 1 and 3 leave, never less than nothing; the slider goes onto panel 3.
  void LayoutPanels();

 protected:
  void resizeEvent(QResizeEvent* AEvent) override;
  void paintEvent(QPaintEvent* AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* AEvent) override;

 private:
  TTextEditor* FEditor = nullptr;
  TZoomControl* FZoom = nullptr;
  std::array<int32_t, 4> FWidths;
  std::array<QLabel*, 4> FPanels{};
  QLabel* FSimple = nullptr;
  QSizeGrip* FSizeGrip = nullptr;
  void SimpleNotification(const String& AText);
  void Notice(const String& AText);
};
