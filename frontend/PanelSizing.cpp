// The resizable parts' table and its operations.
#include "PanelSizing.h"

#include "QBException.h"
#include "QBFormat.h"

// Looks up resizable parts by index and reads or changes their sizes through the view, never
// touching a widget directly. Item checks the index for the other methods, and IsVertical picks
// the axis that sizes, defaults, steps and keys refer to. Index 0 stands for no part, which is why
// the loops over the table start at 1.
int32_t ClampSize(int32_t AValue, int32_t ALower, int32_t AUpper) {
  if (AValue < ALower) return ALower;
  if (AValue > AUpper) return AUpper;
  return AValue;
}

TResizeModeDataItem& TResizeModeTable::Item(TResizeMode AMode) const {
  if (AMode < 0 || AMode >= Count()) throw Exception(Format(u"Invalid resize mode value: %d", AMode));
  return FData[static_cast<size_t>(AMode)];
}

bool TResizeModeTable::IsVertical(TResizeMode AMode) const {
  const TResizeModeDataItem& e = Item(AMode);
  return e.Splitter && FView.IsVerticalSplitter(e.Splitter);
}

int32_t TResizeModeTable::Size(TResizeMode AMode) const {
  const TResizeModeDataItem& e = Item(AMode);
  return e.Panel ? FView.ControlSize(e.Panel, IsVertical(AMode)) : 0;
}

void TResizeModeTable::SetSize(TResizeMode AMode, int32_t AValue) {
  const TResizeModeDataItem& e = Item(AMode);
  // An unchanged size is not set again, which spares the view a needless call.
  if (e.Panel && AValue != Size(AMode)) FView.SetControlSize(e.Panel, IsVertical(AMode), AValue);
}

int32_t TResizeModeTable::DefaultSize(TResizeMode AMode) const {
  const TResizeModeDataItem& e = Item(AMode);
  if (e.DefSize) return e.DefSize();
  // Without a measuring function the default is a quarter of the window along the axis: 800 pixels
  // give 200.
  return (IsVertical(AMode) ? FView.ClientHeight() : FView.ClientWidth()) / 4;
}

void TResizeModeTable::SetSavedSize(TResizeMode AMode, int32_t AValue) {
  TResizeModeDataItem& e = Item(AMode);
  if (e.Panel) e.SavedSize = AValue;
}

void TResizeModeTable::SaveSize(TResizeMode AMode) { SetSavedSize(AMode, Size(AMode)); }

void TResizeModeTable::SetManual(TResizeMode AMode, bool AValue) {
  TResizeModeDataItem& e = Item(AMode);
  if (!e.Panel) return;
  e.Manual = AValue;
  // Switching on changes only the flag; the size stays until ApplySizes next uses SavedSize.
  if (!AValue) SetSize(AMode, DefaultSize(AMode));
}

void TResizeModeTable::RestoreSavedSize(TResizeMode AMode) {
  const TResizeModeDataItem& e = Item(AMode);
  // Zero means nothing was saved, so the current size stays.
  if (e.SavedSize != 0) SetSize(AMode, e.SavedSize);
}

int32_t TResizeModeTable::StepSize(TResizeMode AMode) const {
  const TResizeModeDataItem& e = Item(AMode);
  // A key step is twice the divider's thickness, so 5 pixels give 10.
  return e.Splitter ? 2 * FView.SplitterThickness(e.Splitter, IsVertical(AMode)) : FView.Scale(8);
}

int32_t TResizeModeTable::KeySign(TResizeMode AMode, TResizeKey AKey) const {
  if (IsVertical(AMode)) return AKey == TResizeKey::Up ? 1 : AKey == TResizeKey::Down ? -1 : 0;
  return AKey == TResizeKey::Left ? 1 : AKey == TResizeKey::Right ? -1 : 0;
}

bool TResizeModeTable::IsShown(TResizeMode AMode) const {
  const TResizeModeDataItem& e = Item(AMode);
  return FView.IsControlShown(e.Splitter) && FView.IsControlShown(e.Panel);
}

bool TResizeModeTable::IsValid(TResizeMode AMode) const {
  // Called for its range check alone: index 0 would otherwise pass even in an empty table.
  Item(AMode);
  return AMode == 0 || IsShown(AMode);
}

bool TResizeModeTable::IsAssigned(TResizeMode AMode) const {
  const TResizeModeDataItem& e = Item(AMode);
  return AMode == 0 || (e.Splitter && e.Panel);
}

TResizeMode TResizeModeTable::Next(TResizeMode AMode) const {
  Item(AMode);
  // Ends at the latest at 0, which is always valid: with four entries and the last hidden, 2 goes
  // to 3 and then to 0.
  do AMode = (AMode + 1) % Count();
  while (!IsValid(AMode));
  return AMode;
}

TResizeMode TResizeModeTable::FromSplitter(const QWidget* ASplitter) const {
  for (TResizeMode m = 1; m < Count(); ++m)
    if (ASplitter && FData[static_cast<size_t>(m)].Splitter == ASplitter) return m;
  return 0;
}

void TResizeModeTable::ApplySizes() {
  // Defaults are measured one by one, so a later entry's default can depend on sizes already set
  // here.
  for (TResizeMode m = 1; m < Count(); ++m)
    if (IsShown(m)) SetSize(m, Item(m).Manual ? Item(m).SavedSize : DefaultSize(m));
}

void TResizeModeTable::SaveSizes() {
  for (TResizeMode m = 1; m < Count(); ++m)
    if (IsShown(m)) SaveSize(m);
}

void TResizeModeTable::InvalidateSplitters() {
  for (TResizeMode m = 1; m < Count(); ++m)
    if (QWidget* s = Item(m).Splitter) FView.InvalidateSplitter(s);
}
