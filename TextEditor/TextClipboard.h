// The clipboard's Unicode text as the document sees it; the front end installs the system one.
#pragma once

#include "QBString.h"

class ITextClipboard {
 public:
  virtual ~ITextClipboard() = default;
  virtual bool HasText() const = 0;
  // Empty when the clipboard holds no text.
  virtual String GetText() const = 0;
  virtual void SetText(StringView AText) = 0;
};

// Keeps the text in memory; nothing leaves the process.
class THeadlessTextClipboard : public ITextClipboard {
 public:
  bool HasText() const override { return FHasText; }
  String GetText() const override { return FText; }
  void SetText(StringView AText) override;
  void Clear();

 private:
  bool FHasText = false;
  String FText;
};

// The clipboard in use: the headless one until another is installed (null restores it).
ITextClipboard& TextClipboard();
void SetTextClipboard(ITextClipboard* AClipboard);
