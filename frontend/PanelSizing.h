// The table of the main window's resizable parts (the sidebar's width, the identifier and task panels' heights):
// each entry's divider and panel, its saved size, its automatic size and whether it is sized by hand, with the
// operations on an entry's index; the widgets are reached through a view, so the table runs without them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

using TResizeMode = int32_t;

struct TResizeModeDataItem {
  QWidget* Splitter = nullptr;  // the divider; not owned
  QWidget* Panel = nullptr;     // the part whose size changes; not owned
  int32_t SavedSize = 0;
  std::function<int32_t()> DefSize;  // the automatic size, measured when asked
  bool Manual = false;
};
using TResizeModeData = std::vector<TResizeModeDataItem>;

// What the table needs of the widgets.
class IResizeView {
 public:
  virtual ~IResizeView() = default;
  // The divider lies across the window's height (the panel's height changes).
  virtual bool IsVerticalSplitter(const QWidget* ASplitter) const = 0;
  // The control and every parent up to its window are visible.
  virtual bool IsControlShown(const QWidget* AControl) const = 0;
  virtual int32_t ControlSize(const QWidget* APanel, bool AVertical) const = 0;
  virtual void SetControlSize(QWidget* APanel, bool AVertical, int32_t AValue) = 0;
  // The divider's thickness across its length.
  virtual int32_t SplitterThickness(const QWidget* ASplitter, bool AVertical) const = 0;
  virtual int32_t ClientWidth() const = 0;
  virtual int32_t ClientHeight() const = 0;
  virtual int32_t Scale(int32_t APixels) const = 0;  // 96 pixels per inch to the screen's
  virtual void InvalidateSplitter(QWidget* ASplitter) = 0;
};

// The size limits: a value below the lower bound becomes it, otherwise one above the upper bound becomes that
// (so an upper bound below the lower one wins for values at or above the lower).
int32_t ClampSize(int32_t AValue, int32_t ALower, int32_t AUpper);

enum class TResizeKey { Left, Up, Right, Down, Other };

class TResizeModeTable {
 public:
  TResizeModeTable(TResizeModeData& AData, IResizeView& AView) : FData(AData), FView(AView) {}

  int32_t Count() const { return static_cast<int32_t>(FData.size()); }
  // Raises "Invalid resize mode value: %d" outside 0 … Count − 1.
  TResizeModeDataItem& Item(TResizeMode AMode) const;
  bool IsVertical(TResizeMode AMode) const;
  int32_t Size(TResizeMode AMode) const;
  void SetSize(TResizeMode AMode, int32_t AValue);
  int32_t DefaultSize(TResizeMode AMode) const;
  void SetSavedSize(TResizeMode AMode, int32_t AValue);
  void SaveSize(TResizeMode AMode);
  // Off again: the default size at once.
  void SetManual(TResizeMode AMode, bool AValue);
  void RestoreSavedSize(TResizeMode AMode);
  int32_t StepSize(TResizeMode AMode) const;
  // +1 for the arrow that moves the divider into the panel (Left on the sidebar, Up on a lower panel), −1 for the
  // opposite one, 0 for any other key.
  int32_t KeySign(TResizeMode AMode, TResizeKey AKey) const;
  bool IsShown(TResizeMode AMode) const;
  bool IsValid(TResizeMode AMode) const;
  bool IsAssigned(TResizeMode AMode) const;
  // The next valid entry after AMode, cyclically (0 at the latest).
  TResizeMode Next(TResizeMode AMode) const;
  TResizeMode FromSplitter(const QWidget* ASplitter) const;
  // Every shown entry, in order: its saved size when sized by hand, else its default size.
  void ApplySizes();
  void SaveSizes();
  void InvalidateSplitters();

 private:
  TResizeModeData& FData;
  IResizeView& FView;
};
