// The view state an editor control parks in a document it keeps for later, with the colouring engine's cache.
#pragma once

#include <cstdint>
#include <memory>

#include "QBGeometry.h"
#include "QBString.h"

class TEditorState {
 public:
  TEditorState() = default;
  TEditorState(const TEditorState&) = delete;
  TEditorState& operator=(const TEditorState&) = delete;

  bool Valid = false;
  // Class name of the formatting processor that was attached.
  String FormattingProcessor;
  TPoint ScrollPos;
  bool MultiSize = false;
  bool Overwrite = false;
  bool HiddenChrs = false;
  bool RulerVisible = true;
  int32_t ZoomLevel = 100;

  // The processor's cache block, owned by the state (allocated with new[]); no block means length 0.
  uint8_t* FPCache() const { return FFPCache.get(); }
  int32_t FPCacheLen() const { return FFPCacheLen; }
  // Takes over a block (null for none), releasing the earlier one.
  void SetFPCache(uint8_t* ABlock, int32_t ALen);
  void ClearFPCache() { SetFPCache(nullptr, 0); }

 private:
  std::unique_ptr<uint8_t[]> FFPCache;
  int32_t FFPCacheLen = 0;
};
