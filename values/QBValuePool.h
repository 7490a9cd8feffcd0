// Per-thread free lists for the small value objects the evaluator makes and frees on every step.
#pragma once

#include <cstddef>

// Blocks of up to PoolMaxSize bytes come from the calling thread's free list of their size class and go back
// to the list of the thread that frees them; larger ones, and every block under AddressSanitizer (which must
// see each allocation), use the global allocator.
void* PoolAllocate(std::size_t ASize);
void PoolFree(void* ABlock, std::size_t ASize) noexcept;
