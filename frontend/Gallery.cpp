// ShowObject and the four object windows.
#include "Gallery.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QMenu>
#include <QStyle>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>
#include <utility>

#include "ClientDefs.h"
#include "EditorSupport.h"
#include "FormFader.h"
#include "GalleryCore.h"
#include "ImageViewer.h"
#include "MainForm.h"
#include "QBBitmap.h"
#include "QBColorValues.h"
#include "QBKernel.h"
#include "QBPixmapValues.h"
#include "QBSoundValues.h"
#include "QBTableValues.h"
#include "QtText.h"
#include "SndPlayer.h"
#include "TextEditor.h"
#include "TextFile.h"
#include "WinMgrForm.h"
#include "WindowPlacement.h"

namespace {

// Removing, adding and using the class in RenderAs must all name the same string, hence one
// constant.
const String ColorBoxClass = u"Color box";

// Returns a null image when there is no bitmap or a side is below 1. Otherwise the pixels are
// copied into the image's own buffer, so the temporary bitmap may go on return.
QImage ImageOf(const TQBPixmap& APixmap) {
  const std::unique_ptr<TBitmap> bitmap = APixmap.CreateGDIBitmap();
  if (!bitmap || bitmap->Width() < 1 || bitmap->Height() < 1) return QImage();
  bitmap->SetPixelFormat(TPixelFormat::pf32bit);
  QImage image(bitmap->Width(), bitmap->Height(), QImage::Format_ARGB32);
  for (int32_t y = 0; y < bitmap->Height(); ++y)
    std::memcpy(image.scanLine(y), bitmap->ScanLine(y), size_t(bitmap->BytesPerLine()));
  return image;
}

void FillWith(QWidget& AForm, QWidget& AChild) {
  auto* layout = new QVBoxLayout(&AForm);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(&AChild);
}

// An empty caption keeps the default title that the form's constructor has set, so this must run
// after construction.
void ApplyCaption(QWidget& AForm, const String& ACaption) {
  if (!ACaption.empty()) AForm.setWindowTitle(QStr(ACaption));
}

int32_t ScrollBarExtent(const QWidget& AWidget) {
  return AWidget.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &AWidget);
}

void ShowPixmap(const TQuorbexPixmap& APixmap, const String& ACaption, bool AInWindow) {
  const QImage image = ImageOf(APixmap.Value());
  // The panel is tried only when no window was asked for; if it declines the image, a window opens
  // after all.
  if (!AInWindow && DisplayInImagingPanel(image)) return;
  auto* form = new TPixmapForm(QuorbexMainForm);
  ApplyCaption(*form, ACaption);
  form->ImageViewerGUI->ImageViewer()->SetBitmap(&image);
  form->ImageViewerGUI->ImageViewer()->SetCaption(ACaption);
  form->show();
}

}  // namespace

// Narrower than what ShowObject can display: tables and plain objects get windows there but are
// not gallery objects here.
bool IsGalleryObject(const TQuorbexObject* AObject) {
  return QBOCast<TQuorbexPixmap>(AObject) || QBOCast<TQuorbexSound>(AObject);
}

// Null and the language's null object show nothing. AInWindow matters only to pixmaps, as the
// other kinds open a window in either case. Each form is filled before its first show, so that the
// placement in showEvent works with the final size.
void ShowObject(const TQuorbexObject* AObject, const String& ACaption, bool AInWindow) {
  RequireMainThread();
  if (!AObject || QBOCast<TQuorbexNullObject>(AObject)) return;
  QWidget* owner = QuorbexMainForm;
  if (const auto* pixmap = QBOCast<TQuorbexPixmap>(AObject)) {
    ShowPixmap(*pixmap, ACaption, AInWindow);
  } else if (const auto* sound = QBOCast<TQuorbexSound>(AObject)) {
    // No pointer is kept: the form deletes itself when closed, as TQBOForm sets WA_DeleteOnClose.
    auto* form = new TSoundPlayerForm(owner);
    ApplyCaption(*form, ACaption);
    form->SoundPlayer->SetSound(sound->Value());
    form->show();
  } else if (const auto* table = QBOCast<TQuorbexTable>(AObject)) {
    auto* form = new TTableForm(owner);
    ApplyCaption(*form, ACaption);
    // Before the first show, which fits the window to it.
    if (table->Value()) form->SetTable(*table->Value());
    form->show();
  } else {
    auto* form = new TTextQBOForm(owner);
    ApplyCaption(*form, ACaption);
    form->SetObject(*AObject);
    form->show();
  }
}

// --- TQBOForm ---

TQBOForm::TQBOForm(QWidget* AOwner) : QWidget(AOwner, Qt::Tool) {
  setAttribute(Qt::WA_DeleteOnClose);
  // Puts the window among those dimmed while a modal dialog runs.
  new TFormFader(this);
  new TWindowWatcher(this);
}

void TQBOForm::showEvent(QShowEvent* AEvent) {
  QWidget::showEvent(AEvent);
  // Only the first show places the window; later ones, such as after hiding, leave it where the
  // user has moved it.
  if (std::exchange(FPlaced, true)) return;
  // Before the window is mapped, so that the window manager finds it in place.
  FitInWorkArea(*this);
}

// Setting a title, as ApplyCaption does, arrives here as an event, so callers need not tell the
// window manager themselves.
void TQBOForm::changeEvent(QEvent* AEvent) {
  QWidget::changeEvent(AEvent);
  if (AEvent->type() == QEvent::WindowTitleChange) TWndMgr::CaptionChanged(this);
}

// --- TSoundPlayerForm ---

TSoundPlayerForm::TSoundPlayerForm(QWidget* AOwner) : TQBOForm(AOwner) {
  setWindowTitle(QStringLiteral("Audio Player"));
  SoundPlayer = new TSoundPlayer(this);
  FillWith(*this, *SoundPlayer);
  resize(10 * TSoundPlayer::PreferredHeight(), TSoundPlayer::PreferredHeight());
  SoundPlayer->setFocus(Qt::OtherFocusReason);
}

// Playback ends before the base class handles the close, since an accepted close leads to the form
// and its player being deleted.
void TSoundPlayerForm::closeEvent(QCloseEvent* AEvent) {
  SoundPlayer->Stop();
  TQBOForm::closeEvent(AEvent);
}

// --- TTextQBOForm ---

TTextQBOForm::TTextQBOForm(QWidget* AOwner) : TQBOForm(AOwner) {
  setWindowTitle(QStringLiteral("Object"));
  Console = new TTextEditor(this);
  FillWith(*this, *Console);
  TTextEditor& c = *Console;
  c.SetBorderType(btNone);
  c.SetUseZuxThemes(true);
  c.SetRulerVisible(false);
  c.SetLineSpacing(0);
  c.SetErrorMessageOnReadOnlyError(false);
  // Without a main window or console the editor keeps its own defaults.
  if (QuorbexMainForm && QuorbexMainForm->teConsole) {
    const TTextEditor& console = *QuorbexMainForm->teConsole;
    c.SetFont(console.Font());
    c.SetBackgroundColor(console.BackgroundColor());
    c.SetForegroundColor(console.ForegroundColor());
    // The console's narrow margin: the room the fit leaves beside the text is less than the control's default.
    c.SetMarginLeft(console.MarginLeft());
  }
  FContextMenu = new QMenu(this);
  auto* group = new QActionGroup(FContextMenu);
  // The loop relies on the view constants being consecutive from vtPrettyForm to vtUnformatted.
  // Each item carries its view number as data, which both the trigger and the check marks read
  // back.
  for (int32_t view = vtPrettyForm; view <= vtUnformatted; ++view) {
    QAction* item = FContextMenu->addAction(QStr(ObjectViewCaption(view)));
    item->setCheckable(true);
    item->setData(view);
    group->addAction(item);
    connect(item, &QAction::triggered, this, [this, item] { RenderAs(item->data().toInt()); });
  }
  // The marks are set on opening because RenderAs also runs from SetObject, which does not touch
  // the menu. setChecked does not emit triggered, so this renders nothing.
  connect(FContextMenu, &QMenu::aboutToShow, this, [this] {
    for (QAction* item : FContextMenu->actions()) item->setChecked(item->data().toInt() == FViewType);
  });
  c.SetPopupMenu(FContextMenu);
}

// FObject is already null while the value is being destroyed, so a call of RenderAs in that time
// would return at once.
TTextQBOForm::~TTextQBOForm() { TQBObjectPtr gone = std::move(FObject); }

void TTextQBOForm::SetObject(const TQuorbexObject& AValue) {
  // The old value goes first; when cloning raises, the window holds nothing and renders nothing.
  TQBObjectPtr old = std::move(FObject);
  old.reset();
  // The window keeps its own clone, so the caller's object may change or go while the window is
  // open.
  FObject = AValue.Clone();
  RenderAs(vtPrettyForm);
}

// Replaces the text, then sizes the window to it and records the view last. Without an object or
// editor it returns early and FViewType stays as it was.
void TTextQBOForm::RenderAs(int32_t AViewType) {
  if (!FObject || !Console) return;
  TTextEditor& c = *Console;
  const TFormatOptions options = FKernel ? FKernel->FormatOptions() : DefaultFormatOptions;
  const auto* color = QBOCast<TQuorbexColor>(FObject.get());
  // Only a colour in the pretty form gets bars; its other views are ordinary text.
  const bool colorBars = color && AViewType == vtPrettyForm;
  c.SetPlainText(colorBars ? ColorInfoText(color->ToColor()) : ObjectViewText(*FObject, AViewType, options));
  if (colorBars) {
    // Leaves the read-only mode of an earlier render while lines are added; it is set again below
    // for both kinds of view.
    c.SetEditMode(emText);
    // Drops the class of an earlier render, so that the one added next carries the present colour.
    c.RemoveClass(ColorBoxClass);
    const QFont& font = c.Font();
    // Qt reports a point size of -1 for a font set in pixels, which is then converted at 96 pixels
    // to the inch: 16 pixels give 12 points, and 15 give 11, as the division truncates. A size of
    // 10.5 points rounds to 11.
    const int32_t points = font.pointSizeF() > 0 ? static_cast<int32_t>(std::lround(font.pointSizeF()))
                                                 : font.pixelSize() * 72 / 96;
    c.AddClass(MakeClassRecord(ColorBoxClass, points, TFontStyles{}, ColorOfRGB(color->ToColor())));
    c.TextFile()->UseLineClasses = true;
    c.AddLine();
    const String bar(ColorBarLength, u'\u2588');
    c.AddLine(bar, ColorBoxClass);
    c.AddLine(bar, ColorBoxClass);
  }
  c.SetEditMode(emReadOnly);
  c.TextFile()->GotoSOF(false);
  // Measured only now, when the text and any bars are in place, because the extents depend on
  // them.
  const TSize client = TextWindowClientSize(c.TotalHorizontalExtent(), c.TotalVerticalExtent(), ScrollBarExtent(c),
                                            ScrollBarExtent(c));
  resize(client.cx, client.cy);
  // Covers a change of view in an open window. Before the first show, TQBOForm::showEvent does the
  // fitting.
  if (isVisible()) FitInWorkArea(*this);
  FViewType = AViewType;
}

// The zero timer fires once control is back in the event loop. With this window as its context, it
// is dropped if the window is destroyed first.
void TTextQBOForm::showEvent(QShowEvent* AEvent) {
  TQBOForm::showEvent(AEvent);
  // The editor's bars were last laid out at the size it had before its first show, and it sets their ranges with
  // their signals blocked: the scroll area is told of the ranges for its size now, so that bars not needed go.
  QTimer::singleShot(0, this, [this] {
    if (!Console) return;
    Console->UpdateScrollBars();
    for (QScrollBar* bar : {Console->horizontalScrollBar(), Console->verticalScrollBar()})
      emit bar->rangeChanged(bar->minimum(), bar->maximum());
  });
}

void TTextQBOForm::closeEvent(QCloseEvent* AEvent) {
  // A visible tip goes first; the window stays.
  if (Console && Console->BalloonVisible()) {
    Console->HideBalloon();
    // Ignoring the event also prevents the deletion on close; with the tip hidden, the next close
    // goes through.
    AEvent->ignore();
    return;
  }
  TQBOForm::closeEvent(AEvent);
}

// A tip that is showing is repositioned as the window moves, and likewise on a resize.
void TTextQBOForm::moveEvent(QMoveEvent* AEvent) {
  TQBOForm::moveEvent(AEvent);
  if (Console && Console->BalloonVisible()) Console->MoveBalloonPostScroll();
}

void TTextQBOForm::resizeEvent(QResizeEvent* AEvent) {
  TQBOForm::resizeEvent(AEvent);
  if (Console && Console->BalloonVisible()) Console->MoveBalloonPostScroll();
}

// --- TPixmapForm ---

TPixmapForm::TPixmapForm(QWidget* AOwner) : TQBOForm(AOwner) {
  // An ordinary sizeable window rather than a tool window.
  setWindowFlags(Qt::Window);
  setWindowTitle(QStringLiteral("Pixmap"));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  ImageViewerGUI = new TImageViewerGUI(this);
  FillWith(*this, *ImageViewerGUI);
  // A starting size that does not depend on the image; the first show still fits it into the work
  // area.
  resize(800, 600);
}
