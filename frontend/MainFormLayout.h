// The main window's layouts and panel sizing: the widgets as the resizable parts' table sees them (the sidebar in
// the console splitter, the lower panels in the sidebar's splitter, the three splitter handles as the dividers).
#pragma once

#include <QEvent>

#include "PanelSizing.h"

class TQuorbexMainForm;

class TMainFormResizeView : public IResizeView {
 public:
  explicit TMainFormResizeView(TQuorbexMainForm& AForm) : FForm(AForm) {}
  bool IsVerticalSplitter(const QWidget* ASplitter) const override;
  bool IsControlShown(const QWidget* AControl) const override;
  int32_t ControlSize(const QWidget* APanel, bool AVertical) const override;
  void SetControlSize(QWidget* APanel, bool AVertical, int32_t AValue) override;
  int32_t SplitterThickness(const QWidget* ASplitter, bool AVertical) const override;
  int32_t ClientWidth() const override;
  int32_t ClientHeight() const override;
  int32_t Scale(int32_t APixels) const override;
  void InvalidateSplitter(QWidget* ASplitter) override;

 private:
  TQuorbexMainForm& FForm;
};

// The layout change, posted to the window with the mode's raw value.
class TGUIModeEvent : public QEvent {
 public:
  static constexpr QEvent::Type EventType = static_cast<QEvent::Type>(QEvent::User + 2);
  explicit TGUIModeEvent(int32_t AMode) : QEvent(EventType), Mode(AMode) {}
  const int32_t Mode;
};
