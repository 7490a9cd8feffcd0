// The document state stream: a 4296-byte header, the lines and classes, the processor cache, the undo stream.
#include <cstring>

#include "TextFile.h"

namespace {

// Writes a whole document to a binary stream and reads it back. Saving fills a fixed header in
// memory, then writes a table of lengths, the line texts with their classes, the cache bytes and
// the undo history, framed by markers. Loading takes the parts in the same order, so both methods
// must change together. It checks the header's marker before it touches the document, then resets
// the document, and copies most header fields only once everything behind the header has been read
// and checked. A failure after the reset resets the document again.
constexpr size_t HeaderSize = 4296;
// 1,024 UTF-16 units and a closing zero: 1,025 units of two bytes make 2,050.
constexpr size_t FixedStringBytes = 2050;
// The offsets must not overlap: the name at 24 ends at 2,074, and the last field ends at 2,246 +
// 2,050 = 4,296, which is HeaderSize.
constexpr size_t FileNameAt = 24;
constexpr size_t LineCountAt = 2076;
// The space up to StateAt is 144 bytes, enough for 18 points of eight bytes; more bookmarks would
// run into the editor state.
constexpr size_t BookmarksAt = 2080;
constexpr size_t StateAt = 2224;
constexpr size_t FormatAt = 2240;
constexpr size_t ProcessorAt = 2246;
constexpr char StreamMagic[4] = {'Z', 'T', 'E', 'S'};
constexpr char CacheMagic[4] = {'F', 'P', 'C', 'A'};

[[noreturn]] void InvalidStream() {
  throw ETextFileStreamError(u"TTextFile.LoadFromStream: Invalid text file stream.");
}

void PutI32(uint8_t* P, int32_t V) {
  // Low byte first, whatever the machine's own order: 300 (0x12C) becomes 2C 01 00 00.
  for (int i = 0; i < 4; ++i) P[i] = static_cast<uint8_t>(static_cast<uint32_t>(V) >> (8 * i));
}

int32_t GetI32(const uint8_t* P) {
  // The top byte is made unsigned before the shift, since 128 or more shifted by 24 would reach
  // the sign bit of an int.
  return static_cast<int32_t>(P[0] | (P[1] << 8) | (P[2] << 16) | (static_cast<uint32_t>(P[3]) << 24));
}

void WriteI32(TStream& S, int32_t V) {
  uint8_t B[4];
  PutI32(B, V);
  S.WriteBuffer(B, 4);
}

int32_t ReadI32(TStream& S) {
  uint8_t B[4];
  S.ReadBuffer(B, 4);
  return GetI32(B);
}

void PutFixedString(uint8_t* P, const String& V) {
  // No terminator is written: the caller's header is zeroed beforehand, and 1,024 units still
  // leave the last unit zero for GetFixedString to stop at.
  if (V.size() > 1024) throw Exception(u"String too long for fixed string.");
  for (size_t i = 0; i < V.size(); ++i) {
    P[2 * i] = static_cast<uint8_t>(V[i] & 0xFF);
    P[2 * i + 1] = static_cast<uint8_t>(V[i] >> 8);
  }
}

String GetFixedString(const uint8_t* P) {
  String R;
  for (size_t i = 0; i < FixedStringBytes / 2; ++i) {
    const char16_t c = static_cast<char16_t>(P[2 * i] | (P[2 * i + 1] << 8));
    if (c == 0) break;
    R.push_back(c);
  }
  return R;
}

void WriteString(TStream& S, const String& V) {
  std::vector<uint8_t> B(V.size() * 2);
  for (size_t i = 0; i < V.size(); ++i) {
    B[2 * i] = static_cast<uint8_t>(V[i] & 0xFF);
    B[2 * i + 1] = static_cast<uint8_t>(V[i] >> 8);
  }
  if (!B.empty()) S.WriteBuffer(B.data(), B.size());
}

String ReadString(TStream& S, int32_t Len) {
  // Len counts UTF-16 units, not bytes, and must not be negative; LoadFromStream checks that
  // before it calls.
  std::vector<uint8_t> B(static_cast<size_t>(Len) * 2);
  if (!B.empty()) S.ReadBuffer(B.data(), B.size());
  String R(static_cast<size_t>(Len), u'\0');
  for (size_t i = 0; i < R.size(); ++i) R[i] = static_cast<char16_t>(B[2 * i] | (B[2 * i + 1] << 8));
  return R;
}

void ExpectMagic(TStream& S, const char (&Magic)[4]) {
  char M[4];
  S.ReadBuffer(M, 4);
  if (std::memcmp(M, Magic, 4) != 0) InvalidStream();
}

}  // namespace

void TTextFile::SetEditorState(std::unique_ptr<TEditorState> Value) {
  // Null is replaced by a default state, because saving and loading dereference FEditorState
  // without a test.
  FEditorState = Value ? std::move(Value) : std::make_unique<TEditorState>();
}

void TTextFile::SaveToStream(TStream* AStream) const {
  if (!AStream) throw Exception(u"TTextFile.SaveToStream: Stream is unassigned.");
  TStream& S = *AStream;
  std::vector<uint8_t> H(HeaderSize, 0);
  std::memcpy(H.data(), StreamMagic, 4);
  PutI32(&H[4], FCaretPos.X());
  PutI32(&H[8], FCaretPos.Y());
  PutI32(&H[12], FCaretPos.SelEnd().X);
  PutI32(&H[16], FCaretPos.SelEnd().Y);
  H[20] = static_cast<uint8_t>(FCaretPos.SelectionType());
  H[21] = static_cast<uint8_t>(EditMode);
  H[22] = FileModified ? 1 : 0;
  PutFixedString(&H[FileNameAt], FileName);
  PutI32(&H[LineCountAt], LineCount());
  for (size_t i = 0; i < FBookmarks.Points.size(); ++i) {
    PutI32(&H[BookmarksAt + 8 * i], FBookmarks.Points[i].X);
    PutI32(&H[BookmarksAt + 8 * i + 4], FBookmarks.Points[i].Y);
  }
  const TEditorState& E = *FEditorState;
  if (E.Valid) {
    PutI32(&H[StateAt], E.ScrollPos.X);
    PutI32(&H[StateAt + 4], E.ScrollPos.Y);
    H[StateAt + 8] = E.MultiSize;
    H[StateAt + 9] = E.Overwrite;
    H[StateAt + 10] = E.HiddenChrs;
    H[StateAt + 11] = E.RulerVisible;
    PutI32(&H[StateAt + 12], E.ZoomLevel);
  }
  H[FormatAt] = static_cast<uint8_t>(Encoding.TextEncoding);
  H[FormatAt + 1] = Encoding.MagicWord;
  H[FormatAt + 2] = static_cast<uint8_t>(Encoding.LineBreakType);
  H[FormatAt + 3] = FRecentlyOpened;
  H[FormatAt + 4] = StrictReadOnly;
  H[FormatAt + 5] = UseLineClasses;
  PutFixedString(&H[ProcessorAt], E.FormattingProcessor);
  S.WriteBuffer(H.data(), H.size());

  // All lengths come before the first text, so the loader can add them up and compare the sum with
  // the bytes left before it allocates any line.
  for (int32_t i = 0; i < LineCount(); ++i) {
    WriteI32(S, GetPhysicalLineWidth(i));
    WriteI32(S, static_cast<int32_t>(GetClass(i).size()));
  }
  for (int32_t i = 0; i < LineCount(); ++i) {
    WriteString(S, GetLine(i));
    WriteString(S, GetClass(i));
  }
  S.WriteBuffer(CacheMagic, 4);
  WriteI32(S, E.FPCacheLen());
  if (E.FPCacheLen() > 0) S.WriteBuffer(E.FPCache(), static_cast<size_t>(E.FPCacheLen()));
  FHistory.SaveToStream(&S);
  S.WriteBuffer(StreamMagic, 4);
  const uint8_t Zero[2] = {0, 0};
  S.WriteBuffer(Zero, 2);
}

void TTextFile::LoadFromStream(TStream* AStream) {
  if (!AStream) throw Exception(u"TTextFile.LoadFromStream: Stream is unassigned.");
  TStream& S = *AStream;
  std::vector<uint8_t> H(HeaderSize);
  S.ReadBuffer(H.data(), H.size());
  // Until here the document is untouched, so a stream that is too short for the header or has
  // another marker leaves it as it was.
  if (std::memcmp(H.data(), StreamMagic, 4) != 0) InvalidStream();
  NewFileAndInitUndo();
  try {
    // Every count and length is checked against the bytes left, so a damaged stream cannot ask for gigabytes;
    // a stream of no lines cannot come from a document and is refused.
    const int32_t N = GetI32(&H[LineCountAt]);
    // Each line has two lengths of four bytes in the table, so 3 lines need at least 24 more
    // bytes.
    if (N <= 0 || static_cast<uint64_t>(N) * 8 > S.Remaining()) InvalidStream();
    std::vector<uint8_t> Lengths(static_cast<size_t>(N) * 8);
    S.ReadBuffer(Lengths.data(), Lengths.size());
    uint64_t Total = 0;
    for (size_t i = 0; i < Lengths.size(); i += 4) {
      const int32_t L = GetI32(&Lengths[i]);
      if (L < 0) InvalidStream();
      // Lengths are in units of two bytes; the 64-bit sum cannot wrap even when many lengths are
      // near the 32-bit limit.
      Total += 2 * static_cast<uint64_t>(L);
    }
    if (Total > S.Remaining()) InvalidStream();
    std::vector<String> Lines(static_cast<size_t>(N)), Classes(static_cast<size_t>(N));
    for (size_t i = 0; i < Lines.size(); ++i) {
      // Entry i of the table is a pair: the line's length at 8 * i and its class's length four
      // bytes further on.
      Lines[i] = ReadString(S, GetI32(&Lengths[8 * i]));
      Classes[i] = ReadString(S, GetI32(&Lengths[8 * i + 4]));
    }
    // The lines must be in place before the caret is checked below, since LineExists is asked
    // about this document.
    FLines = std::move(Lines);
    FClasses = std::move(Classes);

    ExpectMagic(S, CacheMagic);
    const int32_t CacheLen = ReadI32(S);
    if (CacheLen < 0 || static_cast<uint64_t>(CacheLen) > S.Remaining()) InvalidStream();
    TEditorState& E = *FEditorState;
    // The state gets the buffer before it is filled; if the read fails, ClearFPCache drops the
    // partly filled cache.
    E.SetFPCache(CacheLen > 0 ? new uint8_t[static_cast<size_t>(CacheLen)] : nullptr, CacheLen);
    try {
      if (CacheLen > 0) S.ReadBuffer(E.FPCache(), static_cast<size_t>(CacheLen));
    } catch (...) {
      E.ClearFPCache();
      throw;
    }

    // The history reads exactly its own part, end marker included, and so leaves the stream at the
    // document's closing marker.
    FHistory.LoadFromStream(&S);
    ExpectMagic(S, StreamMagic);
    uint8_t Zero[2];
    S.ReadBuffer(Zero, 2);
    if (Zero[0] != 0 || Zero[1] != 0) InvalidStream();

    // Ordinals outside their types and a caret off the lines cannot come from a document.
    const TPoint Caret{GetI32(&H[4]), GetI32(&H[8])};
    const TPoint Anchor{GetI32(&H[12]), GetI32(&H[16])};
    const uint8_t SelType = H[20], Mode = H[21], Enc = H[FormatAt], Break = H[FormatAt + 2];
    auto OnLine = [this](TPoint P) { return P.X >= 0 && LineExists(P.Y); };
    // All these tests come before the first cast and assignment below. A column past the end of
    // its line is accepted; only a negative one is refused.
    if (SelType > 1 || Mode > 2 || Enc > 6 || Break > 2 || !OnLine(Caret) || !OnLine(Anchor)) InvalidStream();

    EditMode = static_cast<TEditMode>(Mode);
    FileModified = H[22] != 0;
    FileName = GetFixedString(&H[FileNameAt]);
    for (size_t i = 0; i < FBookmarks.Points.size(); ++i)
      FBookmarks.Points[i] = TPoint{GetI32(&H[BookmarksAt + 8 * i]), GetI32(&H[BookmarksAt + 8 * i + 4])};
    E.ScrollPos = TPoint{GetI32(&H[StateAt]), GetI32(&H[StateAt + 4])};
    E.MultiSize = H[StateAt + 8] != 0;
    E.Overwrite = H[StateAt + 9] != 0;
    E.HiddenChrs = H[StateAt + 10] != 0;
    E.RulerVisible = H[StateAt + 11] != 0;
    E.ZoomLevel = GetI32(&H[StateAt + 12]);
    E.FormattingProcessor = GetFixedString(&H[ProcessorAt]);
    E.Valid = true;
    Encoding.TextEncoding = static_cast<TTextEncoding>(Enc);
    Encoding.MagicWord = H[FormatAt + 1] != 0;
    Encoding.LineBreakType = static_cast<TLineBreakType>(Break);
    FRecentlyOpened = H[FormatAt + 3] != 0;
    StrictReadOnly = H[FormatAt + 4] != 0;
    UseLineClasses = H[FormatAt + 5] != 0;
    // The selection is rebuilt from the anchor to the caret, so the caret ends up at the position
    // stored first in the header.
    FCaretPos.CreateSelection(Anchor, Caret, static_cast<TSelectionType>(SelType));
    Change(ctFile);
    BookmarksMoved();
  } catch (...) {
    // Lines, cache or history may already be replaced at this point, so a new empty file takes the
    // place of a half-loaded mixture before the error goes on to the caller.
    NewFileAndInitUndo();
    throw;
  }
}

void TTextFile::CreateDataStream(uint8_t*& Data, uint64_t& Len) const {
  TMemoryStream M;
  SaveToStream(&M);
  Len = M.Size();
  // The array passes to the caller, who must release it with delete[].
  Data = new uint8_t[Len];
  std::memcpy(Data, M.Bytes().data(), Len);
}

void TTextFile::LoadFromBuffer(const void* Data, uint64_t Len) {
  // The memory stream copies the bytes, so the caller's buffer need not outlive this call.
  TMemoryStream M(Data, static_cast<size_t>(Len));
  LoadFromStream(&M);
}
