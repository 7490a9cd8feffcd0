// The open text-buffer windows of the main window, by buffer name: a window per buffer that receives a line,
// opened with the buffer's whole text and fed line by line; emptied and closed with its buffer.
#pragma once

#include <functional>
#include <map>

#include "QBString.h"

// One buffer's window as the dictionary drives it.
class ITextBufferView {
 public:
  virtual ~ITextBufferView() = default;
  virtual void AddLine(const String& AText) = 0;
  virtual void Clear() = 0;
  // Closes and destroys the window; its close handler runs, as for a close by the user.
  virtual void Close() = 0;
};

// The buffer's text without its trailing characters below code 33, so the last line is its last non-blank text.
String TrimBufferText(const String& AText);

class TTextBufferWindows {
 public:
  // The kernel's whole text of a buffer: every line followed by CR LF; raises for an unknown buffer.
  using TReadBuffer = std::function<String(const String& ABufferName)>;
  // Creates and shows a window captioned with the name and holding the text; the window stays the caller's.
  using TOpenWindow = std::function<ITextBufferView*(const String& ABufferName, const String& AText)>;

  TTextBufferWindows(TReadBuffer AReadBuffer, TOpenWindow AOpenWindow)
      : FReadBuffer(std::move(AReadBuffer)), FOpenWindow(std::move(AOpenWindow)) {}

  // A line the kernel has just appended to the buffer: the open window gets it; without one, a new window
  // shows the buffer's whole text, which already ends with the line.
  void Append(const String& ABufferName, const String& AText);
  // The kernel emptied the buffer: so is its window.
  void Cleared(const String& ABufferName);
  // The kernel removed the buffer: its window closes.
  void Removed(const String& ABufferName);
  // A window's close handler: the window is no longer listed.
  void WindowClosed(const String& ABufferName) { FWindows.erase(ABufferName); }

  // Names compare exactly, letter case included.
  ITextBufferView* Find(const String& ABufferName) const;
  size_t Count() const { return FWindows.size(); }

 private:
  TReadBuffer FReadBuffer;
  TOpenWindow FOpenWindow;
  std::map<String, ITextBufferView*> FWindows;
};
