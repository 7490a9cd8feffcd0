// Image and text rectangles.
#include "TextRects.h"

#include <QFontMetrics>
#include <QOpenGLFunctions_3_3_Core>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "QtText.h"
#include "Surfaces.h"
#include "VisCtl3D.h"
#include "ZglError.h"
#include "ZglLog.h"

#ifndef GL_TEXTURE_MAX_ANISOTROPY
// Builds the textures and quads of two flat scene objects, an image and a line of text, and draws
// each as two textured triangles. Setup creates the GL objects and uploads the picture; a change
// of content goes through DataChanged, which repeats Setup once a vertex array exists. Colours,
// opacity and placement are handed over as uniforms in Draw and need no rebuild. A text is first
// painted by Qt into a grey image, sized from the screen height or, when it faces the screen, from
// the font's points. A zero handle means that the object has not been built.
#define GL_TEXTURE_MAX_ANISOTROPY 0x84FE
#endif

namespace {

// Unbinds the vertex array on whatever path the scope ends, so that later attribute calls for
// other objects cannot alter this one's array.
struct TUnbindVAO {
  QOpenGLFunctions_3_3_Core& GL;
  ~TUnbindVAO() { GL.glBindVertexArray(0); }
};

// The quad of six vertices (x, y, z, s, t) into the bound vertex array: position at 0, texture coordinates at 12.
void UploadQuad(QOpenGLFunctions_3_3_Core& gl, uint32_t& ABuffer, const float (&AQuad)[30]) {
  // The id is generated once and kept by the caller; a repeated call refills the same buffer.
  if (!ABuffer) gl.glGenBuffers(1, &ABuffer);
  gl.glBindBuffer(GL_ARRAY_BUFFER, ABuffer);
  gl.glBufferData(GL_ARRAY_BUFFER, sizeof AQuad, AQuad, GL_STATIC_DRAW);
  gl.glEnableVertexAttribArray(0);
  // A vertex is five floats, hence the stride of 20 bytes. The pointer calls record the buffer
  // bound at this moment, so the bind must come first, and DrawQuad needs to bind only the vertex
  // array.
  gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 20, nullptr);
  gl.glEnableVertexAttribArray(1);
  gl.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<void*>(12));
}

// Does nothing without GL functions or before Setup has made the vertex array, so an object that
// is not yet built can be drawn without harm. The uniforms must be set before the call.
void DrawQuad(TSceneHost* AHost, uint32_t AVAO, uint32_t ATexture) {
  QOpenGLFunctions_3_3_Core* gl = GLOf(AHost);
  if (!gl || !AVAO) return;
  gl->glBindVertexArray(AVAO);
  gl->glActiveTexture(GL_TEXTURE0);
  gl->glBindTexture(GL_TEXTURE_2D, ATexture);
  gl->glDrawArrays(GL_TRIANGLES, 0, 6);
  gl->glBindVertexArray(0);
}

// Deleting needs a current context. If there is none, the ids are kept rather than zeroed, and a
// line is logged when a vertex array exists. After a deletion the zeros make DataChanged idle and
// let the next Setup generate new objects.
void ReleaseRect(TDrawable3D& AObject, TSceneHost* AHost, const char16_t* ATag, uint32_t& ATexture,
                 uint32_t& ABuffer, uint32_t& AVAO) {
  if (AObject.TryContextCurrent()) {
    auto& gl = *GLOf(AHost);
    if (ATexture) gl.glDeleteTextures(1, &ATexture);
    if (ABuffer) gl.glDeleteBuffers(1, &ABuffer);
    if (AVAO) gl.glDeleteVertexArrays(1, &AVAO);
    ATexture = ABuffer = AVAO = 0;
  } else if (AVAO) {
    DebugLog(String(ATag) + u".FreeGLResources: TryContextCurrent returned false");
  }
}

// Null when the host is not a TVisCtl3D, has no program manager or has no current program; the
// Draw methods then skip their uniforms but still reach DrawQuad.
const TManagedProgram* CurrentProgram(TSceneHost* AHost) {
  auto* view = dynamic_cast<TVisCtl3D*>(AHost);
  return view && view->ProgramMgr() ? view->ProgramMgr()->CurrentProgram() : nullptr;
}

// Carries over the name and the styles but not the size: the picture builders set a pixel size
// themselves.
QFont QtFont(const TFont& AFont) {
  QFont font(QStr(AFont.Name()));
  font.setBold(AFont.HasStyle(TFontStyle::fsBold));
  font.setItalic(AFont.HasStyle(TFontStyle::fsItalic));
  font.setUnderline(AFont.HasStyle(TFontStyle::fsUnderline));
  font.setStrikeOut(AFont.HasStyle(TFontStyle::fsStrikeOut));
  return font;
}

}  // namespace

std::vector<uint8_t> BitmapToGLRows(const TBitmap& ABitmap) {
  const int32_t w = ABitmap.Width(), h = ABitmap.Height(), bpp = ABitmap.BytesPerPixel();
  // Widened before multiplying, so that the byte count of a large picture does not overflow 32
  // bits.
  std::vector<uint8_t> rows(std::size_t(w) * std::size_t(h) * 3);
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* src = ABitmap.ScanLine(h - 1 - y);
    uint8_t* dst = rows.data() + std::size_t(y) * std::size_t(w) * 3;
    for (int32_t x = 0; x < w; ++x, src += bpp, dst += 3) {
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
    }
  }
  return rows;
}

// --- TImageRect ---

TImageRect::TImageRect(TSceneHost* ACtl) : TGeometricObject3D(ACtl) {
  FDefaultProgram = u"zimage";
  SetName(u"Pixmap");
  FOptionsFrmClass = u"TVis3D_ImageRectSettingsFrm";
}

void TImageRect::SetBitmap(const TBitmap& AValue) {
  // Compares addresses, not pixels: an equal picture held in another object is copied and uploaded
  // again.
  if (&AValue == &FBitmap) return;
  FBitmap = AValue;
  DataChanged();
  Changed();
}

// The colours and the mode reach the shader as uniforms in Draw, so these setters call Changed
// without DataChanged and leave the texture alone.
void TImageRect::SetTransparentColor(TColor AValue) {
  if (FTransparentColor == AValue) return;
  FTransparentColor = AValue;
  Changed();
}

void TImageRect::SetOpaqueColor(TColor AValue) {
  if (FOpaqueColor == AValue) return;
  FOpaqueColor = AValue;
  Changed();
}

void TImageRect::SetTransparentColorMode(TTransparentColorMode AValue) {
  if (FTransparentColorMode == AValue) return;
  FTransparentColorMode = AValue;
  Changed();
}

void TImageRect::Configure(const TQuorbexStructure& ASettings) {
  TGeometricObject3D::Configure(ASettings);
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    if (m.Name == u"bitmap") {
      // The temporary bitmap is owned here and freed at the end of the branch, which is fine
      // because SetBitmap takes a copy.
      const std::unique_ptr<TBitmap> bitmap = ConfigBitmap(*m.Value);
      SetBitmap(*bitmap);
    } else if (m.Name == u"transparentcolor") {
      SetTransparentColor(ConfigColor(*m.Value));
    } else if (m.Name == u"opaquecolor") {
      SetOpaqueColor(ConfigColor(*m.Value));
    } else if (m.Name == u"transparencymode") {
      SetTransparentColorMode(TransparentColorModeFromString(ConfigText(*m.Value)));
    }
  });
}

void TImageRect::Setup() {
  // Two triangles over y and z from 0 to 1 at x = 0, with s = y and t = z. As texture row 0 is the
  // picture's bottom row, its top lies at z = 1.
  static const float quad[30] = {0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1,
                                 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 1, 0, 1};
  TZglContext* ctx = ContextOf(FCtl);
  if (!ctx) return;
  ctx->MakeCurrent(u"TImageRect.Setup");
  auto& gl = ctx->GL();
  // An id is generated only while it is zero, so Setup can be repeated to refresh the content
  // without leaking GL objects.
  if (!FVAO) gl.glGenVertexArrays(1, &FVAO);
  gl.glBindVertexArray(FVAO);
  TUnbindVAO unbind{gl};
  UploadQuad(gl, FVertexData, quad);
  if (!FTexture) gl.glGenTextures(1, &FTexture);
  gl.glBindTexture(GL_TEXTURE_2D, FTexture);
  if (FBitmap.Height() > 0 && FBitmap.Width() > 0) {
    const std::vector<uint8_t> rows = BitmapToGLRows(FBitmap);
    // Packed rows: a width that is not a multiple of four must not be read as padded.
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, FBitmap.Width(), FBitmap.Height(), 0, GL_RGB, GL_UNSIGNED_BYTE,
                    rows.data());
    // Four is GL's default; it is put back because the setting belongs to the context, not to this
    // texture.
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    ++FUploadCount;
  }
  // GL's default minifying filter expects mipmaps. None are made here, so without this line the
  // texture would be incomplete and could not be sampled.
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void TImageRect::DataChanged() {
  // Before the first Setup there is nothing to refresh; that Setup will read the current bitmap
  // anyway.
  if (FVAO) Setup();
}

void TImageRect::Draw(double AGlobalTime) {
  TGeometricObject3D::Draw(AGlobalTime);
  if (const TManagedProgram* p = CurrentProgram(FCtl)) {
    SetValue(p->UTranspColor(), zglv::FromColor(FTransparentColor));
    SetValue(p->UOpaqueColor(), zglv::FromColor(FOpaqueColor));
    SetValue(p->UTranspColorMode(), static_cast<int32_t>(FTransparentColorMode));
  }
  DrawQuad(FCtl, FVAO, FTexture);
}

void TImageRect::FreeGLResources() {
  ReleaseRect(*this, FCtl, u"TImageRect", FTexture, FVertexData, FVAO);
  TGeometricObject3D::FreeGLResources();
}

void TImageRect::ResetGLHandles() {
  // Forgets the ids without any GL call, unlike FreeGLResources, so it works with no context
  // current. The next Setup then generates everything anew.
  FTexture = FVertexData = FVAO = 0;
  TGeometricObject3D::ResetGLHandles();
}

// --- The text picture ---

namespace {

// Rounded within [ALow, 2500]; a NaN gives the lower bound.
int32_t ClampFontHeight(double AValue, int32_t ALow) {
  // The comparison is negated because every comparison with NaN is false. The upper bound is
  // tested before rounding, so a huge value never reaches the integer conversion.
  if (!(AValue >= ALow)) return ALow;
  return AValue > 2500 ? 2500 : int32_t(std::lround(AValue));
}

}  // namespace

int32_t TextPictureFontHeight(std::size_t ALength, int32_t AScreenHeight, double ATextResFactor) {
  // On a screen 1080 pixels high, 4 characters start from 1620, 12 from 1080 and 13 from 540.
  const int32_t base = ALength <= 4 ? int32_t(std::lround(1.5 * AScreenHeight))
                       : ALength <= 12 ? AScreenHeight
                                       : AScreenHeight / 2;
  // With 540 and a factor of 0.1 the product is 54, which is raised to 100.
  return ClampFontHeight(base * ATextResFactor, 100);
}

TTextPicture BuildTextPicture(const String& AText, const TFont& AFont, int32_t AScreenHeight, double ATextResFactor,
                              int32_t AMaxTextureSize) {
  const QString text = QStr(AText);
  QFont font = QtFont(AFont);
  int32_t height = TextPictureFontHeight(AText.size(), AScreenHeight, ATextResFactor);
  // Measures at the current height and leaves the font at that size, so the last call also decides
  // what the painter draws with.
  const auto measure = [&](int32_t& AW, int32_t& AH) {
    font.setPixelSize(height);
    const QFontMetrics metrics(font);
    // The 4 extra pixels are a margin of 2 on either side, matching the offset of 2 in drawText;
    // an empty text still gives a picture 4 pixels wide.
    AW = metrics.horizontalAdvance(text) + 4;
    AH = metrics.height() + 4;
  };
  int32_t w = 0, h = 0;
  measure(w, h);
  const double limit = AMaxTextureSize > 0 ? AMaxTextureSize : 4096;
  // The factor by which the picture is too large. Both sides grow roughly in step with the font
  // height, so the sides count linearly and the area by its square root. With w = 8000, h = 1000
  // and a limit of 4096 the three values are about 0.24, 1.95 and 1.04, and the width decides.
  const double k = std::max({h / limit, w / limit, std::sqrt(double(w) * h / 7372800.0)});
  if (k > 1 || std::isnan(k)) {
    // In that example a height of 800 becomes 410. The lower bound is 32 here instead of 100, so
    // that a long text can shrink further.
    height = ClampFontHeight(height / k, 32);
    measure(w, h);
  }
  // Glyph widths do not scale exactly and the height stops at 32, so the second measurement can
  // still exceed the limit; the excess is cut off at the right and the bottom.
  w = std::min(w, int32_t(limit));
  h = std::min(h, int32_t(limit));
  TTextPicture picture;
  picture.FontHeight = height;
  picture.Image = QImage(w, h, QImage::Format_Grayscale8);
  picture.Image.fill(Qt::black);
  {
    // The inner block ends the painter before the image is used further; an image must not be
    // handed on while it is being painted.
    QPainter painter(&picture.Image);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // drawText takes the baseline, so the ascent is added to the margin to keep the top of the
    // glyphs inside the picture.
    painter.drawText(2, 2 + QFontMetrics(font).ascent(), text);
  }
  picture.Aspect = h > 0 ? double(w) / h : 0;
  return picture;
}

int32_t ScreenTextEmPixels(int32_t AFontPoints, double APixelsPerInch) {
  // Zero, a negative value and NaN all fail this test and fall back to 96.
  const double ppi = APixelsPerInch > 0 ? APixelsPerInch : 96;
  // A point is 1/72 inch: 12 points at 144 pixels per inch give 24. A size of 6 is raised to 10
  // first and gives 13 at 96.
  return std::max(1, int32_t(std::lround(std::max(AFontPoints, MinReadablePoints) * ppi / 72)));
}

TTextPicture BuildScreenTextPicture(const String& AText, const TFont& AFont, int32_t AEmPixels) {
  const QString text = QStr(AText);
  QFont font = QtFont(AFont);
  font.setPixelSize(std::clamp(AEmPixels, 1, 2500));
  const QFontMetrics metrics(font);
  TTextPicture picture;
  picture.FontHeight = font.pixelSize();
  // A longer text is clipped at 4096 pixels rather than shrunk, because the em has to stay exact
  // for drawing pixel for pixel.
  const int32_t w = std::min(metrics.horizontalAdvance(text) + 4, 4096), h = std::min(metrics.height() + 4, 4096);
  picture.Image = QImage(w, h, QImage::Format_Grayscale8);
  picture.Image.fill(Qt::black);
  {
    QPainter painter(&picture.Image);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(2, 2 + metrics.ascent(), text);
  }
  picture.Aspect = double(w) / h;
  return picture;
}

// --- TTextRect ---

TTextRect::TTextRect(TSceneHost* ACtl) : TGeometricObject3D(ACtl) {
  FDefaultProgram = u"ztext";
  SetName(u"Text");
  FOptionsFrmClass = u"TVis3D_TextRectSettingsFrm";
  // Changes made through EditFont or SetFont bypass the setters of this class, so the font itself
  // reports them here and the picture is rebuilt. The handler captures this and so must not be
  // called after the object is gone.
  FFont.OnChange = [this](void*) {
    DataChanged();
    Changed();
  };
}

void TTextRect::SetText(const String& AValue) {
  if (FText == AValue) return;
  FText = AValue;
  DataChanged();
  Changed();
}

void TTextRect::SetTextResFactor(double AValue) {
  if (FTextResFactor == AValue) return;
  FTextResFactor = AValue;
  DataChanged();
  Changed();
}

void TTextRect::SetHighQuality(bool AValue) {
  if (FHighQuality == AValue) return;
  FHighQuality = AValue;
  DataChanged();
  Changed();
}

void TTextRect::SetOpacity(double AValue) {
  // A NaN stays NaN through the clamp and counts as a change.
  const double v = AValue < 0 ? 0 : AValue > 1 ? 1 : AValue;
  if (v == FOpacity) return;
  FOpacity = v;
  Changed();
}

void TTextRect::SetAnchorPoint(TAnchorPoint AValue) {
  if (FAnchorPoint == AValue) return;
  FAnchorPoint = AValue;
  Changed();
}

// Like the anchor point and the opacity, the displacement is a uniform, so the picture is kept.
void TTextRect::SetDisplacement(const zglv2& AValue) {
  if (FDisplacement.x == AValue.x && FDisplacement.y == AValue.y) return;
  FDisplacement = AValue;
  Changed();
}

void TTextRect::SetFaceScreen(bool AValue) {
  if (FFaceScreen == AValue) return;
  FFaceScreen = AValue;
  // A text facing the screen is drawn pixel for pixel: its picture changes with it.
  DataChanged();
  Changed();
}

void TTextRect::Configure(const TQuorbexStructure& ASettings) {
  TGeometricObject3D::Configure(ASettings);
  const auto style = [this](TFontStyle AStyle, bool AOn) {
    const auto bit = static_cast<TFontStyles>(AStyle);
    // Sets or clears a single bit and keeps the others, so the four style keys can come in any
    // order and be given separately.
    FFont.SetStyles(AOn ? (FFont.Styles() | bit) : (FFont.Styles() & ~bit));
  };
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    const String& k = m.Name;
    if (k == u"text") SetText(ConfigText(*m.Value));
    else if (k == u"fontname") FFont.SetName(ConfigText(*m.Value));
    else if (k == u"fontsize") FFont.SetSize(ConfigInt32(*m.Value));
    else if (k == u"bold") style(TFontStyle::fsBold, ConfigBoolean(*m.Value));
    else if (k == u"italic") style(TFontStyle::fsItalic, ConfigBoolean(*m.Value));
    else if (k == u"underline") style(TFontStyle::fsUnderline, ConfigBoolean(*m.Value));
    else if (k == u"strikethrough") style(TFontStyle::fsStrikeOut, ConfigBoolean(*m.Value));
    else if (k == u"textcolor") {
      // Drawing uses only Color, so the key sets both, as the settings frame does.
      const TColor c = ConfigColor(*m.Value);
      FFont.SetColor(c);
      SetColor(c);
    } else if (k == u"textanchorpoint") SetAnchorPoint(StrToAnchorPoint(ConfigText(*m.Value)));
    else if (k == u"opacity") SetOpacity(ConfigReal(*m.Value));
    else if (k == u"textresfactor") SetTextResFactor(ConfigReal(*m.Value));
    else if (k == u"highquality") SetHighQuality(ConfigBoolean(*m.Value));
    else if (k == u"facescreen") SetFaceScreen(ConfigBoolean(*m.Value));
    else if (k == u"displacement") SetDisplacement(zglv2(ConfigVector(*m.Value)));
  });
}

void TTextRect::Setup() {
  // Two triangles in the xy-plane. The text runs along y (s = y) and its lines point down along x
  // (t = 1 - x), so x = 0 is the top edge.
  static const float quad[30] = {0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 1, 0,
                                 0, 0, 0, 0, 1, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1};
  TZglContext* ctx = ContextOf(FCtl);
  if (!ctx) return;
  ctx->MakeCurrent(u"TTextRect.Setup");
  auto& gl = ctx->GL();
  if (!FVAO) gl.glGenVertexArrays(1, &FVAO);
  gl.glBindVertexArray(FVAO);
  TUnbindVAO unbind{gl};
  UploadQuad(gl, FVertexData, quad);
  if (!FTexture) gl.glGenTextures(1, &FTexture);
  gl.glBindTexture(GL_TEXTURE_2D, FTexture);
  const auto* view = dynamic_cast<TVisCtl3D*>(FCtl);
  const TGLImplInfo* info = view ? &view->ImplData() : nullptr;
  // In space the text's size comes from the screen height and the resolution factor; facing the
  // screen it comes from the font's points and the pixel density. Without a view the texture limit
  // is passed as 0, which BuildTextPicture takes as 4096.
  const TTextPicture picture =
      FFaceScreen ? BuildScreenTextPicture(FText, FFont, ScreenTextEmPixels(FFont.Size(), FCtl->ScreenPPI()))
                  : BuildTextPicture(FText, FFont, FCtl->ScreenHeight(), FTextResFactor, info ? info->MaxTextureSize : 0);
  FFontHeight = picture.FontHeight;
  FTextureWidth = picture.Image.width();
  FTextureHeight = picture.Image.height();
  // Bottom row first, packed.
  std::vector<uint8_t> rows(std::size_t(FTextureWidth) * std::size_t(FTextureHeight));
  // QImage pads its scan lines to four bytes, so the rows are copied one by one and not as a
  // block.
  for (int32_t y = 0; y < FTextureHeight; ++y)
    std::copy_n(picture.Image.constScanLine(FTextureHeight - 1 - y), FTextureWidth,
                rows.data() + std::size_t(y) * std::size_t(FTextureWidth));
  gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FTextureWidth, FTextureHeight, 0, GL_RED, GL_UNSIGNED_BYTE, rows.data());
  gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // The single red channel holds the coverage. The swizzle makes the shader read it as alpha, with
  // red, green and blue at zero.
  const GLint swizzle[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
  gl.glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  // Outside the picture the border is sampled, and its red of 0 becomes alpha 0: the edge fades
  // out instead of smearing the last pixels.
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const GLfloat border[4] = {0, 0, 0, 0};
  gl.glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
  // A text facing the screen is drawn at its own pixel size, so mipmaps would bring it nothing.
  // They are generated after the upload because they derive from level 0.
  if (FHighQuality && !FFaceScreen) {
    gl.glGenerateMipmap(GL_TEXTURE_2D);
    if (info && info->MaxTextureAnisotropy > 0)
      gl.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY, std::min(info->MaxTextureAnisotropy, 16.0f));
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    // The negative bias picks a finer level than usual, which keeps minified text sharper.
    gl.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, -0.75f);
  }
  FAspect = picture.Aspect;
  // The rectangle keeps the text's proportions; its height is the x scale.
  FScale.y = float(FScale.x * FAspect);
  UpdateObjectMatrix();
}

void TTextRect::DataChanged() {
  if (FVAO) Setup();
}

void TTextRect::Draw(double AGlobalTime) {
  TGeometricObject3D::Draw(AGlobalTime);
  // A program is found only when FCtl is a TVisCtl3D, so FCtl can be used in this block without a
  // null check.
  if (const TManagedProgram* p = CurrentProgram(FCtl)) {
    const auto* view = dynamic_cast<TVisCtl3D*>(FCtl);
    const double aspect = view ? view->AspectRatio() : 1;
    SetValue(p->UAnchorPoint(), static_cast<int32_t>(FAnchorPoint));
    SetValue(p->UFaceScreen(), FFaceScreen);
    // Divided by the view's aspect ratio: a text of aspect 4 in a view of aspect 2 passes 2.
    SetValue(p->UAspect(), float(FAspect / aspect));
    SetValue(p->UDisplacement(), FDisplacement);
    SetValue(p->UOpacity(), float(FOpacity));
    // Facing the screen the quad's height is the picture's in pixels, as a share of the viewport's clip height.
    const int32_t viewport = FCtl->ViewportHeight();
    // Clip space is 2 high, so a picture of 30 pixels in a viewport of 600 passes 0.1. In space
    // the size is relative to 24 points, so 12 points pass 0.5. A viewport height of 0 takes that
    // second path too, which avoids the division.
    SetValue(p->USize(), FFaceScreen && viewport > 0 ? float(2.0 * FTextureHeight / viewport)
                                                     : float(FFont.Size() / 24.0));
    SetValue(p->UViewport(), float(std::lround(viewport * aspect)), float(viewport));
  }
  QOpenGLFunctions_3_3_Core* gl = GLOf(FCtl);
  // Text meant for reading lies over the grids and rods it labels.
  if (FFaceScreen && gl) gl->glDisable(GL_DEPTH_TEST);
  DrawQuad(FCtl, FVAO, FTexture);
  // Depth testing is turned on outright, not restored to a remembered state, so what is drawn next
  // finds it enabled.
  if (FFaceScreen && gl) gl->glEnable(GL_DEPTH_TEST);
}

void TTextRect::FreeGLResources() {
  ReleaseRect(*this, FCtl, u"TTextRect", FTexture, FVertexData, FVAO);
  TGeometricObject3D::FreeGLResources();
}

void TTextRect::ResetGLHandles() {
  FTexture = FVertexData = FVAO = 0;
  TGeometricObject3D::ResetGLHandles();
}
