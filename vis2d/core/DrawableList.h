// The ordered, owning list of a diagram's user objects: drawn and exported in order, by layer, reorderable.
#pragma once

#include <memory>
#include <vector>

#include "Drawable.h"

class TDrawableList : public TDrawable {
 public:
  TDrawableList(TDiagramHost* ACtl, TView2D* AView);
  ~TDrawableList() override;
  String ClassName() const override { return u"TDrawableList"; }

  int32_t ItemCount() const { return static_cast<int32_t>(FList.size()); }
  // Index outside 0 … ItemCount − 1: the list's index-out-of-range error.
  TDrawable* GetItem(int32_t AIndex) const;
  // Replaces the item at AIndex and frees the old one.
  void SetItem(int32_t AIndex, std::unique_ptr<TDrawable> ADrawable);
  // -1 when the list does not hold it.
  int32_t IndexOf(const TDrawable* ADrawable) const;
  // Every insertion and removal fires OnChange; a nullptr is ignored.
  void Add(std::unique_ptr<TDrawable> ADrawable);
  // Frees the drawable when the list holds it.
  void Remove(TDrawable* ADrawable);
  void Clear();
  // One place towards the front or the back; nothing when not held; the index-out-of-range error at the end.
  void MoveUp(TDrawable* ADrawable);
  void MoveDown(TDrawable* ADrawable);

  // Every visible item in order.
  void Draw() override;
  void WriteSVG(TSVGBuilder& ABuilder) override;
  // Only the visible items whose BehindAxes equals ABehindAxes.
  void DrawLayer(bool ABehindAxes);
  void WriteSVGLayer(TSVGBuilder& ABuilder, bool ABehindAxes);

 private:
  std::vector<std::unique_ptr<TDrawable>> FList;
  [[noreturn]] static void RaiseIndexError();
  void Move(TDrawable* ADrawable, int32_t ADelta);
};
