// The 3D settings frames: the base's protocol (reassigning, updates while filling), the geometric object's style and
// transformation cards, trimming for embedding, the point-set size, the surface, axis and grid frames, the numbers in
// the user's format (the GUI tests run with a decimal comma) and the modal window with its count.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>

#include <string>

#include "Arrow3D.h"
#include "ArrowSettingsFrm3D.h"
#include "Axes3D.h"
#include "AxisSettingsFrm3D.h"
#include "ColorContainer.h"
#include "Curves.h"
#include "DrawableOptionsFrm3D.h"
#include "FrameFields.h"
#include "GeoObjSettingsFrm3D.h"
#include "QBException.h"
#include "ScatterPlots.h"
#include "SurfaceSettingsFrm3D.h"
#include "SolidSettingsFrm3D.h"
#include "Solids.h"
#include "Surfaces.h"
#include "ZglTestSupport.h"

namespace {

// Takes UTF-8 literals and leaves the text pending in the field. The drawable changes only once
// something applies it, such as the Apply button, Reassign or a check box.
void Type(TFrameEdit* AField, const char* AText) { SetFieldText(AField, Utf8ToUtf16(AText)); }
std::string Text(const TFrameEdit* AField) { return Utf16ToUtf8(AField->Text()); }

// Catches only the program's Exception; another type passes through and fails the test. The "no
// error" result makes a missing exception show up as a plain text mismatch. It works because Click
// runs the handler synchronously, so a parse error reaches this catch.
template <class F>
std::string ErrorOf(F AAction) {
  try {
    AAction();
  } catch (const Exception& E) {
    return Utf16ToUtf8(E.Message());
  }
  return "no error";
}

class ZglFrame : public ZglSceneObjects {
 protected:
  // No parent is passed, so the returned pointer alone deletes the frame. As a local of the test
  // it goes before the fixture's view and the objects in it.
  template <class F>
  std::unique_ptr<F> Frame(TDrawable3D* ADrawable) {
    return std::unique_ptr<F>(TDrawableOptionsFrm3D::Create<F>(nullptr, ADrawable));
  }
  TGeometricObject3D* Object(zglv APosition = {}) {
    auto* o = Add<TGeometricObject3D>();
    o->SetPosition(APosition);
    return o;
  }
};

// In a picture, a 0 is a digit that is always shown and a # one that is dropped when it is a
// trailing zero: 10 in "0.00###" keeps two decimals and gives "10,00". Halves round away from zero
// (0.0005 gives "0,001"), a value that rounds to zero loses its minus sign, and 1e20 is written
// out without an exponent.
TEST(ZglFrameFields, PicturesAndSinglesInTheUsersFormat) {
  struct {
    double Value;
    const char16_t* Picture;
    const char* Text;
  } const cases[] = {{1.5, u"0.###", "1,5"},         {10, u"0.00###", "10,00"},     {0.12345678, u"0.####", "0,1235"},
                     {-2.5, u"0.###", "-2,5"},       {-0.00001, u"0.###", "0"},     {3, u"0.###", "3"},
                     {0.123456789, u"0.######", "0,123457"}, {1e20, u"0.###", "100000000000000000000"},
                     {0.0005, u"0.###", "0,001"}};
  for (const auto& c : cases) EXPECT_EQ(Utf16ToUtf8(LocalPictureText(c.Value, c.Picture)), c.Text) << c.Value;
  // A single shows the digits that read back as itself, not those of its double.
  EXPECT_EQ(Utf16ToUtf8(LocalSingleText(0.1f)), "0,1");
  // Widened to a double, this single is 0.3333333432..., but eight digits are enough to identify
  // it. The next check reads that text back, decimal comma included, and must get the identical
  // single.
  EXPECT_EQ(Utf16ToUtf8(LocalSingleText(1.0f / 3)), "0,33333334");
  EXPECT_EQ(float(ReadFloat(LocalSingleText(1.0f / 3))), 1.0f / 3);
}

// The order inside Reassign matters: pending text is written to a, OnChange fires once, and only
// then are the fields loaded from b. Loading first would lose the 1,5, and writing after the
// switch would put it into b.
TEST_F(ZglFrame, ReassignAppliesThePendingEditsToTheOldObjectFirst) {
  TGeometricObject3D* a = Object({1, 2, 3});
  TGeometricObject3D* b = Object({7, 8, 9});
  auto f = Frame<TVis3D_GeoObjSettingsFrm>(a);
  int changes = 0;
  f->OnChange = [&] { ++changes; };
  Type(f->ePosX, "1,5");
  f->Reassign(b);
  EXPECT_EQ(a->Position().x, 1.5f);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Text(f->ePosX), "7");
  EXPECT_EQ(b->Position().x, 7.0f);
  EXPECT_TRUE(f->Initialized());
}

TEST_F(ZglFrame, AnUpdateWhileFillingTheControlsChangesNothing) {
  auto* a = Add<TSphere>();
  auto* b = Add<TSphere>();
  // Each setting of b is changed from what a fresh sphere has, so a write that slipped through
  // while the fields still show a would overwrite at least one of them.
  b->SetShowSurface(false);
  b->SetShowParameterCurves(true);
  b->SetLineWidth(4);
  auto f = Frame<TVis3D_SurfaceSettingsFrm>(a);
  int changes = 0;
  f->OnChange = [&] { ++changes; };
  // Filling the check boxes for b fires their events while the other fields still show a.
  f->Reassign(b);
  EXPECT_EQ(b->LineWidth(), 4.0f);
  EXPECT_FALSE(b->ShowSurface());
  EXPECT_TRUE(b->ShowParameterCurves());
  EXPECT_EQ(changes, 1);  // the write-back to a alone
  EXPECT_EQ(Text(f->eLineWidth), "4");
}

TEST_F(ZglFrame, AColourThatDoesNotApplyShowsADisabledSwatchThatIsStillWritten) {
  auto* curve = Add<TColoredCurve3D>();
  ASSERT_TRUE(curve->ColorNotApplicable());
  auto f = Frame<TVis3D_GeoObjSettingsFrm>(curve);
  EXPECT_FALSE(f->ccColor->isEnabled());
  EXPECT_FALSE(f->lblColor->isEnabled());
  // Being disabled only keeps the user out of the swatch. Apply still writes whatever colour it
  // holds, so the swatch must be filled even for an object whose colour does not apply.
  f->ccColor->SetColor(0x123456);
  f->ApplyButton()->Click();
  EXPECT_EQ(curve->Color(), TColor(0x123456));
}

TEST_F(ZglFrame, AManualMatrixOpensOnItsCardAndSwitchingCardsAppliesAtOnce) {
  TGeometricObject3D* o = Object({1, 2, 3});
  zglm4 manual = zglm4::Identity();
  // One element off the diagonal tells rows from columns: with the indices swapped, m[0][3] would
  // show 0 instead of 5.
  manual.m(0, 3) = 5;
  o->SetManualMatrix(manual);
  o->SetUseManualMatrix(true);
  auto f = Frame<TVis3D_GeoObjSettingsFrm>(o);
  int changes = 0;
  f->OnChange = [&] { ++changes; };
  EXPECT_EQ(f->cTrans->currentIndex(), 1);
  EXPECT_EQ(f->cbTransKind->currentText().toStdString(), "Advanced");
  EXPECT_EQ(Text(f->m[0][3]), "5");
  EXPECT_TRUE(o->UseManualMatrix());
  // Opening selects the "Advanced" entry in the combo box, and that selection must not count as an
  // edit. The same change made later, below, applies without the Apply button and reports exactly
  // one change.
  EXPECT_EQ(changes, 0);
  f->cbTransKind->setCurrentIndex(0);
  EXPECT_FALSE(o->UseManualMatrix());
  EXPECT_EQ(f->cTrans->currentIndex(), 0);
  EXPECT_EQ(changes, 1);
}

// The menu item only prepares the matrix: the object stays on its simple transformation and the
// card does not switch. Choosing the advanced entry then applies it. The uneven scale, the
// rotation and the tilted direction all contribute to the matrix, so a factor left out would move
// the object.
TEST_F(ZglFrame, UseAsAdvancedMatrixThenAdvancedLeavesTheObjectInPlace) {
  TGeometricObject3D* o = Object({1, -2, 0.5f});
  o->SetScale({2, 3, 0.25f});
  o->SetRotation(30);
  o->SetDirection({0, 1, 1});
  const zglm4 before = o->ObjectMatrix();
  auto f = Frame<TVis3D_GeoObjSettingsFrm>(o);
  f->miUseAsAdvanced->trigger();
  EXPECT_FALSE(o->UseManualMatrix());
  EXPECT_EQ(f->cTrans->currentIndex(), 0);
  f->cbTransKind->setCurrentIndex(1);
  EXPECT_TRUE(o->UseManualMatrix());
  // The elements have been through text fields, so they are compared within a tolerance rather
  // than exactly.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(o->ObjectMatrix().elem[i], before.elem[i], 1e-6) << i;
}

TEST_F(ZglFrame, TheMatrixIsWrittenOnlyWhenAllSixteenFieldsParse) {
  TGeometricObject3D* o = Object();
  o->SetUseManualMatrix(true);
  auto f = Frame<TVis3D_GeoObjSettingsFrm>(o);
  Type(f->eLineWidth, "2,5");
  // A valid first element and an invalid last one: writing element by element would leave 3 in the
  // object's matrix before the error came.
  Type(f->m[0][0], "3");
  Type(f->m[3][3], "x");
  EXPECT_EQ(ErrorOf([&] { f->ApplyButton()->Click(); }), "'x' is not a valid floating point value");
  // The style before the failing field is written, the matrix not at all.
  EXPECT_EQ(o->LineWidth(), 2.5f);
  EXPECT_EQ(o->ManualMatrix(), zglm4::Identity());
  Type(f->m[3][3], "1");
  f->ApplyButton()->Click();
  EXPECT_EQ(o->ManualMatrix().m(0, 0), 3.0f);
}

// Unlike the matrix, the simple card is written field by field, so the line width and position
// before the bad direction stay changed. The exception leaves before OnChange is raised, so the
// object can differ without any notification.
TEST_F(ZglFrame, ASimpleFieldThatDoesNotParseKeepsTheFieldsBeforeIt) {
  TGeometricObject3D* o = Object();
  auto f = Frame<TVis3D_GeoObjSettingsFrm>(o);
  int changes = 0;
  f->OnChange = [&] { ++changes; };
  Type(f->eLineWidth, "3");
  Type(f->ePosX, "1,5");
  Type(f->eDirY, "abc");
  EXPECT_EQ(ErrorOf([&] { f->ApplyButton()->Click(); }), "'abc' is not a valid floating point value");
  EXPECT_EQ(o->LineWidth(), 3.0f);
  EXPECT_EQ(o->Position().x, 1.5f);
  EXPECT_EQ(o->Direction().y, 0.0f);
  EXPECT_EQ(changes, 0);
}

TEST_F(ZglFrame, CustomizeTrimsTheFrameOnceToTheTransformationAtTheCorner) {
  auto f = Frame<TVis3D_GeoObjSettingsFrm>(Object());
  // The second argument keeps the transformation; the two false ones drop the style part and the
  // Apply button.
  f->Customize(false, true, false);
  f->show();
  ASSERT_TRUE(WaitFor([&] { return f->isVisible(); }));
  // The button is gone from the widget tree, not just hidden, so code that uses ApplyButton must
  // expect null after trimming.
  EXPECT_EQ(f->ApplyButton(), nullptr);
  EXPECT_EQ(f->findChild<TFrameButton*>(QStringLiteral("btnApply")), nullptr);
  EXPECT_FALSE(f->ccColor->isVisibleTo(f.get()));
  EXPECT_FALSE(f->eLineWidth->isVisibleTo(f.get()));
  EXPECT_TRUE(f->cTrans->isVisibleTo(f.get()));
  const QPoint corner = f->lblTransformation->mapTo(f.get(), QPoint(0, 0));
  EXPECT_LE(corner.x(), 2);
  EXPECT_LE(corner.y(), 2);
  // The frame ends 8 pixels past its content.
  const QRect trans(f->cTrans->mapTo(f.get(), QPoint(0, 0)), f->cTrans->size());
  // QRect::bottom() is the last row inside the rectangle, hence the extra 1: a frame 200 high
  // whose content ends on row 191 leaves 200 - 191 - 1 = 8.
  EXPECT_NEAR(f->height() - trans.bottom() - 1, 8, 2);
  // Trimming happens once. A second call asking for everything brings neither the style nor the
  // button back.
  f->Customize(true, true, true);
  EXPECT_FALSE(f->ccColor->isVisibleTo(f.get()));
  EXPECT_EQ(f->findChild<TFrameButton*>(QStringLiteral("btnApply")), nullptr);
  // The trimmed frame writes no style.
  f->ccColor->SetColor(0x00FF00);
  Type(f->ePosZ, "4");
  // Without an Apply button, the host writes the fields through UpdateDrawable.
  f->UpdateDrawable();
  auto* o = static_cast<TGeometricObject3D*>(f->Drawable());
  EXPECT_EQ(o->Position().z, 4.0f);
  EXPECT_EQ(o->Color(), TColor(0));
}

// The frame reuses the line-width field for the point size, with its own caption and no unit.
// After an apply the plot reports the same value for both.
TEST_F(ZglFrame, ThePointSetFrameEditsTheSizeAndTheLineWidth) {
  auto* plot = Add<TSimpleScatterPlot>();
  plot->SetSize(0.25f);
  auto f = Frame<TVis3D_ScatterPlotSettingsFrm>(plot);
  EXPECT_EQ(f->lblLineWidth->text().toStdString(), "&Size:");
  EXPECT_TRUE(f->lblLineWidthUnit->text().isEmpty());
  EXPECT_EQ(Text(f->eLineWidth), "0,25");
  Type(f->eLineWidth, "0,5");
  f->ApplyButton()->Click();
  EXPECT_EQ(plot->Size(), 0.5f);
  EXPECT_EQ(plot->LineWidth(), 0.5f);
}

TEST_F(ZglFrame, TheSurfaceChecksApplyAtOnceAndTheCountsReadVFirst) {
  auto* s = Add<TSphere>();
  auto f = Frame<TVis3D_SurfaceSettingsFrm>(s);
  // The embedded transformation frame has no button of its own; the outer Apply writes it too, as
  // the position 2 below shows.
  EXPECT_EQ(f->FTransforms->ApplyButton(), nullptr);
  f->cbShowSurface->setChecked(false);
  f->cbShowPCs->setChecked(true);
  f->cbBidirLight->setChecked(true);
  EXPECT_FALSE(s->ShowSurface());
  EXPECT_TRUE(s->ShowParameterCurves());
  EXPECT_TRUE(s->Unisided());
  // Both counts are invalid, so the error text tells which is read first: it names 'b', the second
  // field. The stored pair still has the first field first, (3, 5).
  Type(f->ePCCx, "a");
  Type(f->ePCCy, "b");
  EXPECT_EQ(ErrorOf([&] { f->ApplyButton()->Click(); }), "'b' is not a valid integer value");
  Type(f->ePCCx, "3");
  Type(f->ePCCy, "5");
  Type(f->FTransforms->ePosX, "2");
  f->ApplyButton()->Click();
  EXPECT_EQ(s->ParamCurveCounts(), TParamCurveFamilySize(3, 5));
  EXPECT_EQ(s->Position().x, 2.0f);
}

TEST_F(ZglFrame, ASurfaceWithoutAColourOpensWithBothSwatchesDisabled) {
  auto* s = Add<TCustomColoredSurface>();
  auto f = Frame<TVis3D_SurfaceSettingsFrm>(s);
  EXPECT_FALSE(f->ccColor->isEnabled());
  EXPECT_FALSE(f->ccPCColor->isEnabled());
  EXPECT_FALSE(f->lblColor->isEnabled());
  EXPECT_FALSE(f->lblPCColor->isEnabled());
}

TEST_F(ZglFrame, TheAxisStoresTheNegativeExtentAsALength) {
  zgl::TAxis& x = static_cast<zgl::TAxes*>(View->Axes())->X();
  auto f = Frame<TVis3D_AxisSettingsFrm>(&x);
  EXPECT_EQ(Text(f->ePosExt), "10,00");
  // The axis ignores a negative length given to its setter, so the frame has to drop the sign
  // before storing: -3 becomes 3.
  Type(f->eNegExt, "-3");
  // The label format is a picture, not a number, so it keeps its point whatever the user's decimal
  // separator is.
  Type(f->eLabelFormat, "0.0");
  f->ApplyButton()->Click();
  EXPECT_EQ(x.NegativeLength(), 3);
  EXPECT_EQ(Utf16ToUtf8(x.LabelFormat()), "0.0");
  f->cbLabels->setChecked(false);
  EXPECT_FALSE(x.Labels());
}

TEST_F(ZglFrame, TheGridWritesUBeforeVAndItsStyle) {
  TGrid* grid = static_cast<zgl::TAxes*>(View->Axes())->Grids().at(0);
  auto f = Frame<TVis3D_GridSettingsFrm>(grid);
  EXPECT_TRUE(f->FTransforms->ccColor->isVisibleTo(f.get()));
  Type(f->eumin, "-5");
  Type(f->eustep, "0,5");
  // The bad v field stops the write after the u fields, so XMin and XDelta are already new while
  // YMin keeps its 0.
  Type(f->evmin, "?");
  EXPECT_EQ(ErrorOf([&] { f->ApplyButton()->Click(); }), "'?' is not a valid floating point value");
  EXPECT_EQ(grid->XMin(), -5);
  EXPECT_EQ(grid->XDelta(), 0.5);
  EXPECT_EQ(grid->YMin(), 0);
  // The check box applies every field at once.
  Type(f->evmin, "1");
  // Since the check box writes all fields, the invalid v minimum had to be replaced first, or the
  // toggle would raise the same error.
  f->cbVisible->setChecked(false);
  EXPECT_FALSE(grid->Visible());
  EXPECT_EQ(grid->YMin(), 1);
}

TEST_F(ZglFrame, TheArrowIsPlacedByItsTailAndVector) {
  auto* arrow = Add<TArrow>();
  arrow->SetVector({0, 0, 5});
  auto f = Frame<TVis3D_ArrowSettingsFrm>(arrow);
  EXPECT_EQ(Text(f->eVectorZ), "5");
  Type(f->eHeadSize, "0,5");
  Type(f->ePosX, "1");
  Type(f->eVectorX, "2");
  f->ApplyButton()->Click();
  EXPECT_EQ(arrow->HeadSize(), 0.5f);
  EXPECT_EQ(arrow->Position().x, 1.0f);
  EXPECT_EQ(arrow->Vector().x, 2.0f);
  f->ccColor->SetColor(0x00FF00);
  // Calling the swatch's handler stands in for the user picking a colour; the arrow takes it
  // without a click on Apply.
  f->ccColor->OnChange();
  EXPECT_EQ(arrow->Color(), TColor(0x00FF00));
}

TEST_F(ZglFrame, TheCylinderOpensOnGeneralAndStoresTheHoleAsAFraction) {
  auto* cylinder = Add<TSolidCylinder>();
  auto f = Frame<TVis3D_CylinderSettingsFrm>(cylinder);
  f->show();
  ASSERT_TRUE(WaitFor([&] { return f->isVisible(); }));
  EXPECT_EQ(f->CurrentPage(), f->PageButtons()[1]);
  // On the General page the embedded frame's own Apply is the one in view, and the outer button
  // appears only with the cylinder's page. Showing both would leave two Apply buttons side by
  // side.
  EXPECT_FALSE(f->ApplyButton()->isVisibleTo(f.get()));
  ASSERT_NE(f->FGeneral->ApplyButton(), nullptr);
  EXPECT_TRUE(f->FGeneral->ApplyButton()->isVisibleTo(f.get()));
  f->PageButtons()[0]->Click();
  EXPECT_TRUE(f->ApplyButton()->isVisibleTo(f.get()));
  EXPECT_TRUE(f->PageButtons()[0]->Down());
  EXPECT_FALSE(f->PageButtons()[1]->Down());
  // The field is a percentage and the cylinder stores a fraction, so 50 becomes 0.5; the angle is
  // stored as typed.
  Type(f->eInnerRadius, "50");
  Type(f->eAngle, "90");
  f->ApplyButton()->Click();
  EXPECT_EQ(cylinder->InnerRadiusFraction(), 0.5);
  EXPECT_EQ(cylinder->Angle(), 90);
}

TEST_F(ZglFrame, AModelTextThatDoesNotParseShowsTheReadersErrorAndKeepsTheMesh) {
  auto* model = Add<TObjModel>();
  model->LoadModel(String(u"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3"));
  const auto mesh = model->Mesh();
  ASSERT_FALSE(mesh.empty());
  auto f = Frame<TVis3D_ModelSettingsFrm>(model);
  EXPECT_FALSE(f->btnApply->isVisibleTo(f.get()));
  // The model's LF breaks become the editor's lines.
  EXPECT_EQ(f->teModel->Lines().size(), 4u);
  f->PageButtons()[0]->Click();
  EXPECT_TRUE(f->btnApply->isVisibleTo(f.get()));
  Type(f->teModel, "v 0 0 0\r\nf 1 2 7");
  const std::string error = ErrorOf([&] { f->btnApply->Click(); });
  // Only the start of the message is compared; rfind with position 0 matches nowhere but at the
  // beginning.
  EXPECT_EQ(error.rfind("Couldn't parse OBJ file at line 2. ", 0), 0u) << error;
  EXPECT_EQ(model->Mesh(), mesh);
  // The source takes the rejected text while the mesh stays the earlier one, so after a failed
  // apply the two no longer correspond.
  EXPECT_EQ(Utf16ToUtf8(model->Source()), "v 0 0 0\r\nf 1 2 7");
}

TEST_F(ZglFrame, ShowOptionsFormShowsTheFrameModallyAndCountsIt) {
  TGeometricObject3D* o = Object();
  std::string title;
  int count = -1;
  bool framed = false;
  // Has to be queued before ShowOptionsForm, which blocks until the dialog closes. The lambda runs
  // inside the dialog's event loop, and its reject() is what lets the call return.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    title = dialog->windowTitle().toStdString();
    // Read while the dialog is open, when the count must be 1; it is back at 0 once the call
    // returns. The initial -1 would reveal that the lambda never got this far.
    count = OpenSettingsDialogs3D;
    framed = dynamic_cast<TVis3D_GeoObjSettingsFrm*>(SettingsWindowFrame3D(*dialog)) != nullptr;
    dialog->reject();
  });
  o->ShowOptionsForm(nullptr);
  EXPECT_EQ(title, "Object Settings");
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(framed);
  EXPECT_EQ(OpenSettingsDialogs3D, 0);
  // No frame of that name: nothing is built.
  o->SetOptionsFormClass(u"TNoSuchFrame");
  EXPECT_EQ(NewSettingsWindow3D(*o, nullptr), nullptr);
}

}  // namespace
