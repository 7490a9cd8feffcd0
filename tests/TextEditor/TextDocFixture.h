// Shared fixture of the document tests: a document from UTF-8 lines and a log of its events.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "TextFile.h"

// Event log of one test document: the handlers that SetUp installs append a record or bump a
// counter here. Load and ClearLog replace the whole log with a fresh one, so expected counts and
// records cover just what happened since the last reset.
struct TDocLog {
  std::vector<TChangeRecord> Changes;
  int InputErrors = 0;
  int ReadOnlyErrors = 0;
  int BookmarkMoves = 0;
  int Modified = 0;
  int LineChanges = 0;
  std::vector<int32_t> ControlsRemoved;
};

class TDocTest : public ::testing::Test {
 protected:
  TTextFile Doc;
  TDocLog Log;

  // The handlers capture this and write to the member Log, so assigning a new TDocLog to it keeps
  // them valid and they need no second installation.
  void SetUp() override {
    Doc.OnChange = [this](void*, TChangeType T, int32_t A, int32_t B, int32_t C, int32_t D) {
      Log.Changes.push_back({T, A, B, C, D});
    };
    Doc.OnInputError = [this](void*) { ++Log.InputErrors; };
    Doc.OnReadOnlyError = [this](void*) { ++Log.ReadOnlyErrors; };
    Doc.OnBookmarksMoved = [this](void*) { ++Log.BookmarkMoves; };
    Doc.OnFileModified = [this](void*) { ++Log.Modified; };
    Doc.OnLineChange = [this](void*, TLineChangeType, int32_t) { ++Log.LineChanges; };
    Doc.OnControlRemoved = [this](void*, int32_t Id) { Log.ControlsRemoved.push_back(Id); };
  }

  // Fresh document (multi-line, ControlAware as given) holding Lines, caret at (0, 0), log cleared.
  void Load(const std::vector<std::string>& Lines, bool ControlAware = false) {
    Doc.NewFile();
    Doc.SetSingleLine(false);
    Doc.ControlAware = ControlAware;
    std::string T;
    // The break goes before each line except the first, so {"a", "b"} becomes "a\r\nb" with no
    // trailing break, which would otherwise add an empty last line.
    for (size_t i = 0; i < Lines.size(); ++i) T += (i ? "\r\n" : "") + Lines[i];
    Doc.SetPlainText(Utf8ToUtf16(T));
    // The modified flag, the caret and the log are reset after the text is set, in that order, so
    // that traces of loading do not count in the test's expectations.
    Doc.FileModified = false;
    Doc.CaretPos().SetPoint(0, 0, false);
    Log = TDocLog();
  }

  std::vector<std::string> Lines() const {
    std::vector<std::string> R;
    for (int32_t i = 0; i < Doc.LineCount(); ++i) R.push_back(Utf16ToUtf8(Doc.GetLine(i)));
    return R;
  }

  void Caret(int32_t X, int32_t Y) { Doc.CaretPos().SetPoint(X, Y, false); }
  void Select(TPoint Anchor, TPoint CaretPoint, TSelectionType T = stLineBased) {
    Doc.CaretPos().CreateSelection(Anchor, CaretPoint, T);
  }
  void ClearLog() { Log = TDocLog(); }
};

// GoogleTest calls PrintTo for values in failed comparisons, so a mismatch shows the fields
// instead of raw bytes.
inline void PrintTo(const TChangeRecord& R, std::ostream* os) {
  *os << "{" << int(R.ChangeType) << ", " << R.Data1 << ", " << R.Data2 << ", " << R.Data3 << ", " << R.Data4 << "}";
}
inline void PrintTo(const TPoint& P, std::ostream* os) { *os << "(" << P.X << ", " << P.Y << ")"; }

inline String U(const std::string& S) { return Utf8ToUtf16(S); }
inline std::string S8(StringView S) { return Utf16ToUtf8(S); }

// An operation refused with the input error or the read-only error leaves the text as it was.
#define EXPECT_REFUSED(Stmt, Counter)                  \
  do {                                                 \
    const auto Before = Lines();                       \
    const int N = Log.Counter;                         \
    EXPECT_THROW(Stmt, EAbort);                        \
    EXPECT_EQ(Log.Counter, N + 1);                     \
    EXPECT_EQ(Lines(), Before);                        \
  } while (0)
