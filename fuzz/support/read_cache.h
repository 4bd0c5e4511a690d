#pragma once
// The key-stream targets answer the editor's reads of the sandbox from
// memory (fuzz/read_cache/). The sandbox code writes the board's files
// itself, past the calls the cache sees, and says so here; in the other
// targets this does nothing.
#include <cstdint>
#include <string>

namespace fuzzsupport {

// Everything the cache holds may be stale: it reads the files again.
void DropCachedReads();
// The file at rel (under the sandbox) is about to be written or removed,
// or made where there is none: what the cache holds of it goes, and so do
// the failed opens, the status of every path and every listing. The
// other files it holds stay.
void DropCachedReadsOf(const std::string& rel);

// How many calls that can change a file the process has made: while it
// stays the same, the sandbox is as it was. Without the cache nothing
// counts them, and every call gives a new number.
uint64_t WritesSeen();

}  // namespace fuzzsupport
