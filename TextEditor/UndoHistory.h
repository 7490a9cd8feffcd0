// The document's version history of full snapshots, with undo, redo and its binary stream.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "CaretPos.h"
#include "QBDateTime.h"
#include "QBException.h"
#include "QBGeometry.h"
#include "QBString.h"
#include "TextStream.h"


// Holds the document's versions as complete snapshots of text, classes, caret, selection and
// bookmarks, so one item is enough to restore a state without replaying edits. The versions in use
// run from FFirstItem to FActualLength - 1, and FHistoryIndex marks the current one. CanUndo and
// CanRedo only compare that index with the two ends.
enum UNDONAMEID : int32_t { UID_UNKNOWN = 0, UID_TYPING = 1, UID_DELETE = 2, UID_DRAGDROP = 3, UID_CUT = 4, UID_PASTE = 5 };

QB_DECLARE_EXCEPTION(EHistoryStreamError, Exception)

// Indexes -1 (the owner's tracking bookmark) to 16; (-1, -1) marks an empty entry.
struct TBookmarkList {
  std::array<TPoint, 18> Points;
  // The offset puts index -1 in slot 0 and 16 in slot 17. std::array does not check the range
  // here, so the caller must keep to it.
  TPoint& operator[](int32_t Index) { return Points[static_cast<size_t>(Index + 1)]; }
  const TPoint& operator[](int32_t Index) const { return Points[static_cast<size_t>(Index + 1)]; }
};

struct TUndoDataItem {
  String Text;
  String Classes;
  TPoint CaretPos{};
  TPoint SelStartPos{};
  TSelectionType SelType = stLineBased;
  TDateTime Time = 0;
  String Comment;
  int32_t UID = UID_UNKNOWN;
  TBookmarkList Bookmarks{};
};

class THistoryManager {
 public:
  THistoryManager() { Clear(); }
  ~THistoryManager() { Clear(); }

  void Add(const TUndoDataItem& AUndoDataItem) { Add(TUndoDataItem(AUndoDataItem)); }
  // Taken over, not copied: a version of a long document is megabytes.
  void Add(TUndoDataItem&& AUndoDataItem);
  void Add(String AText, String AClasses, TPoint ACaretPos, TPoint ASelStartPos, TSelectionType ASelType,
           TDateTime ATime, const String& AComment, const TBookmarkList& ABookmarks, int32_t AUID);
  void Clear();
  bool CanUndo() const { return FFirstItem < FHistoryIndex; }
  bool Undo(TUndoDataItem& UndoData);
  // With FActualLength 5, index 3 can redo and index 4 cannot; the initial -1 and 0 give -1 < -1,
  // so no redo.
  bool CanRedo() const { return FHistoryIndex < FActualLength - 1; }
  bool Redo(TUndoDataItem& UndoData);
  bool GotoVersion(int32_t Index, TUndoDataItem& UndoData);
  // Returns a copy. The index counts from the vector's start, not from FirstItem(), and at()
  // throws std::out_of_range beyond its end.
  TUndoDataItem GetUndoData(int32_t Index) const { return FUndoData.at(static_cast<size_t>(Index)); }
  int64_t SizeOfItem(int32_t ItemIndex) const;

  int32_t Count() const { return FActualLength - FFirstItem; }
  int64_t Size() const { return FSize; }
  int32_t FirstItem() const { return FFirstItem; }
  int32_t LastItem() const { return FActualLength - 1; }
  int32_t HistoryIndex() const { return FHistoryIndex; }
  int64_t MaxSize() const { return FMaxSize; }
  void SetMaxSize(int64_t Value);

  void SaveToStream(TStream* AStream) const;
  void LoadFromStream(TStream* AStream);
  // The stream in a new block the caller frees with delete[].
  void CreateDataStream(uint8_t*& Data, uint64_t& Len) const;
  void LoadFromBuffer(const void* Data, uint64_t Len);

 private:
  std::vector<TUndoDataItem> FUndoData;
  int64_t FMaxSize = 536870912;
  int32_t FActualLength = 0;
  int64_t FSize = 0;
  int32_t FFirstItem = 0;
  int32_t FHistoryIndex = -1;

  void EnforceLimit();
};
