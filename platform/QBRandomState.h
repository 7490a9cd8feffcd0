// The process-wide generator's state, taken and given back by a computation that undoes a part of its work: the
// numbers that part drew are drawn again when it is redone.
#pragma once

#include <cstdint>

uint64_t RandomState();
void SetRandomState(uint64_t AState);
