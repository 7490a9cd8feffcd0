// The syntax check's thread.
#include "BackgroundParser.h"

#include "ProgramEditorForm.h"
#include "QBMessageWindow.h"
#include "QBParser.h"
#include "QBTokenizer.h"

namespace {
TParseChannel& ChannelOf(TProgramEditor* AEditor) {
  if (!AEditor) throw Exception(u"Background parser: No program editor.");
  return AEditor->ParseChannel();
}
}  // namespace

TParseCode CheckSyntax(const String& AText, String& AOutcome) {
  AOutcome.clear();
  try {
    const TTokenList tokens = TTokenizer::Tokenize(AText);
    if (tokens.empty()) return pcEmpty;
    AOutcome = TParser::Parse(tokens)->ToString();
    return pcParsed;
  } catch (const Exception& e) {
    AOutcome = e.Message();
  } catch (const std::exception& e) {
    AOutcome = Utf8ToUtf16(e.what());
  }
  return pcError;
}

TBackgroundParser::TBackgroundParser(TProgramEditor* AEditor) : FChannel(ChannelOf(AEditor)) {
  FThread = std::thread([this] { Execute(); });
}

TBackgroundParser::~TBackgroundParser() {
  if (FThread.joinable()) FThread.join();
}

void TBackgroundParser::Execute() {
  while (!FTerminated) {
    // The text is copied under the lock and checked outside it, so the window never waits for a check.
    String text;
    {
      std::lock_guard<std::mutex> g(FChannel.ExpressionStringCS);
      text = FChannel.ExpressionString;
    }
    String outcome;
    const TParseCode code = CheckSyntax(text, outcome);
    ++FPasses;
    // Sent, not posted: the text stays valid until the window has handled it, and no outdated outcome waits.
    FChannel.Window->SendMessage(WM_PARSERESULT, code, code == pcEmpty ? 0 : reinterpret_cast<intptr_t>(&outcome));
    if (!FChannel.ReparseEvent.WaitFor(-1)) break;
  }
  FFinished = true;
}
