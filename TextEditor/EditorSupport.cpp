// Change areas and their merging, record makers, separator positions, the lock-key test and the list file.
#include "EditorSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "QBException.h"
#include "QBFiles.h"
#include "QBKeyboard.h"
#include "QBKnownFolders.h"

// The type decides what the numbers mean: ctLineRange has first and last line; ctBlock adds first
// and last column; ctLine has a line; ctLineFrom a line and its first column; ctChar a line and
// column; ctTwoChars two such pairs.
TChangeRecord MakeChangeRecord(TChangeType AChangeType, int32_t Data1, int32_t Data2, int32_t Data3, int32_t Data4) {
  return TChangeRecord{AChangeType, Data1, Data2, Data3, Data4};
}

namespace {

bool Within(int32_t V, int32_t Lo, int32_t Hi) { return Lo <= V && V <= Hi; }

// The characters of a ctChar (one) or ctTwoChars (two) change, as (line, column) pairs.
bool SameChar(int32_t L, int32_t C, int32_t BL, int32_t BC) { return L == BL && C == BC; }

bool OneCharBlockAt(const TChangeRecord& A, int32_t L, int32_t C) {
  return A.Data1 == L && A.Data2 == L && A.Data3 == C && A.Data4 == C;
}

}  // namespace

bool ChangeContained(const TChangeRecord& A, const TChangeRecord& B) {
  if (B.ChangeType == ctFile) return true;
  // Tested before A, so nothing lies within ctNone, not even another ctNone.
  if (B.ChangeType == ctNone || B.ChangeType == ctPostFile) return false;
  if (A.ChangeType == ctNone) return true;
  switch (B.ChangeType) {
    case ctLineRange:
      switch (A.ChangeType) {
        case ctLineRange:
        case ctBlock: return B.Data1 <= A.Data1 && A.Data2 <= B.Data2;
        case ctLine:
        case ctLineFrom:
        case ctChar: return Within(A.Data1, B.Data1, B.Data2);
        case ctTwoChars: return Within(A.Data1, B.Data1, B.Data2) && Within(A.Data3, B.Data1, B.Data2);
        default: return false;
      }
    // A block is bounded in its columns, so whole lines and line tails never count as contained in
    // it.
    case ctBlock:
      switch (A.ChangeType) {
        case ctBlock:
          return B.Data1 <= A.Data1 && A.Data2 <= B.Data2 && B.Data3 <= A.Data3 && A.Data4 <= B.Data4;
        case ctChar: return Within(A.Data1, B.Data1, B.Data2) && Within(A.Data2, B.Data3, B.Data4);
        case ctTwoChars:
          return Within(A.Data1, B.Data1, B.Data2) && Within(A.Data2, B.Data3, B.Data4) &&
                 Within(A.Data3, B.Data1, B.Data2) && Within(A.Data4, B.Data3, B.Data4);
        default: return false;
      }
    case ctLine:
      switch (A.ChangeType) {
        case ctLineRange:
        case ctBlock: return A.Data1 == B.Data1 && A.Data2 == B.Data1;
        case ctLine:
        case ctLineFrom:
        case ctChar: return A.Data1 == B.Data1;
        case ctTwoChars: return A.Data1 == B.Data1 && A.Data3 == B.Data1;
        default: return false;
      }
    case ctLineFrom:
      switch (A.ChangeType) {
        case ctLineRange: return B.Data2 == 0 && A.Data1 == B.Data1 && A.Data2 == B.Data1;
        case ctLine: return B.Data2 == 0 && A.Data1 == B.Data1;
        case ctBlock: return A.Data1 == B.Data1 && A.Data2 == B.Data1 && A.Data3 >= B.Data2;
        case ctLineFrom:
        case ctChar: return A.Data1 == B.Data1 && A.Data2 >= B.Data2;
        case ctTwoChars: return A.Data1 == B.Data1 && A.Data3 == B.Data1 && A.Data2 >= B.Data2 && A.Data4 >= B.Data2;
        default: return false;
      }
    case ctChar:
      switch (A.ChangeType) {
        case ctChar: return SameChar(A.Data1, A.Data2, B.Data1, B.Data2);
        case ctTwoChars:
          return SameChar(A.Data1, A.Data2, B.Data1, B.Data2) && SameChar(A.Data3, A.Data4, B.Data1, B.Data2);
        case ctBlock: return OneCharBlockAt(A, B.Data1, B.Data2);
        default: return false;
      }
    case ctTwoChars: {
      // Both characters of A may match the same one of B, so a pair that names one position twice
      // is contained as well.
      auto InB = [&](int32_t L, int32_t C) {
        return SameChar(L, C, B.Data1, B.Data2) || SameChar(L, C, B.Data3, B.Data4);
      };
      switch (A.ChangeType) {
        case ctChar: return InB(A.Data1, A.Data2);
        case ctTwoChars: return InB(A.Data1, A.Data2) && InB(A.Data3, A.Data4);
        case ctBlock: return OneCharBlockAt(A, B.Data1, B.Data2) || OneCharBlockAt(A, B.Data3, B.Data4);
        default: return false;
      }
    }
    default: return false;
  }
}

TChangeRecord MergeChanges(const TChangeRecord& A, const TChangeRecord& B) {
  const TChangeRecord Whole = MakeChangeRecord(ctFile);
  if (A.ChangeType == ctFile || B.ChangeType == ctFile) return Whole;
  // Containment goes first so that the wider change is returned unchanged. The cases below then
  // see only changes of which neither contains the other.
  if (ChangeContained(A, B)) return B;
  if (ChangeContained(B, A)) return A;
  // Equal characters were settled above, so the pair holds two different positions. A third
  // position finds no rule below and gives ctFile.
  if (A.ChangeType == ctChar && B.ChangeType == ctChar)
    return MakeChangeRecord(ctTwoChars, A.Data1, A.Data2, B.Data1, B.Data2);
  if (A.ChangeType == ctBlock && B.ChangeType == ctBlock)
    return MakeChangeRecord(ctBlock, std::min(A.Data1, B.Data1), std::max(A.Data2, B.Data2),
                            std::min(A.Data3, B.Data3), std::max(A.Data4, B.Data4));
  if (A.ChangeType == ctLineRange && B.ChangeType == ctLineRange)
    return MakeChangeRecord(ctLineRange, std::min(A.Data1, B.Data1), std::max(A.Data2, B.Data2));
  auto OneLine = [](TChangeType T) { return T == ctLine || T == ctLineFrom || T == ctChar; };
  if (A.ChangeType == ctLineRange && OneLine(B.ChangeType))
    return MakeChangeRecord(ctLineRange, std::min(A.Data1, B.Data1), std::max(A.Data2, B.Data1));
  if (B.ChangeType == ctLineRange && OneLine(A.ChangeType))
    return MakeChangeRecord(ctLineRange, std::min(B.Data1, A.Data1), std::max(B.Data2, A.Data1));
  // Pairs without a rule, such as a block and a character outside it, or two different single
  // lines, widen to the whole file.
  return Whole;
}

TFontRecord MakeFontRecord(int32_t ASize, TFontStyles AStyle, TColor AColor) {
  TFontRecord R;
  R.Size = ASize;
  R.Style = AStyle;
  R.Color = AColor;
  return R;
}

TClassRecord MakeClassRecord(const String& AName, int32_t ASize, TFontStyles AStyle, TColor AColor) {
  TClassRecord R;
  R.Name = AName;
  R.Format = MakeFontRecord(ASize, AStyle, AColor);
  R.Format.BoxSize = TSize{0, 0};
  return R;
}

TFindQuery MakeFindQuery(const String& ASearchString, bool AMatchCase, bool AMatchWord, bool ALinebreak) {
  TFindQuery Q;
  Q.SearchString = ASearchString;
  Q.MatchCase = AMatchCase;
  Q.MatchWord = AMatchWord;
  Q.Linebreak = ALinebreak;
  Q.UCBlock = 0;
  return Q;
}

TFindQuery MakeBlockFindQuery(int32_t ABlock) {
  TFindQuery Q;
  Q.UCBlock = ABlock;
  return Q;
}

int32_t FindAllPositionsWithEnd(StringView Text, StringView Separator, std::vector<int32_t>& Positions) {
  const int32_t N = FindSeparatorPositions(Text, Separator, Positions);
  // The extra entry acts as a separator just behind the text, so the last piece ends like the
  // others. "a,b" split at "," gives 2 and then 4, and the count returned is 1.
  Positions.push_back(static_cast<int32_t>(Text.size()) + 1);
  return N;
}

bool IsKeyToggled(int32_t AVirtualKey) { return KeyToggled(AVirtualKey); }

// ---- The replacement-code list file ----

namespace {

const char* const SwaplistSuffix = "/Kestrane/Swaplist/1.0/swaplist.dat";

bool FileExists(const std::string& P) {
  struct stat St{};
  // Any failure of stat counts as absent, and so does a folder of that name.
  return ::stat(P.c_str(), &St) == 0 && S_ISREG(St.st_mode);
}

[[noreturn]] void RaiseIO(int Err) { throw EInOutError(ErrnoText(Err)); }

void MakeFolders(const std::string& FilePath) {
  // The search starts at 1 to skip the leading slash, and the part after the last slash is the
  // file name, which is not made. "/a/b/c.dat" makes "/a" and then "/a/b".
  for (size_t p = FilePath.find('/', 1); p != std::string::npos; p = FilePath.find('/', p + 1)) {
    const std::string Dir = FilePath.substr(0, p);
    if (::mkdir(Dir.c_str(), 0777) != 0 && errno != EEXIST) RaiseIO(errno);
  }
}

// Copies Source to a new file Target; an existing target is left alone.
void CopyNew(const std::string& Source, const std::string& Target) {
  const int In = ::open(Source.c_str(), O_RDONLY | O_CLOEXEC);
  if (In < 0) RaiseIO(errno);
  // O_EXCL makes the existence test and the creation one step, so a file that another process made
  // since the caller's check is not overwritten.
  const int Out = ::open(Target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (Out < 0) {
    // Saved because close may change errno.
    const int Err = errno;
    ::close(In);
    if (Err == EEXIST) return;
    RaiseIO(Err);
  }
  char Buf[65536];
  int Err = 0;
  for (;;) {
    const ssize_t N = ::read(In, Buf, sizeof Buf);
    if (N < 0) {
      if (errno == EINTR) continue;
      Err = errno;
      break;
    }
    if (N == 0) break;
    // A write may take fewer bytes than asked, so the rest is offered again from Done onwards.
    for (ssize_t Done = 0; Done < N;) {
      const ssize_t W = ::write(Out, Buf + Done, static_cast<size_t>(N - Done));
      if (W < 0) {
        if (errno == EINTR) continue;
        // This break leaves only the inner loop; the test of Err after it ends the outer one.
        Err = errno;
        break;
      }
      Done += W;
    }
    if (Err) break;
  }
  ::close(In);
  // Some write errors show only on closing, so a failed close fails the copy too. An earlier error
  // is kept, as it is the cause.
  if (::close(Out) != 0 && !Err) Err = errno;
  if (Err) {
    // A half-written copy would hide the machine-wide list from the next attempt.
    ::unlink(Target.c_str());
    RaiseIO(Err);
  }
}

}  // namespace

String GetSwaplistFileName() {
  const String User = UserAppDataFolder();
  // Without this test the suffix alone would form a path from the root folder.
  if (User.empty()) return String();
  const std::string Path = Utf16ToUtf8(User) + SwaplistSuffix;
  if (!FileExists(Path)) {
    // The first machine-wide folder that has a list seeds the user's.
    for (const String& Common : CommonAppDataFolders()) {
      const std::string Seed = Utf16ToUtf8(Common) + SwaplistSuffix;
      if (!FileExists(Seed)) continue;
      // The folders must exist before CopyNew, which creates only the file itself.
      MakeFolders(Path);
      CopyNew(Seed, Path);
      break;
    }
  }
  // The path is returned even when no list was found to copy, so the file need not exist.
  return Utf8ToUtf16(Path);
}
