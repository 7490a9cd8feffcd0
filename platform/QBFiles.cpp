// Atomic file replacement: temporary file in the same folder, then rename.
#include "QBFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "QBException.h"
#include "QBFormat.h"

namespace {
// The name of WriteFileReplacing's temporary files beside ATarget: ATarget + ".~" + pid + "-" + n + ".tmp".
std::string TempFileName(const std::string& ATarget, uint32_t ANumber) {
  return ATarget + ".~" + std::to_string(getpid()) + "-" + std::to_string(ANumber) + ".tmp";
}

bool IsTempFileOf(const std::string& AName, const std::string& ABase) {
  const std::string prefix = ABase + ".~", suffix = ".tmp";
  if (AName.size() <= prefix.size() + suffix.size() || AName.compare(0, prefix.size(), prefix) != 0 ||
      AName.compare(AName.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  const std::string middle = AName.substr(prefix.size(), AName.size() - prefix.size() - suffix.size());
  const size_t dash = middle.find('-');
  if (dash == 0 || dash == std::string::npos || dash + 1 == middle.size()) return false;
  for (size_t i = 0; i < middle.size(); ++i)
    if (i != dash && (middle[i] < '0' || middle[i] > '9')) return false;
  return true;
}

[[noreturn]] void RaiseCreateError(const String& AFileName, int err) {
  throw EInOutError(Format(u"Cannot create file \"%s\". %s", AFileName, ErrnoText(err)));
}

}  // namespace

void WriteFileReplacing(const String& AFileName, const std::string& ABytes) {
  std::string target = Utf16ToUtf8(AFileName);
  struct stat st {};
  bool haveMode = false;
  if (lstat(target.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) {
      // Replace the file the link points at, not the link.
      if (char* real = realpath(target.c_str(), nullptr)) {
        target = real;
        std::free(real);
        haveMode = stat(target.c_str(), &st) == 0;
      }
    } else {
      haveMode = S_ISREG(st.st_mode);
    }
  }
  // The rename below needs only the folder's permission: a file the user may not write (read-only, or another
  // user's) is refused as writing it in place would be.
  if (haveMode && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) RaiseCreateError(AFileName, errno);

  static std::atomic<uint32_t> counter{0};
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temp = TempFileName(target, counter.fetch_add(1));
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || attempt > 100)) RaiseCreateError(AFileName, errno);
  }

  int err = 0;
  if (haveMode) {
    // The replaced file's owner and group where the process may give them (a group of its own at least), then
    // its mode: a change of owner clears the set-id bits.
    if (fchown(fd, st.st_uid, st.st_gid) != 0) (void)!fchown(fd, static_cast<uid_t>(-1), st.st_gid);
    if (fchmod(fd, st.st_mode & 07777) != 0) err = errno;
  }
  for (size_t done = 0; err == 0 && done < ABytes.size();) {
    const ssize_t n = write(fd, ABytes.data() + done, ABytes.size() - done);
    if (n < 0) {
      if (errno != EINTR) err = errno;
    } else {
      done += static_cast<size_t>(n);
    }
  }
  if (err == 0 && fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && rename(temp.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    unlink(temp.c_str());
    RaiseCreateError(AFileName, err);
  }
}

void RemoveStaleTempFiles(const String& AFileName) {
  const std::string target = Utf16ToUtf8(AFileName);
  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  std::vector<std::string> stale;
  while (const dirent* e = readdir(d))
    if (IsTempFileOf(e->d_name, base)) stale.push_back(dir + "/" + e->d_name);
  closedir(d);
  for (const std::string& f : stale) unlink(f.c_str());
}

TFileLock::TFileLock(const String& ALockFileName, bool AExclusive) {
  FFd = open(Utf16ToUtf8(ALockFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (FFd < 0) return;
  while (flock(FFd, AExclusive ? LOCK_EX : LOCK_SH) != 0) {
    if (errno == EINTR) continue;
    close(FFd);
    FFd = -1;
    return;
  }
}

TFileLock::~TFileLock() {
  if (FFd >= 0) close(FFd);  // closing releases the lock
}

String ErrnoText(int err) { return Utf8ToUtf16(std::system_category().message(err)); }
