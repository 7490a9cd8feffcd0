// libFuzzer target: damaged document state streams and undo streams fed to their loaders. A stream that loads
// must save and load again to the same bytes. Built with clang when configured with -DQB_FUZZ=ON.
//
// The first input byte picks the mode: 0 a raw state stream, 1 a raw undo stream, 2 and 3 a valid state or undo
// stream damaged by the rest of the input (a 16-bit length to cut it to, then patches of a 16-bit offset and a byte).
// A document that loads also steps through all its versions.
#include <cstdint>
#include <cstdlib>
#include <type_traits>
#include <vector>

#include "TextFile.h"

namespace {

std::vector<uint8_t> Bytes(const TTextFile& D) {
  TMemoryStream M;
  D.SaveToStream(&M);
  return M.Bytes();
}

std::vector<uint8_t> Bytes(const THistoryManager& H) {
  TMemoryStream M;
  H.SaveToStream(&M);
  return M.Bytes();
}

// A document with several lines, classes, a selection, bookmarks, a parked state and three versions.
const TTextFile& Sample() {
  static TTextFile* D = [] {
    auto* T = new TTextFile();
    T->NewFileAndInitUndo();
    T->SetPlainText(u"first line\r\n\r\nx = \"str\" 2.5e\u22123\r\n\u00E9t\u00E9");
    T->SetClass(1, u"Prompt");
    T->AddUndoRecord(u"typed", UID_TYPING);
    T->CaretPos().CreateSelection(TPoint{2, 0}, TPoint{3, 2}, stBlock);
    T->AddBookmark(3, TPoint{1, 2});
    T->AddUndoRecord(u"moved", UID_DRAGDROP);
    T->EditorState().Valid = true;
    T->EditorState().FormattingProcessor = u"TQuorbex3FormattingProcessor";
    T->EditorState().SetFPCache(new uint8_t[5]{1, 2, 3, 4, 5}, 5);
    return T;
  }();
  return *D;
}

std::vector<uint8_t> Damaged(std::vector<uint8_t> B, const uint8_t* P, size_t N) {
  if (N >= 2) {
    const size_t Cut = static_cast<size_t>(P[0] | (P[1] << 8));
    if (Cut < B.size()) B.resize(Cut);
    P += 2;
    N -= 2;
  }
  for (; N >= 3 && !B.empty(); P += 3, N -= 3) B[static_cast<size_t>(P[0] | (P[1] << 8)) % B.size()] = P[2];
  return B;
}

template <typename T>
void RoundTrip(const std::vector<uint8_t>& Input) {
  T First;
  try {
    First.LoadFromBuffer(Input.data(), Input.size());
  } catch (const Exception&) {
    return;  // refusing damaged data is the expected outcome
  }
  const std::vector<uint8_t> Saved = Bytes(First);
  T Second;
  Second.LoadFromBuffer(Saved.data(), Saved.size());
  if (Bytes(Second) != Saved) std::abort();
  if constexpr (std::is_same_v<T, TTextFile>) {
    // The loaded versions must restore as well.
    while (First.Undo()) {
    }
    while (First.Redo()) {
    }
    TMemoryStream M;
    First.SaveToStream(&M);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // No replacement-code list of the user's is read.
  setenv("XDG_DATA_HOME", "/nonexistent/qbfuzz", 1);
  setenv("XDG_DATA_DIRS", "/nonexistent/qbfuzz", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  if (ASize == 0) return 0;
  const uint8_t Mode = AData[0] % 4;
  const uint8_t* P = AData + 1;
  const size_t N = ASize - 1;
  switch (Mode) {
    case 0: RoundTrip<TTextFile>(std::vector<uint8_t>(P, P + N)); break;
    case 1: RoundTrip<THistoryManager>(std::vector<uint8_t>(P, P + N)); break;
    case 2: RoundTrip<TTextFile>(Damaged(Bytes(Sample()), P, N)); break;
    default: RoundTrip<THistoryManager>(Damaged(Bytes(const_cast<TTextFile&>(Sample()).HistoryManager()), P, N));
  }
  return 0;
}
