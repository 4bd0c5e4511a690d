#pragma once
// Threads that allocate from the process's one heap.

namespace platform {

// The C library gives a thread that first allocates a heap of its own,
// mapped large and then trimmed, and the unmapping stops every thread of
// the process; a pass whose workers allocate little, and seldom at once,
// is faster on the one heap. Call before the workers start; later calls do
// nothing. On a C library without such heaps it does nothing at all.
void ShareOneHeap();

}  // namespace platform
