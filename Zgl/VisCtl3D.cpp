// The 3D view: rendering, render targets, set-up queue, image export, picking and the repaint policy.
#include "VisCtl3D.h"

#include <QApplication>
#include <QCursor>
#include <QOpenGLFunctions_3_3_Core>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Axes3D.h"
#include "DrawableOptionsFrm3D.h"
#include "QBBitmap.h"
#include "QBClipboardBitmap.h"
#include "QBFormat.h"
#include "QBSaveDialog.h"
#include "QBCharClass.h"
#include "QtPlatformServices.h"
#include "ZglLog.h"
#include "qbpixmapfiles.h"

namespace {

// Draws a scene of drawables into a GL window and turns the same frames into saved images and
// picking results. Camera and object changes merely ask for a repaint; Paint then takes over any
// pending image request and hands it to RenderFrame. That method fits the camera, rebuilds the
// render targets if the output changed, sets up the queued objects, draws, resolves the samples,
// applies the effects and decides whether animation goes on. The drawables call back into the view
// for programs, uniforms and stencil numbers while they draw. GLInit must have made the program
// manager before a frame can be drawn, and GLDone takes it away again.
constexpr double Pi = std::numbers::pi;

// Two triangles covering clip space, six vertices of x, y, u, v. Corner (-1, 1) carries texture
// coordinate (0, 1) and (1, -1) carries (1, 0), so the texture appears upright.
const float ScreenQuad[24] = {-1, 1, 0, 1, -1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, -1, 1, 0, 1, 1, 1, 1};

// The format a typed file name asks for by its extension; ifFromExtension for none the view writes.
TImageFormat ImageFormatOfName(const String& AFileName) {
  // A dot before the last slash belongs to a folder: "a.b/scene" has its dot at 1 and its slash at
  // 3, so it counts as a name without extension.
  const std::size_t slash = AFileName.find_last_of(u'/'), dot = AFileName.find_last_of(u'.');
  if (dot == String::npos || (slash != String::npos && dot < slash)) return ifFromExtension;
  const String ext = TextToLower(AFileName.substr(dot + 1));
  if (ext == u"bmp") return ifBitmap;
  if (ext == u"png") return ifPNG;
  if (ext == u"jpg" || ext == u"jpeg") return ifJPG;
  return ifFromExtension;
}

}  // namespace

void SaveImageWithDialog(const TBitmap& ABitmap, void* AOwner) {
  TSaveDialogRequest request;
  request.Owner = AOwner;
  request.FileTypes = {{u"Bitmap images", u"*.bmp"}, {u"PNG images", u"*.png"}, {u"JPEG images", u"*.jpg;*.jpeg"}};
  request.DefaultExtension = u".bmp";
  String fileName;
  int32_t fileType = 0;
  if (!SaveDialog().Execute(request, fileName, fileType)) return;
  // A typed extension the view writes wins over the chosen type: "scene.png" holds PNG data.
  TImageFormat format = ImageFormatOfName(fileName);
  if (format == ifFromExtension) {
    // The cast relies on the numbers 1 to 3 of TImageFormat following the order of FileTypes
    // above. A number outside that range ends without saving.
    if (fileType < 1 || fileType > 3) return;
    format = TImageFormat(fileType);
  }
  SaveBitmapByExtension(ABitmap, fileName, format);
}

TVisCtl3D::TVisCtl3D(QWidget* AParent) : TZglControl(AParent) {
  FClearMask = 0;
  // A wish rather than a fixed count: RenderFrame lowers it to what the context supports.
  SetMSAA(8);
  SetLightPos({10, 12, 8});
  // Scene coordinates have z up; OpenGL's frame has y up: (x, y, z) goes to (y, z, x).
  FBaseM = RotationMatrix(-90, 0, 0, 1) * RotationMatrix(-90, 0, 1, 0);
  FMat_M = FBaseM;
  CreateSceneObjects();
  FAxes = AddObject(std::make_unique<zgl::TAxes>(this));
  FAxes->Protected = true;
  ComputeView();
  InstallDrawable3DOptionsFrames();
  // Works as a one-shot: the handler disables the timer before it asks for the repaint, so the
  // next change in ObjectChanged can start it again.
  FInvalidationTimer = std::make_unique<TQtTimer>(InvalidationIntervalMs);
  FInvalidationTimer->OnTimer = [this](TTimer* ATimer) {
    ATimer->SetEnabled(false);
    update();
  };
  FAnimationTimer = std::make_unique<TAnimationTimer>(this);
  FAnimationTimer->Timer().OnTimer = [this](TTimer*) { update(); };
  BuildContextMenu();
}

void TVisCtl3D::SetShowAxes(bool AValue) {
  if (FAxes) FAxes->SetVisible(AValue);
}

// Physical pixels per inch: a logical 96 dpi at a device pixel ratio of 1.5 gives 144.
double TVisCtl3D::ScreenPPI() const { return logicalDpiY() * devicePixelRatioF(); }

// RenderFrame calls this for each frame while AutoFit is set. An empty box returns with AutoFit
// still on, so the fit waits for the first data. The camera counts as untouched while r is 25 and
// both angles are Pi/4. In orthographic projection a radius of 10 at aspect 2 gives r = 20 and a
// half height of 10; at aspect 0.5 it gives r = 10 and a half height of 20.
void TVisCtl3D::FitToData(const TRenderOutputData& AData) {
  const TBox3D box = DataBox();
  if (box.Empty()) return;
  AutoFit = false;
  const TSceneFit fit = FitScene(box, FOV(), AData.Aspect());
  SetSceneFit(fit);
  if (auto* axes = dynamic_cast<zgl::TAxes*>(FAxes)) axes->FitTo(fit);
  // A camera placed already (by the program or the user) stays where it is.
  constexpr double Pi4 = Pi / 4;
  // Orthographic, r is the half width of the view (and r / aspect its half height), which the sphere must fit in.
  if (r == 25 && Theta == Pi4 && Phi == Pi4)
    r = Projection() == TProjection::Orthographic ? std::clamp(fit.Radius * std::max(1.0, AData.Aspect()), 0.01, 900.0)
                                                  : fit.R;
  FMat_M = FBaseM * SceneMatrix();
  ComputeView();
}

int32_t TVisCtl3D::ScreenHeight() const {
  if (ScreenHeightOverride > 0) return ScreenHeightOverride;
  // Qt reports this size in device-independent pixels.
  const QScreen* s = screen();
  return s ? s->size().height() : TSceneHost::ScreenHeight();
}

TVisCtl3D::~TVisCtl3D() {
  // While this object still answers the GL services: objects and targets go with the context.
  ReleaseContext();
  // The queue holds plain pointers, so it is emptied before the objects go. The timers go last
  // because ObjectChanged dereferences the invalidation timer without a check.
  FNewObjects.clear();
  FAxes = nullptr;
  DestroySceneObjects();
  FAnimationTimer.reset();
  FInvalidationTimer.reset();
}

std::unique_ptr<TTimer> TVisCtl3D::CreateTimer() { return std::make_unique<TQtTimer>(1000); }

// The steady clock does not follow changes of the system time; its values are good for
// differences, not as a date.
uint64_t TVisCtl3D::NowMs() const {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

// Eye() is in scene coordinates and is reordered here in the same way as FBaseM reorders the
// scene. With Theta at 0 or Pi the camera looks along the vertical axis, where the usual up vector
// would be parallel to the view and leave the matrix undefined. A horizontal one derived from Phi
// replaces it: Theta 0 and Phi 0 give (0, 0, -1), which is the scene's -x direction.
void TVisCtl3D::ComputeView() {
  const zglv eye = Eye();
  zglv up{0, 1, 0};
  if (std::fabs(Theta) < 1e-7)
    up = {float(-std::sin(Phi)), 0, float(-std::cos(Phi))};
  else if (std::fabs(Theta - Pi) < 1e-7)
    up = {float(std::sin(Phi)), 0, float(std::cos(Phi))};
  FMat_V = LookAtMatrix({eye.y, eye.z, eye.x}, {0, 0, 0}, up);
}

// Empty output data that is not offscreen falls back on the control's own aspect ratio, which is
// how CameraChanged calls it. Orthographic, r = 10 at aspect 2 shows 20 by 10 units. The far plane
// at 1000 lies beyond the zoom limit of r = 900, so the centre of the scene stays in front of it.
void TVisCtl3D::ComputeProjection(const TRenderOutputData& AData) {
  double aspect = AspectRatio();
  if ((AData.Width != 0 && AData.Height != 0) || AData.Offscreen) aspect = AData.Aspect();
  switch (Projection()) {
    case TProjection::Orthographic: FMat_P = OrthographicMatrix(-r, r, -r / aspect, r / aspect, 0.1, 1000); break;
    case TProjection::Perspective: FMat_P = PerspectiveMatrix(FOV(), aspect, 0.1, 1000); break;
  }
}

void TVisCtl3D::CameraChanged() {
  ComputeView();
  // The orthographic extent depends on r, while the perspective matrix does not. RenderFrame
  // computes either again with the real output size.
  if (Projection() == TProjection::Orthographic) ComputeProjection({});
  update();
}

void TVisCtl3D::ObjectChanged() {
  // A changed scene may fail anew: its error is reported again.
  FReportedError.clear();
  // While the level is above 0, changes repaint at most every 50 ms.
  if (BackgroundPaintLevel() > 0) {
    // A timer already running is left alone, so a steady stream of changes cannot keep pushing the
    // repaint back. After a frame of 120 ms the wait is 120 ms instead of 50.
    if (!FInvalidationTimer->Enabled()) {
      FInvalidationTimer->SetInterval(std::max(InvalidationIntervalMs, FLastFrameMs));
      FInvalidationTimer->SetEnabled(true);
    }
  } else {
    update();
  }
}

void TVisCtl3D::QueueSetup(TDrawable3D* AObject) { FNewObjects.push_back(AObject); }
// The waiting queue can simply lose the entry. The one being worked through is walked by index,
// and erasing there would shift the rest and skip an object, so the entry becomes null instead.
void TVisCtl3D::Unqueue(TDrawable3D* AObject) {
  std::erase(FNewObjects, AObject);
  std::replace(FSettingUp.begin(), FSettingUp.end(), AObject, static_cast<TDrawable3D*>(nullptr));
}

// --- GL services for the drawables ---

void TVisCtl3D::UseProgram(const String& AName) {
  if (!FProgramMgr) return;
  FProgramMgr->UseProgram(AName);
  // Blending only where a program's colours have coverage or fade ("z" programs, the infinite plane): opaque
  // surfaces then skip reading the target back, which software rasterisers pay for per fragment.
  const bool blend = IsTransparentProgram(AName) || AName == u"ucinf";
  // FBlending mirrors the GL state to save redundant calls. Code that switches GL_BLEND directly
  // must set it too, as RenderFrame does at the start of a frame.
  if (blend != FBlending) {
    auto& gl = Context()->GL();
    if (blend)
      gl.glEnable(GL_BLEND);
    else
      gl.glDisable(GL_BLEND);
    FBlending = blend;
  }
}

// Like the two matrix setters below, this writes to the program in use at that moment, so
// UseProgram has to come first; without a current program the value is dropped.
void TVisCtl3D::SetProgramColor(const zglv& AValue) {
  if (FProgramMgr && FProgramMgr->CurrentProgram()) SetValue(FProgramMgr->CurrentProgram()->UColor(), AValue);
}

void TVisCtl3D::SetProgramObjectMatrix(const zglm4& AValue) {
  if (FProgramMgr && FProgramMgr->CurrentProgram()) SetValue(FProgramMgr->CurrentProgram()->UObjectMatrix(), AValue);
}

void TVisCtl3D::SetProgramNormalMatrix(const zglm& AValue) {
  if (FProgramMgr && FProgramMgr->CurrentProgram()) SetValue(FProgramMgr->CurrentProgram()->UNormalMatrix(), AValue);
}

void TVisCtl3D::SetDepthWrites(bool AValue) {
  if (Context()) Context()->GL().glDepthMask(AValue ? GL_TRUE : GL_FALSE);
}

// The test itself passes everywhere. What matters is the reference value, which the GL_REPLACE
// operation set in RenderFrame writes wherever a fragment passes the depth test; HitTest reads it
// back.
void TVisCtl3D::SetStencilReference(int32_t AValue) {
  if (Context()) Context()->GL().glStencilFunc(GL_ALWAYS, AValue, 0);
}

// --- Context ---

void TVisCtl3D::GLInit() {
  Context()->MakeCurrent(u"TVisCtl3D.GLInit");
  auto& gl = Context()->GL();
  gl.glEnable(GL_DEPTH_TEST);
  gl.glEnable(GL_BLEND);
  gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Moves filled polygons slightly back in depth, so that lines drawn on the same surface are not
  // swallowed by it.
  gl.glPolygonOffset(1, 1);
  gl.glEnable(GL_POLYGON_OFFSET_FILL);
  FImplData = Context()->GetImplInfo();
  FExts = Context()->GetExtensionNames();
  FProgramMgr = std::make_unique<TProgramMgr>(this);
  // A new context: the names of the previous one mean nothing here.
  FMSAAbuf = FMSAAbuf_coloratt = FMSAAbuf_dsatt = 0;
  Fauxbuf = Fauxbuf_coloratt = Fauxbuf_dsatt = 0;
  Fosbuf = Fosbuf_coloratt = 0;
  FScreenVAO = FScreenQuad = 0;
  FPrevRenderOutputData = {};
  FNewObjects.clear();
  // Objects forget their old handles without deleting them and are all queued again, so the next
  // frame builds their resources in the new context.
  for (int32_t i = 0; i < Objects().ItemCount(); ++i) {
    Objects().GetItem(i)->ResetGLHandles();
    FNewObjects.push_back(Objects().GetItem(i));
  }
}

// Frees the objects' resources while the context still exists. Once the program manager is gone,
// Paint and the program services return early until GLInit makes a new one.
void TVisCtl3D::GLDone() {
  for (int32_t i = 0; i < Objects().ItemCount(); ++i) Objects().GetItem(i)->FreeGLResources();
  ReleaseTargets();
  FProgramMgr.reset();
}

void TVisCtl3D::ReleaseTargets() {
  auto& gl = Context()->GL();
  // This and the next three helpers set the name to 0 after deleting, so releasing twice does no
  // harm and FramebufferSetup knows what to create again.
  const auto buffers = [&](uint32_t& AName) {
    if (AName) gl.glDeleteBuffers(1, &AName);
    AName = 0;
  };
  const auto textures = [&](uint32_t& AName) {
    if (AName) gl.glDeleteTextures(1, &AName);
    AName = 0;
  };
  const auto framebuffers = [&](uint32_t& AName) {
    if (AName) gl.glDeleteFramebuffers(1, &AName);
    AName = 0;
  };
  const auto renderbuffers = [&](uint32_t& AName) {
    if (AName) gl.glDeleteRenderbuffers(1, &AName);
    AName = 0;
  };
  buffers(FScreenQuad);
  textures(Fosbuf_coloratt);
  framebuffers(Fosbuf);
  renderbuffers(Fauxbuf_dsatt);
  textures(Fauxbuf_coloratt);
  framebuffers(Fauxbuf);
  if (FScreenVAO) gl.glDeleteVertexArrays(1, &FScreenVAO);
  FScreenVAO = 0;
  renderbuffers(FMSAAbuf_dsatt);
  textures(FMSAAbuf_coloratt);
  framebuffers(FMSAAbuf);
  FPrevRenderOutputData = {};
}

// --- Render targets ---

void TVisCtl3D::FramebufferSetup(const TRenderOutputData& AData) {
  Context()->MakeCurrent(u"TVisCtl3D.FramebufferSetup");
  auto& gl = Context()->GL();
  GLint maxSamples = 0;
  gl.glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  const int32_t w = AData.Width, h = AData.Height;
  // Attaches to whichever framebuffer is bound, so the caller binds its target first. The null
  // data pointer allocates storage without filling it.
  const auto colourTexture = [&](uint32_t& ATexture) {
    if (!ATexture) gl.glGenTextures(1, &ATexture);
    gl.glBindTexture(GL_TEXTURE_2D, ATexture);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps; with none present the texture would be
    // incomplete and could not be sampled.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, ATexture, 0);
  };
  const auto incomplete = [&](const char16_t* ATarget) {
    if (gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      throw EZglError(Format(u"The %s target of %d×%d pixels is incomplete.", ATarget, w, h));
  };
  if (AData.MSAA > 0) {
    if (!FMSAAbuf) gl.glGenFramebuffers(1, &FMSAAbuf);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, FMSAAbuf);
    if (!FMSAAbuf_coloratt) gl.glGenTextures(1, &FMSAAbuf_coloratt);
    gl.glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, FMSAAbuf_coloratt);
    // The last argument asks for fixed sample locations, which GL requires when a framebuffer
    // mixes multisample textures with renderbuffers. The sample count must also equal that of the
    // depth and stencil buffer below.
    gl.glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, AData.MSAA, GL_RGB8, w, h, GL_TRUE);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, FMSAAbuf_coloratt, 0);
    if (!FMSAAbuf_dsatt) gl.glGenRenderbuffers(1, &FMSAAbuf_dsatt);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, FMSAAbuf_dsatt);
    gl.glRenderbufferStorageMultisample(GL_RENDERBUFFER, AData.MSAA, GL_DEPTH24_STENCIL8, w, h);
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, FMSAAbuf_dsatt);
    incomplete(u"multisample");
  } else {
    if (FMSAAbuf_dsatt) gl.glDeleteRenderbuffers(1, &FMSAAbuf_dsatt);
    if (FMSAAbuf_coloratt) gl.glDeleteTextures(1, &FMSAAbuf_coloratt);
    if (FMSAAbuf) gl.glDeleteFramebuffers(1, &FMSAAbuf);
    FMSAAbuf = FMSAAbuf_coloratt = FMSAAbuf_dsatt = 0;
  }
  if (AData.PostProc) {
    if (!Fauxbuf) gl.glGenFramebuffers(1, &Fauxbuf);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, Fauxbuf);
    colourTexture(Fauxbuf_coloratt);
    // Without multisampling the scene is drawn straight into this target, which then needs depth
    // and stencil. With it, the target receives just the resolved colours, and a leftover buffer
    // is detached and deleted.
    if (AData.MSAA == 0) {
      if (!Fauxbuf_dsatt) gl.glGenRenderbuffers(1, &Fauxbuf_dsatt);
      gl.glBindRenderbuffer(GL_RENDERBUFFER, Fauxbuf_dsatt);
      gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
      gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, Fauxbuf_dsatt);
    } else if (Fauxbuf_dsatt) {
      gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
      gl.glDeleteRenderbuffers(1, &Fauxbuf_dsatt);
      Fauxbuf_dsatt = 0;
    }
    incomplete(u"auxiliary");
  } else {
    if (Fauxbuf_dsatt) gl.glDeleteRenderbuffers(1, &Fauxbuf_dsatt);
    if (Fauxbuf_coloratt) gl.glDeleteTextures(1, &Fauxbuf_coloratt);
    if (Fauxbuf) gl.glDeleteFramebuffers(1, &Fauxbuf);
    Fauxbuf = Fauxbuf_coloratt = Fauxbuf_dsatt = 0;
  }
  if (!FScreenVAO) {
    gl.glGenVertexArrays(1, &FScreenVAO);
    gl.glBindVertexArray(FScreenVAO);
    gl.glGenBuffers(1, &FScreenQuad);
    gl.glBindBuffer(GL_ARRAY_BUFFER, FScreenQuad);
    gl.glBufferData(GL_ARRAY_BUFFER, sizeof ScreenQuad, ScreenQuad, GL_STATIC_DRAW);
    gl.glEnableVertexAttribArray(0);
    // A vertex takes 16 bytes, four floats: the position starts at byte 0 and the texture
    // coordinate at byte 8.
    gl.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    gl.glEnableVertexAttribArray(1);
    gl.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(8));
    gl.glBindVertexArray(0);
  }
  // Colour alone is enough here: the scene is drawn into the multisample or auxiliary target and
  // arrives by a blit or the screen quad.
  if (AData.Offscreen) {
    if (!Fosbuf) gl.glGenFramebuffers(1, &Fosbuf);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, Fosbuf);
    colourTexture(Fosbuf_coloratt);
    incomplete(u"offscreen");
  } else {
    if (Fosbuf_coloratt) gl.glDeleteTextures(1, &Fosbuf_coloratt);
    if (Fosbuf) gl.glDeleteFramebuffers(1, &Fosbuf);
    Fosbuf = Fosbuf_coloratt = 0;
  }
  gl.glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
}

// --- Painting ---

void TVisCtl3D::SetupQueuedObjects() {
  if (FNewObjects.empty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Restores the cursor on every way out, including an exception the loop below does not catch.
  struct TCursor {
    ~TCursor() { QApplication::restoreOverrideCursor(); }
  } restore;
  // A set-up may free objects further on in the queue (the axes rebuild their labels); Unqueue blanks them here.
  FSettingUp.swap(FNewObjects);
  // The swap left FNewObjects empty, so an object queued during a Setup waits there for the next
  // frame.
  for (size_t i = 0; i < FSettingUp.size(); ++i) {
    TDrawable3D* o = FSettingUp[i];
    if (!o) continue;
    try {
      o->Setup();
    } catch (const std::exception&) {
      // One broken object does not stop the scene: it is hidden without a change notice.
      o->HideSilently();
    }
  }
  FSettingUp.clear();
}

void TVisCtl3D::Paint() {
  if (!Context() || !FProgramMgr) return;
  Context()->MakeCurrent(u"TVisCtl3D.Paint");
  const bool toBitmap = FRenderToBitmap, toClipboard = FRenderToClipboard;
  const String fileName = FRenderFileName;
  // The request is cleared before rendering, so an image that fails is not tried again at each
  // later paint.
  FRenderToBitmap = FRenderToClipboard = false;
  FRenderFileName.clear();
  TRenderOutputData d = FRenderOutputData;
  FRenderOutputData = {};
  try {
    RenderFrame(d, toBitmap);
    if (toBitmap) SaveImage(d, toClipboard, fileName);
  } catch (const std::exception& e) {
    // The frame stays cleared; the error leaves the paint, once per message until the scene changes.
    auto& gl = Context()->GL();
    gl.glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
    gl.glDepthMask(GL_TRUE);
    ApplyClearColor();
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const auto* ex = dynamic_cast<const Exception*>(&e);
    ReportPaintError(ex ? ex->Message() : Utf8ToUtf16(e.what()));
  }
}

void TVisCtl3D::ReportPaintError(const String& AMessage) {
  if (AMessage == FReportedError) return;
  FReportedError = AMessage;
  // Runs after the paint has returned to the event loop, so a handler may open a dialog or change
  // the scene. With this as the context object, Qt drops the call if the view is destroyed first.
  QTimer::singleShot(0, this, [this, AMessage] {
    if (OnPaintError)
      OnPaintError(AMessage);
    else
      DebugLog(u"TVisCtl3D.Paint: " + AMessage);
  });
}

// Completes d with the real size, sample count and target choice, which SaveImage and HitTest then
// rely on. AImage marks a frame made for an image or for picking, which neither advances
// GlobalTime nor keeps the animation timer running.
void TVisCtl3D::RenderFrame(TRenderOutputData& d, bool AImage) {
  const auto frameStart = std::chrono::steady_clock::now();
  auto& gl = Context()->GL();
  const qreal ratio = devicePixelRatioF();
  d.MSAA = SampleCount();
  const bool effects = Effects().Bits != 0;
  // An image of another size without either target still needs depth and stencil: it goes the auxiliary way.
  d.PostProc = effects || (d.Offscreen && d.MSAA == 0);
  if (!d.Offscreen) {
    // Widget sizes are device-independent: a width of 800 at a ratio of 1.5 renders 1200 pixels.
    d.Width = static_cast<int32_t>(width() * ratio);
    d.Height = static_cast<int32_t>(height() * ratio);
  }
  GLint maxSamples = 0;
  gl.glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // The reduced count is written back, so later frames begin with a supported one: a limit of 4
  // turns 8 into 4.
  if (d.MSAA > maxSamples) {
    SetMSAA(static_cast<uint8_t>(std::max(maxSamples, 0)));
    d.MSAA = SampleCount();
  }
  if (!FScreenVAO || !(d == FPrevRenderOutputData)) {
    FramebufferSetup(d);
    // Recorded after the set-up has succeeded; if it throws, a further frame with the same output
    // tries again.
    FPrevRenderOutputData = d;
  }
  if (AutoFit) FitToData(d);
  FMat_M = FBaseM * SceneMatrix();
  ComputeView();
  ComputeProjection(d);
  gl.glViewport(0, 0, d.Width, d.Height);
  FViewportHeight = d.Height;
  const GLuint window = defaultFramebufferObject();
  // With 8 samples and an effect the picture goes from the multisample target to the auxiliary one
  // and then to the window. With neither, the objects draw into the window directly.
  const GLuint scene = d.MSAA > 0 ? FMSAAbuf : d.PostProc ? Fauxbuf : window;
  FLastSceneTarget = scene;
  gl.glBindFramebuffer(GL_FRAMEBUFFER, scene);
  ApplyClearColor();
  // glClear obeys the depth mask, so a drawable that left depth writes off would otherwise keep
  // the old depths in place.
  gl.glDepthMask(GL_TRUE);
  gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | (Stencil ? GL_STENCIL_BUFFER_BIT : 0));
  gl.glEnable(GL_DEPTH_TEST);
  if (Stencil) {
    gl.glEnable(GL_STENCIL_TEST);
    gl.glStencilFunc(GL_ALWAYS, 0, 0);
    gl.glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  } else {
    gl.glDisable(GL_STENCIL_TEST);
  }
  FMat_MVP = FMat_P * FMat_V * FMat_M;
  gl.glEnable(GL_BLEND);
  FBlending = true;
  // BeforeFrame comes ahead of the set-up, so whatever an object queues there is still built for
  // this frame.
  for (int32_t i = 0; i < Objects().ItemCount(); ++i) Objects().GetItem(i)->BeforeFrame();
  SetupQueuedObjects();
  FProgramMgr->BeginMonitorTime();
  Objects().Draw(GlobalTime);
  bool timeDependent = FProgramMgr->EndMonitorTime() || Objects().TimeDependent();
  const GLuint final = d.Offscreen ? Fosbuf : window;
  if (d.MSAA > 0) {
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, FMSAAbuf);
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.PostProc ? Fauxbuf : final);
    // Resolving multisamples needs source and destination rectangles of the same size, hence no
    // scaling.
    gl.glBlitFramebuffer(0, 0, d.Width, d.Height, 0, 0, d.Width, d.Height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  if (d.PostProc) {
    gl.glBindFramebuffer(GL_FRAMEBUFFER, final);
    FProgramMgr->UseProgram(u"tex");
    const TManagedProgram& tex = *FProgramMgr->CurrentProgram();
    // One program holds all the effects as switches. An effect set with just ppIdentity turns none
    // of them on and copies the picture, yet still routes the frame through the auxiliary target.
    const TPPEs e = Effects();
    SetValue(tex.UPP_Greyscale(), e.Has(TPPE::ppGreyscale));
    SetValue(tex.UPP_Invert(), e.Has(TPPE::ppInvert));
    SetValue(tex.UPP_FlipV(), e.Has(TPPE::ppFlipV));
    SetValue(tex.UPP_FlipH(), e.Has(TPPE::ppFlipH));
    SetValue(tex.UPP_Binary(), e.Has(TPPE::ppBinary));
    SetValue(tex.UPP_Spectra(), e.Has(TPPE::ppSpectra));
    SetValue(tex.UPP_EdgeDetect(), e.Has(TPPE::ppEdgeDetect));
    SetValue(tex.UPP_Sharpen(), e.Has(TPPE::ppSharpen));
    SetValue(tex.UPP_Blur(), e.Has(TPPE::ppBlur));
    SetValue(tex.UPP_Underwater(), e.Has(TPPE::ppUnderwater));
    SetValue(tex.Ut(), static_cast<float>(GlobalTime));
    gl.glClear(GL_COLOR_BUFFER_BIT);
    // The quad must cover the whole output, whatever depths the target holds.
    gl.glDisable(GL_DEPTH_TEST);
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_2D, Fauxbuf_coloratt);
    gl.glBindVertexArray(FScreenVAO);
    gl.glDrawArrays(GL_TRIANGLES, 0, 6);
    gl.glBindVertexArray(0);
    gl.glEnable(GL_DEPTH_TEST);
    if (e.Has(TPPE::ppUnderwater)) timeDependent = true;
  }
  // Leaves the finished picture bound for reading, which SaveImage depends on.
  gl.glBindFramebuffer(GL_FRAMEBUFFER, final);
  const auto now = std::chrono::steady_clock::now();
  FLastFrameMs = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now - frameStart).count());
  if (timeDependent && !AImage) {
    // A zero FPrevTick marks the first frame after a pause, which adds no time: a scene that stood
    // still for 10 s goes on from where it stopped.
    if (FPrevTick.time_since_epoch().count() != 0) GlobalTime += std::chrono::duration<double>(now - FPrevTick).count();
    FPrevTick = now;
    // A frame that takes longer than the timer's period leaves the event loop as long again before the next one, so
    // that commands (and the user) still get through while a heavy scene animates.
    FAnimationTimer->Timer().SetInterval(std::max(AnimationIntervalMs, FLastFrameMs));
    FAnimationTimer->SetEnabled(true);
  } else {
    FPrevTick = {};
    FAnimationTimer->SetEnabled(false);
  }
}

void TVisCtl3D::SaveImage(const TRenderOutputData& d, bool AToClipboard, const String& AFileName) {
  auto& gl = Context()->GL();
  TBitmap bitmap(d.Width, d.Height, TPixelFormat::pf24bit);
  gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // GL rows run bottom-up, the bitmap's top-down.
  std::vector<uint8_t> rows(std::size_t(bitmap.BytesPerLine()) * d.Height);
  gl.glReadPixels(0, 0, d.Width, d.Height, GL_BGR, GL_UNSIGNED_BYTE, rows.data());
  // In an image of height 3, bitmap row 0 comes from GL row 2 and row 2 from GL row 0.
  for (int32_t y = 0; y < d.Height; ++y)
    std::copy_n(rows.data() + std::size_t(d.Height - 1 - y) * bitmap.BytesPerLine(), bitmap.BytesPerLine(),
                bitmap.ScanLine(y));
  // Drops the offscreen target when the method ends, even if saving throws, so that a large image
  // does not hold its memory on.
  struct TOffscreen {
    TVisCtl3D* Ctl;
    bool Offscreen;
    ~TOffscreen() {
      if (!Offscreen) return;
      auto& gl = Ctl->Context()->GL();
      gl.glBindFramebuffer(GL_FRAMEBUFFER, Ctl->defaultFramebufferObject());
      if (Ctl->Fosbuf_coloratt) gl.glDeleteTextures(1, &Ctl->Fosbuf_coloratt);
      if (Ctl->Fosbuf) gl.glDeleteFramebuffers(1, &Ctl->Fosbuf);
      Ctl->Fosbuf = Ctl->Fosbuf_coloratt = 0;
      // Made again for the next offscreen request.
      Ctl->FPrevRenderOutputData = {};
    }
  } dropOffscreen{this, d.Offscreen};
  if (AToClipboard)
    SetClipboardBitmap(bitmap);
  else if (!AFileName.empty())
    SaveBitmapByExtension(bitmap, AFileName, ifFromExtension);
  else
    SaveImageWithDialog(bitmap, parentWidget());
}

// Records the request and schedules a paint; the image exists once Paint has run. A second call
// before that replaces the first.
void TVisCtl3D::SaveToBitmap(const String& AFileName, int32_t AWidth, int32_t AHeight) {
  if (AWidth < 1 || AHeight < 1) throw EZglError(Format(u"Invalid image size %d×%d.", AWidth, AHeight));
  FRenderToBitmap = true;
  FRenderToClipboard = false;
  FRenderFileName = AFileName;
  FRenderOutputData.Width = AWidth;
  FRenderOutputData.Height = AHeight;
  const qreal ratio = devicePixelRatioF();
  // An image of exactly the window's physical size is read from the window itself: 1200×900 for an
  // 800×600 widget at a ratio of 1.5. Other sizes need the offscreen target.
  FRenderOutputData.Offscreen = AWidth != int32_t(width() * ratio) || AHeight != int32_t(height() * ratio);
  update();
}

void TVisCtl3D::CopyToClipboard(int32_t AWidth, int32_t AHeight) {
  SaveToBitmap(String(), AWidth, AHeight);
  // Set after the call, because SaveToBitmap clears this flag.
  FRenderToClipboard = true;
}

// Draws the scene once more with stencil numbering on and looks up the object whose number stands
// at the pixel. AX and AY are compared with the rendered size, so they are physical pixels.
TDrawable3D* TVisCtl3D::HitTest(int32_t AX, int32_t AY) {
  if (!Context()) return nullptr;
  Context()->MakeCurrent(u"TVisCtl3D.HitTest");
  const uint8_t samples = SampleCount();
  const TPPEs effects = Effects();
  // Puts the picking state back on every return and when RenderFrame throws.
  struct TRestore {
    TVisCtl3D* Ctl;
    uint8_t Samples;
    TPPEs Effects;
    ~TRestore() {
      Ctl->Stencil = false;
      Ctl->SetMSAA(Samples);
      Ctl->SetEffects(Effects);
    }
  } restore{this, samples, effects};
  Stencil = true;
  // Pixels cannot be read from a multisampled framebuffer, so picking draws with one sample. The
  // identity effect below then makes RenderFrame use the auxiliary target, which has a stencil
  // buffer in that case.
  SetMSAA(0);
  TPPEs identity;
  identity.Include(TPPE::ppIdentity);
  SetEffects(identity);
  // A synchronous repaint into the auxiliary target; the pixels never reach the screen.
  makeCurrent();
  TRenderOutputData d = FRenderOutputData;
  d.Offscreen = false;
  // RenderFrame fills in the window's size, so the bounds can be checked after it and not before.
  d.Width = d.Height = 0;
  RenderFrame(d, true);
  const int32_t h = d.Height;
  if (AX < 0 || AY < 0 || AX >= d.Width || AY >= h) return nullptr;
  auto& gl = Context()->GL();
  gl.glBindFramebuffer(GL_FRAMEBUFFER, Fauxbuf);
  // Stays 0 where no object wrote a number. The row is flipped for the read: with a height of 600,
  // AY = 10 reads GL row 589.
  uint8_t value = 0;
  gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Row 0 of GL is the bottom row of the window.
  gl.glReadPixels(AX, h - 1 - AY, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &value);
  gl.glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
  return Objects().ObjectOfStencil(value);
}
