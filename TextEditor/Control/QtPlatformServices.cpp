// The platform's GUI interfaces on Qt: QClipboard, QTimer, QFileDialog, QApplication::beep and the X11 lock keys.
#include "QtPlatformServices.h"

#include <algorithm>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QClipboard>
#include <QFileDialog>
#include <QMimeData>
#include <QThread>
#include <QtGui/qguiapplication_platform.h>

#include <cstring>
#include <memory>

#include "QBClipboard.h"
#include "QBClipboardBitmap.h"
#include "QBClipboardText.h"
#include "QBKeyboard.h"
#include "QBSaveDialog.h"
#include "TextClipboard.h"
#include "ModalDialog.h"

// Last: Xlib defines macros (None, Bool, Status) that other headers use as names.
#include <X11/XKBlib.h>

// The callback without arguments is wrapped in a lambda that drops the timer argument, and an
// empty AOnTimer leaves OnTimer unset. The constructor sets the interval but does not start the
// timer. OnTimer is tested at every timeout, so it may be replaced or cleared while the timer
// runs.
TQtTimer::TQtTimer(uint32_t AIntervalMs, std::function<void()> AOnTimer) {
  if (AOnTimer) OnTimer = [f = std::move(AOnTimer)](TTimer*) { f(); };
  SetInterval(AIntervalMs);
  QObject::connect(&FTimer, &QTimer::timeout, [this] { if (OnTimer) OnTimer(this); });
}

void TQtTimer::SetInterval(uint32_t AIntervalMs) {
  // QTimer keeps int milliseconds; longer intervals than it can hold are its longest.
  FInterval = AIntervalMs;
  // An interval of 3000000000 stays as given in FInterval, while QTimer gets 2147483647; a plain
  // cast would turn it into a negative number.
  FTimer.setInterval(static_cast<int>(std::min<uint32_t>(AIntervalMs, INT32_MAX)));
}

void TQtTimer::SetEnabled(bool AValue) {
  // QTimer::start on a running timer restarts it, so enabling twice begins the current interval
  // anew.
  if (AValue) FTimer.start();
  else FTimer.stop();
}

namespace {
// Runs F on the GUI thread (QClipboard lives there), waiting for it when called from another thread.
template <typename F>
void OnGuiThread(F&& f) {
  // The direct call is needed on the GUI thread itself, since a blocking queued call to one's own
  // thread deadlocks. Because the other branch waits, callers can capture their locals by
  // reference. That wait ends only if the GUI thread's event loop is running.
  if (!qApp || QThread::currentThread() == qApp->thread()) f();
  else QMetaObject::invokeMethod(qApp, std::forward<F>(f), Qt::BlockingQueuedConnection);
}

QString FormatMime(uint32_t AFormat) {
  // SetData and GetData both name a format through this function, so what one stores the other
  // finds. The decimal number at the end keeps other formats apart. CF_UNICODETEXT never gets
  // here, as both callers handle it first.
  switch (AFormat) {
    case CF_BITMAP: return QStringLiteral("image/bmp");
    case CF_WAVE: return QStringLiteral("audio/wav");
    default: return QStringLiteral("application/x-quorbex-format-%1").arg(AFormat);
  }
}

QString BlockText(const std::vector<uint8_t>& ABlock) {
  // Halving the size drops an odd last byte. The bytes are copied because a byte block need not be
  // aligned for char16_t.
  std::u16string s(ABlock.size() / 2, u'\0');
  if (!s.empty()) std::memcpy(s.data(), ABlock.data(), s.size() * 2);
  // The text ends at the first zero unit: 41 00 42 00 00 00 gives three units and is cut to "AB".
  // A block without a zero is kept whole, because c_str supplies the terminator.
  s.resize(std::char_traits<char16_t>::length(s.c_str()));
  return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

// Blocks in the platform's formats on the system clipboard; Unicode text travels as plain text.
class TQtClipboard final : public IClipboard {
 public:
  void SetData(uint32_t AFormat, std::vector<uint8_t> ABlock) override {
    OnGuiThread([&] {
      auto* mime = new QMimeData();
      if (AFormat == CF_UNICODETEXT) mime->setText(BlockText(ABlock));
      else mime->setData(FormatMime(AFormat), QByteArray(reinterpret_cast<const char*>(ABlock.data()),
                                                         static_cast<qsizetype>(ABlock.size())));
      // Most programs paste only PNG pictures: a bitmap is offered as PNG too.
      if (AFormat == CF_BITMAP) {
        QImage image;
        // A block that does not load as a BMP file is still offered under its own format, just
        // without the PNG.
        if (image.loadFromData(mime->data(FormatMime(AFormat)), "BMP")) {
          QByteArray png;
          QBuffer buffer(&png);
          buffer.open(QIODevice::WriteOnly);
          if (image.save(&buffer, "PNG")) mime->setData(QStringLiteral("image/png"), png);
        }
      }
      // The clipboard takes ownership of mime and replaces its whole contents, so the PNG has to
      // be added before this and a second SetData discards the first one's format.
      QApplication::clipboard()->setMimeData(mime);
    });
  }
  bool GetData(uint32_t AFormat, std::vector<uint8_t>& ABlock) const override {
    // Set only after ABlock is filled, so a false result leaves the caller's block untouched.
    bool found = false;
    OnGuiThread([&] {
      const QMimeData* mime = QApplication::clipboard()->mimeData();
      if (!mime) return;
      if (AFormat == CF_UNICODETEXT) {
        if (!mime->hasText()) return;
        QString t = mime->text();
        // The block includes the terminating zero unit: "AB" gives 2 * (2 + 1) = 6 bytes, and an
        // empty text gives 2.
        ABlock.assign(reinterpret_cast<const uint8_t*>(t.utf16()),
                      reinterpret_cast<const uint8_t*>(t.utf16()) + 2 * (t.size() + 1));
        found = true;
      } else if (mime->hasFormat(FormatMime(AFormat))) {
        QByteArray b = mime->data(FormatMime(AFormat));
        ABlock.assign(b.begin(), b.end());
        found = true;
      } else if (AFormat == CF_BITMAP && mime->hasImage()) {
        // An image another program (or Qt itself) offers in its own form: handed on as a bitmap file.
        QByteArray b;
        QBuffer buffer(&b);
        buffer.open(QIODevice::WriteOnly);
        // Data that does not convert to a QImage gives a null image, whose save fails, so the
        // format counts as absent.
        if (!qvariant_cast<QImage>(mime->imageData()).convertToFormat(QImage::Format_ARGB32).save(&buffer, "BMP"))
          return;
        ABlock.assign(b.begin(), b.end());
        found = true;
      }
    });
    return found;
  }
};

class TQtTextClipboard final : public ITextClipboard {
 public:
  bool HasText() const override {
    bool r = false;
    OnGuiThread([&] { const QMimeData* m = QApplication::clipboard()->mimeData(); r = m && m->hasText(); });
    return r;
  }
  String GetText() const override {
    String r;
    OnGuiThread([&] { r = QApplication::clipboard()->text().toStdU16String(); });
    return r;
  }
  void SetText(StringView AText) override {
    // The length is passed along, so AText needs no terminator, and fromUtf16 copies the
    // characters before the view can go away.
    OnGuiThread([&] { QApplication::clipboard()->setText(QString::fromUtf16(AText.data(), AText.size())); });
  }
};

class TQtSaveDialog final : public ISaveDialog {
 public:
  // The two output parameters are written only after the user accepts with a file chosen; a
  // cancelled dialog leaves them as they were.
  bool Execute(const TSaveDialogRequest& ARequest, String& AFileName, int32_t& AFileTypeIndex) override {
    QStringList filters;
    // Qt separates the patterns of a filter by spaces, so a mask "*.txt;*.log" ends up as "(*.txt
    // *.log)" after the type's name.
    for (const TFileType& t : ARequest.FileTypes)
      filters << QString::fromStdU16String(t.Name) + " (" + QString::fromStdU16String(t.Mask).replace(';', ' ') +
                     ")";
    QFileDialog dialog(static_cast<QWidget*>(ARequest.Owner));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    QString ext = QString::fromStdU16String(ARequest.DefaultExtension);
    if (ext.startsWith('.')) ext.remove(0, 1);
    dialog.setDefaultSuffix(ext);
    dialog.selectFile(QString::fromStdU16String(ARequest.FileName));
    if (ShowModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    AFileName = dialog.selectedFiles().first().toStdU16String();
    // The type index counts from 1. A filter missing from the list gives -1 + 1 = 0, which the
    // next line raises to 1.
    AFileTypeIndex = static_cast<int32_t>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (AFileTypeIndex < 1) AFileTypeIndex = 1;
    return true;
  }
};

void QtBeep(uint32_t) { QApplication::beep(); }

// The X server's keyboard indicators; no lock key is toggled on other display servers.
bool X11KeyToggled(int32_t AVirtualKey) {
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->display()) return false;
  const char* name = AVirtualKey == VK_SCROLL ? "Scroll Lock" : AVirtualKey == VK_NUMLOCK ? "Num Lock"
                     : AVirtualKey == VK_CAPITAL ? "Caps Lock" : nullptr;
  if (!name) return false;
  // True asks only for an atom that already exists, so an indicator name unknown to the server
  // gives None instead of being created.
  Atom atom = XInternAtom(x11->display(), name, True);
  if (atom == None) return false;
  int index = 0;
  Bool on = False;
  if (!XkbGetNamedIndicator(x11->display(), atom, &index, &on, nullptr, nullptr)) return false;
  return on;
}

// SetTextClipboard and SetSaveDialog receive bare pointers, so these two keep the objects alive
// while they are registered. SetClipboard is handed its object outright.
std::unique_ptr<TQtTextClipboard> GTextClipboard;
std::unique_ptr<TQtSaveDialog> GSaveDialog;
}  // namespace

void InstallQtPlatformServices() {
  SetClipboard(std::make_unique<TQtClipboard>());
  GTextClipboard = std::make_unique<TQtTextClipboard>();
  SetTextClipboard(GTextClipboard.get());
  GSaveDialog = std::make_unique<TQtSaveDialog>();
  SetSaveDialog(GSaveDialog.get());
  SetBeepHook(QtBeep);
  // Without an X11 application the key source is left as it is.
  if (qApp && qApp->nativeInterface<QNativeInterface::QX11Application>()) SetKeyToggledSource(X11KeyToggled);
}

// Each bare pointer is unregistered before its object is freed, so no caller can reach a destroyed
// service.
void RemoveQtPlatformServices() {
  SetClipboard(nullptr);
  SetTextClipboard(nullptr);
  GTextClipboard.reset();
  SetSaveDialog(nullptr);
  GSaveDialog.reset();
  SetBeepHook(nullptr);
  SetKeyToggledSource(nullptr);
}
