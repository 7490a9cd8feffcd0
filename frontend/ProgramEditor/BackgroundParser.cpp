// The syntax check's thread.
#include "BackgroundParser.h"

#include <algorithm>

#include "QBFormat.h"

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
  TTokenList tokens;
  int32_t tooDeepAt = -1;
  try {
    tokens = TTokenizer::Tokenize(AText);
    if (tokens.empty()) return pcEmpty;
    AOutcome = TParser::Parse(tokens, &tooDeepAt)->ToString();
    return pcParsed;
  } catch (const Exception& e) {
    AOutcome = e.Message();
  } catch (const std::exception& e) {
    AOutcome = Utf8ToUtf16(e.what());
  }
  // The limit stays; the user learns where to split the program.
  if (tooDeepAt >= 0 && static_cast<size_t>(tooDeepAt) < tokens.size()) {
    const size_t pos = std::min(static_cast<size_t>(std::max(tokens[tooDeepAt]->Pos - 1, 0)), AText.size());
    const auto line = std::count(AText.begin(), AText.begin() + static_cast<ptrdiff_t>(pos), u'\n') + 1;
    AOutcome += Format(u" The limit is passed on line %d.", static_cast<int32_t>(line));
  }
  return pcError;
}

void MakePaneLines(TParseCode ACode, TParseOutcome& AOutcome) {
  AOutcome.Lines.clear();
  if (ACode == pcError) AOutcome.Lines.emplace_back(u"Syntax error:");
  if (ACode != pcEmpty) {
    const String& text = AOutcome.Text;
    for (size_t start = 0;;) {
      const size_t end = text.find(u"\r\n", start);
      AOutcome.Lines.emplace_back(text, start, end == String::npos ? String::npos : end - start);
      if (end == String::npos) break;
      start = end + 2;
    }
  }
  if (AOutcome.Lines.empty()) AOutcome.Lines.emplace_back();
  AOutcome.Classes.assign(AOutcome.Lines.size(), String());
}

TBackgroundParser::TBackgroundParser(TProgramEditor* AEditor) : FChannel(ChannelOf(AEditor)) {
  FThread = std::thread([this] { Execute(); });
}

TBackgroundParser::~TBackgroundParser() {
  if (FThread.joinable()) FThread.join();
}

void TBackgroundParser::Execute() {
  String text;
  while (!FTerminated) {
    // The text is copied under the lock and checked outside it, so the window never waits for a check. The copy
    // goes into this thread's own buffer, made large enough before the lock is taken.
    size_t length = 0;
    {
      std::lock_guard<std::mutex> g(FChannel.ExpressionStringCS);
      length = FChannel.ExpressionString.size();
    }
    if (text.capacity() < length) text = String(length + length / 8, u'\0');
    {
      std::lock_guard<std::mutex> g(FChannel.ExpressionStringCS);
      text.assign(FChannel.ExpressionString);
    }
    TParseOutcome outcome;
    const TParseCode code = CheckSyntax(text, outcome.Text);
    MakePaneLines(code, outcome);
    if (code == pcParsed) outcome.Text = String();  // the pane's lines hold the tree
    ++FPasses;
    // Sent, not posted: the outcome stays valid until the window has handled it, and no outdated outcome waits.
    // What the window hands back (the pane's previous lines) is freed here, after the call.
    FChannel.Window->SendMessage(WM_PARSERESULT, code, reinterpret_cast<intptr_t>(&outcome));
    if (!FChannel.ReparseEvent.WaitFor(-1)) break;
  }
  FFinished = true;
}
