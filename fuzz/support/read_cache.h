#pragma once
// The key-stream targets answer the editor's reads of the sandbox from
// memory (fuzz/read_cache/). The sandbox code writes the board's files
// itself, past the calls the cache sees, and says so here; in the other
// targets this does nothing.
#include <cstdint>

namespace fuzzsupport {

// Everything the cache holds may be stale: it reads the files again.
void DropCachedReads();

// How many calls that can change a file the process has made: while it
// stays the same, the sandbox is as it was. Without the cache nothing
// counts them, and every call gives a new number.
uint64_t WritesSeen();

}  // namespace fuzzsupport
