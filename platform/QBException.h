// Root of every exception of the system and the run-time library's error classes with their texts.
#pragma once

#include <exception>
#include <string>

#include "QBString.h"

// Every exception the system raises descends from here; the message is UTF-16 like all text.
class Exception : public std::exception {
 public:
  explicit Exception(String message);
  const String& Message() const noexcept { return FMessage; }
  void SetMessage(String message);
  const char* what() const noexcept override { return FUtf8.c_str(); }

 private:
  String FMessage;
  std::string FUtf8;
};

// Declares an exception class that takes its message from the raiser.
#define QB_DECLARE_EXCEPTION(Name, Base) \
  class Name : public Base {             \
   public:                               \
    using Base::Base;                    \
  };

// Declares an exception class whose message is fixed (the platform's own texts).
#define QB_DECLARE_FIXED_EXCEPTION(Name, Base, Text) \
  class Name : public Base {                         \
   public:                                           \
    Name() : Base(String(Text)) {}                   \
    using Base::Base;                                \
  };

QB_DECLARE_EXCEPTION(EExternal, Exception)
QB_DECLARE_EXCEPTION(EMathError, EExternal)
QB_DECLARE_FIXED_EXCEPTION(EInvalidOp, EMathError, u"Invalid floating point operation")
QB_DECLARE_FIXED_EXCEPTION(EZeroDivide, EMathError, u"Floating point division by zero")
QB_DECLARE_FIXED_EXCEPTION(EOverflow, EMathError, u"Floating point overflow")
QB_DECLARE_FIXED_EXCEPTION(EUnderflow, EMathError, u"Floating point underflow")
// A math routine called outside its domain; the message names the condition.
QB_DECLARE_EXCEPTION(EInvalidArgument, EMathError)
QB_DECLARE_EXCEPTION(EIntError, EExternal)
QB_DECLARE_FIXED_EXCEPTION(EDivByZero, EIntError, u"Division by zero")
QB_DECLARE_FIXED_EXCEPTION(ERangeError, EIntError, u"Range check error")
QB_DECLARE_FIXED_EXCEPTION(EIntOverflow, EIntError, u"Integer overflow")
QB_DECLARE_EXCEPTION(EConvertError, Exception)
QB_DECLARE_EXCEPTION(EArgumentException, Exception)
QB_DECLARE_FIXED_EXCEPTION(EArgumentOutOfRangeException, EArgumentException, u"Argument out of range")
QB_DECLARE_EXCEPTION(EInOutError, Exception)
QB_DECLARE_EXCEPTION(EFileNotFoundException, Exception)
// Containers: "Duplicates not allowed" for a key added twice.
QB_DECLARE_EXCEPTION(EListError, Exception)
QB_DECLARE_FIXED_EXCEPTION(EOutOfMemory, Exception, u"Out of memory")
// The silent exception: unwinds without a message shown to the user.
QB_DECLARE_FIXED_EXCEPTION(EAbort, Exception, u"Operation aborted")
// A call that is not allowed in the object's present state.
QB_DECLARE_EXCEPTION(EInvalidOperation, Exception)
// Errors the front end raises for the user to read (its Qt-free units raise them too).
QB_DECLARE_EXCEPTION(EClientException, Exception)
// A broken internal assumption (a programming error), named by the routine that found it.
QB_DECLARE_EXCEPTION(EAssertionFailed, Exception)
