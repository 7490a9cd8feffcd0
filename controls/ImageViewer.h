// The image viewer: a 32-bit image in four zoom modes with panning by mouse, keys, wheel and scroll bars, a
// context menu, copying, saving, new and full-screen windows; and the panel that puts a status bar with the image
// size and a zoom slider under it.
#pragma once

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "NotifyingImage.h"
#include "QBString.h"
#include "QBSysColors.h"

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class TApplicationEvents;
class TZoomControl;

enum TZoomMode : int32_t { zmProportionalFit, zmStretchFit, zmProportionalShrinkFit, zmFixed };

class TImageViewer : public QAbstractScrollArea {
  Q_OBJECT
 public:
  using TNotifyEvent = std::function<void(TImageViewer& ASender)>;

  explicit TImageViewer(QWidget* AParent = nullptr);
  ~TImageViewer() override;

  // Scroll step in pixels.
  int32_t LineSize;

  // Null until the first assignment; always 32 bits per pixel. Changing it in place (its Change) shows the change
  // and fires OnBitmapChanged.
  TNotifyingImage* Bitmap() { return FBitmap.get(); }
  const TNotifyingImage* Bitmap() const { return FBitmap.get(); }
  // Copies the image (null empties it) and scrolls to the top left.
  void SetBitmap(const QImage* AValue);
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& AValue) { FCaption = AValue; }
  TColor Color() const { return FColor; }
  void SetColor(TColor AValue);
  double Zoom() const { return FZoom; }
  // Around the client centre; switches to zmFixed.
  void SetZoom(double AValue);
  void SetZoomAt(QPoint ACentre, double AFactor);
  TZoomMode ZoomMode() const { return FZoomMode; }
  void SetZoomMode(TZoomMode AValue);
  QPoint ScrollPos() const { return FScrollPos; }
  // Only in zmFixed; clamped to the zoomed image.
  void SetScrollPos(QPoint AValue);
  bool OwnsSecondaryWindows() const { return FOwnsSecondaryWindows; }
  void SetOwnsSecondaryWindows(bool AValue) { FOwnsSecondaryWindows = AValue; }

  // Computing the size refreshes the effective factor of the fit modes (and may fire OnZoomChangeDyn).
  QSize ZoomedSize();
  int32_t ZoomedWidth() { return ZoomedSize().width(); }
  int32_t ZoomedHeight() { return ZoomedSize().height(); }
  QRect ImageRect();

  void ZoomIn();
  void ZoomIn(QPoint ACentre);
  void ZoomOut();
  void ZoomOut(QPoint ACentre);

  // The parent form is borderless and the viewer fills it through client-aligned ancestors.
  bool IsFullscreen() const;
  void Copy();
  void Save();
  void NewWindow();
  void Fullscreen();
  void ExitFullscreen();

  QMenu* ContextMenu() const { return FContextMenu; }
  // Enables, ticks and shows the menu's items for the current state, as before the menu opens.
  void PrepareContextMenu();

  TNotifyEvent OnBitmapChanged, OnZoomChange, OnZoomChangeDyn;

  // The factors of the "Zoom factor" submenu.
  static constexpr std::array<double, 11> ZoomFactors = {0.25, 0.5, 0.75, 1, 1.25, 1.5, 2, 3, 4, 5, 10};

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void wheelEvent(QWheelEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;
  void contextMenuEvent(QContextMenuEvent* AEvent) override;
  void enterEvent(QEnterEvent* AEvent) override;
  // Touch: the fingers' mean position pans like a mouse drag.
  bool viewportEvent(QEvent* AEvent) override;
  void scrollContentsBy(int, int) override {}

 private:
  bool HasImage() const { return FBitmap && !FBitmap->IsEmpty(); }
  void BitmapChanged();
  QSize ClientSize() const;
  void ClampScrollPos();
  void UpdateScrollBars();
  void UpdateCursor(Qt::MouseButtons AButtons = QApplication::mouseButtons());
  void BuildMenu();
  void ScrollBy(int32_t DX, int32_t DY) { SetScrollPos(FScrollPos + QPoint(DX, DY)); }

  std::unique_ptr<TNotifyingImage> FBitmap;
  String FCaption;
  TColor FColor;
  double FZoom = 1;
  QPoint FScrollPos{0, 0};
  TZoomMode FZoomMode = zmProportionalFit;
  QPoint FDragPos{-1, -1};
  QPointF FTouchPos;
  qsizetype FTouchPoints = 0;
  bool FOwnsSecondaryWindows = false;
  bool FUpdatingBars = false;
  QMenu* FContextMenu;
  QAction *FmiProportionalShrinkFit, *FmiProportionalFit, *FmiStretchFit, *FmiFixed, *FmiZoomIn, *FmiZoomOut,
      *FmiZoomLevel, *FmiCopy, *FmiSaveAs, *FmiNewWindow, *FmiFullscreen, *FmiExitFullscreen, *FmiShowStatusbar,
      *FmiSetBackground;
  std::array<QAction*, 11> FmiZoomLevels{};
};

// The viewer above a status bar with the hint, the image size and a zoom slider on a logarithmic scale.
class TImageViewerGUI : public QWidget {
  Q_OBJECT
 public:
  explicit TImageViewerGUI(QWidget* AParent = nullptr);

  TImageViewer* ImageViewer() const { return FImageViewer; }
  QStatusBar* StatusBar() const { return FStatusBar; }
  TZoomControl* ZoomControl() const { return FZoomControl; }
  // The status bar's hint and image size texts.
  QString HintText() const;
  QString SizeText() const;

  // Slider levels 0 … 100 and zoom factors 0.01 … 1000, the level 50 being the factor 1.
  static double FactorToLevel(double AFactor);
  static double LevelToFactor(double ALevel);
  // "1x", "0.35x", "2.5x", "32x".
  static String FactorLabel(double ALevel);

 private:
  void SyncSlider();
  void UpdateSizePanel();
  // The application's hint goes into the hint panel only while this panel fills a form and has its bar.
  void ApplicationHint();

  TImageViewer* FImageViewer;
  QStatusBar* FStatusBar;
  QLabel *FHint, *FSize;
  TZoomControl* FZoomControl;
  TApplicationEvents* FAppEvents;
};

// The borderless window of the full-screen view: it keeps the bounds of the monitor nearest to it.
class TFullscreenForm : public QWidget {
  Q_OBJECT
 public:
  explicit TFullscreenForm(QWidget* AParent = nullptr);

 protected:
  void moveEvent(QMoveEvent* AEvent) override;

 private:
  void FitToScreen();
};

// The two handlers that every window the viewer opens shares: the close that frees the form, and Escape,
// seen before the form's controls see it, closing it.
class TImgWnd {
 public:
  static void FormClose(QWidget& AForm);
  // True when the key was Escape and the form closes.
  static bool FormKeyDownEscClose(QWidget& AForm, const QKeyEvent& AKey);
  // Wires the handlers to a form: its close frees it; with AEscapeCloses Escape closes it.
  static void Attach(QWidget& AForm, bool AEscapeCloses);
};

// Marks a widget that fills its parent (Qt has no alignment property); the viewer's full-screen test and the
// panel's hint follow these marks.
void SetClientAligned(QWidget* AWidget, bool AValue = true);
bool IsClientAligned(const QWidget* AWidget);
