// TTextEditor: scripts of editor commands, run with a counter, abortable with Esc and recorded as one undo step.
#include <QApplication>
#include <QGuiApplication>

#include "TextEditor.h"

// X11 last: its macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/keysym.h>

void TTextEditor::RunScript(const TEditorScript& AScript, int32_t AIterations, int32_t ACounterInit,
                            int32_t ACounterInc) {
  if (FScriptRunning) return;
  TypeTimerEnd();
  AddNotification(7);
  FScriptRunning = true;
  UpdateCursor();
  FAbortScript = false;
  FScriptCounter = ACounterInit;
  auto finish = [this] {
    FScriptRunning = false;
    RemoveNotification(7);
    UpdateCursor();
    FTypeTimer->SetEnabled(false);
    AddUndoStep(FAbortScript ? u"Script partially executed before being aborted" : u"Script executed");
  };
  auto value = [this](const TScriptParam& P) -> intptr_t {
    return P.ParamType == ptCommand ? EditorCommand(P.ParamValue, 0, 0, 0, 0) : P.ParamValue;
  };
  try {
    for (int32_t pass = 0; pass < AIterations && !FAbortScript; ++pass) {
      for (const TEditorCommand& c : AScript) {
        const intptr_t p2 = value(c.Param2), p3 = value(c.Param3), p4 = value(c.Param4), p1 = value(c.Param1);
        EditorCommand(c.Verb, p1, p2, p3, p4);
        QApplication::processEvents();
        if (EscapeKeyDown() && QGuiApplication::applicationState() == Qt::ApplicationActive) FAbortScript = true;
        if (FAbortScript) break;
      }
      if (!FAbortScript) FScriptCounter += ACounterInc;
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

// The key's state from the X server's keymap, so a held Esc is seen while the script keeps the event loop busy.
bool TTextEditor::EscapeKeyDown() const {
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->display()) return false;
  Display* display = x11->display();
  const KeyCode code = XKeysymToKeycode(display, XK_Escape);
  if (code == 0) return false;
  char keys[32];
  XQueryKeymap(display, keys);
  return (keys[code / 8] >> (code % 8)) & 1;
}
