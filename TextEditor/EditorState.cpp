// The parked view state's cache block.
#include "EditorState.h"

void TEditorState::SetFPCache(uint8_t* ABlock, int32_t ALen) {
  FFPCache.reset(ABlock);
  FFPCacheLen = ABlock ? ALen : 0;
}
