// Helpers shared by the test executables: the message of the exception a call raises.
#pragma once

#include <string>

#include "QBException.h"
#include "QBString.h"

// The message of the E (any Exception by default) that f raises, or "<no exception>".
template <typename E = Exception, typename F>
String MessageOf(F&& f) {
  try {
    f();
  } catch (const E& e) {
    return e.Message();
  }
  return u"<no exception>";
}

// The same as UTF-8 text, for comparisons with narrow literals.
template <typename E = Exception, typename F>
std::string MessageText(F&& f) {
  return Utf16ToUtf8(MessageOf<E>(std::forward<F>(f)));
}
