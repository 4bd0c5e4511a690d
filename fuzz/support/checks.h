#pragma once
// What every fuzz target asserts with: a broken invariant aborts at once
// with a line saying which, so libFuzzer keeps the input as a finding.
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace fuzzsupport {

[[noreturn]] void Fail(std::string_view what);
inline void Require(bool ok, std::string_view what) {
  if (!ok) Fail(what);
}

// The screen model stands within the DOS console: cursor on rows 1..25 and
// columns 1..81, every colour in range.
void RequireScreenInBounds(const platform::Screen& s);
// The screen shows text from row r, column c on (within the row); looked
// at for every key, so without building a string.
bool ShowsAt(const platform::Screen& s, int r, int c, std::string_view text);

// A fuzz input cut into parts at kPartSeparator; missing parts are empty.
inline constexpr std::string_view kPartSeparator = "\xFE\xFD\xFC";
std::vector<std::string> SplitParts(const uint8_t* data, size_t size, size_t parts);
std::string JoinParts(const std::vector<std::string>& parts);

}  // namespace fuzzsupport
