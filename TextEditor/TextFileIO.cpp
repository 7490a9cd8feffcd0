// Loading a document from a text file in any encoding and writing it back with its encoding, mark and line breaks.
#include "TextFile.h"

#include <algorithm>

#include "QBException.h"
#include "QBFormat.h"

void TTextFile::NewFileAndInitUndo() {
  NewFile();
  AddUndoRecord(u"Document created", UID_UNKNOWN);
}

void TTextFile::LoadFromFile(const String& AFileName, const TEncoding* AEncoding, bool ClassAware) {
  try {
    ClearFindData();
    FLines.clear();
    FClasses.clear();
    ClearBookmarks();
    ClearUndoHistory();
    TTextEncoding Detected = TTextEncoding::teWindows8bitCodepage;
    TTextEncodings Possible, MagicWords;
    if (!AEncoding) {
      // Undecided detection leaves the ANSI code page.
      DetectEncoding(AFileName, Detected, Possible, MagicWords, 1);
    }
    const TEncoding* Asked = AEncoding ? AEncoding : EncodingOf(Detected);
    const TEncoding* Used = Asked;
    // Bytes the encoding would not keep are read in the code page, so that a save gives them back unchanged.
    const String Text = ReadTextFileKeepingBytes(AFileName, Used);
    // CR LF, CR and LF all end a line; a final break opens no further line.
    size_t Start = 0;
    const size_t N = Text.size();
    while (Start < N) {
      size_t End = Start;
      while (End < N && Text[End] != u'\r' && Text[End] != u'\n') ++End;
      String Line = Text.substr(Start, End - Start);
      String Class;
      if (ClassAware && Line.size() >= 2 && Line[0] == u'\uFFFE') {
        const size_t Second = Line.find(u'\uFFFE', 1);
        if (Second != String::npos) {
          Class = Line.substr(1, Second - 1);
          Line.erase(0, Second + 1);
        }
      }
      FLines.push_back(std::move(Line));
      FClasses.push_back(std::move(Class));
      if (End < N && Text[End] == u'\r' && End + 1 < N && Text[End + 1] == u'\n') ++End;
      Start = End + 1;
    }
    if (FLines.empty()) {
      FLines.emplace_back();
      FClasses.emplace_back();
    }
    FileName = AFileName;
    FileModified = false;
    ControlAware = false;
    Encoding = TTextFileFormatInfo();
    Encoding.TextEncoding = TTextEncoding::teUTF8;
    EncodingFallback = Used != Asked;
    if (EncodingFallback) {
      Encoding.TextEncoding = TextEncodingOf(Used);
    } else if (AEncoding) {
      Encoding.TextEncoding = TextEncodingOf(AEncoding);
    } else {
      Encoding.TextEncoding = Detected;
      Encoding.SetHasMagicWord(MagicWords);
    }
    FRecentlyOpened = true;
    FCaretPos.Reset();
    LineChange();
    Change(ctFile);
  } catch (...) {
    NewFileAndInitUndo();
    throw;
  }
}

void TTextFile::LoadFromFileAndInitUndo(const String& AFileName, const TEncoding* AEncoding) {
  LoadFromFile(AFileName, AEncoding, false);
  AddUndoRecord(u"Document loaded", UID_UNKNOWN);
}

void TTextFile::SaveToFile(const String& AFileName, bool ATrimRight, bool AExport) {
  if (StrictReadOnly) return;
  const String Break = Encoding.LineBreakType == TLineBreakType::lbtCR   ? String(u"\r")
                       : Encoding.LineBreakType == TLineBreakType::lbtLF ? String(u"\n")
                                                                         : String(u"\r\n");
  String Text;
  for (int32_t i = 0; i < LineCount(); ++i) {
    if (ControlAware && IsControlLine(i)) {
      Text += u"[" + ControlText(i) + u"]";
    } else if (ATrimRight) {
      const String& L = GetLine(i);
      size_t E = L.size();
      while (E > 0 && L[E - 1] <= u' ') --E;
      Text.append(L, 0, E);
    } else {
      Text += GetLine(i);
    }
    Text += Break;
  }
  const TEncoding* Enc = EncodingOf(Encoding.TextEncoding);
  if (!Enc) Enc = TEncoding::UTF8();
  // A character the file's encoding cannot store would be written as "?": nothing is written instead.
  size_t Bad = 0;
  if (FirstUnstorableChar(Text, Enc, Bad)) {
    const int32_t Line = static_cast<int32_t>(std::count(Text.begin(), Text.begin() + static_cast<ptrdiff_t>(Bad),
                                                         Break.back()));
    const size_t Width = Bad + 1 < Text.size() && Text[Bad] >= 0xD800 && Text[Bad] <= 0xDBFF ? 2 : 1;
    throw EInOutError(Format(u"Line %d holds \"%s\", which the file's encoding (%s) cannot store; the file was not "
                             u"written.",
                             Line + 1, Text.substr(Bad, Width), EncodingDisplayName(Encoding.TextEncoding)));
  }
  // Written to a temporary file renamed over the target, so a failed write keeps the old file.
  WriteTextFile(AFileName, Text, Enc, Encoding.MagicWord);
  if (!AExport) {
    FileName = AFileName;
    FileModified = false;
    FRecentlyOpened = false;
  }
}
