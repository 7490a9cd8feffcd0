// TTextBufFrm: the small always-on-top, read-only window that shows one named output buffer.
#pragma once

#include <QWidget>

#include "TextBuffers.h"

class TTextEditor;

class TTextBufFrm : public QWidget, public ITextBufferView {
 public:
  // Captioned with the buffer's name, holding the text with the caret at its end; destroyed when closed.
  // AClosed runs from the close handler with the buffer's name.
  TTextBufFrm(QWidget* AOwner, const String& ABufferName, const String& ABufferText,
              std::function<void(const String&)> AClosed);

  const String& BufferName() const { return FBufferName; }
  TTextEditor* teBuffer = nullptr;

  void AddLine(const String& AText) override;
  void Clear() override;
  void Close() override { close(); }

 protected:
  void closeEvent(QCloseEvent* AEvent) override;

 private:
  String FBufferName;
  std::function<void(const String&)> FClosed;
};
