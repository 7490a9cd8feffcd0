// The imaging panel's viewer of displayed pixmaps (apart from the value headers, whose names clash with the panel's).
#include <QPointer>

#include "ClientVisualWindows.h"
#include "Gallery.h"
#include "ImageViewer.h"
#include "MainForm.h"
#include "UxPanel.h"

// The panel's one visible control (ManagedVisCtl2D.h cannot be included beside the editor's headers).
void ShowInImagingPanel(const TImagingPanel& APanel, QWidget& AControl);

namespace {
// Made once with the panel as parent; it stays for the life of the main window.
QPointer<TImageViewerGUI> GImagingViewer;
}  // namespace

TImageViewerGUI* ImagingViewer() { return GImagingViewer; }

bool DisplayInImagingPanel(const QImage& AImage) {
  TQuorbexMainForm* main = QuorbexMainForm;
  if (!main || !main->GalleryPanel) return false;
  if (main->GUIMode() == guiConsole) main->SetGUIMode(guiMixed);
  if (!GImagingViewer) GImagingViewer = new TImageViewerGUI(main->GalleryPanel);
  ShowInImagingPanel(TImagingPanel{main->GalleryPanel, main, {}}, *GImagingViewer);
  GImagingViewer->ImageViewer()->SetBitmap(&AImage);
  return true;
}
