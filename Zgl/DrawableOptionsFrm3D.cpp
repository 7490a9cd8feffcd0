// The 3D frame base, the 3D frame classes by name and the settings window of a drawable.
#include "DrawableOptionsFrm3D.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QScrollBar>

#include <algorithm>

#include "ArrowSettingsFrm3D.h"
#include "AxesSettingsFrm3D.h"
#include "AxisSettingsFrm3D.h"
#include "Drawable3D.h"
#include "FrameFields.h"
#include "GeoObjSettingsFrm3D.h"
#include "ObjMgrFrm3D.h"
#include "QtText.h"
#include "SceneSettingsFrm3D.h"
#include "SolidSettingsFrm3D.h"
#include "RectSettingsFrm3D.h"
#include "ScrollBoxEx.h"
#include "SettingsService.h"
#include "SurfaceSettingsFrm3D.h"
#include "TextEditor.h"
#include "ViewSettingsFrm3D.h"

// Gives the settings frames of 3D drawables their common base and picks the frame for a drawable
// by name. A drawable names its frame class through OptionsFormClass, CreateByClassName looks that
// name up in a fixed table, and NewSettingsWindow3D puts the resulting frame in a dialog.
// InstallDrawable3DOptionsFrames registers the service for such frames with the drawables' side.
TDrawableOptionsFrm3D::TDrawableOptionsFrm3D(QWidget* AOwner, TDrawable3D* ADrawable)
    : TSettingsFrame(AOwner, ADrawable) {
  FButtonMinHeight = 26;
  // A page panel takes the focus only when it accepts it.
  FFocusAnyPage = false;
}

// The cast is unchecked; it holds because the constructor and Reassign take nothing but a
// TDrawable3D.
TDrawable3D* TDrawableOptionsFrm3D::Drawable() const { return static_cast<TDrawable3D*>(EditedObject()); }

void TDrawableOptionsFrm3D::Reassign(TDrawable3D* ADrawable) { ReassignObject(ADrawable); }

// Enlarges the hint by what the scroll box's own hint falls short of its content. With a hint of
// 300×200, a scroll box hint of 250×150 and content of 415×500 including the bar, it adds 165×350
// and gives 465×550. Frames that fit their content, have no scrolled widget or have pages keep the
// plain hint.
QSize TDrawableOptionsFrm3D::sizeHint() const {
  QSize hint = QWidget::sizeHint();
  const TScrollBoxEx* box = ScrollBox();
  if (FFitsContent || !box || !box->widget() || !FPageButtons.empty()) return hint;
  // Room for the vertical scroll bar is counted in, so that the bar does not take width from the
  // content when it appears.
  const QSize content = box->widget()->sizeHint() + QSize(box->verticalScrollBar()->sizeHint().width(), 0);
  const QSize scroll = box->sizeHint();
  // Clamped at 0, so content smaller than the scroll box never shrinks the hint.
  hint += QSize(std::max(0, content.width() - scroll.width()), std::max(0, content.height() - scroll.height()));
  return hint.boundedTo(QSize(1000, 760));
}

// Relies on the page bar having a QHBoxLayout, as the cast is unchecked.
void TDrawableOptionsFrm3D::AddToPageBar(QWidget* AWidget) {
  AWidget->setParent(PageBar());
  static_cast<QHBoxLayout*>(PageBar()->layout())->addWidget(AWidget);
}

namespace {

class TField3D : public TFrameEdit {
 public:
  TField3D(QWidget* AParent, int AWidth) : TFrameEdit(AParent), FWidth(AWidth) { setMinimumWidth(AWidth / 2); }
  // The height the single-line editor takes at its first paint, known before it.
  QSize sizeHint() const override { return {FWidth, LineHeight()}; }
  QSize minimumSizeHint() const override { return {FWidth / 2, LineHeight()}; }

 private:
  // Text height plus 2 pixels and the frame on both sides: a font height of 16 and a frame width
  // of 1 give 16 + 2 + 2 = 20.
  int LineHeight() const { return QFontMetrics(Editor()->font()).height() + 2 + 2 * Editor()->frameWidth(); }
  int FWidth;
};

}  // namespace

TFrameEdit* NewField3D(QWidget* AParent, const char* AName, int AWidth) {
  return Named(new TField3D(AParent, AWidth), AName);
}

namespace {

using T = TFrameClasses<TDrawableOptionsFrm3D, TDrawable3D>;

// The frame classes by the names the drawables give them.
const T& FrameClasses() {
  // Made on first use and kept. The names must match what OptionsFormClass returns, so a new frame
  // class needs an entry here before it can be created by name.
  static const T classes{
      {u"TVis3D_DrawableSettingsFrm", &T::Make<TVis3D_DrawableSettingsFrm>},
      {u"TVis3D_GeoObjSettingsFrm", &T::Make<TVis3D_GeoObjSettingsFrm>},
      {u"TVis3D_ScatterPlotSettingsFrm", &T::Make<TVis3D_ScatterPlotSettingsFrm>},
      {u"TVis3D_VectorFieldSettingsFrm", &T::Make<TVis3D_VectorFieldSettingsFrm>},
      {u"TVis3D_ArrowSettingsFrm", &T::Make<TVis3D_ArrowSettingsFrm>},
      {u"TVis3D_CylinderSettingsFrm", &T::Make<TVis3D_CylinderSettingsFrm>},
      {u"TVis3D_ModelSettingsFrm", &T::Make<TVis3D_ModelSettingsFrm>},
      {u"TVis3D_SurfaceSettingsFrm", &T::Make<TVis3D_SurfaceSettingsFrm>},
      {u"TVis3D_AxisSettingsFrm", &T::Make<TVis3D_AxisSettingsFrm>},
      {u"TVis3D_GridSettingsFrm", &T::Make<TVis3D_GridSettingsFrm>},
      {u"TVis3D_SceneSettingsFrm", &T::Make<TVis3D_SceneSettingsFrm>},
      {u"TVis3D_ViewSettingsFrm", &T::Make<TVis3D_ViewSettingsFrm>},
      {u"TVis3D_DrawableListSettingsFrm", &T::Make<TVis3D_DrawableListSettingsFrm>},
      {u"TVis3D_AxesSettingsFrm", &T::Make<TVis3D_AxesSettingsFrm>},
      {u"TVis3D_ImageRectSettingsFrm", &T::Make<TVis3D_ImageRectSettingsFrm>},
      {u"TVis3D_TextRectSettingsFrm", &T::Make<TVis3D_TextRectSettingsFrm>},
  };
  return classes;
}

}  // namespace

TDrawableOptionsFrm3D* TDrawableOptionsFrm3D::CreateByClassName(const String& AClassName, QWidget* AOwner,
                                                                TDrawable3D* ADrawable) {
  return FrameClasses().Create(AClassName, AOwner, ADrawable);
}

std::unique_ptr<QDialog> NewSettingsWindow3D(TDrawable3D& ADrawable, QWidget* AParent) {
  // The cast gives nullptr when the drawable's control is not a widget.
  return NewSettingsWindow(AParent, dynamic_cast<QWidget*>(ADrawable.Control()), [&](QWidget* AOwner) {
    return TDrawableOptionsFrm3D::CreateByClassName(ADrawable.OptionsFormClass(), AOwner, &ADrawable);
  });
}

// Returns nullptr when the window's frame is not a 3D one.
TDrawableOptionsFrm3D* SettingsWindowFrame3D(const QDialog& AWindow) {
  return dynamic_cast<TDrawableOptionsFrm3D*>(SettingsWindowFrame(AWindow));
}

void InstallDrawable3DOptionsFrames() {
  // Static because its address is handed over below and must stay valid after this function
  // returns; calling again installs the same object.
  static TModalSettingsService<TDrawable3D, TDrawableOptionsFrm3D> service;
  SetDrawable3DOptionsService(&service);
}
