// The drawable list of a diagram.
#include "DrawableList.h"

#include <algorithm>
#include <utility>

// Keeps a diagram's drawables in a vector that owns them and whose order is the drawing and export
// order, so later items paint over earlier ones. Edits that free an item first take it out of the
// vector, then free it and call Changed last, so an OnChange handler finds the finished list. Draw
// and WriteSVG cover the visible items in one pass, while the layer versions need one call for
// each value of ABehindAxes.
TDrawableList::TDrawableList(TDiagramHost* ACtl, TView2D* AView) : TDrawable(ACtl, AView) {
  FOptionsFrmClass = u"TVis2D_ObjMgrFrm";
}

// Items are freed before the list's own registration goes.
TDrawableList::~TDrawableList() { FList.clear(); }

void TDrawableList::RaiseIndexError() { throw EArgumentOutOfRangeException(); }

TDrawable* TDrawableList::GetItem(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= ItemCount()) RaiseIndexError();
  return FList[static_cast<size_t>(AIndex)].get();
}

void TDrawableList::SetItem(int32_t AIndex, std::unique_ptr<TDrawable> ADrawable) {
  if (AIndex < 0 || AIndex >= ItemCount()) RaiseIndexError();
  // The old item is freed after the slot holds the new one, so the list never shows a freed object.
  std::unique_ptr<TDrawable> old = std::exchange(FList[static_cast<size_t>(AIndex)], std::move(ADrawable));
  old.reset();
  Changed();
}

int32_t TDrawableList::IndexOf(const TDrawable* ADrawable) const {
  const auto it = std::find_if(FList.begin(), FList.end(), [&](const auto& p) { return p.get() == ADrawable; });
  return it == FList.end() ? -1 : static_cast<int32_t>(it - FList.begin());
}

void TDrawableList::Add(std::unique_ptr<TDrawable> ADrawable) {
  if (!ADrawable) return;
  FList.push_back(std::move(ADrawable));
  Changed();
}

// ADrawable dangles once item.reset() has run, so the caller must not use it after a successful
// removal.
void TDrawableList::Remove(TDrawable* ADrawable) {
  const int32_t i = IndexOf(ADrawable);
  if (i < 0) return;
  std::unique_ptr<TDrawable> item = std::move(FList[static_cast<size_t>(i)]);
  FList.erase(FList.begin() + i);
  item.reset();
  Changed();
}

void TDrawableList::Clear() {
  if (FList.empty()) return;
  // The items move to a local first, so the list is already empty while their destructors run.
  std::vector<std::unique_ptr<TDrawable>> items = std::move(FList);
  FList.clear();
  items.clear();
  Changed();
}

// Swaps two slots. Moving the item at 0 by -1 gives j = -1 and raises before anything is swapped
// or reported.
void TDrawableList::Move(TDrawable* ADrawable, int32_t ADelta) {
  const int32_t i = IndexOf(ADrawable);
  if (i < 0) return;
  const int32_t j = i + ADelta;
  if (j < 0 || j >= ItemCount()) RaiseIndexError();
  std::swap(FList[static_cast<size_t>(i)], FList[static_cast<size_t>(j)]);
  Changed();
}

void TDrawableList::MoveUp(TDrawable* ADrawable) { Move(ADrawable, -1); }
void TDrawableList::MoveDown(TDrawable* ADrawable) { Move(ADrawable, 1); }

void TDrawableList::Draw() {
  for (const auto& item : FList)
    if (item->Visible()) item->Draw();
}

void TDrawableList::DrawLayer(bool ABehindAxes) {
  for (const auto& item : FList)
    if (item->Visible() && item->BehindAxes() == ABehindAxes) item->Draw();
}

void TDrawableList::WriteSVG(TSVGBuilder& ABuilder) {
  for (const auto& item : FList)
    if (item->Visible()) item->ExportSVG(ABuilder);
}

void TDrawableList::WriteSVGLayer(TSVGBuilder& ABuilder, bool ABehindAxes) {
  for (const auto& item : FList)
    if (item->Visible() && item->BehindAxes() == ABehindAxes) item->ExportSVG(ABuilder);
}
