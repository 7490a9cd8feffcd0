// Axes and grids.
#include "Axes3D.h"

#include <QOpenGLFunctions_3_3_Core>

#include <algorithm>
#include <cmath>

#include "DrawableConverters.h"
#include "QBFormatFloat.h"
#include "Surfaces.h"
#include "TextRects.h"
#include "ZglError.h"
#include "ZglLog.h"
#include "ZglNumText.h"

namespace {

// The smallest positive single: a step or radius at or below it is no step.
constexpr double MinPositive = 1.4e-45;

// Pairs a class name with a function that builds a T for a given host, the form in which AddChild
// takes the class of a new child.
template <class T>
TDrawable3DClass ClassOf(const char16_t* AName) {
  return {AName, [](TSceneHost* AHost) { return std::make_unique<T>(AHost); }};
}

// The line count of one direction. The tolerance is a fixed 1e−3 of a step: one that grows with the step, as
// Δ/1000 does, turns [0, 5000] by 1000 into seven lines, the last past the maximum.
int32_t LineCount(double AMin, double AMax, double ADelta) {
  // 0 to 10 by 1 gives 10 and so 11 lines. 0 to 0.3 by 0.1 divides to just under 3 in floating
  // point; the tolerance lifts it over, so the fourth line is kept.
  const double n = std::floor((AMax - AMin) / ADelta + 1e-3);
  // Written as a negation so that NaN gives no lines either. A maximum below the minimum ends here
  // too, while equal ends give one line.
  if (!(n >= 0)) return 0;
  // The cap comes before the cast, because converting a double too large for int32_t is undefined.
  // The value returned is one above the limit that Vertices tests.
  return n >= 1e7 ? 10000001 : int32_t(n) + 1;
}

void ApplyStyle(TFont& AFont, TFontStyle AStyle, bool AOn) {
  const auto bit = static_cast<TFontStyles>(AStyle);
  // Changes just the one style bit, so the bold, italic, underline and strikeout keys can come in
  // any order without undoing each other.
  AFont.SetStyles(AOn ? (AFont.Styles() | bit) : (AFont.Styles() & ~bit));
}

}  // namespace

// --- TGrid ---

TGrid::TGrid(TSceneHost* ACtl) : TGeometricObject3D(ACtl) {
  FColor = 0;
  FDefaultProgram = u"ucdef";
  SetName(u"Grid");
  FOptionsFrmClass = u"TVis3D_GridSettingsFrm";
}

// The common path of the range setters. DataChanged comes before Changed, so the new vertices are
// in the buffer by the time the change is reported.
void TGrid::Set(double& AField, double AValue) {
  if (AField == AValue) return;
  AField = AValue;
  DataChanged();
  Changed();
}

void TGrid::SetXMin(double AValue) { Set(FXMin, AValue); }
void TGrid::SetXMax(double AValue) { Set(FXMax, AValue); }
void TGrid::SetYMin(double AValue) { Set(FYMin, AValue); }
void TGrid::SetYMax(double AValue) { Set(FYMax, AValue); }
void TGrid::SetXDelta(double AValue) {
  // Zero, negative and NaN steps fail this test and leave the old step in place, which keeps
  // LineCount from dividing by zero.
  if (AValue > MinPositive) Set(FXDelta, AValue);
}
void TGrid::SetYDelta(double AValue) {
  if (AValue > MinPositive) Set(FYDelta, AValue);
}

int32_t TGrid::XLineCount() const { return LineCount(FXMin, FXMax, FXDelta); }
int32_t TGrid::YLineCount() const { return LineCount(FYMin, FYMax, FYDelta); }

std::vector<GLfloat3> TGrid::Vertices() const {
  std::vector<GLfloat3> v;
  const int32_t nx = XLineCount(), ny = YLineCount();
  // A grid of ten million lines is a typing error, not a grid; it is drawn without its lines.
  if (nx > 10000000 || ny > 10000000) return v;
  v.reserve(std::size_t(nx + ny) * 2);
  for (int32_t k = 0; k < nx; ++k) {
    // Computed from k rather than by adding up steps, so rounding errors do not accumulate. 0 to
    // 10 by 3 gives lines at 0, 3, 6 and 9, each still running the full height from YMin to YMax.
    const float x = float(FXMin + k * FXDelta);
    v.push_back({x, float(FYMin), 0});
    v.push_back({x, float(FYMax), 0});
  }
  for (int32_t k = 0; k < ny; ++k) {
    const float y = float(FYMin + k * FYDelta);
    v.push_back({float(FXMin), y, 0});
    v.push_back({float(FXMax), y, 0});
  }
  return v;
}

void TGrid::Configure(const TQuorbexStructure& ASettings) {
  TGeometricObject3D::Configure(ASettings);
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    if (m.Name == u"umin") SetXMin(ConfigReal(*m.Value));
    else if (m.Name == u"umax") SetXMax(ConfigReal(*m.Value));
    else if (m.Name == u"vmin") SetYMin(ConfigReal(*m.Value));
    else if (m.Name == u"vmax") SetYMax(ConfigReal(*m.Value));
    else if (m.Name == u"ustep") SetXDelta(ConfigReal(*m.Value));
    else if (m.Name == u"vstep") SetYDelta(ConfigReal(*m.Value));
  });
}

void TGrid::Setup() {
  TZglContext* ctx = ContextOf(FCtl);
  if (!ctx) return;
  ctx->MakeCurrent(u"TGrid.Setup");
  auto& gl = ctx->GL();
  // The array and the buffer are created once and reused, since DataChanged calls Setup again
  // after each change of the grid.
  if (!FVAO) gl.glGenVertexArrays(1, &FVAO);
  gl.glBindVertexArray(FVAO);
  // Unbinds the vertex array however the method is left, also when building the vertices throws.
  struct TUnbind {
    QOpenGLFunctions_3_3_Core& GL;
    ~TUnbind() { GL.glBindVertexArray(0); }
  } unbind{gl};
  const std::vector<GLfloat3> v = Vertices();
  // Counts vertices, not lines: the default grid has 11 lines each way and so 44 vertices. An
  // empty list gives 0, and Draw then draws nothing.
  FCount = static_cast<int32_t>(v.size());
  if (!FVertexData) gl.glGenBuffers(1, &FVertexData);
  gl.glBindBuffer(GL_ARRAY_BUFFER, FVertexData);
  gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(GLfloat3)), v.data(), GL_STATIC_DRAW);
  gl.glEnableVertexAttribArray(0);
  // The attribute records the buffer bound at this moment, so the bind above has to come first. 12
  // is the byte size of the three floats of one vertex.
  gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
}

void TGrid::DataChanged() {
  // Before the first Setup there is no buffer to refresh; the setters then only store their
  // values, which Setup reads later.
  if (FVertexData) Setup();
}

void TGrid::Draw(double AGlobalTime) {
  TGeometricObject3D::Draw(AGlobalTime);
  QOpenGLFunctions_3_3_Core* gl = GLOf(FCtl);
  if (!gl || !FVAO) return;
  gl->glBindVertexArray(FVAO);
  gl->glBindBuffer(GL_ARRAY_BUFFER, FVertexData);
  // The line width is state of the whole context, so it is put back to 1 after drawing, or later
  // lines would inherit it.
  if (LineWidth() != 1) gl->glLineWidth(LineWidth());
  gl->glDrawArrays(GL_LINES, 0, FCount);
  if (LineWidth() != 1) gl->glLineWidth(1);
  gl->glBindVertexArray(0);
}

void TGrid::FreeGLResources() {
  // OpenGL names can only be deleted with their context current. Without it the handles keep their
  // values and a message is logged; the base cleanup runs in both cases.
  if (TryContextCurrent()) {
    auto& gl = *GLOf(FCtl);
    if (FVertexData) gl.glDeleteBuffers(1, &FVertexData);
    if (FVAO) gl.glDeleteVertexArrays(1, &FVAO);
    FVertexData = FVAO = 0;
  } else if (FVAO) {
    DebugLog(u"TGrid.FreeGLResources: TryContextCurrent returned false");
  }
  TGeometricObject3D::FreeGLResources();
}

void TGrid::ResetGLHandles() {
  // Forgets the names without deleting them. Zero makes the next Setup generate new ones and keeps
  // Draw from using the old.
  FVertexData = FVAO = 0;
  FCount = 0;
  TGeometricObject3D::ResetGLHandles();
}

namespace zgl {

// --- TAxis ---

TAxis::TAxis(TSceneHost* ACtl) : TGeometricObject3D(ACtl) {
  // Its children draw.
  FDefaultProgram = String();
  FCylinder = static_cast<TCylinder*>(AddChild(ClassOf<TCylinder>(u"TCylinder")));
  FLabelFont.SetSize(8);
  // Attached after the initial size is set, so that call does not trigger it. Later changes to the
  // font, through EditLabelFont or the settings, rebuild the labels by this route.
  FLabelFont.OnChange = [this](void*) {
    SetupLabels();
    Changed();
  };
  SetName(u"Axis");
  FOptionsFrmClass = u"TVis3D_AxisSettingsFrm";
}

String TAxis::AxisName() const {
  switch (Index) {
    case 0: return u"x";
    case 1: return u"y";
    case 2: return u"z";
    default: return String();
  }
}

String TAxis::FormatAxisLabel(const String& AFormat, double AValue) {
  // −0 (the origin's label of the negative side) is written as 0 is.
  String text = FormatFloat(AFormat, AValue == 0 ? 0.0L : static_cast<long double>(AValue), ZglFormatSettings);
  String out;
  // Replaces each hyphen in the formatted text, so one that comes from the format itself is
  // changed as well.
  for (char16_t c : text) out += c == u'-' ? u'\u2212' : c;
  return out;
}

// The axis has the colour of its rod; the labels take theirs from the label font.
TColor TAxis::GetColor() const { return FCylinder ? FCylinder->Color() : 0; }

void TAxis::SetColor(TColor AValue) {
  if (FCylinder) FCylinder->SetColor(AValue);
}

void TAxis::SetLabels(bool AValue) {
  if (FLabels == AValue) return;
  FLabels = AValue;
  SetupLabels();
  Changed();
}

void TAxis::SetLabelFormat(const String& AValue) {
  if (FLabelFormat == AValue) return;
  FLabelFormat = AValue;
  SetupLabels();
  Changed();
}

void TAxis::SetLabelDelta(double AValue) {
  // The negated test also refuses NaN. The step must be positive because the loop in SetupLabels
  // advances by it and would never pass the limit with a step of zero.
  if (!(AValue > MinPositive) || AValue == FLabelDelta) return;
  FLabelDelta = AValue;
  SetupLabels();
  Changed();
}

void TAxis::SetNegativeLength(double AValue) {
  // Zero is accepted and leaves the axis without a negative side; negative values and NaN are
  // ignored.
  if (!(AValue >= 0) || AValue == FNegativeLength) return;
  FNegativeLength = AValue;
  DataChanged();
  Changed();
}

void TAxis::SetLength(double AValue) {
  if (!(AValue >= 0) || AValue == FLength) return;
  FLength = AValue;
  DataChanged();
  Changed();
}

void TAxis::SetRadius(double AValue) {
  if (!(AValue > 0) || AValue == FRadius) return;
  FRadius = AValue;
  DataChanged();
  Changed();
}

void TAxis::Configure(const TQuorbexStructure& ASettings) {
  TGeometricObject3D::Configure(ASettings);
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    const String& k = m.Name;
    if (k == u"labels") SetLabels(ConfigBoolean(*m.Value));
    else if (k == u"labelformat") SetLabelFormat(ConfigText(*m.Value));
    else if (k == u"labeldistance") SetLabelDelta(ConfigReal(*m.Value));
    else if (k == u"length") SetLength(ConfigReal(*m.Value));
    else if (k == u"negativelength") SetNegativeLength(std::fabs(ConfigReal(*m.Value)));
    else if (k == u"radius") SetRadius(ConfigReal(*m.Value));
    else if (k == u"labelfontname") FLabelFont.SetName(ConfigText(*m.Value));
    else if (k == u"labelfontsize") FLabelFont.SetSize(ConfigInt32(*m.Value));
    else if (k == u"labelbold") ApplyStyle(FLabelFont, TFontStyle::fsBold, ConfigBoolean(*m.Value));
    else if (k == u"labelitalic") ApplyStyle(FLabelFont, TFontStyle::fsItalic, ConfigBoolean(*m.Value));
    else if (k == u"labelunderline") ApplyStyle(FLabelFont, TFontStyle::fsUnderline, ConfigBoolean(*m.Value));
    else if (k == u"labelstrikethrough") ApplyStyle(FLabelFont, TFontStyle::fsStrikeOut, ConfigBoolean(*m.Value));
    else if (k == u"labeltextcolor") FLabelFont.SetColor(ConfigColor(*m.Value));
  });
}

std::unique_ptr<TQuorbexReference> TAxis::CreateReference() const {
  std::unique_ptr<TQuorbexReference> ref = TGeometricObject3D::CreateReference();
  if (FCylinder) ref->AddSubref(u"cylinder", FCylinder->CreateReference());
  return ref;
}

void TAxis::Setup() {
  // DataChanged calls this without a check of its own, so the setters may run before there is a
  // context: the value is stored, and a later Setup applies it.
  if (!FCtl || !FCtl->HasContext()) return;
  if (!FCylinder) FCylinder = static_cast<TCylinder*>(AddChild(ClassOf<TCylinder>(u"TCylinder")));
  FCylinder->SetRadius(float(FRadius));
  // One rod covers both sides. With length 10 and negative length 3 it is 13 high and starts at
  // -3, so it ends at 10.
  FCylinder->SetHeight(float(FNegativeLength + FLength));
  zglv e{0, 0, 0};
  // Indexing from x relies on x, y and z lying next to each other. Any other Index leaves the
  // vector zero and the rod at the origin.
  if (Index >= 0 && Index <= 2) (&e.x)[Index] = 1;
  FCylinder->SetPosition(-float(FNegativeLength) * e);
  FCylinder->SetName(AxisName() + u" axis cylinder");
  SetupLabels();
}

void TAxis::PlaceLabel(TTextRect& ALabel, float AValue) const {
  // Labels are read, not looked at in perspective: each faces the screen at its place on the axis, beside the rod
  // (below the x and y axes, left of the z axis), the same in both projections.
  zglv p{0, 0, 0};
  if (Index >= 0 && Index <= 2) (&p.x)[Index] = AValue;
  ALabel.SetPosition(p);
  ALabel.SetDirection({1, 0, 0});
  ALabel.SetRotation(0);
  ALabel.SetFaceScreen(true);
  if (Index == 2) {
    ALabel.SetAnchorPoint(TAnchorPoint::apRight);
    ALabel.SetDisplacement({-0.015f, 0});
  } else {
    ALabel.SetAnchorPoint(TAnchorPoint::apTop);
    ALabel.SetDisplacement({0, -0.01f});
  }
}

void TAxis::SetupLabels() {
  if (!FCtl || !FCtl->HasContext()) return;
  // The old labels go before FLabels is tested, so switching labels off removes them and
  // rebuilding does not pile them up.
  DeleteChildren(1);
  if (!FLabels) return;
  // Each side counts outwards from 0. With length 10, negative length 3 and step 2.5 the first
  // pass labels 0, 2.5, 5, 7.5 and 10, the second 0 and -2.5.
  for (const auto& [limit, sign] : {std::pair{FLength, 1.0}, std::pair{FNegativeLength, -1.0}}) {
    for (int64_t i = 0;; ++i) {
      const double d = double(i) * FLabelDelta;
      if (!(d <= limit)) break;
      auto* label = static_cast<TTextRect*>(AddChild(ClassOf<TTextRect>(u"TTextRect")));
      // The tag by which ProjectionChanged picks out the labels among the children.
      label->ParentTag = 1;
      const double value = sign * d;
      label->SetText(FormatAxisLabel(FLabelFormat, value));
      if (Index >= 0 && Index <= 2) label->SetName(AxisName() + u" axis label " + label->Text());
      PlaceLabel(*label, float(value));
      label->SetTextResFactor(0.5);
      label->SetFont(FLabelFont);
      // The default label colour is the system text colour; the program needs its RGB value.
      label->SetColor(ColorToRGB(FLabelFont.Color()));
    }
  }
}

void TAxis::ProjectionChanged() {
  // Only the z axis places its labels again here. PlaceLabel stored each label's value as its z
  // position, so the value is read back from there and not from the text.
  if (Index != 2 || !FLabels) return;
  for (TDrawable3D* c : FChildren)
    if ((c->ParentTag & 1) && dynamic_cast<TTextRect*>(c))
      PlaceLabel(static_cast<TTextRect&>(*c), static_cast<TTextRect*>(c)->Position().z);
}

// --- TAxes ---

TAxes::TAxes(TSceneHost* ACtl) : TGeometricObject3D(ACtl) {
  FDefaultProgram = String();
  // Passes a child's change on as a change of the axes. It is attached to each child after its
  // setup here, so building the children reports nothing through it.
  const auto hook = [this](TDrawable3D* AChild) {
    AChild->OnChange = [this](void*) { Changed(); };
  };
  struct TAxisRow {
    const char16_t* Name;
    zglv Direction;
    TColor Color;
  };
  const TAxisRow axes[] = {{u"X axis", {1, 0, 0}, 255}, {u"Y axis", {0, 1, 0}, 32768}, {u"Z axis", {0, 0, 1}, 16711680}};
  TAxis** fields[] = {&FXAxis, &FYAxis, &FZAxis};
  for (int i = 0; i < 3; ++i) {
    auto* axis = static_cast<TAxis*>(AddChild(ClassOf<TAxis>(u"TAxis")));
    axis->SetName(axes[i].Name);
    // Index picks the coordinate along which the rod and labels are placed, and the direction
    // turns the rod itself. The two must name the same axis.
    axis->Index = i;
    axis->Cylinder()->SetDirection(axes[i].Direction);
    axis->Cylinder()->SetColor(axes[i].Color);
    *fields[i] = axis;
    hook(axis);
  }
  struct TGridRow {
    const char16_t* Name;
    zglv Direction;
    float Rotation;
  };
  // The order matters: FitTo takes the first three grids as floor, x wall and y wall and assigns
  // their ranges by position in the list.
  const TGridRow grids[] = {{u"z = 0 grid", {0, 0, 1}, 0}, {u"x = 0 grid", {1, 0, 0}, 90}, {u"y = 0 grid", {0, 1, 0}, -90}};
  for (const TGridRow& row : grids) {
    auto* grid = static_cast<TGrid*>(AddChild(ClassOf<TGrid>(u"TGrid")));
    grid->SetName(row.Name);
    grid->SetDirection(row.Direction);
    grid->SetRotation(row.Rotation);
    hook(grid);
  }
  SetName(u"Axes");
  FOptionsFrmClass = u"TVis3D_AxesSettingsFrm";
}

std::vector<TGrid*> TAxes::Grids() const {
  std::vector<TGrid*> grids;
  // Grids are found by type in child order, so there is no separate list to keep in step when one
  // is added or deleted.
  for (TDrawable3D* c : FChildren)
    if (auto* g = dynamic_cast<TGrid*>(c)) grids.push_back(g);
  return grids;
}

void TAxes::SetGridCount(int32_t AValue) {
  // Checked before anything changes, so a refused count leaves the grids as they were.
  if (AValue < 0 || AValue > 1024) throw EZglError(u"Number of grids must be between 0 and 1024.");
  std::vector<TGrid*> grids = Grids();
  // The local list shrinks along with the children, since its size controls the loop. Going from 5
  // to 3 deletes the fifth, then the fourth, and keeps the three that FitTo places.
  while (int32_t(grids.size()) > AValue) {
    DeleteChild(grids.back());
    grids.pop_back();
  }
  // New grids start with the default range of 0 to 10 by 1, unturned at the origin.
  for (int32_t n = int32_t(grids.size()); n < AValue; ++n) AddChild(ClassOf<TGrid>(u"TGrid"));
  Changed();
}

void TAxes::FitTo(const TSceneFit& AFit) {
  const float lo[3] = {AFit.Lo.x, AFit.Lo.y, AFit.Lo.z}, hi[3] = {AFit.Hi.x, AFit.Hi.y, AFit.Hi.z},
              step[3] = {AFit.Step.x, AFit.Step.y, AFit.Step.z}, scale[3] = {AFit.Scale.x, AFit.Scale.y, AFit.Scale.z};
  TAxis* axes[3] = {FXAxis, FYAxis, FZAxis};
  for (int i = 0; i < 3; ++i) {
    TAxis& a = *axes[i];
    const int32_t decimals = StepDecimals(step[i]);
    // Two decimals give the format "0.00"; none gives "0", without a point.
    a.SetLabelFormat(decimals > 0 ? u"0." + String(std::size_t(decimals), u'0') : String(u"0"));
    a.SetLabelDelta(step[i]);
    // Both lengths count from the origin. A box from -3 to 10 gives 10 and 3; one from 2 to 10
    // gives 10 and 0, so the rod still starts at 0.
    a.SetLength(std::max(0.0f, hi[i]));
    a.SetNegativeLength(std::max(0.0f, -lo[i]));
    // The rod's radius in fitted units, divided by the larger scale across it: no thicker than that anywhere.
    a.SetRadius(0.06 / std::max(scale[(i + 1) % 3], scale[(i + 2) % 3]));
  }
  const std::vector<TGrid*> grids = Grids();
  // Local axes of the three grids: (x, y) on the floor, (y, z) on the x wall, (z, x) on the y wall.
  const int planes[3][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}};
  // Fewer than three grids are fitted as far as they go, and grids after the third keep their own
  // placement.
  for (std::size_t g = 0; g < std::min<std::size_t>(3, grids.size()); ++g) {
    TGrid& grid = *grids[g];
    // u and v are the scene axes along the grid's local x and y, and n is the one across it. For
    // the second grid n is 0, so it moves to the box's lowest x.
    const int u = planes[g][0], v = planes[g][1], n = planes[g][2];
    zglv p{0, 0, 0};
    (&p.x)[n] = lo[n];
    grid.SetPosition(p);
    grid.SetXMin(lo[u]);
    grid.SetXMax(hi[u]);
    // A step that is not above zero is ignored by the setter, and the grid keeps its previous one.
    grid.SetXDelta(step[u]);
    grid.SetYMin(lo[v]);
    grid.SetYMax(hi[v]);
    grid.SetYDelta(step[v]);
  }
  Changed();
}

void TAxes::Configure(const TQuorbexStructure& ASettings) {
  TGeometricObject3D::Configure(ASettings);
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    if (m.Name == u"gridcount") SetGridCount(ConfigInt32(*m.Value));
  });
}

std::unique_ptr<TQuorbexReference> TAxes::CreateReference() const {
  std::unique_ptr<TQuorbexReference> ref = TGeometricObject3D::CreateReference();
  ref->AddSubref(u"x", FXAxis->CreateReference());
  ref->AddSubref(u"y", FYAxis->CreateReference());
  ref->AddSubref(u"z", FZAxis->CreateReference());
  int32_t n = 0;
  // The increment comes first, so numbering starts at "grid1" and follows the order of Grids().
  for (TGrid* g : Grids()) ref->AddSubref(u"grid" + IntToStr(++n), g->CreateReference());
  return ref;
}

}  // namespace zgl
