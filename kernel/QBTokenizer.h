// Tokens of the expression language and the tokenizer that splits a text into them in one pass.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "QBKernelDefs.h"

enum class TBracket : uint8_t { bRound, bCurly, bSquare, bInterval, bVector, bFloor, bCeil };
constexpr int32_t BracketCount = 7;
char16_t BracketOpeningChar(TBracket ABracket);
char16_t BracketClosingChar(TBracket ABracket);
// The bracket table searched in order, opening before closing: "[" and "]" give bSquare.
bool LookupBracketChar(char16_t C, TBracket& ABracket, bool& AClosing);
// The character-to-operator table: 70 characters; "#" gives the postfix form.
bool LookupOperatorChar(char16_t C, TOperator& AOperator);
// Whether the parser folds a chain of the operator into one node.
bool OperatorCollapses(TOperator AOp);

// "prefix", "postfix", "infix"; the caption starts upper case; "left", "right".
String OperatorKindName(TOperatorKind AKind);
String OperatorKindCaption(TOperatorKind AKind);
String OpAssocName(TOpAssoc AAssoc);

class TToken {
 public:
  struct TBracketRec {
    TBracket ID = TBracket::bRound;
    bool Closing = false;
    // An opening bracket that directly follows a value.
    bool Applying = false;
    // Index of the matching bracket token.
    int32_t Partner = 0;
    bool Opening() const { return !Closing; }
  };
  struct TLiteralRec {
    int64_t Integer = 0;
    long double Float = 0;
    String Str;
  };

  TTokenKind Kind = TTokenKind::tkIntegerLiteral;
  TOperator Operator = TOperator::oUnaryPlus;
  // Index of the innermost open bracket token when the operator was read; -1 at top level.
  int32_t BracketID = 0;
  TBracketRec Bracket;
  TLiteralRec Literal;
  String Identifier;
  // 1-based column of the first character.
  int32_t Pos = 0;

  static std::unique_ptr<TToken> MakeOperator(TOperator AOperator, int32_t ABracketID, int32_t APos);
  static std::unique_ptr<TToken> MakeInteger(int32_t APos, int64_t AValue);
  static std::unique_ptr<TToken> MakeFloat(int32_t APos, long double AValue);
  static std::unique_ptr<TToken> MakeString(String AText, int32_t APos);
  static std::unique_ptr<TToken> MakeImplicitNull(int32_t APos);
  static std::unique_ptr<TToken> MakeBracket(TBracket ABracket, int32_t APartner, int32_t APos, bool AApplying,
                                             bool AClosing);
  static std::unique_ptr<TToken> MakeComma(int32_t APos);
  static std::unique_ptr<TToken> MakeIdentifier(String AName, int32_t APos);

  bool IsLeftBracket() const { return Kind == TTokenKind::tkBracket && !Bracket.Closing; }
  bool IsRightBracket() const { return Kind == TTokenKind::tkBracket && Bracket.Closing; }
  // Curly, interval, vector, floor and ceiling: brackets that are operators in themselves.
  bool IsLeftOpBracket() const;
  bool IsLeftNoOpBracket() const;
  bool IsLiteral() const { return Kind < TTokenKind::tkOperator; }
  bool IsLiteralOrIdent() const { return IsLiteral() || Kind == TTokenKind::tkIdentifier; }
  bool IsValueStart() const;
  bool IsValueEnd() const;
  // Operators their group; brackets (1, left); commas (80, left); anything else (0, left).
  TPrecGroup Precedence() const;
  String ToString() const;
};

using TTokenList = std::vector<std::unique_ptr<TToken>>;

struct TTokenizer {
  // Reentrant: reads only the constant tables. Errors are ESyntaxException; nothing is returned then.
  static TTokenList Tokenize(StringView AText);
};
