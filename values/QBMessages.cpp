// The message catalogue's table and its raiser.
#include "QBMessages.h"

#include "QBKernelDefs.h"
#include "QBNumErrors.h"

namespace {

// Built from the same list as TMsg, row for row, so the entry at position n describes the
// enumerator with value n. MessageText depends on that. The # operator turns the identifier and
// the class name into narrow strings, so neither is typed twice.
constexpr TMessageEntry Catalogue[] = {
#define QB_MESSAGE_ENTRY(Id, Class, Text) {TMsg::Id, #Id, #Class, Text},
    QB_MESSAGES(QB_MESSAGE_ENTRY)
#undef QB_MESSAGE_ENTRY
};

}  // namespace

// The span refers to the static table and copies nothing, so it stays valid until the program
// ends.
std::span<const TMessageEntry> MessageCatalogue() { return Catalogue; }

// The identifier is used directly as an index, without a range check. TMsg::ArgType has the value
// 1 and so picks the second row. A value cast from a number outside the enumeration would read
// past the table.
const char16_t* MessageText(TMsg AId) { return Catalogue[static_cast<size_t>(AId)].Text; }

// The text arrives already filled and by value, so that it can be moved into the exception.
void RaiseMessageText(TMsg AId, String AText) {
  // The class to throw is known only at run time, while a throw expression needs a type fixed at
  // compile time. The switch bridges the two with one case for each catalogue entry.
  switch (AId) {
// Each case throws an object of exactly the class named in its row, so handlers for that class
// catch it. The repeated move of AText is harmless, since a single case runs per call and it
// leaves the function.
#define QB_MESSAGE_THROW(Id, Class, Text) \
  case TMsg::Id:                          \
    throw Class(std::move(AText));
    QB_MESSAGES(QB_MESSAGE_THROW)
#undef QB_MESSAGE_THROW
  }
  // Reached only with a value that is no enumerator. The function is declared noreturn, and
  // running off its end would be undefined behaviour, so this line must stay even though every
  // catalogue entry has its own case.
  throw Exception(std::move(AText));
}
