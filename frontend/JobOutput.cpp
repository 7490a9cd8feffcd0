// A finished job in the console: result or failure, blank line, prompt, typed text put back.
#include "JobOutput.h"

#include "QBFailures.h"
#include "QBFunctionNode.h"
#include "QBStrWords.h"

// PrintJobResult takes the unfinished input off the last console line, prints between
// CliBeginOutput and CliEndOutput, and puts the input back afterwards. PrintResultLines picks the
// form in between: a failure gives its error line with an optional wrapped reason and call stack,
// while another value gives its explained text and is then handed to the callback. The input
// returns only after CliEndOutput, because it is written to whichever line is last by then.
const String PromptClass = u"Prompt";
const String OutputClass = u"Output";
const String ErrorClass = u"Error";

String CallStackText(const std::vector<String>& ANames) {
  if (ANames.empty()) return String();
  String t = u"Call stack: ";
  for (size_t i = 0; i < ANames.size(); ++i) {
    if (i > 0) t += u", ";
    t += ANames[i];
  }
  return t;
}

namespace {

void PrintResultLines(IConsole& AConsole, const TQuorbexObject* AResult, const TFormatOptions& AOptions,
                      const std::function<void(const TQuorbexObject*)>& AShowResult) {
  // A null result prints nothing here, yet the caller still ends the block with its blank line.
  if (!AResult) return;
  if (const auto* failure = QBOCast<TQuorbexFailure>(AResult)) {
    AConsole.CliWriteLn(failure->GetAsSingleLineText(AOptions), ErrorClass);
    if (!failure->FailureReason().empty())
      AConsole.CliWrite(WrapText(failure->FailureReason(), FailureWrapWidth), String());
    const String stack = CallStackText(NodeClassNames(failure->Source()));
    if (!stack.empty()) AConsole.CliWrite(WrapText(stack, FailureWrapWidth), String());
    return;
  }
  AConsole.CliWrite(AResult->ExplainedOutput(AOptions), OutputClass);
  if (AShowResult) AShowResult(AResult);
}

}  // namespace

void PrintJobResult(IConsole& AConsole, const TQuorbexObject* AResult, const TFormatOptions& AOptions,
                    const std::function<void(const TQuorbexObject*)>& AShowResult) {
  // What the user typed while the job ran, and where in it the caret and the anchor stood (-1: elsewhere).
  const String typed = AConsole.LastLine();
  int32_t caretX = -1, anchorX = -1;
  // With the caret on an earlier line both columns stay -1, so the closing step restores the text
  // alone.
  if (AConsole.CaretPos().Y == AConsole.LineCount() - 1) {
    caretX = AConsole.CaretPos().X;
    anchorX = AConsole.SelEndPos().X;
  }
  AConsole.SetLastLine(String());
  AConsole.CliBeginOutput();
  auto close = [&] {
    AConsole.CliWriteLn(String(), String());
    AConsole.CliEndOutput();
    if (typed.empty()) return;
    AConsole.SetLastLine(typed);
    const int32_t last = AConsole.LineCount() - 1;
    if (caretX != -1) AConsole.SetCaretPos(TPoint{caretX, last});
    // Equal columns mean there is no selection to restore: caret 5 with anchor 2 sets the
    // selection end, caret 5 with anchor 5 skips it.
    if (anchorX != caretX) AConsole.SetSelEndPos(TPoint{anchorX, last});
  };
  try {
    PrintResultLines(AConsole, AResult, AOptions, AShowResult);
  } catch (...) {
    close();
    throw;
  }
  close();
}
