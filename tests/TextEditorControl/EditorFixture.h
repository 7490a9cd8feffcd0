// Shared fixture of the editor control's tests: a shown control with known metrics and a focused window.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <memory>
#include <string>
#include <vector>

#include "TextEditor.h"

// Lets queued events (paints, timers) run.
inline void ProcessEvents() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

inline String U(const std::string& AUtf8) { return Utf8ToUtf16(AUtf8); }

class TEditorTest : public ::testing::Test {
 protected:
  std::unique_ptr<TTextEditor> Editor;

  void SetUp() override {
    Editor = std::make_unique<TTextEditor>();
    Editor->SetBorderType(btNone);
    Editor->SetErrorMessageOnReadOnlyError(false);
    Editor->resize(400, 200);
    Editor->show();
    ProcessEvents();
  }

  void TearDown() override { Editor.reset(); }

  // The document holds the lines; the caret at (0, 0).
  void Load(const std::vector<std::string>& ALines) {
    String text;
    for (size_t i = 0; i < ALines.size(); ++i) text += (i ? u"\r\n" : u"") + U(ALines[i]);
    Editor->TextFile()->SetPlainText(text);
    Editor->TextFile()->CaretPos().SetPoint(0, 0, false);
    ProcessEvents();
  }

  // A key pressed and released on the control; typed text as its key presses.
  void Key(int AKey, Qt::KeyboardModifiers AMods = Qt::NoModifier, const QString& AText = QString()) {
    QKeyEvent press(QEvent::KeyPress, AKey, AMods, AText);
    QKeyEvent release(QEvent::KeyRelease, AKey, AMods, AText);
    QApplication::sendEvent(Editor.get(), &press);
    QApplication::sendEvent(Editor.get(), &release);
  }
  void Type(const QString& AText) {
    for (QChar c : AText) Key(c.unicode() < 128 ? c.toUpper().unicode() : 0, Qt::NoModifier, QString(c));
  }

  void Focus() {
    Editor->activateWindow();
    Editor->setFocus(Qt::OtherFocusReason);
    ProcessEvents();
  }
};

// The comments of the editor's undo history from the oldest (an open typing group closed first).
inline std::vector<String> UndoComments(TTextEditor& AEditor) {
  AEditor.TypeTimerEnd();
  THistoryManager& h = AEditor.TextFile()->HistoryManager();
  std::vector<String> r;
  for (int32_t i = h.FirstItem(); i <= h.LastItem(); ++i) r.push_back(h.GetUndoData(i).Comment);
  return r;
}

// Lets events run for AMs milliseconds (timers fire).
inline void Wait(int AMs) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < AMs) QApplication::processEvents(QEventLoop::AllEvents, 10);
}
