// The about box: its controls as designed, their texts, the wheel's size and colour, the links.
#include "AboutForm.h"

#include <QDate>
#include <QDesktopServices>
#include <QLabel>
#include <QLocale>
#include <QUrl>

#include <algorithm>
#include <cmath>

#include "ClientDefs.h"
#include "DocHistory.h"
#include "FrontEndProps.h"
#include "MainForm.h"
#include "ModalDialog.h"
#include "QtText.h"
#include "SProgressIndicator.h"
#include "WinMgrForm.h"
#include "Zux.h"

std::function<TVersion()> TAboutFrm::FrontEndVersion = [] { return GetFrontEndVersion(); };
std::function<void(const QString& AUrl)> TAboutFrm::OpenUrl = [](const QString& AUrl) {
  QDesktopServices::openUrl(QUrl(AUrl));
};

namespace {

// The designed client area, and the window's designed minimum, which counts the frame of the platform the box was
// designed on (a border of 8 and a caption bar of 31 pixels); Qt's minimum is the client's.
constexpr int32_t DesignWidth = 684, DesignHeight = 300;
constexpr int32_t MinWindowWidth = 700, MinWindowHeight = 280, FrameWidth = 16, FrameHeight = 39;
constexpr int32_t Margin = 16;

const char* const QuorbexUrl = "https://quorbex.example/";
const char* const KestraneUrl = "https://kestrane.example/";

QLabel* StaticText(QWidget* AParent, const char* AName, const QString& AText, int32_t ALeft, int32_t ATop) {
  auto* l = new QLabel(AText, AParent);
  l->setObjectName(QString::fromLatin1(AName));
  l->move(DpiScale(ALeft), DpiScale(ATop));
  l->adjustSize();
  return l;
}

QLabel* LinkLabel(QWidget* AParent, const char* AName, const QString& AText, const char* AUrl, int32_t ALeft,
                  int32_t ATop) {
  const QString url = QString::fromLatin1(AUrl);
  QLabel* l = StaticText(AParent, AName,
                         url.isEmpty() ? AText : QStringLiteral("<a href=\"%1\">%2</a>").arg(url, AText.toHtmlEscaped()),
                         ALeft, ATop);
  l->setTextFormat(Qt::RichText);
  l->setOpenExternalLinks(false);
  if (!url.isEmpty()) {
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    l->setFocusPolicy(Qt::TabFocus);
    const QString hint = QStringLiteral("Opens %1 in your web browser.").arg(url);
    l->setToolTip(hint);
    l->setStatusTip(hint);
  }
  l->adjustSize();
  return l;
}

QFont SegoeUI(int32_t APixels) {
  QFont f(QStringLiteral("Segoe UI"));
  f.setPixelSize(DpiScale(APixels));
  return f;
}

}  // namespace

TAboutFrm::TAboutFrm(QWidget* AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("About Quorbex"));
  setFont(SegoeUI(15));
  setSizeGripEnabled(false);
  resize(DpiScale(DesignWidth), DpiScale(DesignHeight));
  setMinimumSize(DpiScale(MinWindowWidth - FrameWidth), DpiScale(MinWindowHeight - FrameHeight));

  SProgressIndicator = new TSProgressIndicator(this);
  SProgressIndicator->setObjectName(QStringLiteral("SProgressIndicator"));
  SProgressIndicator->SetFilled(false);
  SProgressIndicator->SetState(TSProgressIndicator::sRunning);
  SProgressIndicator->SetSavedSeconds(0);

  ClientPanel = new QWidget(this);
  ClientPanel->setObjectName(QStringLiteral("ClientPanel"));
  // In their tab order.
  stCaption = StaticText(ClientPanel, "stCaption", QStringLiteral("Quorbex"), 16, 8);
  stCaption->setFont(SegoeUI(32));
  stCaption->adjustSize();
  stKernelVersion = StaticText(ClientPanel, "stKernelVersion", QStringLiteral("Kernel version"), 16, 63);
  stFrontEndVersion = StaticText(ClientPanel, "stFrontEndVersion", QStringLiteral("Front end version"), 16, 93);
  stBuildTime = StaticText(ClientPanel, "stBuildTime", QStringLiteral("Build time"), 16, 123);
  stCopyright = StaticText(ClientPanel, "stCopyright", QStringLiteral("\u00A9 2019\u20132026 Kestrane"), 16, 225);
  llWebQuorbex = LinkLabel(ClientPanel, "llWebQuorbex", QStringLiteral("quorbex.example"), QuorbexUrl, 16, 255);
  llSpace = LinkLabel(ClientPanel, "llSpace", QStringLiteral("\u2022"), "", 107, 255);
  llWebKestrane = LinkLabel(ClientPanel, "llWebKestrane", QStringLiteral("kestrane.example"), KestraneUrl, 124, 255);
  for (QLabel* l : {llWebQuorbex, llSpace, llWebKestrane})
    connect(l, &QLabel::linkActivated, this, [this](const QString& ALink) { llWebQuorbexLinkClick(ALink); });

  FormCreate();
  FormResize();
}

void TAboutFrm::FormCreate() {
  stKernelVersion->setText(QStringLiteral("Kernel version: ") + QStr(VersionToString(TQBKernel::Version)));
  stFrontEndVersion->setText(QStringLiteral("Front end version: ") + QStr(VersionToString(FrontEndVersion())));
  // The link time is universal time; the date alone shows, in the user's short format.
  const double linked = GetLinkTimestamp();
  const QDate day = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(linked)));
  stBuildTime->setText(QStringLiteral("Build time: ") + QLocale::system().toString(day, QLocale::ShortFormat));
  for (QLabel* l : {stKernelVersion, stFrontEndVersion, stBuildTime}) l->adjustSize();
  // The wheel runs from the kernel's start, not from the box's opening.
  if (QuorbexMainForm && QuorbexMainForm->Kernel())
    SProgressIndicator->SetStartTime(QuorbexMainForm->Kernel()->StartTime());
  TSProgressIndicator* wheel = SProgressIndicator;
  TUx::RegisterCallback(wheel, [wheel] { wheel->SetAccentColor(TUx::CurrentTheme().ActiveCaptionColor); });
  new TWindowWatcher(this);
}

void TAboutFrm::FormResize() {
  const int32_t margin = DpiScale(Margin);
  const int32_t w = std::max(0, std::min(width() / 2, height()));
  SProgressIndicator->setGeometry(margin, margin, w, std::max(0, height() - 2 * margin));
  const int32_t left = margin + w + margin;
  ClientPanel->setGeometry(left, 0, std::max(0, width() - left), height());
  PlaceBottomRow();
}

// Anchored to the bottom as designed. The link texts are ours and may be wider than the designed places allow: the
// separator and the second link then follow the text before them at a small gap.
void TAboutFrm::PlaceBottomRow() {
  const int32_t h = ClientPanel->height();
  stCopyright->move(stCopyright->x(), h - DpiScale(DesignHeight - 225));
  const int32_t y = h - DpiScale(DesignHeight - 255);
  llWebQuorbex->move(DpiScale(16), y);
  const int32_t space = std::max(DpiScale(107), llWebQuorbex->geometry().right() + 1 + DpiScale(4));
  llSpace->move(space, y);
  const int32_t kestrane = std::max(DpiScale(124), llSpace->geometry().right() + 1 + DpiScale(4));
  llWebKestrane->move(kestrane, y);
}

void TAboutFrm::resizeEvent(QResizeEvent* AEvent) {
  QDialog::resizeEvent(AEvent);
  FormResize();
}

void TAboutFrm::llWebQuorbexLinkClick(const QString& ALink) {
  // Only addresses; the shell's answer is not examined.
  if (IsURL(FromQStr(ALink))) OpenUrl(ALink);
}

void ShowAboutBox(QWidget* AOwner) {
  auto* box = new TAboutFrm(AOwner);
  struct TFree {
    TAboutFrm* Box;
    ~TFree() { delete Box; }
  } owned{box};
  ShowModal(*box);
}
