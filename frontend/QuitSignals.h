// SIGINT and SIGTERM (Ctrl+C in the terminal, kill, a logout) as a request to close the main window.
#pragma once

#include <functional>

class QSocketNotifier;

class TQuitSignals {
 public:
  // Installs the handlers; AOnQuit runs on the GUI thread, from the event loop, once per signal received.
  explicit TQuitSignals(std::function<void()> AOnQuit);
  // Puts the default actions back.
  ~TQuitSignals();
  TQuitSignals(const TQuitSignals&) = delete;
  TQuitSignals& operator=(const TQuitSignals&) = delete;

  // The last signal received, 0 for none.
  static int Received();
  // After the program has cleaned up: ends the process by the received signal's default action, so that the shell
  // or the session manager sees the status it asked for. Returns when no signal was received.
  static void EndByReceivedSignal();

 private:
  std::function<void()> FOnQuit;
  QSocketNotifier* FNotifier = nullptr;
};
