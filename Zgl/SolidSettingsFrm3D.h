// The settings frames of two solids with pages: the solid cylinder (its hole and angle) and the OBJ model (its
// text), each with a page "General" holding the complete geometric-object frame.
#pragma once

#include "DrawableOptionsFrm3D.h"

class TFrameEdit;
class TVis3D_GeoObjSettingsFrm;

class TVis3D_CylinderSettingsFrm : public TDrawableOptionsFrm3D {
 public:
  TVis3D_CylinderSettingsFrm(QWidget* AOwner, TDrawable3D* ADrawable);
  void Initialize() override;
  // The hole (percent of the radius) and the angle; the page "General" applies through its own frame.
  void UpdateDrawable() override;
  // The page, and the frame's own "Apply" only while the page "Cylinder" is shown.
  void SetPage(TFrameButton* AButton) override;

  QWidget *pnCylinder, *pnGeneral;
  TFrameEdit *eInnerRadius, *eAngle;
  TVis3D_GeoObjSettingsFrm* FGeneral;
};

class TVis3D_ModelSettingsFrm : public TDrawableOptionsFrm3D {
 public:
  TVis3D_ModelSettingsFrm(QWidget* AOwner, TDrawable3D* ADrawable);
  // The model's text in the editor, its undo history starting there, the caret at the start.
  void Initialize() override;
  // Reads the editor's whole text as the model; a text that does not parse keeps the mesh.
  void UpdateDrawable() override;
  // The page, and the tool bar's "Apply" only while the page "Model" is shown.
  void SetPage(TFrameButton* AButton) override;

  QWidget *pnModel, *pnGeneral;
  TFrameEdit* teModel;
  TFrameButton* btnApply;
  TVis3D_GeoObjSettingsFrm* FGeneral;
};
