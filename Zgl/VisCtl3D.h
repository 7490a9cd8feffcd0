// The 3D view: a GL window control that is its drawables' scene host and renders the scene with the layer's
// programs into the window, through a multisample target for anti-aliasing and an auxiliary target for effects and
// picking, or into an offscreen target for images of another size.
#pragma once

#include <QPoint>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "Drawable3D.h"
#include "ProgramMgr.h"
#include "View3D.h"
#include "ZglControl.h"

class QAction;
class QMenu;
class TQtTimer;

// What one paint renders; the targets are rebuilt only when it differs from the previous paint's.
struct TRenderOutputData {
  int32_t Width = 0, Height = 0;
  uint8_t MSAA = 0;
  bool PostProc = false;
  bool Offscreen = false;
  friend bool operator==(const TRenderOutputData&, const TRenderOutputData&) = default;
  double Aspect() const { return Height == 0 ? 1.0 : double(Width) / Height; }
};

class TBitmap;
// The save dialog of an image; the typed extension decides the format when it names one the view writes (.bmp,
// .png, .jpg, .jpeg), else the chosen file type.
void SaveImageWithDialog(const TBitmap& ABitmap, void* AOwner);

class TVisCtl3D : public TZglControl, public TSceneHost, public TProgramHost {
  Q_OBJECT

 public:
  explicit TVisCtl3D(QWidget* AParent = nullptr);
  ~TVisCtl3D() override;

  // --- View state ---
  const zglm4& Mat_M() const { return FMat_M; }
  const zglm4& Mat_V() const { return FMat_V; }
  const zglm4& Mat_P() const { return FMat_P; }
  zglm4 Mat_MVP() const override { return FMat_MVP; }
  // In scene coordinates, where the lit programs work: the fitted scene's scale and centre undone.
  zglv CameraPos() const override { return FromFitted(Eye()); }
  zglv LightPos() const override { return FromFitted(TSceneHost::LightPos()); }
  TZglContext* ProgramContext() const override { return Context(); }
  double GlobalTime = 0;
  const TGLImplInfo& ImplData() const { return FImplData; }
  TProgramMgr* ProgramMgr() const { return FProgramMgr.get(); }
  int32_t ObjectCount() const { return Objects().ItemCount(); }
  TDrawable3D* GetObject(int32_t AIndex) const { return Objects().GetItem(AIndex); }
  // The coordinate system, made with the view and protected; showing the axes is its visibility.
  TDrawable3D* Axes() const override { return FAxes; }
  bool ShowAxes() const { return FAxes && FAxes->Visible(); }
  void SetShowAxes(bool AValue);
  // The height of the view's screen (or ScreenHeightOverride).
  int32_t ScreenHeight() const override;
  int32_t ViewportHeight() const override { return FViewportHeight; }
  double ScreenPPI() const override;
  // The output of the last paint (tests and drivers).
  const TRenderOutputData& PreviousOutput() const { return FPrevRenderOutputData; }
  // The framebuffer the last paint drew the scene into (0 before the first).
  uint32_t LastSceneTarget() const { return FLastSceneTarget; }

  // The drawable drawn at a client pixel, or nullptr; the sample count and effects are back afterwards.
  TDrawable3D* HitTest(int32_t AX, int32_t AY);
  // The next paint renders an image of that size and saves it (an empty name asks for one). EZglError "Invalid
  // image size %d×%d." for a size below 1.
  void SaveToBitmap(const String& AFileName, int32_t AWidth, int32_t AHeight);
  // The same image for the clipboard.
  void CopyToClipboard(int32_t AWidth, int32_t AHeight);

  // --- Interaction ---
  // r := r · 1.1^(−k · delta) within [0.01, 900]; k is 10 with Ctrl, 0.1 with Shift, else 1.
  void Zoom(Qt::KeyboardModifiers AShift, double ADelta);
  void ZoomIn(Qt::KeyboardModifiers AShift, double ADelta) { Zoom(AShift, std::fabs(ADelta)); }
  void ZoomOut(Qt::KeyboardModifiers AShift, double ADelta) { Zoom(AShift, -std::fabs(ADelta)); }
  // Items of other code, appended to the menu at every opening after the built-in ones; they stay their owners'.
  void AddMenuItem(QAction* AItem);
  void AddMenuItems(QMenu* AMenu);
  void RemoveMenuItem(QAction* AItem);
  // The context menu brought up to date for a client point (the object there, its ancestors, the check marks; the
  // diagnostic items with Shift) or for the keyboard (the centre, no object); what opening the menu shows.
  QMenu* PrepareContextMenu(QPoint AClientPos, bool AKeyboard, bool AShift);
  QMenu* ContextMenu() const { return FPopupMenu; }
  TNotifyEvent OnBeforeContextPopup;
  // The image-size dialog, then the clipboard copy or the save of the next paint.
  void CopyCommand();
  void SaveCommand();

  // Where an error of a paint goes: queued out of the paint, once per message until the scene changes. Without a
  // handler the error is written to the diagnostic log.
  std::function<void(const String& AMessage)> OnPaintError;

  // --- TSceneHost ---
  void CameraChanged() override;
  void ObjectChanged() override;
  void UseProgram(const String& AName) override;
  void SetProgramColor(const zglv& AValue) override;
  void SetProgramObjectMatrix(const zglm4& AValue) override;
  void SetProgramNormalMatrix(const zglm& AValue) override;
  void SetDepthWrites(bool AValue) override;
  void SetStencilReference(int32_t AValue) override;
  bool HasContext() const override { return Context() != nullptr; }
  bool TryContextCurrent() override { return Context() && Context()->TryMakeCurrent(); }
  std::unique_ptr<TTimer> CreateTimer() override;
  uint64_t NowMs() const override;
  void Invalidate() override { update(); }

 protected:
  void GLInit() override;
  void GLDone() override;
  void Paint() override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void wheelEvent(QWheelEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;
  void contextMenuEvent(QContextMenuEvent* AEvent) override;
  bool focusNextPrevChild(bool ANext) override { return false; }
  void QueueSetup(TDrawable3D* AObject) override;
  void Unqueue(TDrawable3D* AObject) override;

 private:
  zglm4 FMat_M, FMat_V, FMat_P, FMat_MVP;
  // Scene coordinates (z up) to OpenGL's frame (y up), before the fit's scale and centre.
  zglm4 FBaseM;
  TGLImplInfo FImplData;
  std::vector<String> FExts;
  std::unique_ptr<TProgramMgr> FProgramMgr;
  std::vector<TDrawable3D*> FNewObjects;
  // The queue while SetupQueuedObjects works through it.
  std::vector<TDrawable3D*> FSettingUp;
  TDrawable3D* FAxes = nullptr;
  std::unique_ptr<TQtTimer> FInvalidationTimer;
  std::unique_ptr<TAnimationTimer> FAnimationTimer;
  std::chrono::steady_clock::time_point FPrevTick{};
  TRenderOutputData FRenderOutputData, FPrevRenderOutputData;
  bool FRenderToBitmap = false, FRenderToClipboard = false;
  String FRenderFileName;
  String FReportedError;
  uint32_t FLastSceneTarget = 0;
  // Whether GL_BLEND is on while the objects draw.
  bool FBlending = true;

  // GL names; 0 is none.
  uint32_t FMSAAbuf = 0, FMSAAbuf_coloratt = 0, FMSAAbuf_dsatt = 0;
  uint32_t Fauxbuf = 0, Fauxbuf_coloratt = 0, Fauxbuf_dsatt = 0;
  uint32_t Fosbuf = 0, Fosbuf_coloratt = 0;
  uint32_t FScreenVAO = 0, FScreenQuad = 0;
  int32_t FViewportHeight = 0;
  // How long the last frame took; the repaint timers wait at least as long between frames.
  uint32_t FLastFrameMs = 0;
  static constexpr uint32_t AnimationIntervalMs = 30, InvalidationIntervalMs = 50;

  QMenu* FPopupMenu = nullptr;
  QAction* FToggleAxesMnuItem = nullptr;
  QAction* FRemoveMnuItem = nullptr;
  QAction* FOrthogonalMnuItem = nullptr;
  QAction* FPerspectiveMnuItem = nullptr;
  QMenu* FMSAASubmenu = nullptr;
  QMenu* FPPSubmenu = nullptr;
  QAction* FImplInfoMnuItem = nullptr;
  QAction* FExtInfoMnuItem = nullptr;
  std::vector<QAction*> FCustomMenuItems;
  // The object items of the menu as it stands, with the GUIDs of their objects.
  std::vector<std::pair<QAction*, TGUID>> FObjectItems;
  TGUID FRemoveRef;
  QPoint FPrevMousePoint;

  // The scene fitted to the data of its objects (once, while AutoFit is set and there are data): scale and centre,
  // the axes and grids, and the camera's distance unless the camera has been moved already.
  void FitToData(const TRenderOutputData& AData);
  void BuildContextMenu();
  void CameraMoved();
  void ObjectSettingsCommand(const TGUID& ARef);
  void RemoveCommand();
  void ImplInfoCommand();
  void ExtInfoCommand();
  void ComputeView();
  void ComputeProjection(const TRenderOutputData& AData);
  void FramebufferSetup(const TRenderOutputData& AData);
  void SetupQueuedObjects();
  void RenderFrame(TRenderOutputData& AData, bool AImage);
  void SaveImage(const TRenderOutputData& AData, bool AToClipboard, const String& AFileName);
  void ReleaseTargets();
  void ReportPaintError(const String& AMessage);
};
