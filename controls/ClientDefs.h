// What the front end's windows and the kernel's GUI-side commands share: the client exception and small GUI
// routines (main-thread guard, timer restart, pixel scaling, focus cycling, file-name cleaning, key state, modal
// execution of a task dialog).
#pragma once

#include <cstdint>
#include <vector>

#include "QBException.h"
#include "QBString.h"

class QTimer;
class QWidget;
class TTaskDialog;

// EClientException, the errors the front end raises for the user to read, is declared with the platform's
// exceptions, so that the front end's Qt-free units raise it too.

// Raises Exception "This facility can only be used from the main thread." off the GUI thread.
void RequireMainThread();
// Null: nothing. Otherwise the timer's interval starts anew now (a stopped timer is started).
void RestartTimer(QTimer* ATimer);
// A × B / C with a 64-bit product, rounded to the nearest integer, halves away from zero; -1 when C is 0 or the
// result does not fit.
int32_t MulDiv(int32_t A, int32_t B, int32_t C);
// The screen's logical pixels per inch (96 without a screen).
int32_t ScreenPixelsPerInch();
// A pixel size written for 96 pixels per inch, at the screen's (or the given) pixels per inch.
int32_t DpiScale(int32_t AValue);
int32_t DpiScale(int32_t AValue, int32_t APixelsPerInch);
// Moves the focus to the next area after the one that holds it (a themed panel passes it to its first tab stop);
// area 0 when none holds it.
void FocusNextPanel(QWidget* AForm, const std::vector<QWidget*>& AAreas);
// The text without the code units that file names cannot hold (controls, " * / : < > ? \ |).
String StripChars(StringView AText);

constexpr int32_t VK_SHIFT = 0x10;
constexpr int32_t VK_CONTROL = 0x11;
constexpr int32_t VK_MENU = 0x12;
// Whether the key of the virtual-key code is down now. Shift, Ctrl and Alt come from Qt's keyboard query, other
// keys from the X server's keyboard state; without an X display they are never down.
bool IsKeyDown(int32_t AVirtualKey);
// Runs the dialog with the modal level raised (and lowered again, also when it raises); its result.
bool ExecuteModal(TTaskDialog& ADialog);
