// A kernel evaluated synchronously, as the function tests drive it: results as display text, commands recorded.
#pragma once

#include <string>
#include <vector>

#include "QBFailures.h"
#include "QBKernel.h"
#include "QBString.h"

class TKernelSession {
 public:
  struct TCommand {
    uint32_t Command;
    std::string Param1, Param2;  // the texts the first two parameters point to, when the command sends texts
  };

  // Commands that the front end would carry out; ShellResult answers command 3.
  std::vector<TCommand> Commands;
  bool ShellResult = true;

  TKernelSession() {
    Kernel.SetOnCommand([this](uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t, intptr_t) -> TCmdRes {
      if (ACommand > 3) return TCmdRes::Unhandled();
      Commands.push_back({ACommand, Text(AParam1), Text(AParam2)});
      return ACommand == 3 ? ShellResult : true;
    });
  }

  // The one-line text of the result, "null" for the null value, or "failure: " and the reason.
  std::string Eval(const std::string& AText) {
    const TQuorbexObject* result = Kernel.Evaluate(Utf8ToUtf16(AText));
    if (!result) return "<nil>";
    if (const auto* f = QBOCast<TQuorbexFailure>(result)) return "failure: " + Utf16ToUtf8(f->FailureReason());
    if (result->Is<TQuorbexNullObject>()) return "null";
    return Utf16ToUtf8(result->GetAsSingleLineText(Kernel.FormatOptions()));
  }

  // A fresh set of variables: only the predefined constants.
  void Reset() {
    Kernel.ClearAllVars();
    Kernel.LoadDefVars();
    Commands.clear();
  }

  TQBKernel Kernel;

 private:
  static std::string Text(intptr_t AParam) {
    return AParam ? Utf16ToUtf8(String(reinterpret_cast<const char16_t*>(AParam))) : std::string();
  }
};

// A program and the text of its result.
struct TEvalCase {
  const char* Program;
  const char* Expected;
};

inline void PrintTo(const TEvalCase& C, std::ostream* os) { *os << C.Program; }
