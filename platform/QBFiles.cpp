// Atomic file replacement: temporary file in the same folder, then rename.
#include "QBFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "QBException.h"
#include "QBFormat.h"

namespace {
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

  static std::atomic<uint32_t> counter{0};
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temp = target + ".~" + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1)) + ".tmp";
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || attempt > 100)) RaiseCreateError(AFileName, errno);
  }

  int err = 0;
  if (haveMode && fchmod(fd, st.st_mode & 07777) != 0) err = errno;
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


String ErrnoText(int err) { return Utf8ToUtf16(std::system_category().message(err)); }
