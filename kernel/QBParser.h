// The parser: a recursive splitter over token ranges that builds an expression tree of function nodes.
#pragma once

#include <memory>

#include "QBExpression.h"
#include "QBTokenizer.h"


struct TParser {
  struct TOpPrec {
    int32_t Index = 0;
    TPrecGroup Precedence;
    static TOpPrec Create(int32_t AIndex, TPrecGroup APrecedence) { return {AIndex, APrecedence}; }
  };
  // Ranges nested deeper than this raise "Expression is too deep.".
  static constexpr int32_t MaxParseDepth = 1023;

  // A new expression without context, owned by the caller; the partly built tree is freed on any error. When the
  // parse fails with "Expression is too deep." and ATooDeepAt is given, it receives the index of the token where
  // the limit was passed (in a long ";" sequence the first token of the statement beyond it), else -1.
  static std::unique_ptr<TQBExpression> Parse(const TTokenList& ATokens, int32_t* ATooDeepAt = nullptr);

 private:
  const TTokenList& FTokens;
  std::unique_ptr<TQBExpression> FExpression;
  int32_t* FTooDeepAt = nullptr;

  explicit TParser(const TTokenList& ATokens) : FTokens(ATokens) {}
  void ParsePart(int32_t AFirst, int32_t ALast, int32_t ADepth, TQBExprNode* AParent);
  TQBExprNode* AddNode(TTreeNodeClass AClass, int32_t ATag, TQBExprNode* AParent);
  TQBExprNode* AddNode(TQBObjectPtr ALiteral, TQBExprNode* AParent);
  TQBExprNode* AddNode(const String& ASymbol, TQBExprNode* AParent);
  TQBExprNode* AddLeaf(const TToken& AToken, TQBExprNode* AParent);
  const TToken& Token(int32_t AIndex) const { return *FTokens[AIndex]; }
  [[noreturn]] void RaiseTooDeep(int32_t AToken);
  // Calls AVisit(index, group) for each place in the range where it could be split, left to right: operators,
  // applying brackets and commas outside inner brackets.
  template <typename F>
  void ForEachSplit(int32_t AFirst, int32_t ALast, F&& AVisit) const;
};

// Orders split candidates: by precedence number, then by index (ascending for left-associative groups).
bool CompareOpPrec(const TParser::TOpPrec& A, const TParser::TOpPrec& B);

// Tokenize, then parse.
std::unique_ptr<TQBExpression> ParseExpression(StringView AText);
