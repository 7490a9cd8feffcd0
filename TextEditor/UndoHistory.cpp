// The version history: recording, discarding under the size limit, stepping and the "UNDO" stream.
#include "UndoHistory.h"

#include <cmath>
#include <cstring>
#include <ctime>

#include "QBFormat.h"

// ---- Recording ----

int64_t THistoryManager::SizeOfItem(int32_t ItemIndex) const {
  // The checked access raises an exception for an index outside the array.
  const TUndoDataItem& I = FUndoData.at(static_cast<size_t>(ItemIndex));
  // Two bytes for each UTF-16 unit plus a fixed part: 100 units of text and a comment of 5 count
  // as 2 * 105 + 168 = 378.
  return 2 * static_cast<int64_t>(I.Text.size() + I.Classes.size() + I.Comment.size()) + 168;
}

void THistoryManager::Add(TUndoDataItem&& AUndoDataItem) {
  // A current version lost to the limit has nothing left to append again.
  if (FHistoryIndex < FActualLength - 1 && FHistoryIndex >= FFirstItem) {
    // Editing after going back: the restored version becomes the newest again before the new one.
    TUndoDataItem Again = FUndoData[static_cast<size_t>(FHistoryIndex)];
    // Numbers shown to the user start at 1, indexes at 0.
    Again.Comment = Format(u"Reverted to version #%d from %s", FHistoryIndex + 1, DateTimeToStr(Again.Time));
    Again.Time = NowDateTime();
    Again.UID = UID_UNKNOWN;
    // The nested Add then finds the current version at the end, so it skips this branch and
    // recurses no further. With five versions and index 1 current, the copy becomes index 5 and
    // the new version index 6; the versions in between are kept.
    FHistoryIndex = FActualLength - 1;
    Add(std::move(Again));
  }
  // The array grows in steps of 1,024 slots, so its size may exceed FActualLength; slots from
  // there on hold no version.
  if (static_cast<size_t>(FActualLength) == FUndoData.size()) FUndoData.resize(FUndoData.size() + 1024);
  FUndoData[static_cast<size_t>(FActualLength)] = std::move(AUndoDataItem);
  // The size is taken from the slot, because the argument has just been moved from.
  FSize += SizeOfItem(FActualLength);
  ++FActualLength;
  ++FHistoryIndex;
  EnforceLimit();
}

void THistoryManager::Add(String AText, String AClasses, TPoint ACaretPos, TPoint ASelStartPos,
                          TSelectionType ASelType, TDateTime ATime, const String& AComment,
                          const TBookmarkList& ABookmarks, int32_t AUID) {
  TUndoDataItem I;
  I.Text = std::move(AText);
  I.Classes = std::move(AClasses);
  I.CaretPos = ACaretPos;
  I.SelStartPos = ASelStartPos;
  I.SelType = ASelType;
  I.Time = ATime;
  I.Comment = AComment;
  I.UID = AUID;
  I.Bookmarks = ABookmarks;
  Add(std::move(I));
}

void THistoryManager::EnforceLimit() {
  // The oldest versions go first. With a limit of 1,000 and two versions of 600 bytes, the first
  // gives up 432 and keeps its fixed 168, which leaves 768. A single version over the limit is
  // discarded as well.
  while (FMaxSize < FSize && FFirstItem < FActualLength) {
    TUndoDataItem& I = FUndoData[static_cast<size_t>(FFirstItem)];
    // The slot itself stays in the array, so its fixed part stays counted.
    FSize -= 2 * static_cast<int64_t>(I.Text.size() + I.Classes.size() + I.Comment.size());
    I.Text = String();
    I.Classes = String();
    I.Comment = String();
    I.CaretPos = TPoint{};
    I.SelStartPos = TPoint{};
    I.Time = 0;
    // Moving the start forward instead of erasing the slot keeps the indexes of later versions,
    // and the numbers in "Reverted to" comments, unchanged.
    ++FFirstItem;
  }
  // The limit is still exceeded although no live version is left: the fixed parts alone are too
  // much, as six emptied slots (1,008 bytes) are for a limit of 1,000.
  if (FMaxSize < FSize) {
    Clear();
    return;
  }
  // Lowering the limit may discard the current version: the oldest live one becomes current.
  if (FHistoryIndex < FFirstItem && FFirstItem < FActualLength) FHistoryIndex = FFirstItem;
}

void THistoryManager::SetMaxSize(int64_t Value) {
  if (Value == FMaxSize) return;
  FMaxSize = Value;
  EnforceLimit();
}

void THistoryManager::Clear() {
  FUndoData.clear();
  FUndoData.shrink_to_fit();
  FActualLength = 0;
  FSize = 0;
  FFirstItem = 0;
  // -1 stands for no current version; the Add that follows raises it to 0, the index of the first
  // slot. The size limit is kept.
  FHistoryIndex = -1;
}

// ---- Stepping ----

bool THistoryManager::Undo(TUndoDataItem& UndoData) {
  if (!CanUndo()) {
    // The caller's item is emptied on failure, so nothing from an earlier step remains in it.
    UndoData = TUndoDataItem();
    return false;
  }
  // The index moves first and the version is copied, not moved out, so that Redo can still reach
  // it.
  UndoData = FUndoData[static_cast<size_t>(--FHistoryIndex)];
  return true;
}

bool THistoryManager::Redo(TUndoDataItem& UndoData) {
  if (!CanRedo()) {
    UndoData = TUndoDataItem();
    return false;
  }
  UndoData = FUndoData[static_cast<size_t>(++FHistoryIndex)];
  return true;
}

bool THistoryManager::GotoVersion(int32_t Index, TUndoDataItem& UndoData) {
  // Discarded versions below FFirstItem cannot be reached, and going to the version that is
  // already current counts as a failure too.
  if (Index < FFirstItem || Index > FActualLength - 1 || Index == FHistoryIndex) {
    UndoData = TUndoDataItem();
    return false;
  }
  FHistoryIndex = Index;
  UndoData = FUndoData[static_cast<size_t>(Index)];
  return true;
}

// ---- Stream ----

namespace {

constexpr char UndoMagic[4] = {'U', 'N', 'D', 'O'};
// A marker before each version reveals lengths that have led the reader to the wrong place.
constexpr char ItemMagic[4] = {'I', 'T', 'E', 'M'};

[[noreturn]] void InvalidStream() { throw EHistoryStreamError(u"THistoryManager.LoadFromStream: Invalid stream."); }

void PutI32(TStream& S, int32_t V) {
  uint8_t B[4];
  for (int i = 0; i < 4; ++i) B[i] = static_cast<uint8_t>(static_cast<uint32_t>(V) >> (8 * i));
  S.WriteBuffer(B, 4);
}

int32_t GetI32(TStream& S) {
  uint8_t B[4];
  S.ReadBuffer(B, 4);
  return static_cast<int32_t>(B[0] | (B[1] << 8) | (B[2] << 16) | (static_cast<uint32_t>(B[3]) << 24));
}

void PutStr(TStream& S, const String& V) {
  // The length counts UTF-16 units, not bytes: "ab" is stored as 2 and then four bytes.
  PutI32(S, static_cast<int32_t>(V.size()));
  for (char16_t c : V) {
    const uint8_t B[2] = {static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>(c >> 8)};
    S.WriteBuffer(B, 2);
  }
}

String GetStr(TStream& S) {
  const int32_t Len = GetI32(S);
  // A damaged length must not ask for more memory than the stream could hold.
  if (Len < 0 || static_cast<uint64_t>(Len) * 2 > S.Remaining()) InvalidStream();
  std::vector<uint8_t> B(static_cast<size_t>(Len) * 2);
  S.ReadBuffer(B.data(), B.size());
  String R(static_cast<size_t>(Len), u'\0');
  for (size_t i = 0; i < R.size(); ++i) R[i] = static_cast<char16_t>(B[2 * i] | (B[2 * i + 1] << 8));
  return R;
}

void PutPoint(TStream& S, TPoint P) {
  PutI32(S, P.X);
  PutI32(S, P.Y);
}

TPoint GetPoint(TStream& S) {
  TPoint P;
  P.X = GetI32(S);
  P.Y = GetI32(S);
  return P;
}

// Smallest stored version: marker, three lengths, two points, type, time, UID, bookmarks.
constexpr uint64_t MinItemBytes = 4 + 4 + 4 + 8 + 8 + 1 + 8 + 4 + 4 + 144;

}  // namespace

void THistoryManager::SaveToStream(TStream* AStream) const {
  if (!AStream) throw EHistoryStreamError(u"THistoryManager.SaveToStream: Stream is unassigned.");
  TStream& S = *AStream;
  S.WriteBuffer(UndoMagic, 4);
  // Discarded versions are left out, so count and current index are both taken relative to
  // FFirstItem: with first 3, length 10 and current 7, the stream says 7 versions and index 4.
  PutI32(S, FActualLength - FFirstItem);
  PutI32(S, static_cast<int32_t>(FSize));
  PutI32(S, FHistoryIndex - FFirstItem);
  for (int32_t i = FFirstItem; i < FActualLength; ++i) {
    const TUndoDataItem& I = FUndoData[static_cast<size_t>(i)];
    S.WriteBuffer(ItemMagic, 4);
    PutStr(S, I.Text);
    PutStr(S, I.Classes);
    PutPoint(S, I.CaretPos);
    PutPoint(S, I.SelStartPos);
    const uint8_t T = static_cast<uint8_t>(I.SelType);
    S.WriteBuffer(&T, 1);
    uint8_t D[8];
    // The time's eight bytes are copied as they lie in memory, and loading puts them back the same
    // way.
    std::memcpy(D, &I.Time, 8);
    S.WriteBuffer(D, 8);
    PutStr(S, I.Comment);
    PutI32(S, I.UID);
    // The number of bookmarks is not stored; reading relies on the list having the same fixed
    // size.
    for (const TPoint& P : I.Bookmarks.Points) PutPoint(S, P);
  }
  S.WriteBuffer(UndoMagic, 4);
  const uint8_t Zero[2] = {0, 0};
  S.WriteBuffer(Zero, 2);
}

void THistoryManager::LoadFromStream(TStream* AStream) {
  if (!AStream) throw EHistoryStreamError(u"THistoryManager.LoadFromStream: Stream is unassigned.");
  TStream& S = *AStream;
  char Magic[4];
  S.ReadBuffer(Magic, 4);
  const int32_t Count = GetI32(S);
  const int32_t StoredSize = GetI32(S);
  const int32_t Current = GetI32(S);
  // With no versions the stored index is not tested, as there is nothing it could point to;
  // FHistoryIndex then becomes -1.
  if (std::memcmp(Magic, UndoMagic, 4) != 0 || Count < 0 || StoredSize < 0 ||
      (Count >= 1 && (Current < 0 || Current > Count - 1)))
    InvalidStream();
  // Every version takes a fixed minimum of bytes, so a damaged count cannot reserve gigabytes.
  if (static_cast<uint64_t>(Count) * MinItemBytes + 6 > S.Remaining()) InvalidStream();
  // The old history is dropped only after the leading fields have passed; a stream refused before
  // this leaves it as it was, a later failure leaves it empty.
  Clear();
  try {
    FUndoData.resize(static_cast<size_t>(Count));
    for (int32_t i = 0; i < Count; ++i) {
      TUndoDataItem& I = FUndoData[static_cast<size_t>(i)];
      char M[4];
      S.ReadBuffer(M, 4);
      if (std::memcmp(M, ItemMagic, 4) != 0) InvalidStream();
      I.Text = GetStr(S);
      I.Classes = GetStr(S);
      I.CaretPos = GetPoint(S);
      I.SelStartPos = GetPoint(S);
      uint8_t T;
      S.ReadBuffer(&T, 1);
      // A byte other than 1 is read as line-based instead of being refused, unlike the selection
      // type in the document's header.
      I.SelType = T == 1 ? stBlock : stLineBased;
      uint8_t D[8];
      S.ReadBuffer(D, 8);
      std::memcpy(&I.Time, D, 8);
      I.Comment = GetStr(S);
      I.UID = GetI32(S);
      for (TPoint& P : I.Bookmarks.Points) P = GetPoint(S);
    }
    S.ReadBuffer(Magic, 4);
    uint8_t Zero[2];
    S.ReadBuffer(Zero, 2);
    if (std::memcmp(Magic, UndoMagic, 4) != 0 || Zero[0] != 0 || Zero[1] != 0) InvalidStream();
  } catch (...) {
    Clear();
    throw;
  }
  // The indexes are set only after the closing marker has been checked, so they never cover a
  // version that was read in part.
  FFirstItem = 0;
  FActualLength = Count;
  FHistoryIndex = Count == 0 ? -1 : Current;
  FSize = StoredSize;
}

void THistoryManager::CreateDataStream(uint8_t*& Data, uint64_t& Len) const {
  TMemoryStream M;
  SaveToStream(&M);
  Len = M.Size();
  // The caller takes over the array and must release it with delete[].
  Data = new uint8_t[Len];
  std::memcpy(Data, M.Bytes().data(), Len);
}

void THistoryManager::LoadFromBuffer(const void* Data, uint64_t Len) {
  TMemoryStream M(Data, static_cast<size_t>(Len));
  LoadFromStream(&M);
}
