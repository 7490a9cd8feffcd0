// The faders, their overlays and the modal begin and end handlers.
#include "FormFader.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>

#include <algorithm>

#include "ApplicationEvents.h"
#include "MainForm.h"
#include "QtText.h"
#include "UxPanel.h"
#include "Zux.h"

// Dims the program's windows while a modal dialog is open and brings the right one forward
// afterwards. Each fader lays a translucent child widget over its owner and enters itself in the
// shared FaderList. The application's modal events drive the two static handlers: the first notes
// which window was active and fades the windows, the second unfades them and activates that
// window. The list's order is the memory between the two, its last entry being the window to
// return to.
std::vector<TFormFader*>* FaderList = nullptr;
TApplicationEvents* FaderAppEvents = nullptr;
bool MainFormWasActive = false;

TShadowForm::TShadowForm(QWidget* AOwner) : QWidget(AOwner), FColor(Qt::black) {
  FColor.setAlpha(TFormFader::AlphaBlendValue);
  // Mouse events pass through the overlay to the widgets below it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  hide();
}

void TShadowForm::SetColor(const QColor& AColor) {
  FColor = AColor;
  // The given colour's own alpha is replaced, so the dimming is equally strong for each colour.
  FColor.setAlpha(TFormFader::AlphaBlendValue);
  update();
}

void TShadowForm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), FColor);
}

TFormFader::TFormFader(QWidget* AOwner) : QObject(AOwner), FOwner(AOwner) {
  // Only faders made while the list exists take part; one created before InitializeFormFader is
  // not added later.
  if (FaderList) FaderList->push_back(this);
  if (FOwner) FShadow = new TShadowForm(FOwner);
}

TFormFader::~TFormFader() {
  // The list may be gone before the last fader, so its absence is normal here.
  if (FaderList) {
    auto it = std::find(FaderList->begin(), FaderList->end(), this);
    if (it != FaderList->end()) FaderList->erase(it);
  }
}

void TFormFader::Fade() {
  // Only a visible, unminimized top-level window is dimmed; a fader whose owner is embedded in
  // another window does nothing.
  if (!FOwner || !FShadow || !FOwner->isWindow() || !FOwner->isVisible() || FOwner->isMinimized()) return;
  int reserved = 0;
  if (QuorbexMainForm && FOwner == QuorbexMainForm && QuorbexMainForm->FrontEndStatusBar &&
      QuorbexMainForm->FrontEndStatusBar->isVisible())
    reserved = QuorbexMainForm->FrontEndStatusBar->height();
  FShadow->SetColor(ToQColor(TUx::CurrentTheme().ActiveCaptionColor));
  // The main window's visible status bar stays uncovered: with a height of 600 and a bar of 20 the
  // overlay is 580 high. The maximum keeps the height from going negative in a very small window.
  FShadow->setGeometry(0, 0, FOwner->width(), std::max(0, FOwner->height() - reserved));
  FShadow->raise();
  FShadow->show();
}

void TFormFader::Unfade() {
  if (FOwner && FShadow) FShadow->hide();
}

bool TFormFader::Faded() const { return FShadow && FShadow->isVisible(); }

void TFormFader::FaderModalBegin() {
  if (!FaderList) return;
  QWidget* active = QApplication::activeWindow();
  QWidget* main = QuorbexMainForm;
  MainFormWasActive = active == main;
  for (auto it = FaderList->rbegin(); it != FaderList->rend(); ++it) {
    if ((*it)->Owner() == active && active != main && active) {
      TFormFader* f = *it;
      // A reverse iterator's base lies one past its element, so the next one's base is the element
      // itself. With A, B, C listed and B active, the order becomes A, C, B. The erase invalidates
      // the iterator, so the loop must end here.
      FaderList->erase(std::next(it).base());
      FaderList->push_back(f);
      break;
    }
  }
  // A fader's window may go while others fade: work on a copy, asking for each whether it is still listed.
  const std::vector<TFormFader*> faders = *FaderList;
  for (TFormFader* f : faders)
    if (FaderList && std::find(FaderList->begin(), FaderList->end(), f) != FaderList->end()) f->Fade();
}

void TFormFader::FaderModalEnd() {
  if (!FaderList) return;
  const std::vector<TFormFader*> faders = *FaderList;
  // Unfading runs in the reverse order of fading, with the same check that each fader still
  // exists.
  for (auto it = faders.rbegin(); it != faders.rend(); ++it)
    if (FaderList && std::find(FaderList->begin(), FaderList->end(), *it) != FaderList->end()) (*it)->Unfade();
  QWidget* front = nullptr;
  if (MainFormWasActive && QuorbexMainForm) front = QuorbexMainForm;
  else if (FaderList && !FaderList->empty() && FaderList->back()->Owner() && FaderList->back()->Owner()->isWindow())
    front = FaderList->back()->Owner();
  // After the events the dialog's hiding queued, or the window system's choice of the next window would win.
  if (front)
    QTimer::singleShot(0, front, [front] {
      front->raise();
      front->activateWindow();
    });
}

void InitializeFormFader() {
  if (FaderList) return;
  FaderList = new std::vector<TFormFader*>;
  FaderAppEvents = new TApplicationEvents(nullptr);
  FaderAppEvents->OnModalBegin = [](TApplicationEvents&) { TFormFader::FaderModalBegin(); };
  FaderAppEvents->OnModalEnd = [](TApplicationEvents&) { TFormFader::FaderModalEnd(); };
}

void FinalizeFormFader() {
  // Both globals are cleared before their objects are deleted, and the event source goes before
  // the list its handlers use. Faders destroyed later find no list and skip their removal.
  TApplicationEvents* events = FaderAppEvents;
  FaderAppEvents = nullptr;
  delete events;
  std::vector<TFormFader*>* list = FaderList;
  FaderList = nullptr;
  delete list;
}
