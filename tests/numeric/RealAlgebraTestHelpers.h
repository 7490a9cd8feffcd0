// Shared checks of the real vector and matrix tests: exact error texts and exception classes.
#pragma once

#include <gtest/gtest.h>

#include <typeinfo>

#include "QBNumErrors.h"
#include "QBString.h"

// Runs F and expects an exception of class E (exactly, when AExact) with the message AText.
template <typename E, typename F>
void ExpectRealAlgebraError(F&& f, const char16_t* AText, bool AExact = false) {
  try {
    f();
    ADD_FAILURE() << "no exception; expected: " << Utf16ToUtf8(AText);
  } catch (const Exception& e) {
    EXPECT_EQ(Utf16ToUtf8(e.Message()), Utf16ToUtf8(AText));
    if (AExact) {
      EXPECT_EQ(typeid(e), typeid(E)) << "wrong exception class";
    } else {
      EXPECT_NE(dynamic_cast<const E*>(&e), nullptr) << "wrong exception class";
    }
  }
}

#define EXPECT_MATH_ERROR(stmt, text) ExpectRealAlgebraError<EMathException>([&] { (void)(stmt); }, text)
// The general exception class itself, not EMathException.
#define EXPECT_GENERAL_ERROR(stmt, text) ExpectRealAlgebraError<Exception>([&] { (void)(stmt); }, text, true)
