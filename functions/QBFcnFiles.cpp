// Files and directories on the worker thread: tests, sizes, the parts of a path ("/" separated), deleting and
// creating, and the entries of a directory.
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "QBFcnFamilies.h"
#include "QBPollHook.h"
#include "QBOSError.h"
#include "QBProgramDir.h"

namespace fs = std::filesystem;

namespace {

TQBObjectPtr Success() { return TQuorbexSuccessIndication::CreateWithValue(true); }
TQBObjectPtr PlainFailure() { return TQuorbexSuccessIndication::CreateWithValue(false); }

std::string Native(const String& APath) { return Utf16ToUtf8(APath); }

// stat follows symbolic links, as the run-time library's tests do.
bool StatOf(const String& APath, struct stat& AInfo) { return stat(Native(APath).c_str(), &AInfo) == 0; }
bool IsFile(const String& APath) {
  struct stat st;
  return StatOf(APath, st) && !S_ISDIR(st.st_mode);
}
bool IsDirectory(const String& APath) {
  struct stat st;
  return StatOf(APath, st) && S_ISDIR(st.st_mode);
}

// The position after the last "/", 0 when there is none.
size_t NameStart(const String& APath) {
  const size_t slash = APath.rfind(u'/');
  return slash == String::npos ? 0 : slash + 1;
}
String NameOf(const String& APath) { return APath.substr(NameStart(APath)); }
// The last "." of the name part, npos when it has none.
size_t ExtStart(const String& APath) {
  const size_t dot = APath.rfind(u'.');
  return dot == String::npos || dot < NameStart(APath) ? String::npos : dot;
}

// The entries of a directory that pass the test, as full paths in name order.
std::vector<String> Entries(const String& ADir, const std::function<bool(const String& AName, bool AIsDir)>& ATake) {
  std::error_code ec;
  fs::directory_iterator it(Native(ADir), ec);
  if (ec) RaiseOSError(ec.value());
  const String prefix = !ADir.empty() && ADir.back() == u'/' ? ADir : ADir + u"/";
  std::vector<String> paths;
  for (const fs::directory_entry& e : it) {
    NumericPollEvery(paths.size() + 1, 0x3FF);  // a folder of many entries is read and tested one by one
    const String name = Utf8ToUtf16(e.path().filename().string());
    if (ATake(name, IsDirectory(prefix + name))) paths.push_back(prefix + name);
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

// A function of one path.
class TPathFcn : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  virtual TQBObjectPtr PathFunction(const String& APath) = 0;
  // Documentation examples read and compute, but change no files or folders.
  void RefuseInExamples() {
    if (GetContext().Restricted()) Raise(TMsg::NotAllowedInExamples);
  }
  void SimpleFunction() override {
    String path;
    ArgCursor().GetString(path).CheckNoMoreArgs();
    Value = PathFunction(path);
  }
};

}  // namespace

#define QB_PATH_FUNCTION(Class, Name, ...)                                          \
  class Class : public TPathFcn {                                                   \
    QB_NODE_CLASS(Class, TPathFcn)                                                  \
   protected:                                                                       \
    TQBObjectPtr PathFunction(const String& APath) override __VA_ARGS__                \
  };                                                                                \
  QB_REGISTER_FUNCTION(Class, FunctionAttribute(Name), CategoryAttribute(fcSystem))

QB_PATH_FUNCTION(FCN_FileExists, u"FileExists", { return NewBoolean(IsFile(APath)); })
QB_PATH_FUNCTION(FCN_DirectoryExists, u"DirectoryExists", { return NewBoolean(IsDirectory(APath)); })

// The size of a file opened for reading, so that an unreadable file fails with the system's error.
QB_PATH_FUNCTION(FCN_FileSize, u"FileSize", {
  if (!IsFile(APath)) Raise(TMsg::FileNotFound);
  const int fd = open(Native(APath).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) RaiseOSError(errno);
  struct stat st;
  const int r = fstat(fd, &st);
  const int err = errno;
  close(fd);
  if (r != 0) RaiseOSError(err);
  return NewInteger(static_cast<int64_t>(st.st_size));
})

QB_PATH_FUNCTION(FCN_FileName, u"FileName", { return NewString(NameOf(APath)); })
QB_PATH_FUNCTION(FCN_FilePath, u"FilePath", { return NewString(APath.substr(0, NameStart(APath))); })
QB_PATH_FUNCTION(FCN_FileExt, u"FileExt", {
  const size_t dot = ExtStart(APath);
  return NewString(dot == String::npos ? String() : APath.substr(dot));
})
QB_PATH_FUNCTION(FCN_PrettyFileName, u"PrettyFileName", {
  const size_t dot = ExtStart(APath);
  return NewString(APath.substr(NameStart(APath), dot == String::npos ? String::npos : dot - NameStart(APath)));
})

// unlink: a directory, a missing file or a protected folder fail with the system's error. The running program's
// own file is refused as busy: the system would unlink it while it runs.
QB_PATH_FUNCTION(FCN_DeleteFile, u"DeleteFile", {
  RefuseInExamples();
  if (IsRunningExecutable(APath)) RaiseOSError(ETXTBSY);
  if (unlink(Native(APath).c_str()) != 0) RaiseOSError(errno);
  return Success();
})

// Every missing parent too; an existing directory is a success.
QB_PATH_FUNCTION(FCN_CreateDirectory, u"CreateDirectory", {
  RefuseInExamples();
  std::error_code ignored;
  fs::create_directories(Native(APath), ignored);
  return IsDirectory(APath) ? Success() : PlainFailure();
})

// Only an empty directory is removed.
QB_PATH_FUNCTION(FCN_DeleteDirectory, u"DeleteDirectory", {
  RefuseInExamples();
  if (rmdir(Native(APath).c_str()) != 0) {
    if (errno == ENOTEMPTY || errno == EEXIST) Raise(TMsg::DirectoryNotEmpty);
    RaiseOSError(errno);
  }
  struct stat st;
  return StatOf(APath, st) ? PlainFailure() : Success();
})

QB_PATH_FUNCTION(FCN_DirectoryList, u"DirectoryList", {
  return QBFamilyResults::AsValue(Entries(APath, [](const String&, bool AIsDir) { return AIsDir; }));
})

#undef QB_PATH_FUNCTION

// FileList(dir, mask): the files of the directory whose names match the mask ("*" any text, "?" one character).
class FCN_FileList : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_FileList, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    String dir, mask;
    ArgCursor().GetString(dir).GetStringOpt(mask, u"*").CheckNoMoreArgs();
    const std::string pattern = Native(mask);
    Value = QBFamilyResults::AsValue(Entries(dir, [&](const String& AName, bool AIsDir) {
      return !AIsDir && fnmatch(pattern.c_str(), Native(AName).c_str(), 0) == 0;
    }));
  }
};
QB_REGISTER_FUNCTION(FCN_FileList, FunctionAttribute(u"FileList"), CategoryAttribute(fcSystem))
