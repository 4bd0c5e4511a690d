#pragma once
#include <string>
#include <string_view>

namespace shared {

// The board's name case: each run of letters starts with a capital and goes
// on in small letters; a final II, III or IV of a full name stays capitals.
std::string NAMECAS2(std::string_view text);

}  // namespace shared
