// The status bar of an editor window: the caret's position or the selection's extent, insert or overwrite, an empty
// spacer and the zoom slider's panel; a double-click goes to a line or toggles overwrite, the editor's
// notifications take the whole bar while they stand, and the slider and the editor's zoom follow each other.
#pragma once

#include <QWidget>

#include <array>
#include <functional>

#include "QBGeometry.h"
#include "QBString.h"

class QLabel;
class TTextEditor;
class TZoomControl;

// Panel 0's text: "Line: %d  Col: %d  Chr: %d" without a selection, "Line: %d  Cols: %d–%d  Len: %d" within one
// line, "Lines: %d–%d  Len: %d" across lines (1-based; C the caret, A the anchor, both 0-based).
String CaretPositionText(const TPoint& C, const TPoint& A, int32_t ASelStart, int32_t ASelLength);
// The nearest whole number, a half going to the even neighbour.
int32_t RoundHalfEven(double AValue);

class TEditorStatusBar : public QWidget {
 public:
  // The widths of the position, mode, spacer (at design time) and zoom panels.
  explicit TEditorStatusBar(QWidget* AParent, std::array<int32_t, 4> AWidths = {220, 50, 50, 200});

  // Takes over the editor's selection, overwrite, zoom and notification events and the slider's change event.
  void Bind(TTextEditor* AEditor, TZoomControl* AZoom);
  // The slider sits on the zoom panel from now on.
  void PlaceZoomControl();

  QLabel* Panel(int32_t AIndex) const { return FPanels[static_cast<size_t>(AIndex)]; }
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

 protected:
  void resizeEvent(QResizeEvent* AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* AEvent) override;

 private:
  TTextEditor* FEditor = nullptr;
  TZoomControl* FZoom = nullptr;
  std::array<int32_t, 4> FWidths;
  std::array<QLabel*, 4> FPanels{};
  QLabel* FSimple = nullptr;
  void LayoutPanels();
  void SimpleNotification(const String& AText);
};
