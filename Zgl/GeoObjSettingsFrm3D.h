// The settings frames of a plain drawable (its line width) and of a geometric object (style and transformation,
// also trimmed for embedding in other frames), with the point-set and vector-field frames that show a size.
#pragma once

#include <initializer_list>

#include "DrawableOptionsFrm3D.h"
#include "ZglVectors.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QStackedWidget;
class TColorContainer;
class TFrameEdit;

class TVis3D_DrawableSettingsFrm : public TDrawableOptionsFrm3D {
 public:
  TVis3D_DrawableSettingsFrm(QWidget* AOwner, TDrawable3D* ADrawable);
  void Initialize() override;
  void UpdateDrawable() override;
  TFrameEdit* eLineWidth;
};

class TVis3D_GeoObjSettingsFrm : public TDrawableOptionsFrm3D {
 public:
  TVis3D_GeoObjSettingsFrm(QWidget* AOwner, TDrawable3D* ADrawable);
  void Initialize() override;
  void UpdateDrawable() override;
  // Trims the frame for embedding, once: without the style group (the transformation takes its place), without
  // the transformation group, without chrome (no "Apply", the content at the corner, the frame of its content's
  // size). Later calls change nothing.
  void Customize(bool AStyle, bool ATransforms, bool AChrome);
  // "Use as advanced matrix": applies the fields, makes the manual matrix the simple transformation's, reloads.
  void UseAsAdvancedMatrix();

  QLabel *lblStyle, *lblColor, *lblLineWidth, *lblLineWidthUnit, *lblTransformation;
  TColorContainer* ccColor;
  TFrameEdit* eLineWidth;
  QComboBox* cbTransKind;
  QStackedWidget* cTrans;
  TFrameEdit *ePosX, *ePosY, *ePosZ, *eDirX, *eDirY, *eDirZ, *eScaleX, *eScaleY, *eScaleZ, *eRot;
  TFrameEdit* m[4][4];
  QMenu* pmSimple;
  QAction* miUseAsAdvanced;

 protected:
  bool FCustomized = false, FNoStyle = false, FNoTransforms = false, FNoChrome = false;
};

// The geometric-object frame whose line-width field edits a size (and the line width with it): the points' of a
// point set (T = TScatterPlot), the longest arrow's of a vector field (T = zgl::TVectorField).
template <class T>
class TVis3D_SizedObjectSettingsFrm : public TVis3D_GeoObjSettingsFrm {
 public:
  using TVis3D_GeoObjSettingsFrm::TVis3D_GeoObjSettingsFrm;
  void Initialize() override;
  void UpdateDrawable() override;
};

class TScatterPlot;
namespace zgl {
class TVectorField;
}
using TVis3D_ScatterPlotSettingsFrm = TVis3D_SizedObjectSettingsFrm<TScatterPlot>;
using TVis3D_VectorFieldSettingsFrm = TVis3D_SizedObjectSettingsFrm<zgl::TVectorField>;

// A geometric-object frame for ADrawable on APanel of an outer frame (its owner), trimmed by Customize, borderless
// and filling the panel, which takes the trimmed frame's size.
TVis3D_GeoObjSettingsFrm* EmbedGeoObjFrame(TDrawableOptionsFrm3D* AOwner, TDrawable3D* ADrawable, QWidget* APanel,
                                           const char* AName, bool AStyle, bool ATransforms, bool AChrome);

// Three fields as a vector, each parsed in turn (the first that does not parse raises); a vector shown in them in
// the general format.
zglv ReadVector(TFrameEdit* AX, TFrameEdit* AY, TFrameEdit* AZ);
void ShowVector(const zglv& AV, TFrameEdit* AX, TFrameEdit* AY, TFrameEdit* AZ);
// The fields side by side in one row, then a unit label unless AUnit is empty.
QWidget* FieldRow(QWidget* AParent, std::initializer_list<QWidget*> AFields, StringView AUnit);
