// The quit signals through a pipe: the handler only writes the signal's number, the event loop reads it.
#include "QuitSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

#include <QSocketNotifier>

namespace {

// Created by the first TQuitSignals and kept open for later ones; -1 means not created yet.
int GPipe[2] = {-1, -1};
std::atomic<int> GReceived{0};
constexpr int QuitSignalList[] = {SIGINT, SIGTERM};

// Runs in signal context, so it is limited to async-signal-safe work. errno is restored because
// the interrupted code may be about to read it.
void OnSignal(int ASignal) {
  GReceived.store(ASignal);
  const unsigned char b = static_cast<unsigned char>(ASignal);
  const int saved = errno;
  [[maybe_unused]] const ssize_t n = ::write(GPipe[1], &b, 1);
  errno = saved;
}

}  // namespace

TQuitSignals::TQuitSignals(std::function<void()> AOnQuit) : FOnQuit(std::move(AOnQuit)) {
  // The pipe must exist before the handlers are installed; if it cannot be created, the signals
  // keep their previous actions.
  if (GPipe[0] < 0 && ::pipe2(GPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  FNotifier = new QSocketNotifier(GPipe[0], QSocketNotifier::Read);
  QObject::connect(FNotifier, &QSocketNotifier::activated, [this] {
    unsigned char b[16];
    // Emptying the pipe stops the notifier from firing again; the non-blocking read end lets the
    // loop finish.
    while (::read(GPipe[0], b, sizeof b) > 0) {
    }
    if (FOnQuit) FOnQuit();
  });
  struct sigaction sa = {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int s : QuitSignalList) sigaction(s, &sa, nullptr);
}

TQuitSignals::~TQuitSignals() {
  for (int s : QuitSignalList) std::signal(s, SIG_DFL);
  delete FNotifier;
}

int TQuitSignals::Received() { return GReceived.load(); }

void TQuitSignals::EndByReceivedSignal() {
  const int s = GReceived.load();
  if (s == 0) return;
  // Without this reset, raise could run OnSignal again instead of ending the process.
  std::signal(s, SIG_DFL);
  std::raise(s);
}
