/*
 * Caps glibc's malloc at one arena, once, through a thread-safe static initialiser.
 */
#include "platform/shared_heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void ShareOneHeap() {
#if defined(__GLIBC__)
  static const bool once = (mallopt(M_ARENA_MAX, 1), true);
  (void)once;
#endif
}

}  // namespace platform
