// The rectangle frames place their objects with fields of their own; the text frame keeps the rectangle's
// proportions when the text changes by rewriting the Y scale from the new aspect.
#include "RectSettingsFrm3D.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>

#include "ColorContainer.h"
#include "FrameFields.h"
#include "FrameFonts.h"
#include "GeoObjSettingsFrm3D.h"
#include "ImageViewer.h"
#include "NotifyingImage.h"
#include "QBException.h"
#include "QtText.h"
#include "TextRects.h"

namespace {

// The bitmap's rows as a 32-bit image, and back (ARGB32 rows are B, G, R, A bytes on little-endian machines).
QImage ToImage(const TBitmap& ABitmap) {
  QImage image(ABitmap.Width(), ABitmap.Height(), QImage::Format_ARGB32);
  for (int32_t y = 0; y < ABitmap.Height(); ++y) {
    const uint8_t* from = ABitmap.ScanLine(y);
    uint8_t* to = image.scanLine(y);
    // Either three or four bytes per source pixel. Three-byte pixels carry no alpha, so the copy
    // sets it to 255; otherwise the picture would come out with undefined transparency.
    const int step = ABitmap.BytesPerPixel();
    for (int32_t x = 0; x < ABitmap.Width(); ++x) {
      to[4 * x] = from[step * x];
      to[4 * x + 1] = from[step * x + 1];
      to[4 * x + 2] = from[step * x + 2];
      to[4 * x + 3] = step == 4 ? from[step * x + 3] : 255;
    }
  }
  return image;
}

// The reverse of ToImage, but into three bytes per pixel: the alpha byte is dropped, so a bitmap
// made here carries colour only.
TBitmap ToBitmap(const QImage& AImage) {
  // Conversion comes first because the copy below counts on four bytes per pixel in B, G, R, A
  // order, which an image of another format would not have.
  const QImage image = AImage.convertToFormat(QImage::Format_ARGB32);
  TBitmap bitmap(image.width(), image.height(), TPixelFormat::pf24bit);
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* from = image.constScanLine(y);
    uint8_t* to = bitmap.ScanLine(y);
    // Pixel x moves from byte 4x to byte 3x: pixel 2 is read from bytes 8 to 10 and written to
    // bytes 6 to 8, and byte 11, its alpha, is skipped.
    for (int32_t x = 0; x < bitmap.Width(); ++x) std::copy_n(from + 4 * x, 3, to + 3 * x);
  }
  return bitmap;
}

// Position, direction, scale (AScaleZ nullptr: x and y only) and rotation under the heading "Transformation".
void AddPlacement(QGridLayout* AGrid, QWidget* AParent, TFrameEdit*& APosX, TFrameEdit*& APosY, TFrameEdit*& APosZ,
                  TFrameEdit*& ADirX, TFrameEdit*& ADirY, TFrameEdit*& ADirZ, TFrameEdit*& AScaleX,
                  TFrameEdit*& AScaleY, TFrameEdit** AScaleZ, TFrameEdit*& ARot) {
  // The field pointers are references to the frame's own members, so they are set only once this
  // has run; Initialize and UpdateDrawable of both frames rely on them.
  AddCaption(AGrid, u"Transformation");
  APosX = NewField3D(AParent, "ePosX", 80);
  APosY = NewField3D(AParent, "ePosY", 80);
  APosZ = NewField3D(AParent, "ePosZ", 80);
  AddRow(AGrid, u"&Position:", FieldRow(AParent, {APosX, APosY, APosZ}, u""))->setBuddy(APosX);
  ADirX = NewField3D(AParent, "eDirX", 80);
  ADirY = NewField3D(AParent, "eDirY", 80);
  ADirZ = NewField3D(AParent, "eDirZ", 80);
  AddRow(AGrid, u"&Direction:", FieldRow(AParent, {ADirX, ADirY, ADirZ}, u""))->setBuddy(ADirX);
  AScaleX = NewField3D(AParent, "eScaleX", 80);
  AScaleY = NewField3D(AParent, "eScaleY", 80);
  if (AScaleZ) {
    *AScaleZ = NewField3D(AParent, "eScaleZ", 80);
    AddRow(AGrid, u"&Scale:", FieldRow(AParent, {AScaleX, AScaleY, *AScaleZ}, u""))->setBuddy(AScaleX);
  } else {
    // An empty widget as wide as a field takes the place of the Z scale, so the row still has
    // three members like the position and direction rows.
    auto* spacer = new QWidget(AParent);
    spacer->setMinimumWidth(80);
    AddRow(AGrid, u"&Scale:", FieldRow(AParent, {AScaleX, AScaleY, spacer}, u""))->setBuddy(AScaleX);
  }
  ARot = NewField3D(AParent, "eRot", 80);
  auto* rotSpace1 = new QWidget(AParent);
  auto* rotSpace2 = new QWidget(AParent);
  AddRow(AGrid, u"&Rotation:", FieldRow(AParent, {ARot, rotSpace1, rotSpace2}, u""))->setBuddy(ARot);
}

// The order is also the order of the combo box entries, and EnableColors compares positions: 0 is
// off, 1 equal, 2 distance, 3 bipolar. Moving or inserting a mode here means changing the
// comparisons there.
constexpr TTransparentColorMode Modes[] = {TTransparentColorMode::tcmOff, TTransparentColorMode::tcmEqual,
                                           TTransparentColorMode::tcmDistance, TTransparentColorMode::tcmBipolar};

}  // namespace

// --- The image rectangle ---

TVis3D_ImageRectSettingsFrm::TVis3D_ImageRectSettingsFrm(QWidget* AOwner, TDrawable3D* ADrawable)
    : TDrawableOptionsFrm3D(AOwner, ADrawable) {
  setWindowTitle(QStr(u"Object Settings"));
  QGridLayout* g = BuildFieldFrame();
  QWidget* p = g->parentWidget();
  AddCaption(g, u"Image and style");
  imPixmap = Named(new TImageViewer(p), "imPixmap");
  imPixmap->setMinimumSize(240, 120);
  AddRow(g, u"Pi&xmap:", imPixmap);
  cbTransparencyMode = Named(new QComboBox(p), "cbTransparencyMode");
  AddRow(g, u"&Mode:", cbTransparencyMode);
  ccTransparentColor = Named(NewColorField(p), "ccTransparentColor");
  lblTransparentColor = AddRow(g, u"&Transparent:", ccTransparentColor);
  ccOpaqueColor = Named(NewColorField(p), "ccOpaqueColor");
  lblOpaqueColor = AddRow(g, u"&Opaque:", ccOpaqueColor);
  AddPlacement(g, p, ePosX, ePosY, ePosZ, eDirX, eDirY, eDirZ, eScaleX, eScaleY, &eScaleZ, eRot);

  connect(cbTransparencyMode, &QComboBox::currentIndexChanged, this, [this] {
    // The states follow the mode also when applying it fails.
    struct TAfter {
      TVis3D_ImageRectSettingsFrm* F;
      ~TAfter() { F->EnableColors(); }
    } after{this};
    // Applying reads the number fields, and ReadFloat throws EConvertError for text it cannot
    // convert; the destructor of the local object then still runs while the stack unwinds.
    UpdateDrawable();
  });
  for (TColorContainer* c : {ccTransparentColor, ccOpaqueColor}) c->OnChange = [this] { UpdateDrawable(); };
  imPixmap->OnBitmapChanged = [this](TImageViewer&) { UpdateDrawable(); };
}

// Works from the position in Modes, not from the mode's value. At index 1 or 2 only the
// transparent colour is enabled, at index 3 both are, and at 0, or at -1 with nothing selected,
// neither is.
void TVis3D_ImageRectSettingsFrm::EnableColors() {
  const int mode = cbTransparencyMode->currentIndex();
  for (QWidget* w : std::initializer_list<QWidget*>{lblTransparentColor, ccTransparentColor}) w->setEnabled(mode > 0);
  for (QWidget* w : std::initializer_list<QWidget*>{lblOpaqueColor, ccOpaqueColor}) w->setEnabled(mode > 2);
}

// The mode list is filled before the base class initialises, and the drawable's values are shown
// after it. Clearing the list first keeps a second call from doubling the entries.
void TVis3D_ImageRectSettingsFrm::Initialize() {
  {
    // Clearing the list and adding its first entry both change the current index, and the
    // connected handler would then apply fields that do not yet show the drawable.
    const QSignalBlocker quiet(cbTransparencyMode);
    cbTransparencyMode->clear();
    // Each entry carries its mode as item data, which is what Initialize searches for and
    // UpdateDrawable reads back, so neither depends on the translation of an index into a mode.
    for (TTransparentColorMode m : Modes)
      cbTransparencyMode->addItem(QStr(TransparentColorModeToString(m)), static_cast<int>(m));
  }
  TDrawableOptionsFrm3D::Initialize();
  auto& r = Edited<TImageRect>();
  const QImage image = ToImage(r.Bitmap());
  imPixmap->SetBitmap(&image);
  {
    const QSignalBlocker quiet(cbTransparencyMode);
    // A mode that is not in the list gives -1 from findData, which leaves the combo box without a
    // selection.
    cbTransparencyMode->setCurrentIndex(cbTransparencyMode->findData(static_cast<int>(r.TransparentColorMode())));
  }
  ccTransparentColor->SetColor(r.TransparentColor());
  ccOpaqueColor->SetColor(r.OpaqueColor());
  ShowVector(r.Position(), ePosX, ePosY, ePosZ);
  ShowVector(r.Direction(), eDirX, eDirY, eDirZ);
  ShowVector(r.Scale(), eScaleX, eScaleY, eScaleZ);
  SetFieldText(eRot, LocalSingleText(r.Rotation()));
  // Needed explicitly, since the signal that would otherwise adjust the colour rows was blocked
  // while the mode was selected.
  EnableColors();
}

// Writes all the fields to the rectangle, whichever one changed, and does nothing while
// FInitialized is false. The setters run in sequence, so when a number field fails to convert, the
// ones before it have already taken effect.
void TVis3D_ImageRectSettingsFrm::UpdateDrawable() {
  if (!FInitialized) return;
  auto& r = Edited<TImageRect>();
  // An absent or empty picture leaves the rectangle's present bitmap in place instead of replacing
  // it with an empty one.
  if (const TNotifyingImage* image = imPixmap->Bitmap(); image && !image->IsEmpty())
    r.SetBitmap(ToBitmap(image->Image()));
  r.SetTransparentColorMode(static_cast<TTransparentColorMode>(cbTransparencyMode->currentData().toInt()));
  r.SetTransparentColor(ccTransparentColor->Color());
  r.SetOpaqueColor(ccOpaqueColor->Color());
  r.SetPosition(ReadVector(ePosX, ePosY, ePosZ));
  r.SetDirection(ReadVector(eDirX, eDirY, eDirZ));
  r.SetScale(ReadVector(eScaleX, eScaleY, eScaleZ));
  r.SetRotation(float(ReadFloat(eRot)));
  // The base class comes last, when the rectangle already holds all the new values.
  TDrawableOptionsFrm3D::UpdateDrawable();
}

// --- The text rectangle ---

TVis3D_TextRectSettingsFrm::TVis3D_TextRectSettingsFrm(QWidget* AOwner, TDrawable3D* ADrawable)
    : TDrawableOptionsFrm3D(AOwner, ADrawable) {
  setWindowTitle(QStr(u"Object Settings"));
  QGridLayout* g = BuildFieldFrame();
  QWidget* p = g->parentWidget();
  AddCaption(g, u"Text and style");
  eText = NewField3D(p, "eText", 240);
  AddRow(g, u"T&ext:", eText);
  pnTextFont = Named(new TFontField(p), "pnTextFont");
  AddRow(g, u"&Font:", pnTextFont);
  eOpacity = NewField3D(p, "eOpacity");
  AddRow(g, u"&Opacity:", eOpacity);
  pnAnchors = Named(new QWidget(p), "pnAnchors");
  auto* a = new QGridLayout(pnAnchors);
  a->setContentsMargins(0, 0, 0, 0);
  a->setSpacing(2);
  const char16_t* marks[] = {u"┏", u"━", u"┓", u"┃", u"▪", u"┃", u"┗", u"━", u"┛"};
  // The index serves as button tag, anchor value and grid place at once: 5 lands in row 1, column
  // 2, the middle of the right edge.
  for (int i = 0; i < 9; ++i) {
    const std::string name = "btnAnchor" + std::to_string(i);
    Anchors[size_t(i)] = Named(new TFrameButton(pnAnchors, marks[i]), name.c_str());
    Anchors[size_t(i)]->setFixedSize(28, 26);
    Anchors[size_t(i)]->setProperty("qbTag", i);
    a->addWidget(Anchors[size_t(i)], i / 3, i % 3);
    Anchors[size_t(i)]->OnClick = [this, i] { SetAnchor(i); };
  }
  // The empty fourth column takes the spare width, which keeps the nine buttons together at the
  // left.
  a->setColumnStretch(3, 1);
  AddRow(g, u"Anchors:", pnAnchors);
  AddPlacement(g, p, ePosX, ePosY, ePosZ, eDirX, eDirY, eDirZ, eScaleX, eScaleY, nullptr, eRot);
  cbFaceScreen = Named(NewCheck(p, u"Fa&ce screen"), "cbFaceScreen");
  AddWide(g, cbFaceScreen);
  eDispX = NewField3D(p, "eDispX", 80);
  eDispY = NewField3D(p, "eDispY", 80);
  auto* dispSpace = new QWidget(p);
  lblDisplacement = AddRow(g, u"D&isplacement:", FieldRow(p, {eDispX, eDispY, dispSpace}, u""));
  lblDisplacement->setBuddy(eDispX);
  tbQuality = Named(new QSlider(Qt::Horizontal, p), "tbQuality");
  // Quarter steps of the resolution factor: position 4 is factor 1, position 5 is 1.25.
  tbQuality->setRange(0, 5);
  tbQuality->setPageStep(1);
  tbQuality->setTickPosition(QSlider::TicksBelow);
  AddRow(g, u"&Quality:", tbQuality);

  eText->OnChange = [this] {
    FRecomputeAspect = true;
    // Clears the flag however the handler is left, also when UpdateDrawable returns early or
    // throws before it has used the flag. A flag left set would make a later, unrelated change
    // overwrite the Y scale.
    struct TClear {
      bool& Flag;
      ~TClear() { Flag = false; }
    } clear{FRecomputeAspect};
    UpdateDrawable();
  };
  pnTextFont->OnChange = [this] { UpdateDrawable(); };
  connect(cbFaceScreen, &QCheckBox::toggled, this, [this] {
    EnableDisplacement();
    UpdateDrawable();
  });
}

void TVis3D_TextRectSettingsFrm::EnableDisplacement() {
  const bool on = cbFaceScreen->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{lblDisplacement, eDispX, eDispY}) w->setEnabled(on);
}

// Makes the nine buttons act as a radio group. The down states are the only record of the choice,
// and UpdateDrawable reads them, so they must be set before it is called.
void TVis3D_TextRectSettingsFrm::SetAnchor(int AIndex) {
  for (QObject* child : pnAnchors->children()) {
    // The children include the grid layout as well as the buttons; the cast skips whatever is not
    // a button.
    auto* b = dynamic_cast<TFrameButton*>(child);
    if (!b) continue;
    const QVariant tag = b->property("qbTag");
    if (tag.isValid() && tag.toInt() < 10) b->SetDown(tag.toInt() == AIndex);
  }
  UpdateDrawable();
}

void TVis3D_TextRectSettingsFrm::Initialize() {
  TDrawableOptionsFrm3D::Initialize();
  auto& t = Edited<TTextRect>();
  SetFieldText(eText, t.Text());
  // Kept in a member because no field of this frame holds the colour as a number; UpdateDrawable
  // writes it back from here.
  FTextColor = t.Color();
  pnTextFont->SetFont(ToQFont(t.Font()));
  QPalette colour = pnTextFont->palette();
  // The colour has red in its lowest byte: 0xFF8000 splits into red 0, green 128 and blue 255.
  colour.setColor(QPalette::WindowText, QColor(FTextColor & 0xFF, (FTextColor >> 8) & 0xFF, (FTextColor >> 16) & 0xFF));
  pnTextFont->setPalette(colour);
  SetFieldText(eOpacity, LocalPictureText(t.Opacity(), u"0.00#"));
  for (size_t i = 0; i < Anchors.size(); ++i) Anchors[i]->SetDown(i == static_cast<size_t>(t.AnchorPoint()));
  ShowVector(t.Position(), ePosX, ePosY, ePosZ);
  ShowVector(t.Direction(), eDirX, eDirY, eDirZ);
  SetFieldText(eScaleX, LocalSingleText(t.Scale().x));
  SetFieldText(eScaleY, LocalSingleText(t.Scale().y));
  SetFieldText(eRot, LocalSingleText(t.Rotation()));
  cbFaceScreen->setChecked(t.FaceScreen());
  SetFieldText(eDispX, LocalPictureText(t.Displacement().x, u"0.00##"));
  SetFieldText(eDispY, LocalPictureText(t.Displacement().y, u"0.00##"));
  // The inverse of the conversion in UpdateDrawable, rounded to the nearest quarter: 0.75 gives 3,
  // 0.1 gives 0.4 and so 0, and 2.0 gives 8, which is limited to 5.
  tbQuality->setValue(std::clamp(static_cast<int>(std::lround(4 * t.TextResFactor())), 0, 5));
  EnableDisplacement();
}

// Text and font are set early because the aspect read further down depends on them; the scale
// follows once the Y field may have been rewritten.
void TVis3D_TextRectSettingsFrm::UpdateDrawable() {
  if (!FInitialized) return;
  auto& t = Edited<TTextRect>();
  t.SetText(FieldText(eText));
  t.SetFont(WithQFont(t.Font(), pnTextFont->Font()));
  t.SetColor(FTextColor);
  t.SetOpacity(ReadFloat(eOpacity));
  // The first button that is down decides; with none down the anchor falls back to 0, the top-left
  // one.
  int anchor = 0;
  for (size_t i = 0; i < Anchors.size(); ++i)
    if (Anchors[i]->Down()) {
      anchor = static_cast<int>(i);
      break;
    }
  t.SetAnchorPoint(static_cast<TAnchorPoint>(anchor));
  t.SetPosition(ReadVector(ePosX, ePosY, ePosZ));
  t.SetDirection(ReadVector(eDirX, eDirY, eDirZ));
  if (FRecomputeAspect) {
    // Cleared before the field is written, so that if writing it leads back into this method, the
    // aspect is not applied twice.
    FRecomputeAspect = false;
    // The width counts as 1 when the X field holds no number. Otherwise Y is the width times the
    // aspect: a width of 2 and an aspect of 0.25 put 0.5 into the Y field.
    double x = 1;
    try {
      x = ReadFloat(eScaleX);
    } catch (const EConvertError&) {
    }
    SetFieldText(eScaleY, LocalFloatText(x * t.Aspect()));
  }
  // The Y scale is read back from its field, so a value just computed and one typed by the user
  // take the same path. Z has no field and is fixed at 1.
  const float sx = float(ReadFloat(eScaleX)), sy = float(ReadFloat(eScaleY));
  t.SetScale({sx, sy, 1});
  t.SetRotation(float(ReadFloat(eRot)));
  t.SetFaceScreen(cbFaceScreen->isChecked());
  // While the text does not face the screen the displacement fields are disabled; they are not
  // read then, and the rectangle keeps the displacement it had.
  if (t.FaceScreen()) {
    const float dx = float(ReadFloat(eDispX)), dy = float(ReadFloat(eDispY));
    t.SetDisplacement({dx, dy});
  }
  // Position 3 gives 0.75. Position 0 would give a factor of zero, so the lower limit raises it to
  // 0.1.
  t.SetTextResFactor(std::clamp(tbQuality->value() * 0.25, 0.1, 2.0));
  TDrawableOptionsFrm3D::UpdateDrawable();
}
