// The process-wide generator stepped back for a computation that undoes a part of its work: the numbers that
// part drew are drawn again when it is redone.
#pragma once

#include <cstdint>

// Steps the generator back over the last ACount numbers RandomReal drew (one step each).
void UndoRandomReals(uint64_t ACount);

// A draw of RandomInt64(n) for n > 0, from the same numbers, adding the steps it took (one per number drawn,
// rejections included) to ASteps.
int64_t RandomInt64Counted(int64_t n, uint64_t& ASteps);

// The numbers the calling thread has drawn from the generator since it started (one per step of the generator,
// by every routine that draws): a computation that undoes its part steps back over the difference.
uint64_t RandomDrawsOnThisThread();
