#pragma once
// Comparisons of the targets' own bytes (paths and whole files of the
// sandbox) without memcmp. While an input runs, libFuzzer takes the bytes of
// every memcmp that comes out unequal as hints for its mutations, and each
// costs it a look; a board's paths and files are none of the input's, and
// the maps of the board compare paths at every lookup.
#include <string>
#include <string_view>

namespace fuzzsupport {

// Defined out of line, in a file built without the fuzzer's instrumentation:
// an inline copy in a target's own file would trace every byte compared.
bool SameBytes(std::string_view a, std::string_view b);

// The order of std::less<std::string>, by unsigned bytes.
struct PathLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

struct SameKey {
  bool operator()(const std::string& a, const std::string& b) const;
};

}  // namespace fuzzsupport
