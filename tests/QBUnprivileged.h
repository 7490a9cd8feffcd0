// File modes are checked for ordinary users only: root writes anything. Tests of modes run their steps as an
// unprivileged user, in a child process (setuid) or, where the steps need this process's windows, under an effective
// user id that is given back afterwards (seteuid).
#pragma once

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

struct TUnprivilegedUser {
  uid_t Uid = 0;
  gid_t Gid = 0;
  // The current user when it is no superuser, else "nobody"; empty Why when there is one.
  static TUnprivilegedUser Find(std::string& AWhy) {
    if (geteuid() != 0) return {geteuid(), getegid()};
    const passwd* pw = getpwnam("nobody");
    if (!pw || pw->pw_uid == 0) {
      AWhy = "no unprivileged user \"nobody\" to run as";
      return {};
    }
    return {pw->pw_uid, pw->pw_gid};
  }
};

// Runs AStep in a child process that has become AUser for good; returns what the step returned, or a text
// starting with "child:" when the child could not become the user or ended abnormally.
inline std::string RunInChildAs(const TUnprivilegedUser& AUser, const std::function<std::string()>& AStep) {
  int fds[2];
  if (pipe(fds) != 0) return "child: no pipe";
  const pid_t child = fork();
  if (child < 0) return "child: no fork";
  if (child == 0) {
    close(fds[0]);
    std::string out;
    if (getuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(AUser.Gid) != 0 || setuid(AUser.Uid) != 0))
      out = "child: cannot become the user";
    else
      out = AStep();
    (void)!write(fds[1], out.data(), out.size());
    _exit(0);
  }
  close(fds[1]);
  std::string out;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status)) return "child: ended abnormally";
  return out;
}

// This process's effective user is AUser while the object lives (nothing changes when it already is).
class TEffectiveUser {
 public:
  explicit TEffectiveUser(const TUnprivilegedUser& AUser) {
    if (geteuid() != 0) return;
    FChanged = setegid(AUser.Gid) == 0 && seteuid(AUser.Uid) == 0;
    if (!FChanged) Restore();
  }
  ~TEffectiveUser() {
    if (FChanged) Restore();
  }
  bool Ok() const { return FChanged || geteuid() != 0; }
  TEffectiveUser(const TEffectiveUser&) = delete;
  TEffectiveUser& operator=(const TEffectiveUser&) = delete;

 private:
  bool FChanged = false;
  static void Restore() {
    (void)!seteuid(0);
    (void)!setegid(0);
  }
};
