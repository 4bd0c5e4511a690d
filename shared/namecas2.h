#pragma once
#include <span>
#include <string>
#include <string_view>

namespace shared {

// The board's name case: each run of letters starts with a capital and goes
// on in small letters; a final II, III or IV of a full name stays capitals.
std::string NAMECAS2(std::string_view text);
// The same over the characters where they are, for a pass over every
// user that would otherwise make a string of each name.
void NAMECAS2InPlace(std::span<char> text);

}  // namespace shared
