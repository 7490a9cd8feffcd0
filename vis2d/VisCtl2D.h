// The window control that shows one 2D diagram: a QWidget that is the drawables' diagram host, painting through
// a QPainter canvas, with pan and zoom by mouse, wheel and keys, the context menu, the clipboard copy and the
// save-as-SVG dialog.
#pragma once

#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QWidget>

#include <memory>
#include <vector>

#include "DiagramHost.h"

class TQPainterCanvas2D;

class TVisCtl2D : public QWidget, public TDiagramHost {
  Q_OBJECT

 public:
  explicit TVisCtl2D(QWidget* AParent = nullptr);
  ~TVisCtl2D() override;

  int32_t Width() const override { return width(); }
  int32_t Height() const override { return height(); }
  // The screen's logical dots per inch (96 under Xvfb and the offscreen platform).
  int32_t PixelsPerInch() const override;
  // The painting canvas; outside a paint one that measures text (the axes' SVG export needs it) and draws into a
  // 1×1 image.
  TCanvas2D* Canvas() override;
  std::unique_ptr<TTimer> CreateTimer() override;
  uint64_t NowMs() const override;
  void MoveCursor(TPoint AClientPos) override;
  void Invalidate() override { update(); }

  // --- SVG ---
  using TDiagramHost::SaveAsSVG;
  // Asks for the file and the export options in the save dialog and writes the file; nothing when cancelled.
  void SaveAsSVG();

  // --- Context menu ---
  QMenu& ContextMenu() { return FMenu; }
  // Caller-owned items that stand at the menu's end, in the order added; nullptr is ignored.
  void AddMenuItem(QAction* AMenuItem);
  // Every item of a menu.
  void AddMenuItems(QMenu* AMenu);
  // From the list only.
  void RemoveMenuItem(QAction* AMenuItem);
  // Fired with the control each time the menu opens.
  TNotifyEvent OnBeforeContextPopup;
  // Opens the menu at a screen point (the keyboard's request opens it at the control's centre).
  void PopupContextMenu(QPoint AScreenPos);

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
  void wheelEvent(QWheelEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;
  void contextMenuEvent(QContextMenuEvent* AEvent) override;
  // The control rendered into an image, on the clipboard.
  void CopyToClipboard() override;
  void SaveAsSVGDialog() override { SaveAsSVG(); }

 private:
  TQPainterCanvas2D* FPaintCanvas = nullptr;
  // Made on first use; destroyed canvas first, image last.
  std::unique_ptr<QImage> FMeasureImage;
  std::unique_ptr<QPainter> FMeasurePainter;
  std::unique_ptr<TQPainterCanvas2D> FMeasureCanvas;
  QMenu FMenu;
  QAction* FMnuAutoNormalize = nullptr;
  std::vector<QAction*> FCustomMenuItems;

  void BuildMenu();
};
