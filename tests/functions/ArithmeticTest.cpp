// The arithmetic operators on numbers, vectors, matrices, strings, sets, lists and sounds.
#include "FcnTestSupport.h"

namespace {

using Arithmetic = FunctionTest;

TEST_F(Arithmetic, AHugeRepetitionFailsInsteadOfExhaustingMemory) {
  // The result would hold 4 × 2000000000 = 8000000000 characters, more than a 32-bit count can
  // express, and must come back as an ordinary failure value.
  EXPECT_EQ(Eval("\"abcd\"⋅2000000000"), "failure: Out of memory");
}

TEST_F(Arithmetic, SoundRows) {
  const TQBSound snd = Tone();
  // The expected sounds come from the C++ operators of TQBSound, so the rows check agreement with
  // those, not particular samples.
  SetVar(u"sum", NewSound(snd + snd));
  SetVar(u"difference", NewSound(snd - snd));
  SetVar(u"product", NewSound(snd * snd));
  SetVar(u"half", NewSound(0.5 * snd));
  // Operand order matters: 2⋅snd gets as far as the factor's range check, while snd⋅2 is refused
  // for its arguments.
  Expect({
      {"snd+snd = sum", "boolean: true"},
      {"snd−snd = difference", "boolean: true"},
      {"snd⋅snd = product", "boolean: true"},
      {"0.5⋅snd = half", "boolean: true"},
      {"(1/2)⋅snd = half", "boolean: true"},
      {"2⋅snd", "failure: Scaling factor must lie within [0, 1]."},
      {"snd⋅2", "failure: Invalid function arguments."},
      {"i⋅snd", "failure: Invalid function arguments."},
      {"snd+1", "failure: Invalid function arguments."},
      {"snd−1", "failure: Invalid function arguments."},
  });
}

}  // namespace
