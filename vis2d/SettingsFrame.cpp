// The settings frames' shared base and the modal settings window.
#include "SettingsFrame.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVariant>

#include "FrameFields.h"
#include "ModalDialog.h"
#include "QBException.h"
#include "ScrollBoxEx.h"
#include "TDMessageBox.h"

// Gives settings frames their common life: fill the controls from an object, write them back,
// switch pages, run in a modal window. Start() fills the controls and then sets FInitialized;
// after that the "Apply" button or a derived frame's handlers call UpdateDrawable(), whose base
// version fires OnChange. BuildFieldGrid and AddPage create the widgets that FocusChanged and
// SetPage later act on. NewSettingsWindow wraps a frame in a dialog and records it in a property,
// SettingsWindowFrame reads it back, and ShowSettingsWindow runs the dialog.
TSettingsFrame::TSettingsFrame(QWidget* AOwner, TVisObj* AObject) : QWidget(AOwner), FObject(AObject) {
  FLayout = new QVBoxLayout(this);
  FLayout->setContentsMargins(4, 4, 4, 4);
  // Passing this as the context ends the connection when the frame is destroyed, although qApp
  // lives on.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ANow) { FocusChanged(ANow); });
}

void TSettingsFrame::Start() {
  Initialize();
  // Set only after the fill: setting controls can fire their change handlers, and overrides of
  // UpdateDrawable ignore those while the flag is false.
  FInitialized = true;
}

void TSettingsFrame::UpdateDrawable() {
  if (OnChange) OnChange();
}

void TSettingsFrame::ReassignObject(TVisObj* AObject) {
  // Runs while FObject is still the previous object, so pending edits land there. The flag is then
  // cleared before the refill, which keeps the new object from being overwritten by half-filled
  // controls.
  if (FObject && FInitialized) UpdateDrawable();
  FObject = AObject;
  FInitialized = false;
  Start();
}

QGridLayout* TSettingsFrame::BuildFieldGrid(bool AWithNameLabel, bool AWithApply, QWidget* APanel) {
  QWidget* host = APanel ? APanel : this;
  // The cast is unchecked: a panel passed in must already have a QVBoxLayout, as the panels from
  // AddPage do.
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
  // The scroll box built together with "Apply" takes precedence; otherwise the first one stays. If
  // a page without the button is built first and one with it second, FScrollBox ends up as the
  // second, which is the one FocusChanged must watch.
  if (AWithApply || !FScrollBox) FScrollBox = scroll;
  if (AWithApply) {
    FApply = new TFrameButton(host, u"Apply");
    FApply->setObjectName(QStringLiteral("btnApply"));
    FApply->setMinimumSize(90, FButtonMinHeight);
    FApply->OnClick = [this] { UpdateDrawable(); };
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(FApply);
    target->addLayout(row);
  }
  return grid;
}

void TSettingsFrame::FocusChanged(QWidget* ANow) {
  if (!FApply || !FScrollBox) return;
  // isAncestorOf() does not count the widget itself, hence the separate comparison. ANow is null
  // when no widget has the focus, and "Apply" then stops being the default.
  const bool inside = ANow && (ANow == FScrollBox || FScrollBox->isAncestorOf(ANow));
  if (FApply->Default() != inside) FApply->SetDefault(inside);
}

QWidget* TSettingsFrame::AddPage(const String& ACaption, const char* AName) {
  // The first page creates the bar and the stack and puts them at the top of the frame's layout,
  // so a frame without pages has neither.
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
  auto* button = new TFrameButton(FPageBar, ACaption);
  if (AName) button->setObjectName(QString::fromLatin1(AName));
  button->setMinimumSize(80, FButtonMinHeight);
  auto* bar = static_cast<QHBoxLayout*>(FPageBar->layout());
  // The number of existing buttons is the index just before the trailing stretch: the third button
  // goes in at 2 and pushes the stretch to 3.
  bar->insertWidget(static_cast<int>(FPageButtons.size()), button);
  auto* panel = new QWidget;
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  FPages->addWidget(panel);
  // Buttons and panels are parallel lists; SetPage finds a panel by its button's index, so both
  // must grow together.
  FPageButtons.push_back(button);
  FPagePanels.push_back(panel);
  button->OnClick = [this, button] { SetPage(button); };
  return panel;
}

void TSettingsFrame::SetPage(TFrameButton* AButton) {
  for (size_t i = 0; i < FPageButtons.size(); ++i) {
    const bool shown = FPageButtons[i] == AButton;
    FPageButtons[i]->SetDown(shown);
    // The loop goes on after the match, because the buttons behind it must be released too.
    if (!shown) continue;
    FCurrentPage = AButton;
    FPages->setCurrentWidget(FPagePanels[i]);
    if (isVisible() && (FFocusAnyPage || FPagePanels[i]->focusPolicy() != Qt::NoFocus)) FPagePanels[i]->setFocus();
  }
}

void TSettingsFrame::ThrowWrongClass() { throw EInvalidOperation(u"Invalid class typecast"); }

void TSettingsFrame::EmbedFrame(TSettingsFrame* AFrame, QWidget* APanel, bool AWithoutMargins) {
  AFrame->setParent(APanel);
  AFrame->setWindowFlags(Qt::Widget);
  if (AWithoutMargins) AFrame->layout()->setContentsMargins(0, 0, 0, 0);
  if (!APanel->layout()) {
    auto* layout = new QVBoxLayout(APanel);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  APanel->layout()->addWidget(AFrame);
  // Needed because setParent() hides a widget.
  AFrame->show();
}

namespace {
constexpr const char* FrameProperty = "qbSettingsFrame";
}  // namespace

std::unique_ptr<QDialog> NewSettingsWindow(QWidget* AParent, QWidget* AControl,
                                           const std::function<TSettingsFrame*(QWidget* AOwner)>& AMake) {
  QWidget* parent = AParent ? AParent : AControl ? AControl->window() : nullptr;
  auto window = std::make_unique<QDialog>(parent);
  auto* layout = new QVBoxLayout(window.get());
  layout->setContentsMargins(0, 0, 0, 0);
  TSettingsFrame* frame = AMake(window.get());
  // The dialog made so far is destroyed here with its unique_ptr.
  if (!frame) return nullptr;
  // WA_Resized tells that the frame was given an explicit size. Flag and size are read before the
  // layout takes the frame over and may resize it.
  const bool sized = frame->testAttribute(Qt::WA_Resized);
  const QSize size = frame->size();
  layout->addWidget(frame);
  window->setWindowTitle(frame->windowTitle());
  window->setProperty(FrameProperty, QVariant::fromValue(static_cast<QObject*>(frame)));
  if (sized) window->resize(size);
  return window;
}

TSettingsFrame* SettingsWindowFrame(const QDialog& AWindow) {
  // Null for a dialog without the property, since the empty variant yields a null QObject.
  return dynamic_cast<TSettingsFrame*>(AWindow.property(FrameProperty).value<QObject*>());
}

void ShowSettingsWindow(std::unique_ptr<QDialog> AWindow) {
  if (AWindow)
    ShowModal(*AWindow);
  else
    ShowSettingsMessage(u"This object has no configurable properties.");
}

void ShowSettingsMessage(const String& AText) { TaskMessageBox(u"", AText, u"", tdiInformation, ButtonSet({tcbOk})); }
