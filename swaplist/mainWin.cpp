// The list file's place, the window's creation, saving, the close query, the status line and the folder link.
#include "mainWin.h"

#include <sys/stat.h>

#include <QCloseEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSessionManager>
#include <QStatusBar>

#include <filesystem>

#include "ApplicationEvents.h"
#include "QBException.h"
#include "QBFormat.h"
#include "QBKnownFolders.h"
#include "QBShellOpen.h"
#include "QtText.h"
#include "SwaplistApp.h"
#include "TextEditor.h"
#include "TextEncodings.h"
#include "TextFile.h"

String DataFileName;
String DataFolder;

String GetAppDataFolder() { return UserAppDataFolder(); }

String GetDataFileName() {
  const String folder = GetAppDataFolder();
  return folder.empty() ? String() : folder + u"/Kestrane/Swaplist/1.0/swaplist.dat";
}

namespace {

const char16_t* const InfoText =
    u"The following list of codes will be used in all comaptible Kestrane software (from 2016 or later) and other "
    u"compatible software. For example, if the code \"\\int\" has the replacement text \"\u222B\", then the typed "
    u"text \"\\int\" will be automatically replaced by \"\u222B\" in all compatible GUI controls.";

bool DirectoryExists(const String& APath) {
  struct stat st {};
  return !APath.empty() && ::stat(Utf16ToUtf8(APath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(const String& APath) {
  struct stat st {};
  return !APath.empty() && ::stat(Utf16ToUtf8(APath).c_str(), &st) == 0;
}

// A handler's exception goes to the application's error box here, not through Qt's own frames.
template <class F>
void Guarded(F AHandler) {
  try {
    AHandler();
  } catch (...) {
    ShowApplicationError(std::current_exception());
  }
}

// A font of a pixel height (the design's negative heights), given in points: the editor control sizes its cells
// from the point size.
QFont PixelFont(const char* AFamily, int APixels) {
  QFont f(QString::fromLatin1(AFamily));
  f.setPointSizeF(APixels * 72.0 / 96.0);
  return f;
}

QPushButton* NewButton(QWidget* AParent, const char* ACaption, const char16_t* AHint) {
  auto* b = new QPushButton(QString::fromLatin1(ACaption), AParent);
  // The hint goes to the status bar only (the application's hint), never into a tooltip.
  b->setStatusTip(QStr(AHint));
  b->setAutoDefault(false);
  b->setDefault(false);
  return b;
}

}  // namespace

std::function<bool(const String&, const String&)> TmainFrm::AskQuestion = [](const String& ACaption,
                                                                            const String& AText) {
  QMessageBox box(QMessageBox::Question, QStr(ACaption), QStr(AText), QMessageBox::Yes | QMessageBox::No,
                  QApplication::activeWindow());
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
};

std::function<void(const String&)> TmainFrm::OpenFolder = [](const String& AFolder) {
  // What the desktop makes of it is the desktop's; nothing is reported.
  ShellOpen(AFolder, u"");
};

TmainFrm::TmainFrm(QWidget* AParent) : QWidget(AParent) {
  setWindowTitle(QStr(SwaplistTitle));
  setFont(PixelFont("Segoe UI", 11));
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);

  lbInfo = new QLabel(QStr(InfoText), this);
  lbInfo->setWordWrap(true);
  lbInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  mList = new TTextEditor(this);
  mList->setObjectName(QStringLiteral("mList"));
  mList->SetFont(PixelFont("DejaVu Sans Mono", 11));
  mList->SetFallbackFonts({"Arial Unicode MS", "Lucida Sans Unicode", "DejaVu Sans Mono", "Consolas", "Segoe UI"});
  mList->SetCaretAfterEOL(false);
  mList->SetRulerFont(PixelFont("Tahoma", 11));
  mList->SetSwaplist(false);  // the list's own text is never replaced
  mList->OnSelChange = [this](void*) { mListSelChange(); };
  llFileName = new QLabel(this);
  llFileName->setTextFormat(Qt::RichText);
  llFileName->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  llFileName->setFocusPolicy(Qt::NoFocus);
  // The link carries its id as a fragment ("#dfn"); a link without one is of the URL kind.
  connect(llFileName, &QLabel::linkActivated, this, [this](const QString& ALink) {
    Guarded([&] { llFileNameLinkClick(ALink.startsWith(QLatin1Char('#')) ? ALink.mid(1) : QString()); });
  });
  btnApply = NewButton(this, "Apply", u"Saves the changes made to the list.");
  btnOk = NewButton(this, "OK", u"Saves the changes made to the list and closes this window.");
  btnCancel = NewButton(this, "Cancel", u"Closes this window without saving the changes made to the list.");
  connect(btnApply, &QPushButton::clicked, this, [this] { Guarded([this] { btnApplyClick(); }); });
  connect(btnOk, &QPushButton::clicked, this, [this] { Guarded([this] { btnOkClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { Guarded([this] { btnCancelClick(); }); });
  setTabOrder(btnApply, btnOk);
  setTabOrder(btnOk, btnCancel);
  setTabOrder(btnCancel, mList);
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setSizeGripEnabled(true);
  FPanel0 = new QLabel(StatusBar1);
  FPanel0->setFixedWidth(300);
  StatusBar1->addWidget(FPanel0);
  FEncodingNotice = new QLabel(QStringLiteral("Not valid UTF-8: kept byte for byte (Windows-1252)"), StatusBar1);
  FEncodingNotice->hide();
  StatusBar1->addPermanentWidget(FEncodingNotice);
  ApplicationEvents1 = new TApplicationEvents(this);
  ApplicationEvents1->OnHint = [this](TApplicationEvents&) { ApplicationEvents1Hint(); };

  // Client 600 × 450; the window's outer minimum 400 × 400 (without a frame the client's).
  resize(600, 450);
  setMinimumSize(400, 400);
  // The desktop's end of the session asks the same question; No refuses it.
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& AManager) {
    if (!AManager.allowsInteraction()) return;
    if (!FormCloseQuery()) AManager.cancel();
    AManager.release();
  });
  try {
    FormCreate();
  } catch (...) {
    // The window opens all the same, with what the steps before the failure did.
    ShowApplicationError(std::current_exception());
  }
}

void TmainFrm::FormCreate() {
  DataFileName = GetDataFileName();
  const size_t slash = DataFileName.rfind(u'/');
  DataFolder = slash == String::npos ? String() : DataFileName.substr(0, slash + 1);
  llFileName->setText(QStringLiteral("Data file location: <a href=\"#dfn\">%1</a>").arg(QStr(DataFolder).toHtmlEscaped()));
  if (!DirectoryExists(DataFolder)) {
    if (DataFolder.empty()) throw EInOutError(u"Unable to create directory");
    std::error_code ec;  // a failure shows up at the first save
    std::filesystem::create_directories(Utf16ToUtf8(DataFolder), ec);
  }
  const QStringList families = QFontDatabase::families();
  for (const char* name : {"DejaVu Sans Mono", "Lucida Sans Unicode", "Arial Unicode MS"}) {
    if (!families.contains(QString::fromLatin1(name), Qt::CaseInsensitive)) continue;
    QFont f = mList->Font();
    f.setFamily(QString::fromLatin1(name));
    mList->SetFont(f);
    break;
  }
  if (FileExists(DataFileName)) {
    try {
      mList->LoadFromFile(DataFileName, TEncoding::UTF8());
    } catch (...) {
      FListUnread = true;
      throw;
    }
    // Bytes that are no UTF-8 are kept as they are (and written back so); the user is told.
    FEncodingNotice->setVisible(mList->TextFile()->EncodingFallback);
  }
  mList->TextFile()->FileModified = false;
}

bool TmainFrm::Save() {
  // The empty list shown after a failed read must not replace the user's list unasked.
  if (FListUnread && FileExists(DataFileName) &&
      !(AskQuestion && AskQuestion(u"List Not Read",
                                   u"The list file could not be read when this window opened. Do you want to replace "
                                   u"it with the list shown here?")))
    return false;
  // Written to a temporary file in the folder and renamed over the list, so a write cut off keeps the old list;
  // a failure keeps the modified flag.
  mList->SaveToFile(DataFileName, false);
  mList->TextFile()->FileModified = false;
  FListUnread = false;
  return true;
}

void TmainFrm::btnApplyClick() { Save(); }

void TmainFrm::btnOkClick() {
  if (Save()) close();
}

void TmainFrm::btnCancelClick() { close(); }

bool TmainFrm::FormCloseQuery() {
  if (!mList->TextFile()->FileModified) return true;
  return AskQuestion && AskQuestion(u"List Changed", u"Do you want to exit and discard the changes made to the list?");
}

void TmainFrm::closeEvent(QCloseEvent* AEvent) {
  if (FormCloseQuery()) AEvent->accept();
  else AEvent->ignore();
}

void TmainFrm::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  // The designed bounds in a 600 × 450 client, kept at their distances from the anchored edges.
  const int w = width(), h = height(), dw = w - 600, dh = h - 450;
  lbInfo->setGeometry(8, 8, 584 + dw, 50);
  mList->setGeometry(8, 64, 584 + dw, 297 + dh);
  llFileName->adjustSize();
  llFileName->move(8, 367 + dh);
  btnApply->setGeometry(355 + dw, 392 + dh, 75, 25);
  btnOk->setGeometry(436 + dw, 392 + dh, 75, 25);
  btnCancel->setGeometry(517 + dw, 392 + dh, 75, 25);
  StatusBar1->setGeometry(0, h - 19, w, 19);
}

QString TmainFrm::StatusPanelText() const { return FPanel0->text(); }

QString TmainFrm::EncodingNotice() const {
  return FEncodingNotice->isVisibleTo(StatusBar1) ? FEncodingNotice->text() : QString();
}

void TmainFrm::ApplicationEvents1Hint() {
  const QString hint = TApplicationEvents::Hint();
  FSimplePanel = !hint.isEmpty();
  FSimpleText = hint;
  // Simple mode: the hint over the whole bar, panel 0 hidden but kept up to date.
  FPanel0->setVisible(!FSimplePanel);
  if (FSimplePanel) StatusBar1->showMessage(hint);
  else StatusBar1->clearMessage();
}

void TmainFrm::mListSelChange() {
  FPanel0->setText(QStr(Format(u"Line %d of %d.", mList->CaretPos().Y + 1, mList->LineCount())));
}

void TmainFrm::llFileNameLinkClick(const QString& ALink) {
  if (ALink != QLatin1String("dfn")) return;
  if (OpenFolder) OpenFolder(DataFolder);
}
