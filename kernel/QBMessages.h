// The message catalogue of the kernel and the function library: each fixed text once, with its identifier and
// exception class, and the one raiser that formats and throws it.
#pragma once

#include <cstdint>
#include <span>
#include <utility>

#include "QBFormat.h"

// M(identifier, exception class, text). Placeholders are filled in the order the raiser's arguments give them;
// a text raised without arguments is taken literally. Sections follow the units that raise the texts; a
// family adds its own texts to its section.
#define QB_MESSAGES(M)                                                                                              \
  /* --- argument machinery: arity, types, ranges, options (QBArgErrors, QBArg*) --- */                              \
  M(InvalidFcnArgs, EInvArgs, u"Invalid function arguments.")                                                       \
  M(ArgType, EInvArgs, u"An object of type %s was expected as argument %d, but an object of type %s was given.")    \
  M(MissingArgument, EInvArgs, u"Too few arguments. A required argument of type %s is missing.")                    \
  M(TooManyArgs, EInvArgs, u"Too many arguments.")                                                                  \
  M(ArgCountExpected, EInvArgs, u"%d argument(s) expected, but %d given.")                                          \
  M(MinArgCount, EInvArgs, u"At least %d argument(s) required.")                                                    \
  M(NoVersionForArgCount, EInvArgs, u"There is no version of this function that can take %d argument(s).")          \
  M(SymbolExpected, EInvArgs, u"A symbol was expected as argument %d.")                                             \
  M(IllegalLValue, EIllegalLValue, u"Left side cannot be assigned to.")                                             \
  M(NonNegativeIntExpected, EInvArgs, u"A non-negative integer was expected as argument %d, but \"%s\" was given.") \
  M(PositiveIntExpected, EInvArgs, u"A positive integer was expected as argument %d, but \"%s\" was given.")        \
  M(IntNotRepresentable, EInvArgs, u"Cannot represent this %d-bit integer value as a %d-bit value.")                \
  M(NonNegativeRealExpected, EInvArgs,                                                                              \
    u"A non-negative real number was expected as argument %d, but \"%s\" was given.")                               \
  M(PositiveRealExpected, EInvArgs, u"A positive real number was expected as argument %d, but \"%s\" was given.")   \
  M(StringNotAllowed, EInvArgs, u"String \"%s\" not allowed as argument. Expected one of \"%s\".")                  \
  M(CharExpected, EInvArgs, u"A character was expected as argument %d, but \"%s\" was given.")                      \
  M(CharNotAllowed, EInvArgs, u"Character \"%s\" not allowed as argument. Expected one of \"%s\".")                 \
  M(NonAsciiChar, EInvArgs, u"Invalid character in string of supposedly ASCII characters.")                        \
  M(UnsupportedChar, EInvArgs, u"Unsupported character \"%s\".")                                                    \
  M(StructTypeExpected, EInvArgs, u"The structure in argument %d must be of type %s.")                              \
  M(ArrayElementType, EInvArgs,                                                                                     \
    u"The array must contain only objects of type %s, but it contains an object of type %s.")                       \
  M(IntPointListExpected, EInvArgs, u"A list or set of integer points was expected as argument %d.")                \
  M(InvalidPointList, EInvArgs, u"Invalid point list.")                                                             \
  M(ArgIndexOutOfRange, EAssertionFailed, u"%s: AIndex out of range.")                                              \
  /* --- shared by the kernel and the library --- */                                                                \
  M(InternalError, EKernelException, u"Internal error.")                                                            \
  M(PredicateNotBoolean, EQuorbexObjectException,                                                                   \
    u"The predicate was expected to return a boolean, but an object of type %s was returned.")                     \
  /* --- conversion constructors (QBFcnConversions) --- */                                                         \
  M(EmptyVector, EQuorbexObjectException, u"A vector must have dimension at least one.")                            \
  /* --- sampled intervals (QBFcnIntervals) --- */                                                                 \
  M(IntervalTooLong, EInvArgs, u"Too many values for the interval.")

enum class TMsg : uint16_t {
#define QB_MESSAGE_ID(Id, Class, Text) Id,
  QB_MESSAGES(QB_MESSAGE_ID)
#undef QB_MESSAGE_ID
};

// One entry of the catalogue as the tests walk it.
struct TMessageEntry {
  TMsg Id;
  const char* Name;
  const char* ClassName;
  const char16_t* Text;
};
std::span<const TMessageEntry> MessageCatalogue();

// The text as the catalogue holds it, placeholders unfilled.
const char16_t* MessageText(TMsg AId);

// The exception of the entry's class with AText as its message.
[[noreturn]] void RaiseMessageText(TMsg AId, String AText);

// The entry's text filled with the arguments (or literal without any).
template <class... A>
String MessageString(TMsg AId, A&&... AArgs) {
  if constexpr (sizeof...(A) == 0)
    return MessageText(AId);
  else
    return Format(MessageText(AId), std::forward<A>(AArgs)...);
}

// Throws the entry's exception with its filled text.
template <class... A>
[[noreturn]] void Raise(TMsg AId, A&&... AArgs) {
  RaiseMessageText(AId, MessageString(AId, std::forward<A>(AArgs)...));
}
