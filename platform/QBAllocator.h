// Tuning of the C allocator for a process that computes with large values.
#pragma once

#include <cstddef>

// Keeps freed memory of up to 32 MB in the allocator's heaps and serves blocks below 16 MB from them, so that a
// loop producing and dropping large matrices reuses its pages instead of faulting fresh ones on every result
// (the default returns every freed block above 128 kB to the system at once). Once per process; later calls do
// nothing.
void TuneAllocatorForLargeValues();

// Asks the system to back the block with large pages where it can: a block of many megabytes that is written at
// once then takes a few page faults instead of thousands. Only whole large pages inside the block are affected;
// nothing happens for a small block or where the system has no such pages.
void AdviseLargePages(void* ABlock, size_t ASize);

// Gives the allocator's free pages back to the system: after a large document has gone (a window closed), so that
// the process shrinks again. Freed memory stays free memory without it: the tuning above keeps up to 32 MB, and
// glibc's own threshold rises to twice the largest block it has given back.
void ReturnFreeMemory();

// Called before a large document goes: until the next ReturnFreeMemory, each free gives back the free end of the
// heap it lands in. The C library's trim never shrinks the free end of another thread's heap, so a document that a
// thread built and another frees would otherwise keep up to 32 MB there. Other threads' frees meanwhile give back
// eagerly too, which costs only time.
void BeginReturningFreeMemory();
