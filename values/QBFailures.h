// Control-flow values (failures, break, continue), the success signal, type tests and value factories.
#pragma once

#include "QBArray.h"

// Base of the values that travel upwards instead of exceptions.
class TQuorbexControlFlowObject : public TQuorbexObject {
  QBO_CLASS(TQuorbexControlFlowObject, TQuorbexObject)
 public:
  TQuorbexControlFlowObject() = default;
  // Copies nothing: a fresh value of the same class.
  explicit TQuorbexControlFlowObject(const TQuorbexObject&) {}
  String GetAsSingleLineText(const TFormatOptions&) const override { return ToString(); }
  TSortClass SortClass() const override { return TSortClass::SORTCLASS_CONTROL; }
  bool SortClassSameObject(const TQuorbexObject& Left, const TQuorbexObject& Right, long double) const override;
  String ToString() const override { return u"control"; }
  bool Equals(const TQuorbexObject* Obj) const override;
};

// A failure with its reason and the chain of function classes it has passed, innermost first.
class TQuorbexFailure : public TQuorbexControlFlowObject {
  QBO_CLASS(TQuorbexFailure, TQuorbexControlFlowObject)
 public:
  TQuorbexFailure() = default;
  explicit TQuorbexFailure(String AReason) : FFailureReason(std::move(AReason)) {}
  // From a failure: its reason and chain; from anything else: an empty failure.
  explicit TQuorbexFailure(const TQuorbexObject& AObject);

  const String& FailureReason() const { return FFailureReason; }
  void SetFailureReason(String AValue) { FFailureReason = std::move(AValue); }
  TQBFunctionClassList& Source() { return FFailureSource; }
  const TQBFunctionClassList& Source() const { return FFailureSource; }

  // fail("reason") with every quotation mark of the reason doubled, so that it reads back as the same text.
  String ToInputString() const override;
  String ToString() const override { return u"failure"; }

 private:
  String FFailureReason;
  TQBFunctionClassList FFailureSource;
};

class TQuorbexSyntaxError : public TQuorbexFailure {
  QBO_CLASS(TQuorbexSyntaxError, TQuorbexFailure)
 public:
  using TQuorbexFailure::TQuorbexFailure;
  TQuorbexSyntaxError() = default;
  String ToString() const override { return u"syntax error"; }
};

class TQuorbexParserError : public TQuorbexFailure {
  QBO_CLASS(TQuorbexParserError, TQuorbexFailure)
 public:
  using TQuorbexFailure::TQuorbexFailure;
  TQuorbexParserError() = default;
  String ToString() const override { return u"parser error"; }
};

// Leave Depth enclosing loops; MaxInt32 leaves everything (exit).
class TQuorbexBreak : public TQuorbexControlFlowObject {
  QBO_CLASS(TQuorbexBreak, TQuorbexControlFlowObject)
 public:
  static constexpr int32_t ExitDepth = 2147483647;
  TQuorbexBreak() = default;
  explicit TQuorbexBreak(const TQuorbexObject&) {}
  static std::unique_ptr<TQuorbexBreak> CreateWithValue(int32_t ADepth);
  int32_t Depth() const { return FDepth; }
  // Decrements the depth; True when this loop is the last one the break leaves.
  bool Consume() { return FDepth-- == 1; }
  String ToString() const override;

 private:
  int32_t FDepth = 1;
};

class TQuorbexContinue : public TQuorbexControlFlowObject {
  QBO_CLASS(TQuorbexContinue, TQuorbexControlFlowObject)
 public:
  TQuorbexContinue() = default;
  explicit TQuorbexContinue(const TQuorbexObject&) {}
  String ToString() const override { return u"continue()"; }
};

// The success signal: all success indications are equal and the same in order. Its text forms belong to
// the boolean values' unit.
class TQuorbexSuccessIndication : public TQuorbexObject {
  QBO_CLASS(TQuorbexSuccessIndication, TQuorbexObject)
 public:
  TQuorbexSuccessIndication() = default;
  explicit TQuorbexSuccessIndication(const TQuorbexObject&) {}
  // True: a success indication; False: an empty failure.
  static TQBObjectPtr CreateWithValue(bool ASuccess);
  String ToString() const override;
  String GetAsSingleLineText(const TFormatOptions&) const override;
  String ToInputString() const override;
  bool ToBoolean() const override { return true; }
  TSortClass SortClass() const override { return TSortClass::SORTCLASS_SUCCESS; }
  bool SortClassSameObject(const TQuorbexObject& Left, const TQuorbexObject& Right, long double) const override;
  bool Equals(const TQuorbexObject* Obj) const override;
};

enum class TSignalObjectKind : uint8_t { soSuccess, soFailure, soNull, soBreak, soContinue };

// A syntax error for ESyntaxException, a parser error for EParseException, else a failure; the reason is the
// message. An ERuntimeException's chain is not taken over.
std::unique_ptr<TQuorbexFailure> FailureFromException(const Exception& E);
// An unknown kind raises "Unsupported signal object type %d."; AReason serves only soFailure.
TQBObjectPtr CreateSignalObject(TSignalObjectKind AKind, const String& AReason);
TQBObjectPtr CreateSignalObject(int32_t AKind, const String& AReason);

bool IsNonNull(const TQuorbexObject* AObject);
// Asked of every value a node's child leaves: inline class tests.
inline bool IsControlFlow(const TQuorbexObject* AObject) { return QBOCast<TQuorbexControlFlowObject>(AObject); }
inline bool IsFailure(const TQuorbexObject* AObject) { return QBOCast<TQuorbexFailure>(AObject); }

// A structure member as its constructors take it: the name and the value (handed over by the structure).
struct TMemberRef {
  String Name;
  TQuorbexObject* Value = nullptr;
};
// Nothing is copied.
TMemberRef MakeMemberRef(String AName, TQuorbexObject* AValue);

std::unique_ptr<TQuorbexBreak> NewBreak(int32_t ADepth);
std::unique_ptr<TQuorbexContinue> NewContinue();
// Takes the values over (see TQuorbexArray).
std::unique_ptr<TQuorbexArray> NewArray(std::vector<TQBObjectPtr> AValues);
