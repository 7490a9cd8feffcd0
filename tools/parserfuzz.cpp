// Feeds text to the tokenizer and parser: a libFuzzer target (configure with clang and -DQB_FUZZ=ON), or with
// g++ a driver that parses each line of the files named on the command line and prints the tree or the error.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "QBParser.h"
#include "fuzzsupport.h"

namespace {

// A context for evaluating fuzzed trees: no variables, never aborts or pauses.
class TFuzzContext : public TExecutionContextRef {
 public:
  bool Perform(int32_t, intptr_t, intptr_t, intptr_t, intptr_t) override { return false; }
};

// Partner indices must pair up; the parser relies on it.
void CheckTokens(const TTokenList& ATokens) {
  const auto n = static_cast<int32_t>(ATokens.size());
  for (int32_t i = 0; i < n; ++i) {
    const TToken& t = *ATokens[i];
    if (t.Kind != TTokenKind::tkBracket) continue;
    const int32_t p = t.Bracket.Partner;
    if (p < 0 || p >= n || ATokens[p]->Bracket.Partner != i || ATokens[p]->Bracket.Closing == t.Bracket.Closing ||
        (t.Bracket.Closing ? p > i : p < i))
      std::abort();
  }
}

String Run(const String& AText) {
  TTokenList tokens = TTokenizer::Tokenize(AText);
  CheckTokens(tokens);
  std::unique_ptr<TQBExpression> e = TParser::Parse(tokens);
  const String text = e->ToString();
  std::unique_ptr<TQBExpression> copy = e->Clone();
  if (copy->ToString() != text) std::abort();
  TFuzzContext ctx;
  e->Context = &ctx;
  e->Evaluate();
  if (!e->GetRoot()->Value || ctx.RecursionDepth() != 0) std::abort();
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  try {
    Run(FuzzTextFromBytes(AData, ASize));
  } catch (const ESyntaxException&) {
  } catch (const EParseException&) {
    // Refusing malformed text is the expected outcome; any other exception is a fault.
  }
  return 0;
}

#ifndef QB_LIBFUZZER
int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i]);
    std::string line;
    while (std::getline(in, line)) {
      try {
        std::printf("%s\n", Utf16ToUtf8(Run(Utf8ToUtf16(line))).c_str());
      } catch (const Exception& e) {
        std::printf("error: %s\n", e.what());
      }
    }
  }
  return 0;
}
#endif
