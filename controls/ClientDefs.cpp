// The client definitions: the client exception's routines on Qt and the X keyboard state.
#include "ClientDefs.h"

#include <QApplication>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "QBModalLevel.h"
#include "TaskDialog.h"
#include "UxPanel.h"

// Last: Xlib defines macros (None, Bool, Status) that other headers use as names.
#include <X11/Xlib.h>
#include <X11/keysym.h>

// Independent helpers, a few of which build on each other. Pixel scaling goes through MulDiv, with
// the screen's resolution when none is given. A key query is split between Qt's modifier state and
// a lookup from virtual key to X key symbol, to keycode, to a bit in the server's key map. Focus
// cycling walks the areas as a ring, and the modal run pairs each raise of the level with a
// lowering. The thread guard lets a call pass while no application object exists, as there is no
// GUI thread to compare with yet.
void RequireMainThread() {
  if (qApp && QThread::currentThread() != qApp->thread())
    throw Exception(u"This facility can only be used from the main thread.");
}

void RestartTimer(QTimer* ATimer) {
  if (!ATimer) return;
  ATimer->stop();
  // Without an argument the timer keeps the interval it was last given.
  ATimer->start();
}

int32_t MulDiv(int32_t A, int32_t B, int32_t C) {
  if (C == 0) return -1;
  // The product of two 32-bit values is at most 2^62 in size, so it cannot overflow here.
  const int64_t p = static_cast<int64_t>(A) * B;
  // Division truncates toward zero and the remainder takes the product's sign. For -7 × 1 / 2, q
  // is -3 and r is -1; twice 1 reaches 2, so the result moves away from zero to -4. The direction
  // comes from the signs of p and C because q may be 0, as in -1 × 1 / 2, which gives -1.
  const int64_t q = p / C, r = p % C;
  int64_t result = q;
  // Round half away from zero: compare twice the remainder with the divisor.
  if (2 * std::abs(r) >= std::abs(static_cast<int64_t>(C))) result += ((p < 0) != (C < 0)) ? -1 : 1;
  // Reached for example by INT32_MIN × 1 / -1, which is 2^31 and one too large.
  if (result < INT32_MIN || result > INT32_MAX) return -1;
  return static_cast<int32_t>(result);
}

int32_t ScreenPixelsPerInch() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? static_cast<int32_t>(std::lround(screen->logicalDotsPerInch())) : 96;
}

int32_t DpiScale(int32_t AValue) { return DpiScale(AValue, ScreenPixelsPerInch()); }

// 33 pixels at 144 per inch are 4752 / 96 = 49.5, which becomes 50.
int32_t DpiScale(int32_t AValue, int32_t APixelsPerInch) { return MulDiv(AValue, APixelsPerInch, 96); }

namespace {
bool CanFocus(const QWidget* W) { return W && W->isVisible() && W->isEnabled(); }

bool Contains(const QWidget* AArea, const QWidget* AControl) {
  return AArea && AControl && (AArea == AControl || AArea->isAncestorOf(AControl));
}

// The first control inside AArea in the form's tab order that is a tab stop and can take the focus.
QWidget* FirstTabStopIn(QWidget* AForm, QWidget* AArea) {
  // The focus chain is a ring, so the walk ends on coming back to the form. The area itself does
  // not count, as a widget is not its own ancestor.
  for (QWidget* w = AForm->nextInFocusChain(); w && w != AForm; w = w->nextInFocusChain())
    if (AArea->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && CanFocus(w)) return w;
  return nullptr;
}
}  // namespace

void FocusNextPanel(QWidget* AForm, const std::vector<QWidget*>& AAreas) {
  const size_t n = AAreas.size();
  if (n == 0 || !AForm || !AForm->isVisible()) return;
  // The form's own record of its focused child, which it keeps even while its window is not the
  // active one.
  QWidget* active = AForm->focusWidget();
  if (active) {
    for (size_t i = 0; i < n; ++i) {
      if (!Contains(AAreas[i], active)) continue;
      // Tries every other area once, wrapping at the end: with n = 3 and i = 2 it visits 0, then
      // 1. Areas that are hidden or disabled are skipped.
      for (size_t k = 1; n >= 2 && k < n; ++k) {
        QWidget* target = AAreas[(i + k) % n];
        if (!CanFocus(target)) continue;
        if (qobject_cast<TUxPanel*>(target)) {
          // The panel's own first tab stop (a window docked into it joined the tab order elsewhere); a panel
          // without one is passed over.
          QWidget* next = FirstTabStopIn(AForm, target);
          if (!next) continue;
          next->setFocus(Qt::TabFocusReason);
        } else {
          target->setFocus(Qt::TabFocusReason);
        }
        return;
      }
    }
  }
  // Reached when no area holds the focus, and also when one does but no other could take it.
  if (CanFocus(AAreas[0])) AAreas[0]->setFocus(Qt::TabFocusReason);
}

String StripChars(StringView AText) {
  // The table must stay in ascending order for the binary search: the codes 0 to 31, then the nine
  // characters by code. A new character needs its sorted place and a larger array size.
  static constexpr std::array<char16_t, 41> invalid = [] {
    std::array<char16_t, 41> a{};
    for (char16_t c = 0; c < 32; ++c) a[c] = c;
    const char16_t rest[] = {u'"', u'*', u'/', u':', u'<', u'>', u'?', u'\\', u'|'};
    for (size_t i = 0; i < 9; ++i) a[32 + i] = rest[i];
    return a;
  }();
  String r;
  r.reserve(AText.size());
  for (char16_t c : AText)
    if (!std::binary_search(invalid.begin(), invalid.end(), c)) r += c;
  // "a:b?.txt" becomes "ab.txt"; a text made only of such characters becomes empty.
  return r;
}

namespace {
// The X key symbol of a virtual-key code; 0 for a code without one.
KeySym VirtualKeySym(int32_t AVirtualKey) {
  // The lower-case symbols are consecutive, so 'C' gives XK_a + 2, which is XK_c. The symbol only
  // serves to find the key, so the state of Shift does not matter.
  if (AVirtualKey >= 'A' && AVirtualKey <= 'Z') return XK_a + (AVirtualKey - 'A');
  if (AVirtualKey >= '0' && AVirtualKey <= '9') return XK_0 + (AVirtualKey - '0');
  if (AVirtualKey >= 0x70 && AVirtualKey <= 0x7B) return XK_F1 + (AVirtualKey - 0x70);  // F1..F12
  switch (AVirtualKey) {
    case 0x08: return XK_BackSpace;
    case 0x09: return XK_Tab;
    case 0x0D: return XK_Return;
    case 0x13: return XK_Pause;
    case 0x1B: return XK_Escape;
    case 0x20: return XK_space;
    case 0x21: return XK_Prior;
    case 0x22: return XK_Next;
    case 0x23: return XK_End;
    case 0x24: return XK_Home;
    case 0x25: return XK_Left;
    case 0x26: return XK_Up;
    case 0x27: return XK_Right;
    case 0x28: return XK_Down;
    case 0x2D: return XK_Insert;
    case 0x2E: return XK_Delete;
    case 0xA0: return XK_Shift_L;
    case 0xA1: return XK_Shift_R;
    case 0xA2: return XK_Control_L;
    case 0xA3: return XK_Control_R;
    case 0xA4: return XK_Alt_L;
    case 0xA5: return XK_Alt_R;
    default: return 0;
  }
}

bool XKeyDown(int32_t AVirtualKey) {
  // Null when Qt runs on a platform other than X11, and then the key counts as up.
  const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  const KeySym sym = VirtualKeySym(AVirtualKey);
  if (!display || !sym) return false;
  const KeyCode code = XKeysymToKeycode(display, sym);
  // Keycode 0 means that no key of the current keyboard carries the symbol.
  if (!code) return false;
  char keys[32] = {};
  XQueryKeymap(display, keys);
  // The map holds one bit per keycode, 256 in 32 bytes. Keycode 38 is bit 6 of byte 4.
  return (keys[code / 8] >> (code % 8)) & 1;
}
}  // namespace

bool IsKeyDown(int32_t AVirtualKey) {
  switch (AVirtualKey) {
    // Asks for the state at this moment, not the one at the last event handled; either Shift key
    // counts.
    case VK_SHIFT: return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
    case VK_CONTROL: return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
    case VK_MENU: return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
    default: return XKeyDown(AVirtualKey);
  }
}

bool ExecuteModal(TTaskDialog& ADialog) {
  // Outside the try, so that the level is lowered only after it was raised.
  ModalStarted();
  try {
    const bool r = ADialog.Execute();
    ModalFinished();
    return r;
  } catch (...) {
    ModalFinished();
    throw;
  }
}
