/*
 * Turns the text of a --wait option into seconds, or into nothing when it is malformed or too
 * large, and words the message for a refused or absent value.
 */
#include "shared/wait_option.h"

#include <algorithm>
#include <charconv>

#include "shared/quoted_text.h"

namespace shared {

std::optional<double> WaitSeconds(std::string_view text) {
  bool digits = std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  // from_chars by itself would also take "-1", "inf" and "nan", so the characters are checked
  // before it runs.
  bool plain =
      std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
  if (!digits || !plain || std::count(text.begin(), text.end(), '.') > 1) return std::nullopt;
  double seconds = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds, std::chars_format::fixed);
  if (ec != std::errc() || end != text.data() + text.size() || seconds > kMostWaitSeconds)
    return std::nullopt;
  return seconds;
}

std::string WaitRefusal(std::optional<std::string_view> given) {
  std::string takes = "--wait takes the seconds to wait for a board in use, from 0 to 86400";
  return given ? takes + ", not " + Quoted(*given) : takes;
}

}  // namespace shared
