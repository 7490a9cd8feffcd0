// Start-up time of quorbex against MinimalQtWindow (one QPlainTextEdit showing the banner's line), 10 rounds under
// one Xvfb of its own, each program started with a fresh HOME: from the process start to the first frame in which
// its window shows text, that is its first top-level window mapped (a MapNotify on the root with the process's
// _NET_WM_PID), then its image polled every millisecond until a dark pixel appears. The root is white (-wr), so a
// window that has painted nothing yet shows no dark pixel. Prints "startup quorbex MS reference MS ratio R" with the
// medians. Usage: StartupBench [--rounds N] [--quorbex PATH] [--reference PATH]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double Deadline = 120.0;  // seconds a start may take on a loaded machine before the round fails

[[noreturn]] void Fail(const std::string& AWhat) {
  std::fprintf(stderr, "StartupBench: %s\n", AWhat.c_str());
  std::exit(1);
}

double Seconds(Clock::time_point AFrom) { return std::chrono::duration<double>(Clock::now() - AFrom).count(); }

pid_t Spawn(const std::vector<std::string>& AArgv, const std::vector<std::string>& AEnv, int AKeepFd = -1) {
  std::vector<char*> argv, env;
  for (const std::string& a : AArgv) argv.push_back(const_cast<char*>(a.c_str()));
  for (const std::string& e : AEnv) env.push_back(const_cast<char*>(e.c_str()));
  argv.push_back(nullptr);
  env.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  if (AKeepFd >= 0) posix_spawn_file_actions_adddup2(&files, AKeepFd, 3);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&files);
  if (rc != 0) Fail("cannot start " + AArgv[0] + ": " + std::strerror(rc));
  return pid;
}

// Ends a child: SIGTERM, and SIGKILL when it has not gone within the deadline.
void End(pid_t APid) {
  kill(APid, SIGTERM);
  const auto start = Clock::now();
  while (waitpid(APid, nullptr, WNOHANG) == 0) {
    if (Seconds(start) > 30) {
      kill(APid, SIGKILL);
      waitpid(APid, nullptr, 0);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Xvfb on a free display number that it reports itself.
struct TXvfb {
  pid_t Pid = 0;
  std::string Display;
  TXvfb() {
    int fds[2];
    if (pipe(fds) != 0) Fail("pipe");
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    Pid = Spawn({"/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset",
                 "-wr"},
                env, fds[1]);
    close(fds[1]);
    std::string number;
    char c;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 60000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) Fail("Xvfb reported no display");
    Display = ":" + number;
  }
  ~TXvfb() { End(Pid); }
};

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

std::optional<long> WindowPid(Display* ADisplay, Window AWindow) {
  static const Atom pidAtom = XInternAtom(ADisplay, "_NET_WM_PID", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(ADisplay, AWindow, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) != Success || !data)
    return std::nullopt;
  std::optional<long> pid;
  if (type == XA_CARDINAL && format == 32 && count == 1) pid = *reinterpret_cast<long*>(data);
  XFree(data);
  return pid;
}

// Whether the window's image holds a pixel dark enough to be text (each channel below 0x60).
bool ShowsDarkPixel(Display* ADisplay, Window AWindow) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(ADisplay, AWindow, &attributes) || attributes.map_state != IsViewable) return false;
  XImage* image = XGetImage(ADisplay, AWindow, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (!image) return false;
  bool dark = false;
  for (int y = 0; y < image->height && !dark; ++y) {
    if (image->bits_per_pixel == 32) {
      const auto* row = reinterpret_cast<const uint32_t*>(image->data + y * image->bytes_per_line);
      for (int x = 0; x < image->width; ++x) {
        const uint32_t p = row[x];
        if ((p & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && ((p >> 16) & 0xFF) < 0x60) {
          dark = true;
          break;
        }
      }
    } else {
      for (int x = 0; x < image->width && !dark; ++x) {
        const unsigned long p = XGetPixel(image, x, y);
        dark = (p & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && ((p >> 16) & 0xFF) < 0x60;
      }
    }
  }
  XDestroyImage(image);
  return dark;
}

// One start: milliseconds from the spawn to the first frame of its first window that shows a dark pixel.
double TimeStart(Display* ADisplay, const std::string& ADisplayName, const std::vector<std::string>& AArgv) {
  const std::filesystem::path home = [] {
    char name[] = "/tmp/qbstartupXXXXXX";
    if (!mkdtemp(name)) Fail("mkdtemp");
    return std::filesystem::path(name);
  }();
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    const std::string key = v.substr(0, v.find('='));
    if (key == "HOME" || key == "DISPLAY" || key == "QT_QPA_PLATFORM" || key.starts_with("XDG_")) continue;
    env.push_back(v);
  }
  env.push_back("HOME=" + home.string());
  env.push_back("DISPLAY=" + ADisplayName);
  env.push_back("QT_QPA_PLATFORM=xcb");
  env.push_back("LIBGL_ALWAYS_SOFTWARE=1");

  XSync(ADisplay, True);  // what earlier rounds left in the queue goes
  const auto start = Clock::now();
  const pid_t pid = Spawn(AArgv, env);
  Window window = 0;
  while (!window) {
    if (Seconds(start) > Deadline) Fail(AArgv[0] + " mapped no window");
    if (waitpid(pid, nullptr, WNOHANG) == pid) Fail(AArgv[0] + " ended before it showed a window");
    pollfd p{ConnectionNumber(ADisplay), POLLIN, 0};
    if (!XPending(ADisplay)) poll(&p, 1, 1);
    while (XPending(ADisplay)) {
      XEvent event;
      XNextEvent(ADisplay, &event);
      if (event.type != MapNotify || event.xmap.override_redirect) continue;
      if (WindowPid(ADisplay, event.xmap.window) == pid) {
        window = event.xmap.window;
        break;
      }
    }
  }
  while (!ShowsDarkPixel(ADisplay, window)) {
    if (Seconds(start) > Deadline) Fail(AArgv[0] + " showed no text");
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const double ms = Seconds(start) * 1000;
  End(pid);
  std::filesystem::remove_all(home);
  return ms;
}

double Median(std::vector<double> AValues) {
  std::sort(AValues.begin(), AValues.end());
  const size_t n = AValues.size();
  return n % 2 ? AValues[n / 2] : (AValues[n / 2 - 1] + AValues[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 10;
  std::string quorbex = QB_STARTUP_QUORBEX, reference = QB_STARTUP_REFERENCE;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--rounds" && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
    else if (a == "--quorbex" && i + 1 < argc) quorbex = argv[++i];
    else if (a == "--reference" && i + 1 < argc) reference = argv[++i];
    else {
      std::fprintf(stderr, "usage: %s [--rounds N] [--quorbex PATH] [--reference PATH]\n", argv[0]);
      return 2;
    }
  }
  TXvfb server;
  const std::string displayName = server.Display;
  Display* display = nullptr;
  for (const auto start = Clock::now(); !display && Seconds(start) < 60;) {
    display = XOpenDisplay(displayName.c_str());
    if (!display) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!display) Fail("cannot open the display " + displayName);
  XSetErrorHandler(IgnoreXError);  // a window may go between its map and a look at it
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

  std::vector<double> ours, theirs;
  for (int r = 0; r < rounds; ++r) {
    ours.push_back(TimeStart(display, displayName, {quorbex}));
    theirs.push_back(TimeStart(display, displayName, {reference, QB_STARTUP_BANNER}));
    std::fprintf(stderr, "round %d: quorbex %.1f ms, reference %.1f ms\n", r + 1, ours.back(), theirs.back());
  }
  XCloseDisplay(display);
  const double q = Median(ours), m = Median(theirs);
  std::printf("startup quorbex %.1f reference %.1f ratio %.2f\n", q, m, q / m);
  return 0;
}
