// Exception root: keeps the UTF-16 message and its UTF-8 form for what().
#include "QBException.h"

#include <utility>

Exception::Exception(String message) : FMessage(std::move(message)), FUtf8(Utf16ToUtf8(FMessage)) {}

void Exception::SetMessage(String message) {
  FMessage = std::move(message);
  FUtf8 = Utf16ToUtf8(FMessage);
}
