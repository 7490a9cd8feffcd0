// qbeval: evaluates each argument (or each line of standard input) in one kernel, in order, and prints what the
// console shows for each result, or "failure: " and the reason. Lines run as the console's do, on the kernel's
// worker (floating-point faults fail); --sync runs them on the calling thread in GUI mode (∞ and NaN).
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "QBKernel.h"
#include "qbeval_record.h"

namespace {

// Line breaks of the system (CR LF) become the terminal's.
std::string ToTerminal(const String& AText) {
  // Only the CR of a CR LF pair is left out: "a\r\nb" becomes "a\nb", while a CR on its own, as in
  // "a\rb" or at the very end, stays.
  String t;
  t.reserve(AText.size());
  for (size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] == u'\r' && i + 1 < AText.size() && AText[i + 1] == u'\n') continue;
    t += AText[i];
  }
  return Utf16ToUtf8(t);
}

// One line: the breaks of a multi-line reason become blanks.
std::string OneLine(const String& AText) {
  // Each break character is replaced by itself, so the length is kept and a CR LF leaves two
  // blanks.
  String t = AText;
  for (char16_t& c : t)
    if (c == u'\r' || c == u'\n') c = u' ';
  return Utf16ToUtf8(t);
}

// The failure is looked for first, since it is an object like other results and would otherwise be
// shown as one. A null result prints nothing at all.
void PrintResult(TQBKernel& AKernel, const TQuorbexObject* AResult) {
  if (const auto* f = QBOCast<TQuorbexFailure>(AResult)) {
    std::cout << "failure: " << OneLine(f->FailureReason()) << '\n';
  } else if (AResult) {
    std::cout << ToTerminal(AResult->ExplainedOutput(AKernel.FormatOptions())) << '\n';
  }
  std::cout.flush();
}

void Usage() {
  std::cerr << "usage: qbeval [--banner] [--sync] [--abort-after MS] [--timing] [--fe=record] [EXPRESSION...]\n"
               "Evaluates each EXPRESSION (or each line of standard input) in one kernel and prints the result\n"
               "as the console shows it, or \"failure: \" and the reason.\n"
               "  --banner  evaluate the kernel's start-up first (prints the banner)\n"
               "  --sync    evaluate on the calling thread in GUI mode, where floating-point faults give\n"
               "            infinities and NaN; by default each line runs as a job on the kernel's worker\n"
               "            thread, where they fail (\"Floating point division by zero\")\n"
               "  --async   the default (kept for scripts)\n"
               "  --abort-after MS\n"
               "            asks the kernel to abort each line MS milliseconds after it starts (worker only)\n"
               "  --timing  prints to standard error how long each line took, and how long after the abort\n"
               "  --fe=record\n"
               "            a recording front end: diagram and scene selections and visual payloads printed as fe|\n"
               "            lines, 2D payloads built on headless diagrams; other commands printed as fe|N\n";
}

}  // namespace

int main(int argc, char** argv) {
  bool banner = false, async = true;
  // Negative means no abort. 0 is a real limit: the abort goes out on the first pass of the wait
  // loop.
  long abortAfterMs = -1;
  bool timing = false;
  bool record = false;
  std::vector<std::string> exprs;
  // Turns false at "--" or at the first expression, so in "qbeval 1+1 --sync" the second argument
  // is evaluated as text and the mode stays as it was.
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (options && a == "--banner")
      banner = true;
    else if (options && a == "--async")
      async = true;
    else if (options && a == "--sync")
      async = false;
    else if (options && a == "--abort-after" && i + 1 < argc)
      abortAfterMs = std::stol(argv[++i]);
    else if (options && a == "--timing")
      timing = true;
    else if (options && a == "--fe=record")
      record = true;
    else if (options && a == "--") 
      options = false;
    else if (options && (a == "--help" || a == "-h")) {
      Usage();
      return 0;
    } else {
      exprs.push_back(a);
      options = false;
    }
  }

  TQBKernel kernel;
  std::unique_ptr<TRecordingFrontEnd> frontEnd;
  // Left null without --fe=record; the handler below then answers every command but pcOutput as
  // unhandled.
  if (record) frontEnd = std::make_unique<TRecordingFrontEnd>(std::cout);
  // Console output of running code (and the banner) goes to standard output.
  kernel.SetOnCommand([&](uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3,
                          intptr_t AParam4) -> TCmdRes {
    if (ACommand != pcOutput)
      return frontEnd ? frontEnd->Command(ACommand, AParam1, AParam2, AParam3, AParam4) : TCmdRes::Unhandled();
    // Other forms of pcOutput, or a null text, print nothing but still count as handled.
    if (AParam1 == 0 && AParam2 != 0) {
      std::cout << ToTerminal(reinterpret_cast<const char16_t*>(AParam2));
      std::cout.flush();
    }
    return true;
  });
  // The link between the output handler and the wait in evaluate: cleared before each job, set
  // once its result has been dealt with.
  bool delivered = false;
  kernel.SetOnOutput([&](const TQBKernel::TWorkQueueItem&, const TQuorbexObject* AResult) {
    // A result that fails to show itself is reported like any failure; the wait below must end either way.
    try {
      PrintResult(kernel, AResult);
    } catch (const Exception& e) {
      std::cout << "failure: " << OneLine(e.Message()) << '\n';
    }
    // Stands after the try block so that a result that could not be shown ends the wait too.
    delivered = true;
  });
  // Runs after both handlers are set, because the banner arrives through the command handler.
  if (banner) kernel.Init();

  auto evaluate = [&](const std::string& AExpr) {
    const String expr = Utf8ToUtf16(AExpr);
    if (async) {
      // Must be cleared before the job is submitted, or the previous line's result would end this
      // wait at once.
      delivered = false;
      const auto start = std::chrono::steady_clock::now();
      // Without a limit the abort counts as already sent, so the loop leaves the clock alone.
      bool abortSent = abortAfterMs < 0;
      std::chrono::steady_clock::time_point abortAt;
      kernel.EvaluateAsync(expr);
      TMessageWindow* w = kernel.CallbackWindow();
      while (!delivered) {
        // The wait is at most 50 ms and shorter near the limit: with --abort-after 120 and 100 ms
        // gone, it is min(50, 20) = 20 ms.
        long waitMs = 50;
        if (!abortSent) {
          const long elapsed = static_cast<long>(
              std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
          if (elapsed >= abortAfterMs) {
            // Taken before the call, so that the time reported after the abort includes the call
            // itself.
            abortAt = std::chrono::steady_clock::now();
            kernel.AbortCurrent();
            abortSent = true;
          } else {
            waitMs = std::min(waitMs, abortAfterMs - elapsed);
          }
        }
        // The result is handed over while messages are processed, so this loop has to keep pumping
        // them until delivered is set.
        w->WaitForMessage(static_cast<int32_t>(waitMs));
        w->ProcessMessages();
      }
      if (timing) {
        const auto ms = [](auto d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
        const auto now = std::chrono::steady_clock::now();
        std::cerr << "timing: " << ms(now - start) << " ms";
        // Both tests are needed: abortSent is also true when no abort was asked for, and abortAt
        // is unset then. A line that ends before its limit prints no abort time.
        if (abortSent && abortAfterMs >= 0) std::cerr << ", " << ms(now - abortAt) << " ms after the abort";
        std::cerr << '\n';
      }
      return;
    }
    try {
      // The result is printed straight from the return value; --abort-after and --timing have no
      // effect on this path.
      PrintResult(kernel, kernel.Evaluate(expr));
    } catch (const Exception& e) {
      std::cout << "failure: " << OneLine(e.Message()) << '\n';
    }
  };

  if (!exprs.empty()) {
    for (const std::string& e : exprs) evaluate(e);
  } else {
    std::string line;
    // Empty lines are evaluated too, and so is a last line without a line break.
    while (std::getline(std::cin, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      evaluate(line);
    }
  }
  // Failed expressions do not change the exit code; a script has to look for "failure: " in the
  // output.
  return 0;
}
