// The 3D settings frames' base, the frame classes by name and the modal settings window.
#include "DrawableOptionsFrm3D.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QStackedLayout>

#include <algorithm>
#include <map>

#include "ArrowSettingsFrm3D.h"
#include "AxesSettingsFrm3D.h"
#include "AxisSettingsFrm3D.h"
#include "Drawable3D.h"
#include "FrameFields.h"
#include "GeoObjSettingsFrm3D.h"
#include "ModalDialog.h"
#include "ObjMgrFrm3D.h"
#include "QBException.h"
#include "QtText.h"
#include "SceneSettingsFrm3D.h"
#include "SolidSettingsFrm3D.h"
#include "RectSettingsFrm3D.h"
#include "ScrollBoxEx.h"
#include "SurfaceSettingsFrm3D.h"
#include "TDMessageBox.h"
#include "TextEditor.h"
#include "ViewSettingsFrm3D.h"

TDrawableOptionsFrm3D::TDrawableOptionsFrm3D(QWidget* AOwner, TDrawable3D* ADrawable)
    : QWidget(AOwner), FDrawable(ADrawable) {
  FLayout = new QVBoxLayout(this);
  FLayout->setContentsMargins(4, 4, 4, 4);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ANow) { FocusChanged(ANow); });
}

void TDrawableOptionsFrm3D::Start() {
  Initialize();
  FInitialized = true;
}

void TDrawableOptionsFrm3D::UpdateDrawable() {
  if (OnChange) OnChange();
}

void TDrawableOptionsFrm3D::Reassign(TDrawable3D* ADrawable) {
  if (FDrawable && FInitialized) UpdateDrawable();
  FDrawable = ADrawable;
  FInitialized = false;
  Initialize();
  FInitialized = true;
}

QGridLayout* TDrawableOptionsFrm3D::BuildFieldFrame(bool AWithApply, QWidget* APanel) {
  QWidget* host = APanel ? APanel : this;
  auto* target = static_cast<QVBoxLayout*>(host->layout());
  auto* scroll = new TScrollBoxEx(host);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget(scroll);
  // The rows keep their natural height; the room left over stays below them.
  auto* column = new QVBoxLayout(content);
  auto* grid = new QGridLayout;
  grid->setColumnStretch(1, 1);
  column->addLayout(grid);
  column->addStretch(1);
  scroll->setWidget(content);
  target->addWidget(scroll, 1);
  FScrollBox = scroll;
  if (AWithApply) {
    FApply = Named(new TFrameButton(host, u"Apply"), "btnApply");
    FApply->setMinimumSize(90, 26);
    FApply->OnClick = [this] { UpdateDrawable(); };
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(FApply);
    target->addLayout(row);
  }
  return grid;
}

QSize TDrawableOptionsFrm3D::sizeHint() const {
  QSize hint = QWidget::sizeHint();
  if (FFitsContent || !FScrollBox || !FScrollBox->widget() || !FPageButtons.empty()) return hint;
  const QSize content = FScrollBox->widget()->sizeHint() + QSize(FScrollBox->verticalScrollBar()->sizeHint().width(), 0);
  const QSize scroll = FScrollBox->sizeHint();
  hint += QSize(std::max(0, content.width() - scroll.width()), std::max(0, content.height() - scroll.height()));
  return hint.boundedTo(QSize(1000, 760));
}

void TDrawableOptionsFrm3D::FocusChanged(QWidget* ANow) {
  if (!FApply || !FScrollBox) return;
  const bool inside = ANow && (ANow == FScrollBox || FScrollBox->isAncestorOf(ANow));
  if (FApply->Default() != inside) FApply->SetDefault(inside);
}

QWidget* TDrawableOptionsFrm3D::AddPage(const String& ACaption, const char* AName) {
  if (!FPageBar) {
    FPageBar = NewPageBar(this);
    auto* bar = new QHBoxLayout(FPageBar);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->addStretch(1);
    FLayout->insertWidget(0, FPageBar);
    auto* stack = new QWidget(this);
    FPages = new QStackedLayout(stack);
    FLayout->insertWidget(1, stack, 1);
  }
  auto* button = Named(new TFrameButton(FPageBar, ACaption), AName);
  button->setMinimumSize(80, 26);
  auto* bar = static_cast<QHBoxLayout*>(FPageBar->layout());
  bar->insertWidget(static_cast<int>(FPageButtons.size()), button);
  auto* panel = new QWidget;
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  FPages->addWidget(panel);
  FPageButtons.push_back(button);
  FPagePanels.push_back(panel);
  button->OnClick = [this, button] { SetPage(button); };
  return panel;
}

void TDrawableOptionsFrm3D::AddToPageBar(QWidget* AWidget) {
  AWidget->setParent(FPageBar);
  static_cast<QHBoxLayout*>(FPageBar->layout())->addWidget(AWidget);
}

void TDrawableOptionsFrm3D::SetPage(TFrameButton* AButton) {
  for (size_t i = 0; i < FPageButtons.size(); ++i) {
    const bool shown = FPageButtons[i] == AButton;
    FPageButtons[i]->SetDown(shown);
    if (!shown) continue;
    FCurrentPage = AButton;
    FPages->setCurrentWidget(FPagePanels[i]);
    if (isVisible() && FPagePanels[i]->focusPolicy() != Qt::NoFocus) FPagePanels[i]->setFocus();
  }
}

void TDrawableOptionsFrm3D::ThrowWrongClass() { throw EInvalidOperation(u"Invalid class typecast"); }

void TDrawableOptionsFrm3D::Embed(TDrawableOptionsFrm3D* AFrame, QWidget* APanel) {
  AFrame->setParent(APanel);
  AFrame->setWindowFlags(Qt::Widget);
  if (!APanel->layout()) {
    auto* layout = new QVBoxLayout(APanel);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  APanel->layout()->addWidget(AFrame);
  AFrame->show();
}

namespace {

class TField3D : public TFrameEdit {
 public:
  TField3D(QWidget* AParent, int AWidth) : TFrameEdit(AParent), FWidth(AWidth) { setMinimumWidth(AWidth / 2); }
  // The height the single-line editor takes at its first paint, known before it.
  QSize sizeHint() const override { return {FWidth, LineHeight()}; }
  QSize minimumSizeHint() const override { return {FWidth / 2, LineHeight()}; }

 private:
  int LineHeight() const { return QFontMetrics(Editor()->font()).height() + 2 + 2 * Editor()->frameWidth(); }
  int FWidth;
};

}  // namespace

TFrameEdit* NewField3D(QWidget* AParent, const char* AName, int AWidth) {
  return Named(new TField3D(AParent, AWidth), AName);
}

namespace {

using TFrameFactory = TDrawableOptionsFrm3D* (*)(QWidget*, TDrawable3D*);

template <class F>
TDrawableOptionsFrm3D* Make(QWidget* AOwner, TDrawable3D* ADrawable) {
  return TDrawableOptionsFrm3D::Create<F>(AOwner, ADrawable);
}

const std::map<String, TFrameFactory>& FrameClasses() {
  static const std::map<String, TFrameFactory> classes = {
      {u"TVis3D_DrawableSettingsFrm", &Make<TVis3D_DrawableSettingsFrm>},
      {u"TVis3D_GeoObjSettingsFrm", &Make<TVis3D_GeoObjSettingsFrm>},
      {u"TVis3D_ScatterPlotSettingsFrm", &Make<TVis3D_ScatterPlotSettingsFrm>},
      {u"TVis3D_VectorFieldSettingsFrm", &Make<TVis3D_VectorFieldSettingsFrm>},
      {u"TVis3D_ArrowSettingsFrm", &Make<TVis3D_ArrowSettingsFrm>},
      {u"TVis3D_CylinderSettingsFrm", &Make<TVis3D_CylinderSettingsFrm>},
      {u"TVis3D_ModelSettingsFrm", &Make<TVis3D_ModelSettingsFrm>},
      {u"TVis3D_SurfaceSettingsFrm", &Make<TVis3D_SurfaceSettingsFrm>},
      {u"TVis3D_AxisSettingsFrm", &Make<TVis3D_AxisSettingsFrm>},
      {u"TVis3D_GridSettingsFrm", &Make<TVis3D_GridSettingsFrm>},
      {u"TVis3D_SceneSettingsFrm", &Make<TVis3D_SceneSettingsFrm>},
      {u"TVis3D_ViewSettingsFrm", &Make<TVis3D_ViewSettingsFrm>},
      {u"TVis3D_DrawableListSettingsFrm", &Make<TVis3D_DrawableListSettingsFrm>},
      {u"TVis3D_AxesSettingsFrm", &Make<TVis3D_AxesSettingsFrm>},
      {u"TVis3D_ImageRectSettingsFrm", &Make<TVis3D_ImageRectSettingsFrm>},
      {u"TVis3D_TextRectSettingsFrm", &Make<TVis3D_TextRectSettingsFrm>},
  };
  return classes;
}

constexpr const char* FrameProperty = "qbSettingsFrame";

// The modal window: the frame's messages in the themed message box.
class TQtOptionsService3D : public IDrawable3DOptionsService {
 public:
  void ShowOptionsFrame(const String&, TDrawable3D& ADrawable, void* AParent) override {
    std::unique_ptr<QDialog> window = NewSettingsWindow3D(ADrawable, static_cast<QWidget*>(AParent));
    if (!window) {
      // A class this build has no frame for is as good as none.
      ShowMessage(u"This object has no configurable properties.");
      return;
    }
    ShowModal(*window);
  }
  void ShowMessage(const String& AText) override {
    TaskMessageBox(u"", AText, u"", tdiInformation, ButtonSet({tcbOk}));
  }
};

}  // namespace

TDrawableOptionsFrm3D* TDrawableOptionsFrm3D::CreateByClassName(const String& AClassName, QWidget* AOwner,
                                                                TDrawable3D* ADrawable) {
  const auto& classes = FrameClasses();
  const auto it = classes.find(AClassName);
  return it == classes.end() ? nullptr : it->second(AOwner, ADrawable);
}

std::unique_ptr<QDialog> NewSettingsWindow3D(TDrawable3D& ADrawable, QWidget* AParent) {
  QWidget* parent = AParent;
  if (!parent)
    if (auto* view = dynamic_cast<QWidget*>(ADrawable.Control())) parent = view->window();
  auto window = std::make_unique<QDialog>(parent);
  auto* layout = new QVBoxLayout(window.get());
  layout->setContentsMargins(0, 0, 0, 0);
  TDrawableOptionsFrm3D* frame =
      TDrawableOptionsFrm3D::CreateByClassName(ADrawable.OptionsFormClass(), window.get(), &ADrawable);
  if (!frame) return nullptr;
  const bool sized = frame->testAttribute(Qt::WA_Resized);
  const QSize size = frame->size();
  layout->addWidget(frame);
  window->setWindowTitle(frame->windowTitle());
  window->setProperty(FrameProperty, QVariant::fromValue(static_cast<QObject*>(frame)));
  if (sized) window->resize(size);
  return window;
}

TDrawableOptionsFrm3D* SettingsWindowFrame3D(const QDialog& AWindow) {
  return dynamic_cast<TDrawableOptionsFrm3D*>(AWindow.property(FrameProperty).value<QObject*>());
}

void InstallDrawable3DOptionsFrames() {
  static TQtOptionsService3D service;
  SetDrawable3DOptionsService(&service);
}
