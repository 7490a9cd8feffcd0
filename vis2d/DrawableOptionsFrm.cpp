// The 2D frame base and the 2D frame classes by name.
#include "DrawableOptionsFrm.h"

#include "AxisSettingsFrm.h"
#include "FrameFields.h"
#include "CategoryChartSettingsFrm.h"
#include "ChartDetailsFrm.h"
#include "ElementSettingsFrm.h"
#include "GridSettingsFrm.h"
#include "LineSettingsFrm.h"
#include "ObjMgrFrm.h"
#include "PlotSettingsFrm.h"
#include "TextSettingsFrm.h"
#include "ViewSettingsFrm.h"
#include "VisCtlOptionsFrm.h"
#include "Drawable.h"
#include "OptionsService.h"
#include "SettingsService.h"

// Gives the settings frames of the 2D drawables their common base, a typed layer over the general
// frame that holds the edited object. It also maps class names to frame classes, so a drawable can
// name its frame as text, and it installs the service through which drawables open these frames.
TDrawableOptionsFrm::TDrawableOptionsFrm(QWidget* AOwner, TDrawable* ADrawable) : TSettingsFrame(AOwner, ADrawable) {}

// The cast is unchecked; it holds because the constructor and both setters here accept nothing but
// a TDrawable.
TDrawable* TDrawableOptionsFrm::Drawable() const { return static_cast<TDrawable*>(EditedObject()); }

void TDrawableOptionsFrm::Reassign(TDrawable* ADrawable) { ReassignObject(ADrawable); }

void TDrawableOptionsFrm::SetDrawable(TDrawable* ADrawable) { SetEditedObject(ADrawable); }

TDrawableOptionsFrm* TDrawableOptionsFrm::CreateByClassName(const String& AClassName, QWidget* AOwner,
                                                            TDrawable* ADrawable) {
  using T = TFrameClasses<TDrawableOptionsFrm, TDrawable>;
  // Built once, on the first call, and shared afterwards. A new frame class needs an entry here
  // whose text equals what the drawable's OptionsFormClass returns; without it the lookup gives
  // nullptr and no frame appears.
  static const T classes = {
      {u"TVisCtlOptionsFrm", &T::Make<TVisCtlOptionsFrm>},
      {u"TVis2D_ViewSettingsFrm", &T::Make<TVis2D_ViewSettingsFrm>},
      {u"TVis2D_AxesSettingsFrm", &T::Make<TVis2D_AxesSettingsFrm>},
      {u"TVis2D_AxisSettingsFrm", &T::Make<TVis2D_AxisSettingsFrm>},
      {u"TVis2D_GridFamiliesSettingsFrm", &T::Make<TVis2D_GridFamiliesSettingsFrm>},
      {u"TVis2D_GridSettingsFrm", &T::Make<TVis2D_GridSettingsFrm>},
      {u"TVis2D_ObjMgrFrm", &T::Make<TVis2D_ObjMgrFrm>},
      {u"TVis2D_ElementSettingsFrm", &T::Make<TVis2D_ElementSettingsFrm>},
      {u"TVis2D_CategorySettingsFrm", &T::Make<TVis2D_CategorySettingsFrm>},
      {u"TVis2D_CategoryChartSettingsFrm", &T::Make<TVis2D_CategoryChartSettingsFrm>},
      {u"TVis2D_BarChartSettingsFrm", &T::Make<TVis2D_BarChartSettingsFrm>},
      {u"TVis2D_PieChartSettingsFrm", &T::Make<TVis2D_PieChartSettingsFrm>},
      {u"TVis2D_HistogramSettingsFrm", &T::Make<TVis2D_HistogramSettingsFrm>},
      {u"TVis2D_XYPlotSettingsFrm", &T::Make<TVis2D_XYPlotSettingsFrm>},
      {u"TVis2D_VectorFieldSettingsFrm", &T::Make<TVis2D_VectorFieldSettingsFrm>},
      {u"TVis2D_LineSettingsFrm", &T::Make<TVis2D_LineSettingsFrm>},
      {u"TVis2D_LineEndSettingsFrm", &T::Make<TVis2D_LineEndSettingsFrm>},
      {u"TVis2D_TextSettingsFrm", &T::Make<TVis2D_TextSettingsFrm>},
  };
  return classes.Create(AClassName, AOwner, ADrawable);
}

void InstallDrawableOptionsFrames() {
  // Static because only its address is handed over, so it must outlive this call. Calling again
  // passes the same object.
  static TModalSettingsService<TDrawable, TDrawableOptionsFrm> service;
  SetDrawableOptionsService(&service);
}
