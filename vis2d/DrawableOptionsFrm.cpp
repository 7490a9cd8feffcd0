// The settings frames' base, the frame classes by name and the modal settings window.
#include "DrawableOptionsFrm.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>

#include <map>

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
#include "QBException.h"
#include "QtText.h"
#include "ScrollBoxEx.h"
#include "TDMessageBox.h"
#include "ModalDialog.h"

TDrawableOptionsFrm::TDrawableOptionsFrm(QWidget* AOwner, TDrawable* ADrawable)
    : QWidget(AOwner), FDrawable(ADrawable) {
  FLayout = new QVBoxLayout(this);
  FLayout->setContentsMargins(4, 4, 4, 4);
  connect(qApp, &QApplication::focusChanged, this, &TDrawableOptionsFrm::FocusChanged);
}

void TDrawableOptionsFrm::Start() {
  Initialize();
  FInitialized = true;
}

void TDrawableOptionsFrm::UpdateDrawable() {
  if (OnChange) OnChange();
}

void TDrawableOptionsFrm::Reassign(TDrawable* ADrawable) {
  if (FDrawable && FInitialized) UpdateDrawable();
  FDrawable = ADrawable;
  FInitialized = false;
  Initialize();
  FInitialized = true;
}

QGridLayout* TDrawableOptionsFrm::BuildFieldFrame(bool AWithNameLabel, bool AWithApply, QWidget* APanel) {
  QWidget* host = APanel ? APanel : this;
  auto* target = static_cast<QVBoxLayout*>(host->layout());
  if (AWithNameLabel) {
    FNameLabel = new QLabel(host);
    QFont bold = FNameLabel->font();
    bold.setBold(true);
    FNameLabel->setFont(bold);
    target->addWidget(FNameLabel);
  }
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
  if (AWithApply || !FScrollBox) FScrollBox = scroll;
  if (AWithApply) {
    FApply = new TFrameButton(host, u"Apply");
    FApply->setMinimumWidth(90);
    FApply->OnClick = [this] { UpdateDrawable(); };
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(FApply);
    target->addLayout(row);
  }
  return grid;
}

void TDrawableOptionsFrm::FocusChanged(QWidget*, QWidget* ANow) {
  if (!FApply || !FScrollBox) return;
  const bool inside = ANow && (ANow == FScrollBox || FScrollBox->isAncestorOf(ANow));
  if (FApply->Default() != inside) FApply->SetDefault(inside);
}

QWidget* TDrawableOptionsFrm::AddPage(const String& ACaption) {
  if (!FPageBar) {
    FPageBar = NewPageBar(this);
    auto* bar = new QHBoxLayout(FPageBar);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->addStretch(1);
    FLayout->addWidget(FPageBar);
    auto* stack = new QWidget(this);
    FPages = new QStackedLayout(stack);
    FLayout->addWidget(stack, 1);
  }
  auto* button = new TFrameButton(FPageBar, ACaption);
  button->setMinimumWidth(80);
  auto* bar = static_cast<QHBoxLayout*>(FPageBar->layout());
  bar->insertWidget(bar->count() - 1, button);
  auto* panel = new QWidget;
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  FPages->addWidget(panel);
  FPageButtons.push_back(button);
  FPagePanels.push_back(panel);
  button->OnClick = [this, button] { SetPage(button); };
  return panel;
}

void TDrawableOptionsFrm::SetPage(TFrameButton* AButton) {
  for (size_t i = 0; i < FPageButtons.size(); ++i) {
    const bool shown = FPageButtons[i] == AButton;
    FPageButtons[i]->SetDown(shown);
    if (!shown) continue;
    FPages->setCurrentWidget(FPagePanels[i]);
    if (isVisible()) FPagePanels[i]->setFocus();
  }
}

void TDrawableOptionsFrm::ThrowWrongClass() { throw EInvalidOperation(u"Invalid class typecast"); }

void TDrawableOptionsFrm::Embed(TDrawableOptionsFrm* AFrame, QWidget* APanel) {
  AFrame->setParent(APanel);
  AFrame->setWindowFlags(Qt::Widget);
  AFrame->layout()->setContentsMargins(0, 0, 0, 0);
  APanel->layout()->addWidget(AFrame);
  AFrame->show();
}

namespace {

using TFrameFactory = TDrawableOptionsFrm* (*)(QWidget*, TDrawable*);

template <class F>
TDrawableOptionsFrm* Make(QWidget* AOwner, TDrawable* ADrawable) {
  return TDrawableOptionsFrm::Create<F>(AOwner, ADrawable);
}

const std::map<String, TFrameFactory>& FrameClasses() {
  static const std::map<String, TFrameFactory> classes = {
      {u"TVis2D_AxisSettingsFrm", &Make<TVis2D_AxisSettingsFrm>},
      {u"TVis2D_AxesSettingsFrm", &Make<TVis2D_AxesSettingsFrm>},
      {u"TVis2D_GridSettingsFrm", &Make<TVis2D_GridSettingsFrm>},
      {u"TVis2D_GridFamiliesSettingsFrm", &Make<TVis2D_GridFamiliesSettingsFrm>},
      {u"TVis2D_ElementSettingsFrm", &Make<TVis2D_ElementSettingsFrm>},
      {u"TVis2D_CategorySettingsFrm", &Make<TVis2D_CategorySettingsFrm>},
      {u"TVis2D_CategoryChartSettingsFrm", &Make<TVis2D_CategoryChartSettingsFrm>},
      {u"TVis2D_BarChartSettingsFrm", &Make<TVis2D_BarChartSettingsFrm>},
      {u"TVis2D_PieChartSettingsFrm", &Make<TVis2D_PieChartSettingsFrm>},
      {u"TVis2D_VectorFieldSettingsFrm", &Make<TVis2D_VectorFieldSettingsFrm>},
      {u"TVis2D_LineEndSettingsFrm", &Make<TVis2D_LineEndSettingsFrm>},
      {u"TVis2D_LineSettingsFrm", &Make<TVis2D_LineSettingsFrm>},
      {u"TVis2D_TextSettingsFrm", &Make<TVis2D_TextSettingsFrm>},
      {u"TVis2D_HistogramSettingsFrm", &Make<TVis2D_HistogramSettingsFrm>},
      {u"TVis2D_XYPlotSettingsFrm", &Make<TVis2D_XYPlotSettingsFrm>},
      {u"TVis2D_ViewSettingsFrm", &Make<TVis2D_ViewSettingsFrm>},
      {u"TVis2D_ObjMgrFrm", &Make<TVis2D_ObjMgrFrm>},
      {u"TVisCtlOptionsFrm", &Make<TVisCtlOptionsFrm>},
  };
  return classes;
}

// The settings window: the frame fills a modal dialog captioned like the frame, of the frame's size when it asks
// for one, centred on the window that holds the drawable's control unless a parent is given.
class TQtOptionsService : public IDrawableOptionsService {
 public:
  void ShowOptionsFrame(const String& AFrameClass, TDrawable& ADrawable, void* AParent) override {
    auto* parent = static_cast<QWidget*>(AParent);
    if (!parent)
      if (auto* control = dynamic_cast<QWidget*>(ADrawable.Control())) parent = control->window();
    QDialog dialog(parent);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    TDrawableOptionsFrm* frame = TDrawableOptionsFrm::CreateByClassName(AFrameClass, &dialog, &ADrawable);
    if (!frame) {
      // A class this build has no frame for is as good as none.
      ShowMessage(u"This object has no configurable properties.");
      return;
    }
    const bool sized = frame->testAttribute(Qt::WA_Resized);
    const QSize size = frame->size();
    layout->addWidget(frame);
    dialog.setWindowTitle(frame->windowTitle());
    if (sized) dialog.resize(size);
    ShowModal(dialog);
  }
  void ShowMessage(const String& AText) override {
    TaskMessageBox(u"", AText, u"", tdiInformation, ButtonSet({tcbOk}));
  }
};

}  // namespace

TDrawableOptionsFrm* TDrawableOptionsFrm::CreateByClassName(const String& AClassName, QWidget* AOwner,
                                                            TDrawable* ADrawable) {
  const auto& classes = FrameClasses();
  const auto it = classes.find(AClassName);
  return it == classes.end() ? nullptr : it->second(AOwner, ADrawable);
}

void InstallDrawableOptionsFrames() {
  static TQtOptionsService service;
  SetDrawableOptionsService(&service);
}
