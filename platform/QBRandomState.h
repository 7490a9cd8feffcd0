// The process-wide generator stepped back for a computation that undoes a part of its work: the numbers that
// part drew are drawn again when it is redone.
#pragma once

#include <cstdint>

// Steps the generator back over the last ACount numbers RandomReal drew (one step each).
void UndoRandomReals(uint64_t ACount);
